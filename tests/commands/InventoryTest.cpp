// The Access object inventory: the module it writes for a database with
// tables, views and forms (names that are reserved words, that give no
// identifier, that collide once cleaned, Access's own objects), run twice;
// and its identifier rules as a table.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/office/Application.h"
#include "platform/office/HostDocuments.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/CodePane.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBProject.h"
#include "platform/vbide/Window.h"
#include "src/commands/basQuorvan.h"
#include "src/commands/basQuorvan_inventory.h"
#include "src/editor/basGlobal_names.h"
#include "src/model/basGlobal_literal.h"
#include "tests/commands/QuorvanFixture.h"
#include "tests/support/BlockCheck.h"
#include "tests/support/Golden.h"

namespace {

using namespace quorvix;

const char* const kInventoryDb = R"(
CREATE TABLE "Order Details" (ID COUNTER, "Unit Price" CURRENCY, "%" TEXT(5));
CREATE TABLE "123" (A TEXT);
CREATE TABLE "Select1" (B TEXT);
CREATE TABLE "Select" (ID LONG, "Date" DATETIME, "Say ""when""" TEXT);
CREATE TABLE "456" (C TEXT);
CREATE TABLE t1 (D TEXT, "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz" TEXT);
CREATE TABLE "Type" (E TEXT);
CREATE TABLE ORDERS (F TEXT);
CREATE TABLE "Or-ders" (G TEXT);
CREATE TABLE MSysObjects (H TEXT);
CREATE TABLE msysnotes (I TEXT);
CREATE TABLE "~TMPCLP81" (J TEXT);
CREATE TABLE "~sq_table" (K TEXT);
CREATE TABLE "Two
Lines" (L TEXT);
CREATE TABLE "He said ""Hi""" (M TEXT);
CREATE VIEW OrderDetails AS SELECT ID FROM "Order Details";
CREATE VIEW "End" AS SELECT A FROM "123";
CREATE VIEW "99" AS SELECT A FROM "123";
CREATE VIEW "~sq_cOrders" AS SELECT A FROM "123";
CREATE VIEW "Date" AS SELECT A FROM "123";
)";

const char* const kInventoryForm =
    "Version =20\r\nVersionRequired =20\r\nBegin Form\r\n    Caption =\"Orders\"\r\nEnd\r\n";

class Inventory : public quorvantest::QuorvanTest {
protected:
    // The database on drive C:, its forms loaded from their text form, and the
    // editor's project saved as that database, with the add-in connected.
    void openDatabase() {
        const std::string dbPath = linux("C:\\Data\\shop.accdb").string();
        std::filesystem::create_directories(linux("C:\\Data"));
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(dbPath.c_str(), &db), SQLITE_OK);
        char* message = nullptr;
        ASSERT_EQ(sqlite3_exec(db, kInventoryDb, nullptr, nullptr, &message), SQLITE_OK) << message;
        sqlite3_close(db);
        access->OpenCurrentDatabase(dbPath);
        put("C:\\Data\\form.txt", kInventoryForm);
        for (const char* form : {"frmOrders", "~sq_fForm", "~TMPCLP2", "#1", "Case", "Case1"})
            access->LoadFromText(2, form, linux("C:\\Data\\form.txt").string());
        start(qvtest::TestVbe()
                  .hostedIn("Access")
                  .savedAs("C:\\Data\\shop.accdb")
                  .withStdModule("Module1", "Option Explicit\r\n|"));
        g().HostAccessApp = access;
    }
    std::shared_ptr<vbide::VBComponent> inventoryModule() {
        for (const auto& c : *t->project()->VBComponents())
            if (c->Name() == "basObjectInventory") return c;
        return nullptr;
    }

    std::shared_ptr<office::Application> access = std::make_shared<office::Application>(office::OfficeHost::Access);
};

TEST_F(Inventory, WritesTheModuleAndRewritesItOnTheNextRun) {
    openDatabase();
    basQuorvan::AccessObjectInventory();
    EXPECT_EQ(reported(), "");
    auto module = inventoryModule();
    ASSERT_TRUE(module);
    EXPECT_EQ(module->Type(), vbide::vbext_ct_StdModule);
    const std::string first = module->CodeModule()->Lines(1, module->CodeModule()->CountOfLines());
    qvtest::expectGolden(first + "\r\n", "tests/golden/commands/object_inventory.expected.bas");
    qvtest::expectBlocksClosed(first);
    // A column's identifier, "fld" included, keeps to the 255 characters VBA allows.
    EXPECT_NE(first.find("Public Const fld" + std::string(252, 'z') + " As String"), std::string::npos);
    EXPECT_FALSE(module->CodeModule()->CodePane()->Window()->Visible());

    // A second run empties the module and writes the same text; a line the
    // user added is gone, and there is still one such module.
    module->CodeModule()->InsertLines(1, "' mine");
    basQuorvan::AccessObjectInventory();
    EXPECT_EQ(reported(), "");
    long count = 0;
    for (const auto& c : *t->project()->VBComponents()) count += c->Name() == "basObjectInventory" ? 1 : 0;
    EXPECT_EQ(count, 1);
    EXPECT_EQ(module->CodeModule()->Lines(1, module->CodeModule()->CountOfLines()), first);
    EXPECT_FALSE(module->CodeModule()->CodePane()->Window()->Visible());
}

TEST_F(Inventory, AnEmptyDatabaseGivesTheHeadingsAlone) {
    const std::string dbPath = linux("C:\\empty.accdb").string();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE MSysObjects (X TEXT);", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    access->OpenCurrentDatabase(dbPath);
    start(qvtest::TestVbe().hostedIn("Access").savedAs("C:\\EMPTY.ACCDB").withStdModule("Module1", "|"));
    g().HostAccessApp = access;
    basQuorvan::AccessObjectInventory();
    EXPECT_EQ(reported(), "");
    ASSERT_TRUE(inventoryModule());
    EXPECT_EQ(inventoryModule()->CodeModule()->Lines(1, 3), "'Tables\r\n'Queries\r\n'Forms");
}

// A query whose SQL names a table that is not there is listed as Access lists
// it (it fails only when opened), and the objects after it are all listed.
TEST_F(Inventory, AQueryThatDoesNotOpenIsListedWithTheRest) {
    const std::string dbPath = linux("C:\\lost.accdb").string();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE Orders (ID LONG);\n"
                           "CREATE VIEW LostOrders AS SELECT ID FROM OldOrders;\n"
                           "CREATE VIEW OrderIDs AS SELECT ID FROM Orders;\n",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    access->OpenCurrentDatabase(dbPath);
    put("C:\\form.txt", kInventoryForm);
    access->LoadFromText(2, "frmOrders", linux("C:\\form.txt").string());
    start(qvtest::TestVbe().hostedIn("Access").savedAs("C:\\lost.accdb").withStdModule("Module1", "|"));
    g().HostAccessApp = access;
    basQuorvan::AccessObjectInventory();
    EXPECT_EQ(reported(), "");
    ASSERT_TRUE(inventoryModule());
    const auto code = inventoryModule()->CodeModule();
    EXPECT_EQ(code->Lines(1, code->CountOfLines()),
              "'Tables\r\n"
              "Public Const Orders As String = \"Orders\"\r\n"
              "Public Const fldID As String = \"ID\"\r\n"
              "'Queries\r\n"
              "Public Const LostOrders As String = \"LostOrders\"\r\n"
              "Public Const OrderIDs As String = \"OrderIDs\"\r\n"
              "'Forms\r\n"
              "Public Const frmOrders As String = \"frmOrders\"\r\n");
}

TEST_F(Inventory, NothingHappensOutsideADatabaseAndAForeignProjectIsReported) {
    start(qvtest::TestVbe().hostedIn("Access").savedAs("C:\\Data\\other.accdb").withStdModule("Module1", "|"));
    // Outside Access, and in Access with no database open: nothing, silently.
    basQuorvan::AccessObjectInventory();
    g().HostAccessApp = access;
    basQuorvan::AccessObjectInventory();
    EXPECT_EQ(reported(), "");
    EXPECT_FALSE(inventoryModule());
    // A database that is no project of the editor: reported, nothing written.
    const std::string dbPath = linux("C:\\shop.accdb").string();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE A (X TEXT);", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    access->OpenCurrentDatabase(dbPath);
    basQuorvan::AccessObjectInventory();
    EXPECT_NE(reported().find("basQuorvan.AccessObjectInventory"), std::string::npos) << reported();
    EXPECT_FALSE(inventoryModule());
}

TEST_F(Inventory, IdentifiersOfNames) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Order Details", "OrderDetails"},
        {"2009 Sales", "Sales"},
        {"Sales_2009", "Sales_2009"},
        {"_x", "x"},
        {"123", ""},
        {"", ""},
        {"12ab", "ab"},  // every leading non-letter goes, not the first alone
        {"Größe €", "Größe"},
        {"Ωmega", "mega"},  // outside the ANSI code page: no letter
        {std::string(300, 'z'), std::string(255, 'z')},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(basQuorvan::IdentifierMake(name), expected) << name;
}

TEST_F(Inventory, FallbacksAndReservedWordsAreFreeInTheSet) {
    openDatabase();
    // t1 is a table's name: tables fall back to t2; the set's names are taken too.
    EXPECT_EQ(basQuorvan::FallbackNameGet(0), "t2");
    basQuorvan::InventoryIds ids;
    ids.Add({"t2"}, "t2");
    ids.Add({"Q1"}, "Q1");
    EXPECT_EQ(basQuorvan::FallbackNameGet(0, &ids), "t3");
    EXPECT_EQ(basQuorvan::FallbackNameGet(1, &ids), "q2");  // the set ignores case
    EXPECT_EQ(basQuorvan::FallbackNameGet(2), "f1");
    EXPECT_EQ(basQuorvan::FallbackNameGet(7), "o1");
    ids.Add({"Select1"}, "Select1");
    EXPECT_EQ(basQuorvan::InventoryIdentifier("Select", 0, &ids), "Select2");
    EXPECT_EQ(basQuorvan::InventoryIdentifier("date", 1, &ids), "date1");
    EXPECT_EQ(basQuorvan::InventoryIdentifier("Orders", 0, &ids), "Orders");
    g().HostAccessApp.reset();
    EXPECT_EQ(basQuorvan::FallbackNameGet(0), "");
}

// Every word the name check refuses as a reserved one, as the name of a
// table, a query or a form (in any letter case), gives a constant name the
// check accepts: the inventory asks the check, so it holds for every word the
// keyword table holds.
TEST_F(Inventory, NoReservedWordBecomesAConstantName) {
    openDatabase();
    const auto& keywords = basGlobal::namesGlobals().gKeywords;
    ASSERT_FALSE(keywords.empty());
    const auto refused = [](const std::string& name) {
        try {
            basGlobal::NameIsKeywordCheck(name);
        } catch (const vb::Error& e) {
            return e.Number() == basGlobal::kNameIsKeyword;
        }
        return false;
    };
    for (const auto& word : keywords) {
        for (const std::string& name : {std::string(word), vb::UCase(word), vb::LCase(word)}) {
            basQuorvan::InventoryIds ids;
            for (long kind = 0; kind <= 2; ++kind) {
                const std::string identifier = basQuorvan::InventoryIdentifier(name, kind, &ids);
                EXPECT_FALSE(refused(identifier)) << name << " gives " << identifier;
                EXPECT_TRUE(vb::textEquals(vb::Left(identifier, vb::Len(name)), name)) << identifier;
            }
        }
    }
}

// A form named with a character the module's code page lacks gets no
// constant (a Const takes no ChrW), and the user is told which; what is
// written is a module the editor can save.
TEST_F(Inventory, ANameAModuleCannotHoldIsLeftOutAndSaid) {
    openDatabase();
    access->LoadFromText(2, "F\xC3\xBCrm \xF0\x9F\x91\x8D", linux("C:\\Data\\form.txt").string());
    access->LoadFromText(2, "K\xC3\xA4se", linux("C:\\Data\\form.txt").string());
    user.expectMsgBox(
        "These objects have no constant in basObjectInventory: \"F\xC3\xBCrm \xF0\x9F\x91\x8D\". "
        "Their names hold characters a module cannot hold in a literal");
    basQuorvan::AccessObjectInventory();
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_EQ(reported(), "");
    auto module = inventoryModule();
    ASSERT_TRUE(module);
    const std::string text = module->CodeModule()->Lines(1, module->CodeModule()->CountOfLines());
    // An accented letter of the code page stays, in the name and the value.
    EXPECT_NE(text.find("Public Const K\xC3\xA4se As String = \"K\xC3\xA4se\""), std::string::npos) << text;
    EXPECT_EQ(text.find("F\xC3\xBCrm"), std::string::npos) << text;
    bool lossless = false;
    (void)vb::toCp1252(text, &lossless);
    EXPECT_TRUE(lossless) << text;
}

TEST(InventoryLiteral, NamesBecomeWholeLiterals) {
    EXPECT_EQ(basGlobal::StringLiteral("Order Details"), "\"Order Details\"");
    EXPECT_EQ(basGlobal::StringLiteral("Say \"Hi\""), "\"Say \"\"Hi\"\"\"");
    // A Const may hold VBA's constants but no Chr$ call.
    EXPECT_EQ(basGlobal::StringLiteral("a\r\nb"), "\"a\" & vbCrLf & \"b\"");
    EXPECT_EQ(basGlobal::StringLiteral("\ta\n\r\x0b\x0c\b"),
              "vbTab & \"a\" & vbLf & vbCr & vbVerticalTab & vbFormFeed & vbBack");
    EXPECT_EQ(basGlobal::StringLiteral(std::string("a\0b", 3)), "\"a\" & vbNullChar & \"b\"");
    EXPECT_EQ(basGlobal::StringLiteral("\x01"), "Chr$(1)");
    EXPECT_TRUE(basGlobal::StringLiteralIsConstant("a\r\n\tb"));
    EXPECT_FALSE(basGlobal::StringLiteralIsConstant("a\x01"));
    EXPECT_EQ(basGlobal::StringLiteral(""), "\"\"");
    // A character the module's code page lacks is ChrW of its UTF-16 code
    // units (a surrogate pair above U+FFFF); one the code page has stays.
    EXPECT_EQ(basGlobal::StringLiteral("F\xC3\xBCrm \xF0\x9F\x91\x8D"), "\"F\xC3\xBCrm \" & ChrW(55357) & ChrW(56397)");
    EXPECT_EQ(basGlobal::StringLiteral("\xE5\xA3\xB2\"x"), "ChrW(22770) & \"\"\"x\"");
    EXPECT_EQ(basGlobal::StringLiteral("\xE2\x82\xAC"
                                       "5"),
              "\"\xE2\x82\xAC"
              "5\"");  // the euro sign is in the code page
    EXPECT_FALSE(basGlobal::StringLiteralIsConstant("F\xC3\xBCrm \xF0\x9F\x91\x8D"));
    EXPECT_TRUE(basGlobal::StringLiteralIsConstant("F\xC3\xBCrm"));
}

}  // namespace
