// vbehost inside Access, in a session in this process: what a script line
// that names a path the session cannot use says, and what `host` lists of a
// database holding a query that does not open.
//
// Every failure is the line's own ("paths:2: ..."), in the words of VB or of
// the host, naming the file by its Windows path: never a message of the C++
// library, never the Linux folder the session's drives stand on.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/Host.h"
#include "host/Script.h"

namespace {

namespace fs = std::filesystem;

const fs::path kShopDatabase = fs::path(QV_SOURCE_DIR) / "examples" / "Shop.sqlite";

class PathMessagesScript : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "qvmsg-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        m_dir = tmpl;
        m_home = m_dir / "home";
        const auto c = m_home / "C";
        fs::create_directories(c / "Folder");
        fs::create_directories(c / "Projects" / "Orders");
        std::ofstream(c / "Projects" / "Orders" / "basMain.bas", std::ios::binary)
            << "Attribute VB_Name = \"basMain\"\r\nSub Main()\r\nEnd Sub\r\n";
        std::ofstream(c / "Projects" / "Orders" / "Orders.vbp", std::ios::binary)
            << "Type=Exe\r\nModule=basMain; basMain.bas\r\nName=\"Orders\"\r\n";
        fs::copy_file(kShopDatabase, c / "Shop.sqlite");
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Runs the script inside Access with C:\Shop.sqlite open: "" when it ran
    // to its end, else what the session said (a ScriptError's text, or what
    // escaped it otherwise, marked so).
    std::string run(const std::string& script, std::string* printed = nullptr) {
        std::ostringstream out;
        try {
            vbehost::Host host(m_home, out);
            host.setOfficeHost("access", {"C:\\Shop.sqlite"});
            host.run({}, vbehost::parseScript(script, "paths", false));
        } catch (const vbehost::ScriptError& e) {
            return e.what();
        } catch (const std::exception& e) {
            return std::string("escaped: ") + e.what();
        }
        if (printed) *printed = out.str();
        return "";
    }

    fs::path m_dir, m_home;
};

// Each command that takes a path, given a folder, a file that is not there,
// a name longer than Windows allows and a drive the session lacks: the line
// fails in its own words, or does what it does (`ls` of a folder lists it,
// `save` makes a missing folder); nothing the C++ library says reaches the
// user, and no Linux path of the session's home.
TEST_F(PathMessagesScript, EveryCommandThatTakesAPathSaysWhyInItsLinesWords) {
    const std::string tooLong = "C:\\" + std::string(300, 'x');
    const std::string paths[] = {"C:\\Folder", "C:\\None\\none.txt", tooLong, tooLong + "\\file.txt", "Q:\\x.txt"};
    const std::string commands[] = {
        "cat", "ls", "open", "save", "loadfromtext form frmNew", "saveastext form frmOrders", "reference add",
    };
    for (const auto& command : commands) {
        for (const auto& path : paths) {
            SCOPED_TRACE(command + " " + path.substr(0, 24));
            const std::string message = run("open C:\\Projects\\Orders\n" + command + " \"" + path + "\"\n");
            if (message.empty()) continue;
            EXPECT_EQ(message.rfind("paths:2: ", 0), 0u) << message;
            EXPECT_EQ(message.find(m_home.string()), std::string::npos) << message;
            EXPECT_EQ(message.find("filesystem error"), std::string::npos) << message;
            EXPECT_EQ(message.find("basic_filebuf"), std::string::npos) << message;
        }
    }
    // What each of the faults that used to escape says now.
    EXPECT_EQ(run("loadfromtext form f C:\\Folder\n"),
              "paths:1: error 2220: Microsoft Access can't open the file 'C:\\Folder'.");
    EXPECT_EQ(run("open \"" + tooLong + "\"\n"),
              "paths:1: no folder " + tooLong + " (error 52: Bad file name or number)");
    EXPECT_EQ(run("open C:\\Projects\\Orders\nsave \"" + tooLong + "\"\n"),
              "paths:2: no folder " + tooLong + " can be made (error 52: Bad file name or number)");
}

// A report's text loaded as a form is refused as Access refuses it, and the
// form's list is as it was.
TEST_F(PathMessagesScript, LoadFromTextRefusesTheOtherKindsText) {
    std::string printed;
    EXPECT_EQ(run("saveastext report rptCustomers C:\\rpt.txt\nloadfromtext form frmReport C:\\rpt.txt\n"),
              "paths:2: error 2128: Microsoft Access encountered errors while importing frmReport. (The file does "
              "not hold a form's text.)");
    EXPECT_EQ(run("host\n", &printed), "");
    EXPECT_NE(printed.find("  AllForms: 1\n    frmOrders (HasModule)\n"), std::string::npos) << printed;
}

// A query whose SQL names a table that is not there is listed, marked as one
// that does not open, and the forms and reports after it are all listed.
TEST_F(PathMessagesScript, HostListsAQueryThatDoesNotOpenAndEverythingAfterIt) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((m_home / "C" / "Shop.sqlite").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE VIEW LostOrders AS SELECT OrderID FROM OldOrders;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    std::string printed;
    EXPECT_EQ(run("host\n", &printed), "");
    EXPECT_NE(printed.find("  QueryDefs: 2\n    OrderList (Type 0)\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("      Amount (Type 11)\n"
                           "    LostOrders (Type 0, does not open: error 3078: The Microsoft Jet database engine "
                           "cannot find the input table or query 'OldOrders'. Make sure it exists and that its name "
                           "is spelled correctly.)\n"
                           "  AllForms: 1\n"
                           "    frmOrders (HasModule)\n"),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find("  AllReports: 1\n    rptCustomers\n"), std::string::npos) << printed;
}

// What SQLite says never reaches the user: a query naming a column that is
// not there does not open with the engine's error for a query that cannot
// run (a name that is no column is a parameter nobody gave).
TEST_F(PathMessagesScript, AQueryNamingAMissingColumnDoesNotOpenInAccesssWords) {
    const auto database = m_home / "C" / "Shop.sqlite";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE VIEW NoColumn AS SELECT NoCol FROM Orders;", nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    std::string printed;
    EXPECT_EQ(run("host\n", &printed), "");
    EXPECT_NE(printed.find("    NoColumn (Type 0, does not open: error 3061: Too few parameters. Expected 1.)\n"),
              std::string::npos)
        << printed;
    EXPECT_EQ(printed.find("no such"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("error 3000"), std::string::npos) << printed;

    sqlite3_close(db);
}

}  // namespace
