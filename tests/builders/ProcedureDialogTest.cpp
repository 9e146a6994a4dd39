// The procedure builder driven from the menu as a user does: functions and
// subs written into modules (pinned by golden files), one option of the
// dialog at a time, the states its controls keep, the argument list with its
// buttons and keys, the checks on OK, and class mode with a class builder of
// the test's own.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/CommonControls.h"
#include "platform/vb/Variant.h"
#include "platform/vbide/VBE.h"
#include "platform/win/Clipboard.h"
#include "src/base/modCodeFolders.h"
#include "src/buildmodels/clsArgument.h"
#include "src/buildmodels/clsClass.h"
#include "src/buildmodels/clsProcedure.h"
#include "src/buildmodels/colArguments.h"
#include "src/buildmodels/colProcedures.h"
#include "tests/builders/ProcedureBuilderFixture.h"
#include "tests/support/BlockCheck.h"
#include "tests/support/Golden.h"

using namespace quorvix;
using proctest::ArgInput;
using proctest::typeArgument;

namespace {

// Runs the procedure builder through its menu command and checks the module text it writes. A test
// queues its dialog scripts first with onProcedure and onArgument, then addProcedure clicks the
// menu and the scripts run as their forms open. Clicking New Argument inside a procedure script
// runs the argument script before the click returns, so the list can be checked on the next line.
// Answers to message and input boxes must also be queued before the menu click. The sample module
// holds one Long and one String constant, so a list filtered by type can be told from an
// unfiltered one.
const char* const kOrders =
    "Option Explicit\r\n"
    "Public Const glngMaxRows As Long = 100\r\n"
    "Private Const mstrTitle As String = \"Orders\"\r\n"
    "\r\n"
    "Public Sub OrdersPrint()\r\n"
    "    Debug.Print mstrTitle|\r\n"
    "End Sub\r\n";

class ProcedureDialog : public proctest::ProcedureBuilderTest {
protected:
    // basOrders is the module the builder offers when it opens, so a script that does not choose a
    // module writes into it. The project also holds a class module, yet the offered module stays
    // the standard one.
    void openOrders() { open(qvtest::TestVbe().withStdModule("basOrders", kOrders).withClassModule("clsOrder", "")); }
    // Clears every option the settings tick by default.
    static void noOptions(frmProcedure& f, ui::UserActions& u) {
        // Hourglass and return statement need no clearing here: they open unticked, as the first
        // test checks. Call this before setting the options under test, since it would undo them.
        u.choose(f.cboAddErrorHandler, "");
        u.tick(f.chkAddHeader, 0);
        u.tick(f.chkAddProcedureConstant, 0);
        // The box can be disabled, and then it is left as it is. The ModuleConstant row chooses an
        // error handler before it ticks this box.
        if (f.chkAddModuleConstant.Enabled()) u.tick(f.chkAddModuleConstant, 0);
    }
};

// Covers the whole path in one run: defaults on opening, three arguments added in a single visit
// to the argument builder, reordering, and the written function compared with a golden file.
TEST_F(ProcedureDialog, FunctionWithThreeArgumentsMovedUpAndDown) {
    openOrders();
    onProcedure([&](frmProcedure& f, ui::UserActions& u) {
        // As it opens with the default settings.
        EXPECT_EQ(f.Caption(), "Procedure Builder");
        EXPECT_EQ(f.cboModule.Text(), "basOrders");
        EXPECT_EQ(f.cboProcType.Text(), "Function");
        EXPECT_EQ(f.cboReturnValueType.Text(), "(none)");
        EXPECT_EQ(f.cboAddErrorHandler.Text(), "On Error GoTo HandleError");
        EXPECT_EQ(f.chkAddHeader.Value(), 1);
        EXPECT_EQ(f.chkAddProcedureConstant.Value(), 1);
        EXPECT_EQ(f.chkAddModuleConstant.Value(), 1);
        EXPECT_TRUE(f.chkAddModuleConstant.Enabled());
        EXPECT_EQ(f.chkAddHourglass.Value(), 0);
        EXPECT_EQ(f.chkAddReturnStatement.Value(), 0);
        // There is no argument to lay out yet; the same box is expected to be enabled once the
        // list is filled.
        EXPECT_FALSE(f.chkArgumentsOnSeparateLine.Enabled());

        u.setText(f.txtName, "RowsCount");
        u.choose(f.cboReturnValueType, "Long");
        u.setText(f.txtDescription, "Counts the rows to print");
        u.tick(f.chkAddReturnStatement, 1);
        // The argument script queued below runs inside this click, so all three arguments are in
        // the list when it returns.
        u.click(f.cmdNewArg);

        EXPECT_EQ(entries(f.lstArguments), (std::vector<std::string>{"ByVal Title As String", "Optional Sheet As Long",
                                                                     "Optional Rows As Long = glngMaxRows"}));
        EXPECT_EQ(f.lstArguments.ListIndex(), 2);  // the last one added
        // The selection follows the moved entry: Rows goes from index 2 to 1 and Sheet drops to 2.
        // That is why the next Down acts on Rows again without a new selection.
        u.click(f.cmdUpArg);
        EXPECT_EQ(entries(f.lstArguments),
                  (std::vector<std::string>{"ByVal Title As String", "Optional Rows As Long = glngMaxRows",
                                            "Optional Sheet As Long"}));
        EXPECT_EQ(f.lstArguments.ListIndex(), 1);
        u.click(f.cmdDownArg);
        EXPECT_EQ(f.lstArguments.List(2), "Optional Rows As Long = glngMaxRows");
        EXPECT_EQ(f.lstArguments.ListIndex(), 2);
        // Down has just put Rows back last, so this second Up decides the order that is written:
        // Title, Rows, Sheet. The golden file depends on it.
        u.click(f.cmdUpArg);
        EXPECT_TRUE(f.chkArgumentsOnSeparateLine.Enabled());
        u.click(f.cmdOK);
    });
    onArgument([&](frmArgument& f, ui::UserActions& u) {
        EXPECT_EQ(f.Caption(), "Argument Builder");
        EXPECT_EQ(f.cboDataType.Text(), "String");
        typeArgument(f, u, {.name = "Title", .type = "String", .byVal = true});
        // OK And New adds the argument and keeps the same form for the next one, so a single
        // script types all three.
        u.click(f.cmdOKAndNew);
        typeArgument(f, u, {.name = "Sheet", .type = "Long", .optional = true});
        u.click(f.cmdOKAndNew);
        // After an Optional argument VBA allows no ParamArray.
        EXPECT_FALSE(f.chkParamArray.Enabled());
        // Filled in by hand instead of through typeArgument, because the default value list has to
        // be inspected after the type and Optional are set and before a value is chosen.
        u.setText(f.txtName, "Rows");
        u.choose(f.cboDataType, "Long");
        u.tick(f.chkOptional, 1);
        // Long constants only, the pseudo entry first.
        ASSERT_GE(f.cboDefaultValue.ListCount(), 2);
        EXPECT_EQ(f.cboDefaultValue.List(0), "<New Constant>");
        EXPECT_EQ(f.cboDefaultValue.List(1), "glngMaxRows");
        EXPECT_EQ(f.cboDefaultValue.ListCount(), 2);  // not the String constant mstrTitle
        u.choose(f.cboDefaultValue, "glngMaxRows");
        u.click(f.cmdOK);
    });
    addProcedure();
    // A script or answer still queued means its dialog never appeared, and the checks inside that
    // script never ran.
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_EQ(reported(), "");
    const std::string code = t->code("basOrders");
    qvtest::expectGolden(code, "tests/golden/builders/proc17_function_rows.expected.bas");
    qvtest::expectBlocksClosed(code);
    // After a successful OK the clipboard holds the bare procedure name, without the module or the
    // arguments.
    EXPECT_EQ(vb::Clipboard().GetText(), "RowsCount");
}

TEST_F(ProcedureDialog, FunctionWithByValAndParamArray) {
    openOrders();
    onProcedure([&](frmProcedure& f, ui::UserActions& u) {
        u.setText(f.txtName, "Total");
        u.choose(f.cboReturnValueType, "Double");
        // The shortcut pressed in the name box opens the argument builder, just as the New
        // Argument button does; the queued argument script depends on that.
        u.pressKey(f.txtName, "Ctrl+Alt+A");
        u.tick(f.chkAddReturnStatement, 1);
        u.click(f.cmdOK);
    });
    onArgument([&](frmArgument& f, ui::UserActions& u) {
        typeArgument(f, u, {.name = "Rate", .type = "Double", .byVal = true});
        u.click(f.cmdOKAndNew);
        // No type is given, so typeArgument leaves the type box alone. Ticking ParamArray is
        // expected to tick Array as well, which the next line checks.
        typeArgument(f, u, {.name = "Amounts", .paramArray = true});
        EXPECT_EQ(f.chkArray.Value(), 1);
        u.click(f.cmdOK);
    });
    addProcedure();
    EXPECT_EQ(reported(), "");
    const std::string code = t->code("basOrders");
    qvtest::expectGolden(code, "tests/golden/builders/proc17_function_paramarray.expected.bas");
    qvtest::expectBlocksClosed(code);
}

// The handler the settings ask for cannot be read (a Base Folder that does
// not exist): the procedure went in without it, without a word. Now the
// builder says so, in Add Error Handling's words, and asks; a handler chosen
// that cannot go into code is said and nothing is written.
TEST_F(ProcedureDialog, AHandlerThatCannotBeReadIsSaid) {
    openOrders();
    // The field has no closing brace, so the template cannot be filled. The file's base name,
    // Damaged, is the entry the script later chooses in the handler list.
    put(modCodeFolders::ErrorHandlersFolder() + "\\Damaged.bas", "    On Error GoTo {HANDLEERRORLABEL\r\n");
    onProcedure([&](frmProcedure& f, ui::UserActions& u) {
        u.setText(f.txtName, "Tidy");
        u.choose(f.cboProcType, "Sub");
        u.choose(f.cboAddErrorHandler, "Damaged");
        u.click(f.cmdOK);
        // The refused OK must leave the dialog open with its input, so that the same script can
        // choose no handler and click OK again.
        EXPECT_TRUE(f.Visible());
        u.choose(f.cboAddErrorHandler, "");
        u.tick(f.chkAddHeader, 0);
        u.click(f.cmdOK);
    });
    user.expectMsgBox("its field {HANDLEERRORLABEL cannot be filled");
    addProcedure();
    EXPECT_NE(t->code("basOrders").find("Sub Tidy()"), std::string::npos);
    // Only the second OK wrote anything: the Sub is there, and no part of the damaged handler came
    // with it.
    EXPECT_EQ(t->code("basOrders").find("On Error"), std::string::npos);

    // From here on the base folder does not exist, so the handler named by the settings cannot be
    // loaded when the builder opens again.
    g().gSettings[57] = vb::Variant(std::string("C:\\NoSuchFolder\\vbcode"));
    onProcedure([&](frmProcedure& f, ui::UserActions& u) {
        EXPECT_EQ(f.cboAddErrorHandler.ListCount(), 1);
        u.setText(f.txtName, "Sweep");
        u.choose(f.cboProcType, "Sub");
        u.click(f.cmdOK);  // answered No: the dialog stays open
        EXPECT_TRUE(f.Visible());
        u.click(f.cmdOK);
    });
    const std::string said =
        "The error handler \"On Error GoTo HandleError\" is missing or empty: there is nothing to add. Choose another "
        "one.\r\nWrite the procedure without an error handler?";
    // The same question is asked once per OK click, and the answers are used in order: No keeps
    // the dialog open, Yes writes Sweep without a handler.
    user.expectMsgBox(said, vb::vbNo).expectMsgBox(said, vb::vbYes);
    addProcedure();
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_NE(t->code("basOrders").find("Sub Sweep()"), std::string::npos);
    EXPECT_EQ(reported(), "");
}

// A header template with a field nothing fills in a comment, or with an
// include of a file that is there, and a developer's name in braces: the
// procedure goes in with its header, the comment as written, the include
// filled and the name as text.
TEST_F(ProcedureDialog, HeaderCommentsIncludesAndBracedSettingsGoIn) {
    openOrders();
    put(modCodeFolders::ProcedureHeaderFile(), "' Version {VERSION}\r\n' {INCLUDE ok.txt}\r\n");
    put(shelltest::kAddinFolder + "\\ok.txt", "' by {AUTHOR}");
    // Must come after openOrders, because open() stores its own developer name in this same
    // setting.
    g().gSettings[0] = vb::Variant(std::string("{NOSUCHFIELD}"));
    onProcedure([&](frmProcedure& f, ui::UserActions& u) {
        noOptions(f, u);
        u.setText(f.txtName, "Tidy");
        u.choose(f.cboProcType, "Sub");
        // noOptions has just cleared the header, so it is ticked again here; it is the only option
        // left on.
        u.tick(f.chkAddHeader, 1);
        u.click(f.cmdOK);
    });
    addProcedure();
    EXPECT_EQ(user.pending(), 0u);
    const std::string code = t->code("basOrders");
    // The second template line is filled in steps: {INCLUDE ok.txt} becomes "' by {AUTHOR}", then
    // {AUTHOR} becomes the setting's text. The result, "' ' by {NOSUCHFIELD}", shows that braces
    // coming from a setting are not read as a field again. {VERSION} has no value and stays as
    // typed.
    EXPECT_NE(code.find("Sub Tidy()\r\n' Version {VERSION}\r\n' ' by {NOSUCHFIELD}\r\n"), std::string::npos) << code;
    EXPECT_EQ(reported(), "");
}

TEST_F(ProcedureDialog, SubIntoANewModule) {
    openOrders();
    onProcedure([&](frmProcedure& f, ui::UserActions& u) {
        u.setText(f.txtName, "ResetAll");
        u.choose(f.cboProcType, "Sub");
        // A Sub returns nothing, so choosing it disables both the return type and the return
        // statement.
        EXPECT_FALSE(f.cboReturnValueType.Enabled());
        EXPECT_FALSE(f.chkAddReturnStatement.Enabled());
        u.choose(f.cboModule, "<New Module>");
        EXPECT_EQ(f.cboAccessibility.ListCount(), 3);  // no Friend in a standard module
        // This click meets the cancelled input box and the next one the answer basTools, so the
        // two clicks must match the two queued answers below.
        u.click(f.cmdOK);
        // An empty answer: nothing happens and the dialog stays open.
        u.click(f.cmdOK);
    });
    user.expectInputBoxCancel("Name of Module").expectInputBox("basTools", "Name of Module");
    addProcedure();
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_EQ(reported(), "");
    EXPECT_EQ(user.inputBoxes().at(0).title, "Quorvan");
    // The code is read from basTools, which exists only because the second answer named it.
    const std::string code = t->code("basTools");
    qvtest::expectGolden(code, "tests/golden/builders/proc17_sub_new_module.expected.bas");
    qvtest::expectBlocksClosed(code);
    EXPECT_EQ(vb::Clipboard().GetText(), "ResetAll");
}

TEST_F(ProcedureDialog, StaticPrivateSub) {
    openOrders();
    onProcedure([&](frmProcedure& f, ui::UserActions& u) {
        u.setText(f.txtName, "Tidy");
        u.choose(f.cboAccessibility, "Private");
        u.choose(f.cboStatic, "Static");
        u.choose(f.cboProcType, "Sub");
        noOptions(f, u);
        EXPECT_TRUE(f.IsStatic());
        // The form's Procedure object already follows the choices before OK is clicked.
        EXPECT_EQ(f.Procedure->AccessibleType(), "Private");
        u.click(f.cmdOK);
    });
    addProcedure();
    EXPECT_EQ(reported(), "");
    const std::string code = t->code("basOrders");
    qvtest::expectGolden(code, "tests/golden/builders/proc17_static_private_sub.expected.bas");
    qvtest::expectBlocksClosed(code);
}

// Each option of the dialog alone, and what it adds to the written text.
struct OptionRow {
    // Also builds the procedure name ("Static" gives OptStatic) and the test's name, so it must be
    // unique and made of letters and digits only.
    const char* name;
    // Copied to gHostName; the hourglass statements differ by host. Empty in rows that do not
    // depend on it.
    const char* host;
    // Queues the argument script for the row. The row's set must then click New Argument, or the
    // script is never used.
    bool withArguments;
    bool errorHandler;  // the row asks for the error handler itself
    // Runs after the name is typed and noOptions has cleared the defaults, so it turns on only
    // what the row needs.
    std::function<void(frmProcedure&, ui::UserActions&)> set;
    // Each text must occur somewhere in the module. Line breaks inside a text pin where a line
    // starts or ends: "\r\nStatic Function" proves that no accessibility word stands before
    // Static.
    std::vector<std::string> present;
};

const std::vector<OptionRow>& optionRows() {
    // Built on the first call and kept, so the range, the test names and the test body all index
    // the same table. A row added here becomes a test without further changes.
    static const std::vector<OptionRow> rows = {
        {"Accessibility",
         "",
         false,
         false,
         [](frmProcedure& f, ui::UserActions& u) { u.choose(f.cboAccessibility, "Public"); },
         {"Public Function OptAccessibility()\r\n"}},
        {"Static",
         "",
         false,
         false,
         [](frmProcedure& f, ui::UserActions& u) { u.choose(f.cboStatic, "Static"); },
         {"\r\nStatic Function OptStatic()\r\n"}},
        {"TypeNameArguments",
         "",
         true,
         false,
         [](frmProcedure& f, ui::UserActions& u) {
             // The expected text runs through to End Sub with an empty body, so it also shows that
             // no other option added a line.
             u.choose(f.cboProcType, "Sub");
             u.click(f.cmdNewArg);
         },
         {"\r\nSub OptTypeNameArguments(a As Long, b As Date)\r\n\r\nEnd Sub"}},
        {"ArgumentsOnSeparateLine",
         "",
         true,
         false,
         [](frmProcedure& f, ui::UserActions& u) {
             // The separate line box is disabled while the list is empty, so the arguments must be
             // added before it is ticked.
             u.click(f.cmdNewArg);
             // The second argument lines up under the first: "Function " is 9 characters, the name
             // 26 and the bracket 1, hence 36 spaces before b.
             u.tick(f.chkArgumentsOnSeparateLine, 1);
         },
         {"Function OptArgumentsOnSeparateLine(a As Long, _\r\n"
          "                                    b As Date)\r\n"}},
        {"ReturnValueType",
         "",
         false,
         false,
         [](frmProcedure& f, ui::UserActions& u) { u.choose(f.cboReturnValueType, "Date"); },
         {"Function OptReturnValueType() As Date\r\n"}},
        {"Header",
         "",
         false,
         false,
         [](frmProcedure& f, ui::UserActions& u) {
             u.tick(f.chkAddHeader, 1);
             // The description is visible only through the header, which writes it after the
             // procedure name, directly below the declaration line.
             u.setText(f.txtDescription, "Shows the header");
         },
         {"Function OptHeader()\r\n'---", "' OptHeader: Shows the header\r\n"}},
        {"ProcedureConstant",
         "",
         false,
         false,
         [](frmProcedure& f, ui::UserActions& u) { u.tick(f.chkAddProcedureConstant, 1); },
         {"    Const cstrProcedure = \"OptProcedureConstant\"\r\n"}},
        {"ErrorHandler",
         "",
         false,
         true,
         [](frmProcedure& f, ui::UserActions& u) { u.choose(f.cboAddErrorHandler, "On Error GoTo HandleError"); },
         {"    On Error GoTo HandleError\r\n", "HandleExit:\r\n    Exit Function\r\n",
          "\"basOrders.OptErrorHandler\"\r\n"}},
        {"ReturnSimple",
         "",
         false,
         true,
         [](frmProcedure& f, ui::UserActions& u) {
             u.choose(f.cboReturnValueType, "Long");
             // The handler is needed here because the expected text places the return statement
             // just before its HandleExit label.
             u.choose(f.cboAddErrorHandler, "On Error GoTo HandleError");
             u.tick(f.chkAddReturnStatement, 1);
         },
         {"    OptReturnSimple = Empty\r\nHandleExit:\r\n"}},
        {"ReturnObject",
         "",
         false,
         false,
         [](frmProcedure& f, ui::UserActions& u) {
             // An object type changes the statement: Collection gives Set ... = Nothing, where
             // Long gives = Empty.
             u.choose(f.cboReturnValueType, "Collection");
             u.tick(f.chkAddReturnStatement, 1);
         },
         {"    Set OptReturnObject = Nothing\r\n"}},
        {"HourglassAccess",
         "Access",
         false,
         false,
         [](frmProcedure& f, ui::UserActions& u) { u.tick(f.chkAddHourglass, 1); },
         {"    Screen.MousePointer = 11\r\n", "    Screen.MousePointer = 0\r\n"}},
        {"HourglassExcel",
         "Excel",
         false,
         false,
         [](frmProcedure& f, ui::UserActions& u) { u.tick(f.chkAddHourglass, 1); },
         {"    Application.Cursor=xlWait\r\n", "    Application.Cursor=xlDefault\r\n"}},
        {"HourglassWord",
         "Word",
         false,
         false,
         [](frmProcedure& f, ui::UserActions& u) { u.tick(f.chkAddHourglass, 1); },
         {"    System.Cursor=wdCursorWait\r\n", "    System.Cursor=wdCursorNormal\r\n"}},
        {"ModuleConstant",
         "",
         false,
         true,
         [](frmProcedure& f, ui::UserActions& u) {
             // The constant is used by the handler's text: with it the source reads cstrModule &
             // ".OptModuleConstant", while the ErrorHandler row, without it, gets the literal
             // "basOrders.OptErrorHandler".
             u.choose(f.cboAddErrorHandler, "On Error GoTo HandleError");
             u.tick(f.chkAddModuleConstant, 1);
         },
         {"Private Const cstrModule As String = \"basOrders\"\r\n", "cstrModule & \".OptModuleConstant\""}},
    };
    return rows;
}

// The parameter is an index into optionRows(), not the row itself.
class ProcedureOption : public ProcedureDialog, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(ProcedureOption, AddsItsPieceAndNoOther) {
    const OptionRow& row = optionRows()[GetParam()];
    openOrders();
    g().gHostName = row.host;
    const std::string name = std::string("Opt") + row.name;
    onProcedure([&](frmProcedure& f, ui::UserActions& u) {
        u.setText(f.txtName, name);
        // The order matters: clearing after row.set would remove the option being tested.
        noOptions(f, u);
        row.set(f, u);
        u.click(f.cmdOK);
    });
    // Queued only for rows that open the argument builder; it adds a As Long and b As Date, the
    // arguments their expected texts name.
    if (row.withArguments)
        onArgument([](frmArgument& f, ui::UserActions& u) {
            typeArgument(f, u, {.name = "a", .type = "Long"});
            u.click(f.cmdOKAndNew);
            typeArgument(f, u, {.name = "b", .type = "Date"});
            u.click(f.cmdOK);
        });
    addProcedure();
    EXPECT_EQ(reported(), "");
    const std::string code = t->code("basOrders");
    for (const auto& part : row.present) EXPECT_NE(code.find(part), std::string::npos) << part << "\n" << code;
    // Rows that ask for a handler are exempt; in the others any On Error would be a default that
    // noOptions failed to clear.
    if (!row.errorHandler) {
        EXPECT_EQ(code.find("On Error"), std::string::npos) << code;
    }
    // The sample module has no cstrModule of its own, so finding one in another row means the
    // module constant leaked in.
    if (std::string(row.name) != "ModuleConstant") {
        EXPECT_EQ(code.find("cstrModule"), std::string::npos) << code;
    }
    qvtest::expectBlocksClosed(code);
}

// The end of Range is exclusive, so the indexes run from 0 to the last row.
INSTANTIATE_TEST_SUITE_P(Rows, ProcedureOption, ::testing::Range<std::size_t>(0, optionRows().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& row) {
                             // Names each test after its row instead of its number, so a failure
                             // reads as .../Static, for example. GoogleTest requires these names
                             // to be unique.
                             return std::string(optionRows()[row.param].name);
                         });

}  // namespace
