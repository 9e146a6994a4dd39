#include "src/editor/basGlobal_decl.h"

#include <algorithm>
#include <functional>

#include "platform/vb/Encoding.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Like.h"
#include "platform/vb/Nothing.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/VBE.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_pane.h"
#include "src/base/basGlobal_shell.h"
#include "src/base/modIniVarsQuorvan.h"
#include "src/editor/basGlobal_checks.h"
#include "src/editor/basGlobal_names.h"
#include "src/editor/basGlobal_templates.h"
#include "src/model/StatementPlace.h"
#include "src/model/basGlobal_area.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/modelText.h"

namespace quorvix::basGlobal {

namespace {

constexpr long kSettingDeclarationIndented = 43;

// The active project; 91 without an editor or an open project.
vb::Ref<vbide::VBProject> requireActiveProject() {
    return vb::notNothing(vb::notNothing(globals().gVBE)->ActiveVBProject());
}

vb::Ref<vbide::CodeModule> moduleOf(const std::shared_ptr<vbide::CodePane>& pane) {
    if (!pane) throw vb::Error(91);
    return pane->CodeModule();
}

using modIniVarsQuorvan::settingText;

// The indent of a local declaration: one indent unit when setting 43 says
// yes, none otherwise.
std::string localIndent() {
    return BoolFromText(settingText(kSettingDeclarationIndented)) != 0 ? IndentUnitGet() : std::string();
}

// A line that the declaration may take over: blank, or the text the caller
// asked to have replaced (a placeholder line the builder left there).
bool replaceableLine(const std::string& text, const std::string& replaceable) {
    const std::string trimmed = vb::Trim(text);
    return trimmed.empty() || vb::textEquals(trimmed, replaceable);
}

// Where a declaration goes into a module's declarations section, by the one
// rule for module-level declarations (moduleDeclarationsTopLine of the
// placement rule): at the top, below the Option statements and the comments
// right below them (line 1 of a module without declarations); otherwise
// after the whole section.
long declarationsInsertLine(const vbide::CodeModule& module, bool atTop) {
    const long count = module.CountOfDeclarationLines();
    if (!atTop) return count + 1;
    return moduleDeclarationsTopLine(module.lineVector(), count);
}

// The line a local declaration goes at, no lower than the statement at the
// caret: the code a command writes there (a fragment's fields, a line of
// code's arguments, a typed name) uses the new local, and VBA reads a
// procedure from its top, so a Dim or Const below that code would declare
// the name too late ("Variable not defined"). That happens where the caret
// stands among (or above) the procedure's own declarations.
long declarationLineAboveCaretCode(long line) {
    const StatementPlace place = statementPlaceAtCaret(PlaceKind::Line);
    if (place.refused() || place.statement < 1) return line;
    return std::min(line, place.statement);
}

// Runs the statement that writes the declaration. The editor may refuse it
// (the module was removed or renamed meanwhile, the project got locked ...):
// then the caller must hear False, never True, and the failure is reported.
bool writeDeclaration(const std::function<void()>& write) {
    return vb::trapReport("basGlobal.VarConstCodeAdd", basErrHandler::reporter(), write);
}

// The module the user wants the declaration in: "<New Module>" asks for a
// name, a module that is not there yet is created after a question. "" when
// the user cancels or no module could be made.
std::string targetModuleResolve(const std::string& moduleName) {
    if (moduleName == kNewModuleEntry) {
        const std::string answer = vb::Trim(vb::InputBox("Name of Module", "Quorvan"));
        if (answer.empty()) return {};
        return ModuleCreate(answer, vbide::vbext_ct_StdModule, true);
    }
    // An empty name names no module: there is nothing to ask about.
    if (moduleName.empty()) return {};
    bool exists = true;  // unknown: let the write find out (and report)
    vb::trapSilent([&] {
        requireActiveProject();  // no project open: nothing to look in
        exists = ComponentExists(moduleName);
    });
    if (exists) return moduleName;
    if (vb::MsgBox("Create module " + moduleName + "?", vb::vbOKCancel | vb::vbQuestion) == vb::vbCancel) return {};
    return ModuleCreate(moduleName, vbide::vbext_ct_StdModule, true);
}

// Whether a module-level declaration for `moduleName` goes onto the caret
// line: a blank (or `replaceable`) line of that module outside every
// procedure, below the Option statements (a blank line of a module's header
// above them is no place), and not inside an Enum or Type block, where "Dim
// x As Long" does not compile.
bool caretFreeLineTakes(const std::shared_ptr<vbide::CodeModule>& active, long caretLine, const std::string& caretText,
                        const std::string& moduleName, const std::string& replaceable) {
    if (!active || caretLine < 1 || !vb::textEquals(active->Name(), moduleName)) return false;
    long procKind = 0;
    return active->ProcOfLine(caretLine, procKind).empty() && replaceableLine(caretText, replaceable) &&
           moduleDeclarationFitsAt(active->lineVector(), active->CountOfDeclarationLines(), caretLine);
}

}  // namespace

std::size_t ModuleDeclarationPlace(const std::string& moduleName, const std::string& replaceable, bool atTop) {
    std::size_t place = kPlaceOutsideBlocks;
    vb::trapSilent([&] {
        long caretLine = 0, caretColumn = 0;
        std::string caretText;
        std::shared_ptr<vbide::CodeModule> active;
        vb::trapSilent([&] {
            caretText = SelectionLineGet(caretLine, caretColumn, false);
            active = moduleOf(activeCodePane());
        });
        if (caretFreeLineTakes(active, caretLine, caretText, moduleName, replaceable)) {
            place = static_cast<std::size_t>(caretLine - 1);
            return;
        }
        if (moduleName.empty() || moduleName == kNewModuleEntry) return;
        const auto module = requireActiveProject()->VBComponents()->Item(moduleName)->CodeModule();
        place = static_cast<std::size_t>(declarationsInsertLine(*module, atTop) - 1);
    });
    return place;
}

bool VarConstCodeAdd(std::string& declaration, std::string& moduleName, bool moduleLevel, bool useProcAdd,
                     const std::string& replaceable, long insertLine, bool atTop) {
    // Written with the indent it gets where it goes (a block member one
    // unit, a local as setting 43 says, a module-level one none): a line
    // VBA takes there, or none.
    const std::string indent = insertLine > 0 ? IndentUnitGet() : moduleLevel ? std::string() : localIndent();
    if (!CodeLinesFit(indent + declaration)) return false;
    long caretLine = 0, caretColumn = 0;
    std::string caretText;
    vb::Ref<vbide::CodePane> pane;
    vb::Ref<vbide::CodeModule> active;
    // Reading the caret may fail (no code window): each such step is skipped
    // and the next one runs, so a module-level declaration into a named module
    // still gets written.
    vb::ResumeNext skip;
    skip([&] { caretText = SelectionLineGet(caretLine, caretColumn, false); });
    skip([&] {
        pane = activeCodePane();
        active = moduleOf(pane);
    });

    // 1. A line chosen by the caller.
    if (insertLine > 0) {
        declaration = IndentUnitGet() + declaration;
        const bool written = writeDeclaration([&] {
            if (!active) throw vb::Error(91);
            if (insertLine > active->CountOfLines()) active->InsertLines(insertLine, "");
            if (replaceableLine(active->Lines(insertLine, 1), replaceable))
                active->ReplaceLine(insertLine, declaration);
            else
                active->InsertLines(insertLine + 1, declaration);
        });
        if (written) skip([&] { pane->SetSelection(insertLine, 1, insertLine, 1); });
        return written;
    }

    // 2. Below the procedure's existing declarations.
    if (!moduleLevel && useProcAdd) return qrnProcVariableAdd(declaration);

    // 3. At the top of the declaration area of the procedure at the caret.
    if (!moduleLevel) {
        std::string procName;
        long procKind = 0, bodyLine = 0;
        skip([&] {
            if (!active) throw vb::Error(91);
            const ProcLines at = procLinesAt(*active, caretLine);
            procName = at.name;
            procKind = at.kind;
            bodyLine = at.body;
        });
        if (procName.empty() || bodyLine < 1) return false;
        if (LocalDeclarationRefused(*active, caretLine)) return false;
        long areaStart = 0, areaEnd = 0, declLineCount = 0;
        std::string procText;
        ProcDeclAreaGet(areaStart, areaEnd, bodyLine, declLineCount, true, procText);
        // An empty area: right below the declaration statement, above any
        // opening comments; otherwise above the first existing declaration.
        const long line = declarationLineAboveCaretCode(areaEnd < areaStart ? bodyLine + declLineCount : areaStart);
        const std::string text = localIndent() + declaration;
        return writeDeclaration([&] { active->InsertLines(line, text); });
    }

    // 4. Module level.
    skip([&] {
        if (!active) throw vb::Error(91);
        if (caretLine > active->CountOfLines()) active->InsertLines(caretLine, "");
    });
    bool onFreeLine = false;
    skip([&] { onFreeLine = caretFreeLineTakes(active, caretLine, caretText, moduleName, replaceable); });
    if (onFreeLine) return writeDeclaration([&] { active->ReplaceLine(caretLine, declaration); });

    const std::string target = targetModuleResolve(moduleName);
    if (target.empty()) return false;  // cancelled: the caller's name stays
    moduleName = target;
    return writeDeclaration([&] {
        auto module = requireActiveProject()->VBComponents()->Item(moduleName)->CodeModule();
        module->InsertLines(declarationsInsertLine(*module, atTop), declaration);
    });
}

bool LocalDeclarationRefused(vbide::CodeModule& module, long line) {
    if (!procFrameOf(module, line).oneLine()) return false;
    statementPlaceRefused(statementPlaceRefusal(PlaceRefusal::OneLineProcedure), "A local declaration");
    return true;
}

bool qrnProcVariableAdd(const std::string& declaration) {
    bool written = false;
    vb::trapReport("basGlobal.qrnProcVariableAdd", basErrHandler::reporter(), [&] {
        auto pane = activeCodePane();
        if (!pane) return;
        long startLine = 0, startColumn = 0, caretLine = 0, caretColumn = 0;
        pane->GetSelection(startLine, startColumn, caretLine, caretColumn);
        if (caretLine == 0) return;
        auto module = pane->CodeModule();
        const ProcLines at = procLinesAt(*module, caretLine);
        if (at.name.empty() || LocalDeclarationRefused(*module, caretLine)) return;
        long areaStart = 0, areaEnd = 0, declLineCount = 0;
        std::string procText;
        ProcDeclAreaGet(areaStart, areaEnd, at.body, declLineCount, false, procText);
        if (areaEnd > areaStart && vb::Trim(module->Lines(areaEnd - 1, 1)).empty()) --areaEnd;
        module->InsertLines(declarationLineAboveCaretCode(areaEnd + 1), localIndent() + declaration);
        written = true;
    });
    return written;
}

std::string ModuleCreate(const std::string& moduleName, long componentKind, bool hideWindow) {
    vb::Ref<vbide::VBComponent> component;
    vb::trapReport("basGlobal.ModuleCreate", basErrHandler::reporter(), [&] {
        component = requireActiveProject()->VBComponents()->Add(static_cast<vbide::vbext_ComponentType>(componentKind));
    });
    if (!component) return {};

    std::string name;
    vb::ResumeNext skip;
    const bool named = skip([&] { component->Properties()->Item("Name")->Value(vb::Variant(moduleName)); });
    skip([&] { name = vb::CStr(component->Properties()->Item("Name")->Value()); });
    if (!named) {
        // The editor refused the name (not an identifier, or taken): the module
        // keeps the name the editor gave it, and the user is told.
        skip([&] {
            vb::MsgBox("It is impossible to give the name '" + moduleName + "'." + vb::vbCrLf +
                           "The new module has a name '" + name + "'.",
                       vb::vbOKOnly);
        });
    }
    skip([&] { component->CodeModule()->AddFromString(HeaderTemplateGet(kItemKindModule, name, "")); });
    skip([&] { HeaderTemplateDroppedSay(kItemKindModule, name); });
    // The header ends with a line holding only the indent; the first blank
    // line of the new module goes.
    skip([&] {
        auto module = component->CodeModule();
        const long count = module->CountOfLines();
        for (long line = 1; line <= count; ++line) {
            if (vb::Trim(module->Lines(line, 1)).empty()) {
                module->DeleteLines(line, 1);
                break;
            }
        }
    });
    if (hideWindow) skip([&] { component->CodeModule()->CodePane()->Window()->Visible(false); });
    return name;
}

bool ModuleNameConstEnsure(const std::string& moduleName, bool checkOnly) {
    bool result = false;
    vb::trapSilent([&] {
        auto module = requireActiveProject()->VBComponents()->Item(moduleName)->CodeModule();
        const std::string declarations = module->Lines(1, module->CountOfDeclarationLines());
        const std::string constName = settingText(modIniVarsQuorvan::kSettingModuleNameConstant);
        if (vb::InStr(declarations, "Const " + constName, vb::vbTextCompare) > 0) {
            result = true;
            return;
        }
        if (checkOnly) return;
        if (!ModuleNameConstRefusal(moduleName).empty()) return;
        std::string line = "Private Const " + constName + " As String = \"" + moduleName + "\"";
        std::string target = moduleName;
        result = VarConstCodeAdd(line, target, true, false, "", 0, true);
    });
    return result;
}

std::string ModuleNameConstRefusal(const std::string& moduleName) {
    const std::string constName = settingText(modIniVarsQuorvan::kSettingModuleNameConstant);
    const ModuleLevelName declared = ModuleLevelNameOf(moduleName, constName);
    if (declared.kind == ModuleLevelName::Kind::none || declared.kind == ModuleLevelName::Kind::constant) return {};
    return "Module " + moduleName + " declares " + constName + " already, as " +
           (declared.kind == ModuleLevelName::Kind::variable ? "a variable" : "a procedure or another declaration") +
           ": the module-name constant " + constName + " (Settings, Module Name Constant) cannot be declared there.";
}

bool ModuleNameConstRefused(const std::string& moduleName) {
    const std::string why = ModuleNameConstRefusal(moduleName);
    if (why.empty()) return false;
    vb::MsgBox(why + vb::vbCrLf + "Nothing was written.", vb::vbExclamation | vb::vbOKOnly);
    return true;
}

void InstanceAdd(const std::shared_ptr<vbide::CodePane>& pane, std::string& name, bool insertWithoutSelection,
                 bool sendKeys) {
    vb::trapReport("basGlobal.InstanceAdd", basErrHandler::reporter(), [&] {
        auto module = moduleOf(pane);
        long startLine = 0, startColumn = 0, endLine = 0, endColumn = 0;
        pane->GetSelection(startLine, startColumn, endLine, endColumn);
        if (!insertWithoutSelection && startColumn == endColumn) return;
        if (startLine > module->CountOfLines()) module->InsertLines(startLine, "");
        if (startLine == endLine) {
            const std::string line = module->Lines(startLine, 1);
            const std::string before = vb::Left(line, startColumn - 1);
            const std::string after = vb::Mid(line, endColumn);
            // The name must stand apart from the words around it, but not from
            // an opening or closing parenthesis.
            if (vb::Right(before, 1) != "(" && vb::Right(before, 1) != " " && vb::Left(name, 1) != "(" &&
                vb::Left(name, 1) != " ")
                name = " " + name;
            if (vb::Left(after, 1) != ")" && vb::Left(after, 1) != " " && vb::Right(name, 1) != ")" &&
                vb::Right(name, 1) != " ")
                name += " ";
            // The one check of a line's length: a name that would make the
            // caret line longer than VBA takes is not typed, said.
            if (!CodeLinesFit(before + name + after, "Nothing was typed at the caret.")) return;
            module->ReplaceLine(startLine, before + name + after);
            const long caret = startColumn + vb::Len(name);
            pane->SetSelection(startLine, caret, startLine, caret);
        }
        // A space typed and taken back makes the editor check the line again.
        if (sendKeys) vb::SendKeys(" {BACKSPACE}", false);
    });
}

bool NameAtCaretType(const std::shared_ptr<vbide::CodePane>& pane, std::string& name, bool insertWithoutSelection) {
    bool typed = false;
    vb::trapReport("basGlobal.NameAtCaretType", basErrHandler::reporter(), [&] {
        auto module = moduleOf(pane);
        long startLine = 0, startColumn = 0, endLine = 0, endColumn = 0;
        pane->GetSelection(startLine, startColumn, endLine, endColumn);
        if (startLine != endLine || startLine > module->CountOfLines()) return;
        if (!insertWithoutSelection && startColumn == endColumn) return;
        const ProcFrame frame = procFrameOf(*module, startLine);
        if (!nameFitsAt(module->lineVector(), frame, startLine, startColumn, endColumn, vb::Len(IndentUnitGet())))
            return;
        InstanceAdd(pane, name, true, false);
        typed = true;
    });
    return typed;
}

}  // namespace quorvix::basGlobal
