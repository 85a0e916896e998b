// The record source of a list: reads through requests to the owner, and
// the default answers of an engine source.
#include "gxcore/errcodes.h"
#include "gxtk/list/listreq.h"
#include "gxtk/list/listtree.h"
#include "gxtk/toolkit.h"
#include "list/list_internal.h"
#include "vodex/intf/vodexintf.h"

using namespace GXCore::ErrCodes;

namespace listwnd {

bool IsMemory(const LISTDESC* d) noexcept
{
    return d->base == -1;
}

long RowCount(const LISTDESC* d) noexcept
{
    return d->tree ? ListTreeRowCount(d->tree) : d->rowCount;
}

short SourceRead(HWND list, LISTDESC* d, int16_t mode) noexcept
{
    if (IsMemory(d)) return 0;
    LISTREQ_READ req{static_cast<int16_t>(mode <= VXACC_LAST ? LREQ_READEND : LREQ_READNEXT), mode, d};
    return static_cast<short>(Request(list, &req));
}

uint32_t CurrentPos(const LISTDESC* d) noexcept
{
    uint32_t pos = 0;
    if (IsMemory(d) || VX_GetRecordPos(d->base, d->file, &pos)) return 0;
    return pos;
}

short SourceSetPos(const LISTDESC* d, uint32_t pos) noexcept
{
    if (IsMemory(d)) return 0;
    if (!pos) return VXERR_BADMARKER;
    return VX_SetRecordPos(d->base, d->index, pos, nullptr);
}

short SourceGoTo(HWND list, LISTDESC* d, int32_t n) noexcept
{
    if (IsMemory(d)) return 0;
    LISTREQ_GOTO req{LREQ_GOTO, n, d};
    return static_cast<short>(Request(list, &req));
}

long CountAfter(HWND list, LISTDESC* d, uint32_t pos) noexcept
{
    if (IsMemory(d) || !pos || SourceSetPos(d, pos) || SourceRead(list, d, VXACC_LAST)) return -1;
    uint32_t last = CurrentPos(d);
    if (!last) return -1;
    LISTREQ_COUNT req{LREQ_COUNT, pos, last, d, 0};
    if (Request(list, &req)) return -1;
    return req.count;
}

long RankOf(HWND list, LISTDESC* d, uint32_t pos) noexcept
{
    HGLOBAL saved = VX_Save();
    long after = CountAfter(list, d, pos);
    if (saved) VX_Restore(saved);
    return after < 0 ? -1 : d->rowCount - after - 1;
}

long RecordRow(HWND list, LISTDESC* d, uint32_t pos) noexcept
{
    if (IsMemory(d) || !pos || RowCount(d) <= 0) return -1;
    for (int j = 0; j < d->loaded[1]; ++j)
        if (RowPosAt(d, 1, j) == pos) return d->topRow[1] + j;
    long row = RankOf(list, d, pos);
    return row >= 0 && row < RowCount(d) ? row : -1;
}

// Row n: the first record, then n records forward.
uint32_t PosOfRow(HWND list, LISTDESC* d, int32_t row) noexcept
{
    if (IsMemory(d)) return 0;
    if (IsTree(d)) return TreeRowPos(d, row);
    if (SourceRead(list, d, VXACC_FIRST) || SourceGoTo(list, d, row)) return 0;
    return CurrentPos(d);
}

} // namespace listwnd

short ListDefSourceProc(HWND owner, short listId, void* request) noexcept
{
    auto* code = static_cast<const int16_t*>(request);
    if (!code) return 0;
    switch (*code) {
    case LREQ_READEND:
    case LREQ_READNEXT: {
        auto* r = static_cast<LISTREQ_READ*>(request);
        return VX_Acces(r->desc->base, r->mode, r->desc->index, nullptr);
    }
    case LREQ_COUNT: {
        auto* r = static_cast<LISTREQ_COUNT*>(request);
        uint32_t count = 0;
        short rc = VX_Count(r->desc->base, r->desc->index, r->pos, r->lastPos, &count);
        r->count = static_cast<int32_t>(count);
        return rc == 1 ? 0 : rc;
    }
    case LREQ_GOTO: {
        auto* r = static_cast<LISTREQ_GOTO*>(request);
        int32_t moved = 0;
        short rc = VX_GetRelative(r->desc->base, r->desc->index, r->count, nullptr, &moved);
        return rc == 1 ? 0 : rc;
    }
    case LREQ_FIRSTCHILD:
    case LREQ_NEXTCHILD:
        return 1; // the owner answers child requests itself
    case LREQ_NODEEXPANDED:
    case LREQ_NODECOLLAPSED:
    case LREQ_ROWCHANGED:
    case LREQ_ROWINSERTED:
    case LREQ_ROWREMOVED:
        return listwnd::TreeDefault(GetDlgItem(owner ? owner : ModGetMainWindow(), listId), request);
    default:
        return 0;
    }
}
