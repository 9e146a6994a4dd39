#pragma once
// The keyboard: VB's SendKeys strings turned into the key messages Windows
// sends to the window that has the focus (WM_KEYDOWN, WM_CHAR for keys that
// type a character, WM_KEYUP). The editor starts it (startVBE installs it as
// the Machine's SendKeys handler); any window's procedure can take the keys.
//
// SendKeys syntax: a character types itself; + Shift, ^ Ctrl, % Alt apply to
// the next key or to a group in parentheses; ~ is Enter; {NAME} or {NAME n}
// names a key (n times): BACKSPACE BS BKSP BREAK CAPSLOCK DELETE DEL DOWN END
// ENTER ESC HELP HOME INSERT INS LEFT NUMLOCK PGDN PGUP PRTSC RIGHT SCROLLLOCK
// TAB UP F1 .. F16; {+} {^} {%} {~} {(} {)} {{} {}} {[} {]} type those
// characters, {x n} types x n times. Anything else raises 5.

#include <string>
#include <vector>

#include "platform/win/WindowManager.h"

namespace vbide {

// Virtual-key codes.
constexpr win::WPARAM VK_BACK = 0x08;
constexpr win::WPARAM VK_TAB = 0x09;
constexpr win::WPARAM VK_RETURN = 0x0D;
constexpr win::WPARAM VK_SHIFT = 0x10;
constexpr win::WPARAM VK_CONTROL = 0x11;
constexpr win::WPARAM VK_MENU = 0x12;
constexpr win::WPARAM VK_PAUSE = 0x13;
constexpr win::WPARAM VK_CAPITAL = 0x14;
constexpr win::WPARAM VK_ESCAPE = 0x1B;
constexpr win::WPARAM VK_SPACE = 0x20;
constexpr win::WPARAM VK_PRIOR = 0x21;
constexpr win::WPARAM VK_NEXT = 0x22;
constexpr win::WPARAM VK_END = 0x23;
constexpr win::WPARAM VK_HOME = 0x24;
constexpr win::WPARAM VK_LEFT = 0x25;
constexpr win::WPARAM VK_UP = 0x26;
constexpr win::WPARAM VK_RIGHT = 0x27;
constexpr win::WPARAM VK_DOWN = 0x28;
constexpr win::WPARAM VK_SNAPSHOT = 0x2C;
constexpr win::WPARAM VK_INSERT = 0x2D;
constexpr win::WPARAM VK_DELETE = 0x2E;
constexpr win::WPARAM VK_HELP = 0x2F;
constexpr win::WPARAM VK_F1 = 0x70;
constexpr win::WPARAM VK_NUMLOCK = 0x90;
constexpr win::WPARAM VK_SCROLL = 0x91;

struct KeyStroke {
    win::WPARAM vk = 0;
    char32_t ch = 0;  // the character it types (0: none)
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool operator==(const KeyStroke&) const = default;
};

// Parses a SendKeys string (5 when malformed).
std::vector<KeyStroke> parseSendKeys(const std::string& keys);

// Sends the keys to whichever window has the focus when each key comes (the
// active window when none has), as WM_KEYDOWN / WM_CHAR / WM_KEYUP.
void typeKeys(const std::vector<KeyStroke>& keys);

// Whether a modifier (VK_SHIFT, VK_CONTROL, VK_MENU) is held by the key being
// delivered now.
bool keyIsDown(win::WPARAM vk);

// Makes the keyboard the current Machine's SendKeys handler: with Wait the
// keys are delivered before SendKeys returns; without, they wait for the next
// turn of the message loop (DoEvents, a modal loop, the clock moving,
// vb::deliverSentKeys before the user's next action).
void installKeyboard();

}  // namespace vbide
