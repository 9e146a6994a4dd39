// The HTML view of code: the coloured mark-up of CodeToHTML, word by word and
// for a whole module, and the page the code explorer writes and opens.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/com/Com.h"
#include "platform/com/Extensibility.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Shell.h"
#include "src/base/basErrHandler.h"
#include "src/connect/Connect.h"
#include "src/connect/frmTimer.h"
#include "src/windows/Convert2HTML.h"
#include "src/windows/docCodeExplorer.h"
#include "src/windows/docDirectAccess.h"
#include "src/windows/mVB2HTML.h"
#include "tests/base/ShellTestSupport.h"
#include "tests/support/CompileCheck.h"
#include "tests/support/TestVbe.h"
#include "tests/windows/HtmlText.h"

using namespace quorvix;

namespace {

TEST(CodeToHTML, WritesWordsCommentsStringsAndLineBreaks) {
    const char* const kw = "<font color=#000080>";
    const char* const fn = "<font color=#000000>";
    const char* const cm = "<font color=#008000>";
    const struct {
        const char* code;
        std::string html;
    } cases[] = {
        {"", ""},
        {"Dim x", std::string(kw) + "Dim</font>&nbsp;x"},
        // Letter case stays as written.
        {"dim", std::string(kw) + "dim</font>"},
        {"Abs(n)", std::string(fn) + "Abs</font>(n)"},
        // "<" and ">" as entities; their letters are then ordinary words.
        {"a < b", "a&nbsp;&lt;&nbsp;b"},
        {"a>b", "a&gt;b"},
        // "&" first: code holding an entity shows it as written.
        {"s = \"&lt;\" & t", "s&nbsp;=&nbsp;\"&amp;lt;\"&nbsp;&amp;&nbsp;t"},
        {"' &amp; <b>", std::string(cm) + "' &amp;amp; &lt;b&gt;</font><br>"},
        // Two blanks, two entities; a string's blanks and line breaks stay.
        {"a  b", "a&nbsp;&nbsp;b"},
        {"x = \"If  Then\r\nEnd\"", "x&nbsp;=&nbsp;\"If  Then\r\nEnd\""},
        {"\"open", "\"open"},
        // A comment line gives exactly one line break.
        {"x ' note\r\ny", "x&nbsp;" + std::string(cm) + "' note</font><br>y"},
        {"x'note", "x" + std::string(cm) + "'note</font><br>"},
        {"Rem Check This\r\nEnd", std::string(cm) + "Rem Check This</font><br>" + kw + "End</font>"},
        {"REM", std::string(cm) + "REM</font><br>"},
        {"A\r\nB", "A<br>B"},
        // "#" is a word character: #If is a keyword, #End is not.
        {"#If x Then", std::string(kw) + "#If</font>&nbsp;x&nbsp;" + kw + "Then</font>"},
        {"#End If", "#End&nbsp;" + std::string(kw) + "If</font>"},
        // Digits end words.
        {"Str2", std::string(fn) + "Str</font>2"},
        {"x2y", "x2y"},
        {"a\tb;", "a\tb;"},
        // A name in brackets is one token to its "]": no string, comment or
        // keyword in it, its blanks those of the code.
        {"x.[a \" b]\r\nEnd", "x.[a&nbsp;\"&nbsp;b]<br>" + std::string(kw) + "End</font>"},
        {"rs![Line Is 'Like]", "rs![Line&nbsp;Is&nbsp;'Like]"},
        {"[Rem x] = 1", "[Rem&nbsp;x]&nbsp;=&nbsp;1"},
        // Without its "]" on the line a "[" is a character like any other.
        {"[If\r\nIf]", "[" + std::string(kw) + "If</font><br>" + kw + "If</font>]"},
        {"[[a]", "[[a]"},
    };
    for (const auto& c : cases) EXPECT_EQ(mVB2HTML::CodeToHTML(c.code), c.html) << c.code;
}

// A bracketed name holding a quote (a member called by a name with blanks
// and symbols) is no string literal: the lines after it keep their line
// breaks and blanks, so the browser shows them as lines.
TEST(CodeToHTML, ABracketedNameWithAQuoteLeavesTheLinesAfterItAsLines) {
    const std::string code =
        "Sub Run()\r\n"
        "    x.[a \" b] = 1\r\n"
        "    If y Then Exit Sub\r\n"
        "End Sub\r\n";
    const std::string html = mVB2HTML::CodeToHTML(code);
    EXPECT_EQ(htmltext::bodyText(html), code);
    EXPECT_EQ(html.find('\r'), std::string::npos) << html;
    EXPECT_EQ(html.find("  "), std::string::npos) << html;
    EXPECT_NE(html.find("<font color=#000080>Exit</font>"), std::string::npos) << html;
}

TEST(CodeToHTML, TheTextOfTheBodyIsTheModule) {
    const std::string module =
        "Option Explicit\r\n"
        "' Compares <a> & <b>, see \"&lt;\" and &amp;\r\n"
        "Private Const LIMIT As Long = 10 ' upper bound\r\n"
        "\r\n"
        "Public Function Smaller(ByVal a As Long, b As Long) As Boolean\r\n"
        "    Rem   two   blanks\r\n"
        "    Smaller = a < b And b <= LIMIT\r\n"
        "    Debug.Print \"a<b\" & \"  \" & Chr$(34)\r\n"
        "    s = \"first line\r\nsecond\" ' continued\r\n"
        "#If VBA7 Then\r\n"
        "    x = 1 '\r\n"
        "#End If\r\n"
        "End Function";
    EXPECT_EQ(htmltext::bodyText(mVB2HTML::CodeToHTML(module)), module);
}

// Every character beyond ASCII is a numeric character reference, one per
// character (a character outside the Basic Multilingual Plane too), so the
// page is ASCII and reads the same in any character set the browser takes.
TEST(CodeToHTML, EveryCharacterBeyondAsciiIsANumericReference) {
    const struct {
        const char* code;
        const char* markup;  // a piece of the mark-up
    } cases[] = {
        {"    Debug.Print \"\xE6\x97\xA5\xE6\x9C\xAC \xE2\x82\xAC\"", "\"&#26085;&#26412; &#8364;\""},
        {"' lost: \xEF\xBF\xBD\r\n", "' lost: &#65533;</font>"},
        {"s = \"\xF0\xA0\xAE\x9F\" ' outside the plane\r\n", "\"&#134047;\""},
        {"Dim caf\xC3\xA9 As Long", "caf&#233;&nbsp;"},
        {"Dim x\xE6\x97\xA5If", "x&#26085;<font color=#000080>If</font>"},
        // A byte that starts no UTF-8 sequence is its Windows-1252 character.
        {"' \x80 and \xE9\r\n", "' &#8364; and &#233;</font>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const std::string html = mVB2HTML::CodeToHTML(c.code);
        EXPECT_NE(html.find(c.markup), std::string::npos) << html;
        EXPECT_TRUE(std::all_of(html.begin(), html.end(), [](char ch) {
            return static_cast<unsigned char>(ch) < 0x80;
        })) << html;
        EXPECT_EQ(vb::toU32(htmltext::bodyText(html)), vb::toU32(c.code));
    }
}

class HtmlView : public shelltest::ShellTest {
protected:
    void connect(qvtest::TestVbe& t) {
        shelltest::cancelFirstStart(user);
        com::registerInProcClass("Quorvix.docCodeExplorer", [] { return std::make_shared<docCodeExplorer>(); });
        com::registerInProcClass("Quorvix.docDirectAccess", [] { return std::make_shared<docDirectAccess>(); });
        addin = std::make_shared<Connect>();
        std::vector<vb::Variant> custom;
        addin->OnConnection(t.vbe(), com::ext_cm_Startup, addin, custom);
        g().gTimerForm->timer1.Interval(0);
        explorer = std::dynamic_pointer_cast<docCodeExplorer>(g().gExplorerDoc);
        ASSERT_TRUE(explorer);
        t.vbe()->MainWindow()->SetFocus();
    }
    void TearDown() override {
        if (addin) {
            std::vector<vb::Variant> custom;
            addin->OnDisconnection(com::ext_dm_HostShutdown, custom);
        }
    }
    ui::Node& node(const std::string& key) {
        ui::Node* n = explorer->tvProject.Nodes().find(key);
        if (!n) throw std::logic_error("no node " + key);
        return *n;
    }
    // The page written by the last conversion.
    std::string page() const { return get(kTempFolder + "vb2html.htm"); }
    std::string convert(const std::string& key) {
        win::shellExecuteCalls().clear();
        Convert2HTML(*explorer, node(key));
        return page();
    }
    std::vector<std::string> reports() const { return basErrHandler::reportLog(); }
    // The module's lines as the editor hands them out.
    static std::string moduleText(qvtest::TestVbe& t, const std::string& name) {
        auto module = t.project()->VBComponents()->Item(name)->CodeModule();
        return module->Lines(1, module->CountOfLines());
    }

    const std::string kTempFolder = "C:\\Users\\User\\AppData\\Local\\Temp\\";
    const std::string kModuleKey = "VBAProject(C:\\Data\\Book.xlsm)..basOrders";
    ScriptedUser user;
    std::shared_ptr<Connect> addin;
    std::shared_ptr<docCodeExplorer> explorer;
};

const char* const kHtmlOrders =
    "Option Explicit\r\n"
    "Private mTotal As Currency ' [title]\r\n"
    "\r\n"
    "Public Property Get Total() As Currency\r\n"
    "    Total = mTotal\r\n"
    "End Property\r\n"
    "\r\n"
    "Public Property Let Total(ByVal v As Currency)\r\n"
    "    If v < 0 Then v = 0\r\n"
    "    mTotal = v\r\n"
    "End Property\r\n";

qvtest::TestVbe htmlProject() {
    return qvtest::TestVbe()
        .hostedIn("Excel")
        .savedAs("C:\\Data\\Book.xlsm")
        .withStdModule("basOrders", kHtmlOrders, false)
        .withStdModule("basEmpty", "", false);
}

TEST_F(HtmlView, AModuleAnItemAndTheDeclarationsBecomePagesTheShellOpens) {
    auto t = htmlProject();
    connect(t);
    node(kModuleKey).Expanded(true);

    // The whole module, in the built-in page; the title is the module's name.
    std::string html = convert(kModuleKey);
    EXPECT_EQ(html.rfind("<html><head><META HTTP-EQUIV='Content-Type' CONTENT='text/html; charset=windows-1252'>"
                         "<style>body {font-family:'Courier New';font-size:'10pt';}</style><title>basOrders</title>"
                         "</head><body>",
                         0),
              0u)
        << html;
    const std::string body = html.substr(html.find("<body>") + 6, html.rfind("</body>") - html.find("<body>") - 6);
    EXPECT_EQ(htmltext::bodyText(body), moduleText(t, "basOrders"));
    ASSERT_EQ(win::shellExecuteCalls().size(), 1u);
    EXPECT_EQ(win::shellExecuteCalls()[0].verb, "open");
    EXPECT_EQ(win::shellExecuteCalls()[0].file, kTempFolder + "vb2html.htm");

    // The Let item: only the Let procedure, titled with its suffix; the
    // second page replaces the first.
    html = convert(kModuleKey + "..Total (Property Let)");
    EXPECT_NE(html.find("<title>Total (Property Let)</title>"), std::string::npos);
    EXPECT_NE(html.find("v&nbsp;&lt;&nbsp;0"), std::string::npos) << html;
    EXPECT_EQ(html.find("Property</font>&nbsp;"
                        "<font color=#000080>Get"),
              std::string::npos)
        << html;
    EXPECT_EQ(html.find("Option"), std::string::npos);

    // "(Declaration)": the declarations only; "[title]" in the code stays.
    html = convert(kModuleKey + "..(Declaration)");
    EXPECT_NE(html.find("<title>(Declaration)</title>"), std::string::npos) << html;
    EXPECT_NE(html.find("[title]"), std::string::npos) << html;
    EXPECT_EQ(html.find("Get"), std::string::npos) << html;

    // An item whose procedure went from the module meanwhile: the failure is
    // reported and no page is shown.
    auto module = t.project()->VBComponents()->Item("basOrders")->CodeModule();
    module->DeleteLines(module->ProcStartLine("Total", 1), module->ProcCountLines("Total", 1));
    convert(kModuleKey + "..Total (Property Let)");
    EXPECT_TRUE(win::shellExecuteCalls().empty());
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_NE(reports()[0].find("| docCodeExplorer.ProcedureCode"), std::string::npos) << reports()[0];
    basErrHandler::reportLogClear();

    // A module without lines gives an empty body.
    html = convert("VBAProject(C:\\Data\\Book.xlsm)..basEmpty");
    EXPECT_NE(html.find("<body></body>"), std::string::npos) << html;
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

// The page of a procedure is its code, from its declaration to its End
// line: the comment and blank lines above it (another procedure's notes, the
// module's header) are no lines of it, though Remove takes them with it. A
// header declared in #If branches comes with its #If (the page showed the
// #Else and #End If alone), a directive that pairs with code around the
// procedure stays out, and the module's last procedure ends at its End line
// (the page showed the lines below it). Each page's code compiles on its own.
TEST_F(HtmlView, AnItemsPageIsItsCodeFromItsDeclaration) {
    const std::string code =
        "Option Explicit\r\n"
        "#If Mac Then\r\n"
        "Private Const SEP As String = \"/\"\r\n"
        "#Else\r\n"
        "Private Const SEP As String = \"\\\"\r\n"
        "#End If\r\n"
        "\r\n"
        "' Handle of the window.\r\n"
        "#If VBA7 Then\r\n"
        "Public Function Window() As LongPtr\r\n"
        "#Else\r\n"
        "Public Function Window() As Long\r\n"
        "#End If\r\n"
        "    Window = 0\r\n"
        "End Function\r\n"
        "#If Mac Then\r\n"
        "' Only on a Mac.\r\n"
        "Sub MacOnly()\r\n"
        "End Sub\r\n"
        "#Else\r\n"
        "Sub Other()\r\n"
        "End Sub\r\n"
        "#End If\r\n"
        "\r\n"
        "' The last one.\r\n"
        "Sub Last()\r\n"
        "    Beep\r\n"
        "End Sub\r\n"
        "' Notes below the last procedure.\r\n"
        "\r\n"
        "' More notes.\r\n";
    ASSERT_EQ(qvtest::describe(qvtest::compileCheck(code)), "");
    const struct {
        const char* item;
        const char* above;  // what Remove takes above the page's lines
        const char* page;
    } cases[] = {
        {"(Declaration)", "",
         "Option Explicit\r\n#If Mac Then\r\nPrivate Const SEP As String = \"/\"\r\n#Else\r\n"
         "Private Const SEP As String = \"\\\"\r\n#End If"},
        {"Window", "\r\n' Handle of the window.\r\n",
         "#If VBA7 Then\r\nPublic Function Window() As LongPtr\r\n#Else\r\n"
         "Public Function Window() As Long\r\n#End If\r\n    Window = 0\r\nEnd Function"},
        {"MacOnly", "' Only on a Mac.\r\n", "Sub MacOnly()\r\nEnd Sub"},
        {"Other", "", "Sub Other()\r\nEnd Sub"},
        {"Last", "\r\n' The last one.\r\n", "Sub Last()\r\n    Beep\r\nEnd Sub"},
    };
    auto t = qvtest::TestVbe().savedAs("C:\\Data\\Api.xlsm").withStdModule("basApi", code, false);
    connect(t);
    const std::string bas = "VBAProject(C:\\Data\\Api.xlsm)..basApi";
    auto module = t.component("basApi")->CodeModule();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        module->DeleteLines(1, module->CountOfLines());
        module->AddFromString(code);
        node(bas).Expanded(false);
        node(bas).Expanded(true);
        const std::string html = convert(bas + ".." + c.item);
        const std::string body = html.substr(html.find("<body>") + 6, html.rfind("</body>") - html.find("<body>") - 6);
        const std::string page = htmltext::bodyText(body);
        EXPECT_EQ(page, c.page);
        EXPECT_EQ(qvtest::describe(qvtest::compileCheck(page)), "") << page;
        // Remove takes the page's lines, and the comments above them.
        const auto before = vb::Split(moduleText(t, "basApi"), "\r\n");
        explorer->tvProject.SelectedItem(&node(bas + ".." + c.item));
        user.expectMsgBox(std::string("Remove the code of \"") + c.item + "\"?", vb::vbOK);
        explorer->commandRun("mnuhRemove");
        const auto after = vb::Split(moduleText(t, "basApi"), "\r\n");
        std::size_t head = 0, tail = 0;
        while (head < after.size() && before[head] == after[head]) ++head;
        while (tail < after.size() - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) ++tail;
        const std::string removed = vb::Join(
            std::vector<std::string>(before.begin() + static_cast<long>(head), before.end() - static_cast<long>(tail)),
            "\r\n");
        EXPECT_EQ(removed, c.above + page);
    }
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

// The page shows every line of the code it names, "#Const" lines among them
// (the whole module's page had them, the declarations' and a procedure's
// left them out): Remove leaves a #Const standing for the code that reads it,
// but it is a line of the item's code.
TEST_F(HtmlView, APageShowsTheItemsConstDirectives) {
    struct Page {
        const char* item;
        const char* page;
    };
    const struct {
        const char* name;
        std::string code;
        std::vector<Page> pages;
    } modules[] = {
        {"basApi",
         "#Const DEV = 1\r\n"
         "Option Explicit\r\n"
         "#Const TRACE = DEV\r\n"
         "Private mlngRows As Long\r\n"
         "' Works.\r\n"
         "Public Sub Work()\r\n"
         "#Const LOCAL_TRACE = 1\r\n"
         "#If LOCAL_TRACE Then\r\n"
         "    Debug.Print mlngRows\r\n"
         "#End If\r\n"
         "End Sub\r\n",
         {{"(Declaration)", "#Const DEV = 1\r\nOption Explicit\r\n#Const TRACE = DEV\r\nPrivate mlngRows As Long"},
          {"Work",
           "Public Sub Work()\r\n#Const LOCAL_TRACE = 1\r\n#If LOCAL_TRACE Then\r\n    Debug.Print "
           "mlngRows\r\n#End If\r\nEnd Sub"}}},
        // "#Const" lines that end the declarations are lines of the
        // declarations (they stood on no page): the "(Declaration)" page takes
        // them, and the first procedure's page begins below them.
        {"basLate",
         "Private Const A = 1\r\n"
         "#Const DEBUGGING = 1\r\n"
         "\r\n"
         "Public Function F(ByVal x As Long) As Long\r\n"
         "    F = x + A\r\n"
         "End Function\r\n",
         {{"(Declaration)", "Private Const A = 1\r\n#Const DEBUGGING = 1"},
          {"F", "Public Function F(ByVal x As Long) As Long\r\n    F = x + A\r\nEnd Function"}}},
    };
    auto t = qvtest::TestVbe().savedAs("C:\\Data\\Api.xlsm");
    for (const auto& m : modules) {
        ASSERT_EQ(qvtest::describe(qvtest::compileCheck(m.code)), "");
        t.withStdModule(m.name, m.code, false);
    }
    connect(t);
    for (const auto& m : modules) {
        const std::string bas = std::string("VBAProject(C:\\Data\\Api.xlsm)..") + m.name;
        for (const auto& c : m.pages) {
            SCOPED_TRACE(c.item);
            node(bas).Expanded(false);
            node(bas).Expanded(true);
            const std::string html = convert(bas + ".." + c.item);
            const std::string body =
                html.substr(html.find("<body>") + 6, html.rfind("</body>") - html.find("<body>") - 6);
            EXPECT_EQ(htmltext::bodyText(body), c.page);
        }
    }
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

// The page file is written in the ANSI code page and declares the browser's
// character set: a character neither holds was a "?" on the page, and one
// the code page holds showed as another character in any other set. The
// page's text is the module's, and the item's name in the title too.
TEST_F(HtmlView, ThePageShowsCharactersBeyondTheCodePageAsTheModuleHoldsThem) {
    const std::string code =
        "Option Explicit\r\n"
        "Public Sub Gr\xC3\xB6\xC3\x9F"
        "e()\r\n"
        "    Debug.Print \"\xE6\x97\xA5\xE6\x9C\xAC \xE2\x82\xAC\" ' \xEF\xBF\xBD \xF0\x9F\x98\x80\r\n"
        "End Sub\r\n";
    auto t = qvtest::TestVbe().savedAs("C:\\Data\\Text.xlsm").withStdModule("basText", code, false);
    connect(t);
    const std::string bas = "VBAProject(C:\\Data\\Text.xlsm)..basText";
    node(bas).Expanded(true);
    for (const std::string& key : {bas, bas + "..Gr\xC3\xB6\xC3\x9F"
                                              "e"}) {
        SCOPED_TRACE(key);
        const std::string html = convert(key);
        EXPECT_TRUE(std::all_of(html.begin(), html.end(), [](char ch) {
            return static_cast<unsigned char>(ch) < 0x80;
        })) << html;
        const std::string body = html.substr(html.find("<body>") + 6, html.rfind("</body>") - html.find("<body>") - 6);
        const std::string shown = htmltext::bodyText(body);
        EXPECT_NE(shown.find("Debug.Print \"\xE6\x97\xA5\xE6\x9C\xAC \xE2\x82\xAC\" ' \xEF\xBF\xBD \xF0\x9F\x98\x80"),
                  std::string::npos)
            << shown;
        EXPECT_NE(html.find("&#128512;"), std::string::npos) << html;
    }
    EXPECT_NE(page().find("<title>Gr&#246;&#223;e</title>"), std::string::npos) << page();
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

TEST_F(HtmlView, TheTemplateBesideTheAddinTakesThePlaceholdersInOrder) {
    auto t = htmlProject();
    connect(t);
    put(inAddin("vb2htmltemplate.htm"),
        "<h1>[modulename]/[procedurename]/[title] [charset]</h1>[code]<hr>[code][Title]\r\n");
    const std::string html = convert(kModuleKey);
    const std::string body = mVB2HTML::CodeToHTML(moduleText(t, "basOrders"));
    EXPECT_EQ(html, "<h1>basOrders//basOrders windows-1252</h1>" + body + "<hr>" + body + "[Title]\r\n");
}

// What stands under the page's name and is no file the page may replace (a
// folder, a read-only, hidden or system file) is said in words naming it; it
// stays as it was, no scratch file is left and no page is shown.
TEST_F(HtmlView, WhatStopsThePageIsSaidNamingTheFile) {
    auto t = htmlProject();
    connect(t);
    const std::string target = kTempFolder + "vb2html.htm";
    convert(kModuleKey);  // the user's temporary folder made as the add-in makes it
    const struct {
        int attribute;  // -1: a folder of that name
        const char* what;
    } cases[] = {
        {vb::vbReadOnly, "is read-only"},
        {vb::vbHidden, "is hidden"},
        {vb::vbSystem, "is a system file"},
        {-1, "is a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        basErrHandler::reportLogClear();
        std::filesystem::remove_all(linux(target));
        if (c.attribute < 0) {
            std::filesystem::create_directories(linux(target));
        } else {
            put(target, "the old page");
            vb::SetAttr(target, c.attribute);
        }
        convert(kModuleKey);
        EXPECT_EQ(reports(), std::vector<std::string>{"75: Path/File access error: '" + target + "' " + c.what +
                                                      " | docCodeExplorer.ViewHTML"});
        EXPECT_TRUE(win::shellExecuteCalls().empty());
        if (c.attribute < 0) {
            EXPECT_TRUE(std::filesystem::is_directory(linux(target)));
        } else {
            EXPECT_EQ(page(), "the old page");
            EXPECT_EQ(vb::GetAttr(target), c.attribute);
            vb::SetAttr(target, vb::vbNormal);
        }
        int scratch = 0;
        for (const auto& entry : std::filesystem::directory_iterator(linux(kTempFolder)))
            scratch += entry.path().extension() == ".tmp" ? 1 : 0;
        EXPECT_EQ(scratch, 0);
    }
}

TEST_F(HtmlView, ALinkPlantedUnderThePageNameIsReplacedNotWrittenThrough) {
    auto t = htmlProject();
    connect(t);
    // The folder is the user's own.
    const auto folder = linux(kTempFolder);
    convert(kModuleKey);
    const auto perms = std::filesystem::status(folder).permissions();
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
    // A link to another file, and a dangling one, under the page's name.
    put("C:\\Data\\victim.txt", "keep me");
    for (const auto& target : {linux("C:\\Data\\victim.txt"), linux("C:\\Data\\missing.txt")}) {
        std::filesystem::remove(folder / "vb2html.htm");
        std::filesystem::create_symlink(target, folder / "vb2html.htm");
        const std::string html = convert(kModuleKey);
        EXPECT_NE(html.find("<title>basOrders</title>"), std::string::npos);
        EXPECT_FALSE(std::filesystem::is_symlink(folder / "vb2html.htm"));
        EXPECT_EQ(get("C:\\Data\\victim.txt"), "keep me");
        EXPECT_FALSE(std::filesystem::exists(linux("C:\\Data\\missing.txt")));
    }
    // Nothing else is left in the folder.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files += entry.path().extension() == ".tmp" ? 1 : 0;
    EXPECT_EQ(files, 0);
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

}  // namespace
