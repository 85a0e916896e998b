// What the list-cell tables share: the text and entry writers of a cell and
// the columns of the files kept beside the main table, one function per file
// (column from 1, the row's record image; a column outside the file's leaves
// the cell empty; engine failures raise).
#pragma once

#include <cstdint>

#include "gxtk/text/dates.h"
#include "hookrec.h"
#include "tradeshell/listcells.h"

namespace listcell {

inline void Put(LISTCELL& c, const char* text) noexcept
{
    hookrec::CopyText(c.text, sizeof c.text, text);
}

// Entry n (from 1) of a cached parameter record; empty for 0 or beyond.
inline void PutEntry(LISTCELL& c, const unsigned char* record, size_t at, size_t stride, int count,
                     int n) noexcept
{
    if (record && n >= 1 && n <= count)
        Put(c, hookrec::Text(record, at + static_cast<size_t>(n - 1) * stride));
}

inline void PutDate(LISTCELL& c, PACKEDDATE d) noexcept
{
    if (d) DateToText(d, c.text);
}

// Commercial base.
void ItemSupplier(int16_t col, const void* r, LISTCELL& c);
void ItemCustomer(int16_t col, const void* r, LISTCELL& c);
void BillOfMaterials(int16_t col, const void* r, LISTCELL& c);
void Routing(int16_t col, const void* r, LISTCELL& c);
void Resource(int16_t col, const void* r, LISTCELL& c);
void Tariff(int16_t col, const void* r, LISTCELL& c);
// Accounting base.
void Tax(int16_t col, const void* r, LISTCELL& c);
void GridModel(int16_t col, const void* r, LISTCELL& c);
void AnalyticValue(int16_t col, const void* r, LISTCELL& c);

} // namespace listcell
