#pragma once
// clsConstant: a declared constant or an enumeration member, parsed from its
// declaration text after "Const" was taken off:
//   "MAX_ROWS As Long = 100"      -> Type_ Long, Value 100
//   "PI = 3.14159 ' circle"       -> Type_ Variant, Value 3.14159
//   "TITLE$ = "Report" & "s""     -> Name TITLE, Type_ String, Value "Report"
// The value is kept as written, a string with its double quotes, and only up
// to the first closing quote or comment.

#include <string>

#include "platform/vb/Object.h"

namespace quorvix {

class clsConstant : public vb::Object {
public:
    std::string TypeName() const override { return "clsConstant"; }

    std::string ModuleName() const { return m_moduleName; }
    void ModuleName(const std::string& v) { m_moduleName = v; }
    std::string Name() const { return m_name; }
    void Name(const std::string& v) { m_name = v; }
    std::string Project() const { return m_project; }
    void Project(const std::string& v) { m_project = v; }
    std::string EnumName() const { return m_enumName; }
    // Also sets EnumMember: True for a name, False for "".
    void EnumName(const std::string& v) {
        m_enumName = v;
        m_enumMember = !v.empty();
    }
    bool EnumMember() const { return m_enumMember; }
    std::string HelpStr() const { return m_helpStr; }
    void HelpStr(const std::string& v) { m_helpStr = v; }

    // Parses one declaration text (passed trimmed); an empty text leaves the
    // record as it is.
    void init(const std::string& declaration);
    void Terminate() {}

    void Type_(const std::string& v) { m_type = v; }
    std::string Type_() const { return m_type; }
    std::string Value() const { return m_value; }
    void Value(const std::string& v) { m_value = v; }
    // Whether the declaration gives the type ("As Long", "cI%"): a constant
    // without one takes its value's type ("Const cI = 200" is an Integer),
    // where Type_ says Variant.
    bool TypeDeclared() const { return m_typeDeclared; }

private:
    std::string m_moduleName;
    std::string m_name;
    std::string m_project;
    std::string m_enumName;
    bool m_enumMember = false;
    std::string m_helpStr;
    std::string m_type;
    std::string m_value;
    bool m_typeDeclared = false;
};

}  // namespace quorvix
