// The class builder's copy from an Access table, through the table and field
// picker as a user answers it: the picker's lists for a database file and a
// data project, and the class written from a table in the DAO and the ADO
// form (golden files, block check), with an auto-number field, a field of
// each DAO type, and names holding quotes and blanks.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/office/Application.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBProject.h"
#include "src/base/basGlobal.h"
#include "src/builders/classes/frmClass.h"
#include "src/builders/classes/frmClass_fromtable.h"
#include "src/builders/classes/frmSelectTableAndFields.h"
#include "src/buildmodels/clsClass.h"
#include "src/buildmodels/clsProcedure.h"
#include "src/buildmodels/clsProperty.h"
#include "src/buildmodels/colProcedures.h"
#include "src/buildmodels/colProperties.h"
#include "src/commands/basQuorvan_inventory.h"
#include "src/editor/basGlobal_names.h"
#include "tests/commands/QuorvanFixture.h"
#include "tests/support/BlockCheck.h"
#include "tests/support/Golden.h"

using namespace quorvix;
namespace fromTableApi = quorvix::frmClassFromTable;

namespace {

const char* const kFromTableDb = R"(
CREATE TABLE "Cust ""A"" List" (
    ID COUNTER PRIMARY KEY, Active YESNO, Grade BYTE, Rank SHORT, Visits LONG, Balance CURRENCY,
    Ratio SINGLE, Score DOUBLE, "Date" DATETIME, "Last ""Nick"" Name" TEXT(50), Notes MEMO, Photo OLEOBJECT,
    "12 Month" LONG, "%" TEXT(5));
CREATE TABLE Customers (ID INTEGER PRIMARY KEY, Name TEXT(40));
CREATE TABLE MSysObjects (X TEXT);
CREATE TABLE "~TMPCLP12345" (X TEXT);
CREATE TABLE msysLog (X TEXT);
CREATE VIEW CustomerNames AS SELECT Name FROM Customers;
)";

using Rows = std::vector<std::pair<std::string, long>>;

class ClassFromTable : public quorvantest::QuorvanTest {
protected:
    void open(const std::string& fileName, const char* tables = kFromTableDb) {
        const std::string path = linux("C:\\Data\\" + fileName).string();
        std::filesystem::create_directories(linux("C:\\Data"));
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        char* message = nullptr;
        ASSERT_EQ(sqlite3_exec(db, tables, nullptr, nullptr, &message), SQLITE_OK) << message;
        sqlite3_close(db);
        access->OpenCurrentDatabase(path);
        start(qvtest::TestVbe().hostedIn("Access").withStdModule("Module1", "Option Explicit\r\n|"));
        g().HostAccessApp = access;
    }
    static std::vector<std::string> entries(const ui::ComboBox& c) {
        std::vector<std::string> out;
        for (int i = 0; i < c.ListCount(); ++i) out.push_back(c.List(i));
        return out;
    }
    static Rows rows(const ui::ListBox& l, bool selectedOnly = false) {
        Rows out;
        for (int i = 0; i < l.ListCount(); ++i)
            if (!selectedOnly || l.Selected(i)) out.emplace_back(l.List(i), l.ItemData(i));
        return out;
    }
    // The class made from the table the user picks with every field, as the
    // class builder's OK writes it.
    std::string classFromTable(const std::string& table) {
        user.onForm<frmSelectTableAndFields>("frmSelectTableAndFields",
                                             [table](frmSelectTableAndFields& f, ui::UserActions& u) {
                                                 u.choose(f.cboTables, table);
                                                 u.click(f.cmdOK);
                                             });
        clsClass cls;
        cls.Name("clsCustomer");
        fromTableApi::TableCopy kept;
        EXPECT_TRUE(fromTableApi::cmdFromTable_Click(cls, kept));
        fromTableApi::MethodsFromTable(cls, kept);
        EXPECT_EQ(reported(), "");
        cls.Create(t->project());
        auto module = t->project()->VBComponents()->Item("clsCustomer")->CodeModule();
        return module->Lines(1, module->CountOfLines());
    }

    std::shared_ptr<office::Application> access = std::make_shared<office::Application>(office::OfficeHost::Access);
};

TEST_F(ClassFromTable, PickerListsADatabaseFilesTablesAndFields) {
    open("shop.accdb");
    Rows chosen;
    user.onForm<frmSelectTableAndFields>(
        "frmSelectTableAndFields", [&](frmSelectTableAndFields& f, ui::UserActions& u) {
            EXPECT_EQ(f.Caption(), "Select Table and Fields");
            // Access's own tables are left out, matched with case.
            EXPECT_EQ(entries(f.cboTables), (std::vector<std::string>{"Cust \"A\" List", "Customers", "msysLog"}));
            // The first table is chosen, every field selected, auto-number marked.
            EXPECT_EQ(f.cboTables.Text(), "Cust \"A\" List");
            EXPECT_EQ(rows(f.lstFields, true), (Rows{{"ID", 10004},
                                                     {"Active", 1},
                                                     {"Grade", 2},
                                                     {"Rank", 3},
                                                     {"Visits", 4},
                                                     {"Balance", 5},
                                                     {"Ratio", 6},
                                                     {"Score", 7},
                                                     {"Date", 8},
                                                     {"Last \"Nick\" Name", 10},
                                                     {"Notes", 12},
                                                     {"Photo", 11},
                                                     {"12 Month", 4},
                                                     {"%", 10}}));
            u.click(f.cmdUnSelectAll);
            EXPECT_TRUE(rows(f.lstFields, true).empty());
            // Another table replaces the list, all its fields selected.
            u.choose(f.cboTables, "Customers");
            EXPECT_EQ(rows(f.lstFields, true), (Rows{{"ID", 10004}, {"Name", 10}}));
            u.click(f.cmdUnSelectAll);
            u.click(f.cmdSelectAll);
            chosen = rows(f.lstFields, true);
            u.click(f.cmdOK);
        });
    clsClass cls;
    fromTableApi::TableCopy kept;
    EXPECT_TRUE(fromTableApi::cmdFromTable_Click(cls, kept));
    EXPECT_EQ(chosen.size(), 2u);
    EXPECT_EQ(kept.TableName, "Customers");
    EXPECT_EQ(kept.TableFields, (std::vector<std::string>{"ID", "Name"}));
    // The picker is gone afterwards.
    EXPECT_EQ(ui::Forms().find("frmSelectTableAndFields"), nullptr);
    EXPECT_EQ(reported(), "");
}

TEST_F(ClassFromTable, PickerReadsADataProjectsCatalogue) {
    open("shop.adp");
    user.onForm<frmSelectTableAndFields>(
        "frmSelectTableAndFields", [&](frmSelectTableAndFields& f, ui::UserActions& u) {
            // Views and Access's system tables are no "TABLE"s; the catalogue is
            // not filtered by name.
            EXPECT_EQ(entries(f.cboTables),
                      (std::vector<std::string>{"Cust \"A\" List", "Customers", "~TMPCLP12345", "msysLog"}));
            u.choose(f.cboTables, "Customers");
            EXPECT_EQ(rows(f.lstFields, true), (Rows{{"ID", 1003}, {"Name", 1202}}));  // no auto-number mark
            u.click(f.cmdCancel);
        });
    clsClass cls;
    fromTableApi::TableCopy kept;
    kept.TableName = "before";
    EXPECT_FALSE(fromTableApi::cmdFromTable_Click(cls, kept));
    EXPECT_EQ(kept.TableName, "before");
    EXPECT_EQ(cls.Properties()->Count(), 0);
    EXPECT_EQ(reported(), "");
}

// A query whose SQL names a table that is not there stops nothing: the
// tables are listed and a table's fields read, in a database and in a data
// project alike.
class ClassFromTableWithLostQuery : public ClassFromTable {
protected:
    void expectTablesListed(const char* file) {
        const std::string tables = std::string(kFromTableDb) + "CREATE VIEW LostOrders AS SELECT ID FROM OldOrders;\n";
        open(file, tables.c_str());
        user.onForm<frmSelectTableAndFields>("frmSelectTableAndFields",
                                             [&](frmSelectTableAndFields& f, ui::UserActions& u) {
                                                 EXPECT_GE(entries(f.cboTables).size(), 3u);
                                                 u.choose(f.cboTables, "Customers");
                                                 EXPECT_EQ(rows(f.lstFields, true).size(), 2u);
                                                 u.click(f.cmdCancel);
                                             });
        clsClass cls;
        fromTableApi::TableCopy kept;
        EXPECT_FALSE(fromTableApi::cmdFromTable_Click(cls, kept));
        EXPECT_EQ(reported(), "");
    }
};

TEST_F(ClassFromTableWithLostQuery, InADatabase) {
    expectTablesListed("lost.accdb");
}

TEST_F(ClassFromTableWithLostQuery, InADataProject) {
    expectTablesListed("lost.adp");
}

TEST_F(ClassFromTable, NoFieldChosenAddsTheRecordsetAndNoMethods) {
    open("shop.accdb");
    user.onForm<frmSelectTableAndFields>("frmSelectTableAndFields", [](frmSelectTableAndFields& f, ui::UserActions& u) {
        u.click(f.cmdUnSelectAll);
        u.click(f.cmdOK);
    });
    clsClass cls;
    fromTableApi::TableCopy kept;
    EXPECT_TRUE(fromTableApi::cmdFromTable_Click(cls, kept));
    ASSERT_EQ(cls.Properties()->Count(), 2);
    EXPECT_EQ(cls.Properties()->Item(1)->Name(), "Recordset");
    EXPECT_EQ(cls.Properties()->Item(2)->Name(), "Loaded");
    EXPECT_FALSE(cls.Properties()->Item(2)->GetPart());
    fromTableApi::MethodsFromTable(cls, kept);
    EXPECT_EQ(cls.Methods()->Count(), 0);

    // A second copy stops on "Recordset", which the class has: it says so
    // and adds nothing; what was kept stays.
    user.onForm<frmSelectTableAndFields>("frmSelectTableAndFields", [](frmSelectTableAndFields& f, ui::UserActions& u) {
        u.choose(f.cboTables, "Customers");
        u.click(f.cmdOK);
    });
    user.expectMsgBox("Name Recordset is already used.\r\nNothing was copied from table Customers.");
    EXPECT_FALSE(fromTableApi::cmdFromTable_Click(cls, kept));
    EXPECT_EQ(reported(), "");
    EXPECT_EQ(kept.TableName, "Cust \"A\" List");
    EXPECT_EQ(cls.Properties()->Count(), 2);
    EXPECT_FALSE(cls.Properties()->Items().contains("Name"));
}

TEST_F(ClassFromTable, TheClassBuilderCopiesOnceAndWritesTheMethodsAtOK) {
    open("shop.accdb");
    auto pickAll = [&](const std::string& table) {
        user.onForm<frmSelectTableAndFields>("frmSelectTableAndFields",
                                             [table](frmSelectTableAndFields& f, ui::UserActions& u) {
                                                 u.choose(f.cboTables, table);
                                                 u.click(f.cmdOK);
                                             });
    };
    auto names = [](ui::ListView& list) {
        std::vector<std::string> out;
        for (auto& item : list.ListItems()) out.push_back(item.Text());
        return out;
    };
    user.onForm<frmClass>("frmClass", [&](frmClass& f, ui::UserActions& u) {
        EXPECT_TRUE(f.cmdFromTable.Enabled());
        u.pickTab(f.TabMain, "&Properties");
        pickAll("Customers");
        u.click(f.cmdFromTable);
        EXPECT_EQ(names(f.lvProperties), (std::vector<std::string>{"ID", "Name", "Recordset", "Loaded"}));
        EXPECT_EQ(f.TableCopied().TableName, "Customers");
        EXPECT_EQ(reported(), "");
        // A second copy stops on "ID", which the class has: the builder says
        // so and stays, nothing of the copy is added, and the table kept
        // from the first copy stays.
        pickAll("Cust \"A\" List");
        user.expectMsgBox("Name ID is already used.\r\nNothing was copied from table Cust \"A\" List.");
        u.click(f.cmdFromTable);
        EXPECT_TRUE(f.isShown());
        EXPECT_EQ(reported(), "");
        EXPECT_EQ(f.TableCopied().TableName, "Customers");
        EXPECT_EQ(names(f.lvProperties), (std::vector<std::string>{"ID", "Name", "Recordset", "Loaded"}));
        // OK without a class name is refused after the methods were added;
        // the second OK does not add them again.
        user.expectMsgBox("Name is missing.");
        u.click(f.cmdCreate);
        EXPECT_TRUE(f.isShown());
        EXPECT_EQ(f.lvMethods.ListItems().Count(), 6);
        u.setText(f.txtClassName, "clsCustomer");
        u.click(f.cmdCreate);
    });
    click("mnuhAddClass");
    EXPECT_EQ(reported(), "");
    auto module = t->project()->VBComponents()->Item("clsCustomer")->CodeModule();
    const std::string code = module->Lines(1, module->CountOfLines());
    qvtest::expectBlocksClosed(code);
    // The methods are those of the first table, added once.
    EXPECT_EQ(code.find("Private Sub Load()"), code.rfind("Private Sub Load()")) << code;
    EXPECT_NE(code.find("CurrentDb.OpenRecordset(\"Customers\", dbOpenDynaset)"), std::string::npos) << code;
    EXPECT_EQ(code.find("Cust \"\"A"), std::string::npos) << code;
}

// The copy is not input of the user's own: closing right after it asks
// nothing.
TEST_F(ClassFromTable, ClosingAfterACopyAsksNothing) {
    open("shop.accdb");
    user.onForm<frmClass>("frmClass", [&](frmClass& f, ui::UserActions& u) {
        user.onForm<frmSelectTableAndFields>("frmSelectTableAndFields",
                                             [](frmSelectTableAndFields& picker, ui::UserActions& pick) {
                                                 pick.choose(picker.cboTables, "Customers");
                                                 pick.click(picker.cmdOK);
                                             });
        u.pickTab(f.TabMain, "&Properties");
        u.click(f.cmdFromTable);
        EXPECT_EQ(f.lvProperties.ListItems().Count(), 4);
        u.click(f.cmdCancel);
    });
    click("mnuhAddClass");
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_EQ(reported(), "");
    EXPECT_FALSE(ui::Forms().find("frmClass"));
}

TEST_F(ClassFromTable, DaoClassFromATable) {
    open("shop.accdb");
    const std::string code = classFromTable("Cust \"A\" List");
    qvtest::expectGolden(code + "\r\n", "tests/golden/builders/class_from_table_dao.expected.cls");
    qvtest::expectBlocksClosed(code);
}

TEST_F(ClassFromTable, AdoClassFromATableOfADataProject) {
    open("shop.adp");
    const std::string code = classFromTable("Cust \"A\" List");
    qvtest::expectGolden(code + "\r\n", "tests/golden/builders/class_from_table_ado.expected.cls");
    qvtest::expectBlocksClosed(code);
}

TEST_F(ClassFromTable, ChangesMadeBeforeOKCount) {
    open("shop.accdb");
    user.onForm<frmSelectTableAndFields>("frmSelectTableAndFields", [](frmSelectTableAndFields& f, ui::UserActions& u) {
        u.choose(f.cboTables, "Customers");
        u.click(f.cmdOK);
    });
    clsClass cls;
    fromTableApi::TableCopy kept;
    ASSERT_TRUE(fromTableApi::cmdFromTable_Click(cls, kept));
    EXPECT_EQ(kept.TableProperties, (std::vector<std::string>{"ID", "Name"}));
    EXPECT_FALSE(cls.Properties()->Item("ID")->SetPart());
    // The user deletes Name and makes nothing else: Load and Update skip it.
    cls.Properties()->Remove("Name");
    fromTableApi::MethodsFromTable(cls, kept);
    ASSERT_EQ(cls.Methods()->Count(), 6);
    const std::string load = cls.Methods()->Item(1)->GenerateCode();
    EXPECT_EQ(load.find("Name"), std::string::npos) << load;
    EXPECT_NE(load.find("mlngID = Nz(.Fields(\"ID\").Value)"), std::string::npos) << load;
    std::vector<std::string> names;
    for (const auto& m : *cls.Methods()) names.push_back(m->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Load", "Update", "AddNew", "FindFirst", "Class_Initialize",
                                               "Class_Terminate"}));
    // Without "Loaded" the generation stops, reported.
    clsClass lost;
    fromTableApi::TableCopy some;
    some.TableFields = {"ID"};
    some.TableProperties = {"ID"};
    fromTableApi::MethodsFromTable(lost, some);
    EXPECT_NE(reported().find("MethodsFromTable"), std::string::npos);
    EXPECT_EQ(lost.Methods()->Count(), 0);
}

// A field named by a reserved word, or like a member the class or the copy
// defines, becomes a property of a numbered name: VBA refuses the one and a
// second member of a name the other. Words that are not reserved (Step,
// Error) stay.
TEST_F(ClassFromTable, FieldsNamedLikeKeywordsOrMembersTakeANumber) {
    open("names.accdb", R"(CREATE TABLE Odd ("Do" LONG, "Not" LONG, "Call" TEXT(5), "Load" LONG, "Update" LONG,
        "AddNew" LONG, "FindFirst" LONG, "Recordset" LONG, "Loaded" YESNO, "Refresh" LONG, "Step" LONG,
        "Date" DATETIME, "Error" LONG);)");
    user.onForm<frmSelectTableAndFields>("frmSelectTableAndFields", [](frmSelectTableAndFields& f, ui::UserActions& u) {
        u.choose(f.cboTables, "Odd");
        u.click(f.cmdOK);
    });
    clsClass cls;
    cls.Name("clsOdd");
    auto refresh = std::make_shared<clsProcedure>();
    refresh->Name("Refresh");
    refresh->ProcType("Sub");
    refresh->AccessibleType("Public");
    cls.Methods()->Add(refresh);  // a method the user made before the copy
    fromTableApi::TableCopy kept;
    ASSERT_TRUE(fromTableApi::cmdFromTable_Click(cls, kept));
    EXPECT_EQ(reported(), "");
    EXPECT_EQ(kept.TableProperties,
              (std::vector<std::string>{"Do1", "Not1", "Call1", "Load1", "Update1", "AddNew1", "FindFirst1",
                                        "Recordset1", "Loaded1", "Refresh1", "Step", "Date1", "Error"}));
    EXPECT_EQ(kept.TableFields.front(), "Do");
    fromTableApi::MethodsFromTable(cls, kept);
    EXPECT_EQ(reported(), "");
    ASSERT_TRUE(cls.Create(t->project()));
    auto module = t->project()->VBComponents()->Item("clsOdd")->CodeModule();
    const std::string code = module->Lines(1, module->CountOfLines());
    qvtest::expectBlocksClosed(code);
    for (const char* member : {"Property Get Do(", "Property Get Load(", "Property Get Recordset1(",
                               "Public Sub Update()", "Private Sub Load()", "Property Get Step("}) {
        const std::string text = member;
        const auto at = code.find(text);
        if (text == "Property Get Do(" || text == "Property Get Load(")
            EXPECT_EQ(at, std::string::npos) << text << "\n" << code;
        else
            EXPECT_NE(at, std::string::npos) << text << "\n" << code;
    }
    EXPECT_NE(code.find("Me.Load1 = Nz(.Fields(\"Load\").Value)"), std::string::npos) << code;
}

// Every writer that makes a name from a text keeps to the one list of the
// language's reserved words, also before a connection filled the keyword
// table: the class copied from a table, the Access inventory, a generated
// name made free (the fragments' fields, the line-of-code builder's
// variables) and the name a builder checks (the picker's Constant button).
// Property, which begins the statement of a property procedure, is renamed
// like Next. A word VBA takes as a name (Step) stays where only what VBA
// refuses is refused (the class's copy, NameRefusal); a name made free
// keeps clear of every keyword of the table (the inventory, ValidateVarName).
TEST_F(ClassFromTable, EveryNameMadeFromATextKeepsToTheOneListOfReservedWords) {
    open("words.accdb", R"(CREATE TABLE Words ("Next" LONG, "Type" LONG, "End" LONG, "Me" LONG, "Property" TEXT(5),
        "Step" LONG);)");
    user.onForm<frmSelectTableAndFields>("frmSelectTableAndFields", [](frmSelectTableAndFields& f, ui::UserActions& u) {
        u.choose(f.cboTables, "Words");
        u.click(f.cmdOK);
    });
    basGlobal::namesGlobals().gKeywords.clear();
    clsClass cls;
    cls.Name("clsWords");
    fromTableApi::TableCopy kept;
    ASSERT_TRUE(fromTableApi::cmdFromTable_Click(cls, kept));
    const std::vector<std::string> expected = {"Next1", "Type1", "End1", "Me1", "Property1", "Step"};
    EXPECT_EQ(kept.TableProperties, expected);
    const std::vector<std::string> madeFree = {"Next1", "Type1", "End1", "Me1", "Property1", "Step1"};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::string& field = kept.TableFields[i];
        SCOPED_TRACE(field);
        basGlobal::namesGlobals().gKeywords.clear();
        EXPECT_EQ(basQuorvan::InventoryIdentifier(field, 0, nullptr), madeFree[i]);
        basGlobal::namesGlobals().gKeywords.clear();
        std::string made = field;
        basGlobal::ValidateVarName(made, false);
        EXPECT_EQ(made, madeFree[i]);
        basGlobal::namesGlobals().gKeywords.clear();
        EXPECT_EQ(basGlobal::NameRefusal(field).empty(), expected[i] == field);
    }
    EXPECT_EQ(reported(), "");
}

// The names the copy makes must be ones VBA takes: a field whose property's
// member variable another has ("Name" and "strName" both make mstrName), or
// whose name the error handlers call, takes a number, and a name too long
// for its member variable (VBA takes 255 characters, the prefixes go in
// front) is cut so that the member variable fits, before its number when two
// fields cut alike.
TEST_F(ClassFromTable, TheNamesTheCopyMakesAreUniqueAndFit) {
    const std::string longA = "Q" + std::string(299, 'a');
    const std::string longB = "Q" + std::string(298, 'a') + "b";
    open("long.accdb", ("CREATE TABLE Wide (Name TEXT(5), strName TEXT(5), ErrorHandle LONG, \"" + longA +
                        "\" TEXT(5), \"" + longB + "\" TEXT(5));")
                           .c_str());
    user.onForm<frmSelectTableAndFields>("frmSelectTableAndFields", [](frmSelectTableAndFields& f, ui::UserActions& u) {
        u.choose(f.cboTables, "Wide");
        u.click(f.cmdOK);
    });
    clsClass cls;
    cls.Name("clsWide");
    fromTableApi::TableCopy kept;
    ASSERT_TRUE(fromTableApi::cmdFromTable_Click(cls, kept));
    EXPECT_EQ(kept.TableProperties,
              (std::vector<std::string>{"Name", "strName1", "ErrorHandle1", "Q" + std::string(250, 'a'),
                                        "Q" + std::string(249, 'a') + "1"}));
    EXPECT_EQ(cls.LevelNameClash(), "");
    fromTableApi::MethodsFromTable(cls, kept);
    EXPECT_EQ(reported(), "");
    ASSERT_TRUE(cls.Create(t->project()));
    auto module = t->project()->VBComponents()->Item("clsWide")->CodeModule();
    const std::string code = module->Lines(1, module->CountOfLines());
    EXPECT_NE(code.find("Private mstr" + std::string("Q") + std::string(250, 'a') + " As String\r\n"),
              std::string::npos);
    qvtest::expectBlocksClosed(code);
}

TEST_F(ClassFromTable, PickerUnloadsOutsideAccess) {
    start(qvtest::TestVbe().withStdModule("Module1", "|"));
    auto picker = std::make_shared<frmSelectTableAndFields>();
    ui::Load(*picker);
    EXPECT_FALSE(picker->isLoaded());
}

TEST(ClassFromTableTypes, FieldTypeCodes) {
    const std::vector<std::pair<long, std::string>> cases = {
        {1, "Boolean"},   {2, "Byte"},        {3, "Integer"},    {4, "Long"},       {5, "Currency"},   {6, "Single"},
        {7, "Double"},    {21, "Double"},     {8, "Date"},       {10, "String"},    {12, "String"},    {15, "Variant"},
        {11, "Variant"},  {10004, "Long"},    {10010, "String"}, {1002, "Integer"}, {1003, "Long"},    {1004, "Single"},
        {1005, "Double"}, {1006, "Currency"}, {1007, "Date"},    {1133, "Date"},    {1134, "Date"},    {1135, "Date"},
        {1008, "String"}, {1129, "String"},   {1130, "String"},  {1200, "String"},  {1201, "String"},  {1202, "String"},
        {1203, "String"}, {1011, "Boolean"},  {1016, "Byte"},    {1017, "Variant"}, {1072, "Variant"}, {11003, "Long"},
    };
    for (const auto& [code, type] : cases) EXPECT_EQ(fromTableApi::FieldTypeToVBType(code), type) << code;
}

}  // namespace
