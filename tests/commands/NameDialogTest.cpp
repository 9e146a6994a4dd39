// The name dialog of the quick declaration commands: what it proposes, how it
// checks the name, and where each declaration lands (the procedure at the
// caret, the caret line, the declarations section, an Enum or Type block, a
// property's procedures), with the clipboard and the name typed at the caret.
// Every module written here passes the block check.

#include <gtest/gtest.h>

#include "platform/vbide/VBProject.h"
#include "platform/win/Clipboard.h"
#include "platform/win/HtmlHelp.h"
#include "platform/win/Registry.h"
#include "src/base/basGlobal.h"
#include "src/commands/basQuorvan.h"
#include "src/commands/basQuorvan_declare.h"
#include "src/commands/frmInputBox.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/clsConstant.h"
#include "tests/commands/QuorvanFixture.h"
#include "tests/support/BlockCheck.h"

using namespace quorvix;

namespace {

class NameDialog : public quorvantest::QuorvanTest {
protected:
    // Clicks the command and answers the dialog with a name (and a value).
    void declare(const std::string& source, const std::string& name, const std::string& value = "") {
        user.onForm<frmInputBox>("frmInputBox", [&](frmInputBox& f, ui::UserActions& u) {
            shownCaption = f.Caption();
            proposed = f.txtName.Text();
            valueShown = f.txtValue.Visible();
            if (!name.empty()) u.setText(f.txtName, name);
            if (!value.empty()) u.setText(f.txtValue, value);
            u.click(f.cmdOK);
        });
        click(source);
        EXPECT_FALSE(ui::defaultInstance<frmInputBox>().isLoaded());
    }
    std::string clipboard() { return vb::Clipboard().GetText(); }

    std::string shownCaption, proposed;
    bool valueShown = false;
};

// One declaration: the module (with "|" or "[[...]]" for the caret), the
// command clicked, the answer in the dialog, and the module and clipboard
// afterwards ("before" when the clipboard was left alone).
struct DeclareCase {
    const char* what;
    bool classModule;
    const char* module;
    const char* source;
    const char* name;  // "" keeps the proposed name
    const char* value;
    const char* expected;
    const char* clipboard;
    const char* proposed;
};

const DeclareCase kDeclareCases[] = {
    {"Dim in a procedure: its declaration area, the name typed at the caret", false,
     "Option Explicit\r\nPrivate mstrTitle As String\r\n\r\nPublic Sub Calc()\r\n    Dim lngCount As Long\r\n\r\n    "
     "|\r\n    lngCount = 1\r\nEnd Sub",
     "mnuhDimLong", "lngTotal", "",
     "Option Explicit\r\nPrivate mstrTitle As String\r\n\r\nPublic Sub Calc()\r\n    Dim lngCount As Long\r\n    Dim "
     "lngTotal As Long\r\n\r\n    lngTotal |\r\n    lngCount = 1\r\nEnd Sub",
     "lngTotal", "lng"},
    {"Dim in the declarations on a non-blank line: after the declarations, the line untouched", false,
     "Option Explicit\r\nPrivate mstrTitle As String|\r\n\r\nPublic Sub Calc()\r\nEnd Sub", "mnuhDimLong", "mlngTotal",
     "",
     "Option Explicit\r\nPrivate mstrTitle As String|\r\nDim mlngTotal As Long\r\n\r\nPublic Sub "
     "Calc()\r\nEnd Sub",
     "mlngTotal", "mlng"},
    {"Const in the declarations at the start of a line: nothing typed into it", false,
     "|Option Explicit\r\n\r\nPublic Sub Calc()\r\nEnd Sub", "mnuhConstString", "cstrTitle", "Orders",
     "|Option Explicit\r\nPublic Const cstrTitle As String = \"Orders\"\r\n\r\nPublic Sub Calc()\r\nEnd Sub",
     "cstrTitle", "gcstr"},
    {"Dim on a blank line between procedures: after the declarations, nothing typed", false,
     "Option Explicit\r\n\r\nPublic Sub Calc()\r\nEnd Sub\r\n|\r\nPublic Sub Other()\r\nEnd Sub", "mnuhDimLong",
     "mlngTotal", "",
     "Option Explicit\r\nDim mlngTotal As Long\r\n\r\nPublic Sub Calc()\r\nEnd Sub\r\n|\r\nPublic Sub "
     "Other()\r\nEnd Sub",
     "mlngTotal", "mlng"},
    {"Dim on a blank line of the module's header above Option Explicit: below the Options", false,
     "' header comment\r\n|\r\nOption Explicit\r\n\r\nPublic Sub Calc()\r\nEnd Sub", "mnuhDimLong", "mlngTotal", "",
     "' header comment\r\n|\r\nOption Explicit\r\nDim mlngTotal As Long\r\n\r\nPublic Sub Calc()\r\nEnd Sub",
     "mlngTotal", "mlng"},
    {"Dim on a procedure's declaration: its declaration area, nothing typed into the header", false,
     "Option Explicit\r\n\r\nPublic Sub Calc(|)\r\n    x = 1\r\nEnd Sub", "mnuhDimLong", "lngTotal", "",
     "Option Explicit\r\n\r\nPublic Sub Calc(|)\r\n    Dim lngTotal As Long\r\n    x = 1\r\nEnd Sub", "lngTotal",
     "lng"},
    {"the selected word on a line of its own, no prefix added: that line becomes the Dim", false,
     "Option Explicit\r\n[[total]]\r\n\r\nPublic Sub Calc()\r\nEnd Sub", "mnuhDimLong", "", "",
     "Option Explicit\r\n[[Dim t]]otal As Long\r\n\r\nPublic Sub Calc()\r\nEnd Sub", "total", "total"},
    {"Dim on a blank line of a Type block: a member in its place, clipboard untouched", false,
     "Private Type tPoint\r\n    X As Long\r\n|\r\nEnd Type\r\n\r\nPublic Sub Calc()\r\nEnd Sub", "mnuhDimLong", "Y",
     "", "Private Type tPoint\r\n    X As Long\r\n    Y As Long|\r\nEnd Type\r\n\r\nPublic Sub Calc()\r\nEnd Sub",
     "before", "mlng"},
    {"Dim on a member line of a Type block: a member before End Type", false,
     "Private Type tPoint\r\n    X As Long|\r\n    Z As Long\r\nEnd Type\r\n\r\nPublic Sub Calc()\r\nEnd Sub",
     "mnuhDimDouble", "Y", "",
     "Private Type tPoint\r\n    X As Long\r\n    Z As Long|\r\n    Y As Double\r\nEnd Type\r\n\r\nPublic Sub "
     "Calc()\r\nEnd Sub",
     "before", "mdbl"},
    {"Const String in an Enum block: a constant after the declarations, the block untouched", false,
     "Private Enum eColour\r\n    eRed = 1\r\n|\r\nEnd Enum\r\n\r\nPublic Sub Calc()\r\nEnd Sub", "mnuhConstString",
     "cstrName", "Anna",
     "Private Enum eColour\r\n    eRed = 1\r\n|\r\nEnd Enum\r\nPublic Const cstrName As String = "
     "\"Anna\"\r\n\r\nPublic Sub "
     "Calc()\r\nEnd Sub",
     "cstrName", "gcstr"},
    {"Const Long in an Enum block: a member with its value", false,
     "Private Enum eColour\r\n    eRed = 1\r\n|\r\nEnd Enum\r\n\r\nPublic Sub Calc()\r\nEnd Sub", "mnuhConstLong",
     "eBlue", "3",
     "Private Enum eColour\r\n    eRed = 1\r\n    eBlue = 3|\r\nEnd Enum\r\n\r\nPublic Sub Calc()\r\nEnd Sub", "before",
     "gclng"},
    {"Const Long in an Enum block without a value: the bare member", false,
     "Private Enum eColour\r\n    eRed = 1|\r\nEnd Enum", "mnuhConstLong", "eBlue", "",
     "Private Enum eColour\r\n    eRed = 1|\r\n    eBlue\r\nEnd Enum", "before", "gclng"},
    {"Const inside a procedure of a standard module: Public, after the declarations", false,
     "Option Explicit\r\nPrivate mstrTitle As String\r\n\r\nPublic Sub Calc()\r\n    MsgBox |\r\nEnd Sub",
     "mnuhConstString", "gcstrTitle", "Orders",
     "Option Explicit\r\nPrivate mstrTitle As String\r\nPublic Const gcstrTitle As String = \"Orders\"\r\n\r\nPublic "
     "Sub "
     "Calc()\r\n    MsgBox gcstrTitle |\r\nEnd Sub",
     "gcstrTitle", "gcstr"},
    {"Const String in a class module: no Public, the value quoted", true,
     "Option Explicit\r\n\r\nPublic Sub Calc()\r\n    MsgBox |\r\nEnd Sub", "mnuhConstString", "cstrTitle", "Orders",
     "Option Explicit\r\nConst cstrTitle As String = \"Orders\"\r\n\r\nPublic Sub Calc()\r\n    MsgBox cstrTitle "
     "|\r\nEnd Sub",
     "cstrTitle", "gcstr"},
    {"Property: its variable and procedures, the clipboard untouched", true, "Option Explicit\r\n|\r\n", "mnuhPropLong",
     "Count", "",
     "Option Explicit\r\nPrivate mlngCount As Long\r\nProperty Get Count() As Long\r\n    Count = mlngCount\r\nEnd "
     "Property\r\n\r\nProperty Let Count(rData As Long)\r\n    mlngCount = rData\r\nEnd Property\r\n\r\n\r\n|\r\n",
     "before", ""},
};

void PrintTo(const DeclareCase& c, std::ostream* os) {
    *os << c.what;
}

class EachDeclaration : public NameDialog, public ::testing::WithParamInterface<DeclareCase> {};

TEST_P(EachDeclaration, LandsWhereTheCaretSays) {
    const DeclareCase& c = GetParam();
    SCOPED_TRACE(c.what);
    auto vbe = qvtest::TestVbe();
    if (c.classModule)
        vbe.withClassModule("clsMain", c.module);
    else
        vbe.withStdModule("basMain", c.module);
    start(std::move(vbe));
    vb::Clipboard().SetText("before");
    declare(c.source, c.name, c.value);
    const std::string module = c.classModule ? "clsMain" : "basMain";
    EXPECT_EQ(code(module), c.expected);
    qvtest::expectBlocksClosed(t->code(module));
    EXPECT_EQ(clipboard(), c.clipboard);
    EXPECT_EQ(proposed, c.proposed);
    EXPECT_EQ(reported(), "");
}

INSTANTIATE_TEST_SUITE_P(NameDialog, EachDeclaration, ::testing::ValuesIn(kDeclareCases));

// A refused name leaves the dialog open on No, with the name box focused;
// Yes keeps the name; Cancel closes the dialog without writing.
TEST_F(NameDialog, EachCheckRefusesANameUntilTheDeveloperDecides) {
    start(qvtest::TestVbe().withStdModule(
        "basMain", "Option Explicit\r\nPrivate mstrTitle As String\r\n\r\nPublic Sub Calc()\r\n    |\r\nEnd Sub"));
    user.onForm<frmInputBox>("frmInputBox", [&](frmInputBox& f, ui::UserActions& u) {
        for (const char* refused : {"", "1st", "Next", "mstrTitle", "Calc"}) {
            u.setText(f.txtName, refused);
            u.click(f.cmdOK);
            EXPECT_TRUE(f.isShown()) << refused;
            EXPECT_EQ(f.ActiveControl(), &f.txtName) << refused;
        }
        u.setText(f.txtName, "mstrTitle");
        u.click(f.cmdOK);  // Cancel: closed, nothing written
    });
    user.expectMsgBox("Name is missing.", vb::vbOK)
        .expectMsgBox("Name is invalid. A name begins with a letter", vb::vbOK)
        .expectMsgBox("Name coincides with VB keyword. VBA takes no reserved word", vb::vbOK)
        .expectMsgBox("Name is already used.", vb::vbNo)  // a module variable
        .expectMsgBox("Name is already used.", vb::vbNo)  // a procedure of the module
        .expectMsgBox("Name is already used.", vb::vbCancel);
    click("mnuhDimString");
    EXPECT_FALSE(ui::defaultInstance<frmInputBox>().isLoaded());
    EXPECT_EQ(t->code("basMain"),
              "Option Explicit\r\nPrivate mstrTitle As String\r\n\r\nPublic Sub Calc()\r\n    \r\nEnd Sub");

    // Yes keeps a used name; a property is a name of the module's level,
    // where a name declared already is refused outright.
    user.onForm<frmInputBox>("frmInputBox", [&](frmInputBox& f, ui::UserActions& u) {
        u.setText(f.txtName, "mstrTitle");
        u.click(f.cmdOK);
    });
    user.expectMsgBox("Name is already used.", vb::vbYes);
    click("mnuhDimString");
    EXPECT_NE(t->code("basMain").find("    Dim mstrTitle As String\r\n"), std::string::npos) << t->code("basMain");
    user.onForm<frmInputBox>("frmInputBox", [&](frmInputBox& f, ui::UserActions& u) {
        u.setText(f.txtName, "mstrTitle");
        u.click(f.cmdOK);
        EXPECT_TRUE(f.isShown());
        u.setText(f.txtName, "Caption");
        u.click(f.cmdOK);
    });
    user.expectMsgBox("Name mstrTitle is already declared in module basMain.", vb::vbOK);
    click("mnuhPropString");
    EXPECT_EQ(t->code("basMain").find("Property Get mstrTitle()"), std::string::npos);
    EXPECT_NE(t->code("basMain").find("Property Get Caption() As String"), std::string::npos);
    qvtest::expectBlocksClosed(t->code("basMain"));
    EXPECT_EQ(reported(), "");
}

// A property's member variable the module declares already serves when it
// is a variable of the property's type (declared once, not twice); as
// anything else, and a property named as the procedure the error handlers
// call, the dialog says so and stays open with the name.
TEST_F(NameDialog, APropertysMemberVariableServesOrKeepsTheDialogOpen) {
    const std::string declarations =
        "Option Explicit\r\nPrivate mlngCount As Long\r\nPrivate Const mlngTotal As Long = 1\r\n";
    start(qvtest::TestVbe().withStdModule("basMain", declarations + "|\r\n"));
    declare("mnuhPropLong", "Count");
    std::string code = t->code("basMain");
    EXPECT_EQ(code.find("mlngCount As Long", code.find("mlngCount As Long") + 1), std::string::npos) << code;
    EXPECT_NE(code.find("Property Let Count(rData As Long)\r\n    mlngCount = rData\r\n"), std::string::npos) << code;

    user.onForm<frmInputBox>("frmInputBox", [&](frmInputBox& f, ui::UserActions& u) {
        for (const char* name : {"Total", "ErrorHandle"}) {
            u.setText(f.txtName, name);
            u.click(f.cmdOK);
            EXPECT_TRUE(f.isShown());
            EXPECT_EQ(f.ActiveControl(), &f.txtName);
            EXPECT_EQ(f.txtName.Text(), name);
        }
        u.click(f.cmdCancel);
    });
    user.expectMsgBox(
            "The member variable mlngTotal of property Total is declared in module basMain already, as a constant.")
        .expectMsgBox(
            "ErrorHandle is the name of the procedure the error handlers call (module basErrorHandle): "
            "every error handler of module basMain would call this one instead.");
    click("mnuhPropLong");
    EXPECT_EQ(t->code("basMain"), code);
    qvtest::expectBlocksClosed(code);
    EXPECT_EQ(reported(), "");
}

// In a Property Let the value argument is a name of the procedure, whether
// the Get of its name stands above it or not: a local of that name is refused
// outright (VBA refuses a second declaration in one scope), the dialog open.
TEST_F(NameDialog, APropertyLetsValueArgumentIsANameOfIt) {
    const std::string let = "Public Property Let Amount(ByVal value As Variant)\r\n    x = 1\r\nEnd Property";
    start(qvtest::TestVbe()
              .withClassModule("clsWithGet", "Public Property Get Amount() As Variant\r\nEnd Property\r\n\r\n" + let)
              .withClassModule("clsLetOnly", let));
    for (const auto& [module, line] : {std::pair{"clsWithGet", 5L}, std::pair{"clsLetOnly", 2L}}) {
        SCOPED_TRACE(module);
        t->vbe()->ActiveCodePane(t->pane(module));
        t->pane(module)->SetSelection(line, 5, line, 5);
        const std::string before = t->code(module);
        user.onForm<frmInputBox>("frmInputBox", [&](frmInputBox& f, ui::UserActions& u) {
            u.setText(f.txtName, "value");
            u.click(f.cmdOK);
            EXPECT_TRUE(f.isShown());
            u.click(f.cmdCancel);
        });
        user.expectMsgBox("Name value is already declared in procedure Amount.", vb::vbOK);
        click("mnuhDimVariant");
        EXPECT_EQ(user.pending(), 0u);
        EXPECT_EQ(t->code(module), before);
        EXPECT_EQ(reported(), "");
    }
}

// A name declared in the new name's own scope is refused outright (VBA
// refuses the second declaration), the dialog open: for a local the
// procedure's variables, arguments and constants; for a module-level Dim, for
// a constant wherever the caret stands (an Enum's member too) and for a
// property, the module's variables of any accessibility, constants, types,
// Enums and their members, and procedures. A name of an outer scope (a
// module variable for a local, another module's Public variable) is asked
// about, and Yes keeps it.
TEST_F(NameDialog, ANameOfTheSameScopeIsRefusedAnOuterOneAsked) {
    const std::string code =
        "Option Explicit\r\nPublic gstrUser As String\r\nPrivate mlngCount As Long\r\n"
        "Private Const mcstrTitle As String = \"T\"\r\nPrivate Type tPoint\r\n    X As Long\r\nEnd Type\r\n"
        "Public Enum eColour\r\n    ecRed\r\n    \r\nEnd Enum\r\n\r\n"
        "Public Sub Calc(ByVal lngRows As Long)\r\n    Dim strText As String\r\n    \r\nEnd Sub";
    start(qvtest::TestVbe()
              .withStdModule("basOther", "Option Explicit\r\nPublic gstrOther As String", false)
              .withStdModule("basMain", code, false));
    const long kDeclarations = 12, kBody = 15, kEnum = 10;
    const struct {
        long line;
        const char* source;
        const char* name;
        const char* declaredIn;  // "" for a name of an outer scope
    } cases[] = {
        {kDeclarations, "mnuhDimString", "gstrUser", "module basMain"},
        {kDeclarations, "mnuhDimLong", "MLNGCOUNT", "module basMain"},
        {kDeclarations, "mnuhDimString", "mcstrTitle", "module basMain"},
        {kDeclarations, "mnuhDimString", "Calc", "module basMain"},
        {kDeclarations, "mnuhDimString", "tPoint", "module basMain"},
        {kBody, "mnuhConstLong", "mlngCount", "module basMain"},
        {kDeclarations, "mnuhDimLong", "ecRed", "module basMain"},
        {kEnum, "mnuhConstLong", "mlngCount", "module basMain"},
        {kEnum, "mnuhConstLong", "Calc", "module basMain"},
        {kDeclarations, "mnuhPropLong", "Calc", "module basMain"},
        {kBody, "mnuhPropLong", "ecRed", "module basMain"},
        {kBody, "mnuhDimLong", "lngRows", "procedure Calc"},
        {kBody, "mnuhDimString", "strText", "procedure Calc"},
        {kDeclarations, "mnuhDimString", "gstrOther", ""},
        {kBody, "mnuhDimLong", "mlngCount", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto module = t->module("basMain");
        module->DeleteLines(1, module->CountOfLines());
        module->InsertLines(1, code);
        t->vbe()->ActiveCodePane(t->pane("basMain"));
        t->pane("basMain")->SetSelection(c.line, 1, c.line, 1);
        const bool refused = *c.declaredIn != '\0';
        user.onForm<frmInputBox>("frmInputBox", [&](frmInputBox& f, ui::UserActions& u) {
            u.setText(f.txtName, c.name);
            if (f.txtValue.Visible()) u.setText(f.txtValue, "1");
            u.click(f.cmdOK);
            EXPECT_EQ(f.isShown(), refused);
            if (refused) u.click(f.cmdCancel);
        });
        if (refused)
            user.expectMsgBox(std::string("Name ") + c.name + " is already declared in " + c.declaredIn + ".",
                              vb::vbOK);
        else
            user.expectMsgBox("Name is already used.", vb::vbYes);
        click(c.source);
        EXPECT_EQ(user.pending(), 0u);
        if (refused)
            EXPECT_EQ(t->code("basMain"), code);
        else
            EXPECT_NE(t->code("basMain").find(std::string("Dim ") + c.name + " As "), std::string::npos);
        qvtest::expectBlocksClosed(t->code("basMain"));
        EXPECT_EQ(reported(), "");
    }
}

// The proposed name: the selected word with the convention's prefixes (for a
// constant with the value box filled from a quoted selection), or exactly the
// selection when the convention is off.
TEST_F(NameDialog, ProposesTheSelectedWordWithItsPrefixes) {
    start(qvtest::TestVbe().withStdModule("basMain", "Public Sub Calc()\r\n    MsgBox [[\"Total\"]]\r\nEnd Sub"));
    user.onForm<frmInputBox>("frmInputBox", [&](frmInputBox& f, ui::UserActions& u) {
        EXPECT_EQ(f.Caption(), "Constant (String)");
        EXPECT_EQ(f.txtName.Text(), "gcstrTotal");
        EXPECT_EQ(f.txtValue.Text(), "\"Total\"");
        EXPECT_TRUE(f.txtValue.Visible());
        EXPECT_EQ(f.Height(), frmInputBox::kConstantHeight);
        u.click(f.cmdCancel);
    });
    click("mnuhConstString");
    user.onForm<frmInputBox>("frmInputBox", [&](frmInputBox& f, ui::UserActions& u) {
        EXPECT_EQ(f.Caption(), "Variable (Long)");
        EXPECT_EQ(f.txtName.Text(), "lngTotal");  // inside the procedure: no scope prefix
        EXPECT_FALSE(f.txtValue.Visible());
        EXPECT_EQ(f.Height(), frmInputBox::kNameOnlyHeight);
        EXPECT_EQ(f.cmdOK.Top(), frmInputBox::kButtonsTop - frmInputBox::kValueRowHeight);
        EXPECT_EQ(f.cmdHelp.Top(), f.cmdOK.Top());
        u.click(f.cmdCancel);
    });
    click("mnuhDimLong");
    EXPECT_EQ(basQuorvan::quorvanState().mSelectedName, "lngTotal");

    // Help shows the dialog's topic.
    user.onForm<frmInputBox>("frmInputBox", [&](frmInputBox& f, ui::UserActions& u) {
        u.click(f.cmdHelp);
        u.click(f.cmdCancel);
    });
    click("mnuhPropLong");
    ASSERT_FALSE(win::htmlHelpCalls().empty());
    EXPECT_EQ(win::htmlHelpCalls().back().number, 70u);

    g().gSettings[46] = vb::Variant(0L);
    user.onForm<frmInputBox>("frmInputBox", [&](frmInputBox& f, ui::UserActions& u) {
        EXPECT_EQ(f.txtName.Text(), "Total");
        u.click(f.cmdCancel);
    });
    click("mnuhDimLong");
    EXPECT_EQ(t->code("basMain"), "Public Sub Calc()\r\n    MsgBox \"Total\"\r\nEnd Sub");
    EXPECT_EQ(reported(), "");
}

// The dispatcher's data type may be empty (a shortcut of "Shortcuts and
// Search"): the declaration then has no " As " part rather than a dangling one.
TEST_F(NameDialog, NoDataTypeWritesNoAsPart) {
    start(qvtest::TestVbe().withStdModule("basMain", "Public Sub Calc()\r\n    |\r\nEnd Sub"));
    user.onForm<frmInputBox>("frmInputBox", [&](frmInputBox& f, ui::UserActions& u) {
        EXPECT_EQ(f.Caption(), "Variable");
        u.setText(f.txtName, "vntItem");
        u.click(f.cmdOK);
    });
    std::string noType;
    basQuorvan::QuorvanHandle("Dim", noType);
    EXPECT_EQ(t->code("basMain"), "Public Sub Calc()\r\n    Dim vntItem\r\n    vntItem \r\nEnd Sub");
}

// Inside a Type block the member names its type all the same: a bare name
// is no Type member VBA takes.
TEST_F(NameDialog, NoDataTypeInATypeBlockIsAVariantMember) {
    start(qvtest::TestVbe().withStdModule(
        "basMain", "Private Type tItem\r\n    X As Long\r\n|\r\nEnd Type\r\n\r\nPublic Sub Calc()\r\nEnd Sub"));
    user.onForm<frmInputBox>("frmInputBox", [&](frmInputBox& f, ui::UserActions& u) {
        u.setText(f.txtName, "Tag");
        u.click(f.cmdOK);
    });
    std::string noType;
    basQuorvan::QuorvanHandle("Dim", noType);
    EXPECT_EQ(
        t->code("basMain"),
        "Private Type tItem\r\n    X As Long\r\n    Tag As Variant\r\nEnd Type\r\n\r\nPublic Sub Calc()\r\nEnd Sub");
    qvtest::expectBlocksClosed(t->code("basMain"));
    EXPECT_EQ(reported(), "");
}

// A write into a module other than the active one never takes the line of
// the active pane's caret number there: it goes after that module's
// declarations, whatever the caret line of the active pane holds.
TEST_F(NameDialog, AnotherModuleGetsTheCodeAfterItsDeclarations) {
    auto vbe = qvtest::TestVbe()
                   .withStdModule("basOther", "Option Explicit\r\n\r\nPublic Sub Keep()\r\n    Beep\r\nEnd Sub")
                   .withStdModule("basMain", "Option Explicit\r\n\r\n|\r\n");
    start(std::move(vbe));
    t->pane("basOther");  // its code pane is open
    t->pane("basMain")->Show();
    // The caret stands on blank line 3 of basMain; line 3 of basOther is a header.
    ASSERT_TRUE(basQuorvan::AddCodeLine("Private Const cintMax As Integer = 3", "cintMax", true, 0, "BASOTHER"));
    EXPECT_EQ(
        t->code("basOther"),
        "Option Explicit\r\nPrivate Const cintMax As Integer = 3\r\n\r\nPublic Sub Keep()\r\n    Beep\r\nEnd Sub");
    EXPECT_EQ(t->code("basMain"), "Option Explicit\r\n\r\n\r\n");
    // A block line found from the active pane's caret says nothing there either.
    ASSERT_TRUE(basQuorvan::AddCodeLine("Private x As Long", "", true, 3, "basOther"));
    EXPECT_EQ(
        t->code("basOther")
            .rfind("Option Explicit\r\nPrivate Const cintMax As Integer = 3\r\nPrivate x As Long\r\n\r\nPublic Sub", 0),
        0u);
    // A module without an open pane: nothing written, reported.
    EXPECT_FALSE(basQuorvan::AddCodeLine("Private y As Long", "y", false, 0, "basNone"));
    EXPECT_NE(reported().find("basQuorvan.AddCodeLine"), std::string::npos) << reported();
}

// A constant joins the project's constants only once it stands in the code:
// here the placement fails (the pane's module is not in the editor's active
// project, and the developer declines to create a module of its name there).
TEST_F(NameDialog, AFailedWriteAddsNoConstantAndIsNoSuccess) {
    auto vbe = qvtest::TestVbe()
                   .named("Alpha")
                   .withStdModule("basAlpha", "Option Explicit\r\n")
                   .withProject("Beta")
                   .withStdModule("basBeta", "Option Explicit\r\n\r\nPublic Sub Calc()\r\n    |\r\nEnd Sub");
    start(std::move(vbe));
    basQuorvan::initialize("Const", "Long");
    t->vbe()->ActiveVBProject(t->vbe()->VBProjects()->Item(1));
    user.expectMsgBox("Create module basBeta?", vb::vbCancel);
    EXPECT_FALSE(basQuorvan::VarConstCodeInsert("gclngMax", "Long", basQuorvan::kItemConstant, "9"));
    const auto& constants = basGlobal::symbolTables().gProjConstants;
    ASSERT_TRUE(constants);
    for (const auto& c : *constants) EXPECT_NE(c->Name(), "gclngMax");
    EXPECT_EQ(t->code("basBeta"), "Option Explicit\r\n\r\nPublic Sub Calc()\r\n    \r\nEnd Sub");

    // Written, it joins them.
    t->vbe()->ActiveVBProject(t->vbe()->VBProjects()->Item(2));
    EXPECT_TRUE(basQuorvan::VarConstCodeInsert("gclngMax", "Long", basQuorvan::kItemConstant, "9"));
    EXPECT_EQ(constants->Item("gclngMax")->Value(), "9");
}

}  // namespace

namespace {

// A constant's value its type cannot hold would be written as typed: the
// dialog refuses it with the constant builder's words and stays open, and a
// value that fits is written once corrected.
TEST_F(NameDialog, AValueTheTypeCannotHoldIsRefused) {
    start(qvtest::TestVbe().withStdModule("basMain", "Option Explicit\r\n\r\nPublic Sub Calc()\r\n    |\r\nEnd Sub"));
    const char* const refused[] = {"12abc", "1,5", "1.5.5", "99999999999", "$5"};
    user.onForm<frmInputBox>("frmInputBox", [&](frmInputBox& f, ui::UserActions& u) {
        u.setText(f.txtName, "gclngLimit");
        for (const char* value : refused) {
            u.setText(f.txtValue, value);
            u.click(f.cmdOK);
            EXPECT_TRUE(f.isShown()) << value;
            EXPECT_EQ(f.ActiveControl(), &f.txtValue) << value;
        }
        u.setText(f.txtValue, "&H10");
        u.click(f.cmdOK);
    });
    for (std::size_t i = 0; i < std::size(refused); ++i) user.expectMsgBox("Missing or incorrect value of Constant.");
    click("mnuhConstLong");
    EXPECT_NE(code("basMain").find("Public Const gclngLimit As Long = &H10\r\n"), std::string::npos) << code("basMain");
    qvtest::expectBlocksClosed(t->code("basMain"));
    EXPECT_EQ(reported(), "");
}

// A String constant whose value makes its line longer than VBA takes (an
// 1,100-character value gives a line of 1,134) is refused in the words the
// builders use; the dialog stays open with the value to be shortened, and
// nothing is written. A value that makes the line one of 1,023 goes in.
TEST_F(NameDialog, AConstantLongerThanALineIsRefused) {
    const std::string module = "Option Explicit\r\n\r\nPublic Sub Calc()\r\n    |\r\nEnd Sub";
    start(qvtest::TestVbe().withStdModule("basMain", module));
    const std::string before = code("basMain");
    // "Public Const cstrLong As String = """ and the closing quote: 36 characters.
    const std::string fits(1023 - 36, 'v');
    user.onForm<frmInputBox>("frmInputBox", [&](frmInputBox& f, ui::UserActions& u) {
        u.setText(f.txtName, "cstrLong");
        u.setText(f.txtValue, std::string(1100, 'v'));
        u.click(f.cmdOK);
        EXPECT_TRUE(f.isShown());
        EXPECT_EQ(f.ActiveControl(), &f.txtValue);
        EXPECT_EQ(f.txtValue.Text(), std::string(1100, 'v'));
        EXPECT_EQ(code("basMain"), before);
        u.setText(f.txtValue, fits);
        u.click(f.cmdOK);
    });
    user.expectMsgBox("VBA takes at most 1023 characters on a line; this line would hold 1136");
    click("mnuhConstString");
    const std::string line = "Public Const cstrLong As String = \"" + fits + "\"";
    EXPECT_EQ(line.size(), 1023u);
    EXPECT_NE(code("basMain").find(line + "\r\n"), std::string::npos) << code("basMain");
    qvtest::expectBlocksClosed(t->code("basMain"));
    EXPECT_EQ(reported(), "");
}

// A tab width far past the usual indents a declaration past the length of a
// line VBA takes: the refusal names the tab width, not the names, and
// nothing is written.
TEST_F(NameDialog, AnIndentPastALineNamesTheTabWidth) {
    win::registry().setValue("HKEY_CURRENT_USER\\Software\\Microsoft\\VBA\\6.0\\Common", "TabWidth",
                             win::RegValue::dword(32767));
    start(qvtest::TestVbe().withStdModule("basMain", "Option Explicit\r\n\r\nPublic Sub Calc()\r\n    |\r\nEnd Sub"));
    const std::string before = code("basMain");
    user.onForm<frmInputBox>("frmInputBox", [&](frmInputBox& f, ui::UserActions& u) {
        u.setText(f.txtName, "lngTotal");
        u.click(f.cmdOK);
        if (f.isShown()) u.click(f.cmdCancel);
    });
    user.expectMsgBox(
        "The editor's tab width, 32767, puts 32767 spaces in front of it. Please set a smaller tab "
        "width in the editor's options.");
    click("mnuhDimLong");
    EXPECT_EQ(code("basMain"), before);
    EXPECT_EQ(reported(), "");
}

// A String constant's value that reads as a number is text: written bare,
// "007" would hold "7" and "&H10" "16". A Long keeps its number.
TEST_F(NameDialog, AStringConstantThatReadsAsANumberIsText) {
    const struct {
        const char* source;
        const char* name;
        const char* value;
        const char* line;
    } cases[] = {
        {"mnuhConstString", "gcstrZip", "007", "Public Const gcstrZip As String = \"007\"\r\n"},
        {"mnuhConstString", "gcstrHex", "&H10", "Public Const gcstrHex As String = \"&H10\"\r\n"},
        {"mnuhConstString", "gcstrPrice", "1.50", "Public Const gcstrPrice As String = \"1.50\"\r\n"},
        {"mnuhConstString", "gcstrPower", "1e3", "Public Const gcstrPower As String = \"1e3\"\r\n"},
        {"mnuhConstString", "gcstrSign", "+5", "Public Const gcstrSign As String = \"+5\"\r\n"},
        {"mnuhConstLong", "gclngZip", "007", "Public Const gclngZip As Long = 007\r\n"},
    };
    start(qvtest::TestVbe().withStdModule("basMain", "Option Explicit\r\n\r\nPublic Sub Calc()\r\n    |\r\nEnd Sub"));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " " + c.value);
        declare(c.source, c.name, c.value);
        EXPECT_NE(code("basMain").find(c.line), std::string::npos) << code("basMain");
    }
    qvtest::expectBlocksClosed(t->code("basMain"));
    EXPECT_EQ(reported(), "");
}

}  // namespace
