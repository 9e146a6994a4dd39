// Word's reader of documents and templates over arbitrary parts.
//
// Input: parts, each "name NUL text NUL", written into a .docx (a .dotm when
// the first byte is odd) on the session's drive, then opened in Word.
//
// Invariants:
//  - opening either works or raises 5792 naming the file; nothing else
//    escapes, and a file that fails leaves Word's documents as they were;
//  - every collection of an opened document (and of its template) counts
//    what it iterates, and each of its named members is found by its name.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzZip.h"
#include "platform/office/Application.h"
#include "platform/office/Word.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "tests/support/ZipFixture.h"

namespace {

using qvfuzz::check;

void checkItems(const office::WordItems& items) {
    long n = 0;
    for (const auto& item : items) {
        ++n;
        if (!item->has("Name") || item->Name().empty()) continue;
        // A name may be shared (list templates without one, say); the first
        // of that name is found.
        check(vb::textEquals(items.Item(item->Name())->Name(), item->Name()), "a member is found by its name",
              item->Name());
    }
    check(n == items.Count(), "Count is what iteration gives", items.TypeName());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    qvtest::ZipParts parts;
    for (auto& [name, text] : qvfuzz::partsOf({reinterpret_cast<const char*>(data) + 1, size - 1}))
        if (!name.empty()) parts.emplace_back(std::move(name), std::move(text));
    if (parts.empty()) return 0;
    qvfuzz::machine();
    qvfuzz::emptyScratchFolder();
    const std::string leaf = (data[0] & 1) ? "Fuzz.dotm" : "Fuzz.docx";
    try {
        qvtest::writeZip(qvfuzz::scratchFolder() / leaf, parts);
    } catch (const std::runtime_error&) {
        return 0;  // names libzip refuses
    }
    office::Application app(office::OfficeHost::Word);
    auto& word = app.word();
    const std::string path = "C:\\fuzz\\" + leaf;
    try {
        auto doc = word.Open(path);
        for (const auto& name : doc->collectionNames()) checkItems(*doc->collection(name));
        checkItems(*doc->BuiltInDocumentProperties());
        checkItems(*doc->CustomDocumentProperties());
        if (auto t = doc->AttachedTemplate()) checkItems(*t->AutoTextEntries());
    } catch (const vb::Error& e) {
        check(e.Number() == 5792, "Word raises its file error", e.Description());
        check(e.Description().find(leaf) != std::string::npos, "the error names the file", e.Description());
        check(word.Documents()->Count() == 0, "a file that fails opens nothing", e.Description());
    }
    return 0;
}
