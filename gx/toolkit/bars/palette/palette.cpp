// Palettes and their dock panels: creation, saved state, measure and
// layout, moving, docking and showing, and the restored dock layout.
#include <algorithm>
#include <cstring>
#include <vector>

#include <windows.h>

#include <commctrl.h>

#include "bars/palette/palette_internal.h"
#include "base/toolkitstate.h"
#include "gxcore/boundary.h"
#include "gxcore/errcodes.h"
#include "gxtk/base/hdlarray.h"
#include "gxtk/base/procguard.h"
#include "gxtk/controls/controls.h"
#include "gxtk/controls/toolbar.h"
#include "gxtk/ids.h"
#include "gxtk/messages.h"
#include "gxtk/settings/settings.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/winstate.h"
#include "window/wincreate_internal.h"

using namespace GXCore::ErrCodes;

namespace {

HDLARRAY List = nullptr; // PALETTEINFO, in creation order

int ButtonCount(HWND toolbar)
{
    return toolbar ? static_cast<int>(SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0)) : 0;
}

SIZE SizeOf(HWND w)
{
    RECT r{};
    GetWindowRect(w, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

LRESULT CALLBACK PanelProc(HWND panel, UINT msg, WPARAM wp, LPARAM lp);

void PaintPanel(HWND panel)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(panel, &ps);
    HWND parent = GetParent(panel);
    if (parent && !(GetWindowLongA(parent, GWL_STYLE) & WS_POPUP)) {
        RECT r;
        GetClientRect(panel, &r);
        DrawEdge(dc, &r, EDGE_ETCHED, BF_RECT);
        bool horizontal = true;
        for (int b = 2; b < 4; ++b)
            if (parent == Toolkit.bars[b]) horizontal = false;
        InflateRect(&r, -3, -3);
        for (int k = 0; k < 2; ++k) {
            RECT strip = horizontal ? RECT{r.left + 4 * k, r.top, r.left + 4 * k + 3, r.bottom}
                                    : RECT{r.left, r.top + 4 * k, r.right, r.top + 4 * k + 3};
            DrawEdge(dc, &strip, BDR_RAISEDINNER, BF_RECT);
        }
    }
    EndPaint(panel, &ps);
}

LRESULT PanelProcWork(HWND panel, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_PAINT:
        PaintPanel(panel);
        return 0;
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    case WM_NOTIFY:
        return pal::PanelNotify(panel, reinterpret_cast<const NMHDR*>(lp));
    case WM_COMMAND: {
        // To the main window, through the palette's owner or the frame.
        HWND parent = GetParent(panel);
        HWND grand = parent ? GetParent(parent) : nullptr;
        return grand ? SendMessageA(grand, msg, wp, lp) : 0;
    }
    default:
        return DefWindowProcA(panel, msg, wp, lp);
    }
}

LRESULT CALLBACK PanelProc(HWND panel, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("DockPanelProc", LRESULT(0), [&] { return PanelProcWork(panel, msg, wp, lp); });
}

LRESULT OnCreate(HWND w, WPARAM wp, LPARAM lp)
{
    if (WinGenericProc(w, WM_CREATE, wp, lp) == -1) return -1;
    SendMessageA(w, WM_NCACTIVATE, TRUE, 0);
    char cls[64];
    if (!WinKindClassName(CTRLKIND_GXDOCK, cls, sizeof cls)) return -1;
    RECT client;
    GetClientRect(w, &client);
    std::vector<HWND> children;
    for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) children.push_back(c);
    HWND panel = CreateWindowExA(
        0, cls, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, client.right, client.bottom, w,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kDockPanelId)), GxGetInstance(), nullptr);
    if (!panel) return -1;
    HWND toolbar = nullptr;
    for (HWND c : children) {
        SetParent(c, panel);
        if (!toolbar && WinCompareClass(c, CTRLKIND_SUBTOOLBAR) == 0) toolbar = c;
    }
    if (!toolbar) return -1;
    SendMessageA(toolbar, TB_SETPARENT, reinterpret_cast<WPARAM>(panel), 0);

    PALETTEINFO e{w, panel, toolbar, 0, 0, 0, -2, 0};
    PALETTERECORD saved{};
    if (PaletteGet(WinGetId(w), &saved) == 0) {
        uint16_t count = std::min<uint16_t>(saved.count, kPaletteMaxButtons);
        ToolbarAddButtons(toolbar, count, saved.commands);
        saved.title[sizeof saved.title - 1] = 0;
        SetWindowTextA(w, saved.title);
        e.bar = saved.bar >= 0 && saved.bar < 4 ? saved.bar : 0;
        e.x = saved.x;
        e.y = saved.y;
    } else {
        ToolbarLoadButtons(toolbar);
    }
    if (!List || HdlArrayAppend(&List, &e) != 0) return -1;
    pal::FitFloating(e, client.right);
    return 0;
}

void OnDestroy(HWND w)
{
    PALETTEINFO e{};
    long i = pal::FindEntry(w, &e);
    if (i < 0) return;
    PALETTERECORD rec{};
    GetWindowTextA(w, rec.title, sizeof rec.title);
    rec.visible = e.visible;
    rec.docked = e.docked;
    rec.bar = e.bar;
    rec.x = e.x;
    rec.y = e.y;
    int n = std::min(ButtonCount(e.toolbar), kPaletteMaxButtons);
    for (int k = 0; k < n; ++k) {
        TBBUTTON b{};
        SendMessageA(e.toolbar, TB_GETBUTTON, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(&b));
        rec.commands[k] = (b.fsStyle & TBSTYLE_SEP) ? 0 : static_cast<uint16_t>(b.idCommand);
    }
    rec.count = static_cast<uint16_t>(n);
    PaletteSet(WinGetId(w), &rec);
    HdlArrayDelete(&List, i);
    // A docked panel lives on a bar: it goes with its palette and the bar
    // closes its gap.
    if (e.panel && GetParent(e.panel) != w) {
        GXCore::Boundary([&] {
            dock::SlotList lists[4];
            pal::BuildBars(lists);
            for (int b = 0; b < 4; ++b) dock::Remove(b, lists[b], e.panel);
            ShowWindow(e.panel, SW_HIDE);
            SetParent(e.panel, w);
            if (Toolkit.mainWindow) pal::ApplyBars(lists);
        });
    }
}

LRESULT PaletteProcWork(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE:
        return OnCreate(w, wp, lp);
    case WM_DESTROY:
        OnDestroy(w);
        break;
    case WM_SIZE: {
        PALETTEINFO e{};
        if (pal::FindEntry(w, &e) >= 0 && !e.docked && wp != SIZE_MINIMIZED) {
            int cx = LOWORD(lp), cy = HIWORD(lp);
            pal::Layout(e, -1, cx, cy, true);
            SetWindowPos(e.panel, nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
        }
        break;
    }
    case WM_ACTIVATE:
        if (LOWORD(wp) != WA_INACTIVE) {
            HWND owner = GetWindow(w, GW_OWNER);
            if (owner && IsWindowEnabled(owner)) SetActiveWindow(owner);
        }
        return 0;
    case WM_MOUSEACTIVATE:
        SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return MA_NOACTIVATE;
    case WM_NCACTIVATE:
        if (!wp) return TRUE;
        return DefWindowProcA(w, msg, wp, lp);
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS;
    case WM_GETMINMAXINFO:
        reinterpret_cast<MINMAXINFO*>(lp)->ptMinTrackSize = POINT{0, 0};
        return 0;
    case WM_SYSCOMMAND:
        if ((wp & 0xFFF0) == SC_CLOSE) DockBarShow(w, FALSE);
        return 0;
    case WM_CONTEXTMENU:
        pal::ContextMenu(w, POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))});
        return 0;
    case WM_COMMAND:
        pal::MenuCommand(w, LOWORD(wp));
        return 0;
    case WM_MENUSELECT:
        pal::MenuSelect(wp, lp);
        return 0;
    case WM_NCHITTEST:
        return pal::HitTest(w, lp);
    case WM_NCLBUTTONDOWN:
        if (wp == HTLEFT || wp == HTRIGHT || wp == HTTOP || wp == HTBOTTOM) {
            pal::ResizeDrag(w, static_cast<int>(wp),
                            POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))});
            return 0;
        }
        return DefWindowProcA(w, msg, wp, lp);
    case WM_LBUTTONDOWN: {
        POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
        ClientToScreen(w, &p);
        pal::Drag(w, -1, p);
        return 0;
    }
    case WM_LBUTTONDBLCLK: {
        PALETTEINFO e{};
        if (pal::FindEntry(w, &e) >= 0 && e.bar >= 0 && e.bar < 4 && Toolkit.bars[e.bar]) {
            POINT p{e.x, e.y};
            ClientToScreen(Toolkit.bars[e.bar], &p);
            PaletteMoveTo(w, e.bar, p);
        }
        return 0;
    }
    case GXM_COMMAND:
        if (pal::PopChosen(w, wp, lp)) return 0;
        break;
    default:
        break;
    }
    return WinGenericProc(w, msg, wp, lp);
}

LRESULT CALLBACK PaletteProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("PaletteProc", LRESULT(0), [&] { return PaletteProcWork(w, msg, wp, lp); });
}

int CurrentBar(const PALETTEINFO& e)
{
    if (!e.docked) return -1;
    HWND parent = GetParent(e.panel);
    for (int b = 0; b < 4; ++b)
        if (parent && parent == Toolkit.bars[b]) return b;
    return -1;
}

SIZE DockedMeasure(const PALETTEINFO& e, int bar, bool apply)
{
    if (dock::IsHorizontal(bar)) return pal::Layout(e, bar, 10 * GetSystemMetrics(SM_CXSCREEN), 0, apply);
    return pal::Layout(e, bar, 0, 10 * GetSystemMetrics(SM_CYSCREEN), apply);
}

// The panel given to bar b at p (bar coordinates).
void DockPanel(dock::SlotList (&lists)[4], const PALETTEINFO& e, int bar, POINT p)
{
    // Already on a bar (docked while hidden): it leaves its old place.
    for (int b = 0; b < 4; ++b) dock::Remove(b, lists[b], e.panel);
    ShowWindow(e.palette, SW_HIDE);
    ShowWindow(e.panel, SW_HIDE);
    SetParent(e.panel, Toolkit.bars[bar]);
    SIZE size = DockedMeasure(e, bar, true);
    dock::Insert(bar, lists[bar], e.panel, p, size);
}

} // namespace

namespace pal {

long FindEntry(HWND palette, PALETTEINFO* entry)
{
    if (!List || !palette) return -1;
    long i = HdlArrayFind(List, 0, -1, sizeof(HWND), &palette);
    if (i >= 0 && entry) HdlArrayGet(List, i, entry);
    return i;
}

long FindEntryByPanel(HWND panel, PALETTEINFO* entry)
{
    if (!List || !panel) return -1;
    for (long i = 0, n = HdlArrayCount(List); i < n; ++i) {
        PALETTEINFO e{};
        HdlArrayGet(List, i, &e);
        if (e.panel == panel) {
            if (entry) *entry = e;
            return i;
        }
    }
    return -1;
}

bool SetEntry(long index, const PALETTEINFO& entry)
{
    return List && HdlArraySet(List, index, &entry) == 0;
}

void RecordDockPosition(HWND panel, int bar, int x, int y)
{
    PALETTEINFO e{};
    long i = FindEntryByPanel(panel, &e);
    if (i < 0) return;
    e.bar = static_cast<int16_t>(bar);
    e.x = x;
    e.y = y;
    SetEntry(i, e);
}

SIZE Layout(const PALETTEINFO& e, int bar, int cx, int cy, bool apply)
{
    int left = kMarginLeft, top = kMarginTop;
    if (bar == 0 || bar == 1) left = kGripLeft;
    if (bar == 2 || bar == 3) top = kGripTop;
    HWND tb = e.toolbar;
    RECT cell{};
    SendMessageA(tb, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&cell));
    int cellW = cell.right - cell.left, cellH = cell.bottom - cell.top;
    std::vector<HWND> others;
    for (HWND c = GetWindow(e.panel, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (c == tb) continue;
        others.push_back(c);
        SIZE s = SizeOf(c);
        cellW = std::max<int>(cellW, s.cx);
        cellH = std::max<int>(cellH, s.cy);
    }
    // The tool bar wraps its buttons for the size it is given for a moment.
    SIZE before = SizeOf(tb);
    int tw = std::max(cellW, cx - left - kMarginRight), th = std::max(cellH, cy - top - kMarginBottom);
    SetWindowPos(tb, nullptr, 0, 0, tw, th, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    SIZE extent{0, 0};
    for (int k = 0, n = ButtonCount(tb); k < n; ++k) {
        TBBUTTON b{};
        SendMessageA(tb, TB_GETBUTTON, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(&b));
        if (b.fsStyle & TBSTYLE_SEP) continue;
        RECT r{};
        SendMessageA(tb, TB_GETITEMRECT, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(&r));
        extent.cx = std::max<LONG>(extent.cx, r.right);
        extent.cy = std::max<LONG>(extent.cy, r.bottom);
    }
    SetWindowPos(tb, nullptr, 0, 0, before.cx, before.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);

    RECT bar0{left, top, left + extent.cx, top + extent.cy};
    DWORD units = WinFontBaseUnits(reinterpret_cast<HFONT>(SendMessageA(e.palette, WM_GETFONT, 0, 0)));
    int bx = LOWORD(units), by = HIWORD(units);
    int limit = std::max<int>(left + kMarginRight + extent.cx, cx);
    std::vector<RECT> places;
    int x = bar0.right + bx;
    int right = bar0.right, bottom = bar0.bottom;
    for (HWND c : others) {
        SIZE s = SizeOf(c);
        int y = bar0.top + (extent.cy - s.cy) / 2;
        RECT r{x, y, x + s.cx, y + s.cy};
        if (r.right > limit) {
            int below = bar0.bottom + by / 2 - 3;
            r = RECT{0, below, s.cx, below + s.cy};
        } else {
            x = r.right + bx;
        }
        places.push_back(r);
        right = std::max<int>(right, r.right);
        bottom = std::max<int>(bottom, r.bottom);
    }
    if (apply) {
        SetWindowPos(tb, nullptr, bar0.left, bar0.top, extent.cx, extent.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        for (size_t k = 0; k < others.size(); ++k)
            SetWindowPos(others[k], nullptr, places[k].left, places[k].top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return SIZE{right + kMarginRight, bottom + kMarginBottom};
}

void FitFloating(const PALETTEINFO& e, int width)
{
    SIZE m = Layout(e, -1, width, 0, true);
    RECT r{0, 0, m.cx, m.cy};
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongA(e.palette, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(e.palette, GWL_EXSTYLE)));
    SetWindowPos(e.palette, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

void BuildBars(dock::SlotList (&lists)[4])
{
    for (int b = 0; b < 4; ++b) lists[b] = dock::Build(b);
}

void ApplyBars(dock::SlotList (&lists)[4])
{
    int thickness[4];
    for (int b = 0; b < 4; ++b) {
        thickness[b] = dock::Thickness(b, lists[b]);
        dock::Apply(b, lists[b]);
    }
    if (Toolkit.mainWindow)
        ModLayoutFrame(Toolkit.mainWindow, -1, thickness[2], thickness[3], thickness[0], thickness[1]);
}

} // namespace pal

short PaletteClassesRegister() noexcept
{
    char name[64], gx[64], panel[64];
    if (!WinKindClassName(CTRLKIND_PALETTE, name, sizeof name) ||
        !WinKindClassName(CTRLKIND_GXDIALOG, gx, sizeof gx) ||
        !WinKindClassName(CTRLKIND_GXDOCK, panel, sizeof panel))
        return GXERR_NOMEMORY;
    WNDCLASSA wc{};
    if (!GetClassInfoA(GxGetInstance(), gx, &wc)) return GXERR_NOMEMORY;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = PaletteProc;
    wc.hInstance = GxGetInstance();
    wc.lpszClassName = name;
    if (GxRegisterClass(wc) != 0) return GXERR_NOMEMORY;
    WNDCLASSA pc{};
    if (!GetClassInfoA(GxGetInstance(), panel, &pc)) {
        pc.lpfnWndProc = PanelProc;
        pc.hInstance = GxGetInstance();
        pc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        pc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        pc.lpszClassName = panel;
        if (!RegisterClassA(&pc)) return GXERR_NOMEMORY;
    }
    if (!List) List = HdlArrayNew(sizeof(PALETTEINFO), 0);
    return List ? 0 : GXERR_NOMEMORY;
}

void PaletteListFree() noexcept
{
    if (List) HdlArrayFree(List);
    List = nullptr;
    GxUnregisterKindClass(CTRLKIND_PALETTE);
    GxUnregisterKindClass(CTRLKIND_GXDOCK);
}

HWND PaletteCreate(int16_t id) noexcept
{
    return WinCreateFromTemplate(nullptr, id, id, Toolkit.mainWindow, WinGetProc(id), 0, TRUE);
}

BOOL PaletteIsVisible(HWND palette) noexcept
{
    PALETTEINFO e{};
    return pal::FindEntry(palette, &e) >= 0 && e.visible ? TRUE : FALSE;
}

HWND PaletteGetNth(int index) noexcept
{
    PALETTEINFO e{};
    if (!List || index < 0 || HdlArrayGet(List, index, &e) != 0) return nullptr;
    return e.palette;
}

int PaletteFind(HWND palette, PALETTEINFO* entry) noexcept
{
    return static_cast<int>(pal::FindEntry(palette, entry));
}

HWND PaletteFromPanel(HWND panel) noexcept
{
    PALETTEINFO e{};
    return pal::FindEntryByPanel(panel, &e) >= 0 ? e.palette : nullptr;
}

SIZE PaletteMeasure(HWND palette, int bar, int cx, int cy) noexcept
{
    PALETTEINFO e{};
    if (pal::FindEntry(palette, &e) < 0) return SIZE{0, 0};
    return GXCore::Boundary(SIZE{0, 0}, [&] { return pal::Layout(e, bar, cx, cy, false); });
}

SIZE PaletteDockedSize(HWND palette, int bar) noexcept
{
    PALETTEINFO e{};
    if (pal::FindEntry(palette, &e) < 0 || bar < 0 || bar > 3) return SIZE{0, 0};
    return GXCore::Boundary(SIZE{0, 0}, [&] { return DockedMeasure(e, bar, false); });
}

bool PaletteCanDock(HWND palette, int bar) noexcept
{
    PALETTEINFO e{};
    if (pal::FindEntry(palette, &e) < 0) return false;
    if (dock::IsHorizontal(bar)) return true;
    int controls = 0;
    for (HWND c = GetWindow(e.panel, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) ++controls;
    return controls < 2;
}

void PaletteMoveTo(HWND palette, int bar, POINT screen) noexcept
{
    PALETTEINFO e{};
    long i = pal::FindEntry(palette, &e);
    if (i < 0 || bar < -1 || bar > 3 || (bar >= 0 && !Toolkit.bars[bar])) return;
    GXCore::Boundary([&] {
        dock::SlotList lists[4];
        pal::BuildBars(lists);
        int current = CurrentBar(e);
        int docked = e.docked;
        if (bar == current) {
            if (bar < 0) {
                SetWindowPos(palette, nullptr, screen.x, screen.y, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                return;
            }
            POINT p = screen;
            ScreenToClient(Toolkit.bars[bar], &p);
            dock::MoveWithin(bar, lists[bar], e.panel, p, DockedMeasure(e, bar, true));
        } else if (bar >= 0) {
            if (current >= 0) dock::Remove(current, lists[current], e.panel);
            POINT p = screen;
            ScreenToClient(Toolkit.bars[bar], &p);
            DockPanel(lists, e, bar, p);
            docked = 1;
        } else {
            SetParent(e.panel, palette);
            RECT c;
            GetClientRect(palette, &c);
            SetWindowPos(e.panel, nullptr, 0, 0, c.right, c.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
            pal::Layout(e, -1, c.right, c.bottom, true);
            ShowWindow(e.panel, SW_SHOWNA);
            SetWindowPos(palette, nullptr, screen.x, screen.y, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
            if (current >= 0) dock::Remove(current, lists[current], e.panel);
            docked = 0;
        }
        pal::ApplyBars(lists);
        PALETTEINFO now{};
        if (pal::FindEntry(palette, &now) == i) {
            now.docked = docked;
            pal::SetEntry(i, now);
        }
    });
}

int DockBarShow(HWND palette, BOOL show) noexcept
{
    if (!palette) {
        for (long i = 0, n = List ? HdlArrayCount(List) : 0; i < n; ++i) {
            PALETTEINFO e{};
            HdlArrayGet(List, i, &e);
            if (e.visible && !e.docked) ShowWindow(e.palette, show ? SW_SHOWNOACTIVATE : SW_HIDE);
        }
        return 0;
    }
    PALETTEINFO e{};
    long i = pal::FindEntry(palette, &e);
    if (i < 0) return 0;
    int buttons = ButtonCount(e.toolbar);
    if ((e.visible != 0) == (show != 0) || (show && buttons == 0)) return buttons;
    e.visible = show ? 1 : 0;
    pal::SetEntry(i, e);
    if (e.docked) {
        GXCore::Boundary([&] {
            dock::SlotList lists[4];
            pal::BuildBars(lists);
            if (show) {
                int bar = e.bar >= 0 && e.bar < 4 ? e.bar : 0;
                DockPanel(lists, e, bar, POINT{e.x, e.y});
            } else {
                int current = CurrentBar(e);
                if (current >= 0) dock::Remove(current, lists[current], e.panel);
                ShowWindow(e.panel, SW_HIDE);
                SetParent(e.panel, palette);
            }
            pal::ApplyBars(lists);
        });
    } else if (GetActiveWindow() == Toolkit.mainWindow) {
        if (show)
            SetWindowPos(palette, HWND_TOP, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        else
            ShowWindow(palette, SW_HIDE);
    }
    return 0;
}

void PaletteSetDefaultDocked(HWND palette) noexcept
{
    PALETTEINFO e{};
    long i = pal::FindEntry(palette, &e);
    if (i < 0 || e.visible) return;
    e.docked = 1;
    pal::SetEntry(i, e);
}

int PaletteLayoutRestore() noexcept
{
    if (!List || PaletteGet(0, nullptr) == GXERR_NOMEMORY) return 0;
    return GXCore::Boundary(0, [&] {
        dock::SlotList lists[4];
        pal::BuildBars(lists);
        long n = HdlArrayCount(List);
        for (int bar = 0; bar < 4; ++bar) {
            // In the order of their saved place across the bar.
            std::vector<std::pair<int, PALETTEINFO>> order;
            for (long i = 0; i < n; ++i) {
                PALETTEINFO e{};
                HdlArrayGet(List, i, &e);
                PALETTERECORD saved{};
                if (e.bar != bar || PaletteGet(WinGetId(e.palette), &saved) != 0) continue;
                if (!saved.visible || !saved.docked) continue;
                int key = dock::IsHorizontal(bar) ? saved.y : saved.x;
                auto at =
                    std::find_if(order.begin(), order.end(), [&](const auto& o) { return o.first >= key; });
                order.insert(at, {key, e});
            }
            for (const auto& o : order) DockPanel(lists, o.second, bar, POINT{o.second.x, o.second.y});
        }
        pal::ApplyBars(lists);
        for (long i = 0; i < n; ++i) {
            PALETTEINFO e{};
            HdlArrayGet(List, i, &e);
            PALETTERECORD saved{};
            if (PaletteGet(WinGetId(e.palette), &saved) != 0) continue;
            if (saved.visible && !saved.docked) DockBarShow(e.palette, TRUE);
            HdlArrayGet(List, i, &e);
            e.visible = saved.visible ? 1 : 0;
            e.docked = saved.docked ? 1 : 0;
            pal::SetEntry(i, e);
        }
        return 1;
    });
}
