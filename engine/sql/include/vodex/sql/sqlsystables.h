// The twelve system tables of a database holding engine bases: their
// creation, the check that an existing database has them in the shape the
// back-end expects, the reading of a table's columns from the server, and
// the rows of the free-field catalogue vxSysLibre.
#pragma once

#include <cstdint>
#include <vector>

#include "vodex/sql/ado.h"
#include "vodex/sql/sqldesc.h"
#include "vodex/sql/sqlerror.h"

namespace VodexCore::VodexRel {

// In the order the system-schema validation checks them.
enum SQLSYSTABLE {
    SQLSYS_TABLE,
    SQLSYS_NOTIFICATION,
    SQLSYS_MESSAGE,
    SQLSYS_REGMESSAGE,
    SQLSYS_REGUSER,
    SQLSYS_REGFILE,
    SQLSYS_USERSESSION,
    SQLSYS_LINK,
    SQLSYS_LIBRE,
    SQLSYS_SITE,
    SQLSYS_ABONNEMENT,
    SQLSYS_LOGRECORD,
    SQLSYS_COUNT
};

// "vxSysTable" ... "vxSysLogRecord".
const char* GetSysTableName(SQLSYSTABLE table);

// A column as the server describes it. A text or bytes column without a
// length (text, bytea) holds -1, which matches any expected length; a
// column of another type without one holds 0.
struct tagSCHEMACOLUMN {
    char szName[SQL_COLUMNNAMEMAX + 1] = {};
    int16_t nType = 0; // the ADO type number the access layer reads
    int16_t nLength = 0;
    int32_t bHasDefault = 0;
    int32_t bNullable = 0;
};
using SQLSCHEMACOLUMNS = std::vector<tagSCHEMACOLUMN>;

// Appends the columns of a table of the connection's database (schema
// "public"; database null: any), in the table's order. Raises the access
// layer's failure.
void ReadTableColumns(CADOCONNECTION& connection, const char* database, const char* table,
                      SQLSCHEMACOLUMNS& columns);
// True when the list holds the column (name compared without regard to case,
// the server folding unquoted names) of that type, that length or -1, and
// both flags equal as zero / non-zero.
bool MatchColumn(const SQLSCHEMACOLUMNS& columns, const char* name, bool hasDefault, bool nullable,
                 short type, short length);

// True when the table exists, every column the back-end uses matches and its
// key constraint exists; false at the first difference, nothing raised but
// the statements' translated failures.
bool CheckSysTable(CADOCONNECTION& connection, const char* database, SQLSYSTABLE table,
                   const SQLERRORSINK& sink);
// The twelve in order; false at the first that fails.
bool CheckSysTables(CADOCONNECTION& connection, const char* database, const SQLERRORSINK& sink);

// Creates each system table that does not exist, vxSysTable first.
void CreateSystemTables(CADOCONNECTION& connection, const SQLERRORSINK& sink);

// The base type's row of vxSysTable (single-user mode 0, the identity of the
// database its default). Type and creator are bound, never formatted.
void InsertSysTableRow(CADOCONNECTION& connection, int32_t engineVersion, int32_t descVersion,
                       int32_t creator, int32_t type, int32_t schemaVersion, int32_t trigVersion,
                       const SQLERRORSINK& sink);

// The rows of vxSysLibre of a file's free field (the file's table name).
void InsertFreeFieldRow(CADOCONNECTION& connection, const SQLDESCRIPTION& desc, short file, const char* name,
                        short position, short type, short length, const SQLERRORSINK& sink);
void UpdateFreeFieldRow(CADOCONNECTION& connection, const SQLDESCRIPTION& desc, short file, const char* name,
                        short position, short type, short length, const SQLERRORSINK& sink);
void DeleteFreeFieldRow(CADOCONNECTION& connection, const SQLDESCRIPTION& desc, short file, const char* name,
                        const SQLERRORSINK& sink);

} // namespace VodexCore::VodexRel
