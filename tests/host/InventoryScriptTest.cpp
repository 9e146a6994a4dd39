// The Access object inventory through vbehost, as a user reaches it: the
// editor inside Access with a copy of the example database, forms loaded
// from their text form under a reserved word and a name without letters,
// the menu's "Object Inventory" clicked twice; the module it writes into the
// database's project is printed, once.

#include <gtest/gtest.h>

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
        "Public Const Orders As String = \"Orders\"\n"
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

}  // namespace
