#pragma once
// The add-in's context help, a compiled HTML Help file beside the library.
//
// clsHtmlHelp talks to the HTML Help viewer: it initialises the viewer when
// made, opens the contents, a topic, a context number's topic, the index or
// the search, keeps each help window on top, and remembers every help window
// with the window it was opened for ("owner_help", both in decimal), so that
// a dialog's help windows close with the dialog. It ends by closing every
// window it opened and uninitialising the viewer. Failures show nothing and
// are not reported: a missing help file simply opens no window.
//
// basHTMLHelp::HtmlHelpGet gives the add-in's one instance, made by the first
// request for help and kept until the library unloads (the session ends), so
// help opened from the menu stays open after the add-in disconnects.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/HtmlHelp.h"

namespace quorvix {

class clsHtmlHelp {
public:
    clsHtmlHelp();
    ~clsHtmlHelp();
    clsHtmlHelp(const clsHtmlHelp&) = delete;
    clsHtmlHelp& operator=(const clsHtmlHelp&) = delete;

    // The file used when an operation is given an empty file name.
    void SetFile(const std::string& file);
    void OpenTOC(const std::string& file, win::HWND owner);
    // topic: a page inside the help file ("html/settings.htm").
    void OpenTopic(const std::string& topic, const std::string& file, win::HWND owner);
    // The topic of a context number; 0 opens the table of contents.
    void OpenContext(long context, const std::string& file, win::HWND owner);
    // Closes the help windows opened for owner, the last opened first; owner 0
    // closes all of them. A window the user closed already is only forgotten.
    void CloseHelpWindows(win::HWND owner);
    void CloseAll();
    void OpenIndex(const std::string& file, win::HWND owner);
    void OpenSearch(const std::string& file, win::HWND owner);

    // Ours: the help windows remembered, oldest first ("1442_3018").
    const std::vector<std::string>& helpWindows() const { return m_helpWindows; }

private:
    void open(const std::string& file, win::HWND owner, win::UINT command, win::DWORD_PTR data);
    void HelpWindowAdd(win::HWND owner, win::HWND helpWindow);
    void WindowTopMost(win::HWND window);

    std::string m_defaultFile;
    std::vector<std::string> m_helpWindows;
    win::DWORD m_cookie = 0;
    bool m_ended = false;
};

namespace basHTMLHelp {

// gHtmlHelp, made on first use.
clsHtmlHelp& HtmlHelpGet();

// The help context numbers the dialogs carry (their HelpContextID); 0 for a
// dialog without a topic of its own, which opens the contents.
long HelpContextOf(std::string_view dialogName);

}  // namespace basHTMLHelp
}  // namespace quorvix
