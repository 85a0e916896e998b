// The main window's procedure and the handlers it runs itself, and the
// engine's notification callback.
#pragma once

// The tests of the edit menu's commands 98 and 99 are the business library's.
#include <cstdint>

#include <windows.h>

#include "tradebiz/screenqueries.h"

LRESULT CALLBACK MainWndProc(HWND window, UINT msg, WPARAM wp, LPARAM lp);

// The engine's notices turned into displays and messages to the screens.
short CALLBACK EngineCallback(short base, short code, short p1, short p2, LPARAM p3, short p4, uint32_t p5);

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
