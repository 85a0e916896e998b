// The message filter of the loops. Screens are desk children, not system
// dialogs: navigation, accelerators, activation by click and field
// validation come from here.
#include "gxtk/window/appfilter.h"

#include <cstring>

#include "base/toolkitstate.h"
#include "gxtk/controls/btnbmp.h"
#include "gxtk/controls/editfmt.h"
#include "gxtk/records.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winstate.h"

namespace {

constexpr int kKeySequenceMax = 255;
char KeySequenceBuffer[kKeySequenceMax + 1] = "";
APPHOSTTRANSLATE HostTranslate = nullptr;
// A bitmap button that does not take the focus; a drop button attached to
// the edit before it.
constexpr LONG kButtonBmpNoFocus = 0x10, kPrePopAttached = 0x1;
constexpr int kShiftKeyButtons = 13;

bool Down(int vk)
{
    return GetKeyState(vk) < 0;
}

bool IsClick(UINT m)
{
    switch (m) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
        return true;
    default:
        return false;
    }
}

HWND ClickedScreen(HWND w, HWND frame)
{
    HWND desk = ModGetDeskWindow();
    while (w && !WinIsPopup(w)) {
        HWND parent = GetParent(w);
        if (!parent || parent == desk || parent == frame) break;
        w = parent;
    }
    return w;
}

BOOL OnClick(HWND frame, MSG* msg)
{
    HWND active = WinGetActive();
    if (!active) return FALSE;
    HWND screen = ClickedScreen(msg->hwnd, frame);
    const bool leftDown = GetAsyncKeyState(VK_LBUTTON) < 0;
    if (GetActiveWindow() == frame && screen != active && !WinCompareClass(screen, CTRLKIND_GXDIALOG) &&
        GetParent(screen) == ModGetDeskWindow()) {
        if (WinQueryCloseActive()) {
            WinActivate(screen);
            if (leftDown && WinGetActive() == screen) return IsDialogMessageA(screen, msg);
        }
        return TRUE;
    }
    HWND clicked = msg->hwnd;
    if (screen == active && clicked != GetFocus() && clicked != active) {
        LONG style = GetWindowLongA(clicked, GWL_STYLE);
        bool passes = (!WinCompareClass(clicked, CTRLKIND_PREPOP) && (style & kPrePopAttached) &&
                       GetWindow(clicked, GW_HWNDPREV) == GetFocus()) ||
                      (!WinCompareClass(clicked, CTRLKIND_BUTTONBMP) && (style & kButtonBmpNoFocus)) ||
                      DlgValidateField(0);
        if (!passes) return TRUE; // the focus stays in the field
        BOOL answer = IsDialogMessageA(active, msg);
        if (GetAsyncKeyState(VK_LBUTTON) >= 0)
            SendMessageA(clicked, msg->message == WM_NCLBUTTONDOWN ? WM_NCLBUTTONUP : WM_LBUTTONUP,
                         msg->wParam, msg->lParam);
        return answer;
    }
    return FALSE;
}

BOOL OnKeyDown(HWND frame, MSG* msg)
{
    if (msg->message == WM_KEYDOWN && Down(VK_CONTROL) && Down(VK_SHIFT)) {
        if (msg->wParam == VK_CONTROL || msg->wParam == VK_SHIFT) {
            KeySequenceBuffer[0] = '\0';
        } else {
            size_t n = strlen(KeySequenceBuffer);
            char c = static_cast<char>(MapVirtualKeyA(static_cast<UINT>(msg->wParam), MAPVK_VK_TO_CHAR));
            if (c && n < kKeySequenceMax) {
                KeySequenceBuffer[n] = c;
                KeySequenceBuffer[n + 1] = '\0';
            }
        }
        return TRUE;
    }
    if (HostTranslate && HostTranslate(msg)) return TRUE;
    if (Toolkit.appAccel && IsWindowEnabled(frame) && TranslateAcceleratorA(frame, Toolkit.appAccel, msg))
        return TRUE;
    HWND active = WinGetActive();
    if (active && !WinIsPopup(active) && Toolkit.toolkitAccel &&
        TranslateAcceleratorA(active, Toolkit.toolkitAccel, msg))
        return TRUE;
    if (msg->message == WM_KEYDOWN && active) {
        if (msg->wParam == VK_TAB && !DlgValidateField(1)) return TRUE;
        if (msg->wParam >= VK_F1 && msg->wParam <= VK_F12 && Down(VK_SHIFT))
            return AppShiftFunctionKey(active, msg);
        return IsDialogMessageA(active, msg);
    }
    return FALSE;
}

BOOL OnKeyUp(MSG* msg)
{
    bool ends =
        (msg->wParam == VK_CONTROL && Down(VK_SHIFT)) || (msg->wParam == VK_SHIFT && Down(VK_CONTROL));
    if (!ends) return FALSE;
    HWND active = WinGetActive();
    if (KeySequenceBuffer[0] && active)
        SendMessageA(active, GXM_CTRLSHIFTTEXT, 0, reinterpret_cast<LPARAM>(KeySequenceBuffer));
    return TRUE;
}

BOOL OnSysChar(HWND frame, MSG* msg)
{
    HWND active = WinGetActive();
    if (active && WinIsPopup(active)) {
        if (DlgValidateField(0)) IsDialogMessageA(active, msg);
        return FALSE;
    }
    char c = static_cast<char>(msg->wParam);
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (letter || c == ' ' || c == '?')
        PostMessageA(frame, WM_SYSCOMMAND, SC_KEYMENU, static_cast<unsigned char>(c));
    else if (c == '-' && active)
        PostMessageA(active, WM_SYSCOMMAND, SC_KEYMENU, ' ');
    return FALSE;
}

BOOL OnWheel(MSG* msg)
{
    POINT pt{static_cast<LONG>(static_cast<WORD>(LOWORD(msg->lParam))),
             static_cast<LONG>(static_cast<WORD>(HIWORD(msg->lParam)))};
    HWND w = WindowFromPoint(pt);
    if (!w) return FALSE;
    return SendMessageA(w, msg->message, msg->wParam, msg->lParam) != 0;
}

} // namespace

void AppSetHostTranslator(APPHOSTTRANSLATE translate) noexcept
{
    HostTranslate = translate;
}

BOOL AppPreTranslateMessage(HWND frame, MSG* msg) noexcept
{
    if (!msg) return FALSE;
    if (IsClick(msg->message)) return OnClick(frame, msg);
    switch (msg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        return OnKeyDown(frame, msg);
    case WM_KEYUP:
        return OnKeyUp(msg);
    case WM_SYSCHAR:
        return OnSysChar(frame, msg);
    case WM_MOUSEWHEEL:
        return OnWheel(msg);
    default:
        return FALSE;
    }
}

BOOL AppShiftFunctionKey(HWND window, const MSG* msg) noexcept
{
    if (msg->message != WM_KEYDOWN || msg->wParam < VK_F1 || msg->wParam > VK_F12 || !Down(VK_SHIFT))
        return 0;
    int wanted = static_cast<int>(msg->wParam - VK_F1), count = 0;
    for (HWND c = GetWindow(window, GW_CHILD); c && count < kShiftKeyButtons; c = GetWindow(c, GW_HWNDNEXT)) {
        if (!IsWindowVisible(c) || WinCompareClass(c, CTRLKIND_BUTTONBMP) != 0) continue;
        if (count++ != wanted) continue;
        // The button's own press: shown pressed a moment, then its click
        // record to the screen; a disabled button does nothing.
        BtnClick(c);
        break;
    }
    return 1;
}

const char* AppKeySequence() noexcept
{
    return KeySequenceBuffer;
}
