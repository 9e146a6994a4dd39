#pragma once
// vb::Variant: VB's Variant, with VB's conversion rules. The locale is fixed to
// en-US: "." is the decimal point, "," the thousands separator, dates are
// month/day/year.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/vb/Error.h"
#include "platform/vb/Nothing.h"

namespace vb {

class Object;
using ObjectPtr = std::shared_ptr<Object>;
class Variant;

// VarType numbers as VB gives them.
enum VbVarType : int {
    vbEmpty = 0,
    vbNull = 1,
    vbInteger = 2,
    vbLong = 3,
    vbSingle = 4,
    vbDouble = 5,
    vbCurrency = 6,
    vbDate = 7,
    vbString = 8,
    vbObject = 9,
    vbError = 10,
    vbBoolean = 11,
    vbVariant = 12,
    vbDataObject = 13,
    vbDecimal = 14,
    vbByte = 17,
    vbArray = 8192,
};

// Tag values for the kinds a C++ literal cannot say by itself.
struct NullValue {
    friend bool operator==(NullValue, NullValue) = default;
};
inline constexpr NullValue Null{};

// A VB Date: days since 1899-12-30, the fraction being the time of day.
struct Date {
    double serial = 0;
    friend bool operator==(const Date&, const Date&) = default;
};

// A VB Currency: a 64-bit integer scaled by 10,000 (four decimal places).
struct Currency {
    int64_t scaled = 0;
    friend bool operator==(const Currency&, const Currency&) = default;
};

// A Variant of subtype Error (CVErr). A left-out optional argument is passed
// as the error DISP_E_PARAMNOTFOUND, which is what IsMissing looks for.
struct ErrorValue {
    long code = 0;
    friend bool operator==(const ErrorValue&, const ErrorValue&) = default;
};
constexpr long DISP_E_PARAMNOTFOUND = static_cast<long>(static_cast<int32_t>(0x80020004u));

// A one-dimensional VB array: items indexed LBound() .. UBound(). elementType
// is the declared element type (vbVariant for a Variant array, vbString for
// `Dim a() As String` ...); it shows in VarType and TypeName.
struct Array {
    long lowerBound = 0;
    int elementType = vbVariant;
    std::vector<Variant> items;

    long LBound() const { return lowerBound; }
    long UBound() const;
    // VB indexing; raises 9 outside the bounds.
    Variant& operator()(long index);
    const Variant& operator()(long index) const;
};

namespace detail {
// Holds an Array by pointer (Variant is incomplete inside its own
// definition) with value semantics: copying a Variant copies its array, as
// assigning an array does in VB.
class ArrayBox {
public:
    ArrayBox();
    explicit ArrayBox(Array a);
    ArrayBox(const ArrayBox& other);
    ArrayBox(ArrayBox&& other) noexcept;
    ArrayBox& operator=(const ArrayBox& other);
    ArrayBox& operator=(ArrayBox&& other) noexcept;
    ~ArrayBox();
    Array& get() { return *m_p; }
    const Array& get() const { return *m_p; }

private:
    std::unique_ptr<Array> m_p;
};
struct EmptyValue {};
}  // namespace detail

class Variant {
public:
    Variant() = default;  // Empty
    Variant(NullValue) : m_v(NullValue{}) {}
    Variant(bool b) : m_v(b) {}
    Variant(uint8_t b) : m_v(b) {}                    // Byte
    Variant(int16_t i) : m_v(i) {}                    // Integer
    Variant(int i) : m_v(static_cast<int32_t>(i)) {}  // Long
    // Wider integers become a Long when they fit, else a Double.
    Variant(long i) { setWide(static_cast<long long>(i)); }
    Variant(long long i) { setWide(i); }
    Variant(unsigned int i) { setWide(static_cast<long long>(i)); }
    Variant(unsigned long i) { setWideUnsigned(i); }
    Variant(unsigned long long i) { setWideUnsigned(i); }
    Variant(char) = delete;       // ambiguous: a character or a number? say which
    Variant(float f) : m_v(f) {}  // Single
    Variant(double d) : m_v(d) {}
    Variant(Currency c) : m_v(c) {}
    Variant(Date d) : m_v(d) {}
    Variant(ErrorValue e) : m_v(e) {}
    Variant(const char* s) : m_v(std::string(s ? s : "")) {}
    Variant(std::string s) : m_v(std::move(s)) {}
    Variant(std::string_view s) : m_v(std::string(s)) {}
    Variant(std::nullptr_t) : m_v(ObjectPtr()) {}  // Nothing
    Variant(ObjectPtr o) : m_v(std::move(o)) {}
    template <class T>
    requires(std::is_base_of_v<Object, T> && !std::is_same_v<T, Object>) Variant(std::shared_ptr<T> o)
        : m_v(ObjectPtr(std::move(o))) {}
    Variant(Array a) : m_v(detail::ArrayBox(std::move(a))) {}

    // The VarType number (vbArray + element type for an array).
    int varType() const;
    bool isEmpty() const { return m_v.index() == 0; }
    bool isNull() const { return std::holds_alternative<NullValue>(m_v); }
    bool isString() const { return std::holds_alternative<std::string>(m_v); }
    bool isObject() const { return std::holds_alternative<ObjectPtr>(m_v); }
    bool isArray() const { return std::holds_alternative<detail::ArrayBox>(m_v); }
    bool isError() const { return std::holds_alternative<ErrorValue>(m_v); }
    // Boolean, Byte, Integer, Long, Single, Double, Currency (not Date).
    bool isNumber() const;

    // Typed access; each raises 13 (Type mismatch) when the subtype differs.
    const std::string& str() const;
    // The object (a Ref: a member called through Nothing raises 91).
    Ref<Object> object() const;
    Array& array();
    const Array& array() const;
    ErrorValue error() const;

    // The raw alternative, for code that switches on the subtype itself.
    using Storage = std::variant<detail::EmptyValue, NullValue, bool, uint8_t, int16_t, int32_t, float, double,
                                 Currency, Date, std::string, ObjectPtr, ErrorValue, detail::ArrayBox>;
    const Storage& storage() const { return m_v; }

private:
    void setWide(long long i);
    void setWideUnsigned(unsigned long long i);
    Storage m_v;
};

// A left-out optional argument (what VB passes for it).
Variant Missing();
// VB's Array(...) function: a Variant array with lower bound 0.
Variant MakeArray(std::vector<Variant> items, long lowerBound = 0);

// ---- conversions (VB's rules; 13 for a type mismatch, 6 for an overflow) ----
// CBool: numbers (0 is False), "True"/"False" in any letter case, numeric text
// ("0" False, "-1" or "2" True); any other text raises 13.
bool CBool(const Variant& v);
uint8_t CByte(const Variant& v);
// CInt/CLng round halves to even ("banker's rounding") and raise 6 when the
// result does not fit.
int16_t CInt(const Variant& v);
int32_t CLng(const Variant& v);
float CSng(const Variant& v);
double CDbl(const Variant& v);
Currency CCur(const Variant& v);
// VB's Decimal: we hold the value as a Double; the range check is Decimal's.
double CDec(const Variant& v);
Date CDate(const Variant& v);
// CStr: True -> "True"; a Double in its shortest VB form (15 significant
// digits: "0.5", "1E+20", "1E-05"); a Date as en-US general date
// ("1/5/2026 9:00:00 AM", "1/5/2026" without time, "9:00:00 AM" alone); Empty
// -> ""; Null raises 94.
std::string CStr(const Variant& v);
inline Variant CVar(const Variant& v) {
    return v;
}
Variant CVErr(long code);
// Str: like CStr of a number, with a leading space for a positive one.
std::string Str(const Variant& v);

// Val: the number at the start of the text; blanks (space, tab, line feed) are
// skipped anywhere; "&H"/"&O" prefixes read hex and octal; 0 when there is none.
double Val(std::string_view text);
// IsNumeric: whether the value converts to a number (en-US text rules: blanks
// around it, a sign, "$", "," groups, a decimal point, an exponent, &H/&O).
bool IsNumeric(const Variant& v);
bool IsDate(const Variant& v);
bool IsEmpty(const Variant& v);
bool IsNull(const Variant& v);
bool IsObject(const Variant& v);
bool IsArray(const Variant& v);
bool IsError(const Variant& v);
bool IsMissing(const Variant& v);
int VarType(const Variant& v);
// "Empty", "Null", "Boolean", "Integer", "Long", "Single", "Double",
// "Currency", "Date", "String", "Error", "Byte", "Nothing", an object's own
// TypeName, and "String()", "Variant()" ... for arrays.
std::string TypeName(const Variant& v);
long LBound(const Variant& v);
long UBound(const Variant& v);

// ---- comparison ----------------------------------------------------------
// VB's comparison of two Variants (the "=" and "<" operators): numbers compare
// as numbers, texts as texts (binary or text compare), a number against a
// numeric text as numbers, Empty as 0 or "". Returns -1, 0 or 1. Null in
// either raises 94; objects and arrays raise 13.
int compareVariants(const Variant& a, const Variant& b, bool textCompare = false);
// "=" as a C++ bool: false when either side is Null.
bool operator==(const Variant& a, const Variant& b);
inline long Array::UBound() const {
    return lowerBound + static_cast<long>(items.size()) - 1;
}

inline bool operator<(const Variant& a, const Variant& b) {
    return compareVariants(a, b) < 0;
}

}  // namespace vb
