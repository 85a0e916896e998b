// Windows registered for the database files they show: the engine's
// notifications of inserted, updated and deleted records and of changed
// parameter records reach them as messages WM_GX_RECINSERTED to
// WM_GX_PARAMCHANGED.
//
// Invariants:
//  1. Registrations are delivered in registration order; a non-zero answer
//     stops a delivery.
//  2. A destroyed window's registrations, and the engine subscriptions they
//     took, go with it: a reused window handle never receives another
//     screen's notifications.
//  3. User-interface thread only (WinFileRegInit and WinFileRegFree in
//     winstate.h start and end the table on that thread).
#pragma once

#include <cstdint>

#include <windows.h>

#include "gxtk/messages.h"

// The block of the four messages; it lives only during the call.
// WM_GX_RECDELETED has no record and no detail; WM_GX_PARAMCHANGED gives the
// record number in `file`.
struct FILENOTIFY {
    int16_t base;
    int16_t file;
    int16_t flag;
    int32_t position;
    void* record;
    int16_t detail;
};

// A null window is the main window.
short WinRegisterFile(HWND window, short file, short base) noexcept;
short WinRegisterNotify(HWND window, short recordNumber, short base) noexcept;
short WinUnregisterFile(HWND window, short file, short base) noexcept;
short WinUnregisterNotify(HWND window, short recordNumber, short base) noexcept;
short WinRefreshFileRegistration(HWND window, short file, short base) noexcept;
// Every registration of a window (what its destruction does).
void WinUnregisterAll(HWND window) noexcept;
long WinFileRegCount() noexcept;

void WinNotifyRecordInserted(short base, short file, short flag, uint32_t stamp, int32_t position) noexcept;
void WinNotifyRecordUpdated(short base, short file, short flag, short detail, uint32_t stamp,
                            int32_t position) noexcept;
void WinNotifyRecordDeleted(short base, short file, short flag, uint32_t stamp, int32_t position) noexcept;
void WinNotifyParamChanged(short base, short recordNumber, short flag, unsigned short size, uint32_t stamp,
                           int32_t position) noexcept;
