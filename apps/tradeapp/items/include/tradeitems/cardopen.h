// The one way every screen opens an item on the item window (4449).
#pragma once

#include <cstdint>

#include <windows.h>

constexpr int16_t ITEM_CARD_WINDOW = 4449;

// The open parameters of the item window: the item's position in file 11
// (0 for a new item), then 1 to hold it for modification, 0 to show it.
struct ITEMOPEN {
    uint32_t position;
    int32_t lock;
};

// Finds or creates the item window and hands it the item; null when the
// active window refused to close, the item no longer reads or the window
// could not be made. Shows nothing.
HWND ArticleOpenCard(ITEMOPEN open) noexcept;
// Whether a procedure is bound to the item window (the card is built).
bool ItemCardAvailable() noexcept;
