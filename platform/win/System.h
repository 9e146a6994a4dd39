#pragma once
// Assorted kernel, shell and user functions: the last-error code, the
// Machine's special folders, path existence and the ANSI character classes.
// Buffers are `char*` + size, text UTF-8 (see WindowManager.h).

#include <cstdint>
#include <string>

namespace win {

using DWORD = std::uint32_t;
using BOOL = int;
using UINT = std::uint32_t;

constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;

// The calling thread's last error (VB's Err.LastDllError reads it).
DWORD GetLastError();
void SetLastError(DWORD code);

// Time as the Machine's clock keeps it. GetTickCount: milliseconds of the
// session's clock (wrapping at 2^32, as Windows' does). Sleep lets the clock
// move on by ms, running the timers that come due on the way: a loop that
// waits for something with a time limit sleeps between its looks, or the
// virtual clock would never reach the limit.
DWORD GetTickCount();
void Sleep(DWORD ms);

// The Machine's special folders. The Windows folder is "C:\Windows" and the
// system folder "C:\Windows\System32"; both are made when first asked for.
// The temp folder is the user's own, "C:\Users\User\AppData\Local\Temp\"
// (with its backslash), made on demand and readable by its owner only: never
// a shared folder whose names others could guess.
// Each returns the length without the NUL, or, when the buffer is too small,
// the size needed with the NUL and leaves the buffer alone.
DWORD GetTempPathA(DWORD bufferLength, char* buffer);
UINT GetSystemDirectoryA(char* buffer, UINT size);
UINT GetWindowsDirectoryA(char* buffer, UINT size);
// The same folders as text, for our own code.
std::string windowsFolder();
std::string systemFolder();
std::string tempFolder();

// A file for temporary data that no other program can have made: with unique
// 0 it makes a new, empty file "<pathName>\<prefix><hex>.tmp" (up to three
// characters of prefixString, then up to four upper-case hex digits) and
// creates it exclusively, trying the next number while a name is taken; the
// number starts from the clock, so names are not fixed. With a non-zero
// unique it only forms the name from the low 16 bits and creates nothing.
// tempFileName receives the full name and must hold MAX_PATH (260, Shell.h)
// bytes. Returns the number used, 0 on failure with the last error set:
// ERROR_DIRECTORY when the folder is missing, ERROR_BUFFER_OVERFLOW when the
// folder's path is longer than MAX_PATH - 14, ERROR_FILE_EXISTS when every
// number is taken, ERROR_ACCESS_DENIED (5) when the file cannot be made,
// ERROR_INVALID_NAME when the prefix holds a character no file name may hold
// (a backslash among them).
constexpr DWORD ERROR_FILE_EXISTS = 80;
constexpr DWORD ERROR_BUFFER_OVERFLOW = 111;
constexpr DWORD ERROR_INVALID_NAME = 123;
constexpr DWORD ERROR_DIRECTORY = 267;
UINT GetTempFileNameA(const std::string& pathName, const std::string& prefixString, UINT unique, char* tempFileName);

// 1 when the file or folder exists (a relative path is taken from CurDir).
BOOL PathFileExistsA(const std::string& path);

// Letters and letters-or-digits of the Windows-1252 code page, given the
// character's code (0-255; a negative char is taken as its byte): A-Z, a-z,
// the accented letters, ƒ Š Œ Ž š œ ž Ÿ ª µ º ß; not × or ÷.
BOOL IsCharAlphaA(int ch);
BOOL IsCharAlphaNumericA(int ch);

}  // namespace win
