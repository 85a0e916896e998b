// The texts of the record writes: inserts, updates and deletes of a file's
// or a vrac's table, values bound as "?" parameters in the order of the text.
#pragma once

#include <vector>

#include "vodex/sql/sqldesc.h"
#include "vodex/sql/sqltext.h"

namespace VodexCore::VodexRel {

// The columns an insert lists: every value column, and the companion of a
// link field (bit 0x2 of the field flags of the column before) when
// linkCompanions is set; computed companions never.
std::vector<size_t> InsertColumns(const tagSQLTABLE& table, bool linkCompanions);

// "INSERT INTO t (columns,vxCreateur) VALUES (?,...,?) RETURNING vxMarq":
// the new record's mark is the one this statement made, whatever other
// stations insert at the same time. Without columns nor creator the row
// takes its defaults.
void FormatInsert(const tagSQLTABLE& table, bool withoutCreator, bool linkCompanions, SQLTEXT& text);
// "INSERT INTO t (columns[,vxIndice]) VALUES (?,...)", vxIndice for a vrac
// of two occurrences or more.
void FormatVracInsert(const tagSQLTABLE& table, SQLTEXT& text);
// "UPDATE t SET c = ?,... [,vxCreateur = ?] WHERE vxMarq = ?" over the
// columns marked in changed (indexed by column; every column when null),
// computed companions left out (the server computes them).
void FormatUpdate(const tagSQLTABLE& table, bool withCreator, const std::vector<bool>* changed,
                  SQLTEXT& text);
// "DELETE FROM t WHERE vxMarq = ?".
void FormatDelete(const tagSQLTABLE& table, SQLTEXT& text);

} // namespace VodexCore::VodexRel
