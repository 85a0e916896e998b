// The main window's procedure and the handlers it runs itself, and the
// engine's notification callback.
#pragma once

#include <cstdint>

#include <windows.h>

LRESULT CALLBACK MainWndProc(HWND window, UINT msg, WPARAM wp, LPARAM lp);

// The engine's notices turned into displays and messages to the screens.
short CALLBACK EngineCallback(short base, short code, short p1, short p2, int32_t p3, short p4, uint32_t p5);

// Engine notice codes the callback answers beyond the interface's own.
enum : short {
    kNoteDeleteAll = 1256, // a deletion that reaches document-header screens too
    kNoteServerGone = -2704,
};

// A parameter record changed by another station (message 1527): the cache
// refreshed, the screens told of new quantity, amount or price pictures
// (12005, 12006, 12007).
struct FILENOTIFY;
void OnVracChanged(const FILENOTIFY& note) noexcept;

// The tests of the edit menu's commands 98 and 99.
bool ScreenSupports98() noexcept;
bool FocusSupports99() noexcept;
