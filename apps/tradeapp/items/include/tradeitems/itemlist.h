// What the item list window and every item page share for the whole run:
// what the list shows, its order and view, and the page last shown; the
// tables between pages, tabs and protected functions.
#pragma once

// 11 when the item list shows items, 14 when it shows item-supplier rows.
extern short ItemListFile;
// The index that orders the item list.
extern short ItemListIndex;
// 0 every item, 1 the dormant items only, 2 the active items only (items only).
extern short ItemListView;
// The window number of the item page last shown.
extern short ItemLastPage;

// Sets ItemListIndex from order command 158 (reference), 159 (designation)
// or any other (family), for the current file and view.
void ItemListIndexOfOrder(short order);
// The order command the order pop-up shows as selected for an index.
short ItemListOrderOfIndex(short index);

// The item page of a tab of control 4458 (4449 for any other id), the tab
// of a page (0 for another window), the page of a protected function (0 for
// another function).
short ItemPageOfTab(short tab);
short ItemTabOfPage(short page);
short ItemPageOfFunction(short function);

// Whether an item's bill-of-materials type is in use.
bool ArticleIsComposed(short nomencl);

// Creates the range stock rows of one depot for a new range value (an
// F_ARTGAMME image): one row, or one per value of the other range when the
// item has two. Raises engine failures.
void AddGamStockRows(const char* reference, long depot, const void* rangeValue, bool twoRanges);
