#include "src/connect/OfficeAddin.h"

#include "platform/com/Com.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Like.h"
#include "src/base/basErrHandler.h"

namespace quorvix {

void OfficeAddin::OnConnection(std::shared_ptr<vb::Object> Application, com::ext_ConnectMode,
                               std::shared_ptr<vb::Object>, std::vector<vb::Variant>&) {
    vb::trapReport(m_className + ".AddinInstance_OnConnection", basErrHandler::reporter(), [&] {
        // A pattern without wild cards: the type name must be exactly this.
        if (vb::Like(com::TypeName(Application), "Application")) basGlobal::globals().*m_global = Application;
    });
}

void OfficeAddin::OnDisconnection(com::ext_DisconnectMode, std::vector<vb::Variant>&) {
    (basGlobal::globals().*m_global).reset();
}

}  // namespace quorvix
