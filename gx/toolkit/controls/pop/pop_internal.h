// The pop block and the helpers shared by the pop's files: the closed pop,
// its items, its record source, its opened list and calendar.
#pragma once

#include <cstring>

#include <windows.h>

#include "gxtk/controls/pop.h"

struct POPBLOCK {
    HFONT font;
    int32_t current;
    int16_t base; // -1: item list
    int16_t file;
    int16_t index;
    int32_t leadingRows;
    POPROW currentRow;
    HDLARRAY items;
    int16_t listWidth;
    HWND edit;
    uint16_t loadedPopup;
    HWND tooltip;
};

inline bool PopIsItemList(const POPBLOCK& block)
{
    return block.base == -1;
}
// Copies a text cut to kPopTextSize - 1 characters and ended; null copies
// as empty.
inline void PopCopyText(char* dst, const char* src)
{
    size_t n = src ? strnlen(src, kPopTextSize - 1) : 0;
    if (n) memcpy(dst, src, n);
    dst[n] = 0;
}
// Copies the block out (false when the pop has none).
bool PopReadBlock(HWND pop, POPBLOCK* block) noexcept;
// Copies the block back.
bool PopWriteBlock(HWND pop, const POPBLOCK* block) noexcept;
// The button part of the client area.
void PopButtonRect(HWND pop, RECT* rect) noexcept;
void PopDrawButton(HWND pop, bool pushed) noexcept;
void PopRepaintText(HWND pop) noexcept;
// Sends GXM_COMMAND to the pop's frame.
LRESULT PopNotify(HWND pop, void* record) noexcept;
short PopAccess(HWND pop, const POPBLOCK& block, int16_t mode) noexcept;
short PopRequestRow(HWND pop, const POPBLOCK& block, int32_t row, POPROW* io) noexcept;
// Engine codes 0 and 1 pass.
inline bool VxOk(short code)
{
    return code == 0 || code == 1;
}
// The calendar of date pops.
short CalendarDrop(HWND pop) noexcept;
// Waits for input of the given kinds (at most a moment, so that a state
// change without input is still seen).
void LoopWait(DWORD kinds) noexcept;
