#include "src/model/basGlobal_literal.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "platform/vb/Encoding.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Format.h"
#include "platform/vb/Like.h"
#include "platform/vb/Strings.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/clsConstant.h"
#include "src/model/clsEnum.h"
#include "src/model/colEnums.h"

namespace quorvix::basGlobal {

namespace {

// VBA's own string constants: a value naming one is written as it stands.
constexpr std::array<const char*, 10> kStringConstants = {"vbNullString", "vbBack",       "vbCr",      "vbCrLf",
                                                          "vbFormFeed",   "vbLf",         "vbNewLine", "vbNullChar",
                                                          "vbTab",        "vbVerticalTab"};

bool isVbaStringConstant(const std::string& text) {
    for (const char* name : kStringConstants)
        if (vb::textEquals(text, name)) return true;
    return false;
}

// Looks the name up in one constant list. Returns whether the list holds the
// name at all (then it decides); isString tells whether that entry is a String
// constant. A list that cannot be read simply does not hold the name.
bool listDecides(const ConstantList* list, const std::string& name, bool& isString) {
    if (!list) return false;
    try {
        if (!list->contains(name)) return false;
        const auto& constant = list->Item(name);
        isString = constant && constant->Type_() == "String";
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

// The first of the project's public constants and the caller's two lists
// that holds the name decides: whether one holds it, and isString whether
// that entry is a String constant.
bool constantListsDecide(const std::string& name, const ConstantList* constants1, const ConstantList* constants2,
                         bool& isString) {
    const ConstantList* lists[] = {symbolTables().gProjConstants.get(), constants1, constants2};
    for (const ConstantList* list : lists)
        if (listDecides(list, name, isString)) return true;
    return false;
}

// Whether the text names a String constant the code can use as it stands:
// VBA's own, then the project's public ones, then the caller's two lists. The
// first list that holds the name decides; without a first list the search
// ends at the project's.
bool namesStringConstant(const std::string& text, const ConstantList* constants1, const ConstantList* constants2) {
    if (isVbaStringConstant(text)) return true;
    bool isString = false;
    if (listDecides(symbolTables().gProjConstants.get(), text, isString)) return isString;
    if (!constants1) return false;
    if (listDecides(constants1, text, isString)) return isString;
    if (listDecides(constants2, text, isString)) return isString;
    return false;
}

// A Boolean read by its meaning: a Boolean or a number as it is, the words
// True/False in any letter case, any other text by its leading number (so
// "1" and "-1" are True and a text without a number is False).
bool booleanMeaning(const vb::Variant& value) {
    if (value.isNumber() || vb::VarType(value) == vb::vbDate) return vb::CDbl(value) != 0;
    const std::string text = vb::Trim(vb::CStr(value));
    if (vb::textEquals(text, "True")) return true;
    if (vb::textEquals(text, "False")) return false;
    return vb::Val(text) != 0;
}

// A number literal as the run time's conversion reads it. The conversion
// takes &H and &O only at the start and without a type character: a sign in
// front of them is left out (the range is judged on the digits), and a Long's
// "&" after hexadecimal digits becomes a leading zero, which makes the run
// time read them as a Long too (&H8000& is 32768, &H8000 is -32768).
std::string numberForConversion(const std::string& text) {
    std::string t = text;
    if (t.size() > 2 && (t[0] == '-' || t[0] == '+') && t[1] == '&') t.erase(0, 1);
    if (t.size() > 2 && t[0] == '&' && t.back() == '&') {
        t.pop_back();
        if (t[1] == 'H' || t[1] == 'h') t.insert(2, "0");
    }
    return t;
}

// Whether a referenced library's enumeration has a member of that name, bare
// ("vbYes") or qualified by the enumeration ("VbMsgBoxResult.vbYes"), the
// key its members are listed under.
bool libraryEnumMember(const std::string& name) {
    if (const auto& enums = symbolTables().gLibEnums)
        for (const auto& item : *enums)
            if (item && (item->Items().contains(name) || item->Items().contains(item->Name() + "." + name)))
                return true;
    return false;
}

// Whether the text names a constant that is no String, which code may use as
// a number: the project's public constants, the two lists, the referenced
// libraries' enumeration members.
bool namesNumericConstant(const std::string& text, const ConstantList* constants1, const ConstantList* constants2) {
    bool isString = false;
    if (constantListsDecide(text, constants1, constants2, isString)) return !isString;
    return libraryEnumMember(text);
}

}  // namespace

namespace {

// Whether the text, written as it stands, is a constant value of a Variant:
// a number as code writes it, a string literal (inner quotes doubled), a
// date literal, True, False, Null or Empty, or a constant code sees.
bool variantConstantExpression(const std::string& text, const ConstantList* constants1,
                               const ConstantList* constants2) {
    if (text.empty()) return false;
    if (IsNumberLiteral(text)) return true;
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        const std::string inner = text.substr(1, text.size() - 2);
        for (std::size_t i = 0; i < inner.size(); ++i) {
            if (inner[i] != '"') continue;
            if (i + 1 >= inner.size() || inner[i + 1] != '"') return false;
            ++i;
        }
        return true;
    }
    if (text.size() >= 2 && text.front() == '#' && text.back() == '#')
        return ValueTypeCheck(text.substr(1, text.size() - 2), "Date");
    for (const char* word : {"True", "False", "Null", "Empty"})
        if (vb::textEquals(text, word)) return true;
    return ConstantIsKnown(text, constants1, constants2);
}

}  // namespace

bool IsNumberLiteral(const std::string& text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto digitsWhile = [&](auto isDigit) {
        const std::size_t from = i;
        while (i < n && isDigit(static_cast<unsigned char>(text[i]))) ++i;
        return i > from;
    };
    auto decimal = [](unsigned char c) { return c >= '0' && c <= '9'; };
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    if (i + 1 < n && text[i] == '&' &&
        (text[i + 1] == 'H' || text[i + 1] == 'h' || text[i + 1] == 'O' || text[i + 1] == 'o')) {
        const bool hex = text[i + 1] == 'H' || text[i + 1] == 'h';
        i += 2;
        const bool any = hex ? digitsWhile([](unsigned char c) { return std::isxdigit(c) != 0; })
                             : digitsWhile([](unsigned char c) { return c >= '0' && c <= '7'; });
        if (!any) return false;
        if (i < n && text[i] == '&') ++i;
        return i == n;
    }
    bool any = digitsWhile(decimal);
    if (i < n && text[i] == '.') {
        ++i;
        any = digitsWhile(decimal) || any;
    }
    if (!any) return false;
    if (i < n && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        if (!digitsWhile(decimal)) return false;
    }
    return i == n;
}

std::string LiteralFormat(const std::string& value, const std::string& typeName) {
    if (typeName == "String") {
        if (vb::Like(value, "\"*\"")) return value;
        // Text that reads as a number is still text: written bare, "007",
        // "&H10" or "1.50" would be a number that VBA turns into "7", "16"
        // and "1.5". A double quote inside a string literal is written twice.
        return "\"" + vb::Replace(value, "\"", "\"\"") + "\"";
    }
    if (vb::IsNumeric(vb::Variant(value))) return value;
    if (typeName == "Date" && vb::IsDate(vb::Variant(value))) {
        if (vb::Like(value, "[#]*[#]")) return value;
        return "#" + value + "#";
    }
    if (value.empty()) return "0";
    return value;
}

std::string TypedValueCode(const std::string& typed, const std::string& typeName, const std::string& valueCode) {
    const std::string trimmed = vb::Trim(typed);
    if (trimmed.empty()) return valueCode;
    const bool dateExpression = vb::textEquals(typeName, "Date") && valueCode.empty();
    const bool booleanExpression = vb::textEquals(typeName, "Boolean") && valueCode != trimmed &&
                                   !vb::textEquals(trimmed, "True") && !vb::textEquals(trimmed, "False") &&
                                   !IsNumberLiteral(trimmed);
    return dateExpression || booleanExpression ? trimmed : valueCode;
}

std::string DefaultValueCode(vb::Variant& value, long& typeCode, const ConstantList* constants1,
                             const ConstantList* constants2) {
    std::string result;
    vb::trapSilent([&] {
        // Without a type the value's own is taken; text typed into a box
        // then says nothing of the type it is for.
        const bool typeGiven = typeCode != 0;
        if (typeCode == 0) typeCode = vb::VarType(value);
        switch (typeCode) {
            case kTypeCodeDate: {
                // A date literal as code writes it ("#1/1/2000#") stays as typed.
                if (const std::string typed = vb::Trim(vb::CStr(value));
                    typed.size() > 2 && typed.front() == '#' && typed.back() == '#' &&
                    vb::IsDate(vb::Variant(typed.substr(1, typed.size() - 2)))) {
                    result = typed;
                    return;
                }
                if (!vb::IsDate(value)) return;
                if (vb::InStr(vb::CStr(value), ":") == 0) {
                    // VBA's date literals are month/day/year whatever the
                    // system's date order, and the year is written in full.
                    value = vb::Format(vb::Variant(vb::CDate(value)), "mm\\/dd\\/yyyy");
                }
                result = LiteralFormat(vb::CStr(value), "Date");
                return;
            }
            case kTypeCodeString: {
                const std::string text = vb::CStr(value);
                // A String's value is text even where it reads as a number;
                // text of no given type that is one number as code writes it
                // stays a number. What the run time only reads as one
                // ("1,000", "$5", "(5)") is no literal VBA takes: it is text.
                if (namesStringConstant(text, constants1, constants2))
                    result = text;
                else if (!typeGiven && IsNumberLiteral(vb::Trim(text)))
                    result = vb::Trim(text);
                else
                    result = LiteralFormat(text, "String");
                return;
            }
            case kTypeCodeBoolean:
                // A constant chosen as the value is written by its name.
                if (value.isString() && namesNumericConstant(vb::Trim(value.str()), constants1, constants2)) {
                    result = vb::Trim(value.str());
                    return;
                }
                result = booleanMeaning(value) ? "True" : "False";
                return;
            default:
                result = vb::CStr(value);
                return;
        }
    });
    return result;
}

bool ValueTypeCheck(const std::string& value, const std::string& typeName) {
    const std::string type = vb::LCase(typeName);
    const vb::Variant v(value);
    try {
        if (type == "byte") {
            vb::CByte(v);
        } else if (type == "currency") {
            vb::CCur(v);
        } else if (type == "date") {
            vb::CDate(v);
        } else if (type == "decimal") {
            vb::CDec(v);
        } else if (type == "double") {
            vb::CDbl(v);
        } else if (type == "integer") {
            vb::CInt(v);
        } else if (type == "long") {
            vb::CLng(v);
        } else if (type == "boolean") {
            // A Boolean is typed as a whole number or as the word itself.
            const std::string word = vb::Trim(value);
            if (!vb::textEquals(word, "True") && !vb::textEquals(word, "False")) vb::CLng(v);
        } else if (type == "single") {
            vb::CSng(v);
        }
    } catch (const vb::Error&) {
        return false;
    }
    return true;
}

bool ValueFitsType(const std::string& value, const std::string& typeName, const ConstantList* constants1,
                   const ConstantList* constants2) {
    const std::string type = vb::LCase(typeName);
    const std::string text = vb::Trim(value);
    if (type == "date") return ValueTypeCheck(text, typeName);
    if (type == "boolean") {
        // No value is written as False.
        if (text.empty() || vb::textEquals(text, "True") || vb::textEquals(text, "False")) return true;
        if (IsNumberLiteral(text)) return ValueTypeCheck(numberForConversion(text), typeName);
        return namesNumericConstant(text, constants1, constants2);
    }
    // An object's only constant is Nothing, of Object as of any class.
    if (type == "object" || TypeNameIsClass(typeName)) return vb::textEquals(text, "Nothing");
    // A Variant's value is written as typed: it must be a constant
    // expression by itself (a literal or a constant), not a bare word.
    if (type == "variant") return variantConstantExpression(text, constants1, constants2);
    static const char* const numeric[] = {"byte", "integer", "long", "currency", "single", "double", "decimal"};
    bool isNumeric = false;
    for (const char* name : numeric) isNumeric = isNumeric || type == name;
    if (!isNumeric) return true;
    if (IsNumberLiteral(text)) return ValueTypeCheck(numberForConversion(text), typeName);
    return namesNumericConstant(text, constants1, constants2);
}

bool ConstantIsKnown(const std::string& name, const ConstantList* constants1, const ConstantList* constants2) {
    const std::string last = name.substr(name.rfind('.') == std::string::npos ? 0 : name.rfind('.') + 1);
    if (last.empty()) return false;
    if (isVbaStringConstant(last) || vb::textEquals(last, "vbObjectError")) return true;
    bool isString = false;
    return constantListsDecide(last, constants1, constants2, isString) || libraryEnumMember(last);
}

bool VbaStringConstant(const std::string& name) {
    return isVbaStringConstant(name);
}

bool DefaultValueFits(const std::string& value, const std::string& typeName, const std::string& valueCode,
                      const ConstantList* constants1, const ConstantList* constants2) {
    if (vb::Trim(value).empty()) return true;
    return !valueCode.empty() && ValueFitsType(value, typeName, constants1, constants2);
}

}  // namespace quorvix::basGlobal

namespace quorvix::basGlobal {

namespace {

// VBA's constant for a control character, "" for one that has none.
const char* controlConstant(unsigned char code) {
    switch (code) {
        case 0:
            return "vbNullChar";
        case 8:
            return "vbBack";
        case 9:
            return "vbTab";
        case 10:
            return "vbLf";
        case 11:
            return "vbVerticalTab";
        case 12:
            return "vbFormFeed";
        case 13:
            return "vbCr";
        default:
            return "";
    }
}

// A character's UTF-16 code units: one, or a surrogate pair above U+FFFF.
std::vector<char16_t> utf16Units(char32_t c) {
    if (c < 0x10000) return {static_cast<char16_t>(c)};
    const char32_t v = c - 0x10000;
    return {static_cast<char16_t>(0xD800 + (v >> 10)), static_cast<char16_t>(0xDC00 + (v & 0x3FF))};
}

}  // namespace

std::string StringLiteral(const std::string& text) {
    std::string out;
    std::string run;
    bool quoted = false;
    const auto join = [&](const std::string& part) { out += (out.empty() ? "" : " & ") + part; };
    const auto endRun = [&] {
        if (quoted) join("\"" + run + "\"");
        run.clear();
        quoted = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        const auto code = static_cast<unsigned char>(ch);
        if (code >= 0x80) {
            // A character the module's code page (Windows-1252) lacks cannot
            // stand in the code: ChrW of each of its UTF-16 code units (a
            // pair of surrogates above U+FFFF) gives it at run time.
            const std::string_view one = vb::nthChar(std::string_view(text).substr(i), 0);
            const std::u32string chars = vb::toU32(one);
            if (!chars.empty() && vb::cp1252FromCodePoint(chars.front()) < 0) {
                endRun();
                for (const char16_t unit : utf16Units(chars.front())) join("ChrW(" + std::to_string(unit) + ")");
            } else {
                run += one;
                quoted = true;
            }
            i += std::max<std::size_t>(one.size(), 1) - 1;
            continue;
        }
        if (code >= 32) {
            run += ch == '"' ? std::string("\"\"") : std::string(1, ch);
            quoted = true;
            continue;
        }
        endRun();
        if (code == 13 && i + 1 < text.size() && text[i + 1] == '\n') {
            join("vbCrLf");
            ++i;
        } else if (*controlConstant(code)) {
            join(controlConstant(code));
        } else {
            join("Chr$(" + std::to_string(code) + ")");
        }
    }
    endRun();
    return out.empty() ? "\"\"" : out;
}

bool StringLiteralIsConstant(const std::string& text) {
    for (const char ch : text) {
        const auto code = static_cast<unsigned char>(ch);
        if (code < 32 && !*controlConstant(code)) return false;
    }
    for (const char32_t c : vb::toU32(text))
        if (c >= 0x80 && vb::cp1252FromCodePoint(c) < 0) return false;
    return true;
}

bool StringLiteralIsSingle(const std::string& text) {
    return StringLiteralIsConstant(text) &&
           std::none_of(text.begin(), text.end(), [](char ch) { return static_cast<unsigned char>(ch) < 32; });
}

}  // namespace quorvix::basGlobal
