// An Access database kept in an SQLite file, read through DAO, ADOX and
// ADODB alike; files that are not databases; names that would be SQL.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "AccessFolderTest.h"
#include "OfficeTestSupport.h"
#include "platform/core/Machine.h"
#include "platform/office/Application.h"
#include "platform/win/FileCheck.h"

namespace {

using office_test::errorOf;
namespace fs = std::filesystem;

class AccessDatabaseTest : public office_test::AccessFolderTest {};

const char* const kShop = R"(
CREATE TABLE Customers (ID INTEGER PRIMARY KEY, Name TEXT(50) NOT NULL, Notes MEMO, Active YESNO,
  Balance CURRENCY, Joined DATETIME, Photo OLEOBJECT, Score DOUBLE, Qty SMALLINT, Code GUID, Big BIGINT,
  Amount DECIMAL(10,2), Raw);
CREATE TABLE Orders (OrderID COUNTER, CustomerID LONG, Total REAL);
CREATE TABLE "Odd ""Name""; DROP TABLE Customers" ("Col ""A""" VARCHAR(10), Key INT PRIMARY KEY);
CREATE TABLE MSysNotes (Note TEXT);
CREATE VIEW ActiveCustomers AS SELECT ID, Name FROM Customers WHERE Active <> 0;
INSERT INTO Customers (Name, Active) VALUES ('Ann', 1), ('Bob', 0), ('Cy', 1);
)";

const char* const kOdd = "Odd \"Name\"; DROP TABLE Customers";

TEST_F(AccessDatabaseTest, DaoAndAdoxReadTheSameTablesAndTypes) {
    const auto path = makeDatabase("shop.sqlite", kShop);
    office::Application access(office::OfficeHost::Access);
    EXPECT_EQ(access.CurrentDb(), nullptr);
    EXPECT_EQ(access.CurrentProject()->ProjectType(), 0);
    access.OpenCurrentDatabase(path);
    EXPECT_EQ(access.CurrentProject()->ProjectType(), 2);
    EXPECT_EQ(access.CurrentProject()->Name(), "shop.sqlite");

    auto db = access.CurrentDb();
    EXPECT_NE(db, access.CurrentDb());  // a new object on each call
    auto tables = db->TableDefs();
    std::vector<std::string> names;
    for (const auto& t : *tables) names.push_back(t->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Customers", "Orders", kOdd, "MSysNotes"}));
    EXPECT_EQ(tables->Item("msysnotes")->Attributes(), office::dao::dbSystemObject);
    EXPECT_EQ(tables->Item(0)->Attributes(), 0);
    EXPECT_EQ(errorOf([&] { tables->Item("ActiveCustomers"); }), 3265);  // a view is a query
    EXPECT_EQ(errorOf([&] { tables->Item(4); }), 3265);

    // Field name, DAO type, DAO attributes, ADO type.
    struct Expected {
        const char* table;
        const char* field;
        int dao;
        long attributes;
        int ado;
    };
    const Expected cases[] = {
        {"Customers", "ID", 4, 17, 3},      {"Customers", "Name", 10, 2, 202}, {"Customers", "Notes", 12, 2, 203},
        {"Customers", "Active", 1, 1, 11},  {"Customers", "Balance", 5, 1, 6}, {"Customers", "Joined", 8, 1, 7},
        {"Customers", "Photo", 11, 2, 205}, {"Customers", "Score", 7, 1, 5},   {"Customers", "Qty", 3, 1, 2},
        {"Customers", "Code", 15, 1, 72},   {"Customers", "Big", 16, 1, 20},   {"Customers", "Amount", 20, 1, 131},
        {"Customers", "Raw", 11, 2, 205},   {"Orders", "OrderID", 4, 17, 3},   {"Orders", "CustomerID", 4, 1, 3},
        {"Orders", "Total", 6, 1, 4},       {kOdd, "Col \"A\"", 10, 2, 202},   {kOdd, "Key", 4, 1, 3},
    };
    office::AdoxCatalog catalog;
    catalog.ActiveConnection(access.CurrentProject()->Connection());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.field);
        auto field = tables->Item(c.table)->Fields()->Item(c.field);
        EXPECT_EQ(field->Type(), c.dao);
        EXPECT_EQ(field->Attributes(), c.attributes);
        auto column = catalog.Tables()->Item(c.table)->Columns()->Item(c.field);
        EXPECT_EQ(column->Type(), c.ado);
        EXPECT_EQ(column->AutoIncrement(), (c.attributes & office::dao::dbAutoIncrField) != 0);
    }
    // Columns keep their order; "Key INT PRIMARY KEY" is not the row id.
    auto columns = catalog.Tables()->Item("customers")->Columns();
    ASSERT_EQ(columns->Count(), 13);
    EXPECT_EQ(columns->Item(1)->Name(), "Name");
    EXPECT_TRUE(tables->Item("Customers")->Fields()->Item("Name")->Required());

    std::vector<std::string> adox;
    auto adoxTables = catalog.Tables();  // held: a range-for over *temporary() would outlive it
    for (const auto& t : *adoxTables) adox.push_back(t->Name() + ":" + t->Type());
    EXPECT_EQ(adox, (std::vector<std::string>{"Customers:TABLE", "Orders:TABLE", std::string(kOdd) + ":TABLE",
                                              "MSysNotes:SYSTEM TABLE", "ActiveCustomers:VIEW"}));

    auto queries = db->QueryDefs();
    ASSERT_EQ(queries->Count(), 1);
    auto query = queries->Item("activecustomers");
    EXPECT_EQ(query->Type(), 0);
    EXPECT_EQ(query->SQL(), "SELECT ID, Name FROM Customers WHERE Active <> 0;");
    ASSERT_EQ(query->Fields()->Count(), 2);
    EXPECT_EQ(query->Fields()->Item(1)->Type(), 10);

    std::vector<std::string> properties;
    auto dbProperties = db->Properties();
    for (const auto& p : *dbProperties) properties.push_back(p->Name());
    EXPECT_EQ(properties.front(), "Name");
    EXPECT_EQ(vb::CStr(db->Properties()->Item("Name")->Value()), path);
    EXPECT_FALSE(db->Updatable());

    auto data = access.CurrentData();
    EXPECT_EQ(data->AllTables()->Count(), 4);
    EXPECT_EQ(data->AllQueries()->Count(), 1);
    EXPECT_EQ(data->AllQueries()->Item(0L)->Name(), "ActiveCustomers");
    EXPECT_EQ(errorOf([&] { data->AllTables()->Item("Missing"); }), 2467);

    // The catalogue's list of tables is kept while the schema stays as it
    // is; a table another program adds is in the next one.
    EXPECT_EQ(catalog.Tables(), adoxTables);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(other, "CREATE TABLE Later (X TEXT)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_EQ(catalog.Tables()->Count(), 6);
    EXPECT_EQ(catalog.Tables()->Item("Later")->Type(), "TABLE");
}

TEST_F(AccessDatabaseTest, RecordsetsReadRowsAndNeverWriteTheFile) {
    const auto path = makeDatabase("shop.sqlite", kShop);
    const auto before = readFile(path);
    office::Application access(office::OfficeHost::Access);
    access.OpenCurrentDatabase(path);
    auto connection = access.CurrentProject()->Connection();

    office::AdoRecordset rs;
    rs.Source("SELECT Name, ID FROM ActiveCustomers ORDER BY ID");
    rs.Open("", connection, office::ado::adOpenForwardOnly, office::ado::adLockReadOnly, office::ado::adCmdText);
    std::vector<std::string> rows;
    for (; !rs.Eof(); rs.MoveNext())
        rows.push_back(vb::CStr(rs.Fields()->Item("Name")->Value()) + "=" + vb::CStr(rs.Fields()->Item("ID")->Value()));
    EXPECT_EQ(rows, (std::vector<std::string>{"Ann=1", "Cy=3"}));
    EXPECT_EQ(errorOf([&] { rs.Fields()->Item("Name")->Value(); }), 3021);
    EXPECT_EQ(errorOf([&] { rs.MoveNext(); }), 3021);
    EXPECT_EQ(errorOf([&] { rs.Open("SELECT 1", connection); }), 3705);
    rs.Close();
    EXPECT_EQ(errorOf([&] { rs.Eof(); }), 3704);
    EXPECT_EQ(errorOf([&] { rs.Open("SELECT 1", nullptr); }), 3001);

    // A table by name: the name is quoted, so it is only ever a name.
    rs.Open(kOdd, connection, 0, 1, office::ado::adCmdTable);
    EXPECT_TRUE(rs.Eof());
    ASSERT_EQ(rs.Fields()->Count(), 2);
    EXPECT_EQ(rs.Fields()->Item(0L)->Name(), "Col \"A\"");
    rs.Close();

    // SQL that would change the file is refused by the read-only connection.
    std::string message;
    EXPECT_EQ(errorOf([&] { rs.Open("DELETE FROM Customers", connection); }, &message), -2147217900);
    EXPECT_NE(message.find("read-only"), std::string::npos) << message;
    EXPECT_EQ(errorOf([&] { rs.Open("SELEC nonsense", connection); }, &message), -2147217900);
    // In the engine's words, not SQLite's.
    EXPECT_EQ(message, "Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or 'UPDATE'.");
    EXPECT_EQ(access.CurrentDb()->TableDefs()->Count(), 4);
    // A database only gets the server's catalogue in a data project.
    EXPECT_EQ(errorOf([&] { connection->Execute("SELECT Name FROM sysobjects"); }), -2147217900);

    access.CloseCurrentDatabase();
    EXPECT_EQ(access.CurrentDb(), nullptr);
    EXPECT_EQ(access.CurrentProject()->Connection(), nullptr);
    EXPECT_EQ(errorOf([&] { office::AdoxCatalog().Tables(); }), 3709);
    EXPECT_EQ(errorOf([&] { connection->Execute("SELECT 1"); }), 3709);
    EXPECT_EQ(readFile(path), before);
}

// Access holds the open database's file open, and the engine the journal
// beside it: no other writer writes, replaces or removes them until the
// database is closed; Access itself writes the database in place.
TEST_F(AccessDatabaseTest, TheOpenDatabaseAndItsJournalAreInUseUntilClosed) {
    const auto path = makeDatabase("shop.sqlite", kShop);
    office::Application access(office::OfficeHost::Access);
    access.OpenCurrentDatabase(path);
    for (const char* side : {"", "-journal", "-wal", "-shm"}) EXPECT_TRUE(vb::fileInUse(path + side)) << side;
    access.CurrentProject()->store(office::AccessObjectType::Macro, "mcrKept", "text");
    access.CloseCurrentDatabase();
    for (const char* side : {"", "-journal", "-wal", "-shm"}) EXPECT_FALSE(vb::fileInUse(path + side)) << side;
    access.OpenCurrentDatabase(path);
    EXPECT_EQ(access.CurrentProject()->AllMacros()->Count(), 1);
}

TEST_F(AccessDatabaseTest, DataProjectAnswersItsCatalogueQuery) {
    const auto path = makeDatabase("shop.adp", kShop);
    const auto before = readFile(path);
    office::Application access(office::OfficeHost::Access);
    access.OpenCurrentDatabase(path);
    EXPECT_EQ(access.CurrentProject()->ProjectType(), 1);

    office::AdoRecordset rs;
    rs.Source("SELECT Name, id FROM SYSOBJECTS WHERE (Type = 'V' OR Type = 'P') AND Category = 0");
    rs.Open("", access.CurrentProject()->Connection(), 0, 1, 1);
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(vb::CStr(rs.Fields()->Item("Name")->Value()), "ActiveCustomers");
    EXPECT_TRUE(rs.Fields()->Item("id")->Value().isNumber());
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    // The catalogue lives in the connection, not in the file.
    access.CloseCurrentDatabase();
    EXPECT_EQ(readFile(path), before);
}

// A query whose SQL names a table that is not there is kept and listed by
// DAO, ADOX and a data project's catalogue alike; reading its fields raises
// the engine's 3078 naming the table, and every other object still reads.
TEST_F(AccessDatabaseTest, AQueryNamingAMissingTableIsListedAndFailsOnlyWhenRead) {
    const std::string sql = std::string(kShop) +
                            "CREATE VIEW LostOrders AS SELECT OrderID FROM OldOrders;\n"
                            "CREATE VIEW CustomerNames AS SELECT Name FROM Customers;\n";
    for (const char* file : {"shop.sqlite", "shop.adp"}) {
        SCOPED_TRACE(file);
        office::Application access(office::OfficeHost::Access);
        access.OpenCurrentDatabase(makeDatabase(file, sql));
        const auto queries = access.CurrentDb()->QueryDefs();
        std::vector<std::string> names;
        for (const auto& q : *queries) names.push_back(q->Name());
        EXPECT_EQ(names, (std::vector<std::string>{"ActiveCustomers", "LostOrders", "CustomerNames"}));
        std::string message;
        EXPECT_EQ(errorOf([&] { queries->Item("LostOrders")->Fields(); }, &message), 3078);
        EXPECT_NE(message.find("cannot find the input table or query 'OldOrders'"), std::string::npos) << message;
        EXPECT_EQ(queries->Item("LostOrders")->SQL(), "SELECT OrderID FROM OldOrders;");
        EXPECT_EQ(queries->Item("CustomerNames")->Fields()->Item(0L)->Name(), "Name");

        office::AdoxCatalog catalog;
        catalog.ActiveConnection(access.CurrentProject()->Connection());
        EXPECT_EQ(catalog.Tables()->Item("LostOrders")->Type(), "VIEW");
        EXPECT_EQ(errorOf([&] { catalog.Tables()->Item("LostOrders")->Columns(); }), 3078);
        EXPECT_EQ(catalog.Tables()->Item("Orders")->Columns()->Count(), 3);
    }
    // The data project's catalogue lists the columns of every view it can
    // read, by the view's id; the one that does not open has none.
    office::Application access(office::OfficeHost::Access);
    access.OpenCurrentDatabase((m_dir / "shop.adp").string());
    auto columnsOf = [&](const std::string& view) {
        office::AdoRecordset rs;
        rs.Open("SELECT c.Name FROM syscolumns AS c, sysobjects AS o WHERE c.id = o.id AND o.Name = '" + view +
                    "' ORDER BY c.colid",
                access.CurrentProject()->Connection(), 0, 1, 1);
        std::vector<std::string> names;
        for (; !rs.Eof(); rs.MoveNext()) names.push_back(vb::CStr(rs.Fields()->Item(0L)->Value()));
        return names;
    };
    EXPECT_EQ(columnsOf("CustomerNames"), (std::vector<std::string>{"Name"}));
    EXPECT_EQ(columnsOf("ActiveCustomers"), (std::vector<std::string>{"ID", "Name"}));
    EXPECT_TRUE(columnsOf("LostOrders").empty());
}

TEST_F(AccessDatabaseTest, FilesThatAreNotDatabasesRaiseTheHostsError) {
    std::string sqlite = readFile(makeDatabase("whole.sqlite", kShop));
    ASSERT_GT(sqlite.size(), 4096u);
    struct Case {
        const char* name;
        std::string bytes;
        long error;
    };
    const Case cases[] = {
        {"text.accdb", "Just some text, not a database at all.\n", 2239},
        {"empty.sqlite", "", 2239},
        {"header.sqlite", sqlite.substr(0, 16), 2239},
        {"garbage.sqlite", std::string("SQLite format 3") + '\0' + std::string(5000, '\xff'), 2239},
        {"torn.sqlite", sqlite.substr(0, 150) + std::string(4096, '\0'), 2239},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = writeFile(c.name, c.bytes);
        office::Application access(office::OfficeHost::Access);
        std::string message;
        const long error = errorOf(
            [&] {
                access.OpenCurrentDatabase(path);
                // A damage SQLite finds only when reading is still the host's error.
                auto defs = access.CurrentDb()->TableDefs();
                for (const auto& t : *defs) t->Fields();
            },
            &message);
        EXPECT_EQ(error, c.error);
        EXPECT_NE(message.find(path), std::string::npos) << message;
        EXPECT_EQ(readFile(path), c.bytes);
    }
    office::Application access(office::OfficeHost::Access);
    std::string message;
    EXPECT_EQ(errorOf([&] { access.OpenCurrentDatabase((m_dir / "none.sqlite").string()); }, &message), 7866);
    EXPECT_NE(message.find("none.sqlite"), std::string::npos);
    EXPECT_FALSE(fs::exists(m_dir / "none.sqlite"));
    access.OpenCurrentDatabase((m_dir / "whole.sqlite").string());
    EXPECT_EQ(errorOf([&] { access.OpenCurrentDatabase((m_dir / "whole.sqlite").string()); }), 7867);
    EXPECT_EQ(errorOf([&] { office::Application(office::OfficeHost::Excel).CurrentDb(); }), 438);
}

}  // namespace
