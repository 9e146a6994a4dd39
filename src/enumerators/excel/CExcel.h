#pragma once
// CExcel: the Excel enumerator's one creatable class ("Tabrimel.CExcel"). The
// object-name picker creates it by ProgID when its host is Excel and calls its
// members by name (any letter case, as IDispatch matches names): the names,
// full names and code names of workbooks and sheets, the name of any member
// of their collections, how many items each collection holds, a sheet's type,
// and the collections themselves. It keeps no state.
//
// Reads go through Excel's typed classes (office::Workbook, Sheet,
// ExcelItem, ExcelName) and by member name for smart tags, a worksheet's
// custom properties, the names of document properties and objects of
// classes not named here. An argument declared as one of Excel's classes
// refuses any other object with 13 before the member runs. Unlike its Word
// twin, only the members for smart tags, custom properties and document
// properties trap errors (giving "", 0 or Nothing); every other member hands
// the host's error to the caller unchanged.

#include <string>

#include "platform/vb/Object.h"
#include "platform/vb/Variant.h"

namespace quorvix {

class CExcel : public vb::Object {
public:
    CExcel();
    std::string TypeName() const override { return "CExcel"; }

    // Hand their argument back, typed (13 for another class).
    vb::Variant Worksheet(const vb::Variant& vobj) const;
    vb::Variant Workbook(const vb::Variant& vobj) const;
    vb::Variant Chart(const vb::Variant& vobj) const;

    // By the object's TypeName: the member below for its class, else "Name"
    // (ObjectFullName: "FullName") by name. No second try.
    std::string ObjectName(const vb::Variant& vobj) const;
    std::string ObjectFullName(const vb::Variant& vobj) const;

    std::string WorkbookName(const vb::Variant& vobjBook) const;
    std::string WorkbookFullName(const vb::Variant& vobjBook) const;
    std::string WorkbookCodeName(const vb::Variant& vobjBook) const;
    std::string WorksheetName(const vb::Variant& vobjSheet) const;
    std::string WorksheetCodeName(const vb::Variant& vobjSheet) const;
    std::string ChartName(const vb::Variant& vobjSheet) const;
    std::string ChartCodeName(const vb::Variant& vobjSheet) const;
    std::string ShapeName(const vb::Variant& vobj) const;
    std::string ChartObjectName(const vb::Variant& vobj) const;
    std::string HyperlinkName(const vb::Variant& vobj) const;
    std::string NameName(const vb::Variant& vobj) const;
    std::string QueryTableName(const vb::Variant& vobj) const;
    std::string SmartTagName(const vb::Variant& vobj) const;        // trapped: ""
    std::string CustomPropertyName(const vb::Variant& vobj) const;  // trapped: ""
    std::string StyleName(const vb::Variant& vobj) const;
    std::string CustomDocumentPropertyName(const vb::Variant& vobj) const;   // trapped: ""
    std::string BuiltinDocumentPropertyName(const vb::Variant& vobj) const;  // trapped: ""
    std::string CustomViewName(const vb::Variant& vobj) const;

    long WorksheetsCount(const vb::Variant& vobjBook) const;
    long ChartsCount(const vb::Variant& vobjBook) const;
    long NamesCount(const vb::Variant& vobjBook) const;
    long StylesCount(const vb::Variant& vobjBook) const;
    long BuiltinDocumentPropertiesCount(const vb::Variant& vobjBook) const;
    long CustomDocumentPropertiesCount(const vb::Variant& vobjBook) const;
    long CustomViewsCount(const vb::Variant& vobjBook) const;
    long WorksheetNamesCount(const vb::Variant& vobjSheet) const;
    long WorksheetShapesCount(const vb::Variant& vobjSheet) const;
    long WorksheetChartObjectsCount(const vb::Variant& vobjSheet) const;
    long WorksheetQueryTablesCount(const vb::Variant& vobjSheet) const;
    long WorksheetHyperlinksCount(const vb::Variant& vobjSheet) const;
    long WorksheetCustomPropertiesCount(const vb::Variant& vobjSheet) const;  // trapped: 0
    long WorksheetSmartTagsCount(const vb::Variant& vobjSheet) const;         // trapped: 0
    long ChartShapesCount(const vb::Variant& vobjSheet) const;
    long ChartHyperlinksCount(const vb::Variant& vobjSheet) const;
    // Excel's sheet-type number, as the host gives it.
    long WorksheetType(const vb::Variant& vobjSheet) const;

    vb::Variant WorksheetNames(const vb::Variant& vobjSheet) const;
    vb::Variant WorksheetShapes(const vb::Variant& vobjSheet) const;
    vb::Variant WorksheetHyperlinks(const vb::Variant& vobjSheet) const;
    vb::Variant WorksheetChartObjects(const vb::Variant& vobjSheet) const;
    vb::Variant WorksheetQueryTables(const vb::Variant& vobjSheet) const;
    vb::Variant WorksheetCustomProperties(const vb::Variant& vobjSheet) const;  // trapped: Nothing
    vb::Variant WorksheetSmartTags(const vb::Variant& vobjSheet) const;         // trapped: Nothing
    vb::Variant ChartShapes(const vb::Variant& vobjSheet) const;
    vb::Variant ChartHyperlinks(const vb::Variant& vobjSheet) const;
    vb::Variant WorkbookWorksheets(const vb::Variant& vobj) const;
    vb::Variant WorkbookCharts(const vb::Variant& vobj) const;
    vb::Variant WorkbookNames(const vb::Variant& vobj) const;
    vb::Variant WorkbookStyles(const vb::Variant& vobj) const;
    vb::Variant WorkbookCustomViews(const vb::Variant& vobj) const;
    vb::Variant WorkbookBuiltinDocumentProperties(const vb::Variant& vobj) const;  // trapped: Nothing
    vb::Variant WorkbookCustomDocumentProperties(const vb::Variant& vobj) const;   // trapped: Nothing
};

}  // namespace quorvix
