#pragma once
// Excel's object model as far as the add-in reads it: workbooks with their
// sheets, chart sheets, defined names, styles, custom views and document
// properties; per sheet its names, shapes, chart objects, query tables,
// hyperlinks, custom properties, tables (ListObjects) and comments. The
// workbooks come from their Open XML files (ExcelReader.cpp); nothing here
// writes to a user's file.
//
// Every object answers late-bound calls (CallByName) with the members the
// add-in calls by name: "Name", "FullName", "CodeName", "Count", "Item" ...
// Collections are 1-based and take an index or a name (without regard to
// case). A missing item raises what Excel raises for that collection: 9
// (Subscript out of range) for most, 1004 for Names, -2147024809 (the item
// with that name was not found) for Shapes, 5 for document properties.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/vb/Object.h"
#include "platform/vb/Variant.h"

namespace office {

class OpcPackage;

// What a missing item of a collection raises.
constexpr long kExcelNoItem = 9;
constexpr long kExcelNoName = 1004;
constexpr long kExcelNoShape = -2147024809;
constexpr long kNoDocumentProperty = 5;

// Excel's sheet type numbers (XlSheetType), as Worksheet.Type gives them.
constexpr long xlWorksheet = -4167;
constexpr long xlChart = -4109;
constexpr long xlExcel4MacroSheet = 3;
constexpr long xlExcel4IntlMacroSheet = 4;
constexpr long xlDialogSheet = -4116;

// The text of the error a missing item raises.
std::string missingText(long number);

// An item that is a name and a few read-only properties: Shape, ChartObject,
// Hyperlink, QueryTable, Style, CustomView, CustomProperty, ListObject,
// Comment, SmartTag, AddIn, RecentFile. Each property is a late-bound Get.
class ExcelItem : public vb::Object {
public:
    ExcelItem(std::string typeName, std::string name, std::vector<std::pair<std::string, vb::Variant>> props = {});
    std::string TypeName() const override { return m_typeName; }
    const std::string& Name() const { return m_name; }
    // A property given at construction; Empty when the item has none.
    vb::Variant property(const std::string& name) const;

private:
    std::string m_typeName, m_name;
    std::vector<std::pair<std::string, vb::Variant>> m_props;
};

// A 1-based collection of items with Count and Item(index or name).
template <class T>
class ExcelCollection : public vb::Object {
public:
    ExcelCollection(std::string typeName, long missingError)
        : m_typeName(std::move(typeName)), m_missing(missingError) {
        // Each sheet has nine collections, most of them never called by name.
        RegisterMembersLater([this] {
            RegisterMember(
                "Count", vb::CallType::Get, [this](std::vector<vb::Variant>&) { return vb::Variant(Count()); }, 0, 0);
            RegisterMember(
                "Item", vb::CallType::Get,
                [this](std::vector<vb::Variant>& args) { return vb::Variant(itemOf(args[0])); }, 1, 1);
        });
    }
    std::string TypeName() const override { return m_typeName; }
    long Count() const { return static_cast<long>(m_items.size()); }
    std::shared_ptr<T> Item(long index) const {
        if (index < 1 || index > Count()) throw missing();
        return m_items[static_cast<std::size_t>(index - 1)];
    }
    std::shared_ptr<T> Item(const std::string& name) const {
        for (const auto& item : m_items)
            if (sameName(item->Name(), name)) return item;
        throw missing();
    }
    // An index (a number) or a name (text), as VB passes Item's argument.
    std::shared_ptr<T> itemOf(const vb::Variant& key) const {
        if (key.isString()) return Item(key.str());
        return Item(static_cast<long>(vb::CLng(key)));
    }
    const std::vector<std::shared_ptr<T>>& items() const { return m_items; }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    // ---- ours: filled by the reader ---------------------------------------
    void add(std::shared_ptr<T> item) { m_items.push_back(std::move(item)); }

private:
    static bool sameName(const std::string& a, const std::string& b) { return vb::textEquals(a, b); }
    vb::Error missing() const { return vb::Error(m_missing, missingText(m_missing)); }
    std::string m_typeName;
    long m_missing;
    std::vector<std::shared_ptr<T>> m_items;
};

using ExcelItems = ExcelCollection<ExcelItem>;

class ExcelName : public vb::Object {
public:
    ExcelName(std::string name, std::string refersTo, bool visible = true);
    std::string TypeName() const override { return "Name"; }
    const std::string& Name() const { return m_name; }
    const std::string& RefersTo() const { return m_refersTo; }
    bool Visible() const { return m_visible; }

private:
    std::string m_name, m_refersTo;
    bool m_visible;
};

class ExcelNames : public vb::Object {
public:
    ExcelNames();
    std::string TypeName() const override { return "Names"; }
    long Count() const { return static_cast<long>(m_items.size()); }
    // 1-based; 1004 outside the list.
    std::shared_ptr<ExcelName> Item(long index) const;
    // By name, any letter case; 1004 when there is none.
    std::shared_ptr<ExcelName> Item(const std::string& name) const;
    // A name already there (any letter case) gets the new reference.
    std::shared_ptr<ExcelName> Add(const std::string& name, const std::string& refersTo);
    const std::vector<std::shared_ptr<ExcelName>>& items() const { return m_items; }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    // ---- ours ------------------------------------------------------------
    void add(std::shared_ptr<ExcelName> name) { m_items.push_back(std::move(name)); }

private:
    std::vector<std::shared_ptr<ExcelName>> m_items;
};

// A built-in or custom document property. Reading the Value of a built-in
// property the document does not set raises -2147467259, as Office does.
class ExcelDocumentProperty : public vb::Object {
public:
    ExcelDocumentProperty(std::string name, std::optional<std::string> value, std::string type);
    std::string TypeName() const override { return "DocumentProperty"; }
    const std::string& Name() const { return m_name; }
    std::string Value() const;
    bool hasValue() const { return m_value.has_value(); }
    // The value's kind as the file writes it ("lpwstr", "i4", "bool" ...); "" for built-in ones.
    const std::string& type() const { return m_type; }

private:
    std::string m_name;
    std::optional<std::string> m_value;
    std::string m_type;
};

using ExcelDocumentProperties = ExcelCollection<ExcelDocumentProperty>;

// A worksheet (Type -4167, or 3 / 4 for an Excel 4 macro sheet), a chart
// sheet (TypeName "Chart", Type -4109) or an Excel 5 dialog sheet (TypeName
// "DialogSheet", kept as -4116). A chart or dialog sheet has only Name,
// CodeName, Shapes, Hyperlinks and Visible; asking it for the rest raises 438.
class Sheet : public vb::Object {
public:
    Sheet(std::string name, std::string codeName, long type);
    std::string TypeName() const override {
        return m_type == xlChart ? "Chart" : m_type == xlDialogSheet ? "DialogSheet" : "Worksheet";
    }
    const std::string& Name() const { return m_name; }
    const std::string& CodeName() const { return m_codeName; }
    long Type() const { return m_type; }
    // -1 visible, 0 hidden, 2 very hidden (XlSheetVisibility).
    long Visible() const { return m_visible; }
    const std::shared_ptr<ExcelNames>& Names() const;
    const std::shared_ptr<ExcelItems>& Shapes() const { return m_shapes; }
    const std::shared_ptr<ExcelItems>& ChartObjects() const;
    const std::shared_ptr<ExcelItems>& QueryTables() const;
    const std::shared_ptr<ExcelItems>& Hyperlinks() const { return m_hyperlinks; }
    const std::shared_ptr<ExcelItems>& CustomProperties() const;
    const std::shared_ptr<ExcelItems>& ListObjects() const;
    const std::shared_ptr<ExcelItems>& Comments() const;
    const std::shared_ptr<ExcelItems>& SmartTags() const;

    // ---- ours ------------------------------------------------------------
    void setVisible(long visible) { m_visible = visible; }
    // A worksheet or macro sheet: one with the worksheet's collections.
    bool isWorksheet() const { return m_type != xlChart && m_type != xlDialogSheet; }
    // The worksheet-only collections, named as Excel names them.
    std::vector<std::pair<std::string, std::shared_ptr<vb::Object>>> collections() const;

private:
    void bindMembers();
    void worksheetOnly() const;
    std::string m_name, m_codeName;
    long m_type;
    long m_visible = -1;
    std::shared_ptr<ExcelNames> m_names = std::make_shared<ExcelNames>();
    std::shared_ptr<ExcelItems> m_shapes = std::make_shared<ExcelItems>("Shapes", kExcelNoShape);
    std::shared_ptr<ExcelItems> m_chartObjects = std::make_shared<ExcelItems>("ChartObjects", kExcelNoItem);
    std::shared_ptr<ExcelItems> m_queryTables = std::make_shared<ExcelItems>("QueryTables", kExcelNoItem);
    std::shared_ptr<ExcelItems> m_hyperlinks = std::make_shared<ExcelItems>("Hyperlinks", kExcelNoItem);
    std::shared_ptr<ExcelItems> m_customProperties = std::make_shared<ExcelItems>("CustomProperties", kExcelNoItem);
    std::shared_ptr<ExcelItems> m_listObjects = std::make_shared<ExcelItems>("ListObjects", kExcelNoItem);
    std::shared_ptr<ExcelItems> m_comments = std::make_shared<ExcelItems>("Comments", kExcelNoItem);
    std::shared_ptr<ExcelItems> m_smartTags = std::make_shared<ExcelItems>("SmartTags", kExcelNoItem);
};

using Sheets = ExcelCollection<Sheet>;

class Workbook : public vb::Object {
public:
    // fullName: "" for a workbook never saved (FullName is then its Name).
    Workbook(std::string name, std::string fullName);
    std::string TypeName() const override { return "Workbook"; }
    const std::string& Name() const { return m_name; }
    std::string FullName() const { return m_fullName.empty() ? m_name : m_fullName; }
    const std::string& CodeName() const { return m_codeName; }
    const std::shared_ptr<ExcelNames>& Names() const { return m_names; }
    const std::shared_ptr<office::Sheets>& Worksheets() const { return m_worksheets; }
    const std::shared_ptr<office::Sheets>& Charts() const { return m_charts; }
    // Every sheet in the workbook's order: worksheets, chart sheets, macro and dialog sheets.
    const std::shared_ptr<office::Sheets>& Sheets() const { return m_sheets; }
    // The Excel 5 dialog sheets (a file seldom has any).
    const std::shared_ptr<office::Sheets>& DialogSheets() const { return m_dialogSheets; }
    const std::shared_ptr<ExcelItems>& Styles() const { return m_styles; }
    const std::shared_ptr<ExcelItems>& CustomViews() const { return m_customViews; }
    const std::shared_ptr<ExcelDocumentProperties>& BuiltinDocumentProperties() const { return m_builtIn; }
    const std::shared_ptr<ExcelDocumentProperties>& CustomDocumentProperties() const { return m_custom; }

    // ---- ours ------------------------------------------------------------
    void setCodeName(std::string codeName) { m_codeName = std::move(codeName); }
    // A workbook whose window is hidden (an add-in's, Personal.xls) is open
    // but never the active one.
    bool hidden() const { return m_hidden; }
    void setHidden(bool hidden) { m_hidden = hidden; }
    // Every sheet of the workbook's list in its order (Sheets, and sheets of
    // a kind Excel does not know).
    std::vector<std::shared_ptr<Sheet>>& sheetOrder() { return m_sheetOrder; }
    const std::vector<std::shared_ptr<Sheet>>& sheetOrder() const { return m_sheetOrder; }

private:
    std::string m_name, m_fullName, m_codeName;
    bool m_hidden = false;
    std::shared_ptr<ExcelNames> m_names = std::make_shared<ExcelNames>();
    std::shared_ptr<office::Sheets> m_worksheets = std::make_shared<office::Sheets>("Sheets", kExcelNoItem);
    std::shared_ptr<office::Sheets> m_charts = std::make_shared<office::Sheets>("Sheets", kExcelNoItem);
    std::shared_ptr<office::Sheets> m_sheets = std::make_shared<office::Sheets>("Sheets", kExcelNoItem);
    std::shared_ptr<office::Sheets> m_dialogSheets = std::make_shared<office::Sheets>("Sheets", kExcelNoItem);
    std::shared_ptr<ExcelItems> m_styles = std::make_shared<ExcelItems>("Styles", kExcelNoItem);
    std::shared_ptr<ExcelItems> m_customViews = std::make_shared<ExcelItems>("CustomViews", kExcelNoItem);
    std::shared_ptr<ExcelDocumentProperties> m_builtIn =
        std::make_shared<ExcelDocumentProperties>("DocumentProperties", kNoDocumentProperty);
    std::shared_ptr<ExcelDocumentProperties> m_custom =
        std::make_shared<ExcelDocumentProperties>("DocumentProperties", kNoDocumentProperty);
    std::vector<std::shared_ptr<Sheet>> m_sheetOrder;
};

using Workbooks = ExcelCollection<Workbook>;

// Reads a workbook from its Open XML package (.xlsx, .xlsm, .xltx, .xltm, .xlam)
// at nativePath; fullName is its Windows path, which gives Name and
// FullName. A file that cannot be read raises 1004 naming the file.
std::shared_ptr<Workbook> readWorkbook(const std::string& nativePath, const std::string& fullName);
// The same over the package's bytes.
std::shared_ptr<Workbook> readWorkbookBytes(std::string bytes, const std::string& fullName);
// The same over a package already open; what is wrong with it raises
// PackageError (readWorkbook turns that into 1004). Each part it needs is
// read once.
std::shared_ptr<Workbook> readWorkbookPackage(const OpcPackage& package, const std::string& fullName);

// Excel's add-ins and recent files of the session, from the registry keys
// Excel keeps them in (HKCU\Software\Microsoft\Office\<version>\Excel):
// "Options" OPEN, OPEN1 ... name the installed add-ins, "Add-in Manager"'s
// value names the listed but not installed ones; "Recent Files" File1 ...
std::shared_ptr<ExcelItems> readExcelAddIns(const std::string& version);
std::shared_ptr<ExcelItems> readExcelRecentFiles(const std::string& version);

}  // namespace office
