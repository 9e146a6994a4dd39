#pragma once
// Building code from key=value pairs: a procedure (clsProcedure), a property
// with its member variable (clsProperty) or a class module (clsClass) is
// filled from pairs whose keys are the model's own member names, and then
// written into the active project as the builder dialogs would write it.
// vbehost's `build procedure|property|class KEY=VALUE ...` reaches this
// through the library's entry point QuorvixBuild (HostEntryPoints.h).
//
// Keys are compared without regard to case. Flags take True/False, Yes/No,
// -1/0 or 1/0 (any case). Each key may be given once, except the list keys.
//
//   procedure  ModuleName (needed), Name (needed), AccessibleType
//              (Public/Private/Friend), ProcType (Sub, Function or Property;
//              Sub when not given), PropertyType (Get/Let/Set, with
//              Property only), ReturnValueType (not with a Sub or a
//              Property Let/Set), IsStatic, IncludeComment,
//              IncludeErrorHandler, ErrorHandlerFile, IncludeHourglass,
//              Description, ModuleNameConstant, ProcedureNameConstant,
//              AddReturnStatement, ArgumentsOnSeparateLine, and Arg, once
//              per argument in order, as the declaration writes it:
//                Arg="Optional ByVal nCount As Long = 1"   Arg="ParamArray vItems()"
//   property   ModuleName (needed), Name (needed), datatype, DataType2,
//              AccessibleType, GetPart, SetPart (both True when not given),
//              Description, IncludeErrorHandler, ErrorHandlerFile, IsStatic,
//              IncludeHourglass, IncludeHeader, ModuleNameConstant,
//              ProcedureNameConstant
//   class      Name (needed), Description, MakeCollectionClass,
//              CollectionClassName (needed with MakeCollectionClass) (both
//              module names: identifiers of at most 31 characters),
//              ModuleNameConstant, and the lists
//                Property="[Public|Private|Friend] Name [As Type]"   (Get and Let/Set)
//                Method="[Public|Private|Friend] [Static] Function Total(ByVal nRate As Double) As Currency"
//
// A property's DataType2 (enumeration 10003, user-defined type 10004, other
// types 10009, an intrinsic type its variant-type number) is taken from the
// type name and the add-in's symbol tables when not given. An error handler
// is read from the error-handler file ErrorHandlerFile, or from the default
// one (setting 4) when IncludeErrorHandler is True without a file.
//
// A procedure goes after the last line of its module; a property's member
// variable after the module's declarations and its procedures after the last
// line; a class (and its collection class) into new class modules.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvix {

class clsProcedure;
class clsProperty;
class clsClass;

namespace buildEntry {

struct KeyValue {
    std::string key;
    std::string value;
};
using KeyValues = std::vector<KeyValue>;

// A key, value or combination the models cannot take; the message names it
// ("unknown key 'Nmae'", "'maybe' is not True or False (IsStatic)" ...).
class BuildInputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The models filled from the pairs, nothing read from the editor or files
// (ErrorHandler stays empty; writeProcedure/writeProperty read it).
// BuildInputError for a bad pair.
std::shared_ptr<clsProcedure> procedureFromKeys(const KeyValues& pairs);
std::shared_ptr<clsProperty> propertyFromKeys(const KeyValues& pairs);
std::shared_ptr<clsClass> classFromKeys(const KeyValues& pairs);

// One argument as a declaration writes it ("Optional ByVal n As Long = 1",
// "ParamArray v()", "rs() As Recordset"), added to the procedure's
// arguments at place `number`. BuildInputError when it is not one.
void argumentAdd(clsProcedure& procedure, const std::string& declaration, long number);
// A method from its declaration line ("Public Static Function F(a As Long) As
// String", "Property Get Total() As Currency", "Sub Refresh").
std::shared_ptr<clsProcedure> procedureFromDeclaration(const std::string& declaration);
// A class's property from "[scope] Name [As Type]".
std::shared_ptr<clsProperty> propertyFromDeclaration(const std::string& declaration);
// The data-type category of a type name (see the top of this file).
long dataTypeCode(const std::string& typeName);

// Checks the pairs of `what` ("procedure", "property" or "class") without
// writing anything: "" when they are good, else the message.
std::string check(const std::string& what, const KeyValues& pairs);
// Fills the model and writes it into the active project of the add-in's
// editor (the running editor before the add-in has connected). "" when it
// was written; else why not: a bad pair, no project, a project in run or
// break mode, a missing module, or an error that reached it. An error a model
// traps goes to the add-in's reporter like any other (basErrHandler's
// reportLog, which vbehost checks after each command).
std::string build(const std::string& what, const KeyValues& pairs);

}  // namespace buildEntry
}  // namespace quorvix
