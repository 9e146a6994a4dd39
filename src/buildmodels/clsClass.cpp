#include "src/buildmodels/clsClass.h"

#include <vector>

#include "platform/vb/Error.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBProject.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_pane.h"
#include "src/buildmodels/basGlobal_propcode.h"
#include "src/buildmodels/clsProcedure.h"
#include "src/buildmodels/clsProperty.h"
#include "src/buildmodels/colProcedures.h"
#include "src/buildmodels/colProperties.h"
#include "src/editor/basGlobal_templates.h"

namespace quorvix {

namespace {

// Every occurrence, letter case ignored (placeholders and markers are
// written in any case by the user's templates).
std::string replaceNoCase(const std::string& text, const std::string& find, const std::string& replacement) {
    return vb::Replace(text, find, replacement, 1, -1, vb::vbTextCompare);
}

// A description as a module header takes it: its own comment lines after a
// line break ("" stays ""). The collection class's description goes in the
// same way as the class's, so that one header template suits both.
std::string headerDescription(const std::string& description) {
    return description.empty() ? "" : "\r\n" + basGlobal::WrapText(description);
}

}  // namespace

std::shared_ptr<colProcedures> clsClass::Methods() {
    if (!m_methods) m_methods = std::make_shared<colProcedures>();
    return m_methods;
}

bool clsClass::MemberNamed(const std::string& name, const clsProperty* exceptProperty,
                           const clsProcedure* exceptMethod) {
    const auto& properties = Properties()->Items();
    if (properties.contains(name) && properties.Item(name).get() != exceptProperty) return true;
    for (const auto& method : *Methods())
        if (method && method.get() != exceptMethod && vb::textEquals(method->Name(), name)) return true;
    return false;
}

std::string clsClass::LevelNameClash(const clsProperty* extra, const clsProperty* replaced) {
    struct Declared {
        std::string name;
        std::string what;
    };
    std::vector<Declared> names;
    if (m_moduleNameConstant)
        names.push_back({vb::CStr(basGlobal::globals().gSettings[44]), "the module-name constant"});
    const auto propertyNames = [&names](const clsProperty& p) {
        names.push_back({p.Name(), "property " + p.Name()});
        names.push_back({p.PrivPropVarName(p.datatype(), p.Name()), "the member variable of property " + p.Name()});
    };
    for (const auto& property : *Properties())
        if (property && property.get() != replaced && property.get() != extra) propertyNames(*property);
    if (extra) propertyNames(*extra);
    for (const auto& method : *Methods())
        if (method) names.push_back({method->Name(), "method " + method->Name()});
    for (std::size_t j = 1; j < names.size(); ++j)
        for (std::size_t i = 0; i < j; ++i)
            if (!names[j].name.empty() && vb::textEquals(names[i].name, names[j].name))
                return names[j].name + " is " + names[i].what + " and " + names[j].what + ".";
    return {};
}

std::shared_ptr<colProperties> clsClass::Properties() {
    if (!m_properties) m_properties = std::make_shared<colProperties>();
    return m_properties;
}

bool clsClass::Create(const std::shared_ptr<vbide::VBProject>& project) {
    bool written = false;
    vb::trapReport("clsClass.Create", basErrHandler::reporter(), [&] {
        if (!project) throw vb::Error(91);
        // Code can be added only while nothing runs.
        if (project->Mode() != vbide::vbext_vm_Design) return;
        // A collection-class template that cannot go into code is said
        // before either module is added.
        if (const std::string why = CollectionClassRefusal(); !why.empty()) {
            vb::MsgBox(why + vb::vbCrLf + "Mend the template, or leave the collection class out.",
                       vb::vbExclamation | vb::vbOKOnly);
            return;
        }

        auto component = project->VBComponents()->Add(vbide::vbext_ct_ClassModule);
        // The builder checked the name as the editor does; should the editor
        // refuse it all the same, the empty module goes again and the
        // editor's error is reported.
        try {
            component->Properties()->Item("Name")->Value(vb::Variant(m_name));
        } catch (const vb::Error&) {
            project->VBComponents()->Remove(component);
            throw;
        }

        // The caret is placed afterwards on the active code pane, not in this
        // new module: its markers are taken out here, or they would stay.
        const std::string code = replaceNoCase(GenerateCode(), "<cursor>", "");
        // What the methods call comes in with the class, not before.
        if (!basGlobal::ErrorHandleModuleEnsureFor(code)) {
            project->VBComponents()->Remove(component);
            return;
        }
        if (!code.empty()) component->CodeModule()->AddFromString(code);

        written = true;
        // A header template that cannot go into code left the class (and its
        // collection class) without a header: said, not dropped quietly.
        basGlobal::HeaderTemplateDroppedSay(basGlobal::kItemKindModule, m_name);
        if (m_makeCollectionClass) CollectionClassModuleAdd(project);

        long startLine = 1;
        basGlobal::SetCursor(startLine, false);
    });
    return written;
}

std::string clsClass::GenerateCode() {
    std::string text;
    const bool done = vb::trapReport("clsClass.GenerateCode", basErrHandler::reporter(), [&] {
        text = basGlobal::HeaderTemplateGet(basGlobal::kItemKindModule, m_name, headerDescription(m_description));

        if (m_moduleNameConstant) {
            const std::string constName = vb::CStr(basGlobal::globals().gSettings[44]);
            text += "Private Const " + constName + " As String = \"" + m_name + "\"\r\n";
        }

        for (const auto& property : *Properties()) text += basGlobal::PropMemberDeclaration(*property) + "\r\n";
        for (const auto& property : *Properties()) {
            property->ModuleName(m_name);
            text += property->PropertyProceduresCodeCreate(property->GetPart(), property->SetPart());
        }
        for (const auto& method : *Methods()) {
            method->ModuleName(m_name);
            text += method->GenerateCode() + "\r\n";
        }
    });
    return done ? text : std::string();
}

std::string clsClass::CollectionClassRefusal() const {
    if (!m_makeCollectionClass) return {};
    std::string what, why;
    vb::trapSilent([&] { collectionClassText(what, why); });
    return why.empty() ? std::string() : basGlobal::TextUnusableMessage(what, why);
}

std::string clsClass::collectionClassText(std::string& what, std::string& why) const {
    return basGlobal::CollectionClassText(m_collectionClassName, m_name,
                                          headerDescription("Collection Class for " + m_name), what, why);
}

bool clsClass::CollectionClassModuleAdd(const std::shared_ptr<vbide::VBProject>& project) {
    bool added = false;
    vb::trapReport("clsClass.CollectionClassModuleAdd", basErrHandler::reporter(), [&] {
        // Refused templates were said before anything was written; none
        // (or an empty one) gives no collection class.
        std::string what, why;
        std::string text = collectionClassText(what, why);
        if (text.empty()) return;

        // The caret goes to the class, not into this module: a marker of the
        // user's template would stay in the code.
        text = replaceNoCase(text, "<cursor>", "");

        // Into the project the class went into, whichever project is active;
        // the file in between is a fresh one of our own, deleted afterwards.
        if (!project) throw vb::Error(91);
        auto component = basGlobal::moduleTextImport(*project->VBComponents(), text);
        component->Name(m_collectionClassName);
        added = true;
    });
    return added;
}

}  // namespace quorvix
