// The record list window: its class, state block, lifecycle, focus and
// typed text, and the requests it sends to its frame.
#include <cctype>
#include <cstring>

#include "gxcore/errcodes.h"
#include "gxtk/base/procguard.h"
#include "gxtk/base/restext.h"
#include "gxtk/controls/split.h"
#include "gxtk/ids.h"
#include "gxtk/list/listreq.h"
#include "gxtk/list/listtree.h"
#include "gxtk/messages.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/windesk.h"
#include "list/list_internal.h"

using namespace GXCore::ErrCodes;

namespace {

constexpr UINT kTypedTimer = 350;

char TypedText[256];

HDLARRAY NewArray(unsigned short size) noexcept
{
    return HdlArrayNew(size, 0);
}

void FreeArray(HDLARRAY& a) noexcept
{
    if (a) HdlArrayFree(a);
    a = nullptr;
}

void FreeBlock(HWND list, HGLOBAL block) noexcept
{
    if (listwnd::Desc d(block); d) {
        HDLARRAY* arrays[] = {&d->entryNodes, &d->entryKeys, &d->selection,  &d->columns,   &d->header,
                              &d->rowPos[0],  &d->rowPos[1], &d->rowData[0], &d->rowData[1]};
        for (HDLARRAY* a : arrays) FreeArray(*a);
        ListTreeFree(d->tree);
        d->tree = nullptr;
    }
    GlobalFree(block);
    SetWindowLongPtrA(list, 0, 0);
}

void NotifyMain(HWND list, void* record) noexcept
{
    if (HWND main = ModGetMainWindow())
        SendMessageA(main, GXM_LISTNOTIFY, reinterpret_cast<WPARAM>(list), reinterpret_cast<LPARAM>(record));
}

bool OnCreate(HWND list, const CREATESTRUCTA* cs) noexcept
{
    HWND parent = GetParent(list);
    int cx = cs->cx - GetSystemMetrics(SM_CXVSCROLL);
    SetWindowPos(list, nullptr, 0, 0, cx < 0 ? 0 : cx, cs->cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(LISTDESC));
    if (!block) return false;
    SetWindowLongPtrA(list, 0, reinterpret_cast<LONG_PTR>(block));
    bool ok = false;
    HWND border = nullptr;
    if (listwnd::Desc d(block); d) {
        // The sunken frame around the list and its bars.
        RECT r;
        GetWindowRect(list, &r);
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
        InflateRect(&r, 2 * GetSystemMetrics(SM_CXBORDER), GetSystemMetrics(SM_CYBORDER) + 2);
        char frameClass[kResTextSize];
        ResGetString(CTRLKIND_EXTSTATIC, frameClass);
        d->frameWnd =
            CreateWindowExA(WS_EX_CLIENTEDGE, frameClass, "", WS_CHILD | WS_VISIBLE | WS_GROUP | 1, r.left,
                            r.top, r.right - r.left, r.bottom - r.top, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(0xFFFF)), cs->hInstance, nullptr);
        if (d->frameWnd)
            SetWindowPos(d->frameWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW);
        border = d->frameWnd;
        UINT id = static_cast<UINT>(GetDlgCtrlID(list));
        d->selection = NewArray(sizeof(LISTSELRANGE));
        d->columns = listwnd::ColumnsRead(nullptr, id, parent);
        d->header = listwnd::HeadRead(nullptr, id);
        d->entryKeys = NewArray(4);
        d->focusRow = -1;
        ok = d->selection && d->columns && d->entryKeys;
        if (ok && (cs->style & LS_TREE)) {
            d->entryNodes = NewArray(4);
            d->tree = ListTreeNew(list);
            ok = d->entryNodes && d->tree;
        }
        if (ok) listwnd::HeadAttach(list, d.get());
    }
    if (!ok) {
        if (border) DestroyWindow(border);
        FreeBlock(list, block);
    }
    return ok;
}

void RepaintFocusRow(HWND list) noexcept
{
    listwnd::Desc d(list);
    if (!d || d->rowHeight <= 0) return;
    int j = d->focusRow - d->topRow[1];
    if (d->focusRow < 0 || j < 0 || j >= d->loaded[1]) return;
    RECT pane = listwnd::RowPaneRect(list, d.get(), 1);
    RECT band{pane.left, pane.top + j * d->rowHeight, pane.right, pane.top + (j + 1) * d->rowHeight};
    InvalidateRect(list, &band, FALSE);
}

void OnFocus(HWND list, bool gained) noexcept
{
    KillTimer(list, kTypedTimer);
    LISTREQ req{static_cast<int16_t>(gained ? LREQ_FOCUS : LREQ_UNFOCUS)};
    NotifyMain(list, &req);
    if (!IsWindowVisible(list)) return;
    RepaintFocusRow(list);
    UpdateWindow(list);
    listwnd::Request(list, &req);
}

void OnChar(HWND list, WPARAM ch) noexcept
{
    unsigned char c = static_cast<unsigned char>(ch);
    if (ch > 0xFF || !(isgraph(c) || c == ' ' || c >= 0xA0)) return;
    SetTimer(list, kTypedTimer, 1000, nullptr);
    size_t n = strlen(TypedText);
    if (n < 255) {
        TypedText[n] = static_cast<char>(c);
        TypedText[n + 1] = 0;
    }
}

void OnTypedTimer(HWND list) noexcept
{
    KillTimer(list, kTypedTimer);
    if (TypedText[0])
        SendMessageA(GetParent(list), GXM_CTRLSHIFTTEXT, 0, reinterpret_cast<LPARAM>(TypedText));
    memset(TypedText, 0, sizeof TypedText);
}

// 0: default processing follows.
LRESULT Dispatch(HWND list, UINT msg, WPARAM wp, LPARAM lp) noexcept
{
    auto block = reinterpret_cast<HGLOBAL>(GetWindowLongPtrA(list, 0));
    if (!block && msg != WM_CREATE) return 0;
    switch (msg) {
    case WM_CREATE:
        // A failed creation leaves the dialog without the list.
        return OnCreate(list, reinterpret_cast<CREATESTRUCTA*>(lp)) ? 0 : -1;
    case WM_DESTROY:
        FreeBlock(list, block);
        return 1;
    case WM_SIZE:
        listwnd::OnSize(list, HIWORD(lp));
        return 1;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        OnFocus(list, msg == WM_SETFOCUS);
        return 1;
    case WM_PAINT:
        listwnd::OnPaint(list);
        return 1;
    case WM_ERASEBKGND:
        return 1;
    case WM_SHOWWINDOW: {
        listwnd::Desc d(list);
        if (d && d->frameWnd) ShowWindow(d->frameWnd, wp ? SW_SHOWNA : SW_HIDE);
        return 0;
    }
    case WM_SETFONT: {
        {
            listwnd::Desc d(list);
            d->font = reinterpret_cast<HFONT>(wp);
        }
        if (lp) {
            InvalidateRect(list, nullptr, TRUE);
            UpdateWindow(list);
        }
        return 0;
    }
    case WM_GETFONT: {
        listwnd::Desc d(list);
        return reinterpret_cast<LRESULT>(d->font);
    }
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS;
    case WM_KEYUP:
        listwnd::NotifyKeyUp(list, static_cast<int>(wp));
        return 1;
    case WM_KEYDOWN:
        listwnd::OnKeyDown(list, wp);
        return 1;
    case WM_SYSCOMMAND:
        return listwnd::OnSysCommand(list, wp);
    case WM_LBUTTONDOWN:
        listwnd::OnLButtonDown(list, lp);
        return 1;
    case WM_LBUTTONDBLCLK:
        listwnd::OnDblClk(list, lp);
        return 1;
    case WM_CHAR:
        OnChar(list, wp);
        return 1;
    case WM_TIMER:
        if (wp == kTypedTimer) OnTypedTimer(list);
        return 1;
    case WM_VSCROLL:
        listwnd::OnVScroll(list, wp, lp);
        return 1;
    case WM_HSCROLL:
        listwnd::OnHScroll(list, wp, lp);
        return 1;
    case WM_SETCURSOR: {
        POINT pt;
        GetCursorPos(&pt);
        ScreenToClient(list, &pt);
        listwnd::Desc d(list);
        if (d) listwnd::HeaderHitTest(list, d.get(), pt.x, pt.y);
        return 1;
    }
    case WM_MOUSEWHEEL:
        listwnd::OnMouseWheel(list, wp, lp);
        return 1;
    case SPLIT_MOVED:
        listwnd::OnSplitterMsg(list, wp, lp);
        return 1;
    default:
        return 0;
    }
}

} // namespace

namespace listwnd {

HWND Frame(HWND list) noexcept
{
    HWND frame = WinGetFrame(list);
    return frame ? frame : GetParent(list);
}

LRESULT Request(HWND list, void* request) noexcept
{
    return SendMessageA(GetParent(list), GXM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(list)),
                        reinterpret_cast<LPARAM>(request));
}

void NotifyState(HWND list) noexcept
{
    if (!list || GetFocus() != list) return;
    LISTREQ req{LREQ_STATE};
    NotifyMain(list, &req);
}

void NotifyKeyUp(HWND list, int key) noexcept
{
    LISTREQ_ROW req{LREQ_KEYUP, key};
    NotifyMain(list, &req);
    Request(list, &req);
}

} // namespace listwnd

char* ListTypedText() noexcept
{
    return TypedText;
}

LRESULT CALLBACK ListWndProc(HWND list, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("ListWndProc", LRESULT(0), [&] {
        LRESULT result = Dispatch(list, msg, wp, lp);
        return result ? result : DefWindowProcA(list, msg, wp, lp);
    });
}

short ListRegisterClasses() noexcept
{
    char name[kResTextSize];
    ResGetString(CTRLKIND_LIST, name);
    HINSTANCE instance = GxGetInstance();
    WNDCLASSA wc{};
    if (GetClassInfoA(instance, name, &wc)) return SplitRegisterClass();
    wc = WNDCLASSA{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ListWndProc;
    wc.cbWndExtra = sizeof(HGLOBAL);
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = name;
    if (!RegisterClassA(&wc)) return GXERR_NOMEMORY;
    return SplitRegisterClass();
}
