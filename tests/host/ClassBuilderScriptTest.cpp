// The class builder through vbehost: "Add Class" clicked on the menu, the
// class page filled with a collection class, two properties and a method
// added through the property and procedure builders, one property changed
// and the other deleted, OK; the class and its collection class printed.
// Inside Access, a class copied from a table of the example database.

#include <gtest/gtest.h>

#include <string>

#include "tests/host/VbehostProcess.h"
#include "tests/support/BlockCheck.h"
#include "tests/support/Golden.h"

namespace {

class ClassBuilderScript : public qvtest::RegisteredAddin {};

const char* kClassSession =
    "open examples/Orders\n"
    "dialog frmClass\n"
    "  set txtClassName Customer\n"
    "  tick chkMakeColClass 1\n"
    "  set txtDescription \"A customer of the shop.\"\n"
    "  set TabMain &Properties\n"
    "  click cmdNewProp\n"
    "  click cmdNewProp\n"
    "  set TabMain &Methods\n"
    "  click cmdNewMethod\n"
    "  set TabMain &Properties\n"
    "  set lvProperties Balance\n"
    "  click cmdEditProp\n"
    "  set lvProperties Title\n"
    "  click cmdDelProp\n"
    "  form\n"
    "  click cmdCreate\n"
    "dialog frmProperty\n"
    "  set txtName Title\n"
    "  choose cboDataType String\n"
    "  choose cboAccessibility Public\n"
    "  click cmdOK\n"
    "dialog frmProperty\n"
    "  set txtName Balance\n"
    "  choose cboDataType Long\n"
    "  click cmdOK\n"
    "dialog frmProcedure\n"
    "  set txtName Charge\n"
    "  choose cboProcType Function\n"
    "  choose cboReturnValueType Boolean\n"
    "  choose cboAccessibility Public\n"
    "  click cmdOK\n"
    "dialog frmProperty\n"
    "  choose cboDataType Currency\n"
    "  click cmdOK\n"
    "answer msgbox yes \"Delete 'Title'?\"\n"
    "click \"Quorvan/Add Cl&ass...\"\n"
    "print Customer\n"
    "print Customers\n";

TEST_F(ClassBuilderScript, ClassWithItsCollectionClassFromTheMenu) {
    const auto r = runScript(std::string(kFirstStart) + kClassSession);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The dialog as it stood before OK: the one property left, changed.
    EXPECT_NE(r.out.find("Balance"), std::string::npos) << r.out;
    const auto classAt = r.out.find("' Module : Customer\n");
    const auto collectionAt = r.out.find("' Module : Customers\n");
    ASSERT_NE(classAt, std::string::npos) << r.out;
    ASSERT_NE(collectionAt, std::string::npos) << r.out;
    const auto classStart = r.out.rfind("'=", classAt);
    const auto collectionStart = r.out.rfind("'=", collectionAt);
    const std::string dialogAndClass = r.out.substr(0, collectionStart);
    const std::string theClass = r.out.substr(classStart, collectionStart - classStart);
    const std::string collection = r.out.substr(collectionStart);
    qvtest::expectGolden(dialogAndClass, "tests/golden/host/class21_customer_session.expected.txt");
    qvtest::expectBlocksClosed(theClass);
    qvtest::expectGolden(collection, "tests/golden/host/class21_customers_session.expected.cls");
    qvtest::expectBlocksClosed(collection);
    EXPECT_NE(theClass.find("Property Let Balance(rData As Currency)"), std::string::npos) << theClass;
    EXPECT_EQ(theClass.find("Title"), std::string::npos) << theClass;
    EXPECT_NE(theClass.find("Public Function Charge() As Boolean"), std::string::npos) << theClass;
}

const char* kTableSession =
    "open examples/Orders\n"
    "dialog frmClass\n"
    "  set txtClassName Product\n"
    "  set TabMain &Properties\n"
    "  click cmdFromTable\n"
    "  form\n"
    "  click cmdCreate\n"
    "dialog frmSelectTableAndFields\n"
    "  choose cboTables Products\n"
    "  click cmdOK\n"
    "click \"Quorvan/Add Cl&ass...\"\n"
    "print Product\n";

TEST_F(ClassBuilderScript, ClassCopiedFromATableInsideAccess) {
    const auto script = writeScript(std::string(kFirstStart) + kTableSession);
    const auto r = run("--host access examples/Shop.sqlite --script '" + script.string() + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The dialog after the copy lists the fields' properties, then OK wrote
    // them with the table's methods.
    qvtest::expectGolden(r.out, "tests/golden/host/class21_product_from_table.expected.txt");
    const auto classStart = r.out.find("'=");
    ASSERT_NE(classStart, std::string::npos) << r.out;
    qvtest::expectBlocksClosed(r.out.substr(classStart));
    EXPECT_NE(r.out.find("Set Recordset = CurrentDb.OpenRecordset(\"Products\", dbOpenDynaset)"), std::string::npos);
}

}  // namespace
