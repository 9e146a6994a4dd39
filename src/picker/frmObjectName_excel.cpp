// frmObjectName's Excel tree: the open workbooks with their sheets, chart
// sheets and collections, then the application's add-ins, recent files and
// command bars. Everything below a workbook is read through the Excel
// enumerator by member name.

#include <string>
#include <utility>
#include <vector>

#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Object.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/picker/frmObjectName.h"

namespace quorvix {

namespace {

using picker::source;

constexpr long xlWorksheet = -4167;

}  // namespace

long frmObjectName::enumCount(const std::string& member, const vb::ObjectPtr& object) const {
    return vb::CLng(enumerate(member, object));
}

ui::Node& frmObjectName::addChild(ui::Node& parent, const std::string& key, const std::string& text) {
    return tvObjects.Nodes().Add(parent, ui::tvwChild, key, text);
}

ui::Node& frmObjectName::addFreeChild(ui::Node& parent, const std::string& key, const std::string& text) {
    // A sheet's key is built from its name, and so is the key of its
    // collections: the "Names" of sheet "Data" and a sheet named "Data_Names"
    // come to the same key. The later node takes the key with the delimiter
    // added (again while that is taken), so that both are listed.
    std::string free = key;
    while (tvObjects.Nodes().find(free)) free += KeyDelimiter;
    return addChild(parent, free, text);
}

void frmObjectName::GetExcelTree() {
    vb::trapReport(source("GetExcelTree"), basErrHandler::reporter(), [&] {
        mWorkbooks = {};
        mWorksheets = {};
        mCharts = {};
        tvObjects.Nodes().Clear();
        ui::Node& books = tvObjects.Nodes().Add({}, {}, "Workbooks", "Workbooks");
        GetWorkbooks(books);
        FormatCollectionNode(books);
        books.Tag(vb::Variant(static_cast<long>(nkWorkbooks)));
        const auto app = basGlobal::globals().HostExcelApp;
        for (auto [name, kind] : {std::pair{"AddIns", nkAddIns}, std::pair{"RecentFiles", nkRecentFiles},
                                  std::pair{"CommandBars", nkCommandBars}}) {
            ui::Node& node = tvObjects.Nodes().Add({}, {}, name, name);
            FormatCollectionNode(node);
            node.Tag(vb::Variant(static_cast<long>(kind)));
        }
        const auto workbooks = vb::CallByName(app, "Workbooks", vb::VbGet).object();
        if (vb::CLng(vb::CallByName(workbooks, "Count", vb::VbGet)) > 0) {
            const auto active = vb::CallByName(app, "ActiveWorkbook", vb::VbGet).object();
            ui::Node& node = tvObjects.Nodes().Item(vb::CStr(enumerate("WorkbookFullname", active)));
            tvObjects.SelectedItem(&node);
            node.EnsureVisible();
            node.Expanded(true);
            tvObjects_NodeClick(&node);
        }
    });
}

void frmObjectName::GetWorkbooks(ui::Node& booksNode) {
    vb::trapReport(source("GetWorkbooks"), basErrHandler::reporter(), [&] {
        const auto workbooks = vb::CallByName(basGlobal::globals().HostExcelApp, "Workbooks", vb::VbGet).object();
        const long count = vb::CLng(vb::CallByName(workbooks, "Count", vb::VbGet));
        for (long i = 1; i <= count; ++i) {
            const auto book = vb::CallByName(workbooks, "Item", vb::VbGet, {vb::Variant(i)}).object();
            const std::string name = vb::CStr(enumerate("Objectname", book));
            const std::string fullName = vb::CStr(enumerate("ObjectFullName", book));
            ui::Node& node = addChild(booksNode, fullName, name);
            GetWorkbookObjects(book, node);
            node.Bold(true);
            node.Tag(vb::Variant(static_cast<long>(nkWorkbook)));
            mWorkbooks.Add(book, fullName);
        }
    });
}

void frmObjectName::GetWorkbookObjects(const vb::ObjectPtr& book, ui::Node& bookNode) {
    static const std::vector<CountedNode> rows = {
        {"WorksheetsCount", "Worksheets", nkWorksheets},
        {"ChartsCount", "Charts", nkCharts},
        {"NamesCount", "Names", nkWorkbookNames},
        {"StylesCount", "Styles", nkStyles},
        {"BuiltinDocumentPropertiesCount", "BuiltinDocumentProperties", nkBuiltInDocumentProperties},
        {"CustomDocumentPropertiesCount", "CustomDocumentProperties", nkCustomDocumentProperties},
        {"CustomViewsCount", "CustomViews", nkCustomViews},
    };
    vb::trapReport(source("GetWorkbookObjects"), basErrHandler::reporter(), [&] {
        for (const auto& row : rows) {
            if (enumCount(row.count, book) <= 0) continue;
            ui::Node& node = addChild(bookNode, bookNode.Key() + KeyDelimiter + row.text, row.text);
            if (row.kind == nkWorksheets) GetWorksheets(book, node);
            // Chart sheets and their collections have no trap of their own: a
            // failure there ends this workbook's collection nodes here.
            if (row.kind == nkCharts) GetCharts(book, node);
            FormatCollectionNode(node);
            node.Tag(vb::Variant(row.kind));
        }
    });
}

void frmObjectName::GetWorksheets(const vb::ObjectPtr& book, ui::Node& sheetsNode) {
    vb::trapReport(source("GetWorksheets"), basErrHandler::reporter(), [&] {
        const auto sheets = enumerate("WorkbookWorksheets", book).object();
        const long count = vb::CLng(vb::CallByName(sheets, "Count", vb::VbGet));
        for (long i = 1; i <= count; ++i) {
            const auto sheet = vb::CallByName(sheets, "Item", vb::VbGet, {vb::Variant(i)}).object();
            if (enumCount("WorksheetType", sheet) != xlWorksheet) continue;
            const std::string name = vb::CStr(enumerate("Objectname", sheet));
            ui::Node& node = addFreeChild(sheetsNode, sheetsNode.Key() + KeyDelimiter + name, name);
            GetWorksheetObjects(sheet, node);
            node.Tag(vb::Variant(static_cast<long>(nkWorksheet)));
            mWorksheets.Add(sheet, node.Key());
        }
    });
}

void frmObjectName::GetWorksheetObjects(const vb::ObjectPtr& sheet, ui::Node& sheetNode) {
    static const std::vector<CountedNode> rows = {
        {"WorksheetNamesCount", "Names", nkWorksheetNames},
        {"WorksheetShapesCount", "Shapes", nkShapes},
        {"WorksheetChartObjectsCount", "ChartObjects", nkChartObjects},
        {"WorksheetQueryTablesCount", "QueryTables", nkQueryTables},
        {"WorksheetHyperlinksCount", "Hyperlinks", nkHyperlinks},
        {"WorksheetSmartTagsCount", "SmartTags", nkSmartTags},
    };
    addCountedNodes(sheet, sheetNode, rows);
}

void frmObjectName::GetCharts(const vb::ObjectPtr& book, ui::Node& chartsNode) {
    const auto charts = enumerate("WorkbookCharts", book).object();
    const long count = vb::CLng(vb::CallByName(charts, "Count", vb::VbGet));
    for (long i = 1; i <= count; ++i) {
        const auto chart = vb::CallByName(charts, "Item", vb::VbGet, {vb::Variant(i)}).object();
        const std::string name = vb::CStr(enumerate("Objectname", chart));
        ui::Node& node = addFreeChild(chartsNode, chartsNode.Key() + KeyDelimiter + name, name);
        GetChartObjects(chart, node);
        node.Tag(vb::Variant(static_cast<long>(nkChart)));
        mCharts.Add(chart, node.Key());
    }
}

void frmObjectName::GetChartObjects(const vb::ObjectPtr& chart, ui::Node& chartNode) {
    static const std::vector<CountedNode> rows = {
        {"ChartShapesCount", "Shapes", nkShapes},
        {"ChartHyperlinksCount", "Hyperlinks", nkHyperlinks},
    };
    addCountedNodes(chart, chartNode, rows);
}

void frmObjectName::addCountedNodes(const vb::ObjectPtr& object, ui::Node& parent,
                                    const std::vector<CountedNode>& rows) {
    for (const auto& row : rows) {
        if (enumCount(row.count, object) <= 0) continue;
        ui::Node& node = addFreeChild(parent, parent.Key() + KeyDelimiter + row.text, row.text);
        FormatCollectionNode(node);
        node.Tag(vb::Variant(row.kind));
    }
}

void frmObjectName::addOwnItem(const std::string& text, const std::string& toolTip) {
    lvNames.ListItems().Add({}, "key:" + text, text).ToolTipText(toolTip);
}

namespace {

// A filler's own item: a text already listed is skipped, any other failure
// goes to the filler's trap.
template <class F>
void ownItem(F&& add) {
    try {
        add();
    } catch (const vb::Error& e) {
        if (e.Number() != 35602) throw;
    }
}

}  // namespace

void frmObjectName::ListWorkbookObjectsNames(const vb::ObjectPtr& book) {
    static const std::pair<const char*, const char*> members[] = {
        {"WorkbookWorksheets", "Worksheet"},
        {"WorkbookCharts", "Chart"},
        {"WorkbookNames", "Name"},
        {"WorkbookStyles", "Style"},
        {"WorkbookBuiltinDocumentProperties", "BuiltinDocumentProperty"},
        {"WorkbookCustomDocumentProperties", "CustomDocumentProperty"},
        {"WorkbookCustomViews", "CustomView"},
    };
    vb::trapReport(source("ListWorkbookObjectsNames"), basErrHandler::reporter(), [&] {
        lvNames.ListItems().Clear();
        const std::string fullName = vb::CStr(enumerate("WorkbookFullname", book));
        ownItem([&] { addOwnItem(fullName, "FullName: " + fullName); });
        const std::string codeName = vb::CStr(enumerate("WorkbookCodeName", book));
        ownItem([&] { addOwnItem(codeName, "CodeName: " + codeName); });
        for (const auto& [member, typeName] : members) ListObjects(enumerate(member, book), typeName, false, maskName);
    });
}

void frmObjectName::ListWorksheetObjectsNames(const vb::ObjectPtr& sheet) {
    static const std::pair<const char*, const char*> members[] = {
        {"WorksheetNames", "Worksheet-specific Named Range"},
        {"WorksheetShapes", "Shape"},
        {"WorksheetHyperlinks", "Hyperlink"},
        {"WorksheetChartObjects", "ChartObject"},
        {"WorksheetQueryTables", "QueryTable"},
        {"WorksheetCustomProperties", "CustomProperty"},
        {"WorksheetSmartTags", "SmartTag"},
    };
    vb::trapSilent([&] {
        lvNames.ListItems().Clear();
        const std::string codeName = vb::CStr(enumerate("WorksheetCodeName", sheet));
        ownItem([&] { addOwnItem(codeName, "CodeName: " + codeName); });
        for (const auto& [member, typeName] : members) ListObjects(enumerate(member, sheet), typeName, false, maskName);
    });
}

void frmObjectName::ListChartObjectsNames(const vb::ObjectPtr& chart) {
    vb::trapSilent([&] {
        lvNames.ListItems().Clear();
        const std::string codeName = vb::CStr(enumerate("ChartCodeName", chart));
        ownItem([&] { addOwnItem(codeName, "CodeName: " + codeName); });
        ListObjects(enumerate("ChartShapes", chart), "Shape", false, maskName);
        ListObjects(enumerate("ChartHyperlinks", chart), "Hyperlink", false, maskName);
    });
}

}  // namespace quorvix
