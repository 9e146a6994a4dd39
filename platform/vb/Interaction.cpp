#include "platform/vb/Interaction.h"

#include <map>

#include "platform/core/Machine.h"
#include "platform/core/User.h"
#include "platform/vb/App.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"

namespace vb {

namespace {
struct InteractionState {
    SendKeysHandler sendKeys;
    std::function<void()> deliverSentKeys;
    std::vector<std::string> sentKeys;
    std::function<void()> beep;
    int beeps = 0;
    // The session's environment, kept in the order Windows lists it (sorted
    // by name without regard to case). Keyed by the folded name.
    std::map<std::string, std::pair<std::string, std::string>> environ{
        {"computername", {"COMPUTERNAME", "WORKSTATION"}},
        {"os", {"OS", "Windows_NT"}},
        {"username", {"USERNAME", "User"}},
        {"windir", {"windir", "C:\\Windows"}},
    };
};

InteractionState& state() {
    return platform::Machine::current().state<InteractionState>();
}

std::string titleOrApp(const std::string& title) {
    return title.empty() ? App().Title : title;
}
}  // namespace

int MsgBox(const std::string& prompt, int buttons, const std::string& title) {
    // A message box runs a modal message loop: timers get their turn.
    platform::Machine::current().pump();
    platform::MsgBoxRequest req{prompt, titleOrApp(title), buttons};
    return platform::currentUser().msgBox(req);
}

std::optional<std::string> InputBoxEx(const std::string& prompt, const std::string& title,
                                      const std::string& defaultText) {
    platform::Machine::current().pump();
    platform::InputBoxRequest req{prompt, titleOrApp(title), defaultText};
    return platform::currentUser().inputBox(req);
}

std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) {
    return InputBoxEx(prompt, title, defaultText).value_or(std::string());
}

int DoEvents() {
    platform::Machine::current().pump();
    return 0;
}

void SendKeys(const std::string& keys, bool wait) {
    auto& s = state();
    s.sentKeys.push_back(keys);
    if (!s.sendKeys) throw Error(5);
    auto handler = s.sendKeys;  // the handler may replace itself
    handler(keys, wait);
    if (wait) platform::Machine::current().pump();
}

void setSendKeysHandler(SendKeysHandler handler) {
    state().sendKeys = std::move(handler);
}

void deliverSentKeys() {
    auto deliver = state().deliverSentKeys;  // typing may replace it
    if (deliver) deliver();
}

void setSentKeysDelivery(std::function<void()> deliver) {
    state().deliverSentKeys = std::move(deliver);
}

const std::vector<std::string>& sendKeysLog() {
    return state().sentKeys;
}

void Beep() {
    auto& s = state();
    ++s.beeps;
    if (s.beep) {
        auto handler = s.beep;
        handler();
    }
}

void setBeepHandler(std::function<void()> handler) {
    state().beep = std::move(handler);
}

int beepCount() {
    return state().beeps;
}

std::string Environ(long index) {
    if (index < 1) throw Error(5);
    auto& env = state().environ;
    if (static_cast<size_t>(index) > env.size()) return "";
    auto it = env.begin();
    std::advance(it, index - 1);
    return it->second.first + "=" + it->second.second;
}

std::string Environ(const std::string& name) {
    if (name.empty()) throw Error(5);
    auto& env = state().environ;
    auto it = env.find(textFold(name));
    return it == env.end() ? "" : it->second.second;
}

void setEnviron(const std::string& name, const std::string& value) {
    if (name.empty() || name.find('=') != std::string::npos) throw Error(5);
    auto& env = state().environ;
    if (value.empty())
        env.erase(textFold(name));
    else
        env[textFold(name)] = {name, value};
}

}  // namespace vb
