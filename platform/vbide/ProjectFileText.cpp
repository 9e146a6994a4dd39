#include "platform/vbide/ProjectFileText.h"

#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/vbide/Enums.h"
#include "platform/vbide/TextUtil.h"

namespace vbide {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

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
    // Each line's text is its bytes in the file's encoding: a CR or LF byte
    // is part of no character of either encoding, so the lines of the bytes
    // are those of the text.
    const auto body = file.form.encoding == ModuleFileForm::Utf8WithBom ? bytes.substr(kByteOrderMark.size()) : bytes;
    std::vector<std::string> lineEnds;
    auto rawLines = splitModuleLines(body, &file.finalNewline, &lineEnds);
    bool mainSection = true;
    for (std::size_t i = 0; i < rawLines.size(); ++i) {
        ProjectFileLine line;
        line.text = file.form.encoding == ModuleFileForm::Windows1252 ? vb::fromCp1252(rawLines[i]) : rawLines[i];
        line.bytes = std::move(rawLines[i]);
        line.lineEnd = std::move(lineEnds[i]);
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
