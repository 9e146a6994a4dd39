// Access's objects reached by member name, as the add-in's late-bound code
// reaches them (CallByName), over the example database made from
// examples/Shop.sql; the committed examples/Shop.sqlite holds what that SQL
// makes; the error numbers Access raises for names it lacks.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "AccessFolderTest.h"
#include "OfficeTestSupport.h"
#include "platform/office/Application.h"
#include "platform/vb/Object.h"

namespace {

using office_test::errorOf;
namespace fs = std::filesystem;

const fs::path kExampleSql = fs::path(QV_SOURCE_DIR) / "examples" / "Shop.sql";
const fs::path kExampleDatabase = fs::path(QV_SOURCE_DIR) / "examples" / "Shop.sqlite";

// obj.Member(args...) by name: a property read or a method call alike.
vb::Variant call(const vb::Variant& obj, const std::string& member, std::vector<vb::Variant> args = {}) {
    return vb::CallByName(obj.object(), member, vb::VbGet, args);
}
// A dotted path of members without arguments: "CurrentProject.AllForms.Count".
vb::Variant path(const vb::Variant& obj, const std::string& members) {
    vb::Variant at = obj;
    std::size_t start = 0;
    while (start <= members.size()) {
        const auto dot = members.find('.', start);
        at = call(at, members.substr(start, dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return at;
}

class AccessMembersTest : public office_test::AccessFolderTest {
protected:
    void SetUp() override {
        AccessFolderTest::SetUp();
        m_app = std::make_shared<office::Application>(office::OfficeHost::Access);
        m_app->OpenCurrentDatabase(makeDatabase("Shop.sqlite", readFile(kExampleSql.string())));
    }
    vb::Variant app() const { return vb::Variant(m_app); }
    // What CreateObject makes of a ProgID ADO registers.
    static vb::Variant createObject(const std::string& progId) {
        for (const auto& [name, make] : office::adoClasses())
            if (name == progId) return vb::Variant(make());
        return {};
    }

    std::shared_ptr<office::Application> m_app;
};

TEST_F(AccessMembersTest, TheDatabaseReadByMemberName) {
    struct Case {
        const char* members;
        vb::Variant expected;
    };
    const Case cases[] = {
        {"Name", "Microsoft Access"},
        {"CurrentProject.ProjectType", 2},
        {"CurrentProject.Name", "Shop.sqlite"},
        {"CurrentProject.Connection.Provider", "Microsoft.Jet.OLEDB.4.0"},
        {"CurrentProject.AllForms.Count", 1},
        {"CurrentProject.AllReports.Count", 1},
        {"CurrentProject.AllMacros.Count", 0},
        {"CurrentProject.Properties.Count", 0},
        {"CurrentData.AllTables.Count", 4},  // MSysAccessObjects too
        {"CurrentData.AllQueries.Count", 1},
        {"CurrentDb.TableDefs.Count", 4},
        {"CurrentDb.QueryDefs.Count", 1},
        {"References.Count", 4},
        {"Forms.Count", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.members);
        EXPECT_EQ(vb::CStr(path(app(), c.members)), vb::CStr(c.expected));
    }

    // DAO: fields with their type codes and the auto-number bit.
    const auto tables = path(app(), "CurrentDb.TableDefs");
    const auto id = call(call(call(tables, "Item", {"Customers"}), "Fields"), "Item", {"CustomerID"});
    EXPECT_EQ(vb::CLng(call(id, "Type")), office::dao::dbLong);
    EXPECT_EQ(vb::CLng(call(id, "Attributes")) & office::dao::dbAutoIncrField, office::dao::dbAutoIncrField);
    const auto price = call(call(call(tables, "Item", {"Products"}), "Fields"), "Item", {"UnitPrice"});
    EXPECT_EQ(vb::CLng(call(price, "Type")), office::dao::dbCurrency);
    const auto query = call(path(app(), "CurrentDb.QueryDefs"), "Item", {0});
    EXPECT_EQ(vb::CStr(call(query, "Name")), "OrderList");
    EXPECT_EQ(vb::CLng(call(query, "Type")), office::dao::dbQSelect);
    EXPECT_EQ(vb::CLng(path(query, "Fields.Count")), 5);

    // ADOX on the project's connection: `cat.ActiveConnection = CurrentProject.Connection`.
    auto catalog = createObject("ADOX.Catalog");
    ASSERT_TRUE(catalog.isObject());
    EXPECT_EQ(errorOf([&] { path(catalog, "Tables"); }), 3709);
    vb::CallByName(catalog.object(), "ActiveConnection", vb::VbLet, {path(app(), "CurrentProject.Connection")});
    const auto orders = call(call(catalog, "Tables"), "Item", {"Orders"});
    EXPECT_EQ(vb::CStr(call(orders, "Type")), "TABLE");
    EXPECT_EQ(vb::CLng(call(call(call(orders, "Columns"), "Item", {"Quantity"}), "Type")), 2);  // adSmallInt
    EXPECT_EQ(vb::CStr(call(call(call(catalog, "Tables"), "Item", {"OrderList"}), "Type")), "VIEW");

    // ADODB: the rows of a query, forward only.
    auto rs = createObject("ADODB.Recordset");
    vb::CallByName(
        rs.object(), "Open", vb::VbMethod,
        {"SELECT CompanyName FROM Customers ORDER BY CustomerID", path(app(), "CurrentProject.Connection"), 0, 1, 1});
    std::vector<std::string> names;
    while (!vb::CBool(call(rs, "EOF"))) {
        names.push_back(vb::CStr(call(call(call(rs, "Fields"), "Item", {"CompanyName"}), "Value")));
        call(rs, "MoveNext");
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Alder Books", "Birch & Co"}));
    call(rs, "Close");
    EXPECT_EQ(vb::CLng(call(rs, "State")), 0);
}

// A DAO object's Properties walked by name from 0, as For Each walks them:
// "Name=Value:Type" a property.
std::vector<std::string> propertiesOf(const vb::Variant& object) {
    const auto properties = call(object, "Properties");
    std::vector<std::string> out;
    const long count = vb::CLng(call(properties, "Count"));
    for (long i = 0; i < count; ++i) {
        const auto p = call(properties, "Item", {i});
        out.push_back(vb::CStr(call(p, "Name")) + "=" + vb::CStr(call(p, "Value")) + ":" + vb::CStr(call(p, "Type")));
    }
    // 0-based: the index Count is past the end.
    EXPECT_EQ(errorOf([&] { call(properties, "Item", {count}); }), 3265);
    return out;
}

TEST_F(AccessMembersTest, DaoObjectsListTheirPropertiesByMemberName) {
    using Rows = std::vector<std::string>;
    const std::string file = (m_dir / "Shop.sqlite").string();
    EXPECT_EQ(propertiesOf(path(app(), "CurrentDb")),
              (Rows{"Name=" + file + ":10", "Connect=:10", "Transactions=True:1", "Updatable=False:1",
                    "CollatingOrder=1033:4", "QueryTimeout=60:3", "Version=4.0:10", "RecordsAffected=0:4"}));
    const auto customers = call(path(app(), "CurrentDb.TableDefs"), "Item", {"Customers"});
    EXPECT_EQ(propertiesOf(customers),
              (Rows{"Name=Customers:10", "Updatable=False:1", "Attributes=0:4", "RecordCount=2:4"}));
    const auto city = call(call(customers, "Fields"), "Item", {"City"});
    EXPECT_EQ(propertiesOf(city), (Rows{"Name=City:10", "Type=10:3", "Size=15:4", "Attributes=2:4", "Required=False:1",
                                        "OrdinalPosition=2:3"}));
    const auto query = call(path(app(), "CurrentDb.QueryDefs"), "Item", {"OrderList"});
    const auto rows = propertiesOf(query);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], "Name=OrderList:10");
    EXPECT_EQ(rows[1], "Type=0:3");
    EXPECT_EQ(rows[2].rfind("SQL=SELECT Orders.OrderID", 0), 0u) << rows[2];
    // A property by name, and what its Value reads as.
    EXPECT_EQ(vb::VarType(call(call(call(customers, "Properties"), "Item", {"recordcount"}), "Value")), vb::vbLong);

    // Field.Size by the field's type: the declared length of text, the
    // storage of the others, 0 for memo; TEXT without a length holds 255.
    const auto tables = path(app(), "CurrentDb.TableDefs");
    struct Case {
        const char* table;
        const char* field;
        long size;
    };
    const Case cases[] = {
        {"Customers", "CustomerID", 4}, {"Customers", "CompanyName", 40},   {"Customers", "Notes", 0},
        {"Products", "UnitPrice", 8},   {"Products", "Discontinued", 1},    {"Orders", "Quantity", 2},
        {"Orders", "OrderDate", 8},     {"MSysAccessObjects", "Name", 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.field);
        EXPECT_EQ(vb::CLng(call(call(call(call(tables, "Item", {c.table}), "Fields"), "Item", {c.field}), "Size")),
                  c.size);
    }
    EXPECT_EQ(vb::CLng(call(call(tables, "Item", {"MSysAccessObjects"}), "RecordCount")), 2);
}

TEST_F(AccessMembersTest, FormsOpenedDesignedAndClosedByMemberName) {
    const auto docmd = call(app(), "DoCmd");
    // DoCmd.OpenForm "frmOrders", acDesign, , , , acHidden
    vb::CallByName(docmd.object(), "OpenForm", vb::VbMethod,
                   {"frmOrders", 1, vb::Missing(), vb::Missing(), vb::Missing(), 1});
    EXPECT_TRUE(vb::CBool(call(call(path(app(), "CurrentProject.AllForms"), "Item", {"frmOrders"}), "IsLoaded")));
    const auto form = call(app(), "Forms", {"frmOrders"});
    EXPECT_EQ(vb::CLng(call(form, "CurrentView")), 0);
    EXPECT_FALSE(vb::CBool(call(form, "Visible")));
    EXPECT_EQ(vb::CStr(call(call(app(), "Forms", {0}), "Name")), "frmOrders");
    const auto quantity = call(call(form, "Controls"), "Item", {"txtQuantity"});
    EXPECT_EQ(vb::CLng(call(quantity, "ControlType")), 109);
    vb::CallByName(quantity.object(), "Width", vb::VbLet, {2000});
    EXPECT_EQ(vb::CLng(call(quantity, "Width")), 2000);

    // Application.CreateControl "frmOrders", acLabel, acDetail, , , 100, 1500
    const auto label = vb::CallByName(app().object(), "CreateControl", vb::VbMethod,
                                      {"frmOrders", 100, 0, vb::Missing(), vb::Missing(), 100, 1500});
    EXPECT_EQ(vb::CLng(call(label, "Top")), 1500);
    EXPECT_EQ(vb::CLng(path(form, "Controls.Count")), 6);
    // DoCmd.Close acForm, "frmOrders", acSaveYes: the design is kept.
    vb::CallByName(docmd.object(), "Close", vb::VbMethod, {2, "frmOrders", 1});
    EXPECT_EQ(vb::CLng(path(app(), "Forms.Count")), 0);
    vb::CallByName(docmd.object(), "OpenForm", vb::VbMethod, {"frmOrders"});
    EXPECT_EQ(vb::CLng(path(app(), "Screen.ActiveForm.Controls.Count")), 6);
    EXPECT_EQ(vb::CStr(call(app(), "SysCmd", {7})), "11.0");
}

TEST_F(AccessMembersTest, NamesAccessLacksRaiseItsErrors) {
    const std::string exported = "C:\\out.txt";
    struct Case {
        const char* what;
        std::function<void()> run;
        long error;
    };
    const Case cases[] = {
        {"a form that is not open", [&] { call(app(), "Forms", {"frmOrders"}); }, 2450},
        {"an open form's index", [&] { call(app(), "Forms", {0}); }, 2456},
        {"an open report's index", [&] { call(app(), "Reports", {0}); }, 2457},
        {"a report that is not open", [&] { call(app(), "Reports", {"rptCustomers"}); }, 2451},
        {"OpenForm of no form", [&] { call(call(app(), "DoCmd"), "OpenForm", {"frmNone"}); }, 2102},
        {"OpenReport of no report", [&] { call(call(app(), "DoCmd"), "OpenReport", {"rptNone"}); }, 2103},
        {"SaveAsText of no form",
         [&] {
             call(app(), "SaveAsText", {2, "frmNone", exported});
         },
         2102},
        {"SaveAsText of no report",
         [&] {
             call(app(), "SaveAsText", {3, "rptNone", exported});
         },
         2103},
        {"a table DAO lacks", [&] { call(path(app(), "CurrentDb.TableDefs"), "Item", {"Nope"}); }, 3265},
        {"an AllForms entry", [&] { call(path(app(), "CurrentProject.AllForms"), "Item", {"Nope"}); }, 2467},
        {"a control the form lacks",
         [&] {
             call(call(app(), "DoCmd"), "OpenForm", {"frmOrders"});
             call(path(call(app(), "Forms", {"frmOrders"}), "Controls"), "Item", {"txtNone"});
         },
         2465},
        {"a connection that is text",
         [&] {
             call(createObject("ADODB.Recordset"), "Open", {"Customers", "Provider=Jet"});
         },
         3001},
        {"a member Access lacks", [&] { call(app(), "ActiveWorkbook"); }, 438},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(errorOf(c.run), c.error);
    }
    EXPECT_FALSE(fs::exists(m_machine.home() / "C" / "out.txt"));
}

TEST_F(AccessMembersTest, TextFilesAreNamedByPathsOfTheSessionsDrives) {
    // Application.SaveAsText acForm, "frmOrders", "C:\frmOrders.txt", then back under another name.
    call(app(), "SaveAsText", {2, "frmOrders", "C:\\frmOrders.txt"});
    const auto file = m_machine.home() / "C" / "frmOrders.txt";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(readFile(file.string()).substr(0, 2), "\xFF\xFE");
    call(app(), "LoadFromText", {2, "frmCopy", "c:\\FRMORDERS.TXT"});  // found without regard to case
    EXPECT_EQ(vb::CLng(path(app(), "CurrentProject.AllForms.Count")), 2);
    struct Case {
        const char* what;
        std::function<void()> run;
        long error;
    };
    const Case cases[] = {
        {"SaveAsText to a relative path",
         [&] {
             call(app(), "SaveAsText", {2, "frmOrders", "out.txt"});
         },
         2285},
        {"LoadFromText of a share",
         [&] {
             call(app(), "LoadFromText", {2, "x", "\\\\server\\x.txt"});
         },
         2220},
        {"LoadFromText of no file",
         [&] {
             call(app(), "LoadFromText", {2, "x", "C:\\none.txt"});
         },
         2220},
        {"a second database", [&] { call(app(), "OpenCurrentDatabase", {"C:\\Shop.sqlite"}); }, 7867},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(errorOf(c.run), c.error);
    }
    EXPECT_FALSE(fs::exists("out.txt"));
    // A database by its session path.
    fs::copy_file(kExampleDatabase, m_machine.home() / "C" / "Shop.sqlite");
    auto other = std::make_shared<office::Application>(office::OfficeHost::Access);
    vb::CallByName(other, "OpenCurrentDatabase", vb::VbMethod, {"C:\\Shop.sqlite"});
    EXPECT_EQ(vb::CStr(path(vb::Variant(other), "CurrentProject.Name")), "Shop.sqlite");
    EXPECT_EQ(vb::CStr(path(vb::Variant(other), "CurrentProject.FullName")), "C:\\Shop.sqlite");
    EXPECT_EQ(vb::CStr(path(vb::Variant(other), "CurrentProject.Path")), "C:\\");
    // A file outside the session's drives keeps the path it was opened by.
    EXPECT_EQ(m_app->CurrentProject()->FullName(), (m_dir / "Shop.sqlite").string());
    EXPECT_EQ(errorOf([&] { vb::CallByName(other, "OpenCurrentDatabase", vb::VbMethod, {"Q:\\Shop.sqlite"}); }), 7866);
}

TEST_F(AccessMembersTest, LoadFromTextNamesTheObjectWhoseTextDoesNotRead) {
    const auto bad = writeFile("bad.txt", "Version =20\r\nBegin Form\r\n    Caption =\"x\"\r\n");
    std::string message;
    EXPECT_EQ(errorOf([&] { m_app->LoadFromText(2, "frmBroken", bad); }, &message), 2128);
    EXPECT_EQ(message.rfind("Microsoft Access encountered errors while importing frmBroken. (", 0), 0) << message;
    EXPECT_EQ(m_app->CurrentProject()->AllForms()->find("frmBroken"), nullptr);
}

// Access imports an object only as the kind its text describes: a report's
// text loaded as a form (or the reverse) is refused, and nothing is kept.
TEST_F(AccessMembersTest, LoadFromTextRefusesTheOtherKindsText) {
    const auto report = (m_dir / "report.txt").string();
    const auto form = (m_dir / "form.txt").string();
    m_app->SaveAsText(3, "rptCustomers", report);
    m_app->SaveAsText(2, "frmOrders", form);
    struct Case {
        int type;
        std::string file, says;
    };
    for (const Case& c : {Case{2, report, "The file does not hold a form's text."},
                          Case{3, form, "The file does not hold a report's text."}}) {
        std::string message;
        EXPECT_EQ(errorOf([&] { m_app->LoadFromText(c.type, "objCopy", c.file); }, &message), 2128);
        EXPECT_EQ(message, "Microsoft Access encountered errors while importing objCopy. (" + c.says + ")");
    }
    EXPECT_EQ(m_app->CurrentProject()->AllForms()->find("objCopy"), nullptr);
    EXPECT_EQ(m_app->CurrentProject()->AllReports()->find("objCopy"), nullptr);
    // Each kind's own text still loads.
    m_app->LoadFromText(3, "rptCopy", report);
    EXPECT_NE(m_app->CurrentProject()->AllReports()->find("rptCopy"), nullptr);
}

// A text file that cannot be read or written is named by its Windows path:
// a folder (written over: the platform's write check, 2302), a name longer
// than Windows allows, a folder that is not there.
TEST_F(AccessMembersTest, TextFilesThatCannotBeUsedAreNamedByTheirWindowsPaths) {
    fs::create_directories(m_machine.home() / "C" / "Forms");
    const std::string longName = "C:\\" + std::string(300, 'n') + ".txt";
    struct Case {
        const char* member;
        std::string file;
        long error;
    };
    for (const Case& c : {Case{"LoadFromText", "C:\\Forms", 2220}, Case{"LoadFromText", longName, 2220},
                          Case{"SaveAsText", "C:\\Forms", 2302}, Case{"SaveAsText", longName, 2285},
                          Case{"SaveAsText", "C:\\None\\out.txt", 2285}}) {
        SCOPED_TRACE(std::string(c.member) + " " + c.file.substr(0, 20));
        std::string message;
        EXPECT_EQ(errorOf([&] { call(app(), c.member, {2, "frmOrders", c.file}); }, &message), c.error);
        EXPECT_NE(message.find("'" + c.file + "'"), std::string::npos) << message;
        EXPECT_EQ(message.find(m_machine.home().string()), std::string::npos) << message;
    }
    EXPECT_TRUE(fs::is_directory(m_machine.home() / "C" / "Forms"));
}

// Every row of every table and the catalogue, as text: what two database
// files hold, whatever the SQLite version laid their pages out as.
std::string contentsOf(const std::string& file) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    std::string out;
    auto dump = [&](const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const auto* text = sqlite3_column_text(statement, i);
                out += std::to_string(sqlite3_column_type(statement, i)) + ":" +
                       (text ? reinterpret_cast<const char*>(text) : "") + "|";
            }
            out += "\n";
        }
        sqlite3_finalize(statement);
    };
    dump("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name");
    std::vector<std::string> tables;
    {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1, &statement,
                           nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW)
            tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
    }
    for (const auto& table : tables) {
        out += "== " + table + "\n";
        dump("SELECT * FROM \"" + table + "\" ORDER BY rowid");
    }
    sqlite3_close(db);
    return out;
}

TEST_F(AccessMembersTest, TheExampleDatabaseIsWhatItsSqlMakes) {
    const std::string made = (m_dir / "Shop.sqlite").string();
    if (const char* update = std::getenv("QV_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        const fs::path next = kExampleDatabase.string() + ".new";
        fs::copy_file(made, next, fs::copy_options::overwrite_existing);
        fs::rename(next, kExampleDatabase);
    }
    ASSERT_TRUE(fs::exists(kExampleDatabase)) << "QV_UPDATE_GOLDEN=1 makes it";
    EXPECT_EQ(contentsOf(kExampleDatabase.string()), contentsOf(made))
        << kExampleDatabase << " differs from what " << kExampleSql << " makes; QV_UPDATE_GOLDEN=1 makes it again";
}

}  // namespace
