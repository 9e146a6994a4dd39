#pragma once
// What the platform checks of a library file before the loader maps it.

#include <filesystem>
#include <string>

namespace com {

// Why a file cannot be given to the loader, "" when it can: not there or
// unreadable, not a library of this machine (no ELF header of its class, not
// ET_DYN, no dynamic section), a program (a position-independent executable
// is ET_DYN too: it names an interpreter, PT_INTERP, or is marked DF_1_PIE),
// or cut short, as a failed copy leaves it (its program headers, its
// segments' bytes or its section headers lying past the file's end). The loader maps
// such a file and the process dies (SIGBUS) where it reads past the end, so
// every library is checked before it is loaded: the text says what is wrong,
// naming the file by its Windows path where it lies on a drive of the session
// (Machine::windowsNameOf), else as given.
std::string unloadableLibrary(const std::filesystem::path& file);

}  // namespace com
