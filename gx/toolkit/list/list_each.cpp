// Walking the selected rows of a list: one notification per row, built so
// that the receiver may remove rows (a copy of the ranges, a counter of the
// rows removed, the next record read before the notification) or close the
// list's window (the walk ends there).
#include <vector>

#include "gxcore/errcodes.h"
#include "gxtk/list/listreq.h"
#include "gxtk/messages.h"
#include "gxtk/window/busy.h"
#include "list/list_internal.h"
#include "vodex/intf/vodexintf.h"

using namespace GXCore::ErrCodes;

using listwnd::Desc;

namespace {

// The note of display row `shown` from the list as it is now: tree lists
// name the row by its entry, with the entry's record and item. On engine
// lists without tree `pos` is the row's record, and the next row's record
// is read before the receiver may remove this one. False once the list
// has no state any more.
bool FillNote(HWND list, int32_t shown, uint32_t pos, LISTEACHNOTE* note, uint32_t* next) noexcept
{
    Desc d(list);
    if (!d) return false;
    *next = 0;
    bool memory = listwnd::IsMemory(d.get());
    if (listwnd::IsTree(d.get())) {
        long entry = listwnd::TreeRowEntry(d.get(), shown);
        int32_t node = 0;
        if (!memory && d->entryNodes && entry >= 0) HdlArrayGet(d->entryNodes, entry, &node);
        note->row = static_cast<int32_t>(entry);
        note->record = memory ? 0 : listwnd::EntryKey(d.get(), entry);
        note->item = memory ? static_cast<int32_t>(listwnd::EntryKey(d.get(), entry)) : node;
        return true;
    }
    note->row = shown;
    note->record = pos;
    note->item = memory ? static_cast<int32_t>(listwnd::EntryKey(d.get(), shown)) : 0;
    if (!memory && pos && VX_SetRecordPos(d->base, d->index, pos, nullptr) == 0) {
        LISTREQ_READ req{LREQ_READNEXT, VXACC_NEXT, d.get()};
        if (listwnd::Request(list, &req) == 0) *next = listwnd::CurrentPos(d.get());
        VX_SetRecordPos(d->base, d->index, pos, nullptr);
    }
    return true;
}

} // namespace

short ListForEachSelected(HWND list, HWND receiver, short id, short code, void* user) noexcept
{
    std::vector<LISTSELRANGE> ranges;
    {
        Desc d(list);
        if (!d) return GXERR_HANDLE;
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
    // The caller may hold a wait cursor of its own: only this level goes.
    BusyCursor(2);
    LISTEACHNOTE note{};
    note.code = code;
    note.user = user;
    long removed = 0;
    short answer = 0;
    bool gone = false;
    for (const LISTSELRANGE& r : ranges) {
        uint32_t pos = r.firstPos;
        for (int32_t row = r.first; row <= r.last && !note.stop && !gone; ++row) {
            uint32_t next = 0;
            note.removed = 0;
            if (!FillNote(list, row - removed, pos, &note, &next)) {
                gone = true;
                break;
            }
            answer = static_cast<short>(SendMessageA(receiver, GXM_COMMAND, static_cast<WPARAM>(id),
                                                     reinterpret_cast<LPARAM>(&note)));
            // A receiver that closed the list's window ends the walk.
            gone = !IsWindow(list) || !IsWindow(receiver);
            if (note.removed) ++removed;
            pos = next;
        }
        if (note.stop || gone) break;
    }
    if (removed && !gone) {
        Desc d(list);
        if (d && HdlArrayCount(d->selection) == 0 && d->focusRow >= 0 &&
            d->focusRow < listwnd::RowCount(d.get()))
            listwnd::SelAddRange(&d->selection, d->focusRow, d->focusPos, d->focusRow, d->focusPos);
        InvalidateRect(list, nullptr, FALSE);
    }
    BusyCursor(3);
    return answer;
}
