// The main window's status bar: four parts (the list counts, a free text,
// the active screen's kind and the deferred-print indicator), written only
// through the status bar's standard messages. Each message goes to the
// module's status bar, or to the main window when there is none.
#pragma once

#include <windows.h>

enum : unsigned short {
    IDSL_LISTCOUNTS = 29954, // 1: one row or none, 2: rows, 3: several selected
    IDI_SCREENKIND1 = 29960, // to 29963 for kinds 1 to 4
    IDI_DEFERRED = 29970,
};

void StatusSetParts(HWND window) noexcept;
void StatusSetCountText(long rows, long selected) noexcept;
// Part 1 (the toolkit's StatusSetText is the menu help of the simple mode).
void StatusSetPartText(const char* text) noexcept;
void StatusSetScreenIcon(int kind) noexcept;
void StatusSetQueueIcon(int on) noexcept;
// The item of list 29954 that formats the counts (1 to 3), 0 for none.
int StatusCountItem(long rows, long selected) noexcept;
