#include "src/base/basErrHandler.h"

#include <algorithm>

#include "platform/core/Machine.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/VBE.h"
#include "platform/win/Clipboard.h"
#include "platform/win/WindowManager.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_shell.h"
#include "src/base/modClipboard.h"

namespace quorvix::basErrHandler {

namespace {

struct ReportLog {
    std::vector<std::string> entries;
};

ReportLog& log() {
    return platform::Machine::current().state<ReportLog>();
}
}  // namespace

std::string errorTitle() {
    return "Quorvix." + basGlobal::globals().gCurrentCommand + " Error";
}

std::string errorMessage(const vb::Error& err, long line, const std::string& source, const std::string& detail1,
                         const std::string& detail2) {
    std::string msg = std::to_string(err.Number()) + ": " + err.Description();
    if (!(detail1 + detail2).empty() || line > 0) {
        msg += vb::vbCrLf + "in " + detail1 + detail2;
        if (line > 0) msg += " line " + std::to_string(line);
    }
    if (!source.empty()) msg += vb::vbCrLf + source;
    return msg;
}

void ErrorReport(const vb::Error& err, long line, const std::string& source, const std::string& detail1,
                 const std::string& detail2) {
    std::string msg = errorMessage(err, line, source, detail1, detail2);
    // Logged before anything can fail: the box below waits for the user.
    log().entries.push_back(vb::Replace(msg, vb::vbCrLf, " | "));
    std::string title = errorTitle();
    if (basGlobal::globals().gTestMode) vb::MsgBox(msg, vb::vbOKOnly | vb::vbExclamation, title);
    ImmediateWindowPrint(title + " - " + msg, false);
}

void ErrorReport(long line, const std::string& source, const std::string& detail1, const std::string& detail2) {
    ErrorReport(vb::Err().toError(), line, source, detail1, detail2);
}

bool ImmediateWindowPrint(const std::string& text, bool retry) {
    auto& g = basGlobal::globals();
    bool result = false;
    win::HWND focused = win::GetFocus();
    long clipFormat = 0;
    vb::Variant clipData;
    std::string clipText;

    vb::trapSilent([&] {
        if (!retry) {
            if (g.gImmediateLog.empty())
                g.gImmediateLog = "[please report to " + std::string(kSupportAddress) + "]" + vb::vbCrLf +
                                  "Version: " + basGlobal::AppVersionGet() + vb::vbCrLf;
            g.gImmediateLog += text + vb::vbCrLf;
        }
        modClipboard::ClipboardSave(clipFormat, clipData, clipText);
        if (!g.gVBE) throw vb::Error(91);
        for (auto& window : *g.gVBE->Windows()) {
            if (window->Type() != vbide::vbext_wt_Immediate) continue;
            if (!window->Visible()) window->Visible(true);
            g.gImmediateBusy = true;
            window->SetFocus();
            // A handle found once stays right while the editor lives; one
            // whose window is gone would make every retry miss for good.
            if (g.gImmediateHwnd != 0 && !win::IsWindow(g.gImmediateHwnd)) g.gImmediateHwnd = 0;
            if (g.gImmediateHwnd == 0) g.gImmediateHwnd = basGlobal::ImmediateWindowHwndGet();
            if (g.gImmediateHwnd <= 0) continue;
            if (win::GetFocus() == g.gImmediateHwnd) {
                auto& cb = vb::Clipboard();
                cb.Clear();
                cb.SetText(g.gImmediateLog, vb::vbCFText);
                if (cb.GetFormat(vb::vbCFText)) vb::SendKeys("^v", true);
                g.gImmediateLog.clear();
                result = true;
            } else if (g.logRetryStart) {
                g.logRetryStart();
            }
            break;
        }
    });

    vb::resumeNext({
        [&] { win::SetFocus(focused); },
        [&] { g.gImmediateBusy = false; },
        [&] { modClipboard::ClipboardRestore(clipFormat, clipData, clipText); },
    });
    return result;
}

vb::Reporter reporter() {
    return [](const vb::Error& err, long line, const std::string& source) { ErrorReport(err, line, source); };
}

const std::vector<std::string>& reportLog() {
    return log().entries;
}

void reportLogClear() {
    log().entries.clear();
}

}  // namespace quorvix::basErrHandler
