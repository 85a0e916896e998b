// The generic procedure of toolkit windows ("GxDialog" and "Palette"):
// the window's own procedure first, then the toolkit's default processing.
// A record list's scroll bars are controls of the window, not of the list:
// their messages reach the lists that name them before the procedure.
#include <vector>

#include <windows.h>

#include <commctrl.h>

#include "base/toolkitstate.h"
#include "gxtk/base/message.h"
#include "gxtk/base/procguard.h"
#include "gxtk/base/ressearch.h"
#include "gxtk/base/restext.h"
#include "gxtk/commands/menu.h"
#include "gxtk/commands/winlist.h"
#include "gxtk/controls/tabctrl.h"
#include "gxtk/ids.h"
#include "gxtk/list/list.h"
#include "gxtk/list/listreq.h"
#include "gxtk/messages.h"
#include "gxtk/settings/dlgperso.h"
#include "gxtk/settings/settings.h"
#include "gxtk/text/numformat.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winplace.h"
#include "gxtk/window/winstate.h"
#include "window/wincreate_internal.h"

LRESULT WinOnCreate(HWND w, const CREATESTRUCTA* cs);

namespace {

// The help string of a screen's menu command is the string of the command
// id plus this offset; the module that holds the help of the close-list
// command holds them all.
constexpr UINT kMenuHelpOffset = IDS_HELP_CLOSELIST - IDM_CLOSELIST;

// The record lists of the window, taken before any of them is told
// anything (a list's owner may change the children).
std::vector<HWND> Lists(HWND w)
{
    std::vector<HWND> lists;
    for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (WinCompareClass(c, CTRLKIND_LIST) == 0) lists.push_back(c);
    return lists;
}

// The bars are the window's own controls: a list scrolls when one it names
// reports, in its own direction.
void PassScrollToLists(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    HWND bar = reinterpret_cast<HWND>(lp);
    if (!bar || GetParent(bar) != w) return;
    int16_t id = static_cast<int16_t>(GetDlgCtrlID(bar));
    for (HWND list : Lists(w)) {
        LISTDESC d{};
        if (!IsWindow(list) || ListGetDesc(list, &d) != 0) continue;
        const int16_t* bars = msg == WM_VSCROLL ? d.vScrollId : d.hScrollId;
        if (id && (bars[0] == id || bars[1] == id)) SendMessageA(list, msg, wp, lp);
    }
}

// The list position (the request a list sends when it scrolls) for each
// list with a vertical bar in its active pane: the upper one while the
// rows are split.
void ReportListPositions(HWND w)
{
    for (HWND list : Lists(w)) {
        if (!IsWindow(w)) break;
        LISTDESC d{};
        if (!IsWindow(list) || ListGetDesc(list, &d) != 0) continue;
        int pane = d.rowSplit ? 0 : 1;
        HWND bar = d.vScrollId[pane] ? GetDlgItem(w, d.vScrollId[pane]) : nullptr;
        if (!bar) continue;
        int low = 0, high = 0;
        GetScrollRange(bar, SB_CTL, &low, &high);
        int visible = d.loaded[pane];
        LISTREQ_FIRSTROW rec{LREQ_FIRSTROW, GetScrollPos(bar, SB_CTL) + 1,
                             high - (visible ? visible - 1 : 0) + 1};
        SendMessageA(w, GXM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(list)), reinterpret_cast<LPARAM>(&rec));
    }
}

// The list the window's height follows shows whole rows: the new height
// is rounded towards the current one (up when shrinking, down when
// growing). The row area is what the list gets when it fills the client
// area (ListFitToParent) less its header.
void SnapHeightToRows(HWND w, WINDOWPOS* pos)
{
    if (!pos || (pos->flags & SWP_NOSIZE)) return;
    HWND list = reinterpret_cast<HWND>(SendMessageA(w, GXM_ROWLIST, 0, 0));
    if (!list || !IsChild(w, list) || WinCompareClass(list, CTRLKIND_LIST) != 0) return;
    LISTDESC d{};
    if (ListGetDesc(list, &d) != 0 || d.rowSplit || d.rowHeight <= 0) return;
    RECT wr, cr, lr;
    GetWindowRect(w, &wr);
    GetClientRect(w, &cr);
    GetWindowRect(list, &lr);
    MapWindowPoints(nullptr, w, reinterpret_cast<POINT*>(&lr), 2);
    int current = wr.bottom - wr.top;
    int nonClient = current - cr.bottom;
    int hbar = d.colSplitterId || d.hScrollId[1] ? GetSystemMetrics(SM_CYHSCROLL) : 0;
    int rows = pos->cy - nonClient - lr.top - hbar - 2 * GetSystemMetrics(SM_CYBORDER) - d.headerHeight;
    if (rows <= 0) return;
    int rest = rows % d.rowHeight;
    if (!rest) return;
    pos->cy += pos->cy > current ? -rest : d.rowHeight - rest;
}

// Menu help of a screen's (system) menu in the status bar's simple part.
void MenuSelectHelp(WPARAM wp, LPARAM lp)
{
    HWND sb = Toolkit.status;
    if (!sb || !IsWindow(sb)) return;
    UINT flags = HIWORD(wp);
    if (flags == 0xFFFF && !lp) {
        SendMessageA(sb, SB_SIMPLE, FALSE, 0);
        return;
    }
    char text[256] = "";
    if (!(flags & (MF_POPUP | MF_SEPARATOR))) {
        HINSTANCE module = ResFindModule(RT_STRING, IDS_HELP_CLOSELIST);
        LoadStringA(module ? module : Toolkit.instance, LOWORD(wp) + kMenuHelpOffset, text, sizeof text);
    }
    SendMessageA(sb, SB_SIMPLE, TRUE, 0);
    StatusSetText(text);
}

bool IsPushButton(HWND h)
{
    if (WinCompareClass(h, CTRLKIND_BUTTON) != 0) return false;
    LONG type = GetWindowLongA(h, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

void SetButtonLook(HWND h, bool def)
{
    SendMessageA(h, BM_SETSTYLE, def ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

// GXM_FOCUSCHANGED: the focused push button looks default, else the
// window's own.
void UpdateDefaultLook(HWND w, HWND focused)
{
    WINSTATE st{};
    WinReadState(w, &st);
    HWND def = focused && IsPushButton(focused) ? focused : st.defButton;
    for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (c == def || !IsPushButton(c)) continue;
        if ((GetWindowLongA(c, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) SetButtonLook(c, false);
    }
    if (def && IsPushButton(def)) SetButtonLook(def, true);
}

void DestroyState(HWND w)
{
    HGLOBAL block = WinGetStateBlock(w);
    if (!block) return;
    WINSTATE st;
    if (WinReadState(w, &st)) {
        if (st.controls) HdlArrayFree(st.controls);
        if (st.font) DeleteObject(st.font);
    }
    GlobalFree(block);
    SetWindowLongPtrA(w, 0, 0);
    WinListRemove(w);
}

void SavePlacement(HWND w)
{
    if (!IsWindowVisible(w) || IsIconic(w) || IsZoomed(w) || SendMessageA(w, GXM_SELFPLACED, 0, 0)) return;
    RECT r;
    if (WinIsPopup(w))
        GetWindowRect(w, &r);
    else
        WinGetRectInFrame(w, &r);
    PlacementSet(WinGetId(w), &r);
}

void OnMinMax(HWND w, MINMAXINFO* mm)
{
    WINSTATE st{};
    WinReadState(w, &st);
    int minW =
        st.minTrackW > GetSystemMetrics(SM_CXMINTRACK) ? st.minTrackW : GetSystemMetrics(SM_CXMINTRACK);
    int minH =
        st.minTrackH > GetSystemMetrics(SM_CYMINTRACK) ? st.minTrackH : GetSystemMetrics(SM_CYMINTRACK);
    int maxW = st.maxTrackW, maxH = st.maxTrackH;
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (Toolkit.desk) {
        GetClientRect(Toolkit.desk, &area);
        area.right += 2 * GetSystemMetrics(SM_CXDLGFRAME);
        area.bottom += 2 * GetSystemMetrics(SM_CYDLGFRAME);
    }
    if (!maxW) maxW = area.right;
    if (!maxH) maxH = area.bottom;
    if (maxW < minW) maxW = minW;
    if (maxH < minH) maxH = minH;
    mm->ptMinTrackSize = POINT{minW, minH};
    mm->ptMaxTrackSize = POINT{maxW, maxH};
    mm->ptMaxSize = POINT{maxW, maxH};
}

void OnNextDlgCtl(HWND w, WPARAM wp, LPARAM lp)
{
    HWND target;
    if (LOWORD(lp)) {
        target = reinterpret_cast<HWND>(wp);
    } else {
        HWND f = GetFocus();
        target = GetNextDlgTabItem(w, f && IsChild(w, f) ? f : nullptr, wp != 0);
    }
    if (!target) return;
    WinFocusControl(w, target);
    if (WinCompareClass(target, CTRLKIND_SUBEDIT) == 0) {
        SendMessageA(target, EM_SCROLLCARET, 0, 0);
        SendMessageA(target, EM_SETSEL, 0, -1);
    }
    SendMessageA(w, GXM_FOCUSCHANGED, reinterpret_cast<WPARAM>(target), 0);
}

LRESULT OnSysCommand(HWND w, WPARAM wp, LPARAM lp)
{
    if (w != WinGetActive()) return 0;
    UINT cmd = static_cast<UINT>(wp & 0xFFF0);
    if (wp == IDM_CLOSELIST) {
        if (!WinQueryCloseActive()) return 0;
        int16_t id = WinGetId(w);
        LRESULT group = SendMessageA(w, GXM_GETGROUP, 0, 0);
        if (Toolkit.desk) {
            HWND next;
            for (HWND d = GetWindow(Toolkit.desk, GW_CHILD); d; d = next) {
                next = GetWindow(d, GW_HWNDNEXT);
                int16_t did = WinGetId(d);
                LRESULT dgroup = SendMessageA(d, GXM_GETGROUP, 0, 0);
                if (did == id || did == group || dgroup == id || (dgroup && dgroup == group)) {
                    SendMessageA(d, WM_COMMAND, IDCANCEL, 0);
                    if (IsWindow(d)) break; // it stays open: the walk stops
                }
            }
        }
        return 0;
    }
    if (wp == IDM_MOVESELECTION) {
        HWND f = GetFocus();
        if (f && WinCompareClass(f, CTRLKIND_LIST) == 0) PostMessageA(f, WM_SYSCOMMAND, wp, lp);
        return 0;
    }
    bool wasIconic = IsIconic(w);
    LRESULT r = DefWindowProcA(w, WM_SYSCOMMAND, wp, lp);
    if (cmd == SC_MINIMIZE) WinActivateTop();
    if ((cmd == SC_MAXIMIZE || cmd == SC_RESTORE) && wasIconic && IsWindow(w)) {
        WINSTATE st{};
        if (WinReadState(w, &st) && st.focus) WinFocusControl(w, st.focus);
    }
    return r;
}

void OnActivate(HWND w, bool active)
{
    WINSTATE st{};
    if (!active) {
        HWND f = GetFocus();
        if (f && IsChild(w, f)) SendMessageA(w, GXM_SETFOCUSCTRL, reinterpret_cast<WPARAM>(f), 0);
        return;
    }
    if (Toolkit.mainWindow) SendMessageA(Toolkit.mainWindow, GXM_ACTIVATED, 0, reinterpret_cast<LPARAM>(w));
    if (WinReadState(w, &st) && st.focus && IsChild(w, st.focus)) WinFocusControl(w, st.focus);
    ReportListPositions(w);
    if (IsWindow(w)) WinListSetCurrent(w);
}

LRESULT DefaultProcessing(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_MOVE:
    case WM_SIZE:
        SavePlacement(w);
        break;
    case WM_ACTIVATE:
        OnActivate(w, LOWORD(wp) != WA_INACTIVE);
        return 0;
    case WM_SETTEXT: {
        LRESULT r = DefWindowProcA(w, msg, wp, lp);
        WinListSetTitle(w);
        return r;
    }
    case WM_CLOSE: {
        HWND cancel = GetDlgItem(w, IDCANCEL);
        if (!cancel || IsWindowEnabled(cancel))
            SendMessageA(w, WM_COMMAND, IDCANCEL, reinterpret_cast<LPARAM>(cancel));
        else
            MessageBeep(0);
        return 0;
    }
    case WM_GETMINMAXINFO:
        OnMinMax(w, reinterpret_cast<MINMAXINFO*>(lp));
        return 0;
    case WM_NEXTDLGCTL:
        OnNextDlgCtl(w, wp, lp);
        return 0;
    case WM_DRAWITEM: {
        CMDRECORD rec{GXM_COMMAND, lp};
        return SendMessageA(w, GXM_COMMAND, wp, reinterpret_cast<LPARAM>(&rec));
    }
    case WM_GETFONT: {
        WINSTATE st{};
        WinReadState(w, &st);
        return reinterpret_cast<LRESULT>(st.font);
    }
    case WM_WINDOWPOSCHANGING:
        SnapHeightToRows(w, reinterpret_cast<WINDOWPOS*>(lp));
        break;
    case WM_MENUSELECT:
        MenuSelectHelp(wp, lp);
        return 0;
    case WM_NOTIFY: {
        const auto* nm = reinterpret_cast<const NMHDR*>(lp);
        if (nm) TabOnNotify(w, static_cast<int16_t>(nm->idFrom), nm);
        return 0;
    }
    case WM_CONTEXTMENU:
        if (DlgPersoContextMenu(w, lp)) return 0;
        break;
    case WM_NCDESTROY:
        DestroyState(w);
        break;
    case WM_NCACTIVATE:
        if (!wp && lp && WinCompareClass(reinterpret_cast<HWND>(lp), CTRLKIND_MONTHCAL) == 0) return 1;
        break;
    case WM_KEYDOWN:
        if (wp == VK_ESCAPE) {
            PostMessageA(w, WM_COMMAND, IDCANCEL, 0);
            return 0;
        }
        break;
    case WM_COMMAND: {
        CMDRECORD rec{static_cast<int16_t>(HIWORD(wp)), lp};
        return SendMessageA(w, GXM_COMMAND, LOWORD(wp), reinterpret_cast<LPARAM>(&rec));
    }
    case WM_SYSCOMMAND:
        return OnSysCommand(w, wp, lp);
    case WM_INITMENUPOPUP:
        if (HIWORD(lp)) {
            HWND f = GetFocus();
            bool list = f && WinCompareClass(f, CTRLKIND_LIST) == 0;
            EnableMenuItem(reinterpret_cast<HMENU>(wp), IDM_MOVESELECTION,
                           MF_BYCOMMAND | (list ? MF_ENABLED : MF_GRAYED));
            return 0;
        }
        break;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
        SetBkColor(reinterpret_cast<HDC>(wp), GetSysColor(COLOR_BTNFACE));
        SetTextColor(reinterpret_cast<HDC>(wp), GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case GXM_GETDEFID: {
        WINSTATE st{};
        WinReadState(w, &st);
        return st.defButton ? MAKELONG(GetDlgCtrlID(st.defButton), DC_HASDEFID) : 0;
    }
    case GXM_SETDEFID: {
        WINSTATE st{};
        if (WinReadState(w, &st)) {
            st.defButton = GetDlgItem(w, static_cast<int>(wp));
            WinWriteState(w, st);
        }
        SendMessageA(w, GXM_FOCUSCHANGED, reinterpret_cast<WPARAM>(GetFocus()), 0);
        return 0;
    }
    case GXM_SETFOCUSCTRL: {
        HWND c = reinterpret_cast<HWND>(wp);
        WINSTATE st{};
        if (c && IsChild(w, c) && WinReadState(w, &st)) {
            st.focus = c;
            WinWriteState(w, st);
        }
        return 0;
    }
    case GXM_GETFOCUSCTRL: {
        WINSTATE st{};
        WinReadState(w, &st);
        return reinterpret_cast<LRESULT>(st.focus);
    }
    case GXM_FOCUSCHANGED:
        UpdateDefaultLook(w, reinterpret_cast<HWND>(wp));
        return 0;
    case GXM_COMMAND:
        DlgDefaultCommand(w, static_cast<int16_t>(wp), reinterpret_cast<const CMDRECORD*>(lp));
        return 0;
    default:
        break;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

} // namespace

LRESULT CALLBACK WinGenericProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("WinGenericProc", LRESULT(0), [&]() -> LRESULT {
        if (msg == WM_CREATE) return WinOnCreate(w, reinterpret_cast<const CREATESTRUCTA*>(lp));
        WINSTATE st{};
        if (!WinReadState(w, &st))
            return msg == WM_GETFONT ? reinterpret_cast<LRESULT>(GetStockObject(DEFAULT_GUI_FONT))
                                     : DefWindowProcA(w, msg, wp, lp);
        if (msg == WM_CONTEXTMENU) MenuSetContextWindow(w);
        if (msg == WM_HSCROLL || msg == WM_VSCROLL) {
            PassScrollToLists(w, msg, wp, lp);
            if (!IsWindow(w)) return LRESULT(0);
        }
        if (st.proc) {
            LRESULT result = st.proc(w, msg, wp, lp);
            if (result || !IsWindow(w)) return result;
        }
        return DefaultProcessing(w, msg, wp, lp);
    });
}
