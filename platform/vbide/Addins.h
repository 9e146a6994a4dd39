#pragma once
// The editor's add-ins (VBE.Addins) and the hosts' start-up and shut-down of
// them. The list is read from the registry (platform/com/AddinRegistration.h):
// one Addin per sub-key of the host's Addins key. Connecting an add-in creates
// its object by ProgID and raises OnConnection on it; the editor passes itself
// as Application and the Addin as AddInInst.
//
// The same classes serve an Office host's add-ins (its COMAddIns), with the
// host's Application object in place of the editor.

#include <memory>
#include <string>
#include <vector>

#include "platform/com/AddinRegistration.h"
#include "platform/com/Extensibility.h"
#include "platform/vb/Nothing.h"
#include "platform/vb/Object.h"

namespace vbide {

class VBE;
class Addins;

class Addin : public vb::Object {
public:
    // Made by Addins. host: "VBE", "Access", "Word" or "Excel".
    Addin(std::weak_ptr<Addins> collection, std::string host, com::RegisteredAddin registration);

    // "AddIn" in the editor, "COMAddIn" in an Office host.
    std::string TypeName() const override;

    std::string ProgId() const { return m_registration.ProgId; }
    // The add-in class's CLSID from the class table ("" for a class made in-process).
    std::string Guid() const;
    std::string Description() const { return m_description; }
    void Description(const std::string& v) { m_description = v; }
    bool Connect() const { return m_instance != nullptr; }
    // True creates the add-in object by ProgID and raises OnConnection with
    // ext_cm_AfterStartup, then OnAddInsUpdate on every connected add-in. False
    // raises OnDisconnection with ext_dm_UserClosed, releases the object, then
    // raises OnAddInsUpdate on the add-ins still connected. Setting the value
    // it already has does nothing. An error of CreateObject or of the add-in's
    // handler reaches the caller; the add-in is then not connected.
    void Connect(bool v);
    // What the add-in exposes to others (it sets this itself; Nothing at first
    // and again after disconnection).
    vb::Ref<vb::Object> Object() const { return m_object; }
    void Object(std::shared_ptr<vb::Object> v) { m_object = std::move(v); }
    std::shared_ptr<vbide::Addins> Collection() const { return m_collection.lock(); }
    // The editor (nullptr for an Office host's add-in).
    std::shared_ptr<vbide::VBE> VBE() const;

    // Ours.
    std::string FriendlyName() const { return m_registration.FriendlyName; }
    long LoadBehavior() const { return m_registration.LoadBehavior; }
    // The connected add-in object (nullptr while not connected).
    std::shared_ptr<vb::Object> instance() const { return m_instance; }
    // Creates and connects with the given mode; no OnAddInsUpdate.
    void connectWith(com::ext_ConnectMode mode);
    // Disconnects with the given mode; no OnAddInsUpdate. The object is
    // released even when OnDisconnection fails; that error is rethrown.
    void disconnectWith(com::ext_DisconnectMode mode);
    // Drops the object without raising anything (a host torn down by force).
    void release();

private:
    friend class Addins;
    std::weak_ptr<Addins> m_collection;
    std::string m_host;
    com::RegisteredAddin m_registration;
    std::string m_description;
    std::shared_ptr<vb::Object> m_instance;
    std::shared_ptr<vb::Object> m_object;
};

class Addins : public vb::Object {
public:
    // application: the host's object handed to OnConnection (the editor, an
    // Office Application); host: "VBE" for the editor, else the Office host's
    // name. The registry is read at first use.
    explicit Addins(std::weak_ptr<vb::Object> application, std::string host = "VBE");

    // "Addins" in the editor, "COMAddIns" in an Office host.
    std::string TypeName() const override;

    long Count();
    // 1-based; a bad index raises 9.
    std::shared_ptr<Addin> Item(long index);
    // By ProgID without regard to case; an unknown one raises 9.
    std::shared_ptr<Addin> Item(const std::string& progId);
    // Re-reads the registry: newly registered add-ins are appended, add-ins no
    // longer registered are dropped unless connected, the others take the
    // registry's current values. Then raises OnAddInsUpdate on every connected
    // add-in (a failing one is noted in com::addinFailures()).
    void Update();
    std::shared_ptr<vbide::VBE> Parent() const;
    std::shared_ptr<vbide::VBE> VBE() const { return Parent(); }

    // Ours.
    const std::string& host() const { return m_host; }
    std::shared_ptr<vb::Object> application() const { return m_application.lock(); }
    std::vector<std::shared_ptr<Addin>>::iterator begin();
    std::vector<std::shared_ptr<Addin>>::iterator end();
    // Raises OnAddInsUpdate on each connected add-in, noting failures.
    void raiseAddInsUpdate();
    // Drops every add-in object without raising anything: for tearing down a
    // host whose add-ins were not disconnected (breaks the reference cycle an
    // add-in keeping its host makes).
    void releaseAll();

private:
    void load();
    std::weak_ptr<vb::Object> m_application;
    std::string m_host;
    bool m_loaded = false;
    std::vector<std::shared_ptr<Addin>> m_items;
};

// The editor's start-up: connects (ext_cm_Startup) every registered editor
// add-in whose LoadBehavior has bit 1 set, in registry order, then raises
// OnStartupComplete on each connected add-in. An add-in that fails is noted
// in com::addinFailures() and the others go on.
void connectStartupAddins(vbide::VBE& vbe);
// The editor's exit: OnBeginShutdown on each connected add-in, then
// OnDisconnection with ext_dm_HostShutdown, releasing each object. Failures
// are noted and the others go on.
void disconnectAll(vbide::VBE& vbe);

// The same for an Office host ("Access", "Word", "Excel"): its add-ins with
// LoadBehavior bit 2 (3 as installed) are connected with ext_cm_Startup and
// handed application. The host's collection is kept on the Machine until
// disconnectOfficeAddins; connecting a host again first disconnects it.
std::shared_ptr<Addins> connectOfficeAddins(const std::string& host, std::shared_ptr<vb::Object> application);
void disconnectOfficeAddins(const std::string& host);
// The running host's collection (nullptr when not connected).
std::shared_ptr<Addins> officeAddinsOf(const std::string& host);

}  // namespace vbide
