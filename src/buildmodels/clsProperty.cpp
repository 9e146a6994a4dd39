#include "src/buildmodels/clsProperty.h"

#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_pane.h"
#include "src/base/modIniVarsQuorvan.h"
#include "src/buildmodels/clsProcedure.h"
#include "src/editor/basGlobal_prefix.h"
#include "src/editor/basGlobal_templates.h"

namespace quorvix {

namespace {

using modIniVarsQuorvan::settingText;

enum class TypeKind { simple, variant, object };

// The type names are compared exactly: "string" typed in lower case is not
// String to this test and takes the object form.
TypeKind typeKindOf(const std::string& type, long category) {
    static const char* const kSimple[] = {"Byte",   "Boolean",  "Integer", "Long",  "Single",
                                          "Double", "Currency", "Date",    "String"};
    for (const char* t : kSimple)
        if (type == t) return TypeKind::simple;
    if (type.empty() || type == "Variant") return TypeKind::variant;
    // Enumerations and user-defined types are assigned without Set.
    if (category == 10003 || category == 10004) return TypeKind::simple;
    return TypeKind::object;
}

}  // namespace

std::string clsProperty::PrivPropVarName(const std::string& rstrPropType, const std::string& rstrPropName) const {
    // A copy: with an empty type WordHasTypePrefix hands back the type whose
    // prefix the name carries, which must not become the property's type.
    std::string typeName = rstrPropType;
    std::string prefix;
    const bool hasPrefix = basGlobal::WordHasTypePrefix(rstrPropName, typeName, prefix, false);
    std::string typePart;
    if (!hasPrefix) typePart = prefix.empty() ? "var" : prefix;
    return settingText(11) + typePart + rstrPropName;
}

std::string clsProperty::PropertyGetSimpleCode(const std::string& memberName) const {
    return basGlobal::IndentUnitGet() + m_name + " = " + memberName;
}

std::string clsProperty::PropertyLetSimpleCode(const std::string& memberName) const {
    return basGlobal::IndentUnitGet() + memberName + " = rData";
}

std::string clsProperty::PropertyProceduresCodeCreate(bool vblnGet, bool vblnSet) {
    std::string result;
    const bool ok = vb::trapReport("clsProperty.PropertyProceduresCodeCreate", basErrHandler::reporter(), [&] {
        const std::string member = PrivPropVarName(m_datatype, m_name);
        const std::string typeClause = m_datatype.empty() ? std::string() : " As " + m_datatype;
        const TypeKind kind = typeKindOf(m_datatype, m_dataType2);
        const std::string ind = basGlobal::IndentUnitGet();

        std::string scope;
        if (!m_accessibleType.empty()) scope += m_accessibleType + " ";
        if (m_isStatic) scope += " Static ";

        auto procedure = [&](const std::string& declaration, const std::string& body) {
            std::string code = scope + declaration + vb::vbCrLf;
            if (m_includeHeader)
                code += basGlobal::HeaderTemplateGet(basGlobal::kItemKindProcedure, m_name, m_description);
            if (m_procedureNameConstant)
                code += ind + "Const " + settingText(45) + " = \"" + m_name + "\"" + vb::vbCrLf;
            code += body + vb::vbCrLf + "End Property" + vb::vbCrLf + vb::vbCrLf;
            if (m_includeErrorHandler || m_includeHourglass) CodeFragmentsAdd(code);
            result += code;
        };
        const std::string getDeclaration = "Property Get " + m_name + "()" + typeClause;
        const std::string letDeclaration = "Property Let " + m_name + "(rData" + typeClause + ")";
        const std::string setDeclaration = "Property Set " + m_name + "(rData" + typeClause + ")";
        const std::string setBody = ind + "Set " + member + " = rData";

        switch (kind) {
            case TypeKind::simple:
                if (vblnGet) procedure(getDeclaration, PropertyGetSimpleCode(member));
                if (vblnSet) procedure(letDeclaration, PropertyLetSimpleCode(member));
                break;
            case TypeKind::object:
                if (vblnGet) procedure(getDeclaration, ind + "Set " + m_name + " = " + member);
                if (vblnSet) procedure(setDeclaration, setBody);
                break;
            case TypeKind::variant:
                if (vblnGet) {
                    // Each of its lines ends with a line break, so an empty line
                    // stands before End Property.
                    const std::string body = ind + "If IsObject(" + member + ") Then" + vb::vbCrLf + ind + ind +
                                             "Set " + m_name + " = " + member + vb::vbCrLf + ind + "Else" + vb::vbCrLf +
                                             ind + ind + m_name + " = " + member + vb::vbCrLf + ind + "End if" +
                                             vb::vbCrLf;
                    procedure(getDeclaration, body);
                }
                if (vblnSet) {
                    procedure(letDeclaration, PropertyLetSimpleCode(member));
                    procedure(setDeclaration, setBody);
                }
                break;
        }
    });
    return ok ? result : std::string();
}

void clsProperty::CodeFragmentsAdd(std::string& code) const {
    vb::trapReport("clsProperty.CodeFragmentsAdd", basErrHandler::reporter(), [&] {
        clsProcedure procedure;
        procedure.Name(m_name);
        procedure.ModuleName(m_moduleName);
        procedure.ModuleNameConstant(m_moduleNameConstant);
        procedure.ProcedureNameConstant(m_procedureNameConstant);
        procedure.ErrorHandler(m_errorHandler);
        procedure.ProcType("Property");
        if (m_includeErrorHandler) procedure.AddErrorHandler(code);
        if (m_includeHourglass) procedure.AddHourglass(code);
    });
}

}  // namespace quorvix
