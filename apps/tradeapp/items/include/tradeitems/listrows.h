// The rows of the item list: the display record of an item row (374 bytes)
// or an item-supplier row (468 bytes), the first and last record of a
// dormant or active view, the items collected from selected rows, and the
// order chosen by a column header. What they show of the main supplier and
// the main depot's stock stays empty when there is none.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gxtk/base/hdlarray.h"

constexpr size_t ITEM_ROW_SIZE = 374;
constexpr size_t SUPPLIER_ROW_SIZE = 468;

// Where each column's value lies in a display record, its width, and
// whether it is a bitmap id (16-bit) or a right-aligned text.
struct ROWCOLUMN {
    unsigned short offset;
    unsigned short width;
    bool bitmap;
    bool right;
};
// Column n (from 1) of the list's file (ItemListFile), null past the last.
const ROWCOLUMN* ItemListColumn(short n);

// Builds the display record of the row at `position` of the list's file,
// read through ItemListIndex. Raises engine failures.
void ArticleListBuildRow(uint32_t position, void* row);
// The first (mode 5) or last (mode 6) item of the dormant or active view
// through `index`: 0 with the record current, 1 when the view is empty.
// Only views 1 and 2 of the item list come here. Raises engine failures.
short ArticleListReadFiltered(short index, short mode);
// Adds the item of the row at `position` to `items` (32-bit positions in
// file 11), once, before the first item of a greater family code.
void ArticleListCollectRow(uint32_t position, HDLARRAY* items);
// The order command a click on column `column` chooses, 0 for none.
short ArticleListOrderOfHeader(short column);
