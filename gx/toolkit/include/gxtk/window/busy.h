// The busy window of long operations (message line, progress, Cancel),
// the engine's lock-wait window and growth note, and the counted wait
// cursor. Each window is a process-wide singleton of the GUI thread.
#pragma once

#include <cstdint>

#include <windows.h>

#pragma pack(push, 1)
// User data of the busy window (10 bytes).
struct BUSYDATA {
    int32_t total; // 0: no progress
    int32_t position;
    int16_t clicked; // id of the button clicked, 0 none
};
#pragma pack(pop)

// The delayed window shows this long after it began; polls pump messages
// at most this often.
constexpr DWORD kBusyShowDelayMs = 2000;
constexpr DWORD kBusyPumpMs = 100;

short BusyBegin(HINSTANCE module, int16_t templateId, HWND owner, const char* title, int32_t total,
                BOOL cancelAllowed) noexcept;
short BusyBeginDelayed(HINSTANCE module, int16_t templateId, HWND owner, const char* title, int32_t total,
                       BOOL cancelAllowed) noexcept;
HWND BusyGetWindow() noexcept;
// Lines longer than 255 characters are cut there when drawn.
void BusySetText(int16_t id, const char* text) noexcept;
void BusySetProgress(int32_t position) noexcept;
int32_t BusyGetPosition() noexcept;
int16_t BusyPoll() noexcept;
void BusyEnd() noexcept;

short LockWaitBegin(HWND owner) noexcept;
// 1 when Ctrl+C was typed (or no window), discarding mouse and keys.
BOOL LockWaitCancelled() noexcept;
void LockWaitEnd() noexcept;

short GrowNoteBegin(HWND owner, const char* text) noexcept;
void GrowNoteUpdate() noexcept;
void GrowNoteEnd() noexcept;

// 0 reset and arrow, 1 wait cursor, 2 one level more, 3 one level less.
void BusyCursor(int mode) noexcept;
int16_t BusyCursorCount() noexcept;
