#include "src/model/Vx_ProcArgument.h"

#include <string_view>
#include <utility>

#include "src/model/basGlobal_parse.h"
#include "src/model/modelText.h"

namespace quorvix {

using namespace modelText;

void Vx_ProcArgument::init(const std::string& argText) {
    m_argDef = argText;
    const std::string_view trimmed = trimView(argText);
    if (trimmed.empty()) return;
    // Trim(Mid$(v, n + 1)) on the text read so far.
    auto after = [](std::string_view v, std::size_t n) {
        return n >= v.size() ? std::string_view() : trimView(v.substr(n));
    };
    std::string_view v = argText;

    // The words before the name, in any letter case ("optional byval n",
    // "Paramarray v()"); a word is taken only with more text after it.
    auto take = [&](std::string_view keyword) {
        const std::size_t n = keywordLength(v, keyword);
        if (n == 0 || trimView(v.substr(n)).empty()) return false;
        v = after(v, n);
        return true;
    };
    if (take("Optional")) m_isOptional = true;
    if (take("ByVal")) {
        m_isPassedByVal = true;
        m_passedBy = "ByVal";
    } else {
        m_isPassedByVal = false;
        take("ByRef");
        m_passedBy = "ByRef";
    }
    if (take("ParamArray")) m_isParamArray = true;

    std::string name, s;
    nameAndRest(v, name, s);
    m_name = std::move(name);

    if (startsWith(s, "(")) {
        m_isArray = true;
        if (auto close = s.find(')'); close != std::string::npos) s = trim(from(s, close + 1));
    }

    std::string type;
    if (!s.empty()) {
        if (startsWith(s, "=")) {
            type = "Variant";
            s = trim(from(s, 1));
        } else {
            s = trim(from(s, 2));  // the word As
            const std::size_t eq = s.find('=');
            type = s.substr(0, eq);
            s = eq == std::string::npos ? std::string() : trim(from(s, eq + 1));
        }
    } else {
        type = "Variant";
    }
    type = typeNameCased(trim(type));

    // A name with a type-declaration character ("s$") is the name without it,
    // of the type the character stands for when no As clause names one.
    if (!m_name.empty() && isTypeChar(m_name.back())) {
        const std::string typeFromChar = basGlobal::TypeCharTypeGet(std::string(1, m_name.back()));
        m_name.pop_back();
        if (type.empty() || type == "Variant") type = typeFromChar;
    }
    m_type = type;
    if (!s.empty()) m_defaultValue = s;
}

}  // namespace quorvix
