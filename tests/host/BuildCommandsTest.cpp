// vbehost's build commands: the add-in writes a procedure, a property pair
// and a class with its collection class into the sample project; bad pairs
// stop the script before it runs, with the line.

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/host/VbehostProcess.h"

namespace fs = std::filesystem;

namespace {

class BuildCommands : public qvtest::VbehostProcess {};

TEST_F(BuildCommands, WriteAProcedureAPropertyAndAClassWithItsCollection) {
    // Installed and registered, the add-in connects with its settings and
    // its default templates.
    ASSERT_NO_FATAL_FAILURE(registerAddin());
    const auto r =
        runScript(std::string(kFirstStart) +
                  "open examples/Orders\n"
                  "build procedure ModuleName=basOrders Name=OrderCount ProcType=Function ReturnValueType=Long "
                  "AccessibleType=Public Arg=\"ByVal State As OrderState\" \"Arg=Optional bAll As Boolean = False\"\n"
                  "build property ModuleName=clsOrder Name=Discount datatype=Currency AccessibleType=Public\n"
                  "build class Name=clsCustomer Description=\"A customer of the shop.\" MakeCollectionClass=True "
                  "CollectionClassName=clsCustomers Property=\"Public Orders As Collection\" "
                  "Method=\"Public Function Total() As Currency\"\n"
                  "modules\n"
                  "print basOrders\n"
                  "print clsOrder\n"
                  "print clsCustomer\n"
                  "print clsCustomers\n"
                  "immediate\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* line : {
             "clsCustomer\t2\t",
             "clsCustomers\t2\t",
             "End Sub\n\nPublic Function OrderCount(ByVal State As OrderState, Optional bAll As Boolean = False) As "
             "Long\n\nEnd Function\n",
             "\nPublic Property Get Discount() As Currency\n",
             "\nPublic Property Let Discount(rData As Currency)\n",
             " As Collection\nPublic Property Get Orders() As Collection\n",
             "\nPublic Function Total() As Currency\n\nEnd Function\n",
             "'   A customer of the shop.\n",
             "'   Collection Class for clsCustomer\n",
             "Public Function Add(ByVal objItem As clsCustomer",
         })
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n---\n" << r.out;
    // Nothing was reported to the Immediate window, and no marker was left.
    EXPECT_EQ(r.out.find("Error"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("<cursor>"), std::string::npos);
}

TEST_F(BuildCommands, HeadersAreDatedByTheSessionsClock) {
    ASSERT_NO_FATAL_FAILURE(registerAddin());
    const std::string script =
        "open examples/Orders\n"
        "build procedure ModuleName=basOrders Name=OrderCount ProcType=Function IncludeComment=True\n"
        "print basOrders\n";
    m_clock = "2031-03-07 14:30:00";
    auto r = runScript(kFirstStart + script);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find(" on 3/7/2031\n"), std::string::npos) << r.out;

    // Without --clock the session runs on the machine's date, as a user's
    // editor does (read before and after: the run may pass midnight).
    auto today = [] {
        const std::time_t now = std::time(nullptr);
        std::tm t{};
        localtime_r(&now, &t);
        return " on " + std::to_string(t.tm_mon + 1) + "/" + std::to_string(t.tm_mday) + "/" +
               std::to_string(t.tm_year + 1900) + "\n";
    };
    m_clock.clear();
    const std::string before = today();
    r = runScript(script);
    const std::string after = today();
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.out.find(before) != std::string::npos || r.out.find(after) != std::string::npos) << before << r.out;
}

// Header templates as the build commands write them: a field in a comment
// stays as written, an include of a file that is there is filled, and a
// module header that cannot go into code is said, not dropped quietly.
TEST_F(BuildCommands, HeaderTemplatesKeepCommentsFillIncludesAndSayWhatTheyDrop) {
    ASSERT_NO_FATAL_FAILURE(registerAddin());
    const fs::path addin = m_home / "C/Program Files/Quorvix";
    const fs::path headers = addin / "vbcode/Fragments/Headers And Comments";
    fs::create_directories(headers);
    std::ofstream(headers / "ProcedureHeader.bas") << "' Version {VERSION}\r\n' X {INCLUDE ok.txt}\r\n";
    std::ofstream(addin / "ok.txt") << "for {PROCEDURENAME}\r\n";
    std::ofstream(headers / "ModuleHeader.bas") << "Const Version = {VERSION}\r\n";
    const auto r = runScript(std::string(kFirstStart) +
                             "open examples/Orders\n"
                             "build procedure ModuleName=basOrders Name=OrderCount ProcType=Sub IncludeComment=True\n"
                             "answer msgbox ok \"cannot be used: its field {VERSION} cannot be filled: it is none "
                             "of the placeholders the add-in fills. The module clsCustomer was made without a "
                             "header\"\n"
                             "build class Name=clsCustomer\n"
                             "print basOrders\n"
                             "print clsCustomer\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("Sub OrderCount()\n' Version {VERSION}\n' X for OrderCount\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Const Version"), std::string::npos) << r.out;
}

// A collection-class template that cannot go into code is refused in words
// before either module is written, as every template is; so is a class whose
// line the module header makes too long (a description of one long word),
// as the class builder refuses it; and a property pair whose two headers of
// 54,934 lines each would pass the 65,534 lines a module holds, naming the
// template, quickly.
TEST_F(BuildCommands, TemplatesAndLinesAModuleCannotHoldAreRefused) {
    ASSERT_NO_FATAL_FAILURE(registerAddin());
    const fs::path addin = m_home / "C/Program Files/Quorvix";
    // The first start installs the default templates.
    ASSERT_EQ(runScript(std::string(kFirstStart) + "open examples/Orders\n").code, 0);
    const fs::path collection = addin / "vbcode/Templates/CollectionClass/CollectionClass.cls";
    std::stringstream stock;
    stock << std::ifstream(collection, std::ios::binary).rdbuf();
    ASSERT_NE(stock.str().find("Private mcolItems As Collection"), std::string::npos);
    const std::string build =
        "open examples/Orders\n"
        "build class Name=clsCustomer MakeCollectionClass=True CollectionClassName=clsCustomers\n"
        "modules\n";
    const struct {
        const char* what;
        std::string bytes;
        const char* said;
    } templates[] = {
        {"a field nothing fills", "Private mcolItems As {NOSUCHFIELD}", "its field {NOSUCHFIELD} cannot be filled"},
        {"a line of 1,100 characters", "Private mcolItems As Collection ' " + std::string(1066, 'x'),
         "and VBA takes at most 1023 on a line"},
        {"a NUL byte", std::string("Private mcolItems As\0Collection", 31), "a NUL character"},
    };
    for (const auto& c : templates) {
        SCOPED_TRACE(c.what);
        std::string bytes = stock.str();
        bytes.replace(bytes.find("Private mcolItems As Collection"), 31, c.bytes);
        std::ofstream(collection, std::ios::binary) << bytes;
        const auto r = runScript(build);
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find("script.vbh:2: The collection-class template"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // No header of the template: the editor would take it as a standard
    // module.
    std::ofstream(collection, std::ios::binary) << stock.str().substr(stock.str().find("Attribute VB_Name"));
    auto r = runScript(build);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("it is no class module"), std::string::npos) << r.err;
    // An empty template makes no collection class, and the class is written.
    std::ofstream(collection, std::ios::binary) << "";
    r = runScript(build);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("clsCustomer\t2\t"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("clsCustomers"), std::string::npos) << r.out;

    // The module header puts the description on a line of its own: one long
    // word makes it 1,028 characters, which the class builder refuses.
    const fs::path headers = addin / "vbcode/Fragments/Headers And Comments";
    r = runScript("open examples/Orders\nbuild class Name=clsCustomer Description=" + std::string(1024, 'w') +
                  "\nmodules\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("VBA takes at most 1023 characters on a line; this line would hold 1028"), std::string::npos)
        << r.err;
    EXPECT_EQ(r.out, "");

    // 30 x 30 includes of 61 lines: a procedure header of 54,934 lines, which
    // a property pair writes twice.
    fs::create_directories(addin / "inc");
    std::string g0, g1, g2;
    for (int i = 0; i < 30; ++i) g0 += "{INCLUDE inc\\G1.txt}", g1 += "{INCLUDE inc\\G2.txt}";
    for (int i = 0; i < 61; ++i) g2 += "' g\r\n";
    std::ofstream(addin / "inc/G0.txt") << g0;
    std::ofstream(addin / "inc/G1.txt") << g1;
    std::ofstream(addin / "inc/G2.txt") << g2;
    std::ofstream(headers / "ProcedureHeader.bas") << "' header\r\n{INCLUDE inc\\G0.txt}\r\n";
    r = runScript(
        "open examples/Orders\n"
        "build property ModuleName=clsOrder Name=Discount datatype=Currency AccessibleType=Public "
        "IncludeHeader=True\n"
        "modules\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("Module clsOrder would hold 109907 lines, and VBA holds at most 65,534 lines in a module. "
                         "The procedure header template C:\\Program Files\\Quorvix\\vbcode\\Fragments\\Headers "
                         "And Comments\\ProcedureHeader.bas makes 54934 lines each time it is written"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.out, "");
}

TEST_F(BuildCommands, BadPairsStopTheScriptWithTheirLine) {
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"build procedure ModuleName=basOrders Nmae=Total", "script.vbh:3: unknown key 'Nmae' for build procedure"},
        {"build procedure ModuleName=basOrders Name=Total IsStatic=maybe",
         "script.vbh:3: 'maybe' is not True or False (IsStatic)"},
        {"build widget Name=x", "script.vbh:3: build takes procedure, property or class, not 'widget'"},
        {"build class Name", "script.vbh:3: 'Name' is not KEY=VALUE"},
        {"build class \"Description=open", "script.vbh:3: unclosed quote"},
        {"build class Description=\"a\"b", "script.vbh:3: no blank after the quoted value"},
        {"build class", "script.vbh:3: build class needs Name"},
        {"build", "script.vbh:3: build takes procedure, property or class"},
    };
    for (const auto& c : cases) {
        fs::remove_all(m_home);
        const auto r = runScript(std::string("open examples/Orders\nmodules\n") + c.line + "\n");
        EXPECT_EQ(r.code, 1) << c.line;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.line << "\n" << r.err;
        EXPECT_EQ(r.out, "") << c.line;  // checked before the first line ran
    }
    // What only running can tell stops the script at that line.
    const auto r = runScript("open examples/Orders\nbuild procedure ModuleName=basNone Name=Total\nmodules\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("script.vbh:2: unknown module 'basNone'"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
}

}  // namespace
