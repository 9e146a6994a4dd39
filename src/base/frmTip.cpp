#include "src/base/frmTip.h"

#include <array>
#include <optional>

#include "platform/core/Machine.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Math.h"
#include "platform/vb/Variant.h"
#include "platform/win/FileSystem.h"
#include "platform/win/VbSettings.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_shell.h"
#include "src/base/clsFile.h"
#include "src/base/modCodeFolders.h"

namespace quorvix {

namespace {

using tipsetting::kApp;
using tipsetting::kSection;
constexpr const char* kStartupValue = tipsetting::kAtStartup;
constexpr const char* kBuilderValue = tipsetting::kAtBuilderOpen;
constexpr long kTipFiles = 6;

// Which tip windows were shown while the library stays loaded: made on first
// use, one flag per tip number.
struct TipState {
    std::optional<std::array<bool, kTipFiles>> shown;
};
TipState& tipState() {
    return platform::Machine::current().state<TipState>();
}

// The per-user value read as a number; a missing one defaults to setting 49.
long storedTipOption(const char* value) {
    return tipsetting::StoredOption(value, "frmTip.init");
}

}  // namespace

long tipsetting::StoredOption(const char* value, const std::string& source) {
    long fallback = 0;
    vb::trapSilent([&] { fallback = vb::CLng(basGlobal::globals().gSettings[49]); });
    // Any whole number: 0 is off, the rest on.
    return basGlobal::StoredNumberGet(kApp, kSection, value, fallback, -2147483647L - 1, 2147483647L, "yes/no value",
                                      source);
}

const char* frmTip::tipBaseName(long tipNo) {
    static const char* const names[kTipFiles] = {"Quorvix_Startup", "VarBuilder",  "CodeLineBuilder",
                                                 "FragmentBuilder", "ProcBuilder", "ClassBuilder"};
    return tipNo >= 0 && tipNo < kTipFiles ? names[tipNo] : "";
}

bool tipShown(long tipNo) {
    const auto& shown = tipState().shown;
    return shown && tipNo >= 0 && tipNo < kTipFiles && (*shown)[static_cast<size_t>(tipNo)];
}

frmTip::frmTip() : ui::Form("frmTip") {
    designForm([this] {
        Caption("Tip of the Day");
        Width(5400);
        Height(3480);
        BorderStyle(ui::vbFixedDialog);
    });
    chkLoadTipsAtStartup.Click.connect([this] { chkLoadTipsAtStartup_Click(); });
    cmdNextTip.Click.connect([this] { RandomTipShow(); });
    cmdOK.Click.connect([this] { ui::Unload(*this); });
}

void frmTip::Tip_File(long v) {
    m_tipFile = v;
    if (v >= 0 && v < kTipFiles) m_tipFileName = tipBaseName(v);
}

void frmTip::init(long tipNo, bool force) {
    vb::ResumeNext skip;
    long option = 0;
    bool stop = false;
    skip([&] {
        tips.clear();
        if (!tipState().shown) tipState().shown.emplace().fill(false);
    });
    skip([&] { Tip_File(tipNo); });
    // The start-up tip shows at every start its option allows; a builder's
    // only the first time that builder opens.
    skip([&] {
        if (tipNo == 0) {
            option = storedTipOption(kStartupValue);
        } else {
            if (tipShown(tipNo) && !force) {
                ui::Unload(*this);
                stop = true;
                return;
            }
            option = storedTipOption(kBuilderValue);
        }
    });
    if (stop) return;
    skip([&] {
        if (option == 0 && !force) {
            ui::Unload(*this);
            stop = true;
        }
    });
    if (stop) return;
    skip([&] { chkLoadTipsAtStartup.Value(option == 1 ? ui::vbChecked : ui::vbUnchecked); });
    skip([&] {
        bool success = false;
        LoadTips(modCodeFolders::AppFolder() + "\\" + m_tipFileName + ".txt", success);
        if (!success) {
            ui::Unload(*this);
            stop = true;
        }
    });
    if (stop) return;
    skip([] { vb::Randomize(); });
    skip([&] { Show(vb::vbModal); });
    skip([&] {
        if (tipNo >= 0 && tipNo < kTipFiles) (*tipState().shown)[static_cast<size_t>(tipNo)] = true;
    });
}

void frmTip::LoadTips(const std::string& path, bool& success) {
    success = false;
    if (path.empty() || !basGlobal::FileExists(path)) return;
    // Read as the add-in reads its text files: a tip file saved in UTF-8
    // shows its characters (VB's Line Input would give its bytes).
    clsFile file;
    file.Silent(true);
    file.FullName(path);
    const std::string text = file.Contents();
    if (file.Error() != 0) throw vb::Error(file.Error());
    for (std::size_t at = 0; at < text.size();) {
        const auto end = text.find("\r\n", at);
        tips.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    RandomTipShow();
    success = true;
}

void frmTip::RandomTipShow() {
    currentTip = static_cast<long>(vb::Int(vb::Rnd() * static_cast<double>(tips.size()) + 1));
    DisplayCurrentTip();
}

void frmTip::DisplayCurrentTip() {
    if (tips.empty()) return;
    if (currentTip >= 1 && currentTip <= static_cast<long>(tips.size()))
        lblTipText.Caption(tips[static_cast<size_t>(currentTip - 1)]);
}

void frmTip::chkLoadTipsAtStartup_Click() {
    const char* value = m_tipFileName == tipBaseName(0) ? kStartupValue : kBuilderValue;
    vb::SaveSetting(kApp, kSection, value, std::to_string(chkLoadTipsAtStartup.Value()));
}

}  // namespace quorvix
