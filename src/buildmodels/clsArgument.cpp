#include "src/buildmodels/clsArgument.h"

namespace quorvix {

std::string clsArgument::ArgumentString() const {
    if (m_isParamArray) return "ParamArray " + m_name + "()";
    std::string text;
    if (m_isOptional) text += "Optional ";
    // VBA passes an array by reference only ("Array argument must be
    // ByRef"): an array argument is written without ByVal.
    if (m_isByVal && !m_isArray) text += "ByVal ";
    text += m_name;
    if (m_isArray) text += "()";
    if (!m_valueType.empty()) text += " As " + m_valueType;
    if (m_isOptional && !m_defaultValue.empty()) text += " = " + m_defaultValue;
    return text;
}

}  // namespace quorvix
