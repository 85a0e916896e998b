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
            int32_t row = 0;
            if (d->focusPos) {
                long rank = listwnd::RankOf(list, d.get(), d->focusPos);
                if (rank < 0) {
                    d->index = old;
                    return -1;
                }
                row = static_cast<int32_t>(rank);
            }
            // The current record keeps its offset from the top of every
            // shown pane (0 when it stood above it).
            for (int p = 0; p < 2; ++p) {
                if (!listwnd::RowPaneShown(d.get(), p)) continue;
                int32_t offset = std::max(0, d->focusRow - d->topRow[p]);
                d->topRow[p] = std::max(0, row - offset);
                listwnd::LoadPane(list, d.get(), listwnd::PosOfRow(list, d.get(), d->topRow[p]), p);
                listwnd::PullRowsDown(list, d.get(), p);
            }
            if (d->focusPos) {
                HdlArraySetCount(&d->selection, 0);
                listwnd::SelAddRange(&d->selection, row, d->focusPos, row, d->focusPos);
                d->focusRow = row;
            } else {
                d->focusRow = -1;
            }
        }
    }
    ListInvalidate(list);
    return 0;
}
