#include "platform/com/AddinRegistration.h"

#include "platform/core/Machine.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/win/Registry.h"

namespace com {

namespace {

struct AddinFailures {
    std::vector<AddinFailure> list;
};

// The add-in's own key; a ProgID with a backslash would name some other key.
std::string addinKey(const std::string& baseKey, const std::string& progId) {
    if (progId.empty() || progId.find('\\') != std::string::npos) throw vb::Error(5, "Invalid ProgID '" + progId + "'");
    return baseKey + "\\Addins\\" + progId;
}

void writeAddin(const std::string& key, const std::string& friendlyName, const std::string& description,
                long loadBehavior) {
    auto& reg = win::registry();
    reg.setValue(key, "FriendlyName", win::RegValue::sz(friendlyName));
    reg.setValue(key, "Description", win::RegValue::sz(description));
    reg.setValue(key, "LoadBehavior", win::RegValue::dword(static_cast<win::DWORD>(loadBehavior)));
}

std::string textValue(const std::string& key, const std::string& name) {
    auto v = win::registry().getValue(key, name);
    if (!v || (v->type != win::REG_SZ && v->type != win::REG_EXPAND_SZ)) return "";
    return v->text;
}

std::vector<RegisteredAddin> readAddins(const std::string& baseKey) {
    auto& reg = win::registry();
    const std::string addins = baseKey + "\\Addins";
    std::vector<RegisteredAddin> out;
    if (!reg.keyExists(addins)) return out;
    for (const auto& name : reg.subKeys(addins)) {
        const std::string key = addins + "\\" + name;
        RegisteredAddin a;
        a.ProgId = name;
        a.FriendlyName = textValue(key, "FriendlyName");
        a.Description = textValue(key, "Description");
        auto lb = reg.getValue(key, "LoadBehavior");
        if (lb && lb->type == win::REG_DWORD) a.LoadBehavior = static_cast<long>(static_cast<int32_t>(lb->number));
        out.push_back(std::move(a));
    }
    return out;
}

}  // namespace

std::string editorAddinsBaseKey() {
    return "HKEY_CURRENT_USER\\Software\\Microsoft\\VBA\\VBE\\6.0";
}

std::string officeAddinsBaseKey(const std::string& host) {
    for (const char* known : {"Access", "Word", "Excel"})
        if (vb::textEquals(host, known)) return std::string("HKEY_CURRENT_USER\\Software\\Microsoft\\Office\\") + known;
    throw vb::Error(5, "Unknown Office host '" + host + "'");
}

void registerEditorAddin(const std::string& progId, const std::string& friendlyName, const std::string& description,
                         long loadBehavior) {
    writeAddin(addinKey(editorAddinsBaseKey(), progId), friendlyName, description, loadBehavior);
}

void registerOfficeAddin(const std::string& host, const std::string& progId, const std::string& friendlyName,
                         const std::string& description, long loadBehavior) {
    writeAddin(addinKey(officeAddinsBaseKey(host), progId), friendlyName, description, loadBehavior);
}

void unregisterEditorAddin(const std::string& progId) {
    win::registry().deleteKey(addinKey(editorAddinsBaseKey(), progId));
}

void unregisterOfficeAddin(const std::string& host, const std::string& progId) {
    win::registry().deleteKey(addinKey(officeAddinsBaseKey(host), progId));
}

std::vector<RegisteredAddin> editorAddins() {
    return readAddins(editorAddinsBaseKey());
}

std::vector<RegisteredAddin> officeAddins(const std::string& host) {
    return readAddins(officeAddinsBaseKey(host));
}

std::vector<AddinFailure>& addinFailures() {
    return platform::Machine::current().state<AddinFailures>().list;
}

}  // namespace com
