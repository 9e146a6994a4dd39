// The add-in's INI file model (Vx_IniFile) over a file of arbitrary bytes:
// read when its name is set, then saved whole.
//
// Invariants:
//  - a file that could not be read (one with NUL characters) is never
//    written: its bytes stay as they were;
//  - a file read and saved reads back as the same sections and items;
//  - saving keeps every line the model does not hold: the lines before the
//    first section, and those of a section given again under a name already
//    taken (blank lines aside).
//  Characters Windows-1252 lacks are written as '?', so the checks need text
//  the code page can hold.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/FuzzAddin.h"
#include "platform/vb/Encoding.h"
#include "platform/win/TextBuffer.h"
#include "src/shell/Vx_IniFile.h"

namespace {

using qvfuzz::check;

using Model = std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>;

Model modelOf(quorvix::Vx_IniFile& ini) {
    Model m;
    for (const auto& s : ini.Sections()) {
        std::vector<std::pair<std::string, std::string>> items;
        if (auto* list = s->Items())
            for (const auto& item : *list) items.emplace_back(item->Name(), item->Value());
        m.emplace_back(s->Name(), std::move(items));
    }
    return m;
}

std::string trimmed(const std::string& s) {
    auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// The non-blank lines (trimmed) that lie before the first section or in a
// section whose name an earlier section has, with how often each occurs.
std::map<std::string, int> linesOutsideModel(const std::string& text) {
    std::map<std::string, int> out;
    std::map<std::string, bool> seen;
    bool outside = true;
    for (const auto& line : qvfuzz::splitLines(text)) {
        std::string t = trimmed(line);
        if (t.empty()) continue;
        if (t[0] == '[') {
            auto close = t.find(']');
            std::string name = trimmed(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
            auto folded = win::text::foldName(name);
            // A section the model does not read: one without a name, or one
            // given again.
            outside = name.empty() || seen[folded];
            seen[folded] = true;
            if (outside) ++out[t];
            continue;
        }
        if (outside) ++out[t];
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qvfuzz::beginInput();
    const auto file = qvfuzz::addinFolder() / "fuzz.ini";
    const std::string input = qvfuzz::bytes(data, size);
    qvfuzz::writeFile(file, input);

    auto ini = std::make_shared<quorvix::Vx_IniFile>();
    ini->Name("fuzz.ini");
    check(!ini->Name().empty(), "a bare name is a file in the add-in's folder");
    if (ini->readFailed()) {
        ini->Save();
        if (ini->Count() > 0) ini->Item(1)->Save("x=1");
        check(qvfuzz::readFile(file) == input, "a file that could not be read is never written");
        return 0;
    }

    const Model before = modelOf(*ini);
    ini->Save();
    const std::string saved = qvfuzz::readFile(file);

    bool lossless = true;
    const std::string text = vb::decodeText(input);
    vb::toCp1252(text, &lossless);
    if (!lossless) return 0;

    auto again = std::make_shared<quorvix::Vx_IniFile>();
    again->Name("fuzz.ini");
    check(!again->readFailed(), "a saved file reads");
    check(modelOf(*again) == before, "a file read and saved reads back the same", saved);

    auto kept = linesOutsideModel(vb::decodeText(saved));
    for (const auto& [line, count] : linesOutsideModel(text))
        check(kept[line] >= count, "saving keeps the lines the model does not hold", line + "\n----\n" + saved);
    return 0;
}
