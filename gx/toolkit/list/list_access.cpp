// Reading a list's description fields, the notification of its state to
// the main window, and changing the index through which it is read.
#include <algorithm>

#include "gxtk/messages.h"
#include "gxtk/toolkit.h"
#include "list/list_internal.h"
#include "vodex/intf/vodexintf.h"

using listwnd::Desc;

short ListGetBase(HWND list) noexcept
{
    Desc d(list);
    return d ? d->base : static_cast<short>(-120);
}

short ListGetFile(HWND list) noexcept
{
    Desc d(list);
    return d ? d->file : static_cast<short>(-120);
}

short ListGetIndex(HWND list) noexcept
{
    Desc d(list);
    return d ? d->index : static_cast<short>(-120);
}

short ListGetColumnsId(HWND list) noexcept
{
    Desc d(list);
    return d ? d->columnsId : static_cast<short>(-120);
}

HWND ListGetNotifyWindow(HWND list) noexcept
{
    Desc d(list);
    return d ? GetParent(list) : nullptr;
}

long ListGetRowCountRaw(HWND list) noexcept
{
    Desc d(list);
    return d ? d->rowCount : -1;
}

void ListNotifyMain(HWND list) noexcept
{
    if (!list || GetFocus() != list) return;
    HWND main = ModGetMainWindow();
    if (!main) return;
    LISTREQ req{LREQ_STATE};
    SendMessageA(main, GXM_LISTNOTIFY, reinterpret_cast<WPARAM>(list), reinterpret_cast<LPARAM>(&req));
}

short ListSetIndex(HWND list, short index) noexcept
{
    if (GetWindowLongA(list, GWL_STYLE) & LS_TREE) return -1;
    {
        Desc d(list);
        if (!d) return -1;
        if (d->index == index) return 0;
        short old = d->index;
        d->index = index;
        if (d->rowCount > 0 && !listwnd::IsMemory(d.get())) {
            const int pane = 1;
            int32_t offset = d->focusRow - d->topRow[pane];
            int32_t row = 0;
            if (d->focusPos) {
                HGLOBAL saved = VX_Save();
                long after = listwnd::CountAfter(list, d.get(), d->focusPos);
                if (saved) VX_Restore(saved);
                if (after < 0 || after >= d->rowCount) {
                    d->index = old;
                    return -1;
                }
                row = static_cast<int32_t>(d->rowCount - after - 1);
            }
            // The current record stays where it stood in the pane.
            for (int p = 0; p < 2; ++p) {
                if (p == 0 && !d->rowSplit) continue;
                int32_t top = std::max(0, row - (p == pane ? std::max(0, offset) : 0));
                d->topRow[p] = top;
                listwnd::LoadPane(list, d.get(), listwnd::PosOfRow(list, d.get(), top), p);
                listwnd::PullRowsDown(list, d.get(), p);
                listwnd::SetVScrollPos(list, d.get(), d->topRow[p], FALSE, p);
            }
            if (d->focusPos) {
                HdlArraySetCount(&d->selection, 0);
                listwnd::SelAddRange(&d->selection, row, d->focusPos, row, d->focusPos);
                d->focusRow = row;
            } else {
                d->focusRow = -1;
            }
            listwnd::UpdateVScroll(list, d.get(), pane);
        }
    }
    InvalidateRect(list, nullptr, FALSE);
    return 0;
}
