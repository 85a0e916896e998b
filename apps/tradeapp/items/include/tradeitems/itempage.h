// What every page of the item window shares: its data block, the record it
// holds with its lock, the rights of its pages, its commands and the item
// services the card and its pages call.
#pragma once

#include <cstdint>

#include <windows.h>

#include "gxtk/base/hdlarray.h"
#include "tradeitems/cardopen.h"

constexpr short ITEM_RANGES = 50, ITEM_PACKAGINGS = 20, ITEM_CATEGORY_MARKS = 33;

// The item window's data block, zero-filled at creation and shared by its
// pages; freed with the window.
struct ITEMWINDATA {
    uint32_t position; // the item shown in file 11, 0 for a new item
    int32_t lock;      // 1 held for modification, 0 shown only
    int16_t rangeMap[ITEM_RANGES];
    int16_t packagingMap[ITEM_PACKAGINGS];
    HDLARRAY salesStats, purchaseStats;
    int16_t mediaView;
    // The card's own part.
    int16_t lowerPage;
    int32_t coefMarks[ITEM_CATEGORY_MARKS];
    int32_t priceMarks[ITEM_CATEGORY_MARKS];
    uint32_t range2Enum;
    HDLARRAY categoryRows, tariffRows;
    HWND opener;
    int16_t openerControl;
    // The stock page's part: the three approach-cost slots it edits (the
    // AR_Frais entries, 52 bytes each) and its list's totals (stock,
    // available, value).
    unsigned char fraisSlots[3][52];
    int16_t fraisSlot;
    double stockTotals[3];
    // The logistics page's accounting part: the kind in use, the category of
    // each pop item (-1 none), the five values of the category shown and
    // whether one of them was changed since the last store.
    int16_t acctKind;
    int16_t acctMap[30];
    char acctValues[5][18];
    int16_t acctChanged;
    // The media page's free-field values of the item while it shows them.
    HGLOBAL freeFields;
};

// The block of the window, copied; false when the window has none.
bool ItemWinData(HWND window, ITEMWINDATA* data) noexcept;
void ItemWinStore(HWND window, const ITEMWINDATA& data) noexcept;

// Page set-up: allocates the block when asked. 0, or the failure's code
// after showing it (the block is freed then).
short ItemPageInit(HWND window, bool allocate) noexcept;
// On destruction: the statistics, the record lock and the block.
void ItemPageRelease(HWND window) noexcept;
// Makes another item the window's: releases the former lock, takes the new
// one (3 modify, 4 read). 0 or the refused lock's code (nothing held then).
short ItemPageSetRecord(HWND window, ITEMOPEN open) noexcept;
// The answer of a page to the rights query of its function.
LRESULT ItemPageRightsState(HWND window, uint16_t function) noexcept;
// The creation and modification dates of the item into control 4496.
void ArticleShowDates(HWND window, uint16_t created, uint16_t modified) noexcept;
// The header controls of the card into an item record; for a new item also
// the family's statistics, guarantee and stock follow-up. Raises failures.
void ItemCardToRecord(HWND window, void* article);
// The shared command states of the page, when it is the active window.
void ItemWindowUpdateCommands(HWND window, bool keepTariffWindows) noexcept;
// The previous (7) or next (8) item in the item list's order.
void ItemPageGoTo(HWND window, short mode) noexcept;
// The page's entry in a saved workspace.
short ItemPageDescribe(HWND window, short code, void* block) noexcept;
// Closes the tariff windows of the items where they are open.
void CloseItemTariffWindows() noexcept;
