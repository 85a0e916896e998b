// What the record operations of the SQL base share: the index of a read as
// the statement builders see it (a regular index of the base, or a
// temporary index over its own table or over a temporary file), the file
// cursors, the rows of a statement and their conversion into records.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vodex/sql/ado.h"
#include "vodex/sql/sqldesc.h"
#include "vodex/sql/sqlnav.h"
#include "vodex/sql/sqltext.h"
#include "vodex/sql/vxsql.h"

namespace VodexCore::VodexRel {

// An index of the base for the statement builders: `desc` and `index`
// address it (the base's own description, or a description of its one
// table for a temporary index).
struct SQLINDEXVIEW {
    short number = 0;       // the engine's index number
    short file = 0;         // the engine's file number (bit 0x8000 for a temporary file)
    bool temporary = false; // number with bit 0x8000
    bool ownTable = false;  // kept in a table of its own: rows carry vxMarqOrig
    const tagSQLTABLE* fileTable = nullptr;
    SQLDESCRIPTION local; // the one-table description of a temporary index
    const SQLDESCRIPTION* desc = nullptr;
    short index = 0; // the index in *desc
};

struct SQLRECORDACCESS {
    static void View(CVXSQL& base, short index, SQLINDEXVIEW& view);
    static tagSQLCURSOR& Cursor(CVXSQL& base, short file);
    static void CloseCursor(CVXSQL& base, short file);
    static void CloseAllCursors(CVXSQL& base);
    static const tagSQLTABLE& FileTable(CVXSQL& base, short file);
    // The SQL index descriptor of a temporary index (by the engine's slot);
    // null when it has none.
    static tagSQLINDEX* TmpIndex(CVXSQL& base, short engineSlot);
    static std::vector<tagSQLTABLE>& TmpTables(CVXSQL& base) { return base.m_tmpFileTables; }
    static std::vector<tagSQLINDEX>& TmpIndexes(CVXSQL& base) { return base.m_tmpIndexSql; }
    static int16_t* TmpTableWords(CVXSQL& base) { return base.m_tmpFileWords; }
    static int16_t* TmpIndexWords(CVXSQL& base) { return base.m_tmpIndexWords; }
    static std::vector<tagSQLCURSOR>& TmpCursors(CVXSQL& base) { return base.m_tmpCursors; }
};

// A command on the base's connection with the statement text.
CADOCOMMAND NewCommand(CVXSQL& base, const char* text);
// Runs a command that gives rows (a static set); 0, or the translation's
// answer that the caller handles (-2703, 1205); other failures raise.
short OpenRows(CVXSQL& base, CADOCOMMAND& cmd, CADORECORDSET& rows);
// The same for a command that gives no rows.
short RunCommand(CVXSQL& base, CADOCOMMAND& cmd);

// Runs attempts in transactions, the access layer's own repeat of a
// statement switched off, until one is not a deadlock victim: an attempt
// answers 0 or a translated code, or raises; a deadlock (1205) either way
// repeats it whole, anything else is raised after the rollback. An attempt
// must start from the same state each time.
void RunTransactionAttempts(CVXSQL& base, const std::function<short()>& attempt);

// The mark of the record a row stands for: vxMarqOrig for a temporary index
// kept in a table of its own, vxMarq otherwise.
int32_t RecordMark(const SQLINDEXVIEW& view, CADORECORDSET& rows);
// The row into the record image of the file.
void ReadRowIntoRecord(const tagSQLTABLE& table, CADORECORDSET& rows, void* record);

// A selection over the index, the first `count` rows (0: all) that the
// condition keeps (`where`, with its " WHERE ", over the columns of the
// index's table; empty: every row), in the index's order forward or
// backward: the whole records, or their marks alone. An index kept in a
// table of its own is ordered there and joined to the file's rows, so that
// an entry whose record is gone is passed over.
void FormatIndexSelect(const SQLINDEXVIEW& view, bool wholeRecord, bool forward, int count, const char* where,
                       SQLTEXT& text);

// Shared steps of the reads (vxsqlread.cpp).
//
// The marker on a record of the index.
void SetCurrent(tagTMARQUEUR* marq, int32_t mark, short index);
// Runs a navigation function of a regular index with its parameters bound
// by `bind`; on a lock conflict, once more under the shared lock of the file.
void RunNavigation(CVXSQL& base, const SQLINDEXVIEW& view, SQLNAVKIND kind, int parameters,
                   const std::function<void(CADOCOMMAND&)>& bind, CADORECORDSET& rows);
// Runs a selection, the mark bound when given; a conflict that the
// translation answers is raised as the wait for locks.
void RunSelect(CVXSQL& base, const char* text, const int32_t* mark, CADORECORDSET& rows);
// The literals of the key of the record of `mark` as the index's table holds
// it, and the mark of its row there; -2428 when it is gone.
void ReadRowKeyLiterals(CVXSQL& base, const SQLINDEXVIEW& view, int32_t mark,
                        std::vector<std::string>& literals, std::string& rowMark);
// The row into the buffer (when given) and the marker on it.
void TakeRow(const SQLINDEXVIEW& view, CADORECORDSET& rows, void* buffer, tagTMARQUEUR* marq);
// The first or the last record of the index (ReadFirst, ReadLast).
short ReadEnd(CVXSQL& base, short index, bool first, void* buffer, tagTMARQUEUR* marq, int32_t* fi);

} // namespace VodexCore::VodexRel
