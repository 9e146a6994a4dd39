// Quorvix's in-process server entry points: the editor's add-in object
// Connect, the Office hosts' AccessConnect, WordConnect and ExcelConnect, and
// the documents of the two tool windows, which the editor makes by ProgID.
// DllRegisterServer also writes where each host finds its add-in.

#include "platform/com/AddinRegistration.h"
#include "platform/com/Com.h"
#include "src/connect/Connect.h"
#include "src/connect/OfficeAddin.h"
#include "src/windows/docCodeExplorer.h"
#include "src/windows/docDirectAccess.h"

namespace {

constexpr const char* kDescription = "Builds VBA declarations, statements and procedures in the code window";
constexpr const char* kOfficeDescription = "Add-In Project Template";

struct OfficeHost {
    const char* host;
    const char* progId;
    const char* friendlyName;
};
constexpr OfficeHost kOfficeHosts[] = {
    {"Access", "Quorvix.AccessConnect", "Quorvix2Access"},
    {"Word", "Quorvix.WordConnect", "Quorvix2Word"},
    {"Excel", "Quorvix.ExcelConnect", "Quorvix2Excel"},
};

template <class T>
com::Creator make() {
    return [] { return std::make_shared<T>(); };
}

com::Server server(
    {
        {"Quorvix.Connect", "{5A1C2E40-7B3D-4C8E-9F21-3D6A0B7C1E01}", make<quorvix::Connect>()},
        {"Quorvix.AccessConnect", "{5A1C2E40-7B3D-4C8E-9F21-3D6A0B7C1E02}", make<quorvix::AccessConnect>()},
        {"Quorvix.WordConnect", "{5A1C2E40-7B3D-4C8E-9F21-3D6A0B7C1E03}", make<quorvix::WordConnect>()},
        {"Quorvix.ExcelConnect", "{5A1C2E40-7B3D-4C8E-9F21-3D6A0B7C1E04}", make<quorvix::ExcelConnect>()},
        {"Quorvix.docCodeExplorer", "{5A1C2E40-7B3D-4C8E-9F21-3D6A0B7C1E05}", make<quorvix::docCodeExplorer>()},
        {"Quorvix.docDirectAccess", "{5A1C2E40-7B3D-4C8E-9F21-3D6A0B7C1E06}", make<quorvix::docDirectAccess>()},
    },
    {
        .app = com::LibraryApp{"Quorvix", 1, 0, 0, "Quorvix", "", "Quorvix add-in"},
        .onRegister =
            [](const std::string&) {
                com::registerEditorAddin("Quorvix.Connect", "Quorvix", kDescription, 1);
                for (auto& h : kOfficeHosts)
                    com::registerOfficeAddin(h.host, h.progId, h.friendlyName, kOfficeDescription, 3);
            },
        .onUnregister =
            [] {
                com::unregisterEditorAddin("Quorvix.Connect");
                for (auto& h : kOfficeHosts) com::unregisterOfficeAddin(h.host, h.progId);
            },
    });

}  // namespace

extern "C" long DllGetClassObject(const char* clsid, const char* iid, void** factory) {
    return server.GetClassObject(clsid, iid, factory);
}
extern "C" long DllRegisterServer() {
    return server.RegisterServer();
}
extern "C" long DllUnregisterServer() {
    return server.UnregisterServer();
}
extern "C" long DllCanUnloadNow() {
    return server.CanUnloadNow();
}
