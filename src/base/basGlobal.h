#pragma once
// basGlobal: the add-in's module-level globals and its general services.
//
// A VB module's globals live as long as the library; here they live in the
// current Machine (one Windows session), so that every test starts from a
// library just loaded: basGlobal::globals().gVBE is the module's gVBE.
//
// The module's procedures are split over files by subsystem (DESIGN: one VB
// module over several .cpp files); each group declares its procedures in the
// header beside its sources, all in namespace quorvix::basGlobal.

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/vb/Nothing.h"
#include "platform/vb/Variant.h"

namespace vb {
class Object;
}
namespace vbide {
class VBE;
class Window;
}  // namespace vbide

namespace ui {
class Form;
}
namespace office {
class CommandBar;
class CommandBarControl;
}  // namespace office

namespace quorvix {
class frmTimer;
}

namespace quorvix::basGlobal {

// gSettings has slots 0 to 57; 15, 16, 17 and 50 hold no setting.
constexpr int kSettingSlots = 58;

struct Globals {
    // Object variables are vb::Ref: a member called through one that holds
    // Nothing raises 91, as in VBA.
    // Written at connection.
    vb::Ref<vbide::VBE> gVBE;
    vb::Ref<vb::Object> gConnect;
    bool gTestMode = false;  // set once "testing.txt" is found; never set back
    int gFormShowStyle = 1;  // 0 modeless (test mode), 1 modal
    vb::Ref<frmTimer> gTimerForm;
    std::string gCurrentProject;
    long gImmediateHwnd = 0;
    vb::Ref<vbide::Window> gSearchWindow;
    vb::Ref<vb::Object> gSearchDoc;
    vb::Ref<vbide::Window> gExplorerWindow;
    vb::Ref<vb::Object> gExplorerDoc;
    // Written by the timer form.
    std::string gHostName;
    // Written by the Office-side connection objects.
    vb::Ref<vb::Object> HostAccessApp;
    vb::Ref<vb::Object> HostWordApp;
    vb::Ref<vb::Object> HostExcelApp;
    // The settings (modIniVarsQuorvan): Booleans, -1/0, texts, setting 46 a number.
    std::array<vb::Variant, kSettingSlots> gSettings{};
    // The last dispatcher command, "Dim.String"; read by the error titles.
    std::string gCurrentCommand;
    // The Immediate-window log (basErrHandler): text not yet pasted, and the
    // flag that is up while the log writer has moved the focus.
    std::string gImmediateLog;
    bool gImmediateBusy = false;
    // The Fragment Builder's folder node and list item selected when it last
    // closed; it opens on them again while the add-in stays loaded.
    std::string gFragmentFolderKey;
    std::string gFragmentItemKey;

    // Ours: calls up. The services here sit below the connection and its
    // timer form, and reach them only through these, set from above (the
    // timer form when it is made, the connection when it connects); empty
    // until then.
    // The error reporter: start Timer3's once-a-second retry of the
    // Immediate-window log, unless it is running.
    std::function<void()> logRetryStart;
    // A tool window about to rebuild: stop the polling timer; the call
    // returned starts it again (nothing when it was not running).
    std::function<std::function<void()>()> pollingHold;
    // ProjectInitialize in test mode: the connection's test bar among Access's bars.
    std::function<void()> testBarCreate;
    // A first start (modIniVarsQuorvan.InitializeGlobalVars): show the
    // Settings dialog modally with its first-use flag set; set by the
    // connection (the dialog reads the editor services above the settings).
    std::function<void()> settingsDialogShow;
    // The dialogs of the layers above the commands (the builders, the
    // object-name picker, the control builder), made by their class name
    // ("frmVar"): VB's default instance when defaultInstance is set, else a
    // new one. Set by the connection; nullptr for a name it does not know.
    std::function<std::shared_ptr<ui::Form>(const std::string& name, bool defaultInstance)> formMake;
    // The one routine that adds a control to a command bar
    // (basGlobal::AddMenuCommand, src/connect/basGlobal_bar.h), for the code
    // explorer's pop-up menu. Set by the connection.
    std::function<std::shared_ptr<office::CommandBarControl>(
        const std::shared_ptr<office::CommandBar>& bar, int captionId, long controlType, bool beginGroup, int bitmapId,
        const std::shared_ptr<office::CommandBarControl>& parent, const std::string& tooltip, bool showCaption,
        long faceId)>
        menuCommandAdd;
};

// The current Machine's globals.
Globals& globals();

}  // namespace quorvix::basGlobal
