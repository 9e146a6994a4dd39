/*
 * Keeps the lists of registered add-ins for the editor and the Office hosts, and runs the add-ins
 * through connection, host events and disconnection. An Addins list fills itself from the
 * registrations on first use; an Addin creates its COM object when connected and holds it until
 * released. Start-up and shutdown go over the list twice, so one stage is finished for the whole
 * list before the next begins. Errors in those rounds are recorded in addinFailures, while a
 * change of Connect passes them to its caller. Office lists live in the state of the current
 * Machine, keyed by host name.
 */
#include "platform/vbide/Addins.h"

#include <algorithm>
#include <map>

#include "platform/com/Com.h"
#include "platform/core/Machine.h"
#include "platform/core/ScopeGuard.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/vbide/VBE.h"

namespace vbide {

namespace {

std::vector<com::RegisteredAddin> registered(const std::string& host) {
    return host == "VBE" ? com::editorAddins() : com::officeAddins(host);
}

// An add-in failed while its host went on with the others.
void note(const std::string& host, const std::string& progId, const std::string& stage, long number,
          const std::string& description) {
    com::addinFailures().push_back({host, progId, stage, number, description});
}

// Runs one handler and turns its exception into a record, so that the loops over add-ins go on to
// the next one. An exception that is neither of the two kinds still reaches the caller.
template <class Fn>
void noting(const std::string& host, const std::string& progId, const std::string& stage, Fn&& fn) {
    try {
        fn();
    } catch (const vb::Error& e) {
        note(host, progId, stage, e.Number(), e.Description());
    } catch (const std::exception& e) {
        // Not a VB error: VB would show it as an Automation error.
        note(host, progId, stage, com::E_FAIL, e.what());
    }
}

// Null both for an add-in that is not connected and for an object without the interface, so
// callers need a single test.
std::shared_ptr<com::IDTExtensibility2> extensibility(const std::shared_ptr<vb::Object>& obj) {
    return std::dynamic_pointer_cast<com::IDTExtensibility2>(obj);
}

// The canonical host name ("Access" for "access"); raises 5 for an unknown host.
std::string officeHostName(const std::string& host) {
    std::string key = com::officeAddinsBaseKey(host);
    return key.substr(key.rfind('\\') + 1);
}

// The Office hosts' add-in lists while the hosts run.
struct OfficeHosts {
    std::map<std::string, std::shared_ptr<Addins>> byHost;
    OfficeHosts() = default;
    OfficeHosts(const OfficeHosts&) = delete;
    OfficeHosts& operator=(const OfficeHosts&) = delete;
    // Lists still held at this point are only released: their add-ins get no OnDisconnection.
    // disconnectOfficeAddins is the path that raises the shutdown events.
    ~OfficeHosts() {
        for (auto& [host, addins] : byHost) addins->releaseAll();
    }
};

void startUp(Addins& addins, long loadBit) {
    const std::string& host = addins.host();
    // A copy, because a handler may call Update, which replaces the list and would invalidate its
    // iterators. The shared pointers also keep each Addin alive through the loops.
    std::vector<std::shared_ptr<Addin>> items(addins.begin(), addins.end());
    for (auto& a : items) {
        if ((a->LoadBehavior() & loadBit) == 0 || a->Connect()) continue;
        noting(host, a->ProgId(), "OnConnection", [&] { a->connectWith(com::ext_cm_Startup); });
    }
    // Runs only after every start-up connection has been tried, so a handler finds the others
    // already connected. It reaches whatever is connected by now, not just the add-ins started
    // above.
    for (auto& a : items) {
        auto ext = extensibility(a->instance());
        if (!ext) continue;
        noting(host, a->ProgId(), "OnStartupComplete", [&] {
            std::vector<vb::Variant> custom;
            ext->OnStartupComplete(custom);
        });
    }
}

void shutDown(Addins& addins) {
    const std::string& host = addins.host();
    std::vector<std::shared_ptr<Addin>> items(addins.begin(), addins.end());
    for (auto& a : items) {
        auto ext = extensibility(a->instance());
        if (!ext) continue;
        noting(host, a->ProgId(), "OnBeginShutdown", [&] {
            std::vector<vb::Variant> custom;
            ext->OnBeginShutdown(custom);
        });
    }
    for (auto& a : items) {
        if (!a->Connect()) continue;
        noting(host, a->ProgId(), "OnDisconnection", [&] { a->disconnectWith(com::ext_dm_HostShutdown); });
    }
}

}  // namespace

// ---- Addin ------------------------------------------------------------------------------

Addin::Addin(std::weak_ptr<Addins> collection, std::string host, com::RegisteredAddin registration)
    : m_collection(std::move(collection)),
      m_host(std::move(host)),
      m_registration(std::move(registration)),
      m_description(m_registration.Description) {}

std::string Addin::TypeName() const {
    return m_host == "VBE" ? "AddIn" : "COMAddIn";
}

std::string Addin::Guid() const {
    return com::clsidFromProgId(ProgId());
}

// Null once the collection is gone, and for Office add-ins too when Parent finds no VBE behind
// their application.
std::shared_ptr<vbide::VBE> Addin::VBE() const {
    auto c = m_collection.lock();
    return c ? c->Parent() : nullptr;
}

void Addin::Connect(bool v) {
    if (v == Connect()) return;
    auto collection = m_collection.lock();
    if (v) {
        connectWith(com::ext_cm_AfterStartup);
        if (collection) collection->raiseAddInsUpdate();
        return;
    }
    // Disconnecting takes effect even when the handler fails, so the error is held back until the
    // other add-ins have had their update.
    std::exception_ptr failure;
    try {
        disconnectWith(com::ext_dm_UserClosed);
    } catch (...) {
        failure = std::current_exception();
    }
    if (collection) collection->raiseAddInsUpdate();
    if (failure) std::rethrow_exception(failure);
}

void Addin::connectWith(com::ext_ConnectMode mode) {
    if (m_instance) return;
    auto collection = m_collection.lock();
    auto application = collection ? collection->application() : nullptr;
    auto obj = com::CreateObject(ProgId());
    auto ext = extensibility(obj);
    if (!ext) throw vb::Error(430);
    // Connected from here on: the add-in sees Connect = True in its handler.
    m_instance = obj;
    auto self = std::static_pointer_cast<Addin>(shared_from_this());
    std::vector<vb::Variant> custom;
    // An add-in whose OnConnection fails is not connected.
    platform::FailureGuard notConnected([&] {
        m_instance.reset();
        m_object.reset();
    });
    ext->OnConnection(application, mode, self, custom);
}

void Addin::disconnectWith(com::ext_DisconnectMode mode) {
    if (!m_instance) return;
    auto ext = extensibility(m_instance);
    std::exception_ptr failure;
    try {
        std::vector<vb::Variant> custom;
        if (ext) ext->OnDisconnection(mode, custom);
    } catch (...) {
        failure = std::current_exception();
    }
    // Done whether or not the handler failed. ext still holds the object here, so it lives on
    // until this method ends.
    release();
    if (failure) std::rethrow_exception(failure);
}

// Drops the object without telling the add-in; disconnectWith sends OnDisconnection before calling
// this. A second call removes no windows, as instance is then null.
void Addin::release() {
    // Moved out first: the add-in's destructor may run code that looks at us.
    auto instance = std::move(m_instance);
    auto object = std::move(m_object);
    // The editor takes the add-in's tool windows with it.
    if (instance && m_host == "VBE")
        if (auto vbe = VBE()) vbe->Windows()->removeAddinWindows(this);
}

// ---- Addins -----------------------------------------------------------------------------

Addins::Addins(std::weak_ptr<vb::Object> application, std::string host)
    : m_application(std::move(application)), m_host(host == "VBE" ? host : officeHostName(host)) {}

std::string Addins::TypeName() const {
    return m_host == "VBE" ? "Addins" : "COMAddIns";
}

// Waits for first use because shared_from_this needs an owning shared_ptr, which does not exist
// yet in the constructor. Later changes to the registrations show only after Update.
void Addins::load() {
    if (m_loaded) return;
    m_loaded = true;
    auto self = std::static_pointer_cast<Addins>(shared_from_this());
    for (auto& r : registered(m_host)) m_items.push_back(std::make_shared<Addin>(self, m_host, std::move(r)));
}

long Addins::Count() {
    load();
    return static_cast<long>(m_items.size());
}

std::shared_ptr<Addin> Addins::Item(long index) {
    load();
    if (index < 1 || index > static_cast<long>(m_items.size())) throw vb::Error(9);
    return m_items[static_cast<size_t>(index - 1)];
}

std::shared_ptr<Addin> Addins::Item(const std::string& progId) {
    load();
    for (auto& a : m_items)
        if (vb::textEquals(a->ProgId(), progId)) return a;
    throw vb::Error(9);
}

// Add-ins that stay listed keep their Addin object, so references and connections survive. If A, B
// and C are listed, only B is connected, and A and D are now registered, the result is A, B, D: C
// is dropped and D is new.
void Addins::Update() {
    load();
    auto now = registered(m_host);
    std::vector<std::shared_ptr<Addin>> kept;
    for (auto& a : m_items) {
        auto it = std::find_if(now.begin(), now.end(), [&](auto& r) { return vb::textEquals(r.ProgId, a->ProgId()); });
        if (it != now.end()) {
            a->m_registration = *it;
            a->m_description = it->Description;
            // Matched entries leave now, so what remains after the loop is new. The erase
            // invalidates the iterator and therefore comes after both copies from it.
            now.erase(it);
            kept.push_back(a);
        } else if (a->Connect()) {
            kept.push_back(a);  // a connected add-in stays listed until it is disconnected
        }
    }
    auto self = std::static_pointer_cast<Addins>(shared_from_this());
    for (auto& r : now) kept.push_back(std::make_shared<Addin>(self, m_host, std::move(r)));
    m_items = std::move(kept);
    raiseAddInsUpdate();
}

std::shared_ptr<vbide::VBE> Addins::Parent() const {
    return std::dynamic_pointer_cast<vbide::VBE>(m_application.lock());
}

std::vector<std::shared_ptr<Addin>>::iterator Addins::begin() {
    load();
    return m_items.begin();
}

std::vector<std::shared_ptr<Addin>>::iterator Addins::end() {
    load();
    return m_items.end();
}

void Addins::raiseAddInsUpdate() {
    // A snapshot: a handler may connect or disconnect add-ins.
    std::vector<std::shared_ptr<Addin>> items = m_items;
    for (auto& a : items) {
        auto ext = extensibility(a->instance());
        if (!ext) continue;
        noting(m_host, a->ProgId(), "OnAddInsUpdate", [&] {
            std::vector<vb::Variant> custom;
            ext->OnAddInsUpdate(custom);
        });
    }
}

void Addins::releaseAll() {
    std::vector<std::shared_ptr<Addin>> items = m_items;
    for (auto& a : items) a->release();
}

// ---- hosts ------------------------------------------------------------------------------

void connectStartupAddins(vbide::VBE& vbe) {
    startUp(*vbe.Addins(), com::kEditorLoadAtStartup);
}

void disconnectAll(vbide::VBE& vbe) {
    shutDown(*vbe.Addins());
}

std::shared_ptr<Addins> connectOfficeAddins(const std::string& host, std::shared_ptr<vb::Object> application) {
    std::string name = officeHostName(host);
    disconnectOfficeAddins(name);
    auto addins = std::make_shared<Addins>(application, name);
    // Stored before start-up, so officeAddinsOf already finds the list when a handler runs.
    platform::Machine::current().state<OfficeHosts>().byHost[name] = addins;
    startUp(*addins, com::kOfficeLoadAtStartup);
    return addins;
}

void disconnectOfficeAddins(const std::string& host) {
    std::string name = officeHostName(host);
    auto& hosts = platform::Machine::current().state<OfficeHosts>().byHost;
    auto it = hosts.find(name);
    if (it == hosts.end()) return;
    auto addins = it->second;
    // The local pointer keeps the list alive after the erase. Erasing first means that a handler
    // calling back here, or into officeAddinsOf, finds no entry, so the same shutdown is not
    // started twice.
    hosts.erase(it);
    shutDown(*addins);
}

std::shared_ptr<Addins> officeAddinsOf(const std::string& host) {
    std::string name = officeHostName(host);
    auto& machine = platform::Machine::current();
    // Asked first, so that a lookup on a machine where no Office host ran returns null without
    // touching the state.
    if (!machine.hasState<OfficeHosts>()) return nullptr;
    auto& hosts = machine.state<OfficeHosts>().byHost;
    auto it = hosts.find(name);
    return it == hosts.end() ? nullptr : it->second;
}

}  // namespace vbide
