// The property, enumeration and type builders through vbehost, as a user
// drives them from the menu: two properties written into the class at the
// caret with OK && New, a prefixed Enum at the caret, a Type into another
// module with its member type picked from the pop-up list, and a member
// added to an existing Type. The modules are printed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/host/VbehostProcess.h"

namespace {

class PropertyEnumScript : public qvtest::RegisteredAddin {};

const char* kPropertyScript =
    "open examples/Orders\n"
    "caret clsOrder 6 1\n"
    "dialog frmProperty\n"
    "  set txtName Discount\n"
    "  choose cboDataType Currency\n"
    "  click cmdOKAndNew\n"
    "  set txtName Priority\n"
    "  choose cboDataType OrderState\n"
    "  click cmdOK\n"
    "click \"Quorvan/&Add Property...\"\n"
    "print clsOrder\n";

TEST_F(PropertyEnumScript, PropertiesOfAValueAndAnEnumerationGetGetAndLet) {
    const auto r = runScript(std::string(kFirstStart) + kPropertyScript);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* part : {
             "Private Const cstrModule As String = \"clsOrder\"\n",
             "Private mcurDiscount As Currency\n",
             "Property Get Priority() As OrderState\n",
             "Property Let Priority(rData As OrderState)\n",
             "Property Let Discount(rData As Currency)\n",
         })
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n---\n" << r.out;
    // An enumeration is a value: no Set anywhere for it.
    EXPECT_EQ(r.out.find("Property Set Priority"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Set Priority ="), std::string::npos) << r.out;
}

const char* kEnumTypeScript =
    "open examples/Orders\n"
    "caret basText 1 1\n"
    "caret basOrders 13 1\n"
    "dialog frmEnumOrType\n"
    "  set txtName Level\n"
    "  set txtPrefix lv\n"
    "  set txtItems Low\n"
    "  key txtItems Enter\n"
    "  key txtItems Shift+H\n"
    "  key txtItems i\n"
    "  key txtItems g\n"
    "  key txtItems h\n"
    "  click cmdOK\n"
    "click \"Quorvan/&Quorvan/&Constant/New &Enum...\"\n"
    "dialog frmEnumOrType\n"
    "  set txtName tRange\n"
    "  choose cboModule basText\n"
    "  click optAccessibility(2)\n"
    "  set txtItems \"First As\"\n"
    "  key txtItems Space\n"
    "  click cmdOK\n"
    "dialog frmList\n"
    "  choose lstList Long\n"
    "  key lstList Enter\n"
    "click \"Quorvan/&Quorvan/&Variable/New &User-Defined Data Type...\"\n"
    "dialog frmItemAdd\n"
    "  choose cboList OrderTotals\n"
    "  set txtName \"Tax As Currency\"\n"
    "  set txtDescription \"before discount\"\n"
    "  click cmdOK\n"
    "click \"Quorvan/&Quorvan/&Variable/Add Item to User-Defined Data Ty&pe...\"\n"
    "print basOrders\n"
    "print basText\n";

TEST_F(PropertyEnumScript, EnumAtTheCaretTypeInAnotherModuleAndAMemberAdded) {
    const auto r = runScript(std::string(kFirstStart) + kEnumTypeScript);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* part : {
             "End Enum\nEnum lvLevel\n    lvLow\n    lvHigh\nEnd Enum\n",
             "    Amount As Currency\n    Tax As Currency    'before discount\nEnd Type\n",
             "Private Type tRange\n    First As Long\nEnd Type\n",
         })
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n---\n" << r.out;
}

// Members VBA would refuse keep the dialogs open with what was typed; the
// Enum then goes into a module made for it ("<New Module>"), and a member of
// a name the block holds already is refused too.
TEST_F(PropertyEnumScript, RefusedMembersAndANewModule) {
    const auto r = runScript(std::string(kFirstStart) +
                             "open examples/Orders\n"
                             "caret basOrders 13 1\n"
                             "answer msgbox ok \"An Enum member is a name\"\n"
                             "answer inputbox basLevels\n"
                             "dialog frmEnumOrType\n"
                             "  set txtName Level\n"
                             "  set txtItems \"Low High\"\n"
                             "  click cmdOK\n"
                             "  form\n"
                             "  set txtItems Low\n"
                             "  choose cboModule \"<New Module>\"\n"
                             "  click cmdOK\n"
                             "click \"Quorvan/&Quorvan/&Constant/New &Enum...\"\n"
                             "answer msgbox ok \"Name is invalid.\"\n"
                             "answer msgbox ok \"Item exist.\"\n"
                             "dialog frmItemAdd\n"
                             "  choose cboList Level\n"
                             "  set txtName 1st\n"
                             "  click cmdOK\n"
                             "  set txtName \"low = 3\"\n"
                             "  click cmdOK\n"
                             "  form\n"
                             "  set txtName \"High = 3\"\n"
                             "  click cmdOK\n"
                             "click \"Quorvan/&Quorvan/&Constant/Add Constant to En&um...\"\n"
                             "print basLevels\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* part : {
             "  txtItems TextBox \"Low High\"\n",
             "  txtName TextBox \"low = 3\"\n",
             "Enum Level\n    Low\n    High = 3\nEnd Enum\n",
         })
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n---\n" << r.out;
}

// Values VBA works out past a Long are refused in words, the dialogs open
// with what was typed: a member without a value after one of the largest
// Long, Longs multiplied past a Long; one value lower is written.
TEST_F(PropertyEnumScript, EnumValuesPastALongAreRefused) {
    const auto r = runScript(std::string(kFirstStart) +
                             "open examples/Orders\n"
                             "caret basOrders 13 1\n"
                             "answer msgbox ok \"2147483648 (one more than the member above) is no Long\"\n"
                             "answer msgbox ok \"65536 * 65536 is no Long\"\n"
                             "dialog frmEnumOrType\n"
                             "  set txtName Sizes\n"
                             "  set txtItems \"sA = 2147483647\"\n"
                             "  key txtItems Enter\n"
                             "  key txtItems s\n"
                             "  key txtItems Shift+B\n"
                             "  click cmdOK\n"
                             "  form\n"
                             "  set txtItems \"sA = 65536 * 65536\"\n"
                             "  click cmdOK\n"
                             "  form\n"
                             "  set txtItems \"sA = 65536 * 32767\"\n"
                             "  click cmdOK\n"
                             "click \"Quorvan/&Quorvan/&Constant/New &Enum...\"\n"
                             "print basOrders\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* part : {
             "  txtItems TextBox \"sA = 65536 * 65536\"\n",
             "Enum Sizes\n    sA = 65536 * 32767\nEnd Enum\n",
         })
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n---\n" << r.out;
}

// Values VBA cannot read as a constant expression (a bracket left open, an
// operator without its operand, a string, a function call) are refused in
// words by New Enum, Add Constant to Enum and the Constant Builder in an
// Enum, as are Integers multiplied past an Integer, a constant declared
// without a type from 200 among them (also in an array's bounds); True and
// False and a Long constant's product are written.
TEST_F(PropertyEnumScript, EnumValuesVbaCannotReadAreRefused) {
    const auto project = m_dir / "Sizes";
    std::filesystem::create_directories(project);
    std::ofstream(project / "Sizes.vbp") << "Type=Exe\r\nModule=basSizes; basSizes.bas\r\nName=\"Sizes\"\r\n";
    std::ofstream(project / "basSizes.bas") << "Attribute VB_Name = \"basSizes\"\r\n"
                                               "Option Explicit\r\n"
                                               "Private Const cI = 200\r\n"
                                               "Private Const cL As Long = 200\r\n"
                                               "\r\n"
                                               "Public Enum Size\r\n"
                                               "    szSmall = 1\r\n"
                                               "End Enum\r\n"
                                               "\r\n"
                                               "Public Sub Main()\r\n"
                                               "End Sub\r\n";
    const std::string unread = " is no value VBA reads for an Enum member";
    std::string script = std::string(kFirstStart) + "open \"" + project.string() + "\"\n";
    for (const char* value : {"(1", "1 +", "\"\"x\"\"", "CLng(5)"})
        script += "answer msgbox ok \"" + std::string(value) + unread + "\"\n";
    script +=
        "answer msgbox ok \"cI * 200 overflows: VBA holds a whole number from -32768 to 32767 as an Integer\"\n"
        "answer msgbox ok \"200 * 200 overflows: \"\n"
        "caret basSizes 8 1\n"
        "dialog frmEnumOrType\n"
        "  set txtName Level\n"
        "  set txtItems \"Two = (1\"\n"
        "  click cmdOK\n"
        "  set txtItems \"Two = 1 +\"\n"
        "  click cmdOK\n"
        "  set txtItems \"A = \"\"x\"\"\"\n"
        "  click cmdOK\n"
        "  set txtItems \"A = CLng(5)\"\n"
        "  click cmdOK\n"
        "  set txtItems \"B = cI * 200\"\n"
        "  click cmdOK\n"
        "  set txtItems \"B = 200 * 200\"\n"
        "  click cmdOK\n"
        "  form\n"
        "  set txtItems \"Yes = True\"\n"
        "  click cmdOK\n"
        "click \"Quorvan/&Quorvan/&Constant/New &Enum...\"\n"
        "answer msgbox ok \"1 =" +
        unread +
        "\"\n"
        "answer msgbox ok \"cI * 200 overflows\"\n"
        "dialog frmItemAdd\n"
        "  choose cboList Size\n"
        "  set txtName \"Two = 1 =\"\n"
        "  click cmdOK\n"
        "  set txtName \"szBig = cI * 200\"\n"
        "  click cmdOK\n"
        "  set txtName \"szBig = cL * 200\"\n"
        "  click cmdOK\n"
        "click \"Quorvan/&Quorvan/&Constant/Add Constant to En&um...\"\n"
        "answer msgbox ok \"Len(\"\"x\"\")" +
        unread +
        "\"\n"
        "caret basSizes 6 16\n"
        "dialog frmConst\n"
        "  set txtName szNone\n"
        "  set txtValue \"Len(\"\"x\"\")\"\n"
        "  click cmdOK\n"
        "  set txtValue False\n"
        "  click cmdOK\n"
        "click \"Quorvan/&Add Constant...\"\n"
        "answer msgbox ok \"\"\"cI * 200\"\" overflows\"\n"
        "caret basSizes 4 1\n"
        "dialog frmVar\n"
        "  set txtName lngCells\n"
        "  set chkArray 1\n"
        "  set txtDimensions \"cI * 200\"\n"
        "  click cmdOK\n"
        "  form\n"
        "  set txtDimensions \"cL * 200\"\n"
        "  click cmdOK\n"
        "click \"Quorvan/&Add Variable...\"\n"
        "print basSizes\n";
    const auto r = runScript(script);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* part : {
             "  txtItems TextBox \"B = 200 * 200\"\n",
             "Public Enum Size\n    szSmall = 1\n    szBig = cL * 200\n    szNone = False\nEnd Enum\n",
             "Enum Level\n    Yes = True\nEnd Enum\n",
             "  txtDimensions TextBox \"cI * 200\"\n",
             "(cL * 200)",
         })
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n---\n" << r.out;
    EXPECT_EQ(r.out.find("(cI * 200)"), std::string::npos) << r.out;
}

}  // namespace
