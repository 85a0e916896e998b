// The server objects of an open base: whether they are complete, their
// creation and removal on demand, and the SQL names of files and indexes.
// A missing object answers 0 and raises nothing; a statement the server
// refuses raises as any other.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gxcore/failinfo.h"
#include "vodex/core/tempnum.h"
#include "vodex/core/vodexerr.h"
#include "vodex/intf/vxq.h"
#include "vodex/sql/sqlcommand.h"
#include "vodex/sql/sqlconstraints.h"
#include "vodex/sql/sqlmapping.h"
#include "vodex/sql/sqlnames.h"
#include "vodex/sql/sqlnav.h"
#include "vodex/sql/sqlschema.h"
#include "vodex/sql/sqlsystables.h"
#include "vodex/sql/vxsql.h"

namespace VodexCore::VodexRel {

namespace {

// The column types as the access layer reads them back.
enum : short {
    T_SMALLINT = 2,
    T_INTEGER = 3,
    T_NUMERIC = 131,
    T_TIMESTAMP = 135,
    T_CHAR = 129,
    T_VARCHAR = 200,
    T_TEXT = 201,
    T_BYTES = 204,
};

// A column as the table's creation text declares it.
struct EXPECTED {
    short type = 0;
    short length = 0;
    bool nullable = true;
    bool computed = false;
};

EXPECTED Expect(const std::string& definition)
{
    EXPECTED e;
    e.computed = definition.find("GENERATED") != std::string::npos;
    e.nullable = definition.find(" not null") == std::string::npos;
    int n = 0;
    if (definition.compare(0, 8, "smallint") == 0) {
        e.type = T_SMALLINT;
    } else if (definition.compare(0, 7, "integer") == 0) {
        e.type = T_INTEGER;
    } else if (definition.compare(0, 7, "numeric") == 0) {
        e.type = T_NUMERIC;
    } else if (definition.compare(0, 9, "timestamp") == 0) {
        e.type = T_TIMESTAMP;
    } else if (definition.compare(0, 5, "bytea") == 0) {
        e.type = T_BYTES;
        e.length = -1;
    } else if (definition.compare(0, 4, "text") == 0) {
        e.type = T_TEXT;
        e.length = -1;
    } else if (std::sscanf(definition.c_str(), "char(%d)", &n) == 1) {
        e.type = T_CHAR;
        e.length = short(n);
    } else if (std::sscanf(definition.c_str(), "varchar(%d)", &n) == 1) {
        e.type = T_VARCHAR;
        e.length = short(n);
    }
    return e;
}

// A column of the name and type; a length of -1 on either side takes any.
bool HasColumn(const SQLSCHEMACOLUMNS& columns, const char* name, short type, short length = -1)
{
    for (const tagSCHEMACOLUMN& c : columns)
        if (lstrcmpiA(c.szName, name) == 0)
            return c.nType == type && (length == -1 || c.nLength == -1 || c.nLength == length);
    return false;
}

// Every data column of a table as its creation made it.
bool DataColumnsMatch(const tagSQLTABLE& table, const SQLSCHEMACOLUMNS& columns)
{
    for (size_t i = 0; i < table.columns.size(); ++i) {
        const std::string clause = FormatTableColumn(table, i);
        const size_t space = clause.find(' ');
        const EXPECTED e = Expect(space == std::string::npos ? std::string() : clause.substr(space + 1));
        const char* name = table.columns[i].szName;
        // A computed companion's default and nullability are the server's.
        if (e.computed ? !HasColumn(columns, name, e.type, e.length)
                       : !MatchColumn(columns, name, false, e.nullable, e.type, e.length))
            return false;
    }
    return true;
}

const char* const kSysProcedures[] = {
    "VX_Version",          "VX_PurgeLock",       "VX_LockRecord",        "VX_IsFileLock",
    "VX_UnLockRecord",     "VX_UnLockFile",      "VX_IsRecordLock",      "VX_LockFile",
    "VX_LockVrac",         "VX_UnLockVrac",      "VX_IsVracLock",        "VX_PurgeNotification",
    "VX_PurgeMessage",     "VX_PurgeRegMessage", "VX_PurgeRegUser",      "VX_PurgeRegFile",
    "VX_PurgeUserSession", "VX_Notify",          "VX_SendMessage",       "VX_RegisterUser",
    "VX_UnRegisterUser",   "VX_RegisterMessage", "VX_UnRegisterMessage", "VX_RegisterFile",
    "VX_UnRegisterFile",   "VX_Disconnect",      "VX_Connect",           "VX_ExisteBase",
    "VX_FntIsFileLock",    "VX_FntIsVracLock",   "VX_FntIsRecordLock",   "VX_FntExisteBase",
    "VX_FntStr",           "VX_FntCptStr",       "VX_FntNumStr",         "VX_MaintenanceIndex",
};

} // namespace

// The description's constraints of a file, each under its name: unique ones,
// foreign keys toward this base's type, and those toward another type once a
// base of that type and version is in the database; then the link procedure
// toward each other type.
bool CVXSQL::FileConstraintsExist(short file)
{
    const int32_t own = int32_t(GetType());
    std::unique_ptr<char[]> text(new char[VXQ_SQLTEXTLEN]);
    char name[VXQ_NAMELEN] = {};
    for (short n = 0;; ++n) {
        short owner = 0;
        const short rc = VXQ_ResGetSqlContrainteUnique(m_hInstance, m_nResId, n, &owner, name, text.get());
        if (rc == 1) break;
        if (rc != 0) Fail(rc, 0);
        if (owner != file) continue;
        if (!UniqueConstraintExists(m_conn, GetUniqueConstraintName(m_sqlDesc, file, name).c_str(), m_sink))
            return false;
    }
    std::vector<int32_t> others;
    for (short n = 0;; ++n) {
        short owner = 0;
        long type = 0, version = 0;
        const short rc = VXQ_ResGetSqlContrainteForeign(m_hInstance, m_nResId, n, &owner, &type, &version,
                                                        name, text.get());
        if (rc == 1) break;
        if (rc != 0) Fail(rc, 0);
        if (owner != file) continue;
        bool test = int32_t(type) == own;
        if (!test) {
            bool known = false;
            for (int32_t t : others) known = known || t == int32_t(type);
            if (!known && others.size() < size_t(SQL_MAXLINKTYPES)) others.push_back(int32_t(type));
            CADOCOMMAND cmd = TextCommand(m_conn, 3267);
            BindText(cmd, VodexRel::TypeText(int32_t(type)).c_str());
            BindLong(cmd, int32_t(version));
            CADORECORDSET rows;
            Translate(cmd.Execute(ADO_KIND_TEXT, &rows));
            test = FirstLong(rows) != 0;
        }
        if (test && !ForeignKeyExists(
                        m_conn, GetForeignKeyName(m_sqlDesc, file, own, int32_t(type), name).c_str(), m_sink))
            return false;
    }
    for (int32_t other : others)
        if (!FunctionExists(m_conn,
                            ("VX_UpdateLink" + VodexRel::TypeText(own) + VodexRel::TypeText(other)).c_str(),
                            m_sink))
            return false;
    return true;
}

short CVXSQL::ValidateSqlSysSchema()
{
    if (!CheckSysTables(m_conn, nullptr, m_sink)) return 0;
    for (const char* name : kSysProcedures)
        if (!FunctionExists(m_conn, name, m_sink)) return 0;
    return 1;
}

short CVXSQL::ValidateSqlFileSchema(short file)
{
    if (file < 0 || size_t(file) >= m_sqlDesc.Files().size()) Fail(VXERR_NOSUCHFILE, 0);
    const tagSQLTABLE& t = m_sqlDesc.Files()[file];
    if (!TableExists(m_conn, t.szName, m_sink)) return 0;
    SQLSCHEMACOLUMNS columns;
    ReadTableColumns(m_conn, nullptr, t.szName, columns);
    if (!DataColumnsMatch(t, columns)) return 0;
    if (!HasColumn(columns, "vxProt", T_SMALLINT) || !HasColumn(columns, "vxMarq", T_INTEGER) ||
        !HasColumn(columns, "vxCreateur", T_CHAR, 4) || !HasColumn(columns, "vxModification", T_TIMESTAMP) ||
        !HasColumn(columns, "vxReplication", T_INTEGER) || !HasColumn(columns, "vxFlag", T_SMALLINT))
        return 0;
    if (!PrimaryKeyExists(m_conn, t.szName, m_sink)) return 0;
    const std::vector<tagSQLINDEX>& indexes = m_sqlDesc.Indexes();
    for (short i = 0; i < short(indexes.size()); ++i)
        if (indexes[i].nFile == file && !IndexExists(m_conn, indexes[i].szName, m_sink)) return 0;
    if (!FileConstraintsExist(file)) return 0;
    for (short i = 0; i < short(indexes.size()); ++i) {
        if (indexes[i].nFile != file) continue;
        for (int kind = SQLNAV_NEXT; kind <= SQLNAV_EQUAL; ++kind)
            if (!FunctionExists(m_conn, NavigationFunctionName(m_sqlDesc, i, SQLNAVKIND(kind)).c_str(),
                                m_sink))
                return 0;
    }
    for (SQLTRIGGERKIND kind : {SQLTRIG_ENGINE_INSERT, SQLTRIG_ENGINE_UPDATE, SQLTRIG_ENGINE_DELETE})
        if (!TriggerExists(m_conn, GetTriggerName(m_sqlDesc, kind, file).c_str(), m_sink)) return 0;
    // The application triggers of the description's texts.
    static const SQLTRIGGERKIND kinds[] = {SQLTRIG_APPL_INSERT, SQLTRIG_APPL_UPDATE, SQLTRIG_APPL_DELETE};
    short (*const texts[])(HINSTANCE, short, short, char*) = {
        VXQ_ResGetSqlTrigInsert, VXQ_ResGetSqlTrigUpdate, VXQ_ResGetSqlTrigDelete};
    std::unique_ptr<char[]> text(new char[SQL_STATEMENT_SIZE]);
    for (int k = 0; k < 3; ++k) {
        text[0] = 0;
        if (texts[k](m_hInstance, m_nResId, file, text.get()) != 0 || !text[0]) continue;
        if (!TriggerExists(m_conn, GetTriggerName(m_sqlDesc, kinds[k], file).c_str(), m_sink)) return 0;
    }
    return 1;
}

short CVXSQL::ValidateSqlVracSchema(short vrac)
{
    if (vrac < 0 || size_t(vrac) >= m_sqlDesc.Vracs().size()) Fail(VXERR_BADVRACNUM, 0);
    const tagSQLTABLE& t = m_sqlDesc.Vracs()[vrac];
    if (!TableExists(m_conn, t.szName, m_sink)) return 0;
    SQLSCHEMACOLUMNS columns;
    ReadTableColumns(m_conn, nullptr, t.szName, columns);
    if (!DataColumnsMatch(t, columns)) return 0;
    if (t.nOccurNb > 1 && !HasColumn(columns, "vxIndice", T_SMALLINT)) return 0;
    if (!HasColumn(columns, "vxMarq", T_INTEGER)) return 0;
    if (!PrimaryKeyExists(m_conn, t.szName, m_sink)) return 0;
    for (SQLTRIGGERKIND kind : {SQLTRIG_VRAC_UPDATE, SQLTRIG_VRAC_DELETE})
        if (!TriggerExists(m_conn, GetTriggerName(m_sqlDesc, kind, vrac).c_str(), m_sink)) return 0;
    return 1;
}

void CVXSQL::ContrainteSqlCreate(short)
{
    if (IsMulti()) Fail(VXERR_FILEINUSE, 0);
    const SQLCONSTRAINTSOURCE source{m_hInstance, m_nResId, int32_t(GetType())};
    CreateApplicationConstraints(m_conn, m_sqlDesc, source, m_sink);
}

void CVXSQL::ContrainteSqlDelete(short)
{
    if (IsMulti()) Fail(VXERR_FILEINUSE, 0);
    DropApplicationConstraints(m_conn, m_sqlDesc, m_sink);
}

void CVXSQL::ContrainteSqlUpdateLink(short)
{
    if (IsMulti()) Fail(VXERR_FILEINUSE, 0);
    RunLinkProcedures(m_conn, int32_t(GetType()), true, m_sink);
}

void CVXSQL::IndexSqlCreate(short)
{
    if (IsMulti()) Fail(VXERR_FILEINUSE, 0);
    CreateIndexes(m_conn, m_sqlDesc, m_sink);
}

void CVXSQL::IndexSqlDelete(short)
{
    if (IsMulti()) Fail(VXERR_FILEINUSE, 0);
    DropIndexes(m_conn, m_sqlDesc, m_sink);
}

void CVXSQL::SqlGetFileName(short file, char* text)
{
    const char* name = TableName(file);
    if (!name) Fail(VXERR_NOSUCHFILE, 0);
    std::strcpy(text, name);
}

void CVXSQL::SqlGetIndexName(short index, char* text)
{
    if (IsTmpNumber(index)) {
        const short slot = TmpIndex(index);
        if (slot < 0 || size_t(slot) >= m_tmpIndexSql.size()) Fail(VXERR_BADFUNCTION, 0);
        std::strcpy(text, m_tmpIndexSql[slot].szName);
        return;
    }
    if (index < 0 || size_t(index) >= m_sqlDesc.Indexes().size()) Fail(VXERR_BADFUNCTION, 0);
    std::strcpy(text, m_sqlDesc.Indexes()[index].szName);
}

} // namespace VodexCore::VodexRel
