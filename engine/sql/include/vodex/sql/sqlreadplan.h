// How a read goes through an index: the navigation function and order of
// each search kind, what an empty answer leads to, and the file's cursor
// that keeps a forward walk's batch of rows between calls.
#pragma once

#include <cstdint>

#include "vodex/sql/ado.h"
#include "vodex/sql/sqlnav.h"

namespace VodexCore::VodexRel {

// Rows a forward walk reads at once (VX_Next returns as many).
constexpr int SQL_BATCHSIZE = 20;

// What a search answered with no row does.
enum SQLNOROW : short {
    SQLNOROW_END,      // the end indicator alone (kinds 9 and 10)
    SQLNOROW_FIRST,    // the first record of the index, end indicator 1 (kind 11)
    SQLNOROW_LAST,     // the last record, end indicator 1 (kind 12)
    SQLNOROW_NOTFOUND, // -2607 (kind 17)
};

struct SQLSEARCHPLAN {
    SQLNAVKIND nav; // the navigation function of a regular index
    bool forward;   // the ORDER BY of a temporary index's selection
    SQLNOROW noRow;
    bool keyCompared; // the key of the record read is compared with the key searched
};

// Search kinds 9, 10, 11, 12 and 17; any other fails with -2430.
SQLSEARCHPLAN SearchPlan(short kind);

// The mark column of a row: vxMarq, or a named one (vxMarqOrig of an index
// kept in a table of its own); a NULL mark (a record gone from an outer
// join) reads 0.
int32_t RowMark(CADORECORDSET& rows, const char* column = "vxMarq");

// What the cursor of a file does with the next row of a forward walk.
enum SQLFOLLOW : short {
    SQLFOLLOW_NEWBATCH, // no batch of this index on that mark, or a batch used up: read the next
    SQLFOLLOW_ROW,      // moved to the next row of the batch
    SQLFOLLOW_END,      // a batch that ends the index used up
};
// The cursor's rows are the open batch of index batchIndex: when it is the
// index walked and its current row carries the mark, moves to the next row.
// A used-up batch is followed by the next, unless shortEnds is set and it
// held fewer than SQL_BATCHSIZE rows: a selection of the first rows after a
// key ends the index when it comes back short, whereas a navigation
// function answers from one branch of its key at a time and may come back
// short before the end.
SQLFOLLOW FollowBatch(CADORECORDSET& rows, bool open, short batchIndex, short index, int32_t mark,
                      bool shortEnds);

} // namespace VodexCore::VodexRel
