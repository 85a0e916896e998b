// Window IDD_SYSCONF "Configuration système et partage": for each open base
// its file, storage, size, free space, back-end, server and users (page
// IDD_SYSCONF), and the users connected to every open base, to whom a
// message can be sent (page IDD_SYSUSERS). Both pages are one window under
// the id IDD_SYSCONF, rebuilt from the other template on a tab switch.
//
// Invariants:
//  1. At most one window; the page shown at its next opening is the page
//     last chosen in this run.
//  2. While it is open the station is registered for the connection
//     notices of every open base (VX_RegisterUser), released when it closes.
//  3. This station's own user on a base is never a recipient.
#pragma once

#include <cstdint>

#include <windows.h>

// The block of GXM_SYSBASEOPENED to GXM_SYSUSERGONE.
struct SYSCONFNOTE {
    int16_t base;
    int16_t user; // GXM_SYSUSERCONNECTED and GXM_SYSUSERGONE
};

// One row of the connected users (148 bytes).
#pragma pack(push, 1)
struct USERROW {
    char name[36];
    char appl[36];
    char file[36];
    char state[36];
    int16_t base;
    int16_t user;
};
// One recipient of a message.
struct USERREF {
    int16_t base;
    int16_t user;
};
#pragma pack(pop)
static_assert(sizeof(USERROW) == 148 && sizeof(USERREF) == 4);

// Binds both pages' procedures (SysConfInit) and removes them: 0, or the
// code of the first failure (GXERR_NOMEMORY for an id bound already).
short SysConfInit() noexcept;
void SysConfTerm() noexcept;

// Opens the window on the page last shown, or activates it; nothing when
// the active window may not close.
void SysConfOpen() noexcept;
// The configuration page's values for the index-th open base, written one
// by one: 0, or 1 once the failure was shown (the values read stay).
short SysConfShowBase(HWND window, int16_t index) noexcept;
// VX_RegisterUser or VX_UnRegisterUser on every open base; the first
// failure is shown and ends the walk.
void SysConfRegisterAll() noexcept;
void SysConfUnregisterAll() noexcept;

// The engine's notices of kind 10 to 14 (VXMSG_OPENED, VXMSG_CLOSING, a
// user connected, gone, a message arrived), from the program's engine
// callback: value is the user for 12 and 13. Failures are shown.
enum : int16_t {
    USERNOTE_OPENED = 10,
    USERNOTE_CLOSING = 11,
    USERNOTE_CONNECTED = 12,
    USERNOTE_GONE = 13,
    USERNOTE_MESSAGE = 14,
};
void UserNotify(int16_t kind, int16_t base, int16_t value, HWND mainWindow) noexcept;
// Writes and sends a message to the users selected in the users' page of
// the window.
void UserMsgSend(HWND window) noexcept;
