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

// The cursor entry of one file: the rows of its last forward walk.
class SQLCURSOR {
public:
    explicit SQLCURSOR(short file = 0) : m_file(file) {}

    short File() const { return m_file; }
    short Index() const { return m_index; }
    bool IsOpen() const { return m_open; }

    enum FOLLOW {
        FOLLOW_NEWBATCH, // no batch of this index on that mark, or a full batch used up: read the next
        FOLLOW_ROW,      // moved to the next row of the batch
        FOLLOW_END,      // a batch shorter than SQL_BATCHSIZE used up: the index ends there
    };
    // When the batch is of this index and its current row carries the mark,
    // moves to the next row.
    FOLLOW Follow(short index, int32_t mark);
    // Keeps a new batch of the index, on its first row.
    void Reset(short index, const CADORECORDSET& rows);
    // Closes the rows; the entry stays for the file.
    void Close();

    CADORECORDSET& Rows() { return m_rows; }

private:
    short m_file;
    short m_index = -1;
    bool m_open = false;
    int32_t m_count = 0;
    CADORECORDSET m_rows;
};

} // namespace VodexCore::VodexRel
