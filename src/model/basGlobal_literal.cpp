#include "src/model/basGlobal_literal.h"

#include <array>

#include "platform/vb/Encoding.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Format.h"
#include "platform/vb/Like.h"
#include "platform/vb/Strings.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/clsConstant.h"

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

}  // namespace

std::string LiteralFormat(const std::string& value, const std::string& typeName) {
    if (vb::IsNumeric(vb::Variant(value))) return value;
    if (typeName == "Date" && vb::IsDate(vb::Variant(value))) {
        if (vb::Like(value, "[#]*[#]")) return value;
        return "#" + value + "#";
    }
    if (typeName == "String") {
        if (vb::Like(value, "\"*\"")) return value;
        // A double quote inside a string literal is written twice.
        return "\"" + vb::Replace(value, "\"", "\"\"") + "\"";
    }
    if (value.empty()) return "0";
    return value;
}

std::string DefaultValueCode(vb::Variant& value, long& typeCode, const ConstantList* constants1,
                             const ConstantList* constants2) {
    std::string result;
    vb::trapSilent([&] {
        if (typeCode == 0) typeCode = vb::VarType(value);
        switch (typeCode) {
            case kTypeCodeDate: {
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
                result = namesStringConstant(text, constants1, constants2) ? text : LiteralFormat(text, "String");
                return;
            }
            case kTypeCodeBoolean:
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

}  // namespace quorvix::basGlobal

namespace quorvix::basGlobal {

std::string StringLiteral(const std::string& text) {
    std::string out = "\"";
    for (const char ch : text) {
        const auto code = static_cast<unsigned char>(ch);
        if (ch == '"') {
            out += "\"\"";
        } else if (code < 32) {
            out += "\" & Chr$(" + std::to_string(code) + ") & \"";
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

}  // namespace quorvix::basGlobal
