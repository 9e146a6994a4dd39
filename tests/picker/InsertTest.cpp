// Inserting a picked name: each notation of the "Use" box, a notation the box
// refuses, the name handed to a builder, the chaining of a collection and a
// name picked from it (Excel) or of a form or table and its control or field
// (Access), the end of the chaining window, and the Constant button.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/Com.h"
#include "platform/core/Machine.h"
#include "platform/office/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/UserActions.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/Keyboard.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/editor/basGlobal_names.h"
#include "src/picker/frmObjectName.h"
#include "tests/picker/PickerTestSupport.h"
#include "tests/support/StringExpression.h"
#include "tests/support/TestVbe.h"
#include "tests/support/WorkbookFixture.h"
#include "tests/support/ui/ScriptedUser.h"

namespace {

using namespace quorvix;

class InsertName : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(*machine.resolve("C:\\Data"));
        qvtest::writeZip(*machine.resolve("C:\\Data\\Sales.xlsm"), qvtest::workbookParts());
        excel->openWorkbookFile("C:\\Data\\Sales.xlsm");
        basGlobal::globals().HostExcelApp = excel;
        basGlobal::globals().gVBE = vbe.vbe();
        com::registerInProcClass("Tabrimel.CExcel", [] { return std::make_shared<pickertest::FakeExcelEnumerator>(); });
        vb::setSendKeysHandler([this](const std::string& keys, bool) { sent += keys; });
        ui::Load(*picker);
    }
    std::string line() const { return vbe.codeWithSelection("Module1"); }
    void pickNode(const std::string& key) {
        ui::Node& node = picker->tvObjects.Nodes().Item(key);
        picker->tvObjects.SelectedItem(&node);
        picker->tvObjects_NodeClick(&node);
    }
    void insertNode(const std::string& key) {
        pickNode(key);
        picker->cmdOK_Click();
    }
    void insertItem(const std::string& text) {
        auto& item = picker->lvNames.ListItems().Item("key:" + text);
        picker->lvNames.SelectedItem(&item);
        picker->cmdOK_Click();
    }
    void use(const std::string& notation) {
        picker->txtUse.Text(notation);
        bool cancel = false;
        picker->txtUse_Validate(cancel);
    }
    // A workbook whose first sheet has the name, open beside Sales.xlsm, and
    // the picker loaded anew on both.
    void openSheetNamed(const std::string& file, const std::string& sheet) {
        auto parts = qvtest::workbookParts();
        std::string xml = vb::Replace(vb::Replace(sheet, "&", "&amp;"), "\"", "&quot;");
        xml = vb::Replace(vb::Replace(xml, "<", "&lt;"), ">", "&gt;");
        for (auto& [name, text] : parts)
            if (name == "xl/workbook.xml") text = vb::Replace(text, "name=\"Data\"", "name=\"" + xml + "\"");
        qvtest::writeZip(*machine.resolve("C:\\Data\\" + file), parts);
        excel->openWorkbookFile("C:\\Data\\" + file);
        ui::Unload(*picker);
        picker = std::make_shared<frmObjectName>();
        ui::Load(*picker);
    }
    // Line 2 replaced, the caret in it before the first `before` (its
    // column 1-based).
    void caretBefore(const std::string& text, const std::string& before, long line = 2) {
        vbe.module("Module1")->ReplaceLine(line, text);
        const long column = static_cast<long>(vb::Len(text.substr(0, text.find(before)))) + 1;
        vbe.pane("Module1")->SetSelection(line, column, line, column);
    }

    platform::Machine machine;
    ScriptedUser user;
    std::string sent;
    qvtest::TestVbe vbe =
        qvtest::TestVbe().hostedIn("Excel").withStdModule("Module1", "Sub A()\r\n    x = |\r\nEnd Sub");
    std::shared_ptr<office::Application> excel = std::make_shared<office::Application>(office::OfficeHost::Excel);
    std::shared_ptr<frmObjectName> picker = std::make_shared<frmObjectName>();
};

TEST_F(InsertName, EachNotationWrapsThePickedName) {
    const std::string sheets = "C:\\Data\\Sales.xlsm_Worksheets";
    struct Case {
        std::string notation;
        std::string inserted;
    };
    const std::vector<Case> cases = {
        {"", "Worksheets"},
        {"(", "(Worksheets)"},
        {"[", "[Worksheets]"},
        {"\"", "\"Worksheets\""},
        {"\"[", "\"[Worksheets]\""},
        {"(\"", "(\"Worksheets\")"},
        {"\"(\"", "\"(\"\"Worksheets\"\")\""},  // the string of ("Worksheets")
        {"&\"", "& \"Worksheets\""},            // the opener as stored, with its blank
        {"& \"", "& \"Worksheets\""},
        {"\"&\"\"", "\"& \"\"Worksheets\"\"\""},
        {"'", "'Worksheets'"},
        {",'", ",'Worksheets'"},
        {".[", ".[Worksheets]"},
        {".", ".Worksheets"},
        {"!", "!Worksheets"},
        {"![", "![Worksheets]"},
        {"\"![", "\"![Worksheets]\""},
    };
    for (const auto& c : cases) {
        vbe.module("Module1")->ReplaceLine(2, "    x = ");
        vbe.pane("Module1")->SetSelection(2, 9, 2, 9);
        use(c.notation);
        insertNode(sheets);
        picker->tmrIntelleSense_Timer();  // each case on its own
        EXPECT_EQ(vbe.module("Module1")->Lines(2, 1), "    x = " + c.inserted) << c.notation;
    }
    EXPECT_NE(sent.find(" {BACKSPACE}"), std::string::npos);
    EXPECT_TRUE(basErrHandler::reportLog().empty());
}

// A name holding the quote characters of the notations (Excel allows both in
// a sheet's name, Access the apostrophe): every quote the notation puts the
// name inside doubles its own character in the name, level by level, so that
// the line is valid VBA and an SQL literal inside its string valid SQL.
TEST_F(InsertName, QuotesInTheNameAreDoubledInsideEachNotation) {
    const std::string sheet = "Bob's \"Q1\"";
    auto parts = qvtest::workbookParts();
    for (auto& [name, text] : parts)
        if (name == "xl/workbook.xml") text = vb::Replace(text, "name=\"Data\"", "name=\"Bob's &quot;Q1&quot;\"");
    qvtest::writeZip(*machine.resolve("C:\\Data\\Quotes.xlsm"), parts);
    excel->openWorkbookFile("C:\\Data\\Quotes.xlsm");
    ui::Unload(*picker);
    picker = std::make_shared<frmObjectName>();
    ui::Load(*picker);
    struct Case {
        std::string notation;
        std::string inserted;
    };
    const std::vector<Case> cases = {
        {"", "Bob's \"Q1\""},
        {"\"", R"x("Bob's ""Q1""")x"},
        {"(", R"x((Bob's "Q1"))x"},
        {"\"(", R"x("(Bob's ""Q1"")")x"},
        {"[", R"x([Bob's "Q1"])x"},
        {"\"[", R"x("[Bob's ""Q1""]")x"},
        {"(\"", R"x(("Bob's ""Q1"""))x"},
        {"\"(\"", R"x("(""Bob's """"Q1"""""")")x"},
        {"&\"", R"x(& "Bob's ""Q1""")x"},
        {"\"&\"\"", R"x("& ""Bob's """"Q1""""""")x"},
        {"'", R"x('Bob''s ""Q1""')x"},  // SQL text inside the code's string
        {"\"'", R"x("'Bob''s ""Q1""'")x"},
        {",'", R"x(,'Bob''s ""Q1""')x"},
        {"\",'", R"x(",'Bob''s ""Q1""'")x"},
        {".[", R"x(.[Bob's "Q1"])x"},
        {"\".[", R"x(".[Bob's ""Q1""]")x"},
        {".", R"x(.Bob's "Q1")x"},
        {"\".", R"x(".Bob's ""Q1""")x"},
        {"!", R"x(!Bob's "Q1")x"},
        {"\"!", R"x("!Bob's ""Q1""")x"},
        {"![", R"x(![Bob's "Q1"])x"},
        {"\"![", R"x("![Bob's ""Q1""]")x"},
    };
    ASSERT_EQ(cases.size(), frmObjectName::Openers().size() + 1);
    for (const auto& c : cases) {
        vbe.module("Module1")->ReplaceLine(2, "    x = ");
        vbe.pane("Module1")->SetSelection(2, 9, 2, 9);
        use(c.notation);
        pickNode("C:\\Data\\Quotes.xlsm_Worksheets");
        insertItem(sheet);
        picker->tmrIntelleSense_Timer();
        EXPECT_EQ(vbe.module("Module1")->Lines(2, 1), "    x = " + c.inserted) << c.notation;
    }

    // Chained onto the collection: the name is a string argument.
    vbe.module("Module1")->ReplaceLine(2, "    x = ");
    vbe.pane("Module1")->SetSelection(2, 9, 2, 9);
    use("");
    insertNode("C:\\Data\\Quotes.xlsm_Worksheets");
    insertItem(sheet);
    EXPECT_EQ(vbe.module("Module1")->Lines(2, 1), R"x(    x = Worksheets("Bob's ""Q1"""))x");
    EXPECT_TRUE(basErrHandler::reportLog().empty());
}

// A name holding a character the module's code page lacks: between quotes
// it is written with ChrW (a surrogate pair above U+FFFF), bare it is code no
// module holds and nothing is written, said; the Constant button says that
// no Const holds it and opens no builder.
TEST_F(InsertName, ANameAModuleCannotHoldIsWrittenWithChrWOrSaid) {
    const std::string sheet = "F\xC3\xBCrm \xF0\x9F\x91\x8D";
    auto parts = qvtest::workbookParts();
    for (auto& [name, text] : parts)
        if (name == "xl/workbook.xml") text = vb::Replace(text, "name=\"Data\"", "name=\"" + sheet + "\"");
    qvtest::writeZip(*machine.resolve("C:\\Data\\Emoji.xlsm"), parts);
    excel->openWorkbookFile("C:\\Data\\Emoji.xlsm");
    ui::Unload(*picker);
    picker = std::make_shared<frmObjectName>();
    ui::Load(*picker);
    // The notation's closing quote follows the last ChrW as an empty string.
    const std::string chrW = "ChrW(55357) & ChrW(56397) & \"\"";
    struct Case {
        std::string notation;
        std::string inserted;  // "" when refused
    };
    const std::vector<Case> cases = {
        {"\"", "\"F\xC3\xBCrm \" & " + chrW},
        {"(\"", "(\"F\xC3\xBCrm \" & " + chrW + ")"},
        {"\"[", "\"[F\xC3\xBCrm \" & ChrW(55357) & ChrW(56397) & \"]\""},
        {"", ""},
        {"[", ""},
        {"![", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notation);
        vbe.module("Module1")->ReplaceLine(2, "    x = ");
        vbe.pane("Module1")->SetSelection(2, 9, 2, 9);
        use(c.notation);
        pickNode("C:\\Data\\Emoji.xlsm_Worksheets");
        if (c.inserted.empty())
            user.expectMsgBox("The name \"" + sheet + "\" cannot be written in this notation. The character \"" +
                              "\xF0\x9F\x91\x8D\" (U+1F44D) cannot be written into a module");
        insertItem(sheet);
        picker->tmrIntelleSense_Timer();
        EXPECT_EQ(user.pending(), 0u);
        EXPECT_EQ(vbe.module("Module1")->Lines(2, 1), "    x = " + c.inserted);
        if (c.inserted.empty()) {
            EXPECT_TRUE(picker->Visible());
        }
    }

    // No constant holds it: said, and no builder opens.
    bool opened = false;
    basGlobal::globals().formMake = [&](const std::string&, bool) -> std::shared_ptr<ui::Form> {
        opened = true;
        return nullptr;
    };
    use("");
    pickNode("C:\\Data\\Emoji.xlsm_Worksheets");
    auto& item = picker->lvNames.ListItems().Item("key:" + sheet);
    picker->lvNames.SelectedItem(&item);
    user.expectMsgBox("No constant can hold the name \"" + sheet + "\"");
    picker->cmdConstant_Click();
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(basErrHandler::reportLog().empty());
}

// Where VBA takes only a constant expression, a name written with ChrW would
// not compile: said, and nothing written. Elsewhere on the same line (behind
// a ":") the name goes in.
TEST_F(InsertName, ANameWrittenWithChrWIsRefusedWhereVbaWantsAConstant) {
    const std::string sheet = "\xE6\x97\xA5\xE6\x9C\xAC";  // two CJK letters
    auto parts = qvtest::workbookParts();
    for (auto& [name, text] : parts)
        if (name == "xl/workbook.xml") text = vb::Replace(text, "name=\"Data\"", "name=\"" + sheet + "\"");
    qvtest::writeZip(*machine.resolve("C:\\Data\\Cjk.xlsm"), parts);
    excel->openWorkbookFile("C:\\Data\\Cjk.xlsm");
    ui::Unload(*picker);
    picker = std::make_shared<frmObjectName>();
    ui::Load(*picker);
    const std::string chrW = "\"\" & ChrW(26085) & ChrW(26412) & \"\"";
    struct Case {
        std::string line;      // the caret at its end
        std::string inserted;  // "" when refused
    };
    const std::vector<Case> cases = {
        {"    Const cName As String = ", ""},
        {"    Private Const cName As String = \"a\" & ", ""},
        {"    #Const cName = ", ""},
        {"    x = ", chrW},
        {"    Const cA As String = \"a\": x = ", chrW},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        vbe.module("Module1")->ReplaceLine(2, c.line);
        const long column = static_cast<long>(vb::Len(c.line)) + 1;
        vbe.pane("Module1")->SetSelection(2, column, 2, column);
        use("\"");
        pickNode("C:\\Data\\Cjk.xlsm_Worksheets");
        if (c.inserted.empty())
            user.expectMsgBox("The name \"" + sheet +
                              "\" cannot be written here: VBA takes only a constant expression");
        insertItem(sheet);
        picker->tmrIntelleSense_Timer();
        EXPECT_EQ(user.pending(), 0u);
        EXPECT_EQ(vbe.module("Module1")->Lines(2, 1), c.line + c.inserted);
        if (c.inserted.empty()) {
            EXPECT_TRUE(picker->Visible());
            ASSERT_FALSE(user.msgBoxes().empty());
            EXPECT_NE(user.msgBoxes().back().prompt.find("Nothing was written."), std::string::npos);
        }
    }
    // The default of an Optional argument is a constant expression too.
    vbe.module("Module1")->ReplaceLine(1, "Sub A(Optional s As String = )");
    vbe.pane("Module1")->SetSelection(1, 30, 1, 30);
    pickNode("C:\\Data\\Cjk.xlsm_Worksheets");
    user.expectMsgBox("The name \"" + sheet + "\" cannot be written here");
    insertItem(sheet);
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_EQ(vbe.module("Module1")->Lines(1, 1), "Sub A(Optional s As String = )");
    EXPECT_TRUE(basErrHandler::reportLog().empty());
}

// With the caret in a string literal what the picker writes is text of that
// literal, which VBA must read the name back from: each double quote doubled,
// in every notation. A notation that makes a string ("x", "(x)") has one
// there already and leaves its own outer quotes out; any other goes in as
// its text, a quote of it doubled too. A Const's literal takes the same.
TEST_F(InsertName, InAStringLiteralTheNameIsTextOfIt) {
    const std::string sheet = "Bob's \"Q1\"";
    openSheetNamed("Quotes.xlsm", sheet);
    struct Case {
        std::string notation;
        std::string inserted;  // between "abc " and "def"
        std::string reads;     // the literal's text between "abc " and "def"
    };
    const std::string plain = R"x(Bob's ""Q1"")x";
    const std::vector<Case> cases = {
        {"", plain, sheet},
        {"\"", plain, sheet},
        {"(", "(" + plain + ")", "(" + sheet + ")"},
        {"\"(", "(" + plain + ")", "(" + sheet + ")"},
        {"[", "[" + plain + "]", "[" + sheet + "]"},
        {"\"[", "[" + plain + "]", "[" + sheet + "]"},
        {"(\"", R"x((""Bob's """"Q1""""""))x", R"x(("Bob's ""Q1"""))x"},
        {"\"(\"", R"x((""Bob's """"Q1""""""))x", R"x(("Bob's ""Q1"""))x"},
        {"&\"", R"x(& ""Bob's """"Q1"""""")x", R"x(& "Bob's ""Q1""")x"},
        {"\"&\"\"", R"x(& ""Bob's """"Q1"""""")x", R"x(& "Bob's ""Q1""")x"},
        {"'", R"x('Bob''s ""Q1""')x", R"x('Bob''s "Q1"')x"},
        {"\"'", R"x('Bob''s ""Q1""')x", R"x('Bob''s "Q1"')x"},
        {",'", R"x(,'Bob''s ""Q1""')x", R"x(,'Bob''s "Q1"')x"},
        {"\",'", R"x(,'Bob''s ""Q1""')x", R"x(,'Bob''s "Q1"')x"},
        {".[", ".[" + plain + "]", ".[" + sheet + "]"},
        {"\".[", ".[" + plain + "]", ".[" + sheet + "]"},
        {".", "." + plain, "." + sheet},
        {"\".", "." + plain, "." + sheet},
        {"!", "!" + plain, "!" + sheet},
        {"\"!", "!" + plain, "!" + sheet},
        {"![", "![" + plain + "]", "![" + sheet + "]"},
        {"\"![", "![" + plain + "]", "![" + sheet + "]"},
    };
    ASSERT_EQ(cases.size(), frmObjectName::Openers().size() + 1);
    for (const std::string head : {"    s = \"abc ", "    Const cs As String = \"abc "}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(head + " / " + c.notation);
            caretBefore(head + "def\"", "def");
            use(c.notation);
            pickNode("C:\\Data\\Quotes.xlsm_Worksheets");
            insertItem(sheet);
            picker->tmrIntelleSense_Timer();
            const std::string written = vbe.module("Module1")->Lines(2, 1);
            EXPECT_EQ(written, head + c.inserted + "def\"");
            EXPECT_EQ(qvtest::stringExpressionsOf(written), std::vector<std::string>{"abc " + c.reads + "def"});
        }
    }
    // Between the two quotes of a doubled "" the caret stands in the
    // literal: the name goes in behind the pair, which stays one double
    // quote of the text.
    for (const auto& c : cases) {
        SCOPED_TRACE("a doubled quote / " + c.notation);
        caretBefore("    s = \"abc \"\" def\"", "\" def");
        use(c.notation);
        pickNode("C:\\Data\\Quotes.xlsm_Worksheets");
        insertItem(sheet);
        picker->tmrIntelleSense_Timer();
        const std::string written = vbe.module("Module1")->Lines(2, 1);
        EXPECT_EQ(written, "    s = \"abc \"\" " + c.inserted + " def\"");
        EXPECT_EQ(qvtest::stringExpressionsOf(written), std::vector<std::string>{"abc \" " + c.reads + " def"});
    }
    EXPECT_TRUE(basErrHandler::reportLog().empty());
}

// A name with letters the module's code page lacks, picked into a string
// literal: where VBA takes an expression the literal is split around ChrW of
// each letter, in every notation, never the ChrW call as the literal's text;
// where it wants a constant expression (a Const, an Optional argument's
// default, a Declare's library, an #If) it is refused in words whose advice
// holds there, and nothing is written.
TEST_F(InsertName, InAStringLiteralANameWithChrWIsJoinedOnOrRefusedWhereAConstantGoes) {
    const std::string sheet = "\xE5\x90\x8D\xE5\x89\x8D\xE8\xA1\xA8";  // three CJK letters
    openSheetNamed("Cjk.xlsm", sheet);
    const std::string chrW = "\" & ChrW(21517) & ChrW(21069) & ChrW(34920) & \"";
    struct Case {
        std::string text;      // line 2 (line 1 for a declaration)
        std::string before;    // the caret before its first occurrence
        std::string notation;  //
        std::string written;   // "" when refused
    };
    const std::vector<Case> cases = {
        {"    strTable = \"Orders\"", "ers", "", "    strTable = \"Ord " + chrW + "ers\""},
        {"    strTable = \"Orders\"", "ers", "\"", "    strTable = \"Ord " + chrW + "ers\""},
        {"    strTable = \"Orders\"", "ers", "[", "    strTable = \"Ord [" + chrW + "]ers\""},
        {"    strTable = \"Orders\"", "ers", "'", "    strTable = \"Ord '" + chrW + "'ers\""},
        {"    strTable = \"Orders\"", "ers", "(\"", "    strTable = \"Ord (\"\"" + chrW + "\"\")ers\""},
        {"    strSql = \"SELECT * FROM  WHERE 1\"", " WHERE", "",
         "    strSql = \"SELECT * FROM " + chrW + " WHERE 1\""},
        {"    Debug.Print \"a\", \"b\"", "b\"", "", "    Debug.Print \"a\", \" " + chrW + "b\""},
        {"Private Const mcstrTable As String = \"Orders\"", "ers", "", ""},
        {"Private Const mcstrTable As String = \"Orders\"", "ers", "\"", ""},
        {"    Const cstrTable As String = \"a\" & \"Orders\"", "ers", "[", ""},
        {"Sub A(Optional ByVal strTable As String = \"Orders\")", "ers", "", ""},
        {"Private Declare Function GetTickCount Lib \"kernel32\" () As Long", "32", "", ""},
        {"Private Declare Function Tick Lib \"kernel32\" Alias \"GetTickCount\" () As Long", "Count", "\"", ""},
        {"#If Edition = \"Home\" Then", "me", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " / " + c.notation);
        const long line = c.text.starts_with(" ") ? 2 : 1;
        const std::string was = vbe.module("Module1")->Lines(line, 1);
        caretBefore(c.text, c.before, line);
        use(c.notation);
        pickNode("C:\\Data\\Cjk.xlsm_Worksheets");
        if (c.written.empty())
            user.expectMsgBox("The name \"" + sheet +
                              "\" cannot be written here: VBA takes only a constant expression at the caret");
        insertItem(sheet);
        picker->tmrIntelleSense_Timer();
        EXPECT_EQ(user.pending(), 0u);
        EXPECT_EQ(vbe.module("Module1")->Lines(line, 1), c.written.empty() ? c.text : c.written);
        if (c.written.empty()) {
            EXPECT_TRUE(picker->Visible());
            ASSERT_FALSE(user.msgBoxes().empty());
            const std::string& said = user.msgBoxes().back().prompt;
            EXPECT_NE(said.find("Nothing was written. Where VBA takes an expression"), std::string::npos) << said;
            // No advice to use a notation between quotes: it would not help.
            EXPECT_EQ(said.find("notation"), std::string::npos) << said;
        } else {
            const auto texts = qvtest::stringExpressionsOf(c.written);
            ASSERT_FALSE(texts.empty());
            EXPECT_NE(texts.back().find(sheet), std::string::npos) << texts.back();
            EXPECT_EQ(texts.back().find("ChrW"), std::string::npos) << texts.back();
        }
        vbe.module("Module1")->ReplaceLine(line, was);
    }
    EXPECT_TRUE(basErrHandler::reportLog().empty());
}

// A collection and one of its names whose letters the module's code page
// lacks: the chained reference takes the name as a string argument written
// with ChrW. In a string literal the reference is the literal's text.
TEST_F(InsertName, AChainedReferenceWritesANameWithChrW) {
    const std::string sheet = "\xCE\xA3igma";  // a Greek capital sigma first
    openSheetNamed("Greek.xlsm", sheet);
    vbe.pane("Module1")->SetSelection(2, 9, 2, 9);
    insertNode("C:\\Data\\Greek.xlsm_Worksheets");
    insertItem(sheet);
    EXPECT_EQ(line(), "Sub A()\r\n    x = Worksheets(ChrW(931) & \"igma\")|\r\nEnd Sub");

    picker->tmrIntelleSense_Timer();
    vbe.module("Module1")->ReplaceLine(2, "    s = \"\"");
    vbe.pane("Module1")->SetSelection(2, 10, 2, 10);  // between the quotes
    insertNode("C:\\Data\\Greek.xlsm_Worksheets");
    insertItem(sheet);
    const std::string written = vbe.module("Module1")->Lines(2, 1);
    EXPECT_EQ(written, "    s = \" Worksheets(\"\"\" & ChrW(931) & \"igma\"\")\"");
    EXPECT_EQ(qvtest::stringExpressionsOf(written), std::vector<std::string>{" Worksheets(\"" + sheet + "\")"});
    EXPECT_TRUE(basErrHandler::reportLog().empty());
}

// The picker's blank-and-backspace keystrokes reach the code window as the
// user's keys would: they leave the line as the insert wrote it, also in the
// middle of a line.
TEST_F(InsertName, TheBlankAndBackspaceKeystrokesLeaveNothingBehind) {
    vbide::installKeyboard();
    vbe.module("Module1")->ReplaceLine(2, "    s = \"ab\"");
    vbe.pane("Module1")->SetSelection(2, 11, 2, 11);  // between a and b
    pickNode("C:\\Data\\Sales.xlsm_Worksheets");
    insertItem("Data");
    vb::DoEvents();
    EXPECT_EQ(line(), "Sub A()\r\n    s = \"a Data|b\"\r\nEnd Sub");
    EXPECT_TRUE(basErrHandler::reportLog().empty());
}

TEST_F(InsertName, ANotationOutsideTheTableIsRefused) {
    user.expectMsgBox("Illegal string", vb::vbOK);
    use("x");
    ASSERT_EQ(user.msgBoxes().size(), 1u);
    EXPECT_EQ(user.msgBoxes()[0].prompt, "Illegal string");
    EXPECT_EQ(user.msgBoxes()[0].buttons, vb::vbOKCancel | vb::vbExclamation);
    EXPECT_EQ(picker->txtUse.Text(), "x");
    insertNode("C:\\Data\\Sales.xlsm_Worksheets");
    EXPECT_EQ(vbe.module("Module1")->Lines(2, 1), "    x = Worksheets");
}

// A collection, then one of its names within the chaining window at the same
// caret: one qualified reference, the caret after it.
TEST_F(InsertName, ChainingACollectionAndOneOfItsNames) {
    insertNode("C:\\Data\\Sales.xlsm_Worksheets");
    EXPECT_TRUE(picker->mIntelleSenseArmed);
    EXPECT_EQ(picker->tmrIntelleSense.Interval(), 4000);
    insertItem("Data");
    EXPECT_EQ(line(), "Sub A()\r\n    x = Worksheets(\"Data\")|\r\nEnd Sub");

    // After the window has closed the second name is a word of its own.
    vbe.module("Module1")->ReplaceLine(2, "    x = ");
    vbe.pane("Module1")->SetSelection(2, 9, 2, 9);
    picker->tmrIntelleSense_Timer();
    insertNode("C:\\Data\\Sales.xlsm_Worksheets");
    picker->tmrIntelleSense_Timer();
    insertItem("Data");
    EXPECT_EQ(vbe.module("Module1")->Lines(2, 1), "    x = Worksheets Data");

    // Begun between the two quotes of a doubled "": the chained reference is
    // text of the literal, behind the pair.
    picker->tmrIntelleSense_Timer();
    vbe.module("Module1")->ReplaceLine(2, "    s = \"a\"\"b\"");
    vbe.pane("Module1")->SetSelection(2, 12, 2, 12);
    insertNode("C:\\Data\\Sales.xlsm_Worksheets");
    insertItem("Data");
    const std::string written = vbe.module("Module1")->Lines(2, 1);
    EXPECT_EQ(written, "    s = \"a\"\" Worksheets(\"\"Data\"\")b\"");
    EXPECT_EQ(qvtest::stringExpressionsOf(written), std::vector<std::string>{"a\" Worksheets(\"Data\")b"});
}

TEST_F(InsertName, AMovedCaretClosesTheChain) {
    insertNode("C:\\Data\\Sales.xlsm_Worksheets");
    vbe.pane("Module1")->SetSelection(2, 5, 2, 5);
    insertItem("Data");
    EXPECT_FALSE(picker->mIntelleSenseArmed);
    EXPECT_EQ(vbe.module("Module1")->Lines(2, 1), "    Data x = Worksheets");
}

TEST_F(InsertName, ABuilderReceivesTheNameAndThePickerCloses) {
    struct Builder : vb::Object {
        Builder() {
            RegisterMember(
                "ArgInsert", vb::CallType::Method,
                [this](std::vector<vb::Variant>& a) {
                    got = {vb::CStr(a[0]), vb::CStr(a[1]), vb::IsMissing(a[2]) ? "<missing>" : "?",
                           vb::CBool(a[3]) ? "True" : "False"};
                    return vb::Variant();
                },
                4, 4);
        }
        std::vector<std::string> got;
    };
    auto builder = std::make_shared<Builder>();
    picker->ParentForm(builder);
    use("(\"");
    insertNode("C:\\Data\\Sales.xlsm_Worksheets_Data");
    EXPECT_EQ(builder->got, (std::vector<std::string>{"(\"Data\")", "String", "<missing>", "True"}));
    EXPECT_FALSE(picker->isLoaded());
    EXPECT_EQ(vbe.module("Module1")->Lines(2, 1), "    x = ");
}

TEST_F(InsertName, TheConstantButtonOpensTheConstantBuilder) {
    struct ConstantBuilder : ui::Form {
        ConstantBuilder() : ui::Form("frmConst") {
            RegisterMember(
                "init", vb::CallType::Method,
                [this](std::vector<vb::Variant>& a) {
                    for (auto& v : a) initArgs.push_back(vb::CStr(v));
                    return vb::Variant();
                },
                0, 4);
            RegisterMember(
                "PasteAtCaret", vb::CallType::Let,
                [this](std::vector<vb::Variant>& a) {
                    pasteAtCaret = vb::CBool(a[0]);
                    return vb::Variant();
                },
                1, 1);
        }
        ui::CommandButton& cmdOKAndPaste = add<ui::CommandButton>("cmdOKAndPaste");
        std::vector<std::string> initArgs;
        bool pasteAtCaret = false;
    };
    auto builder = std::make_shared<ConstantBuilder>();
    basGlobal::globals().formMake = [&](const std::string& name, bool) -> std::shared_ptr<ui::Form> {
        return name == "frmConst" ? builder : nullptr;
    };
    bool pasteEnabled = true;
    user.onForm("frmConst", [&](ui::Form& f, ui::UserActions&) {
        pasteEnabled = builder->cmdOKAndPaste.Enabled();
        ui::Unload(f);
    });
    pickNode("C:\\Data\\Sales.xlsm_Charts");
    auto& item = picker->lvNames.ListItems().Item("key:Sales Chart");
    picker->lvNames.SelectedItem(&item);
    picker->SetConstantButtonEnabled();
    EXPECT_TRUE(picker->cmdConstant.Enabled());
    picker->cmdConstant_Click();
    EXPECT_EQ(builder->initArgs, (std::vector<std::string>{"String", "True", "SalesChart", "\"Sales Chart\""}));
    EXPECT_TRUE(builder->pasteAtCaret);
    EXPECT_FALSE(pasteEnabled);

    // The workbook's full name, listed under its node: it loses what a name
    // cannot hold (the ":" and "\" of the path, the dot), so the builder's
    // OK takes it.
    builder->initArgs.clear();
    pickNode("C:\\Data\\Sales.xlsm");
    auto& fullName = picker->lvNames.ListItems().Item("key:C:\\Data\\Sales.xlsm");
    picker->lvNames.SelectedItem(&fullName);
    user.onForm("frmConst", [&](ui::Form& f, ui::UserActions&) { ui::Unload(f); });
    picker->cmdConstant_Click();
    EXPECT_EQ(builder->initArgs,
              (std::vector<std::string>{"String", "True", "CDataSalesxlsm", "\"C:\\Data\\Sales.xlsm\""}));
    EXPECT_EQ(basGlobal::NameRefusal(builder->initArgs[2]), "");

    // A name without a letter keeps its digits as the constant's name, the
    // picked text its value: behind the builder's prefix, or behind the
    // String prefix where the naming convention puts none (setting 46 0),
    // as a name begins with a letter.
    for (const long prefixMode : {1L, 0L}) {
        basGlobal::globals().gSettings[46] = prefixMode;
        for (const auto& [sheet, digits] : {std::pair<std::string, std::string>{"2024", "2024"}, {"12.5", "125"}}) {
            SCOPED_TRACE(sheet + " with the prefix mode " + std::to_string(prefixMode));
            const std::string file = "Digits" + digits + "_" + std::to_string(prefixMode) + ".xlsm";
            openSheetNamed(file, sheet);
            builder->initArgs.clear();
            pickNode("C:\\Data\\" + file + "_Worksheets");
            picker->lvNames.SelectedItem(&picker->lvNames.ListItems().Item("key:" + sheet));
            user.onForm("frmConst", [&](ui::Form& f, ui::UserActions&) { ui::Unload(f); });
            picker->cmdConstant_Click();
            ASSERT_EQ(builder->initArgs.size(), 4u);
            const std::string& name = builder->initArgs[2];
            EXPECT_TRUE(name.ends_with(digits)) << name;
            if (prefixMode == 0) {
                EXPECT_EQ(basGlobal::NameRefusal(name), "") << name;
            }
            EXPECT_EQ(builder->initArgs[3], "\"" + sheet + "\"");
        }
    }
    EXPECT_TRUE(basErrHandler::reportLog().empty());
}

}  // namespace
