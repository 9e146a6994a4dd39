// The dispatcher: every command of its table to the routine or dialog it
// reaches (exact commands only; the routes of later commands report that
// they are not available), the command context it leaves behind, and the
// name check the small dialogs share.

#include <gtest/gtest.h>

#include <map>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/vb/Variant.h"
#include "src/commands/basQuorvan.h"
#include "src/commands/frmEnumOrType.h"
#include "src/commands/frmInputBox.h"
#include "src/commands/frmSelectFromList.h"
#include "src/model/clsScanProc.h"
#include "tests/commands/QuorvanFixture.h"
#include "tests/support/BlockCheck.h"

using namespace quorvix;

namespace {

template <class List>
bool holds(const List& list, const std::string& key) {
    try {
        list.Item(key);
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

const char* kFunction = "Option Explicit\r\n\r\nPublic Function Calc() As Long\r\n    |\r\nEnd Function";

class Dispatcher : public quorvantest::QuorvanTest {
protected:
    // Puts code (with its "|" caret) into basMain and shows its pane.
    void reset(const std::string& marked) {
        std::string text = marked;
        qvtest::TestVbe::Selection sel;
        qvtest::TestVbe::takeMarkers(text, sel);
        auto module = t->module("basMain");
        if (module->CountOfLines() > 0) module->DeleteLines(1, module->CountOfLines());
        module->InsertLines(1, text);
        t->pane("basMain")->Show();
        t->pane("basMain")->SetSelection(sel.startLine, sel.startColumn, sel.endLine, sel.endColumn);
    }
    void run(const std::string& command, std::string dataType = "") { basQuorvan::QuorvanHandle(command, dataType); }
};

// What a command reaches: a dialog shown, a report that its target is not
// available, text written at the caret, or nothing.
struct Route {
    const char* command;
    const char* dataType;
    const char* form;         // the dialog shown ("" for none)
    const char* notThere;     // what reports "<...> is not available" ("" for nothing)
    const char* written;      // a text the module holds afterwards ("" for unchanged)
    const char* inputBox;     // the answer to an input box it asks ("" for none)
    const char* msgBox = "";  // the words of a message box it shows ("" for none)
};

const Route kRoutes[] = {
    {"Dim", "Long", "frmInputBox", "", "", ""},
    {"Const", "String", "frmInputBox", "", "", ""},
    {"Property", "Date", "frmInputBox", "", "", ""},
    {"Enum", "", "frmEnumOrType", "", "", ""},
    {"Enum", "Item", "frmItemAdd", "", "", ""},
    {"Enum", "anything", "frmItemAdd", "", "", ""},
    {"Type", "", "frmEnumOrType", "", "", ""},
    {"Type", "Item", "frmItemAdd", "", "", ""},
    {"On Error GoTo", "", "frmSelectFromList", "", "", ""},
    {"GoTo", "", "frmSelectFromList", "", "", ""},
    {"Select From Enum", "", "frmSelectFromList", "", "", ""},
    {"With", "", "frmSelectFromList", "", "", ""},
    {"Insert Variable", "", "frmSelectFromList", "", "", ""},
    {"Debug.Print ", "", "frmSelectFromList", "", "", ""},
    {"Select Case", "", "frmSelectFromList", "", "", ""},
    {"Select Case Else", "", "frmSelectFromList", "", "", ""},
    {"Resume", "", "frmSelectFromList", "", "", ""},
    {"Select Case UCase", "", "frmSelectFromList", "", "", ""},
    {"On Error Resume Next", "", "", "", "    On Error Resume Next", ""},
    {"On Error GoTo 0", "", "", "", "    On Error GoTo 0", ""},
    {"ErrorHandling", "", "", "", "HandleError:\r\n", ""},
    // A template that is not there has nothing to add: said.
    {"ErrorHandling", "Standard", "", "", "", "", "The error handler \"Standard\" is missing or empty"},
    {"Exit", "", "", "", "    Exit Function", ""},
    {"If Then", "", "", "", "End If", ""},
    {"If Then Else", "", "", "", "    Else\r\n", ""},
    {"If Then Else If", "", "", "", "    ElseIf Then\r\n", "1"},
    {"If Then ElseIf Else", "", "", "", "    ElseIf Then\r\n", "1"},
    {"IfDoLoopUntil", "", "", "", "    Do Until ", ""},
    {"IfDoLoopWhile", "", "", "", "    Do While ", ""},
    {"ForEachNext", "", "", "", "For Each", ""},
    {"ForNext", "", "", "", "Next", ""},
    {"While", "", "", "", "Wend", ""},
    // The caret stands in no call: "The called procedure is missing".
    {"Explicit Argument", "", "", "", "", "", "The called procedure is missing"},
    // The file and folder dialogs are cancelled.
    {"Filename", "", "", "", "", ""},
    {"Folder", "", "", "", "", ""},
    // Without an Office host the picker unloads itself as it loads: nothing shows.
    {"Insert Objectname", "", "", "", "", ""},
    {"Comment Lines Add", "", "", "", "\r\n'    \r\n", ""},
    // The caret line holds no comment mark.
    {"Comment Lines Remove", "", "", "", "", ""},
    // Commands are compared exactly: these match no row.
    {"dim", "Long", "", "", "", ""},
    {"DIM", "Long", "", "", "", ""},
    {"", "", "", "", "", ""},
    {"Exit ", "", "", "", "", ""},
    {"Debug.Print", "", "", "", "", ""},
    {"exit", "", "", "", "", ""},
    {"If then", "", "", "", "", ""},
};

TEST_F(Dispatcher, EveryCommandReachesItsRoutineOrDialog) {
    start(qvtest::TestVbe().withStdModule("basMain", kFunction));
    g().gFormShowStyle = 0;  // dialogs modeless: shown, then closed by the test
    for (const auto& r : kRoutes) {
        SCOPED_TRACE(std::string("'") + r.command + "' '" + r.dataType + "'");
        reset(kFunction);
        const std::string before = t->code("basMain");
        const std::size_t shownBefore = user.log().size();
        clearReports();
        g().gCurrentCommand.clear();
        if (*r.inputBox) user.expectInputBox(r.inputBox, "ElseIf");
        const bool pathDialog = std::string(r.command) == "Filename" || std::string(r.command) == "Folder";
        if (std::string(r.command) == "Filename") user.expectFileDialogCancel();
        if (std::string(r.command) == "Folder") user.expectFolderDialogCancel();
        // The Select Case commands show the list dialog modally, also in test mode.
        const bool modal = std::string(r.command).rfind("Select Case", 0) == 0;
        if (modal) user.onForm("frmSelectFromList", [](ui::Form& f, ui::UserActions&) { ui::Unload(f); });
        const bool missing = *r.msgBox != '\0';
        if (missing) user.expectMsgBox(r.msgBox);
        run(r.command, r.dataType);

        // Every command that passes the code-window check is recorded.
        EXPECT_EQ(g().gCurrentCommand, std::string(r.command) + "." + r.dataType);
        if (*r.form) {
            ASSERT_EQ(user.log().size(), shownBefore + 1);
            EXPECT_EQ(user.log().back(), std::string("Form: ") + r.form + (modal ? " (modal)" : " (modeless)"));
            if (auto* shown = ui::Forms().find(r.form)) ui::Unload(*shown);
        } else {
            EXPECT_EQ(user.log().size(), shownBefore + (*r.inputBox || missing ? 1 : 0) + (pathDialog ? 1 : 0));
        }
        if (*r.notThere) {
            EXPECT_EQ(reported(), std::string("429: ") + r.notThere + " is not available | basQuorvan.QuorvanHandle\n");
        } else {
            EXPECT_EQ(reported(), "");
        }
        const std::string after = t->code("basMain");
        if (*r.written) {
            EXPECT_NE(after.find(r.written), std::string::npos) << after;
            qvtest::expectBlocksClosed(after);
        } else {
            EXPECT_EQ(after, before);
        }
    }
}

// "Exit" outside a procedure writes nothing; without a code window no command
// runs and none is recorded.
TEST_F(Dispatcher, ExitNeedsAProcedureAndEveryCommandACodeWindow) {
    start(qvtest::TestVbe().withStdModule("basMain", "Option Explicit\r\n|\r\n\r\nPublic Sub Calc()\r\nEnd Sub"));
    // A statement outside a procedure's body is refused with a word.
    user.expectMsgBox("A statement goes into the body of a procedure");
    run("Exit");
    EXPECT_EQ(t->code("basMain"), "Option Explicit\r\n\r\n\r\nPublic Sub Calc()\r\nEnd Sub");
    EXPECT_EQ(g().gCurrentCommand, "Exit.");
    EXPECT_FALSE(basQuorvan::quorvanState().mCaretProcScan);

    const std::size_t shown = user.log().size();
    t->vbe()->immediateWindow()->SetFocus();
    for (const char* command : {"Dim", "On Error GoTo 0", "Insert Objectname", "Exit"}) {
        run(command, "Long");
        EXPECT_EQ(basQuorvan::quorvanState().mCommand, command);
        EXPECT_EQ(basQuorvan::quorvanState().mDataType, "Long");
    }
    EXPECT_EQ(g().gCurrentCommand, "Exit.");
    EXPECT_EQ(t->code("basMain"), "Option Explicit\r\n\r\n\r\nPublic Sub Calc()\r\nEnd Sub");
    EXPECT_EQ(reported(), "");
    EXPECT_EQ(user.log().size(), shown);
}

// The context a command leaves for its dialogs: the module's declarations,
// the caret procedure's, the selected word with the type's prefix.
TEST_F(Dispatcher, InitializeFillsTheCommandContext) {
    start(qvtest::TestVbe().withStdModule("basMain",
                                          "Option Explicit\r\n"
                                          "Private mlngCount As Long\r\n"
                                          "Private Const cintMax As Integer = 3\r\n"
                                          "Private Enum eState\r\n    esOpen\r\nEnd Enum\r\n"
                                          "Private Type tPair\r\n    A As Long\r\nEnd Type\r\n"
                                          "\r\n"
                                          "Private Sub Calc(ByVal lngFrom As Long)\r\n"
                                          "    Const cstrName As String = \"x\"\r\n"
                                          "    Dim strText As String\r\n"
                                          "Again:\r\n"
                                          "    strText = [[Total]]\r\n"
                                          "End Sub"));
    basQuorvan::initialize("Dim", "Long");
    const auto& s = basQuorvan::quorvanState();
    ASSERT_TRUE(s.mModuleVars && s.mModuleConsts && s.mModuleEnums && s.mModuleTypes && s.mModuleProcs);
    EXPECT_TRUE(holds(*s.mModuleVars, "mlngCount"));
    EXPECT_TRUE(holds(*s.mModuleConsts, "cintMax"));
    EXPECT_TRUE(holds(*s.mModuleEnums, "eState"));
    EXPECT_TRUE(holds(*s.mModuleTypes, "tPair"));
    EXPECT_TRUE(holds(*s.mModuleProcs, "Calc"));
    ASSERT_TRUE(s.mCaretProcScan);
    EXPECT_EQ(s.mCaretProcScan->ProcName(), "Calc");
    EXPECT_TRUE(holds(*s.mProcVars, "strText"));
    EXPECT_TRUE(holds(*s.mProcVars, "lngFrom"));  // arguments count as variables
    EXPECT_TRUE(holds(*s.mProcConsts, "cstrName"));
    EXPECT_TRUE(holds(*s.mProcLabels, "Again"));
    EXPECT_EQ(s.mSelectedText, "Total");
    EXPECT_EQ(s.mSelectedName, "lngTotal");
    EXPECT_FALSE(s.mModuleScan);

    // Other commands keep the word as it is; a selection over two lines gives none.
    basQuorvan::initialize("With", "Long");
    EXPECT_EQ(s.mSelectedName, "Total");
    t->pane("basMain")->SetSelection(14, 5, 15, 10);
    basQuorvan::initialize("Dim", "Long");
    EXPECT_EQ(s.mSelectedName, "");
    EXPECT_EQ(s.mSelectedText, "");
    // On the declaration line the caret is in no procedure body.
    t->pane("basMain")->SetSelection(11, 3, 11, 3);
    basQuorvan::initialize("Dim", "Long");
    EXPECT_FALSE(s.mCaretProcScan);
    EXPECT_FALSE(s.mProcVars);
    EXPECT_EQ(reported(), "");
}

// NewNameIsOK: the checks by item kind, and what the developer's answers give.
TEST_F(Dispatcher, NewNameIsOKChecksByKind) {
    start(qvtest::TestVbe()
              .named("Shop")
              .withClassModule("clsOrder", "Option Explicit")
              .withStdModule("basMain",
                             "Option Explicit\r\nPrivate mlngCount As Long\r\nPrivate Enum eState\r\n    esOpen\r\nEnd "
                             "Enum\r\n\r\nPrivate Sub Calc()\r\n    Dim strText As String\r\n    |\r\nEnd Sub"));
    basQuorvan::initialize("Dim", "Long");
    const struct {
        const char* name;
        long kind;
        const char* question;  // "" for none
        int answer;
        long result;
    } cases[] = {
        {"lngTotal", basQuorvan::kItemVariable, "", 0, 0},
        {"", basQuorvan::kItemVariable, "Name is missing.", vb::vbOK, basQuorvan::kNameMissingResult},
        {"", basQuorvan::kItemProperty, "Name is missing.", vb::vbOK, basQuorvan::kNameMissingResult},
        {"2nd", basQuorvan::kItemConstant, "Name is invalid.", vb::vbOK, vb::vbNo},
        {"Loop", basQuorvan::kItemConstant, "Name coincides with VB keyword.", vb::vbOK, vb::vbNo},
        // Declared in the new name's own scope: refused, no Yes to keep it.
        {"strText", basQuorvan::kItemVariable, "Name strText is already declared in procedure Calc.", vb::vbOK,
         vb::vbNo},
        {"mlngCount", basQuorvan::kItemConstant, "Name mlngCount is already declared in module basMain.", vb::vbOK,
         vb::vbNo},
        {"eState", basQuorvan::kItemConstant, "Name eState is already declared in module basMain.", vb::vbOK, vb::vbNo},
        // Of an outer scope: a local may shadow it.
        {"mlngCount", basQuorvan::kItemVariable, "Name is already used.", vb::vbYes, vb::vbYes},
        {"Calc", basQuorvan::kItemVariable, "Name is already used.", vb::vbNo, vb::vbNo},
        // A property, an enumeration, a type: names of the module's level.
        {"mlngCount", basQuorvan::kItemProperty, "Name mlngCount is already declared in module basMain.", vb::vbOK,
         vb::vbNo},
        {"esOpen", basQuorvan::kItemProperty, "Name esOpen is already declared in module basMain.", vb::vbOK, vb::vbNo},
        {"Total", basQuorvan::kItemProperty, "", 0, 0},
        {"mlngCount", basQuorvan::kItemEnum, "Name mlngCount is already declared in module basMain.", vb::vbOK,
         vb::vbNo},
        {"eState", basQuorvan::kItemType, "Name eState is already declared in module basMain.", vb::vbOK, vb::vbNo},
        {"clsOrder", basQuorvan::kItemEnum, "Name is already used.", vb::vbNo, vb::vbNo},
        {"Shop", basQuorvan::kItemType, "Name is already used.", vb::vbNo, vb::vbNo},
        {"eState", basQuorvan::kItemVariable, "", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.kind));
        if (*c.question) user.expectMsgBox(c.question, c.answer);
        EXPECT_EQ(basQuorvan::NewNameIsOK(c.name, c.kind), c.result);
        EXPECT_EQ(user.pending(), 0u);
    }
    EXPECT_EQ(reported(), "");
}

// A stand-in dialog of a later command, made by the connection's maker: the
// route hands it what the command says.
class FakeDialog : public ui::Form {
public:
    explicit FakeDialog(const std::string& name) : ui::Form(name) {
        RegisterMember(
            "init", vb::VbMethod,
            [this](std::vector<vb::Variant>& a) {
                initArgument = vb::CStr(a[0]);
                ++inits;
                return vb::Variant();
            },
            0, 1);
    }
    ui::TextBox& txtName = add<ui::TextBox>("txtName");
    ui::ComboBox& cboList = add<ui::ComboBox>("cboList");
    ui::ListBox& lstList = add<ui::ListBox>("lstList");
    std::string initArgument;
    int inits = 0;
};

TEST_F(Dispatcher, LaterDialogsAreReachedByClassName) {
    start(qvtest::TestVbe().withStdModule("basMain",
                                          "Option Explicit\r\n[[Colour]]\r\n\r\nPublic Sub A()\r\n    \r\nEnd Sub"));
    g().gFormShowStyle = 0;
    std::map<std::string, std::shared_ptr<FakeDialog>> made;
    const auto connectionMaker = g().formMake;
    g().formMake = [&](const std::string& name, bool) -> std::shared_ptr<ui::Form> {
        if (name == "frmVar") return connectionMaker(name, true);
        auto& form = made[name];
        if (!form) form = std::make_shared<FakeDialog>(name);
        return form;
    };
    // The enumeration builder lives with the commands: no maker is asked.
    run("Enum");
    EXPECT_FALSE(made.count("frmEnumOrType"));
    auto& enumBuilder = ui::defaultInstance<frmEnumOrType>();
    EXPECT_EQ(enumBuilder.itemKind(), basQuorvan::kItemEnum);
    EXPECT_EQ(enumBuilder.txtName.Text(), "Colour");
    EXPECT_TRUE(enumBuilder.isShown());
    ui::Unload(enumBuilder);

    // The object-name picker opens once; while it is loaded it is only brought forward.
    run("Insert Objectname");
    ASSERT_TRUE(made["frmObjectName"]);
    EXPECT_TRUE(made["frmObjectName"]->isShown());
    made["frmObjectName"]->Hide();
    made.erase("frmObjectName");
    run("Insert Objectname");
    EXPECT_FALSE(made.count("frmObjectName"));
    EXPECT_TRUE(ui::Forms().find("frmObjectName")->Visible());

    // The list dialog lives beside the dispatcher: it is not made by name.
    t->pane("basMain")->SetSelection(5, 5, 5, 5);
    run("GoTo");
    EXPECT_FALSE(made.count("frmSelectFromList"));
    EXPECT_EQ(ui::defaultInstance<frmSelectFromList>().Mode(), "GoTo");
    EXPECT_TRUE(ui::defaultInstance<frmSelectFromList>().isShown());
    EXPECT_EQ(reported(), "");
    ui::Unload(ui::defaultInstance<frmSelectFromList>());
    g().formMake = connectionMaker;
    EXPECT_TRUE(connectionMaker("FRMVAR", true));
    EXPECT_FALSE(connectionMaker("frmEnumOrType", true));
}

}  // namespace
