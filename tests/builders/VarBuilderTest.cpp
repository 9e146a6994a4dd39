// The variable builder as the developer uses it: opened from the menu on the
// caret, answered, and the module printed (golden files), every text through
// the block check. Then its control rules as a table, the name analysis while
// typing, the length box, and the argument placement on declaration texts.

#include <gtest/gtest.h>

#include "platform/vbide/CodePane.h"
#include "platform/vbide/Designer.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBProject.h"
#include "platform/win/Clipboard.h"
#include "src/base/basGlobal.h"
#include "src/builders/declarations/frmVar.h"
#include "src/model/basGlobal_literal.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/clsVariable.h"
#include "tests/commands/QuorvanFixture.h"
#include "tests/support/BlockCheck.h"
#include "tests/support/Golden.h"

using namespace quorvix;

namespace {

const char* const kVarSessionModule =
    "Option Explicit\r\n"
    "\r\n"
    "Private Type tPoint\r\n"
    "    X As Long\r\n"
    "\r\n"
    "End Type\r\n"
    "\r\n"
    "Public Function Total(ByVal a As Long, _\r\n"
    "                      Optional ByVal b As Long = 0) As Long\r\n"
    "    Dim lngSum As Long\r\n"
    "\r\n"
    "    lngSum = a + b\r\n"
    "    Total = lngSum\r\n"
    "End Function\r\n"
    "\r\n"
    "Public Function Values(n As Long) As Long() ' returns (n) values\r\n"
    "    Dim v() As Long\r\n"
    "    Values = v\r\n"
    "End Function\r\n"
    "\r\n"
    "Public Sub Calc(ByVal a As Long)\r\n"
    "    Dim lngCount As Long\r\n"
    "\r\n"
    "    lngCount = a\r\n"
    "End Sub\r\n";

class VarBuilder : public quorvantest::QuorvanTest {
protected:
    // Clicks "&Add Variable..." and lets the script answer the dialog.
    // prompts queues what the dialog's confirmation asks.
    void declare(const std::function<void(frmVar&, ui::UserActions&)>& script,
                 const std::function<void()>& prompts = {}) {
        user.onForm<frmVar>("frmVar", script);
        if (prompts) prompts();
        click("mnuhAddVariable");
        EXPECT_FALSE(ui::defaultInstance<frmVar>().isLoaded());
    }
    // The caret at a line and column of basMain (the text at that line found
    // first, so the cases read by content).
    void caretAt(const std::string& lineText, long column) {
        const std::string text = t->code("basMain");
        long line = 1;
        std::size_t at = 0;
        for (std::size_t next; (next = text.find("\r\n", at)) != std::string::npos; at = next + 2, ++line)
            if (text.substr(at, next - at).find(lineText) != std::string::npos) break;
        caretAt(line, column);
    }
    // The caret at a line and column of basMain, its pane the active one.
    void caretAt(long line, long column) {
        auto pane = t->pane("basMain");
        t->vbe()->ActiveCodePane(pane);
        pane->SetSelection(line, column, line, column);
    }
    // The module as it stands, checked and compared with its golden file.
    void expectModule(const std::string& golden) {
        qvtest::expectBlocksClosed(t->code("basMain"));
        qvtest::expectGolden(code("basMain"), "tests/golden/builders/" + golden + ".expected.bas");
    }
    static std::vector<std::string> entries(const ui::ComboBox& c) {
        std::vector<std::string> out;
        for (int i = 0; i < c.ListCount(); ++i) out.push_back(c.List(i));
        return out;
    }
};

// One session on one module: a local String, a module-level object with its
// object lines, a Public variable, three arguments and a Type member.
TEST_F(VarBuilder, ASessionDeclaresWhereTheCaretAndTheChoicesSay) {
    start(qvtest::TestVbe()
              .withStdModule("basMain", kVarSessionModule, false)
              .withClassModule("clsOrder", "Option Explicit\r\nPublic Amount As Currency\r\n"));
    g().gSettings[39] = "True";  // each argument on a new line

    // A local String with a description, the caret in the procedure's body.
    caretAt("lngCount = a", 5);
    declare([&](frmVar& f, ui::UserActions& u) {
        EXPECT_EQ(entries(f.cboAccessibility), (std::vector<std::string>{"Dim - Procedure", "Dim - Module", "Interface",
                                                                         "Public", "Private", "Static"}));
        EXPECT_EQ(f.txtName.Text(), "str");  // the prefixes alone: nothing selected
        EXPECT_EQ(f.cboDataType.Text(), "String");
        EXPECT_EQ(f.cboModule.Text(), "basMain");
        EXPECT_FALSE(f.cboModule.Enabled());
        EXPECT_FALSE(f.fraInterface.Enabled());
        EXPECT_TRUE(f.txtLength.Enabled());
        EXPECT_FALSE(f.cmdObjectName.Visible());  // no Office host
        EXPECT_EQ(f.ActiveControl(), &f.txtName);
        u.type(f.txtName, "Title");
        u.setText(f.txtDescription, "the title");
        u.click(f.cmdOK);
    });
    expectModule("var_local_string");
    EXPECT_EQ(vb::Clipboard().GetText(), "strTitle");

    // A module-level object: its declaration in the declarations section,
    // the object lines in the procedure at the caret, the name pasted into
    // the With block.
    caretAt("lngCount = a", 5);
    declare([&](frmVar& f, ui::UserActions& u) {
        u.choose(f.cboAccessibility, "Private");
        EXPECT_TRUE(f.cboModule.Enabled());
        EXPECT_EQ(f.txtName.Text(), "mstr");  // the module prefix joined the type's
        u.choose(f.cboDataType, "clsOrder");
        EXPECT_TRUE(f.fraObject.Enabled());
        EXPECT_FALSE(f.txtLength.Enabled());
        u.setText(f.txtName, "mOrder");
        u.tick(f.chkNew, 1);
        u.tick(f.chkWith, 1);
        u.tick(f.chkNothing, 1);
        u.click(f.cmdOKAndPaste);
    });
    expectModule("var_module_object");

    // A Public variable of a standard module joins the project's table.
    caretAt("Option Explicit", 1);
    declare([&](frmVar& f, ui::UserActions& u) {
        EXPECT_EQ(entries(f.cboAccessibility), (std::vector<std::string>{"Dim - Module", "Public", "Private"}));
        EXPECT_FALSE(f.fraObject.Enabled());
        u.setText(f.txtName, "gstrUser");  // the prefix "g" chooses Public
        EXPECT_EQ(f.cboAccessibility.Text(), "Public");
        u.click(f.cmdOK);
    });
    expectModule("var_public");
    ASSERT_TRUE(basGlobal::symbolTables().gProjVariables);
    ASSERT_TRUE(basGlobal::symbolTables().gProjVariables->contains("gstrUser"));
    EXPECT_EQ(basGlobal::symbolTables().gProjVariables->Item("gstrUser")->Type_(), "String");

    // An argument appended to a one-line declaration: the caret on it picks
    // "Interface".
    caretAt("Public Sub Calc", 10);
    declare([&](frmVar& f, ui::UserActions& u) {
        EXPECT_EQ(f.cboAccessibility.Text(), "Interface");
        EXPECT_TRUE(f.fraInterface.Enabled());
        EXPECT_EQ(entries(f.cboArgument), (std::vector<std::string>{"", "a"}));
        EXPECT_EQ(f.txtName.Text(), "rstr");
        u.type(f.txtName, "Name");
        u.setText(f.txtDescription, "who asks");
        u.click(f.cmdOK);
    });
    expectModule("var_argument_one_line");

    // Continued declaration: appended on a line of its own (setting 39), and
    // inserted before an argument that begins a continuation line.
    caretAt("Public Function Total", 10);
    declare([&](frmVar& f, ui::UserActions& u) {
        u.choose(f.cboDataType, "Long");
        EXPECT_EQ(f.txtName.Text(), "rlng");  // the type prefix follows the type
        u.tick(f.chkByVal, 1);
        EXPECT_EQ(f.txtName.Text(), "vlng");  // and the scope prefix ByVal
        EXPECT_FALSE(f.chkParamArray.Enabled());
        // After an optional argument it is Optional, and stays so.
        EXPECT_EQ(f.chkOptional.Value(), 1);
        EXPECT_FALSE(f.chkOptional.Enabled());
        EXPECT_TRUE(f.txtDefault.Enabled());
        u.type(f.txtName, "Max");
        u.setText(f.txtDefault, "10");
        u.click(f.cmdOK);
    });
    caretAt("Public Function Total", 10);
    declare([&](frmVar& f, ui::UserActions& u) {
        u.choose(f.cboArgument, "b");
        EXPECT_EQ(f.chkOptional.Value(), 0);
        u.setText(f.txtName, "strUnit");
        u.click(f.cmdOK);
    });
    expectModule("var_argument_continued");

    // A Function returning an array, its comment holding parentheses.
    caretAt("Public Function Values", 10);
    declare([&](frmVar& f, ui::UserActions& u) {
        u.choose(f.cboDataType, "Long");
        u.setText(f.txtName, "lngFirst");
        u.click(f.cmdOK);
    });
    expectModule("var_argument_array_function");

    // A member inside the Type block: only the body, no keyword.
    caretAt("End Type", 1);
    caretAt(5, 1);
    t->vbe()->selectComponent(t->component("basMain"));
    declare([&](frmVar& f, ui::UserActions& u) {
        u.choose(f.cboDataType, "Long");
        u.setText(f.txtName, "Y");
        u.click(f.cmdOK);
    });
    expectModule("var_type_member");
    EXPECT_EQ(vb::Clipboard().GetText(), "Y");
    EXPECT_EQ(reported(), "");
}

// A selected word is the proposal: without a prefix it gets the type's and
// the scope's, which follow the type until the developer types in the box;
// OK then puts the name in place of the selection.
TEST_F(VarBuilder, ASelectedWordBecomesTheNameAndIsReplacedByIt) {
    start(qvtest::TestVbe().withStdModule("basMain", "Public Sub Calc()\r\n    MsgBox [[Title]]\r\nEnd Sub\r\n"));
    declare([&](frmVar& f, ui::UserActions& u) {
        EXPECT_EQ(f.txtName.Text(), "strTitle");
        EXPECT_TRUE(f.prefixApplied());
        u.choose(f.cboDataType, "Long");
        EXPECT_EQ(f.txtName.Text(), "lngTitle");
        u.type(f.txtName, "s");
        EXPECT_FALSE(f.prefixApplied());
        u.choose(f.cboDataType, "Integer");
        EXPECT_EQ(f.txtName.Text(), "lngTitles");  // the developer's own now
        u.click(f.cmdOK);
    });
    EXPECT_EQ(code("basMain"),
              "Public Sub Calc()\r\n    Dim lngTitles As Integer\r\n    MsgBox lngTitles |\r\nEnd Sub\r\n");
    EXPECT_EQ(reported(), "");
}

// The selected word is replaced only where a name fits: where an expression
// goes or as an assignment's target. A piece of a word or a word of a
// comment stays as it was; the declaration is written all the same.
TEST_F(VarBuilder, ASelectedWordIsReplacedOnlyWhereANameFits) {
    const struct {
        const char* line;      // the caret line, with the selection
        const char* replaced;  // the line afterwards
    } cases[] = {
        {"    If [[total]] > 1 Then x = 0", "    If lngTotal > 1 Then x = 0"},
        {"    [[total]] = 0", "    lngTotal = 0"},
        {"    x = 1: [[total]] = x", "    x = 1: lngTotal = x"},
        {"    x = tot[[al]] + 1", "    x = total + 1"},
        {"    x = 1 ' the [[total]]", "    x = 1 ' the total"},
    };
    start(qvtest::TestVbe().withStdModule("basMain", "Public Sub Calc()\r\n\r\nEnd Sub\r\n", false));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::string line = c.line;
        const long from = static_cast<long>(line.find("[[")) + 1;
        line.erase(line.find("[["), 2);
        const long to = static_cast<long>(line.find("]]")) + 1;
        line.erase(line.find("]]"), 2);
        auto module = t->module("basMain");
        module->DeleteLines(1, module->CountOfLines());
        module->InsertLines(1, "Public Sub Calc()\r\n" + line + "\r\nEnd Sub\r\n");
        t->vbe()->ActiveCodePane(t->pane("basMain"));
        t->pane("basMain")->SetSelection(2, from, 2, to);
        declare([&](frmVar& f, ui::UserActions& u) {
            u.choose(f.cboDataType, "Long");
            u.setText(f.txtName, "lngTotal");
            u.click(f.cmdOK);
        });
        EXPECT_EQ(t->code("basMain"),
                  std::string("Public Sub Calc()\r\n    Dim lngTotal As Long\r\n") + c.replaced + "\r\nEnd Sub\r\n");
        qvtest::expectBlocksClosed(t->code("basMain"));
        EXPECT_EQ(reported(), "");
    }
}

// A name its own scope declares already is refused (VBA refuses a second
// declaration there), the dialog open with the name box focused: an argument
// or a local for a local, a module variable for a module-level one. A used
// name of an outer scope is asked about: Cancel closes the dialog. Declining
// to create a module writes nothing and keeps it open.
TEST_F(VarBuilder, RefusedNamesAndADeclinedModuleWriteNothing) {
    start(qvtest::TestVbe().withStdModule(
        "basMain", "Private mstrTitle As String\r\n\r\nPublic Sub Calc(ByVal lngRows As Long)\r\n    |\r\nEnd Sub"));
    const std::string before = t->code("basMain");
    declare(
        [&](frmVar& f, ui::UserActions& u) {
            u.setText(f.txtName, "lngRows");  // an argument of the procedure
            u.click(f.cmdOK);
            EXPECT_TRUE(f.isShown());
            EXPECT_EQ(f.ActiveControl(), &f.txtName);
            u.setText(f.txtName, "mstrTitle");  // its prefix chooses the module
            EXPECT_EQ(f.VarLevel(), 0);
            u.click(f.cmdOK);
            EXPECT_TRUE(f.isShown());
            u.choose(f.cboAccessibility, "Dim - Procedure");  // a local shadows it
            u.click(f.cmdOK);                                 // Cancel: the dialog goes
        },
        [&] {
            user.expectMsgBox("Name lngRows is already declared in procedure Calc.", vb::vbOK)
                .expectMsgBox("Name mstrTitle is already declared in module basMain.", vb::vbOK)
                .expectMsgBox("Name is already used.", vb::vbCancel);
        });
    declare(
        [&](frmVar& f, ui::UserActions& u) {
            u.choose(f.cboAccessibility, "Public");
            u.setText(f.cboModule, "basNew");
            u.setText(f.txtName, "gstrUser");
            u.click(f.cmdOK);
            EXPECT_TRUE(f.isShown());
            u.click(f.cmdCancel);
        },
        [&] { user.expectMsgBox("basNew", vb::vbCancel); });
    EXPECT_EQ(t->code("basMain"), before);
    EXPECT_EQ(reported(), "");
}

// In a Property Let the procedure's arguments are its own, the value last,
// whether a Get of that name stands above it or not: the value's name is
// refused for a local, and the argument list offers it.
TEST_F(VarBuilder, APropertyLetsOwnArgumentsAreNamesOfIt) {
    const std::string withGet =
        "Option Explicit\r\n\r\nPrivate mvarValue As Variant\r\n\r\n"
        "Public Property Get Amount() As Variant\r\n    Amount = mvarValue\r\nEnd Property\r\n\r\n"
        "Public Property Let Amount(ByVal value As Variant)\r\n    mvarValue = value\r\nEnd Property";
    const std::string withoutGet =
        "Option Explicit\r\n\r\nPrivate mvarValue As Variant\r\n\r\n"
        "Public Property Let Amount(ByVal value As Variant)\r\n    mvarValue = value\r\nEnd Property";
    start(qvtest::TestVbe()
              .withClassModule("clsWithGet", withGet, false)
              .withClassModule("clsLetOnly", withoutGet, false));
    for (const auto& [module, line] : {std::pair{"clsWithGet", 10L}, std::pair{"clsLetOnly", 6L}}) {
        SCOPED_TRACE(module);
        auto pane = t->pane(module);
        t->vbe()->ActiveCodePane(pane);
        pane->SetSelection(line, 5, line, 5);
        const std::string before = t->code(module);
        declare(
            [&](frmVar& f, ui::UserActions& u) {
                EXPECT_EQ(entries(f.cboArgument), (std::vector<std::string>{"", "value"}));
                u.choose(f.cboAccessibility, "Dim - Procedure");
                u.choose(f.cboDataType, "Variant");
                u.setText(f.txtName, "value");
                u.click(f.cmdOK);
                EXPECT_TRUE(f.isShown());
                u.click(f.cmdCancel);
            },
            [&] { user.expectMsgBox("Name value is already declared in procedure Amount.", vb::vbOK); });
        EXPECT_EQ(user.pending(), 0u);
        EXPECT_EQ(t->code(module), before);
        EXPECT_EQ(reported(), "");
    }
}

// An argument for a property procedure: its Get, Let and Set must keep
// matching arguments, so none is changed alone. The dialog says so, writes
// nothing, puts nothing on the clipboard and stays open with its input; in
// a class module as in a standard one.
TEST_F(VarBuilder, InterfaceOnAPropertyProcedureSaysWhyNothingIsWritten) {
    const std::string property =
        "Option Explicit\r\n\r\nPrivate mlngCount As Long\r\n\r\n"
        "Public Property Get Count() As Long\r\n    Count = mlngCount\r\nEnd Property\r\n\r\n"
        "Public Property Let Count(ByVal lngValue As Long)\r\n    mlngCount = lngValue\r\nEnd Property";
    start(qvtest::TestVbe().withStdModule("basMain", property, false).withClassModule("clsCounter", property, false));
    for (const char* module : {"basMain", "clsCounter"}) {
        for (const long line : {5L, 9L}) {  // the Get and the Let
            SCOPED_TRACE(std::string(module) + " line " + std::to_string(line));
            auto pane = t->pane(module);
            t->vbe()->ActiveCodePane(pane);
            pane->SetSelection(line, 10, line, 10);
            vb::Clipboard().SetText("before");
            declare(
                [&](frmVar& f, ui::UserActions& u) {
                    EXPECT_EQ(f.cboAccessibility.Text(), "Interface");
                    u.setText(f.txtName, "lngIndex");
                    u.choose(f.cboDataType, "Long");
                    u.click(f.cmdOK);
                    EXPECT_TRUE(f.isShown());
                    EXPECT_EQ(f.txtName.Text(), "lngIndex");
                    u.click(f.cmdCancel);
                },
                [&] { user.expectMsgBox("must keep matching arguments"); });
            EXPECT_EQ(user.pending(), 0u);
            EXPECT_EQ(t->code(module), property);
            EXPECT_EQ(vb::Clipboard().GetText(), "before");
            EXPECT_EQ(reported(), "");
        }
    }
}

// VBA fixes the declaration of an event handler (the class's own events, a
// UserForm's, a control's, a WithEvents variable's) and of an interface
// member's implementation: an argument added there would stop the build
// ("Procedure declaration does not match description of event or procedure
// having the same name"). The "Interface" option says why, writes nothing
// and stays open with its input; a procedure of the developer's own, also
// one named like "Class_Helper", takes the argument.
TEST_F(VarBuilder, InterfaceLeavesDeclarationsVbaFixes) {
    const std::string cls =
        "Option Explicit\r\n\r\nImplements IFix\r\nPrivate WithEvents btsInterface As CommandBarButton\r\n\r\n"
        "Private Sub Class_Initialize()\r\nEnd Sub\r\n\r\n"
        "Private Sub btsInterface_Click(ByVal Ctrl As Object, CancelDefault As Boolean)\r\nEnd Sub\r\n\r\n"
        "Private Sub IFix_Run(ByVal n As Long)\r\nEnd Sub\r\n\r\n"
        "Public Sub Class_Helper()\r\nEnd Sub\r\n";
    const std::string form =
        "Option Explicit\r\n\r\nPrivate Sub UserForm_Initialize()\r\nEnd Sub\r\n\r\n"
        "Private Sub cmdOK_Click()\r\nEnd Sub\r\n\r\nPrivate Sub Recalc()\r\nEnd Sub\r\n";
    start(qvtest::TestVbe()
              .withClassModule("clsFix", cls, false)
              .withClassModule("IFix", "Option Explicit\r\n\r\nPublic Sub Run(ByVal n As Long)\r\nEnd Sub\r\n", false)
              .withUserForm("frmMain", form, false));
    t->component("frmMain")->Designer()->Controls()->Add("Forms.CommandButton.1", "cmdOK");
    const auto argumentTyped = [&](const std::string& module, long line, bool taken, const std::string& said) {
        auto pane = t->pane(module);
        t->vbe()->ActiveCodePane(pane);
        pane->SetSelection(line, 14, line, 14);
        const std::string before = t->code(module);
        declare(
            [&](frmVar& f, ui::UserActions& u) {
                EXPECT_EQ(f.cboAccessibility.Text(), "Interface");
                u.setText(f.txtName, "lngExtra");
                u.choose(f.cboDataType, "Long");
                u.click(f.cmdOK);
                if (taken) return;
                EXPECT_TRUE(f.isShown());
                EXPECT_EQ(f.txtName.Text(), "lngExtra");
                u.click(f.cmdCancel);
            },
            [&] {
                if (!taken) user.expectMsgBox(said);
            });
        EXPECT_EQ(user.pending(), 0u);
        if (!taken) {
            EXPECT_EQ(t->code(module), before);
        }
        EXPECT_EQ(reported(), "");
    };
    const struct {
        const char* module;
        long line;
        const char* said;
    } fixed[] = {
        {"clsFix", 6, "\"Class_Initialize\" handles an event of Class"},
        {"clsFix", 9, "\"btsInterface_Click\" handles an event of btsInterface"},
        {"clsFix", 12, "\"IFix_Run\" implements a member of the interface IFix"},
        {"frmMain", 3, "\"UserForm_Initialize\" handles an event of UserForm"},
        {"frmMain", 6, "\"cmdOK_Click\" handles an event of cmdOK"},
    };
    for (const auto& c : fixed) {
        SCOPED_TRACE(c.said);
        argumentTyped(c.module, c.line, false, c.said);
    }
    argumentTyped("clsFix", 15, true, "");
    EXPECT_NE(t->code("clsFix").find("Public Sub Class_Helper(lngExtra As Long)"), std::string::npos)
        << t->code("clsFix");
    argumentTyped("frmMain", 9, true, "");
    EXPECT_NE(t->code("frmMain").find("Private Sub Recalc(lngExtra As Long)"), std::string::npos) << t->code("frmMain");
}

// At the "Interface" level the new argument keeps VBA's order: after an
// Optional argument it is Optional itself, after a ParamArray there is no
// place (the dialog says so and stays open), before it a required one goes.
// A default value the type cannot hold is refused; OK && Paste types
// nothing, the caret standing in the declaration that changed.
TEST_F(VarBuilder, AnArgumentKeepsVbasOrderAndIsNotTyped) {
    start(qvtest::TestVbe().withStdModule("basMain",
                                          "Public Sub Fill(ByVal Text As String, Optional ByVal Width As Long = 8)\r\n"
                                          "    If Len(Text) >= Width Then Exit Sub\r\n"
                                          "End Sub\r\n"
                                          "\r\n"
                                          "Public Sub Log(ByVal Level As Long, ParamArray Items())\r\n"
                                          "End Sub\r\n",
                                          false));
    caretAt("Public Sub Fill", 10);
    declare(
        [&](frmVar& f, ui::UserActions& u) {
            EXPECT_EQ(f.cboAccessibility.Text(), "Interface");
            u.choose(f.cboDataType, "Long");
            u.setText(f.txtName, "Qty");
            u.setText(f.txtDefault, "12abc");
            u.click(f.cmdOKAndPaste);
            EXPECT_TRUE(f.isShown());
            EXPECT_EQ(f.ActiveControl(), &f.txtDefault);
            u.setText(f.txtDefault, "1");
            u.click(f.cmdOKAndPaste);
        },
        [&] { user.expectMsgBox(basGlobal::kArgumentDefaultIncorrect); });
    EXPECT_EQ(t->code("basMain").substr(0, t->code("basMain").find("End Sub")),
              "Public Sub Fill(ByVal Text As String, Optional ByVal Width As Long = 8, Optional Qty As Long = 1)\r\n"
              "    If Len(Text) >= Width Then Exit Sub\r\n");

    caretAt("Public Sub Log", 10);
    declare(
        [&](frmVar& f, ui::UserActions& u) {
            EXPECT_FALSE(f.chkOptional.Enabled());  // no Optional beside a ParamArray
            EXPECT_FALSE(f.chkParamArray.Enabled());
            u.setText(f.txtName, "strSource");
            u.click(f.cmdOK);
            EXPECT_TRUE(f.isShown());
            u.choose(f.cboArgument, "Items");
            u.click(f.cmdOK);
        },
        [&] { user.expectMsgBox("ParamArray argument is used only as the last argument."); });
    EXPECT_NE(
        t->code("basMain").find("Public Sub Log(ByVal Level As Long, strSource As String, ParamArray Items())\r\n"),
        std::string::npos);
    qvtest::expectBlocksClosed(t->code("basMain"));
    EXPECT_EQ(reported(), "");
}

// A function declared in #If branches, one declaration for each build (as
// real modules declare LongPtr functions), in any letter case: the argument
// goes into every declaration, or the other build would compile a function
// without it and its body would read a name it does not have.
TEST_F(VarBuilder, AnArgumentGoesIntoEachDeclarationOfTwinHeaders) {
    const std::string twins =
        "Option Explicit\r\n"
        "\r\n"
        "#If VBA7 Then\r\n"
        "Public Function Handle(ByVal a As Long, _\r\n"
        "                       ByVal b As Long) As LongPtr\r\n"
        "#ElseIf Mac Then\r\n"
        "' the old build\r\n"
        "public function Handle(byval a as long, byval b as long) as long\r\n"
        "#Else\r\n"
        "Public Function Handle(ByVal a As Long, ByVal b As Long) As Long\r\n"
        "#End If\r\n"
        "    Handle = a + b\r\n"
        "End Function\r\n";
    start(qvtest::TestVbe().withStdModule("basMain", twins, false));
    caretAt("Public Function Handle(ByVal a As Long, _", 20);
    declare([&](frmVar& f, ui::UserActions& u) {
        EXPECT_EQ(f.cboAccessibility.Text(), "Interface");
        u.choose(f.cboDataType, "Long");
        u.setText(f.txtName, "c");
        u.click(f.cmdOK);
    });
    EXPECT_EQ(t->code("basMain"),
              "Option Explicit\r\n"
              "\r\n"
              "#If VBA7 Then\r\n"
              "Public Function Handle(ByVal a As Long, _\r\n"
              "                       ByVal b As Long, c As Long) As LongPtr\r\n"
              "#ElseIf Mac Then\r\n"
              "' the old build\r\n"
              "public function Handle(byval a as long, byval b as long, c As Long) as long\r\n"
              "#Else\r\n"
              "Public Function Handle(ByVal a As Long, ByVal b As Long, c As Long) As Long\r\n"
              "#End If\r\n"
              "    Handle = a + b\r\n"
              "End Function\r\n");
    qvtest::expectBlocksClosed(t->code("basMain"));
    EXPECT_EQ(reported(), "");
}

// ---- the control rules ------------------------------------------------------------

const char* const kVarRulesModule =
    "Option Explicit\r\n"
    "\r\n"
    "Public Sub Calc(ByVal a As Long, c As Long, Optional b As Long = 1)\r\n"
    "    Dim lngCount As Long\r\n"
    "\r\n"
    "    lngCount = a\r\n"
    "End Sub\r\n"
    "\r\n"
    "Public Sub Plain(ByVal a As Long, c As Long)\r\n"
    "End Sub\r\n";

// Inputs (where the caret is, the entry, the type, ticks, the argument the
// new one goes before) and which controls are enabled afterwards, in the
// order fraInterface, chkByVal, chkOptional, chkParamArray, cboArgument,
// txtDefault, chkArray, txtDimensions, cboModule, txtLength, fraObject,
// chkNew.
struct VarRulesCase {
    const char* what;
    const char* caret;  // "out", "body", "declaration" (Calc's, with an Optional b), "plain" (Plain's)
    const char* entry;
    const char* type;
    const char* ticks;   // letters: A array, P ParamArray, O Optional, V ByVal
    const char* before;  // nullptr: none chosen; "" the empty entry (append)
    const char* enabled;
};

const VarRulesCase kVarRulesCases[] = {
    {"outside: a module variable", "out", "Dim - Module", "String", "", nullptr, "000000101100"},
    {"a local String: length, the module fixed", "body", "Dim - Procedure", "String", "", nullptr, "000000100100"},
    {"a local class: the object frame", "body", "Dim - Procedure", "Collection", "", nullptr, "000000100011"},
    {"Object: its boxes enabled in a disabled frame", "body", "Dim - Procedure", "Object", "", nullptr, "000000100001"},
    {"Public in a procedure: the module free again", "body", "Public", "String", "", nullptr, "000000101100"},
    {"an array: its dimensions", "body", "Static", "Long", "A", nullptr, "000000110000"},
    {"an argument", "plain", "Interface", "String", "", nullptr, "111110100000"},
    {"ParamArray: only itself", "plain", "Interface", "Variant", "P", nullptr, "100100000000"},
    {"Optional: its default value", "plain", "Interface", "Long", "O", nullptr, "111011000000"},
    {"ByVal: no ParamArray", "plain", "Interface", "Long", "V", nullptr, "111010100000"},
    {"an array argument: neither Optional nor dimensions", "plain", "Interface", "Long", "A", nullptr, "110010100000"},
    {"before a required argument: not Optional", "declaration", "Interface", "Long", "", "c", "110010100000"},
    {"before an optional argument after a required one: Optional free, no ParamArray", "declaration", "Interface",
     "Long", "", "b", "111010100000"},
    // After an Optional argument VBA wants an Optional one: ticked and
    // locked, with its default value; no array, and no ParamArray beside it.
    {"appended after an optional argument: Optional ticked and locked", "declaration", "Interface", "Long", "", "",
     "110011000000"},
    {"nothing chosen after an optional argument: Optional ticked and locked", "declaration", "Interface", "String", "",
     nullptr, "110011000000"},
    {"ByVal after an optional argument: Optional still locked", "declaration", "Interface", "Long", "V", nullptr,
     "110011000000"},
};

void PrintTo(const VarRulesCase& c, std::ostream* os) {
    *os << c.what;
}

class VarControlRules : public VarBuilder, public ::testing::WithParamInterface<VarRulesCase> {};

TEST_P(VarControlRules, EnableWhatTheChoicesAllow) {
    const VarRulesCase& c = GetParam();
    start(qvtest::TestVbe().withStdModule("basMain", kVarRulesModule, false));
    const std::string caret = c.caret;
    const long line = caret == "out" ? 1 : caret == "body" ? 6 : caret == "plain" ? 9 : 3;
    caretAt(line, 5);
    declare([&](frmVar& f, ui::UserActions& u) {
        u.choose(f.cboAccessibility, c.entry);
        u.choose(f.cboDataType, c.type);
        const std::string ticks = c.ticks;
        if (ticks.find('A') != std::string::npos) u.tick(f.chkArray, 1);
        if (ticks.find('P') != std::string::npos) u.tick(f.chkParamArray, 1);
        if (ticks.find('O') != std::string::npos) u.tick(f.chkOptional, 1);
        if (ticks.find('V') != std::string::npos) u.tick(f.chkByVal, 1);
        if (c.before) u.choose(f.cboArgument, c.before);
        std::string enabled;
        // A locked Optional box is a ticked one.
        if (!f.chkOptional.Enabled() && f.txtDefault.Enabled()) {
            EXPECT_EQ(f.chkOptional.Value(), 1);
        }
        for (const ui::Control* control : std::initializer_list<const ui::Control*>{
                 &f.fraInterface, &f.chkByVal, &f.chkOptional, &f.chkParamArray, &f.cboArgument, &f.txtDefault,
                 &f.chkArray, &f.txtDimensions, &f.cboModule, &f.txtLength, &f.fraObject, &f.chkNew})
            enabled += control->Enabled() ? '1' : '0';
        EXPECT_EQ(enabled, c.enabled);
        // What a disabled control held is gone.
        EXPECT_TRUE(f.txtLength.Enabled() || f.txtLength.Text().empty());
        EXPECT_TRUE(f.chkByVal.Enabled() || f.chkByVal.Value() == 0);
        EXPECT_TRUE(f.cboArgument.Enabled() || f.cboArgument.ListIndex() == -1);
        EXPECT_TRUE(f.chkNew.Enabled() || f.chkNew.Value() == 0);
        u.click(f.cmdCancel);
    });
    EXPECT_EQ(reported(), "");
}

INSTANTIATE_TEST_SUITE_P(VarBuilder, VarControlRules, ::testing::ValuesIn(kVarRulesCases));

// Ticking ParamArray clears what it excludes; Optional follows the argument
// the new one is appended after; a String's length goes with another type.
TEST_F(VarBuilder, TickedBoxesAreClearedWhenTheirRuleGoes) {
    start(qvtest::TestVbe().withStdModule("basMain", kVarRulesModule, false));
    caretAt(9, 5);
    declare([&](frmVar& f, ui::UserActions& u) {
        // Nothing chosen to go before, no Optional argument: ParamArray may
        // be ticked, and then nothing else of the argument can.
        u.tick(f.chkParamArray, 1);
        for (const ui::Control* c :
             std::initializer_list<const ui::Control*>{&f.chkOptional, &f.chkByVal, &f.chkArray, &f.cboArgument})
            EXPECT_FALSE(c->Enabled()) << c->Name();
        u.tick(f.chkParamArray, 0);
        EXPECT_TRUE(f.chkOptional.Enabled());
        u.click(f.cmdCancel);
    });
    caretAt(3, 5);
    declare([&](frmVar& f, ui::UserActions& u) {
        // After the optional b: Optional, ticked and locked, no ParamArray.
        EXPECT_EQ(f.chkOptional.Value(), 1);
        EXPECT_FALSE(f.chkOptional.Enabled());
        EXPECT_FALSE(f.chkParamArray.Enabled());
        // Before the required c: not Optional; appended after the optional b:
        // Optional, ticked for the developer.
        u.choose(f.cboArgument, "c");
        EXPECT_EQ(f.chkOptional.Value(), 0);
        EXPECT_FALSE(f.chkOptional.Enabled());
        EXPECT_FALSE(f.chkParamArray.Enabled());
        u.tick(f.chkByVal, 1);
        u.choose(f.cboArgument, "");
        EXPECT_EQ(f.chkOptional.Value(), 1);
        EXPECT_EQ(f.chkByVal.Value(), 1);
        EXPECT_TRUE(f.txtDefault.Enabled());
        u.click(f.cmdCancel);
    });
    caretAt(6, 5);
    declare([&](frmVar& f, ui::UserActions& u) {
        u.setText(f.txtLength, "20");
        EXPECT_EQ(f.txtLength.Text(), "20");
        u.choose(f.cboDataType, "Long");
        EXPECT_EQ(f.txtLength.Text(), "");
        u.choose(f.cboDataType, "String");
        // The box takes what is typed, Backspace too (OK checks the length).
        u.type(f.txtLength, "3x\b");
        EXPECT_EQ(f.txtLength.Text(), "3");
        u.click(f.cmdCancel);
    });
    EXPECT_EQ(reported(), "");
}

// ---- the name analysis while typing ------------------------------------------------

// What typing a name selects: the type of its type prefix and the entry of
// its scope prefix, until the type was chosen by hand.
struct VarNameCase {
    const char* typed;
    const char* type;
    const char* entry;
    int byVal;
};

const VarNameCase kVarNameCases[] = {
    {"gstrUser", "String", "Public", 0},        {"mlngCount", "Long", "Dim - Module", 0},
    {"rdblRate", "Double", "Interface", 0},     {"vintStep", "Integer", "Interface", 1},
    {"lngTotal", "Long", "Dim - Procedure", 0}, {"Plain", "String", "Dim - Procedure", 0},
};

TEST_F(VarBuilder, TypingANameSelectsItsTypeAndScopeUntilTheTypeIsChosen) {
    start(qvtest::TestVbe().withStdModule("basMain", kVarRulesModule, false));
    caretAt(6, 5);
    for (const VarNameCase& c : kVarNameCases) {
        declare([&](frmVar& f, ui::UserActions& u) {
            u.setText(f.txtName, c.typed);
            EXPECT_EQ(f.cboDataType.Text(), c.type) << c.typed;
            EXPECT_EQ(f.cboAccessibility.Text(), c.entry) << c.typed;
            EXPECT_EQ(f.chkByVal.Value(), c.byVal) << c.typed;
            EXPECT_EQ(f.nameHead(), std::string(c.typed).substr(0, 5));
            u.click(f.cmdCancel);
        });
    }
    declare([&](frmVar& f, ui::UserActions& u) {
        // Once the first five characters stand, further typing is not read.
        u.setText(f.txtName, "lngTo");
        EXPECT_EQ(f.cboDataType.Text(), "Long");
        u.type(f.txtName, "tal");
        f.cboDataType.Text("Double");  // changed behind the developer's back
        u.type(f.txtName, "s");
        EXPECT_EQ(f.cboDataType.Text(), "Double");
        // A new head is read again ...
        u.setText(f.txtName, "gstrX");
        EXPECT_EQ(f.cboDataType.Text(), "String");
        // ... until the type is chosen in its box.
        u.choose(f.cboDataType, "Byte");
        EXPECT_TRUE(f.typeChosen());
        u.setText(f.txtName, "mlngY");
        EXPECT_EQ(f.cboDataType.Text(), "Byte");
        EXPECT_EQ(f.cboAccessibility.Text(), "Public");
        u.click(f.cmdCancel);
    });
    // Outside a procedure an argument's prefix finds no "Interface" entry:
    // the choice stays as it was.
    caretAt(1, 1);
    declare([&](frmVar& f, ui::UserActions& u) {
        u.choose(f.cboAccessibility, "Private");
        u.setText(f.txtName, "vlngStep");
        EXPECT_EQ(f.cboAccessibility.Text(), "Private");
        EXPECT_EQ(f.cboDataType.Text(), "Long");
        u.click(f.cmdCancel);
    });
    EXPECT_EQ(reported(), "");
}

// The caret on a blank line of an Enum block: a variable is no member of
// it, and its declaration goes after the declarations, never into the block.
TEST_F(VarBuilder, ADeclarationNeverLandsInsideAnEnumBlock) {
    start(
        qvtest::TestVbe().withStdModule("basMain", "Private Enum eColour\r\n    eRed = 1\r\n\r\nEnd Enum\r\n", false));
    caretAt(3, 1);
    declare([&](frmVar& f, ui::UserActions& u) {
        u.setText(f.txtName, "mlngY");
        u.click(f.cmdOK);
    });
    EXPECT_EQ(t->code("basMain"), "Private Enum eColour\r\n    eRed = 1\r\n\r\nEnd Enum\r\nDim mlngY As Long\r\n");
    qvtest::expectBlocksClosed(t->code("basMain"));
    EXPECT_EQ(reported(), "");
}

// VBA takes no fixed-length String, array or user-defined type (a Private
// Type of another module among them) as a Public member of a class or form:
// refused at OK, also when the module was switched after Public was chosen,
// the dialog open; a standard module takes them.
TEST_F(VarBuilder, PublicMembersAClassRefusesAreRefused) {
    start(qvtest::TestVbe()
              .withStdModule("basTypes", "Private Type OrderTotals\r\n    Net As Currency\r\nEnd Type\r\n", false)
              .withStdModule("basMain", "Option Explicit\r\n\r\n\r\nPublic Sub Calc()\r\nEnd Sub", false)
              .withClassModule("clsOrder", "Option Explicit\r\n|\r\n"));
    const std::string classBefore = t->code("clsOrder");
    const struct {
        const char* name;
        const char* type;
        const char* length;
        const char* dimensions;  // nullptr: no array
        const char* what;
    } cases[] = {
        {"vB", "String", "10", nullptr, "a fixed-length String"},
        {"vC", "String", "", "5", "an array"},
        {"vU", "OrderTotals", "", nullptr, "a user-defined type"},
    };
    declare(
        [&](frmVar& f, ui::UserActions& u) {
            EXPECT_EQ(f.cboModule.Text(), "clsOrder");
            for (const auto& c : cases) {
                SCOPED_TRACE(c.name);
                u.choose(f.cboAccessibility, "Public");
                u.setText(f.txtName, c.name);
                u.setText(f.cboDataType, c.type);
                if (*c.length) u.setText(f.txtLength, c.length);
                if (c.dimensions) {
                    u.tick(f.chkArray, 1);
                    u.setText(f.txtDimensions, c.dimensions);
                }
                u.click(f.cmdOK);
                EXPECT_TRUE(f.isShown());
                EXPECT_EQ(f.ActiveControl(), &f.cboAccessibility);
                if (*c.length) u.setText(f.txtLength, "");
                if (c.dimensions) u.tick(f.chkArray, 0);
            }
            // Public chosen first, the module switched afterwards.
            u.choose(f.cboModule, "basMain");
            u.choose(f.cboAccessibility, "Public");
            u.setText(f.txtName, "vB");
            u.setText(f.cboDataType, "String");
            u.setText(f.txtLength, "10");
            u.choose(f.cboModule, "clsOrder");
            u.click(f.cmdOK);
            EXPECT_TRUE(f.isShown());
            u.choose(f.cboModule, "basMain");
            u.click(f.cmdOK);
        },
        [&] {
            for (const auto& c : cases)
                user.expectMsgBox(std::string("VBA takes ") + c.what + " as a Public member of a standard module only");
            user.expectMsgBox("VBA takes a fixed-length String as a Public member of a standard module only");
        });
    EXPECT_EQ(t->code("clsOrder"), classBefore);
    EXPECT_NE(t->code("basMain").find("Public vB As String * 10\r\n"), std::string::npos) << t->code("basMain");
    qvtest::expectBlocksClosed(t->code("basMain"));
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_EQ(reported(), "");
}

// A member of a Type block has the block for its scope: VBA takes it named
// like a variable of the module, which is asked about, not refused.
TEST_F(VarBuilder, ATypeMemberMayBeNamedLikeAModuleVariable) {
    start(qvtest::TestVbe().withStdModule(
        "basMain", "Private mlngX As Long\r\n\r\nPrivate Type tPoint\r\n    X As Long\r\n\r\nEnd Type\r\n", false));
    caretAt(5, 1);
    t->vbe()->selectComponent(t->component("basMain"));
    declare(
        [&](frmVar& f, ui::UserActions& u) {
            u.choose(f.cboDataType, "Long");
            u.setText(f.txtName, "mlngX");
            EXPECT_EQ(f.VarLevel(), 0);
            u.click(f.cmdOK);
        },
        [&] { user.expectMsgBox("Name is already used.", vb::vbYes); });
    EXPECT_EQ(t->code("basMain"),
              "Private mlngX As Long\r\n\r\nPrivate Type tPoint\r\n    X As Long\r\n    mlngX As Long\r\nEnd Type\r\n");
    EXPECT_EQ(reported(), "");
}

// ---- argument placement --------------------------------------------------------------

struct VarPlaceCase {
    const char* what;
    const char* def;
    long position;
    bool hasArguments;
    bool eachOnNewLine;
    const char* expected;
    long linesAdded;
};

const VarPlaceCase kVarPlaceCases[] = {
    {"appended to one line", "Sub A(x As Long)", 0, true, false, "Sub A(x As Long, NEW)", 0},
    {"into an empty list", "Sub A()", 0, false, false, "Sub A(NEW)", 0},
    {"before the first", "Sub A(x As Long, y As Long)", 1, true, false, "Sub A(NEW, x As Long, y As Long)", 0},
    {"before the second", "Sub A(x As Long, y As Long)", 2, true, false, "Sub A(x As Long, NEW, y As Long)", 0},
    {"continued, setting 39 on: a line of its own", "Sub A(x As Long, _\r\n      y As Long)", 0, true, true,
     "Sub A(x As Long, _\r\n      y As Long, _\r\n      NEW)", 1},
    {"continued, setting 39 off", "Sub A(x As Long, _\r\n      y As Long)", 0, true, false,
     "Sub A(x As Long, _\r\n      y As Long, NEW)", 0},
    {"before an argument on a continuation line", "Sub A(x As Long, _\r\n      y As Long)", 2, true, false,
     "Sub A(x As Long, _\r\n      NEW, _\r\n      y As Long)", 1},
    {"a Function returning an array", "Function F(x As Long) As Long()", 0, true, false,
     "Function F(x As Long, NEW) As Long()", 0},
    {"a comment holding a parenthesis", "Sub A(x As Long) ' see (1)", 0, true, false, "Sub A(x As Long, NEW) ' see (1)",
     0},
    {"an empty list of a Function returning an array", "Function F() As String()", 0, false, false,
     "Function F(NEW) As String()", 0},
    {"a default holding \", \"", "Sub A(Optional s As String = \"a, b\", y As Long)", 2, true, false,
     "Sub A(Optional s As String = \"a, b\", NEW, y As Long)", 0},
    {"an array argument before the new one", "Sub A(v() As Long, y As Long)", 2, true, false,
     "Sub A(v() As Long, NEW, y As Long)", 0},
};

TEST(VarArgumentPlace, PutsTheArgumentInsideTheArgumentList) {
    for (const VarPlaceCase& c : kVarPlaceCases) {
        long lines = 1;
        EXPECT_EQ(frmVarArgumentPlace(c.def, "NEW", c.position, c.hasArguments, c.eachOnNewLine, lines), c.expected)
            << c.what;
        EXPECT_EQ(lines, 1 + c.linesAdded) << c.what;
    }
}

}  // namespace
