#include "src/commands/basQuorvan.h"

#include <array>

#include "platform/core/Machine.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_pane.h"
#include "src/commands/basCommands.h"
#include "src/commands/basQuorvan_enum.h"
#include "src/commands/basQuorvan_insert.h"
#include "src/commands/basQuorvan_select.h"
#include "src/commands/frmEnumOrType.h"
#include "src/commands/frmInputBox.h"
#include "src/commands/frmItemAdd.h"
#include "src/commands/frmSelectFromList.h"
#include "src/editor/basGlobal_checks.h"
#include "src/editor/basGlobal_decl.h"
#include "src/editor/basGlobal_names.h"
#include "src/editor/basGlobal_prefix.h"
// The records' classes must be complete where the used-name lists are made:
// a list of records without a visible Name holds no name.
#include "platform/vbide/VBComponent.h"
#include "src/model/SharedModuleReads.h"
#include "src/model/StatementPlace.h"
#include "src/model/Vx_ProcDef.h"
#include "src/model/Vx_ProcDefs.h"
#include "src/model/basGlobal_procs.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/clsConstant.h"
#include "src/model/clsEnum.h"
#include "src/model/clsScanModule.h"
#include "src/model/clsScanProc.h"
#include "src/model/clsType.h"
#include "src/model/clsVariable.h"

namespace quorvix::basQuorvan {

QuorvanState& quorvanState() {
    return platform::Machine::current().state<QuorvanState>();
}

namespace {

// What a row of the command table runs.
enum class Route {
    NameDialog,      // "Dim", "Const", "Property": frmInputBox
    EnumOrType,      // "Enum", "Type": frmEnumOrType, or frmItemAdd with a data type
    SelectFromList,  // the ten list commands: frmSelectFromList
    OnError,         // "On Error Resume Next", "On Error GoTo 0": CodeInsert
    ErrorHandling,   // ErrorHandlingAdd(data type)
    Exit,            // "Exit " & the caret procedure's kind word
    If,              // IfCodeInsert(command)
    Loop,            // LoopCodeInsert(command)
    ExplicitArgument,
    Filename,
    Folder,
    ObjectName,  // the object-name picker
    CommentAdd,
    CommentRemove,
};

struct CommandRow {
    const char* command;
    Route route;
    long kind;  // the ItemKind the row passes on, 0 for none
};

// The command table in its order: the command is compared with each text
// exactly (letter case and blanks count: "Debug.Print " keeps its trailing
// blank) and the first row that matches runs.
constexpr std::array kCommands{
    CommandRow{"Dim", Route::NameDialog, kItemVariable},
    CommandRow{"Const", Route::NameDialog, kItemConstant},
    CommandRow{"Property", Route::NameDialog, kItemProperty},
    CommandRow{"Enum", Route::EnumOrType, kItemEnum},
    CommandRow{"Type", Route::EnumOrType, kItemType},
    CommandRow{"On Error GoTo", Route::SelectFromList, 0},
    CommandRow{"GoTo", Route::SelectFromList, 0},
    CommandRow{"Select From Enum", Route::SelectFromList, 0},
    CommandRow{"With", Route::SelectFromList, 0},
    CommandRow{"Insert Variable", Route::SelectFromList, 0},
    CommandRow{"Debug.Print ", Route::SelectFromList, 0},
    CommandRow{"Select Case", Route::SelectFromList, 0},
    CommandRow{"Select Case Else", Route::SelectFromList, 0},
    CommandRow{"Resume", Route::SelectFromList, 0},
    CommandRow{"Select Case UCase", Route::SelectFromList, 0},
    CommandRow{"On Error Resume Next", Route::OnError, 0},
    CommandRow{"On Error GoTo 0", Route::OnError, 0},
    CommandRow{"ErrorHandling", Route::ErrorHandling, 0},
    CommandRow{"Exit", Route::Exit, 0},
    CommandRow{"If Then", Route::If, 0},
    CommandRow{"If Then Else", Route::If, 0},
    CommandRow{"If Then Else If", Route::If, 0},
    CommandRow{"If Then ElseIf Else", Route::If, 0},
    CommandRow{"IfDoLoopUntil", Route::Loop, 0},
    CommandRow{"IfDoLoopWhile", Route::Loop, 0},
    CommandRow{"ForEachNext", Route::Loop, 0},
    CommandRow{"ForNext", Route::Loop, 0},
    CommandRow{"While", Route::Loop, 0},
    CommandRow{"Explicit Argument", Route::ExplicitArgument, 0},
    CommandRow{"Filename", Route::Filename, 0},
    CommandRow{"Folder", Route::Folder, 0},
    CommandRow{"Insert Objectname", Route::ObjectName, 0},
    CommandRow{"Comment Lines Add", Route::CommentAdd, 0},
    CommandRow{"Comment Lines Remove", Route::CommentRemove, 0},
};

const CommandRow* commandRowOf(const std::string& command) {
    for (const auto& row : kCommands)
        if (command == row.command) return &row;
    return nullptr;
}

[[noreturn]] void quorvanNotAvailable(const std::string& what) {
    throw vb::Error(429, what + " is not available");
}

// A dialog of a layer above the commands, by its class name, from the maker
// the connection sets; 429 "<name> is not available" when there is none.
std::shared_ptr<ui::Form> quorvanDialog(const std::string& className) {
    const auto& make = basGlobal::globals().formMake;
    auto form = make ? make(className, true) : nullptr;
    if (!form) quorvanNotAvailable(className);
    return form;
}

template <class C>
C& quorvanControl(ui::Form& form, const std::string& name) {
    auto* control = dynamic_cast<C*>(&form.Controls().Item(name));
    if (!control) throw vb::Error(13);
    return *control;
}

void nameDialogOpen(long kind, const std::string& dataType) {
    auto& s = quorvanState();
    // A variable declared in a procedure is a local of it: asked before the
    // dialog opens, where a local has no place there is no name to ask for.
    if (kind == kItemVariable) {
        std::string procName;
        long bodyLine = 0, procKind = 0, caretLine = 0, caretColumn = 0;
        bool onDeclaration = false;
        auto pane = basGlobal::activeCodePane();
        if (pane && basGlobal::CursorProcGet(true, procName, bodyLine, onDeclaration, procKind)) {
            basGlobal::SelectionLineGet(caretLine, caretColumn, false);
            if (basGlobal::LocalDeclarationRefused(*pane->CodeModule(), caretLine)) return;
        }
    }
    auto& dialog = ui::defaultInstance<frmInputBox>();
    dialog.init(kind, s.mSelectedName, dataType, s.mSelectedText);
    dialog.Show(basGlobal::globals().gFormShowStyle);
}

void enumOrTypeOpen(long kind, const std::string& dataType) {
    auto& s = quorvanState();
    const int style = basGlobal::globals().gFormShowStyle;
    if (dataType.empty()) {
        auto& form = ui::defaultInstance<frmEnumOrType>();
        form.init(kind);
        if (!s.mSelectedName.empty()) form.txtName.Text(s.mSelectedName);
        form.Show(style);
        return;
    }
    // Any data type ("Item" from the menu) adds a member to a block.
    auto& form = ui::defaultInstance<frmItemAdd>();
    form.init(kind);
    ItemsAdd(kind, form.cboList);
    std::string blockName;
    EnumOrTypeBlockFind(kind == kItemEnum, blockName);
    if (!blockName.empty() && form.cboList.ListCount() > 0) form.cboList.Text(blockName);
    if (!s.mSelectedName.empty()) form.txtName.Text(s.mSelectedName);
    form.Show(style);
}

void selectFromListOpen(const std::string& command) {
    auto& dialog = ui::defaultInstance<frmSelectFromList>();
    // A dialog a command left open modeless (test mode) goes first: every
    // command starts a fresh one, and a shown form cannot be shown modally.
    if (dialog.isLoaded()) ui::Unload(dialog);
    dialog.init(command);
    SelectListsFill(dialog, command);
    if (!IsSelectCaseMode(command)) {
        dialog.Show(basGlobal::globals().gFormShowStyle);
        return;
    }
    // The Select Case modes hand the chosen expression back: the dialog runs
    // modally (also in test mode) with the timer form as its parent, and the
    // block is written once it has gone.
    ui::Form* timer = ui::Forms().find("frmTimer");
    if (!timer) throw vb::Error(91);
    dialog.ParentForm = timer->shared_from_this();
    dialog.Show(vb::vbModal);
    std::string expression = dialog.VarName();
    ui::Unload(dialog);
    if (expression.empty()) return;
    SelectCodeInsert(command, "", 0, expression, 0, false, false, false, false, "");
}

void objectNameOpen() {
    // A picker that is loaded already is brought forward, not opened twice.
    for (auto& form : ui::Forms()) {
        if (vb::textEquals(form.Name(), "frmObjectName")) {
            const auto picker = std::static_pointer_cast<ui::Form>(form.shared_from_this());
            picker->Visible(true);
            // Shown, it is the user's: an insert hides it again (until the
            // editor is active), Close unloads it. Only a picker still on the
            // screen can take the focus.
            if (picker->isLoaded() && picker->Visible()) picker->SetFocus();
            return;
        }
    }
    basCommands::FormOpen(quorvanDialog("frmObjectName"), true, false, std::string(), true, std::string(), false, 0);
}

// Whether the row writes a statement, which goes where the placement rule
// puts it, only into a procedure's body: the list commands but the variable
// name, the error lines, Exit, the If and loop blocks.
bool writesStatement(const CommandRow& row, const std::string& command) {
    switch (row.route) {
        case Route::SelectFromList:
            return command != "Insert Variable";
        case Route::OnError:
        case Route::Exit:
        case Route::If:
        case Route::Loop:
            return true;
        default:
            return false;
    }
}

void commandRun(const CommandRow& row, const std::string& command, const std::string& dataType) {
    auto& s = quorvanState();
    // Asked before a list dialog opens: where the statement could not go,
    // there is nothing to choose.
    // A Select Case block goes below the caret line, also below the
    // procedure's declaration, the top of its body.
    const bool selectBlock = IsSelectCaseMode(command) || command == "Select From Enum";
    if (writesStatement(row, command) &&
        statementPlaceRefused(selectBlock ? statementPlaceBelowDeclarationAtCaret(PlaceKind::Statement)
                                          : statementPlaceAtCaret(PlaceKind::Statement)))
        return;
    switch (row.route) {
        case Route::NameDialog:
            nameDialogOpen(row.kind, dataType);
            break;
        case Route::EnumOrType:
            enumOrTypeOpen(row.kind, dataType);
            break;
        case Route::SelectFromList:
            selectFromListOpen(command);
            break;
        case Route::OnError:
            CodeInsert(command, "", false, true);
            break;
        case Route::ErrorHandling:
            ErrorHandlingAdd(dataType);
            break;
        case Route::Exit:
            if (s.mCaretProcScan) CodeInsert("Exit " + s.mCaretProcScan->ProcTypeStr(), "Exit", true, true);
            break;
        case Route::If:
            IfCodeInsert(command);
            break;
        case Route::Loop:
            LoopCodeInsert(command);
            break;
        case Route::ExplicitArgument:
            ExplicitArgumentAdd();
            break;
        case Route::Filename:
            FilenameAdd();
            break;
        case Route::Folder:
            FoldernameAdd();
            break;
        case Route::ObjectName:
            objectNameOpen();
            break;
        case Route::CommentAdd:
            CommentLinesAdd();
            break;
        case Route::CommentRemove:
            CommentLinesRemove();
            break;
    }
}

}  // namespace

void QuorvanHandle(const std::string& command, std::string& dataType) {
    auto& s = quorvanState();
    s.mCommand = command;
    s.mDataType = dataType;
    vb::trapReport("basQuorvan.QuorvanHandle", basErrHandler::reporter(), [&] {
        if (!basGlobal::CodeWindowIsActive()) return;
        LastCommandSet(command + "." + dataType);
        initialize(command, dataType);
        // A command whose result holds a line longer than VBA takes writes
        // nothing (a dialog it opens modally writes within it).
        if (const CommandRow* row = commandRowOf(command))
            basGlobal::CodeLinesGuarded([&] { commandRun(*row, command, dataType); });
    });
}

void initialize(const std::string& command, const std::string& dataType) {
    auto& s = quorvanState();
    // The steps below read the active module again and again (the tables,
    // its scan, its procedures): each read is made once for its text.
    const basGlobal::SharedModuleReads sharedReads;
    vb::ResumeReporting step("basQuorvan.initialize", basErrHandler::reporter());
    step(1, [&] {
        s.mSelectedName.clear();
        s.mSelectedText.clear();
    });
    step(2, [&] { basGlobal::ProjectRefresh(true); });
    step(3, [&] {
        s.mModuleScan = std::make_shared<clsScanModule>();
        s.mModuleScan->init("");
        s.mModuleVars = s.mModuleScan->ModuleVars;
        s.mModuleConsts = s.mModuleScan->ModuleConsts;
        s.mModuleEnums = s.mModuleScan->ModuleEnums;
        s.mModuleTypes = s.mModuleScan->ModuleTypes;
    });
    step(4, [&] {
        // Strictly inside: below the declaration and its continuation lines.
        std::string procName;
        long bodyLine = 0, kind = 0;
        bool onDeclaration = false;
        if (basGlobal::CursorProcGet(true, procName, bodyLine, onDeclaration, kind) && !onDeclaration) {
            auto scan = std::make_shared<clsScanProc>();
            scan->init(true);
            s.mCaretProcScan = scan;
            s.mProcVars = scan->ProcVars;
            s.mProcConsts = scan->ProcConsts;
            s.mProcLabels = scan->ProcLabels;
        } else {
            s.mCaretProcScan.reset();
            s.mProcVars.reset();
            s.mProcConsts.reset();
            s.mProcLabels.reset();
        }
    });
    step(5, [&] {
        const auto& vbe = basGlobal::globals().gVBE;
        if (!vbe) throw vb::Error(91);
        auto component = vbe->SelectedVBComponent();
        if (!component) throw vb::Error(91);
        s.mModuleProcs = basGlobal::ModuleProperProcsGet(component, true);
    });
    step(6, [&] { s.mSelectedName = basGlobal::CurrentWordGet(s.mSelectedText); });
    step(7, [&] {
        if (s.mSelectedName.empty() || dataType.empty()) return;
        if (command == "Const")
            s.mSelectedName = basGlobal::NameWithPrefix(s.mSelectedName, dataType, nullptr, 0, true);
        else if (command == "Dim" || command == "Property")
            s.mSelectedName = basGlobal::NameWithPrefix(s.mSelectedName, dataType, nullptr, 0, false);
    });
    step(8, [&] { s.mModuleScan.reset(); });
}

void LastCommandSet(const std::string& record) {
    basGlobal::globals().gCurrentCommand = record;
}

namespace {

// The scope the name dialog declares a name of the kind in: a Dim in a
// procedure's body is a local of it, one in the Type block at the caret a
// member of that Type; anything else (a Dim outside, a constant wherever the
// caret stands, an Enum member too, a property, an enumeration or a type)
// goes to the level of its module.
basGlobal::NameScope newNameScope(long kind, const std::string& moduleName, const std::string& dataType) {
    auto& s = quorvanState();
    std::string blockName;
    bool typeMember = false;
    bool local = false;
    if (kind == kItemVariable) {
        typeMember = EnumOrTypeBlockFind(false, blockName) > 0;
        // Where AddCodeLine writes a Dim as a local: anywhere from the
        // procedure's declaration to its End line.
        std::string procName;
        long bodyLine = 0, procKind = 0;
        bool onDeclaration = false;
        local = !typeMember && basGlobal::CursorProcGet(true, procName, bodyLine, onDeclaration, procKind);
    } else if (kind != kItemConstant && kind != kItemProperty && kind != kItemEnum && kind != kItemType) {
        return {};
    }
    std::string module = moduleName;
    if (!typeMember && !local && module.empty()) vb::trapSilent([&] { module = basGlobal::activeModuleName(); });
    // A Long constant at a caret in an Enum is written as its member.
    std::string enumBlock;
    if (kind == kItemConstant && vb::textEquals(dataType, "Long") && EnumOrTypeBlockFind(true, blockName) > 0)
        enumBlock = blockName;
    return NewNameScope(typeMember, local, {s.mProcVars, s.mProcConsts}, module, enumBlock);
}

}  // namespace

basGlobal::NameScope NewNameScope(bool typeMember, bool local, const std::vector<NameList>& procLists,
                                  const std::string& moduleName, const std::string& enumBlock) {
    // A member of a Type is the Type's own name: any reserved word VBA
    // takes there ("UBound As Long", "Type As Long") may be one.
    if (typeMember) {
        basGlobal::NameScope members;
        members.typeMembers = true;
        return members;
    }
    if (local) return basGlobal::CaretProcedureScope(procLists);
    if (!enumBlock.empty()) {
        // A member of the Enum block may be a name in square brackets
        // ("[_Last]"). It goes onto the caret line when that is blank, else
        // below it.
        std::size_t place = kPlaceOutsideBlocks;
        vb::trapSilent([&] {
            long line = 0, column = 0;
            const std::string text = basGlobal::SelectionLineGet(line, column, false);
            if (line >= 1) place = static_cast<std::size_t>(vb::Trim(text).empty() ? line - 1 : line);
        });
        basGlobal::NameScope members = basGlobal::EnumMemberScope(moduleName, enumBlock, place);
        members.enumMembers = true;
        return members;
    }
    return basGlobal::ModuleLevelScope(moduleName, basGlobal::ModuleDeclarationPlace(moduleName));
}

long NewNameIsOK(const std::string& name, long kind, const std::string& moduleName, const std::string& dataType) {
    auto& s = quorvanState();
    const auto& t = basGlobal::symbolTables();
    // The used-name lists of the kind, in the order they are searched.
    std::vector<NameList> lists;
    bool checkProjectName = false;
    if (kind == kItemVariable || kind == kItemConstant) {
        lists = {t.gLibProcs,   t.gProjProcs,    t.gProjVariables, t.gProjConstants, s.mModuleProcs,
                 s.mModuleVars, s.mModuleConsts, s.mProcVars,      s.mProcConsts};
    } else if (kind == kItemEnum || kind == kItemType) {
        checkProjectName = true;
        const auto& vbe = basGlobal::globals().gVBE;
        auto project = vbe ? vbe->ActiveVBProject() : nullptr;
        if (project) lists.emplace_back(project->VBComponents());
        lists.insert(lists.end(), {t.gProjEnums, t.gProjTypes, s.mModuleEnums, s.mModuleTypes});
    }
    // A property is checked against its module's level alone (its Get and
    // Let would be a second procedure of a name the module declares), as the
    // Property Builder checks it.
    basGlobal::NameScope scope = newNameScope(kind, moduleName, dataType);
    scope.procedureOrBlock = kind == kItemProperty || kind == kItemEnum || kind == kItemType;
    return basGlobal::CheckNewNameIsOK(name, checkProjectName, false, lists, scope);
}

}  // namespace quorvix::basQuorvan
