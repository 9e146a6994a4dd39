#include "platform/vbide/ProjectFileText.h"

#include <tuple>

#include "platform/vb/Error.h"
#include "platform/vbide/Enums.h"
#include "platform/vbide/TextUtil.h"

namespace vbide {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The bytes of each line with its line end, split as splitModuleLines splits
// the text: at CRLF, a lone CR or a lone LF.
std::vector<std::pair<std::string, std::string>> rawProjectFileLines(std::string_view bytes) {
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t b = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') continue;
        const std::size_t endLength = bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n' ? 2 : 1;
        out.emplace_back(std::string(bytes.substr(b, i - b)), std::string(bytes.substr(i, endLength)));
        i += endLength - 1;
        b = i + 1;
    }
    if (b < bytes.size()) out.emplace_back(std::string(bytes.substr(b)), std::string());
    return out;
}

// "Key = Value": the key is the text before the first '=', the value the
// text after it, both trimmed; a line without '=' has neither.
void splitProjectFileKeyValue(ProjectFileLine& line) {
    const auto eq = line.text.find('=');
    if (eq == std::string::npos) return;
    line.key = std::string(text::trim(std::string_view(line.text).substr(0, eq)));
    line.value = std::string(text::trim(std::string_view(line.text).substr(eq + 1)));
}

}  // namespace

ProjectFileText readProjectFileText(std::string_view bytes) {
    ProjectFileText file;
    file.form = moduleFileFormOf(bytes);
    // The text decides the lines' text, the bytes their bytes: both break at
    // the same CR and LF bytes, which no character of either encoding holds.
    const auto textLines = splitModuleLines(decodeModuleBytes(bytes), &file.finalNewline);
    const auto body = file.form.encoding == ModuleFileForm::Utf8WithBom ? bytes.substr(kByteOrderMark.size()) : bytes;
    const auto rawLines = rawProjectFileLines(body);
    bool mainSection = true;
    for (std::size_t i = 0; i < textLines.size(); ++i) {
        ProjectFileLine line;
        line.text = textLines[i];
        if (i < rawLines.size()) std::tie(line.bytes, line.lineEnd) = rawLines[i];
        const auto trimmed = text::trim(line.text);
        if (!trimmed.empty() && trimmed.front() == '[') mainSection = false;
        line.mainSection = mainSection;
        splitProjectFileKeyValue(line);
        file.lines.push_back(std::move(line));
    }
    return file;
}

ProjectFileLine newProjectFileLine(const ProjectFileText& file, const std::string& text, const std::string& fileName) {
    // A line of the file's encoding; its byte-order mark is the file's.
    auto form = file.form;
    if (form.encoding == ModuleFileForm::Utf8WithBom) form.encoding = ModuleFileForm::Utf8;
    std::string character;
    const auto bytes = encodeModuleText(text, form, &character);
    if (!bytes)
        throw vb::Error(errInvalidCall, "The character \"" + character + "\" cannot be written in " +
                                            encodingName(file.form.encoding) + ": '" + fileName + "' was not written");
    ProjectFileLine line;
    line.bytes = *bytes;
    line.text = text;
    splitProjectFileKeyValue(line);
    return line;
}

std::string projectFileBytes(const ProjectFileText& file) {
    std::string out(file.form.encoding == ModuleFileForm::Utf8WithBom ? kByteOrderMark : std::string_view());
    for (std::size_t i = 0; i < file.lines.size(); ++i) {
        const auto& line = file.lines[i];
        out += line.bytes;
        if (i + 1 < file.lines.size() || file.finalNewline)
            out += line.lineEnd.empty() ? file.form.lineBreak : line.lineEnd;
    }
    return out;
}

}  // namespace vbide
