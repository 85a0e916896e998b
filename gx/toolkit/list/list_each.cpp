// Walking the selected rows of a list: one notification per row, built so
// that the receiver may remove rows (a copy of the ranges, a counter of the
// rows removed, the next record read before the notification).
#include <vector>

#include "gxcore/errcodes.h"
#include "gxtk/later.h"
#include "gxtk/list/listreq.h"
#include "gxtk/messages.h"
#include "gxtk/window/busy.h"
#include "list/list_internal.h"
#include "vodex/intf/vodexintf.h"

using namespace GXCore::ErrCodes;

using listwnd::Desc;

short ListForEachSelected(HWND list, HWND receiver, short id, short code, void* user) noexcept
{
    LISTDESC desc{};
    std::vector<LISTSELRANGE> ranges;
    {
        Desc d(list);
        if (!d) return GXERR_HANDLE;
        desc = *d.get();
        try {
            for (long i = 0, n = HdlArrayCount(d->selection); i < n; ++i) {
                LISTSELRANGE r{};
                HdlArrayGet(d->selection, i, &r);
                ranges.push_back(r);
            }
        } catch (...) {
            return GXERR_NOMEMORY;
        }
    }
    if (ranges.empty()) return 0;
    if (!receiver) receiver = GetParent(list);
    if (!id) id = static_cast<short>(GetDlgCtrlID(list));
    BusyCursor(2);
    LISTEACHNOTE note{};
    note.code = code;
    note.user = user;
    long removed = 0;
    short answer = 0;
    bool memory = desc.base == -1;
    for (const LISTSELRANGE& r : ranges) {
        uint32_t pos = r.firstPos;
        for (int32_t row = r.first; row <= r.last && !note.stop; ++row) {
            note.row = row - removed;
            note.record = pos;
            note.removed = 0;
            note.item = 0;
            if (memory && desc.entryKeys) HdlArrayGet(desc.entryKeys, note.row, &note.item);
            uint32_t next = 0;
            if (!memory && pos && VX_SetRecordPos(desc.base, desc.index, pos, nullptr) == 0) {
                LISTREQ_READ req{LREQ_READNEXT, VXACC_NEXT, &desc};
                if (listwnd::Request(list, &req) == 0) next = listwnd::CurrentPos(&desc);
                VX_SetRecordPos(desc.base, desc.index, pos, nullptr);
            }
            answer = static_cast<short>(SendMessageA(receiver, GXM_COMMAND, static_cast<WPARAM>(id),
                                                     reinterpret_cast<LPARAM>(&note)));
            if (note.removed) ++removed;
            pos = next;
        }
        if (note.stop) break;
    }
    if (removed) {
        Desc d(list);
        if (d && HdlArrayCount(d->selection) == 0 && d->focusRow >= 0 && d->focusRow < d->rowCount)
            listwnd::SelAddRange(&d->selection, d->focusRow, d->focusPos, d->focusRow, d->focusPos);
        InvalidateRect(list, nullptr, FALSE);
    }
    BusyCursor(0);
    return answer;
}
