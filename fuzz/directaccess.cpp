// The shortcut file of the "Shortcuts and Search" window ("DirectAccess.txt"
// beside the add-in, which users edit by hand): read into its records
// (docDirectAccess::ShortcutsLoad) and listed at each context level
// (ShortcutsListFill).
//
// Input: the file's bytes.
//
// Invariants:
//  - reading raises nothing and finds the file; a record's parts carry no
//    blank at either end and no comma;
//  - no more records than lines;
//  - a level lists no more rows than there are records, and a higher level
//    lists every row of a lower one.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/FuzzAddin.h"
#include "src/windows/docDirectAccess.h"

namespace {

using qvfuzz::check;

std::vector<std::string> directAccessFuzzRows(const quorvix::docDirectAccess& doc) {
    std::vector<std::string> rows;
    for (int i = 0; i < doc.lstDirectAccess.ListCount(); ++i) rows.push_back(doc.lstDirectAccess.List(i));
    return rows;
}

bool directAccessFuzzTrimmed(const std::string& s) {
    return s.empty() || (s.front() != ' ' && s.back() != ' ');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qvfuzz::beginInput();
    static const auto doc = std::make_shared<quorvix::docDirectAccess>();
    const std::string text = qvfuzz::bytes(data, size);
    qvfuzz::writeFile(qvfuzz::addinFolder() / "DirectAccess.txt", text);

    const int read = doc->ShortcutsLoad();
    check(read != -1, "the shortcut file is found");
    const long lines = static_cast<long>(qvfuzz::splitLines(text).size());
    check(doc->Shortcuts.Count() <= lines + 1, "no more records than lines");
    for (const auto& record : doc->Shortcuts) {
        check(directAccessFuzzTrimmed(record->Caption) && directAccessFuzzTrimmed(record->Procedure) &&
                  directAccessFuzzTrimmed(record->Argument),
              "a record's parts are trimmed", record->Caption + "," + record->Procedure + "," + record->Argument);
        check(record->Caption.find(',') == std::string::npos && record->Procedure.find(',') == std::string::npos &&
                  record->Argument.find(',') == std::string::npos,
              "a record's parts hold no comma", record->Caption + "," + record->Procedure + "," + record->Argument);
    }

    std::vector<std::string> lower;
    for (long level = 0; level <= 2; ++level) {
        doc->ShortcutsListFill(level);
        const auto rows = directAccessFuzzRows(*doc);
        check(static_cast<long>(rows.size()) <= doc->Shortcuts.Count(), "no more rows than records");
        // Every row of the lower level, in order, is among this level's.
        std::size_t at = 0;
        for (const auto& row : rows)
            if (at < lower.size() && row == lower[at]) ++at;
        check(at == lower.size(), "a higher level lists every row of a lower one");
        lower = rows;
    }
    return 0;
}
