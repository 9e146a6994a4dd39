#include "src/editor/basGlobal_checks_types.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/tli/Tli.h"
#include "platform/ui/Controls.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/ReservedWords.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/CodePane.h"
#include "platform/vbide/Enums.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_lists.h"
#include "src/base/basGlobal_pane.h"
#include "src/base/basGlobal_shell.h"
#include "src/base/basGlobal_text.h"
#include "src/editor/basGlobal_names.h"
#include "src/editor/basGlobal_templates.h"
#include "src/model/StatementPlace.h"
#include "src/model/basGlobal_area.h"
#include "src/model/basGlobal_literal.h"
#include "src/model/basGlobal_parse.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/clsConstant.h"
#include "src/model/clsEnum.h"
#include "src/model/colEnums.h"
#include "src/model/modelText.h"

#include "src/editor/basGlobal_checks_shared.h"

namespace quorvix::basGlobal {

namespace {

// VBA's type names among its reserved words: the only reserved words a
// declaration's type may be.
constexpr const char* kChecksReservedTypes[] = {"Boolean", "Byte",     "Currency", "Date",   "Double", "Integer",
                                                "Long",    "LongLong", "LongPtr",  "Single", "String", "Variant"};

constexpr long kChecksMaxStringLength = 65526;

bool checksIsReservedType(const std::string& word) {
    for (const char* type : kChecksReservedTypes)
        if (vb::textEquals(word, type)) return true;
    return false;
}

}  // namespace

bool checksIsName(const std::string& word, bool reservedAllowed) {
    try {
        NameSyntaxCheck(word);
        return reservedAllowed || !vb::isReservedWord(word);
    } catch (const vb::Error&) {
        return false;
    }
}

bool TypeNameIsValid(const std::string& text) {
    if (text.empty()) return true;
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t dot; (dot = text.find('.', from)) != std::string::npos; from = dot + 1)
        parts.push_back(text.substr(from, dot - from));
    parts.push_back(text.substr(from));
    if (parts.size() == 1) return checksIsName(parts[0], checksIsReservedType(parts[0]));
    if (!checksIsName(parts[0], false)) return false;
    for (std::size_t i = 1; i < parts.size(); ++i)
        if (!checksIsName(parts[i], true)) return false;
    return true;
}

bool StringLengthIsValid(const std::string& text) {
    const std::string digits = modelText::trim(text);
    if (digits.empty() || digits.size() > 5) return false;
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    const long length = std::strtol(digits.c_str(), nullptr, 10);
    return length >= 1 && length <= kChecksMaxStringLength;
}

std::string TypeNameRefusal(const std::string& text) {
    return "\"" + text + "\" is not a type name." + vb::vbCrLf +
           "A type is one name, as Long or clsOrder, or names joined by dots, as Excel.Range.";
}

std::string StringLengthRefusal(const std::string& text) {
    return "\"" + text + "\" is not the length of a String." + vb::vbCrLf +
           "The length is a whole number from 1 to 65526, or the name of a constant of one.";
}

std::string StringLengthRefusalOf(const std::string& text, const ConstantLongOf& seen,
                                  const BoundsConstantKnown& known) {
    if (StringLengthIsValid(text)) return {};
    const std::string length = modelText::trim(text);
    // A constant's name, its module's or library's in front when given.
    bool isName = !length.empty();
    std::size_t from = 0;
    for (bool first = true; isName; first = false) {
        const std::size_t dot = length.find('.', from);
        std::string part = length.substr(from, dot == std::string::npos ? std::string::npos : dot - from);
        if (part.size() >= 2 && part.front() == '[' && part.back() == ']') part = part.substr(1, part.size() - 2);
        isName = checksIsName(part, !first);
        if (dot == std::string::npos) break;
        from = dot + 1;
    }
    if (!isName) return StringLengthRefusal(length);
    const std::optional<ConstantNumber> number = seen ? seen(length) : std::nullopt;
    using Is = ConstantNumber::Is;
    if (number && number->is == Is::number) {
        if (number->value >= 1 && number->value <= kChecksMaxStringLength) return {};
        return "\"" + length + "\" (" + std::to_string(number->value) + ") is not the length of a String." +
               vb::vbCrLf + "The length is a whole number from 1 to 65526, or the name of a constant of one.";
    }
    if (number && number->is == Is::string)
        return "\"" + length + "\" is a String constant, not the length of a String." + vb::vbCrLf +
               "The length is a whole number from 1 to 65526, or the name of a constant of one.";
    if (number && number->is == Is::ambiguous) return AmbiguousMemberSaid(length);
    if (number && number->is == Is::noConstant)
        return "\"" + length + "\" is no constant the declaration sees, not the length of a String." + vb::vbCrLf +
               "The length is a whole number from 1 to 65526, or the name of a constant of one.";
    if (known && !known(length)) return StringLengthRefusal(length);
    return {};
}

std::string TypeBoxText(const ui::ComboBox& box) {
    const std::string typed = vb::Trim(box.Text());
    const long entry = ListFindString(box, typed);
    return entry >= 0 ? box.List(static_cast<int>(entry)) : typed;
}

bool TypeBoxRead(const ui::ComboBox& box, std::string& typeName) {
    const std::string typed = vb::Trim(box.Text());
    if (ListFindString(box, typed) >= 0) {
        typeName = TypeBoxText(box);
        return true;
    }
    if (!TypeNameIsValid(typed)) {
        vb::MsgBox(TypeNameRefusal(typed), vb::vbExclamation | vb::vbOKOnly, AppTitleGet());
        return false;
    }
    typeName = typed;
    return true;
}

}  // namespace quorvix::basGlobal
