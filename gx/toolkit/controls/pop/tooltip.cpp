// Tooltips of pops and bitmap buttons (see tooltip.h).
#include "gxtk/controls/tooltip.h"

#include <cstring>

#include <commctrl.h>

#include "gxtk/text/textcheck.h"
#include "gxtk/toolkit.h"

HWND TipCreate(HWND control, DWORD exStyle) noexcept
{
    HWND tip = CreateWindowExA(exStyle, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, control, nullptr, GxGetInstance(),
                               nullptr);
    if (!tip) return nullptr;
    // The tool record of the common controls before version 6: 40 bytes on
    // 32-bit systems, its pointer-sized fields make it larger here.
    TTTOOLINFOA info{};
    info.cbSize = TTTOOLINFOA_V1_SIZE;
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = control;
    info.uId = reinterpret_cast<UINT_PTR>(control);
    info.lpszText = LPSTR_TEXTCALLBACKA;
    if (!SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info))) {
        DestroyWindow(tip);
        return nullptr;
    }
    return tip;
}

void TipDestroy(HWND tooltip) noexcept
{
    if (tooltip && IsWindow(tooltip)) DestroyWindow(tooltip);
}

void TipTextOf(const char* caption, char* out80) noexcept
{
    size_t n = strnlen(caption, kTipTextMax);
    memcpy(out80, caption, n);
    out80[n] = 0;
    if (char* caret = strchr(out80, '^')) *caret = 0;
}

LRESULT TipNotify(HWND control, LPARAM lp) noexcept
{
    const auto* hdr = reinterpret_cast<const NMHDR*>(lp);
    if (!hdr) return 0;
    switch (static_cast<int>(hdr->code)) {
    case static_cast<int>(TTN_NEEDTEXTA): {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(lp);
        info->szText[0] = 0;
        info->lpszText = info->szText;
        if (GetShowTooltips()) {
            char caption[256] = {};
            GetWindowTextA(control, caption, sizeof caption);
            TipTextOf(caption, info->szText);
        }
        break;
    }
    case static_cast<int>(TTN_SHOW): {
        if (!GetShowTooltips()) break;
        char caption[256] = {};
        GetWindowTextA(control, caption, sizeof caption);
        const char* help = strchr(caption, '^');
        HWND status = ModGetStatusBar();
        if (help && status) {
            SendMessageA(status, SB_SIMPLE, 1, 0);
            StatusSetText(help + 1);
        }
        break;
    }
    case static_cast<int>(TTN_POP):
        if (HWND status = ModGetStatusBar()) {
            SendMessageA(status, SB_SIMPLE, 0, 0);
            UpdateWindow(status);
        }
        break;
    default:
        break;
    }
    return 0;
}
