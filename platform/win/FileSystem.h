#pragma once
// VB's file statements and functions over the Machine's drive table. Paths
// are Windows paths ("C:\Program Files\Quorvix\qrnusr.ini"); each component is
// found without regard to letter case, as Windows finds it. A relative path is
// taken from the current folder (CurDir, "C:\" at start).
//
// Linux has no hidden, system or read-only attributes that Windows code could
// see, so the Machine keeps them in an attribute table of its own, saved in
// its home folder (file "attributes.txt") so that vbehost sessions keep them.
// A file without an entry reads as vbArchive, a folder as vbDirectory.
//
// A path Windows refuses whatever the function (Machine::refusedPath: a
// device name such as CON or "nul.bas" in any component, a path longer than
// MAX_PATH) raises 52 in every one of them, as a name with a character
// Windows refuses does.
//
// Errors are VB's: 52 bad file name or number, 53 file not found, 55 file
// already open, 58 file already exists, 62 input past end of file, 67 too
// many files, 74 can't rename with different drive, 75 path/file access
// error, 76 path not found.

#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/vb/Error.h"
#include "platform/vb/Variant.h"

namespace vb {

// ---- errors of the system's file functions ---------------------------------------
// What a failure of a Linux file function is to VB code: the error VB raises
// for that cause (53 file not found, 76 path not found, 52 bad file name for
// a name too long, 58 file already exists, 61 disk full, 67 too many files,
// 75 path/file access error for a folder, a refused access and the rest),
// its text naming the file by its Windows path (Machine::windowsNameOf), never
// the Linux folder a drive stands on (a file of the home folder outside the
// drives is "<home>/..."). A stand-in that calls the C++ library's file
// functions raises this for their failure, and errorOf gives what escapes
// anyway (vbehost words a failing script line with it).
Error fileError(const std::error_code& code, const std::filesystem::path& file = {});
// Any exception as a VB error: a vb::Error as it is; a filesystem_error or an
// I/O stream's failure through fileError; anything else 51 "Internal error"
// with its text in Windows terms (Machine::inWindowsTerms).
Error errorOf(const std::exception& e);

// VbFileAttribute
enum VbFileAttribute : int {
    vbNormal = 0,
    vbReadOnly = 1,
    vbHidden = 2,
    vbSystem = 4,
    vbVolume = 8,
    vbDirectory = 16,
    vbArchive = 32,
};

// The first name in the folder that matches the pattern (the last component
// of pathName) and the attributes, "" when none. Without vbHidden/vbSystem,
// hidden and system entries are left out; folders only with vbDirectory (and
// then files too). Wildcards follow Windows: "*" any run, "?" one character
// (or none before a dot or at the end), "*.*" everything, "*." names without
// an extension; matched without regard to case. A last component without
// wildcards names one entry, the one every other file function finds for it
// (the exact spelling, else one equal without regard to case). Names come in the order an
// NTFS folder lists them (upper-cased ordinal order), "." and ".." first in
// a folder that is not a drive's root. A missing folder gives "". vbVolume
// gives the drive's volume label ("" here).
std::string Dir(const std::string& pathName, int attributes = vbNormal);
// Whether a file name matches a Windows wildcard pattern (Dir's and Kill's rule).
bool matchesFilePattern(const std::string& name, const std::string& pattern);
// The next name of the last Dir(pathName, ...), "" at the end. Called with no
// enumeration going (none started, or the last one already gave ""), raises 5.
std::string Dir();

int GetAttr(const std::string& pathName);  // 53 when missing
// vbReadOnly, vbHidden, vbSystem, vbArchive; other bits raise 5.
void SetAttr(const std::string& pathName, int attributes);
long FileLen(const std::string& pathName);       // bytes; 53 when missing
Date FileDateTime(const std::string& pathName);  // last write, local time
// 53 when the source is missing, 76 when the target folder is missing, 75
// when the target is read-only, hidden or a folder, 70 "Permission denied" when
// either file is open or the target is in use (InUse). The copy keeps the source's attributes, as Windows does.
void FileCopy(const std::string& source, const std::string& destination);
// One level: 75 when the path exists, 76 when its parent is missing.
void MkDir(const std::string& path);
// 76 when missing, 75 when not empty.
void RmDir(const std::string& path);
// Deletes the files matching the pattern (never folders, hidden or system
// files), in Dir's order; a name without wildcards is one file, the one the
// drive's lookup finds (as for Dir: never a second spelling of it that a
// Linux folder may hold beside it); 53 when nothing matches, 76 when the folder is
// missing, 75 for a read-only file, 55 for an open one, 70 for one in use
// (stopping there).
void Kill(const std::string& pathName);
// VB's "Name oldPath As newPath": renames or moves a file or folder within one
// drive. 53 when oldPath is missing, 58 when newPath exists, 74 across drives,
// 76 when newPath's folder is missing, 75 when a folder would move into itself
// or the file is open, 70 when either name is a file in use (InUse; a
// folder holding one). Changing only the letter case of a name is allowed.
void Name(const std::string& oldPath, const std::string& newPath);
// Ours: whether the file is in use: a library the process has loaded, or a
// file a program holds open (a host's document; FileCheck.h). Windows
// refuses to write, replace, rename or remove one (70 "Permission denied").
bool InUse(const std::string& pathName);
// Ours: the Linux path of a file a Windows path names as seen from a Linux
// folder, as a project file's line names a module file: a name or a way
// from the folder ("basText.bas", "..\\ORDERS\\BASTEXT.BAS": each component
// that is there found without regard to letter case, from the folder as the
// file system has it), a full path ("D:\\Orders\\basText.bas", as the drive
// table finds it, Machine::resolve) or one from the root of the folder's
// drive ("\\Orders\\basText.bas"). What names no file here (an unmapped
// drive, a server's share, a name Windows refuses) is the folder and the
// path as written, which is not there.
std::filesystem::path resolveFrom(const std::filesystem::path& folder, const std::string& windowsPath);
// The current folder of a drive ("" = the current drive), without a trailing
// backslash except at the root.
std::string CurDir(const std::string& drive = "");
void ChDir(const std::string& path);     // 76 when missing; does not change the drive
void ChDrive(const std::string& drive);  // 68 "Device unavailable" for an unmapped drive

// ---- text files ----------------------------------------------------------------
// Text files are Windows-1252 on disk; reading takes UTF-8 instead when the
// bytes are valid UTF-8 (a BOM is dropped). Lines end with CRLF as the caller
// wrote them: these functions do not change line ends. readAsUtf8 (when given)
// tells whether the file was read as UTF-8 (valid UTF-8 beyond ASCII), so that
// a caller that rewrites it can keep its encoding (writeUtf8File).
std::string readTextFile(const std::string& pathName, bool* readAsUtf8 = nullptr);  // 53, 76
// creates or replaces (as Open For Output: 75 over a hidden or system file)
void writeTextFile(const std::string& pathName, const std::string& text);
void appendTextFile(const std::string& pathName, const std::string& text);  // creates when missing
// Ours: the text as UTF-8 bytes, for our own file formats that must keep
// every character (shortcuts); same rules and errors as writeTextFile.
void writeUtf8File(const std::string& pathName, const std::string& text);
// Ours: a file's bytes whole, for a caller that decodes them itself and
// writes the file back in the form it had (src/base/clsFile); the errors of
// readTextFile and writeTextFile.
std::string readFileBytes(const std::string& pathName);
void writeFileBytes(const std::string& pathName, const std::string& bytes);

// ---- VB channels: Open ... For Input/Output/Append As #n ---------------------
// As in VB, a channel reads each byte of the file as the character the ANSI
// code page (Windows-1252) gives it, whatever the file's encoding, and Print
// writes each character back as its byte: a file read with Line Input and
// written again with Print keeps its bytes (its line ends CRLF). A UTF-8
// file reads as its bytes' Windows-1252 characters (its "é" as "Ã©"), as
// VB shows it.
enum class OpenMode { Input, Output, Append };

// The lowest free file number, 1 to 255 (67 when none is free).
int FreeFile();
// Numbers are 1 to 511 (else 52). A number already in use raises 55, and so
// does a file already open for Output or Append, or one open for Input being
// opened for writing. Input: 53 when missing. Output and Append: 76 when the
// folder is missing, 75 for a folder or a read-only file; Output also 75 for
// a hidden or system file, which Windows does not create anew.
void Open(const std::string& pathName, OpenMode mode, int fileNumber);
// Line Input #n: the next line without its end (CR or CRLF; a lone LF is
// no line end and stays in the line); 62 past the end.
std::string LineInput(int fileNumber);
// Print #n, text: the text and CRLF, or only the text when newLine is false
// (VB's trailing ";"). 54 "Bad file mode" on a file open for Input. A
// character the code page lacks is never written as '?': 5, naming the
// character and the file, and nothing of the text is written.
void Print(int fileNumber, const std::string& text = "", bool newLine = true);
// VB's EOF(n). Spelt Eof because EOF is a C macro.
bool Eof(int fileNumber);
// LOF(n): the file's length in bytes.
long LOF(int fileNumber);
// Close #n; a number not open is ignored, as VB ignores it.
void Close(int fileNumber);
// Close with no number: every open file.
void Close();

}  // namespace vb
