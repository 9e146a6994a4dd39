// vbehost --host access FILE: the editor inside Access with the database open,
// `host` printing what the database holds, `saveastext` and `loadfromtext`
// moving a form's text out and in, ADO's classes for CreateObject, and the
// errors of a bad start or a bad line.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/OfficeHost.h"
#include "platform/com/Com.h"
#include "platform/core/Machine.h"
#include "platform/office/Application.h"
#include "tests/host/VbehostProcess.h"
#include "tests/support/AccessFixture.h"

namespace {

namespace fs = std::filesystem;

class VbehostAccess : public qvtest::VbehostProcess {
protected:
    // A copy of the example database (examples/Shop.sql) in the test's folder.
    std::string shop() {
        fs::copy_file(qvtest::kExampleDatabase, m_dir / "Shop.sqlite", fs::copy_options::overwrite_existing);
        return (m_dir / "Shop.sqlite").string();
    }
};

TEST_F(VbehostAccess, HostPrintsTheDatabase) {
    const auto r = run("--host access '" + shop() + "' -e host");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The file lies outside the session's drives: it is reached through D:.
    EXPECT_EQ(r.out,
              "Microsoft Access\n"
              "  CurrentProject: Shop.sqlite (D:\\Shop.sqlite, ProjectType 2)\n"
              "  TableDefs: 4\n"
              "    Customers\n"
              "      CustomerID (Type 4, auto-number)\n"
              "      CompanyName (Type 10, required)\n"
              "      City (Type 10)\n"
              "      Notes (Type 12)\n"
              "    Products\n"
              "      ProductID (Type 4, auto-number)\n"
              "      ProductName (Type 10, required)\n"
              "      UnitPrice (Type 5)\n"
              "      Discontinued (Type 1)\n"
              "    Orders\n"
              "      OrderID (Type 4, auto-number)\n"
              "      CustomerID (Type 4, required)\n"
              "      ProductID (Type 4, required)\n"
              "      Quantity (Type 3)\n"
              "      OrderDate (Type 8)\n"
              "    MSysAccessObjects (system)\n"
              "  QueryDefs: 1\n"
              "    OrderList (Type 0)\n"
              "      OrderID (Type 4)\n"
              "      CompanyName (Type 10)\n"
              "      ProductName (Type 10)\n"
              "      Quantity (Type 3)\n"
              "      Amount (Type 11)\n"  // an expression: no declared type
              "  AllForms: 1\n"
              "    frmOrders (HasModule)\n"
              "      lblCompany (Label 100, section 0)\n"
              "      txtCompanyName (TextBox 109, section 0)\n"
              "      cboProduct (ComboBox 111, section 0)\n"
              "      txtQuantity (TextBox 109, section 0)\n"
              "      cmdClose (CommandButton 104, section 0)\n"
              "  AllReports: 1\n"
              "    rptCustomers\n"
              "      lblTitle (Label 100, section 3)\n"
              "      txtCity (TextBox 109, section 5)\n"  // the group header of City
              "      txtCompanyName (TextBox 109, section 0)\n"
              "  AllMacros: 0\n"
              "  AllModules: 0\n"
              "  AllDataAccessPages: 0\n");
}

TEST_F(VbehostAccess, SaveAsTextThenLoadFromTextUnderAnotherName) {
    const auto database = shop();
    const auto r = run("--host access '" + database +
                       "' -e 'saveastext form frmOrders D:\\frmOrders.txt' -e 'cat D:\\frmOrders.txt' "
                       "-e 'loadfromtext form frmCopy D:\\frmOrders.txt' -e 'saveastext report rptCustomers "
                       "D:\\rpt.txt' -e 'loadfromtext report rptCopy D:\\rpt.txt' -e host");
    ASSERT_EQ(r.code, 0) << r.err;
    // The text as Access writes it: UTF-16 with its mark, which cat reads.
    const std::string text = fileText(m_dir / "frmOrders.txt");
    ASSERT_GT(text.size(), 2u);
    EXPECT_EQ(text.substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(r.out.rfind("Version =21\nVersionRequired =20\nChecksum =-1162435870\nBegin Form\n", 0), 0) << r.out;
    EXPECT_NE(r.out.find("                    Name =\"txtQuantity\"\n"), std::string::npos);
    EXPECT_NE(r.out.find("End\nCodeBehindForm\nAttribute VB_GlobalNameSpace = False\n"), std::string::npos);
    EXPECT_NE(r.out.find("  AllForms: 2\n    frmOrders (HasModule)\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("    frmCopy (HasModule)\n      lblCompany (Label 100, section 0)\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("    rptCopy\n      lblTitle (Label 100, section 3)\n"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(m_dir / "frmOrders.txt.part"));

    // The copies are kept in the database: a new start finds them.
    const auto again = run("--host access '" + database + "' -e host");
    EXPECT_NE(again.out.find("  AllForms: 2\n"), std::string::npos) << again.out;
}

// A form as Access exports it, with the form its subform control shows:
// `host` lists every control, where it sits, and the module behind the form.
TEST_F(VbehostAccess, HostPrintsEveryControlOfAnExportedForm) {
    const auto database = shop();
    std::ofstream(m_dir / "entry.txt", std::ios::binary) << qvtest::accessFixture("frmOrderEntry.txt");
    std::ofstream(m_dir / "lines.txt", std::ios::binary) << qvtest::accessFixture("sfrmOrderLines.txt");
    const auto r = run("--host access '" + database +
                       "' -e 'loadfromtext form frmOrderEntry D:\\entry.txt' "
                       "-e 'loadfromtext form sfrmOrderLines D:\\lines.txt' -e host");
    ASSERT_EQ(r.code, 0) << r.err;
    const auto at = r.out.find("  AllForms: 3\n");
    ASSERT_NE(at, std::string::npos) << r.out;
    EXPECT_EQ(r.out.substr(at, r.out.find("  AllReports:") - at),
              "  AllForms: 3\n"
              "    frmOrders (HasModule)\n"
              "      lblCompany (Label 100, section 0)\n"
              "      txtCompanyName (TextBox 109, section 0)\n"
              "      cboProduct (ComboBox 111, section 0)\n"
              "      txtQuantity (TextBox 109, section 0)\n"
              "      cmdClose (CommandButton 104, section 0)\n"
              "    frmOrderEntry (HasModule)\n"
              "      lblTitle (Label 100, section 1)\n"
              "      txtOrderID (TextBox 109, section 0)\n"
              "      lblOrderID (Label 100, section 0, in txtOrderID)\n"
              "      tabDetails (Tab 123, section 0)\n"
              "      pgCustomer (Page 124, section 0, in tabDetails)\n"
              "      txtCustomerID (TextBox 109, section 0, in pgCustomer)\n"
              "      lblCustomerID (Label 100, section 0, in txtCustomerID)\n"
              "      pgShipping (Page 124, section 0, in tabDetails)\n"
              "      grpShipVia (OptionGroup 107, section 0, in pgShipping)\n"
              "      lblShipVia (Label 100, section 0, in grpShipVia)\n"
              "      optGround (OptionButton 105, section 0, in grpShipVia)\n"
              "      lblGround (Label 100, section 0, in optGround)\n"
              "      optAir (OptionButton 105, section 0, in grpShipVia)\n"
              "      lblAir (Label 100, section 0, in optAir)\n"
              "      sfrmLines (Subform 112, section 0)\n"
              "      cmdSave (CommandButton 104, section 0)\n"
              "    sfrmOrderLines\n"
              "      txtProductID (TextBox 109, section 0)\n"
              "      txtQuantity (TextBox 109, section 0)\n");
}

TEST_F(VbehostAccess, BadStartsAndLinesSayWhy) {
    const auto database = shop();
    std::ofstream(m_dir / "Notes.sqlite") << "not a database";
    std::ofstream(m_dir / "bad.txt") << "Version =20\nBegin Form\n";
    std::ofstream(m_dir / "junk.txt") << "this is junk\nBegin Form\nEnd\n";
    fs::copy_file(database, m_dir / "copy.sqlite");
    const std::string host = "--host access '" + database + "' ";
    struct Case {
        std::string args;
        std::string says;
    } cases[] = {
        {"--host access '" + (m_dir / "Notes.sqlite").string() + "'",
         // Named as the session reaches it: by its Windows path.
         "error 2239: The database 'D:\\Notes.sqlite' needs to be repaired"},
        {"--host access 'C:\\Missing.sqlite'", "error 7866: Microsoft Access can't open the database"},
        {"--host access '" + database + "' '" + database + "'", "--host access opens one database"},
        {host + "-e 'saveastext form frmNone D:\\x.txt'",
         "error 2102: The form name 'frmNone' is misspelled or refers to a form that doesn't exist."},
        {host + "-e 'saveastext report rptNone D:\\x.txt'", "error 2103: The report name 'rptNone'"},
        {host + "-e 'loadfromtext form frmBad D:\\bad.txt'",
         "error 2128: Microsoft Access encountered errors while importing frmBad."},
        {host + "-e 'loadfromtext form frmJunk D:\\junk.txt'",
         "error 2128: Microsoft Access encountered errors while importing frmJunk. (The text is not a form or report "
         "Microsoft Access can read (line 1: a line before Begin that is no property).)"},
        {host + "-e 'loadfromtext form frmBytes D:\\copy.sqlite'",
         "error 2128: Microsoft Access encountered errors while importing frmBytes. (The text is not a form or report "
         "Microsoft Access can read (line 1: a character that is no text).)"},
        {host + "-e 'loadfromtext form frmNone D:\\none.txt'", "error 2220: Microsoft Access can't open the file"},
        {host + "-e 'saveastext table Orders D:\\x.txt'", "form or report expected, not 'table'"},
        {"-e 'saveastext form frmOrders x.txt'", "no Access host: start with --host access"},
        {host + "-e 'saveastext form frmOrders x.txt'", "not a path of the session's drives: x.txt"},
    };
    for (const auto& c : cases) {
        const auto r = run(c.args);
        EXPECT_EQ(r.code, 1) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << "\n" << r.err;
    }
    EXPECT_FALSE(fs::exists(m_dir / "x.txt"));
}

// Access writes a form's text as Windows creates a file: over a read-only,
// hidden or system file it refuses, naming the file, which keeps its bytes
// and its attribute. A database file marked read-only opens for reading only:
// loading a form's text into it fails, naming the file, and leaves it as it
// was.
TEST_F(VbehostAccess, ProtectedFilesAreNeitherWrittenNorTakeAForm) {
    const auto database = shop();
    const fs::path c = m_home / "C";
    fs::create_directories(c);
    const auto attributeLine = [](int attribute, const fs::path& file) {
        return std::to_string(attribute) + "\t" + file.lexically_normal().string() + "\n";
    };
    for (const int attribute : {1, 2, 4}) {
        SCOPED_TRACE(attribute);
        std::ofstream(c / "f.txt", std::ios::binary) << "theirs";
        std::ofstream(m_home / "attributes.txt") << attributeLine(attribute, c / "f.txt");
        const auto r = run("--host access '" + database + "' -e 'saveastext form frmOrders C:\\f.txt'");
        EXPECT_EQ(r.code, 1) << r.err;
        EXPECT_NE(r.err.find("error 2302: Microsoft Access can't save the output data to the file you've selected. "
                             "(Path/File access error: 'C:\\f.txt')"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(fileText(c / "f.txt"), "theirs");
        EXPECT_EQ(fileText(m_home / "attributes.txt"), attributeLine(attribute, c / "f.txt"));
        std::size_t entries = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(c)) ++entries;
        EXPECT_EQ(entries, 1u);  // no scratch file stays beside it
    }

    // The form's text, written while nothing stops it.
    fs::remove(m_home / "attributes.txt");
    auto r = run("--host access '" + database + "' -e 'saveastext form frmOrders C:\\f.txt'");
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string before = fileText(database);
    std::ofstream(m_home / "attributes.txt") << attributeLine(1, database);
    r = run("--host access '" + database + "' -e 'loadfromtext form frmCopy C:\\f.txt'");
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(r.err.find("error 3027: Cannot update. Database or object is read-only. (Path/File access error: "
                         "'D:\\Shop.sqlite')"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(fileText(database), before);
}

// A database another program holds open exclusively (a lock this test holds
// on the file) is in use: Access says so and points at the lock, not at a
// repair. Once the lock is gone the database opens.
TEST_F(VbehostAccess, ADatabaseHeldOpenExclusivelyIsInUse) {
    const auto database = shop();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "BEGIN EXCLUSIVE; CREATE TABLE Held (A INTEGER);", nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    const auto held = run("--host access '" + database + "' -e host");
    sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(held.code, 1);
    EXPECT_EQ(held.err.rfind("vbehost: error 3045: Could not use 'D:\\Shop.sqlite'; file already in use.", 0), 0u)
        << held.err;
    EXPECT_EQ(held.err.find("repaired"), std::string::npos) << held.err;
    EXPECT_EQ(run("--host access '" + database + "' -e host").code, 0);
}

// The host's Access, in this process: CreateObject makes ADOX's Catalog and
// ADO's Recordset, which read the database through CurrentProject.Connection.
TEST(AccessHostKind, CreateObjectMakesAdoxAndAdoOverTheProjectsConnection) {
    platform::Machine machine;
    fs::copy_file(qvtest::kExampleDatabase, machine.home() / "C" / "Shop.sqlite");
    const auto* kind = vbehost::findOfficeHostKind("ACCESS");
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->hostName, "Access");
    auto access = kind->open({"C:\\Shop.sqlite"});
    auto connection =
        vb::CallByName(vb::CallByName(access, "CurrentProject", vb::VbGet).object(), "Connection", vb::VbGet);

    // Set cat = CreateObject("ADOX.Catalog"): cat.ActiveConnection = CurrentProject.Connection
    auto catalog = com::CreateObject("ADOX.Catalog");
    EXPECT_EQ(catalog->TypeName(), "Catalog");
    vb::CallByName(catalog, "ActiveConnection", vb::VbLet, {connection});
    auto tables = vb::CallByName(catalog, "Tables", vb::VbGet).object();
    EXPECT_EQ(vb::CLng(vb::CallByName(tables, "Count", vb::VbGet)), 5);  // four tables and the view

    auto rs = com::CreateObject("adodb.recordset");
    vb::CallByName(rs, "Source", vb::VbLet, {"SELECT ProductName FROM Products ORDER BY ProductID"});
    vb::CallByName(rs, "Open", vb::VbMethod, {vb::Missing(), connection, 0, 1, 1});
    auto field = vb::CallByName(vb::CallByName(rs, "Fields", vb::VbGet).object(), "Item", vb::VbGet, {"ProductName"});
    EXPECT_EQ(vb::CStr(vb::CallByName(field.object(), "Value", vb::VbGet)), "Notebook");
}

// Inside Access the sample project is the database's project, its project
// file notwithstanding: a form with a module gives it "Form_frmOrders" with
// the form's code, and the add-in's explorer shows it in Access's folder.
TEST_F(VbehostAccess, TheSampleProjectIsTheDatabasesProject) {
    ASSERT_NO_FATAL_FAILURE(registerAddin());
    const std::string script = std::string(kFirstStart) +
                               "open examples/Orders\n"
                               "modules\n"
                               "print Form_frmOrders\n"
                               "advance 600\n"
                               "explorer\n";
    const auto r = run("--host access '" + shop() + "' --script '" + writeScript(script).string() + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "Form_frmOrders\t100\t6\nbasOrders\t1\t51\nbasText\t1\t24\nclsOrder\t2\t30\nclsOrders\t2\t27\n"
              "Option Compare Database\nOption Explicit\n\nPrivate Sub cmdClose_Click()\n"
              "    DoCmd.Close acForm, Me.Name\nEnd Sub\n"
              "- Orders (Shop.sqlite)  [Orders(D:\\Shop.sqlite)]\n"
              "  + Microsoft Access Class Objects  [Orders(D:\\Shop.sqlite)..Microsoft Access Class Objects]\n"
              "  + Modules  [Orders(D:\\Shop.sqlite)..Modules]\n"
              "  + Class Modules  [Orders(D:\\Shop.sqlite)..Class Modules]\n");
}

}  // namespace
