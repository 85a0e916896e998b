// The window list of the main menu's window pop-up, and the arrangement of
// the desk windows (see winlist.h).
#include "gxtk/commands/winlist.h"

#include <cstdint>
#include <cstdio>

#include "gxcore/errcodes.h"
#include "gxtk/base/hdlarray.h"
#include "gxtk/base/message.h"
#include "gxtk/base/procguard.h"
#include "gxtk/base/restext.h"
#include "gxtk/draw/draw.h"
#include "gxtk/ids.h"
#include "gxtk/list/list.h"
#include "gxtk/list/listreq.h"
#include "gxtk/messages.h"
#include "gxtk/records.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winstate.h"
#include "list/list_rowarray.h"

using namespace GXCore::ErrCodes;

namespace {

struct WINLISTENTRY {
    HWND window;
    int16_t command; // 0 from the tenth window on
};

constexpr long kNumbered = 9;

HDLARRAY List = nullptr;
short MenuId = 0;

long Count()
{
    return List ? HdlArrayCount(List) : 0;
}

WINLISTENTRY Entry(long i)
{
    WINLISTENTRY e{};
    HdlArrayGet(List, i, &e);
    return e;
}

long IndexOf(HWND window)
{
    for (long i = 0, n = Count(); i < n; ++i)
        if (Entry(i).window == window) return i;
    return -1;
}

bool Listed(HWND window)
{
    return window && WinCompareClass(window, CTRLKIND_GXDIALOG) == 0 && !WinIsPopup(window) &&
           GetParent(window) == ModGetDeskWindow();
}

// The highest command below IDM_MOREWINDOWS that no entry uses.
int16_t FreeCommand()
{
    for (int id = IDM_WINDOWITEMLAST; id >= IDM_WINDOWITEMFIRST; --id) {
        bool used = false;
        for (long i = 0, n = Count(); i < n && !used; ++i) used = Entry(i).command == id;
        if (!used) return static_cast<int16_t>(id);
    }
    return 0;
}

// Found again at each use: the bar may have been rebuilt.
HMENU WindowPopup()
{
    HWND main = ModGetMainWindow();
    HMENU bar = main ? GetMenu(main) : nullptr;
    for (int pos = 0, n = bar ? GetMenuItemCount(bar) : 0; pos < n; ++pos) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_SUBMENU;
        if (GetMenuItemInfoA(bar, static_cast<UINT>(pos), TRUE, &info) && info.hSubMenu &&
            info.wID == static_cast<UINT>(static_cast<WORD>(MenuId)))
            return info.hSubMenu;
    }
    return nullptr;
}

void ItemText(long number, HWND window, char* text, int size)
{
    char title[256] = "";
    GetWindowTextA(window, title, sizeof title);
    snprintf(text, static_cast<size_t>(size), "&%lu %s", static_cast<unsigned long>(number), title);
}

void SetItem(HMENU popup, long index)
{
    WINLISTENTRY e = Entry(index);
    char text[300];
    ItemText(index + 1, e.window, text, sizeof text);
    ModifyMenuA(popup, static_cast<UINT>(static_cast<WORD>(e.command)), MF_BYCOMMAND | MF_STRING,
                static_cast<UINT_PTR>(static_cast<WORD>(e.command)), text);
}

bool EndsWithSeparator(HMENU popup)
{
    int n = GetMenuItemCount(popup);
    return n > 0 && (GetMenuState(popup, static_cast<UINT>(n - 1), MF_BYPOSITION) & MF_SEPARATOR);
}

// Desk windows from the top of the z-order down.
template <typename F> void ForEachDeskWindow(F&& f)
{
    HWND desk = ModGetDeskWindow();
    HWND next;
    for (HWND w = desk ? GetWindow(desk, GW_CHILD) : nullptr; w; w = next) {
        next = GetWindow(w, GW_HWNDNEXT);
        f(w);
    }
}

MINMAXINFO TrackInfo(HWND w)
{
    MINMAXINFO mm = {};
    mm.ptMinTrackSize.x = GetSystemMetrics(SM_CXMINTRACK);
    mm.ptMinTrackSize.y = GetSystemMetrics(SM_CYMINTRACK);
    mm.ptMaxTrackSize.x = GetSystemMetrics(SM_CXSCREEN) + 2 * GetSystemMetrics(SM_CXFRAME);
    mm.ptMaxTrackSize.y = GetSystemMetrics(SM_CYSCREEN) + 2 * GetSystemMetrics(SM_CYFRAME);
    SendMessageA(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mm));
    return mm;
}

// Dialog IDD_MOREWINDOWS; its user data is the chosen window.
bool MoreInit(HWND dlg)
{
    HWND list = DlgGetItem(dlg, IDC_MOREWINDOWSLIST);
    short rc = WinAllocData(dlg, sizeof(HWND), nullptr);
    LISTDESC d{};
    if (rc == 0) rc = list ? ListGetDesc(list, &d) : GXERR_HANDLE;
    if (rc == 0) {
        DescribeRowArray(&d, IDC_MOREWINDOWSLIST, IDC_MOREWINDOWSBAR, List, 0, Count());
        rc = ListSetDesc(list, &d, TRUE);
    }
    if (rc) {
        MsgShow(nullptr, rc, 10);
        return false;
    }
    ListFitHeightToRows(list, 0, 0);
    long active = IndexOf(WinGetActive());
    if (active >= 0) ListSelectOnlyRow(list, active, 0);
    WinInitPosition(dlg);
    EnableWindow(DlgGetItem(dlg, IDOK), Count() > 0);
    return true;
}

void MoreChoose(HWND dlg)
{
    long row = ListGetFirstSelected(DlgGetItem(dlg, IDC_MOREWINDOWSLIST), nullptr);
    if (row < 0 || row >= Count()) return;
    HWND chosen = Entry(row).window;
    WinSetData(dlg, &chosen);
    DlgEndModeless(dlg, IDOK);
}

LRESULT MoreWork(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        return MoreInit(dlg) ? 0 : 2;
    case GXM_COMMAND: {
        auto id = static_cast<int16_t>(LOWORD(wp));
        if (!lp) return 0;
        if (id == IDC_MOREWINDOWSLIST) {
            auto* request = reinterpret_cast<void*>(lp);
            switch (*static_cast<int16_t*>(request)) {
            case LREQ_ACTIVATE:
                MoreChoose(dlg);
                return 1;
            case LREQ_DRAWCELL: {
                auto* r = static_cast<const LISTREQ_DRAWCELL*>(request);
                char title[257] = "";
                if (r->row >= 0 && r->row < Count())
                    GetWindowTextA(Entry(r->row).window, title, sizeof title);
                DrawBitmapText(nullptr, r->dc, &r->rect, 0, 0, title, 0);
                return 1;
            }
            default:
                return ListDefSourceProc(dlg, IDC_MOREWINDOWSLIST, request);
            }
        }
        int16_t code = reinterpret_cast<const CMDRECORD*>(lp)->code;
        if (code != 0 && code != 5) return 0;
        if (id == IDOK)
            MoreChoose(dlg);
        else if (id == IDCANCEL)
            DlgEndModeless(dlg, IDCANCEL);
        return id == IDOK || id == IDCANCEL;
    }
    case WM_DESTROY:
        WinFreeDataIfAny(dlg);
        return 0;
    default:
        return 0;
    }
}

LRESULT CALLBACK MoreProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("WinListMoreProc", LRESULT(0), [&] { return MoreWork(dlg, msg, wp, lp); });
}

HWND Chosen = nullptr;

} // namespace

void WinListChooseMore() noexcept
{
    if (!List || !WinQueryCloseActive()) return;
    // The dialog's data is freed with it: the choice is read on the way out.
    Chosen = nullptr;
    struct Keep {
        static LRESULT CALLBACK Proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
        {
            if (msg == WM_DESTROY) WinGetData(dlg, &Chosen);
            return MoreProc(dlg, msg, wp, lp);
        }
    };
    if (DlgRunModal(nullptr, IDD_MOREWINDOWS, nullptr, Keep::Proc, 0) == IDOK && Chosen && IsWindow(Chosen))
        WinActivate(Chosen);
}

void WinListInit(short menuId) noexcept
{
    WinListDone();
    List = HdlArrayNew(sizeof(WINLISTENTRY), 0);
    MenuId = menuId;
}

void WinListDone() noexcept
{
    if (List) HdlArrayFree(List);
    List = nullptr;
}

void WinListAdd(HWND window) noexcept
{
    if (!List || !Listed(window) || IndexOf(window) >= 0) return;
    long n = Count();
    WINLISTENTRY e{window, n < kNumbered ? FreeCommand() : int16_t(0)};
    if (HdlArrayAppend(&List, &e) != 0) return;
    HMENU popup = WindowPopup();
    if (!popup) return;
    if (n == kNumbered) {
        char text[kResTextSize];
        ResGetString(IDS_MOREWINDOWS, text);
        AppendMenuA(popup, MF_STRING, IDM_MOREWINDOWS, text);
    } else if (n < kNumbered) {
        if (n == 0 && !EndsWithSeparator(popup)) AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
        char text[300];
        ItemText(n + 1, window, text, sizeof text);
        AppendMenuA(popup, MF_STRING, static_cast<UINT_PTR>(static_cast<WORD>(e.command)), text);
    }
}

void WinListRemove(HWND window) noexcept
{
    long i = List ? IndexOf(window) : -1;
    if (i < 0) return;
    WINLISTENTRY gone = Entry(i);
    if (HdlArrayDelete(&List, i) != 0) return;
    long m = Count();
    HMENU popup = WindowPopup();
    if (i < kNumbered) {
        if (popup) DeleteMenu(popup, static_cast<UINT>(static_cast<WORD>(gone.command)), MF_BYCOMMAND);
        if (m > kNumbered - 1) {
            WINLISTENTRY moved = Entry(kNumbered - 1);
            moved.command = FreeCommand();
            HdlArraySet(List, kNumbered - 1, &moved);
            if (popup) {
                char text[300];
                ItemText(kNumbered, moved.window, text, sizeof text);
                InsertMenuA(popup, IDM_MOREWINDOWS, MF_BYCOMMAND | MF_STRING,
                            static_cast<UINT_PTR>(static_cast<WORD>(moved.command)), text);
            }
        }
        if (popup)
            for (long k = i; k < (m < kNumbered ? m : kNumbered); ++k) SetItem(popup, k);
    }
    if (m == kNumbered && popup) DeleteMenu(popup, IDM_MOREWINDOWS, MF_BYCOMMAND);
}

void WinListSetTitle(HWND window) noexcept
{
    long i = List ? IndexOf(window) : -1;
    if (i < 0 || i >= kNumbered) return;
    if (HMENU popup = WindowPopup()) SetItem(popup, i);
}

void WinListSetCurrent(HWND window) noexcept
{
    HMENU popup = List ? WindowPopup() : nullptr;
    if (!popup) return;
    long n = Count();
    for (long i = 0; i < n && i < kNumbered; ++i) {
        WINLISTENTRY e = Entry(i);
        CheckMenuItem(popup, static_cast<UINT>(static_cast<WORD>(e.command)),
                      MF_BYCOMMAND | (e.window == window ? MF_CHECKED : MF_UNCHECKED));
    }
    if (n > kNumbered) {
        bool among = false;
        for (long i = kNumbered; i < n && !among; ++i) among = Entry(i).window == window;
        CheckMenuItem(popup, IDM_MOREWINDOWS, MF_BYCOMMAND | (among ? MF_CHECKED : MF_UNCHECKED));
    }
}

HWND WinListWindowOfCommand(WORD id) noexcept
{
    if (id == 0) return nullptr;
    for (long i = 0, n = Count(); i < n; ++i) {
        WINLISTENTRY e = Entry(i);
        if (static_cast<WORD>(e.command) == id) return e.window;
    }
    return nullptr;
}

void WinTileDesk(int n) noexcept
{
    HWND desk = ModGetDeskWindow();
    if (!desk || n <= 0) return;
    RECT client;
    GetClientRect(desk, &client);
    const int W = client.right, H = client.bottom;
    int minW = 0;
    ForEachDeskWindow([&](HWND w) {
        MINMAXINFO mm = TrackInfo(w);
        if (mm.ptMinTrackSize.x > minW) minW = static_cast<int>(mm.ptMinTrackSize.x);
    });
    int rows = 1, perRow = n;
    int fit = minW > 0 ? W / minW : n;
    while (perRow > fit && perRow > 1) {
        perRow = (perRow + 1) / 2;
        ++rows;
    }
    int cols = n / rows, rowH = H / rows, x = 0, row = 0, col = 0, k = 0;
    if (cols < 1) cols = 1;
    ForEachDeskWindow([&](HWND w) {
        if (++k > n) return;
        MINMAXINFO mm = TrackInfo(w);
        int width = (col + 1) * (W / cols) - x;
        if (width > mm.ptMaxTrackSize.x) width = static_cast<int>(mm.ptMaxTrackSize.x);
        if (width < mm.ptMinTrackSize.x) width = static_cast<int>(mm.ptMinTrackSize.x);
        SetWindowPos(w, nullptr, x, row * rowH, width, rowH, SWP_NOZORDER | SWP_NOACTIVATE);
        if (k < n) {
            if (col + 1 < cols) {
                ++col;
                x += width;
            } else {
                col = 0;
                x = 0;
                ++row;
                cols = rows > row ? (n - k) / (rows - row) : 1;
                if (cols < 1) cols = 1;
            }
        }
    });
}

void WinCascadeDesk() noexcept
{
    HWND desk = ModGetDeskWindow();
    if (!desk) return;
    // Bottom of the z-order first, each one step below and right of the one
    // placed before it.
    int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    int at = 0;
    for (HWND w = GetWindow(GetWindow(desk, GW_CHILD), GW_HWNDLAST); w; w = GetWindow(w, GW_HWNDPREV)) {
        SetWindowPos(w, nullptr, at, at, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        at += step;
    }
}

void WinArrangeDesk(BOOL tile) noexcept
{
    HWND main = ModGetMainWindow();
    HWND desk = ModGetDeskWindow();
    if (!desk) return;
    if (main && !IsZoomed(main)) ShowWindow(main, SW_MAXIMIZE);
    WinActivate(nullptr);
    HWND top = GetWindow(desk, GW_CHILD);
    LRESULT listId = top ? SendMessageA(top, GXM_GETGROUP, 0, 0) : 0;
    int count = 0;
    bool refused = false;
    HWND remembered = nullptr;
    ForEachDeskWindow([&](HWND w) {
        if (refused) return;
        if (SendMessageA(w, GXM_ISLISTWINDOW, 0, 0)) {
            ++count;
            if (listId && WinGetId(w) == static_cast<int16_t>(listId)) remembered = w;
            return;
        }
        SendMessageA(w, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0),
                     static_cast<LPARAM>(MAKELONG(reinterpret_cast<UINT_PTR>(w) & 0xFFFF, 2)));
        if (IsWindow(w)) refused = true;
    });
    if (refused) count = 0;
    if (remembered) SetWindowPos(remembered, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (count > 0) {
        if (tile)
            WinTileDesk(count);
        else
            WinCascadeDesk();
    }
    WinActivateTop();
}
