// The add-in's INI file model (Vx_IniFile) over a file of arbitrary bytes:
// read when its name is set, then saved whole.
//
// Invariants:
//  - a file that could not be read is never written: its bytes stay as they
//    were;
//  - the add-in's own settings file with NUL bytes (not UTF-16) is kept as
//    it was in a copy beside it ("qrnusr (damaged).ini") and read without
//    them (also for a reader that names the values that held one);
//  - any other file with NUL bytes (not UTF-16) is read as none and left as
//    it was, and no copy is made of it;
//  - a file read and saved reads back as the same sections and items;
//  - saving keeps every line the model does not hold: the lines before the
//    first section, and those of a section given again under a name already
//    taken (blank lines aside).
//  The file is written in Windows-1252, so the checks need text the code
//  page holds, written as bytes that do not also read as UTF-8.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/FuzzAddin.h"
#include "platform/vb/Encoding.h"
#include "platform/win/TextBuffer.h"
#include "src/base/Vx_IniFile.h"

namespace {

using qvfuzz::check;

using Model = std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>;

std::string shown(const Model& m) {
    std::string out;
    for (const auto& [section, items] : m) {
        out += "[" + section + "]\n";
        for (const auto& [k, v] : items) out += "  " + k + " = " + v + "\n";
    }
    return out;
}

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
// section the model did not read (one it has no name for, or one given again
// under a name already taken), with how often each occurs.
std::map<std::string, int> linesOutsideModel(const std::string& text, const Model& model) {
    std::map<std::string, bool> read;  // folded name: seen in the file yet
    for (const auto& section : model) read[vb::textFold(section.first)] = false;
    std::map<std::string, int> out;
    bool outside = true;
    for (const auto& line : qvfuzz::splitLines(text)) {
        std::string t = trimmed(line);
        if (t.empty()) continue;
        if (t[0] == '[') {
            auto close = t.find(']');
            std::string name = trimmed(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
            auto it = read.find(vb::textFold(name));
            outside = it == read.end() || it->second;
            if (it != read.end()) it->second = true;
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
    const auto file = qvfuzz::addinFolder() / "qrnusr.ini";
    // The copy an earlier input's damaged file left would make this one's
    // "qrnusr (damaged 2).ini".
    std::filesystem::remove(qvfuzz::addinFolder() / "qrnusr (damaged).ini");
    const std::string input = qvfuzz::bytes(data, size);
    const bool utf16 = input.rfind("\xFF\xFE", 0) == 0;
    const bool nul = !utf16 && input.find('\0') != std::string::npos;

    // A file the add-in does not own is never mended.
    const auto other = qvfuzz::addinFolder() / "fuzz.ini";
    qvfuzz::writeFile(other, input);
    {
        auto foreign = std::make_shared<quorvix::Vx_IniFile>();
        foreign->Name("fuzz.ini");
        if (nul) {
            check(foreign->readFailed(), "another file with NUL bytes is read as none");
            foreign->Save();
            check(qvfuzz::readFile(other) == input, "another file with NUL bytes is left as it was");
            check(!std::filesystem::exists(qvfuzz::addinFolder() / "fuzz (damaged).ini"),
                  "no copy is made of another file");
        }
    }

    qvfuzz::writeFile(file, input);
    auto ini = std::make_shared<quorvix::Vx_IniFile>();
    ini->NulValuesNamedByReader(true);
    ini->Name("qrnusr.ini");
    check(!ini->Name().empty(), "a bare name is a file in the add-in's folder");
    if (ini->readFailed()) {
        ini->Save();
        if (ini->Count() > 0) ini->Item(1)->Save("x=1");
        check(qvfuzz::readFile(file) == input, "a file that could not be read is never written");
        return 0;
    }

    // What the model read: the file's text, without the NULs of a damaged
    // file, whose bytes as they were stay in the copy beside it.
    std::string read = input;
    if (nul) {
        const auto copy = qvfuzz::addinFolder() / "qrnusr (damaged).ini";
        check(qvfuzz::readFile(copy) == input, "a file with NUL bytes is kept as it was beside it");
        std::erase(read, '\0');
    }

    const Model before = modelOf(*ini);
    ini->Save();
    const std::string saved = qvfuzz::readFile(file);

    // Characters the code page lacks are written as '?'; and text the code
    // page writes as bytes that are also valid UTF-8 reads back as UTF-8.
    bool lossless = true;
    const std::string text = vb::decodeText(read);
    vb::toCp1252(text, &lossless);
    if (!lossless || vb::decodeText(saved) != vb::fromCp1252(saved)) return 0;

    auto again = std::make_shared<quorvix::Vx_IniFile>();
    again->Name("qrnusr.ini");
    check(!again->readFailed(), "a saved file reads");
    check(modelOf(*again) == before, "a file read and saved reads back the same",
          input + "\n---- saved:\n" + saved + "\n---- read:\n" + shown(before) + "---- read again:\n" +
              shown(modelOf(*again)));

    auto kept = linesOutsideModel(vb::decodeText(saved), before);
    for (const auto& [line, count] : linesOutsideModel(text, before))
        check(kept[line] >= count, "saving keeps the lines the model does not hold", line + "\n----\n" + saved);
    return 0;
}
