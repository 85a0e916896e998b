// "ButtonBmp": the toolkit's button with a bitmap face (the bitmap bearing
// its control id, else its caption): a push button, a check box or an
// owner-drawn button, reporting on GXM_COMMAND to its frame (codes BBN_*).
#pragma once

#include <cstdint>

#include <windows.h>

#include "gxtk/messages.h"

// Style bits.
enum : DWORD {
    BBS_CHECKBOX = 0x1, // wins over BBS_OWNERDRAW
    BBS_OWNERDRAW = 0x2,
    BBS_CHECKED = 0x4,
    BBS_PRESSED = 0x8,
    BBS_NOFOCUS = 0x10,   // a click leaves the focus where it is
    BBS_DOWNCLICK = 0x20, // also reports a click when the button goes down
};

// Modifier flags of clicks.
enum : int16_t {
    BBF_ALT = 4096,
    BBF_CONTROL = 8192,
    BBF_SHIFT = 16384,
};

struct BTNCLICKRECORD { // BBN_CLICKED and BBN_DBLCLICKED
    int16_t code;
    int16_t flags;
};
struct BTNPAINTRECORD { // BBN_PAINT and BBN_PAINTPUSHED
    int16_t code;
    HDC dc;
};

short BtnBmpRegisterClass() noexcept;
void BtnBmpUnregisterClass() noexcept;
// 0 push, 1 check box, 2 owner-drawn.
int BtnGetKind(HWND button) noexcept;
BOOL BtnGetChecked(HWND button) noexcept;
void BtnSetChecked(HWND button, BOOL on) noexcept;
BOOL BtnGetPressed(HWND button) noexcept;
void BtnSetPressed(HWND button, BOOL on) noexcept;
void BtnClick(HWND button) noexcept;
void BtnSetImage(HWND button, WORD bitmapId) noexcept;
