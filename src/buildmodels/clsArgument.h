#pragma once
// clsArgument: one argument of a procedure that a builder is putting
// together (clsProcedure). It only holds what the dialog decided and writes
// the argument's part of the declaration:
//   Optional ByVal nCount As Long = 0      ParamArray vArgs()
// A new argument holds empty texts, 0 and False.

#include <string>

#include "platform/vb/Object.h"

namespace quorvix {

class clsArgument : public vb::Object {
public:
    std::string TypeName() const override { return "clsArgument"; }

    std::string Name() const { return m_name; }
    void Name(const std::string& v) { m_name = v; }
    // Its key in the colArguments that holds it.
    std::string ID() const { return m_id; }
    void ID(const std::string& v) { m_id = v; }
    // The type name written after " As "; "" for none.
    std::string ValueType() const { return m_valueType; }
    void ValueType(const std::string& v) { m_valueType = v; }
    bool IsByVal() const { return m_isByVal; }
    void IsByVal(bool v) { m_isByVal = v; }
    bool IsArray() const { return m_isArray; }
    void IsArray(bool v) { m_isArray = v; }
    bool IsParamArray() const { return m_isParamArray; }
    void IsParamArray(bool v) { m_isParamArray = v; }
    bool IsOptional() const { return m_isOptional; }
    void IsOptional(bool v) { m_isOptional = v; }
    // The default value's code, written only for an optional argument.
    std::string DefaultValue() const { return m_defaultValue; }
    void DefaultValue(const std::string& v) { m_defaultValue = v; }
    // The 1-based place in the argument list: the declaration writes the
    // arguments in this order, whatever their order in the list.
    long Number() const { return m_number; }
    void Number(long v) { m_number = v; }

    // The argument as the declaration writes it. A ParamArray argument is
    // "ParamArray " Name "()" and nothing else; otherwise "Optional ",
    // "ByVal " (ByRef is never written), Name, "()" for an array, " As "
    // ValueType, and " = " DefaultValue for an optional argument with one.
    std::string ArgumentString() const;

private:
    std::string m_name;
    std::string m_id;
    std::string m_valueType;
    bool m_isByVal = false;
    bool m_isArray = false;
    bool m_isParamArray = false;
    bool m_isOptional = false;
    std::string m_defaultValue;
    long m_number = 0;
};

}  // namespace quorvix
