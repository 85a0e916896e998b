// "SubToolBar" (see toolbar.h). The tool-bar button record and the tool
// record take their 64-bit sizes.
#include "gxtk/controls/toolbar.h"

#include <cstring>
#include <vector>

#include "gxcore/boundary.h"
#include "gxcore/errcodes.h"
#include "gxtk/base/hdlarray.h"
#include "gxtk/base/procguard.h"
#include "gxtk/base/ressearch.h"
#include "gxtk/base/restext.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/controls/controls.h"
#include "gxtk/text/textcheck.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/winstate.h"

using namespace GXCore::ErrCodes;

namespace {

constexpr char kResType[] = "TOOLBARDESCR";

WNDPROC SystemProc = nullptr;
// The tooltip texts handed to the tooltip window (one at a time).
char TipText[300];
WCHAR TipTextW[127];

struct BARSTATE {
    HBITMAP strip;
    HWND tooltip;
    HDLARRAY entries;
    int32_t imageSet;
};

HGLOBAL BlockOf(HWND bar)
{
    return reinterpret_cast<HGLOBAL>(GetWindowLongPtrA(bar, GWLP_USERDATA));
}

bool Read(HWND bar, BARSTATE* s)
{
    HGLOBAL h = BlockOf(bar);
    void* p = h ? GlobalLock(h) : nullptr;
    if (!p) return false;
    memcpy(s, p, sizeof *s);
    GlobalUnlock(h);
    return true;
}

bool Write(HWND bar, const BARSTATE& s)
{
    HGLOBAL h = BlockOf(bar);
    void* p = h ? GlobalLock(h) : nullptr;
    if (!p) return false;
    memcpy(p, &s, sizeof s);
    GlobalUnlock(h);
    return true;
}

short ImageOf(const BARSTATE& s, uint16_t command)
{
    short index = 0;
    if (s.imageSet)
        CmdGetLargeImage(command, &index);
    else
        CmdGetSmallImage(command, &index);
    return index < 0 ? 0 : index;
}

TBBUTTON ButtonOf(const BARSTATE& s, const TOOLBARDESCRENTRY& e)
{
    TBBUTTON b{};
    b.fsStyle = static_cast<BYTE>(e.style & 0xFF);
    if (b.fsStyle & TBSTYLE_SEP) return b;
    b.iBitmap = ImageOf(s, e.command);
    b.idCommand = e.command;
    // The command table decides once it knows the command.
    b.fsState = (!CmdIsKnown(e.command) || CmdIsEnabled(e.command)) ? TBSTATE_ENABLED : 0;
    return b;
}

void AddTool(HWND bar, HWND tip, const TBBUTTON& b)
{
    if (!tip || (b.fsStyle & TBSTYLE_SEP)) return;
    TTTOOLINFOA info{};
    info.cbSize = sizeof info;
    info.uFlags = TTF_SUBCLASS;
    info.hwnd = bar;
    info.uId = static_cast<UINT_PTR>(b.idCommand);
    info.lpszText = LPSTR_TEXTCALLBACKA;
    SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}

bool AddButtons(HWND bar, const BARSTATE& s, const std::vector<TBBUTTON>& buttons)
{
    for (const TBBUTTON& b : buttons) AddTool(bar, s.tooltip, b);
    if (buttons.empty()) return true;
    bool ok = CallWindowProcA(SystemProc, bar, TB_ADDBUTTONSA, buttons.size(),
                              reinterpret_cast<LPARAM>(buttons.data())) != 0;
    SendMessageA(bar, WM_SIZE, 0, 0);
    return ok;
}

bool LoadEntries(HWND bar, BARSTATE* s)
{
    DWORD size = 0;
    HGLOBAL res = ResLoadSearchedEx(kResType, static_cast<UINT>(GetDlgCtrlID(bar)), &size);
    const auto* p = res ? static_cast<const BYTE*>(LockResource(res)) : nullptr;
    if (!p || size < 2) return false;
    int16_t selector;
    memcpy(&selector, p, 2);
    s->imageSet = selector != 0;
    s->entries = HdlArrayNew(sizeof(TOOLBARDESCRENTRY), 0);
    if (!s->entries) return false;
    for (DWORD at = 2; at + sizeof(TOOLBARDESCRENTRY) <= size; at += sizeof(TOOLBARDESCRENTRY)) {
        TOOLBARDESCRENTRY e;
        memcpy(&e, p + at, sizeof e);
        if (HdlArrayAppend(&s->entries, &e) != 0) return false;
    }
    return true;
}

bool LoadStrip(HWND bar, BARSTATE* s)
{
    short id = -1;
    if ((s->imageSet ? CmdGetLargeBitmapId(&id) : CmdGetSmallBitmapId(&id)) != 0 || id <= 0) return false;
    s->strip =
        static_cast<HBITMAP>(ResLoadImage(nullptr, static_cast<UINT>(id), IMAGE_BITMAP, 0, 0,
                                          LR_CREATEDIBSECTION | LR_LOADMAP3DCOLORS | LR_LOADTRANSPARENT));
    BITMAP bm{};
    if (!s->strip || !GetObjectA(s->strip, sizeof bm, &bm) || bm.bmHeight <= 0) return false;
    int h = bm.bmHeight;
    CallWindowProcA(SystemProc, bar, TB_SETBITMAPSIZE, 0, MAKELPARAM(h, h));
    CallWindowProcA(SystemProc, bar, TB_SETBUTTONSIZE, 0, MAKELPARAM(h, h));
    CallWindowProcA(SystemProc, bar, TB_SETMAXTEXTROWS, 0, 0);
    TBADDBITMAP add{nullptr, reinterpret_cast<UINT_PTR>(s->strip)};
    return CallWindowProcA(SystemProc, bar, TB_ADDBITMAP, static_cast<WPARAM>(bm.bmWidth / h),
                           reinterpret_cast<LPARAM>(&add)) >= 0;
}

void Release(BARSTATE& s)
{
    if (s.tooltip && IsWindow(s.tooltip)) DestroyWindow(s.tooltip);
    if (s.entries) HdlArrayFree(s.entries);
    if (s.strip) DeleteObject(s.strip);
    s = BARSTATE{};
}

LRESULT OnCreate(HWND bar, WPARAM wp, LPARAM lp)
{
    LRESULT r = CallWindowProcA(SystemProc, bar, WM_CREATE, wp, lp);
    if (r == -1) return r;
    BARSTATE s{};
    s.tooltip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, bar, nullptr, GxGetInstance(), nullptr);
    CallWindowProcA(SystemProc, bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    HGLOBAL h = nullptr;
    if (!s.tooltip || !LoadEntries(bar, &s) || !LoadStrip(bar, &s) ||
        !(h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(BARSTATE)))) {
        Release(s);
        return -1; // the bar is not created
    }
    SetWindowLongPtrA(bar, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(h));
    Write(bar, s);
    return r;
}

void OnDestroy(HWND bar)
{
    BARSTATE s{};
    if (Read(bar, &s)) Release(s);
    if (HGLOBAL h = BlockOf(bar)) GlobalFree(h);
    SetWindowLongPtrA(bar, GWLP_USERDATA, 0);
}

void OnTooltip(HWND bar, LPARAM lp)
{
    auto* hdr = reinterpret_cast<NMHDR*>(lp);
    BARSTATE s{};
    if (!Read(bar, &s) || hdr->hwndFrom != s.tooltip) return;
    auto command = static_cast<WORD>(hdr->idFrom);
    switch (static_cast<int>(hdr->code)) {
    case static_cast<int>(TTN_GETDISPINFOA): {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(lp);
        TipText[0] = 0;
        if (GetShowTooltips()) CmdGetTooltip(command, TipText);
        info->lpszText = TipText;
        break;
    }
    case static_cast<int>(TTN_GETDISPINFOW): {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lp);
        TipText[0] = 0;
        TipTextW[0] = 0;
        if (GetShowTooltips() && CmdGetTooltip(command, TipText) == 0)
            TextToWide(CP_ACP, TipText, TipTextW, sizeof TipTextW / sizeof TipTextW[0]);
        info->lpszText = TipTextW;
        break;
    }
    case static_cast<int>(TTN_SHOW): {
        char text[kCmdTextSize + 1] = {};
        if (CmdGetLongText(command, text) == 0 && text[0])
            if (HWND status = ModGetStatusBar()) {
                SendMessageA(status, SB_SIMPLE, 1, 0);
                StatusSetText(text);
            }
        break;
    }
    case static_cast<int>(TTN_POP):
        if (HWND status = ModGetStatusBar()) {
            SendMessageA(status, SB_SIMPLE, 0, 0);
            UpdateWindow(status);
        }
        break;
    default:
        break;
    }
}

void FollowButtons(HWND bar)
{
    BARSTATE s{};
    if (!Read(bar, &s) || !s.tooltip) return;
    int n = static_cast<int>(CallWindowProcA(SystemProc, bar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        TBBUTTON b{};
        CallWindowProcA(SystemProc, bar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b));
        if (b.fsStyle & TBSTYLE_SEP) continue;
        TTTOOLINFOA info{};
        info.cbSize = sizeof info;
        info.hwnd = bar;
        info.uId = static_cast<UINT_PTR>(b.idCommand);
        CallWindowProcA(SystemProc, bar, TB_GETITEMRECT, static_cast<WPARAM>(i),
                        reinterpret_cast<LPARAM>(&info.rect));
        SendMessageA(s.tooltip, TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&info));
    }
}

bool OnButton(HWND bar, POINT p)
{
    int n = static_cast<int>(CallWindowProcA(SystemProc, bar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        TBBUTTON b{};
        CallWindowProcA(SystemProc, bar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b));
        if (b.fsStyle & TBSTYLE_SEP) continue;
        RECT r{};
        CallWindowProcA(SystemProc, bar, TB_GETITEMRECT, static_cast<WPARAM>(i),
                        reinterpret_cast<LPARAM>(&r));
        if (PtInRect(&r, p)) return true;
    }
    return false;
}

static LRESULT SubToolBarProcWork(HWND bar, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE:
        return OnCreate(bar, wp, lp);
    case WM_DESTROY:
        OnDestroy(bar);
        break;
    case WM_SIZE: {
        LRESULT r = CallWindowProcA(SystemProc, bar, msg, wp, lp);
        FollowButtons(bar);
        return r;
    }
    case WM_NOTIFY:
        OnTooltip(bar, lp);
        break;
    case WM_NCHITTEST: {
        LRESULT r = CallWindowProcA(SystemProc, bar, msg, wp, lp);
        if (r != HTCLIENT) return r;
        POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
        ScreenToClient(bar, &p);
        return OnButton(bar, p) ? HTCLIENT : HTTRANSPARENT;
    }
    default:
        break;
    }
    return CallWindowProcA(SystemProc, bar, msg, wp, lp);
}

LRESULT CALLBACK SubToolBarProc(HWND bar, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("SubToolBarProc", LRESULT(0), [&] { return SubToolBarProcWork(bar, msg, wp, lp); });
}

void DeleteAll(HWND bar, HWND tip)
{
    int n = static_cast<int>(CallWindowProcA(SystemProc, bar, TB_BUTTONCOUNT, 0, 0));
    for (int i = n - 1; i >= 0; --i) {
        TBBUTTON b{};
        CallWindowProcA(SystemProc, bar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b));
        if (tip && !(b.fsStyle & TBSTYLE_SEP)) {
            TTTOOLINFOA info{};
            info.cbSize = sizeof info;
            info.hwnd = bar;
            info.uId = static_cast<UINT_PTR>(b.idCommand);
            SendMessageA(tip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
        }
        CallWindowProcA(SystemProc, bar, TB_DELETEBUTTON, static_cast<WPARAM>(i), 0);
    }
}

} // namespace

short ToolbarRegisterClass() noexcept
{
    char sub[64], sys[64];
    if (!WinKindClassName(CTRLKIND_SUBTOOLBAR, sub, sizeof sub) ||
        !WinKindClassName(CTRLKIND_SYSTOOLBAR, sys, sizeof sys))
        return GXERR_NOMEMORY;
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);
    WNDCLASSA wc{};
    if (!GetClassInfoA(nullptr, sys, &wc)) return GXERR_NOMEMORY;
    SystemProc = wc.lpfnWndProc;
    wc.lpfnWndProc = SubToolBarProc;
    wc.hInstance = GxGetInstance();
    wc.lpszClassName = sub;
    return GxRegisterClass(wc);
}

void ToolbarUnregisterClass() noexcept
{
    char sub[64];
    if (WinKindClassName(CTRLKIND_SUBTOOLBAR, sub, sizeof sub)) UnregisterClassA(sub, GxGetInstance());
}

int ToolbarLoadButtons(HWND bar) noexcept
{
    BARSTATE s{};
    if (!Read(bar, &s)) return 0;
    DeleteAll(bar, s.tooltip);
    return GXCore::Boundary(0, [&] {
        std::vector<TBBUTTON> buttons;
        long n = HdlArrayCount(s.entries);
        for (long i = 0; i < n; ++i) {
            TOOLBARDESCRENTRY e{};
            HdlArrayGet(s.entries, i, &e);
            if (e.shown) buttons.push_back(ButtonOf(s, e));
        }
        return AddButtons(bar, s, buttons) ? 1 : 0;
    });
}

int ToolbarAddButtons(HWND bar, int count, const uint16_t* commands) noexcept
{
    BARSTATE s{};
    if (!Read(bar, &s)) return 0;
    if (count <= 0) return 1;
    return GXCore::Boundary(0, [&] {
        std::vector<TBBUTTON> buttons;
        long n = HdlArrayCount(s.entries);
        for (int k = 0; k < count; ++k) {
            TOOLBARDESCRENTRY found{0, TBSTYLE_SEP, 0};
            for (long i = 0; i < n; ++i) {
                TOOLBARDESCRENTRY e{};
                HdlArrayGet(s.entries, i, &e);
                if (e.command == commands[k]) {
                    found = e;
                    break;
                }
            }
            buttons.push_back(ButtonOf(s, found));
        }
        return AddButtons(bar, s, buttons) ? 1 : 0;
    });
}

int ToolbarFindButton(HWND bar, uint16_t command) noexcept
{
    return static_cast<int>(SendMessageA(bar, TB_COMMANDTOINDEX, command, 0));
}

int ToolbarGetEntry(HWND bar, int index, TBBUTTON* button, char* name) noexcept
{
    BARSTATE s{};
    TOOLBARDESCRENTRY e{};
    if (button) {
        *button = TBBUTTON{};
        button->fsStyle = TBSTYLE_SEP;
    }
    if (name) name[0] = 0;
    if (!Read(bar, &s) || index < 0 || HdlArrayGet(s.entries, index, &e) != 0) return 0;
    if (button) *button = ButtonOf(s, e);
    if (name && !(e.style & TBSTYLE_SEP)) CmdGetShortText(e.command, name);
    return 1;
}

HWND ToolbarGetTooltips(HWND bar) noexcept
{
    BARSTATE s{};
    return Read(bar, &s) ? s.tooltip : nullptr;
}

void ToolbarRemoveEntry(HWND bar, uint16_t command) noexcept
{
    BARSTATE s{};
    if (!Read(bar, &s)) return;
    for (long i = HdlArrayCount(s.entries) - 1; i >= 0; --i) {
        TOOLBARDESCRENTRY e{};
        HdlArrayGet(s.entries, i, &e);
        if (e.command == command) HdlArrayDelete(&s.entries, i);
    }
    Write(bar, s);
}
