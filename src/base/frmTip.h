#pragma once
// frmTip: the tip of the day. One random line of a tip file in the add-in's
// folder, shown at start-up (tip 0), the first time a builder opens while
// the add-in is loaded (tips 1 to 5) and on request from the menu (forced).
// Whether tips show by themselves is kept in the per-user store, one value
// for the start-up tip and one for all builder tips; the check box on the
// form writes the one that belongs to the tip shown.

#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

namespace quorvix {

// The per-user "show tips" choices (GetSetting/SaveSetting): one for the tip at
// start-up, one for the tips the builders show. The Settings dialog sets both.
namespace tipsetting {
inline constexpr const char* kApp = "Quorvan";
inline constexpr const char* kSection = "Quorvix";
inline constexpr const char* kAtStartup = "Show Tips at Startup";
inline constexpr const char* kAtBuilderOpen = "Show Tips at Builder Open";
// The choice kept under value as a number (0: off), setting 49 when there is
// none; a value that is no number is said once, as from source, and the
// default used.
long StoredOption(const char* value, const std::string& source);
}  // namespace tipsetting

class frmTip : public ui::Form {
public:
    frmTip();

    ui::PictureBox& picTip = add<ui::PictureBox>("picTip", [](ui::PictureBox& c) { c.Move(120, 120, 480, 480); });
    ui::Label& lblDidYouKnow = add<ui::Label>("lblDidYouKnow", [](ui::Label& c) {
        c.Caption("Did you know...");
        c.Move(720, 120, 4200, 255);
    });
    ui::Label& lblTipText = add<ui::Label>("lblTipText", [](ui::Label& c) {
        c.WordWrap(true);
        c.Move(720, 480, 4200, 1800);
    });
    ui::CheckBox& chkLoadTipsAtStartup = add<ui::CheckBox>("chkLoadTipsAtStartup", [](ui::CheckBox& c) {
        c.Caption("&Show Tips at Startup");
        c.Move(120, 2520, 2400, 315);
    });
    ui::CommandButton& cmdNextTip = add<ui::CommandButton>("cmdNextTip", [](ui::CommandButton& c) {
        c.Caption("&Next Tip");
        c.Move(2760, 2520, 1095, 375);
    });
    ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK", [](ui::CommandButton& c) {
        c.Caption("OK");
        c.Default(true);
        c.Cancel(true);
        c.Move(3960, 2520, 1095, 375);
    });

    // tipNo 0 is the start-up tip, 1 to 5 the builders'; force shows it even
    // when its option is off or a builder's tip was shown already. Shows the
    // window modally, or only unloads it when there is nothing to show.
    void init(long tipNo, bool force);
    // 0 to 5 also set the tip file's base name; another number only the number.
    long Tip_File() const { return m_tipFile; }
    void Tip_File(long v);
    const std::string& tipFileName() const { return m_tipFileName; }
    // Reads the tips of a file, one a line (blank lines too), and shows one.
    void LoadTips(const std::string& path, bool& success);
    void DisplayCurrentTip();
    void RandomTipShow();

    // The tips of the file and the 1-based position of the one shown.
    std::vector<std::string> tips;
    long currentTip = 0;

    // The base names of the tip files, by tip number ("Quorvix_Startup" ...).
    static const char* tipBaseName(long tipNo);

private:
    void chkLoadTipsAtStartup_Click();

    long m_tipFile = 0;
    std::string m_tipFileName;
};

// Whether a tip window was shown since the add-in was loaded (tips 0 to 5).
bool tipShown(long tipNo);

}  // namespace quorvix
