#include "platform/vb/Strings.h"

#include <algorithm>

#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"

namespace vb {

namespace {

std::u32string folded(std::string_view s, Compare compare) {
    std::u32string u = toU32(s);
    if (compare == vbTextCompare)
        for (auto& c : u) c = toLowerChar(c);
    return u;
}

void checkCompare(Compare compare) {
    if (compare < vbUseCompareOption || compare > vbDatabaseCompare) throw Error(5);
}

bool isText(Compare compare) {
    return compare == vbTextCompare;
}

}  // namespace

long Len(std::string_view s) {
    return static_cast<long>(charCount(s));
}

std::string Left(std::string_view s, long length) {
    if (length < 0) throw Error(5);
    return std::string(charSubstr(s, 0, static_cast<size_t>(length)));
}

std::string Right(std::string_view s, long length) {
    if (length < 0) throw Error(5);
    size_t n = charCount(s);
    size_t take = std::min(n, static_cast<size_t>(length));
    return std::string(charSubstr(s, n - take));
}

std::string Mid(std::string_view s, long start) {
    if (start < 1) throw Error(5);
    return std::string(charSubstr(s, static_cast<size_t>(start - 1)));
}

std::string Mid(std::string_view s, long start, long length) {
    if (start < 1 || length < 0) throw Error(5);
    return std::string(charSubstr(s, static_cast<size_t>(start - 1), static_cast<size_t>(length)));
}

void MidReplace(std::string& target, long start, std::string_view replacement, long length) {
    std::u32string t = toU32(target);
    if (start < 1 || start > static_cast<long>(t.size()) || length < -1) throw Error(5);
    std::u32string r = toU32(replacement);
    size_t n = r.size();
    if (length >= 0) n = std::min(n, static_cast<size_t>(length));
    n = std::min(n, t.size() - static_cast<size_t>(start - 1));
    std::copy(r.begin(), r.begin() + static_cast<std::ptrdiff_t>(n), t.begin() + (start - 1));
    target = fromU32(t);
}

long InStr(std::string_view s1, std::string_view s2, Compare compare) {
    return InStr(1, s1, s2, compare);
}

long InStr(long start, std::string_view s1, std::string_view s2, Compare compare) {
    checkCompare(compare);
    if (start < 1) throw Error(5);
    std::u32string a = folded(s1, compare), b = folded(s2, compare);
    if (a.empty() || start > static_cast<long>(a.size())) return 0;
    if (b.empty()) return start;
    size_t p = a.find(b, static_cast<size_t>(start - 1));
    return p == std::u32string::npos ? 0 : static_cast<long>(p) + 1;
}

long InStrRev(std::string_view s1, std::string_view s2, long start, Compare compare) {
    checkCompare(compare);
    if (start == 0 || start < -1) throw Error(5);
    std::u32string a = folded(s1, compare), b = folded(s2, compare);
    if (a.empty()) return 0;
    if (start == -1) start = static_cast<long>(a.size());
    if (start > static_cast<long>(a.size())) return 0;
    if (b.empty()) return start;
    if (b.size() > static_cast<size_t>(start)) return 0;
    // The match must end at or before start.
    size_t p = a.rfind(b, static_cast<size_t>(start) - b.size());
    return p == std::u32string::npos ? 0 : static_cast<long>(p) + 1;
}

std::string Replace(std::string_view expression, std::string_view find, std::string_view replacement, long start,
                    long count, Compare compare) {
    checkCompare(compare);
    if (start < 1 || count < -1) throw Error(5);
    std::u32string e = toU32(expression);
    if (start > static_cast<long>(e.size())) return "";
    e.erase(0, static_cast<size_t>(start - 1));
    std::u32string f = toU32(find);
    if (f.empty() || count == 0) return fromU32(e);
    std::u32string ef = e, ff = f;
    if (isText(compare)) {
        for (auto& c : ef) c = toLowerChar(c);
        for (auto& c : ff) c = toLowerChar(c);
    }
    std::u32string r = toU32(replacement);
    std::u32string out;
    size_t pos = 0;
    long done = 0;
    while (count == -1 || done < count) {
        size_t p = ef.find(ff, pos);
        if (p == std::u32string::npos) break;
        out.append(e, pos, p - pos);
        out += r;
        pos = p + f.size();
        ++done;
    }
    out.append(e, pos, std::u32string::npos);
    return fromU32(out);
}

int StrComp(std::string_view a, std::string_view b, Compare compare) {
    checkCompare(compare);
    if (isText(compare)) return textCompare(a, b);
    int r = toU32(a).compare(toU32(b));
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

std::string LCase(std::string_view s) {
    return toLowerText(s);
}
std::string UCase(std::string_view s) {
    return toUpperText(s);
}

std::string LTrim(std::string_view s) {
    size_t b = s.find_first_not_of(' ');
    return b == std::string_view::npos ? std::string() : std::string(s.substr(b));
}

std::string RTrim(std::string_view s) {
    size_t e = s.find_last_not_of(' ');
    return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}

std::string Trim(std::string_view s) {
    return LTrim(RTrim(s));
}

std::string Space(long n) {
    if (n < 0) throw Error(5);
    return std::string(static_cast<size_t>(n), ' ');
}

std::string String(long n, std::string_view ch) {
    if (n < 0 || ch.empty()) throw Error(5);
    std::string_view c = nthChar(ch, 0);
    std::string out;
    out.reserve(c.size() * static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) out.append(c);
    return out;
}

std::string String(long n, int charCode) {
    if (charCode < 0) throw Error(5);
    return String(n, Chr(charCode % 256));
}

std::string StrReverse(std::string_view s) {
    std::u32string u = toU32(s);
    std::reverse(u.begin(), u.end());
    return fromU32(u);
}

std::vector<std::string> Split(std::string_view expression, std::string_view delimiter, long limit, Compare compare) {
    checkCompare(compare);
    if (limit < -1) throw Error(5);
    std::vector<std::string> out;
    if (expression.empty() || limit == 0) return out;
    if (delimiter.empty()) {
        out.emplace_back(expression);
        return out;
    }
    std::u32string e = toU32(expression), d = toU32(delimiter);
    std::u32string ef = e, df = d;
    if (isText(compare)) {
        for (auto& c : ef) c = toLowerChar(c);
        for (auto& c : df) c = toLowerChar(c);
    }
    size_t pos = 0;
    while (limit == -1 || static_cast<long>(out.size()) < limit - 1) {
        size_t p = ef.find(df, pos);
        if (p == std::u32string::npos) break;
        out.push_back(fromU32(e.substr(pos, p - pos)));
        pos = p + d.size();
    }
    out.push_back(fromU32(e.substr(pos)));
    return out;
}

Variant SplitArray(std::string_view expression, std::string_view delimiter, long limit, Compare compare) {
    Array a;
    a.elementType = vbString;
    for (auto& s : Split(expression, delimiter, limit, compare)) a.items.emplace_back(std::move(s));
    return Variant(std::move(a));
}

std::string Join(const std::vector<std::string>& items, std::string_view delimiter) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out.append(delimiter);
        out += items[i];
    }
    return out;
}

std::string Join(const Variant& array, std::string_view delimiter) {
    if (!array.isArray()) throw Error(5);
    std::string out;
    bool first = true;
    for (auto& item : array.array().items) {
        if (!first) out.append(delimiter);
        first = false;
        out += CStr(item);
    }
    return out;
}

std::vector<std::string> Filter(const std::vector<std::string>& source, std::string_view match, bool include,
                                Compare compare) {
    std::vector<std::string> out;
    for (auto& s : source)
        if ((InStr(1, s, match, compare) > 0) == include) out.push_back(s);
    return out;
}

int Asc(std::string_view s) {
    if (s.empty()) throw Error(5);
    char32_t c = toU32(nthChar(s, 0))[0];
    int b = cp1252FromCodePoint(c);
    return b < 0 ? '?' : b;
}

std::string Chr(long code) {
    if (code < 0 || code > 255) throw Error(5);
    return utf8Encode(codePointFromCp1252(static_cast<unsigned char>(code)));
}

int AscW(std::string_view s) {
    if (s.empty()) throw Error(5);
    char32_t c = toU32(nthChar(s, 0))[0];
    if (c >= 0x10000) c = 0xD800 + ((c - 0x10000) >> 10);  // the high surrogate, as VB's UTF-16 string holds it
    return static_cast<int16_t>(static_cast<uint16_t>(c));
}

std::string ChrW(long code) {
    if (code < -32768 || code > 65535) throw Error(5);
    if (code < 0) code += 65536;
    char32_t c = static_cast<char32_t>(code);
    if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;  // half a surrogate pair has no UTF-8 form
    return utf8Encode(c);
}

}  // namespace vb
