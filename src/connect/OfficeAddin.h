#pragma once
// The Office-side add-in objects AccessConnect, WordConnect and ExcelConnect.
// Each one only hands its host's Application object to the rest of the add-in
// (HostAccessApp, HostWordApp, HostExcelApp) while it is connected. Which host
// loads which object is decided by the registration under each host's key.

#include <string>

#include "platform/com/Extensibility.h"
#include "platform/vb/Object.h"
#include "src/base/basGlobal.h"

namespace quorvix {

class OfficeAddin : public vb::Object, public com::IDTExtensibility2 {
public:
    using HostGlobal = vb::Ref<vb::Object> basGlobal::Globals::*;
    OfficeAddin(std::string className, HostGlobal global) : m_className(std::move(className)), m_global(global) {}

    std::string TypeName() const override { return m_className; }

    // Keeps Application when its TypeName is exactly "Application".
    void OnConnection(std::shared_ptr<vb::Object> Application, com::ext_ConnectMode ConnectMode,
                      std::shared_ptr<vb::Object> AddInInst, std::vector<vb::Variant>& custom) override;
    void OnDisconnection(com::ext_DisconnectMode RemoveMode, std::vector<vb::Variant>& custom) override;
    void OnAddInsUpdate(std::vector<vb::Variant>&) override {}
    void OnStartupComplete(std::vector<vb::Variant>&) override {}
    void OnBeginShutdown(std::vector<vb::Variant>&) override {}

private:
    std::string m_className;
    HostGlobal m_global;
};

class AccessConnect : public OfficeAddin {
public:
    AccessConnect() : OfficeAddin("AccessConnect", &basGlobal::Globals::HostAccessApp) {}
};

class WordConnect : public OfficeAddin {
public:
    WordConnect() : OfficeAddin("WordConnect", &basGlobal::Globals::HostWordApp) {}
};

class ExcelConnect : public OfficeAddin {
public:
    ExcelConnect() : OfficeAddin("ExcelConnect", &basGlobal::Globals::HostExcelApp) {}
};

}  // namespace quorvix
