// The symbol tables: the full build, the incremental refresh, the library
// scanner over described type libraries, the code-library folder scanner,
// the value lists of "qrnvars.ini" and the lookups.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Machine.h"
#include "platform/tli/Tli.h"
#include "platform/vb/App.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/VBE.h"
#include "src/base/clsItem.h"
#include "src/model/Vx_ProcArgument.h"
#include "src/model/Vx_ProcArguments.h"
#include "src/model/Vx_ProcDef.h"
#include "src/model/Vx_ProcDefs.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/clsEnum.h"
#include "src/model/clsScanLibraryFolder.h"
#include "src/model/clsScanTLI.h"
#include "src/model/clsType.h"
#include "src/model/colEnums.h"
#include "tests/model/ModelTestSupport.h"
#include "tests/support/CompileCheck.h"

using namespace quorvix;
using quorvix::basGlobal::symbolTables;

namespace {

// SetUp makes this the add-in's own folder. The tests put "qrnvars.ini" and the "vbcode\Library"
// folder below it, so those paths must be built from this constant.
const std::string kAddin = "C:\\Program Files\\Quorvix";

// Every test gets a new fixture object and so a new Machine, but symbolTables() and globals() are
// process-wide and outlive it. A test therefore runs ProjectInitialize before it reads the tables,
// or scans into lists of its own.
class Tables : public ::testing::Test {
protected:
    // The report log is shared by all tests. It is emptied here so that expectNoReport judges this
    // test and not an earlier one.
    void SetUp() override {
        vb::App().Path = kAddin;
        basErrHandler::reportLogClear();
    }
    // Maps a path on drive C: to the machine's folder for that drive, so "C:\Lib\x" becomes
    // home/C/Lib/x. The first three characters are dropped unchecked, so the path must be
    // absolute. The backslash added at the end flushes the last part, and empty parts are skipped,
    // so a trailing or doubled backslash does no harm.
    std::filesystem::path linux(const std::string& winPath) const {
        std::filesystem::path p = machine.home() / "C";
        std::string part;
        for (char c : winPath.substr(3) + "\\") {
            if (c == '\\') {
                if (!part.empty()) p /= part;
                part.clear();
            } else {
                part += c;
            }
        }
        return p;
    }
    // Creates the missing parent folders first, because ofstream does not. Binary mode writes the
    // bytes as given, so the CR LF pairs in the test texts stay as they are.
    void put(const std::string& winPath, const std::string& bytes) const {
        std::filesystem::create_directories(linux(winPath).parent_path());
        std::ofstream(linux(winPath), std::ios::binary) << bytes;
    }
    static bool hasKey(const auto& list, const std::string& key) { return list.contains(key); }

    platform::Machine machine;
};

const char* kModule1 =
    "Option Explicit\r\n"
    "Public Const MAX_ROWS As Long = 100\r\n"
    "Public gCount As Long\r\n"
    "Public Enum Colour\r\n"
    "    Red = 1\r\n"
    "End Enum\r\n"
    "Public Type Point\r\n"
    "    X As Long\r\n"
    "End Type\r\n"
    "Public Function Total(a As Long) As Long\r\n"
    "End Function";

// One project holds a declaration of each kind, so a single full build has to fill every project
// table. The VBA library supplies the library tables without being added by the test.
TEST_F(Tables, ProjectInitializeBuildsEveryTable) {
    auto t = qvtest::TestVbe().withStdModule("Module1", kModule1, false).withClassModule("Class1", "Public X As Long");
    qvtest::connect(t);
    basGlobal::ProjectInitialize(true);
    auto& s = symbolTables();
    EXPECT_TRUE(s.gProjProcs->contains("Total"));
    EXPECT_TRUE(s.gProjVariables->contains("gCount"));
    EXPECT_TRUE(s.gProjConstants->contains("MAX_ROWS"));
    // An enumeration member goes into the constants under its bare name, besides the entry of its
    // enumeration in gProjEnums.
    EXPECT_TRUE(s.gProjConstants->contains("Red"));
    EXPECT_TRUE(s.gProjEnums->contains("Colour"));
    EXPECT_TRUE(s.gProjTypes->contains("Point"));
    // The name check's data: the VBA library's Left (its Variant form) and Left$.
    ASSERT_TRUE(s.gLibProcs->Items()->contains("VBA.Left"));
    EXPECT_TRUE(s.gLibProcs->Items()->contains("VBA.Left$"));
    // The type library's own name for the Variant form is replaced by the plain one and must not
    // stay behind as a second key.
    EXPECT_FALSE(s.gLibProcs->Items()->contains("VBA._B_var_Left"));
    auto left = s.gLibProcs->Items()->Item("VBA.Left$");
    EXPECT_EQ(left->Project(), "VBA");
    EXPECT_EQ(left->ModuleName(), "Strings");
    EXPECT_EQ(left->ProcReturnType(), "String");
    EXPECT_EQ(left->ProcArguments()->StringOfArguments, "String As String, ByVal Length As Long");
    EXPECT_TRUE(s.gLibItems->contains("VBA.Strings"));
    EXPECT_EQ(s.gLibItems->Item("VBA.Strings")->TypeKindStr, "Module");
    EXPECT_TRUE(s.gLibClasses->contains("VBA.Collection"));
    // Its hidden interface is no type a declaration can name.
    EXPECT_FALSE(s.gLibClasses->contains("VBA._Collection"));
    ASSERT_TRUE(s.gLibEnums->Items().contains("VbMsgBoxStyle"));
    // Library enumeration members are keyed with their enumeration's name in front, and the value
    // is held as text.
    EXPECT_EQ(s.gLibEnums->Item("VbMsgBoxStyle")->Item("VbMsgBoxStyle.vbYesNo")->Value(), "4");
    EXPECT_TRUE(s.gLibRefs->contains("VBA"));
    // The project has two components, but Class1 is a class module and is not counted here.
    ASSERT_EQ(s.gStdModules->Count(), 1);
    // Each standard module's entry stores the length of its text. ProjectRefresh compares that
    // number to decide whether to scan the module again.
    EXPECT_EQ(vb::CLng(s.gStdModules->Item("Module1")->Value()), vb::Len(t.module("Module1")->Lines(1, 11)));
    // No code-library folder was put on the drive, and the catalogue exists all the same, so
    // readers find a list and not a null pointer.
    EXPECT_NE(s.gFolderProcs, nullptr);
    qvtest::expectNoReport();
}

// The steps build on each other: every refresh starts from the tables and stored lengths that the
// one before left.
TEST_F(Tables, RefreshRescansOnlyModulesWhoseLengthChanged) {
    auto t = qvtest::TestVbe()
                 .withStdModule("Module1", kModule1, false)
                 .withStdModule("Module2", "Sub B()\r\nEnd Sub", false);
    qvtest::connect(t);
    basGlobal::ProjectInitialize(true);
    auto& s = symbolTables();
    auto m1 = t.module("Module1");

    // Same length: not noticed.
    m1->ReplaceLine(10, "Public Function Totax(a As Long) As Long");
    // Totax has as many letters as Total, so the module's length is unchanged and the old entry is
    // expected to stay.
    basGlobal::ProjectRefresh(false);
    EXPECT_TRUE(s.gProjProcs->contains("Total"));
    EXPECT_FALSE(s.gProjProcs->contains("Totax"));

    // Longer: removed and scanned again.
    m1->ReplaceLine(10, "Public Function Grand(a As Long) As Long ' x");
    // Grand is again five letters long. It is the trailing remark, four characters with its space,
    // that changes the length. Without it this refresh would skip the module too.
    basGlobal::ProjectRefresh(false);
    EXPECT_FALSE(s.gProjProcs->contains("Total"));
    EXPECT_TRUE(s.gProjProcs->contains("Grand"));
    // Module2 was not touched, so clearing Module1's entries must leave B alone.
    EXPECT_TRUE(s.gProjProcs->contains("B"));

    // An added module is scanned; a removed one loses its entries but its enumeration members.
    t.vbe()
        ->ActiveVBProject()
        ->VBComponents()
        ->Add(vbide::vbext_ct_StdModule)
        ->CodeModule()
        ->AddFromString("Public Sub Added()\r\nEnd Sub");
    // The removal and the addition above are both pending when the next refresh runs, so one pass
    // has to handle the two together.
    t.vbe()->ActiveVBProject()->VBComponents()->Remove(t.vbe()->ActiveVBProject()->VBComponents()->Item("Module1"));
    basGlobal::ProjectRefresh(false);
    EXPECT_TRUE(s.gProjProcs->contains("Added"));
    for (const char* gone : {"Grand"}) EXPECT_FALSE(s.gProjProcs->contains(gone));
    EXPECT_FALSE(s.gProjVariables->contains("gCount"));
    EXPECT_FALSE(s.gProjConstants->contains("MAX_ROWS"));
    EXPECT_FALSE(s.gProjEnums->contains("Colour"));
    EXPECT_FALSE(s.gProjTypes->contains("Point"));
    EXPECT_TRUE(s.gProjConstants->contains("Red"));
    EXPECT_FALSE(s.gStdModules->contains("Module1"));
    qvtest::expectNoReport();
}

TEST_F(Tables, LockedProjectListsNoModulesSoRefreshDropsThem) {
    auto t = qvtest::TestVbe().withStdModule("Module1", kModule1, false);
    qvtest::connect(t);
    basGlobal::ProjectInitialize(true);
    // The project is locked only after the full build, so that the tables hold entries for the
    // refresh to drop.
    t.project()->setProtection(vbide::vbext_pp_locked);
    basGlobal::ProjectRefresh(false);
    EXPECT_EQ(symbolTables().gStdModules->Count(), 0);
    EXPECT_FALSE(symbolTables().gProjProcs->contains("Total"));
}

TEST_F(Tables, AnEditorWithoutAProjectGivesEmptyTables) {
    // The editor runs with no project open (the tables are asked for before
    // one is): nothing to scan, the library scan included, and nothing to report.
    auto vbe = vbide::startVBE();
    basGlobal::globals().gVBE = vbe;
    basGlobal::ProjectInitialize(true);
    EXPECT_EQ(symbolTables().gProjProcs->Count(), 0);
    EXPECT_EQ(symbolTables().gLibProcs->Count(), 0);
    // References belong to a project, so without one not even the VBA library is listed.
    EXPECT_EQ(symbolTables().gLibRefs->Count(), 0);
    qvtest::expectNoReport();
    // The global would carry this editor into later tests, so it is cleared by hand before the
    // editor is stopped.
    basGlobal::globals().gVBE.reset();
    vbide::stopVBE();
}

TEST_F(Tables, ReferencesAddedAndRemovedBetweenRefreshes) {
    // No file is put at the first path, and the second reference has no path at all. Neither may
    // enter gLibRefs, and neither may cause a report.
    auto t = qvtest::TestVbe().withReference("Broken", "C:\\Lib\\broken.tlb", true).withReference("NoPath", "");
    qvtest::connect(t);
    basGlobal::ProjectInitialize(true);
    auto& s = symbolTables();
    EXPECT_FALSE(s.gLibRefs->contains("Broken"));
    EXPECT_FALSE(s.gLibRefs->contains("NoPath"));
    EXPECT_FALSE(s.gLibRefs->contains("Office"));

    // copy_file creates no folders, so C:\Lib must exist first. The x below it serves no other
    // purpose.
    std::filesystem::create_directories(linux("C:\\Lib\\x"));
    // The file carries a DLL's name but holds the JSON description of the library. The reference
    // gets its name Office from that content and not from the file name.
    std::filesystem::copy_file(tli::LibraryFolder() / "office.json", linux("C:\\Lib\\MSO9.DLL"));
    t.project()->References()->AddFromFile("C:\\Lib\\MSO9.DLL");
    basGlobal::ProjectRefresh(false);
    EXPECT_TRUE(s.gLibRefs->contains("Office"));
    EXPECT_TRUE(s.gLibClasses->contains("Office.CommandBars"));
    const long procsWithOffice = s.gLibProcs->Count();

    t.project()->References()->Remove(t.project()->References()->Item("Office"));
    basGlobal::ProjectRefresh(false);
    EXPECT_FALSE(s.gLibRefs->contains("Office"));
    EXPECT_FALSE(s.gLibClasses->contains("Office.CommandBars"));
    // The count may stay equal, as a library need not add procedures. The loops below do the exact
    // check: no entry of any library table may still name Office as its project.
    EXPECT_LE(s.gLibProcs->Count(), procsWithOffice);
    for (const auto& p : *s.gLibProcs->Items()) EXPECT_NE(p->Project(), "Office");
    for (const auto& g : *s.gLibItems) EXPECT_NE(g->Project, "Office");
    for (const auto& e : s.gLibEnums->Items()) EXPECT_NE(e->Project(), "Office");
    EXPECT_TRUE(s.gLibProcs->Items()->contains("VBA.Left"));
    qvtest::expectNoReport();
}

// A described library installed on drive C: with the member forms the scanner must render.
const char* kTestLib = R"json({
  "library": "TestLib",
  "helpFile": "C:\\Help\\TESTLIB.CHM",
  "types": [
    {"enum": "TlMode", "members": ["tlFirst = 1", "tlSecond = 2"]},
    {"module": "Funcs", "members": [
      "Function Pick(ByVal Mode As TlMode, [ByVal Count As Long = 1], [Mode2 As TlMode = tlSecond]) As Long",
      "Function Join2(Sep As String, ParamArray Items()) As String",
      "Sub DoIt(Items() As Long)",
      "Function _B_str_Trim2(Text As String) As String",
      "[helpstring(\"Returns _B_var_Trim2\")] Function _B_var_Trim2(Text)",
      "Function _Hidden2() As Long",
      "Function Arr() As Long()"
    ]},
    {"interface": "IThing", "members": ["Property Get Size() As Long", "Property Let Size(ByVal v As Long)", "Function Show() As Long"]},
    {"coclass": "Thing", "flags": ["appobject", "cancreate"], "interfaces": ["IThing"]},
    {"enum": "VbMsgBoxStyle", "members": ["vbOther = 7"]}
  ]
})json";

// The library file is put on the drive before the reference to it is added and scanned. Each case
// gives a member's key and the two argument texts made from its declaration.
TEST_F(Tables, LibraryScannerRendersMembersAsTheEditorShowsThem) {
    put("C:\\Lib\\testlib.tlb", kTestLib);
    auto t = qvtest::TestVbe().withReference("TestLib", "C:\\Lib\\testlib.tlb");
    qvtest::connect(t);
    basGlobal::ProjectInitialize(true);
    auto& s = symbolTables();
    const auto& procs = *s.gLibProcs->Items();

    // The short list keeps only the names, the brackets of optional arguments and the () of
    // arrays: "[ByVal Count As Long = 1]" becomes "[Count]". The return type of Arr loses its (),
    // and a Sub has an empty one. The prefix _B_str_ turns into a trailing $, while _B_var_ is
    // just removed, and Trim2 without an As clause returns Variant.
    struct Case {
        const char* key;
        const char* full;
        const char* shortList;
        const char* returnType;
        bool isFunction;
    } cases[] = {
        {"TestLib.Pick", "ByVal Mode As TlMode, [ByVal Count As Long = 1], [Mode2 As TlMode = tlSecond]",
         "Mode, [Count], [Mode2]", "Long", true},
        {"TestLib.Join2", "Sep As String, Items() As Variant", "Sep, Items()", "String", true},
        {"TestLib.DoIt", "Items() As Long", "Items()", "", false},
        {"TestLib.Trim2$", "Text As String", "Text", "String", true},
        {"TestLib.Trim2", "Text", "Text", "Variant", true},
        {"TestLib.Arr", "", "", "Long", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Stops the test at a missing key, before Item is asked for it. The trace above names the
        // case in the failure message.
        ASSERT_TRUE(procs.contains(c.key));
        auto def = procs.Item(c.key);
        EXPECT_EQ(def->ProcArguments()->StringOfArguments, c.full);
        EXPECT_EQ(def->ProcArguments()->ShortStringOfArguments, c.shortList);
        EXPECT_EQ(def->ProcReturnType(), c.returnType);
        EXPECT_EQ(def->ProcIsFunction(), c.isFunction);
    }
    // The prefix is removed from the help text as well as from the name.
    EXPECT_EQ(procs.Item("TestLib.Trim2")->HelpStr(), "Returns Trim2");
    // A leading underscore that is not part of a _B_ prefix marks a hidden member, which is left
    // out.
    EXPECT_FALSE(procs.contains("TestLib._Hidden2"));
    auto pick = procs.Item("TestLib.Pick")->ProcArguments();
    // Arguments are counted from 1. Mode is recognised as an enumeration because TlMode is
    // declared in this same library.
    EXPECT_TRUE(pick->Items()->Item(1)->IsEnum());
    EXPECT_TRUE(pick->Items()->Item(1)->IsPassedByVal());
    // The default stays the member's name as declared and is not turned into its value 2.
    EXPECT_EQ(pick->Items()->Item(3)->DefaultValue(), "tlSecond");
    EXPECT_FALSE(pick->Items()->Item(3)->IsPassedByVal());
    for (const auto& arg : *procs.Item("TestLib.Join2")->ProcArguments()->Items()) EXPECT_TRUE(arg->IsParamArray());
    // The application object's members: a read-only property and a method; a read-write property is not listed.
    EXPECT_TRUE(s.gLibItems->contains("TestLib.TestLib_Unqualified"));
    // Thing has the appobject flag, so code can call Show without naming an object. It is
    // therefore keyed directly under the library, like a function of a module.
    EXPECT_TRUE(procs.contains("TestLib.Show"));
    EXPECT_FALSE(procs.contains("TestLib.Size"));
    // TestLib is not one of the references whose help path is adjusted, so the path comes through
    // as the library gives it.
    EXPECT_EQ(procs.Item("TestLib.Pick")->HelpFile(), "C:\\Help\\TESTLIB.CHM");
    // VBA was scanned first: its VbMsgBoxStyle stays.
    EXPECT_EQ(s.gLibEnums->Item("VbMsgBoxStyle")->Project(), "VBA");
    EXPECT_TRUE(s.gLibEnums->Items().contains("TlMode"));
    qvtest::expectNoReport();
}

// These functions are static and work on their arguments alone, so the test needs neither a
// machine nor a project.
TEST(TablesLibrary, HelpFilesAndKindTexts) {
    struct {
        const char* ref;
        const char* file;
        const char* result;
    } cases[] = {
        // The last 7 characters give way to the language folder and the reference's own file.
        {"VBA", "C:\\VBA\\VBA.CHM", "C:\\VBA\\1033\\VBLR6.CHM"},
        {"Excel", "C:\\Office\\XLMAIN.CHM", "C:\\Office\\1033\\XLMAIN.CHM"},
        {"word", "C:\\Office\\WDMAIN.CHM", "C:\\Office\\1033\\WDMAIN.CHM"},
        {"Other", "C:\\Office\\X.CHM", "C:\\Office\\X.CHM"},
        {"VBA", "", "1033\\VBLR6.CHM"},
    };
    // The adjusted references keep the folder and get 1033 and their own file name, "word" in
    // lower case included. An unlisted reference keeps its path unchanged, and an empty path gives
    // just the relative part.
    for (const auto& c : cases) EXPECT_EQ(clsScanTLI::helpFileAdjust(c.ref, c.file), c.result) << c.ref;
    EXPECT_EQ(clsScanTLI::TypeKindTextGet(4), "Dispatch (*)");
    EXPECT_EQ(clsScanTLI::TypeKindTextGet(6), "Alias (**)");
    // 8 is one past the last type kind that COM defines, and a kind without a text gives an empty
    // string.
    EXPECT_EQ(clsScanTLI::TypeKindTextGet(8), "");
    std::string name = "_NewEnum", help;
    clsScanTLI::MemberNameNormalize(name, help);
    // Both arguments are changed in place, which is why they are variables. The enumerator member
    // of a collection comes back with an empty name.
    EXPECT_EQ(name, "");
}

// Three files make the rules meet: a procedure name used twice, a module name used twice, and a
// file without a module name.
TEST_F(Tables, CodeLibraryFolderIsCatalogued) {
    const std::string lib = kAddin + "\\vbcode\\Library\\";
    put(lib + "aUtil.bas",
        "Attribute VB_Name = \"basUtil\"\r\n"
        "Public Function Calc(a As Long) As Long\r\n"
        "    ' End Function in a comment\r\n"
        "    x = \"End Function\"\r\n"
        "End Function\r\n"
        "Private Sub Hidden()\r\nEnd Sub\r\n"
        "Sub OneLine(): End Sub\r\n"
        "Sub NoEnd()\r\n    y = 1");
    put(lib + "Sub\\zFirst.bas", "Sub Calc()\r\nEnd Sub\r\nSub Early()\r\nEnd Sub");
    // This file gives the same module name as aUtil.bas, so both add their procedures under the
    // one entry Library.basUtil.
    put(lib + "bUtil2.bas", "Attribute VB_Name = \"basUtil\"\r\nFunction Second()\r\nEnd Function");
    auto t = qvtest::TestVbe();
    qvtest::connect(t);
    basGlobal::ProjectInitialize(true);
    auto& s = symbolTables();
    const auto& procs = *s.gFolderProcs->Items();
    std::vector<std::string> keys;
    // Keys are read by position, counted from 1, because the order of the list shows the order of
    // the scan. NoEnd is in it although its text stops before any End Sub.
    for (long i = 1; i <= procs.Count(); ++i) keys.push_back(procs.KeyOf(i));
    // The sub-folder first; Calc of the sub-folder wins; one-line and Private procedures are left out.
    EXPECT_EQ(keys, (std::vector<std::string>{"Library.Calc", "Library.Early", "Library.NoEnd", "Library.Second"}));
    // zFirst.bas has no VB_Name attribute, so its file name serves as the module name. That also
    // tells which of the two Calc procedures was kept.
    EXPECT_EQ(procs.Item("Library.Calc")->ModuleName(), "zFirst");
    EXPECT_TRUE(s.gLibItems->contains("Library.basUtil"));
    EXPECT_TRUE(s.gLibItems->contains("Library.zFirst"));
    EXPECT_EQ(s.gLibItems->Item("Library.basUtil")->Project, "Library");

    // The comment and string lines do not end Calc of basUtil.
    auto groups = std::make_shared<GroupList>();
    // In the catalogue above, Calc of basUtil gave way to the one in zFirst. A similar procedure
    // is therefore scanned alone, into lists of its own and not into symbolTables().
    Vx_ProcDefs only;
    clsScanLibraryFolder scanner;
    put("C:\\One\\m.bas", "Public Function Calc(a As Long) As Long\r\n' End Function\r\n    x = 1\r\nEnd Function");
    scanner.scanFolder("C:\\One", only, *groups);
    ASSERT_EQ(only.Count(), 1);
    EXPECT_EQ(only.Items()->Item(1)->ProcReturnType(), "Long");
    EXPECT_EQ(only.Items()->Item(1)->Name(), "Calc");
    qvtest::expectNoReport();
}

// A code-library procedure declared in #If branches is its whole text from
// the #If: the line-of-code builder copies that text into the project, and
// without its #If the copy's #Else and #End If stand alone.
TEST_F(Tables, LibraryProcedureDeclaredInIfBranchesStartsAtItsIf) {
    // Two declarations share one body and one End Function, so the scanner has to treat them as a
    // single procedure.
    put("C:\\Two\\api.bas",
        "Attribute VB_Name = \"basApi\"\r\n"
        "Option Explicit\r\n"
        "#If VBA7 Then\r\n"
        "' The window's handle.\r\n"
        "Public Function Window() As LongPtr\r\n"
        "#Else\r\n"
        "Public Function Window() As Long\r\n"
        "#End If\r\n"
        "    Window = 0\r\n"
        "End Function\r\n"
        "Public Sub Plain()\r\n"
        "End Sub\r\n");
    auto groups = std::make_shared<GroupList>();
    Vx_ProcDefs procs;
    clsScanLibraryFolder scanner;
    scanner.scanFolder("C:\\Two", procs, *groups);
    ASSERT_EQ(procs.Count(), 2);
    // The folder is called Two, yet the key begins with Library: that prefix is fixed and does not
    // come from the folder's name.
    const auto& window = *procs.Items()->Item("Library.Window");
    EXPECT_EQ(window.Name(), "Window");
    // The first branch supplies the return type, although the second declares Long.
    EXPECT_EQ(window.ProcReturnType(), "LongPtr");
    // The text begins at the #If, so the attribute and Option Explicit lines stay out, and it ends
    // with End Function without a line break.
    EXPECT_EQ(window.ProcCode(),
              "#If VBA7 Then\r\n' The window's handle.\r\nPublic Function Window() As LongPtr\r\n#Else\r\n"
              "Public Function Window() As Long\r\n#End If\r\n    Window = 0\r\nEnd Function");
    EXPECT_EQ(qvtest::describe(qvtest::compileCheck(window.ProcCode())), "");
    // The start at the #If must apply to Window alone. Plain, which follows it, begins at its own
    // declaration.
    EXPECT_EQ(procs.Items()->Item("Library.Plain")->ProcCode(), "Public Sub Plain()\r\nEnd Sub");
    qvtest::expectNoReport();
}

TEST_F(Tables, FolderItemsForScannedReferencesOnly) {
    // Just one of the three entries qualifies: Empty has no values, and Nowhere is not a reference
    // of the project.
    put(kAddin + "\\qrnvars.ini", "[VBA]\r\nColors = Red,Green\r\nEmpty =\r\n[Nowhere]\r\nX = a,b\r\n");
    auto t = qvtest::TestVbe();
    qvtest::connect(t);
    basGlobal::ProjectInitialize(true);
    // The full build leaves this table null. It exists after ProjectRefresh(true), so a reader
    // must allow for null before that.
    EXPECT_EQ(symbolTables().gFolderItems, nullptr);
    basGlobal::ProjectRefresh(true);
    const auto& items = *symbolTables().gFolderItems;
    ASSERT_EQ(items.Count(), 1);
    auto colors = items.Item("VBA.Colors");
    // The entry's own value is the reference it belongs to. The listed words are its sub-items, so
    // "Red,Green" gives two.
    EXPECT_EQ(vb::CStr(colors->Value()), "VBA");
    ASSERT_EQ(colors->SubItems()->Count(), 2);
    EXPECT_EQ(colors->SubItems()->Item("Green")->Name(), "Green");
}

TEST_F(Tables, Lookups) {
    auto t = qvtest::TestVbe().withStdModule("Module1", kModule1, false);
    qvtest::connect(t);
    basGlobal::ProjectInitialize(true);
    // Plays the part of the enumerations declared in the current module, which the lookups take as
    // an argument because symbolTables() does not hold them.
    EnumList moduleEnums;
    auto local = std::make_shared<clsEnum>();
    local->Name("LocalEnum");
    moduleEnums.Add(local, "LocalEnum");
    // A project enumeration of a library enumeration's name is found in the project.
    auto shadow = std::make_shared<clsEnum>();
    shadow->Name("VbMsgBoxStyle");
    // Put straight into the project's table, so that the name exists both there and in the VBA
    // library.
    symbolTables().gProjEnums->Add(shadow, "VbMsgBoxStyle");

    // The number tells where the name was found: 1 for the module's list, 2 for the project, 3 for
    // the libraries.
    struct {
        const char* name;
        bool found;
        long where;
    } enums[] = {{"Colour", true, 2},
                 {"VbMsgBoxStyle", true, 2},
                 {"LocalEnum", true, 1},
                 {"VbTriState", true, 3},
                 {"Nothing", false, -7}};
    for (const auto& c : enums) {
        // Set anew for each case to a number no lookup returns, so that the last case shows a
        // failed search leaves it untouched.
        long where = -7;
        EXPECT_EQ(basGlobal::EnumFind(c.name, &moduleEnums, where), c.found) << c.name;
        EXPECT_EQ(where, c.where) << c.name;
    }
    struct {
        const char* type;
        bool object;
    } types[] = {{"Long", false},  {"", false},       {"long", true},   {"Collection", true},
                 {"Class1", true}, {"Colour", false}, {"Point", false}, {"VbTriState", false}};
    // Class1 is not in this project and "long" is not spelled as the built-in type, yet both count
    // as objects. A name is taken for an object unless it is recognised as something else, and
    // built-in names are matched with their exact case.
    for (const auto& c : types) EXPECT_EQ(basGlobal::TypeIsObject(c.type, &moduleEnums, nullptr), c.object) << c.type;
    EXPECT_TRUE(basGlobal::TypeFind("Point", nullptr));
    EXPECT_FALSE(basGlobal::TypeFind("Nope", nullptr));
    // Component names are compared without regard to case, unlike the built-in type names above.
    EXPECT_TRUE(basGlobal::ComponentExists("MODULE1"));
    EXPECT_FALSE(basGlobal::ComponentExists("Module2"));
    EXPECT_EQ(basGlobal::ProcDefNameGet("Public Function Total(a As Long) As Long"), "Total");
    // The name is what stands before the opening parenthesis, so a line without one gives an empty
    // string.
    EXPECT_EQ(basGlobal::ProcDefNameGet("No parens"), "");
}

}  // namespace
