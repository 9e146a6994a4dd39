#pragma once
// Text encodings. Inside the platform and the product, text is UTF-8. Module
// files, INI files and the "ANSI" side of the Windows functions use the
// en-US code page, Windows-1252. VB's string functions count characters, not
// bytes; the helpers at the end of this file do the counting.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vb {

// UTF-8 to Windows-1252. A character the code page lacks becomes '?', as
// WideCharToMultiByte does without a best-fit table; *lossless (when given)
// tells whether every character survived.
std::string toCp1252(std::string_view utf8, bool* lossless = nullptr);
// Windows-1252 to UTF-8. The five bytes the code page leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) map to U+0081 ... as Windows maps them.
std::string fromCp1252(std::string_view bytes);
bool isValidUtf8(std::string_view bytes);
// Text read from a file: UTF-8 when the bytes are valid UTF-8 (a leading BOM
// is dropped), otherwise Windows-1252.
std::string decodeText(std::string_view bytes);
// UTF-16LE (no byte-order mark) to and from UTF-8. A surrogate without its
// partner is kept as that code point; an odd last byte is dropped.
std::string fromUtf16Le(std::string_view bytes);
std::string toUtf16Le(std::string_view utf8);

// The code page's byte for a character, or -1 when it has none.
int cp1252FromCodePoint(char32_t c);
// The character of a code page byte (0..255).
char32_t codePointFromCp1252(unsigned char b);

// ---- characters of UTF-8 text ---------------------------------------------
// A byte that does not start a valid UTF-8 sequence counts as one character
// of its own (read as Windows-1252), so every byte string has a defined length.
std::string utf8Encode(char32_t c);
std::u32string toU32(std::string_view utf8);
std::string fromU32(std::u32string_view text);
// Number of characters.
std::size_t charCount(std::string_view utf8);
// Byte offset of the n-th character (0-based); the string's size when n is at
// or past the end.
std::size_t byteOffsetOfChar(std::string_view utf8, std::size_t n);
// The n-th character (0-based) as its bytes; empty past the end.
std::string_view nthChar(std::string_view utf8, std::size_t n);
// Characters [start, start + count) (0-based, clipped to the text).
std::string_view charSubstr(std::string_view utf8, std::size_t start, std::size_t count = std::string_view::npos);

// ---- letter case, as en-US Windows has it ------------------------------------
// Windows' own case pairs (platform/core/LetterCase.h, the table the file
// system's name matching uses too): ASCII, Latin-1, the Windows-1252 extras,
// Latin Extended-A, Greek and Cyrillic; ß, µ, ƒ, ª, º and the Turkish i's have
// no partner. A letter and its partner have the same length in UTF-8.
// LCase/UCase are toLowerText/toUpperText.
char32_t toLowerChar(char32_t c);
char32_t toUpperChar(char32_t c);
std::string toLowerText(std::string_view utf8);
std::string toUpperText(std::string_view utf8);

// ---- VB's text compare ---------------------------------------------------------
// The one comparison of names without regard to case, as VB's text compare has
// it (Option Compare Text, StrComp/InStr with vbTextCompare): each character
// folded by toLowerChar, then compared by code point. Everything that finds a
// thing by name uses it: procedures and the editor's procedure index,
// components, references, registry keys and values, INI sections and keys,
// command bars and their controls, type libraries, Collection keys, members
// called by name.
//
// Names are nearly always ASCII, so these look at bytes until they meet a
// byte above 0x7F and only then decode characters. A byte that does not start
// a valid UTF-8 sequence is its Windows-1252 character, as everywhere else.

// The folded form of a text: equal for texts textEquals calls equal (always
// valid UTF-8, so keys made of it can go into any map).
std::string textFold(std::string_view utf8);
// -1, 0 or 1: the order of the folded characters' code points, a text before
// any longer text it starts.
int textCompare(std::string_view a, std::string_view b);

namespace detail {
inline unsigned char asciiFold(unsigned char b) {
    return (b >= 'A' && b <= 'Z') ? static_cast<unsigned char>(b + ('a' - 'A')) : b;
}
// Equal from byte at on, where the texts part or one ends; the bytes before
// are equal or ASCII letters of one case pair.
bool textEqualsFrom(std::string_view a, std::string_view b, std::size_t at);
// From the first byte above 0x7F on (both texts start a character there).
bool textStartsWithRest(std::string_view s, std::string_view prefix);
std::uint64_t textHashRest(std::string_view s, std::uint64_t h);
}  // namespace detail

inline bool textEquals(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x == y) continue;
        if ((x | y) >= 0x80) return detail::textEqualsFrom(a, b, i);
        if (detail::asciiFold(x) != detail::asciiFold(y)) return false;
    }
    if (a.size() == b.size()) return true;
    // One text starts the other: unequal, unless the shorter one ends in the
    // middle of a character of the longer (a stray byte may fold like it).
    const auto next = static_cast<unsigned char>((a.size() > b.size() ? a : b)[n]);
    return (next & 0xC0) == 0x80 && detail::textEqualsFrom(a, b, n);
}

// Whether s starts with prefix.
inline bool textStartsWith(std::string_view s, std::string_view prefix) {
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (i == s.size()) return false;
        const auto x = static_cast<unsigned char>(s[i]);
        const auto y = static_cast<unsigned char>(prefix[i]);
        if ((x | y) >= 0x80) return detail::textStartsWithRest(s.substr(i), prefix.substr(i));
        if (detail::asciiFold(x) != detail::asciiFold(y)) return false;
    }
    return true;
}

// A hash of the folded text (FNV-1a over its UTF-8), equal for texts
// textEquals calls equal; seed varies it (the procedure index mixes in a kind).
inline constexpr std::uint64_t kTextHashBasis = 14695981039346656037ull;
inline std::uint64_t textHash(std::string_view s, std::uint64_t seed = kTextHashBasis) {
    std::uint64_t h = seed;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b >= 0x80) return detail::textHashRest(s.substr(i), h);
        h = (h ^ detail::asciiFold(b)) * 1099511628211ull;
    }
    return h;
}

// For unordered containers keyed by name (string_view lookups included).
// (Not noexcept: a map then keeps each key's hash, and walks a bucket without
// hashing every key in it again.)
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return static_cast<std::size_t>(textHash(s)); }
};
struct TextEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return textEquals(a, b); }
};

}  // namespace vb
