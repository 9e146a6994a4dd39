#pragma once
// Vx_ProcArgument: one argument of a catalogued procedure, parsed from its
// declaration text as it stands between the definition's parentheses:
//   "Optional ByVal nCount As Long = 10" -> IsOptional, IsPassedByVal, Name nCount,
//                                           Type_ Long, DefaultValue 10
//   "ParamArray vItems() As Variant"     -> IsParamArray, IsArray, Name vItems
//   "sText"                              -> Type_ Variant, PassedBy ByRef
// The words Optional, ByVal, ByRef and ParamArray are recognised as whole
// words in any letter case ("paramarray v() as variant", as a module written
// outside the editor may hold it); VBA's own type names come out in the
// editor's case (modelText::typeNameCased).

#include <string>

#include "platform/vb/Object.h"

namespace quorvix {

class Vx_ProcArgument : public vb::Object {
public:
    std::string TypeName() const override { return "Vx_ProcArgument"; }

    // An empty or all-blank text leaves every member as it was.
    void init(const std::string& argText);
    void Terminate() {}

    std::string ArgDef() const { return m_argDef; }
    bool IsOptional() const { return m_isOptional; }
    void IsOptional(bool v) { m_isOptional = v; }
    bool IsPassedByVal() const { return m_isPassedByVal; }
    void IsPassedByVal(bool v) { m_isPassedByVal = v; }
    // "ByVal" or "ByRef".
    std::string PassedBy() const { return m_passedBy; }
    bool IsParamArray() const { return m_isParamArray; }
    void IsParamArray(bool v) { m_isParamArray = v; }
    std::string Name() const { return m_name; }
    void Name(const std::string& v) { m_name = v; }
    bool IsArray() const { return m_isArray; }
    void IsArray(bool v) { m_isArray = v; }
    std::string Type_() const { return m_type; }
    void Type_(const std::string& v) { m_type = v; }
    std::string DefaultValue() const { return m_defaultValue; }
    void DefaultValue(const std::string& v) { m_defaultValue = v; }
    // Set by the type-library scanner only.
    bool IsEnum() const { return m_isEnum; }
    void IsEnum(bool v) { m_isEnum = v; }

private:
    std::string m_argDef;
    bool m_isOptional = false;
    bool m_isPassedByVal = false;
    std::string m_passedBy;
    bool m_isParamArray = false;
    std::string m_name;
    bool m_isArray = false;
    std::string m_type;
    std::string m_defaultValue;
    bool m_isEnum = false;
};

}  // namespace quorvix
