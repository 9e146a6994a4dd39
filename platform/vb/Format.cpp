#include "platform/vb/Format.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/core/Machine.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/vb/Internal.h"

namespace vb {

namespace {

using internal::DateParts;

// Format's codes and named formats are ASCII (a letter elsewhere is literal
// text), so an ASCII fold is all the format reading needs.
std::string lower(std::string_view s) {
    std::string out;
    for (char c : s) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool startsWithNoCase(std::string_view s, size_t i, std::string_view what) {
    if (i + what.size() > s.size()) return false;
    for (size_t k = 0; k < what.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(s[i + k])) != std::tolower(static_cast<unsigned char>(what[k])))
            return false;
    return true;
}

// Splits a format into its ";" sections, leaving quoted text and "\x" alone.
std::vector<std::string> sections(const std::string& fmt) {
    std::vector<std::string> out(1);
    for (size_t i = 0; i < fmt.size(); ++i) {
        char c = fmt[i];
        if (c == '\\' && i + 1 < fmt.size()) {
            out.back() += c;
            out.back() += fmt[++i];
        } else if (c == '"') {
            size_t e = fmt.find('"', i + 1);
            if (e == std::string::npos) e = fmt.size() - 1;
            out.back() += fmt.substr(i, e - i + 1);
            i = e;
        } else if (c == ';') {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

// ---- dates ---------------------------------------------------------------------

std::string two(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

std::string longDate(const DateParts& p) {
    return std::string(internal::kDayNames[p.weekday - 1]) + ", " + internal::kMonthNames[p.month - 1] + " " +
           std::to_string(p.day) + ", " + std::to_string(p.year);
}

int dayOfYear(const DateParts& p) {
    return static_cast<int>(p.days - platform::daysFromCivil(p.year, 1, 1)) + 1;
}

bool hasAmPm(const std::string& f) {
    for (size_t i = 0; i < f.size(); ++i) {
        if (f[i] == '\\') {
            ++i;
            continue;
        }
        if (f[i] == '"') {
            size_t e = f.find('"', i + 1);
            if (e == std::string::npos) break;
            i = e;
            continue;
        }
        if (startsWithNoCase(f, i, "am/pm") || startsWithNoCase(f, i, "a/p") || startsWithNoCase(f, i, "ampm"))
            return true;
    }
    return false;
}

std::string formatDate(double serial, const std::string& f) {
    DateParts p = internal::splitDate(serial);
    bool twelve = hasAmPm(f);
    int h12 = p.hour % 12 == 0 ? 12 : p.hour % 12;
    std::string out;
    bool lastWasHour = false;
    for (size_t i = 0; i < f.size();) {
        char c = f[i];
        char lc = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        auto run = [&](char ch) {
            size_t n = 0;
            while (i + n < f.size() && std::tolower(static_cast<unsigned char>(f[i + n])) == ch) ++n;
            return n;
        };
        if (c == '\\' && i + 1 < f.size()) {
            out += f[i + 1];
            i += 2;
            continue;
        }
        if (c == '"') {
            size_t e = f.find('"', i + 1);
            if (e == std::string::npos) e = f.size();
            out += f.substr(i + 1, e - i - 1);
            i = e + 1;
            continue;
        }
        if (startsWithNoCase(f, i, "am/pm")) {
            std::string t = p.hour < 12 ? "AM" : "PM";
            out += f[i] == 'a' ? lower(t) : t;  // "am/pm" writes lower case
            i += 5;
            continue;
        }
        if (startsWithNoCase(f, i, "a/p")) {
            std::string t = p.hour < 12 ? "A" : "P";
            out += f[i] == 'a' ? lower(t) : t;
            i += 3;
            continue;
        }
        if (startsWithNoCase(f, i, "ampm")) {
            out += p.hour < 12 ? "AM" : "PM";
            i += 4;
            continue;
        }
        bool hourToken = false;
        switch (lc) {
            case 'c': {
                out += internal::formatGeneralDate(serial);
                i += 1;
                break;
            }
            case 'd': {
                size_t n = std::min<size_t>(run('d'), 6);
                if (n == 1) out += std::to_string(p.day);
                if (n == 2) out += two(p.day);
                if (n == 3) out += std::string(internal::kDayNames[p.weekday - 1]).substr(0, 3);
                if (n == 4) out += internal::kDayNames[p.weekday - 1];
                if (n == 5) out += internal::formatShortDate(p);
                if (n == 6) out += longDate(p);
                i += n;
                break;
            }
            case 'w': {
                size_t n = std::min<size_t>(run('w'), 2);
                if (n == 1) out += std::to_string(p.weekday);
                if (n == 2) {
                    // Week of the year, week 1 being the one holding January 1
                    // (the default of VB's Format), weeks starting Sunday.
                    int64_t jan1 = platform::daysFromCivil(p.year, 1, 1);
                    int jan1Weekday = static_cast<int>(((jan1 % 7) + 7 + 6) % 7);  // 0 = Sunday
                    out += std::to_string((dayOfYear(p) - 1 + jan1Weekday) / 7 + 1);
                }
                i += n;
                break;
            }
            case 'm': {
                size_t n = std::min<size_t>(run('m'), 4);
                if (lastWasHour && n <= 2) {  // m right after h is the minute
                    out += n == 1 ? std::to_string(p.minute) : two(p.minute);
                } else {
                    if (n == 1) out += std::to_string(p.month);
                    if (n == 2) out += two(p.month);
                    if (n == 3) out += std::string(internal::kMonthNames[p.month - 1]).substr(0, 3);
                    if (n == 4) out += internal::kMonthNames[p.month - 1];
                }
                i += n;
                break;
            }
            case 'q': {
                out += std::to_string((p.month - 1) / 3 + 1);
                i += 1;
                break;
            }
            case 'y': {
                size_t n = run('y');
                if (n == 1) {
                    out += std::to_string(dayOfYear(p));
                } else if (n == 2 || n == 3) {
                    out += two(p.year % 100);
                    if (n == 3) out += std::to_string(dayOfYear(p));
                } else {
                    char buf[16];
                    std::snprintf(buf, sizeof buf, "%04d", p.year);
                    out += buf;
                    n = 4;
                }
                i += n;
                break;
            }
            case 'h': {
                size_t n = std::min<size_t>(run('h'), 2);
                int h = twelve ? h12 : p.hour;
                out += n == 1 ? std::to_string(h) : two(h);
                i += n;
                hourToken = true;
                break;
            }
            case 'n': {
                size_t n = std::min<size_t>(run('n'), 2);
                out += n == 1 ? std::to_string(p.minute) : two(p.minute);
                i += n;
                break;
            }
            case 's': {
                size_t n = std::min<size_t>(run('s'), 2);
                out += n == 1 ? std::to_string(p.second) : two(p.second);
                i += n;
                break;
            }
            case 't': {
                if (startsWithNoCase(f, i, "ttttt")) {
                    out += internal::formatLongTime(p);
                    i += 5;
                } else {
                    out += c;
                    i += 1;
                }
                break;
            }
            default:
                // ":" and "/" are the en-US separators themselves; anything
                // else shows as it is.
                out += c;
                i += 1;
                break;
        }
        if (hourToken)
            lastWasHour = true;
        else if (lc != ':' && lc != ' ')
            lastWasHour = false;
    }
    return out;
}

bool isDateFormat(const std::string& f) {
    for (size_t i = 0; i < f.size(); ++i) {
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(f[i])));
        if (c == '\\') {
            ++i;
            continue;
        }
        if (c == '"') {
            size_t e = f.find('"', i + 1);
            if (e == std::string::npos) return false;
            i = e;
            continue;
        }
        if (c == 'd' || c == 'm' || c == 'y' || c == 'h' || c == 'n' || c == 's' || c == 'q' || c == 'w' || c == 'c' ||
            c == 't')
            return true;
        if (startsWithNoCase(f, i, "a/p") || startsWithNoCase(f, i, "am/pm")) return true;
    }
    return false;
}

// ---- numbers -------------------------------------------------------------------

// The decimal digits of |v| rounded half away from zero to `decimals`
// places, as VB's Format rounds (Format(2.5, "0") is "3"). The rounding works
// on the 15-digit decimal form, so 1.005 rounds as the 1.005 it reads as.
struct Decimal {
    std::string intDigits;   // no leading zeros ("" for zero)
    std::string fracDigits;  // exactly `decimals` digits
};

Decimal toDecimal(double v, int decimals) {
    v = std::fabs(v);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", v);  // d.dddddddddddddde±x: 15 significant digits
    std::string mant;
    for (char* p = buf; *p && *p != 'e'; ++p)
        if (std::isdigit(static_cast<unsigned char>(*p))) mant += *p;
    int exp = std::atoi(std::strchr(buf, 'e') + 1);
    // All digits with the point after position pointPos.
    int pointPos = exp + 1;
    std::string digits = mant;
    if (pointPos <= 0) {
        digits = std::string(static_cast<size_t>(-pointPos), '0') + digits;
        pointPos = 0;
    }
    if (static_cast<int>(digits.size()) < pointPos + decimals + 1)
        digits += std::string(static_cast<size_t>(pointPos + decimals + 1 - static_cast<int>(digits.size())), '0');
    int keep = pointPos + decimals;
    bool roundUp = digits[static_cast<size_t>(keep)] >= '5';
    digits.resize(static_cast<size_t>(keep));
    if (roundUp) {
        int k = keep - 1;
        while (k >= 0 && digits[static_cast<size_t>(k)] == '9') digits[static_cast<size_t>(k--)] = '0';
        if (k >= 0)
            ++digits[static_cast<size_t>(k)];
        else {
            digits.insert(digits.begin(), '1');
            ++pointPos;
        }
    }
    Decimal d;
    d.intDigits = digits.substr(0, static_cast<size_t>(pointPos));
    d.fracDigits = digits.substr(static_cast<size_t>(pointPos));
    size_t nz = d.intDigits.find_first_not_of('0');
    d.intDigits = nz == std::string::npos ? "" : d.intDigits.substr(nz);
    return d;
}

struct NumberSection {
    // The section split into the part before the decimal point, after it, and
    // the exponent; literals stay in place.
    std::string intPart, fracPart, expDigitsPart;
    bool hasPoint = false;
    bool thousands = false;
    int scale = 0;  // each "," right before the point (or at the end) divides by 1000
    bool percent = false;
    bool scientific = false;
    char expSign = '+';
    char expChar = 'E';
    bool hasDigits = false;
};

// Literals are kept as they are written, with \x and "..." resolved into a
// marker-free form: each literal character is stored after a '\x01' byte.
NumberSection parseNumberSection(const std::string& f) {
    NumberSection s;
    std::string* cur = &s.intPart;
    for (size_t i = 0; i < f.size(); ++i) {
        char c = f[i];
        if (c == '\\' && i + 1 < f.size()) {
            *cur += '\x01';
            *cur += f[++i];
        } else if (c == '"') {
            size_t e = f.find('"', i + 1);
            if (e == std::string::npos) e = f.size();
            for (size_t k = i + 1; k < e; ++k) {
                *cur += '\x01';
                *cur += f[k];
            }
            i = e;
        } else if ((c == 'E' || c == 'e') && i + 1 < f.size() && (f[i + 1] == '+' || f[i + 1] == '-') &&
                   !s.scientific) {
            s.scientific = true;
            s.expChar = c;
            s.expSign = f[i + 1];
            ++i;
            cur = &s.expDigitsPart;
        } else if (c == '.' && cur == &s.intPart) {
            s.hasPoint = true;
            cur = &s.fracPart;
        } else if (c == ',' && cur == &s.intPart) {
            *cur += ',';
        } else if (c == '%') {
            s.percent = true;
            *cur += '\x01';
            *cur += '%';
        } else {
            if (c == '0' || c == '#') s.hasDigits = true;
            if (c == '0' || c == '#' || cur != &s.intPart)
                *cur += c;
            else {
                *cur += '\x01';
                *cur += c;
            }
        }
    }
    // Commas: between digit placeholders they ask for thousands separators;
    // a run right before the point (or at the end of the integer part) scales.
    std::string cleaned;
    int pendingCommas = 0;
    bool seenDigit = false;
    for (size_t i = 0; i < s.intPart.size(); ++i) {
        char c = s.intPart[i];
        if (c == '\x01') {
            cleaned += c;
            cleaned += s.intPart[++i];
            continue;
        }
        if (c == ',') {
            ++pendingCommas;
            continue;
        }
        if (c == '0' || c == '#') {
            if (pendingCommas && seenDigit) s.thousands = true;
            pendingCommas = 0;
            seenDigit = true;
        }
        cleaned += c;
    }
    if (pendingCommas && seenDigit) s.scale = pendingCommas;
    s.intPart = cleaned;
    return s;
}

int countPlaceholders(const std::string& part) {
    int n = 0;
    for (size_t i = 0; i < part.size(); ++i) {
        if (part[i] == '\x01') {
            ++i;
            continue;
        }
        if (part[i] == '0' || part[i] == '#') ++n;
    }
    return n;
}

std::string groupThousands(const std::string& digits) {
    std::string out;
    int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        out += digits[static_cast<size_t>(i)];
        int left = n - 1 - i;
        if (left > 0 && left % 3 == 0) out += ',';
    }
    return out;
}

// Fills the integer part right to left; digits beyond the placeholders go in
// front of the first one.
std::string fillInteger(const std::string& part, const std::string& intDigits, bool thousands) {
    int places = countPlaceholders(part);
    std::string digits = intDigits;
    // Which placeholders show a digit: the rightmost len(digits) ones; a '0'
    // placeholder with no digit shows 0.
    std::vector<std::string> slots(static_cast<size_t>(places));
    int nd = static_cast<int>(digits.size());
    for (int k = 0; k < places; ++k) {
        int fromRight = places - 1 - k;
        if (fromRight < nd)
            slots[static_cast<size_t>(k)] = std::string(1, digits[static_cast<size_t>(nd - 1 - fromRight)]);
    }
    if (nd > places && places > 0) slots[0] = digits.substr(0, static_cast<size_t>(nd - places + 1));
    // Zeros fill from the leftmost '0' placeholder to the right.
    int firstZero = -1, k = 0;
    for (size_t i = 0; i < part.size(); ++i) {
        if (part[i] == '\x01') {
            ++i;
            continue;
        }
        if (part[i] == '0' && firstZero < 0) firstZero = k;
        if (part[i] == '0' || part[i] == '#') ++k;
    }
    std::string number;  // the digits shown, for grouping
    for (int j = 0; j < places; ++j) {
        if (slots[static_cast<size_t>(j)].empty() && firstZero >= 0 && j >= firstZero)
            slots[static_cast<size_t>(j)] = "0";
        number += slots[static_cast<size_t>(j)];
    }
    if (thousands) {
        // Put the grouped number where the placeholders were, literals kept.
        std::string grouped = groupThousands(number);
        std::string out;
        bool placed = false;
        for (size_t i = 0; i < part.size(); ++i) {
            if (part[i] == '\x01') {
                out += part[++i];
                continue;
            }
            if (part[i] == '0' || part[i] == '#') {
                if (!placed) out += grouped;
                placed = true;
                continue;
            }
            out += part[i];
        }
        return out;
    }
    std::string out;
    int j = 0;
    for (size_t i = 0; i < part.size(); ++i) {
        if (part[i] == '\x01') {
            out += part[++i];
            continue;
        }
        if (part[i] == '0' || part[i] == '#') {
            out += slots[static_cast<size_t>(j++)];
            continue;
        }
        out += part[i];
    }
    if (places == 0) out = digits + out;  // ".00": the whole number still shows
    return out;
}

std::string fillFraction(const std::string& part, const std::string& frac) {
    // The last '0' placeholder decides how many digits must show; '#'
    // placeholders after it drop trailing zeros.
    int places = countPlaceholders(part);
    int lastZero = -1, k = 0;
    for (size_t i = 0; i < part.size(); ++i) {
        if (part[i] == '\x01') {
            ++i;
            continue;
        }
        if (part[i] == '0') lastZero = k;
        if (part[i] == '0' || part[i] == '#') ++k;
    }
    int show = places;
    while (show > lastZero + 1 && show > 0 && frac[static_cast<size_t>(show - 1)] == '0') --show;
    std::string out;
    int j = 0;
    for (size_t i = 0; i < part.size(); ++i) {
        if (part[i] == '\x01') {
            out += part[++i];
            continue;
        }
        if (part[i] == '0' || part[i] == '#') {
            if (j < show) out += frac[static_cast<size_t>(j)];
            ++j;
            continue;
        }
        out += part[i];
    }
    return out;
}

std::string formatNumberSection(double v, const NumberSection& s, bool withMinus) {
    if (s.percent) v *= 100;
    for (int i = 0; i < s.scale; ++i) v /= 1000;
    int decimals = countPlaceholders(s.fracPart);
    std::string out;
    if (s.scientific) {
        int intPlaces = std::max(1, countPlaceholders(s.intPart));
        int exp = 0;
        double a = std::fabs(v);
        if (a != 0) {
            exp = static_cast<int>(std::floor(std::log10(a))) - (intPlaces - 1);
            Decimal probe = toDecimal(a / std::pow(10.0, exp), decimals);
            if (static_cast<int>(probe.intDigits.size()) > intPlaces) ++exp;  // 9.99 rounding up to 10.0
        }
        Decimal d = toDecimal(a == 0 ? 0 : a / std::pow(10.0, exp), decimals);
        out = fillInteger(s.intPart, d.intDigits, s.thousands);
        if (s.hasPoint) out += "." + fillFraction(s.fracPart, d.fracDigits);
        out += s.expChar;
        if (exp < 0)
            out += '-';
        else if (s.expSign == '+')
            out += '+';
        int expPlaces = countPlaceholders(s.expDigitsPart);
        std::string ed = std::to_string(std::abs(exp));
        if (static_cast<int>(ed.size()) < expPlaces)
            ed = std::string(static_cast<size_t>(expPlaces) - ed.size(), '0') + ed;
        out += ed;
    } else {
        Decimal d = toDecimal(v, decimals);
        out = fillInteger(s.intPart, d.intDigits, s.thousands);
        if (s.hasPoint) out += "." + fillFraction(s.fracPart, d.fracDigits);
        bool allZero = d.intDigits.empty() && d.fracDigits.find_first_not_of('0') == std::string::npos;
        if (allZero) withMinus = false;
    }
    if (withMinus && v < 0) out = "-" + out;
    return out;
}

std::string formatNumber(double v, const std::string& fmt, bool isNull) {
    std::vector<std::string> secs = sections(fmt);
    if (isNull) return secs.size() >= 4 ? formatNumberSection(0, parseNumberSection(secs[3]), false) : "";
    if (v == 0 && secs.size() >= 3 && !secs[2].empty())
        return formatNumberSection(0, parseNumberSection(secs[2]), false);
    if (v < 0 && secs.size() >= 2 && !secs[1].empty())
        return formatNumberSection(-v, parseNumberSection(secs[1]), false);
    NumberSection s = parseNumberSection(secs[0]);
    return formatNumberSection(v, s, true);
}

// ---- text ------------------------------------------------------------------------

std::string formatText(const std::string& text, const std::string& fmtIn) {
    std::vector<std::string> secs = sections(fmtIn);
    std::string f = secs[0];
    if (text.empty() && secs.size() >= 2) f = secs[1];
    bool toLower = false, toUpper = false, leftToRight = false;
    std::vector<std::pair<char, std::string>> items;  // ('@'/'&', "") or (0, literal)
    for (size_t i = 0; i < f.size(); ++i) {
        char c = f[i];
        if (c == '<') {
            toLower = true;
        } else if (c == '>') {
            toUpper = true;
        } else if (c == '!') {
            leftToRight = true;
        } else if (c == '@' || c == '&') {
            items.push_back({c, {}});
        } else if (c == '\\' && i + 1 < f.size()) {
            items.push_back({0, std::string(1, f[++i])});
        } else if (c == '"') {
            size_t e = f.find('"', i + 1);
            if (e == std::string::npos) e = f.size();
            items.push_back({0, f.substr(i + 1, e - i - 1)});
            i = e;
        } else {
            items.push_back({0, std::string(1, c)});
        }
    }
    std::u32string t = toU32(toLower ? toLowerText(text) : (toUpper ? toUpperText(text) : text));
    size_t places = 0;
    for (auto& it : items)
        if (it.first) ++places;
    if (places == 0) {
        std::string out;
        for (auto& it : items) out += it.second;
        return out + fromU32(t);
    }
    std::vector<std::string> fill(places);
    size_t n = t.size();
    if (leftToRight) {
        for (size_t k = 0; k < places && k < n; ++k) fill[k] = fromU32(t.substr(k, 1));
        if (n > places) fill[places - 1] += fromU32(t.substr(places));
    } else {
        for (size_t k = 0; k < places && k < n; ++k) fill[places - 1 - k] = fromU32(t.substr(n - 1 - k, 1));
        if (n > places) fill[0] = fromU32(t.substr(0, n - places + 1));
    }
    std::string out;
    size_t k = 0;
    for (auto& it : items) {
        if (!it.first) {
            out += it.second;
            continue;
        }
        std::string& s = fill[k++];
        out += s.empty() && it.first == '@' ? " " : s;
    }
    return out;
}

bool isTextFormat(const std::string& f) {
    bool any = false;
    for (size_t i = 0; i < f.size(); ++i) {
        char c = f[i];
        if (c == '\\') {
            ++i;
            continue;
        }
        if (c == '"') {
            size_t e = f.find('"', i + 1);
            if (e == std::string::npos) break;
            i = e;
            continue;
        }
        if (c == '@' || c == '&' || c == '<' || c == '>' || c == '!') any = true;
        if (c == '0' || c == '#') return false;
    }
    return any;
}

std::optional<std::string> namedNumber(double v, const std::string& name) {
    if (name == "general number") return internal::formatDouble(v, 15);
    if (name == "currency") return formatNumber(v, "$#,##0.00;($#,##0.00)", false);
    if (name == "fixed") return formatNumber(v, "0.00", false);
    if (name == "standard") return formatNumber(v, "#,##0.00", false);
    if (name == "percent") return formatNumber(v, "0.00%", false);
    if (name == "scientific") return formatNumber(v, "0.00E+00", false);
    if (name == "yes/no") return v != 0 ? "Yes" : "No";
    if (name == "true/false") return v != 0 ? "True" : "False";
    if (name == "on/off") return v != 0 ? "On" : "Off";
    return std::nullopt;
}

std::optional<std::string> namedDate(double serial, const std::string& name) {
    if (name == "general date") return internal::formatGeneralDate(serial);
    if (name == "long date") return longDate(internal::splitDate(serial));
    if (name == "medium date") return formatDate(serial, "dd-mmm-yy");
    if (name == "short date") return internal::formatShortDate(internal::splitDate(serial));
    if (name == "long time") return internal::formatLongTime(internal::splitDate(serial));
    if (name == "medium time") return formatDate(serial, "hh:nn AM/PM");
    if (name == "short time") return formatDate(serial, "hh:nn");
    return std::nullopt;
}

bool isNamedDate(const std::string& name) {
    return name == "general date" || name == "long date" || name == "medium date" || name == "short date" ||
           name == "long time" || name == "medium time" || name == "short time";
}

}  // namespace

std::string Format(const Variant& value, const std::string& format) {
    int t = value.varType();
    if (t == vbObject || (t & vbArray)) throw Error(13);
    std::string name = lower(format);

    if (t == vbNull) {
        if (format.empty() || isTextFormat(format)) return "";
        auto secs = sections(format);
        if (secs.size() >= 4 && !isDateFormat(secs[0])) return formatNumber(0, format, true);
        return "";
    }
    if (format.empty()) {
        if (t == vbString) return value.str();
        return CStr(value);
    }

    // What the value is: a date, a number, or text (which may read as either).
    std::optional<double> number;
    std::optional<double> date;
    if (t == vbDate) {
        date = CDate(value).serial;
        number = date;
    } else if (t == vbString) {
        double d;
        if (internal::parseNumber(value.str(), d)) number = d;
        if (internal::parseDate(value.str(), d)) date = d;
    } else if (t == vbEmpty) {
        number = 0;
        date = 0;
    } else if (t == vbBoolean) {
        number = CDbl(value);
    } else if (value.isNumber()) {
        number = CDbl(value);
        if (internal::serialInRange(*number)) date = number;
    }

    if (isNamedDate(name)) {
        if (date) return *namedDate(*date, name);
        return t == vbString ? value.str() : CStr(value);
    }
    if (number) {
        if (auto r = namedNumber(*number, name)) return *r;
    }
    if (isTextFormat(format)) return formatText(t == vbString ? value.str() : CStr(value), format);
    if (isDateFormat(sections(format)[0])) {
        if (date) return formatDate(*date, sections(format)[0]);
        return t == vbString ? value.str() : CStr(value);
    }
    if (number) return formatNumber(*number, format, false);
    // Text that is no number under a number format shows as it is.
    return t == vbString ? value.str() : CStr(value);
}

}  // namespace vb
