// The object-name picker through vbehost inside Excel: the menu command opens
// it on the open workbook (the Excel enumerator library registered), the user
// picks the workbook's worksheets and one sheet's name in the list and
// presses Insert, and the name lands at the
// caret. Inside Access, the application's command bars and the database's
// properties are listed without a report.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/vb/Strings.h"
#include "tests/host/VbehostProcess.h"
#include "tests/support/WorkbookFixture.h"

namespace {

// The add-in registered alone: its setup brings the enumerator libraries.
class PickerScript : public qvtest::RegisteredAddin {
protected:
    // The picker opened inside Excel on a workbook, its worksheets listed.
    Result pickInExcel() {
        qvtest::writeZip(m_dir / "Sales.xlsm", qvtest::workbookParts());
        const std::string script = std::string(kFirstStart) +
                                   "open examples/Orders\n"
                                   "caret basOrders 31 5\n"
                                   "dialog frmObjectName\n"
                                   "  set tvObjects \"D:\\Sales.xlsm_Worksheets\"\n"
                                   "  set lvNames Data\n"
                                   "  form\n"
                                   "  click cmdOK\n"
                                   "click \"Quorvan/&Quorvan/Insert &Objectname...\"\n"
                                   "print basOrders\n";
        return run("--host excel '" + (m_dir / "Sales.xlsm").string() + "' --script '" + writeScript(script).string() +
                   "'");
    }
};

class PickerLibraries : public qvtest::VbehostProcess {};

TEST_F(PickerLibraries, RegisteringTheAddinRegistersTheLibrariesShippedWithIt) {
    const auto r = run(std::string("register '") + QV_BIN_DIR + "/Quorvix.so'");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out,
              "registered C:\\Program Files\\Quorvix\\Quorvix.so\n"
              "registered C:\\Program Files\\Quorvix\\Tabrimel.so\n"
              "registered C:\\Program Files\\Quorvix\\Dravelin.so\n");
}

// The enumerator library unregistered but beside the add-in: the picker
// registers it silently under its Windows name and tries again, and works.
TEST_F(PickerScript, AnUnregisteredEnumeratorIsRegisteredSilentlyAndRetried) {
    ASSERT_EQ(run(std::string("unregister '") + QV_BIN_DIR + "/Tabrimel.so'").code, 0);
    const auto r = pickInExcel();
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("    Dim o As clsOrder\nData\n    If Amount < 0"), std::string::npos) << r.out;
}

TEST_F(PickerScript, ASheetsNamePickedInExcelIsInsertedAtTheCaret) {
    const auto r = pickInExcel();
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The picker as it stood: the workbook's tree (its collections in their
    // own colour) and the sheet's names.
    EXPECT_NE(r.out.find("Insert Objectname\n  tvObjects TreeView\n    - \"Workbooks\" colour &H00161616&\n"
                         "      - \"Sales.xlsm\"\n        +*\"Worksheets\" colour &H00161616&\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("  lvNames ListView\n    *\"Data\"\n     \"Hidden\"\n"), std::string::npos) << r.out;
    // The caret stood on the empty line 31 (its column 1, as the line is empty).
    EXPECT_NE(r.out.find("    Dim o As clsOrder\nData\n    If Amount < 0"), std::string::npos) << r.out;
}

// After an insert the picker is hidden, not closed: the bar's command shows
// it again, and it works as it did the first time, as often as it is asked.
TEST_F(PickerScript, ThePickerOpensAgainFromTheBarAfterAnInsert) {
    qvtest::writeZip(m_dir / "Sales.xlsm", qvtest::workbookParts());
    const std::string open = "click \"Quorvan/&Quorvan/Insert &Objectname...\"\n";
    const std::string script = std::string(kFirstStart) +
                               "open examples/Orders\n"
                               "caret basOrders 31 5\n"
                               "dialog frmObjectName\n"
                               "  set tvObjects \"D:\\Sales.xlsm_Worksheets\"\n"
                               "  set lvNames Data\n"
                               "  click cmdOK\n" +
                               open +
                               "dialog frmObjectName\n"
                               "  set lvNames Hidden\n"
                               "  click cmdOK\n" +
                               open + open + "print basOrders\n";
    const auto r =
        run("--host excel '" + (m_dir / "Sales.xlsm").string() + "' --script '" + writeScript(script).string() + "'");
    // A report would stop the script with the add-in's error.
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("    Dim o As clsOrder\nData Hidden\n    If Amount < 0"), std::string::npos) << r.out;
}

// Sheet names picked into string literals of the code: a name holding
// quotes has them doubled, so the literal still ends where it did; one whose
// letters the code page lacks is joined on with ChrW where VBA takes an
// expression, and refused in words in a Const's literal, which is left as it
// was.
TEST_F(PickerScript, NamesPickedIntoAStringLiteralAreTextOfIt) {
    auto parts = qvtest::workbookParts();
    for (auto& [name, text] : parts)
        if (name == "xl/workbook.xml")
            text = vb::Replace(vb::Replace(text, "name=\"Data\"", "name=\"Bob's &quot;Q1&quot;\""), "name=\"Hidden\"",
                               "name=\"\xE5\x90\x8D\xE5\x89\x8D\xE8\xA1\xA8\"");
    qvtest::writeZip(m_dir / "Sales.xlsm", parts);
    const std::string open = "click \"Quorvan/&Quorvan/Insert &Objectname...\"\n";
    const auto pick = [](const std::string& sheet) {
        return "dialog frmObjectName\n"
               "  set tvObjects \"D:\\Sales.xlsm_Worksheets\"\n"
               "  set lvNames \"" +
               sheet + "\"\n  click cmdOK\n";
    };
    const std::string cjk = "\xE5\x90\x8D\xE5\x89\x8D\xE8\xA1\xA8";
    const std::string script = std::string(kFirstStart) + "open examples/Orders\n" +
                               // In the message of Err.Raise, before "must".
                               "caret basOrders 32 67\n" + pick("Bob's \"\"Q1\"\"") + open +
                               // At the end of that message, the name now in it.
                               "caret basOrders 32 99\n" + pick(cjk) + open +
                               // In the Const's value, between "Ord" and "ers".
                               "caret basOrders 5 39\n" + pick(cjk) +
                               "answer msgbox ok \"cannot be written here: VBA takes only a constant expression\"\n" +
                               open + "print basOrders\n";
    const auto r =
        run("--host excel '" + (m_dir / "Sales.xlsm").string() + "' --script '" + writeScript(script).string() + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("\nPublic Const APP_NAME As String = \"Orders\"\n"), std::string::npos) << r.out;
    EXPECT_NE(
        r.out.find("    If Amount < 0 Then Err.Raise 5, \"basOrders.OrderAdd\", \"Amount Bob's \"\"Q1\"\"must not "
                   "be negative \" & ChrW(21517) & ChrW(21069) & ChrW(34920) & \"\"\n"),
        std::string::npos)
        << r.out;
}

// A project of one module with the places the tests below put the caret in.
class PickerPlaces : public PickerScript {
protected:
    // The picker inside Excel on a workbook whose sheets are named as given
    // (in the order Data, Sales Chart, Hidden; XML text, "&#9;" a tab), the
    // script run on the module kModule, which it prints at the end.
    Result pick(const std::string& data, const std::string& hidden, const std::string& steps) {
        auto parts = qvtest::workbookParts();
        for (auto& [name, text] : parts)
            if (name == "xl/workbook.xml")
                text = vb::Replace(vb::Replace(text, "name=\"Data\"", "name=\"" + data + "\""), "name=\"Hidden\"",
                                   "name=\"" + hidden + "\"");
        qvtest::writeZip(m_dir / "Sales.xlsm", parts);
        std::filesystem::create_directories(m_dir / "Proj");
        std::ofstream(m_dir / "Proj" / "Module1.bas", std::ios::binary) << kModule;
        const std::string script =
            std::string(kFirstStart) + "open \"" + (m_dir / "Proj").string() + "\"\n" + steps + "print Module1\n";
        return run("--host excel '" + (m_dir / "Sales.xlsm").string() + "' --script '" + writeScript(script).string() +
                   "'");
    }
    // The picker opened from the bar with the caret at the place, the sheet
    // picked in the notation given and Insert pressed. refusal: a text of the
    // message box that answers Insert, which leaves the picker open with its
    // pick; it is closed then.
    static std::string insertAt(long line, long column, const std::string& sheet, const std::string& notation = {},
                                const std::string& refusal = {}) {
        // A quoted word of the script doubles its double quotes.
        const auto quoted = [](const std::string& text) { return "\"" + vb::Replace(text, "\"", "\"\"") + "\""; };
        return "caret Module1 " + std::to_string(line) + " " + std::to_string(column) +
               "\ndialog frmObjectName\n"
               "  set tvObjects \"D:\\Sales.xlsm_Worksheets\"\n"
               "  set txtUse " +
               quoted(notation) + "\n  set lvNames " + quoted(sheet) + "\n  click cmdOK\n" +
               (refusal.empty() ? "" : "  close\nanswer msgbox ok " + quoted(refusal) + "\n") +
               "click \"Quorvan/&Quorvan/Insert &Objectname...\"\n";
    }
    static constexpr const char* kModule =
        "Attribute VB_Name = \"Module1\"\r\n"
        "Option Explicit\r\n"
        "#Const Edition = \"Home\"\r\n"
        "Private Declare Function GetTickCount Lib \"kernel32\" () As Long\r\n"
        "Private Enum Colour\r\n"
        "    Red = \r\n"
        "End Enum\r\n"
        "Sub A()\r\n"
        "    Dim s As String\r\n"
        "    s = \"a\"\"b\"\r\n"
        "#If Edition = \"Home\" Then\r\n"
        "    s = \"\"\r\n"
        "#End If\r\n"
        "End Sub\r\n";
};

// The caret between the two quotes of a doubled "" stands in the literal:
// the name goes in as its text, behind the pair, which stays one double
// quote of the text, with no notation and in the notation of quotes alike.
TEST_F(PickerPlaces, ANameAtADoubledQuoteIsTextOfTheLiteral) {
    // Line 9 is     s = "a""b"    : column 12 stands between the two quotes.
    const auto r = pick("Data", "Hidden", insertAt(9, 12, "Data") + insertAt(9, 12, "Hidden", "\""));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("\n    s = \"a\"\" Hidden Datab\"\n"), std::string::npos) << r.out;
}

// A name holding a tab would be joined on as "Tab" & vbTab & "here": where
// VBA takes a literal as it stands (a Declare's Lib, an #If and #Const, an
// Enum member's value) that is refused in words and nothing is written; in
// a statement of the body the join is written.
TEST_F(PickerPlaces, ANameWithATabIsRefusedWhereOnlyALiteralGoes) {
    const std::string tab = "Tab\there";
    const std::string said = "VBA takes only a constant expression at the caret, and here a literal";
    const auto r = pick("Tab&#9;here", "Hidden",
                        // In the Lib name, between "kernel" and "32".
                        insertAt(3, 50, tab, "", said) +
                            // In the #Const's value, in the #If's literal.
                            insertAt(2, 21, tab, "\"", said) + insertAt(10, 18, tab, "", said) +
                            // An Enum member's value, in the notation of quotes.
                            insertAt(5, 11, tab, "\"", said) +
                            // In the body's empty literal: written, joined on.
                            insertAt(11, 10, tab));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("\n#Const Edition = \"Home\"\nPrivate Declare Function GetTickCount Lib \"kernel32\" () As "
                         "Long\nPrivate Enum Colour\n    Red = \nEnd Enum\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\n#If Edition = \"Home\" Then\n    s = \" Tab\" & vbTab & \"here\"\n"), std::string::npos)
        << r.out;
}

// The Constant button on a name without a letter: the Constant Builder
// opens with a name of the picked text behind the constant's prefix and the
// picked text as the value, and OK writes that constant.
TEST_F(PickerPlaces, AConstantOfANameWithoutALetter) {
    const auto r = pick("2024", "12.5",
                        "caret Module1 9 1\n"
                        "dialog frmObjectName\n"
                        "  set tvObjects \"D:\\Sales.xlsm_Worksheets\"\n"
                        "  set lvNames 2024\n"
                        "  click cmdConstant\n"
                        "  close\n"
                        "dialog frmConst\n"
                        "  form\n"
                        "  click cmdOK\n"
                        "click \"Quorvan/&Quorvan/Insert &Objectname...\"\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("  txtName TextBox \"cstr2024\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  txtValue TextBox \"\"2024\"\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nSub A()\n    Const cstr2024 As String = \"2024\"\n"), std::string::npos) << r.out;
}

TEST_F(PickerScript, AccessCommandBarsAndDatabasePropertiesAreListed) {
    const auto shop = m_dir / "Shop.sqlite";
    std::filesystem::copy_file(std::filesystem::path(QV_SOURCE_DIR) / "examples" / "Shop.sqlite", shop);
    const std::string script = std::string(kFirstStart) +
                               "open examples/Orders\n"
                               "caret basOrders 31 5\n"
                               "dialog frmObjectName\n"
                               "  set tvObjects CommandBars\n"
                               "  form\n"
                               "  set tvObjects CurrentDb.Properties\n"
                               "  form\n"
                               "  close\n"
                               "click \"Quorvan/&Quorvan/Insert &Objectname...\"\n";
    const auto r = run("--host access '" + shop.string() + "' --script '" + writeScript(script).string() + "'");
    // A report would stop the script with the add-in's error.
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("  lvNames ListView\n     \"Menu Bar\"\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  lvNames ListView\n     \"Name\"\n     \"Connect\"\n     \"Transactions\"\n"),
              std::string::npos)
        << r.out;
}

}  // namespace
