// The Access object inventory through vbehost, as a user reaches it: the
// editor inside Access with a copy of the example database, forms loaded
// from their text form under a reserved word and a name without letters,
// the menu's "Object Inventory" clicked twice; the module it writes into the
// database's project is printed, once.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "tests/host/VbehostProcess.h"

namespace {

namespace fs = std::filesystem;

class InventoryScript : public qvtest::VbehostProcess {
protected:
    void SetUp() override {
        qvtest::VbehostProcess::SetUp();
        registerAddin();
        fs::copy_file(fs::path(QV_SOURCE_DIR) / "examples" / "Shop.sqlite", m_dir / "Shop.sqlite",
                      fs::copy_options::overwrite_existing);
    }
};

const char* const kInventoryScript =
    "open examples/Orders\n"
    "saveastext form frmOrders D:\\frmOrders.txt\n"
    "loadfromtext form Select D:\\frmOrders.txt\n"
    "loadfromtext form \"#2\" D:\\frmOrders.txt\n"
    "click \"Quorvan/&Quorvan/&Constant/Object In&ventory\"\n"
    "click \"Quorvan/&Quorvan/&Constant/Object In&ventory\"\n"
    "print basObjectInventory\n"
    "modules\n";

TEST_F(InventoryScript, TheMenuWritesTheInventoryIntoTheDatabasesProject) {
    const auto r = run("--host access '" + (m_dir / "Shop.sqlite").string() + "' --script '" +
                       writeScript(std::string(kFirstStart) + kInventoryScript).string() + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string expected =
        "'Tables\n"
        "Public Const Customers As String = \"Customers\"\n"
        "Public Const fldCustomerID As String = \"CustomerID\"\n"
        "Public Const fldCompanyName As String = \"CompanyName\"\n"
        "Public Const fldCity As String = \"City\"\n"
        "Public Const fldNotes As String = \"Notes\"\n"
        "Public Const Products As String = \"Products\"\n"
        "Public Const fldProductID As String = \"ProductID\"\n"
        "Public Const fldProductName As String = \"ProductName\"\n"
        "Public Const fldUnitPrice As String = \"UnitPrice\"\n"
        "Public Const fldDiscontinued As String = \"Discontinued\"\n"
        // basOrders has a Public Function Orders: a constant of that name
        // beside it would make every Orders of the project ambiguous.
        "Public Const Orders1 As String = \"Orders\"\n"
        "Public Const fldOrderID As String = \"OrderID\"\n"
        "Public Const fldQuantity As String = \"Quantity\"\n"
        "Public Const fldOrderDate As String = \"OrderDate\"\n"
        "'Queries\n"
        "Public Const OrderList As String = \"OrderList\"\n"
        "'Forms\n"
        "Public Const frmOrders As String = \"frmOrders\"\n"
        "Public Const Select1 As String = \"Select\"\n"
        "Public Const f1 As String = \"#2\"\n";
    EXPECT_NE(r.out.find(expected), std::string::npos) << r.out;
    // Replaced, not doubled: one module, written once.
    EXPECT_EQ(r.out.find("'Tables", r.out.find("'Tables") + 1), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("basObjectInventory\t1\t"), std::string::npos) << r.out;
}

// Objects named like what the project's code uses (VBA's Left and Err, the
// constant vbYes, the library VBA, the inventory module's own name): each
// constant takes a number, as a reserved word does, and no Left(s, 3) or
// Err.Number of the project stops compiling.
TEST_F(InventoryScript, ANameTheProjectUsesTakesANumber) {
    std::string script =
        std::string(kFirstStart) + "open examples/Orders\nsaveastext form frmOrders D:\\frmOrders.txt\n";
    for (const char* name : {"Left", "Err", "vbYes", "VBA", "basObjectInventory"})
        script += std::string("loadfromtext form ") + name + " D:\\frmOrders.txt\n";
    script += "click \"Quorvan/&Quorvan/&Constant/Object In&ventory\"\nprint basObjectInventory\n";
    const auto r =
        run("--host access '" + (m_dir / "Shop.sqlite").string() + "' --script '" + writeScript(script).string() + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* name : {"Left", "Err", "vbYes", "VBA", "basObjectInventory"}) {
        const std::string numbered = std::string("Public Const ") + name + "1 As String = \"" + name + "\"\n";
        EXPECT_NE(r.out.find(numbered), std::string::npos) << numbered << r.out;
    }
}

// A database whose inventory would hold more lines than a module holds: said,
// and no module is made or written.
TEST_F(InventoryScript, AnInventoryPastWhatAModuleHoldsWritesNothing) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((m_dir / "Shop.sqlite").c_str(), &db), SQLITE_OK);
    std::string sql = "BEGIN;";
    for (int t = 1; t <= 258; ++t) {
        sql += "CREATE TABLE Wide" + std::to_string(t) + " (";
        for (int f = 1; f <= 255; ++f)
            sql += (f > 1 ? ", T" : "T") + std::to_string(t) + "F" + std::to_string(f) + " TEXT";
        sql += ");";
    }
    sql += "COMMIT;";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const auto r = run("--host access '" + (m_dir / "Shop.sqlite").string() + "' --script '" +
                       writeScript(std::string(kFirstStart) +
                                   "open examples/Orders\n"
                                   "answer msgbox ok \"VBA holds at most 65,534 lines in a module. Nothing was "
                                   "written.\"\n"
                                   "click \"Quorvan/&Quorvan/&Constant/Object In&ventory\"\n"
                                   "modules\n")
                           .string() +
                       "'");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.find("basObjectInventory"), std::string::npos) << r.out;
}

}  // namespace
