#pragma once
// basQuorvan: the code-insert dispatcher and the command context it keeps.
//
// QuorvanHandle is the one entry of the code-insert commands (the menu's
// "Dim"/"String" pairs, the shortcuts of "Shortcuts and Search"). When a code
// window is active it records the command for the error titles
// (gCurrentCommand, "Dim.String"), rescans the active module and the
// procedure at the caret into the command context (initialize), and runs the
// first row of its command table whose command equals the command exactly,
// letter case included; a command no row names does nothing.
//
// The command context is module state of basQuorvan, kept per session like
// the other modules' globals (quorvanState()). Every command overwrites it;
// the small dialogs a command opens, and the routines they call, read it
// until the next command runs (a second command while a modeless dialog is
// open overwrites what that dialog reads).
//
// The enumeration and type builders (frmEnumOrType, frmItemAdd) live here
// and open directly; the list dialog (frmSelectFromList) and the routines
// behind it live in basQuorvan_select. The object-name picker is reached by
// class name through basGlobal::globals().formMake; when it is not there the
// command reports "<name> is not available" (429) through the error reporter.

#include <memory>
#include <string>
#include <vector>

#include "src/editor/basGlobal_names.h"
#include "src/model/ModelLists.h"

namespace quorvix {
class clsScanModule;
class clsScanProc;
}  // namespace quorvix

namespace quorvix::basQuorvan {

// ItemKind: what is being declared, the item data of list entries, and the
// header template to use; one numbering for the whole add-in.
constexpr long kItemVariable = 10001;   // the name dialog, VarConstCodeInsert
constexpr long kItemConstant = 10002;   // the name dialog with its value box
constexpr long kItemEnum = 10003;       // enumerations (dialogs, type lists)
constexpr long kItemType = 10004;       // user-defined types
constexpr long kItemProcedure = 10005;  // the procedure header template
// 10006 is not used.
constexpr long kItemProperty = 10007;  // the name dialog
constexpr long kItemModule = 10008;    // the module header template
constexpr long kItemOther = 10009;     // Variant, Object, classes, object variables, host objects

// The answer of NewNameIsOK for an empty name (vbObjectError + 17303).
constexpr long kNameMissingResult = -2147204201;

// The command context.
struct QuorvanState {
    // The command and data type of the last call, set before any check.
    std::string mCommand;
    std::string mDataType;
    // The active module's declarations (clsScanModule).
    std::shared_ptr<VariableList> mModuleVars;
    std::shared_ptr<ConstantList> mModuleConsts;
    std::shared_ptr<EnumList> mModuleEnums;
    std::shared_ptr<TypeList> mModuleTypes;
    // The procedures of the component selected in the editor, keyed by name.
    std::shared_ptr<ProcDefList> mModuleProcs;
    // The procedure at the caret; all four null when the caret is in none.
    std::shared_ptr<clsScanProc> mCaretProcScan;
    std::shared_ptr<VariableList> mProcVars;
    std::shared_ptr<ConstantList> mProcConsts;
    std::shared_ptr<LabelList> mProcLabels;
    // The identifier made of the text selected on one line (with the type's
    // prefix for "Dim", "Const" and "Property"); the name dialog writes the
    // name it proposes back here.
    std::string mSelectedName;
    // The selected text as it stands.
    std::string mSelectedText;
    // Held only while initialize runs.
    std::shared_ptr<clsScanModule> mModuleScan;
};

// The current session's command context.
QuorvanState& quorvanState();

// Runs a code-insert command (table in basQuorvan.cpp). dataType is not
// changed. Errors are reported ("basQuorvan.QuorvanHandle") and end the call.
void QuorvanHandle(const std::string& command, std::string& dataType);

// Refills the command context for a command. Each step reports its own error
// ("basQuorvan.initialize") and the next step runs.
void initialize(const std::string& command, const std::string& dataType);

// Records the command for the error titles: gCurrentCommand = record.
void LastCommandSet(const std::string& record);

// Checks a new name for an item kind: syntax, reserved words, then (variables
// and constants) the library, project, module and caret-procedure names or
// (enumerations and types) the project's name, its components, enumerations
// and types. A failing check asks the developer; a name the new name's own
// scope declares already is refused outright: a property's, an
// enumeration's or a type's is the level of `moduleName` (the active
// module's when empty), a variable's or a constant's as NewNameScope says
// for the caret. 0: every check passed; 6: the developer kept a failing
// name; 7 or 2: No or Cancel; kNameMissingResult for an empty name ("Name
// is missing."). A constant of the data type Long at a caret in an Enum
// block is a member of that Enum.
long NewNameIsOK(const std::string& name, long kind, const std::string& moduleName = "",
                 const std::string& dataType = "");

// The scope a new variable or constant is declared in, where a name already
// declared is refused outright (basGlobal::CheckNewNameIsOK): a member of the
// Type block at the caret has the block for its scope, which no list holds (a
// member may be named like a module variable) and where a reserved word VBA
// takes as a Type's member is a name (typeMembers: "UBound As Long"); a local
// has the procedure at the caret, with what procLists hold
// (basGlobal::CaretProcedureScope);
// anything else, an Enum's member among them (VBA reads it as a constant of
// the module), the level of the module it goes into
// (basGlobal::ModuleLevelScope); a member of the Enum `enumBlock` that level
// without the other Enums' members (basGlobal::EnumMemberScope).
basGlobal::NameScope NewNameScope(bool typeMember, bool local, const std::vector<NameList>& procLists,
                                  const std::string& moduleName, const std::string& enumBlock = {});

// The Access object inventory: rewrites the module "basObjectInventory" of
// the open database's VBA project (basQuorvan_inventory.h). Outside Access,
// or without an open database, nothing happens. Errors are reported
// ("basQuorvan.AccessObjectInventory").
void AccessObjectInventory();

// The routines of the later code-insert commands, until they are built: each
// reports "basQuorvan.<name> is not available" (429) by raising it to the
// dispatcher's trap.
// Wraps the procedure at the caret in the error handler of the template
// handlerName ("" for setting 4's), with what the template needs: the
// error-handling module ({ERRORHANDLEPROCEDURE}), the module-name constant
// ({MODULENAME}, setting 10) and the procedure-name constant
// ({PROCEDURENAME}, setting 9; not when live code declares it already).
// The caret names the procedure on any of its own lines, its declaration
// (continuation and twin #If lines included) and End lines among them, not
// on the comments above its declaration. Nothing is done, and the message box
// says why, when the caret names no procedure, when the procedure holds the
// error label (setting 7) and ":" anywhere, or a handler of its own (an "On
// Error GoTo" to a label it has; "On Error Resume Next" and "On Error GoTo 0"
// are none), or a label line the template
// would add (a second label of one name does not compile), or when the
// template is missing or empty. True when the handler was added. Errors: reported
// ("basQuorvan.ErrorHandlingAdd"), False; what was done stays done.
bool ErrorHandlingAdd(const std::string& handlerName);

// The path of a file chosen in the Open dialog ("Select File", all files) or
// of a folder chosen in the folder browser (starting at the current folder),
// between double quotes, replaces the selection; Cancel changes nothing.
// Errors: reported ("basQuorvan.FilenameAdd", "basQuorvan.FoldernameAdd").
void FilenameAdd();
void FoldernameAdd();

// Comment out, or back in, the selected lines of the active code pane:
// adding puts an apostrophe in column 1 of each; removing takes the first
// apostrophe of each line whose first non-blank character is one (the
// indentation stays). A selection that ends in column 1 of a line below its
// start leaves that line alone; a bare caret works on its line and keeps its
// column. The selection covers the same lines afterwards. Errors end the
// command silently.
void CommentLinesAdd();
void CommentLinesRemove();

}  // namespace quorvix::basQuorvan
