// Driving windows of the test process by control id.
#include "gxtest/gui.h"

#include <cstring>

#include "gxtk/messages.h"
#include "gxtk/records.h"
#include "gxtk/window/dlgctrl.h"

namespace gxtest {

void Pump(int ms)
{
    DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // Keep it for the loop that owns it.
                PostQuitMessage(static_cast<int>(msg.wParam));
                return;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (static_cast<int>(GetTickCount() - start) >= ms) return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

bool WaitFor(const std::function<bool()>& cond, int timeoutMs)
{
    DWORD start = GetTickCount();
    for (;;) {
        Pump();
        if (cond()) return true;
        if (static_cast<int>(GetTickCount() - start) >= timeoutMs) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

HWND Item(HWND win, int id)
{
    return DlgGetItem(win, static_cast<int16_t>(id));
}

std::string Text(HWND win, int id)
{
    HWND h = Item(win, id);
    if (!h) return {};
    int n = GetWindowTextLengthA(h);
    std::string s(static_cast<size_t>(n) + 1, '\0');
    n = GetWindowTextA(h, &s[0], n + 1);
    s.resize(static_cast<size_t>(n));
    return s;
}

void SetText(HWND win, int id, const char* text)
{
    SetWindowTextA(Item(win, id), text);
    Pump();
}

void Click(HWND win, int id)
{
    SendMessageA(Item(win, id), BM_CLICK, 0, 0);
    Pump();
}

LRESULT Command(HWND win, int id, WORD code)
{
    LRESULT r = SendMessageA(win, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(Item(win, id)));
    Pump();
    return r;
}

LRESULT GxCommand(HWND win, int id, short code, LONG_PTR value)
{
    CMDRECORD rec{code, value};
    LRESULT r = SendMessageA(win, GXM_COMMAND, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&rec));
    Pump();
    return r;
}

namespace {
void SendKeys(const INPUT* in, UINT n)
{
    SendInput(n, const_cast<INPUT*>(in), sizeof(INPUT));
    Pump(30);
}

void Focus(HWND win, int id)
{
    HWND top = GetAncestor(win, GA_ROOT);
    SetForegroundWindow(top);
    SetActiveWindow(top);
    if (HWND h = Item(win, id)) SetFocus(h);
    Pump(20);
}
} // namespace

INPUT KeyInput(WORD vk, bool up)
{
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, 0));
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return in;
}

void Key(WORD vk, bool ctrl, bool shift, bool alt)
{
    INPUT in[8];
    UINT n = 0;
    if (ctrl) in[n++] = KeyInput(VK_CONTROL, false);
    if (shift) in[n++] = KeyInput(VK_SHIFT, false);
    if (alt) in[n++] = KeyInput(VK_MENU, false);
    in[n++] = KeyInput(vk, false);
    in[n++] = KeyInput(vk, true);
    if (alt) in[n++] = KeyInput(VK_MENU, true);
    if (shift) in[n++] = KeyInput(VK_SHIFT, true);
    if (ctrl) in[n++] = KeyInput(VK_CONTROL, true);
    SendKeys(in, n);
}

void Type(HWND win, int id, const char* text)
{
    Focus(win, id);
    for (const char* p = text; *p; ++p) {
        SHORT k = VkKeyScanA(*p);
        if (k == -1) {
            // No key for it on this layout: type it as a character.
            INPUT in[2]{};
            for (int i = 0; i < 2; ++i) {
                in[i].type = INPUT_KEYBOARD;
                in[i].ki.wScan = static_cast<unsigned char>(*p);
                in[i].ki.dwFlags = KEYEVENTF_UNICODE | (i ? KEYEVENTF_KEYUP : 0);
            }
            SendKeys(in, 2);
            continue;
        }
        Key(LOBYTE(k), (HIBYTE(k) & 2) != 0, (HIBYTE(k) & 1) != 0, (HIBYTE(k) & 4) != 0);
    }
    Pump(20);
}

void MouseClick(HWND win, int id)
{
    HWND h = Item(win, id);
    RECT r;
    GetClientRect(h, &r);
    MouseClickAt(h, r.right / 2, r.bottom / 2);
}

void MouseClickAt(HWND win, int x0, int y0)
{
    HWND top = GetAncestor(win, GA_ROOT);
    SetForegroundWindow(top);
    Pump(20);
    POINT pt{x0, y0};
    ClientToScreen(win, &pt);
    int x = pt.x, y = pt.y;
    int cx = GetSystemMetrics(SM_CXSCREEN) - 1, cy = GetSystemMetrics(SM_CYSCREEN) - 1;
    INPUT in[3]{};
    in[0].type = INPUT_MOUSE;
    in[0].mi.dx = MulDiv(x, 65535, cx);
    in[0].mi.dy = MulDiv(y, 65535, cy);
    in[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    in[1].type = INPUT_MOUSE;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[2].type = INPUT_MOUSE;
    in[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(3, in, sizeof(INPUT));
    Pump(50);
}

} // namespace gxtest
