// The message box of every message, and the pending message.
//
// The pending message (one per program) lets a routine deep in a
// processing prepare a detailed text for a failure that a boundary will
// show later: ErrSetMessage sets it; the next MsgShowV consumes it (used
// when its code is the one asked, whatever the table) and clears it in any
// case.
#include <cstring>

#include "gxtk/base/message.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/busy.h"
#include "gxtk/window/windesk.h"
#include "vodex/intf/vodexintf.h"

namespace {

struct MSGPENDING {
    short code;
    short table;
    char text[kMsgTextSize];
    DWORD style;
};

MSGPENDING g_pending;

void ClearPending()
{
    memset(&g_pending, 0, sizeof g_pending);
}

// The main window's title up to its first '-'; empty without main window.
void Caption(char (&caption)[256])
{
    caption[0] = '\0';
    if (HWND main = ModGetMainWindow()) GetWindowTextA(main, caption, sizeof caption);
    if (char* dash = strchr(caption, '-')) *dash = '\0';
}

} // namespace

int MsgShowV(HINSTANCE module, short code, short table, va_list args) noexcept
{
    if (code == 0 || g_pending.code != code) {
        DWORD style = 0;
        if (MsgFormatByCode(module, code, table, args, g_pending.text, &style) != 0) {
            ClearPending();
            return 0;
        }
        g_pending.style = style;
    }
    char caption[256];
    Caption(caption);

    // The box runs a modal loop: whatever it dispatches may move the
    // engine's current records, which the caller finds as they were.
    HGLOBAL contexts = VX_Save();
    if (!contexts) {
        ClearPending();
        return 0;
    }
    BusyCursor(0);
    int answer = MessageBoxA(WinGetLastPopup(), g_pending.text, caption, g_pending.style | MB_TASKMODAL);
    VX_Restore(contexts);
    ClearPending();
    return answer;
}

int MsgShow(HINSTANCE module, short code, short table, ...) noexcept
{
    va_list args;
    va_start(args, table);
    int answer = MsgShowV(module, code, table, args);
    va_end(args);
    return answer;
}

short ErrSetMessage(HINSTANCE module, short code, short table, ...) noexcept
{
    ClearPending();
    DWORD style = 0;
    va_list args;
    va_start(args, table);
    short made = MsgFormatByCode(module, code, table, args, g_pending.text, &style);
    va_end(args);
    if (made != 0) {
        ClearPending();
        return -1;
    }
    g_pending.code = code;
    g_pending.table = table;
    g_pending.style = style;
    return code;
}
