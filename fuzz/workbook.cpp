// Excel's workbook reader over arbitrary packages.
//
// Input: as fuzz_opcpackage's (a first byte choosing raw zip bytes or parts
// written into a zip here).
//
// Invariants:
//  - reading either gives a workbook or raises 1004 naming the file; no
//    other error escapes;
//  - a workbook read lists each sheet once, in Worksheets or Charts (or
//    neither, for a dialog sheet), and each of a sheet's names is among the
//    workbook's.

#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzZip.h"
#include "platform/office/ExcelObjects.h"

namespace {

using qvfuzz::check;

const std::string kFile = "C:\\fuzz\\Book.xlsm";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    qvfuzz::ZipPartList parts;
    std::string bytes = (data[0] & 1) ? qvfuzz::zipOfParts(rest, parts) : std::string(rest);
    std::shared_ptr<office::Workbook> book;
    try {
        book = office::readWorkbookBytes(bytes, kFile);
    } catch (const vb::Error& e) {
        check(e.Number() == 1004, "a bad workbook raises 1004", e.Description());
        check(e.Description().find("'" + kFile + "'") != std::string::npos, "the error names the file",
              e.Description());
        return 0;
    }
    long listed = 0;
    for (const auto& sheet : book->sheetOrder()) {
        int in = 0;
        for (const auto& s : *book->Worksheets()) in += s == sheet;
        for (const auto& s : *book->Charts()) in += s == sheet;
        check(in <= 1, "a sheet is listed once", sheet->Name());
        listed += in;
        if (sheet->Type() == office::xlChart || sheet->Type() == 0) continue;
        for (const auto& name : *sheet->Names()) {
            bool found = false;
            for (const auto& n : *book->Names()) found = found || n == name;
            check(found, "a sheet's name is the workbook's", name->Name());
        }
    }
    check(listed == book->Worksheets()->Count() + book->Charts()->Count(), "every listed sheet is in the order");
    return 0;
}
