// Columns of an older generation's tables brought to this back-end's form.
#include "vodex/sql/sqlupgrade.h"

#include <string>

#include "gxcore/failinfo.h"
#include "vodex/core/vodexerr.h"
#include "vodex/sql/sqlcommand.h"
#include "vodex/sql/sqlconstraints.h"
#include "vodex/sql/sqlfreefields.h"
#include "vodex/sql/sqlmapping.h"
#include "vodex/sql/sqlschema.h"
#include "vodex/sql/sqlsystables.h"
#include "vodex/sql/sqltext.h"
#include "vodex/sql/sqlvalues.h"
#include "vodex/sql/vxsql.h"

namespace VodexCore::VodexRel {

namespace {

constexpr short kTimeType = 15;

// The generations before this one lacked some of the stamps of a file row
// (vxFlag came last) and numbered a vrac's rows without a key of their own:
// one row per record number is kept, the lowest mark, and the rows are
// numbered again.
constexpr int32_t kLayoutVersion = 0x30000;
// The generations up to this one computed the key companions of texts in a
// form of their own: the companions are computed again.
constexpr int32_t kLastOldKeysVersion = 0x10003;

// Each companion of the table dropped and made again over its text column
// (the indexes that use it are gone already). The texts are the back-end's
// own formats, as the column clauses of a table's creation are.
void RebuildKeyColumns(CADOCONNECTION& conn, const tagSQLTABLE& t, char* statement, const SQLERRORSINK& sink)
{
    for (size_t c = 0; c < t.columns.size(); ++c) {
        if (!IsComputedCompanion(t, c)) continue;
        SQLTEXT text(statement);
        text.AppendF("ALTER TABLE %s DROP COLUMN IF EXISTS %s;\n", t.szName, t.columns[c].szName)
            .AppendF("ALTER TABLE %s ADD COLUMN %s", t.szName, FormatTableColumn(t, c).c_str());
        RunStatement(conn, text.Text(), sink);
    }
}

void UpgradeTable(CADOCONNECTION& conn, const tagSQLTABLE& t, bool file, int32_t version, char* statement,
                  const SQLERRORSINK& sink)
{
    conn.BeginTrans();
    try {
        FormatStatement(statement, 3400, t.szName, "DISABLE");
        RunStatement(conn, statement, sink);
        if (file) {
            if (version < kLayoutVersion) {
                FormatStatement(statement, 3380, t.szName);
                RunStatement(conn, statement, sink);
            }
            FormatStatement(statement, 3401, t.szName);
            RunStatement(conn, statement, sink);
            if (version <= kLastOldKeysVersion) RebuildKeyColumns(conn, t, statement, sink);
        } else if (version < kLayoutVersion) {
            if (t.nOccurNb > 1) {
                FormatStatement(statement, 3381, t.szName, t.szName);
                RunStatement(conn, statement, sink);
            }
            FormatStatement(statement, 3382, t.szName, t.szName, t.szName, t.szName);
            RunStatement(conn, statement, sink);
        }
        for (const tagSQLCOLUMN& c : t.columns) {
            if (c.nType != kTimeType || c.bCompanion) continue;
            FormatStatement(statement, 3402, t.szName, c.szName);
            RunStatement(conn, statement, sink);
            FormatStatement(statement, 3096, t.szName, c.szName, c.szName, c.szName);
            RunStatement(conn, statement, sink);
        }
        FormatStatement(statement, 3400, t.szName, "ENABLE");
        RunStatement(conn, statement, sink);
        conn.CommitTrans();
    } catch (...) {
        conn.RollbackTrans();
        throw;
    }
}

// The storage length of a free field of engine type `type`.
short FreeFieldLength(short type, short textLength)
{
    switch (type) {
    case 1:
    case 3:
        return 2;
    case 2:
        return 4;
    case 5:
        return 1;
    case 7:
        return 8;
    case kTimeType:
        return 6;
    default:
        return textLength;
    }
}

bool IsDescribed(const tagSQLTABLE& t, const char* column)
{
    for (const tagSQLCOLUMN& c : t.columns)
        if (_stricmp(c.szName, column) == 0) return true;
    return false;
}

} // namespace

void RegisterSqlAuxFields(CADOCONNECTION& connection, const SQLDESCRIPTION& desc, CDESCRIPTION& base,
                          const SQLERRORSINK& sink)
{
    CADORECORDSET rows = connection.OpenSchema(4);
    for (; !rows.IsEOF(); rows.MoveNext()) {
        CADOFIELDS f = rows.GetFields();
        char table[130] = {}, column[130] = {};
        f.GetItemByName("TABLE_NAME").GetText(table, sizeof table);
        const short file = desc.FindFileByTableName(table);
        if (file < 0) continue;
        f.GetItemByName("COLUMN_NAME").GetText(column, sizeof column);
        if (IsDescribed(desc.Files()[size_t(file)], column)) continue;
        int32_t adoType = 0, maxLength = 0;
        f.GetItemByName("DATA_TYPE").GetNumericLong(&adoType);
        f.GetItemByName("CHARACTER_MAXIMUM_LENGTH").GetNumericLong(&maxLength);
        short type = -1, textLength = 0;
        GetEngineTypeFromAdo(short(adoType), maxLength, &type, &textLength);
        if (type < 0) continue; // no engine form: the column stays the server's
        const short length = FreeFieldLength(type, textLength);
        short position = 0;
        // The engine's own columns and names it cannot hold are refused here.
        if (!AddFreeField(base, file, column, type, length, 0, 0, &position)) continue;
        InsertFreeFieldRow(connection, desc, file, column, position, type, length, sink);
    }
}

void UpgradeSqlSysTables(CADOCONNECTION& connection, int32_t version, const SQLERRORSINK& sink)
{
    if (version >= SQL_SERVER_VERSION) return;
    std::unique_ptr<char[]> statement = NewStatementBuffer();
    FormatStatement(statement.get(), 3097);
    RunStatement(connection, statement.get(), sink);
    CreateSystemTables(connection, sink);
}

void UpgradeSqlColumns(CADOCONNECTION& connection, const SQLDESCRIPTION& desc,
                       const SQLCONSTRAINTSOURCE& source, int32_t version, const SQLERRORSINK& sink,
                       const SQLPROGRESS& progress)
{
    if (version >= SQL_SERVER_VERSION) return;
    std::unique_ptr<char[]> statement = NewStatementBuffer();
    // Indexes and constraints of an older generation are made again from the
    // description; the columns they hold change meanwhile.
    DropApplicationConstraints(connection, desc, sink);
    DropIndexes(connection, desc, sink);
    if (version <= kLastOldKeysVersion) InstallKeyFunctions(connection, sink);
    for (const tagSQLTABLE& t : desc.Files())
        UpgradeTable(connection, t, true, version, statement.get(), sink);
    for (const tagSQLTABLE& t : desc.Vracs())
        UpgradeTable(connection, t, false, version, statement.get(), sink);
    CreateIndexes(connection, desc, sink, progress);
    CreateApplicationConstraints(connection, desc, source, sink, progress);
}

} // namespace VodexCore::VodexRel
