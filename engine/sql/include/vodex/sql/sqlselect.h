// The texts of the record reads: selections of a file's or a vrac's table,
// counts, the mark condition and the ORDER BY that gives an index's order.
// The server writes a row limit at the end of a statement: a reader of the
// first rows appends AppendLimit last, after its conditions and order.
#pragma once

#include "vodex/sql/sqldesc.h"
#include "vodex/sql/sqltext.h"

namespace VodexCore::VodexRel {

// "SELECT vxMarq FROM t", "SELECT * FROM t" of a file.
void FormatSelectMarks(const SQLDESCRIPTION& desc, short file, SQLTEXT& text);
void FormatSelectAll(const SQLDESCRIPTION& desc, short file, SQLTEXT& text);
// "SELECT * FROM t" with wholeRecord, else "SELECT vxMarq FROM t", over the
// index's table (the first rows of it with AppendLimit).
void FormatSelectIndexTable(const SQLDESCRIPTION& desc, short index, bool wholeRecord, SQLTEXT& text);
// "SELECT " each part's column and "," then "vxMarq FROM t".
void FormatSelectKey(const SQLDESCRIPTION& desc, short index, SQLTEXT& text);
// "SELECT " each part's column (a companion's field column unless plain),
// joined by ",", " FROM t".
void FormatSelectKeyColumns(const SQLDESCRIPTION& desc, short index, bool plain, SQLTEXT& text);
// "SELECT * FROM t", with " ORDER BY vxIndice" for a repeated vrac.
void FormatVracSelect(const SQLDESCRIPTION& desc, short vrac, SQLTEXT& text);
// "SELECT COUNT(*) FROM t" of a file.
void FormatCount(const SQLDESCRIPTION& desc, short file, SQLTEXT& text);
// " WHERE vxMarq = ?".
void AppendMarkWhere(SQLTEXT& text);
// The parts of an index joined by ", ": the column when plain or not a
// companion, else the key expression of the field's column; " DESC" for a
// descending part read forward and an ascending one read backward.
void AppendOrderColumns(const SQLDESCRIPTION& desc, short index, bool forward, bool plain, SQLTEXT& text);
// " ORDER BY " and the columns.
void AppendOrderBy(const SQLDESCRIPTION& desc, short index, bool forward, bool plain, SQLTEXT& text);
// The plain order, then ", vxMarq" forward or ", vxMarq DESC" backward.
void AppendOrderByWithMark(const SQLDESCRIPTION& desc, short index, bool forward, SQLTEXT& text);
// " LIMIT n".
void AppendLimit(int count, SQLTEXT& text);

} // namespace VodexCore::VodexRel
