#include "src/commands/basCommands.h"

#include "platform/ui/Form.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vbide/VBE.h"
#include "platform/win/Shell.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"

namespace quorvix::basCommands {

namespace {

bool codeWindowActive() {
    auto vbe = basGlobal::globals().gVBE;
    auto window = vbe ? vbe->ActiveWindow() : nullptr;
    return window && window->Type() == vbide::vbext_wt_CodeWindow;
}

bool isEmptyArg(const vb::Variant& v) {
    return v.isEmpty() || vb::IsMissing(v) || (v.isString() && v.str().empty());
}

}  // namespace

void FormOpen(const std::shared_ptr<ui::Form>& form, bool needsCodeWindow, bool callInit, const vb::Variant& initArg1,
              bool, const vb::Variant& initArg2, bool, int showStyle) {
    vb::trapReport("basCommands.FormOpen", basErrHandler::reporter(), [&] {
        if (needsCodeWindow && !codeWindowActive()) return;
        if (!form) throw vb::Error(91);
        if (callInit) {
            if (isEmptyArg(initArg1))
                vb::CallByName(form, "init", vb::VbMethod);
            else if (isEmptyArg(initArg2))
                vb::CallByName(form, "init", vb::VbMethod, {initArg1});
            else
                vb::CallByName(form, "init", vb::VbMethod, {initArg1, initArg2});
        }
        form->Show(showStyle == -1 ? basGlobal::globals().gFormShowStyle : showStyle);
    });
}

void ControlsAddFormOpen() {}

void WebPageOpen(const std::string& address) {
    vb::trapSilent([&] { ShellOpen(address); });
}

void ShellOpen(const std::string& target) {
    win::ShellExecuteA(0, nullptr, target.c_str(), nullptr, nullptr, 1);
}

void ImportFile() {}
void ExportFile() {}
void LineNumbers(int&) {}

}  // namespace quorvix::basCommands
