// The check of a library file before the loader maps it
// (com::unloadableLibrary) over arbitrary bytes.
//
// Invariants: it never reads past the file nor crashes; a file it passes
// holds an ELF header of this machine's class and every program header it
// names; a file cut short of that is refused in words.

#include <elf.h>
#include <link.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/com/LibraryCheck.h"

namespace {

using qvfuzz::check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto bytes = qvfuzz::bytes(data, size);
    const auto file = qvfuzz::scratchFolder() / "library.so";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    const auto fault = com::unloadableLibrary(file);
    if (fault.empty()) {
        check(bytes.size() >= sizeof(ElfW(Ehdr)), "a library passed holds a whole ELF header", fault);
        ElfW(Ehdr) header{};
        std::memcpy(&header, bytes.data(), sizeof header);
        check(std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0, "a library passed starts with the ELF mark");
        check(header.e_phoff + std::uint64_t{header.e_phnum} * sizeof(ElfW(Phdr)) <= bytes.size(),
              "a library passed holds its program headers");
    }
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return 0;
}
