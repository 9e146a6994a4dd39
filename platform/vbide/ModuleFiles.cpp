#include "platform/vbide/ModuleFiles.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/vb/Nesting.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/Designer.h"
#include "platform/vbide/TextUtil.h"

namespace vbide {

using text::iequals;
using text::startsWithNoCase;
using text::trim;

namespace {

bool isAttributeLine(std::string_view line) {
    return startsWithNoCase(line, "Attribute ");
}

// "Attribute VB_Name = ..." (any spacing around the name).
bool isNameAttribute(std::string_view line) {
    auto rest = trim(line.substr(10));
    return startsWithNoCase(rest, "VB_Name") &&
           (rest.size() == 7 || rest[7] == ' ' || rest[7] == '=' || rest[7] == '\t');
}

[[noreturn]] void badFormat(const std::string& what) {
    throw vb::Error(errInvalidFileFormat, "Invalid file format: " + what);
}

// A "Begin ... End" block of a designer, counting nested Begin lines. Returns
// the index after its End.
std::size_t blockEnd(const std::vector<std::string>& lines, std::size_t pos) {
    std::size_t depth = 0;
    for (std::size_t i = pos; i < lines.size(); ++i) {
        auto t = trim(lines[i]);
        if (isDesignerBeginLine(t)) {
            // A form nests its frames and pages a few levels; the designer
            // reads its blocks by recursion, so deeper text is refused here.
            if (++depth > vb::kMaxNesting) throw vb::Error(errInvalidFileFormat, vb::nestingTooDeepText());
        } else if (iequals(t, "End")) {
            if (--depth == 0) return i + 1;
        }
    }
    badFormat("the designer block has no End");
}

// The module's attributes follow a form's designer block at once. A line of
// a damaged layout left between them (a stray "End", a property line) would
// make the form lose the name its VB_Name attribute gives and turn the
// layout's lines into code: such a file is refused, naming the form as its
// attribute does (else as its Begin line does) and the line. Blank lines
// are no layout.
void checkAfterDesignerBlock(const std::vector<std::string>& lines, std::size_t beginAt, std::size_t after) {
    if (after >= lines.size() || isAttributeLine(lines[after]) || trim(lines[after]).empty()) return;
    const auto nameLine = std::find_if(lines.begin() + static_cast<long>(after), lines.end(),
                                       [](const std::string& l) { return isAttributeLine(l) && isNameAttribute(l); });
    if (nameLine == lines.end() && !iequals(trim(lines[after]), "End")) return;
    std::string name;
    if (nameLine != lines.end()) {
        const auto eq = nameLine->find('=');
        if (eq != std::string::npos) name = text::unquote(std::string_view(*nameLine).substr(eq + 1));
    }
    if (name.empty()) {
        // "Begin {GUID} frmForm20": the form's name follows the class id.
        auto words = trim(trim(lines[beginAt]).substr(5));
        words = trim(words.substr(std::min(words.size(), words.find_first_of(" \t"))));
        name = std::string(words.substr(0, words.find_first_of(" \t")));
    }
    badFormat("the designer block of the form " + name + " is followed by a line of no block (line " +
              std::to_string(after + 1) + ": '" + std::string(trim(lines[after])) +
              "'); the form's attributes belong there");
}

vbext_ComponentType formType(std::string_view beginLine) {
    auto t = trim(beginLine).substr(6);
    t = trim(t);
    auto cls = t.substr(0, t.find_first_of(" \t"));
    if (iequals(cls, "VB.Form")) return vbext_ct_VBForm;
    if (iequals(cls, "VB.MDIForm")) return vbext_ct_VBMDIForm;
    if (iequals(cls, "VB.UserControl")) return vbext_ct_UserControl;
    if (iequals(cls, "VB.PropertyPage")) return vbext_ct_PropPage;
    if (iequals(cls, "VB.UserDocument")) return vbext_ct_DocObject;
    return vbext_ct_MSForm;
}

}  // namespace

std::string decodeModuleBytes(std::string_view bytes) {
    return vb::decodeText(bytes);
}

ModuleFileForm moduleFileFormOf(std::string_view bytes) {
    ModuleFileForm form;
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF" && vb::isValidUtf8(bytes))
        form.encoding = ModuleFileForm::Utf8WithBom;
    else if (!ascii && vb::isValidUtf8(bytes))
        form.encoding = ModuleFileForm::Utf8;
    if (const auto at = bytes.find_first_of("\r\n"); at != std::string_view::npos)
        form.lineBreak = bytes[at] == '\n' ? "\n" : bytes.substr(at, 2) == "\r\n" ? "\r\n" : "\r";
    return form;
}

std::string encodingName(ModuleFileForm::Encoding encoding) {
    switch (encoding) {
        case ModuleFileForm::Utf8:
            return "UTF-8";
        case ModuleFileForm::Utf8WithBom:
            return "UTF-8 with a byte-order mark";
        default:
            return "Windows-1252";
    }
}

std::optional<std::string> encodeModuleText(std::string_view text, const ModuleFileForm& form, std::string* unwritable,
                                            long* unwritableLine) {
    std::string lines;
    if (form.lineBreak == "\r\n") {
        lines = text;
    } else {
        lines.reserve(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                lines += form.lineBreak;
                ++i;
            } else {
                lines += text[i];
            }
        }
    }
    if (form.encoding != ModuleFileForm::Windows1252) {
        // Bytes of the text that are no UTF-8 are Windows-1252 characters
        // (vb/Encoding.h): written as the characters they stand for.
        std::string out = form.encoding == ModuleFileForm::Utf8WithBom ? "\xEF\xBB\xBF" : "";
        return out + vb::fromU32(vb::toU32(lines));
    }
    bool lossless = true;
    auto bytes = vb::toCp1252(lines, &lossless);
    if (lossless) return bytes;
    long line = 1;
    for (std::size_t i = 0; i < text.size();) {
        const auto one = vb::nthChar(text.substr(i), 0);
        if (one == "\n") ++line;
        if (vb::cp1252FromCodePoint(vb::toU32(one).front()) < 0) {
            if (unwritable) *unwritable = std::string(one);
            if (unwritableLine) *unwritableLine = line;
            break;
        }
        i += one.size();
    }
    return std::nullopt;
}

std::vector<std::string> splitModuleLines(std::string_view s, bool* finalNewline, std::vector<std::string>* lineEnds) {
    std::vector<std::string> out;
    if (lineEnds) lineEnds->clear();
    std::size_t b = 0;
    bool endedWithBreak = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c != '\r' && c != '\n') continue;
        out.emplace_back(s.substr(b, i - b));
        const std::size_t end = i;
        if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
        if (lineEnds) lineEnds->emplace_back(s.substr(end, i + 1 - end));
        b = i + 1;
        endedWithBreak = b == s.size();
    }
    if (b < s.size()) {
        out.emplace_back(s.substr(b));
        if (lineEnds) lineEnds->emplace_back();
    }
    if (finalNewline) *finalNewline = s.empty() || endedWithBreak;
    return out;
}

ModuleFileData parseModuleText(std::string_view textIn) {
    ModuleFileData data;
    auto lines = splitModuleLines(textIn, &data.finalNewline);
    std::size_t pos = 0;

    if (!lines.empty() && startsWithNoCase(trim(lines[0]), "VERSION ")) {
        bool isClass = vb::toUpperText(lines[0]).find("CLASS") != std::string::npos;
        data.header.push_back(lines[pos++]);
        if (isClass) {
            data.type = vbext_ct_ClassModule;
            if (pos < lines.size() && iequals(trim(lines[pos]), "BEGIN")) {
                std::size_t end = pos;
                while (end < lines.size() && !iequals(trim(lines[end]), "END")) ++end;
                if (end == lines.size()) badFormat("the class header has no END");
                for (; pos <= end; ++pos) data.header.push_back(lines[pos]);
            }
        } else {
            // A form: "Object = ..." lines name the controls' libraries, then
            // the designer block.
            while (pos < lines.size() && startsWithNoCase(trim(lines[pos]), "Object") &&
                   lines[pos].find('=') != std::string::npos)
                data.header.push_back(lines[pos++]);
            if (pos >= lines.size() || !isDesignerBeginLine(lines[pos])) badFormat("the form has no designer block");
            data.type = formType(lines[pos]);
            std::size_t end = blockEnd(lines, pos);
            data.designerBlock.assign(lines.begin() + static_cast<long>(pos), lines.begin() + static_cast<long>(end));
            checkAfterDesignerBlock(lines, pos, end);
            pos = end;
        }
    }

    // Blank lines before the module's attribute lines (a file that starts
    // with an empty line) are no code: the attributes that follow still name
    // the module and are kept out of its code, as the editor reads them. The
    // blanks stay where they were, ahead of the attribute lines, so that a
    // save writes the name line among those (never as a line of code).
    if (data.designerBlock.empty()) {
        auto attributesAt = pos;
        while (attributesAt < lines.size() && trim(lines[attributesAt]).empty()) ++attributesAt;
        if (attributesAt > pos && attributesAt < lines.size() && isAttributeLine(lines[attributesAt]))
            for (; pos < attributesAt; ++pos) data.header.push_back(lines[pos]);
    }
    for (; pos < lines.size() && isAttributeLine(lines[pos]); ++pos) {
        if (isNameAttribute(lines[pos])) {
            auto eq = lines[pos].find('=');
            data.name =
                eq == std::string::npos ? std::string() : text::unquote(std::string_view(lines[pos]).substr(eq + 1));
        } else {
            data.attributes.push_back(lines[pos]);
        }
    }

    for (; pos < lines.size(); ++pos) {
        if (isAttributeLine(lines[pos])) {
            MemberAttribute a;
            a.line = lines[pos];
            a.afterLine = static_cast<long>(data.code.size());
            if (!data.code.empty()) a.anchor = data.code.back();
            data.memberAttributes.push_back(std::move(a));
        } else {
            data.code.push_back(std::move(lines[pos]));
        }
    }
    return data;
}

void anchorMemberAttributes(ModuleFileData& data, const CodeModule& code) {
    for (auto& a : data.memberAttributes) {
        a.procName.clear();
        a.procKind = 0;
        if (a.afterLine < 1 || a.afterLine > code.CountOfLines()) continue;
        long kind = 0;
        std::string name = code.ProcOfLine(a.afterLine, kind);
        if (name.empty()) continue;
        // Only an attribute that follows the declaration (not a comment above
        // it) belongs to the procedure.
        if (a.afterLine >= code.ProcBodyLine(name, kind)) {
            a.procName = name;
            a.procKind = kind;
        }
    }
}

namespace {

// The last line of the declaration that starts on `line` (continued with " _").
long declarationEnd(const std::vector<std::string>& lines, long line) {
    long last = static_cast<long>(lines.size());
    while (line < last) {
        auto t = text::trimRight(lines[static_cast<std::size_t>(line - 1)]);
        if (t.size() < 2 || t.substr(t.size() - 2) != " _") break;
        ++line;
    }
    return line;
}

}  // namespace

std::string writeModuleText(const ModuleFileData& data, const std::string& name, const CodeModule& code,
                            bool codeUnchanged) {
    const auto& lines = code.lineVector();
    // Where each member attribute goes: after code line n (0: before the first).
    std::multimap<long, const std::string*> placed;
    long searchFrom = 1;
    for (const auto& a : data.memberAttributes) {
        if (codeUnchanged) {
            placed.emplace(a.afterLine, &a.line);
            continue;
        }
        if (!a.procName.empty()) {
            try {
                long body = code.ProcBodyLine(a.procName, a.procKind);
                placed.emplace(declarationEnd(lines, body), &a.line);
            } catch (const vb::Error&) {
                // The procedure is gone, and its attribute with it.
            }
            continue;
        }
        if (a.afterLine == 0) {
            placed.emplace(0, &a.line);
            continue;
        }
        for (long n = searchFrom; n <= static_cast<long>(lines.size()); ++n) {
            if (lines[static_cast<std::size_t>(n - 1)] == a.anchor) {
                placed.emplace(n, &a.line);
                searchFrom = n;
                break;
            }
        }
    }

    std::string out;
    auto put = [&out](std::string_view line) {
        out.append(line);
        out.append("\r\n");
    };
    for (const auto& l : data.header) put(l);
    for (const auto& l : data.designerBlock) put(l);
    put("Attribute VB_Name = " + text::quote(name));
    for (const auto& l : data.attributes) put(l);
    auto putAttributesAfter = [&](long n) {
        auto range = placed.equal_range(n);
        for (auto it = range.first; it != range.second; ++it) put(*it->second);
    };
    putAttributesAfter(0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        put(lines[i]);
        putAttributesAfter(static_cast<long>(i + 1));
    }
    if (!data.finalNewline && !lines.empty() && placed.upper_bound(static_cast<long>(lines.size() - 1)) == placed.end())
        out.resize(out.size() - 2);
    return out;
}

ModuleFileData newModuleFile(vbext_ComponentType type, const std::string& name) {
    ModuleFileData d;
    d.type = type;
    d.name = name;
    auto classHeader = [&d] { d.header = {"VERSION 1.0 CLASS", "BEGIN", "  MultiUse = -1  'True", "END"}; };
    auto attrs = [&d](bool predeclared, bool exposed) {
        d.attributes = {"Attribute VB_GlobalNameSpace = False", "Attribute VB_Creatable = False",
                        std::string("Attribute VB_PredeclaredId = ") + (predeclared ? "True" : "False"),
                        std::string("Attribute VB_Exposed = ") + (exposed ? "True" : "False")};
    };
    switch (type) {
        case vbext_ct_StdModule:
            break;
        case vbext_ct_ClassModule:
            classHeader();
            attrs(false, false);
            break;
        case vbext_ct_Document:
            classHeader();
            attrs(true, true);
            break;
        default:
            if (isFormType(type)) {
                d.header = {"VERSION 5.00"};
                attrs(true, false);
            } else {
                classHeader();
                attrs(false, false);
            }
            break;
    }
    return d;
}

std::string moduleFileExtension(vbext_ComponentType type) {
    switch (type) {
        case vbext_ct_StdModule:
            return "bas";
        case vbext_ct_ClassModule:
        case vbext_ct_Document:
            return "cls";
        case vbext_ct_MSForm:
        case vbext_ct_VBForm:
        case vbext_ct_VBMDIForm:
            return "frm";
        case vbext_ct_PropPage:
            return "pag";
        case vbext_ct_UserControl:
            return "ctl";
        case vbext_ct_DocObject:
            return "dob";
        case vbext_ct_ActiveXDesigner:
            return "dsr";
        default:
            return "";
    }
}

std::string binaryFileExtension(vbext_ComponentType type) {
    switch (type) {
        case vbext_ct_PropPage:
            return "pgx";
        case vbext_ct_UserControl:
            return "ctx";
        case vbext_ct_DocObject:
            return "dox";
        case vbext_ct_ActiveXDesigner:
            return "dca";
        default:
            return "frx";
    }
}

bool isBinaryFileExtension(std::string_view extension) {
    for (const char* e : {"frx", "ctx", "pgx", "dox", "dca", "dsx"})
        if (iequals(extension, e)) return true;
    return false;
}

std::optional<vbext_ComponentType> moduleFileType(std::string_view extension) {
    static const std::pair<const char*, vbext_ComponentType> kinds[] = {
        {"bas", vbext_ct_StdModule},      {"cls", vbext_ct_ClassModule}, {"frm", vbext_ct_VBForm},
        {"ctl", vbext_ct_UserControl},    {"pag", vbext_ct_PropPage},    {"dob", vbext_ct_DocObject},
        {"dsr", vbext_ct_ActiveXDesigner}};
    for (const auto& [e, type] : kinds)
        if (iequals(extension, e)) return type;
    return std::nullopt;
}

std::string readFileBytes(const std::filesystem::path& file, const std::string& shownName, MissingFile missing) {
    const auto accessError = [&] {
        return vb::Error(errPathFileAccess, "Path/File access error: '" + shownName + "'");
    };
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        if (missing == MissingFile::AccessError) throw accessError();
        throw vb::Error(errFileNotFound, "File not found: '" + shownName + "'");
    }
    // A folder (a form's .frx named ".", say) is no file to read.
    if (!std::filesystem::is_regular_file(file, ec)) throw accessError();
    std::ifstream in(file, std::ios::binary);
    if (!in) throw accessError();
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace vbide
