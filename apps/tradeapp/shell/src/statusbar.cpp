// The status bar updates of the main window.
#include "tradeshell/statusbar.h"

#include <cstdio>

#include <commctrl.h>

#include "gxtk/base/ressearch.h"
#include "gxtk/base/restext.h"
#include "gxtk/toolkit.h"

namespace {

LRESULT Send(UINT msg, WPARAM wp, LPARAM lp)
{
    HWND target = ModGetStatusBar();
    if (!target) target = ModGetMainWindow();
    return target ? SendMessageA(target, msg, wp, lp) : 0;
}

HICON Icon(unsigned short id)
{
    HINSTANCE module = ResFindModule(RT_GROUP_ICON, id);
    return module ? LoadIconA(module, MAKEINTRESOURCEA(id)) : nullptr;
}

} // namespace

void StatusSetParts(HWND window) noexcept
{
    RECT client = {};
    GetClientRect(window, &client);
    const int u = LOWORD(GetDialogBaseUnits());
    const int w = client.right - client.left;
    int edges[4] = {w - 27 * u, w - 12 * u, w - 6 * u, w};
    Send(SB_SETPARTS, 4, reinterpret_cast<LPARAM>(edges));
}

int StatusCountItem(long rows, long selected) noexcept
{
    if (rows < 0) return 0;
    if (rows <= 1) return 1;
    return selected > 1 ? 3 : 2;
}

void StatusSetCountText(long rows, long selected) noexcept
{
    const int item = StatusCountItem(rows, selected);
    char text[kResTextSize + 32] = {};
    if (item) {
        char format[kResTextSize + 1] = {};
        ResGetIndString(nullptr, IDSL_LISTCOUNTS, static_cast<unsigned short>(item), format);
        std::snprintf(text, sizeof text, format, static_cast<int>(selected), static_cast<int>(rows));
    }
    Send(SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(text));
}

void StatusSetPartText(const char* text) noexcept
{
    Send(SB_SETTEXTA, 1, reinterpret_cast<LPARAM>(text ? text : ""));
}

void StatusSetScreenIcon(int kind) noexcept
{
    HICON icon =
        kind >= 1 && kind <= 4 ? Icon(static_cast<unsigned short>(IDI_SCREENKIND1 + kind - 1)) : nullptr;
    Send(SB_SETICON, 2, reinterpret_cast<LPARAM>(icon));
}

void StatusSetQueueIcon(int on) noexcept
{
    Send(SB_SETICON, 3, reinterpret_cast<LPARAM>(on ? Icon(IDI_DEFERRED) : nullptr));
}
