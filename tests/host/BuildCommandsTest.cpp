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
    ASSERT_EQ(run(std::string("register '") + QV_BIN_DIR + "/Quorvix.so'").code, 0);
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
    ASSERT_EQ(run(std::string("register '") + QV_BIN_DIR + "/Quorvix.so'").code, 0);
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
    ASSERT_EQ(run(std::string("register '") + QV_BIN_DIR + "/Quorvix.so'").code, 0);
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
