// What the logistics page shares with its accounting links, and the stock
// page with its list and entry line.
#pragma once

#include <cstdint>

#include <windows.h>

#include "gxtk/files/filereg.h"

// The accounting links of the logistics page (controls 4527 to 4536).
// Builds the category pop and loads its first category; false after a
// failure (shown).
bool ArticleAccountingBuildCategories(HWND page) noexcept;
// Entry 4530, its label and its drop-down for the current row; with
// commands, the state of command 153 too.
void ArticleAccountingShowEntry(HWND page, bool commands) noexcept;
// Command 1: the entry's value checked, stored and shown.
void ArticleAccountingApplyEntry(HWND page) noexcept;
// Command 153: the current row's value back to the family's.
void ArticleAccountingRestoreFamily(HWND page) noexcept;
// The state of command 153.
void ArticleAccountingCommandState(HWND page) noexcept;
// The requests of list 4528, of entry 4530 and of drop-down 4531.
LRESULT ArticleAccountingListRequest(HWND page, void* request) noexcept;
LRESULT ArticleAccountingEntryRequest(HWND page, void* request) noexcept;
LRESULT ArticleAccountingDropDown(HWND page, WPARAM wp, void* request) noexcept;
// The category pop's choice and the kind tab's pages 537 to 539.
void ArticleAccountingCategoryChosen(HWND page) noexcept;
void ArticleAccountingKindChosen(HWND page, int16_t tabPage) noexcept;
// Message 1525 from the accounting base, and 3039 (the rows again).
void ArticleAccountingOnChange(HWND page, const FILENOTIFY& notice) noexcept;
void ArticleAccountingRebuildRows(HWND page) noexcept;
// Message 1232: the account or section whose shortcut was typed into 4530.
void ArticleAccountingShortcut(HWND page, const char* text) noexcept;
// The list's rows, freed with the page.
void ArticleAccountingFreeRows(HWND page) noexcept;
// The kind in use read from tab 4536.
int16_t ArticleAccountingKind(HWND page) noexcept;

// The stock page's list (4615): the row the list keeps per record, its view
// read from the list's file, its requests, refresh, totals and drill-down.
#pragma pack(push, 2)
struct STOCKROW {
    int16_t picture;
    char label[36];
    double stock, ordered, reserved, available, unitCost, value;
    char costText[36];
    double prepared;
};
#pragma pack(pop)
static_assert(sizeof(STOCKROW) == 130, "a stock row keeps 130 bytes");

enum : short { STOCKVIEW_DEPOTS = 0, STOCKVIEW_ENUMS = 1, STOCKVIEW_LOTS = 2 };
// The request that inserts one depot dropped on the list.
constexpr int16_t STOCK_DROPPED_DEPOT = 1339;

short ArticleStockView(HWND page) noexcept;
// The list's first description (depots, no rows yet). Raises failures.
void ArticleStockDescribeList(HWND page);
LRESULT ArticleStockListRequest(HWND page, void* request) noexcept;
// 0, or 1 after a failure (shown; the page is closed).
short ArticleStockListRefresh(HWND page, bool keepFocus) noexcept;
// 0 or the failure's code; the engine's positions are kept.
short ArticleStockFillRow(HWND page, uint32_t position, void* row) noexcept;
// The three totals walked again and shown. Raises failures.
void ArticleStockTotals(HWND page);
void ShowArticleStockTotals(HWND page) noexcept;
void AlignArticleStockTotals(HWND page) noexcept;
// The caption band 4626 over the list's columns, on its paint request.
void DrawStockCaptionBand(HWND page, HDC dc) noexcept;
void ArticleStockDrillDown(HWND page) noexcept;

// The stock page's entry line and row writes.
void ArticleStockEntryEnable(HWND page, bool keepFocus) noexcept;
void ArticleStockEntryFill(HWND page, bool keepFocus) noexcept;
void ArticleStockEntryOk(HWND page) noexcept;
// Command 153: the selected depot rows deleted, each asked when the user
// wants deletions confirmed.
void ArticleStockDeleteRows(HWND page) noexcept;
LRESULT ArticleStockDeleteRow(HWND page, void* note) noexcept;
void DropDepotsOnArticleStock(HWND page, void* request) noexcept;
LRESULT ArticleStockInsertDropped(HWND page, void* note) noexcept;

// The stock page's approach costs: the item's three slots shown (pop 4603,
// name 4602, values 4604); the values of the current slot shown again; the
// slot chosen (1 refused after message 2069 when the shown values are not a
// valid cascade), the name typed, the values left (1 refused).
void ArticleStockShowSlots(HWND page, const void* item) noexcept;
void ArticleStockShowSlotValues(HWND page) noexcept;
LRESULT ArticleStockSlotChosen(HWND page, long chosen, long former) noexcept;
void ArticleStockSlotNamed(HWND page) noexcept;
LRESULT ArticleStockSlotValidate(HWND page) noexcept;
