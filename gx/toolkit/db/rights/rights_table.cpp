// The rights table, its menu marks and the "PROTEC" reader (rights.h gives
// the invariants and the resource's layout).
//
// The table and the marks live from ProtInit to ProtTerm; only the
// user-interface thread touches them, so there is no lock.
#include <cstring>

#include "db/rights/rights_internal.h"
#include "gxcore/errcodes.h"
#include "gxtk/base/hdlarray.h"
#include "gxtk/base/ressearch.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/commands/menu.h"
#include "gxtk/db/rights/rights.h"
#include "gxtk/draw/draw.h"
#include "gxtk/ids.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/winstate.h"

using namespace GXCore::ErrCodes;

namespace {

struct RightsState {
    HDLARRAY table = nullptr; // PROTRIGHTENTRY
    HBITMAP noWrite = nullptr;
    HBITMAP noDelete = nullptr;
};
RightsState Rights;

// A 13 x 13 mark on the menu's colour, stretched to the check-mark size.
HBITMAP MakeMark(UINT id) noexcept
{
    HBITMAP source = ResLoadBitmapReplaced(nullptr, id, RGB(255, 0, 255), GetSysColor(COLOR_MENU));
    if (!source) return nullptr;
    LONG dims = GetMenuCheckMarkDimensions();
    int w = LOWORD(dims), h = HIWORD(dims);
    HBITMAP mark = nullptr;
    HDC screen = GetDC(nullptr);
    HDC from = CreateCompatibleDC(screen);
    HDC to = CreateCompatibleDC(screen);
    if (screen && from && to) mark = CreateCompatibleBitmap(screen, w, h);
    if (mark) {
        BITMAP bm{};
        GetObjectA(source, sizeof bm, &bm);
        HGDIOBJ oldFrom = SelectObject(from, source);
        HGDIOBJ oldTo = SelectObject(to, mark);
        SetStretchBltMode(to, COLORONCOLOR);
        StretchBlt(to, 0, 0, w, h, from, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
        SelectObject(from, oldFrom);
        SelectObject(to, oldTo);
    }
    if (to) DeleteDC(to);
    if (from) DeleteDC(from);
    if (screen) ReleaseDC(nullptr, screen);
    DeleteObject(source);
    return mark;
}

long FindEntry(int16_t base, uint16_t command) noexcept
{
    PROTRIGHTENTRY key{base, command, 0, 0};
    return HdlArrayFind(Rights.table, 0, -1, 4, &key);
}

// Step 3 and 4 of an applied right: the command-state table, then the menu.
short ApplyLook(HWND window, uint16_t command, int16_t right) noexcept
{
    if (CmdIsKnown(command)) {
        LONG flags = 0;
        if (short rc = CmdGetFlags(command, &flags)) return rc;
        if (right == PROT_NOREAD) {
            if (short rc = CmdSetFlags(command, flags | CMD_LOCKED)) return rc;
            if (short rc = CmdEnable(command, FALSE)) return rc;
        } else {
            if (short rc = CmdSetFlags(command, flags & ~CMD_LOCKED)) return rc;
            if (short rc = CmdEnable(command, TRUE)) return rc;
        }
    }
    if (MenuHasCommand(command)) {
        if (right == PROT_NOREAD) {
            MenuDeleteCommand(command); // greys, then deletes the item
        } else if (HMENU menu = window ? GetMenu(window) : nullptr) {
            HBITMAP mark = right == PROT_NOWRITE    ? Rights.noWrite
                           : right == PROT_NODELETE ? Rights.noDelete
                                                    : nullptr;
            SetMenuItemBitmaps(menu, command, MF_BYCOMMAND, mark, nullptr);
        }
    }
    return 0;
}

} // namespace

short ProtInit() noexcept
{
    HBITMAP noWrite = MakeMark(IDB_PROTNOWRITE);
    HBITMAP noDelete = MakeMark(IDB_PROTNODELETE);
    HDLARRAY table = HdlArrayNew(sizeof(PROTRIGHTENTRY), 0);
    short rc = noWrite && noDelete && table ? WinRegisterProc(IDD_PROTRIGHTS, ProtWndProc) : GXERR_NOMEMORY;
    if (rc) {
        if (noWrite) DeleteObject(noWrite);
        if (noDelete) DeleteObject(noDelete);
        if (table) HdlArrayFree(table);
        ProtTerm();
        return rc;
    }
    Rights.noWrite = noWrite;
    Rights.noDelete = noDelete;
    Rights.table = table;
    return 0;
}

void ProtTerm() noexcept
{
    if (Rights.noWrite) DeleteObject(Rights.noWrite);
    if (Rights.noDelete) DeleteObject(Rights.noDelete);
    if (Rights.table) HdlArrayFree(Rights.table);
    Rights = RightsState{};
    if (WinGetProc(IDD_PROTRIGHTS)) WinUnregisterProc(IDD_PROTRIGHTS);
}

int16_t ProtGetRight(uint16_t command) noexcept
{
    for (long i = 0, n = HdlArrayCount(Rights.table); i < n; ++i) {
        PROTRIGHTENTRY e{};
        if (HdlArrayGet(Rights.table, i, &e)) return PROT_ALL;
        if (e.command == command) return e.right;
    }
    return PROT_ALL;
}

bool ProtCanRead(uint16_t command) noexcept
{
    return ProtGetRight(command) != PROT_NOREAD;
}

bool ProtCanWrite(uint16_t command) noexcept
{
    int16_t right = ProtGetRight(command);
    return right == PROT_ALL || right == PROT_NODELETE;
}

bool ProtCanDelete(uint16_t command) noexcept
{
    return ProtGetRight(command) == PROT_ALL;
}

short ProtApplyRight(HWND window, int16_t base, uint16_t command, int16_t tag, int16_t right) noexcept
{
    if (!Rights.table) return GXERR_HANDLE;
    long at = FindEntry(base, command);
    PROTRIGHTENTRY entry{base, command, tag, right};
    short rc = 0;
    if (at >= 0)
        rc = right != PROT_ALL ? HdlArraySet(Rights.table, at, &entry) : HdlArrayDelete(&Rights.table, at);
    else if (right != PROT_ALL)
        rc = HdlArrayAppend(&Rights.table, &entry);
    return rc ? rc : ApplyLook(window, command, right);
}

short ProtApplyAllRights() noexcept
{
    HWND main = ModGetMainWindow();
    // Backwards: an entry of right 0 removes itself.
    for (long i = HdlArrayCount(Rights.table) - 1; i >= 0; --i) {
        PROTRIGHTENTRY e{};
        if (HdlArrayGet(Rights.table, i, &e) == 0) ProtApplyRight(main, e.base, e.command, e.tag, e.right);
    }
    MenuCleanupWindow(main);
    return 0;
}

void ProtRemoveRights(HWND window, int16_t base) noexcept
{
    for (;;) {
        long n = HdlArrayCount(Rights.table);
        long i = 0;
        PROTRIGHTENTRY e{};
        while (i < n && (HdlArrayGet(Rights.table, i, &e) || e.base != base)) ++i;
        if (i >= n) return;
        // A failure after the entry went still ends the walk cleanly; one
        // before it would loop for ever.
        if (ProtApplyRight(window, base, e.command, e.tag, PROT_ALL) && FindEntry(base, e.command) >= 0)
            return;
    }
}

int ProtCompareRights(int16_t a, int16_t b) noexcept
{
    if (a < 0 || a > 3 || b < 0 || b > 3) return 1;
    // Rank of each right by restrictiveness.
    static const int kRank[4] = {0, 2, 3, 1};
    int ra = kRank[a], rb = kRank[b];
    return ra < rb ? -1 : ra > rb ? 1 : 0;
}

short ProtTableAppend(const PROTRIGHTENTRY& entry) noexcept
{
    return Rights.table ? HdlArrayAppend(&Rights.table, &entry) : GXERR_HANDLE;
}

bool ProtecLoad(HINSTANCE module, uint16_t id, PROTECRES* out) noexcept
{
    DWORD size = 0;
    HGLOBAL h = ResLoadEx(module, kProtecType, id, &size);
    const void* data = h ? LockResource(h) : nullptr;
    if (!data || !out) return false;
    *out = PROTECRES{static_cast<const BYTE*>(data), size};
    return true;
}

bool ProtecNext(const PROTECRES& res, DWORD* offset, PROTECENTRY* out) noexcept
{
    if (!res.data || !offset || *offset >= res.size) return false;
    const BYTE* at = res.data + *offset;
    DWORD left = res.size - *offset;
    const void* nul = memchr(at, 0, left);
    if (!nul || at[0] == 0) return false;
    DWORD nameLength = static_cast<DWORD>(static_cast<const BYTE*>(nul) - at);
    // A truncated entry ends the resource as an empty name does.
    if (left < nameLength + 1 + 6) return false;
    const BYTE* numbers = at + nameLength + 1;
    PROTECENTRY e{};
    e.name = reinterpret_cast<const char*>(at);
    memcpy(&e.level, numbers, 2);
    memcpy(&e.command, numbers + 2, 2);
    memcpy(&e.kind, numbers + 4, 2);
    if (out) *out = e;
    *offset += nameLength + 1 + 6;
    return true;
}

bool ProtecFind(const PROTECRES& res, uint16_t command, PROTECENTRY* out) noexcept
{
    DWORD offset = 0;
    PROTECENTRY e{};
    while (ProtecNext(res, &offset, &e))
        if (e.command == command) {
            if (out) *out = e;
            return true;
        }
    return false;
}
