#include "platform/office/AccessText.h"

#include <algorithm>
#include <cctype>

#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/vb/Nesting.h"

namespace office {

namespace {

std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// "Begin" or "Begin Kind": the kind ("" for a bare Begin); false for other lines.
bool beginLine(std::string_view line, std::string& kind) {
    if (line.substr(0, 5) != "Begin") return false;
    if (line.size() == 5) {
        kind.clear();
        return true;
    }
    if (line[5] != ' ' && line[5] != '\t') return false;
    kind = std::string(trim(line.substr(6)));
    for (char c : kind)
        if (!isNameChar(c)) return false;
    return true;
}

// A line of the header Access writes before the root block: blank, or a
// property ("Version =21", "Checksum =-1234"; a named one as `dbText "Name"
// ="value"`).
bool headerLine(std::string_view line) {
    if (line.empty()) return true;
    std::size_t at = 0;
    while (at < line.size() && isNameChar(line[at])) ++at;
    if (at == 0) return false;
    auto blanks = [&] {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    };
    blanks();
    if (at < line.size() && line[at] == '"') {
        const auto close = line.find('"', at + 1);
        if (close == std::string_view::npos) return false;
        at = close + 1;
        blanks();
    }
    return at < line.size() && line[at] == '=';
}

[[noreturn]] void refuse(std::size_t lineNumber, std::string_view why) {
    throw vb::Error(2128, "The text is not a form or report Microsoft Access can read (line " +
                              std::to_string(lineNumber) + ": " + std::string(why) + ").");
}

class Reader {
public:
    explicit Reader(std::string_view text) {
        while (!text.empty()) {
            const auto end = text.find('\n');
            m_lines.push_back(trim(text.substr(0, end)));
            if (end == std::string_view::npos) break;
            text.remove_prefix(end + 1);
        }
    }

    AccessText read() {
        AccessText out;
        std::string kind;
        while (m_next < m_lines.size() && !beginLine(m_lines[m_next], kind)) {
            if (!headerLine(m_lines[m_next])) refuse(m_next + 1, "a line before Begin that is no property");
            out.header.emplace_back(m_lines[m_next++]);
        }
        if (m_next == m_lines.size()) refuse(m_next, "no Begin");
        ++m_next;
        out.root.kind = kind;
        readBlock(out.root);
        // What follows: blank lines, then the module's code under its keyword.
        while (m_next < m_lines.size() && m_lines[m_next].empty()) {
            ++m_next;
            ++out.blankAfter;
        }
        if (m_next == m_lines.size()) return out;
        const std::string_view keyword = m_lines[m_next];
        if (keyword != "CodeBehindForm" && keyword != "CodeBehindReport") refuse(m_next + 1, "text after End");
        out.codeKeyword = std::string(keyword);
        // The code keeps its own lines as they are, blank ones too, less the
        // line ends.
        for (std::size_t i = m_next + 1; i < m_lines.size(); ++i) out.code.emplace_back(m_raw(i));
        return out;
    }

    void keepRaw(std::string_view text) {
        while (!text.empty()) {
            const auto end = text.find('\n');
            auto line = text.substr(0, end);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            m_rawLines.push_back(line);
            if (end == std::string_view::npos) break;
            text.remove_prefix(end + 1);
        }
    }

private:
    std::string_view m_raw(std::size_t i) const { return i < m_rawLines.size() ? m_rawLines[i] : m_lines[i]; }

    void readBlock(TextBlock& block) {
        vb::NestingGuard level(m_depth, [&] { refuse(m_next, "blocks nested too deep"); });
        std::size_t blanks = 0;  // blank lines since the last line read
        for (;;) {
            if (m_next == m_lines.size()) refuse(m_next, "no End");
            const std::string_view line = m_lines[m_next++];
            if (line.empty()) {
                ++blanks;
                continue;
            }
            if (line == "End") {
                block.blankBeforeEnd = blanks;
                return;
            }
            std::string kind;
            if (beginLine(line, kind)) {
                TextBlock child(kind);
                child.blankBefore = blanks;
                blanks = 0;
                block.blocks.push_back(std::move(child));
                readBlock(block.blocks.back());
                continue;
            }
            const auto equals = line.find('=');
            if (equals == std::string_view::npos) refuse(m_next, "neither a property nor Begin or End");
            TextProperty property;
            property.blankBefore = blanks;
            blanks = 0;
            property.name = std::string(trim(line.substr(0, equals)));
            if (property.name.empty()) refuse(m_next, "a property without a name");
            for (char c : property.name)
                if (!isNameChar(c)) refuse(m_next, "a property name with other characters");
            // The value as written: Access puts a space after '=' for some
            // properties ("Visible = NotDefault") and none for others.
            const std::string_view value = line.substr(equals + 1);
            if (trim(value) == "Begin") {
                // RecSrcDt, PrtMip, NameMap, GUID, ImageData ...: one value
                // written as hex lines, not a block of its own.
                property.binary = true;
                readBinary(property);
            } else {
                property.value = std::string(value);
                // A string goes on over the lines that start with a quote.
                if (!trim(value).empty() && trim(value).front() == '"')
                    while (m_next < m_lines.size() && !m_lines[m_next].empty() && m_lines[m_next].front() == '"')
                        property.value += "\n" + std::string(m_lines[m_next++]);
            }
            block.properties.push_back(std::move(property));
        }
    }

    void readBinary(TextProperty& property) {
        for (;;) {
            if (m_next == m_lines.size()) refuse(m_next, "binary data without End");
            const std::string_view line = m_lines[m_next++];
            if (line == "End") return;
            property.value += std::string(line) + '\n';
        }
    }

    std::vector<std::string_view> m_lines;
    std::vector<std::string_view> m_rawLines;
    std::size_t m_next = 0;
    std::size_t m_depth = 0;  // the blocks being read
};

void writeBlanks(std::string& out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) out += "\r\n";
}

void writeBlock(std::string& out, const TextBlock& block, std::size_t depth) {
    const std::string indent(depth * 4, ' ');
    writeBlanks(out, block.blankBefore);
    out += indent + (block.kind.empty() ? "Begin" : "Begin " + block.kind) + "\r\n";
    const std::string inner((depth + 1) * 4, ' ');
    for (const auto& p : block.properties) {
        writeBlanks(out, p.blankBefore);
        if (p.binary) {
            out += inner + p.name + " = Begin\r\n";
            std::size_t at = 0;
            while (at < p.value.size()) {
                const auto end = std::min(p.value.find('\n', at), p.value.size());
                if (end > at) out += inner + "    " + p.value.substr(at, end - at);
                out += "\r\n";
                at = end + 1;
            }
            out += inner + "End\r\n";
            continue;
        }
        std::size_t at = p.value.find('\n');
        out += inner + p.name + " =" + p.value.substr(0, at) + "\r\n";
        while (at != std::string::npos) {
            const auto next = p.value.find('\n', at + 1);
            out += inner + "    " + p.value.substr(at + 1, next == std::string::npos ? next : next - at - 1) + "\r\n";
            at = next;
        }
    }
    for (const auto& child : block.blocks) writeBlock(out, child, depth + 1);
    writeBlanks(out, block.blankBeforeEnd);
    out += indent + "End\r\n";
}

}  // namespace

const TextProperty* TextBlock::find(std::string_view name) const {
    for (const auto& p : properties)
        if (vb::textEquals(p.name, name)) return &p;
    return nullptr;
}

std::string TextBlock::text(std::string_view name) const {
    const auto* p = find(name);
    if (!p) return {};
    const std::string_view v = trim(p->value);
    if (p->binary || v.empty() || v.front() != '"') return std::string(v);
    // Each line is a quoted piece: "first""s" + "continued".
    std::string out;
    std::size_t i = 0;
    while (i < v.size()) {
        if (v[i] == '\n') {
            ++i;
            continue;
        }
        if (v[i] != '"') {
            out += v[i++];
            continue;
        }
        ++i;
        while (i < v.size()) {
            if (v[i] == '"') {
                if (i + 1 < v.size() && v[i + 1] == '"') {
                    out += '"';
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            out += v[i++];
        }
    }
    return out;
}

void TextBlock::set(std::string_view name, std::string value) {
    for (auto& p : properties)
        if (vb::textEquals(p.name, name)) {
            p.value = std::move(value);
            p.binary = false;
            return;
        }
    TextProperty property;
    property.name = std::string(name);
    property.value = std::move(value);
    properties.push_back(std::move(property));
}

std::string TextBlock::quoteText(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        // A line break cannot stand in a value line; Access keeps it as such
        // in the property, the text form has no way to, so it becomes a space.
        if (c == '\r' || c == '\n') c = ' ';
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

AccessText parseAccessText(std::string_view text) {
    // A text holds no control characters but tabs and line ends: bytes of
    // another kind of file (a database, a picture) are no form's text.
    std::size_t line = 1;
    for (const char c : text) {
        if (c == '\n') ++line;
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t' && c != '\n' && c != '\r') || u == 0x7F) refuse(line, "a character that is no text");
    }
    Reader reader(text);
    reader.keepRaw(text);
    return reader.read();
}

std::string writeAccessText(const AccessText& text) {
    std::string out;
    for (const auto& line : text.header) out += line + "\r\n";
    writeBlock(out, text.root, 0);
    writeBlanks(out, text.blankAfter);
    if (!text.codeKeyword.empty()) {
        out += text.codeKeyword + "\r\n";
        for (const auto& line : text.code) out += line + "\r\n";
    }
    return out;
}

std::string moduleCodeOf(const AccessText& text) {
    std::string out;
    if (text.codeKeyword.empty()) return out;
    for (std::size_t i = 0; i < text.code.size(); ++i) out += (i ? "\r\n" : "") + text.code[i];
    return out;
}

void setModuleCode(AccessText& text, std::string_view code) {
    text.code.clear();
    if (code.empty()) {
        text.codeKeyword.clear();
        return;
    }
    if (text.codeKeyword.empty()) text.codeKeyword = "CodeBehindForm";
    while (!code.empty()) {
        const auto end = code.find('\n');
        auto line = code.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        text.code.emplace_back(line);
        if (end == std::string_view::npos) break;
        code.remove_prefix(end + 1);
    }
}

std::string decodeAccessTextFile(std::string_view bytes) {
    if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFF\xFE") return vb::fromUtf16Le(bytes.substr(2));
    return vb::decodeText(bytes);
}

std::string encodeAccessTextFile(std::string_view utf8) {
    return "\xFF\xFE" + vb::toUtf16Le(utf8);
}

}  // namespace office
