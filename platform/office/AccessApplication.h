#pragma once
// The Access Application's own objects besides CurrentProject: DoCmd, Screen
// and References. DoCmd and Screen act on the Application they came from and
// are valid while it lives, as in Access, where they are parts of it.

#include <memory>
#include <string>
#include <vector>

#include "platform/office/AccessForms.h"
#include "platform/vb/Object.h"

namespace office {

class Application;

// AcFormView / AcView, AcWindowMode and AcCloseSave members.
namespace ac {
inline constexpr int acNormal = 0, acDesign = 1, acViewPreview = 2;
inline constexpr int acWindowNormal = 0, acHidden = 1;
inline constexpr int acSavePrompt = 0, acSaveYes = 1, acSaveNo = 2;
inline constexpr int acSysCmdAccessVer = 7;
}  // namespace ac

class DoCmd : public vb::Object {
public:
    explicit DoCmd(Application& access) : m_access(access) { bindMembers(); }
    std::string TypeName() const override { return "DoCmd"; }
    // view: acNormal or acDesign; windowMode acHidden opens it hidden. An open
    // form changes to the view. 2102 for a form the database lacks.
    void OpenForm(const std::string& name, int view = ac::acNormal, int windowMode = ac::acWindowNormal);
    // 2103 for a report the database lacks.
    void OpenReport(const std::string& name, int view = ac::acViewPreview, int windowMode = ac::acWindowNormal);
    // objectType 2 form, 3 report; name "" closes the active one. save:
    // acSaveYes writes the design into the database; acSaveNo keeps what is
    // stored; acSavePrompt asks the user whether to save a changed design
    // (Yes, No, or Cancel: 2501, and it stays open). A form made by
    // CreateForm and never saved goes with it. Closing what is not open does
    // nothing.
    void Close(int objectType = 2, const std::string& name = "", int save = ac::acSavePrompt);
    // 7874 for a missing object; 3012 when the new name is taken.
    void Rename(const std::string& newName, int objectType, const std::string& oldName);
    void DeleteObject(int objectType, const std::string& name);

private:
    void bindMembers();  // the late-bound members (AccessMembers.cpp)
    Application& m_access;
};

class Screen : public vb::Object {
public:
    explicit Screen(Application& access) : m_access(access) { bindMembers(); }
    std::string TypeName() const override { return "Screen"; }
    // The form opened last that is still open and visible; 2475 when there is none.
    std::shared_ptr<AccessDocument> ActiveForm() const;

private:
    void bindMembers();  // the late-bound members (AccessMembers.cpp)
    Application& m_access;
};

class AccessReference : public vb::Object {
public:
    AccessReference(std::string name, std::string fullPath) : m_name(std::move(name)), m_fullPath(std::move(fullPath)) {
        bindMembers();
    }
    std::string TypeName() const override { return "Reference"; }
    const std::string& Name() const { return m_name; }
    const std::string& FullPath() const { return m_fullPath; }

private:
    void bindMembers();  // the late-bound members (AccessMembers.cpp)
    std::string m_name, m_fullPath;
};

// Application.References: 1-based, 9 outside the list.
class AccessReferences : public vb::Object {
public:
    AccessReferences();
    std::string TypeName() const override { return "References"; }
    long Count() const { return static_cast<long>(m_items.size()); }
    std::shared_ptr<AccessReference> Item(long index) const;
    std::shared_ptr<AccessReference> Item(const std::string& name) const;

private:
    void bindMembers();  // the late-bound members (AccessMembers.cpp)
    std::vector<std::shared_ptr<AccessReference>> m_items;
};

}  // namespace office
