// The list dialog of the statement commands and what it writes: Select Case
// blocks from a Boolean, from typed values and from an enumeration (each
// block pinned by a golden file and block-checked, with the keys sent to the
// editor), the builders it opens by class name (stand-in children here), the
// label and expected-type rules, and the explicit argument names of a call.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Variant.h"
#include "platform/win/Clipboard.h"
#include "src/commands/basQuorvan.h"
#include "src/commands/basQuorvan_select.h"
#include "src/commands/frmSelectFromList.h"
#include "src/model/ParentForm.h"
#include "src/model/StatementPlace.h"
#include "tests/commands/QuorvanFixture.h"
#include "tests/support/BlockCheck.h"
#include "tests/support/Golden.h"

using namespace quorvix;

namespace {

// The variable builder as the dialog sees it: ParentForm and init by name.
class TestVarChild : public ui::Form {
public:
    TestVarChild() : ui::Form("frmVar") {
        RegisterMember(
            "ParentForm", vb::VbSet,
            [this](std::vector<vb::Variant>& a) {
                parent = a[0].object();
                return vb::Variant();
            },
            1, 1);
        RegisterMember(
            "init", vb::VbMethod,
            [this](std::vector<vb::Variant>& a) {
                initArgs.clear();
                for (auto& v : a)
                    if (!vb::IsMissing(v)) initArgs.push_back(vb::CStr(v));
                ++initCalls;
                return vb::Variant();
            },
            0, 4);
    }
    vb::ObjectPtr parent;
    std::vector<std::string> initArgs;
    int initCalls = 0;
};

// The nested line-of-code builder: the members the dialog sets by name.
class TestCodeLineChild : public ui::Form {
public:
    TestCodeLineChild() : ui::Form("frmCodeLineTLI") {
        const auto text = [this](const char* name, std::string& field) {
            RegisterMember(
                name, vb::VbLet,
                [&field](std::vector<vb::Variant>& a) {
                    field = vb::CStr(a[0]);
                    return vb::Variant();
                },
                1, 1);
        };
        text("ReturnTypes", returnTypes);
        text("mstrCurVar", curVar);
        text("mstrSourceVar", sourceVar);
        RegisterMember(
            "ParentForm", vb::VbSet,
            [this](std::vector<vb::Variant>& a) {
                parent = a[0].object();
                return vb::Variant();
            },
            1, 1);
        RegisterMember(
            "init", vb::VbMethod,
            [this](std::vector<vb::Variant>& a) {
                initFixed = vb::CBool(a[1]);
                return vb::Variant();
            },
            2, 2);
    }
    vb::ObjectPtr parent;
    std::string returnTypes, curVar, sourceVar;
    bool initFixed = false;
};

std::vector<std::string> selectEntries(const ui::ListControl& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.ListCount(); ++i) {
        if (auto* box = dynamic_cast<const ui::ListBox*>(&list))
            out.push_back(box->List(i));
        else
            out.push_back(dynamic_cast<const ui::ComboBox&>(list).List(i));
    }
    return out;
}

using Strings = std::vector<std::string>;
using DialogScript = std::function<void(frmSelectFromList&, ui::UserActions&)>;

class SelectFromList : public quorvantest::QuorvanTest {
protected:
    // Puts code (with its "|" caret) into basMain and shows its pane; the
    // add-in connects on the first call.
    void begin(const std::string& marked) {
        std::string text = marked;
        qvtest::TestVbe::Selection sel;
        qvtest::TestVbe::takeMarkers(text, sel);
        ui::Unload(ui::defaultInstance<frmSelectFromList>());
        keys.clear();
        if (!addin) {
            start(qvtest::TestVbe().withStdModule("basMain", "Option Explicit"));
            auto previous = g().formMake;
            g().formMake = [this, previous](const std::string& name,
                                            bool defaultInstance) -> std::shared_ptr<ui::Form> {
                if (name == "frmVar") return varChild;
                if (name == "frmCodeLineTLI") return codeLineChild = std::make_shared<TestCodeLineChild>();
                return previous ? previous(name, defaultInstance) : nullptr;
            };
        }
        auto module = t->module("basMain");
        if (module->CountOfLines() > 0) module->DeleteLines(1, module->CountOfLines());
        module->InsertLines(1, text);
        t->pane("basMain")->Show();
        t->pane("basMain")->SetSelection(sel.startLine, sel.startColumn, sel.endLine, sel.endColumn);
        g().gSettings[40] = "False";
        g().gSettings[41] = "False";
        g().gSettings[42] = "Err.Raise 5";
        g().gFormShowStyle = 1;
        vb::setSendKeysHandler([this](const std::string& k, bool) { keys.push_back(k); });
        clearReports();
    }
    void TearDown() override {
        ui::Unload(ui::defaultInstance<frmSelectFromList>());
        quorvantest::QuorvanTest::TearDown();
    }
    void run(const std::string& command) {
        std::string dataType;
        basQuorvan::QuorvanHandle(command, dataType);
    }
    // Queues the dialog's script (expectations for what it opens come after).
    void expectDialog(DialogScript script) { user.onForm<frmSelectFromList>("frmSelectFromList", script); }
    // Runs a command whose dialog the script answers.
    void runWith(const std::string& command, DialogScript script) {
        expectDialog(script);
        run(command);
    }
    static DialogScript pick(const std::string& entry) {
        return [entry](frmSelectFromList& f, ui::UserActions& u) {
            u.choose(f.lstList, entry);
            u.click(f.cmdOk);
        };
    }

    std::vector<std::string> keys;
    std::shared_ptr<TestVarChild> varChild = std::make_shared<TestVarChild>();
    std::shared_ptr<TestCodeLineChild> codeLineChild;
};

const char* kChecks =
    "Option Explicit\r\n"
    "Private Const cstrDone As String = \"done\"\r\n"
    "\r\n"
    "Public Sub Check(ByVal strName As String)\r\n"
    "    Dim blnDone As Boolean\r\n"
    "    Dim intCount As Integer\r\n"
    "    Dim colItems As Collection\r\n"
    "    |\r\n"
    "End Sub";

// The cases from the test expression's type, for each Select Case command.
TEST_F(SelectFromList, SelectCaseFromTheExpressionType) {
    struct Case {
        const char* golden;
        const char* command;
        const char* choice;
        Strings answers;  // to the "Value" boxes, the last one ends the loop
        Strings keys;
    };
    const Case cases[] = {
        {"select_boolean", "Select Case", "blnDone", {}, {"{Down 2} {Backspace}"}},
        {"select_boolean_else", "Select Case Else", "blnDone", {}, {"{Down 2} {Backspace}"}},
        // An Integer's numbers are numbers; text is quoted.
        {"select_integer", "Select Case", "intCount", {"5", "10", "x", ""}, {"{Down 2} {Backspace}"}},
        // One number as code writes it is a number; what the run time alone
        // reads as one is text: "Case 1,000" would be two values.
        {"select_integer_typed",
         "Select Case",
         "intCount",
         {"1,000", "1,5", "$5", " -2 ", "&H10", ""},
         {"{Down 2} {Backspace}"}},
        // A String's values are literals unless they name a String constant.
        {"select_string_else", "Select Case Else", "strName", {"5", "cstrDone", ""}, {"{Down 2} {Backspace}"}},
        // Upper-cased and quoted, no keys.
        {"select_ucase", "Select Case UCase", "strName", {"yes", "No", ""}, {}},
        // Cancel in the first box: no Case lines.
        {"select_cancelled", "Select Case", "intCount", {""}, {"{Down 2} {Backspace}"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        begin(kChecks);
        expectDialog(pick(c.choice));
        for (const auto& answer : c.answers) user.expectInputBox(answer, "Value");
        run(c.command);
        EXPECT_EQ(reported(), "");
        EXPECT_EQ(keys, c.keys);
        const std::string code = t->code("basMain");
        qvtest::expectGolden(code, std::string("tests/golden/commands/") + c.golden + ".expected.bas");
        qvtest::expectBlocksClosed(code);
        EXPECT_FALSE(ui::defaultInstance<frmSelectFromList>().isLoaded());
    }
}

// A Case answer holding a character the module's code page lacks is said as
// it is typed, and its box comes again with the answer in it to be mended;
// the block holds only what a module can hold.
TEST_F(SelectFromList, ACaseAnswerAModuleCannotHoldIsAskedAgain) {
    begin(kChecks);
    expectDialog(pick("strName"));
    user.expectInputBox("\xE5\xA3\xB2\xE4\xB8\x8A", "Value")
        .expectMsgBox("The character \"\xE5\xA3\xB2\" (U+58F2) cannot be written into a module")
        .expectInputBox("Sales", "Value")
        .expectInputBox("", "Value");
    run("Select Case");
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_EQ(reported(), "");
    const std::string code = t->code("basMain");
    EXPECT_NE(code.find("Case \"Sales\""), std::string::npos) << code;
    EXPECT_EQ(code.find("\xE5\xA3\xB2"), std::string::npos) << code;
    qvtest::expectBlocksClosed(code);
}

// What each list offers: only String variables (and a String function) in
// the UCase mode, the object and user-defined ones for With, the labels of
// the procedure for the jumps (every label of it).
TEST_F(SelectFromList, EachModeListsItsEntries) {
    begin(
        "Option Explicit\r\n"
        "Private Type tPair\r\n    A As Long\r\nEnd Type\r\n"
        "Private mstrTitle As String\r\n"
        "\r\n"
        "Public Function Title(ByVal lngId As Long) As String\r\n"
        "    Dim colItems As Collection\r\n"
        "    Dim udtPair As tPair\r\n"
        "    |\r\n"
        "Again: Title = \"a\"\r\n"
        "Done:\r\n"
        "Noted: ' the end\r\n"
        "End Function");
    const auto listed = [&](const std::string& command) {
        Strings seen;
        std::string expected;
        runWith(command, [&](frmSelectFromList& f, ui::UserActions& u) {
            seen = selectEntries(f.lstList);
            expected = f.ExpectedType;
            u.click(f.cmdCancel);
        });
        return std::make_pair(seen, expected);
    };
    EXPECT_EQ(listed("Select Case UCase"),
              std::make_pair(Strings{"<Start Typing>", "<New Variable>", "<Expression>", "mstrTitle", "Title"},
                             std::string("String")));
    EXPECT_EQ(listed("Select Case").first, (Strings{"<Start Typing>", "<New Variable>", "<Expression>", "mstrTitle",
                                                    "colItems", "udtPair", "lngId", "Title"}));
    EXPECT_EQ(listed("With").first, (Strings{"<New Variable>", "colItems", "udtPair"}));
    // Every label, also one with a statement or a comment on its line.
    EXPECT_EQ(listed("GoTo").first, (Strings{"<New Label>", "Again", "Done", "Noted"}));
    EXPECT_EQ(listed("Resume").first, (Strings{"<New Label>", "Again", "Done", "Noted"}));
    EXPECT_EQ(listed("Debug.Print ").first,
              (Strings{"<Start Typing>", "<New Variable>", "mstrTitle", "colItems", "udtPair", "lngId", "Title"}));
    // A later mode is not held to the String of "Select Case UCase".
    EXPECT_EQ(listed("Insert Variable").second, "");
    EXPECT_EQ(reported(), "");
}

const char* kAnswers =
    "Option Explicit\r\n"
    "\r\n"
    "Public Enum Answer\r\n"
    "    ansYes = 1\r\n"
    "    ansNo = 2\r\n"
    "    ansMaybe = 3\r\n"
    "End Enum\r\n"
    "\r\n"
    "Public Enum FontConstants\r\n"
    "    fcBold = 1\r\n"
    "End Enum\r\n"
    "\r\n"
    "Public Enum Size\r\n"
    "    szSmall = 1\r\n"
    "End Enum\r\n"
    "\r\n"
    "Public Function Reply(ByVal ansGiven As Answer) As String\r\n"
    "    %1\r\n"
    "End Function\r\n"
    "\r\n"
    "Public Function Pick(ByVal strText As String) As Answer\r\n"
    "    %2\r\n"
    "End Function\r\n"
    "\r\n"
    "Public Sub Show()\r\n"
    "    %3\r\n"
    "End Sub";

std::string caretIn(int procedure) {
    std::string text = kAnswers;
    for (int i = 1; i <= 3; ++i) {
        const std::string marker = "%" + std::to_string(i);
        text.replace(text.find(marker), marker.size(), i == procedure ? "|" : "");
    }
    return text;
}

// Typed Case values against a test expression of an enumeration: member
// names, bare, qualified or listed, go in as written (quoted they would be
// texts compared with a number); a number stays a number; other text is
// quoted as before.
TEST_F(SelectFromList, SelectCaseOfAnEnumerationTakesMemberNames) {
    begin(caretIn(1));
    expectDialog(pick("ansGiven"));
    for (const char* answer : {"ansYes", "Answer.ansNo", "ansmaybe, ansNo", "3", "maybe", ""})
        user.expectInputBox(answer, "Value");
    run("Select Case");
    EXPECT_EQ(reported(), "");
    const std::string code = t->code("basMain");
    qvtest::expectGolden(code, "tests/golden/commands/select_enum_typed.expected.bas");
    qvtest::expectBlocksClosed(code);
}

// A block over the members of an enumeration, in every shape.
TEST_F(SelectFromList, SelectCaseFromAnEnumeration) {
    struct Case {
        const char* golden;
        int procedure;  // 1 Reply (String), 2 Pick (Answer), 3 a Sub
        const char* expression;
        int returnValues, compact, singleCase, caseElse;
        Strings keys;
    };
    const Case cases[] = {
        {"enum_per_member", 1, "ansGiven", 0, 0, 0, 0, {}},
        {"enum_return_string", 1, "ansGiven", 1, 0, 0, 1, {}},
        {"enum_return_string_compact", 1, "ansGiven", 1, 1, 0, 1, {}},
        {"enum_return_enum", 2, "<New Variable>", 1, 0, 0, 0, {" "}},
        {"enum_single_case", 3, "<New Variable>", 0, 0, 1, 1, {" "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        begin(caretIn(c.procedure));
        Strings enums, expressions;
        bool returnEnabled = true;
        runWith("Select From Enum", [&](frmSelectFromList& f, ui::UserActions& u) {
            enums = selectEntries(f.lstList);
            expressions = selectEntries(f.cboVarlist);
            returnEnabled = f.chkReturnValues.Enabled();
            if (std::string(c.expression) != "<New Variable>") {
                // A variable of the enumeration's type selects the enumeration.
                u.choose(f.lstList, "Size");
                u.choose(f.cboVarlist, c.expression);
                EXPECT_EQ(f.lstList.Text(), "Answer");
            } else {
                u.choose(f.lstList, "Answer");
            }
            if (c.returnValues) u.tick(f.chkReturnValues, 1);
            if (c.compact) u.tick(f.chkCompact, 1);
            if (c.singleCase) u.tick(f.chkSingleCase, 1);
            u.tick(f.chkAddCaseElse, c.caseElse);
            u.click(f.cmdOk);
        });
        EXPECT_EQ(reported(), "");
        EXPECT_EQ(returnEnabled, c.procedure != 3);
        // A library's or project's collection of constants is left out.
        EXPECT_EQ(std::count(enums.begin(), enums.end(), "FontConstants"), 0);
        EXPECT_EQ(std::count(enums.begin(), enums.end(), "Answer"), 1);
        EXPECT_EQ(expressions.at(0), "<New Variable>");
        EXPECT_EQ(keys, c.keys);
        const std::string code = t->code("basMain");
        qvtest::expectGolden(code, std::string("tests/golden/commands/") + c.golden + ".expected.bas");
        qvtest::expectBlocksClosed(code);
        if (std::string(c.expression) == "<New Variable>") {
            // The variable builder opens a moment later, fixed to the type.
            EXPECT_EQ(g().gTimerForm->mstrForm, "frmVar");
            EXPECT_EQ(g().gTimerForm->mstrParam, "Answer");
            EXPECT_EQ(g().gTimerForm->Timer2.Interval(), 50);
            g().gTimerForm->Timer2.Interval(0);
        }
    }
}

// Only the members of the Enum block are cases: the "#If False Then / Dim
// ... / #End If" that keeps the members' letter case, comments and blank
// lines are not, and a member with a value or a comment is its name.
TEST_F(SelectFromList, SelectFromEnumTakesMembersOnly) {
    begin(
        "Option Explicit\r\n"
        "\r\n"
        "Private Enum Shade\r\n"
        "#If False Then\r\n"
        "    Dim shLight, shDark\r\n"
        "#End If\r\n"
        "    shLight = 1 ' pale\r\n"
        "\r\n"
        "    ' the others\r\n"
        "    shDark\r\n"
        "End Enum\r\n"
        "\r\n"
        "Public Sub Paint(ByVal shGiven As Shade)\r\n"
        "    |\r\n"
        "End Sub");
    for (const int singleCase : {0, 1}) {
        SCOPED_TRACE(singleCase);
        const std::string before = t->code("basMain");
        runWith("Select From Enum", [&](frmSelectFromList& f, ui::UserActions& u) {
            u.choose(f.lstList, "Shade");
            u.choose(f.cboVarlist, "shGiven");
            u.tick(f.chkSingleCase, singleCase);
            u.click(f.cmdOk);
        });
        EXPECT_EQ(reported(), "");
        const std::string code = t->code("basMain");
        const std::string block = code.substr(code.find("    Select Case shGiven"));
        if (singleCase)
            EXPECT_EQ(block.substr(0, block.find("End Select")),
                      "    Select Case shGiven\r\n    Case shLight, shDark\r\n        \r\n    ");
        else
            EXPECT_EQ(block.substr(0, block.find("End Select")),
                      "    Select Case shGiven\r\n    Case shLight\r\n        \r\n    Case shDark\r\n        \r\n    ");
        // The compile check reads the idiom's "Dim" line as a member: it
        // checks the module without it.
        const std::string idiom = "#If False Then\r\n    Dim shLight, shDark\r\n#End If\r\n";
        qvtest::expectBlocksClosed(code.substr(0, code.find(idiom)) + code.substr(code.find(idiom) + idiom.size()));
        t->module("basMain")->DeleteLines(1, t->module("basMain")->CountOfLines());
        t->module("basMain")->InsertLines(1, before);
        t->pane("basMain")->SetSelection(14, 5, 14, 5);
    }
}

// "<New Variable>" typed into the test-expression box (in any letter case)
// is the entry, as if chosen: the block without an expression, the variable
// builder a moment later. Other text in angle brackets is no entry and no
// expression VBA takes ("Select Case <New Var>" would not compile): refused,
// the dialog open with it.
TEST_F(SelectFromList, ATypedPseudoEntryIsTheEntryOrRefused) {
    for (const char* typed : {"<New Variable>", " <new variable> "}) {
        SCOPED_TRACE(typed);
        begin(caretIn(3));
        runWith("Select From Enum", [&](frmSelectFromList& f, ui::UserActions& u) {
            u.choose(f.lstList, "Answer");
            u.setText(f.cboVarlist, typed);
            u.tick(f.chkSingleCase, 1);
            u.tick(f.chkAddCaseElse, 1);
            u.click(f.cmdOk);
        });
        EXPECT_EQ(reported(), "");
        EXPECT_EQ(keys, Strings{" "});
        qvtest::expectGolden(t->code("basMain"), "tests/golden/commands/enum_single_case.expected.bas");
        EXPECT_EQ(g().gTimerForm->mstrForm, "frmVar");
        g().gTimerForm->Timer2.Interval(0);
    }
    begin(caretIn(3));
    const std::string before = t->code("basMain");
    expectDialog([&](frmSelectFromList& f, ui::UserActions& u) {
        u.choose(f.lstList, "Answer");
        u.setText(f.cboVarlist, "<New Var>");
        u.click(f.cmdOk);
        EXPECT_TRUE(f.isShown());
        EXPECT_EQ(f.cboVarlist.Text(), "<New Var>");
        u.click(f.cmdCancel);
    });
    user.expectMsgBox("\"<New Var>\" is no entry of the list and no expression VBA takes.");
    run("Select From Enum");
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_EQ(t->code("basMain"), before);
    EXPECT_EQ(reported(), "");
}

// Return values and a single Case exclude each other; return values bring
// Case Else with the setting's code; compact needs return values.
TEST_F(SelectFromList, CheckBoxInterlocks) {
    begin(caretIn(1));
    g().gSettings[40] = "True";
    runWith("Select From Enum", [&](frmSelectFromList& f, ui::UserActions& u) {
        EXPECT_EQ(f.chkAddCaseElse.Value(), 1);
        EXPECT_EQ(f.txtCaseElse.Text(), "Err.Raise 5");
        EXPECT_TRUE(f.txtCaseElse.Enabled());
        u.tick(f.chkAddCaseElse, 0);
        EXPECT_EQ(f.txtCaseElse.Text(), "");
        EXPECT_FALSE(f.txtCaseElse.Enabled());
        EXPECT_FALSE(f.chkCompact.Enabled());
        u.tick(f.chkSingleCase, 1);
        u.tick(f.chkReturnValues, 1);
        EXPECT_EQ(f.chkSingleCase.Value(), 0);
        EXPECT_EQ(f.chkAddCaseElse.Value(), 1);
        EXPECT_TRUE(f.chkCompact.Enabled());
        u.tick(f.chkSingleCase, 1);
        EXPECT_EQ(f.chkReturnValues.Value(), 0);
        EXPECT_FALSE(f.chkCompact.Enabled());
        u.click(f.cmdCancel);
    });
    EXPECT_EQ(t->code("basMain"), caretIn(0));

    // The setting ticks "Return values" in a Function only: a Sub's name
    // takes no return value.
    g().gSettings[41] = "True";
    for (int procedure : {1, 3}) {
        begin(caretIn(procedure));
        g().gSettings[41] = "True";
        runWith("Select From Enum", [&](frmSelectFromList& f, ui::UserActions& u) {
            EXPECT_EQ(f.chkReturnValues.Value(), procedure == 1 ? 1 : 0) << procedure;
            EXPECT_EQ(f.chkReturnValues.Enabled(), procedure == 1) << procedure;
            u.click(f.cmdCancel);
        });
    }
}

// "<New Variable>" opens the variable builder (its default instance, modal)
// with the dialog as parent; its NewVariable callback names the choice. The
// UCase mode fixes the type to String; the next command does not.
TEST_F(SelectFromList, NewVariableThroughTheVariableBuilder) {
    begin(kChecks);
    const auto declare = [this](const std::string& name) {
        user.onForm("frmVar", [this, name](ui::Form& f, ui::UserActions&) {
            EXPECT_TRUE(varChild->parent);
            // The parent's lists, by name.
            EXPECT_TRUE(parentList<VariableList>(varChild->parent, "ProcVars"));
            vb::CallByName(varChild->parent, "NewVariable", vb::VbMethod, {vb::Variant(name), vb::Variant(8)});
            f.Hide();
        });
    };
    expectDialog(pick("<New Variable>"));
    declare("strAnswer");
    user.expectInputBox("", "Value");
    run("Select Case UCase");
    EXPECT_EQ(varChild->initArgs, (Strings{"String", "True"}));
    EXPECT_NE(t->code("basMain").find("    Select Case UCase(strAnswer)\r\n    End Select"), std::string::npos);

    begin(kChecks);
    expectDialog(pick("<New Variable>"));
    declare("lngTotal");
    run("Insert Variable");
    EXPECT_EQ(varChild->initArgs, Strings{});
    EXPECT_NE(t->code("basMain").find("    lngTotal"), std::string::npos) << t->code("basMain");

    // "With": object types only.
    begin(kChecks);
    expectDialog(pick("<New Variable>"));
    declare("colOrders");
    run("With");
    EXPECT_EQ(varChild->initArgs, (Strings{"", "False", "True"}));
    EXPECT_NE(t->code("basMain").find("With colOrders\r\n"), std::string::npos) << t->code("basMain");
    EXPECT_EQ(reported(), "");
    qvtest::expectBlocksClosed(t->code("basMain"));
}

// "<Expression>" opens a new line-of-code builder; its ArgInsert hands back
// a call whose arguments continue under the expression, split only outside
// string literals.
TEST_F(SelectFromList, ExpressionFromTheNestedBuilder) {
    begin(kChecks);
    expectDialog(pick("<Expression>"));
    user.onForm("frmCodeLineTLI", [this](ui::Form& f, ui::UserActions&) {
        EXPECT_EQ(f.Caption(), "CodeLine <New Expression>");
        EXPECT_EQ(codeLineChild->returnTypes, "NotObject");
        EXPECT_EQ(codeLineChild->curVar, "TestExpession");
        EXPECT_EQ(codeLineChild->sourceVar, "TestExpession");
        EXPECT_TRUE(codeLineChild->initFixed);
        vb::CallByName(codeLineChild->parent, "ArgInsert", vb::VbMethod,
                       {vb::Variant("Replace(strName, \", \", \";\")"), vb::Variant("String"), vb::Variant(4)});
        f.Hide();
    });
    user.expectInputBox("a;b", "Value").expectInputBox("", "Value");
    run("Select Case");
    EXPECT_EQ(reported(), "");
    EXPECT_EQ(keys, Strings{"{Down 4} {Backspace}"});
    const std::string code = t->code("basMain");
    qvtest::expectGolden(code, "tests/golden/commands/select_expression.expected.bas");
    qvtest::expectBlocksClosed(code);

    // The callback alone: no column, no split.
    auto& dialog = ui::defaultInstance<frmSelectFromList>();
    dialog.init("Select Case");
    vb::CallByName(std::static_pointer_cast<ui::Form>(dialog.shared_from_this()), "ArgInsert", vb::VbMethod,
                   {vb::Variant("Mid(s, 1, 2)")});
    EXPECT_EQ(dialog.VarName(), "Mid(s, 1, 2)");
}

// A new label: a line number as it stands, a name after the identifier
// check; a refused name is told and nothing is written. The jump's label is
// written too, above the End line, once: a jump to a label the procedure
// lacks would not compile.
TEST_F(SelectFromList, NewLabels) {
    begin(kChecks);
    const std::string before = t->code("basMain");
    // The dialog stays modal while the label is asked: its script answers.
    user.onForm<frmSelectFromList>("frmSelectFromList", [&](frmSelectFromList& f, ui::UserActions& u) {
        user.expectInputBox("1st", "Label").expectMsgBox("Name is invalid.");
        u.choose(f.lstList, "<New Label>");
        u.click(f.cmdOk);
        EXPECT_TRUE(f.isLoaded());  // still open, nothing written
        u.click(f.cmdCancel);
    });
    run("GoTo");
    EXPECT_EQ(t->code("basMain"), before);

    vb::Clipboard().SetText("mine");
    expectDialog(pick("<New Label>"));
    user.expectInputBox(" ExitHere ", "Label");
    run("On Error GoTo");
    EXPECT_NE(t->code("basMain").find("    On Error GoTo ExitHere\r\n"), std::string::npos) << t->code("basMain");
    EXPECT_NE(t->code("basMain").find("\r\nExitHere:\r\nEnd Sub"), std::string::npos) << t->code("basMain");
    EXPECT_EQ(vb::Clipboard().GetText(), "mine");
    qvtest::expectBlocksClosed(t->code("basMain"));

    expectDialog(pick("<New Label>"));
    user.expectInputBox("10", "Label");
    run("Resume");
    EXPECT_NE(t->code("basMain").find("Resume 10"), std::string::npos) << t->code("basMain");
    EXPECT_NE(t->code("basMain").find("\r\n10\r\nEnd Sub"), std::string::npos) << t->code("basMain");

    // What VBA refuses as a new label is said, the dialog stays open and
    // nothing is written: a reserved word ("GoTo Next"), a number that is no
    // line number, a label the procedure has already (by name in any letter
    // case, by number), which would be a second one.
    const std::string labelled = t->code("basMain");
    const struct {
        const char* typed;
        const char* said;
    } refused[] = {
        {"Next", "\"Next\": Name coincides with VB keyword."},
        {"1,000", "\"1,000\": Name is invalid."},
        {"-5", "\"-5\": Name is invalid."},
        {"exithere", "\"exithere\": The procedure has this label already"},
        {"10", "\"10\": The procedure has this label already"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.typed);
        user.onForm<frmSelectFromList>("frmSelectFromList", [&](frmSelectFromList& f, ui::UserActions& u) {
            user.expectInputBox(r.typed, "Label").expectMsgBox(r.said);
            u.choose(f.lstList, "<New Label>");
            u.click(f.cmdOk);
            EXPECT_TRUE(f.isLoaded());  // still open, nothing written
            u.click(f.cmdCancel);
        });
        run("GoTo");
        EXPECT_EQ(user.pending(), 0u);
        EXPECT_EQ(t->code("basMain"), labelled);
    }
    // The procedure's own label is picked from the list.
    expectDialog(pick("ExitHere"));
    run("GoTo");
    const std::string code = t->code("basMain");
    EXPECT_NE(code.find("GoTo ExitHere"), std::string::npos) << code;
    qvtest::expectBlocksClosed(code);
    EXPECT_EQ(reported(), "");
}

// A statement goes into a procedure's body only: with the caret (or the
// selection's start) in the declarations, on a declaration (but a Select
// Case block, which goes below it) or in (or behind) an End line the
// statement commands say so and write nothing. The End
// line's leading blanks are the body's last place: a statement goes above it.
TEST_F(SelectFromList, StatementsOutsideABodyAreRefused) {
    const char* const outside[] = {
        "Option Explicit\r\n|\r\nPublic Sub Check()\r\n    Dim n As Long\r\nEnd Sub",
        "Option Explicit\r\nPublic Sub |Check()\r\n    Dim n As Long\r\nEnd Sub",
        "Option Explicit\r\nPublic Sub Check(ByVal a As Long, _\r\n   | ByVal b As Long)\r\nEnd Sub",
        "Option Explicit\r\nPublic Sub Check()\r\n    Dim n As Long\r\nEnd |Sub",
        "Option Explicit\r\nPublic Sub Check()\r\n    Dim n As Long\r\nEnd Sub|",
        // A selection from the declarations into the body: a statement
        // goes to its first line.
        "Option Explicit\r\n[[Private x As Long\r\nPublic Sub Check()\r\n    Dim n]] As Long\r\nEnd Sub",
    };
    for (const char* module : outside) {
        for (const char* command : {"On Error GoTo", "GoTo", "With", "Debug.Print ", "Select Case",
                                    "On Error Resume Next", "Exit", "If Then", "ForNext"}) {
            // A Select Case block goes below the caret line: from a
            // declaration, into the top of the body.
            if (std::string(command) == "Select Case" && module != outside[0] && module != outside[3] &&
                module != outside[4] && module != outside[5])
                continue;
            begin(module);
            const std::string before = t->code("basMain");
            user.expectMsgBox("A statement goes into the body of a procedure");
            run(command);
            EXPECT_EQ(t->code("basMain"), before) << module << " / " << command;
            EXPECT_FALSE(ui::defaultInstance<frmSelectFromList>().isLoaded()) << command;
            EXPECT_EQ(reported(), "");
        }
    }
    begin("Option Explicit\r\nPublic Sub Check()\r\n    Dim n As Long\r\n|End Sub");
    run("Exit");
    EXPECT_EQ(t->codeWithSelection("basMain"),
              "Option Explicit\r\nPublic Sub Check()\r\n    Dim n As Long\r\nExit Sub|\r\nEnd Sub");
    EXPECT_EQ(reported(), "");
}

// A list dialog left open modeless (test mode) by one command makes way for
// the next, which shows its own, also modally.
TEST_F(SelectFromList, ANewCommandReplacesAnOpenDialog) {
    begin(kChecks);
    g().gFormShowStyle = 0;
    run("With");
    EXPECT_TRUE(ui::defaultInstance<frmSelectFromList>().isShown());
    expectDialog([](frmSelectFromList& f, ui::UserActions& u) {
        EXPECT_EQ(f.Caption(), "Select Case");
        u.click(f.cmdCancel);
    });
    run("Select Case");
    EXPECT_EQ(reported(), "");
    EXPECT_FALSE(ui::defaultInstance<frmSelectFromList>().isLoaded());
}

TEST_F(SelectFromList, DebugPrintWritesTwoBlanks) {
    begin(kChecks);
    runWith("Debug.Print ", pick("intCount"));
    EXPECT_NE(t->code("basMain").find("    Debug.Print  intCount\r\n"), std::string::npos) << t->code("basMain");
}

// ---- explicit argument names ----------------------------------------------------

TEST(ExplicitArgument, StatementAndIdentifiers) {
    const Strings lines = {"Sub A()", "    x = Ship(1, _", "      \"Mid(\", _", "        Calc(2), ", "End Sub"};
    EXPECT_EQ(caretCodeRead(lines, 4, 21).before, "x = Ship(1, \"Mid(\", Calc(2), ");
    EXPECT_EQ(caretCodeRead(lines, 2, 14).before, "x = Ship(");
    EXPECT_EQ(caretCodeRead(lines, 1, 1).before, "");
    // Behind the caret the statement goes on over its continued lines, to
    // its comment or the next ":".
    EXPECT_EQ(caretCodeRead(lines, 2, 14).after, "1, \"Mid(\", Calc(2), ");
    const Strings colon = {"    MsgBox s, vbOKOnly: x = 1 ' MsgBox", "    y = \"a:b\""};
    EXPECT_EQ(caretCodeRead(colon, 1, 12).before, "MsgBox ");
    EXPECT_EQ(caretCodeRead(colon, 1, 12).after, "s, vbOKOnly");
    EXPECT_EQ(caretCodeRead(colon, 1, 28).before, "x =");
    EXPECT_EQ(caretCodeRead(colon, 1, 28).after, " 1 ");
    EXPECT_TRUE(caretCodeRead(colon, 1, 36).inComment);
    EXPECT_TRUE(caretCodeRead(colon, 2, 12).inLiteral);
    // In a literal nothing is read before or behind the caret; what the
    // literal is part of is the statement up to its opening quote.
    EXPECT_EQ(caretCodeRead(colon, 2, 12).before, "");
    EXPECT_EQ(caretCodeRead(colon, 2, 12).beforeLiteral, "y = ");
    const Strings constant = {"Private Const c As String = \"a\" & _", "    \"b:c\": x = \"d\""};
    EXPECT_EQ(caretCodeRead(constant, 2, 8).beforeLiteral, "Private Const c As String = \"a\" & ");
    EXPECT_TRUE(caretWantsConstant(caretCodeRead(constant, 2, 8)));
    EXPECT_EQ(caretCodeRead(constant, 2, 17).beforeLiteral, "x = ");
    EXPECT_FALSE(caretWantsConstant(caretCodeRead(constant, 2, 17)));
    // A doubled "" is one double quote of the literal's text: the caret
    // between its quotes stands in the literal, next to a pair it does not.
    const Strings doubled = {"    s = \"a\"\"b\" & \"\"\"\"\"\" & \"\""};
    EXPECT_TRUE(caretCodeRead(doubled, 1, 12).inLiteral);
    EXPECT_TRUE(caretCodeRead(doubled, 1, 12).inDoubledQuote);
    EXPECT_EQ(caretCodeRead(doubled, 1, 12).beforeLiteral, "s = ");
    EXPECT_FALSE(caretCodeRead(doubled, 1, 11).inDoubledQuote);
    EXPECT_TRUE(caretCodeRead(doubled, 1, 20).inDoubledQuote);
    EXPECT_FALSE(caretCodeRead(doubled, 1, 21).inDoubledQuote);
    EXPECT_TRUE(caretCodeRead(doubled, 1, 21).inLiteral);
    EXPECT_FALSE(caretCodeRead(doubled, 1, 25).inLiteral);
    EXPECT_TRUE(caretCodeRead(doubled, 1, 28).inLiteral);
    EXPECT_FALSE(caretCodeRead(doubled, 1, 28).inDoubledQuote);

    // What VBA takes at the caret, for a text written there as a string.
    const Strings places = {
        "#Const Edition = \"Home\"",
        "Private Declare Function F Lib \"k32\" (Optional ByVal x As Long = 1) As Long",
        "Private Enum Colour",
        "    Red = ",
        "End Enum",
        "Public Const cName As String = \"a\"",
        "Sub A(Optional s As String = \"b\")",
        "#If Edition = \"Home\" Then",
        "    s = \"c\"",
        "#End If",
        "End Sub",
        "    Blue = ",
    };
    const struct {
        long line, column;
        CaretTakes takes;
    } takes[] = {
        {1, 20, CaretTakes::Literal},    {1, 8, CaretTakes::Expression},   {2, 34, CaretTakes::Literal},
        {2, 66, CaretTakes::Constant},   {4, 11, CaretTakes::Literal},     {4, 5, CaretTakes::Expression},
        {6, 34, CaretTakes::Constant},   {7, 32, CaretTakes::Constant},    {8, 17, CaretTakes::Literal},
        {9, 11, CaretTakes::Expression}, {12, 12, CaretTakes::Expression},
    };
    for (const auto& c : takes) {
        SCOPED_TRACE(places[static_cast<std::size_t>(c.line - 1)] + " at " + std::to_string(c.column));
        EXPECT_EQ(caretTakes(caretCodeRead(places, c.line, c.column)), c.takes);
    }

    // Behind the caret: the names already given, and whether a positional
    // argument follows, which no named one may precede.
    const struct {
        const char* after;
        bool positional;
        Strings named;
    } behind[] = {
        {"", false, {}},
        {"s", false, {}},
        {"s, vbOKOnly", true, {}},
        {"s, Buttons:=vbOKOnly, Title:=\"a, b\"", false, {"Buttons", "Title"}},
        {"Format(x, \"0\"), Buttons:=1) & y, z", false, {"Buttons"}},
        {"s, , \"Title\"", true, {}},
        {"s, ", false, {}},
        {")", false, {}},
    };
    for (const auto& b : behind) {
        Strings named;
        EXPECT_EQ(basQuorvan::ExplicitArgumentsBehind(b.after, named), b.positional) << b.after;
        EXPECT_EQ(named, b.named) << b.after;
    }

    // At the caret: the start of an argument without a name, or not.
    const struct {
        const char* rest;
        const char* after;
        bool start;
    } starts[] = {
        {"", "", true},
        {"", "s, vbOKOnly", true},
        {"lngOrder:=1, ", "", true},
        {"Calc(2, 3), \"a, b\", ", "x", true},
        {"Prompt:=", "s, Title:=\"t\"", false},  // inside a named argument
        {"lngOrder:=1, str", "", false},         // a word being typed
        {"x", "", false},
        {"1, ", "strVia:=\"air\"", false},  // in front of a named argument
        {"", "Format(x, Style:=1), y", true},
        {"(", "Width - Len(Text))", true},  // behind "Space$": the call's own bracket
        {" (1, ", "", true},
        {"(1, x", "", false},
    };
    for (const auto& a : starts)
        EXPECT_EQ(basQuorvan::ExplicitArgumentStartAtCaret(a.rest, a.after), a.start) << a.rest << "|" << a.after;

    struct Case {
        const char* statement;
        Strings identifiers;
    };
    const Case cases[] = {
        {"MsgBox ", {"MsgBox"}},
        {"MsgBox", {}},  // still being typed
        {"x = Ship(1, \"Mid(\", Calc(2), ", {"x", "Ship", "Calc"}},
        {"Ship\"a\"b(", {"Ship", "b"}},  // a literal ends the name before it
        {"a1 = 2b + _c(", {"a1"}},
        {"\xc3\x89t\xc3\xa9(", {"\xc3\x89t\xc3\xa9"}},  // letters of the code page
        {"Ship \"open(", {"Ship"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(basQuorvan::ExplicitArgumentIdentifiers(c.statement), c.identifiers) << c.statement;
}

const char* kShipping =
    "Option Explicit\r\n"
    "\r\n"
    "Public Sub Ship(ByVal lngOrder As Long, Optional ByVal strVia As String)\r\n"
    "End Sub\r\n"
    "\r\n"
    "Public Sub Run()\r\n"
    "    Dim s As String\r\n"
    "%\r\n"
    "End Sub";

std::string shipping(const std::string& line) {
    std::string text = kShipping;
    text.replace(text.find('%'), 1, line);
    return text;
}

TEST_F(SelectFromList, ExplicitArgumentNames) {
    struct Case {
        const char* line;
        Strings offered;
        const char* choice;
        const char* result;  // the line afterwards, with the caret
    };
    const Case cases[] = {
        {"    Ship |", {"lngOrder", "strVia"}, "strVia", "    Ship strVia:= |"},
        {"    Ship lngOrder:=1,|", {"strVia"}, "strVia", "    Ship lngOrder:=1, strVia:= |"},
        {"    Ship(|", {"lngOrder", "strVia"}, "lngOrder", "    Ship(lngOrder:= |"},
        {"    s = Mid(|", {"String", "Start", "Length"}, "Start", "    s = Mid(Start:= |"},
        {"    s = Mid$(|", {"String", "Start", "Length"}, "Start", "    s = Mid$(Start:= |"},
        {"    Ship lngOrder:=1, _\r\n        |", {"strVia"}, "strVia", "    Ship lngOrder:=1, _\r\n        strVia:= |"},
        // Positional arguments typed: nothing is offered.
        {"    Ship 1, |", {}, "", "    Ship 1, |"},
        // A name given behind the caret is not offered again.
        {"    Ship |, strVia:=\"air\"", {"lngOrder"}, "lngOrder", "    Ship lngOrder:= |, strVia:=\"air\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        begin(shipping(c.line));
        g().gFormShowStyle = 1;
        if (!c.offered.empty())
            runWith("Explicit Argument", [&](frmSelectFromList& f, ui::UserActions& u) {
                EXPECT_EQ(f.Caption(), "Explicit Argument");
                EXPECT_EQ(f.lstList.ListIndex(), -1);
                EXPECT_EQ(selectEntries(f.lstList), c.offered);
                u.choose(f.lstList, c.choice);
                u.click(f.cmdOk);
            });
        else
            run("Explicit Argument");
        EXPECT_EQ(reported(), "");
        EXPECT_EQ(t->codeWithSelection("basMain"), shipping(c.result));
    }

    // OK with no name chosen types nothing; the dialog stays open.
    begin(shipping("    Ship |"));
    runWith("Explicit Argument", [&](frmSelectFromList& f, ui::UserActions& u) {
        u.click(f.cmdOk);
        EXPECT_TRUE(f.isLoaded());
        u.click(f.cmdCancel);
    });
    EXPECT_EQ(t->codeWithSelection("basMain"), shipping("    Ship |"));

    begin(shipping("    Frobnicate(|"));
    user.expectMsgBox("The called procedure is missing");
    run("Explicit Argument");
    EXPECT_EQ(reported(), "");
    EXPECT_EQ(t->codeWithSelection("basMain"), shipping("    Frobnicate(|"));

    // A name in front of positional arguments would not compile ("Ship
    // lngOrder:= 1, x"): said, and nothing is offered; nor in a comment, nor
    // outside a body.
    const struct {
        std::string module;
        const char* message;
    } refused[] = {
        {shipping("    Ship |1, \"air\""), "A named argument cannot go in front of positional ones"},
        {shipping("    Ship |s, _\r\n        \"air\""), "A named argument cannot go in front of positional ones"},
        {shipping("    s = \"x\" ' Ship |"), "The called procedure is missing"},
        // A name typed into an argument, or in front of a named one, would
        // not compile either ("Ship lngOrder:= strVia:= 1").
        {shipping("    Ship lngOrder:=|1"), "An argument name goes in front of an argument that has none"},
        {shipping("    Ship lngOrder:= _\r\n        |1"),
         "An argument name goes in front of an argument that has none"},
        {shipping("    Ship |lngOrder:=1"), "An argument name goes in front of an argument that has none"},
        {shipping("    Ship lngOrder:=1, str|"), "An argument name goes in front of an argument that has none"},
        {shipping("    Ship lngOrder:=1, _\r\n        |strVia:=\"air\""),
         "An argument name goes in front of an argument that has none"},
        {"Option Explicit\r\n\r\nPublic Sub Ship(ByVal lngOrder As Long, Optional ByVal strVia As String|)\r\nEnd Sub",
         "An argument name goes into the body of a procedure"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.module);
        begin(r.module);
        user.expectMsgBox(r.message);
        run("Explicit Argument");
        EXPECT_EQ(user.pending(), 0u);
        EXPECT_FALSE(ui::defaultInstance<frmSelectFromList>().isLoaded());
        EXPECT_EQ(t->codeWithSelection("basMain"), r.module);
        EXPECT_EQ(reported(), "");
    }
}

}  // namespace
