// A row of a file's or a vrac's table read into an engine record image, and
// the key of an index read from a row, through the SQL description.
#pragma once

#include <vector>

#include "vodex/sql/ado.h"
#include "vodex/sql/sqldesc.h"

namespace VodexCore::VodexRel {

// Bit of an index's file number naming a temporary file.
constexpr int16_t SQL_TEMPFILEBIT = int16_t(0x8000);

// Reads every value column of the table (companions skipped), each by its
// name, into occurrence `occurrence` (from 1) of the record: at the column's
// offset plus (occurrence - 1) record lengths. An occurrence outside 1 to
// the table's occurrence count reads nothing. Raises the fields' failures
// (a column missing from the row among them).
void ReadRowRecord(const tagSQLTABLE& table, CADOFIELDS& fields, short occurrence, void* record);

// Reads each part of the index from the row into the key image at its
// column's offset; a part held by a key companion reads the value column
// before it. The index's file is one of files, or with SQL_TEMPFILEBIT one
// of temporaryFiles (none: -2426).
void ReadRowKey(const tagSQLINDEX& index, const std::vector<tagSQLTABLE>& files,
                const std::vector<tagSQLTABLE>* temporaryFiles, CADOFIELDS& fields, void* key);

} // namespace VodexCore::VodexRel
