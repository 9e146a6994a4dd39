#include "platform/office/ExcelObjects.h"

#include "platform/win/Registry.h"

namespace office {

namespace {

// Registers a read-only property answering late-bound calls.
template <class Fn>
void getter(vb::Object& object, const std::string& name, Fn fn) {
    object.RegisterMember(
        name, vb::CallType::Get, [fn](std::vector<vb::Variant>&) { return vb::Variant(fn()); }, 0, 0);
}

// The file name of a Windows path ("C:\Data\Book1.xlsx" -> "Book1.xlsx").
std::string fileNameOf(const std::string& path) {
    auto slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

std::string missingText(long number) {
    switch (number) {
        case kExcelNoName:
            return "Application-defined or object-defined error";
        case kExcelNoShape:
            return "The item with the specified name wasn't found.";
        case kNoDocumentProperty:
            return "Invalid procedure call or argument";
        default:
            return "Subscript out of range";
    }
}

ExcelItem::ExcelItem(std::string typeName, std::string name, std::vector<std::pair<std::string, vb::Variant>> props)
    : m_typeName(std::move(typeName)), m_name(std::move(name)), m_props(std::move(props)) {
    getter(*this, "Name", [this] { return m_name; });
    for (const auto& prop : m_props) getter(*this, prop.first, [value = prop.second] { return value; });
}

vb::Variant ExcelItem::property(const std::string& name) const {
    for (const auto& [prop, value] : m_props)
        if (vb::textEquals(prop, name)) return value;
    return {};
}

// ---- names -------------------------------------------------------------------------

ExcelName::ExcelName(std::string name, std::string refersTo, bool visible)
    : m_name(std::move(name)), m_refersTo(std::move(refersTo)), m_visible(visible) {
    getter(*this, "Name", [this] { return m_name; });
    getter(*this, "RefersTo", [this] { return m_refersTo; });
    getter(*this, "Visible", [this] { return m_visible; });
}

ExcelNames::ExcelNames() {
    getter(*this, "Count", [this] { return Count(); });
    RegisterMember(
        "Item", vb::CallType::Get,
        [this](std::vector<vb::Variant>& args) {
            if (args[0].isString()) return vb::Variant(Item(args[0].str()));
            return vb::Variant(Item(static_cast<long>(vb::CLng(args[0]))));
        },
        1, 1);
}

std::shared_ptr<ExcelName> ExcelNames::Item(long index) const {
    if (index < 1 || index > Count()) throw vb::Error(kExcelNoName, missingText(kExcelNoName));
    return m_items[static_cast<std::size_t>(index - 1)];
}

std::shared_ptr<ExcelName> ExcelNames::Item(const std::string& name) const {
    for (const auto& item : m_items)
        if (vb::textEquals(item->Name(), name)) return item;
    throw vb::Error(kExcelNoName, missingText(kExcelNoName));
}

std::shared_ptr<ExcelName> ExcelNames::Add(const std::string& name, const std::string& refersTo) {
    for (auto& item : m_items) {
        if (vb::textEquals(item->Name(), name)) {
            item = std::make_shared<ExcelName>(item->Name(), refersTo);
            return item;
        }
    }
    m_items.push_back(std::make_shared<ExcelName>(name, refersTo));
    return m_items.back();
}

// ---- document properties -----------------------------------------------------------

ExcelDocumentProperty::ExcelDocumentProperty(std::string name, std::optional<std::string> value, std::string type)
    : m_name(std::move(name)), m_value(std::move(value)), m_type(std::move(type)) {
    getter(*this, "Name", [this] { return m_name; });
    getter(*this, "Value", [this] { return Value(); });
}

std::string ExcelDocumentProperty::Value() const {
    if (!m_value) throw vb::Error(-2147467259, "Automation error\nUnspecified error");
    return *m_value;
}

// ---- sheets ------------------------------------------------------------------------

Sheet::Sheet(std::string name, std::string codeName, long type)
    : m_name(std::move(name)), m_codeName(std::move(codeName)), m_type(type) {
    // A workbook may hold thousands of sheets, few of them called by name.
    RegisterMembersLater([this] { bindMembers(); });
}

void Sheet::bindMembers() {
    getter(*this, "Name", [this] { return m_name; });
    getter(*this, "CodeName", [this] { return m_codeName; });
    getter(*this, "Shapes", [this] { return Shapes(); });
    getter(*this, "Hyperlinks", [this] { return Hyperlinks(); });
    getter(*this, "Visible", [this] { return m_visible; });
    if (!isWorksheet()) return;
    getter(*this, "Type", [this] { return m_type; });
    for (const auto& [member, collection] : collections()) getter(*this, member, [c = collection] { return c; });
    // ChartObjects is a method Excel's code calls without an index.
    RegisterMember(
        "ChartObjects", vb::CallType::Method,
        [this](std::vector<vb::Variant>& args) {
            if (vb::IsMissing(args[0])) return vb::Variant(m_chartObjects);
            return vb::Variant(m_chartObjects->itemOf(args[0]));
        },
        0, 1);
}

std::vector<std::pair<std::string, std::shared_ptr<vb::Object>>> Sheet::collections() const {
    return {{"Names", m_names},
            {"ChartObjects", m_chartObjects},
            {"QueryTables", m_queryTables},
            {"CustomProperties", m_customProperties},
            {"ListObjects", m_listObjects},
            {"Comments", m_comments},
            {"SmartTags", m_smartTags}};
}

void Sheet::worksheetOnly() const {
    if (!isWorksheet()) throw vb::Error(438);
}

const std::shared_ptr<ExcelNames>& Sheet::Names() const {
    worksheetOnly();
    return m_names;
}
const std::shared_ptr<ExcelItems>& Sheet::ChartObjects() const {
    worksheetOnly();
    return m_chartObjects;
}
const std::shared_ptr<ExcelItems>& Sheet::QueryTables() const {
    worksheetOnly();
    return m_queryTables;
}
const std::shared_ptr<ExcelItems>& Sheet::CustomProperties() const {
    worksheetOnly();
    return m_customProperties;
}
const std::shared_ptr<ExcelItems>& Sheet::ListObjects() const {
    worksheetOnly();
    return m_listObjects;
}
const std::shared_ptr<ExcelItems>& Sheet::Comments() const {
    worksheetOnly();
    return m_comments;
}
const std::shared_ptr<ExcelItems>& Sheet::SmartTags() const {
    worksheetOnly();
    return m_smartTags;
}

// ---- workbooks ---------------------------------------------------------------------

Workbook::Workbook(std::string name, std::string fullName) : m_name(std::move(name)), m_fullName(std::move(fullName)) {
    getter(*this, "Name", [this] { return m_name; });
    getter(*this, "FullName", [this] { return FullName(); });
    getter(*this, "Path", [this] { return folderOf(m_fullName); });
    getter(*this, "CodeName", [this] { return m_codeName; });
    getter(*this, "Names", [this] { return m_names; });
    getter(*this, "Worksheets", [this] { return m_worksheets; });
    getter(*this, "Charts", [this] { return m_charts; });
    getter(*this, "Sheets", [this] { return m_sheets; });
    getter(*this, "DialogSheets", [this] { return m_dialogSheets; });
    getter(*this, "Styles", [this] { return m_styles; });
    getter(*this, "CustomViews", [this] { return m_customViews; });
    getter(*this, "BuiltinDocumentProperties", [this] { return m_builtIn; });
    getter(*this, "CustomDocumentProperties", [this] { return m_custom; });
}

// ---- the session's add-ins and recent files ----------------------------------------

namespace {

std::string excelKey(const std::string& version) {
    return "HKEY_CURRENT_USER\\Software\\Microsoft\\Office\\" + version + "\\Excel";
}

std::shared_ptr<ExcelItem> addIn(const std::string& fullName, bool installed) {
    return std::make_shared<ExcelItem>(
        "AddIn", fileNameOf(fullName),
        std::vector<std::pair<std::string, vb::Variant>>{
            {"FullName", fullName}, {"Path", folderOf(fullName)}, {"Installed", installed}});
}

// An OPEN value: the add-in's path, maybe quoted, maybe after switches
// ("/R \"C:\\Lib\\Tools.xla\"").
std::string openValuePath(std::string text) {
    while (!text.empty() && text.front() == '/') {
        auto blank = text.find(' ');
        text = blank == std::string::npos ? std::string() : text.substr(blank + 1);
        while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    }
    if (text.size() >= 2 && text.front() == '"') {
        auto close = text.find('"', 1);
        text = text.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    }
    return text;
}

}  // namespace

std::shared_ptr<ExcelItems> readExcelAddIns(const std::string& version) {
    auto items = std::make_shared<ExcelItems>("AddIns", kExcelNoItem);
    auto& reg = win::registry();
    std::vector<std::string> seen;
    auto known = [&](const std::string& path) {
        for (const auto& s : seen)
            if (vb::textEquals(fileNameOf(s), fileNameOf(path))) return true;
        return false;
    };
    for (const auto& [name, value] : reg.values(excelKey(version) + "\\Options")) {
        if (!vb::textStartsWith(name, "OPEN") || value.type != win::REG_SZ) continue;
        std::string rest = name.substr(4);
        if (rest.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string path = openValuePath(value.text);
        if (path.empty() || known(path)) continue;
        seen.push_back(path);
        items->add(addIn(path, true));
    }
    for (const auto& [name, value] : reg.values(excelKey(version) + "\\Add-in Manager")) {
        if (name.empty() || known(name)) continue;
        seen.push_back(name);
        items->add(addIn(name, false));
    }
    return items;
}

std::shared_ptr<ExcelItems> readExcelRecentFiles(const std::string& version) {
    auto items = std::make_shared<ExcelItems>("RecentFiles", kExcelNoItem);
    auto& reg = win::registry();
    // File1, File2 ... in their numeric order, up to the first gap.
    for (int i = 1; i <= 50; ++i) {
        auto value = reg.getValue(excelKey(version) + "\\Recent Files", "File" + std::to_string(i));
        if (!value || value->type != win::REG_SZ) break;
        items->add(std::make_shared<ExcelItem>(
            "RecentFile", value->text,
            std::vector<std::pair<std::string, vb::Variant>>{{"Path", folderOf(value->text)}, {"Index", i}}));
    }
    return items;
}

}  // namespace office
