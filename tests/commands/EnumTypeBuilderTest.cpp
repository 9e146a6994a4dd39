// The enumeration and type builders from the menu: a new Enum with prefixed
// members, a new Type with member types taken from the pop-up list, written
// into the active module or another one; members added to an existing block.
// Every module written here passes the block check.

#include <gtest/gtest.h>

#include <string>

#include "platform/win/Clipboard.h"
#include "src/base/basGlobal.h"
#include "src/commands/basQuorvan.h"
#include "src/commands/basQuorvan_enum.h"
#include "src/commands/frmEnumOrType.h"
#include "src/commands/frmItemAdd.h"
#include "src/editor/frmList.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/clsConstant.h"
#include "src/model/clsEnum.h"
#include "src/model/clsType.h"
#include "tests/commands/QuorvanFixture.h"
#include "tests/support/BlockCheck.h"
#include "tests/support/Golden.h"

using namespace quorvix;

namespace {

TEST(PrefixAdd, AddsThePrefixOnlyWhereTheNameLacksIt) {
    const struct {
        const char* name;
        const char* prefix;
        const char* result;
    } cases[] = {
        {"Colors", "cl", "clColors"},
        {"clColors", "cl", "clColors"},
        {"CLColors", "cl", "CLColors"},
        {"Colors", "", "Colors"},
        {"c", "cl", "clc"},
        {"Red = 5", "cl", "clRed = 5"},
        {"[x]Red", "[x]", "[x]Red"},
        {"Red", "[x]", "[x]Red"},
    };
    for (const auto& c : cases) EXPECT_EQ(basQuorvan::PrefixAdd(c.name, c.prefix), c.result) << c.name;
}

const char* const kEnumMain =
    "Option Explicit\r\nPrivate mlngCount As Long\r\n|\r\n\r\nPublic Sub Calc()\r\n    Dim x As Long\r\nEnd Sub";
const char* const kEnumTypes =
    "Option Explicit\r\n' Public Type tPoint is kept here.\r\nPublic Type tPoint\r\n    X As Long\r\nEnd Type\r\n\r\n"
    "Public Enum OrderState\r\n    osOpen = 0\r\nEnd Enum\r\n\r\nPublic Sub Other()\r\nEnd Sub";

class EnumTypeBuilder : public quorvantest::QuorvanTest {
protected:
    // A project of Excel's, whose references the platform describes (Excel's
    // enumerations only in part: a name found nowhere is VBA's to know).
    void startProject() {
        start(qvtest::TestVbe()
                  .hostedIn("Excel")
                  .withStdModule("basTypes", kEnumTypes, false)
                  .withStdModule("basClosed", "Option Explicit", false)
                  .withClassModule("clsShape", "Option Explicit", false)
                  .withStdModule("basMain", kEnumMain));
    }
    static std::string entries(const ui::ComboBox& list) {
        std::string all;
        for (int i = 0; i < list.ListCount(); ++i) all += (i ? "," : "") + list.List(i);
        return all;
    }
};

// A new Enum into the active module: each member prefixed after its leading
// blanks, blank lines skipped; the record joins the project's enumerations.
TEST_F(EnumTypeBuilder, NewEnumWithPrefixedMembers) {
    startProject();
    user.onForm<frmEnumOrType>("frmEnumOrType", [&](frmEnumOrType& f, ui::UserActions& u) {
        EXPECT_EQ(f.Caption(), "New enum");
        EXPECT_TRUE(f.txtPrefix.Visible());
        EXPECT_EQ(entries(f.cboModule), "<New Module>,basTypes,basClosed,basMain");
        EXPECT_EQ(f.cboModule.Text(), "basMain");
        EXPECT_TRUE(f.optAccessibility(0).Value());
        u.setText(f.txtName, "Colors");
        u.setText(f.txtPrefix, "cl");
        u.type(f.txtItems, "Red\n  Green = 5\n\n   \nclBlue");
        EXPECT_TRUE(f.isShown());  // Enter in the members box made new lines
        u.click(f.optAccessibility(1));
        u.click(f.cmdOK);
    });
    click("mnuhEnum");
    EXPECT_FALSE(ui::defaultInstance<frmEnumOrType>().isLoaded());
    const std::string code = t->code("basMain");
    EXPECT_NE(code.find("Public Enum clColors\r\n    clRed\r\n      clGreen = 5\r\n    clBlue\r\nEnd Enum"),
              std::string::npos)
        << code;
    qvtest::expectBlocksClosed(code);
    qvtest::expectGolden(code + "\r\n", "tests/golden/commands/enum_prefixed.expected.bas");
    auto& enums = basGlobal::symbolTables().gProjEnums;
    ASSERT_TRUE(enums && enums->contains("clColors"));
    EXPECT_EQ(enums->Item("clColors")->Module(), "basMain");
    EXPECT_FALSE(enums->Item("clColors")->IsPrivate());
    EXPECT_EQ(reported(), "");
}

// A new Type into another module than the active one, its member types
// chosen in the pop-up list under the caret.
TEST_F(EnumTypeBuilder, NewTypeIntoAnotherModuleWithTypesFromThePopUp) {
    startProject();
    t->pane("basTypes");
    t->pane("basMain")->Show();
    int popUps = 0;
    auto pick = [&](const char* type) {
        user.onForm<frmList>("frmList", [&, type](frmList& l, ui::UserActions& u) {
            ++popUps;
            EXPECT_GT(l.lstList.ListCount(), 9);  // every data type, not the simple ones only
            u.choose(l.lstList, type);
            u.pressKey(l.lstList, "Enter");
        });
    };
    user.onForm<frmEnumOrType>("frmEnumOrType", [&](frmEnumOrType& f, ui::UserActions& u) {
        EXPECT_EQ(f.Caption(), "New User-Defined Data Type");
        EXPECT_FALSE(f.txtPrefix.Visible());
        u.choose(f.cboModule, "basTypes");
        u.click(f.optAccessibility(1));
        u.setText(f.txtName, "tLine");
        pick("tPoint");
        u.type(f.txtItems, "Start As ");
        pick("Double");
        u.type(f.txtItems, "\nLength As ");
        u.type(f.txtItems, "\nAlias ");  // "as" ending a word: no list
        EXPECT_EQ(popUps, 2);
        pick("String");
        u.type(f.txtItems, "As ");
        u.click(f.cmdOK);
    });
    click("mnuhType");
    EXPECT_EQ(popUps, 3);
    const std::string code = t->code("basTypes");
    EXPECT_NE(code.find("Public Type tLine\r\n    Start As tPoint\r\n    Length As Double\r\n    Alias As String\r\n"
                        "End Type"),
              std::string::npos)
        << code;
    qvtest::expectBlocksClosed(code);
    EXPECT_EQ(t->code("basMain"), std::string(kEnumMain).replace(std::string(kEnumMain).find('|'), 1, ""));
    EXPECT_TRUE(basGlobal::symbolTables().gProjTypes->contains("tLine"));
    EXPECT_EQ(reported(), "");
}

// In a class module a Type can only be Private; an Enum may be anything.
TEST_F(EnumTypeBuilder, ATypeInAClassModuleIsPrivate) {
    startProject();
    t->pane("clsShape")->Show();
    for (const char* source : {"mnuhType", "mnuhEnum"}) {
        SCOPED_TRACE(source);
        const bool isType = std::string(source) == "mnuhType";
        user.onForm<frmEnumOrType>("frmEnumOrType", [&](frmEnumOrType& f, ui::UserActions& u) {
            EXPECT_EQ(f.cboModule.Text(), "clsShape");
            EXPECT_EQ(f.optAccessibility(0).Enabled(), !isType);
            EXPECT_EQ(f.optAccessibility(1).Enabled(), !isType);
            EXPECT_EQ(f.optAccessibility(2).Value(), isType);
            u.choose(f.cboModule, "basTypes");  // a standard module opens them again
            EXPECT_TRUE(f.optAccessibility(0).Enabled());
            EXPECT_TRUE(f.optAccessibility(1).Enabled());
            u.click(f.cmdCancel);
        });
        click(source);
    }
    EXPECT_EQ(reported(), "");
}

// The dialogs are modeless: the project may be closed while one is open. What
// then needs it is reported, and nothing is written.
TEST_F(EnumTypeBuilder, AProjectClosedUnderTheTypeDialogIsReported) {
    startProject();
    user.onForm<frmEnumOrType>("frmEnumOrType", [&](frmEnumOrType& f, ui::UserActions& u) {
        t->vbe()->VBProjects()->Remove(t->project());
        u.choose(f.cboModule, "basTypes");
        u.click(f.cmdCancel);
    });
    click("mnuhType");
    EXPECT_EQ(reported(), "91: Object variable or With block variable not set | frmEnumOrType.cboModule_Click\n");
}

TEST_F(EnumTypeBuilder, AProjectClosedUnderTheItemDialogIsReported) {
    startProject();
    t->pane("basTypes");
    t->pane("basMain")->Show();
    user.onForm<frmItemAdd>("frmItemAdd", [&](frmItemAdd& f, ui::UserActions& u) {
        t->vbe()->VBProjects()->Remove(t->project());
        u.choose(f.cboList, "OrderState");
        u.setText(f.txtName, "osShipped = 1");
        u.click(f.cmdOK);
        if (f.isShown()) u.click(f.cmdCancel);
    });
    click("mnuhEnumItem");
    EXPECT_EQ(reported(), "91: Object variable or With block variable not set | basQuorvan.EnumItemAdd\n");
}

// An Enum whose only line is blank (the user's own, as the builder no longer
// writes one): with the caret on that line the first member added takes its
// place (the block found from the caret is preselected), and the clipboard
// stays as it was outside a procedure.
TEST_F(EnumTypeBuilder, TheFirstMemberTakesTheBlankLineAtTheCaret) {
    start(qvtest::TestVbe().withStdModule(
        "basMain",
        "Option Explicit\r\nPrivate mlngCount As Long\r\nEnum eSize\r\n    |\r\nEnd Enum\r\n\r\nPublic Sub "
        "Calc()\r\n    Dim x As Long\r\nEnd Sub"));
    vb::Clipboard().SetText("before");
    user.onForm<frmItemAdd>("frmItemAdd", [&](frmItemAdd& f, ui::UserActions& u) {
        EXPECT_EQ(f.cboList.Text(), "eSize");
        u.setText(f.txtName, "eSmall");
        u.click(f.cmdOK);
    });
    click("mnuhEnumItem");
    const std::string code = t->code("basMain");
    EXPECT_NE(code.find("Enum eSize\r\n    eSmall\r\nEnd Enum\r\n"), std::string::npos) << code;
    qvtest::expectBlocksClosed(code);
    EXPECT_EQ(vb::Clipboard().GetText(), "before");
    EXPECT_EQ(reported(), "");
}

// The members box holds each member as it is written: an Enum member is a
// name with an optional "= value", a Type member a name (with bounds) and
// "As type". What VBA would refuse in the block (no identifier, a reserved
// word, the other kind's form, a name twice, no member at all) is refused
// with a message; the dialog stays open with what was typed and the line at
// fault selected. Then a block that VBA takes is written.
TEST_F(EnumTypeBuilder, MembersVbaWouldRefuseKeepTheDialogOpen) {
    const struct {
        const char* source;
        const char* prefix;
        const char* items;
        const char* message;
        const char* selected;
    } refused[] = {
        {"mnuhEnum", "", "Red\r\na b", "\"a b\": An Enum member is a name, or a name followed by \"= value\".", "a b"},
        {"mnuhEnum", "", "1x", "\"1x\": Name is invalid.", "1x"},
        {"mnuhEnum", "", "Red\r\n  x As Long", "\"x As Long\": An Enum member is a name", "  x As Long"},
        {"mnuhEnum", "", "Next", "\"Next\": Name coincides with VB keyword.", "Next"},
        {"mnuhEnum", "", "x =", "\"x =\": An Enum member is a name", "x ="},
        {"mnuhEnum", "", "Red\r\nGreen\r\nred = 2", "\"red\": Name is already used.", "red = 2"},
        {"mnuhEnum", "cl", "Red\r\nclRed", "\"clRed\": Name is already used.", "clRed"},
        {"mnuhEnum", "", "", "An Enum needs at least one member", ""},
        {"mnuhEnum", "", "   \r\n' a comment only", "An Enum needs at least one member", ""},
        {"mnuhEnum", "", "a'b", "\"a'b\": Name is invalid.", "a'b"},
        {"mnuhEnum", "", "Red\r\nmlngCount", "Name mlngCount is already declared in module basMain.", "mlngCount"},
        {"mnuhEnum", "", "CALC = 2", "Name CALC is already declared in module basMain.", "CALC = 2"},
        {"mnuhEnum", "", "Red\r\nOne = 99999999999",
         "\"One = 99999999999\": 99999999999 is no Long: an Enum member's value is a whole number from -2147483648 "
         "to 2147483647.",
         "One = 99999999999"},
        {"mnuhEnum", "", "One = -2147483649", "\"One = -2147483649\": -2147483649 is no Long", "One = -2147483649"},
        {"mnuhEnum", "", "One = &H1FFFFFFFF", "\"One = &H1FFFFFFFF\": &H1FFFFFFFF is no Long", "One = &H1FFFFFFFF"},
        {"mnuhEnum", "", "One = One",
         "\"One = One\": One cannot be its own value: VBA takes no member whose value names the member itself.",
         "One = One"},
        {"mnuhEnum", "", "Zero\r\nOne = (one + 1) ' next", "\"One = (one + 1) ' next\": One cannot be its own value",
         "One = (one + 1) ' next"},
        {"mnuhEnum", "cl", "Red = clRed", "\"clRed = clRed\": clRed cannot be its own value", "Red = clRed"},
        {"mnuhEnum", "", "One = mlngCount",
         "\"One = mlngCount\": \"mlngCount\" is no constant the module sees: an Enum member's value is a whole number "
         "or a constant.",
         "One = mlngCount"},
        {"mnuhEnum", "", "A = 1\r\nB = C\r\nC = B", "\"B = C\": the value of B comes back to B", "B = C"},
        // VBA works a value out as it compiles: a member without one is one
        // more than the member above, and Longs multiplied stay a Long.
        {"mnuhEnum", "", "sA = 2147483647\r\nsB",
         "\"sB\": 2147483648 (one more than the member above) is no Long: an Enum member's value is a whole number "
         "from -2147483648 to 2147483647.",
         "sB"},
        {"mnuhEnum", "", "sA = &H7FFFFFFF ' the last\r\n' none here\r\nsB", "\"sB\": 2147483648 (one more", "sB"},
        {"mnuhEnum", "", "sA = 65536 * 65536", "\"sA = 65536 * 65536\": 65536 * 65536 is no Long",
         "sA = 65536 * 65536"},
        {"mnuhEnum", "", "sA = 2147483646\r\nsB\r\nsC = (sB + 1) * 2", "\"sC = (sB + 1) * 2\": (sB + 1) * 2 is no Long",
         "sC = (sB + 1) * 2"},
        {"mnuhEnum", "", "sA = sB - 1\r\nsB = -2147483648", "\"sA = sB - 1\": sB - 1 is no Long", "sA = sB - 1"},
        {"mnuhEnum", "", "sA = 4294967296 / 2", "\"sA = 4294967296 / 2\": 4294967296 / 2 is no Long",
         "sA = 4294967296 / 2"},
        {"mnuhEnum", "", "sA = 7 \\ 0", "\"sA = 7 \\ 0\": 7 \\ 0 divides by zero", "sA = 7 \\ 0"},
        // A value is a constant expression VBA reads: no bracket left open,
        // no operator without its operand, no string, no function call.
        {"mnuhEnum", "", "One\r\nTwo = (1", "\"Two = (1\": (1 is no value VBA reads for an Enum member", "Two = (1"},
        {"mnuhEnum", "", "Two = 1 +", "\"Two = 1 +\": 1 + is no value VBA reads", "Two = 1 +"},
        {"mnuhEnum", "", "Two = 1 =", "\"Two = 1 =\": 1 = is no value VBA reads", "Two = 1 ="},
        {"mnuhEnum", "", "A = \"x\"", "\"A = \"x\"\": \"x\" is no value VBA reads", "A = \"x\""},
        {"mnuhEnum", "", "A = CLng(5)", "\"A = CLng(5)\": CLng(5) is no value VBA reads", "A = CLng(5)"},
        {"mnuhEnum", "", "A = Len(\"x\")", "\"A = Len(\"x\")\": Len(\"x\") is no value VBA reads", "A = Len(\"x\")"},
        // Two Integers multiplied are an Integer, which overflows past 32767.
        {"mnuhEnum", "", "A = 200 * 200",
         "\"A = 200 * 200\": 200 * 200 overflows: VBA holds a whole number from -32768 to 32767 as an Integer (and "
         "so a constant declared without a type from one), and works out + - * \\ Mod of two Integers as an Integer, "
         "which overflows past 32767. A & after a number makes it a Long: 200& * 200.",
         "A = 200 * 200"},
        {"mnuhType", "", "Z As Nonsense Type", "\"Z As Nonsense Type\": \"Nonsense Type\" is not a type name.",
         "Z As Nonsense Type"},
        {"mnuhType", "", "S As String * 0", "\"S As String * 0\": \"0\" is not the length of a String.",
         "S As String * 0"},
        {"mnuhType", "", "n As Long * 5", "\"n As Long * 5\": \"Long * 5\": only a String takes a length.",
         "n As Long * 5"},
        {"mnuhType", "", "a(mlngCount) As Long",
         "\"a(mlngCount) As Long\": \"mlngCount\" in the array dimensions is no constant", "a(mlngCount) As Long"},
        {"mnuhType", "", "x = 5", "\"x = 5\": A Type member is a name followed by \"As\" and a type", "x = 5"},
        {"mnuhType", "", "a(200 * 200) As Long", "\"a(200 * 200) As Long\": \"200 * 200\" overflows: VBA holds",
         "a(200 * 200) As Long"},
        {"mnuhType", "", "Count As Long\r\nx", "\"x\": A Type member is a name followed by", "x"},
        {"mnuhType", "", "a b", "\"a b\": A Type member", "a b"},
        {"mnuhType", "", "1x As Long", "\"1x As Long\": Name is invalid.", "1x As Long"},
        // A type's name names no member ("Loop As Long" VBA takes: asked about).
        {"mnuhType", "", "Long As Long", "\"Long As Long\": Name coincides with VB keyword.", "Long As Long"},
        {"mnuhType", "", "Days(1 To 7 As Long", "\"Days(1 To 7 As Long\": A Type member", "Days(1 To 7 As Long"},
        {"mnuhType", "", "x As", "\"x As\": A Type member", "x As"},
        {"mnuhType", "", "x As Long\r\nX As Double", "\"X\": Name is already used.", "X As Double"},
        {"mnuhType", "", "", "A Type needs at least one member", ""},
    };
    startProject();
    for (const char* source : {"mnuhEnum", "mnuhType"}) {
        const std::string before = t->code("basMain");
        user.onForm<frmEnumOrType>("frmEnumOrType", [&](frmEnumOrType& f, ui::UserActions& u) {
            u.setText(f.txtName, std::string(source) == "mnuhEnum" ? "Shape" : "tShape");
            for (const auto& c : refused) {
                if (std::string(c.source) != source) continue;
                SCOPED_TRACE(c.items);
                if (f.txtPrefix.Visible()) u.setText(f.txtPrefix, c.prefix);
                f.txtItems.Text(c.items);  // set, not typed: no type list pops up
                u.click(f.cmdOK);
                EXPECT_TRUE(f.isShown());
                EXPECT_EQ(f.txtItems.Text(), c.items);
                EXPECT_EQ(f.ActiveControl(), &f.txtItems);
                EXPECT_EQ(f.txtItems.SelText(), c.selected);
                EXPECT_EQ(t->code("basMain"), before);
            }
            if (f.txtPrefix.Visible()) u.setText(f.txtPrefix, "");
            f.txtItems.Text(std::string(source) == "mnuhEnum"
                                ? "Red\r\nGreen = 5 ' five\r\n' a comment\r\nBlue=7\r\n"
                                  "Most = 2147483647\r\nLeast = -2147483648\r\n"
                                  "Opened = osOpen\r\nNext_ = Later + 1\r\nLater = Blue\r\n"
                                  "Half = 4294967296 / 2 - 1\r\nFlags = &HFFFF\r\n"
                                  "AfterFlags\r\nBelowMost = 2147483646\r\nTop"
                                : "Days(1 To 7) As String\r\nCount As Long ' how many\r\n"
                                  "mlngCount As String * 10");
            u.click(f.cmdOK);
        });
        for (const auto& c : refused)
            if (std::string(c.source) == source) user.expectMsgBox(c.message);
        click(source);
        EXPECT_FALSE(ui::defaultInstance<frmEnumOrType>().isLoaded()) << source;
        t->pane("basMain")->SetSelection(3, 1, 3, 1);
    }
    const std::string code = t->code("basMain");
    EXPECT_NE(code.find("Enum Shape\r\n    Red\r\n    Green = 5 ' five\r\n    ' a comment\r\n    Blue=7\r\n    Most = "
                        "2147483647\r\n    Least = -2147483648\r\n    Opened = osOpen\r\n    Next_ = Later + 1\r\n    "
                        "Later = Blue\r\n    Half = 4294967296 / 2 - 1\r\n    Flags = &HFFFF\r\n    AfterFlags\r\n    "
                        "BelowMost = 2147483646\r\n    Top\r\nEnd Enum"),
              std::string::npos)
        << code;
    // A Type's members are its own: one may be named as a module variable.
    EXPECT_NE(code.find("Type tShape\r\n    Days(1 To 7) As String\r\n    Count As Long ' how many\r\n    mlngCount As "
                        "String * 10\r\nEnd Type"),
              std::string::npos)
        << code;
    qvtest::expectBlocksClosed(code);
    EXPECT_EQ(reported(), "");
}

// The block's own name as it is written (prefix and name): a name VBA
// refuses is refused outright, not offered to be kept.
TEST_F(EnumTypeBuilder, ABlockNameVbaRefusesIsNotOfferedToBeKept) {
    startProject();
    const std::string before = t->code("basMain");
    user.onForm<frmEnumOrType>("frmEnumOrType", [&](frmEnumOrType& f, ui::UserActions& u) {
        for (const char* name : {"1Shape", "Select", "Sha pe"}) {
            u.setText(f.txtName, name);
            f.txtItems.Text("Red");
            u.click(f.cmdOK);
            EXPECT_TRUE(f.isShown()) << name;
            EXPECT_EQ(f.ActiveControl(), &f.txtName) << name;
        }
        u.click(f.cmdCancel);
    });
    user.expectMsgBox("\"1Shape\": Name is invalid.");
    user.expectMsgBox("\"Select\": Name coincides with VB keyword.");
    user.expectMsgBox("\"Sha pe\": Name is invalid.");
    click("mnuhEnum");
    EXPECT_EQ(t->code("basMain"), before);
    EXPECT_EQ(reported(), "");
}

// The name checked for use is the block's name as it is written: a name
// that begins with the prefix takes no second one ("OrderState" with prefix
// "Order" is the project's OrderState, not "OrderOrderState").
TEST_F(EnumTypeBuilder, TheUsedNameCheckTakesTheBlockNameAsWritten) {
    startProject();
    const std::string before = t->code("basMain");
    user.onForm<frmEnumOrType>("frmEnumOrType", [&](frmEnumOrType& f, ui::UserActions& u) {
        u.setText(f.txtName, "OrderState");
        u.setText(f.txtPrefix, "Order");
        f.txtItems.Text("Shipped");
        u.click(f.cmdOK);
        EXPECT_TRUE(f.isShown());
        EXPECT_EQ(f.ActiveControl(), &f.txtName);
        u.click(f.cmdCancel);
    });
    user.expectMsgBox("Name is already used.", vb::vbNo);
    click("mnuhEnum");
    EXPECT_EQ(t->code("basMain"), before);
    EXPECT_EQ(reported(), "");
}

// A block's name is a name of the level of the module it goes into: one that
// module declares (a variable, a procedure, an Enum's member) is refused
// outright, the dialog open with what was typed; the name of another
// module's member is no matter of this one.
TEST_F(EnumTypeBuilder, ABlockNameItsModuleDeclaresIsRefused) {
    const struct {
        const char* source;
        const char* module;
        const char* name;
        const char* declaredIn;  // "" when written
    } cases[] = {
        {"mnuhEnum", "basMain", "mlngCount", "basMain"}, {"mnuhType", "basMain", "Calc", "basMain"},
        {"mnuhEnum", "basTypes", "OSOPEN", "basTypes"},  {"mnuhType", "basTypes", "Other", "basTypes"},
        {"mnuhEnum", "basMain", "osOpen", ""},
    };
    startProject();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = t->code(c.module);
        const bool refused = *c.declaredIn != '\0';
        user.onForm<frmEnumOrType>("frmEnumOrType", [&](frmEnumOrType& f, ui::UserActions& u) {
            u.choose(f.cboModule, c.module);
            u.setText(f.txtName, c.name);
            f.txtItems.Text(std::string(c.source) == "mnuhEnum" ? "Small" : "Size As Long");
            u.click(f.cmdOK);
            EXPECT_EQ(f.isShown(), refused);
            if (!refused) return;
            EXPECT_EQ(f.txtName.Text(), c.name);
            EXPECT_EQ(f.ActiveControl(), &f.txtName);
            u.click(f.cmdCancel);
        });
        if (refused)
            user.expectMsgBox(std::string("Name ") + c.name + " is already declared in module " + c.declaredIn + ".");
        click(c.source);
        EXPECT_EQ(user.pending(), 0u);
        if (refused) {
            EXPECT_EQ(t->code(c.module), before);
        }
        qvtest::expectBlocksClosed(t->code(c.module));
    }
    EXPECT_NE(t->code("basMain").find("Enum osOpen\r\n    Small\r\nEnd Enum"), std::string::npos);
    EXPECT_EQ(reported(), "");
}

// "Add Item": the name box holds the whole member. A member VBA would refuse
// in the block is refused with a message and the dialog keeps the text (a
// Type member's type and String length checked as the Variable Builder
// checks them); a member of a name the block holds already is refused ("Item
// exist."), also with a value after it and in a Type, whose members the
// tables do not know; an Enum's member of a name its module declares (a
// procedure, a Type) is refused as VBA finds it ambiguous.
TEST_F(EnumTypeBuilder, AddItemRefusesWhatVbaWouldRefuse) {
    const struct {
        const char* source;
        const char* block;
        const char* text;
        const char* message;
    } refused[] = {
        {"mnuhEnumItem", "OrderState", "a b", "\"a b\": An Enum member is a name"},
        {"mnuhEnumItem", "OrderState", "1x", "\"1x\": Name is invalid."},
        {"mnuhEnumItem", "OrderState", "x As Long", "\"x As Long\": An Enum member is a name"},
        {"mnuhEnumItem", "OrderState", "Next", "\"Next\": Name coincides with VB keyword."},
        {"mnuhEnumItem", "OrderState", "osopen = 3", "Item exist."},
        {"mnuhEnumItem", "OrderState", "osOpen=3", "Item exist."},
        {"mnuhEnumItem", "OrderState", "a'b", "\"a'b\": Name is invalid."},
        {"mnuhEnumItem", "OrderState", "other = 2", "Name other is already declared in module basTypes."},
        {"mnuhEnumItem", "OrderState", "tPoint", "Name tPoint is already declared in module basTypes."},
        {"mnuhEnumItem", "OrderState", "osNew = 99999999999", "\"osNew = 99999999999\": 99999999999 is no Long"},
        {"mnuhEnumItem", "OrderState", "osNew = osNew", "\"osNew = osNew\": osNew cannot be its own value"},
        {"mnuhEnumItem", "OrderState", "osNew = Other", "\"osNew = Other\": \"Other\" is no constant"},
        {"mnuhTypeItem", "tPoint", "Z As Nonsense Type", "\"Z As Nonsense Type\": \"Nonsense Type\" is not a type"},
        {"mnuhTypeItem", "tPoint", "S As String * 0", "\"S As String * 0\": \"0\" is not the length of a String."},
        {"mnuhTypeItem", "tPoint", "x = 5", "\"x = 5\": A Type member is a name"},
        {"mnuhTypeItem", "tPoint", "Y", "\"Y\": A Type member is a name"},
        {"mnuhTypeItem", "tPoint", "String As Long", "\"String As Long\": Name coincides with VB keyword."},
        {"mnuhTypeItem", "tPoint", "x As Double", "Item exist."},
    };
    startProject();
    t->pane("basTypes");
    t->pane("basMain")->Show();
    const std::string before = t->code("basTypes");
    for (const char* source : {"mnuhEnumItem", "mnuhTypeItem"}) {
        user.onForm<frmItemAdd>("frmItemAdd", [&](frmItemAdd& f, ui::UserActions& u) {
            for (const auto& c : refused) {
                if (std::string(c.source) != source) continue;
                SCOPED_TRACE(c.text);
                u.choose(f.cboList, c.block);
                u.setText(f.txtName, c.text);
                u.click(f.cmdNext);
                EXPECT_TRUE(f.isShown());
                EXPECT_EQ(f.txtName.Text(), c.text);
                EXPECT_EQ(t->code("basTypes"), before);
            }
            u.click(f.cmdCancel);
        });
        for (const auto& c : refused)
            if (std::string(c.source) == source) user.expectMsgBox(c.message);
        click(source);
    }
    EXPECT_EQ(t->code("basTypes"), before);
    EXPECT_EQ(reported(), "");
}

// "Add Item" works the new member's value out where it goes, as VBA does:
// after a member of the largest Long a member without a value would be past
// a Long, and so would a value that overflows as VBA multiplies; refused in
// words, the dialog open with the text and the module as it was. A member
// below one value lower takes the largest Long, and the next is refused.
TEST_F(EnumTypeBuilder, AddItemWorksTheValueOutWhereTheMemberGoes) {
    start(qvtest::TestVbe()
              .withStdModule("basBig",
                             "Option Explicit\r\nPublic Enum Big\r\n    bA = 2147483647\r\nEnd Enum\r\n\r\n"
                             "Public Sub Other()\r\nEnd Sub",
                             false)
              .withStdModule("basMain", kEnumMain));
    t->pane("basBig");
    t->pane("basMain")->Show();
    const struct {
        const char* text;
        const char* message;  // "" when written
    } rows[] = {
        {"bB", "\"bB\": 2147483648 (one more than the member above) is no Long"},
        {"bB = 65536 * 65536", "\"bB = 65536 * 65536\": 65536 * 65536 is no Long"},
        {"bB = bA + 1", "\"bB = bA + 1\": bA + 1 is no Long"},
        {"bB = bA - 1", ""},
        {"bC", ""},
        {"bD", "\"bD\": 2147483648 (one more than the member above) is no Long"},
    };
    user.onForm<frmItemAdd>("frmItemAdd", [&](frmItemAdd& f, ui::UserActions& u) {
        u.choose(f.cboList, "Big");
        for (const auto& row : rows) {
            SCOPED_TRACE(row.text);
            const std::string before = t->code("basBig");
            u.setText(f.txtName, row.text);
            u.click(f.cmdNext);
            EXPECT_TRUE(f.isShown());
            if (*row.message) {
                EXPECT_EQ(f.txtName.Text(), row.text);
                EXPECT_EQ(t->code("basBig"), before);
            } else {
                EXPECT_EQ(f.txtName.Text(), "");
            }
        }
        u.click(f.cmdCancel);
    });
    for (const auto& row : rows)
        if (*row.message) user.expectMsgBox(row.message);
    click("mnuhEnumItem");
    EXPECT_NE(t->code("basBig").find("Enum Big\r\n    bA = 2147483647\r\n    bB = bA - 1\r\n    bC\r\nEnd Enum"),
              std::string::npos)
        << t->code("basBig");
    qvtest::expectBlocksClosed(t->code("basBig"));
    EXPECT_EQ(reported(), "");
}

// A description the module's code page cannot hold is refused in words as
// every builder refuses it: the dialog stays open with what was typed.
TEST_F(EnumTypeBuilder, AddItemKeepsADescriptionItRefuses) {
    startProject();
    t->pane("basTypes");
    t->pane("basMain")->Show();
    const std::string before = t->code("basTypes");
    user.onForm<frmItemAdd>("frmItemAdd", [&](frmItemAdd& f, ui::UserActions& u) {
        u.choose(f.cboList, "OrderState");
        u.setText(f.txtName, "osShipped");
        u.setText(f.txtDescription, "sent \xE2\x9C\x88 by air");
        u.click(f.cmdOK);
        EXPECT_TRUE(f.isShown());
        EXPECT_EQ(f.txtName.Text(), "osShipped");
        EXPECT_EQ(f.txtDescription.Text(), "sent \xE2\x9C\x88 by air");
        u.click(f.cmdCancel);
    });
    user.expectMsgBox("The character \"\xE2\x9C\x88\" (U+2708) cannot be written into a module");
    click("mnuhEnumItem");
    EXPECT_EQ(t->code("basTypes"), before);
    EXPECT_EQ(reported(), "");
}

// A block that cannot be written (its module has no code window open) leaves
// no name behind in the project's tables, and the dialog open with what was
// typed and the reason reported.
TEST_F(EnumTypeBuilder, AFailedWriteAddsNoRecord) {
    startProject();
    user.onForm<frmEnumOrType>("frmEnumOrType", [&](frmEnumOrType& f, ui::UserActions& u) {
        u.setText(f.txtName, "Sizes");
        u.choose(f.cboModule, "basClosed");
        u.type(f.txtItems, "szSmall");
        u.click(f.cmdOK);
        EXPECT_TRUE(f.isShown());
        EXPECT_EQ(f.txtName.Text(), "Sizes");
        EXPECT_EQ(f.txtItems.Text(), "szSmall");
        u.click(f.cmdCancel);
    });
    click("mnuhEnum");
    EXPECT_NE(reported().find("No code window of the module basClosed is open. | basQuorvan.AddCodeLine"),
              std::string::npos)
        << reported();
    EXPECT_EQ(t->code("basClosed"), "Option Explicit");
    auto& enums = basGlobal::symbolTables().gProjEnums;
    EXPECT_FALSE(enums && enums->contains("Sizes"));
}

// A module name typed into the module box is not looked up keystroke by
// keystroke; a module name typed in another letter case is the module.
TEST_F(EnumTypeBuilder, TheModuleIsResolvedWhenChosenOrAtOK) {
    startProject();
    t->pane("basTypes");
    t->pane("basMain")->Show();
    user.onForm<frmEnumOrType>("frmEnumOrType", [&](frmEnumOrType& f, ui::UserActions& u) {
        u.setText(f.txtName, "Sizes");
        u.type(f.txtItems, "szSmall");
        u.setText(f.cboModule, "");
        u.type(f.cboModule, "BASTYPES");
        EXPECT_EQ(reported(), "");
        u.click(f.cmdOK);
    });
    click("mnuhEnum");
    EXPECT_FALSE(ui::defaultInstance<frmEnumOrType>().isLoaded());
    EXPECT_NE(t->code("basTypes").find("Enum Sizes\r\n    szSmall\r\nEnd Enum"), std::string::npos)
        << t->code("basTypes");
    auto& enums = basGlobal::symbolTables().gProjEnums;
    ASSERT_TRUE(enums && enums->contains("Sizes"));
    EXPECT_EQ(enums->Item("Sizes")->Module(), "basTypes");
    EXPECT_EQ(reported(), "");
}

// "<New Module>" is a module to be made, as in the other builders: its name
// is asked for (Cancel keeps the dialog open), held to the editor's rule for
// a module's name, and the block is written into the new module. A name that
// is no module of the project is made after a question; no name at all is
// refused.
TEST_F(EnumTypeBuilder, ANewModuleIsMadeForTheBlock) {
    startProject();
    const std::string before = t->code("basMain");
    user.onForm<frmEnumOrType>("frmEnumOrType", [&](frmEnumOrType& f, ui::UserActions& u) {
        u.setText(f.txtName, "Sizes");
        u.type(f.txtItems, "szSmall");
        u.setText(f.cboModule, "");
        u.click(f.cmdOK);  // no module named
        EXPECT_TRUE(f.isShown());
        u.setText(f.cboModule, "basExtra");
        u.click(f.cmdOK);  // Cancel to "Create module basExtra?"
        EXPECT_TRUE(f.isShown());
        u.choose(f.cboModule, "<New Module>");
        u.click(f.cmdOK);  // Cancel to the name
        EXPECT_TRUE(f.isShown());
        u.click(f.cmdOK);  // a name the editor refuses
        EXPECT_TRUE(f.isShown());
        u.click(f.cmdOK);  // a module of the project has it already
        EXPECT_TRUE(f.isShown());
        EXPECT_EQ(f.txtItems.Text(), "szSmall");
        EXPECT_EQ(t->project()->VBComponents()->Count(), 4);
        u.click(f.cmdOK);
    });
    user.expectMsgBox("Choose a module of the project to write into.");
    user.expectMsgBox("Create module basExtra?", vb::vbCancel);
    user.expectInputBoxCancel("Name of Module");
    user.expectInputBox("1bad", "Name of Module");
    user.expectMsgBox("The editor does not take \"1bad\" as the name of a module: nothing was written.");
    user.expectInputBox("BASTYPES", "Name of Module");
    user.expectMsgBox("Name is already used.");
    user.expectInputBox("basSizes", "Name of Module");
    click("mnuhEnum");
    EXPECT_FALSE(ui::defaultInstance<frmEnumOrType>().isLoaded());
    EXPECT_EQ(t->code("basMain"), before);
    const std::string code = t->code("basSizes");
    EXPECT_NE(code.find("Enum Sizes\r\n    szSmall\r\nEnd Enum"), std::string::npos) << code;
    qvtest::expectBlocksClosed(code);
    auto& enums = basGlobal::symbolTables().gProjEnums;
    ASSERT_TRUE(enums && enums->contains("Sizes"));
    EXPECT_EQ(enums->Item("Sizes")->Module(), "basSizes");

    // A name typed that is no module yet: made once the user agrees.
    user.onForm<frmEnumOrType>("frmEnumOrType", [&](frmEnumOrType& f, ui::UserActions& u) {
        u.setText(f.txtName, "tSpan");
        f.txtItems.Text("First As Long");
        u.setText(f.cboModule, "basSpans");
        u.click(f.cmdOK);
    });
    user.expectMsgBox("Create module basSpans?", vb::vbOK);
    click("mnuhType");
    EXPECT_NE(t->code("basSpans").find("Type tSpan\r\n    First As Long\r\nEnd Type"), std::string::npos)
        << t->code("basSpans");
    qvtest::expectBlocksClosed(t->code("basSpans"));
    EXPECT_EQ(reported(), "");
}

// A Type whose class module is typed, not chosen, is still held to the
// class module's rule at OK: Private.
TEST_F(EnumTypeBuilder, ATypedClassModuleMakesATypePrivateAtOK) {
    startProject();
    t->pane("clsShape");
    t->pane("basMain")->Show();
    user.onForm<frmEnumOrType>("frmEnumOrType", [&](frmEnumOrType& f, ui::UserActions& u) {
        u.setText(f.txtName, "tSpot");
        f.txtItems.Text("X As Long");  // set, not typed: no type list pops up
        u.click(f.optAccessibility(1));
        u.setText(f.cboModule, "clsShape");
        u.click(f.cmdOK);
    });
    click("mnuhType");
    EXPECT_NE(t->code("clsShape").find("Private Type tSpot\r\n    X As Long\r\nEnd Type"), std::string::npos)
        << t->code("clsShape");
    EXPECT_EQ(reported(), "");
}

// Members added to existing blocks of another module, with OK && New; the
// project enumeration learns its new constant; a member already there is
// refused.
TEST_F(EnumTypeBuilder, MembersJoinExistingBlocksOfAnotherModule) {
    startProject();
    t->pane("basTypes");
    t->pane("basMain")->Show();
    user.onForm<frmItemAdd>("frmItemAdd", [&](frmItemAdd& f, ui::UserActions& u) {
        EXPECT_EQ(f.Caption(), "Add Item to User-Defined Data Type");
        EXPECT_EQ(f.lblList.Caption(), "&List of Types");
        u.click(f.cmdOK);  // no block chosen
        u.choose(f.cboList, "tPoint");
        u.setText(f.txtName, "Y As Long");
        u.click(f.cmdNext);
        EXPECT_TRUE(f.isShown());
        EXPECT_EQ(f.txtName.Text(), "");
        u.setText(f.txtName, "Z As Long");
        u.setText(f.txtDescription, "depth");
        u.click(f.cmdOK);
    });
    user.expectMsgBox("Choose Object Name.");
    click("mnuhTypeItem");
    EXPECT_FALSE(ui::defaultInstance<frmItemAdd>().isLoaded());

    user.onForm<frmItemAdd>("frmItemAdd", [&](frmItemAdd& f, ui::UserActions& u) {
        EXPECT_EQ(f.Caption(), "Add const to enum");
        u.choose(f.cboList, "OrderState");
        u.setText(f.txtName, "osShipped = 1");
        u.click(f.cmdNext);
        u.setText(f.txtName, "osClosed");
        u.click(f.cmdNext);
        u.setText(f.txtName, "osClosed");
        u.click(f.cmdOK);  // the same member: refused, the dialog stays
        EXPECT_TRUE(f.isShown());
        u.click(f.cmdCancel);
    });
    user.expectMsgBox("Item exist.");
    click("mnuhEnumItem");

    const std::string code = t->code("basTypes");
    qvtest::expectBlocksClosed(code);
    qvtest::expectGolden(code + "\r\n", "tests/golden/commands/items_added.expected.bas");
    const auto& enums = basGlobal::symbolTables().gProjEnums;
    ASSERT_TRUE(enums->Item("OrderState")->Items().contains("OrderState.osShipped"));
    ASSERT_TRUE(enums->Item("OrderState")->Items().contains("OrderState.osClosed"));
    EXPECT_EQ(enums->Item("OrderState")->Items().Item("OrderState.osShipped")->Type_(), "Long");
    EXPECT_EQ(reported(), "");
}

}  // namespace
