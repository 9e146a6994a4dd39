#include "platform/ui/RichTextBox.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "platform/core/Machine.h"
#include "platform/ui/Form.h"
#include "platform/vb/Encoding.h"
#include "platform/win/FileCheck.h"

namespace ui {

namespace {

bool isWordChar(char32_t c) {
    return (c >= U'0' && c <= U'9') || c == U'_' || vb::toLowerChar(c) != vb::toUpperChar(c);
}

std::string readFileBytes(const std::string& winPath) {
    auto path = platform::Machine::current().resolve(winPath);
    std::error_code ec;
    if (!path || !std::filesystem::is_regular_file(*path, ec)) throw vb::Error(75);
    std::ifstream in(*path, std::ios::binary);
    if (!in) throw vb::Error(75);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFileBytes(const std::string& winPath, const std::string& bytes) {
    auto path = platform::Machine::current().resolve(winPath);
    std::error_code ec;
    if (!path || !std::filesystem::is_directory(path->parent_path(), ec)) throw vb::Error(75);
    // The rule every file the platform writes meets: no read-only, hidden or
    // system file is written over, and the file is written whole or not at all.
    vb::writeFileWhole(*path, bytes);
}

}  // namespace

RichTextBox::RichTextBox() = default;

std::uint32_t RichTextBox::FormatTable::intern(const CharFormat& f) {
    if (m_last < m_formats.size() && m_formats[m_last] == f) return m_last;
    auto it = std::find(m_formats.begin(), m_formats.end(), f);
    if (it == m_formats.end()) it = m_formats.insert(it, f);
    m_last = static_cast<std::uint32_t>(it - m_formats.begin());
    return m_last;
}

RichTextBox::Run::Run(std::u32string t, const CharFormat& f) : text(std::move(t)) {
    formats.assign(text.size(), table.intern(f));
}

void RichTextBox::Run::push(char32_t c, const CharFormat& f) {
    text.push_back(c);
    formats.push_back(table.intern(f));
}

void RichTextBox::resetState() {
    Control::resetState();
    m_common.backColor = vbWindowBackground;
    m_common.foreColor = vbWindowText;
    m_edit = {};
    m_formats.clear();
    m_table.clear();
    m_tableLimit = kFormatTableLimit;
    m_typing = {};
    m_maxLength = 0;
    m_multiLine = true;
    m_locked = false;
    m_hideSelection = true;
    m_scrollBars = 0;
}

// ---- text -------------------------------------------------------------------------

std::string RichTextBox::Text() const {
    touch();
    return m_edit.text();
}

void RichTextBox::Text(const std::string& v) {
    touch();
    replaceRange(0, m_edit.length(), Run(vb::toU32(v), CharFormat{}), true);
    m_edit.setSelStart(0);
    selectionChanged();
}

std::string RichTextBox::TextRTF() const {
    touch();
    return writeRtf(0, m_edit.length());
}

void RichTextBox::TextRTF(const std::string& v) {
    touch();
    replaceRange(0, m_edit.length(), parseRtf(v), true);
    m_edit.setSelStart(0);
    selectionChanged();
}

void RichTextBox::replaceRange(long start, long length, const Run& run, bool fireChange) {
    auto a = static_cast<std::size_t>(start), n = static_cast<std::size_t>(length);
    std::vector<std::uint32_t> number(run.table.size());
    for (std::uint32_t i = 0; i < run.table.size(); ++i) number[i] = m_table.intern(run.table[i]);
    std::vector<std::uint32_t> formats(run.formats.size());
    std::transform(run.formats.begin(), run.formats.end(), formats.begin(), [&](std::uint32_t f) { return number[f]; });
    bool changed = run.text != m_edit.chars().substr(a, n) ||
                   !std::equal(formats.begin(), formats.end(), m_formats.begin() + static_cast<std::ptrdiff_t>(a),
                               m_formats.begin() + static_cast<std::ptrdiff_t>(a + n));
    m_edit.replace(start, length, run.text);  // the caret goes after the new text
    m_formats.erase(m_formats.begin() + static_cast<std::ptrdiff_t>(a),
                    m_formats.begin() + static_cast<std::ptrdiff_t>(a + n));
    m_formats.insert(m_formats.begin() + static_cast<std::ptrdiff_t>(a), formats.begin(), formats.end());
    compactFormats();
    if (!changed) return;
    syncWindowText();
    if (fireChange) fire(Change);
}

void RichTextBox::compactFormats() {
    // Formats no character holds any more are let go once they are as many
    // again as those held at the last count.
    if (m_table.size() <= m_tableLimit) return;
    FormatTable table;
    std::vector<std::uint32_t> number(m_table.size(), UINT32_MAX);
    for (auto& f : m_formats) {
        if (number[f] == UINT32_MAX) number[f] = table.intern(m_table[f]);
        f = number[f];
    }
    m_table = std::move(table);
    m_tableLimit = std::max<std::size_t>(kFormatTableLimit, 2 * m_table.size());
}

void RichTextBox::selectionChanged() {
    // What is typed next takes the format of the character before the selection.
    if (long start = m_edit.selStart(); start > 0)
        m_typing = m_table[m_formats[static_cast<std::size_t>(start - 1)]];
    else if (!m_formats.empty())
        m_typing = m_table[m_formats.front()];
    else
        m_typing = {};
    updateCaret();
    fire(SelChange);
}

long RichTextBox::SelStart() const {
    touch();
    return m_edit.selStart();
}
void RichTextBox::SelStart(long v) {
    touch();
    if (v < 0) throw vb::Error(380);
    m_edit.setSelStart(v);
    selectionChanged();
}
long RichTextBox::SelLength() const {
    touch();
    return m_edit.selLength();
}
void RichTextBox::SelLength(long v) {
    touch();
    if (v < 0) throw vb::Error(380);
    m_edit.setSelLength(v);
    selectionChanged();
}
std::string RichTextBox::SelText() const {
    touch();
    return m_edit.selectedText();
}
void RichTextBox::SelText(const std::string& v) {
    touch();
    const CharFormat f =
        m_edit.selLength() > 0 ? m_table[m_formats[static_cast<std::size_t>(m_edit.selStart())]] : m_typing;
    replaceRange(m_edit.selStart(), m_edit.selLength(), Run(vb::toU32(v), f), true);
    selectionChanged();
}
std::string RichTextBox::SelRTF() const {
    touch();
    return writeRtf(m_edit.selStart(), m_edit.selLength());
}
void RichTextBox::SelRTF(const std::string& v) {
    touch();
    replaceRange(m_edit.selStart(), m_edit.selLength(), parseRtf(v), true);
    selectionChanged();
}

// ---- formatting ----------------------------------------------------------------------

template <class T, class Get>
std::optional<T> RichTextBox::common(Get get) const {
    if (m_edit.selLength() == 0) return get(m_typing);
    auto first = static_cast<std::size_t>(m_edit.selStart());
    T value = get(m_table[m_formats[first]]);
    for (std::size_t i = first + 1; i < first + static_cast<std::size_t>(m_edit.selLength()); ++i)
        if (!(get(m_table[m_formats[i]]) == value)) return std::nullopt;
    return value;
}

template <class Set>
void RichTextBox::applyFormat(Set set) {
    if (m_edit.selLength() == 0) {
        set(m_typing);
        return;
    }
    // Each format the selection holds is changed once.
    std::vector<std::uint32_t> number(m_table.size(), UINT32_MAX);
    for (long i = m_edit.selStart(); i < m_edit.selStart() + m_edit.selLength(); ++i) {
        auto& f = m_formats[static_cast<std::size_t>(i)];
        if (number[f] == UINT32_MAX) {
            CharFormat changed = m_table[f];
            set(changed);
            number[f] = m_table.intern(changed);
        }
        f = number[f];
    }
    compactFormats();
}

std::optional<OLE_COLOR> RichTextBox::SelColor() const {
    touch();
    return common<OLE_COLOR>([](const CharFormat& f) { return f.color; });
}
void RichTextBox::SelColor(OLE_COLOR v) {
    touch();
    applyFormat([v](CharFormat& f) { f.color = v; });
}
std::optional<bool> RichTextBox::SelBold() const {
    touch();
    return common<bool>([](const CharFormat& f) { return f.bold; });
}
void RichTextBox::SelBold(bool v) {
    touch();
    applyFormat([v](CharFormat& f) { f.bold = v; });
}
std::optional<bool> RichTextBox::SelItalic() const {
    touch();
    return common<bool>([](const CharFormat& f) { return f.italic; });
}
void RichTextBox::SelItalic(bool v) {
    touch();
    applyFormat([v](CharFormat& f) { f.italic = v; });
}
std::optional<bool> RichTextBox::SelUnderline() const {
    touch();
    return common<bool>([](const CharFormat& f) { return f.underline; });
}
void RichTextBox::SelUnderline(bool v) {
    touch();
    applyFormat([v](CharFormat& f) { f.underline = v; });
}
std::optional<bool> RichTextBox::SelStrikeThru() const {
    touch();
    return common<bool>([](const CharFormat& f) { return f.strike; });
}
void RichTextBox::SelStrikeThru(bool v) {
    touch();
    applyFormat([v](CharFormat& f) { f.strike = v; });
}
std::optional<bool> RichTextBox::SelProtected() const {
    touch();
    return common<bool>([](const CharFormat& f) { return f.protect; });
}
void RichTextBox::SelProtected(bool v) {
    touch();
    applyFormat([v](CharFormat& f) { f.protect = v; });
}
std::optional<std::string> RichTextBox::SelFontName() const {
    touch();
    const std::string& own = m_common.font.Name;
    return common<std::string>([&own](const CharFormat& f) { return f.fontName.empty() ? own : f.fontName; });
}
void RichTextBox::SelFontName(const std::string& v) {
    touch();
    std::string name = v == m_common.font.Name ? std::string() : v;
    applyFormat([&name](CharFormat& f) { f.fontName = name; });
}
std::optional<double> RichTextBox::SelFontSize() const {
    touch();
    double own = m_common.font.Size;
    return common<double>([own](const CharFormat& f) { return f.fontSize > 0 ? f.fontSize : own; });
}
void RichTextBox::SelFontSize(double v) {
    touch();
    if (v <= 0) throw vb::Error(380);
    const double size = v == m_common.font.Size ? 0 : v;
    applyFormat([size](CharFormat& f) { f.fontSize = size; });
}

const RichTextBox::CharFormat& RichTextBox::formatAt(long position) const {
    static const CharFormat none{};
    if (position < 0 || position >= static_cast<long>(m_formats.size())) return none;
    return m_table[m_formats[static_cast<std::size_t>(position)]];
}

// ---- settings ----------------------------------------------------------------------------

bool RichTextBox::MultiLine() const {
    touch();
    return m_multiLine;
}
void RichTextBox::MultiLine(bool v) {
    touch();
    m_multiLine = v;
}
bool RichTextBox::Locked() const {
    touch();
    return m_locked;
}
void RichTextBox::Locked(bool v) {
    touch();
    m_locked = v;
}
bool RichTextBox::HideSelection() const {
    touch();
    return m_hideSelection;
}
void RichTextBox::HideSelection(bool v) {
    touch();
    m_hideSelection = v;
}
int RichTextBox::ScrollBars() const {
    touch();
    return m_scrollBars;
}
void RichTextBox::ScrollBars(int v) {
    touch();
    m_scrollBars = v;
}
long RichTextBox::MaxLength() const {
    touch();
    return m_maxLength;
}
void RichTextBox::MaxLength(long v) {
    touch();
    if (v < 0) throw vb::Error(380);
    m_maxLength = v;
}

// ---- searching ---------------------------------------------------------------------------

long RichTextBox::Find(const std::string& text, std::optional<long> start, std::optional<long> end, int options) {
    touch();
    const std::u32string& chars = m_edit.chars();
    long len = m_edit.length();
    long s = 0, e = len;
    if (start && end) {
        s = *start;
        e = *end;
    } else if (start) {
        s = *start;
    } else if (end) {
        s = m_edit.selStart();
        e = *end;
    } else if (m_edit.selLength() > 0) {
        s = m_edit.selStart();
        e = m_edit.selStart() + m_edit.selLength();
    }
    s = std::clamp(s, 0L, len);
    e = std::clamp(e < 0 ? len : e, s, len);
    std::u32string needle = vb::toU32(text);
    long n = static_cast<long>(needle.size());
    if (n == 0) return -1;
    bool matchCase = options & rtfMatchCase;
    bool wholeWord = options & rtfWholeWord;
    auto same = [&](char32_t a, char32_t b) { return matchCase ? a == b : vb::toLowerChar(a) == vb::toLowerChar(b); };
    for (long p = s; p + n <= e; ++p) {
        bool hit = true;
        for (long k = 0; k < n && hit; ++k)
            hit = same(chars[static_cast<std::size_t>(p + k)], needle[static_cast<std::size_t>(k)]);
        if (!hit) continue;
        if (wholeWord && ((p > 0 && isWordChar(chars[static_cast<std::size_t>(p - 1)])) ||
                          (p + n < len && isWordChar(chars[static_cast<std::size_t>(p + n)]))))
            continue;
        if (!(options & rtfNoHighlight)) {
            m_edit.select(p, p + n);
            selectionChanged();
        }
        return p;
    }
    return -1;
}

void RichTextBox::Span(const std::string& charTable, bool forward, bool negate) {
    touch();
    std::u32string set = vb::toU32(charTable);
    auto in = [&](char32_t c) { return (set.find(c) != std::u32string::npos) != negate; };
    const std::u32string& chars = m_edit.chars();
    long len = m_edit.length();
    long st = m_edit.selStart(), end = st + m_edit.selLength();
    if (forward) {
        while (end < len && in(chars[static_cast<std::size_t>(end)])) ++end;
        m_edit.select(st, end);
    } else {
        while (st > 0 && in(chars[static_cast<std::size_t>(st - 1)])) --st;
        m_edit.select(end, st);
    }
    selectionChanged();
}

void RichTextBox::UpTo(const std::string& charTable, bool forward, bool negate) {
    touch();
    std::u32string set = vb::toU32(charTable);
    auto in = [&](char32_t c) { return (set.find(c) != std::u32string::npos) != negate; };
    const std::u32string& chars = m_edit.chars();
    long len = m_edit.length();
    long p = forward ? m_edit.selStart() + m_edit.selLength() : m_edit.selStart();
    if (forward) {
        while (p < len && !in(chars[static_cast<std::size_t>(p)])) ++p;
    } else {
        while (p > 0 && !in(chars[static_cast<std::size_t>(p - 1)])) --p;
    }
    m_edit.setSelStart(p);
    selectionChanged();
}

long RichTextBox::GetLineFromChar(long position) const {
    touch();
    return m_edit.lineColumn(position).first;
}

// ---- files ---------------------------------------------------------------------------------

void RichTextBox::LoadFile(const std::string& path, int fileType) {
    touch();
    std::string bytes = readFileBytes(path);
    if (fileType == rtfRTF) {
        if (bytes.rfind("{\\rtf", 0) != 0) throw vb::Error(321);
        TextRTF(bytes);
    } else {
        Text(vb::decodeText(bytes));
    }
}

void RichTextBox::SaveFile(const std::string& path, int fileType) const {
    touch();
    if (fileType == rtfRTF)
        writeFileBytes(path, writeRtf(0, m_edit.length()));
    else
        writeFileBytes(path, vb::toCp1252(m_edit.text()));
}

// ---- RTF -------------------------------------------------------------------------------------

namespace {

// One character as RTF text (not a line break): a tab and the three escaped characters as control
// words, the rest of Windows-1252 as \'hh, other characters as \uN with "?" for readers that do
// not know \u (a character beyond 16 bits as two, its surrogates).
std::string rtfChar(char32_t ch) {
    if (ch == U'\t') return "\\tab ";
    if (ch == U'\\' || ch == U'{' || ch == U'}') return std::string{'\\', static_cast<char>(ch)};
    if (ch < 0x80) return std::string(1, static_cast<char>(ch));
    char hex[24];
    if (int code = vb::cp1252FromCodePoint(ch); code >= 0) {
        std::snprintf(hex, sizeof hex, "\\'%02x", code);
        return hex;
    }
    // \uN takes a signed 16-bit number; a character beyond 16 bits is a pair of surrogates.
    auto unit = [](long u) { return "\\u" + std::to_string(u > 0x7FFF ? u - 65536 : u) + "?"; };
    if (ch > 0xFFFF) {
        const long v = static_cast<long>(ch) - 0x10000;
        return unit(0xD800 + (v >> 10)) + unit(0xDC00 + (v & 0x3FF));
    }
    return unit(static_cast<long>(ch));
}

}  // namespace

std::string RichTextBox::writeRtf(long start, long length) const {
    auto a = static_cast<std::size_t>(start);
    auto b = a + static_cast<std::size_t>(length);
    std::vector<std::string> fonts{m_common.font.Name};
    std::vector<OLE_COLOR> colors;
    auto fontIndex = [&](const std::string& name) {
        if (name.empty()) return std::size_t{0};
        auto it = std::find(fonts.begin(), fonts.end(), name);
        if (it != fonts.end()) return static_cast<std::size_t>(it - fonts.begin());
        fonts.push_back(name);
        return fonts.size() - 1;
    };
    auto colorIndex = [&](OLE_COLOR c) {
        auto it = std::find(colors.begin(), colors.end(), c);
        if (it != colors.end()) return static_cast<std::size_t>(it - colors.begin()) + 1;
        colors.push_back(c);
        return colors.size();
    };
    for (std::size_t i = a; i < b; ++i) {
        fontIndex(m_table[m_formats[i]].fontName);
        colorIndex(m_table[m_formats[i]].color);
    }

    std::ostringstream body;
    CharFormat cur;  // the format in force: plain text in the control's font
    std::size_t curFont = 0, curColor = 0;
    bool first = true;
    for (std::size_t i = a; i < b; ++i) {
        const CharFormat& f = m_table[m_formats[i]];
        std::string words;
        if (first || f.color != cur.color) {
            std::size_t c = colorIndex(f.color);
            if (first || c != curColor) words += "\\cf" + std::to_string(c);
            curColor = c;
        }
        if (f.bold != cur.bold) words += f.bold ? "\\b" : "\\b0";
        if (f.italic != cur.italic) words += f.italic ? "\\i" : "\\i0";
        if (f.underline != cur.underline) words += f.underline ? "\\ul" : "\\ulnone";
        if (f.strike != cur.strike) words += f.strike ? "\\strike" : "\\strike0";
        if (f.protect != cur.protect) words += f.protect ? "\\protect" : "\\protect0";
        if (std::size_t fi = fontIndex(f.fontName); fi != curFont) {
            words += "\\f" + std::to_string(fi);
            curFont = fi;
        }
        if (f.fontSize != cur.fontSize) {
            // Back to the control's own size, the text says which that is.
            const double size = f.fontSize > 0 ? f.fontSize : m_common.font.Size;
            words += "\\fs" + std::to_string(static_cast<int>(std::lround(size * 2)));
        }
        if (!words.empty()) body << words << ' ';
        cur = f;
        first = false;

        char32_t ch = m_edit.chars()[i];
        if (ch == U'\r' && i + 1 < b && m_edit.chars()[i + 1] == U'\n') {
            body << "\\par\r\n";
            ++i;
        } else if (ch == U'\n' || ch == U'\r') {
            body << "\\par\r\n";
        } else {
            body << rtfChar(ch);
        }
    }

    std::ostringstream out;
    out << "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        out << "{\\f" << i << "\\fnil ";
        // (A tab in a name is a character of the name, not the \tab of text.)
        for (char32_t ch : vb::toU32(fonts[i])) out << (ch == U'\t' ? std::string("\\'09") : rtfChar(ch));
        out << ";}";
    }
    out << "}\r\n{\\colortbl ;";
    for (OLE_COLOR c : colors)
        out << "\\red" << (c & 0xFF) << "\\green" << ((c >> 8) & 0xFF) << "\\blue" << ((c >> 16) & 0xFF) << ';';
    out << "}\r\n\\pard\\f0 " << body.str() << "}";
    return out.str();
}

RichTextBox::Run RichTextBox::parseRtf(const std::string& rtf) const {
    Run run;
    enum class Dest { Text, Skip, Fonts, Colors };
    struct Group {
        CharFormat fmt;
        Dest dest = Dest::Text;
        int ucSkip = 1;
    };
    std::vector<Group> stack{Group{}};
    std::map<int, std::string> fonts;
    std::vector<OLE_COLOR> colors;
    int fontNumber = 0;
    std::string fontName;
    int red = 0, green = 0, blue = 0;
    bool colorGiven = false;
    int pendingSkip = 0;
    // The first half of a character beyond 16 bits, written as two \u surrogates.
    char32_t highSurrogate = 0;

    auto emit = [&](char32_t c) {
        Group& g = stack.back();
        if (g.dest == Dest::Fonts) {
            if (c == U';') {
                fonts[fontNumber] = fontName;
                fontName.clear();
            } else {
                fontName += vb::utf8Encode(c);
            }
            return;
        }
        if (g.dest == Dest::Colors) {
            if (c == U';') {
                colors.push_back(colorGiven ? RGB(red, green, blue) : 0);
                red = green = blue = 0;
                colorGiven = false;
            }
            return;
        }
        if (g.dest != Dest::Text) return;
        if (pendingSkip > 0) {
            --pendingSkip;
            return;
        }
        if (highSurrogate != 0) {  // a first half without its second
            highSurrogate = 0;
            run.push(U'\uFFFD', g.fmt);
        }
        run.push(c, g.fmt);
    };

    std::size_t i = 0;
    const std::size_t n = rtf.size();
    while (i < n) {
        char ch = rtf[i];
        if (ch == '{') {
            stack.push_back(stack.back());
            ++i;
            continue;
        }
        if (ch == '}') {
            if (stack.size() > 1) {
                Dest closing = stack.back().dest;
                stack.pop_back();
                if (closing == Dest::Fonts && stack.back().dest != Dest::Fonts && !fontName.empty()) {
                    fonts[fontNumber] = fontName;
                    fontName.clear();
                }
            }
            ++i;
            continue;
        }
        if (ch == '\r' || ch == '\n') {
            ++i;
            continue;
        }
        if (ch != '\\') {
            emit(vb::codePointFromCp1252(static_cast<unsigned char>(ch)));
            ++i;
            continue;
        }
        // A control symbol or word.
        ++i;
        if (i >= n) break;
        char c = rtf[i];
        if (c == '\\' || c == '{' || c == '}') {
            emit(static_cast<char32_t>(c));
            ++i;
            continue;
        }
        if (c == '\'') {
            auto hex = [](char h) {
                if (h >= '0' && h <= '9') return h - '0';
                if (h >= 'a' && h <= 'f') return h - 'a' + 10;
                if (h >= 'A' && h <= 'F') return h - 'A' + 10;
                return -1;
            };
            int hi = i + 1 < n ? hex(rtf[i + 1]) : -1;
            int lo = i + 2 < n ? hex(rtf[i + 2]) : -1;
            if (hi >= 0 && lo >= 0) emit(vb::codePointFromCp1252(static_cast<unsigned char>(hi * 16 + lo)));
            i += 3;
            continue;
        }
        if (c == '*') {
            stack.back().dest = Dest::Skip;
            ++i;
            continue;
        }
        if (c == '~') {
            emit(U'\u00A0');
            ++i;
            continue;
        }
        if (c == '_') {
            emit(U'-');
            ++i;
            continue;
        }
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++i;  // \- and other symbols we do not keep
            continue;
        }
        std::string word;
        while (i < n && std::isalpha(static_cast<unsigned char>(rtf[i]))) word += rtf[i++];
        bool hasParam = false;
        long param = 0;
        bool neg = false;
        if (i < n && rtf[i] == '-') {
            neg = true;
            ++i;
        }
        // A parameter is a 32-bit number at most: longer digit runs stop growing.
        while (i < n && std::isdigit(static_cast<unsigned char>(rtf[i]))) {
            hasParam = true;
            param = std::min(param * 10 + (rtf[i++] - '0'), 2147483647L);
        }
        if (neg) param = -param;
        if (i < n && rtf[i] == ' ') ++i;  // the delimiter belongs to the word

        Group& g = stack.back();
        auto flag = [&](bool& f) { f = !hasParam || param != 0; };
        if (word == "fonttbl") {
            g.dest = Dest::Fonts;
        } else if (word == "colortbl") {
            g.dest = Dest::Colors;
        } else if (word == "stylesheet" || word == "info" || word == "pict" || word == "object" || word == "header" ||
                   word == "footer" || word == "generator" || word == "listtable" || word == "listoverridetable") {
            g.dest = Dest::Skip;
        } else if (g.dest == Dest::Fonts) {
            if (word == "f") fontNumber = static_cast<int>(param);
        } else if (g.dest == Dest::Colors) {
            if (word == "red") red = static_cast<int>(param);
            if (word == "green") green = static_cast<int>(param);
            if (word == "blue") blue = static_cast<int>(param);
            colorGiven = true;
        } else if (word == "par" || word == "line") {
            emit(U'\r');
            emit(U'\n');
        } else if (word == "tab") {
            emit(U'\t');
        } else if (word == "cf") {
            // Entry 0 of the colour table is the automatic colour.
            auto k = static_cast<std::size_t>(param);
            g.fmt.color = param > 0 && k < colors.size() ? colors[k] : 0;
        } else if (word == "b") {
            flag(g.fmt.bold);
        } else if (word == "i") {
            flag(g.fmt.italic);
        } else if (word == "ul") {
            flag(g.fmt.underline);
        } else if (word == "ulnone") {
            g.fmt.underline = false;
        } else if (word == "strike") {
            flag(g.fmt.strike);
        } else if (word == "protect") {
            flag(g.fmt.protect);
        } else if (word == "f") {
            auto it = fonts.find(static_cast<int>(param));
            std::string name = it == fonts.end() ? std::string() : it->second;
            g.fmt.fontName = name == m_common.font.Name ? std::string() : name;
        } else if (word == "fs") {
            // The control's own size is no size of the text's own, as with its font; nor is a size
            // that is none (SelFontSize refuses it too).
            g.fmt.fontSize = param <= 0 || param / 2.0 == m_common.font.Size ? 0 : param / 2.0;
        } else if (word == "plain") {
            g.fmt = CharFormat{};
        } else if (word == "uc") {
            g.ucSkip = static_cast<int>(param);
        } else if (word == "u") {
            // A 16-bit number, negative above 32767; any other is no character.
            // A pair of surrogates makes one character; a half alone is none.
            long u = param < 0 ? param + 65536 : param;
            if (u < 0 || u > 0xFFFF || (u >= 0xD800 && u <= 0xDFFF && g.dest != Dest::Text)) u = 0xFFFD;
            if (u >= 0xDC00 && u <= 0xDFFF) {
                u = highSurrogate != 0 ? 0x10000 + ((static_cast<long>(highSurrogate) - 0xD800) << 10) + (u - 0xDC00)
                                       : 0xFFFD;
                highSurrogate = 0;
                emit(static_cast<char32_t>(u));
            } else if (u >= 0xD800 && u <= 0xDBFF) {
                if (highSurrogate != 0) {  // a half alone
                    highSurrogate = 0;
                    emit(U'\uFFFD');
                }
                highSurrogate = static_cast<char32_t>(u);
            } else {
                emit(static_cast<char32_t>(u));
            }
            pendingSkip = g.ucSkip;
        } else if (word == "emdash") {
            emit(U'\u2014');
        } else if (word == "endash") {
            emit(U'\u2013');
        } else if (word == "bullet") {
            emit(U'\u2022');
        } else if (word == "lquote") {
            emit(U'\u2018');
        } else if (word == "rquote") {
            emit(U'\u2019');
        } else if (word == "ldblquote") {
            emit(U'\u201C');
        } else if (word == "rdblquote") {
            emit(U'\u201D');
        }
        // Anything else (\rtf1, \ansi, \pard, \deff0, \viewkind ...) sets
        // nothing we keep.
    }
    if (highSurrogate != 0) {  // a first half at the end
        run.push(U'\uFFFD', stack.back().fmt);
    }
    return run;
}

// ---- the user's keys ---------------------------------------------------------------------

win::LRESULT RichTextBox::windowProc(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
    if (msg == win::WM_SETTEXT) {
        const char* s = reinterpret_cast<const char*>(lParam);
        Text(s ? s : "");
        return 1;
    }
    return Control::windowProc(msg, wParam, lParam);
}

EditField::Rules RichTextBox::rules() const {
    EditField::Rules r;
    r.multiLine = m_multiLine;
    r.locked = m_locked;
    r.maxLength = m_maxLength;
    r.typesTab = true;
    return r;
}

void RichTextBox::userEdit(const std::optional<EditField::Edit>& edit) {
    if (!edit) return;
    if (edit->replaces) {
        // New text takes the format of what is typed at the caret.
        replaceRange(edit->start, edit->length, Run(edit->text, m_typing), true);
        selectionChanged();
        return;
    }
    long start = m_edit.selStart(), length = m_edit.selLength();
    m_edit.apply(*edit);
    // SelChange tells of a selection that moved, not of every key.
    if (m_edit.selStart() != start || m_edit.selLength() != length)
        selectionChanged();
    else
        updateCaret();
}

void RichTextBox::defaultKeyDown(int keyCode, int shift) {
    userEdit(m_edit.keyDown(keyCode, shift, rules()));
}

void RichTextBox::defaultKeyPress(int keyAscii) {
    userEdit(m_edit.keyPress(keyAscii, rules()));
}

win::POINT RichTextBox::caretPoint() const {
    return m_edit.caretPoint(m_common.font);
}

}  // namespace ui
