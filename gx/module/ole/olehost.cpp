// The "ClsOle" window: a template control whose text names an ActiveX
// control by its ProgID, and the host's start and stop.
//
// Kept true:
//  1. Window long 0 holds a movable block (CLSOLEBLOCK) while the window
//     exists; its host is null until the control was created.
//  2. The window owns one reference on its host, given back at WM_DESTROY
//     after the control was closed.
//  3. The frame object exists from OleHostInit to OleHostDone; the class
//     stays registered until the process ends.
#include "gxmod/olehost.h"

#include <string>

#include "gxcore/boundary.h"
#include "gxtk/base/procguard.h"
#include "gxtk/base/restext.h"
#include "gxtk/ids.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/appfilter.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winlock.h"
#include "ole/olehost_internal.h"

using namespace GXCore::ErrCodes;
using RAZOdiz::CACTIVEX;

namespace {

// The memory form of a "ClsOle" window's block.
struct CLSOLEBLOCK {
    LONG reserved;
    CACTIVEX* host;
};

// The window text is read into this many bytes: at most 254 characters.
constexpr int kProgIdBuffer = 255;

RAZOdiz::COBJOLEAPP* Frame = nullptr;

HGLOBAL BlockOf(HWND w)
{
    return reinterpret_cast<HGLOBAL>(GetWindowLongPtrA(w, 0));
}

LRESULT OnCreate(HWND w)
{
    ReleaseCapture();
    HGLOBAL block = nullptr;
    CACTIVEX* host = nullptr;
    GXCore::FAILINFO fail;
    short code = GXCore::Boundary(fail, [&] {
        block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(CLSOLEBLOCK));
        FailNull(block);
        SetWindowLongPtrA(w, 0, reinterpret_cast<LONG_PTR>(block));
        char text[kProgIdBuffer] = "";
        GetWindowTextA(w, text, sizeof text);
        wchar_t wide[kProgIdBuffer] = L"";
        MultiByteToWideChar(CP_ACP, 0, text, -1, wide, kProgIdBuffer);
        CLSID clsid{};
        if (FAILED(CLSIDFromProgID(wide, &clsid))) Fail(1, 1);
        host = new CACTIVEX(w);
        {
            WinLock<CLSOLEBLOCK> b(block);
            FailNull(b.get());
            b->host = host;
        }
        FailOSErr(host->Create(clsid));
    });
    if (!code) return 0;
    if (host) host->Release();
    if (block) GlobalFree(block);
    SetWindowLongPtrA(w, 0, 0);
    return -1;
}

void OnDestroy(HWND w)
{
    HGLOBAL block = BlockOf(w);
    if (!block) return;
    CACTIVEX* host = nullptr;
    if (WinLock<CLSOLEBLOCK> b(block); b) host = b->host;
    if (host) {
        host->Close();
        host->Release();
    }
    GlobalFree(block);
    SetWindowLongPtrA(w, 0, 0);
}

LRESULT Dispatch(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE:
        return OnCreate(w);
    case WM_DESTROY:
        OnDestroy(w);
        return 0;
    case WM_SIZE:
        if (CACTIVEX* host = RAZOdiz::ClsOleGetHost(w)) host->Resize();
        return 0;
    case WM_SETFOCUS:
        if (CACTIVEX* host = RAZOdiz::ClsOleGetHost(w)) {
            host->UIActivate();
            HWND inside = host->IsUIActive() ? host->GetInPlaceWindow() : nullptr;
            if (inside) SetFocus(inside);
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        if (CACTIVEX* host = RAZOdiz::ClsOleGetHost(w)) host->Draw(dc);
        EndPaint(w, &ps);
        return 0;
    }
    case WM_GETDLGCODE:
        return DLGC_WANTTAB;
    case WM_KEYDOWN:
        if (wp == VK_TAB)
            SendMessageA(WinGetFrame(w), WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0 ? 0xFF : 0, 0);
        else if (wp == VK_ESCAPE)
            PostMessageA(WinGetFrame(w), WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), reinterpret_cast<LPARAM>(w));
        return 0;
    default:
        return DefWindowProcA(w, msg, wp, lp);
    }
}

LRESULT CALLBACK ClsOleWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    // A failing creation must not make the window.
    LRESULT failed = msg == WM_CREATE ? -1 : 0;
    return GxProcGuard("ClsOleWndProc", failed, [&] { return Dispatch(w, msg, wp, lp); });
}

} // namespace

namespace RAZOdiz {

COBJOLEAPP* OleHostFrame() noexcept
{
    return Frame;
}

CACTIVEX* ClsOleGetHost(HWND window) noexcept
{
    HGLOBAL block = BlockOf(window);
    if (!block) return nullptr;
    WinLock<CLSOLEBLOCK> b(block);
    return b ? b->host : nullptr;
}

} // namespace RAZOdiz

short OleHostInit(HACCEL table) noexcept
{
    GXCore::FAILINFO fail;
    short code = GXCore::Boundary(fail, [&] {
        char name[kResTextSize] = "";
        ResGetString(CTRLKIND_CLSOLE, name);
        HINSTANCE instance = GxGetInstance();
        WNDCLASSA existing{};
        if (GetClassInfoA(instance, name, &existing)) {
            // Started already; after OleHostDone it starts again.
            if (Frame) return;
        } else {
            WNDCLASSA wc{};
            wc.lpfnWndProc = ClsOleWndProc;
            wc.cbWndExtra = sizeof(LONG_PTR);
            wc.hInstance = instance;
            wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
            wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
            wc.lpszClassName = name;
            if (!RegisterClassA(&wc)) Fail(1, 1);
        }
        Frame = new RAZOdiz::COBJOLEAPP;
        AppSetHostTranslator(OleHostTranslateAccel);
        if (table) AccelInstall(table);
    });
    return code ? GXERR_NOMEMORY : 0;
}

void OleHostDone() noexcept
{
    AppSetHostTranslator(nullptr);
    if (Frame) Frame->Release();
    Frame = nullptr;
}

BOOL OleHostTranslateAccel(MSG* msg) noexcept
{
    return Frame && Frame->TranslateAccelerator(msg, 0) == S_OK;
}
