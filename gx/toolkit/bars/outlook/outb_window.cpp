// The outlook bar's windows: the bar with its group headers, the scroll
// window holding the item list, the list's procedure and item drawing.
#include <algorithm>
#include <cstring>

#include "bars/outlook/outb_internal.h"
#include "gxcore/errcodes.h"
#include "gxtk/base/procguard.h"
#include "gxtk/base/restext.h"
#include "gxtk/ids.h"
#include "gxtk/messages.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winlock.h"
#include "gxtk/window/winstate.h"

using namespace outb;

namespace outb {
WNDPROC ListDefProc = nullptr;
WNDPROC EditDefProc = nullptr;
} // namespace outb

namespace {

constexpr UINT kTimerHeader = 820;
constexpr UINT kTimerItem = 821;
constexpr UINT kTimerArrow = 822;

HWND BarOfScroll(HWND scroll) noexcept
{
    return GetParent(scroll);
}

bool GetScroll(HWND scroll, OUTBSCROLLSTATE* s) noexcept
{
    WinLock<OUTBSCROLLSTATE> block(scroll);
    if (!block) return false;
    *s = *block.get();
    return true;
}

void PutScroll(HWND scroll, const OUTBSCROLLSTATE& s) noexcept
{
    WinLock<OUTBSCROLLSTATE> block(scroll);
    if (block) *block.get() = s;
}

bool SmallStyle(HWND list) noexcept
{
    return (GetWindowLongA(list, GWL_STYLE) & LVS_TYPEMASK) == LVS_SMALLICON;
}

// Header looks: 0 normal, 1 hot, 2 pressed.
void DrawHeaderLook(HWND bar, short header, int look) noexcept
{
    if (header < 0 || header >= OutbGroupCount(bar)) return;
    HDC dc = GetDC(bar);
    if (!dc) return;
    RECT r = OutbHeaderRect(bar, header);
    DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
    auto line = [&](int colour, int x0, int y0, int x1, int y1) {
        HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(colour));
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, x0, y0, nullptr);
        LineTo(dc, x1, y1);
        SelectObject(dc, old);
        DeleteObject(pen);
    };
    int l = r.left, t = r.top, rr = r.right - 1, b = r.bottom - 1;
    if (look == 1) {
        line(COLOR_BTNFACE, l + 1, t + 1, rr - 1, t + 1);
        line(COLOR_BTNFACE, l + 1, t + 1, l + 1, b - 1);
        line(COLOR_3DDKSHADOW, l, b, rr + 1, b);
        line(COLOR_3DDKSHADOW, rr, t, rr, b + 1);
        line(COLOR_BTNSHADOW, l + 1, b - 1, rr, b - 1);
        line(COLOR_BTNSHADOW, rr - 1, t + 1, rr - 1, b);
    } else if (look == 2) {
        line(COLOR_3DDKSHADOW, l, t, rr + 1, t);
        line(COLOR_3DDKSHADOW, l, t, l, b + 1);
        line(COLOR_BTNSHADOW, l + 1, t + 1, rr, t + 1);
        line(COLOR_BTNSHADOW, l + 1, t + 1, l + 1, b);
        line(COLOR_BTNHIGHLIGHT, l, b, rr + 1, b);
        line(COLOR_BTNHIGHLIGHT, rr, t, rr, b + 1);
        line(COLOR_BTNFACE, l + 1, b - 1, rr, b - 1);
        line(COLOR_BTNFACE, rr - 1, t + 1, rr - 1, b);
    }
    ReleaseDC(bar, dc);
}

void PaintHeaders(HWND bar, HDC dc) noexcept
{
    OUTBSTATE s;
    if (GetState(bar, &s)) return;
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldText = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    for (short i = 0; i < static_cast<short>(HdlArrayCount(s.groups)); ++i) {
        OUTBGROUP g;
        if (!GetGroup(s, i, &g)) continue;
        RECT r = OutbHeaderRect(bar, i);
        DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
        InflateRect(&r, -1, -1);
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        DrawTextA(dc, g.name, -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    SetTextColor(dc, oldText);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
    if (s.hotHeader >= 0) DrawHeaderLook(bar, s.hotHeader, 1);
}

HCURSOR HandCursor() noexcept
{
    HCURSOR c = ResLoadCursor(nullptr, IDCUR_LINK);
    return c ? c : LoadCursor(nullptr, IDC_HAND);
}

void SetHotHeader(HWND bar, short hit) noexcept
{
    OUTBSTATE s;
    if (GetState(bar, &s) || hit == s.hotHeader) return;
    short old = s.hotHeader;
    s.hotHeader = hit;
    PutState(bar, s);
    if (old >= 0) DrawHeaderLook(bar, old, 0);
    if (hit >= 0) DrawHeaderLook(bar, hit, 1);
}

} // namespace

// GET_X_LPARAM without windowsx.h.
#define GX_X(lp) static_cast<int>(static_cast<short>(LOWORD(lp)))
#define GX_Y(lp) static_cast<int>(static_cast<short>(HIWORD(lp)))

namespace outb {

int HeaderHeight() noexcept
{
    int h = 13;
    if (HDC dc = GetDC(nullptr)) {
        HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        TEXTMETRICA tm{};
        if (GetTextMetricsA(dc, &tm)) h = tm.tmHeight;
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
    }
    return h + 9;
}

void ClearListSelection(HWND list) noexcept
{
    if (!list) return;
    LVITEMA lv{};
    lv.stateMask = LVIS_SELECTED;
    SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&lv));
}

void PlacePane(HWND bar) noexcept
{
    OUTBSTATE s;
    if (GetState(bar, &s) || !s.scroll) return;
    short n = static_cast<short>(HdlArrayCount(s.groups));
    if (s.current < 0 || s.current >= n) {
        ShowWindow(s.scroll, SW_HIDE);
        return;
    }
    RECT client;
    GetClientRect(bar, &client);
    RECT top = OutbHeaderRect(bar, s.current);
    int bottom =
        s.current == n - 1 ? client.bottom : OutbHeaderRect(bar, static_cast<short>(s.current + 1)).top;
    RECT pane{client.left + 5, top.bottom + 5, client.right - 5, bottom - 5};
    if (pane.bottom < pane.top) pane.bottom = pane.top;
    if (pane.right < pane.left) pane.right = pane.left;
    SetWindowPos(s.scroll, nullptr, pane.left, pane.top, pane.right - pane.left, pane.bottom - pane.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    if (!IsWindowVisible(s.scroll)) ShowWindow(s.scroll, SW_SHOWNA);
}

void FillList(HWND bar) noexcept
{
    OUTBSTATE s;
    if (GetState(bar, &s) || !s.list) return;
    SendMessageA(s.list, LVM_DELETEALLITEMS, 0, 0);
    OUTBGROUP g;
    if (GetGroup(s, s.current, &g)) {
        for (long i = 0; i < HdlArrayCount(g.items); ++i) {
            OUTBITEM it;
            if (HdlArrayGet(g.items, i, &it)) continue;
            LVITEMA lv{};
            lv.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
            lv.iItem = static_cast<int>(i);
            lv.pszText = it.name;
            lv.iImage = g.view == 1 ? it.large : it.small;
            lv.lParam = static_cast<WORD>(it.command);
            SendMessageA(s.list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&lv));
        }
    }
    ClearListSelection(s.list);
}

void SyncList(HWND bar) noexcept
{
    OUTBSTATE s;
    OUTBGROUP g;
    if (GetState(bar, &s) || !s.list || !GetGroup(s, s.current, &g)) return;
    int n = static_cast<int>(HdlArrayCount(g.items));
    int m = static_cast<int>(SendMessageA(s.list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        OUTBITEM it;
        if (HdlArrayGet(g.items, i, &it)) continue;
        LVITEMA lv{};
        lv.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
        lv.iItem = i;
        lv.pszText = it.name;
        lv.iImage = g.view == 1 ? it.large : it.small;
        lv.lParam = static_cast<WORD>(it.command);
        SendMessageA(s.list, i < m ? LVM_SETITEMA : LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&lv));
    }
    for (int i = m - 1; i >= n; --i) SendMessageA(s.list, LVM_DELETEITEM, i, 0);
}

void ArrangeItems(HWND bar) noexcept
{
    OUTBSTATE s;
    if (GetState(bar, &s) || !s.list || !s.scroll) return;
    RECT lr;
    GetClientRect(s.list, &lr);
    bool small = SmallStyle(s.list);
    int x = small ? 2 : (lr.right - 32) / 2;
    int y = 4;
    int n = static_cast<int>(SendMessageA(s.list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        POINT p{x, y};
        SendMessageA(s.list, LVM_SETITEMPOSITION32, i, reinterpret_cast<LPARAM>(&p));
        if (small) {
            y += 27;
        } else {
            RECT b{};
            b.left = LVIR_BOUNDS;
            SendMessageA(s.list, LVM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&b));
            y += (b.bottom - b.top) + 10;
        }
    }
    int height = 0;
    if (n > 0) {
        RECT b{};
        b.left = LVIR_BOUNDS;
        SendMessageA(s.list, LVM_GETITEMRECT, n - 1, reinterpret_cast<LPARAM>(&b));
        // Bounds are relative to the list's origin, which moves with it.
        height = b.bottom + 1;
    }
    RECT sc;
    GetClientRect(s.scroll, &sc);
    height = std::max(height, static_cast<int>(sc.bottom));
    SetWindowPos(s.list, nullptr, 0, 0, lr.right, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

void UpdateArrows(HWND bar) noexcept
{
    OUTBSTATE s;
    OUTBSCROLLSTATE ss;
    if (GetState(bar, &s) || !s.scroll || !GetScroll(s.scroll, &ss)) return;
    OUTBGROUP g;
    int last = GetGroup(s, s.current, &g) ? static_cast<int>(HdlArrayCount(g.items)) - 1 : -1;
    RECT lw, sw;
    GetWindowRect(s.list, &lw);
    GetWindowRect(s.scroll, &sw);
    int32_t up = ss.topItem != 0 ? 1 : 0;
    int32_t down = ss.topItem < last && lw.bottom > sw.bottom ? 1 : 0;
    bool changed = up != ss.upShown || down != ss.downShown;
    ss.upShown = up;
    ss.downShown = down;
    PutScroll(s.scroll, ss);
    if (changed) InvalidateRect(s.scroll, nullptr, FALSE);
}

void ScrollToItem(HWND bar, short item) noexcept
{
    OUTBSTATE s;
    OUTBSCROLLSTATE ss;
    if (GetState(bar, &s) || !s.scroll || !GetScroll(s.scroll, &ss)) return;
    int n = static_cast<int>(SendMessageA(s.list, LVM_GETITEMCOUNT, 0, 0));
    if (item != 0 && n > 0 && item < n) {
        ss.topItem = item;
        PutScroll(s.scroll, ss);
        RECT b{};
        b.left = LVIR_BOUNDS;
        SendMessageA(s.list, LVM_GETITEMRECT, item, reinterpret_cast<LPARAM>(&b));
        // Item bounds are in the list's own coordinates, whatever its place.
        int want = SmallStyle(s.list) ? 4 : 2;
        SetWindowPos(s.list, nullptr, 0, want - b.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    } else {
        ss.topItem = 0;
        PutScroll(s.scroll, ss);
        SetWindowPos(s.list, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
    RedrawWindow(bar, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    UpdateArrows(bar);
}

void ScrollBack(HWND bar) noexcept
{
    OUTBSTATE s;
    OUTBSCROLLSTATE ss;
    if (GetState(bar, &s) || !s.scroll || !GetScroll(s.scroll, &ss)) return;
    ScrollToItem(bar, ss.topItem);
}

void ResetArrows(HWND bar) noexcept
{
    OUTBSTATE s;
    OUTBSCROLLSTATE ss;
    if (GetState(bar, &s) || !s.scroll || !GetScroll(s.scroll, &ss)) return;
    ss.upShown = ss.downShown = 0;
    PutScroll(s.scroll, ss);
}

bool ArrowShown(HWND bar, bool down) noexcept
{
    OUTBSTATE s;
    OUTBSCROLLSTATE ss;
    if (GetState(bar, &s) || !s.scroll || !GetScroll(s.scroll, &ss)) return false;
    return (down ? ss.downShown : ss.upShown) != 0;
}

void ScrollStep(HWND bar, bool down) noexcept
{
    OUTBSTATE s;
    OUTBSCROLLSTATE ss;
    if (GetState(bar, &s) || !s.scroll || !GetScroll(s.scroll, &ss)) return;
    if (down && ss.downShown) ScrollToItem(bar, static_cast<short>(ss.topItem + 1));
    if (!down && ss.upShown) ScrollToItem(bar, static_cast<short>(ss.topItem - 1));
}

void RefreshPane(HWND bar) noexcept
{
    PlacePane(bar);
    FillList(bar);
    ArrangeItems(bar);
    ScrollBack(bar);
}

} // namespace outb

RECT OutbHeaderRect(HWND bar, short header) noexcept
{
    RECT client{};
    GetClientRect(bar, &client);
    OUTBSTATE s;
    short current = GetState(bar, &s) == 0 ? s.current : -1;
    short n = OutbGroupCount(bar);
    int h = HeaderHeight();
    RECT r{client.left, 0, client.right, 0};
    if (header <= current) {
        r.top = client.top + header * (h + 1);
    } else {
        r.top = client.bottom - (n - header) * (h + 1) + 1;
    }
    r.bottom = r.top + h;
    return r;
}

short OutbHitHeader(HWND bar, POINT point) noexcept
{
    short n = OutbGroupCount(bar);
    for (short i = 0; i < n; ++i) {
        RECT r = OutbHeaderRect(bar, i);
        if (PtInRect(&r, point)) return i;
    }
    return -1;
}

void OutbSelectGroup(HWND bar, short group) noexcept
{
    OUTBSTATE s;
    if (GetState(bar, &s)) return;
    short n = static_cast<short>(HdlArrayCount(s.groups));
    if (group == s.current && group >= 0) return;
    if (group < 0) {
        if (n <= 0) return;
        group = 0;
    }
    if (group >= n) return;
    // The headers between the old and the new open group slide.
    if (s.current >= 0 && s.current < n && IsWindowVisible(bar)) {
        RECT client;
        GetClientRect(bar, &client);
        RECT band;
        short deciding;
        if (group < s.current) {
            band.top = OutbHeaderRect(bar, group).bottom;
            band.bottom = OutbHeaderRect(bar, static_cast<short>(s.current + 1)).top;
            deciding = static_cast<short>(group + 1);
        } else {
            band.top = OutbHeaderRect(bar, s.current).bottom;
            band.bottom = OutbHeaderRect(bar, group).bottom;
            deciding = group;
        }
        band.left = client.left;
        band.right = client.right;
        int before = OutbHeaderRect(bar, deciding).bottom;
        OUTBSTATE after = s;
        after.current = group;
        PutState(bar, after);
        int distance = OutbHeaderRect(bar, deciding).bottom - before;
        PutState(bar, s);
        if (distance && band.bottom > band.top)
            ScrollWindowEx(bar, 0, distance, &band, &band, nullptr, nullptr,
                           SW_INVALIDATE | SW_ERASE | SW_SCROLLCHILDREN | SW_SMOOTHSCROLL | (150 << 16));
    }
    if (GetState(bar, &s)) return;
    s.current = group;
    s.hotItem = -1;
    PutState(bar, s);
    OUTBGROUP g;
    if (s.list && GetGroup(s, group, &g)) {
        LONG style = GetWindowLongA(s.list, GWL_STYLE) & ~LVS_TYPEMASK;
        SetWindowLongA(s.list, GWL_STYLE, style | (g.view == 0 ? LVS_SMALLICON : LVS_ICON));
    }
    PlacePane(bar);
    FillList(bar);
    ArrangeItems(bar);
    ResetArrows(bar);
    ScrollToItem(bar, 0);
    InvalidateRect(bar, nullptr, TRUE);
}

void OutbSetHotItem(HWND bar, short item) noexcept
{
    OUTBSTATE s;
    if (GetState(bar, &s) || item == s.hotItem) return;
    auto redraw = [&](short i) {
        if (i < 0 || !s.list) return;
        SendMessageA(s.list, LVM_REDRAWITEMS, i, i);
        RECT r{};
        r.left = LVIR_ICON;
        if (SendMessageA(s.list, LVM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r))) {
            InflateRect(&r, 2, 2);
            InvalidateRect(s.list, &r, TRUE);
        }
    };
    short old = s.hotItem;
    s.hotItem = item;
    PutState(bar, s);
    redraw(old);
    if (item >= 0) {
        redraw(item);
        SetTimer(bar, kTimerItem, 100, nullptr);
    }
}

namespace {

void HeaderClick(HWND bar, LPARAM lp) noexcept
{
    OutbEndRename(bar, TRUE);
    RECT client;
    GetClientRect(bar, &client);
    int h = HeaderHeight();
    double free = client.bottom - OutbGroupCount(bar) * h;
    if (free <= 1.8 * h) return;
    POINT pt{GX_X(lp), GX_Y(lp)};
    short hit = OutbHitHeader(bar, pt);
    SetHotHeader(bar, hit);
    if (GetCapture() || hit < 0) return;
    SetCapture(bar);
    DrawHeaderLook(bar, hit, 2);
    bool on = true;
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        if (msg.message == WM_MOUSEMOVE && msg.hwnd == bar) {
            POINT p{GX_X(msg.lParam), GX_Y(msg.lParam)};
            RECT r = OutbHeaderRect(bar, hit);
            bool now = PtInRect(&r, p) != 0;
            if (now != on) DrawHeaderLook(bar, hit, now ? 2 : 1);
            on = now;
            continue;
        }
        if (msg.message == WM_LBUTTONUP) {
            POINT p{GX_X(msg.lParam), GX_Y(msg.lParam)};
            if (msg.hwnd != bar) {
                ClientToScreen(msg.hwnd, &p);
                ScreenToClient(bar, &p);
            }
            RECT r = OutbHeaderRect(bar, hit);
            DrawHeaderLook(bar, hit, 1);
            if (PtInRect(&r, p)) OutbSelectGroup(bar, hit);
            break;
        }
        if (GetCapture() != bar) break;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    ReleaseCapture();
}

LRESULT OnCreate(HWND bar) noexcept
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(OUTBSTATE));
    if (!block) return -1;
    SetWindowLongPtrA(bar, 0, reinterpret_cast<LONG_PTR>(block));
    OUTBSTATE s{};
    s.hotHeader = s.current = s.menuGroup = s.menuItem = s.hotItem = s.editedGroup = -1;
    s.dropPosition = -1;
    bool ok = (s.groups = HdlArrayNew(sizeof(OUTBGROUP), 0)) != nullptr;
    char name[kResTextSize];
    HINSTANCE instance = GxGetInstance();
    DWORD style = BarStyle(bar);
    if (ok)
        s.scroll =
            CreateWindowExA(0, ResGetString(IDS_OUTBSCROLLCLASS, name), "", WS_CHILD | WS_CLIPSIBLINGS, 0, 0,
                            0, 0, bar, reinterpret_cast<HMENU>(INT_PTR{IDC_OUTBSCROLL}), instance, nullptr);
    ok = ok && s.scroll;
    if (ok) {
        DWORD ls = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | LVS_NOSCROLL | LVS_SHAREIMAGELISTS |
                   LVS_SINGLESEL | LVS_ICON;
        if (style & OUTBS_CUSTOMISE) ls |= LVS_EDITLABELS;
        s.list = CreateWindowExA(0, WC_LISTVIEWA, "", ls, 0, 0, 0, 0, s.scroll,
                                 reinterpret_cast<HMENU>(INT_PTR{IDC_OUTBLIST}), instance, nullptr);
        ok = s.list != nullptr;
    }
    if (ok) {
        WNDPROC old = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(s.list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ListProc)));
        if (!ListDefProc) ListDefProc = old;
        OUTBSCROLLSTATE ss;
        if (GetScroll(s.scroll, &ss)) {
            ss.list = s.list;
            PutScroll(s.scroll, ss);
        }
        SendMessageA(s.list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_TRACKSELECT, LVS_EX_TRACKSELECT);
        COLORREF back = NearestBack();
        SendMessageA(s.list, LVM_SETBKCOLOR, 0, back);
        SendMessageA(s.list, LVM_SETTEXTBKCOLOR, 0, back);
    }
    if (ok && (style & OUTBS_CUSTOMISE)) {
        s.nameEdit = CreateWindowExA(
            0, ResGetString(CTRLKIND_EDIT, name), "",
            WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER | ES_AUTOHSCROLL, 0, 0, 0,
            0, bar, reinterpret_cast<HMENU>(INT_PTR{IDC_OUTBNAMEEDIT}), instance, nullptr);
        ok = s.nameEdit != nullptr;
        if (ok) {
            WNDPROC old = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrA(s.nameEdit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(NameEditProc)));
            if (!EditDefProc) EditDefProc = old;
            SendMessageA(s.nameEdit, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                         0);
            SendMessageA(s.nameEdit, EM_LIMITTEXT, 255, 0);
        }
    }
    if (ok && (style & OUTBS_ACCEPTDROP)) {
        PutState(bar, s);
        s.dropTarget = DropTargetCreate(bar);
    }
    if (!ok) {
        HdlArrayFree(s.groups);
        DropTargetFree(s.dropTarget);
        WinFreeStateBlock(bar);
        return -1;
    }
    PutState(bar, s);
    PlacePane(bar);
    FillList(bar);
    ArrangeItems(bar);
    return 0;
}

void OnDestroy(HWND bar) noexcept
{
    ForgetAppBar(bar);
    OutbEndRename(bar, TRUE);
    OUTBSTATE s;
    if (GetState(bar, &s)) return;
    if ((BarStyle(bar) & OUTBS_CUSTOMISE) && HdlArrayCount(s.groups) > 0 && s.commands) OutbStoreSave(bar);
    FreeGroups(s.groups);
    DropTargetFree(s.dropTarget);
    HdlArrayFree(s.commands);
    HdlArrayFree(s.catGroups);
    // The list view lets go of the image lists first.
    if (s.list && IsWindow(s.list)) {
        SendMessageA(s.list, LVM_SETIMAGELIST, LVSIL_NORMAL, 0);
        SendMessageA(s.list, LVM_SETIMAGELIST, LVSIL_SMALL, 0);
    }
    if (s.small) ImageList_Destroy(s.small);
    if (s.large) ImageList_Destroy(s.large);
    if (s.palette) DeleteObject(s.palette);
    WinFreeStateBlock(bar);
}

LRESULT BarDispatch(HWND bar, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE:
        return OnCreate(bar);
    case WM_DESTROY:
        OnDestroy(bar);
        return 0;
    case WM_SIZE:
        OutbEndRename(bar, TRUE);
        RefreshPane(bar);
        InvalidateRect(bar, nullptr, TRUE);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(bar, &ps);
        PaintHeaders(bar, dc);
        EndPaint(bar, &ps);
        return 0;
    }
    case WM_PRINTCLIENT: {
        HDC dc = reinterpret_cast<HDC>(wp);
        if (lp & PRF_ERASEBKGND) {
            RECT r;
            GetClientRect(bar, &r);
            FillRect(dc, &r, BackBrush());
        }
        if (lp & PRF_CLIENT) PaintHeaders(bar, dc);
        return 0;
    }
    case WM_MOUSEMOVE: {
        POINT pt{GX_X(lp), GX_Y(lp)};
        short hit = OutbHitHeader(bar, pt);
        OUTBSTATE s;
        if (GetState(bar, &s) == 0 && hit != s.hotHeader) {
            SetHotHeader(bar, hit);
            SetCursor(HandCursor());
            if (hit >= 0) SetTimer(bar, kTimerHeader, 100, nullptr);
        }
        return 0;
    }
    case WM_LBUTTONDOWN:
        HeaderClick(bar, lp);
        return 0;
    case WM_TIMER: {
        OUTBSTATE s;
        if (GetState(bar, &s)) return 0;
        if (wp == kTimerHeader) {
            DWORD pos = GetMessagePos();
            POINT pt{GX_X(pos), GX_Y(pos)};
            ScreenToClient(bar, &pt);
            if (OutbHitHeader(bar, pt) < 0) {
                SetHotHeader(bar, -1);
                KillTimer(bar, kTimerHeader);
            }
        } else if (wp == kTimerItem) {
            POINT pt;
            GetCursorPos(&pt);
            RECT r;
            if (s.list) {
                GetClientRect(s.list, &r);
                ScreenToClient(s.list, &pt);
            }
            if (s.hotItem >= 0 && s.list && PtInRect(&r, pt)) {
                SetTimer(bar, kTimerItem, 100, nullptr);
            } else {
                OutbSetHotItem(bar, -1);
                KillTimer(bar, kTimerItem);
            }
        }
        return 0;
    }
    case WM_CONTEXTMENU: {
        POINT pt{GX_X(lp), GX_Y(lp)};
        OutbContextMenu(bar, reinterpret_cast<HWND>(wp), pt);
        return 0;
    }
    case WM_COMMAND:
        OutbOnCommand(bar, wp, lp);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        if (wp == VK_TAB) {
            SendMessageA(GetParent(bar), WM_NEXTDLGCTL, (GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 0, 0);
            return 0;
        }
        if (wp == VK_ESCAPE) {
            PostMessageA(GetParent(bar), WM_COMMAND, IDCANCEL, 0);
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProcA(bar, msg, wp, lp);
}

// Arrow squares in the scroll window's client area.
RECT ArrowRect(HWND scroll, bool down) noexcept
{
    RECT c;
    GetClientRect(scroll, &c);
    int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYVSCROLL);
    int side = std::min(cx, cy);
    if (down) return RECT{c.right - side, c.bottom - side, c.right, c.bottom};
    return RECT{c.right - side, 0, c.right, side};
}

void DrawArrow(HWND scroll, bool down, bool pushed) noexcept
{
    HDC dc = GetDC(scroll);
    if (!dc) return;
    RECT r = ArrowRect(scroll, down);
    DrawFrameControl(dc, &r, DFC_SCROLL,
                     (down ? DFCS_SCROLLDOWN : DFCS_SCROLLUP) | (pushed ? DFCS_PUSHED : 0));
    ReleaseDC(scroll, dc);
}

void ArrowPress(HWND scroll, LPARAM lp) noexcept
{
    HWND bar = BarOfScroll(scroll);
    OUTBSCROLLSTATE ss;
    if (!GetScroll(scroll, &ss) || GetCapture()) return;
    POINT pt{GX_X(lp), GX_Y(lp)};
    bool down;
    RECT up = ArrowRect(scroll, false), dn = ArrowRect(scroll, true);
    if (ss.upShown && PtInRect(&up, pt))
        down = false;
    else if (ss.downShown && PtInRect(&dn, pt))
        down = true;
    else
        return;
    RECT ar = down ? dn : up;
    SetCapture(scroll);
    (down ? ss.downPressed : ss.upPressed) = 1;
    PutScroll(scroll, ss);
    DrawArrow(scroll, down, true);
    SetTimer(scroll, kTimerArrow, 300, nullptr);
    bool on = true;
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        if (msg.message == WM_TIMER && msg.hwnd == scroll && msg.wParam == kTimerArrow) {
            if (on) {
                ScrollStep(bar, down);
                if (!ArrowShown(bar, down)) break;
                DrawArrow(scroll, down, true);
            }
            continue;
        }
        if (msg.message == WM_MOUSEMOVE) {
            POINT p{GX_X(msg.lParam), GX_Y(msg.lParam)};
            if (msg.hwnd != scroll) MapWindowPoints(msg.hwnd, scroll, &p, 1);
            bool now = PtInRect(&ar, p) != 0;
            if (now != on) DrawArrow(scroll, down, now);
            on = now;
            continue;
        }
        if (msg.message == WM_LBUTTONUP) {
            POINT p{GX_X(msg.lParam), GX_Y(msg.lParam)};
            if (msg.hwnd != scroll) MapWindowPoints(msg.hwnd, scroll, &p, 1);
            DrawArrow(scroll, down, false);
            if (GetScroll(scroll, &ss)) {
                ss.upPressed = ss.downPressed = 0;
                PutScroll(scroll, ss);
            }
            on = PtInRect(&ar, p) != 0;
            if (on) ScrollStep(bar, down);
            break;
        }
        if (GetCapture() != scroll) break;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    ReleaseCapture();
    KillTimer(scroll, kTimerArrow);
    if (on && ArrowShown(bar, down)) DrawArrow(scroll, down, false);
    if (GetScroll(scroll, &ss)) {
        ss.upPressed = ss.downPressed = 0;
        PutScroll(scroll, ss);
    }
}

LRESULT ScrollDispatch(HWND scroll, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE: {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(OUTBSCROLLSTATE));
        if (!block) return -1;
        SetWindowLongPtrA(scroll, 0, reinterpret_cast<LONG_PTR>(block));
        return 0;
    }
    case WM_DESTROY:
        WinFreeStateBlock(scroll);
        return 0;
    case WM_SIZE: {
        OUTBSCROLLSTATE ss;
        if (!GetScroll(scroll, &ss) || !ss.list) return 0;
        int width = LOWORD(lp);
        RECT lr;
        GetWindowRect(ss.list, &lr);
        SetWindowPos(ss.list, nullptr, 0, 0, width, lr.bottom - lr.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // The vertical spacing stays the default: Wine takes -1 for a size.
        DWORD spacing = static_cast<DWORD>(SendMessageA(ss.list, LVM_GETITEMSPACING, FALSE, 0));
        SendMessageA(ss.list, LVM_SETICONSPACING, 0, MAKELPARAM(width, HIWORD(spacing)));
        SendMessageA(ss.list, LVM_SETCOLUMNWIDTH, 0, width);
        return 0;
    }
    case WM_PAINT: {
        OUTBSCROLLSTATE ss;
        PAINTSTRUCT ps;
        BeginPaint(scroll, &ps);
        EndPaint(scroll, &ps);
        if (GetScroll(scroll, &ss)) {
            if (ss.list) UpdateWindow(ss.list);
            if (ss.upShown) DrawArrow(scroll, false, ss.upPressed != 0);
            if (ss.downShown) DrawArrow(scroll, true, ss.downPressed != 0);
        }
        return 0;
    }
    case WM_NOTIFY:
        return OnListNotify(BarOfScroll(scroll), reinterpret_cast<NMHDR*>(lp));
    case WM_CONTEXTMENU: {
        POINT pt{GX_X(lp), GX_Y(lp)};
        OutbContextMenu(BarOfScroll(scroll), reinterpret_cast<HWND>(wp), pt);
        return 0;
    }
    case WM_MOUSEWHEEL:
        ScrollStep(BarOfScroll(scroll), static_cast<short>(HIWORD(wp)) < 0);
        return 1;
    case WM_PARENTNOTIFY:
        if (LOWORD(wp) == WM_LBUTTONDOWN) {
            // The click is in the list's coordinates' parent: this window.
            ArrowPress(scroll, lp);
        }
        return 0;
    default:
        break;
    }
    return DefWindowProcA(scroll, msg, wp, lp);
}

void DrawItem(HWND bar, NMLVCUSTOMDRAW* cd) noexcept
{
    OUTBSTATE s;
    if (GetState(bar, &s)) return;
    HWND list = cd->nmcd.hdr.hwndFrom;
    int index = static_cast<int>(cd->nmcd.dwItemSpec);
    HDC dc = cd->nmcd.hdc;
    char text[256] = "";
    LVITEMA lv{};
    lv.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
    lv.stateMask = LVIS_SELECTED;
    lv.iItem = index;
    lv.pszText = text;
    lv.cchTextMax = 255;
    if (!SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&lv))) return;
    bool enabled = OutbIsCommandEnabled(bar, static_cast<WORD>(lv.lParam)) != 0;
    bool small = SmallStyle(list);
    int side = small ? 16 : 32;
    RECT icon{};
    icon.left = LVIR_ICON;
    SendMessageA(list, LVM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&icon));
    int x = icon.left + (icon.right - icon.left - side) / 2;
    int y = icon.top + (icon.bottom - icon.top - side) / 2;
    RECT frame{x - 2, y - 2, x + side + 2 - (small ? 1 : 0), y + side + 2};
    HIMAGELIST images = reinterpret_cast<HIMAGELIST>(
        SendMessageA(list, LVM_GETIMAGELIST, small ? LVSIL_SMALL : LVSIL_NORMAL, 0));
    HPALETTE oldPal = nullptr;
    if (s.palette) {
        oldPal = SelectPalette(dc, s.palette, FALSE);
        RealizePalette(dc);
    }
    if (enabled) {
        bool selected = (lv.state & LVIS_SELECTED) != 0;
        if (selected || index == s.hotItem) {
            HPEN pen = CreatePen(PS_SOLID, 1, GetNearestColor(dc, RGB(10, 36, 106)));
            HBRUSH fill =
                CreateSolidBrush(GetNearestColor(dc, selected ? RGB(133, 146, 181) : RGB(182, 189, 210)));
            HGDIOBJ op = SelectObject(dc, pen), ob = SelectObject(dc, fill);
            Rectangle(dc, frame.left, frame.top, frame.right, frame.bottom);
            SelectObject(dc, op);
            SelectObject(dc, ob);
            DeleteObject(pen);
            DeleteObject(fill);
        }
        if (images && lv.iImage >= 0) ImageList_Draw(images, lv.iImage, dc, x, y, ILD_TRANSPARENT);
    } else if (images && lv.iImage >= 0) {
        IMAGELISTDRAWPARAMS p{};
        p.cbSize = sizeof p;
        p.himl = images;
        p.i = lv.iImage;
        p.hdcDst = dc;
        p.x = x;
        p.y = y;
        p.fStyle = ILD_TRANSPARENT;
        p.fState = ILS_SATURATE;
        p.rgbBk = CLR_NONE;
        p.rgbFg = CLR_DEFAULT;
        if (!ImageList_DrawIndirect(&p)) {
            HICON ic = ImageList_GetIcon(images, lv.iImage, ILD_NORMAL);
            if (ic) {
                DrawStateA(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(ic), 0, x, y, side, side,
                           DST_ICON | DSS_DISABLED);
                DestroyIcon(ic);
            }
        }
    }
    if (oldPal) SelectPalette(dc, oldPal, FALSE);
    if (s.menuItem == index && SendMessageA(list, LVM_GETEDITCONTROL, 0, 0)) return;
    RECT label{};
    label.left = LVIR_LABEL;
    SendMessageA(list, LVM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&label));
    UINT format = DT_CENTER | DT_NOPREFIX | DT_END_ELLIPSIS | DT_EDITCONTROL;
    if (small) {
        RECT lw;
        GetWindowRect(list, &lw);
        MapWindowPoints(nullptr, GetParent(list), reinterpret_cast<POINT*>(&lw), 2);
        label.right = std::min(label.right, lw.right);
        format |= DT_SINGLELINE | DT_VCENTER;
    } else {
        label.bottom = std::min(static_cast<int>(label.bottom),
                                static_cast<int>(label.top) + 2 * HIWORD(GetDialogBaseUnits()) - 4);
        format |= DT_WORDBREAK;
    }
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldColour = SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(list, WM_GETFONT, 0, 0)));
    DrawTextA(dc, text, -1, &label, format);
    SelectObject(dc, oldFont);
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
}

} // namespace

namespace outb {

LRESULT OnListNotify(HWND bar, NMHDR* note) noexcept
{
    OUTBSTATE s;
    if (!note || GetState(bar, &s) || note->hwndFrom != s.list) return 0;
    switch (note->code) {
    case LVN_HOTTRACK: {
        auto* lv = reinterpret_cast<NMLISTVIEW*>(note);
        if (!SendMessageA(s.list, LVM_GETEDITCONTROL, 0, 0) && s.editedGroup < 0) {
            LVHITTESTINFO hit{};
            hit.pt = lv->ptAction;
            int i = static_cast<int>(SendMessageA(s.list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
            OutbSetHotItem(bar, static_cast<short>(i));
        }
        return 0;
    }
    case NM_CLICK:
    case NM_DBLCLK: {
        auto* ia = reinterpret_cast<NMITEMACTIVATE*>(note);
        if (ia->iItem >= 0) OutbRunItem(bar, static_cast<short>(ia->iItem));
        return 0;
    }
    case NM_CUSTOMDRAW: {
        auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(note);
        if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
        if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
            DrawItem(bar, cd);
            return CDRF_SKIPDEFAULT;
        }
        return CDRF_DODEFAULT;
    }
    case LVN_BEGINDRAG:
        if (BarStyle(bar) & OUTBS_CUSTOMISE) BeginDrag(bar, reinterpret_cast<NMLISTVIEW*>(note));
        return 0;
    case LVN_BEGINLABELEDITA:
    case LVN_ENDLABELEDITA: {
        LRESULT answer = 0;
        OnLabelEdit(bar, reinterpret_cast<NMLVDISPINFOA*>(note), note->code == LVN_BEGINLABELEDITA, &answer);
        return answer;
    }
    case NM_RELEASEDCAPTURE:
        return 1;
    default:
        return 0;
    }
}

LRESULT CALLBACK BarWndProc(HWND bar, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("OutbWndProc", LRESULT(0), [&] { return BarDispatch(bar, msg, wp, lp); });
}

LRESULT CALLBACK ScrollWndProc(HWND scroll, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("OutbScrollWndProc", LRESULT(0), [&] { return ScrollDispatch(scroll, msg, wp, lp); });
}

LRESULT CALLBACK ListProc(HWND list, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("OutbListProc", LRESULT(0), [&]() -> LRESULT {
        switch (msg) {
        case WM_KEYDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            return DefWindowProcA(list, msg, wp, lp);
        case WM_LBUTTONDOWN: {
            RememberFocus();
            LRESULT r = CallWindowProcA(ListDefProc, list, msg, wp, lp);
            if (GetFocus() == list) RestoreFocus();
            return r;
        }
        case WM_MOUSEWHEEL:
            return SendMessageA(GetParent(list), msg, wp, lp);
        default:
            return CallWindowProcA(ListDefProc, list, msg, wp, lp);
        }
    });
}

} // namespace outb
