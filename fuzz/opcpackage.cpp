// The Open XML package reader over arbitrary bytes.
//
// Input: a first byte choosing the form, then
//  - even: the bytes of a zip file as they are;
//  - odd: parts, each "name NUL text NUL", written into a zip here (stored,
//    not compressed) so that the XML in them is what gets mutated.
//
// Invariants:
//  - opening, reading parts, parsing them, following relationships and
//    reading the properties either works or throws PackageError, which names
//    the file; nothing else escapes;
//  - a resolved relationship target is a part name: no leading '/', no "."
//    or ".." segment;
//  - a part that is listed reads as the bytes the archive holds for it;
//  - what the package lets a document take in memory grows with each part
//    once, however often it is read: never past the multiple of all the
//    parts written here unpack to.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzZip.h"
#include "platform/office/OpcPackage.h"
#include "platform/vb/Encoding.h"

namespace {

using qvfuzz::check;

const std::string kFile = "C:\\fuzz\\Book.xlsx";

void checkTarget(const office::Relationship& r) {
    if (r.external) return;
    check(r.target.empty() || r.target.front() != '/', "a resolved target has no leading '/'", r.target);
    std::string_view t = r.target;
    for (std::size_t start = 0; start <= t.size();) {
        auto end = t.find('/', start);
        if (end == std::string_view::npos) end = t.size();
        auto segment = t.substr(start, end - start);
        check(segment != "." && segment != "..", "a resolved target has no dot segments", r.target);
        start = end + 1;
    }
}

void explore(const office::OpcPackage& package) {
    std::size_t n = 0;
    for (const auto& part : package.parts()) {
        if (++n > 64) break;
        try {
            package.readXml(part);
        } catch (const office::PackageError&) {
        }
        try {
            for (const auto& r : package.relationships(part)) {
                checkTarget(r);
                package.hasPart(r.target);
            }
        } catch (const office::PackageError&) {
        }
        try {
            package.contentType(part);
        } catch (const office::PackageError&) {
        }
    }
    try {
        for (const auto& r : package.relationships("")) checkTarget(r);
        package.mainPart();
    } catch (const office::PackageError&) {
    }
    try {
        package.properties();
    } catch (const office::PackageError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<std::pair<std::string, std::string>> parts;
    std::string bytes = (data[0] & 1) ? qvfuzz::zipOfParts(rest, parts) : std::string(rest);
    std::unique_ptr<office::OpcPackage> package;
    try {
        package = office::OpcPackage::openBytes(bytes, kFile);
    } catch (const office::PackageError& e) {
        check(e.file() == kFile, "the error names the file", e.what());
        return 0;
    }
    // The parts written here read back as written: those of a name no other
    // part shares (in any letter case, with or without a leading '/', which
    // is not part of a part's name), in plain ASCII (libzip reads other
    // names as code page 437), not beginning with '/'.
    auto key = [](std::string_view name) {
        if (!name.empty() && name.front() == '/') name.remove_prefix(1);
        return vb::textFold(name);
    };
    std::map<std::string, int> uses;
    for (const auto& part : parts) ++uses[key(part.first)];
    for (const auto& [name, text] : parts) {
        bool plain = !name.empty() && name.front() != '/' && name.back() != '/';
        for (char c : name) plain = plain && c >= 0x20 && c < 0x7f;
        if (plain && uses[key(name)] == 1 && package->hasPart(name))
            check(package->readPart(name) == text, "a part reads as written", name);
    }
    explore(*package);
    explore(*package);
    if (data[0] & 1) {
        std::uint64_t unpacked = 0;
        for (const auto& part : parts) unpacked += part.second.size();
        check(package->unpackedBytes() <= unpacked, "each part counts once towards what a document may take");
    }
    return 0;
}
