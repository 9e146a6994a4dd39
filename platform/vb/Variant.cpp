/*
 * Implements the Variant value and the conversions, tests and comparisons that work on it. A
 * conversion reads the stored alternative, mostly through toNumber, then rounds and checks the
 * range where the target type needs it, and raises a numbered Error when the value cannot be
 * carried over. Text becomes a number in two ways: parseNumber must account for the whole text,
 * while Val takes what it can from the start. compareVariants builds on the same helpers, and ==
 * settles Null, objects, errors and arrays itself before handing over to it.
 */
#include "platform/vb/Variant.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/core/Machine.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/vb/Internal.h"
#include "platform/vb/Object.h"

namespace vb {

// ---- Array ------------------------------------------------------------------

Variant& Array::operator()(long index) {
    // An array with lowerBound 1 and three items takes 1 to 3, and index 3 reads items[2]. An
    // empty array has UBound one below lowerBound, so any index raises 9 before the vector is
    // touched.
    if (index < lowerBound || index > UBound()) throw Error(9);
    return items[static_cast<size_t>(index - lowerBound)];
}

const Variant& Array::operator()(long index) const {
    if (index < lowerBound || index > UBound()) throw Error(9);
    return items[static_cast<size_t>(index - lowerBound)];
}

namespace detail {
ArrayBox::ArrayBox() : m_p(std::make_unique<Array>()) {}
ArrayBox::ArrayBox(Array a) : m_p(std::make_unique<Array>(std::move(a))) {}
ArrayBox::ArrayBox(const ArrayBox& other) : m_p(std::make_unique<Array>(*other.m_p)) {}
// Moving hands over the pointer and leaves the other box with none. A moved-from box may then only
// be assigned to or destroyed, as get() and copying both dereference the pointer.
ArrayBox::ArrayBox(ArrayBox&& other) noexcept : m_p(std::move(other.m_p)) {}
ArrayBox& ArrayBox::operator=(const ArrayBox& other) {
    if (this != &other) m_p = std::make_unique<Array>(*other.m_p);
    return *this;
}
ArrayBox& ArrayBox::operator=(ArrayBox&& other) noexcept {
    m_p = std::move(other.m_p);
    return *this;
}
// Defined here, where Variant is complete: destroying the Array destroys its vector of Variants,
// which is not possible at the point in the header where the class is declared.
ArrayBox::~ArrayBox() = default;
}  // namespace detail

// ---- Variant ------------------------------------------------------------------

void Variant::setWide(long long i) {
    // 3000000000 does not fit in 32 bits and is held as a Double. A Double is exact for all whole
    // numbers only up to 2^53, so larger values may lose their low digits.
    if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max())
        m_v = static_cast<int32_t>(i);
    else
        m_v = static_cast<double>(i);
}

// Kept apart from setWide because a value above the signed 64-bit maximum would turn negative if
// passed as long long. With no negative input, the upper bound is the only one to test.
void Variant::setWideUnsigned(unsigned long long i) {
    if (i <= static_cast<unsigned long long>(std::numeric_limits<int32_t>::max()))
        m_v = static_cast<int32_t>(i);
    else
        m_v = static_cast<double>(i);
}

// The case numbers are positions in the Storage list in the header, not VarType numbers, so a
// change to that list's order must be matched here. Position 4, for example, is int16_t and gives
// vbInteger, which is 2.
int Variant::varType() const {
    switch (m_v.index()) {
        case 0:
            return vbEmpty;
        case 1:
            return vbNull;
        case 2:
            return vbBoolean;
        case 3:
            return vbByte;
        case 4:
            return vbInteger;
        case 5:
            return vbLong;
        case 6:
            return vbSingle;
        case 7:
            return vbDouble;
        case 8:
            return vbCurrency;
        case 9:
            return vbDate;
        case 10:
            return vbString;
        case 11:
            return vbObject;
        case 12:
            return vbError;
        default:
            // An array reports its element type added to vbArray: a String array gives 8192 + 8 =
            // 8200. TypeName takes the sum apart again.
            return vbArray + std::get<detail::ArrayBox>(m_v).get().elementType;
    }
}

bool Variant::isNumber() const {
    int t = varType();
    return t == vbBoolean || t == vbByte || t == vbInteger || t == vbLong || t == vbSingle || t == vbDouble ||
           t == vbCurrency;
}

const std::string& Variant::str() const {
    if (auto* s = std::get_if<std::string>(&m_v)) return *s;
    throw Error(13);
}

Ref<Object> Variant::object() const {
    if (auto* o = std::get_if<ObjectPtr>(&m_v)) return *o;
    throw Error(13);
}

Array& Variant::array() {
    if (auto* a = std::get_if<detail::ArrayBox>(&m_v)) return a->get();
    throw Error(13);
}

const Array& Variant::array() const {
    if (auto* a = std::get_if<detail::ArrayBox>(&m_v)) return a->get();
    throw Error(13);
}

ErrorValue Variant::error() const {
    if (auto* e = std::get_if<ErrorValue>(&m_v)) return *e;
    throw Error(13);
}

Variant Missing() {
    return Variant(ErrorValue{DISP_E_PARAMNOTFOUND});
}

Variant MakeArray(std::vector<Variant> items, long lowerBound) {
    Array a;
    a.lowerBound = lowerBound;
    a.items = std::move(items);
    return Variant(std::move(a));
}

// ---- number text --------------------------------------------------------------

namespace internal {

namespace {
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// "&H..." / "&O..." digits after the prefix. Up to 4 hex digits (6 octal) are
// an Integer, so "&HFFFF" is -1, as VB reads it; up to 8 hex (11 octal) a Long.
bool parseRadix(std::string_view digits, int radix, double& out) {
    if (digits.empty()) return false;
    uint64_t v = 0;
    for (char c : digits) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (radix == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (radix == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        if (d >= radix) return false;
        v = v * radix + d;
        // Testing after each digit keeps v within 32 bits before the next multiplication, so the
        // 64-bit sum cannot wrap however long the text is.
        if (v > 0xFFFFFFFFull) return false;
    }
    // Hex is judged by its length, so leading zeros count: FFFF is -1 but 0FFFF is 65535. Octal is
    // judged by value alone, so 177777 is -1 and 200000 is 65536. A full 32-bit pattern such as
    // FFFFFFFF wraps to -1 as a Long.
    if (v <= 0xFFFF && (radix == 16 ? digits.size() <= 4 : v <= 0177777))
        out = static_cast<int16_t>(static_cast<uint16_t>(v));
    else
        out = static_cast<int32_t>(static_cast<uint32_t>(v));
    return true;
}
}  // namespace

// Accepts the text only if all of it is read, and writes out only on success. The digits are
// gathered in a string of their own, without leading sign, "$" and commas, and strtod reads that;
// the sign is applied last.
bool parseNumber(std::string_view t, double& out) {
    size_t b = 0, e = t.size();
    while (b < e && isBlank(t[b])) ++b;
    while (e > b && isBlank(t[e - 1])) --e;
    t = t.substr(b, e - b);
    if (t.empty()) return false;
    if (t.size() >= 2 && t[0] == '&' && (t[1] == 'H' || t[1] == 'h')) return parseRadix(t.substr(2), 16, out);
    if (t.size() >= 2 && t[0] == '&' && (t[1] == 'O' || t[1] == 'o')) return parseRadix(t.substr(2), 8, out);
    bool negative = false;
    if (t.front() == '(' && t.back() == ')') {  // accounting style negative
        negative = true;
        t = t.substr(1, t.size() - 2);
    }
    size_t i = 0;
    auto skipBlanks = [&] {
        while (i < t.size() && t[i] == ' ') ++i;
    };
    bool currency = false, sign = false;
    for (int pass = 0; pass < 2; ++pass) {  // "$-1" and "-$1" both read
        skipBlanks();
        if (i < t.size() && t[i] == '$' && !currency) {
            currency = true;
            ++i;
        } else if (i < t.size() && (t[i] == '+' || t[i] == '-') && !sign) {
            sign = true;
            if (t[i] == '-') negative = !negative;
            ++i;
        }
    }
    skipBlanks();
    std::string digits;
    bool any = false;
    // A comma counts as a separator only after a digit, and the size of the groups is not checked:
    // "1,234" and "12,34" both give 1234, while ",5" is refused.
    while (i < t.size() && (std::isdigit(static_cast<unsigned char>(t[i])) || (t[i] == ',' && any))) {
        if (t[i] != ',') {
            digits += t[i];
            any = true;
        }
        ++i;
    }
    if (i < t.size() && t[i] == '.') {
        digits += '.';
        ++i;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) {
            digits += t[i++];
            any = true;
        }
    }
    if (!any) return false;
    // The D exponent is rewritten as e, the form strtod knows: "1D3" becomes "1e3" and gives 1000.
    // An exponent without digits refuses the whole text, where Val would keep the part before it.
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E' || t[i] == 'd' || t[i] == 'D')) {
        size_t j = i + 1;
        std::string exp = "e";
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) exp += t[j++];
        bool expDigits = false;
        while (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j]))) {
            exp += t[j++];
            expDigits = true;
        }
        if (!expDigits) return false;
        digits += exp;
        i = j;
    }
    skipBlanks();
    if (i < t.size() && t[i] == '$' && !currency) {
        ++i;
        skipBlanks();
    }
    if (i != t.size()) return false;
    double v = std::strtod(digits.c_str(), nullptr);
    if (!std::isfinite(v)) return false;
    out = negative ? -v : v;
    return true;
}

std::string formatDouble(double d, int digits) {
    // Negative zero equals 0 too and is caught here; %G would print it as "-0".
    if (d == 0) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*G", digits, d);
    return buf;
}

}  // namespace internal

// Reads the longest number at the start and ignores the rest: "12abc" gives 12, and "1,234" gives
// 1, as a comma ends the number here.
double Val(std::string_view text) {
    // Blanks are dropped everywhere first: Val(" 1 2 3") is 123.
    std::string t;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n') t += c;
    size_t i = 0;
    if (t.size() >= 2 && t[0] == '&' && (t[1] == 'H' || t[1] == 'h' || t[1] == 'O' || t[1] == 'o')) {
        int radix = (t[1] == 'H' || t[1] == 'h') ? 16 : 8;
        size_t j = 2;
        while (j < t.size() &&
               (radix == 16 ? std::isxdigit(static_cast<unsigned char>(t[j])) : (t[j] >= '0' && t[j] <= '7')))
            ++j;
        double out = 0;
        // The digits were already checked against the radix, so parseRadix can fail only on none
        // at all, which gives 0, or on more than 32 bits, which raises 6.
        if (!internal::parseRadix(std::string_view(t).substr(2, j - 2), radix, out)) {
            if (j == 2) return 0;
            throw Error(6);
        }
        return out;
    }
    std::string num;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) num += t[i++];
    bool any = false;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) {
        num += t[i++];
        any = true;
    }
    if (i < t.size() && t[i] == '.') {
        num += t[i++];
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) {
            num += t[i++];
            any = true;
        }
    }
    if (!any) return 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E' || t[i] == 'd' || t[i] == 'D')) {
        size_t j = i + 1;
        std::string exp = "e";
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) exp += t[j++];
        bool expDigits = false;
        while (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j]))) {
            exp += t[j++];
            expDigits = true;
        }
        if (expDigits) num += exp;
    }
    double v = std::strtod(num.c_str(), nullptr);
    if (!std::isfinite(v)) throw Error(6);
    return v;
}

// ---- conversions ----------------------------------------------------------------

namespace {

// Marked noreturn so that the vbNull cases that call it, in toNumber and CStr, need no return and
// cannot run on into the Boolean case.
[[noreturn]] void nullUse() {
    throw Error(94);
}

// The value as a Double, for the numeric conversions. Text goes through the
// number rules; a date is its serial.
double toNumber(const Variant& v) {
    const auto& s = v.storage();
    switch (v.varType()) {
        case vbEmpty:
            return 0;
        case vbNull:
            nullUse();
        case vbBoolean:
            return std::get<bool>(s) ? -1 : 0;
        case vbByte:
            return std::get<uint8_t>(s);
        case vbInteger:
            return std::get<int16_t>(s);
        case vbLong:
            return std::get<int32_t>(s);
        case vbSingle:
            return std::get<float>(s);
        case vbDouble:
            return std::get<double>(s);
        case vbCurrency:
            return static_cast<double>(std::get<Currency>(s).scaled) / 10000.0;
        case vbDate:
            return std::get<Date>(s).serial;
        case vbString: {
            double d;
            if (internal::parseNumber(std::get<std::string>(s), d)) return d;
            throw Error(13);
        }
        default:
            throw Error(13);
    }
}

double roundHalfEven(double x) {
    double r = std::nearbyint(x);  // the default rounding mode rounds halves to even
    return r;
}

std::string trimBlanks(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return std::string(s.substr(b, e - b));
}

std::string currencyText(int64_t scaled) {
    bool neg = scaled < 0;
    // The smallest int64_t has no positive counterpart, so the value is moved up by one before
    // negating and the one is added back as unsigned.
    uint64_t a = neg ? static_cast<uint64_t>(-(scaled + 1)) + 1 : static_cast<uint64_t>(scaled);
    std::string out = std::to_string(a / 10000);
    uint64_t frac = a % 10000;
    if (frac) {
        char buf[8];
        // Leading zeros carry the place value: scaled 10025 has frac 25, written "0025", and gives
        // "1.0025". Trailing zeros then go, so 15000 gives "1.5".
        std::snprintf(buf, sizeof buf, "%04u", static_cast<unsigned>(frac));
        std::string f = buf;
        while (!f.empty() && f.back() == '0') f.pop_back();
        out += "." + f;
    }
    return neg ? "-" + out : out;
}

}  // namespace

bool CBool(const Variant& v) {
    if (v.isString()) {
        std::string t = trimBlanks(v.str());
        if (textEquals(t, "True")) return true;
        if (textEquals(t, "False")) return false;
        double d;
        if (internal::parseNumber(t, d)) return d != 0;
        throw Error(13);
    }
    return toNumber(v) != 0;
}

uint8_t CByte(const Variant& v) {
    double r = roundHalfEven(toNumber(v));
    // The range is tested after rounding: 255.4 becomes 255 and passes, 255.5 becomes 256 and
    // raises 6. The test is negated so that NaN, which fails both comparisons, raises as well.
    // CInt and CLng are built the same way.
    if (!(r >= 0 && r <= 255)) throw Error(6);
    return static_cast<uint8_t>(r);
}

int16_t CInt(const Variant& v) {
    double r = roundHalfEven(toNumber(v));
    if (!(r >= -32768 && r <= 32767)) throw Error(6);
    return static_cast<int16_t>(r);
}

int32_t CLng(const Variant& v) {
    double r = roundHalfEven(toNumber(v));
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) throw Error(6);
    return static_cast<int32_t>(r);
}

float CSng(const Variant& v) {
    double d = toNumber(v);
    if (std::fabs(d) > FLT_MAX) throw Error(6);
    return static_cast<float>(d);
}

double CDbl(const Variant& v) {
    return toNumber(v);
}

Currency CCur(const Variant& v) {
    // Returned as it is, because toNumber goes through a Double, which cannot hold every scaled
    // value above 2^53 exactly.
    if (v.varType() == vbCurrency) return std::get<Currency>(v.storage());
    double d = toNumber(v);
    double scaled = roundHalfEven(d * 10000.0);
    // The limit is 2^63 and is itself excluded, as the cast to int64_t is undefined from there on.
    if (!(std::fabs(scaled) < 9.2233720368547758e18)) throw Error(6);
    return Currency{static_cast<int64_t>(scaled)};
}

double CDec(const Variant& v) {
    double d = toNumber(v);
    if (std::fabs(d) > 79228162514264337593543950335.0) throw Error(6);
    return d;
}

Date CDate(const Variant& v) {
    switch (v.varType()) {
        case vbDate:
            return std::get<Date>(v.storage());
        case vbString: {
            double serial;
            // Only date text: a number written as text ("45000") is no date.
            if (internal::parseDate(v.str(), serial)) return Date{serial};
            throw Error(13);
        }
        default: {
            double d = toNumber(v);
            if (!internal::serialInRange(d)) throw Error(6);
            return Date{d};
        }
    }
}

std::string CStr(const Variant& v) {
    const auto& s = v.storage();
    switch (v.varType()) {
        case vbEmpty:
            return "";
        case vbNull:
            nullUse();
        case vbBoolean:
            return std::get<bool>(s) ? "True" : "False";
        case vbByte:
            return std::to_string(std::get<uint8_t>(s));
        case vbInteger:
            return std::to_string(std::get<int16_t>(s));
        case vbLong:
            return std::to_string(std::get<int32_t>(s));
        case vbSingle:
            return internal::formatDouble(std::get<float>(s), 7);
        case vbDouble:
            return internal::formatDouble(std::get<double>(s), 15);
        case vbCurrency:
            return currencyText(std::get<Currency>(s).scaled);
        case vbDate:
            return internal::formatGeneralDate(std::get<Date>(s).serial);
        case vbString:
            return std::get<std::string>(s);
        case vbError:
            return "Error " + std::to_string(std::get<ErrorValue>(s).code);
        default:
            throw Error(13);
    }
}

Variant CVErr(long code) {
    return Variant(ErrorValue{code});
}

// Text is turned into a Double first, so Str("12") gives " 12" and text that is no number raises
// 13. Zero gets the space too, which stands where a minus sign would be.
std::string Str(const Variant& v) {
    Variant n = v;
    if (v.isString()) n = Variant(CDbl(v));
    std::string text = CStr(n);
    if (n.isNumber() && toNumber(n) >= 0) text = " " + text;
    return text;
}

bool IsNumeric(const Variant& v) {
    switch (v.varType()) {
        case vbEmpty:
        case vbBoolean:
        case vbByte:
        case vbInteger:
        case vbLong:
        case vbSingle:
        case vbDouble:
        case vbCurrency:
            return true;
        case vbString: {
            double d;
            return internal::parseNumber(v.str(), d);
        }
        default:
            return false;
    }
}

bool IsDate(const Variant& v) {
    if (v.varType() == vbDate) return true;
    if (!v.isString()) return false;
    double serial;
    return internal::parseDate(v.str(), serial);
}

bool IsEmpty(const Variant& v) {
    return v.isEmpty();
}
bool IsNull(const Variant& v) {
    return v.isNull();
}
bool IsObject(const Variant& v) {
    return v.isObject();
}
bool IsArray(const Variant& v) {
    return v.isArray();
}
bool IsError(const Variant& v) {
    return v.isError();
}
bool IsMissing(const Variant& v) {
    // The subtype is tested first, because error() raises 13 on anything else. An error with
    // another code does not count as missing.
    return v.isError() && v.error().code == DISP_E_PARAMNOTFOUND;
}
int VarType(const Variant& v) {
    return v.varType();
}

namespace {
const char* simpleTypeName(int t) {
    switch (t) {
        case vbEmpty:
            return "Empty";
        case vbNull:
            return "Null";
        case vbInteger:
            return "Integer";
        case vbLong:
            return "Long";
        case vbSingle:
            return "Single";
        case vbDouble:
            return "Double";
        case vbCurrency:
            return "Currency";
        case vbDate:
            return "Date";
        case vbString:
            return "String";
        case vbObject:
            return "Object";
        case vbError:
            return "Error";
        case vbBoolean:
            return "Boolean";
        case vbVariant:
            return "Variant";
        case vbDecimal:
            return "Decimal";
        case vbByte:
            return "Byte";
        default:
            return "Unknown";
    }
}
}  // namespace

std::string TypeName(const Variant& v) {
    int t = v.varType();
    if (t == vbObject) {
        auto o = v.object();
        return o ? o->TypeName() : "Nothing";
    }
    if (t & vbArray) return std::string(simpleTypeName(t & ~vbArray)) + "()";
    return simpleTypeName(t);
}

long LBound(const Variant& v) {
    if (!v.isArray()) throw Error(13);
    return v.array().LBound();
}

// An empty array gives one less than LBound, so a loop from LBound to UBound runs zero times.
long UBound(const Variant& v) {
    if (!v.isArray()) throw Error(13);
    return v.array().UBound();
}

// ---- comparison -------------------------------------------------------------------

namespace {
int sign(double d) {
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

// The bool parameter hides the function of the same name, hence the vb:: in the call.
int compareText(const std::string& a, const std::string& b, bool textCompare) {
    if (textCompare) return vb::textCompare(a, b);
    int r = toU32(a).compare(toU32(b));
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}
}  // namespace

int compareVariants(const Variant& a, const Variant& b, bool textCompare) {
    if (a.isNull() || b.isNull()) throw Error(94);
    if (a.isObject() || b.isObject() || a.isArray() || b.isArray() || a.isError() || b.isError()) throw Error(13);
    bool aText = a.isString(), bText = b.isString();
    if (aText && bText) return compareText(a.str(), b.str(), textCompare);
    if (aText || bText) {
        const Variant& text = aText ? a : b;
        const Variant& other = aText ? b : a;
        // "10" against 5 computes sign(5 - 10) = -1, and a flip of -1 turns it into 1, as "10" is
        // the greater.
        int flip = aText ? -1 : 1;  // result is "other vs text", turned round when text is on the left
        if (other.isEmpty()) return flip * compareText("", text.str(), textCompare);
        double d;
        // Against a Boolean the text becomes a truth value first, so "2" equals True, whereas the
        // number 2 compares with -1 and is greater.
        if (other.varType() == vbBoolean) {
            std::string t = trimBlanks(text.str());
            bool bv;
            if (textEquals(t, "True"))
                bv = true;
            else if (textEquals(t, "False"))
                bv = false;
            else if (internal::parseNumber(t, d))
                bv = d != 0;
            else
                return flip * -1;
            return flip * sign(toNumber(other) - (bv ? -1 : 0));
        }
        if (internal::parseNumber(text.str(), d)) return flip * sign(toNumber(other) - d);
        // Number text is tried first, so "45000" counts as a serial against a date; only text that
        // fails there is read as a date.
        if (other.varType() == vbDate && internal::parseDate(text.str(), d)) return flip * sign(toNumber(other) - d);
        return flip * -1;  // a number sorts before a text that is no number
    }
    // No text is left here, so Empty and False count as 0, True as -1 and a date as its serial.
    return sign(toNumber(a) - toNumber(b));
}

// Null, objects, errors and arrays are settled before compareVariants, which would raise on them.
// Arrays are equal when lower bounds, sizes and items match, each item by this same operator, so
// an array holding Null is not equal even to itself; elementType is not looked at.
bool operator==(const Variant& a, const Variant& b) {
    if (a.isNull() || b.isNull()) return false;
    if (a.isObject() || b.isObject()) return a.isObject() && b.isObject() && a.object() == b.object();
    if (a.isError() || b.isError()) return a.isError() && b.isError() && a.error() == b.error();
    if (a.isArray() || b.isArray()) {
        if (!a.isArray() || !b.isArray()) return false;
        const Array &x = a.array(), &y = b.array();
        if (x.lowerBound != y.lowerBound || x.items.size() != y.items.size()) return false;
        for (size_t i = 0; i < x.items.size(); ++i)
            if (!(x.items[i] == y.items[i])) return false;
        return true;
    }
    return compareVariants(a, b) == 0;
}

}  // namespace vb
