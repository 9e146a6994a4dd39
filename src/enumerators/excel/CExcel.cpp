#include "src/enumerators/excel/CExcel.h"

#include <functional>
#include <memory>
#include <utility>

#include "platform/office/ExcelObjects.h"
#include "platform/vb/Error.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Nothing.h"

namespace quorvix {

namespace {

using office::ExcelItem;
using office::ExcelName;
using office::Sheet;

// What a typed variable holding Nothing gives when a member is read from it.
using vb::notNothing;

// The typed arguments: 13 for an object of another class, before the
// member's own code (and so before any trap) runs.
std::shared_ptr<office::Workbook> bookArgument(const vb::Variant& v) {
    return vb::argumentAs<office::Workbook>(v);
}
std::shared_ptr<Sheet> worksheetArgument(const vb::Variant& v) {
    return vb::argumentAs<Sheet>(v, "Worksheet");
}
std::shared_ptr<Sheet> chartArgument(const vb::Variant& v) {
    return vb::argumentAs<Sheet>(v, "Chart");
}
std::shared_ptr<ExcelItem> itemArgument(const vb::Variant& v, const char* typeName) {
    return vb::argumentAs<ExcelItem>(v, typeName);
}
vb::Variant byName(const vb::ObjectPtr& obj, const char* member) {
    return vb::CallByName(obj, member, vb::VbGet);
}
long countByName(const vb::Variant& collection) {
    return vb::CLng(byName(collection.object(), "Count"));
}

// A trapped member (On Error GoTo its end): on any error it leaves with
// what it holds, which is the empty value of its result ("", 0, Nothing),
// since only the failing read would have set it.
template <class R>
R trapped(const std::function<R()>& read, R empty = R{}) {
    R result = std::move(empty);
    vb::trapSilent([&] { result = read(); });
    return result;
}
vb::Variant trappedObject(const std::function<vb::Variant()>& read) {
    return trapped<vb::Variant>(read, vb::Variant(nullptr));
}

}  // namespace

CExcel::CExcel() {
    // Every member is callable by name with its one argument.
    auto reg = [this](const char* name, auto fn) {
        RegisterMember(
            name, vb::CallType::Method,
            [this, fn](std::vector<vb::Variant>& a) { return vb::Variant((this->*fn)(a[0])); }, 1, 1);
    };
    reg("Worksheet", &CExcel::Worksheet);
    reg("Workbook", &CExcel::Workbook);
    reg("Chart", &CExcel::Chart);
    reg("ObjectName", &CExcel::ObjectName);
    reg("ObjectFullName", &CExcel::ObjectFullName);
    reg("WorkbookName", &CExcel::WorkbookName);
    reg("WorkbookFullName", &CExcel::WorkbookFullName);
    reg("WorkbookCodeName", &CExcel::WorkbookCodeName);
    reg("WorksheetName", &CExcel::WorksheetName);
    reg("WorksheetCodeName", &CExcel::WorksheetCodeName);
    reg("ChartName", &CExcel::ChartName);
    reg("ChartCodeName", &CExcel::ChartCodeName);
    reg("ShapeName", &CExcel::ShapeName);
    reg("ChartObjectName", &CExcel::ChartObjectName);
    reg("HyperlinkName", &CExcel::HyperlinkName);
    reg("NameName", &CExcel::NameName);
    reg("QueryTableName", &CExcel::QueryTableName);
    reg("SmartTagName", &CExcel::SmartTagName);
    reg("CustomPropertyName", &CExcel::CustomPropertyName);
    reg("StyleName", &CExcel::StyleName);
    reg("CustomDocumentPropertyName", &CExcel::CustomDocumentPropertyName);
    reg("BuiltinDocumentPropertyName", &CExcel::BuiltinDocumentPropertyName);
    reg("CustomViewName", &CExcel::CustomViewName);
    reg("WorksheetsCount", &CExcel::WorksheetsCount);
    reg("ChartsCount", &CExcel::ChartsCount);
    reg("NamesCount", &CExcel::NamesCount);
    reg("StylesCount", &CExcel::StylesCount);
    reg("BuiltinDocumentPropertiesCount", &CExcel::BuiltinDocumentPropertiesCount);
    reg("CustomDocumentPropertiesCount", &CExcel::CustomDocumentPropertiesCount);
    reg("CustomViewsCount", &CExcel::CustomViewsCount);
    reg("WorksheetNamesCount", &CExcel::WorksheetNamesCount);
    reg("WorksheetShapesCount", &CExcel::WorksheetShapesCount);
    reg("WorksheetChartObjectsCount", &CExcel::WorksheetChartObjectsCount);
    reg("WorksheetQueryTablesCount", &CExcel::WorksheetQueryTablesCount);
    reg("WorksheetHyperlinksCount", &CExcel::WorksheetHyperlinksCount);
    reg("WorksheetCustomPropertiesCount", &CExcel::WorksheetCustomPropertiesCount);
    reg("WorksheetSmartTagsCount", &CExcel::WorksheetSmartTagsCount);
    reg("ChartShapesCount", &CExcel::ChartShapesCount);
    reg("ChartHyperlinksCount", &CExcel::ChartHyperlinksCount);
    reg("WorksheetType", &CExcel::WorksheetType);
    reg("WorksheetNames", &CExcel::WorksheetNames);
    reg("WorksheetShapes", &CExcel::WorksheetShapes);
    reg("WorksheetHyperlinks", &CExcel::WorksheetHyperlinks);
    reg("WorksheetChartObjects", &CExcel::WorksheetChartObjects);
    reg("WorksheetQueryTables", &CExcel::WorksheetQueryTables);
    reg("WorksheetCustomProperties", &CExcel::WorksheetCustomProperties);
    reg("WorksheetSmartTags", &CExcel::WorksheetSmartTags);
    reg("ChartShapes", &CExcel::ChartShapes);
    reg("ChartHyperlinks", &CExcel::ChartHyperlinks);
    reg("WorkbookWorksheets", &CExcel::WorkbookWorksheets);
    reg("WorkbookCharts", &CExcel::WorkbookCharts);
    reg("WorkbookNames", &CExcel::WorkbookNames);
    reg("WorkbookStyles", &CExcel::WorkbookStyles);
    reg("WorkbookCustomViews", &CExcel::WorkbookCustomViews);
    reg("WorkbookBuiltinDocumentProperties", &CExcel::WorkbookBuiltinDocumentProperties);
    reg("WorkbookCustomDocumentProperties", &CExcel::WorkbookCustomDocumentProperties);
}

vb::Variant CExcel::Worksheet(const vb::Variant& vobj) const {
    return worksheetArgument(vobj);
}
vb::Variant CExcel::Workbook(const vb::Variant& vobj) const {
    return bookArgument(vobj);
}
vb::Variant CExcel::Chart(const vb::Variant& vobj) const {
    return chartArgument(vobj);
}

// ---- names ---------------------------------------------------------------------------

std::string CExcel::ObjectName(const vb::Variant& vobj) const {
    const vb::ObjectPtr obj = vb::argumentAs<vb::Object>(vobj);
    const std::string typeName = obj ? obj->TypeName() : "Nothing";
    const vb::Variant v(obj);
    // The class's own member, with the object passed as that class: an
    // object that claims the class but is none raises 13 to the caller.
    if (typeName == "Workbook") return WorkbookName(v);
    if (typeName == "Worksheet") return WorksheetName(v);
    if (typeName == "Chart") return ChartName(v);
    if (typeName == "ChartObject") return ChartObjectName(v);
    if (typeName == "Shape") return ShapeName(v);
    if (typeName == "CustomProperty") return CustomPropertyName(v);
    if (typeName == "Name") return NameName(v);
    if (typeName == "QueryTable") return QueryTableName(v);
    if (typeName == "SmartTag") return SmartTagName(v);
    if (typeName == "Hyperlink") return HyperlinkName(v);
    if (typeName == "Style") return StyleName(v);
    if (typeName == "BuiltinDocumentProperty") return BuiltinDocumentPropertyName(v);
    if (typeName == "CustomDocumentProperty") return CustomDocumentPropertyName(v);
    if (typeName == "CustomView") return CustomViewName(v);
    return vb::CStr(byName(obj, "Name"));
}

std::string CExcel::ObjectFullName(const vb::Variant& vobj) const {
    const vb::ObjectPtr obj = vb::argumentAs<vb::Object>(vobj);
    if (obj && obj->TypeName() == "Workbook") return WorkbookFullName(vb::Variant(obj));
    return vb::CStr(byName(obj, "FullName"));
}

std::string CExcel::WorkbookName(const vb::Variant& vobjBook) const {
    return notNothing(bookArgument(vobjBook))->Name();
}
std::string CExcel::WorkbookFullName(const vb::Variant& vobjBook) const {
    return notNothing(bookArgument(vobjBook))->FullName();
}
std::string CExcel::WorkbookCodeName(const vb::Variant& vobjBook) const {
    return notNothing(bookArgument(vobjBook))->CodeName();
}
std::string CExcel::WorksheetName(const vb::Variant& vobjSheet) const {
    return notNothing(worksheetArgument(vobjSheet))->Name();
}
std::string CExcel::WorksheetCodeName(const vb::Variant& vobjSheet) const {
    return notNothing(worksheetArgument(vobjSheet))->CodeName();
}
std::string CExcel::ChartName(const vb::Variant& vobjSheet) const {
    return notNothing(chartArgument(vobjSheet))->Name();
}
std::string CExcel::ChartCodeName(const vb::Variant& vobjSheet) const {
    return notNothing(chartArgument(vobjSheet))->CodeName();
}
std::string CExcel::ShapeName(const vb::Variant& vobj) const {
    return notNothing(itemArgument(vobj, "Shape"))->Name();
}
std::string CExcel::ChartObjectName(const vb::Variant& vobj) const {
    return notNothing(itemArgument(vobj, "ChartObject"))->Name();
}
std::string CExcel::HyperlinkName(const vb::Variant& vobj) const {
    return notNothing(itemArgument(vobj, "Hyperlink"))->Name();
}
std::string CExcel::NameName(const vb::Variant& vobj) const {
    return notNothing(vb::argumentAs<ExcelName>(vobj))->Name();
}
std::string CExcel::QueryTableName(const vb::Variant& vobj) const {
    return notNothing(itemArgument(vobj, "QueryTable"))->Name();
}
std::string CExcel::SmartTagName(const vb::Variant& vobj) const {
    const vb::ObjectPtr obj = vb::argumentAs<vb::Object>(vobj);
    return trapped<std::string>([&] { return vb::CStr(byName(obj, "Name")); });
}
std::string CExcel::CustomPropertyName(const vb::Variant& vobj) const {
    const vb::ObjectPtr obj = vb::argumentAs<vb::Object>(vobj);
    return trapped<std::string>([&] { return vb::CStr(byName(obj, "Name")); });
}
std::string CExcel::StyleName(const vb::Variant& vobj) const {
    return notNothing(itemArgument(vobj, "Style"))->Name();
}
std::string CExcel::CustomDocumentPropertyName(const vb::Variant& vobj) const {
    const vb::ObjectPtr obj = vb::argumentAs<vb::Object>(vobj);
    return trapped<std::string>([&] { return vb::CStr(byName(obj, "Name")); });
}
std::string CExcel::BuiltinDocumentPropertyName(const vb::Variant& vobj) const {
    const vb::ObjectPtr obj = vb::argumentAs<vb::Object>(vobj);
    return trapped<std::string>([&] { return vb::CStr(byName(obj, "Name")); });
}
std::string CExcel::CustomViewName(const vb::Variant& vobj) const {
    return notNothing(itemArgument(vobj, "CustomView"))->Name();
}

// ---- counts --------------------------------------------------------------------------

long CExcel::WorksheetsCount(const vb::Variant& vobjBook) const {
    return notNothing(bookArgument(vobjBook))->Worksheets()->Count();
}
long CExcel::ChartsCount(const vb::Variant& vobjBook) const {
    return notNothing(bookArgument(vobjBook))->Charts()->Count();
}
long CExcel::NamesCount(const vb::Variant& vobjBook) const {
    return notNothing(bookArgument(vobjBook))->Names()->Count();
}
long CExcel::StylesCount(const vb::Variant& vobjBook) const {
    return notNothing(bookArgument(vobjBook))->Styles()->Count();
}
long CExcel::BuiltinDocumentPropertiesCount(const vb::Variant& vobjBook) const {
    return countByName(notNothing(bookArgument(vobjBook))->BuiltinDocumentProperties());
}
long CExcel::CustomDocumentPropertiesCount(const vb::Variant& vobjBook) const {
    return countByName(notNothing(bookArgument(vobjBook))->CustomDocumentProperties());
}
long CExcel::CustomViewsCount(const vb::Variant& vobjBook) const {
    return notNothing(bookArgument(vobjBook))->CustomViews()->Count();
}
long CExcel::WorksheetNamesCount(const vb::Variant& vobjSheet) const {
    return notNothing(worksheetArgument(vobjSheet))->Names()->Count();
}
long CExcel::WorksheetShapesCount(const vb::Variant& vobjSheet) const {
    return notNothing(worksheetArgument(vobjSheet))->Shapes()->Count();
}
long CExcel::WorksheetChartObjectsCount(const vb::Variant& vobjSheet) const {
    return countByName(notNothing(worksheetArgument(vobjSheet))->ChartObjects());
}
long CExcel::WorksheetQueryTablesCount(const vb::Variant& vobjSheet) const {
    return notNothing(worksheetArgument(vobjSheet))->QueryTables()->Count();
}
long CExcel::WorksheetHyperlinksCount(const vb::Variant& vobjSheet) const {
    return notNothing(worksheetArgument(vobjSheet))->Hyperlinks()->Count();
}
long CExcel::WorksheetCustomPropertiesCount(const vb::Variant& vobjSheet) const {
    const vb::ObjectPtr obj = vb::argumentAs<vb::Object>(vobjSheet);
    return trapped<long>([&] { return countByName(byName(obj, "CustomProperties")); });
}
long CExcel::WorksheetSmartTagsCount(const vb::Variant& vobjSheet) const {
    const vb::ObjectPtr obj = vb::argumentAs<vb::Object>(vobjSheet);
    return trapped<long>([&] { return countByName(byName(obj, "SmartTags")); });
}
long CExcel::ChartShapesCount(const vb::Variant& vobjSheet) const {
    return notNothing(chartArgument(vobjSheet))->Shapes()->Count();
}
long CExcel::ChartHyperlinksCount(const vb::Variant& vobjSheet) const {
    return notNothing(chartArgument(vobjSheet))->Hyperlinks()->Count();
}
long CExcel::WorksheetType(const vb::Variant& vobjSheet) const {
    return notNothing(worksheetArgument(vobjSheet))->Type();
}

// ---- collections ---------------------------------------------------------------------

vb::Variant CExcel::WorksheetNames(const vb::Variant& vobjSheet) const {
    return notNothing(worksheetArgument(vobjSheet))->Names();
}
vb::Variant CExcel::WorksheetShapes(const vb::Variant& vobjSheet) const {
    return notNothing(worksheetArgument(vobjSheet))->Shapes();
}
vb::Variant CExcel::WorksheetHyperlinks(const vb::Variant& vobjSheet) const {
    return notNothing(worksheetArgument(vobjSheet))->Hyperlinks();
}
vb::Variant CExcel::WorksheetChartObjects(const vb::Variant& vobjSheet) const {
    return notNothing(worksheetArgument(vobjSheet))->ChartObjects();
}
vb::Variant CExcel::WorksheetQueryTables(const vb::Variant& vobjSheet) const {
    return notNothing(worksheetArgument(vobjSheet))->QueryTables();
}
vb::Variant CExcel::WorksheetCustomProperties(const vb::Variant& vobjSheet) const {
    const vb::ObjectPtr sheet = worksheetArgument(vobjSheet);
    return trappedObject([&] { return byName(sheet, "CustomProperties"); });
}
vb::Variant CExcel::WorksheetSmartTags(const vb::Variant& vobjSheet) const {
    const vb::ObjectPtr sheet = worksheetArgument(vobjSheet);
    return trappedObject([&] { return byName(sheet, "SmartTags"); });
}
vb::Variant CExcel::ChartShapes(const vb::Variant& vobjSheet) const {
    return notNothing(chartArgument(vobjSheet))->Shapes();
}
vb::Variant CExcel::ChartHyperlinks(const vb::Variant& vobjSheet) const {
    return notNothing(chartArgument(vobjSheet))->Hyperlinks();
}
vb::Variant CExcel::WorkbookWorksheets(const vb::Variant& vobj) const {
    return notNothing(bookArgument(vobj))->Worksheets();
}
vb::Variant CExcel::WorkbookCharts(const vb::Variant& vobj) const {
    return notNothing(bookArgument(vobj))->Charts();
}
vb::Variant CExcel::WorkbookNames(const vb::Variant& vobj) const {
    return notNothing(bookArgument(vobj))->Names();
}
vb::Variant CExcel::WorkbookStyles(const vb::Variant& vobj) const {
    return notNothing(bookArgument(vobj))->Styles();
}
vb::Variant CExcel::WorkbookCustomViews(const vb::Variant& vobj) const {
    return notNothing(bookArgument(vobj))->CustomViews();
}
vb::Variant CExcel::WorkbookBuiltinDocumentProperties(const vb::Variant& vobj) const {
    const auto book = bookArgument(vobj);
    return trappedObject([&] { return vb::Variant(notNothing(book)->BuiltinDocumentProperties()); });
}
vb::Variant CExcel::WorkbookCustomDocumentProperties(const vb::Variant& vobj) const {
    const auto book = bookArgument(vobj);
    return trappedObject([&] { return vb::Variant(notNothing(book)->CustomDocumentProperties()); });
}

}  // namespace quorvix
