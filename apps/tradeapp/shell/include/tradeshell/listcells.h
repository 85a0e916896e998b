// The cells of the database toolkit's record lists that the application
// draws (SREQ_DRAWCELL): per file and column, a text and a bitmap.
#pragma once

#include <cstdint>

#include "gxtk/db/search/search.h"

struct LISTCELL {
    char text[256];
    uint16_t bitmap; // 0 none
    bool right;      // right-aligned on one line
    bool indent;     // no bitmap, the text moved by a bitmap's width
};

// The cell of a column (from 1) of a record of the file: false when the
// file has no columns of the application (nothing drawn). A column outside
// the file's is an empty cell. Engine failures raise.
bool ListCellContent(bool accounting, int16_t file, int16_t listId, int16_t column, const void* record,
                     LISTCELL& cell);

// Draws the cell of the request; failures are shown (table 2001).
void HostDrawCell(const SEARCHCELLREQUEST& request) noexcept;
