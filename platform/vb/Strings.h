#pragma once
// VB's string functions. Positions and lengths count characters, not bytes
// (text is UTF-8). Text compare is en-US: letters compare without regard to
// case, Windows-1252 letters (é/É, š/Š ...) included (vb::textCompare and the
// case pairs of platform/vb/Encoding.h). Binary compare compares the
// characters' code points.

#include <string>
#include <string_view>
#include <vector>

#include "platform/vb/Variant.h"

namespace vb {

enum Compare : int { vbUseCompareOption = -1, vbBinaryCompare = 0, vbTextCompare = 1, vbDatabaseCompare = 2 };

inline const std::string vbCr = "\r";
inline const std::string vbLf = "\n";
inline const std::string vbCrLf = "\r\n";
inline const std::string vbNewLine = "\r\n";
inline const std::string vbTab = "\t";
inline const std::string vbBack = "\b";
inline const std::string vbFormFeed = "\f";
inline const std::string vbVerticalTab = "\v";
inline const std::string vbNullString;
inline const std::string vbNullChar(1, '\0');

long Len(std::string_view s);
// Left/Right/Mid raise 5 for a negative length or a start below 1.
std::string Left(std::string_view s, long length);
std::string Right(std::string_view s, long length);
std::string Mid(std::string_view s, long start);
std::string Mid(std::string_view s, long start, long length);
// The Mid statement: Mid(target, start[, length]) = replacement. Overwrites in
// place, never changes the length of target.
void MidReplace(std::string& target, long start, std::string_view replacement, long length = -1);

// InStr([start,] s1, s2[, compare]): 1-based position or 0. An empty s1 gives
// 0; an empty s2 gives start when start <= Len(s1), else 0. start < 1: error 5.
long InStr(std::string_view s1, std::string_view s2, Compare compare = vbBinaryCompare);
long InStr(long start, std::string_view s1, std::string_view s2, Compare compare = vbBinaryCompare);
// InStrRev(s1, s2[, start = -1 (the end)][, compare]).
long InStrRev(std::string_view s1, std::string_view s2, long start = -1, Compare compare = vbBinaryCompare);
// Replace(expression, find, replace[, start = 1][, count = -1][, compare]).
// As VB does, the result starts at start: the characters before it are gone.
std::string Replace(std::string_view expression, std::string_view find, std::string_view replacement, long start = 1,
                    long count = -1, Compare compare = vbBinaryCompare);
// -1, 0 or 1.
int StrComp(std::string_view a, std::string_view b, Compare compare = vbBinaryCompare);
std::string LCase(std::string_view s);
std::string UCase(std::string_view s);
// Trim/LTrim/RTrim remove spaces only (not tabs or line breaks).
std::string Trim(std::string_view s);
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);
std::string Space(long n);
// String(n, character): the first character of ch, or the character of a
// Windows-1252 code.
std::string String(long n, std::string_view ch);
std::string String(long n, int charCode);
std::string StrReverse(std::string_view s);
// Split: Split("") is an empty array (UBound -1); an empty delimiter gives
// the whole text as one item; limit -1 means all.
std::vector<std::string> Split(std::string_view expression, std::string_view delimiter = " ", long limit = -1,
                               Compare compare = vbBinaryCompare);
// Split as a VB array (String(), lower bound 0).
Variant SplitArray(std::string_view expression, std::string_view delimiter = " ", long limit = -1,
                   Compare compare = vbBinaryCompare);
std::string Join(const std::vector<std::string>& items, std::string_view delimiter = " ");
// Join of a VB array (each item through CStr).
std::string Join(const Variant& array, std::string_view delimiter = " ");
// Filter(source, match[, include][, compare]).
std::vector<std::string> Filter(const std::vector<std::string>& source, std::string_view match, bool include = true,
                                Compare compare = vbBinaryCompare);

// Asc/Chr use the Windows-1252 code page: Asc("€") is 128, a character the
// code page lacks gives 63 ("?"), Asc("") raises 5; Chr accepts 0..255 and
// raises 5 otherwise.
int Asc(std::string_view s);
std::string Chr(long code);
// AscW/ChrW use UTF-16 code units: AscW gives an Integer (so characters above
// U+7FFF come out negative), ChrW takes -32768..65535.
int AscW(std::string_view s);
std::string ChrW(long code);

}  // namespace vb
