#pragma once
// The profile (INI file) functions. A file is a list of "[section]" headers
// and lines; section and key names are found without regard to case, the
// first section of a name wins. Files are Windows-1252 text with CRLF lines
// (a UTF-8 file is read as UTF-8, and one that starts with the UTF-16
// byte-order mark FF FE as UTF-16, as Windows reads a file saved as
// "Unicode"); a write rewrites the file in the encoding
// it was read in (a new file: Windows-1252), keeping the lines it does not
// touch, and creates the file when it is missing. A file name that is not a full path ("qrnusr.ini",
// "sub\x.ini") is taken from the Windows folder, "C:\Windows".
//
// Buffers are `char*` + size in bytes, as Windows takes them:
//   std::string buf(1024, '\0');
//   DWORD n = GetPrivateProfileSectionNamesA(buf.data(), 1024, file);
// Lists are NUL-separated and end with a further NUL. A list function returns
// the bytes copied without the final NUL, or size - 2 when the buffer was too
// small (then the list is cut and ended with two NULs); sizes below 2 hold no
// list and return 0.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace win {

using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using BOOL = int;

// The section names, in file order.
DWORD GetPrivateProfileSectionNamesA(char* buffer, DWORD size, const std::string& fileName);
// Every non-blank line of the first section of that name (trimmed, comments
// included), in order; 0 when the section is missing or empty.
DWORD GetPrivateProfileSectionA(const std::string& appName, char* buffer, DWORD size, const std::string& fileName);
// A key's value (surrounding quotes dropped), or defaultValue (null = "",
// trailing blanks dropped). A null appName lists the section names, a null
// keyName the section's key names, with the list contract above; a single
// value cut to fit returns size - 1.
DWORD GetPrivateProfileStringA(const char* appName, const char* keyName, const char* defaultValue, char* buffer,
                               DWORD size, const std::string& fileName);
// The decimal number at the start of a key's value, or defaultValue when the
// key is missing.
UINT GetPrivateProfileIntA(const std::string& appName, const std::string& keyName, int defaultValue,
                           const std::string& fileName);

// Replaces the lines of the section with the lines of text (each ended by a
// NUL, the list by a further NUL; the end of the string ends it too), making
// the section and the file when missing. An empty text leaves the section
// without lines. 0 on failure, with GetLastError set (3 path not found,
// 5 access denied).
BOOL WritePrivateProfileSectionA(const std::string& appName, const std::string& text, const std::string& fileName);
// Ours: the sections' lines replaced one after another, in the order given,
// each as WritePrivateProfileSectionA replaces it, with the file read and
// written once: a file of many sections saved whole costs its size once, not
// once a section. 0 on failure (the file as it was), with GetLastError set.
BOOL WritePrivateProfileSectionsA(const std::vector<std::pair<std::string, std::string>>& sections,
                                  const std::string& fileName);
// Null text: removes the section (every section of that name) from the file.
BOOL WritePrivateProfileSectionA(const std::string& appName, std::nullptr_t, const std::string& fileName);
// Sets "key=value" in the section, adding the key (at the end of the section)
// and the section (at the end of the file) when missing. A null keyName
// removes the section, a null value removes the key.
BOOL WritePrivateProfileStringA(const std::string& appName, const char* keyName, const char* value,
                                const std::string& fileName);

}  // namespace win
