#include "platform/office/WordFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/Machine.h"
#include "platform/office/OpcPackage.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"

namespace office {

namespace {

// WdFieldType of the field codes Word's documents most often hold; others
// read as wdFieldEmpty (-1).
long fieldType(const std::string& code) {
    std::string word;
    for (char c : code) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (word.empty()) continue;
            break;
        }
        word += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    static const std::pair<const char*, long> kTypes[] = {
        {"REF", 3},           {"TOC", 13},        {"TITLE", 15},       {"AUTHOR", 17},   {"DATE", 31},
        {"PAGE", 33},         {"MERGEFIELD", 59}, {"DOCVARIABLE", 64}, {"FORMTEXT", 70}, {"FORMCHECKBOX", 71},
        {"FORMDROPDOWN", 83}, {"HYPERLINK", 88},  {"DOCPROPERTY", 85}, {"NUMPAGES", 26}, {"SEQ", 12},
    };
    for (const auto& [name, type] : kTypes)
        if (word == name) return type;
    return -1;
}

std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// A HYPERLINK field's address and \l anchor.
std::pair<std::string, std::string> hyperlinkTarget(const std::string& code) {
    std::string address, anchor;
    std::vector<std::string> words;
    std::string current;
    bool quoted = false, inWord = false;
    for (char c : code) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
            continue;
        }
        if (!quoted && std::isspace(static_cast<unsigned char>(c))) {
            if (inWord) words.push_back(current);
            current.clear();
            inWord = false;
            continue;
        }
        current += c;
        inWord = true;
    }
    if (inWord) words.push_back(current);
    for (std::size_t i = 1; i < words.size(); ++i) {
        if ((words[i] == "\\l" || words[i] == "\\L") && i + 1 < words.size()) {
            anchor = words[++i];
        } else if (!words[i].empty() && words[i][0] == '\\') {
            if (words[i] != "\\m" && words[i] != "\\n" && i + 1 < words.size()) ++i;  // a switch with a value
        } else if (address.empty()) {
            address = words[i];
        }
    }
    return {address, anchor};
}

// A file: URL or path of a relationship as a Windows path.
std::string windowsPath(std::string target) {
    if (target.rfind("file:///", 0) == 0)
        target = target.substr(8);
    else if (target.rfind("file:", 0) == 0)
        target = target.substr(5);
    std::string out;
    for (std::size_t i = 0; i < target.size(); ++i) {
        char c = target[i];
        if (c == '%' && i + 2 < target.size() && std::isxdigit(static_cast<unsigned char>(target[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(target[i + 2]))) {
            out += static_cast<char>(std::stoi(target.substr(i + 1, 2), nullptr, 16));
            i += 2;
            continue;
        }
        out += c == '/' ? '\\' : c;
    }
    return out;
}

std::string leafOf(const std::string& path) {
    const auto slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// An ISO 8601 date and time ("2026-01-05T09:30:00Z") as a VB Date; the text
// itself when it is not one.
vb::Variant isoDate(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &y, &mo, &d, &h, &mi, &s) >= 3 && y >= 100 && y <= 9999 &&
        mo >= 1 && mo <= 12 && d >= 1 && d <= 31 && h >= 0 && h < 24 && mi >= 0 && mi < 60 && s >= 0 && s < 60) {
        return vb::Date{vb::DateSerial(y, mo, d).serial + vb::TimeSerial(h, mi, s).serial};
    }
    return text;
}

// Built-in properties: Office's type for each, the value converted to it.
std::tuple<std::string, vb::Variant, long> builtInProperty(const DocumentProperty& p) {
    static const char* const kDates[] = {"Creation Date", "Last Save Time", "Last Print Date"};
    for (const char* name : kDates)
        if (p.name == name) return {p.name, isoDate(p.value), 3};
    if (p.name.rfind("Number of", 0) == 0 || p.name == "Total Editing Time" || p.name == "Security") {
        try {
            return {p.name, std::stol(p.value), 1};
        } catch (const std::exception&) {
        }
    }
    return {p.name, p.value, 4};
}

std::tuple<std::string, vb::Variant, long> customProperty(const DocumentProperty& p) {
    const std::string& t = p.type;
    try {
        if (t == "i1" || t == "i2" || t == "i4" || t == "i8" || t == "int" || t == "ui1" || t == "ui2" || t == "ui4" ||
            t == "uint")
            return {p.name, std::stol(p.value), 1};
        if (t == "r4" || t == "r8" || t == "decimal") return {p.name, std::stod(p.value), 5};
    } catch (const std::exception&) {
    }
    if (t == "bool") return {p.name, p.value == "true" || p.value == "1", 2};
    if (t == "filetime" || t == "date") return {p.name, isoDate(p.value), 3};
    return {p.name, p.value, 4};
}

// Word's built-in styles as it shows them (NameLocal) with their WdStyleType
// (1 paragraph, 2 character, 3 table, 4 list): every document has them all,
// whether its styles part names them or not. "Heading" 1 9 stands for
// "Heading 1" ... "Heading 9".
struct BuiltInStyle {
    const char* name;
    long type;
    int first = 0, last = 0;
};
constexpr BuiltInStyle kBuiltInStyles[] = {
    {"Normal", 1},
    {"Heading", 1, 1, 9},
    {"Index", 1, 1, 9},
    {"TOC", 1, 1, 9},
    {"Normal Indent", 1},
    {"Footnote Text", 1},
    {"Comment Text", 1},
    {"Header", 1},
    {"Footer", 1},
    {"Index Heading", 1},
    {"Caption", 1},
    {"Table of Figures", 1},
    {"Envelope Address", 1},
    {"Envelope Return", 1},
    {"Footnote Reference", 2},
    {"Comment Reference", 2},
    {"Line Number", 2},
    {"Page Number", 2},
    {"Endnote Reference", 2},
    {"Endnote Text", 1},
    {"Table of Authorities", 1},
    {"Macro Text", 1},
    {"TOA Heading", 1},
    {"List", 1},
    {"List Bullet", 1},
    {"List Number", 1},
    {"List", 1, 2, 5},
    {"List Bullet", 1, 2, 5},
    {"List Number", 1, 2, 5},
    {"Title", 1},
    {"Closing", 1},
    {"Signature", 1},
    {"Default Paragraph Font", 2},
    {"Body Text", 1},
    {"Body Text Indent", 1},
    {"List Continue", 1},
    {"List Continue", 1, 2, 5},
    {"Message Header", 1},
    {"Subtitle", 1},
    {"Salutation", 1},
    {"Date", 1},
    {"Body Text First Indent", 1},
    {"Body Text First Indent 2", 1},
    {"Note Heading", 1},
    {"Body Text 2", 1},
    {"Body Text 3", 1},
    {"Body Text Indent 2", 1},
    {"Body Text Indent 3", 1},
    {"Block Text", 1},
    {"Hyperlink", 2},
    {"FollowedHyperlink", 2},
    {"Strong", 2},
    {"Emphasis", 2},
    {"Document Map", 1},
    {"Plain Text", 1},
    {"E-mail Signature", 1},
    {"z-Top of Form", 1},
    {"z-Bottom of Form", 1},
    {"Normal (Web)", 1},
    {"HTML Acronym", 2},
    {"HTML Address", 1},
    {"HTML Cite", 2},
    {"HTML Code", 2},
    {"HTML Definition", 2},
    {"HTML Keyboard", 2},
    {"HTML Preformatted", 1},
    {"HTML Sample", 2},
    {"HTML Typewriter", 2},
    {"HTML Variable", 2},
    {"Table Normal", 3},
    {"Comment Subject", 1},
    {"No List", 4},
    {"1 / 1.1 / 1.1.1", 4},
    {"1 / a / i", 4},
    {"Article / Section", 4},
    {"Table Simple", 3, 1, 3},
    {"Table Classic", 3, 1, 4},
    {"Table Colorful", 3, 1, 3},
    {"Table Columns", 3, 1, 5},
    {"Table Grid", 3, 1, 8},
    {"Table List", 3, 1, 8},
    {"Table 3D effects", 3, 1, 3},
    {"Table Contemporary", 3},
    {"Table Elegant", 3},
    {"Table Professional", 3},
    {"Table Subtle", 3, 1, 2},
    {"Table Web", 3, 1, 3},
    {"Balloon Text", 1},
    {"Table Grid", 3},
    {"Table Theme", 3},
};

// Each built-in style's NameLocal and type, in Word's order.
const std::vector<std::pair<std::string, long>>& builtInStyles();

// A built-in style's NameLocal as Word spells it, found without regard to
// case; nullptr for a name that is none.
const std::string* builtInStyleName(const std::string& name) {
    static const auto byFoldedName = [] {
        std::unordered_map<std::string, const std::string*> out;
        for (const auto& style : builtInStyles()) out.emplace(vb::textFold(style.first), &style.first);
        return out;
    }();
    const auto it = byFoldedName.find(vb::textFold(name));
    return it == byFoldedName.end() ? nullptr : it->second;
}

const std::vector<std::pair<std::string, long>>& builtInStyles() {
    static const auto list = [] {
        std::vector<std::pair<std::string, long>> out;
        for (const auto& style : kBuiltInStyles) {
            if (style.first == 0) out.emplace_back(style.name, style.type);
            for (int n = style.first; n != 0 && n <= style.last; ++n)
                out.emplace_back(std::string(style.name) + " " + std::to_string(n), style.type);
        }
        return out;
    }();
    return list;
}

// Word shows a built-in style by its display name; the file keeps the
// lower-case form of most ("heading 1", "toc 1") and other names for a few
// ("annotation text", "Normal Table").
std::string styleNameLocal(const std::string& name, bool builtIn) {
    if (!builtIn) return name;
    static const std::pair<const char*, const char*> kRenamed[] = {
        {"annotation text", "Comment Text"},
        {"annotation reference", "Comment Reference"},
        {"annotation subject", "Comment Subject"},
        {"macro", "Macro Text"},
        {"Normal Table", "Table Normal"},
        {"HTML Top of Form", "z-Top of Form"},
        {"HTML Bottom of Form", "z-Bottom of Form"},
    };
    for (const auto& [from, to] : kRenamed)
        if (vb::textEquals(name, from)) return to;
    if (const auto* shown = builtInStyleName(name)) return *shown;
    // A built-in style of a later Word: its words capitalised, as Word shows them.
    std::string out = name;
    bool start = true;
    for (char& c : out) {
        if (start && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        start = c == ' ';
    }
    return out;
}

long styleType(const std::string& type) {
    if (type == "character") return 2;
    if (type == "table") return 3;
    if (type == "numbering") return 4;
    return 1;
}

// The text of a subtree's w:t elements (walked without recursion: a file
// may nest its elements deeply).
std::string textOf(pugi::xml_node node) {
    struct Collect : pugi::xml_tree_walker {
        std::string text;
        bool for_each(pugi::xml_node& n) override {
            if (n.type() == pugi::node_element && localName(n) == "t") text += n.text().get();
            return true;
        }
    } collect;
    node.traverse(collect);
    return collect.text;
}

WordItemPtr newItem(const std::string& type) {
    return std::make_shared<WordItem>(type);
}

// What an item the reader made takes in memory, charged to the package (its
// part `part`) once the item has its properties, so that a document costs no
// more than its parts allow whatever its shape. Measured on this platform's
// items, rounded up: an item without its texts, and one property (its value,
// and a late-bound member that keeps its name).
constexpr std::uint64_t kItemBytes = 512;
constexpr std::uint64_t kPropertyBytes = 320;
constexpr std::uint64_t kListedBytes = 48;  // an item's place in a list, with its collection's name

void charge(const OpcPackage& package, std::string_view part, const WordItem& item) {
    std::uint64_t bytes = kItemBytes + kListedBytes + item.TypeName().size();
    for (const auto& [property, value] : item.properties())
        bytes += kPropertyBytes + 3 * property.size() + (value.isString() ? value.str().size() : 0);
    package.charge(bytes, part);
}

// Walks the main document in order, collecting its collections.
class DocumentWalker : public pugi::xml_tree_walker {
public:
    DocumentWalker(const OpcPackage& package, std::string part, WordFile& file)
        : m_package(package), m_part(std::move(part)), m_file(file) {}

    bool for_each(pugi::xml_node& node) override {
        visit(node);
        // What the element made, charged as it is made.
        for (; m_charged < m_items.size(); ++m_charged) charge(m_package, m_part, *m_items[m_charged].second);
        return true;
    }

    void visit(const pugi::xml_node& node) {
        if (node.type() != pugi::node_element) return;
        const std::string_view name = localName(node);
        if (name == "bookmarkStart") {
            bookmark(xmlAttr(node, "w:name"));
        } else if (name == "fldSimple") {
            field(xmlAttr(node, "w:instr"));
        } else if (name == "fldChar") {
            complexField(node);
        } else if (name == "instrText") {
            if (!m_open.empty()) m_open.back().code += node.text().get();
        } else if (name == "hyperlink") {
            std::string address;
            if (auto id = xmlAttr(node, "r:id"); !id.empty()) address = m_package.relationshipById(m_part, id).target;
            hyperlink(address, xmlAttr(node, "w:anchor"));
        } else if (name == "inline" && inDrawing(node)) {
            add("InlineShapes", "InlineShape").set("Type", 3L);  // wdInlineShapePicture
        } else if (name == "anchor" && inDrawing(node)) {
            auto docPr = childNamed(node, "docPr");
            add("Shapes", "Shape").set("Name", xmlAttr(docPr, "name")).set("Type", 13L);  // msoPicture
        } else if ((name == "shape" || name == "rect" || name == "oval" || name == "line") &&
                   std::string_view(node.name()).substr(0, 2) == "v:" && localName(node.parent()) == "pict") {
            add("Shapes", "Shape").set("Name", xmlAttr(node, "id")).set("Type", 1L);  // msoAutoShape
        } else if (name == "sectPr" && localName(node.parent()) != "sectPrChange") {
            add("Sections", "Section");
        } else if (name == "tbl" && topLevel(node)) {
            auto title = childNamed(childNamed(node, "tblPr"), "tblCaption");
            add("Tables", "Table").set("NestingLevel", 1L).set("Title", xmlAttr(title, "w:val"));
        } else if (name == "subDoc") {
            const std::string path = windowsPath(m_package.relationshipById(m_part, xmlAttr(node, "r:id")).target);
            add("Subdocuments", "Subdocument").set("Name", leafOf(path)).set("Path", path);
        } else if (name == "p") {
            ++m_paragraphs;
        } else if (name == "t" && localName(node.parent()) == "r") {
            const std::string_view text = node.text().get();
            m_package.charge(text.size() + 1, m_part);
            m_text += text;
            m_text += ' ';
        }
    }

    void finish() {
        // Word lists bookmarks by name; one whose name starts with "_" is
        // hidden (a cross-reference's target, the "_GoBack" of the last edit).
        std::sort(m_bookmarks.begin(), m_bookmarks.end(),
                  [](const std::string& a, const std::string& b) { return vb::textCompare(a, b) < 0; });
        for (const auto& b : m_bookmarks) {
            m_file.items.emplace_back("Bookmarks", named("Bookmark", b));
            charge(m_package, m_part, *m_file.items.back().second);
        }
        for (auto& i : m_items) m_file.items.push_back(std::move(i));
        long words = 0, characters = 0, sentences = 0;
        bool inWord = false;
        for (char c : m_text) {
            const bool blank = std::isspace(static_cast<unsigned char>(c)) != 0;
            if (!blank) ++characters;
            if (!blank && !inWord) ++words;
            if (c == '.' || c == '!' || c == '?') ++sentences;
            inWord = !blank;
        }
        m_file.readability = {
            {"Words", words}, {"Characters", characters}, {"Paragraphs", m_paragraphs}, {"Sentences", sentences}};
    }

private:
    struct OpenField {
        std::string code;
        WordItemPtr field;
        bool separated = false;
    };

    static WordItemPtr named(const std::string& type, const std::string& name) {
        auto i = newItem(type);
        i->set("Name", name);
        return i;
    }

    WordItem& add(const std::string& collection, const std::string& type) {
        auto i = newItem(type);
        m_items.emplace_back(collection, i);
        i->set("Index", static_cast<long>(++m_counts[collection]));
        return *i;
    }

    static bool inDrawing(const pugi::xml_node& node) { return localName(node.parent()) == "drawing"; }

    static bool topLevel(const pugi::xml_node& node) {
        for (auto p = node.parent(); p; p = p.parent()) {
            const auto n = localName(p);
            if (n == "tbl" || n == "txbxContent") return false;
        }
        return true;
    }

    // The first of names equal but for letter case is the bookmark, as Word
    // keeps one of a name.
    void bookmark(const std::string& name) {
        if (name.empty() || name[0] == '_') return;
        if (!m_bookmarkNames.insert(name).second) return;
        m_package.charge(2 * (kListedBytes + name.size()), m_part);
        m_bookmarks.push_back(name);
    }

    void hyperlink(const std::string& address, const std::string& anchor) {
        add("Hyperlinks", "Hyperlink")
            .set("Name", address.empty() ? anchor : address)
            .set("Address", address)
            .set("SubAddress", anchor);
    }

    WordItem& field(const std::string& code) {
        WordItem& f = add("Fields", "Field");
        f.set("Code", trim(code)).set("Type", fieldType(code));
        completeField(f);
        return f;
    }

    // Once a field's code is known: a HYPERLINK field is one of the
    // document's hyperlinks too.
    void completeField(WordItem& f) {
        const std::string code = trim(vb::CStr(f.get("Code")));
        f.set("Code", code).set("Type", fieldType(code));
        if (fieldType(code) == 88) {
            auto [address, anchor] = hyperlinkTarget(code);
            hyperlink(address, anchor);
        }
    }

    void complexField(const pugi::xml_node& node) {
        const std::string kind = xmlAttr(node, "w:fldCharType");
        if (kind == "begin") {
            WordItem& f = add("Fields", "Field");
            f.set("Code", "").set("Type", -1L);
            m_open.push_back({"", std::static_pointer_cast<WordItem>(f.shared_from_this()), false});
            if (auto ff = childNamed(node, "ffData")) formField(ff);
        } else if (kind == "separate" || kind == "end") {
            if (m_open.empty()) return;
            auto& open = m_open.back();
            if (!open.separated) {
                m_package.charge(2 * open.code.size(), m_part);
                open.field->set("Code", open.code);
                completeField(*open.field);
                open.separated = true;
            }
            if (kind == "end") m_open.pop_back();
        }
    }

    void formField(const pugi::xml_node& ffData) {
        long type = 70;  // wdFieldFormTextInput
        if (childNamed(ffData, "checkBox")) type = 71;
        if (childNamed(ffData, "ddList")) type = 83;
        add("FormFields", "FormField").set("Name", xmlAttr(childNamed(ffData, "name"), "w:val")).set("Type", type);
    }

    const OpcPackage& m_package;
    std::string m_part;
    WordFile& m_file;
    std::vector<std::string> m_bookmarks;
    std::unordered_set<std::string, vb::TextHash, vb::TextEqual> m_bookmarkNames;
    std::vector<std::pair<std::string, WordItemPtr>> m_items;
    std::size_t m_charged = 0;  // the items of m_items charged to the package
    std::map<std::string, long> m_counts;
    std::vector<OpenField> m_open;
    std::string m_text;
    long m_paragraphs = 0;
};

// The styles part's styles (InUse: the document defines them), then the
// built-in styles it does not name (InUse False), as Word lists them.
void readStyles(const OpcPackage& package, const std::string& part, WordFile& file) {
    std::unordered_set<std::string> named;  // folded
    if (auto styles = package.relationshipOfType(part, "/styles")) {
        auto xml = package.readXml(styles->target);
        auto root = xml->document_element();
        for (auto style : childrenNamed(root, "style")) {
            const bool builtIn = xmlAttr(style, "w:customStyle") != "1" && xmlAttr(style, "w:customStyle") != "true";
            std::string name = xmlAttr(childNamed(style, "name"), "w:val");
            if (name.empty()) name = xmlAttr(style, "w:styleId");
            auto s = newItem("Style");
            const std::string shown = styleNameLocal(name, builtIn);
            named.insert(vb::textFold(shown));
            s->set("NameLocal", shown)
                .set("Type", styleType(xmlAttr(style, "w:type")))
                .set("BuiltIn", builtIn)
                .set("InUse", true);
            charge(package, styles->target, *s);
            file.items.emplace_back("Styles", s);
        }
    }
    for (const auto& style : builtInStyles()) {
        if (named.count(vb::textFold(style.first))) continue;
        auto s = newItem("Style");
        s->set("NameLocal", style.first).set("Type", style.second).set("BuiltIn", true).set("InUse", false);
        charge(package, part, *s);
        file.items.emplace_back("Styles", s);
    }
}

void readSettings(const OpcPackage& package, const std::string& part, WordFile& file) {
    auto settings = package.relationshipOfType(part, "/settings");
    if (!settings) return;
    const std::string& sp = settings->target;
    auto xml = package.readXml(sp);
    auto root = xml->document_element();
    long n = 0;
    for (auto var : childrenNamed(childNamed(root, "docVars"), "docVar")) {
        auto v = newItem("Variable");
        v->set("Name", xmlAttr(var, "w:name")).set("Value", xmlAttr(var, "w:val")).set("Index", ++n);
        charge(package, sp, *v);
        file.items.emplace_back("Variables", v);
    }
    if (auto attached = childNamed(root, "attachedTemplate")) {
        if (auto id = xmlAttr(attached, "r:id"); !id.empty())
            file.attachedTemplate = windowsPath(package.relationshipById(sp, id).target);
    }
    if (auto merge = childNamed(root, "mailMerge")) {
        if (auto id = xmlAttr(childNamed(merge, "dataSource"), "r:id"); !id.empty())
            file.dataSource = windowsPath(package.relationshipById(sp, id).target);
        std::vector<std::pair<long, std::string>> columns;
        for (auto map : childrenNamed(childNamed(merge, "odso"), "fieldMapData")) {
            if (xmlAttr(childNamed(map, "type"), "w:val") != "dbColumn") continue;
            const std::string column = xmlAttr(childNamed(map, "name"), "w:val");
            const std::string mapped = xmlAttr(childNamed(map, "mappedName"), "w:val");
            // Kept in up to three lists (mapped, read, listed).
            package.charge(3 * (kListedBytes + column.size()) + mapped.size(), sp);
            if (!mapped.empty()) file.mapped[mapped] = column;
            long at = 0;
            try {
                at = std::stol(xmlAttr(childNamed(map, "column"), "w:val"));
            } catch (const std::exception&) {
            }
            columns.emplace_back(at, column);
        }
        std::stable_sort(columns.begin(), columns.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& c : columns)
            if (std::find(file.dataColumns.begin(), file.dataColumns.end(), c.second) == file.dataColumns.end())
                file.dataColumns.push_back(c.second);
    }
}

// The columns of a text data source (the first line of a .csv or .txt file
// on the session's drives). Any other source keeps the columns the document
// maps.
void readDataSourceColumns(WordFile& file) {
    const std::string leaf = leafOf(file.dataSource);
    const auto dot = leaf.rfind('.');
    if (dot == std::string::npos) return;
    const std::string ext = leaf.substr(dot);
    if (!vb::textEquals(ext, ".csv") && !vb::textEquals(ext, ".txt")) return;
    auto native = platform::Machine::current().resolve(file.dataSource);
    if (!native || !std::filesystem::is_regular_file(*native)) return;
    // The header line only, and no more of it than a header needs: the file
    // may be large or have no line break at all.
    std::ifstream in(*native, std::ios::binary);
    std::string line(4096, '\0');
    in.read(line.data(), static_cast<std::streamsize>(line.size()));
    line.resize(static_cast<std::size_t>(in.gcount()));
    if (line.empty()) return;
    line = line.substr(0, line.find_first_of("\r\n"));
    const char separator = line.find('\t') != std::string::npos ? '\t' : ',';
    std::vector<std::string> columns;
    std::string current;
    bool quoted = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == separator && !quoted) {
            columns.push_back(trim(current));
            current.clear();
        } else {
            current += c;
        }
    }
    columns.push_back(trim(current));
    file.dataColumns = columns;
}

void readNumbering(const OpcPackage& package, const std::string& part, WordFile& file) {
    auto numbering = package.relationshipOfType(part, "/numbering");
    if (!numbering) return;
    auto xml = package.readXml(numbering->target);
    long n = 0;
    for (auto abstract : childrenNamed(xml->document_element(), "abstractNum")) {
        auto t = newItem("ListTemplate");
        const std::string multi = xmlAttr(childNamed(abstract, "multiLevelType"), "w:val");
        t->set("Name", xmlAttr(childNamed(abstract, "name"), "w:val"))
            .set("OutlineNumbered", multi == "multilevel" || multi == "hybridMultilevel")
            .set("Index", ++n);
        charge(package, numbering->target, *t);
        file.listTemplates.push_back(t);
    }
}

void readComments(const OpcPackage& package, const std::string& part, WordFile& file) {
    auto comments = package.relationshipOfType(part, "/comments");
    if (!comments) return;
    auto xml = package.readXml(comments->target);
    long n = 0;
    for (auto c : childrenNamed(xml->document_element(), "comment")) {
        auto i = newItem("Comment");
        i->set("Author", xmlAttr(c, "w:author"))
            .set("Initial", xmlAttr(c, "w:initials"))
            .set("Date", isoDate(xmlAttr(c, "w:date")))
            .set("Index", ++n);
        charge(package, comments->target, *i);
        file.items.emplace_back("Comments", i);
    }
}

// The namespaces of what Word 2010 and later write as a Markup Compatibility
// choice that Word reads: shapes, groups, canvases and ink (wps, wpg, wpc,
// wpi, wp14, a14) and the 2010 and 2013 additions to the text (w14, w15),
// besides the document's own. A text box comes once as a drawing and again,
// with its text, as the VML fallback older versions read; only one of them
// is the document's.
const std::vector<std::string_view> kWordNamespaces = {
    "http://schemas.openxmlformats.org/wordprocessingml/2006/main",
    "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing",
    "http://schemas.openxmlformats.org/drawingml/2006/main",
    "http://schemas.openxmlformats.org/drawingml/2006/picture",
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
    "http://schemas.openxmlformats.org/officeDocument/2006/math",
    "urn:schemas-microsoft-com:vml",
    "urn:schemas-microsoft-com:office:office",
    "urn:schemas-microsoft-com:office:word",
    "http://schemas.microsoft.com/office/word/2010/wordprocessingShape",
    "http://schemas.microsoft.com/office/word/2010/wordprocessingGroup",
    "http://schemas.microsoft.com/office/word/2010/wordprocessingCanvas",
    "http://schemas.microsoft.com/office/word/2010/wordprocessingInk",
    "http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing",
    "http://schemas.microsoft.com/office/word/2010/wordml",
    "http://schemas.microsoft.com/office/word/2012/wordml",
    "http://schemas.microsoft.com/office/drawing/2010/main",
};

void readGlossary(const OpcPackage& package, const std::string& part, WordFile& file) {
    auto glossary = package.relationshipOfType(part, "/glossaryDocument");
    if (!glossary) return;
    auto xml = package.readXml(glossary->target);
    // Its building blocks are written as the document is.
    resolveAlternateContent(package, glossary->target, xml->document_element(), kWordNamespaces);
    for (auto docPart : childrenNamed(childNamed(xml->document_element(), "docParts"), "docPart")) {
        auto props = childNamed(docPart, "docPartPr");
        const std::string gallery = xmlAttr(childNamed(childNamed(props, "category"), "gallery"), "w:val");
        // AutoText is the one gallery of building blocks Word shows as
        // AutoTextEntries; cover pages, equations and the rest are not.
        if (gallery != "autoTxt") continue;
        auto e = newItem("AutoTextEntry");
        e->set("Name", xmlAttr(childNamed(props, "name"), "w:val"))
            .set("Value", textOf(childNamed(docPart, "docPartBody")))
            .set("Index", static_cast<long>(file.autoText.size() + 1));
        charge(package, glossary->target, *e);
        file.autoText.push_back(e);
    }
}

}  // namespace

WordFile readWordFile(const std::string& path) {
    auto native = platform::Machine::current().resolve(path);
    if (!native || !std::filesystem::is_regular_file(*native))
        throw vb::Error(5174, "This file could not be found. (" + path + ")");
    WordFile file;
    try {
        auto package = OpcPackage::openFile(native->string(), path);
        const std::string main = package->mainPart();
        {
            auto xml = package->readXml(main);
            // A workbook or a presentation renamed .docx has a main part too.
            if (localName(xml->document_element()) != "document")
                throw PackageError(package->fileName(), main, "the main part is not a Word document");
            resolveAlternateContent(*package, main, xml->document_element(), kWordNamespaces);
            DocumentWalker walker(*package, main, file);
            xml->traverse(walker);
            walker.finish();
        }
        readStyles(*package, main, file);
        readSettings(*package, main, file);
        readNumbering(*package, main, file);
        readComments(*package, main, file);
        readGlossary(*package, main, file);
        const auto props = package->properties();
        for (const auto& p : props.builtIn) file.builtIn.push_back(builtInProperty(p));
        for (const auto& p : props.custom) file.custom.push_back(customProperty(p));
        file.memoryCharged = package->memoryCharged();
        file.memoryAllowed = package->memoryAllowed();
    } catch (const PackageError& e) {
        // Word names the file and gives up on it; the session goes on. A
        // file refused for what reading it would take is not damaged.
        if (e.tooLarge())
            throw vb::Error(5792, "The file " + leafOf(path) +
                                      " cannot be opened because there is not enough memory to open it. (" +
                                      e.detail() + ")");
        throw vb::Error(5792, "The file " + leafOf(path) +
                                  " cannot be opened because there are problems with the contents. (" + e.detail() +
                                  ")");
    }
    readDataSourceColumns(file);
    return file;
}

void fillDocument(WordDocument& doc, const WordFile& file) {
    for (const auto& [collection, item] : file.items) doc.collection(collection)->adopt(item);
    for (const auto& item : file.listTemplates) doc.ListTemplates()->adopt(item);
    for (const auto& [name, value, type] : file.builtIn) doc.BuiltInDocumentProperties()->setValue(name, value, type);
    for (const auto& [name, value, type] : file.custom) doc.CustomDocumentProperties()->setValue(name, value, type);
    for (const auto& statistic : *doc.ReadabilityStatistics()) {
        auto it = file.readability.find(statistic->Name());
        statistic->set("Value", it == file.readability.end() ? 0L : it->second);
    }
    doc.setDataSource(file.dataSource, file.dataColumns, file.mapped);
}

void fillTemplate(WordTemplate& t, const WordFile& file) {
    for (const auto& item : file.autoText) t.AutoTextEntries()->adopt(item);
    for (const auto& item : file.listTemplates) t.ListTemplates()->adopt(item);
    for (const auto& [name, value, type] : file.builtIn) t.BuiltInDocumentProperties()->setValue(name, value, type);
    for (const auto& [name, value, type] : file.custom) t.CustomDocumentProperties()->setValue(name, value, type);
}

}  // namespace office
