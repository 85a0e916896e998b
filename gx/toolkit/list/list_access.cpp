// Reading a list's description fields, the notification of its state to
// the main window, and changing the index through which it is read.
#include <algorithm>

#include "gxcore/errcodes.h"
#include "gxtk/toolkit.h"
#include "list/list_internal.h"

using namespace GXCore::ErrCodes;

using listwnd::Desc;

short ListGetBase(HWND list) noexcept
{
    Desc d(list);
    return d ? d->base : GXERR_HANDLE;
}

short ListGetFile(HWND list) noexcept
{
    Desc d(list);
    return d ? d->file : GXERR_HANDLE;
}

short ListGetIndex(HWND list) noexcept
{
    Desc d(list);
    return d ? d->index : GXERR_HANDLE;
}

short ListGetColumnsId(HWND list) noexcept
{
    Desc d(list);
    return d ? d->columnsId : GXERR_HANDLE;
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
                long rank = listwnd::RankOf(list, d.get(), d->focusPos);
                if (rank < 0) {
                    d->index = old;
                    return -1;
                }
                row = static_cast<int32_t>(rank);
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
