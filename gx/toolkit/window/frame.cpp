// The default procedure of a program's main frame and its layout.
#include <cstring>

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include "base/toolkitstate.h"
#include "gxcore/boundary.h"
#include "gxcore/errcodes.h"
#include "gxcore/module.h"
#include "gxtk/bars/outlook.h"
#include "gxtk/bars/palette.h"
#include "gxtk/base/message.h"
#include "gxtk/base/procguard.h"
#include "gxtk/base/restext.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/draw/draw.h"
#include "gxtk/ids.h"
#include "gxtk/messages.h"
#include "gxtk/records.h"
#include "gxtk/text/numformat.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/appstart.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winstate.h"
#include "vodex/intf/vodexintf.h"

using namespace GXCore::ErrCodes;

namespace {

const char kDeskClass[] = "GxDesk";
const char kBarClass[] = "GxBar";

bool RegisterOnce(const char* name, UINT style, WNDPROC proc, int background)
{
    WNDCLASSA wc{};
    if (GetClassInfoA(Toolkit.instance, name, &wc)) return true;
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.hInstance = Toolkit.instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(background + 1));
    wc.lpszClassName = name;
    return RegisterClassA(&wc) != 0;
}

bool CreateFrameChildren(HWND frame)
{
    if (!RegisterOnce(kDeskClass, 0, DefWindowProcA, COLOR_APPWORKSPACE)) return false;
    Toolkit.desk = CreateWindowExA(WS_EX_CLIENTEDGE, kDeskClass, "",
                                   WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 0, 0,
                                   frame, reinterpret_cast<HMENU>(FRAME_ID_DESK), Toolkit.instance, nullptr);
    if (!Toolkit.desk) return false;
    if (!RegisterOnce(kBarClass, CS_DBLCLKS, DockBarWndProc, COLOR_BTNFACE)) return false;
    for (int i = 0; i < 4; ++i) {
        Toolkit.bars[i] =
            CreateWindowExA(0, kBarClass, "", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0, frame,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(i)), Toolkit.instance, nullptr);
        if (!Toolkit.bars[i]) return false;
    }
    Toolkit.status = CreateStatusWindowA(WS_CHILD | SBARS_SIZEGRIP, "", frame, FRAME_ID_STATUS);
    if (!Toolkit.status) return false;
    ShowWindow(Toolkit.status, SW_SHOW);
    return true;
}

int Width(HWND h)
{
    RECT r{};
    if (h) GetWindowRect(h, &r);
    return r.right - r.left;
}
int Height(HWND h)
{
    RECT r{};
    if (h) GetWindowRect(h, &r);
    return r.bottom - r.top;
}

void OnDropFiles(HWND frame, HDROP drop)
{
    GXCore::Boundary([&] {
        HDLARRAY files = HdlArrayNew(FILELIST_PATH, 0);
        FailNull(files);
        struct Free {
            HDLARRAY& h;
            ~Free() { HdlArrayFree(h); }
        } owner{files};
        UINT n = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < n; ++i) {
            char path[FILELIST_PATH] = "";
            // Paths longer than an entry are cut, never written past it.
            DragQueryFileA(drop, i, path, sizeof path);
            // Wine counts one empty name in an empty drop: it is no file.
            if (path[0]) FailOSErr(HdlArrayAppend(&files, path));
        }
        FILELIST list{static_cast<int32_t>(HdlArrayCount(files)), files};
        if (list.count > 0) SendMessageA(frame, GXM_OPENFILES, 0, reinterpret_cast<LPARAM>(&list));
    });
    DragFinish(drop);
}

void OnOutbSplitter(HWND frame, LONG_PTR x)
{
    HWND outb = OutbGetWindow();
    RECT client, ob{};
    GetClientRect(frame, &client);
    if (outb) {
        GetWindowRect(outb, &ob);
        MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&ob), 2);
    }
    int base = LOWORD(GetDialogBaseUnits());
    int width = static_cast<int>(x) - ob.left;
    int most = (client.right - ob.left - 4 * base) / 2;
    if (width > most) width = most;
    if (width < 12 * base) width = 12 * base;
    ModLayoutFrame(frame, width, -1, -1, -1, -1);
}

void MenuSelect(HWND frame, WPARAM wp, LPARAM lp)
{
    UINT flags = HIWORD(wp);
    HMENU menu = reinterpret_cast<HMENU>(lp);
    if (flags != 0xFFFF && (flags & MF_SYSMENU)) {
        UINT none[2] = {0, 0};
        MenuHelp(WM_MENUSELECT, wp, lp, GetMenu(frame), nullptr, Toolkit.status, none);
        return;
    }
    HWND sb = Toolkit.status;
    if (!sb) return;
    if (flags == 0xFFFF && !menu) {
        SendMessageA(sb, SB_SIMPLE, FALSE, 0);
        return;
    }
    SendMessageA(sb, SB_SIMPLE, TRUE, 0);
    // A pop-up item names its command by the id its item holds.
    UINT id = LOWORD(wp);
    if (flags & MF_POPUP) {
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID;
        id = GetMenuItemInfoA(menu, id, TRUE, &info) ? info.wID : 0;
    }
    char text[kCmdTextSize] = "";
    if (id && CmdGetLongText(static_cast<WORD>(id), text) != 0) text[0] = '\0';
    StatusSetText(text);
}

} // namespace

void ModLayoutFrame(HWND frame, int a, int b, int c, int t, int d) noexcept
{
    HWND outb = OutbGetWindow();
    bool outbShown = OutbIsShown() && outb;
    if (!outbShown)
        a = 0;
    else if (a == -1)
        a = Width(outb);
    HWND* bars = Toolkit.bars;
    if (t == -1) t = Height(bars[0]);
    if (d == -1) d = Height(bars[1]);
    if (b == -1) b = Width(bars[2]);
    if (c == -1) c = Width(bars[3]);
    const int sizes[4] = {t, d, b, c};
    for (int i = 0; i < 4; ++i)
        if (bars[i]) ShowWindow(bars[i], sizes[i] ? SW_SHOW : SW_HIDE);

    RECT rc;
    GetClientRect(frame, &rc);
    int W = rc.right, H = rc.bottom;
    int S = Toolkit.status && IsWindowVisible(Toolkit.status) ? Height(Toolkit.status) : 0;
    int middle = H - t - d - S;
    auto place = [](HWND h, int x, int y, int w, int hh) {
        if (h) SetWindowPos(h, nullptr, x, y, w, hh, SWP_NOZORDER | SWP_NOACTIVATE);
    };
    place(Toolkit.status, 0, H - S, W, S);
    place(bars[0], 0, 0, W, t);
    place(bars[1], 0, H - d - S, W, d);
    place(bars[2], 0, t, b, middle);
    place(bars[3], W - c, t, c, middle);
    int deskX = b, deskW = W - b - c;
    if (outbShown) {
        int split = 4 * GetSystemMetrics(SM_CXBORDER);
        place(outb, b, t, a, middle);
        place(OutbGetSplitter(), b + a, t, split, middle);
        deskX += a + split;
        deskW -= a + split;
    }
    place(Toolkit.desk, deskX, t, deskW, middle);
    if (HWND active = WinGetDeskActive())
        SetWindowPos(active, nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

static LRESULT AppFrameWndProcWork(HWND frame, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg >= 0xC000 && msg == AppStartupMessage()) return AppOnStartupMessage(frame);
    switch (msg) {
    case WM_NCCREATE:
        Toolkit.mainWindow = frame;
        break;
    case WM_NCDESTROY:
        Toolkit.mainWindow = nullptr;
        Toolkit.desk = Toolkit.status = nullptr;
        for (HWND& bar : Toolkit.bars) bar = nullptr;
        break;
    case WM_CREATE:
        if (!CreateFrameChildren(frame)) return -1; // the frame is not created
        return 0;
    case WM_SIZE:
        ModLayoutFrame(frame, -1, -1, -1, -1, -1);
        return 0;
    case WM_ACTIVATE: {
        LRESULT r = DefWindowProcA(frame, msg, wp, lp);
        HWND active = WinGetDeskActive();
        if (!IsIconic(frame) && active) SendMessageA(active, WM_ACTIVATE, wp, lp);
        return r;
    }
    case WM_SYSCOLORCHANGE:
        SetFaceBrush(CreateSolidBrush(GetSysColor(COLOR_BTNFACE)));
        break;
    case WM_ENDSESSION:
        if (wp) {
            // Logging off: the module's exit handler runs now; a module
            // under its own loop stays for the loop to end.
            if (GXCore::CMODULE* m = GXCore::CMODULE::GetModule()) m->Abort();
        }
        return 0;
    case WM_ACTIVATEAPP: {
        LRESULT r = DefWindowProcA(frame, msg, wp, lp);
        // Activated while a window of its own is in front (a dialog, a
        // box): that one keeps the active look.
        HWND front = GetActiveWindow();
        bool behindAnother = wp && front && front != frame;
        if (!IsIconic(frame) && !behindAnother) {
            DockBarShow(nullptr, static_cast<BOOL>(wp));
            DefWindowProcA(frame, WM_NCACTIVATE, wp, 0);
            if (HWND active = WinGetDeskActive()) DefWindowProcA(active, WM_NCACTIVATE, wp, 0);
        }
        return r;
    }
    case WM_NCACTIVATE: {
        HWND other = reinterpret_cast<HWND>(lp);
        bool toKeeper =
            !wp && other &&
            (!WinCompareClass(other, CTRLKIND_PALETTE) || !WinCompareClass(other, CTRLKIND_MONTHCAL));
        if (toKeeper) return 1; // a palette or the calendar keeps the active look
        if (IsWindowVisible(frame) && !IsIconic(frame)) DockBarShow(nullptr, static_cast<BOOL>(wp));
        if (HWND active = WinGetDeskActive()) DefWindowProcA(active, WM_NCACTIVATE, wp, 0);
        break;
    }
    case WM_SYSCOMMAND: {
        LRESULT r = DefWindowProcA(frame, msg, wp, lp);
        if ((wp & 0xFFF0) == SC_RESTORE) DockBarShow(nullptr, TRUE);
        return r;
    }
    case WM_MENUSELECT:
        MenuSelect(frame, wp, lp);
        return 0;
    case WM_DROPFILES:
        OnDropFiles(frame, reinterpret_cast<HDROP>(wp));
        return 0;
    case GXM_COMMAND: {
        const auto* rec = reinterpret_cast<const CMDRECORD*>(lp);
        if (rec && rec->code == SPLITN_MOVED) OnOutbSplitter(frame, rec->value);
        return 0;
    }
    case WM_POWERBROADCAST:
        if (wp == PBT_APMQUERYSUSPEND) {
            short open = 0;
            if (VX_GetNbOpenBase(&open) == 0 && open) {
                if (lp & 1) MsgShow(nullptr, GXERR_STANDBY, IDMT_BASE);
                return BROADCAST_QUERY_DENY;
            }
        }
        break;
    default:
        break;
    }
    return DefWindowProcA(frame, msg, wp, lp);
}

LRESULT CALLBACK AppFrameWndProc(HWND frame, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("AppFrameWndProc", LRESULT(0),
                       [&] { return AppFrameWndProcWork(frame, msg, wp, lp); });
}
