// Page 4630 of the item window: the item's monthly sales or purchases.
#pragma once

#include <cstdint>

#include <windows.h>

#include "gxtk/base/hdlarray.h"

constexpr int16_t ITEM_STAT_PAGE = 4630;

// The totals of a view (1 sales, 2 purchases; 0 every figure 0) over its
// rows; the markup and margin rates are always the sales'.
struct ITEMSTATTOTALS {
    double quantity, cumQuantity, net, gross, cost, globalCost;
    double discountRate; // (gross - net) / gross, in percent
    double unitPrice;    // net / cumulative quantity
    double unitCost;     // global cost / cumulative quantity
    double markup;       // of the sales' average price over their average cost
    double marginRate;
};
ITEMSTATTOTALS ItemStatTotals(HDLARRAY rows, HDLARRAY sales, short view) noexcept;

// The view shown: 1 sales, 2 purchases (the tab of control 4634).
short ItemStatView(HWND page) noexcept;
void ItemStatSelectView(HWND page, short view) noexcept;

LRESULT CALLBACK ItemStatPageProc(HWND page, UINT msg, WPARAM wp, LPARAM lp);
