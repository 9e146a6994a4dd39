// The list and combo box services (exact-text search and adds through the
// controls' window messages, removal by pattern, type lists, module lists,
// sorted fills), the keyed-list services, and the host's object names of an
// Excel workbook and an Access form.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/office/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/vb/Collection.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/VBE.h"
#include "platform/win/System.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_lists.h"
#include "tests/base/ListEntries.h"
#include "tests/base/ShellTestSupport.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/TestVbe.h"

using namespace quorvix;
namespace bg = quorvix::basGlobal;

namespace {

class frmLists : public ui::Form {
public:
    frmLists() : ui::Form("frmLists") {}
    ui::ComboBox& cboList = add<ui::ComboBox>("cboList");
    ui::ListBox& lstList = add<ui::ListBox>("lstList");
    ui::Label& lblName = add<ui::Label>("lblName");
    ui::TextBox& txtName = add<ui::TextBox>("txtName");
};

using listtest::entries;
using listtest::Entry;

class ListsTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        basErrHandler::reportLogClear();
    }
    void TearDown() override { g() = {}; }

    // Both kinds of list, for cases that hold for each.
    std::vector<ui::ListControl*> bothKinds() { return {&f->cboList, &f->lstList}; }
    static void fill(ui::ListControl& list, const std::vector<Entry>& entries) {
        for (const auto& e : entries) {
            list.AddItem(e.text);
            list.ItemData(list.NewIndex(), e.itemData);
        }
    }
    static std::vector<std::string> texts(const ui::ListControl& list) {
        std::vector<std::string> result;
        for (const auto& e : entries(list)) result.push_back(e.text);
        return result;
    }
    static void expectNoReport() { EXPECT_TRUE(basErrHandler::reportLog().empty()) << basErrHandler::reportLog()[0]; }

    std::shared_ptr<frmLists> f = std::make_shared<frmLists>();
};

// ---- list and combo boxes --------------------------------------------------------

TEST_F(ListsTest, FindAndAddThroughTheWindowOfEitherKind) {
    for (auto* list : bothKinds()) {
        SCOPED_TRACE(list->Name());
        fill(*list, {{"Byte", 17}, {"String", 8}});
        EXPECT_EQ(bg::ListFindString(*list, "STRING"), 1);
        EXPECT_EQ(bg::ListFindString(*list, "Str"), -1);  // whole text only

        // A text already listed (any letter case) changes nothing.
        EXPECT_TRUE(bg::ListItemsAdd(*list, "byte", 5));
        EXPECT_TRUE(bg::ListItemsAdd(*list, "Long", 3));
        EXPECT_TRUE(bg::ListItemsAdd(*list, "Date", 0));
        // A list that sorts itself still gets the entry at the end.
        list->Sorted(true);
        EXPECT_TRUE(bg::ListItemsAdd(*list, "Alpha", 1));
        EXPECT_EQ(entries(*list),
                  (std::vector<Entry>{{"Byte", 17}, {"Date", 0}, {"Long", 3}, {"String", 8}, {"Alpha", 1}}));
    }
    EXPECT_EQ(qvtest::errorOf([&] { bg::ListFindString(f->txtName, "x"); }), 438);
    expectNoReport();
    // ListItemsAdd reports what fails and answers False.
    EXPECT_FALSE(bg::ListItemsAdd(f->txtName, "x", 0));
    EXPECT_EQ(basErrHandler::reportLog().size(), 1u);
}

TEST_F(ListsTest, RemovesByPatternThenByItemData) {
    struct Case {
        std::string pattern;
        long itemData;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {"str", -1, {"Byte", "Long", "Variant"}},                       // the text in lower case holds the pattern
        {"STR", -1, {"Byte", "String", "strName", "Long", "Variant"}},  // compared with letter case
        {"", 3, {"Byte", "String", "strName", "Variant"}},
        {"", 0, {"Byte", "String", "strName", "Long"}},
        {"y?e", 3, {"String", "strName", "Variant"}},
        {"", -1, {"Byte", "String", "strName", "Long", "Variant"}},
    };
    for (const auto& c : cases) {
        for (auto* list : bothKinds()) {
            bg::listClear(*list);
            fill(*list, {{"Byte", 17}, {"String", 8}, {"strName", 8}, {"Long", 3}, {"Variant", 0}});
            bg::ListItemsRemoveLike(*list, c.pattern, c.itemData);
            EXPECT_EQ(texts(*list), c.left) << list->Name() << " '" << c.pattern << "' " << c.itemData;
        }
    }
}

TEST_F(ListsTest, ListLacksTextIgnoresLetterCase) {
    fill(f->cboList, {{"Module1"}, {"Class1"}});
    EXPECT_TRUE(bg::ListLacksText("CLASS1", f->cboList).isEmpty());
    EXPECT_TRUE(vb::CBool(bg::ListLacksText("Module2", f->cboList)));
    EXPECT_TRUE(vb::CBool(bg::ListLacksText("x", f->lstList)));
}

TEST_F(ListsTest, AddTypeItemListsTheTypesBetweenTheParentheses) {
    struct Case {
        std::string text;
        std::vector<std::string> listed;
    };
    const Case cases[] = {
        {"(Long, Integer)", {"Long", "Integer"}},
        {"  ( Date )  ", {"Date"}},
        {"Long,,String", {"Long", "", "String"}},
        {"()", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        bg::listClear(f->cboList);
        bg::AddTypeItem(f->cboList, c.text);
        EXPECT_EQ(texts(f->cboList), c.listed) << c.text;
        EXPECT_EQ(f->cboList.ListIndex(), c.listed.empty() ? -1 : 0) << c.text;
    }
    expectNoReport();
}

TEST_F(ListsTest, FormListsClearAndTabStopSet) {
    fill(f->cboList, {{"a"}});
    fill(f->lstList, {{"b"}});
    bg::FormListsClear(*f);
    EXPECT_EQ(f->cboList.ListCount(), 0);
    EXPECT_EQ(f->lstList.ListCount(), 0);

    // The label has no TabStop and is passed over.
    bg::TabStopSet(*f, false);
    EXPECT_FALSE(f->cboList.TabStop());
    EXPECT_FALSE(f->lstList.TabStop());
    EXPECT_FALSE(f->txtName.TabStop());
    bg::TabStopSet(*f, true);
    EXPECT_TRUE(f->txtName.TabStop());
}

TEST_F(ListsTest, FillSortedPlacesItemsByPosition) {
    struct Case {
        long position;
        bool sort;
        long itemData;
        std::vector<Entry> result;
    };
    const Case cases[] = {
        // Position 0 inserts each at the top: the group stands reversed.
        {0, false, 9, {{"a", 9}, {"c", 9}, {"b", 9}, {"Old"}, {"Zed"}}},
        {0, true, 0, {{"c"}, {"b"}, {"a"}, {"Old"}, {"Zed"}}},
        {1, true, 9, {{"Old"}, {"Zed"}, {"a", 9}, {"b", 9}, {"c", 9}}},
        {2, false, 0, {{"Old"}, {"Zed"}, {"b"}, {"c"}, {"a"}}},
        {5, true, 9, {{"Old"}, {"Zed"}}},
    };
    for (const auto& c : cases) {
        bg::listClear(f->lstList);
        fill(f->lstList, {{"Old"}, {"Zed"}});
        TextList items;
        for (const char* t : {"b", "c", "zed", "a"}) items.Add(t, t);
        bg::ListFillSorted(items, f->lstList, c.itemData, false, c.sort, c.position);
        EXPECT_EQ(entries(f->lstList), c.result) << "position " << c.position << (c.sort ? " sorted" : "");
        if (c.sort) {
            // The caller's list is left sorted, and without its keys.
            EXPECT_EQ(std::vector<std::string>(items.begin(), items.end()),
                      (std::vector<std::string>{"a", "b", "c", "zed"}));
            EXPECT_FALSE(items.contains("zed"));
        }
    }

    // By name: the items' Name, sorted by it.
    ItemList named;
    for (const char* n : {"Sales", "Orders"}) {
        auto item = std::make_shared<clsItem>();
        item->Name(n);
        named.Add(item, n);
    }
    bg::listClear(f->cboList);
    bg::ListFillSorted(named, f->cboList, 0, true, true, 2);
    EXPECT_EQ(texts(f->cboList), (std::vector<std::string>{"Orders", "Sales"}));
    expectNoReport();
}

TEST_F(ListsTest, ModuleListsByKind) {
    auto t = qvtest::TestVbe()
                 .withStdModule("Module1", "")
                 .withClassModule("Class1", "")
                 .withDocumentModule("ThisWorkbook", "")
                 .withStdModule("Module2", "");
    g().gVBE = t.vbe();
    struct Case {
        std::string pane;  // "" for none
        long kind;
        std::string moduleName;
        bool newModule, newClass;
        std::vector<std::string> listed;
        int selected;
    };
    const Case cases[] = {
        // No code pane yet: no component of a pane, nothing selected.
        {"", 1, "", false, false, {"Module1", "Module2"}, -1},
        {"Module2",
         0,
         "",
         true,
         true,
         {"<New Module>", "<New Class Module>", "Module1", "Class1", "ThisWorkbook", "Module2"},
         5},
        {"Class1", 1, "", true, false, {"<New Module>", "Module1", "Class1", "Module2"}, 2},
        {"Module1", 1, "", false, false, {"Module1", "Module2"}, 0},
        {"ThisWorkbook", 2, "", false, true, {"<New Class Module>", "Class1", "ThisWorkbook"}, 2},
        {"Module1", 3, "", true, false, {"<New Module>"}, -1},
        {"Module1", 0, "Class7", true, true, {"Class7"}, 0},
    };
    for (const auto& c : cases) {
        if (!c.pane.empty()) t.pane(c.pane)->Show();
        bg::qrnModulesList(&f->cboList, c.kind, c.moduleName, c.newModule, c.newClass);
        EXPECT_EQ(texts(f->cboList), c.listed) << "kind " << c.kind << " pane " << c.pane;
        EXPECT_EQ(f->cboList.ListIndex(), c.selected) << "kind " << c.kind << " pane " << c.pane;
    }
    bg::qrnModulesList(nullptr, 0, "", true, true);
    expectNoReport();
}

// ---- keyed lists -----------------------------------------------------------------

TEST_F(ListsTest, KeyedItemGetAndCollectionAddSafe) {
    std::shared_ptr<TextList> list;
    std::string item = "unchanged";
    EXPECT_FALSE(bg::KeyedItemGet("a", list, item));

    EXPECT_TRUE(bg::CollectionAddSafe(std::string("first"), "Key", list));
    ASSERT_TRUE(list);
    EXPECT_FALSE(bg::CollectionAddSafe(std::string("second"), "KEY", list));
    EXPECT_EQ(list->Count(), 1);

    EXPECT_FALSE(bg::KeyedItemGet("other", list, item));
    EXPECT_EQ(item, "unchanged");
    EXPECT_TRUE(bg::KeyedItemGet("key", list, item));
    EXPECT_EQ(item, "first");
}

TEST_F(ListsTest, FragmentReferencesFromTheIniFile) {
    EXPECT_FALSE(bg::FragmentReferencesGet());
    put(inAddin("qrnrefra.ini"), "[other]\r\na=b\r\n");
    EXPECT_FALSE(bg::FragmentReferencesGet());

    put(inAddin("qrnrefra.ini"), "[fragments/reference]\r\n# host folders\r\nExcel Ranges=Excel\r\nWord=Word\r\n");
    auto refs = bg::FragmentReferencesGet();
    ASSERT_TRUE(refs);
    ASSERT_EQ(refs->Count(), 2);
    std::shared_ptr<clsItem> item;
    ASSERT_TRUE(bg::KeyedItemGet("excel ranges", refs, item));
    EXPECT_EQ(item->Name(), "Excel Ranges");
    EXPECT_EQ(vb::CStr(item->Value()), "Excel");
}

// ---- the host's object names -------------------------------------------------------

TEST_F(ListsTest, ExcelNamesOfTheProjectsWorkbook) {
    struct Case {
        std::string projectFile;  // "" for a project never saved
        std::string workbookFile;
        std::string documentName;  // in the editor's caption
        bool listed;
    };
    const Case cases[] = {
        {"C:\\Data\\Book1.xls", "C:\\Data\\Book1.xls", "", true},
        {"C:\\Data\\Book2.xls", "C:\\Data\\Book1.xls", "Book1.xls", false},
        {"", "", "Book1.xls", true},  // unsaved, named in the caption
        {"", "", "Other.xls", false},
    };
    auto t = qvtest::TestVbe().hostedIn("Excel").withDocumentModule("ThisWorkbook", "");
    auto excel = std::make_shared<office::Application>(office::OfficeHost::Excel);
    g().gVBE = t.vbe();
    g().HostExcelApp = excel;
    for (const auto& c : cases) {
        t.savedAs(c.projectFile);
        t.vbe()->setDocumentName(c.documentName);
        auto book = excel->openWorkbook("Book1.xls", c.workbookFile);
        book->Names()->Add("Total", "=Sheet1!$A$1");
        book->Names()->Add("Rates", "=Sheet1!$B$1:$B$9");

        std::shared_ptr<TextList> names;
        bg::GetExcelNames(names);
        const std::vector<std::string> expected = {"Range(\"Total\")", "Range(\"Rates\")"};
        if (c.listed) {
            ASSERT_TRUE(names) << c.projectFile;
            EXPECT_EQ(std::vector<std::string>(names->begin(), names->end()), expected);
            // A second call adds nothing twice.
            bg::GetExcelNames(names);
            EXPECT_EQ(names->Count(), 2);
        } else {
            EXPECT_FALSE(names) << c.projectFile << " " << c.documentName;
        }
    }
    g().HostExcelApp.reset();
    std::shared_ptr<TextList> none;
    bg::GetExcelNames(none);
    EXPECT_FALSE(none);
    expectNoReport();
}

TEST_F(ListsTest, AccessControlsOfAFormOrReport) {
    auto t = qvtest::TestVbe()
                 .hostedIn("Access")
                 .withStdModule("Module1", "")
                 .withDocumentModule("Report_Sales", "")
                 .withDocumentModule("Form_Order_Details", "")
                 .withDocumentModule("Form_Orders", "Option Explicit|");
    auto access = std::make_shared<office::Application>(office::OfficeHost::Access);
    auto project = access->CurrentProject();
    project->AllForms()->add("Orders", {"txtID", "cboCustomer"});
    project->AllForms()->add("Order_Details", {"txtQuantity"});
    project->AllReports()->add("Sales", {"lblTitle"});
    project->AllReports()->load("Sales");
    project->AllForms()->load("Order_Details");
    g().gVBE = t.vbe();
    g().HostAccessApp = access;

    struct Case {
        std::string component;
        std::vector<std::string> listed;
    };
    const Case open[] = {
        {"Report_Sales", {"Me.lblTitle"}},
        // The form's name is all that follows "Form_", underscores and all.
        {"Form_Order_Details", {"Me.txtQuantity"}},
        {"Module1", {}},
        {"form_Orders", {}},  // the kind is matched with letter case
    };
    for (const auto& c : open) {
        TextList list;
        bg::GetAccessControls(list, c.component);
        EXPECT_EQ(std::vector<std::string>(list.begin(), list.end()), c.listed) << c.component;
    }
    expectNoReport();

    // A closed form that does not load within the second adds nothing.
    const int64_t before = machine.clockMs();
    TextList list;
    bg::GetAccessControls(list, "Form_Orders");
    EXPECT_EQ(list.Count(), 0);
    EXPECT_GT(machine.clockMs() - before, 1000);
    EXPECT_LT(machine.clockMs() - before, 1100);
    expectNoReport();

    // Access opens the form once its module is edited: the keystrokes do that.
    t.module("Form_Orders")->changed().connect([&](const auto&) { access->documentModuleEdited("Form_Orders"); });
    bg::GetAccessControls(list, "Form_Orders");
    EXPECT_EQ(std::vector<std::string>(list.begin(), list.end()),
              (std::vector<std::string>{"Me.txtID", "Me.cboCustomer"}));
    EXPECT_EQ(t.code("Form_Orders"), "Option Explicit");
    // Listed already: nothing twice.
    bg::GetAccessControls(list, "Form_Orders");
    EXPECT_EQ(list.Count(), 2);
    expectNoReport();
}

}  // namespace
