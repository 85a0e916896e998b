// Tooltips of pops and push-style bitmap buttons: the control's caption up
// to the first "^" is the tooltip, the rest the status-bar line shown while
// the tooltip is up. The user's tooltip option switches both.
#pragma once

#include <windows.h>

constexpr int kTipTextMax = 79;

// Null when the tooltip cannot be made (the control then has none).
HWND TipCreate(HWND control, DWORD exStyle) noexcept;
void TipDestroy(HWND tooltip) noexcept;
// WM_NOTIFY of the control; 0.
LRESULT TipNotify(HWND control, LPARAM lp) noexcept;
// The tooltip part of a caption, cut at kTipTextMax characters and at "^".
void TipTextOf(const char* caption, char* out80) noexcept;
