#include "platform/vbide/Designer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "platform/core/Machine.h"
#include "platform/vb/Error.h"
#include "platform/vb/Nesting.h"
#include "platform/vbide/Enums.h"
#include "platform/vbide/ModuleFiles.h"
#include "platform/vbide/TextUtil.h"
#include "platform/vbide/VBProject.h"
#include "platform/win/FileSystem.h"

namespace vbide {

using text::iequals;
using text::startsWithNoCase;
using text::trim;

namespace {

// The controls the designer's toolbox makes, by the kind in their class name
// "Forms.<kind>.1": default size in points and whether they show a caption.
struct ControlKind {
    const char* name;
    double width;
    double height;
    bool caption;
};
constexpr ControlKind kKinds[] = {
    {"CheckBox", 108, 18, true},     {"ComboBox", 72, 18, false},        {"CommandButton", 72, 24, true},
    {"Frame", 144, 72, true},        {"Image", 72, 72, false},           {"Label", 72, 18, true},
    {"ListBox", 72, 72, false},      {"MultiPage", 180, 120, false},     {"OptionButton", 108, 18, true},
    {"ScrollBar", 12.75, 72, false}, {"SpinButton", 12.75, 25.5, false}, {"TabStrip", 180, 120, false},
    {"TextBox", 72, 18, false},      {"ToggleButton", 72, 24, true},
};

const ControlKind* kindOf(const std::string& typeName) {
    for (const auto& k : kKinds)
        if (iequals(k.name, typeName)) return &k;
    return nullptr;
}

// "Forms.CommandButton.1" -> "CommandButton" ("" when not of that form).
std::string kindFromProgId(const std::string& progId) {
    if (!startsWithNoCase(progId, "Forms.")) return "";
    auto rest = progId.substr(6);
    auto dot = rest.find('.');
    auto kind = rest.substr(0, dot);
    const auto* k = kindOf(kind);
    return k ? k->name : "";
}

std::string formatNumber(double v) {
    // Whole numbers as integers while they are exact ones (llround has no answer past 64 bits).
    if (std::fabs(v) < 1e15 && std::fabs(v - std::round(v)) < 1e-9)
        return std::to_string(static_cast<long long>(std::llround(v)));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// A designer's numbers (twips, points) are 32-bit quantities: what lies beyond is taken as the
// nearest end, so that the sizes worked out from them write back as they read.
double parseNumber(const std::string& written) {
    try {
        double v = std::stod(designerValueText(written));
        return std::isfinite(v) ? std::clamp(v, -2147483648.0, 2147483647.0) : 0;
    } catch (...) {
        return 0;
    }
}

std::string formatBool(bool v) {
    return v ? "-1  'True" : "0   'False";
}

bool parseBool(const std::string& written) {
    auto t = designerValueText(written);
    return t == "-1" || iequals(t, "True");
}

// "   Caption         =   value": the name padded to 16 and the value after "=   ".
std::string propertyLine(int depth, const std::string& name, const std::string& value) {
    std::string line(static_cast<std::size_t>(depth) * 3, ' ');
    line += name;
    if (name.size() < 16)
        line.append(16 - name.size(), ' ');
    else
        line += ' ';
    line += "=   ";
    line += value;
    return line;
}

// The Caption line's value: as the file wrote it while the caption is the
// one it gave, so that a long text kept in the .frx ($"frmX.frx":0000) stays
// the reference it is; a caption set since is written as a quoted text.
std::string captionValue(const std::string& written, const std::string& caption) {
    if (!written.empty() && designerValueText(written) == caption) return written;
    return text::quote(caption);
}

bool nameLess(const DesignerProperty& a, const DesignerProperty& b) {
    return vb::toLowerText(a.name) < vb::toLowerText(b.name);
}

void writeProperties(std::vector<std::string>& out, int depth, std::vector<DesignerProperty> props) {
    std::stable_sort(props.begin(), props.end(), nameLess);
    for (const auto& p : props) out.push_back(p.raw.empty() ? propertyLine(depth, p.name, p.value) : p.raw);
}

DesignerProperty prop(const std::string& name, const std::string& value) {
    return {name, value, ""};
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Where the parts of a Begin line stand ("Begin {GUID} Name ", "   Begin
// Forms.CommandButton.1 CommandButton1 "): the class id is the word after
// Begin, the name what follows it up to the trailing blanks; blanks are
// spaces or tabs. Either may be empty.
struct BeginLineParts {
    std::size_t classAt = 0, classLength = 0;
    std::size_t nameAt = 0, nameLength = 0;
};

BeginLineParts beginLineParts(std::string_view line) {
    BeginLineParts parts;
    std::size_t i = 0;
    while (i < line.size() && isBlank(line[i])) ++i;
    i = std::min(i + 5, line.size());  // "Begin"
    while (i < line.size() && isBlank(line[i])) ++i;
    parts.classAt = i;
    while (i < line.size() && !isBlank(line[i])) ++i;
    parts.classLength = i - parts.classAt;
    while (i < line.size() && isBlank(line[i])) ++i;
    std::size_t end = line.size();
    while (end > i && isBlank(line[end - 1])) --end;
    parts.nameAt = i;
    parts.nameLength = end - i;
    return parts;
}

}  // namespace

bool isDesignerBeginLine(std::string_view line) {
    auto t = trim(line);
    if (t.size() < 6 || !startsWithNoCase(t, "Begin") || !isBlank(t[5])) return false;
    auto rest = trim(t.substr(6));
    return !rest.empty() && rest.front() != '=';
}

std::size_t formBlobLine(const std::vector<std::string>& blockLines) {
    int depth = 0;
    for (std::size_t i = 0; i < blockLines.size(); ++i) {
        auto t = trim(blockLines[i]);
        if (isDesignerBeginLine(t)) {
            ++depth;
        } else if (iequals(t, "End")) {
            --depth;
        } else if (depth == 1) {
            auto eq = t.find('=');
            if (eq != std::string_view::npos && iequals(trim(t.substr(0, eq)), "OleObjectBlob")) return i;
        }
    }
    return blockLines.size();
}

std::optional<FrxNamePlace> frxNamePlace(std::string_view line, bool ownBlob) {
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    auto open = line.find_first_not_of(" \t", eq + 1);
    if (open == std::string_view::npos) return std::nullopt;
    // A text too long for a line of the block: the editor keeps it in the
    // .frx and writes $"frmX.frx":0000 in its place.
    if (line[open] == '$' && open + 1 < line.size() && line[open + 1] == '"') ++open;
    FrxNamePlace place;
    std::size_t colon = 0;
    const bool quoted = line[open] == '"';
    if (quoted) {
        const auto close = line.find('"', open + 1);
        if (close == std::string_view::npos) return std::nullopt;
        place.at = open + 1;
        place.length = close - open - 1;
        colon = close + 1;
        // "name":offset, the offset in hexadecimal digits ("Form1.frx":01A4),
        // as the editor writes it. The colon makes the quoted text a file's
        // name even where the offset after it is damaged: the form still
        // needs that file, and a text value is never followed by one. Only
        // the form's own OleObjectBlob names its file without one: any other
        // quoted text is a text value.
        if (colon >= line.size() || line[colon] != ':') {
            if (!ownBlob || !trim(line.substr(colon)).empty()) return std::nullopt;
            place.offsetRead = false;
            place.offsetWritten = false;
            return place;
        }
    } else {
        // name:offset without the quotes, as other tools write it: a name of
        // no blanks, quotes or comment before the colon.
        colon = line.find(':', open);
        if (colon == std::string_view::npos || colon == open) return std::nullopt;
        if (line.substr(open, colon - open).find_first_of(" \t\"'") != std::string_view::npos) return std::nullopt;
        place.at = open;
        place.length = colon - open;
    }
    const auto offset = line.substr(colon + 1);
    const auto digits =
        static_cast<std::size_t>(std::find_if(offset.begin(), offset.end(),
                                              [](char c) { return !std::isxdigit(static_cast<unsigned char>(c)); }) -
                                 offset.begin());
    place.offsetRead = digits > 0 && trim(offset.substr(digits)).empty();
    for (std::size_t i = 0; place.offsetRead && i < digits; ++i) {
        if (place.offset > (UINT64_MAX >> 4)) {
            place.offset = UINT64_MAX;
            break;
        }
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(offset[i])));
        place.offset = place.offset * 16 + static_cast<std::uint64_t>(c <= '9' ? c - '0' : c - 'A' + 10);
    }
    const auto name = line.substr(place.at, place.length);
    // An empty name ("":0000) is a binary property that names no file.
    // A quoted name with an offset into it names a file whatever its
    // extension ("icons.bin":0000, "res\blob":0010): a text value is never
    // followed by one. A damaged offset, or a name without its quotes, names
    // a file where the name is one of a designed component's binary files:
    // a form's .frx, a user control's .ctx, a property page's .pgx, a user
    // document's .dox, a designer's .dsx or .dca.
    const auto dot = name.rfind('.');
    if (!ownBlob && !name.empty() && !(quoted && place.offsetRead) &&
        (dot == std::string_view::npos || !isBinaryFileExtension(name.substr(dot + 1))))
        return std::nullopt;
    return place;
}

std::string frxFileName(std::string_view name) {
    return std::string(name);
}

bool frxNamedByPath(std::string_view name) {
    return name.find_first_of("\\/:") != std::string_view::npos;
}

std::string frxLeafName(std::string_view name) {
    const auto cut = name.find_last_of("\\/:");
    return std::string(cut == std::string_view::npos ? name : name.substr(cut + 1));
}

std::optional<std::filesystem::path> frxPathOf(const std::filesystem::path& formFolder, std::string_view name) {
    if (!frxNamedByPath(name)) return platform::Machine::entryNamed(formFolder, std::string(name));
    auto found = vb::resolveFrom(formFolder, std::string(name));
    const auto rel = found.lexically_normal().lexically_relative(formFolder.lexically_normal());
    if ((!rel.empty() && *rel.begin() != "..") || platform::Machine::current().withinReach(found)) return found;
    return std::nullopt;
}

std::string designerValueText(const std::string& written) {
    auto t = trim(written);
    if (!t.empty() && t.front() == '"') return text::unquote(t);
    // A comment after the value: "-1  'True", "1  'CenterOwner".
    auto apos = t.find('\'');
    if (apos != std::string_view::npos) t = trim(t.substr(0, apos));
    return std::string(t);
}

namespace {

DesignerBlock readDesignerBlock(const std::vector<std::string>& lines, std::size_t& pos, std::size_t& depth) {
    vb::NestingGuard level(depth);
    DesignerBlock block;
    if (pos >= lines.size() || !isDesignerBeginLine(lines[pos]))
        throw vb::Error(errInvalidFileFormat, "Invalid file format: a designer block must start with Begin");
    block.beginRaw = lines[pos];
    const auto parts = beginLineParts(lines[pos]);
    block.className = lines[pos].substr(parts.classAt, parts.classLength);
    block.name = lines[pos].substr(parts.nameAt, parts.nameLength);
    ++pos;
    while (pos < lines.size()) {
        auto t = trim(lines[pos]);
        if (iequals(t, "End")) {
            ++pos;
            return block;
        }
        if (isDesignerBeginLine(t)) {
            block.children.push_back(readDesignerBlock(lines, pos, depth));
            continue;
        }
        if (startsWithNoCase(t, "BeginProperty")) {
            int open = 0;
            for (; pos < lines.size(); ++pos) {
                auto u = trim(lines[pos]);
                block.extraRaw.push_back(lines[pos]);
                if (startsWithNoCase(u, "BeginProperty"))
                    ++open;
                else if (startsWithNoCase(u, "EndProperty") && --open == 0)
                    break;
            }
            ++pos;
            continue;
        }
        auto eq = t.find('=');
        if (eq != std::string_view::npos) {
            block.properties.push_back(
                {std::string(trim(t.substr(0, eq))), std::string(trim(t.substr(eq + 1))), lines[pos]});
        } else if (!t.empty()) {
            block.extraRaw.push_back(lines[pos]);
        }
        ++pos;
    }
    throw vb::Error(errInvalidFileFormat, "Invalid file format: the designer block has no End");
}

}  // namespace

DesignerBlock parseDesignerBlock(const std::vector<std::string>& lines, std::size_t& pos) {
    std::size_t depth = 0;
    return readDesignerBlock(lines, pos, depth);
}

// ---- Controls ----------------------------------------------------------------------------

std::vector<std::shared_ptr<Control>> Controls::items() const {
    std::vector<std::shared_ptr<Control>> out;
    auto designer = m_designer.lock();
    if (!designer) return out;
    auto container = m_container.lock();
    for (const auto& c : designer->allControls())
        if (!container || c->Parent() == container) out.push_back(c);
    return out;
}

long Controls::Count() const {
    return static_cast<long>(items().size());
}

std::shared_ptr<Control> Controls::Item(long index) const {
    auto all = items();
    if (index < 0 || index >= static_cast<long>(all.size())) throw vb::Error(errSubscript);
    return all[static_cast<std::size_t>(index)];
}

std::shared_ptr<Control> Controls::Item(const std::string& name) const {
    for (const auto& c : items())
        if (iequals(c->Name(), name)) return c;
    throw vb::Error(-2147024809, "Could not find the specified object.");
}

std::shared_ptr<Control> Controls::Add(const std::string& progId, const std::string& name, bool visible) {
    auto designer = m_designer.lock();
    if (!designer) throw vb::Error(91);
    return designer->addControl(progId, name, visible, m_container.lock());
}

void Controls::Remove(const std::string& name) {
    auto designer = m_designer.lock();
    if (!designer) throw vb::Error(91);
    Item(name);  // raises when it is not among these controls
    designer->removeControl(name);
}

// ---- Page / Pages ----------------------------------------------------------------------------

void Page::Name(const std::string& v) {
    auto mp = m_multiPage.lock();
    if (!isValidIdentifier(v, 40)) throw vb::Error(errInvalidPropertyValue);
    if (mp) {
        auto pages = mp->Pages();
        for (const auto& p : *pages)
            if (p.get() != this && iequals(p->Name(), v)) throw vb::Error(errInvalidPropertyValue);
    }
    m_name = v;
    if (auto d = m_designer.lock()) d->markChanged();
}

void Page::Caption(const std::string& v) {
    m_caption = v;
    if (auto d = m_designer.lock()) d->markChanged();
}

long Page::Index() const {
    auto mp = m_multiPage.lock();
    return mp ? mp->Pages()->indexOf(this) : -1;
}

std::shared_ptr<vbide::Controls> Page::Controls() {
    if (!m_controls)
        m_controls =
            std::make_shared<vbide::Controls>(m_designer, std::static_pointer_cast<vb::Object>(shared_from_this()));
    return m_controls;
}

double Page::InsideHeight() const {
    auto mp = m_multiPage.lock();
    return mp ? std::max(0.0, mp->Height() - 19.5) : 0;
}

double Page::InsideWidth() const {
    auto mp = m_multiPage.lock();
    return mp ? std::max(0.0, mp->Width() - 4) : 0;
}

std::shared_ptr<Page> Pages::Item(long index) const {
    if (index < 0 || index >= Count()) throw vb::Error(errSubscript);
    return m_items[static_cast<std::size_t>(index)];
}

std::shared_ptr<Page> Pages::Item(const std::string& name) const {
    for (const auto& p : m_items)
        if (iequals(p->Name(), name)) return p;
    throw vb::Error(errSubscript);
}

std::shared_ptr<Page> Pages::Add(const std::string& name, const std::string& caption, long index) {
    std::string n = name;
    if (n.empty()) {
        for (long i = 1;; ++i) {
            n = "Page" + std::to_string(i);
            bool taken = false;
            for (const auto& p : m_items) taken = taken || iequals(p->Name(), n);
            if (auto d = m_designer.lock()) taken = taken || d->controlNameTaken(n, nullptr);
            if (!taken) break;
        }
    } else {
        if (!isValidIdentifier(n, 40)) throw vb::Error(errDesignerControlName, "Could not set the Name property.");
        for (const auto& p : m_items)
            if (iequals(p->Name(), n)) throw vb::Error(errDesignerControlName, "Could not set the Name property.");
    }
    auto page = std::make_shared<Page>(m_designer, m_multiPage, n, caption.empty() ? n : caption);
    if (index < 0 || index >= Count())
        m_items.push_back(page);
    else
        m_items.insert(m_items.begin() + index, page);
    if (auto d = m_designer.lock()) d->markChanged();
    return page;
}

void Pages::Remove(long index) {
    auto page = Item(index);
    if (auto d = m_designer.lock()) {
        // Its controls go with it.
        std::vector<std::string> names;
        for (const auto& c : d->allControls())
            if (c->Parent() == std::static_pointer_cast<vb::Object>(page)) names.push_back(c->Name());
        for (const auto& n : names) d->removeControl(n);
        d->markChanged();
    }
    m_items.erase(m_items.begin() + index);
}

void Pages::Remove(const std::string& name) {
    Remove(Item(name)->Index());
}

long Pages::indexOf(const Page* page) const {
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].get() == page) return static_cast<long>(i);
    return -1;
}

// ---- Control ----------------------------------------------------------------------------

Control::Control(std::weak_ptr<Designer> designer, std::string progId, std::string typeName, std::string name)
    : m_designer(std::move(designer)),
      m_progId(std::move(progId)),
      m_typeName(std::move(typeName)),
      m_name(std::move(name)) {
    if (const auto* k = kindOf(m_typeName)) {
        m_width = k->width;
        m_height = k->height;
        if (k->caption) m_caption = m_name;
    }
}

void Control::changed() {
    if (auto d = m_designer.lock()) d->markChanged();
}

void Control::Name(const std::string& v) {
    auto d = m_designer.lock();
    if (!isValidIdentifier(v, 40) || (d && d->controlNameTaken(v, this)))
        throw vb::Error(errDesignerControlName, "Could not set the Name property.");
    m_name = v;
    changed();
}

void Control::Left(double v) {
    m_left = v;
    changed();
}
void Control::Top(double v) {
    m_top = v;
    changed();
}
void Control::Width(double v) {
    if (v < 0) throw vb::Error(errInvalidPropertyValue);
    m_width = v;
    changed();
}
void Control::Height(double v) {
    if (v < 0) throw vb::Error(errInvalidPropertyValue);
    m_height = v;
    changed();
}

bool Control::hasCaption() const {
    const auto* k = kindOf(m_typeName);
    return k && k->caption;
}

bool Control::isContainer() const {
    return iequals(m_typeName, "Frame") || iequals(m_typeName, "MultiPage");
}

std::string Control::Caption() const {
    if (!hasCaption()) throw vb::Error(438);
    return m_caption;
}

void Control::Caption(const std::string& v) {
    if (!hasCaption()) throw vb::Error(438);
    m_caption = v;
    changed();
}

void Control::Visible(bool v) {
    m_visible = v;
    changed();
}

std::shared_ptr<vbide::Controls> Control::Controls() {
    if (!iequals(m_typeName, "Frame")) throw vb::Error(438);
    if (!m_controls)
        m_controls =
            std::make_shared<vbide::Controls>(m_designer, std::static_pointer_cast<vb::Object>(shared_from_this()));
    return m_controls;
}

std::shared_ptr<vbide::Pages> Control::Pages() {
    if (!iequals(m_typeName, "MultiPage")) throw vb::Error(438);
    if (!m_pages)
        m_pages = std::make_shared<vbide::Pages>(m_designer, std::static_pointer_cast<Control>(shared_from_this()));
    return m_pages;
}

double Control::InsideHeight() const {
    if (iequals(m_typeName, "Frame")) return std::max(0.0, m_height - 13);
    return m_height;
}

double Control::InsideWidth() const {
    if (iequals(m_typeName, "Frame")) return std::max(0.0, m_width - 4);
    return m_width;
}

// ---- Designer ----------------------------------------------------------------------------

std::shared_ptr<Designer> Designer::create(const std::string& formName, const std::string& classId) {
    auto d = std::make_shared<Designer>();
    d->m_name = formName;
    d->m_classId = classId;
    d->m_caption = formName;
    // The editor's new UserForm: placed by its owner's centre.
    d->m_extra = {prop("ClientLeft", "120"), prop("ClientTop", "465"), prop("StartUpPosition", "1  'CenterOwner")};
    d->m_dirty = true;
    return d;
}

void Designer::Caption(const std::string& v) {
    m_caption = v;
    m_dirty = true;
}

void Designer::Width(double v) {
    if (v < 0) throw vb::Error(errInvalidPropertyValue);
    m_width = v;
    m_dirty = true;
}

void Designer::Height(double v) {
    if (v < 0) throw vb::Error(errInvalidPropertyValue);
    m_height = v;
    m_dirty = true;
}

// A UserForm's border takes 6 points on each side and its caption bar 23.25:
// the editor's new 240 x 180 form has a client area of 228 x 150.75 points
// (4560 x 3015 twips in its file).
double Designer::InsideWidth() const {
    return std::max(0.0, m_width - 12);
}
double Designer::InsideHeight() const {
    return std::max(0.0, m_height - 29.25);
}

std::shared_ptr<vbide::Controls> Designer::Controls() {
    if (!m_controlsCollection)
        m_controlsCollection = std::make_shared<vbide::Controls>(std::static_pointer_cast<Designer>(shared_from_this()),
                                                                 std::weak_ptr<vb::Object>());
    return m_controlsCollection;
}

void Designer::setName(const std::string& name) {
    if (!m_rawBlock.empty()) {
        // Keep the block as read: only the Begin line names the form, after
        // its class id. A line that names none gets the name after a blank.
        auto& first = m_rawBlock.front();
        const auto parts = beginLineParts(first);
        const bool separated = parts.nameAt > parts.classAt + parts.classLength;
        first.replace(parts.nameAt, parts.nameLength, separated ? name : " " + name);
    }
    m_name = name;
}

std::shared_ptr<Control> Designer::findControl(const std::string& name) const {
    for (const auto& c : m_controls)
        if (iequals(c->Name(), name)) return c;
    return nullptr;
}

bool Designer::controlNameTaken(const std::string& name, const Control* except) const {
    for (const auto& c : m_controls) {
        if (c.get() != except && iequals(c->Name(), name)) return true;
        if (c->m_pages)
            for (const auto& p : *c->m_pages)
                if (iequals(p->Name(), name)) return true;
    }
    return iequals(name, m_name);
}

std::string Designer::defaultControlName(const std::string& typeName) const {
    for (long i = 1;; ++i) {
        auto n = typeName + std::to_string(i);
        if (!controlNameTaken(n, nullptr)) return n;
    }
}

std::shared_ptr<Control> Designer::addControl(const std::string& progId, const std::string& name, bool visible,
                                              const std::shared_ptr<vb::Object>& container) {
    auto kind = kindFromProgId(progId);
    if (kind.empty()) throw vb::Error(errInvalidClassString, "Invalid class string");
    std::string n = name.empty() ? defaultControlName(kind) : name;
    if (!isValidIdentifier(n, 40) || controlNameTaken(n, nullptr))
        throw vb::Error(errDesignerControlName, "Could not set the Name property.");
    auto c = std::make_shared<Control>(std::static_pointer_cast<Designer>(shared_from_this()), "Forms." + kind + ".1",
                                       kind, n);
    c->m_visible = visible;
    c->setParent(container ? std::weak_ptr<vb::Object>(container)
                           : std::weak_ptr<vb::Object>(std::static_pointer_cast<vb::Object>(shared_from_this())));
    m_controls.push_back(c);
    // A new MultiPage comes with two pages.
    if (iequals(kind, "MultiPage")) {
        c->Pages()->Add();
        c->Pages()->Add();
    }
    m_dirty = true;
    return c;
}

void Designer::removeControl(const std::string& name) {
    auto c = findControl(name);
    if (!c) return;
    // Controls inside it (a frame's, a MultiPage's pages') go with it.
    std::vector<std::string> inner;
    for (const auto& o : m_controls) {
        auto parent = o->Parent();
        if (parent == std::static_pointer_cast<vb::Object>(c)) inner.push_back(o->Name());
        if (c->m_pages)
            for (const auto& p : *c->m_pages)
                if (parent == std::static_pointer_cast<vb::Object>(p)) inner.push_back(o->Name());
    }
    for (const auto& n : inner) removeControl(n);
    m_controls.erase(std::remove(m_controls.begin(), m_controls.end(), c), m_controls.end());
    m_dirty = true;
}

void Designer::load(const std::vector<std::string>& blockLines) {
    std::size_t pos = 0;
    auto block = parseDesignerBlock(blockLines, pos);
    m_classId = block.className;
    m_name = block.name;
    m_extra.clear();
    m_controls.clear();
    double clientWidth = -1, clientHeight = -1;
    for (const auto& p : block.properties) {
        if (iequals(p.name, "Caption")) {
            m_caption = designerValueText(p.value);
            m_captionWritten = trim(p.value);
        } else if (iequals(p.name, "ClientWidth"))
            clientWidth = parseNumber(p.value);
        else if (iequals(p.name, "ClientHeight"))
            clientHeight = parseNumber(p.value);
        else
            m_extra.push_back(p);
    }
    if (clientWidth >= 0) m_width = clientWidth / 20 + 12;
    if (clientHeight >= 0) m_height = clientHeight / 20 + 29.25;

    auto self = std::static_pointer_cast<Designer>(shared_from_this());
    std::function<void(const DesignerBlock&, const std::shared_ptr<vb::Object>&)> addChildren;
    addChildren = [&](const DesignerBlock& parent, const std::shared_ptr<vb::Object>& container) {
        for (const auto& child : parent.children) {
            auto kind = kindFromProgId(child.className);
            if (kind.empty()) kind = child.className;
            auto c = std::make_shared<Control>(self, child.className, kind, child.name);
            c->setParent(container ? std::weak_ptr<vb::Object>(container) : std::weak_ptr<vb::Object>(self));
            for (const auto& p : child.properties) {
                if (iequals(p.name, "Caption")) {
                    c->m_caption = designerValueText(p.value);
                    c->m_captionWritten = trim(p.value);
                } else if (iequals(p.name, "Left"))
                    c->m_left = parseNumber(p.value);
                else if (iequals(p.name, "Top"))
                    c->m_top = parseNumber(p.value);
                else if (iequals(p.name, "Width"))
                    c->m_width = parseNumber(p.value);
                else if (iequals(p.name, "Height"))
                    c->m_height = parseNumber(p.value);
                else if (iequals(p.name, "Visible"))
                    c->m_visible = parseBool(p.value);
                else
                    c->m_extra.push_back(p);
            }
            m_controls.push_back(c);
            if (iequals(kind, "MultiPage")) {
                for (const auto& pageBlock : child.children) {
                    std::string caption = pageBlock.name;
                    for (const auto& p : pageBlock.properties)
                        if (iequals(p.name, "Caption")) caption = designerValueText(p.value);
                    auto page = c->Pages()->Add(pageBlock.name, caption);
                    addChildren(pageBlock, page);
                }
            } else {
                addChildren(child, c);
            }
        }
    };
    addChildren(block, nullptr);
    m_rawBlock = blockLines;
    m_dirty = false;
}

std::vector<std::string> Designer::blockLines(bool withOwnBlob) const {
    if (!m_dirty && !m_rawBlock.empty()) return m_rawBlock;
    std::vector<std::string> out;
    out.push_back("Begin " + m_classId + " " + m_name + " ");
    std::vector<DesignerProperty> props = {prop("Caption", captionValue(m_captionWritten, m_caption)),
                                           prop("ClientHeight", formatNumber(InsideHeight() * 20)),
                                           prop("ClientWidth", formatNumber(InsideWidth() * 20))};
    for (auto p : m_extra) {
        if (iequals(p.name, "OleObjectBlob") && !withOwnBlob) continue;
        props.push_back(p);
    }
    writeProperties(out, 1, props);

    std::function<void(const std::shared_ptr<vb::Object>&, int)> writeChildren;
    writeChildren = [&](const std::shared_ptr<vb::Object>& container, int depth) {
        for (const auto& c : m_controls) {
            if (c->Parent() != container) continue;
            std::string indent(static_cast<std::size_t>(depth) * 3, ' ');
            out.push_back(indent + "Begin " + c->m_progId + " " + c->m_name + " ");
            std::vector<DesignerProperty> cp = {
                prop("Height", formatNumber(c->m_height)), prop("Left", formatNumber(c->m_left)),
                prop("Top", formatNumber(c->m_top)), prop("Width", formatNumber(c->m_width))};
            if (c->hasCaption()) cp.push_back(prop("Caption", captionValue(c->m_captionWritten, c->m_caption)));
            if (!c->m_visible) cp.push_back(prop("Visible", formatBool(false)));
            for (auto p : c->m_extra) {
                p.raw.clear();
                cp.push_back(p);
            }
            writeProperties(out, depth + 1, cp);
            if (c->m_pages) {
                for (const auto& page : *c->m_pages) {
                    std::string pageIndent(static_cast<std::size_t>(depth + 1) * 3, ' ');
                    out.push_back(pageIndent + "Begin Page " + page->Name() + " ");
                    out.push_back(propertyLine(depth + 2, "Caption", text::quote(page->Caption())));
                    writeChildren(page, depth + 2);
                    out.push_back(pageIndent + "End");
                }
            } else {
                writeChildren(c, depth + 1);
            }
            out.push_back(indent + "End");
        }
    };
    // The form's own controls are those whose parent is the designer.
    writeChildren(std::const_pointer_cast<vb::Object>(shared_from_this()), 1);
    out.push_back("End");
    return out;
}

}  // namespace vbide
