// Reads an Excel workbook from its Open XML package into the object model of
// ExcelObjects.h. Only what the add-in asks for is read: the workbook part's
// sheets, defined names, custom views and code name; the styles part's cell
// styles; per sheet its code name, hyperlinks, custom properties, tables,
// query tables, comments and the shapes of its drawing; the document
// properties. Cell contents are never kept: a sheet's part is streamed, its
// sheetData read past as it unpacks.

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Machine.h"
#include "platform/office/ExcelObjects.h"
#include "platform/office/OpcPackage.h"
#include "platform/vb/Encoding.h"

namespace office {

namespace {

using Props = std::vector<std::pair<std::string, vb::Variant>>;

// The relationship id attribute (r:id, whatever the prefix).
std::string relId(const pugi::xml_node& node) {
    for (auto attr : node.attributes()) {
        std::string_view name = attr.name();
        if (name.size() > 3 && name.substr(name.size() - 3) == ":id") return attr.value();
    }
    return {};
}

// What the objects the reader makes take in memory, charged to the package
// as they are made (OpcPackage::charge), so that a workbook costs no more
// than its parts allow whatever its shape. Measured on this platform's
// objects (each with its table of late-bound members), rounded up: a sheet
// with its ten collections, an item or name without its texts, one property
// of an item (which keeps its value twice, for the typed and the late-bound
// read), and an object's place in one more collection.
constexpr std::uint64_t kSheetBytes = 4096;
constexpr std::uint64_t kItemBytes = 512;
constexpr std::uint64_t kPropertyBytes = 320;
constexpr std::uint64_t kListedBytes = 16;

std::uint64_t textBytes(const vb::Variant& value) {
    return value.isString() ? value.str().size() : 0;
}

// An item of a sheet or workbook, charged to the package for part.
std::shared_ptr<ExcelItem> newItem(const OpcPackage& package, std::string_view part, std::string typeName,
                                   std::string name, Props props = {}) {
    std::uint64_t bytes = kItemBytes + typeName.size() + 2 * name.size();
    for (const auto& [property, value] : props) bytes += kPropertyBytes + property.size() + 2 * textBytes(value);
    package.charge(bytes, part);
    return std::make_shared<ExcelItem>(std::move(typeName), std::move(name), std::move(props));
}

bool endsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// A part's relationships by id, the first of an id where two share it: a
// sheet's links and tables each name one, and a sheet may hold thousands.
std::unordered_map<std::string_view, const Relationship*> relationshipsById(const std::vector<Relationship>& rels) {
    std::unordered_map<std::string_view, const Relationship*> byId;
    for (const auto& r : rels) byId.try_emplace(r.id, &r);
    return byId;
}

// The namespaces of what Excel draws on a sheet that it reads where a drawing
// offers them as a Markup Compatibility choice: form controls (a14), ink
// (xdr14), slicers (sle, sle15) and timelines (tsle), besides the drawing's
// own. Any other choice (a chart kind of a later Excel, say) is read from its
// fallback, as an Excel that does not know it shows it.
const std::vector<std::string_view> kDrawingNamespaces = {
    "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing",
    "http://schemas.openxmlformats.org/drawingml/2006/main",
    "http://schemas.openxmlformats.org/drawingml/2006/chart",
    "http://schemas.openxmlformats.org/drawingml/2006/picture",
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
    "http://schemas.microsoft.com/office/drawing/2010/main",
    "http://schemas.microsoft.com/office/excel/2010/spreadsheetDrawing",
    "http://schemas.microsoft.com/office/drawing/2010/slicer",
    "http://schemas.microsoft.com/office/drawing/2012/slicer",
    "http://schemas.microsoft.com/office/drawing/2012/timeslicer",
};

// The names of a drawing's shapes (the cNvPr of each anchored shape, picture,
// graphic frame, connector, ink and group: a group is one shape, as Excel's
// Shapes lists it), and which of them hold a chart.
void readDrawing(const OpcPackage& package, const std::string& part, Sheet& sheet) {
    auto doc = package.readXml(part);
    // Form controls come wrapped whole (anchor and all), slicers and
    // timelines inside their anchor.
    resolveAlternateContent(package, part, doc->document_element(), kDrawingNamespaces);
    for (auto anchor : doc->document_element().children()) {
        std::string_view kind = localName(anchor);
        if (kind != "twoCellAnchor" && kind != "oneCellAnchor" && kind != "absoluteAnchor") continue;
        for (auto shape : anchor.children()) {
            std::string_view shapeKind = localName(shape);
            if (shapeKind != "sp" && shapeKind != "pic" && shapeKind != "graphicFrame" && shapeKind != "grpSp" &&
                shapeKind != "cxnSp" && shapeKind != "contentPart")
                continue;
            // The non-visual properties come first (ink has an nvPr after).
            pugi::xml_node nv;
            for (auto child : shape.children())
                if (!nv && localName(child).substr(0, 2) == "nv") nv = child;
            auto cNvPr = childNamed(nv, "cNvPr");
            std::string name = xmlAttr(cNvPr, "name");
            sheet.Shapes()->add(newItem(package, part, "Shape", name));
            bool chart = false;
            if (shapeKind == "graphicFrame") {
                auto data = childNamed(childNamed(shape, "graphic"), "graphicData");
                chart = endsWith(xmlAttr(data, "uri"), "/chart");
            }
            if (chart && sheet.isWorksheet()) sheet.ChartObjects()->add(newItem(package, part, "ChartObject", name));
        }
    }
}

void readQueryTable(const OpcPackage& package, const std::string& part, Sheet& sheet) {
    auto doc = package.readXml(part);
    sheet.QueryTables()->add(newItem(package, part, "QueryTable", xmlAttr(doc->document_element(), "name")));
}

void readComments(const OpcPackage& package, const std::string& part, Sheet& sheet) {
    auto doc = package.readXml(part);
    auto root = doc->document_element();
    std::vector<std::string> authors;
    for (auto author : childrenNamed(childNamed(root, "authors"), "author")) authors.push_back(author.child_value());
    for (auto comment : childrenNamed(childNamed(root, "commentList"), "comment")) {
        std::string text;
        for (auto t : comment.select_nodes(".//*[local-name()='t']")) text += t.node().child_value();
        std::size_t author = std::strtoul(xmlAttr(comment, "authorId").c_str(), nullptr, 10);
        // A comment has no Name of its own; the list shows its cell.
        sheet.Comments()->add(
            newItem(package, part, "Comment", xmlAttr(comment, "ref"),
                    Props{{"Author", author < authors.size() ? authors[author] : std::string()}, {"Text", text}}));
    }
}

// A sheet's part as readWorkbookPackage parsed it (once: a sheet part is
// the largest of a workbook).
void readWorksheet(const OpcPackage& package, const std::string& part, const pugi::xml_node& root, Sheet& sheet) {
    const auto& rels = package.relationships(part);
    const auto byId = relationshipsById(rels);
    auto target = [&](const std::string& id) -> std::optional<Relationship> {
        const auto it = byId.find(id);
        if (it == byId.end()) return std::nullopt;
        return *it->second;
    };
    for (auto link : childrenNamed(childNamed(root, "hyperlinks"), "hyperlink")) {
        std::string address;
        if (auto r = target(relId(link))) address = r->target;
        std::string location = xmlAttr(link, "location");
        std::string display = xmlAttr(link, "display");
        // Excel names a hyperlink by the text it shows, else by where it goes.
        std::string name = !display.empty() ? display : !address.empty() ? address : location;
        sheet.Hyperlinks()->add(newItem(package, part, "Hyperlink", name,
                                        Props{{"Address", address},
                                              {"SubAddress", location},
                                              {"TextToDisplay", display},
                                              {"ScreenTip", xmlAttr(link, "tooltip")},
                                              {"Range", xmlAttr(link, "ref")}}));
    }
    if (sheet.isWorksheet()) {
        for (auto prop : childrenNamed(childNamed(root, "customProperties"), "customPr")) {
            std::string value;
            if (auto r = target(relId(prop)); r && !r->external && package.hasPart(r->target))
                value = package.readPart(r->target);
            sheet.CustomProperties()->add(
                newItem(package, part, "CustomProperty", xmlAttr(prop, "name"), Props{{"Value", value}}));
        }
        for (auto tablePart : childrenNamed(childNamed(root, "tableParts"), "tablePart")) {
            // An internal part the package holds.
            const auto related = target(relId(tablePart));
            if (!related || related->external || !package.hasPart(related->target)) continue;
            const std::optional<std::string> table = related->target;
            auto tableDoc = package.readXml(*table);
            auto tableRoot = tableDoc->document_element();
            std::string name = xmlAttr(tableRoot, "displayName");
            if (name.empty()) name = xmlAttr(tableRoot, "name");
            sheet.ListObjects()->add(
                newItem(package, *table, "ListObject", name, Props{{"Range", xmlAttr(tableRoot, "ref")}}));
            // A table that a query fills has its query table beside it.
            for (const auto& r : package.relationships(*table))
                if (!r.external && endsWith(r.type, "/queryTable") && package.hasPart(r.target))
                    readQueryTable(package, r.target, sheet);
        }
    }
    for (const auto& r : rels) {
        if (r.external || !package.hasPart(r.target)) continue;
        if (endsWith(r.type, "/drawing")) readDrawing(package, r.target, sheet);
        if (!sheet.isWorksheet()) continue;
        if (endsWith(r.type, "/queryTable")) readQueryTable(package, r.target, sheet);
        if (endsWith(r.type, "/comments")) readComments(package, r.target, sheet);
    }
}

// What readWorksheet found in a sheet's part, given to another sheet of
// that part and kind (the items are shared: nothing changes them).
void copySheetContents(const OpcPackage& package, const std::string& part, const Sheet& from, Sheet& to) {
    auto copy = [&](const ExcelItems& source, ExcelItems& target) {
        package.charge(kListedBytes * source.items().size(), part);
        for (const auto& item : source) target.add(item);
    };
    copy(*from.Shapes(), *to.Shapes());
    copy(*from.Hyperlinks(), *to.Hyperlinks());
    if (!from.isWorksheet()) return;
    copy(*from.ChartObjects(), *to.ChartObjects());
    copy(*from.QueryTables(), *to.QueryTables());
    copy(*from.CustomProperties(), *to.CustomProperties());
    copy(*from.ListObjects(), *to.ListObjects());
    copy(*from.Comments(), *to.Comments());
}

long sheetTypeOf(const std::string& relType) {
    if (endsWith(relType, "/worksheet")) return xlWorksheet;
    if (endsWith(relType, "/chartsheet")) return xlChart;
    if (endsWith(relType, "/xlMacrosheet")) return xlExcel4MacroSheet;
    if (endsWith(relType, "/xlIntlMacrosheet")) return xlExcel4IntlMacroSheet;
    if (endsWith(relType, "/dialogsheet")) return xlDialogSheet;
    return 0;  // a kind no collection holds
}

void readStyles(const OpcPackage& package, const std::string& workbookPart, Workbook& book) {
    auto styles = package.relationshipOfType(workbookPart, "/styles");
    if (!styles || styles->external || !package.hasPart(styles->target)) {
        // A workbook without a styles part still has Excel's Normal style.
        book.Styles()->add(
            newItem(package, workbookPart, "Style", "Normal", Props{{"NameLocal", "Normal"}, {"BuiltIn", true}}));
        return;
    }
    auto doc = package.readXml(styles->target);
    for (auto style : childrenNamed(childNamed(doc->document_element(), "cellStyles"), "cellStyle")) {
        std::string name = xmlAttr(style, "name");
        bool builtIn = !xmlAttr(style, "builtinId").empty();
        book.Styles()->add(
            newItem(package, styles->target, "Style", name, Props{{"NameLocal", name}, {"BuiltIn", builtIn}}));
    }
}

void readProperties(const OpcPackage& package, Workbook& book) {
    auto props = package.properties();
    for (const char* name : kBuiltInDocumentProperties) {
        std::optional<std::string> value;
        for (const auto& p : props.builtIn)
            if (p.name == name) value = p.value;
        package.charge(kItemBytes + 2 * kPropertyBytes + 2 * (value ? value->size() : 0));
        book.BuiltinDocumentProperties()->add(std::make_shared<ExcelDocumentProperty>(name, value, ""));
    }
    for (const auto& p : props.custom) {
        package.charge(kItemBytes + 2 * kPropertyBytes + 2 * (p.name.size() + p.value.size() + p.type.size()));
        book.CustomDocumentProperties()->add(std::make_shared<ExcelDocumentProperty>(p.name, p.value, p.type));
    }
}

bool asciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool asciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether Excel reads the text as a cell: A1 (one to three letters, then
// digits) or R1C1 (R, C, RC, R2, C3, R2C3 ... in any letter case).
bool readsAsCell(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && asciiLetter(text[i])) ++i;
    if (i >= 1 && i <= 3 && i < text.size() &&
        std::all_of(text.begin() + static_cast<std::ptrdiff_t>(i), text.end(), asciiDigit))
        return true;
    const auto part = [&](std::size_t& at, char letter) {
        if (at >= text.size() || (text[at] != letter && text[at] != letter + ('a' - 'A'))) return false;
        for (++at; at < text.size() && asciiDigit(text[at]);) ++at;
        return true;
    };
    std::size_t at = 0;
    const bool row = part(at, 'R');
    const bool column = part(at, 'C');
    return (row || column) && at == text.size();
}

// A sheet's name in front of a reference as Excel writes it ("Data!Total"):
// a plain name (a letter or "_", then letters, digits and "_"; a letter
// outside ASCII counts as one) as it is, any other between apostrophes with
// each of its own apostrophes doubled ("'Sales 2024'!Total", "'A&B'!Loc",
// "'Bob''s'!Rate"). So is a name Excel would read as a cell ("'A1'!Total").
std::string sheetPrefix(const std::string& name) {
    const auto nameChar = [](char c) { return asciiLetter(c) || asciiDigit(c) || c == '_' || (c & 0x80) != 0; };
    const bool plain = !name.empty() && !asciiDigit(name.front()) && std::all_of(name.begin(), name.end(), nameChar) &&
                       !readsAsCell(name);
    if (plain) return name;
    std::string quoted = "'";
    for (const char c : name) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

std::shared_ptr<Workbook> readWorkbookPackage(const OpcPackage& package, const std::string& fullName) {
    auto slash = fullName.find_last_of("\\/");
    auto book =
        std::make_shared<Workbook>(slash == std::string::npos ? fullName : fullName.substr(slash + 1), fullName);
    const std::string main = package.mainPart();
    auto doc = package.readXml(main);
    auto root = doc->document_element();
    if (localName(root) != "workbook") throw PackageError(package.fileName(), main, "the main part is not a workbook");
    book->setCodeName(xmlAttr(childNamed(root, "workbookPr"), "codeName"));
    auto views = childrenNamed(childNamed(root, "bookViews"), "workbookView");
    book->setHidden(!views.empty() && xmlAttr(views.front(), "visibility") == "hidden");

    // The workbook's relationships by id; of two with one id the last, as
    // a <sheet> entry has always taken it.
    std::unordered_map<std::string_view, const Relationship*> sheetRels;
    for (const auto& r : package.relationships(main)) sheetRels.insert_or_assign(r.id, &r);
    // Each sheet part is read once, however many <sheet> entries point at it
    // (a damaged or crafted workbook can point thousands at one part): a
    // later entry of the same part and kind takes what the first one read.
    std::map<std::pair<std::string, long>, std::shared_ptr<Sheet>> readSheets;  // by folded part name and type
    for (auto entry : childrenNamed(childNamed(root, "sheets"), "sheet")) {
        const auto found = sheetRels.find(relId(entry));
        if (found == sheetRels.end())
            throw PackageError(package.fileName(), main, "the sheet '" + xmlAttr(entry, "name") + "' has no part");
        const Relationship* rel = found->second;
        long type = sheetTypeOf(rel->type);
        if (rel->external || !package.hasPart(rel->target))
            throw PackageError(package.fileName(), rel->target, "the part is missing");
        auto& read = readSheets[{vb::textFold(rel->target), type}];
        // The sheet, its texts and its places in the workbook's lists (its
        // order, Sheets, and Worksheets, Charts or DialogSheets).
        package.charge(kSheetBytes + 3 * kListedBytes + 2 * xmlAttr(entry, "name").size(), main);
        std::shared_ptr<Sheet> sheet;
        if (!read) {
            // The cells are streamed past, never kept: a sheet of data
            // costs what its other elements hold.
            auto sheetDoc = package.readXmlSkipping(rel->target, "sheetData");
            std::string codeName = xmlAttr(childNamed(sheetDoc->document_element(), "sheetPr"), "codeName");
            sheet = std::make_shared<Sheet>(xmlAttr(entry, "name"), codeName, type);
            if (type != 0) readWorksheet(package, rel->target, sheetDoc->document_element(), *sheet);
            read = sheet;
        } else {
            sheet = std::make_shared<Sheet>(xmlAttr(entry, "name"), read->CodeName(), type);
            if (type != 0) copySheetContents(package, rel->target, *read, *sheet);
        }
        package.charge(sheet->CodeName().size(), rel->target);
        std::string state = xmlAttr(entry, "state");
        sheet->setVisible(state == "hidden" ? 0 : state == "veryHidden" ? 2 : -1);
        book->sheetOrder().push_back(sheet);
        if (type == 0) continue;
        book->Sheets()->add(sheet);
        (type == xlChart         ? book->Charts()
         : type == xlDialogSheet ? book->DialogSheets()
                                 : book->Worksheets())
            ->add(sheet);
    }

    // Defined names: the workbook's Names hold them all; one scoped to a
    // sheet is "Sheet1!Total" there and in its sheet's Names.
    for (auto name : childrenNamed(childNamed(root, "definedNames"), "definedName")) {
        std::string text = xmlAttr(name, "name");
        // Excel's own names are stored as "_xlnm.Print_Area" and the like;
        // its object model (and its name box) shows them without the prefix.
        if (text.starts_with("_xlnm.")) text.erase(0, 6);
        std::string refersTo = std::string("=") + name.child_value();
        bool visible = xmlAttr(name, "hidden") != "1" && xmlAttr(name, "hidden") != "true";
        std::string scope = xmlAttr(name, "localSheetId");
        std::shared_ptr<Sheet> sheet;
        if (!scope.empty()) {
            char* end = nullptr;
            unsigned long index = std::strtoul(scope.c_str(), &end, 10);
            if (*end == '\0' && index < book->sheetOrder().size()) sheet = book->sheetOrder()[index];
        }
        package.charge(kItemBytes + 2 * kPropertyBytes + kListedBytes + 2 * (text.size() + refersTo.size()) +
                           (sheet ? sheet->Name().size() + 3 + kListedBytes : 0),
                       main);
        if (sheet) {
            std::string qualified = sheetPrefix(sheet->Name()) + "!" + text;
            auto item = std::make_shared<ExcelName>(qualified, refersTo, visible);
            book->Names()->add(item);
            if (sheet->isWorksheet()) sheet->Names()->add(item);
        } else {
            book->Names()->add(std::make_shared<ExcelName>(text, refersTo, visible));
        }
    }
    for (auto view : childrenNamed(childNamed(root, "customWorkbookViews"), "customWorkbookView"))
        book->CustomViews()->add(newItem(package, main, "CustomView", xmlAttr(view, "name")));
    readStyles(package, main, *book);
    readProperties(package, *book);
    return book;
}

namespace {

// What Excel says of a file it cannot open: 1004 with the file named, and
// what is wrong with it in our words. A file refused for what reading it
// would take is not said to be of a wrong format: Excel says it lacks the
// resources.
[[noreturn]] void cannotOpen(const PackageError& e) {
    if (e.tooLarge())
        throw vb::Error(1004,
                        "Excel cannot open the file '" + e.file() +
                            "' with available resources. Choose less data or close other applications. (" + e.detail() +
                            ")",
                        "Microsoft Office Excel");
    throw vb::Error(1004,
                    "Excel cannot open the file '" + e.file() +
                        "' because the file format or file extension is not valid. Verify that the file has not been "
                        "corrupted and that the file extension matches the format of the file. (" +
                        e.detail() + ")",
                    "Microsoft Office Excel");
}

}  // namespace

std::shared_ptr<Workbook> readWorkbook(const std::string& nativePath, const std::string& fullName) {
    try {
        // Excel opens a package by what its name says it is: a workbook
        // (.xlsx, .xlsm), a template (.xltx, .xltm) or an add-in (.xlam, a
        // workbook with macros whose window is hidden). A workbook under
        // another name (renamed .docx) is not opened.
        const auto dot = fullName.find_last_of(".\\/");
        const std::string extension =
            dot == std::string::npos || fullName[dot] != '.' ? std::string() : fullName.substr(dot);
        bool excels = false;
        for (const char* own : {".xlsx", ".xlsm", ".xltx", ".xltm", ".xlam"})
            excels = excels || vb::textEquals(extension, own);
        if (!excels)
            throw PackageError(fullName, "",
                               extension.empty() ? "the name has no extension of an Excel workbook"
                                                 : "'" + extension + "' is no extension of an Excel workbook");
        auto package = OpcPackage::openFile(nativePath, fullName);
        return readWorkbookPackage(*package, fullName);
    } catch (const PackageError& e) {
        cannotOpen(e);
    }
}

std::shared_ptr<Workbook> readWorkbookBytes(std::string bytes, const std::string& fullName) {
    try {
        auto package = OpcPackage::openBytes(std::move(bytes), fullName);
        return readWorkbookPackage(*package, fullName);
    } catch (const PackageError& e) {
        cannotOpen(e);
    }
}

}  // namespace office
