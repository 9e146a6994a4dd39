// The profile functions (GetPrivateProfile*, WritePrivateProfile*) over an
// INI file of arbitrary bytes.
//
// Input: the file's bytes, then (after a NUL) the buffer sizes the reads use.
//
// Invariants:
//  - every list and value read fits its buffer, NUL-ended, with the count the
//    contract gives (size - 2 for a cut list);
//  - a write keeps every line it does not touch: a new section adds its lines
//    after all the file's lines, in order and unchanged (line ends become
//    CRLF); setting a key that is there changes no line count and reads back;
//  - a section written whole reads back as written.
// A file that starts with the UTF-16 byte-order mark is read and written as
// UTF-16, as Windows does; the lines compared are the text so read.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/vb/Encoding.h"
#include "platform/win/Profile.h"

namespace {

using qvfuzz::check;

const std::string kFile = "C:\\fuzz\\profile.ini";

// A NUL-separated list read with the buffer contract checked.
std::vector<std::string> readList(win::DWORD size, const std::function<win::DWORD(char*, win::DWORD)>& call) {
    std::string buffer(size + 8, '\x7f');
    win::DWORD n = call(buffer.data(), size);
    for (std::size_t i = size; i < buffer.size(); ++i) check(buffer[i] == '\x7f', "a list read stays in its buffer");
    std::vector<std::string> items;
    if (size < 2) {
        check(n == 0, "a buffer below 2 bytes holds no list");
        return items;
    }
    // A count of size - 2 means cut, or a list that just fits (Windows'
    // contract cannot tell them apart); either way the list ends with a NUL.
    check(n <= size - 1, "a list count fits the buffer");
    if (n == 0) return items;
    check(buffer[n] == '\0', "a list ends with a NUL");
    std::size_t b = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (buffer[i] == '\0') {
            items.push_back(buffer.substr(b, i - b));
            b = i + 1;
        }
    return items;
}

std::string readValue(const std::string& section, const std::string& key, win::DWORD size) {
    std::string buffer(size + 8, '\x7f');
    win::DWORD n = win::GetPrivateProfileStringA(section.c_str(), key.c_str(), "", buffer.data(), size, kFile);
    for (std::size_t i = size; i < buffer.size(); ++i) check(buffer[i] == '\x7f', "a value read stays in its buffer");
    if (size == 0) return {};
    check(n < size && buffer[n] == '\0', "a value is NUL-ended within its buffer");
    return buffer.substr(0, n);
}

std::string fileBytes() {
    return qvfuzz::readFile(qvfuzz::scratchFolder() / "profile.ini");
}

// The file's text as the profile functions read it: UTF-16 after its
// byte-order mark, any other file as ANSI text (UTF-8 when it is).
bool isUtf16(const std::string& bytes) {
    return bytes.size() >= 2 && bytes.compare(0, 2, "\xFF\xFE") == 0;
}

std::string fileText(const std::string& bytes) {
    return isUtf16(bytes) ? vb::fromUtf16Le(std::string_view(bytes).substr(2)) : vb::decodeText(bytes);
}

std::vector<std::string> fileLines(const std::string& bytes) {
    return qvfuzz::splitLines(fileText(bytes));
}

// Whether the file's text is written back as the same bytes: a UTF-16 file
// with an odd byte at its end or a lone surrogate is not, nor is an ANSI file
// with characters the code page lacks (written as '?').
bool writesBackWhole(const std::string& bytes) {
    if (isUtf16(bytes)) {
        const auto units = std::string_view(bytes).substr(2);
        return vb::toUtf16Le(vb::fromUtf16Le(units)) == units;
    }
    bool lossless = true;
    vb::toCp1252(vb::decodeText(bytes), &lossless);
    return lossless;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto in = qvfuzz::splitAtNul(data, size);
    const auto path = qvfuzz::scratchFolder() / "profile.ini";
    qvfuzz::writeFile(path, in.text);
    FuzzedDataProvider steer(reinterpret_cast<const uint8_t*>(in.steering.data()), in.steering.size());
    auto bufferSize = [&] { return steer.ConsumeIntegralInRange<win::DWORD>(0, 300); };

    // Everything there is to read, with small buffers as well as big ones.
    auto names =
        readList(4096 * 4, [](char* b, win::DWORD n) { return win::GetPrivateProfileSectionNamesA(b, n, kFile); });
    readList(bufferSize(), [](char* b, win::DWORD n) { return win::GetPrivateProfileSectionNamesA(b, n, kFile); });
    for (std::size_t i = 0; i < names.size() && i < 16; ++i) {
        const std::string& s = names[i];
        readList(bufferSize(), [&](char* b, win::DWORD n) { return win::GetPrivateProfileSectionA(s, b, n, kFile); });
        auto keys = readList(4096 * 4, [&](char* b, win::DWORD n) {
            return win::GetPrivateProfileStringA(s.c_str(), nullptr, "", b, n, kFile);
        });
        for (std::size_t k = 0; k < keys.size() && k < 16; ++k) {
            readValue(s, keys[k], bufferSize());
            win::GetPrivateProfileIntA(s, keys[k], 7, kFile);
        }
    }

    // A new section goes after every line the file has.
    const std::string original = fileBytes();
    const bool lossless = writesBackWhole(original);
    std::string fresh = "FuzzNew";
    while (vb::toLowerText(fileText(original)).find(vb::toLowerText(fresh)) != std::string::npos) fresh += "x";
    check(win::WritePrivateProfileStringA(fresh, "k", "v", kFile) == 1, "a write to a new section works");
    // Characters the code page lacks are written as '?'; text the code page
    // writes as bytes that are also valid UTF-8 reads back as UTF-8.
    auto readsOneWay = [] {
        const std::string bytes = fileBytes();
        return isUtf16(bytes) || vb::decodeText(bytes) == vb::fromCp1252(bytes);
    };
    if (!lossless || !readsOneWay()) return 0;
    auto expected = fileLines(original);
    expected.push_back("[" + fresh + "]");
    expected.push_back("k=v");
    check(fileLines(fileBytes()) == expected, "a new section keeps every line of the file",
          original + "\n----\n" + fileBytes());

    // A key that is there takes its new value in its own line.
    if (!names.empty()) {
        const std::string& s = names[steer.ConsumeIntegralInRange<std::size_t>(0, names.size() - 1)];
        auto keys = readList(4096 * 4, [&](char* b, win::DWORD n) {
            return win::GetPrivateProfileStringA(s.c_str(), nullptr, "", b, n, kFile);
        });
        std::string key;
        for (const auto& k : keys)
            if (!k.empty() && k.find_first_of("[=") == std::string::npos && k[0] != ';') {
                key = k;
                break;
            }
        if (!key.empty()) {
            const auto linesBefore = fileLines(fileBytes()).size();
            check(win::WritePrivateProfileStringA(s, key.c_str(), "fuzz value", kFile) == 1, "a key's write works");
            if (!readsOneWay()) return 0;
            check(fileLines(fileBytes()).size() == linesBefore, "setting a key that is there adds no line");
            check(readValue(s, key, 4096) == "fuzz value", "a key set reads back", s + " / " + key);
        }
    }

    // A section written whole reads back as written.
    std::string section = fresh;
    if (!names.empty()) section = names[steer.ConsumeIntegralInRange<std::size_t>(0, names.size() - 1)];
    std::string text("one=1\0two = 2\0# note\0\0", 23);
    check(win::WritePrivateProfileSectionA(section, text, kFile) == 1, "a section's write works");
    if (!readsOneWay()) return 0;
    auto lines =
        readList(4096, [&](char* b, win::DWORD n) { return win::GetPrivateProfileSectionA(section, b, n, kFile); });
    check(lines == std::vector<std::string>{"one=1", "two = 2", "# note"}, "a section written reads back", section);
    return 0;
}
