#include "src/commands/basQuorvan_declare.h"

#include <memory>

#include "platform/vb/Encoding.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/CodePane.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/win/Clipboard.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_pane.h"
#include "src/buildmodels/basGlobal_propcode.h"
#include "src/buildmodels/clsProperty.h"
#include "src/commands/basQuorvan.h"
#include "src/commands/basQuorvan_insert.h"
#include "src/editor/basGlobal_checks.h"
#include "src/editor/basGlobal_decl.h"
#include "src/model/StatementPlace.h"
#include "src/model/basGlobal_literal.h"
#include "src/model/basGlobal_procs.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/clsConstant.h"

namespace quorvix::basQuorvan {

namespace {

// The first code pane showing the named module (letter case ignored); 9,
// saying so, when none is open.
vb::Ref<vbide::CodePane> declarePaneOf(const std::string& moduleName) {
    const auto& vbe = basGlobal::globals().gVBE;
    if (!vbe) throw vb::Error(91);
    for (const auto& pane : *vbe->CodePanes()) {
        auto module = pane ? pane->CodeModule() : nullptr;
        auto component = module ? module->Parent() : nullptr;
        if (component && vb::textEquals(component->Name(), moduleName)) return pane;
    }
    throw vb::Error(9, "No code window of the module " + moduleName + " is open.");
}

bool declareCaretInProcedure() {
    std::string procName;
    long bodyLine = 0, kind = 0;
    bool onDeclaration = false;
    return basGlobal::CursorProcGet(true, procName, bodyLine, onDeclaration, kind);
}

// Whether the caret stands inside an Enum or a Type block.
bool declareCaretInBlock() {
    std::string blockName;
    return EnumOrTypeBlockFind(true, blockName) > 0 || EnumOrTypeBlockFind(false, blockName) > 0;
}

// Whether a line stands above the module's first procedure, where a
// declaration may take its place: below a procedure's End line VBA takes no
// declaration.
bool declareAboveProcedures(vbide::CodeModule& module, long line) {
    const ProcLines at = procLinesAt(module, line);
    if (at.name.empty()) return true;
    return at.start == module.CountOfDeclarationLines() + 1 && line < at.body;
}

// " As type", or nothing without a type ("Dim x As " would not compile).
std::string declareAsType(const std::string& dataType) {
    return dataType.empty() ? std::string() : " As " + dataType;
}

}  // namespace

bool AddCodeLine(const std::string& code, const std::string& name, bool noClipboard, long line,
                 const std::string& moduleName, bool* caretInDeclaration) {
    bool written = false;
    bool caretLine = false;  // see caretInDeclaration
    vb::trapReport("basQuorvan.AddCodeLine", basErrHandler::reporter(), [&] {
        auto active = basGlobal::activeCodePane();
        auto pane = moduleName.empty() ? active : declarePaneOf(moduleName);
        if (!pane) throw vb::Error(91);
        auto module = pane->CodeModule();
        // The caret belongs to the active pane: its line (and a block line
        // found from it) says nothing about another module, whose line of
        // that number may hold anything.
        const bool atCaret = active && pane == active;
        auto afterDeclarations = [&] { module->InsertLines(module->CountOfDeclarationLines() + 1, code); };

        if (!atCaret) {
            afterDeclarations();
        } else if (line > 0) {
            if (module->CountOfLines() < line) module->InsertLines(line, "");
            const std::string member = basGlobal::IndentUnitGet() + code;
            if (vb::Trim(module->Lines(line, 1)).empty())
                module->ReplaceLine(line, member);
            else
                module->InsertLines(line + 1, member);
            const long column = vb::Len(module->Lines(line, 1)) + 1;
            pane->SetSelection(line, column, line, column);
            caretLine = true;
            written = true;
            return;  // the clipboard is left alone for a block member
        } else {
            long caret = 0, column = 0;
            const std::string caretText = basGlobal::SelectionLineGet(caret, column, false);
            if (module->CountOfLines() < caret) module->InsertLines(caret, "");
            const bool isDim = vb::textEquals(vb::Left(code, 3), "Dim");
            if (declareCaretInProcedure()) {
                if (isDim) {
                    if (!basGlobal::qrnProcVariableAdd(code)) return;
                } else {
                    std::string declaration = code;
                    std::string target = module->Parent()->Name();
                    if (!basGlobal::VarConstCodeAdd(declaration, target, true, false, name, 0, false)) return;
                }
            } else {
                const std::string trimmed = vb::Trim(caretText);
                const auto& selected = quorvanState().mSelectedName;
                if (declareCaretInBlock()) {
                    // A declaration that is no member of the Enum or Type
                    // block at the caret must not take a line inside it.
                    afterDeclarations();
                    caretLine = true;
                } else if (((!selected.empty() && trimmed == selected) || trimmed.empty()) &&
                           declareAboveProcedures(*module, caret) &&
                           moduleDeclarationFitsAt(module->lineVector(), module->CountOfDeclarationLines(), caret)) {
                    // A blank line of the module's header above its Option
                    // statements is no place for a declaration: it goes
                    // after the declarations then.
                    module->ReplaceLine(caret, code);
                    caretLine = true;
                } else {
                    afterDeclarations();
                }
            }
        }
        written = true;
        if (!noClipboard && !name.empty()) {
            vb::Clipboard().Clear();
            vb::Clipboard().SetText(name);
        }
    });
    if (caretInDeclaration) *caretInDeclaration = written && caretLine;
    return written;
}

namespace {

// The declaration the name dialog writes for a variable or a constant.
struct DeclareText {
    std::string text;
    long blockLine = 0;                     // the Enum or Type block's line the member goes at; 0: none
    std::shared_ptr<clsConstant> constant;  // a constant that joins the project's once written
};

// False for a kind that is neither a variable nor a constant.
bool declareTextOf(const std::string& name, const std::string& dataType, long kind, const std::string& value,
                   vbide::VBComponent& component, DeclareText& out) {
    std::string blockName;
    if (kind == kItemConstant) {
        out.blockLine = EnumOrTypeBlockFind(true, blockName);
        if (vb::textEquals(dataType, "Long") && out.blockLine > 0) {
            out.text = name + (value.empty() ? std::string() : " = " + value);
        } else {
            out.blockLine = 0;
            const std::string declaration =
                name + declareAsType(dataType) + " = " + basGlobal::LiteralFormat(value, dataType);
            const bool standard = component.Type() == vbide::vbext_ct_StdModule;
            out.text = std::string(standard ? "Public " : "") + "Const " + declaration;
            out.constant = std::make_shared<clsConstant>();
            out.constant->init(declaration);
            out.constant->ModuleName(component.Name());
        }
        return true;
    }
    if (kind == kItemVariable) {
        out.blockLine = EnumOrTypeBlockFind(false, blockName);
        // A Type member always names its type (VBA takes no bare name
        // there), where a Dim may leave it out for a Variant.
        out.text = out.blockLine > 0 ? name + declareAsType(dataType.empty() ? "Variant" : dataType)
                                     : "Dim " + name + declareAsType(dataType);
        return true;
    }
    return false;
}

}  // namespace

std::string ConstantValueRefusalAt(const std::string& name, const std::string& value, const std::string& typeName,
                                   const std::string& module, const ConstantList* procConsts,
                                   const ConstantList* moduleConsts, const VariableList* procVars) {
    const std::string typed = vb::Trim(value);
    const bool whole = basGlobal::ConstantTypeIsWhole(typeName);
    // No value: a Boolean's is False, a String's "", others have none. A
    // type of none of VBA's own constants (a class's: Nothing) as it holds.
    if (!basGlobal::ConstantTypeIsChecked(typeName) || (typed.empty() && !whole))
        return basGlobal::ValueFitsType(value, typeName, moduleConsts, procConsts) ? std::string()
                                                                                   : kConstantValueIncorrect;
    if (typed.empty()) return kConstantValueIncorrect;
    // What the doors write as a literal of its own, not as typed: a String's
    // text between quotes, a Date's date between number signs.
    if (vb::textEquals(typeName, "String") && !(typed.size() >= 2 && typed.front() == '"' && typed.back() == '"'))
        return {};
    if (vb::textEquals(typeName, "Date") && !vb::IsNumeric(vb::Variant(typed)) && vb::IsDate(vb::Variant(typed)))
        return {};
    const basGlobal::ConstantLongOf seen = basGlobal::ModuleConstantsSeen(
        module == basGlobal::kNewModuleEntry ? std::string() : module, procConsts, procConsts ? procVars : nullptr);
    // One rule for a name in the value, whatever the type: one the module
    // sees to be no constant (a variable, another module's Private name)
    // is refused; one no scope explains is refused where the project
    // references only libraries the add-in describes whole
    // (ModuleConstantsSeen says so), and VBA's to know where a library it
    // does not describe may hold it.
    const basGlobal::BoundsConstantKnown known = [&](const std::string& each) {
        if (basGlobal::ConstantIsKnown(each, moduleConsts, procConsts)) return true;
        const auto number = seen(each);
        return !number || (number->is != basGlobal::ConstantNumber::Is::noConstant &&
                           number->is != basGlobal::ConstantNumber::Is::ambiguous);
    };
    // The door's own words first, then what VBA refuses in the value.
    const std::string why = basGlobal::ConstantValueRefusal(name, typed, typeName, seen, false, known);
    return why.empty() ? why : std::string(kConstantValueIncorrect) + vb::vbCrLf + why;
}

bool VarConstCodeFits(const std::string& name, const std::string& dataType, long kind, const std::string& value) {
    bool fits = true;
    vb::trapReport("basQuorvan.VarConstCodeFits", basErrHandler::reporter(), [&] {
        auto pane = basGlobal::activeCodePane();
        if (!pane) return;
        DeclareText declaration;
        if (!declareTextOf(name, dataType, kind, value, *pane->CodeModule()->Parent(), declaration)) return;
        // A constant goes into the declarations section as it is, anything
        // else indented by up to one unit (a block member, a local).
        const std::string indent = declaration.constant ? std::string() : basGlobal::IndentUnitGet();
        fits = basGlobal::CodeLinesFit(indent + declaration.text);
    });
    return fits;
}

bool VarConstCodeInsert(const std::string& name, const std::string& dataType, long kind, const std::string& value) {
    bool result = false;
    vb::trapReport("basQuorvan.VarConstCodeInsert", basErrHandler::reporter(), [&] {
        auto pane = basGlobal::activeCodePane();
        if (!pane) throw vb::Error(91);
        auto component = pane->CodeModule()->Parent();
        if (kind == kItemProperty) {
            auto property = std::make_shared<clsProperty>();
            property->Name(name);
            property->datatype(dataType);
            property->ModuleName(component->Name());
            result = basGlobal::BuildPropCodeLines(property, false);
            return;
        }
        DeclareText declaration;
        if (!declareTextOf(name, dataType, kind, value, *component, declaration)) return;
        bool caretInDeclaration = false;
        if (!AddCodeLine(declaration.text, name, false, declaration.blockLine, "", &caretInDeclaration)) return;
        // Only a constant that was written joins the project's constants (a
        // name already there stays as it is).
        if (declaration.constant) {
            auto& constants = basGlobal::symbolTables().gProjConstants;
            if (constants) addSkippingDuplicate(*constants, declaration.constant, name);
        }
        // The name goes where the developer's caret or selection is, where
        // a name fits (a blank line, behind a ":", where an expression or a
        // call's first argument goes): outside a procedure's body it would
        // land in a declaration, a header, an End line or between
        // procedures, and behind a statement it would break it (a block If's
        // Then would become a one-line If). Never when the declaration took
        // the caret line's place (a block member, or a blank or
        // selected-name line), where it would land inside the declaration
        // itself. Elsewhere the declaration is all that is written; the name
        // is on the clipboard.
        if (!caretInDeclaration) {
            std::string typed = name;
            basGlobal::NameAtCaretType(pane, typed, true);
        }
        result = true;
    });
    return result;
}

}  // namespace quorvix::basQuorvan
