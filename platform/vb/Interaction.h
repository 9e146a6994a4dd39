#pragma once
// VB's interaction functions: MsgBox and InputBox (answered by the user at the
// keyboard, platform::currentUser()), DoEvents, SendKeys, Beep and Environ.
// SendKeys and Beep go to hooks kept in the Machine: the window manager (or a
// test) decides where keys land.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/vb/Variant.h"

namespace vb {

// VbMsgBoxStyle.
enum VbMsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
    vbDefaultButton4 = 768,
    vbApplicationModal = 0,
    vbSystemModal = 4096,
    vbMsgBoxHelpButton = 16384,
    vbMsgBoxSetForeground = 65536,
    vbMsgBoxRight = 524288,
    vbMsgBoxRtlReading = 1048576,
};

// VbMsgBoxResult.
enum VbMsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

// FormShowConstants.
enum FormShowConstants : int { vbModeless = 0, vbModal = 1 };

// MsgBox: an empty title means App().Title, as VB shows it. Timers get their
// turn first (a message box runs a modal message loop). Returns the button.
int MsgBox(const std::string& prompt, int buttons = vbOKOnly, const std::string& title = {});
// InputBox as VB has it: "" both for Cancel and for an empty OK.
std::string InputBox(const std::string& prompt, const std::string& title = {}, const std::string& defaultText = {});
// Ours: nullopt for Cancel, for callers that must tell Cancel from an empty OK
// (VB code does it with StrPtr).
std::optional<std::string> InputBoxEx(const std::string& prompt, const std::string& title = {},
                                      const std::string& defaultText = {});

// Lets pending timer ticks run once (Machine::pump); returns 0 as VB's does
// (the number of open forms is a VB5 relic we do not keep).
int DoEvents();

// SendKeys keys [, wait]. The keys go to the Machine's SendKeys handler (the
// window manager installs one that types into the focused window). With wait
// the call lets pending events run before it returns. Without a handler there
// is nowhere for the keys to go: error 5.
using SendKeysHandler = std::function<void(const std::string& keys, bool wait)>;
void SendKeys(const std::string& keys, bool wait = false);
void setSendKeysHandler(SendKeysHandler handler);
// Ours: the keys sent without wait still waiting for the message loop, typed
// now. The loop takes them first once the code that sent them has returned,
// before anything the user does next; a stand-in user calls this before each
// action. The handler installs what does it (nothing without one).
void deliverSentKeys();
void setSentKeysDelivery(std::function<void()> deliver);
// Ours: every SendKeys string of the Machine's session, oldest first, as the
// code passed it (also when no handler took it), so that a test can see what
// a dialog typed on the user's behalf.
const std::vector<std::string>& sendKeysLog();

// Beep goes to the Machine's Beep handler; without one it is only counted.
void Beep();
void setBeepHandler(std::function<void()> handler);
int beepCount();

// Environ: the environment of the session, kept in the Machine (a Windows
// session's, not the Linux process's). Environ(i) is the i-th "NAME=value"
// (1-based, "" past the end; 5 for i < 1), Environ(name) the value of a name
// (letter case ignored; "" when not set).
std::string Environ(long index);
std::string Environ(const std::string& name);
// Ours: set ("" removes) a variable. A new Machine holds a small, fixed set.
void setEnviron(const std::string& name, const std::string& value);

}  // namespace vb
