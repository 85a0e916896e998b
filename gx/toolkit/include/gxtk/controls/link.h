// "GxLink", a link label that opens its web address (style LKS_WEB) or acts
// as a command of its window, and "ExtStatic", an image label showing the
// bitmap whose id is its text.
#pragma once

#include <cstdint>

#include <windows.h>

#include "gxtk/messages.h"

enum : DWORD {
    LKS_WEB = 0x1,            // opens the address after the "^" of its text
    LKS_PLAINUNDERLINE = 0x2, // the underline never takes the visited colour
    XSS_NOERASE = 0x1,        // "ExtStatic": the background is not erased
};

constexpr int kLinkUrlSize = 256;

// The link state, in a movable block of the link's window long 0.
struct LINKSTATE {
    int32_t visited;
    char url[kLinkUrlSize];
    HFONT font;
};

struct LINKCLICKRECORD {
    int16_t code;  // 0
    int16_t flags; // 0x1000 Alt, 0x2000 Control, 0x4000 Shift
};
struct IMAGEPAINTRECORD {
    int16_t code; // XSN_PAINT
    HDC dc;
};

short LinkRegisterClasses() noexcept;
void LinkUnregisterClasses() noexcept;
void LinkSetState(HWND link, int32_t visited) noexcept;
int32_t LinkGetState(HWND link) noexcept;
// The web address kept from the template text ("" when none).
void LinkGetUrl(HWND link, char* out256) noexcept;
// Whether a client point lies on the text of a usable link.
bool LinkHitText(HWND link, POINT clientPoint) noexcept;
// Splits a template text at its first "^".
void LinkSplitText(const char* text, char* caption, int captionSize, char* url256) noexcept;
