// basQuorvan: the commands that edit the code around the caret rather than
// insert a statement: error handling for the caret procedure, file and folder
// names as string literals, and commenting lines out and back in.

#include <memory>
#include <string>
#include <vector>

#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/CodePane.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/Window.h"
#include "platform/win/FileSystem.h"
#include "src/base/ComDlg.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal_pane.h"
#include "src/base/basGlobal_shell.h"
#include "src/base/modFolderChoose.h"
#include "src/base/modIniVarsQuorvan.h"
#include "src/commands/basQuorvan.h"
#include "src/editor/basGlobal_decl.h"
#include "src/editor/basGlobal_errcode.h"
#include "src/editor/basGlobal_fragment.h"
#include "src/editor/basGlobal_names.h"
#include "src/editor/basGlobal_templates.h"
#include "src/model/StatementPlace.h"
#include "src/model/clsConstant.h"
#include "src/model/clsScanProc.h"
#include "src/model/clsVariable.h"
#include "src/model/modelText.h"

namespace quorvix::basQuorvan {

namespace {

// The settings the error-handling command reads.
constexpr int kEditsDefaultHandler = 4;  // "Default Error Handle": the template used without a name
constexpr int kEditsErrorLabel = 7;      // "ErrorHandler": the error label
constexpr int kEditsExitLabel = 8;       // the exit label
constexpr int kEditsProcConst = 9;       // "Make Procedure Constant True"
constexpr int kEditsModuleConst = 10;    // "Make Module Constant True"
constexpr int kEditsProcConstName = 45;  // "Procedure Name Constant"

bool editsHolds(const std::string& text, const std::string& part) {
    return modelText::findNoCase(text, part) != std::string::npos;
}

// The first label of the template's lines that the procedure has a line
// with ("" when none): the template's own labels would be defined twice.
std::string editsLabelClash(const std::string& procedureCode, const std::string& templateText) {
    std::string filled = vb::Replace(templateText, "{HANDLEERRORLABEL}",
                                     modIniVarsQuorvan::settingText(kEditsErrorLabel), 1, -1, vb::vbTextCompare);
    filled = vb::Replace(filled, "{HANDLEEXITLABEL}", modIniVarsQuorvan::settingText(kEditsExitLabel), 1, -1,
                         vb::vbTextCompare);
    const std::vector<std::string> own = codeLabels(vb::Split(vb::Replace(filled, "\r", ""), "\n"));
    for (const std::string& label : codeLabels(vb::Split(procedureCode, vb::vbCrLf)))
        for (const auto& mine : own)
            if (codeLabelEquals(label, mine)) return label;
    return {};
}

// Why Add Error Handling writes nothing, said to the user.
void editsErrorHandlingSay(const std::string& text) {
    vb::MsgBox(text, vb::vbExclamation | vb::vbOKOnly);
}

// The selected lines as the comment commands take them.
struct CommentRange {
    vb::Ref<vbide::CodePane> pane;
    vb::Ref<vbide::CodeModule> module;
    long startLine = 0, startColumn = 0, endLine = 0, endColumn = 0;
    bool endsBeforeLine = false;  // the selection ends in column 1 of the line below the range
    bool bareCaret = false;
    bool widened = false;  // the selection began or ended inside a continued statement
    std::vector<std::string> lines;
};

CommentRange commentRangeGet() {
    CommentRange r;
    r.pane = basGlobal::activeCodePane();
    if (!r.pane) throw vb::Error(91);
    if (auto window = r.pane->Window()) window->SetFocus();
    r.module = r.pane->CodeModule();
    r.pane->GetSelection(r.startLine, r.startColumn, r.endLine, r.endColumn);
    if (r.endLine > r.startLine && r.endColumn == 1) {
        --r.endLine;
        r.endsBeforeLine = true;
    }
    r.bareCaret = r.startColumn == r.endColumn && r.startLine == r.endLine;
    // A statement continued over lines is taken whole: a comment mark put on
    // a part of it leaves a line VBA refuses (a continuation of nothing), or
    // turns the lines it continues onto into comment as well.
    const long count = r.module->CountOfLines();
    const auto& all = r.module->lineVector();
    const auto continues = [&](long line) {
        return line >= 1 && line <= count && modelText::endsInContinuation(all[static_cast<std::size_t>(line - 1)]);
    };
    long first = r.startLine;
    while (continues(first - 1)) --first;
    long last = r.endLine;
    while (last < count && continues(last)) ++last;
    if (first != r.startLine || last != r.endLine) {
        r.widened = true;
        r.bareCaret = false;
        r.startLine = first;
        r.startColumn = 1;
        r.endLine = last;
    }
    for (long l = r.startLine; l <= r.endLine; ++l)
        r.lines.push_back(l <= r.module->CountOfLines() ? r.module->Lines(l, 1) : std::string());
    return r;
}

void commentRangeWrite(CommentRange& r) {
    if (r.endLine > r.module->CountOfLines()) r.module->InsertLines(r.endLine, "");
    for (long l = r.startLine; l <= r.endLine; ++l)
        r.module->ReplaceLine(l, r.lines[static_cast<std::size_t>(l - r.startLine)]);
}

// A range widened to whole statements is selected whole afterwards: from the
// start of its first line to the start of the line below it (the end of its
// last line at the end of the module).
void commentRangeSelectWhole(CommentRange& r) {
    if (r.endLine < r.module->CountOfLines()) {
        r.pane->SetSelection(r.startLine, 1, r.endLine + 1, 1);
        return;
    }
    r.pane->SetSelection(r.startLine, 1, r.endLine, vb::Len(r.lines.back()) + 1);
}

}  // namespace

bool ErrorHandlingAdd(const std::string& handlerName) {
    bool added = false;
    vb::trapReport("basQuorvan.ErrorHandlingAdd", basErrHandler::reporter(), [&] {
        const auto pane = basGlobal::activeCodePane();
        if (!pane) throw vb::Error(91);
        const auto module = pane->CodeModule();
        // The procedure the caret names: any of its own lines, its
        // declaration and End lines included (the dispatcher's scan takes
        // the body only). The comments above a declaration stand between two
        // procedures and name none.
        long startLine = 0, startColumn = 0, caretLine = 0, caretColumn = 0;
        pane->GetSelection(startLine, startColumn, caretLine, caretColumn);
        const ProcFrame frame = procFrameOf(*module, caretLine);
        if (!procFrameHoldsLine(module->lineVector(), frame, caretLine)) {
            editsErrorHandlingSay(
                "Error handling is added to the procedure at the caret: place the caret on a procedure, from its "
                "declaration to its End line, and run the command again.");
            return;
        }
        // Its On Error line and labels go into the body, which a procedure
        // written on one line has not: above its line they would stand
        // between two procedures.
        if (frame.oneLine()) {
            statementPlaceRefused(statementPlaceRefusal(PlaceRefusal::OneLineProcedure), "Error handling");
            return;
        }
        const auto scan = std::make_shared<clsScanProc>();
        scan->init(true);
        if (scan->ProcName().empty()) return;
        const long first = scan->ProcRealStartLine();
        const long last = scan->ProcRealEndLine();
        const std::string procName = scan->ProcName();
        const std::string procType = scan->ProcTypeStr();
        const std::string code = module->Lines(first, last - first + 1);

        // The label marks a procedure that has its handler already.
        const auto hasHandler = [&](const std::string& label) {
            editsErrorHandlingSay("The procedure \"" + procName + "\" has its error handler already (the label \"" +
                                  label + "\").");
        };
        const std::string errorLabel = modIniVarsQuorvan::settingText(kEditsErrorLabel) + ":";
        if (editsHolds(code, errorLabel)) {
            hasHandler(errorLabel);
            return;
        }
        // So does an On Error GoTo to a label of its own: the add-in's On
        // Error line below it would take over, and the procedure's own
        // handler would never run again. "On Error Resume Next" and "On
        // Error GoTo 0" are no handler.
        const std::vector<std::string> procLines = vb::Split(code, vb::vbCrLf);
        const std::vector<std::string> ownLabels = codeLabels(procLines);
        for (const std::string& target : codeErrorJumpLabels(procLines)) {
            for (const std::string& label : ownLabels) {
                if (!codeLabelEquals(target, label)) continue;
                const bool lineNumber = label.find_first_not_of("0123456789") == std::string::npos;
                hasHandler(lineNumber ? label : label + ":");
                return;
            }
        }
        const bool moduleConst = basGlobal::BoolFromText(modIniVarsQuorvan::settingText(kEditsModuleConst)) != 0;
        const bool procConst = basGlobal::BoolFromText(modIniVarsQuorvan::settingText(kEditsProcConst)) != 0;

        const std::string name =
            handlerName.empty() ? modIniVarsQuorvan::settingText(kEditsDefaultHandler) : handlerName;
        // A template that is missing (or empty) has nothing to add; one that
        // cannot be read as text, or would leave a field or a jump without its
        // label in the procedure, adds nothing either.
        if (const std::string why = basGlobal::ErrorHandlerRefusal(name); !why.empty()) {
            editsErrorHandlingSay(why);
            return;
        }
        std::string handler = basGlobal::ErrorHandlerTextGet(name);
        // A template without the error label (one that jumps to the exit
        // label only) would put its labels in a second time.
        if (const std::string label = editsLabelClash(code, handler); !label.empty()) {
            editsErrorHandlingSay("The procedure \"" + procName + "\" has the label \"" + label +
                                  ":\" already, which the error handler \"" + name + "\" would add again.");
            return;
        }

        std::string moduleName = module->Parent()->Name();
        // Filled for this procedure before anything is written: the
        // handler's call of the error-handling procedure must reach it.
        std::string filled = handler;
        basGlobal::NormalizeErrorHandlerCode(filled, moduleName, procName, procType, moduleConst, procConst);
        if (const std::string why = basGlobal::ErrorHandleCallRefusal(filled, moduleName, {NameList(scan->ProcVars)});
            !why.empty()) {
            editsErrorHandlingSay(why);
            return;
        }
        // What the fragment writer would refuse of it (a statement VBA takes
        // only outside a procedure, a label twice) is said now, while
        // nothing is written: not after the error-handling module and the
        // constants came in, under words saying nothing was written.
        if (const std::string why =
                basGlobal::FragmentInProcedureRefusal(filled, *scan, "The error handler \"" + name + "\"");
            !why.empty()) {
            editsErrorHandlingSay(why);
            return;
        }
        // The name constants the handler uses are declared only where their
        // names are free: a module variable cstrModule, or an argument or
        // local cstrProcedure, would be declared a second time.
        const bool moduleConstWanted = editsHolds(handler, "{MODULENAME}") && moduleConst;
        const bool procConstWanted = editsHolds(handler, "{PROCEDURENAME}") && procConst;
        if (moduleConstWanted) {
            if (const std::string why = basGlobal::ModuleNameConstRefusal(moduleName); !why.empty()) {
                editsErrorHandlingSay(why);
                return;
            }
        }
        const std::string procConstName = modIniVarsQuorvan::settingText(kEditsProcConstName);
        if (procConstWanted && NameList(scan->ProcVars).holds(procConstName)) {
            editsErrorHandlingSay("The procedure \"" + procName + "\" declares " + procConstName +
                                  " already, as an argument or a variable: the procedure-name constant " +
                                  procConstName + " (Settings, Procedure Name Constant) cannot be declared there.");
            return;
        }

        // The procedure the handler calls comes first: where it cannot come
        // (said), nothing is written.
        if (editsHolds(handler, "{ERRORHANDLEPROCEDURE}") && !basGlobal::ErrorHandleModuleEnsure()) return;
        if (moduleConstWanted) basGlobal::ModuleNameConstEnsure(moduleName, false);
        if (procConstWanted && !NameList(scan->ProcConsts).holds(procConstName)) {
            std::string line = "Const " + procConstName + " = \"" + procName + "\"";
            if (!basGlobal::CodeHasToken(code, line)) {
                std::string target = moduleName;
                basGlobal::VarConstCodeAdd(line, target, false, false);
            }
        }
        basGlobal::NormalizeErrorHandlerCode(handler, moduleName, procName, procType, moduleConst, procConst);
        if (!basGlobal::ErrorHandleModuleEnsureFor(handler)) return;
        added = basGlobal::FragmentToProcedureAdd(handler, scan);
    });
    return added;
}

void FilenameAdd() {
    vb::trapReport("basQuorvan.FilenameAdd", basErrHandler::reporter(), [&] {
        ComDlg dialog;
        dialog.Filter("All Files|*.*");
        dialog.DialogTitle("Select File");
        dialog.ShowOpen();  // a cancelled dialog leaves the file name empty
        const std::string path = dialog.FileName();
        if (path.empty()) return;
        std::string code = "\"" + path + "\"";
        basGlobal::CodeReplace(code);
    });
}

void FoldernameAdd() {
    vb::trapReport("basQuorvan.FoldernameAdd", basErrHandler::reporter(), [&] {
        const std::string folder = modFolderChoose::BrowseForFolder("", vb::CurDir(), 0);
        if (folder.empty()) return;
        std::string code = "\"" + folder + "\"";
        basGlobal::CodeReplace(code);
    });
}

void CommentLinesAdd() {
    vb::trapSilent([] {
        CommentRange r = commentRangeGet();
        for (auto& line : r.lines) line = "'" + line;
        commentRangeWrite(r);
        if (r.widened) return commentRangeSelectWhole(r);
        if (r.endsBeforeLine)
            ++r.endLine;
        else
            ++r.endColumn;
        if (r.bareCaret) r.endColumn = r.startColumn;
        r.pane->SetSelection(r.startLine, r.startColumn, r.endLine, r.endColumn);
    });
}

void CommentLinesRemove() {
    vb::trapSilent([] {
        CommentRange r = commentRangeGet();
        long changed = 0;
        for (std::size_t i = 0; i < r.lines.size(); ++i) {
            auto& line = r.lines[i];
            const std::size_t at = line.find_first_not_of(' ');
            if (at == std::string::npos || line[at] != '\'') continue;
            line.erase(at, 1);
            ++changed;
            if (i + 1 == r.lines.size() && !r.endsBeforeLine) --r.endColumn;
        }
        if (changed > 0) commentRangeWrite(r);
        if (r.widened) return commentRangeSelectWhole(r);
        if (r.endsBeforeLine) ++r.endLine;
        if (r.bareCaret) r.endColumn = r.startColumn;
        r.pane->SetSelection(r.startLine, r.startColumn, r.endLine, r.endColumn);
    });
}

}  // namespace quorvix::basQuorvan
