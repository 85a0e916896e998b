// The filter every message of the main and modal loops passes first: which
// window gets a key or a click, the accelerator tables, fields that refuse
// to be left, Ctrl+Shift typed codes (GXM_CTRLSHIFTTEXT) and Shift+F1..F12
// for the bitmap buttons of a screen.
#pragma once

#include <windows.h>

// Nonzero when the message was consumed (neither translated nor dispatched).
BOOL AppPreTranslateMessage(HWND frame, MSG* msg) noexcept;
// 1 when msg is a Shift+F1..F12 press for window (consumed either way).
BOOL AppShiftFunctionKey(HWND window, const MSG* msg) noexcept;
// The code typed while Ctrl and Shift are down (at most 255 characters).
const char* AppKeySequence() noexcept;

// The ActiveX host's key translation, installed by the host's start (the
// module builds on the toolkit, so the filter cannot name it); null removes
// it. A nonzero answer consumes the key before the accelerator tables.
typedef BOOL (*APPHOSTTRANSLATE)(MSG* msg) noexcept;
void AppSetHostTranslator(APPHOSTTRANSLATE translate) noexcept;
