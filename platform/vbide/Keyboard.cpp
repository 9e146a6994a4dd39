#include "platform/vbide/Keyboard.h"

#include <cctype>
#include <map>

#include "platform/core/Machine.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/vb/Interaction.h"

namespace vbide {

namespace {

[[noreturn]] void bad() {
    throw vb::Error(5);
}

KeyStroke charStroke(char32_t c) {
    KeyStroke k;
    k.ch = c;
    if (c >= 'a' && c <= 'z')
        k.vk = static_cast<win::WPARAM>(c - 'a' + 'A');
    else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        k.vk = c;
    else if (c == ' ')
        k.vk = VK_SPACE;
    return k;
}

bool namedKey(const std::string& upper, KeyStroke& k) {
    static const std::map<std::string, std::pair<win::WPARAM, char32_t>> names = {
        {"BACKSPACE", {VK_BACK, 0x08}}, {"BS", {VK_BACK, 0x08}},       {"BKSP", {VK_BACK, 0x08}},
        {"BREAK", {VK_PAUSE, 0}},       {"CAPSLOCK", {VK_CAPITAL, 0}}, {"DELETE", {VK_DELETE, 0}},
        {"DEL", {VK_DELETE, 0}},        {"DOWN", {VK_DOWN, 0}},        {"END", {VK_END, 0}},
        {"ENTER", {VK_RETURN, '\r'}},   {"ESC", {VK_ESCAPE, 0x1B}},    {"HELP", {VK_HELP, 0}},
        {"HOME", {VK_HOME, 0}},         {"INSERT", {VK_INSERT, 0}},    {"INS", {VK_INSERT, 0}},
        {"LEFT", {VK_LEFT, 0}},         {"NUMLOCK", {VK_NUMLOCK, 0}},  {"PGDN", {VK_NEXT, 0}},
        {"PGUP", {VK_PRIOR, 0}},        {"PRTSC", {VK_SNAPSHOT, 0}},   {"RIGHT", {VK_RIGHT, 0}},
        {"SCROLLLOCK", {VK_SCROLL, 0}}, {"TAB", {VK_TAB, '\t'}},       {"UP", {VK_UP, 0}},
    };
    auto it = names.find(upper);
    if (it != names.end()) {
        k.vk = it->second.first;
        k.ch = it->second.second;
        return true;
    }
    if (upper.size() >= 2 && upper[0] == 'F' && std::isdigit(static_cast<unsigned char>(upper[1]))) {
        int n = 0;
        for (std::size_t i = 1; i < upper.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(upper[i]))) return false;
            n = n * 10 + (upper[i] - '0');
        }
        if (n < 1 || n > 16) return false;
        k.vk = VK_F1 + static_cast<win::WPARAM>(n - 1);
        return true;
    }
    return false;
}

// Applies the held modifiers to a key: Shift types capitals, Ctrl turns a
// letter into its control character, Alt types nothing.
KeyStroke withModifiers(KeyStroke k, bool shift, bool ctrl, bool alt) {
    k.shift = shift;
    k.ctrl = ctrl;
    k.alt = alt;
    if (shift && k.ch >= 'a' && k.ch <= 'z') k.ch = k.ch - 'a' + 'A';
    if (ctrl) {
        if (k.vk >= 'A' && k.vk <= 'Z')
            k.ch = static_cast<char32_t>(k.vk - 'A' + 1);
        else if (k.ch != 0x08 && k.ch != '\r')
            k.ch = 0;
    }
    if (alt) k.ch = 0;
    return k;
}

struct Modifiers {
    bool shift = false, ctrl = false, alt = false;
};

Modifiers& held() {
    static Modifiers m;  // the key being delivered now (single UI thread)
    return m;
}

// Keys sent without Wait: delivered at the next turn of the message loop.
class KeyQueue : public platform::TimerSource {
public:
    KeyQueue() : m_machine(&platform::Machine::current()) { m_machine->addTimerSource(this); }
    ~KeyQueue() override { m_machine->removeTimerSource(this); }
    std::optional<int64_t> nextDue() const override {
        if (m_keys.empty()) return std::nullopt;
        return m_machine->clockMs();
    }
    void fireDue(int64_t) override {
        auto keys = std::move(m_keys);
        m_keys.clear();
        typeKeys(keys);
    }
    void append(const std::vector<KeyStroke>& keys) { m_keys.insert(m_keys.end(), keys.begin(), keys.end()); }

private:
    platform::Machine* m_machine;
    std::vector<KeyStroke> m_keys;
};

}  // namespace

std::vector<KeyStroke> parseSendKeys(const std::string& keys) {
    std::vector<KeyStroke> out;
    auto chars = vb::toU32(keys);
    bool shift = false, ctrl = false, alt = false;
    bool inGroup = false;
    Modifiers group;
    auto emit = [&](KeyStroke k, long times) {
        bool s = shift || (inGroup && group.shift);
        bool c = ctrl || (inGroup && group.ctrl);
        bool a = alt || (inGroup && group.alt);
        for (long i = 0; i < times; ++i) out.push_back(withModifiers(k, s, c, a));
        shift = ctrl = alt = false;
    };
    for (std::size_t i = 0; i < chars.size(); ++i) {
        char32_t c = chars[i];
        switch (c) {
            case '+':
                shift = true;
                continue;
            case '^':
                ctrl = true;
                continue;
            case '%':
                alt = true;
                continue;
            case '~':
                emit({VK_RETURN, '\r'}, 1);
                continue;
            case '(':
                if (inGroup) bad();
                inGroup = true;
                group = {shift, ctrl, alt};
                shift = ctrl = alt = false;
                continue;
            case ')':
                if (!inGroup) bad();
                inGroup = false;
                group = {};
                continue;
            case '}':
                bad();
            case '{': {
                // "{}}" types a closing brace; otherwise the name runs to the first '}'.
                std::size_t close = i + 1 < chars.size() && chars[i + 1] == '}' ? i + 2 : i + 1;
                while (close < chars.size() && chars[close] != '}') ++close;
                if (close >= chars.size()) bad();
                std::u32string inner(chars.begin() + static_cast<long>(i) + 1,
                                     chars.begin() + static_cast<long>(close));
                i = close;
                long times = 1;
                auto sp = inner.find(' ');
                if (sp != std::u32string::npos && sp > 0) {
                    auto count = vb::fromU32(inner.substr(sp + 1));
                    if (count.empty()) bad();
                    times = 0;
                    for (char d : count) {
                        if (!std::isdigit(static_cast<unsigned char>(d))) bad();
                        times = times * 10 + (d - '0');
                    }
                    inner = inner.substr(0, sp);
                }
                if (inner.empty()) bad();
                if (inner.size() == 1) {
                    emit(charStroke(inner[0]), times);
                    continue;
                }
                KeyStroke k;
                if (!namedKey(vb::toUpperText(vb::fromU32(inner)), k)) bad();
                emit(k, times);
                continue;
            }
            default:
                emit(charStroke(c), 1);
        }
    }
    if (inGroup) bad();
    return out;
}

bool keyIsDown(win::WPARAM vk) {
    const auto& m = held();
    if (vk == VK_SHIFT) return m.shift;
    if (vk == VK_CONTROL) return m.ctrl;
    if (vk == VK_MENU) return m.alt;
    return false;
}

void typeKeys(const std::vector<KeyStroke>& keys) {
    auto& wm = win::windowManager();
    for (const auto& k : keys) {
        win::HWND target = wm.focus();
        if (!target) target = wm.active();
        if (!target) continue;
        held() = {k.shift, k.ctrl, k.alt};
        if (k.vk) wm.send(target, win::WM_KEYDOWN, k.vk, 0);
        if (k.ch) {
            // An "A" window gets the code page's byte for the character.
            int b = vb::cp1252FromCodePoint(k.ch);
            wm.send(wm.exists(target) ? target : wm.focus(), win::WM_CHAR,
                    b >= 0 ? static_cast<win::WPARAM>(b) : static_cast<win::WPARAM>(k.ch), 0);
        }
        if (k.vk && wm.exists(target)) wm.send(target, win::WM_KEYUP, k.vk, 0);
        held() = {};
    }
}

void installKeyboard() {
    auto& queue = platform::Machine::current().state<KeyQueue>();
    vb::setSendKeysHandler([&queue](const std::string& keys, bool wait) {
        auto strokes = parseSendKeys(keys);
        if (wait)
            typeKeys(strokes);
        else
            queue.append(strokes);
    });
    vb::setSentKeysDelivery([&queue] { queue.fireDue(platform::Machine::current().clockMs()); });
}

}  // namespace vbide
