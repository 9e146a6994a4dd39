#pragma once
// modToolTipTextExt: a balloon tip on a control's window, made from the
// system's tooltip window class (the controls' own ToolTipText shows no
// balloon and no line breaks).

#include <string>

#include "platform/win/WindowManager.h"

namespace quorvix::modToolTipTextExt {

// Attaches a balloon tip with the text (lines joined by CR LF) to the window;
// the tip is owned by that window and ends with it. Returns the tip window.
win::HWND ToolTipCreate(win::HWND hwnd, const std::string& text, win::HINSTANCE instance);
// The tip window made last.
win::HWND lastToolTip();

}  // namespace quorvix::modToolTipTextExt
