#pragma once
// clsClass: a new class module as the class builder has decided it: its
// name, description, properties (clsProperty) and methods (clsProcedure),
// whether it declares a constant holding its own name, and whether a
// collection class for it is added too. Create adds the class module to a
// project and writes its text; the collection class is made from the user's
// collection-class template (setting 52).
//
// The class text, lines joined by CRLF:
//   the module header template (item kind 10008) filled for the class, with
//     the description wrapped into comment lines (basGlobal::WrapText);
//   Private Const cstrModule As String = "Name"     (ModuleNameConstant; the
//     constant's name is setting 44);
//   one "Private m... As Type" member variable per property, in list order;
//   each property's procedures (clsProperty::PropertyProceduresCodeCreate);
//   each method's text (clsProcedure::GenerateCode) followed by a line break.
//
// A new object has empty texts and False flags; the two lists are made on
// their first read.

#include <memory>
#include <string>

#include "platform/vb/Object.h"

namespace vbide {
class VBProject;
}

namespace quorvix {

class clsProcedure;
class clsProperty;
class colProcedures;
class colProperties;

class clsClass : public vb::Object {
public:
    std::string TypeName() const override { return "clsClass"; }

    // The class module's name.
    std::string Name() const { return m_name; }
    void Name(const std::string& v) { m_name = v; }
    // Free text, written as comment lines into the module header.
    std::string Description() const { return m_description; }
    void Description(const std::string& v) { m_description = v; }
    // Also add the collection class CollectionClassName.
    bool MakeCollectionClass() const { return m_makeCollectionClass; }
    void MakeCollectionClass(bool v) { m_makeCollectionClass = v; }
    std::string CollectionClassName() const { return m_collectionClassName; }
    void CollectionClassName(const std::string& v) { m_collectionClassName = v; }
    // Write a private constant holding the module's name.
    bool ModuleNameConstant() const { return m_moduleNameConstant; }
    void ModuleNameConstant(bool v) { m_moduleNameConstant = v; }

    // The methods; the first read makes an empty list, a set replaces it.
    std::shared_ptr<colProcedures> Methods();
    void Methods(const std::shared_ptr<colProcedures>& v) { m_methods = v; }
    // The properties; the same.
    std::shared_ptr<colProperties> Properties();
    void Properties(const std::shared_ptr<colProperties>& v) { m_properties = v; }
    // Whether a property or a method of the class has the name (letter case
    // aside): two members of one name do not compile. The member being
    // changed (exceptProperty, exceptMethod) may keep its own.
    bool MemberNamed(const std::string& name, const clsProperty* exceptProperty = nullptr,
                     const clsProcedure* exceptMethod = nullptr);

    // The first two names the class module would declare alike (letter case
    // aside), said in words ("mstrName is the member variable of property
    // Name and the member variable of property strName."); "" when every
    // name is its own. The names: the module-name constant (when asked
    // for), each property's name and member variable (PrivPropVarName),
    // each method's name. `extra` is a property still to be added, or the
    // new values of `replaced`, a property of the class being changed.
    std::string LevelNameClash(const clsProperty* extra = nullptr, const clsProperty* replaced = nullptr);

    // Adds the class module to the project and writes its text, then the
    // collection class when asked (a template CollectionClassRefusal refuses
    // is said first, and nothing is written: False), both without "<cursor>"
    // markers; then
    // basGlobal::SetCursor on the active code pane. True when the class was
    // written. Only in design mode; in run or break mode nothing happens
    // (False). A name the editor refuses (invalid, or already used) takes the
    // new module out again and reports the editor's error: a module left as
    // "Class1" under a header naming the class would mislead. The collection
    // class goes into this same project. Failures are reported
    // ("clsClass.Create"); what was already added stays.
    bool Create(const std::shared_ptr<vbide::VBProject>& project);
    // Why the collection class asked for cannot be made from the
    // collection-class template, as a whole message (TextUnusableMessage's
    // words; basGlobal::CollectionClassText says what is checked); "" when it
    // can, when none is asked for, and when no template is named or it is
    // missing or empty (no collection class is made then). Create says it
    // and writes nothing; the class builder and `build class` ask it first.
    std::string CollectionClassRefusal() const;
    // The class text (see the top of this file; it has no Class_Initialize),
    // "<cursor>" markers still in it; "" after a reported failure
    // ("clsClass.GenerateCode"). The class builder checks it before Create.
    std::string GenerateCode();

private:
    // The collection class's text (basGlobal::CollectionClassText, the
    // header's description "Collection Class for " Name as comment lines).
    std::string collectionClassText(std::string& what, std::string& why) const;
    // Fills the collection-class template (collectionClassText), removes its
    // "<cursor>" markers, imports it into project through a
    // temporary module file and names it CollectionClassName. False when the
    // template is missing, empty or refused, or after a reported failure
    // ("clsClass.CollectionClassModuleAdd"). The temporary file has a name
    // no other process can take and is always deleted.
    bool CollectionClassModuleAdd(const std::shared_ptr<vbide::VBProject>& project);

    std::string m_name;
    std::string m_description;
    bool m_makeCollectionClass = false;
    std::string m_collectionClassName;
    bool m_moduleNameConstant = false;
    std::shared_ptr<colProcedures> m_methods;
    std::shared_ptr<colProperties> m_properties;
};

}  // namespace quorvix
