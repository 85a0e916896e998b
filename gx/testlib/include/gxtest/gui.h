// Driving windows of the test process by control id.
//
// Every helper works on windows of the calling (test) thread and pumps its
// queue, so that what a click or a key causes has happened when it returns.
// The Send… helpers use messages; Type, Key and MouseClick go through
// SendInput, the path a user's input takes (focus, accelerators, filters).
#pragma once

#include <functional>
#include <string>

#include <windows.h>

namespace gxtest {

// Runs the thread's queue for at least ms milliseconds (0: what is waiting).
void Pump(int ms = 0);
// Pumps until cond holds; false after timeoutMs.
bool WaitFor(const std::function<bool()>& cond, int timeoutMs = 5000);

// The control with that id: a child, else the first descendant holding it.
HWND Item(HWND win, int id);
std::string Text(HWND win, int id);
void SetText(HWND win, int id, const char* text);

// A button click the way the button itself reports it (BM_CLICK).
void Click(HWND win, int id);
// WM_COMMAND for id with a notification code, as a control sends it.
LRESULT Command(HWND win, int id, WORD code = BN_CLICKED);
// The toolkit's control command (GXM_COMMAND): a record {code, value}.
LRESULT GxCommand(HWND win, int id, short code, LONG_PTR value = 0);

// Real input: focus the control, then type characters or press keys.
void Type(HWND win, int id, const char* text);
void Key(WORD vk, bool ctrl = false, bool shift = false, bool alt = false);
// One key press or release, for sequences sent with SendInput.
INPUT KeyInput(WORD vk, bool up);
void MouseClick(HWND win, int id);
// A real click at a point of the window's client area.
void MouseClickAt(HWND win, int x, int y);

} // namespace gxtest
