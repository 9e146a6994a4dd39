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
    void startProject() {
        start(qvtest::TestVbe()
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

// An Enum without members holds one blank member line; with the caret on it
// the first member added takes its place (the block found from the caret
// is preselected), and the clipboard stays as it was outside a procedure.
TEST_F(EnumTypeBuilder, TheFirstMemberTakesTheBlankLineAtTheCaret) {
    startProject();
    vb::Clipboard().SetText("before");
    user.onForm<frmEnumOrType>("frmEnumOrType", [&](frmEnumOrType& f, ui::UserActions& u) {
        u.setText(f.txtName, "eSize");
        u.click(f.cmdOK);
    });
    click("mnuhEnum");
    EXPECT_EQ(t->code("basMain"),
              "Option Explicit\r\nPrivate mlngCount As Long\r\nEnum eSize\r\n    \r\nEnd Enum\r\n\r\nPublic Sub "
              "Calc()\r\n    Dim x As Long\r\nEnd Sub");
    t->pane("basMain")->SetSelection(4, 5, 4, 5);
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
// keystroke; "<New Module>" (no module of the project) is refused at OK with
// a message and the dialog keeps what was typed; a module chosen then takes
// the block. A module name typed in another letter case is the module.
TEST_F(EnumTypeBuilder, TheModuleIsResolvedWhenChosenOrAtOK) {
    startProject();
    t->pane("basTypes");
    t->pane("basMain")->Show();
    user.onForm<frmEnumOrType>("frmEnumOrType", [&](frmEnumOrType& f, ui::UserActions& u) {
        u.setText(f.txtName, "Sizes");
        u.type(f.txtItems, "szSmall");
        u.setText(f.cboModule, "");
        u.type(f.cboModule, "<New Module>");
        EXPECT_EQ(reported(), "");
        u.click(f.cmdOK);
        EXPECT_TRUE(f.isShown());
        EXPECT_EQ(f.txtItems.Text(), "szSmall");
        u.choose(f.cboModule, "<New Module>");
        u.click(f.cmdOK);
        EXPECT_TRUE(f.isShown());
        u.setText(f.cboModule, "");
        u.type(f.cboModule, "BASTYPES");
        u.click(f.cmdOK);
    });
    user.expectMsgBox("Choose a module of the project to write into.");
    user.expectMsgBox("Choose a module of the project to write into.");
    click("mnuhEnum");
    EXPECT_FALSE(ui::defaultInstance<frmEnumOrType>().isLoaded());
    EXPECT_NE(t->code("basTypes").find("Enum Sizes\r\n    szSmall\r\nEnd Enum"), std::string::npos)
        << t->code("basTypes");
    auto& enums = basGlobal::symbolTables().gProjEnums;
    ASSERT_TRUE(enums && enums->contains("Sizes"));
    EXPECT_EQ(enums->Item("Sizes")->Module(), "basTypes");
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
