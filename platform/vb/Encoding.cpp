#include "platform/vb/Encoding.h"

#include "platform/core/LetterCase.h"

namespace vb {

namespace {
// Windows-1252 0x80..0x9F. The five undefined bytes map to the C1 control of
// the same number, as MultiByteToWideChar maps them.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Decodes the character at byte i. Returns its length in bytes (at least 1);
// a byte that does not start a valid sequence is one Windows-1252 character.
std::size_t decodeAt(std::string_view s, std::size_t i, char32_t& out) {
    unsigned char b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        out = b0;
        return 1;
    }
    std::size_t len = 0;
    char32_t c = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        c = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        c = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        c = b0 & 0x07;
        min = 0x10000;
    }
    if (len == 0 || i + len > s.size()) {
        out = codePointFromCp1252(b0);
        return 1;
    }
    for (std::size_t k = 1; k < len; ++k) {
        unsigned char b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            out = codePointFromCp1252(b0);
            return 1;
        }
        c = (c << 6) | (b & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        out = codePointFromCp1252(b0);
        return 1;
    }
    out = c;
    return len;
}

bool validAt(std::string_view s, std::size_t i, std::size_t& len) {
    char32_t c;
    len = decodeAt(s, i, c);
    return len > 1 || static_cast<unsigned char>(s[i]) < 0x80;
}
}  // namespace

char32_t codePointFromCp1252(unsigned char b) {
    if (b >= 0x80 && b < 0xA0) return kHigh[b - 0x80];
    return b;
}

int cp1252FromCodePoint(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c) return 0x80 + i;
    return -1;
}

namespace {
// A character's UTF-8 bytes into out (room for 4); returns how many.
std::size_t encodeInto(char32_t c, char* out) {
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}
}  // namespace

std::string utf8Encode(char32_t c) {
    char bytes[4];
    return std::string(bytes, encodeInto(c, bytes));
}

std::string toCp1252(std::string_view utf8, bool* lossless) {
    std::string out;
    out.reserve(utf8.size());
    bool ok = true;
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c;
        i += decodeAt(utf8, i, c);
        int b = cp1252FromCodePoint(c);
        if (b < 0) {
            ok = false;
            b = '?';
        }
        out += static_cast<char>(b);
    }
    if (lossless) *lossless = ok;
    return out;
}

std::string fromCp1252(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (unsigned char b : bytes) {
        if (b < 0x80)
            out += static_cast<char>(b);
        else
            out += utf8Encode(codePointFromCp1252(b));
    }
    return out;
}

bool isValidUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t len;
        if (!validAt(bytes, i, len)) return false;
        i += len;
    }
    return true;
}

std::string decodeText(std::string_view bytes) {
    if (isValidUtf8(bytes)) {
        if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
        return std::string(bytes);
    }
    return fromCp1252(bytes);
}

std::string fromUtf16Le(std::string_view bytes) {
    std::u32string out;
    const auto unit = [&](std::size_t i) {
        return static_cast<char32_t>(static_cast<unsigned char>(bytes[i]) |
                                     (static_cast<unsigned char>(bytes[i + 1]) << 8));
    };
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char32_t u = unit(i);
        if (u >= 0xD800 && u < 0xDC00 && i + 3 < bytes.size()) {
            const char32_t lo = unit(i + 2);
            if (lo >= 0xDC00 && lo < 0xE000) {
                out += static_cast<char32_t>(0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
                i += 2;
                continue;
            }
        }
        out += u;
    }
    return fromU32(out);
}

std::string toUtf16Le(std::string_view utf8) {
    std::string out;
    const auto put = [&](char32_t u) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>((u >> 8) & 0xFF);
    };
    for (char32_t c : toU32(utf8)) {
        if (c >= 0x10000) {
            c -= 0x10000;
            put(0xD800 + (c >> 10));
            put(0xDC00 + (c & 0x3FF));
        } else {
            put(c);
        }
    }
    return out;
}

std::u32string toU32(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c;
        i += decodeAt(utf8, i, c);
        out += c;
    }
    return out;
}

std::string fromU32(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c < 0x80)
            out += static_cast<char>(c);
        else
            out += utf8Encode(c);
    }
    return out;
}

std::size_t charCount(std::string_view utf8) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < utf8.size(); ++n) {
        if (static_cast<unsigned char>(utf8[i]) < 0x80) {
            ++i;
            continue;
        }
        char32_t c;
        i += decodeAt(utf8, i, c);
    }
    return n;
}

std::size_t byteOffsetOfChar(std::string_view utf8, std::size_t n) {
    std::size_t i = 0;
    for (std::size_t k = 0; k < n && i < utf8.size(); ++k) {
        char32_t c;
        i += decodeAt(utf8, i, c);
    }
    return i;
}

std::string_view nthChar(std::string_view utf8, std::size_t n) {
    std::size_t i = byteOffsetOfChar(utf8, n);
    if (i >= utf8.size()) return {};
    char32_t c;
    return utf8.substr(i, decodeAt(utf8, i, c));
}

std::string_view charSubstr(std::string_view utf8, std::size_t start, std::size_t count) {
    std::size_t b = byteOffsetOfChar(utf8, start);
    if (count == std::string_view::npos) return utf8.substr(b);
    std::size_t e = b + byteOffsetOfChar(utf8.substr(b), count);
    return utf8.substr(b, e - b);
}

char32_t toLowerChar(char32_t c) {
    return platform::lowerLetter(c);
}

char32_t toUpperChar(char32_t c) {
    return platform::upperLetter(c);
}

namespace {
template <class F>
std::string mapText(std::string_view utf8, F f) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        unsigned char b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out += static_cast<char>(f(b));
            ++i;
            continue;
        }
        char32_t c;
        std::size_t len = decodeAt(utf8, i, c);
        char32_t m = f(c);
        if (m == c)
            out.append(utf8.substr(i, len));  // keeps a stray byte as it was
        else
            out += utf8Encode(m);
        i += len;
    }
    return out;
}
}  // namespace

// Keys and names are nearly always ASCII: fold those without decoding.
std::string toLowerText(std::string_view utf8) {
    std::string out(utf8);
    for (auto& ch : out) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80) return mapText(utf8, toLowerChar);
        if (b >= 'A' && b <= 'Z') ch = static_cast<char>(b + ('a' - 'A'));
    }
    return out;
}
std::string toUpperText(std::string_view utf8) {
    std::string out(utf8);
    for (auto& ch : out) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80) return mapText(utf8, toUpperChar);
        if (b >= 'a' && b <= 'z') ch = static_cast<char>(b - ('a' - 'A'));
    }
    return out;
}

// ---- VB's text compare ---------------------------------------------------------

namespace {
// Walks a text's folded characters: ASCII bytes directly, the rest decoded.
struct FoldedChars {
    std::string_view s;
    std::size_t i = 0;
    bool atEnd() const { return i >= s.size(); }
    char32_t next() {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            ++i;
            return detail::asciiFold(b);
        }
        char32_t c;
        i += decodeAt(s, i, c);
        return toLowerChar(c);
    }
};
}  // namespace

std::string textFold(std::string_view utf8) {
    std::string out(utf8);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto b = static_cast<unsigned char>(out[i]);
        if (b >= 0x80) {
            // Re-encoded, so that a stray byte and the valid sequence of its
            // character fold alike.
            out.resize(i);
            char bytes[4];
            for (FoldedChars r{utf8, i}; !r.atEnd();) out.append(bytes, encodeInto(r.next(), bytes));
            return out;
        }
        out[i] = static_cast<char>(detail::asciiFold(b));
    }
    return out;
}

int textCompare(std::string_view a, std::string_view b) {
    FoldedChars x{a}, y{b};
    while (!x.atEnd() && !y.atEnd()) {
        const char32_t p = x.next(), q = y.next();
        if (p != q) return p < q ? -1 : 1;
    }
    if (x.atEnd() && y.atEnd()) return 0;
    return x.atEnd() ? -1 : 1;
}

namespace detail {

bool textStartsWithRest(std::string_view s, std::string_view prefix) {
    FoldedChars x{s}, p{prefix};
    while (!p.atEnd())
        if (x.atEnd() || x.next() != p.next()) return false;
    return true;
}

bool textEqualsFrom(std::string_view a, std::string_view b, std::size_t at) {
    // Back to a place where a character starts in both texts: a byte that does
    // not continue a sequence always starts one, and before `at` the texts are
    // read alike.
    const auto continues = [](std::string_view s, std::size_t i) {
        return i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80;
    };
    while (at > 0 && (continues(a, at) || continues(b, at))) --at;
    FoldedChars x{a, at}, y{b, at};
    while (!x.atEnd() && !y.atEnd())
        if (x.next() != y.next()) return false;
    return x.atEnd() && y.atEnd();
}

std::uint64_t textHashRest(std::string_view s, std::uint64_t h) {
    char bytes[4];
    for (FoldedChars r{s}; !r.atEnd();) {
        const std::size_t n = encodeInto(r.next(), bytes);
        for (std::size_t k = 0; k < n; ++k) h = (h ^ static_cast<unsigned char>(bytes[k])) * 1099511628211ull;
    }
    return h;
}

}  // namespace detail

}  // namespace vb
