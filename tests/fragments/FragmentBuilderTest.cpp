// The Fragment Builder driven as the user drives it: the default library
// browsed, a fragment's fields filled from the pick list, by typing and
// through a new variable, the fragment inserted into a procedure; shortcuts,
// deleting, renaming, and the faults it must not repeat.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/vb/Encoding.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Strings.h"
#include "platform/win/FileSystem.h"
#include "platform/win/WshShell.h"
#include "src/base/DefaultFiles.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_text.h"
#include "src/base/clsPrefix.h"
#include "src/base/modCodeFolders.h"
#include "src/base/modIniVarsQuorvan.h"
#include "src/editor/basGlobal_names.h"
#include "src/editor/basGlobal_prefix.h"
#include "src/editor/frmList.h"
#include "src/editor/frmTextInput.h"
#include "src/fragments/FragmentFiles.h"
#include "src/fragments/frmFragments.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/clsVariable.h"
#include "src/resources/Resources.h"
#include "tests/base/ShellTestSupport.h"
#include "tests/support/BlockCheck.h"
#include "tests/support/CompileCheck.h"
#include "tests/support/TestVbe.h"
#include "tests/support/WindowsShortcut.h"

using namespace quorvix;

namespace {

// A variable builder as the real one answers its parent: it declares nothing
// itself here, hands the new variable back and fills the field.
class frmVarChild : public ui::Form {
public:
    frmVarChild() : ui::Form("frmVar") {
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
                typeName = vb::CStr(a[0]);
                return vb::Variant();
            },
            0, 1);
    }
    ui::TextBox& txtName = add<ui::TextBox>("txtName");
    vb::ObjectPtr parent;
    std::string typeName;
};

class FragmentBuilderTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        resources::install();
        modIniVarsQuorvan::SettingsDefaultsSet();
        auto& table = basGlobal::prefixGlobals().gTypePrefixes;
        table.Clear();
        table.AddRow({"String", "str", "s", "", ""});
        table.AddRow({"Long", "lng", "", "", ""});
        table.AddRow({"Integer", "int", "", "", ""});
        basGlobal::PrefixesCollectionsCreate();
        basGlobal::KeywordsInit();
        basErrHandler::reportLogClear();
        basGlobal::symbolTables() = {};
        g().gFormShowStyle = 1;
        root = modCodeFolders::FragmentsFolder();
    }
    void TearDown() override {
        ui::Unload(ui::defaultInstance<frmFragments>());
        g().gVBE = nullptr;
        g().formMake = nullptr;
    }
    void editor(const std::string& code) {
        t = std::make_unique<qvtest::TestVbe>(qvtest::TestVbe().withStdModule("Module1", code));
        g().gVBE = t->vbe();
    }
    frmFragments& open(const std::string& folder = {}, const std::string& fragment = {}) {
        auto& f = ui::defaultInstance<frmFragments>();
        ui::Load(f);
        f.init(folder, fragment);
        f.Show(vb::vbModeless);
        return f;
    }
    std::vector<std::string> listed(frmFragments& f) {
        std::vector<std::string> out;
        for (auto& item : f.lvList.ListItems()) out.push_back(item.Text());
        return out;
    }
    // A click into the text that puts the caret at the first character of
    // `inside` (its first occurrence).
    void clickInto(frmFragments& f, const std::string& inside) {
        const auto at = f.rtxtContent.Text().find(inside);
        ASSERT_NE(at, std::string::npos) << inside;
        f.rtxtContent.SelStart(static_cast<long>(at) + 1);
        f.rtxtContent.SelLength(0);
        user.actions().mouseUp(f.rtxtContent, 1, 0, 0, 0);
    }
    ui::UserActions& u() { return user.actions(); }
    static std::vector<std::string> reports() { return basErrHandler::reportLog(); }

    ScriptedUser user;
    std::unique_ptr<qvtest::TestVbe> t;
    std::string root;
};

TEST_F(FragmentBuilderTest, DefaultLibraryFilledAndInsertedIntoAProcedure) {
    ASSERT_TRUE(modCodeFolders::CodeFoldersCreate());
    editor("Sub Work()\r\n    Dim strPath As String\r\n    strPath = \"C:\\in.txt\"\r\n    |\r\nEnd Sub");
    std::shared_ptr<frmVarChild> child;
    g().formMake = [&](const std::string& name, bool) -> std::shared_ptr<ui::Form> {
        if (name != "frmVar") return nullptr;
        child = std::make_shared<frmVarChild>();
        return child;
    };
    auto& f = open();
    EXPECT_EQ(f.Caption(), "Fragment Builder");
    // The root lists the whole library.
    // The root lists the whole library (the header and error-handler
    // templates live in it too).
    for (const char* folder : {"Files", "Loops", "Strings"})
        EXPECT_NO_THROW(f.tvFiles.Nodes().Item(root + "\\" + folder));
    const auto all = listed(f);
    for (const auto& [name, text] : DefaultFiles::defaultFragments()) {
        const std::string shown = FragmentFiles::ListName(name.substr(name.find('\\') + 1));
        EXPECT_NE(std::find(all.begin(), all.end(), shown), all.end()) << shown;
    }

    u().pickNode(f.tvFiles, root + "\\Files");
    EXPECT_EQ(listed(f), (std::vector<std::string>{"Read Lines", "Write Text"}));
    u().pickItem(f.lvList, "Read Lines");
    ASSERT_NE(f.rtxtContent.Text().find("Open {STRING:path} For Input"), std::string::npos) << f.rtxtContent.Text();
    EXPECT_TRUE(f.cmdOK.Enabled());

    // From the list: the procedure's String variable.
    user.onForm<frmList>("frmList", [](frmList& l, ui::UserActions& a) {
        EXPECT_EQ(l.lstList.List(0), "<Start Typing>");
        EXPECT_EQ(l.lstList.List(3), "strPath");
        a.doubleClickEntry(l.lstList, "strPath");
    });
    clickInto(f, "{STRING:path}");
    EXPECT_EQ(f.rtxtContent.Text().find("{STRING:path}"), std::string::npos);
    EXPECT_NE(f.rtxtContent.Text().find("Open strPath For Input"), std::string::npos);

    // By typing.
    user.onForm<frmList>("frmList",
                         [](frmList& l, ui::UserActions& a) { a.doubleClickEntry(l.lstList, "<Start Typing>"); })
        .onForm<frmTextInput>("frmTextInput", [](frmTextInput& i, ui::UserActions& a) {
            a.type(i.txtInput, "strRow");
            a.pressKey(i.txtInput, "Enter");
        });
    clickInto(f, "{STRING:line}");
    EXPECT_NE(f.rtxtContent.Text().find("Line Input #{INTEGER:fileNumber}, strRow"), std::string::npos)
        << f.rtxtContent.Text();

    // Through "<New Variable>": the builder hands the name back.
    user.onForm<frmList>("frmList",
                         [](frmList& l, ui::UserActions& a) { a.doubleClickEntry(l.lstList, "<New Variable>"); })
        .onForm<frmVarChild>("frmVar", [](frmVarChild& v, ui::UserActions&) {
            EXPECT_EQ(v.typeName, "Integer");
            EXPECT_EQ(v.txtName.Text(), "fileNumber");
            auto var = std::make_shared<clsVariable>();
            var->Name("intFile");
            vb::CallByName(v.parent, "AddNewVar", vb::VbMethod, {vb::Variant(vb::ObjectPtr(var)), vb::Variant(false)});
            vb::CallByName(v.parent, "ArgInsert", vb::VbMethod, {vb::Variant("intFile"), vb::Variant("Integer")});
            ui::Unload(v);
        });
    clickInto(f, "{INTEGER:fileNumber}");
    EXPECT_EQ(f.rtxtContent.Text().find("{INTEGER"), std::string::npos) << f.rtxtContent.Text();
    ASSERT_TRUE(child);
    EXPECT_EQ(f.ProcVars->Count(), 2);
    EXPECT_TRUE(f.ProcVars->contains("intFile"));  // under its name: the next child's check finds it

    u().click(f.cmdOK);
    const std::string code = t->code("Module1");
    EXPECT_FALSE(ui::Forms().find("frmFragments"));
    qvtest::expectBlocksClosed(code);
    // The top part right after the declarations, the loop at the caret, the
    // bottom part before the end; the typed name declared.
    EXPECT_NE(code.find("Line Input #intFile, strRow"), std::string::npos) << code;
    const auto open = code.find("intFile = FreeFile");
    const auto loop = code.find("Do While Not EOF(intFile)");
    const auto close = code.find("Close #intFile");
    ASSERT_NE(open, std::string::npos) << code;
    ASSERT_NE(loop, std::string::npos) << code;
    ASSERT_NE(close, std::string::npos) << code;
    EXPECT_LT(open, loop);
    EXPECT_LT(loop, close);
    EXPECT_EQ(code.find("<cursor>"), std::string::npos);
    EXPECT_EQ(code.find("<end_of_top>"), std::string::npos);
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

TEST_F(FragmentBuilderTest, FieldWithNothingSelectedIsLeftAlone) {
    put(root + "\\A.bas", "x = {STRING} & {STRING}\r\n");
    editor("Sub Work()\r\n    |\r\nEnd Sub");
    auto& f = open();
    f.rtxtContent.SelStart(0);
    f.rtxtContent.SelLength(0);
    const std::string before = f.rtxtContent.Text();
    f.ArgInsert("strName");
    EXPECT_EQ(f.rtxtContent.Text(), before);
}

// A field filled by typing its name fills each place of that field in the
// code; the same text inside a string literal is the literal's and stays.
TEST_F(FragmentBuilderTest, AFieldsTextInsideALiteralStaysWhenTheFieldIsFilled) {
    put(root + "\\A.bas", "x = {LONG}: MsgBox \"Use {LONG} here\": y = {LONG} + [a{LONG}]\r\n");
    editor("Sub Work()\r\n    |\r\nEnd Sub");
    auto& f = open();
    user.onForm<frmList>("frmList",
                         [](frmList& l, ui::UserActions& a) { a.doubleClickEntry(l.lstList, "<Start Typing>"); })
        .onForm<frmTextInput>("frmTextInput", [](frmTextInput& i, ui::UserActions& a) {
            a.type(i.txtInput, "lngX");
            a.pressKey(i.txtInput, "Enter");
        });
    clickInto(f, "{LONG}");
    EXPECT_EQ(f.rtxtContent.Text(), "x = lngX: MsgBox \"Use {LONG} here\": y = lngX + [a{LONG}]\r\n");
}

TEST_F(FragmentBuilderTest, ObjectNameIsNotAvailableYet) {
    put(root + "\\A.bas", "x = {STRING}\r\n");
    editor("Sub Work()\r\n    |\r\nEnd Sub");
    g().HostExcelApp = std::make_shared<vb::Object>();
    g().formMake = [](const std::string&, bool) -> std::shared_ptr<ui::Form> { return nullptr; };
    auto& f = open();
    user.onForm<frmList>("frmList",
                         [](frmList& l, ui::UserActions& a) { a.doubleClickEntry(l.lstList, "<Object Name>"); });
    clickInto(f, "{STRING}");
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_NE(reports()[0].find("frmObjectName is not available"), std::string::npos) << reports()[0];
    EXPECT_NE(f.rtxtContent.Text().find("{STRING}"), std::string::npos);
    g().HostExcelApp = nullptr;
}

TEST_F(FragmentBuilderTest, ShortcutsAreListedGreyDeletedAndRenamed) {
    put(root + "\\Strings\\Trim.bas", "x = Trim(x)\r\n");
    put(root + "\\Str\\Other.bas", "y = 1\r\n");
    std::filesystem::create_directories(linux(root + "\\Favourites"));
    bool done = false;
    FragmentFiles::CreateShortCut(root + "\\Strings\\Trim.bas", root + "\\Favourites", done);
    ASSERT_TRUE(done);
    editor("Sub Work()\r\n    |\r\nEnd Sub");
    auto& f = open(root + "\\Favourites");
    ASSERT_EQ(listed(f), std::vector<std::string>{"Trim"});
    ui::ListItem& item = f.lvList.ListItems().Item(1);
    EXPECT_EQ(item.ForeColor(), FragmentFiles::kShortcutColor);
    EXPECT_EQ(item.Key(), root + "\\Strings\\Trim.bas");
    EXPECT_EQ(f.rtxtContent.Text(), "x = Trim(x)\r\n");
    // "Str" does not take in "Strings".
    u().pickNode(f.tvFiles, root + "\\Str");
    EXPECT_EQ(listed(f), std::vector<std::string>{"Other"});
    // From the root: the fragment once, the shortcut to it not again.
    u().pickNode(f.tvFiles, root);
    EXPECT_EQ(listed(f), (std::vector<std::string>{"Other", "Trim"}));

    // Deleting the shortcut asks, and No keeps it.
    u().pickNode(f.tvFiles, root + "\\Favourites");
    user.expectMsgBox("Do you want to delete the shortcut to the fragment 'Trim.bas'?", vb::vbNo);
    u().click(f.cmdDel);
    EXPECT_TRUE(exists(root + "\\Favourites\\Trim.bas.lnk"));
    user.expectMsgBox("Do you want to delete the shortcut to the fragment 'Trim.bas'?", vb::vbYes);
    u().click(f.cmdDel);
    EXPECT_FALSE(exists(root + "\\Favourites\\Trim.bas.lnk"));
    EXPECT_TRUE(exists(root + "\\Strings\\Trim.bas"));
    EXPECT_EQ(listed(f), std::vector<std::string>{});
    EXPECT_FALSE(f.cmdDel.Enabled());
    EXPECT_FALSE(f.cmdOK.Enabled());

    // Renaming refuses a path.
    u().pickNode(f.tvFiles, root + "\\Strings");
    ui::ListItem& trim = f.lvList.ListItems().Item(1);
    auto rename = [&](const std::string& name, const std::string& said = "") {
        u().focus(f.lvList);
        user.expectPopupMenu("Rename");
        if (!said.empty()) user.expectMsgBox(said);
        u().mouseUp(f.lvList, ui::vbRightButton, 0, 100, 100);
        u().editLabel(f.lvList, trim, name);
    };
    // Each refusal is said, and the label goes back.
    const struct {
        const char* name;
        const char* why;
    } refused[] = {
        {"..\\Away", "a name cannot hold \\ / : * ? \" < > | nor \"..\""},
        {"a/b", "a name cannot hold"},
        {"..", "a name cannot be empty, nor blanks and dots only"},
        {"a*b", "a name cannot hold"},
        {"Say \"x\"", "a name cannot hold"},
        {"", "a name cannot be empty, nor blanks and dots only"},
    };
    for (const auto& bad : refused) {
        rename(bad.name, std::string("The fragment \"Trim\" keeps its name: ") + bad.why);
        EXPECT_EQ(user.pending(), 0u) << bad.name;
        EXPECT_EQ(trim.Text(), "Trim") << bad.name;
    }
    EXPECT_TRUE(exists(root + "\\Strings\\Trim.bas"));
    rename("TrimAll");
    EXPECT_TRUE(exists(root + "\\Strings\\TrimAll.bas"));
    EXPECT_FALSE(exists(root + "\\Strings\\Trim.bas"));

    EXPECT_EQ(reports(), std::vector<std::string>{});
}

}  // namespace

namespace {

TEST_F(FragmentBuilderTest, TabVisitsTheFieldsInOrder) {
    put(root + "\\A.bas", "f({LONG:a}, \"{no}\", {LONG:b}, {LONG:c})\r\n");
    editor("Sub Work()\r\n    |\r\nEnd Sub");
    auto& f = open();
    std::vector<std::string> seen;
    auto listAnswer = [&](bool type) {
        user.onForm<frmList>("frmList", [&, type](frmList& l, ui::UserActions& a) {
            seen.push_back(f.rtxtContent.SelText());
            if (type) {
                a.doubleClickEntry(l.lstList, "<Start Typing>");
            } else {
                a.pressKey(l.lstList, "Esc");
            }
        });
    };
    listAnswer(false);
    listAnswer(true);
    user.onForm<frmTextInput>("frmTextInput", [](frmTextInput& in, ui::UserActions& a) {
        a.type(in.txtInput, "2");
        a.pressKey(in.txtInput, "Enter");
    });
    listAnswer(false);
    // Tab from the list into the text box: the caret goes into the first
    // field and the key's release opens its list.
    u().focus(f.lvList);
    u().pressKey(f.lvList, "Tab");
    EXPECT_EQ(f.ActiveControl(), &f.rtxtContent);
    // The next Tab stops in the string literal, which holds no field; the
    // two after it reach {LONG:b} and {LONG:c}.
    for (int i = 0; i < 3; ++i) u().pressKey(f.rtxtContent, "Tab");
    EXPECT_EQ(seen, (std::vector<std::string>{"{LONG:a}", "{LONG:b}", "{LONG:c}"}));
    EXPECT_EQ(f.rtxtContent.Text(), "f({LONG:a}, \"{no}\", 2, {LONG:c})\r\n");
    // Past the last field Tab leaves the text box for the next control.
    u().pressKey(f.rtxtContent, "Tab");
    EXPECT_EQ(f.ActiveControl(), &f.cmdNew);
}

TEST_F(FragmentBuilderTest, RemCommentKeepsItsTextWhenInserted) {
    put(root + "\\Note.bas", "REM Check This\r\nx = 1\r\n");
    editor("Sub Work()\r\n    |\r\nEnd Sub");
    auto& f = open();
    EXPECT_EQ(f.rtxtContent.Text(), "REM Check This\r\nx = 1\r\n");
    u().click(f.cmdOK);
    EXPECT_NE(t->code("Module1").find("    REM Check This\r\n    x = 1"), std::string::npos) << t->code("Module1");
}

// Inserted with the caret among the Dim lines, a fragment's top part runs
// first: it goes above the part for the caret, and the field both use is
// declared above them. The marker's line leaves no line of blanks behind.
TEST_F(FragmentBuilderTest, TopPartStaysAboveThePartAtTheCaretAmongTheDims) {
    put(root + "\\Count.bas", "{LONG:Count} = 0\r\n<end_of_top>\r\n{LONG:Count} = {LONG:Count} + 1\r\nBeep\r\n");
    editor("Sub Work()\r\n    Dim a As Long\r\n    Dim b As Long|\r\n    Dim c As Long\r\n    a = 1\r\nEnd Sub");
    auto& f = open();
    u().click(f.cmdOK);
    const std::string code = t->code("Module1");
    EXPECT_EQ(code,
              "Sub Work()\r\n    Dim a As Long\r\n    Dim lngCount As Long\r\n    Dim b As Long\r\n    lngCount = 0\r\n"
              "    lngCount = lngCount + 1\r\n    Beep\r\n    Dim c As Long\r\n    a = 1\r\nEnd Sub");
    EXPECT_EQ(qvtest::describe(qvtest::compileCheck(code)), "");
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

// Outside every procedure's body only module text goes in. Declarations go
// where every module-level declaration the add-in writes goes: on a blank
// line of the declarations section below the Option statements, else after
// the section. Procedures go in as lines at the caret. A fragment of
// statements (a loop, one with a top or bottom part for a body) is refused
// in words, and the builder stays open with its text.
TEST_F(FragmentBuilderTest, OutsideAProcedureOnlyModuleTextGoesIn) {
    const char* refused = "A fragment goes into the body of a procedure: place the caret there and press Insert again.";
    struct Case {
        const char* fragment;
        const char* code;
        const char* expected;  // nullptr: refused, the module as it was
    } cases[] = {
        // An empty module first gets its line 1, which the declaration takes.
        {"Private mlngRows As Long\r\n", "|", "Private mlngRows As Long"},
        // A line with code: after the declarations section.
        {"Private mlngRows As Long\r\n", "Option Explicit|\r\n", "Option Explicit\r\nPrivate mlngRows As Long\r\n"},
        // A blank line of a module's header above its Options is no place.
        {"Private mlngRows As Long\r\nPrivate mstrName As String\r\n",
         "' header comment\r\n|\r\nOption Explicit\r\n\r\nSub A()\r\nEnd Sub",
         "' header comment\r\n\r\nOption Explicit\r\nPrivate mlngRows As Long\r\nPrivate mstrName As "
         "String\r\n\r\nSub A()\r\nEnd Sub"},
        // A blank line of the section below the Options is taken, without
        // an indent.
        {"Private Const cMax As Long = 10\r\n", "Option Explicit\r\n|\r\nDim b\r\nSub A()\r\nEnd Sub",
         "Option Explicit\r\nPrivate Const cMax As Long = 10\r\nDim b\r\nSub A()\r\nEnd Sub"},
        {"For lngCount = 1 To 10\r\n    <cursor>\r\nNext\r\n", "Option Explicit\r\n|\r\nSub A()\r\nEnd Sub", nullptr},
        {"Beep", "Sub A()\r\nEnd Sub\r\n|\r\nSub B()\r\nEnd Sub", nullptr},
        {"Private mlngRows As Long <end_of_top>\r\n", "Option Explicit|\r\n", nullptr},
        // A procedure on a blank line between two others: lines at the
        // caret, at its indent.
        {"Sub C()\r\nEnd Sub", "Sub A()\r\nEnd Sub\r\n|\r\nSub B()\r\nEnd Sub",
         "Sub A()\r\nEnd Sub\r\n    Sub C()\r\n    End Sub\r\nSub B()\r\nEnd Sub"},
        // From the declarations section (a blank line of the header above
        // the Options) it goes after the section.
        {"Sub C()\r\nEnd Sub", "' header comment\r\n|\r\nOption Explicit\r\nSub A()\r\nEnd Sub",
         "' header comment\r\n\r\nOption Explicit\r\n    Sub C()\r\n    End Sub\r\nSub A()\r\nEnd Sub"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fragment) + " into " + c.code);
        put(root + "\\Outside.bas", c.fragment);
        editor(c.code);
        const std::string before = t->code("Module1");
        auto& f = open();
        if (!c.expected) user.expectMsgBox(refused);
        u().click(f.cmdOK);
        EXPECT_EQ(user.pending(), 0u);
        EXPECT_EQ(t->code("Module1"), c.expected ? c.expected : before);
        EXPECT_EQ(f.isShown(), c.expected == nullptr);
        if (c.expected) {
            EXPECT_EQ(qvtest::describe(qvtest::compileCheck(t->code("Module1"))), "");
        }
        EXPECT_EQ(reports(), std::vector<std::string>{});
        ui::Unload(f);
    }
}

// A fragment of declarations that VBA takes only above the procedures (a
// Private variable; Declares in #If branches) goes below the last Option
// statement from every caret in a procedure, as from every other caret: in
// its body (an If block), on its declaration, a line the declaration
// continues onto, its End line. A fragment that holds such a statement
// beside code for the body, or whole procedures, is refused in words with
// the caret in a procedure, and nothing is written; Dim lines stay locals.
TEST_F(FragmentBuilderTest, ModuleLevelDeclarationsNeverGoIntoAProcedure) {
    const std::vector<std::string> lines = {
        "' header comment",                               // 1
        "",                                               // 2
        "Option Explicit",                                // 3
        "",                                               // 4
        "Public Function PadRight(ByVal s As String, _",  // 5
        "        ByVal n As Long) As String",             // 6
        "    If n > 0 Then",                              // 7
        "        PadRight = s",                           // 8
        "    End If",                                     // 9
        "End Function",                                   // 10
    };
    const struct {
        const char* what;
        std::size_t line;  // 0-based
        std::size_t column;
    } carets[] = {
        {"in an If block", 7, 8},      {"a blank line of the body", 99, 0},
        {"on the declaration", 4, 10}, {"on the line the declaration continues onto", 5, 12},
        {"on the End line", 9, 12},    {"between the header and the Options", 1, 0},
    };
    const char* ifBlock =
        "#If VBA7 Then\r\n"
        "Private Declare PtrSafe Function GetTickCount Lib \"kernel32\" () As Long\r\n"
        "#Else\r\n"
        "Private Declare Function GetTickCount Lib \"kernel32\" () As Long\r\n"
        "#End If\r\n";
    const struct {
        const char* name;
        const char* text;
        const char* declared;  // nullptr: refused in a procedure
        const char* said;
    } fragments[] = {
        {"Counter", "Private mlngCount As Long\r\n", "Private mlngCount As Long", ""},
        {"Ticks", ifBlock, "Private Declare PtrSafe Function GetTickCount", ""},
        {"Mixed", "Private mlngCount As Long\r\nmlngCount = mlngCount + 1\r\n", nullptr,
         "(ROOT\\Mixed.bas) cannot be used: \"Private mlngCount As Long\" stands only outside every procedure, and the "
         "rest of the fragment only in a procedure's body. Nothing was written."},
        {"Helper", "Private Sub Helper()\r\nEnd Sub\r\n", nullptr,
         "(ROOT\\Helper.bas) cannot be used: \"Private Sub Helper()\" stands only outside every procedure, not in the "
         "procedure \"PadRight\": place the caret between two procedures and insert it there. Nothing was written."},
    };
    for (const auto& fr : fragments) put(root + "\\" + fr.name + ".bas", fr.text);
    for (const auto& fr : fragments) {
        for (const auto& c : carets) {
            SCOPED_TRACE(std::string(fr.name) + " " + c.what);
            const bool inProcedure = c.line != 1;
            // Outside every procedure the rule for module text holds.
            if (!fr.declared && !inProcedure) continue;
            std::vector<std::string> module = lines;
            if (c.line == 99)
                module.insert(module.begin() + 9, "    |");
            else
                module[c.line].insert(c.column, "|");
            std::string code;
            for (std::size_t i = 0; i < module.size(); ++i) code += (i ? "\r\n" : "") + module[i];
            editor(code);
            const std::string before = t->code("Module1");
            auto& f = open();
            u().pickItem(f.lvList, fr.name);
            const bool refused = !fr.declared;
            if (refused) user.expectMsgBox(vb::Replace(fr.said, "ROOT", root));
            u().click(f.cmdOK);
            EXPECT_EQ(user.pending(), 0u);
            const std::string after = t->code("Module1");
            EXPECT_EQ(reports(), std::vector<std::string>{});
            if (refused) {
                EXPECT_EQ(after, before);
                EXPECT_TRUE(f.isShown());
                ui::Unload(f);
                continue;
            }
            EXPECT_EQ(qvtest::describe(qvtest::compileCheck(after)), "") << after;
            // Every line of the module stands, in its order; what came in
            // stands below the Options, above the procedure.
            const std::vector<std::string> now = vb::Split(after, "\r\n");
            const std::vector<std::string> was = vb::Split(before, "\r\n");
            std::size_t kept = 0;
            for (const std::string& line : now)
                if (kept < was.size() && line == was[kept]) ++kept;
            EXPECT_EQ(kept, was.size()) << after;
            const std::size_t declared = after.find(fr.declared);
            ASSERT_NE(declared, std::string::npos) << after;
            EXPECT_GT(declared, after.find("Option Explicit")) << after;
            EXPECT_LT(declared, after.find("Public Function PadRight")) << after;
            EXPECT_FALSE(f.isShown());
        }
    }
}

// A fragment never writes a label the procedure has already (written by
// Add Error Handling, or by the same fragment before), nor one twice: VBA
// refuses a label defined twice. Such a fragment is refused as Add Error
// Handling refuses a procedure that has its handler, nothing is written
// and the builder stays open with its text.
TEST_F(FragmentBuilderTest, AFragmentNeverRepeatsALabelOfTheProcedure) {
    put(root + "\\Handler.bas",
        "    On Error GoTo {HANDLEERRORLABEL}\r\n<end_of_top>\r\n<begin_of_bottom>\r\n{HANDLEEXITLABEL}:\r\n"
        "    Exit {PROCEDURETYPE}\r\n\r\n{HANDLEERRORLABEL}:\r\n    Resume {HANDLEEXITLABEL}\r\n");
    put(root + "\\Twice.bas", "Done:\r\n    Beep\r\nDone:\r\n");
    put(root + "\\Numbered.bas", "10 Beep\r\n20 Beep\r\n");
    const std::string handled =
        "Sub Work()\r\n    On Error GoTo HandleError\r\n    Beep\r\n    |\r\nHandleExit:\r\n    Exit Sub\r\n\r\n"
        "HandleError:\r\n    Resume HandleExit\r\nEnd Sub";
    const struct {
        const char* fragment;
        std::string code;
        std::string said;  // "": written
    } cases[] = {
        {"Handler", "Sub Work()\r\n    Beep\r\n    |\r\nEnd Sub", ""},
        {"Handler", handled,
         "The procedure \"Work\" has the label \"HandleExit:\" already, which the fragment \"Handler\" (" + root +
             "\\Handler.bas) would add again."},
        // Letter case aside, as VBA reads labels.
        {"Handler", vb::Replace(handled, "HandleExit:", "handleexit:"),
         "The procedure \"Work\" has the label \"HandleExit:\" already"},
        {"Twice", "Sub Work()\r\n    |\r\nEnd Sub",
         "The fragment \"Twice\" (" + root + "\\Twice.bas) holds the label \"Done:\" twice"},
        {"Numbered", "Sub Work()\r\n20 Beep\r\n    |\r\nEnd Sub",
         "The procedure \"Work\" has the line number 20 already"},
        // A label in a comment or a string is none.
        {"Handler", "Sub Work()\r\n    ' HandleExit: below\r\n    Debug.Print \"HandleError: \"\r\n    |\r\nEnd Sub",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fragment) + " into " + c.code);
        editor(c.code);
        const std::string before = t->code("Module1");
        auto& f = open();
        u().pickItem(f.lvList, c.fragment);
        const std::string text = f.rtxtContent.Text();
        if (!c.said.empty()) user.expectMsgBox(c.said);
        u().click(f.cmdOK);
        EXPECT_EQ(user.pending(), 0u);
        EXPECT_EQ(reports(), std::vector<std::string>{});
        const std::string after = t->code("Module1");
        if (c.said.empty()) {
            EXPECT_NE(after, before);
            EXPECT_EQ(qvtest::describe(qvtest::compileCheck(after)), "") << after;
            continue;
        }
        EXPECT_EQ(after, before);
        EXPECT_TRUE(f.isShown());
        EXPECT_EQ(f.rtxtContent.Text(), text);
        ui::Unload(f);
    }

    // The same fragment a second time into the procedure it went into.
    editor("Sub Work()\r\n    Beep\r\n    |\r\nEnd Sub");
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        auto& f = open();
        u().pickItem(f.lvList, "Handler");
        if (run == 1) user.expectMsgBox("The procedure \"Work\" has the label \"HandleExit:\" already");
        const std::string before = t->code("Module1");
        u().click(f.cmdOK);
        EXPECT_EQ(user.pending(), 0u);
        const std::string after = t->code("Module1");
        EXPECT_EQ(qvtest::describe(qvtest::compileCheck(after)), "") << after;
        if (run == 1) {
            EXPECT_EQ(after, before);
        }
        ui::Unload(f);
    }
}

// A field left in braces would go into the code as it stands: outside a
// procedure no variable is declared for one, inside one a field of a type
// nothing here defines is none VBA takes. The builder says which field of
// which fragment and why, writes nothing and stays open with its text.
TEST_F(FragmentBuilderTest, AFieldNothingFillsIsSaidAndNothingIsWritten) {
    put(root + "\\Decl.bas", "Private m{LONG} As Long\r\n");
    put(root + "\\Odd.bas", "x = {LONG:Count}\r\nSet y = {FOO:bar}\r\n");
    const struct {
        const char* fragment;
        const char* code;
        const char* said;
    } cases[] = {
        {"Decl", "Option Explicit|\r\n",
         "its field {LONG} cannot be filled: outside a procedure no variable is declared for a field: fill it first"},
        {"Odd", "Sub Work()\r\n    |\r\nEnd Sub",
         "its field {FOO:bar} cannot be filled: its type FOO is none that VBA knows in this project ("},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fragment);
        editor(c.code);
        const std::string before = t->code("Module1");
        auto& f = open();
        u().pickItem(f.lvList, c.fragment);
        const std::string text = f.rtxtContent.Text();
        user.expectMsgBox("The fragment \"" + std::string(c.fragment) + "\" (" + root + "\\" + c.fragment +
                          ".bas) cannot be used: " + c.said);
        u().click(f.cmdOK);
        EXPECT_EQ(user.pending(), 0u);
        EXPECT_EQ(t->code("Module1"), before);
        EXPECT_TRUE(f.isShown());
        EXPECT_EQ(f.rtxtContent.Text(), text);
        EXPECT_EQ(reports(), std::vector<std::string>{});
        ui::Unload(f);
    }
}

// What a fragment holds in a comment is text VBA takes: a note in braces or
// an include of no file stays there as written, inside a procedure or out.
TEST_F(FragmentBuilderTest, FieldsInCommentsGoInAsWritten) {
    put(root + "\\Note.bas", "x = 1 ' see {docs}\r\n");
    put(root + "\\Missing.bas", "'{INCLUDE Missing.bas}\r\n' {FOO} by {AUTHOR}\r\n");
    const struct {
        const char* fragment;
        const char* code;
        const char* expected;
    } cases[] = {
        {"Note", "Sub Work()\r\n    |\r\nEnd Sub", "Sub Work()\r\n    x = 1 ' see {docs}\r\nEnd Sub"},
        {"Missing", "Sub Work()\r\n    |\r\nEnd Sub",
         "Sub Work()\r\n    '{INCLUDE Missing.bas}\r\n    ' {FOO} by \r\nEnd Sub"},
        {"Missing", "Option Explicit\r\n|", "Option Explicit\r\n    '{INCLUDE Missing.bas}\r\n    ' {FOO} by "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fragment) + " in " + c.code);
        editor(c.code);
        auto& f = open();
        u().pickItem(f.lvList, c.fragment);
        u().click(f.cmdOK);
        EXPECT_EQ(user.pending(), 0u);
        EXPECT_EQ(t->code("Module1"), c.expected);
        EXPECT_EQ(reports(), std::vector<std::string>{});
        if (ui::Forms().find("frmFragments")) ui::Unload(ui::defaultInstance<frmFragments>());
    }
}

// Twelve files each including the next ten times: showing the fragment
// stops at what a module holds and says which file, and the include stays
// in the preview as written.
TEST_F(FragmentBuilderTest, IncludesThatGrowPastAModuleAreSaid) {
    for (int i = 0; i < 12; ++i) {
        std::string text;
        for (int k = 0; k < 10; ++k) text += "{INCLUDE L" + std::to_string(i + 1) + ".txt}";
        put(inAddin("L" + std::to_string(i) + ".txt"), text);
    }
    put(inAddin("L12.txt"), "x");
    put(root + "\\Bomb.bas", "' {INCLUDE L0.txt}\r\n");
    editor("Sub Work()\r\n    |\r\nEnd Sub");
    auto& f = open();
    u().pickItem(f.lvList, "Bomb");
    EXPECT_EQ(f.rtxtContent.Text(), "' {INCLUDE L0.txt}\r\n");
    const auto said = reports();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("The text included from " + inAddin("L0.txt")), std::string::npos) << said[0];
    EXPECT_NE(said[0].find("larger than a module holds"), std::string::npos) << said[0];
}

// A fragment file that is no text a module holds (saved as UTF-16, a NUL in
// it) was pasted as it stands; now it is said when it is selected, and there
// is nothing to insert.
TEST_F(FragmentBuilderTest, AFragmentThatIsNoTextIsSaid) {
    put(root + "\\Wide.bas", std::string("\xFF\xFE"
                                         "F\0o\0r\0",
                                         8));
    put(root + "\\NulByte.bas", std::string("Const count As Long = 1\0"
                                            "0\r\n",
                                            27));
    editor("Sub Work()\r\n    |\r\nEnd Sub");
    auto said = [&](const std::string& name, const std::string& why) {
        user.expectMsgBox("The fragment \"" + name + "\" (" + root + "\\" + name + ".bas) cannot be used: " + why);
    };
    // The first fragment is shown as the builder opens.
    said("NulByte", "line 1 holds a NUL character");
    auto& f = open();
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_EQ(f.rtxtContent.Text(), "");
    EXPECT_FALSE(f.cmdOK.Enabled());
    said("Wide", "the file is UTF-16 text");
    u().pickItem(f.lvList, "Wide");
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_EQ(f.rtxtContent.Text(), "");
    EXPECT_FALSE(f.cmdOK.Enabled());
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

// Every stock fragment, inserted with its fields unfilled, gives code that
// compiles and holds no field; with "Set Picked Up Name UCASE" the constant
// of "Count Up" keeps its name's first letter.
TEST_F(FragmentBuilderTest, EveryStockFragmentInsertsCleanly) {
    ASSERT_TRUE(modCodeFolders::CodeFoldersCreate());
    for (const bool upperCase : {false, true}) {
        g().gSettings[21] = vb::Variant(upperCase);
        for (const auto& [path, text] : DefaultFiles::defaultFragments()) {
            const std::string name = FragmentFiles::ListName(path.substr(path.find('\\') + 1));
            SCOPED_TRACE(name + (upperCase ? " UCASE" : ""));
            editor("Sub Work()\r\n    |\r\nEnd Sub");
            auto& f = open(root + "\\" + path.substr(0, path.find('\\')));
            u().pickItem(f.lvList, name);
            u().click(f.cmdOK);
            const std::string code = t->code("Module1");
            EXPECT_EQ(code.find('{'), std::string::npos) << code;
            EXPECT_EQ(qvtest::describe(qvtest::compileCheck(code)), "") << code;
            if (name == "Count Up") {
                EXPECT_NE(code.find(upperCase ? "Const clngCOUNT As Long = 10" : "Const count As Long = 10"),
                          std::string::npos)
                    << code;
            }
            EXPECT_EQ(reports(), std::vector<std::string>{});
            if (ui::Forms().find("frmFragments")) ui::Unload(ui::defaultInstance<frmFragments>());
        }
    }
}

// The library's folder replaced by a file: the builder says so instead of
// opening empty without a word.
TEST_F(FragmentBuilderTest, ALibraryFolderThatIsAFileIsSaid) {
    put(inAddin("vbcode"), "a file where the library was");
    editor("Sub Work()\r\n    |\r\nEnd Sub");
    user.expectMsgBox("The fragment library cannot be shown: " + inAddin("vbcode") +
                      " is a file, not a folder. Check the Base Folder in the Settings.");
    auto& f = open();
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_EQ(f.lvList.ListItems().Count(), 0);
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

// Where a fragment goes and which procedure fills its fields are one
// decision: the procedure whose own lines hold the caret, from its
// declaration to its End line. The comment and blank lines above a
// declaration name none (as for Add Error Handling): an error handler is
// refused there, never written into the procedure below with the fields of
// no procedure (a bare "Exit", the module's name alone).
TEST_F(FragmentBuilderTest, TheProcedureAFragmentGoesIntoFillsItsFields) {
    put(root + "\\Handler.bas",
        "    On Error GoTo {HANDLEERRORLABEL}\r\n<end_of_top>\r\n<begin_of_bottom>\r\n{HANDLEEXITLABEL}:\r\n"
        "    Exit {PROCEDURETYPE}\r\n\r\n{HANDLEERRORLABEL}:\r\n    MsgBox \"{MODULENAME}.{PROCEDURENAME}\"\r\n"
        "    Resume {HANDLEEXITLABEL}\r\n");
    const std::string procedure = "Public Function Calc() As Long\r\n    Calc = 1\r\nEnd Function";
    for (const char* above : {"Option Explicit\r\n\r\n' Calculates.|\r\n", "Option Explicit\r\n|\r\n"}) {
        SCOPED_TRACE(above);
        editor(std::string(above) + procedure);
        const std::string before = t->code("Module1");
        auto& f = open();
        EXPECT_NE(f.rtxtContent.Text().find("    Exit \r\n"), std::string::npos) << f.rtxtContent.Text();
        user.expectMsgBox("A fragment goes into the body of a procedure");
        u().click(f.cmdOK);
        EXPECT_EQ(user.pending(), 0u);
        EXPECT_EQ(t->code("Module1"), before);
        ui::Unload(f);
    }
    // On the declaration line the procedure is that one: in the preview and
    // in the code.
    editor("Option Explicit\r\n\r\n' Calculates.\r\nPublic Function Calc|() As Long\r\n    Calc = 1\r\nEnd Function");
    auto& f = open();
    EXPECT_NE(f.rtxtContent.Text().find("    Exit Function\r\n"), std::string::npos) << f.rtxtContent.Text();
    u().click(f.cmdOK);
    const std::string code = t->code("Module1");
    EXPECT_NE(code.find("    Exit Function\r\n"), std::string::npos) << code;
    EXPECT_NE(code.find("MsgBox \"Module1.Calc\""), std::string::npos) << code;
    EXPECT_EQ(qvtest::describe(qvtest::compileCheck(code)), "") << code;
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

// The builder is modeless: the code window may be closed before OK. The
// missing window is reported once and the builder stays open with its text.
TEST_F(FragmentBuilderTest, OkWithTheCodeWindowClosedIsReportedAndTheBuilderStays) {
    put(root + "\\Note.bas", "x = 1\r\n");
    editor("Sub Work()\r\n    |\r\nEnd Sub");
    auto& f = open();
    t->pane("Module1")->Window()->Close();
    ASSERT_FALSE(t->vbe()->ActiveCodePane());
    u().click(f.cmdOK);
    EXPECT_EQ(reports(),
              std::vector<std::string>{
                  "91: Object variable or With block variable not set | in  line 2 | frmFragments.cmdOK_Click"});
    EXPECT_TRUE(f.isShown());
    EXPECT_EQ(f.rtxtContent.Text(), "x = 1\r\n");
    EXPECT_EQ(t->code("Module1"), "Sub Work()\r\n    \r\nEnd Sub");
}

}  // namespace

namespace {

TEST_F(FragmentBuilderTest, NewEditAndDeleteThroughTheEditor) {
    put(root + "\\Loops\\Up.bas", "For i = 1 To 3\r\nNext\r\n");
    editor("Sub Work()\r\n    |\r\nEnd Sub");
    auto& f = open(root + "\\Loops");
    const std::string target = root + "\\Loops\\Beep Twice.bas";
    // New: the editor opens on the current folder; the saved fragment is
    // selected when the builder comes back.
    user.onForm("frmFragmentEditor", [&](ui::Form& e, ui::UserActions& a) {
        EXPECT_EQ(e.Caption(), "Fragment Editor");
        a.type(a.control(e, "txtContent"), "Beep\r\nBeep");
        user.expectFileDialog(target);
        a.click(a.control(e, "cmdSave"));
        a.click(a.control(e, "cmdClose"));
    });
    u().click(f.cmdNew);
    EXPECT_EQ(get(target), "Beep\r\nBeep");
    ASSERT_NE(f.lvList.SelectedItem(), nullptr);
    EXPECT_EQ(f.lvList.SelectedItem()->Key(), target);
    EXPECT_EQ(f.rtxtContent.Text(), "Beep\r\nBeep\r\n");

    // Edit: saved in place, and the builder reads it again.
    user.onForm("frmFragmentEditor", [&](ui::Form& e, ui::UserActions& a) {
        EXPECT_EQ(e.Caption(), "Beep Twice.bas (edit)");
        auto& box = dynamic_cast<ui::RichTextBox&>(a.control(e, "txtContent"));
        box.SelStart(0);
        a.type(box, "' twice\r\n");
        a.click(a.control(e, "cmdSave"));
        a.click(a.control(e, "cmdClose"));
    });
    u().click(f.cmdEdit);
    EXPECT_EQ(get(target), "' twice\r\nBeep\r\nBeep\r\n");
    EXPECT_EQ(f.rtxtContent.Text(), "' twice\r\nBeep\r\nBeep\r\n");

    // Delete, answered No and then Yes.
    user.expectMsgBox("Do you want to delete the original fragment 'Beep Twice'?", vb::vbNo);
    u().click(f.cmdDel);
    EXPECT_TRUE(exists(target));
    // A read-only file stays, and the user hears why.
    vb::SetAttr(target, vb::vbReadOnly);
    user.expectMsgBox("Do you want to delete the original fragment 'Beep Twice'?", vb::vbYes);
    user.expectMsgBox("The fragment 'Beep Twice' was not deleted: Path/File access error.");
    u().click(f.cmdDel);
    EXPECT_TRUE(exists(target));
    vb::SetAttr(target, vb::vbNormal);
    user.expectMsgBox("Do you want to delete the original fragment 'Beep Twice'?", vb::vbYes);
    u().click(f.cmdDel);
    EXPECT_FALSE(exists(target));
    EXPECT_EQ(listed(f), std::vector<std::string>{"Up"});
    EXPECT_EQ(f.currentFolder(), root + "\\Loops");
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

// A fragment keeps its file's form: Edit, then Save with nothing changed,
// leaves every byte as it was, whatever the encoding and the line ends (a
// UTF-8 fragment once came back in Windows-1252 with '?' for what that lacks,
// its byte-order mark gone and its lines ended with CRLF); a changed one is
// written in its file's encoding, byte-order mark and line break.
struct FileFormCase {
    const char* what;
    std::string bytes;    // the fragment's file
    std::string typed;    // typed at the start of the text in the editor ("": nothing)
    std::string written;  // the file after the save
};

const FileFormCase kFileFormCases[] = {
    {"UTF-8 with a byte-order mark",
     "\xEF\xBB\xBF' Omega \xCE\xA9 caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC\r\nDebug.Print 1\r\n", "", ""},
    {"UTF-8", "' Omega \xCE\xA9 caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC\r\n", "", ""},
    {"Windows-1252 beyond ASCII", "' caf\xE9 \x80 na\xEFve \x81\r\n", "", ""},
    {"LF only", "Do\n    x = x + 1\nLoop\n", "", ""},
    {"CR only", "Do\r    x = x + 1\rLoop\r", "", ""},
    {"CRLF", "Do\r\nLoop\r\n", "", ""},
    {"no final line end", "Do\r\nLoop", "", ""},
    {"mixed line ends", "Do\r\n    x = 1\nLoop\r", "", ""},
    {"UTF-8, LF only, no final line end", "' \xCE\xA9\nx = 1", "", ""},
    {"empty lines at the end", "x\r\n\r\n\r\n", "", ""},
    {"changed: UTF-8 with a byte-order mark, LF only", "\xEF\xBB\xBF' \xCE\xA9\nx = 1\n", "' \xE6\x97\xA5\r\n",
     "\xEF\xBB\xBF' \xE6\x97\xA5\n' \xCE\xA9\nx = 1\n"},
    {"changed: UTF-8", "' caf\xC3\xA9\r\n", "' \xC3\xA9t\xC3\xA9\r\n", "' \xC3\xA9t\xC3\xA9\r\n' caf\xC3\xA9\r\n"},
    {"changed: Windows-1252, CR only", "' caf\xE9\r", "' \xC3\xA9t\xC3\xA9\r\n", "' \xE9t\xE9\r' caf\xE9\r"},
    {"changed: mixed line ends take the first", "Do\nLoop\r\n", "' up\r\n", "' up\nDo\nLoop\n"},
};

TEST_F(FragmentBuilderTest, EditThenSaveKeepsTheFilesEncodingAndLineEnds) {
    editor("Sub Work()\r\n    |\r\nEnd Sub");
    const auto fileOf = [&](std::size_t n) { return root + "\\Loops\\Kept" + std::to_string(n) + ".bas"; };
    for (std::size_t n = 0; n < std::size(kFileFormCases); ++n) put(fileOf(n), kFileFormCases[n].bytes);
    // A fragment holding what a module cannot hold is said as it is shown
    // (it cannot be inserted); Edit still opens it as it is. The first one
    // is shown as the builder opens.
    const auto saidWhenShown = [&](std::size_t n) {
        const std::string& bytes = kFileFormCases[n].bytes;
        const std::string decoded = bytes.rfind("\xEF\xBB\xBF", 0) == 0 ? bytes.substr(3) : bytes;
        if (!basGlobal::ModuleTextRefusal(vb::decodeText(decoded)).empty())
            user.expectMsgBox("(" + fileOf(n) + ") cannot be used: ");
    };
    saidWhenShown(0);
    auto& f = open(root + "\\Loops");
    EXPECT_EQ(user.pending(), 0u);
    for (std::size_t n = 0; n < std::size(kFileFormCases); ++n) {
        const auto& c = kFileFormCases[n];
        SCOPED_TRACE(c.what);
        if (n > 0) saidWhenShown(n);
        u().pickItem(f.lvList, "Kept" + std::to_string(n));
        EXPECT_EQ(user.pending(), 0u);
        ASSERT_NE(f.lvList.SelectedItem(), nullptr);
        ASSERT_EQ(f.lvList.SelectedItem()->Key(), fileOf(n));
        user.onForm("frmFragmentEditor", [&](ui::Form& e, ui::UserActions& a) {
            auto& box = dynamic_cast<ui::RichTextBox&>(a.control(e, "txtContent"));
            if (!c.typed.empty()) {
                box.SelStart(0);
                a.type(box, c.typed);
            }
            a.click(a.control(e, "cmdSave"));
            a.click(a.control(e, "cmdClose"));
        });
        // Closing the editor shows the fragment again.
        saidWhenShown(n);
        u().click(f.cmdEdit);
        EXPECT_EQ(user.pending(), 0u);
        EXPECT_EQ(get(fileOf(n)), c.typed.empty() ? c.bytes : c.written);
        EXPECT_FALSE(exists(fileOf(n) + ".new"));
    }
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

}  // namespace

namespace {

// A Linux folder may hold "Case.bas" beside "case.bas": deleting the one
// fragment leaves the other.
TEST_F(FragmentBuilderTest, DeleteTakesTheOneFragmentOfTwoSpellings) {
    put(root + "\\Loops\\Case.bas", "Select Case x\r\nEnd Select\r\n");
    put(root + "\\Loops\\case.bas", "' the other\r\n");
    editor("Sub Work()\r\n    |\r\nEnd Sub");
    auto& f = open(root + "\\Loops", "Case.bas");
    ASSERT_NE(f.lvList.SelectedItem(), nullptr);
    ASSERT_EQ(f.lvList.SelectedItem()->Key(), root + "\\Loops\\Case.bas");
    user.expectMsgBox("Do you want to delete the original fragment 'Case'?", vb::vbYes);
    u().click(f.cmdDel);
    EXPECT_FALSE(exists(root + "\\Loops\\Case.bas"));
    EXPECT_EQ(get(root + "\\Loops\\case.bas"), "' the other\r\n");
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

TEST_F(FragmentBuilderTest, CopiedFragmentIsPastedAsAShortcut) {
    put(root + "\\Strings\\Trim.bas", "x = Trim(x)\r\n");
    std::filesystem::create_directories(linux(root + "\\Favourites"));
    editor("Sub Work()\r\n    |\r\nEnd Sub");
    auto& f = open(root + "\\Favourites");
    // Nothing copied yet: the folder's item is there but disabled.
    user.expectPopupMenu("");
    u().mouseUp(f.lvList, ui::vbRightButton, 0, 100, 4000);
    EXPECT_EQ(f.mnuCreateShortcut.Caption(), "Paste shortcut to ");
    EXPECT_FALSE(f.mnuCreateShortcut.Enabled());

    u().pickNode(f.tvFiles, root + "\\Strings");
    user.expectPopupMenu("Copy for Shortcut");
    u().mouseUp(f.lvList, ui::vbRightButton, 0, 100, 100);
    // Not into the folder that holds the fragment.
    user.expectPopupMenu("");
    u().mouseUp(f.lvList, ui::vbRightButton, 0, 100, 4000);
    EXPECT_FALSE(f.mnuCreateShortcut.Enabled());

    u().pickNode(f.tvFiles, root + "\\Favourites");
    user.expectPopupMenu("Paste shortcut to Trim");
    u().mouseUp(f.lvList, ui::vbRightButton, 0, 100, 4000);
    EXPECT_TRUE(exists(root + "\\Favourites\\Trim.bas.lnk"));
    EXPECT_EQ(f.currentFolder(), root + "\\Favourites");
    EXPECT_EQ(listed(f), std::vector<std::string>{"Trim"});
    // "Copy for Shortcut" is offered on a fragment, not on a shortcut.
    user.expectPopupMenu("");
    u().mouseUp(f.lvList, ui::vbRightButton, 0, 100, 100);
    EXPECT_FALSE(f.mnuCopyForShortcut.Enabled());
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

}  // namespace

namespace {

// After "Paste shortcut" the new shortcut is the selected item, and it is
// its fragment that is shown and inserted, not the folder's first one.
TEST_F(FragmentBuilderTest, APastedShortcutIsTheFragmentShownAndInserted) {
    put(root + "\\Strings\\Trim.bas", "x = Trim(x)\r\n");
    put(root + "\\Favourites\\Alpha.bas", "a = 1\r\n");
    editor("Sub Work()\r\n    |\r\nEnd Sub");
    auto& f = open(root + "\\Strings");
    user.expectPopupMenu("Copy for Shortcut");
    u().mouseUp(f.lvList, ui::vbRightButton, 0, 100, 100);
    u().pickNode(f.tvFiles, root + "\\Favourites");
    EXPECT_EQ(f.rtxtContent.Text(), "a = 1\r\n");
    user.expectPopupMenu("Paste shortcut to Trim");
    u().mouseUp(f.lvList, ui::vbRightButton, 0, 100, 4000);
    ASSERT_TRUE(f.lvList.SelectedItem());
    EXPECT_EQ(f.lvList.SelectedItem()->Key(), root + "\\Strings\\Trim.bas");
    EXPECT_EQ(f.rtxtContent.Text(), "x = Trim(x)\r\n");
    u().click(f.cmdOK);
    EXPECT_EQ(t->code("Module1"), "Sub Work()\r\n    x = Trim(x)\r\nEnd Sub");
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

// A shortcut stands for the fragment at the end of its chain of links; one
// whose chain comes back (a link to itself) stands for none and is left out,
// as one whose target is missing is: its link file is no code.
TEST_F(FragmentBuilderTest, AShortcutToItselfIsNotListed) {
    put(root + "\\Strings\\Trim.bas", "x = Trim(x)\r\n");
    std::filesystem::create_directories(linux(root + "\\Links"));
    auto link = [&](const std::string& name, const std::string& target) {
        win::WshShell shell;
        auto shortcut = shell.CreateShortcut(root + "\\Links\\" + name);
        shortcut->TargetPath(target);
        shortcut->Save();
    };
    link("Self.bas.lnk", root + "\\Links\\Self.bas.lnk");
    link("Ping.bas.lnk", root + "\\Links\\Pong.bas.lnk");
    link("Pong.bas.lnk", root + "\\Links\\PING.bas.lnk");
    link("Gone.bas.lnk", root + "\\Links\\Gone.bas");
    link("Via.bas.lnk", root + "\\Links\\Trim.bas.lnk");
    link("Trim.bas.lnk", root + "\\Strings\\Trim.bas");
    editor("Sub Work()\r\n    |\r\nEnd Sub");
    auto& f = open(root + "\\Links");
    // The two links that end at Trim are one fragment, listed once.
    ASSERT_EQ(listed(f), std::vector<std::string>{"Trim"});
    EXPECT_EQ(f.lvList.ListItems().Item(1).Key(), root + "\\Strings\\Trim.bas");
    EXPECT_EQ(f.rtxtContent.Text(), "x = Trim(x)\r\n");
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

// Renaming compares names as the folder does, every letter without regard
// to case, and keeps a name as Windows keeps it: the list and the disk agree.
TEST_F(FragmentBuilderTest, RenameComparesNamesAsTheFolderDoes) {
    put(root + "\\Strings\\Ünï ß.bas", "u = 1\r\n");
    put(root + "\\Strings\\Trim.bas", "x = Trim(x)\r\n");
    editor("Sub Work()\r\n    |\r\nEnd Sub");
    auto& f = open(root + "\\Strings");
    ASSERT_EQ(listed(f), (std::vector<std::string>{"Trim", "Ünï ß"}));
    ui::ListItem& trim = f.lvList.ListItems().Item(1);
    auto rename = [&](const std::string& name, const std::string& said = "") {
        u().pickItem(f.lvList, trim);
        u().focus(f.lvList);
        user.expectPopupMenu("Rename");
        if (!said.empty()) user.expectMsgBox(said);
        u().mouseUp(f.lvList, ui::vbRightButton, 0, 100, 100);
        u().editLabel(f.lvList, trim, name);
    };
    auto files = [&] {
        std::vector<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(linux(root + "\\Strings")))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    // Taken already, in other letter case; blanks only; dots only: the
    // rename is not done, and the user is told why.
    const struct {
        const char* name;
        const char* message;
    } refused[] = {
        {"ünï ß", "The fragment \"Trim\" keeps its name: this folder holds a file named \"ünï ß.bas\" already."},
        {"ÜNÏ ß", "The fragment \"Trim\" keeps its name: this folder holds a file named \"ÜNÏ ß.bas\" already."},
        {"   ", "The fragment \"Trim\" keeps its name: a name cannot be empty, nor blanks and dots only."},
        {" . .", "The fragment \"Trim\" keeps its name: a name cannot be empty, nor blanks and dots only."},
    };
    for (const auto& taken : refused) {
        rename(taken.name, taken.message);
        EXPECT_EQ(user.pending(), 0u) << taken.name;
        EXPECT_EQ(trim.Text(), "Trim") << taken.name;
        EXPECT_EQ(files(), (std::vector<std::string>{"Trim.bas", "Ünï ß.bas"})) << taken.name;
    }
    // "ß" has no capital in Windows' table: "SS" is another name.
    rename("Ünï SS");
    EXPECT_EQ(files(), (std::vector<std::string>{"Ünï SS.bas", "Ünï ß.bas"}));
    EXPECT_EQ(trim.Text(), "Ünï SS");
    // Blanks and dots at the end go, from the file and from the label alike.
    rename("Trimmed . ");
    EXPECT_EQ(files(), (std::vector<std::string>{"Trimmed.bas", "Ünï ß.bas"}));
    EXPECT_EQ(trim.Text(), "Trimmed");
    EXPECT_EQ(trim.Key(), root + "\\Strings\\Trimmed.bas");
    u().pickItem(f.lvList, trim);
    EXPECT_EQ(f.rtxtContent.Text(), "x = Trim(x)\r\n");
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

// A fragment file that cannot be read (here a link to a file that is gone)
// is the user's news in plain words when it is selected, no fault of the
// add-in; nothing is inserted from it.
TEST_F(FragmentBuilderTest, AnUnreadableFragmentIsSaidInPlainWords) {
    put(root + "\\Broken\\Alpha.bas", "a = 1\r\n");
    std::filesystem::create_symlink(linux(root + "\\Nowhere\\Gone.bas"), linux(root + "\\Broken\\Lost.bas"));
    editor("Sub Work()\r\n    |\r\nEnd Sub");
    auto& f = open(root + "\\Broken");
    ASSERT_EQ(listed(f), (std::vector<std::string>{"Alpha", "Lost"}));
    user.expectMsgBox("The fragment \"Lost\" cannot be read (Path/File access error).");
    u().pickItem(f.lvList, f.lvList.ListItems().Item(2));
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_EQ(f.rtxtContent.Text(), "");
    EXPECT_FALSE(f.cmdOK.Enabled());
    EXPECT_TRUE(f.cmdDel.Enabled());
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

// Entries of a library folder Windows would not open, or that lead back
// into the tree, are passed by without a word: a folder link back to its
// parent (its fragments listed once, where they are), folders nested past
// MAX_PATH, and a file and a folder of a device's name. Files keep the
// order of their names without regard to case, shortcuts after them.
TEST_F(FragmentBuilderTest, LoopsDeepFoldersAndDeviceNamesArePassedBy) {
    put(root + "\\Team\\beta.bas", "b = 2\r\n");
    put(root + "\\Team\\Alpha.bas", "a = 1\r\n");
    // (Made on disk: Windows makes no file of such a name.)
    const auto team = linux(root + "\\Team");
    std::ofstream(team / "Nul.bas", std::ios::binary) << "n = 0\r\n";
    std::filesystem::create_directory(team / "Con");
    std::ofstream(team / "Con" / "Inside.bas", std::ios::binary) << "c = 3\r\n";
    std::filesystem::create_directory_symlink(linux(root + "\\Team"), linux(root + "\\Team\\Back"));
    std::filesystem::path deep = linux(root) / "Deep";
    for (int level = 0; level < 200; ++level) deep /= "d";
    std::filesystem::create_directories(deep);
    std::ofstream(deep / "Bottom.bas", std::ios::binary) << "z = 1\r\n";
    put(root + "\\Deep\\d\\Top.bas", "t = 1\r\n");
    editor("Sub Work()\r\n    |\r\nEnd Sub");
    auto& f = open(root + "\\Team");
    EXPECT_EQ(listed(f), (std::vector<std::string>{"Alpha", "beta"}));
    EXPECT_EQ(reports(), std::vector<std::string>{});
    // Each fragment of Team is in the library once: the link back adds no folder.
    EXPECT_THROW(f.tvFiles.Nodes().Item(root + "\\Team\\Back"), vb::Error);
    EXPECT_NO_THROW(f.tvFiles.Nodes().Item(root + "\\Deep\\d"));
    f.tvFiles.Nodes().Item(root + "\\Deep").Expanded(true);
    u().pickNode(f.tvFiles, f.tvFiles.Nodes().Item(root + "\\Deep\\d"));
    EXPECT_EQ(listed(f), std::vector<std::string>{"Top"});
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

// A shortcut a teammate made on Windows, and one in the text form earlier
// versions wrote, stand for their fragments in the folder they are in.
TEST_F(FragmentBuilderTest, ShortcutsMadeOnWindowsAndByEarlierVersionsAreListed) {
    put(root + "\\Shared\\Other.bas", "o = 1\r\n");
    put(root + "\\Shared\\Older.bas", "p = 2\r\n");
    put(root + "\\Team\\Other.bas.lnk", qvtest::windowsShortcut(root + "\\Shared\\Other.bas", root + "\\Shared"));
    std::string escaped;
    for (char c : root + "\\Shared\\Older.bas") escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
    put(root + "\\Team\\Older.bas.lnk", "ShellLink 1\r\nTargetPath=" + escaped + "\r\n");
    editor("Sub Work()\r\n    |\r\nEnd Sub");
    auto& f = open(root + "\\Team");
    ASSERT_EQ(listed(f), (std::vector<std::string>{"Older", "Other"}));
    EXPECT_EQ(f.lvList.ListItems().Item(2).Key(), root + "\\Shared\\Other.bas");
    EXPECT_EQ(f.lvList.ListItems().Item(2).ForeColor(), FragmentFiles::kShortcutColor);
    u().pickItem(f.lvList, f.lvList.ListItems().Item(2));
    EXPECT_EQ(f.rtxtContent.Text(), "o = 1\r\n");
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

}  // namespace
