#pragma once
// Connect: the editor's add-in object. The editor raises the add-in events on
// it: OnConnection fills the shared globals, loads the settings, builds the
// command bar and the tool windows; OnAddInsUpdate shows the windows again
// when the add-in was connected after the editor had started;
// OnDisconnection removes the bars, unloads the timer form and releases the
// shared objects.
//
// Every command of the bar "Quorvan" has a click source of its own (the
// editor's CommandBarEvents for its control), kept under its name (mnuh...).
// Its row in the menu table (Connect.cpp), found by that name, names what a
// click does: a handler named after the source with "_Click" below, or, for a
// code-insert command that only hands a command and a data type to the
// dispatcher ("Dim", "String" for mnuhDimString), that pair. A command whose
// control was not made at connection (its host or test-mode condition was
// false) has no source and never runs.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/Extensibility.h"
#include "platform/vb/Object.h"

namespace office {
class CommandBar;
class CommandBarControl;
class CommandBarComboBox;
class CommandBarEvents;
}  // namespace office

namespace quorvix {

class Connect : public vb::Object, public com::IDTExtensibility2 {
public:
    std::string TypeName() const override { return "Connect"; }

    void OnConnection(std::shared_ptr<vb::Object> Application, com::ext_ConnectMode ConnectMode,
                      std::shared_ptr<vb::Object> AddInInst, std::vector<vb::Variant>& custom) override;
    void OnDisconnection(com::ext_DisconnectMode RemoveMode, std::vector<vb::Variant>& custom) override;
    void OnAddInsUpdate(std::vector<vb::Variant>& custom) override;
    void OnStartupComplete(std::vector<vb::Variant>&) override {}
    void OnBeginShutdown(std::vector<vb::Variant>&) override {}

    // Ours: the connect mode kept at connection, and the bar the menu goes on.
    long connectMode() const { return m_connectMode; }
    std::shared_ptr<office::CommandBar> bar() const { return m_bar; }

    // Fills the "&Add Error Handling" drop-down with the error handler
    // templates and selects the default one (setting 29).
    void ErrorHandlerList(office::CommandBarComboBox& control);
    // Test mode: puts the bar "Quorvan" with an "Add C&ontrol..." button among
    // Access's command bars when the active project is hosted by Access.
    // True when it ran to its end.
    bool AccessToolBarCreate();

    // Ours: the click source of a command by its name ("mnuhDimString"); null
    // when its control was not made.
    std::shared_ptr<office::CommandBarEvents> source(const std::string& name) const;
    std::size_t sourceCount() const { return m_sources.size(); }
    // The buttons put on Access's bar by AccessToolBarCreate.
    const std::vector<std::shared_ptr<office::CommandBarControl>>& accessButtons() const { return m_accessButtons; }

    // The handlers (the clicked control, handled, CancelDefault).
    void mnuhAddVariable_Click(const std::shared_ptr<vb::Object>& CommandBarControl, bool& handled,
                               bool& CancelDefault);
    void mnuhAddConstant_Click(const std::shared_ptr<vb::Object>& CommandBarControl, bool& handled,
                               bool& CancelDefault);
    void mnuhAddProperty_Click(const std::shared_ptr<vb::Object>& CommandBarControl, bool& handled,
                               bool& CancelDefault);
    void mnuhAddProcedure_Click(const std::shared_ptr<vb::Object>& CommandBarControl, bool& handled,
                                bool& CancelDefault);
    void mnuhAddClass_Click(const std::shared_ptr<vb::Object>& CommandBarControl, bool& handled, bool& CancelDefault);
    void mnuhCodeLines_Click(const std::shared_ptr<vb::Object>& CommandBarControl, bool& handled, bool& CancelDefault);
    void mnuhFragmentAdd_Click(const std::shared_ptr<vb::Object>& CommandBarControl, bool& handled,
                               bool& CancelDefault);
    void mnuhShortcutsAndSearch_Click(const std::shared_ptr<vb::Object>& CommandBarControl, bool& handled,
                                      bool& CancelDefault);
    void mnuhCodeExplorer_Click(const std::shared_ptr<vb::Object>& CommandBarControl, bool& handled,
                                bool& CancelDefault);
    void mnuhHelpContents_Click(const std::shared_ptr<vb::Object>& CommandBarControl, bool& handled,
                                bool& CancelDefault);
    void mnuhTipOfTheDayQuorvanStartup_Click(const std::shared_ptr<vb::Object>& CommandBarControl, bool& handled,
                                             bool& CancelDefault);
    void mnuhTipOfTheDayVarBuilder_Click(const std::shared_ptr<vb::Object>& CommandBarControl, bool& handled,
                                         bool& CancelDefault);
    void mnuhTipOfTheDayCodelineBuilder_Click(const std::shared_ptr<vb::Object>& CommandBarControl, bool& handled,
                                              bool& CancelDefault);
    void mnuhTipOfTheDayFragmentBuilder_Click(const std::shared_ptr<vb::Object>& CommandBarControl, bool& handled,
                                              bool& CancelDefault);
    void mnuhTipOfTheDayProcBuilder_Click(const std::shared_ptr<vb::Object>& CommandBarControl, bool& handled,
                                          bool& CancelDefault);
    void mnuhSetting_Click(const std::shared_ptr<vb::Object>& CommandBarControl, bool& handled, bool& CancelDefault);
    void mnuhAbout_Click(const std::shared_ptr<vb::Object>& CommandBarControl, bool& handled, bool& CancelDefault);
    void mnuhWebSiteNewVersion_Click(const std::shared_ptr<vb::Object>& CommandBarControl, bool& handled,
                                     bool& CancelDefault);
    void mnuhWebSiteSupport_Click(const std::shared_ptr<vb::Object>& CommandBarControl, bool& handled,
                                  bool& CancelDefault);
    void mnuhWebSiteDownloads_Click(const std::shared_ptr<vb::Object>& CommandBarControl, bool& handled,
                                    bool& CancelDefault);
    void mnuhWebSiteVBDir_Click(const std::shared_ptr<vb::Object>& CommandBarControl, bool& handled,
                                bool& CancelDefault);
    void mnuhQRNCodeLines_Click(const std::shared_ptr<vb::Object>& CommandBarControl, bool& handled,
                                bool& CancelDefault);
    void mnuhQRNAddProcedure_Click(const std::shared_ptr<vb::Object>& CommandBarControl, bool& handled,
                                   bool& CancelDefault);
    void mnuhQRNAddClass_Click(const std::shared_ptr<vb::Object>& CommandBarControl, bool& handled,
                               bool& CancelDefault);
    void mnuhQRNAddControl_Click(const std::shared_ptr<vb::Object>& CommandBarControl, bool& handled,
                                 bool& CancelDefault);
    void mnuhQRNAddFragment_Click(const std::shared_ptr<vb::Object>& CommandBarControl, bool& handled,
                                  bool& CancelDefault);
    void mnuhQRNImportFile_Click(const std::shared_ptr<vb::Object>& CommandBarControl, bool& handled,
                                 bool& CancelDefault);
    void mnuhQRNExportFile_Click(const std::shared_ptr<vb::Object>& CommandBarControl, bool& handled,
                                 bool& CancelDefault);
    void mnuhDimAdd_Click(const std::shared_ptr<vb::Object>& CommandBarControl, bool& handled, bool& CancelDefault);
    void mnuhConstAdd_Click(const std::shared_ptr<vb::Object>& CommandBarControl, bool& handled, bool& CancelDefault);
    void mnuhObjectInventory_Click(const std::shared_ptr<vb::Object>& CommandBarControl, bool& handled,
                                   bool& CancelDefault);
    void mnuhPropAdd_Click(const std::shared_ptr<vb::Object>& CommandBarControl, bool& handled, bool& CancelDefault);
    void mnuhErrorHandling_Click(const std::shared_ptr<vb::Object>& CommandBarControl, bool& handled,
                                 bool& CancelDefault);
    void mnuhLineNumbersAdd_Click(const std::shared_ptr<vb::Object>& CommandBarControl, bool& handled,
                                  bool& CancelDefault);
    void mnuhLineNumbersRemove_Click(const std::shared_ptr<vb::Object>& CommandBarControl, bool& handled,
                                     bool& CancelDefault);
    void mnuhDirectAccess_Click(const std::shared_ptr<vb::Object>& CommandBarControl, bool& handled,
                                bool& CancelDefault);
    void mnuhQRNCodeExplorer_Click(const std::shared_ptr<vb::Object>& CommandBarControl, bool& handled,
                                   bool& CancelDefault);

private:
    void DirectAccessToolWindowCreate(const std::shared_ptr<vb::Object>& AddInInst);
    void CodeExplorerToolWindowCreate(const std::shared_ptr<vb::Object>& AddInInst);
    // The menu tree on the bar and one click source per command.
    void menuBuild();
    void menuHook();

    // The code-insert dispatcher with a command and a data type.
    void dispatch(const std::string& command, std::string dataType);
    // Releases the click sources (at disconnection).
    void menuUnhook();

    long m_connectMode = -1;
    std::shared_ptr<office::CommandBar> m_bar;
    // Controls made by the menu build, by their click source's name.
    std::map<std::string, std::shared_ptr<office::CommandBarControl>> m_controls;
    struct Hook {
        std::shared_ptr<office::CommandBarEvents> events;
        int connection = 0;
    };
    std::map<std::string, Hook> m_sources;
    std::vector<std::shared_ptr<office::CommandBarControl>> m_accessButtons;
};

}  // namespace quorvix
