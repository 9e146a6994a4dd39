#pragma once
// clsProperty: one property of a class or module as a builder has decided
// it, rendered as its Property Get / Let / Set procedures. The member
// variable behind the property is not declared here: the caller declares it
// under the name PrivPropVarName gives (basGlobal::BuildPropCodeLines, the
// class builder).
//
// The procedures written depend on the kind of the type (compared exactly):
//   simple  - Byte Boolean Integer Long Single Double Currency Date String,
//             or an enumeration / user-defined type (DataType2 10003 / 10004):
//             Get and Let
//   variant - "Variant" or no type: a Get that tests IsObject, Let and Set
//   object  - any other type: a Get with Set, and Set
//
// A new object wants both parts (GetPart, SetPart True); everything else
// starts empty, 0 or False.

#include <memory>
#include <string>

#include "platform/vb/Object.h"

namespace quorvix {

class clsProperty : public vb::Object {
public:
    std::string TypeName() const override { return "clsProperty"; }

    std::string Name() const { return m_name; }
    void Name(const std::string& v) { m_name = v; }
    // Its key in a colProperties (the name, set when added).
    std::string ID() const { return m_id; }
    void ID(const std::string& v) { m_id = v; }
    // The type name as the dialog's type list shows it; "" for none.
    std::string datatype() const { return m_datatype; }
    void datatype(const std::string& v) { m_datatype = v; }
    // The type list entry's category: the variant-type number of an
    // intrinsic type, 10003 enumeration, 10004 user-defined type, 10009 other.
    long DataType2() const { return m_dataType2; }
    void DataType2(long v) { m_dataType2 = v; }
    // "Public", "Private", "Friend" or "" for none.
    std::string AccessibleType() const { return m_accessibleType; }
    void AccessibleType(const std::string& v) { m_accessibleType = v; }
    // The caller wants the Property Get.
    bool GetPart() const { return m_getPart; }
    void GetPart(bool v) { m_getPart = v; }
    // The caller wants the Property Let and/or Set.
    bool SetPart() const { return m_setPart; }
    void SetPart(bool v) { m_setPart = v; }
    // Handed to the header template.
    std::string Description() const { return m_description; }
    void Description(const std::string& v) { m_description = v; }
    // Splice the error handler into each procedure.
    bool IncludeErrorHandler() const { return m_includeErrorHandler; }
    void IncludeErrorHandler(bool v) { m_includeErrorHandler = v; }
    // The chosen error-handler entry's name; kept for the dialogs only.
    std::string ErrorHandlerFile() const { return m_errorHandlerFile; }
    void ErrorHandlerFile(const std::string& v) { m_errorHandlerFile = v; }
    // The chosen error handler's code, placeholders not yet filled.
    std::string ErrorHandler() const { return m_errorHandler; }
    void ErrorHandler(const std::string& v) { m_errorHandler = v; }
    // Write " Static " after the scope.
    bool IsStatic() const { return m_isStatic; }
    void IsStatic(bool v) { m_isStatic = v; }
    // Wrap each procedure's body in the host's busy-cursor statements.
    bool IncludeHourglass() const { return m_includeHourglass; }
    void IncludeHourglass(bool v) { m_includeHourglass = v; }
    // Insert the procedure header template below each declaration.
    bool IncludeHeader() const { return m_includeHeader; }
    void IncludeHeader(bool v) { m_includeHeader = v; }
    // The module that receives the property.
    std::string ModuleName() const { return m_moduleName; }
    void ModuleName(const std::string& v) { m_moduleName = v; }
    // The error handler names the module through the module-name constant.
    bool ModuleNameConstant() const { return m_moduleNameConstant; }
    void ModuleNameConstant(bool v) { m_moduleNameConstant = v; }
    // Write the procedure-name constant line in each procedure.
    bool ProcedureNameConstant() const { return m_procedureNameConstant; }
    void ProcedureNameConstant(bool v) { m_procedureNameConstant = v; }

    // The Property Get (vblnGet), then the Let and/or Set (vblnSet), each
    // followed by an empty line; "" with neither, or after a reported failure
    // ("clsProperty.PropertyProceduresCodeCreate"). Callers pass GetPart and
    // SetPart.
    std::string PropertyProceduresCodeCreate(bool vblnGet, bool vblnSet);
    // The member variable behind a property of that type and name: the
    // module-level scope prefix (setting 11), the type's first prefix unless
    // the name already begins with one of the type's prefixes ("var" for a
    // type without prefixes), and the name: String Caption -> mstrCaption,
    // String strCaption -> mstrCaption. Callers pass datatype and Name.
    std::string PrivPropVarName(const std::string& rstrPropType, const std::string& rstrPropName) const;

private:
    // The body line of a simple Get: Name = m.
    std::string PropertyGetSimpleCode(const std::string& memberName) const;
    // The body line of a Let: m = rData.
    std::string PropertyLetSimpleCode(const std::string& memberName) const;
    // The error handler and busy-cursor lines for one procedure's text,
    // through a borrowed clsProcedure ("clsProperty.CodeFragmentsAdd").
    void CodeFragmentsAdd(std::string& code) const;

    std::string m_name;
    std::string m_id;
    std::string m_datatype;
    long m_dataType2 = 0;
    std::string m_accessibleType;
    bool m_getPart = true;
    bool m_setPart = true;
    std::string m_description;
    bool m_includeErrorHandler = false;
    std::string m_errorHandlerFile;
    std::string m_errorHandler;
    bool m_isStatic = false;
    bool m_includeHourglass = false;
    bool m_includeHeader = false;
    std::string m_moduleName;
    bool m_moduleNameConstant = false;
    bool m_procedureNameConstant = false;
};

}  // namespace quorvix
