#include "src/base/clsHtmlHelpForForm.h"

#include "platform/vb/ErrorTrap.h"
#include "src/base/basGlobal_shell.h"
#include "src/base/clsHtmlHelp.h"

namespace quorvix {

namespace {

constexpr int kKeyF1 = 112;  // vbKeyF1

}  // namespace

clsHtmlHelpForForm::~clsHtmlHelpForForm() {
    Terminate();
    unhook();
}

void clsHtmlHelpForForm::unhook() {
    for (auto& off : m_unhook) off();
    m_unhook.clear();
}

void clsHtmlHelpForForm::init(ui::Form& form, ui::CommandButton* helpButton, const std::string& file) {
    vb::trapSilent([&] {
        unhook();
        auto self = std::static_pointer_cast<ui::Form>(form.shared_from_this());
        mfrm = self;
        form.KeyPreview(true);
        hook(self, &ui::Form::KeyDown, [this](int& keyCode, int shift) { mfrm_KeyDown(keyCode, shift); });
        hook(self, &ui::Form::QueryUnload, [this](int& cancel, int mode) { mfrm_QueryUnload(cancel, mode); });
        m_owner = form.hWnd();
        m_ended = false;
        if (helpButton) {
            auto button = std::static_pointer_cast<ui::CommandButton>(helpButton->shared_from_this());
            mcmdHelp = button;
            hook(button, &ui::CommandButton::Click, [this] { mcmdHelp_Click(); });
        }
        m_file = file.empty() ? basGlobal::HelpFilePathGet() : file;
    });
}

void clsHtmlHelpForForm::Terminate() {
    if (m_ended) return;
    vb::trapSilent([&] { basHTMLHelp::HtmlHelpGet().CloseHelpWindows(m_owner); });
    unhook();
    mcmdHelp.reset();
    mfrm.reset();
    m_ended = true;
}

void clsHtmlHelpForForm::OpenHelpEx(long context) {
    vb::trapSilent([&] {
        auto form = mfrm.lock();
        if (context == -1) {
            if (!form) return;
            context = form->HelpContextID();
        }
        basHTMLHelp::HtmlHelpGet().OpenContext(context, m_file, m_owner);
    });
}

void clsHtmlHelpForForm::ShowHelp() {
    vb::trapSilent([&] {
        auto form = mfrm.lock();
        if (!form) return;
        long context = form->HelpContextID();
        bool cancel = false;
        CustomOpenHelp.raise(static_cast<long>(m_owner), m_file, context, cancel);
        if (!cancel) basHTMLHelp::HtmlHelpGet().OpenContext(context, m_file, m_owner);
    });
}

void clsHtmlHelpForForm::mcmdHelp_Click() {
    ShowHelp();
}

void clsHtmlHelpForForm::mfrm_KeyDown(int& keyCode, int) {
    if (keyCode != kKeyF1) return;
    ShowHelp();
    keyCode = 0;  // the key goes no further
}

void clsHtmlHelpForForm::mfrm_QueryUnload(int& cancel, int) {
    if (cancel == 0) Terminate();
}

}  // namespace quorvix
