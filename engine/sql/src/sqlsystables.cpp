// The system tables: creation, checks and the free-field catalogue rows.
#include "vodex/sql/sqlsystables.h"

#include <cstring>
#include <memory>

#include "vodex/core/vodexerr.h"
#include "vodex/sql/sqlcommand.h"
#include "vodex/sql/sqlnames.h"
#include "vodex/sql/sqlschema.h"

namespace VodexCore::VodexRel {

namespace {

// ADO type numbers of the columns as the access layer reads them.
enum : short {
    T_I2 = 2,
    T_I4 = 3,
    T_GUID = 72,
    T_CHAR = 129,
    T_TIMESTAMP = 135,
    T_VARCHAR = 200,
    T_BYTES = 204
};

struct EXPECTEDCOLUMN {
    const char* name;
    bool hasDefault;
    bool nullable;
    short type;
    short length;
};

enum KEYKIND { KEY_NONE, KEY_UNIQUE, KEY_PRIMARY };

struct SYSTABLE {
    const char* name;
    short createText;
    KEYKIND keyKind;
    const char* key;
    std::vector<EXPECTEDCOLUMN> columns;
};

// The columns the back-end uses, as (name, has default, nullable, type,
// length); sysname is varchar(128), an identity neither defaulted nor
// nullable.
const std::vector<SYSTABLE>& SysTables()
{
    static const std::vector<SYSTABLE> tables = {
        {"vxSysTable",
         3104,
         KEY_UNIQUE,
         "UK_VXSYSTABLE",
         {{"VX_VodexVersion", false, false, T_I4, 0},
          {"VX_DescVersion", false, true, T_I4, 0},
          {"VX_Creator", false, true, T_CHAR, 4},
          {"VX_Type", false, true, T_CHAR, 4},
          {"VX_Mono", false, true, T_I4, 0},
          {"VX_Version", false, true, T_I4, 0},
          {"VX_TrigVersion", false, true, T_I4, 0},
          {"VX_Replication", false, true, T_I4, 0},
          {"VX_LocalGUID", true, true, T_GUID, 0}}},
        {"vxNotification",
         3166,
         KEY_PRIMARY,
         "PK_VXMODIF",
         {{"vxSession", false, true, T_I2, 0},
          {"vxFile", false, false, T_VARCHAR, 128},
          {"vxType", false, true, T_I2, 0},
          {"vxUser", false, true, T_I2, 0},
          {"vxIndMod", false, true, T_I2, 0},
          {"vxMarq", false, true, T_I4, 0},
          {"vxModif", false, false, T_I4, 0}}},
        {"vxMessage",
         3167,
         KEY_PRIMARY,
         "PK_VXMESSAGE",
         {{"vxSession", false, true, T_I2, 0},
          {"vxUser", false, true, T_I2, 0},
          {"vxMessage", false, true, T_VARCHAR, 255},
          {"vxModif", false, false, T_I4, 0}}},
        {"vxRegMessage", 3168, KEY_NONE, nullptr, {{"vxSession", false, true, T_I2, 0}}},
        {"vxRegUser", 3169, KEY_NONE, nullptr, {{"vxSession", false, true, T_I2, 0}}},
        {"vxRegFile",
         3170,
         KEY_NONE,
         nullptr,
         {{"vxSession", false, true, T_I2, 0}, {"vxFile", false, false, T_VARCHAR, 128}}},
        {"vxUserSession",
         3185,
         KEY_NONE,
         nullptr,
         {{"vxSession", false, true, T_I2, 0},
          {"VX_Type", false, true, T_CHAR, 4},
          {"VX_Creator", false, true, T_CHAR, 4}}},
        {"vxSysLink",
         3283,
         KEY_NONE,
         nullptr,
         {{"VX_Type", false, false, T_CHAR, 4}, {"VX_Path", false, false, T_VARCHAR, 260}}},
        {"vxSysLibre",
         3304,
         KEY_NONE,
         nullptr,
         {{"VX_File", false, false, T_VARCHAR, 128},
          {"VX_Name", false, false, T_VARCHAR, 128},
          {"VX_Pos", false, false, T_I2, 0},
          {"VX_Type", false, false, T_I2, 0},
          {"VX_Len", false, false, T_I2, 0},
          {"VX_Flag", true, true, T_I2, 0},
          {"VX_Formule", false, true, T_VARCHAR, 1024},
          {"VX_Creator", false, true, T_CHAR, 4}}},
        {"vxSysSite",
         3349,
         KEY_PRIMARY,
         "PK_VXSYSSITE",
         {{"VX_SiteGUID", false, false, T_GUID, 0}, {"VX_Name", false, true, T_VARCHAR, 255}}},
        {"vxSysAbonnement",
         3350,
         KEY_PRIMARY,
         "PK_VXSYSABONNEMENT",
         {{"VX_SiteGUID", false, false, T_GUID, 0},
          {"VX_IdArticle", false, false, T_I2, 0},
          {"VX_LastReplication", false, false, T_I4, 0}}},
        {"vxSysLogRecord",
         3351,
         KEY_PRIMARY,
         "PK_VXSYSLOGRECORD",
         {{"VX_Operation", false, false, T_I2, 0},
          {"VX_DateOperation", true, true, T_TIMESTAMP, 0},
          {"VX_Creator", false, false, T_CHAR, 4},
          {"VX_SiteOrigine", false, true, T_GUID, 0},
          {"VX_Replication", false, false, T_I4, 0},
          {"VX_Identifiant", false, false, T_BYTES, 32},
          {"vxMarq", false, false, T_I4, 0},
          {"vxFile", false, false, T_VARCHAR, 128},
          {"vxLogMarq", false, false, T_I4, 0}}},
    };
    return tables;
}

const SYSTABLE& SysTable(SQLSYSTABLE table)
{
    if (table < 0 || table >= SQLSYS_COUNT) GXCore::ThrowFail(VXERR_BADFUNCTION);
    return SysTables()[size_t(table)];
}

bool PrimaryKeyNamedExists(CADOCONNECTION& connection, const char* name, const SQLERRORSINK& sink)
{
    std::unique_ptr<char[]> text = NewStatementBuffer();
    FormatStatement(text.get(), 3329, name);
    CADORECORDSET rows;
    TranslateSqlError(connection, connection.Execute(text.get(), ADO_KIND_TEXT, &rows), sink);
    return FirstLong(rows) > 0;
}

const char* FileTable(const SQLDESCRIPTION& desc, short file)
{
    const char* table = desc.GetSqlTableName(file);
    if (!table) GXCore::ThrowFail(VXERR_NOSUCHFILE);
    return table;
}

} // namespace

const char* GetSysTableName(SQLSYSTABLE table)
{
    return SysTable(table).name;
}

void ReadTableColumns(CADOCONNECTION& connection, const char* database, const char* table,
                      SQLSCHEMACOLUMNS& columns)
{
    CADORECORDSET rows = connection.OpenColumnsSchema(database, "public", table, nullptr);
    for (; !rows.IsEOF(); rows.MoveNext()) {
        CADOFIELDS fields = rows.GetFields();
        tagSCHEMACOLUMN c;
        fields.GetItemByName("COLUMN_NAME").GetText(c.szName, sizeof c.szName);
        int32_t value = 0;
        fields.GetItemByName("DATA_TYPE").GetNumericLong(&value);
        c.nType = int16_t(value);
        CADOFIELD length = fields.GetItemByName("CHARACTER_MAXIMUM_LENGTH");
        if (length.IsNull()) {
            c.nLength = int16_t(c.nType == T_BYTES || c.nType == 201 ? -1 : 0);
        } else {
            length.GetNumericLong(&value);
            c.nLength = int16_t(value == 2147483647 ? -1 : value);
        }
        fields.GetItemByName("COLUMN_HASDEFAULT").GetBool(&c.bHasDefault);
        fields.GetItemByName("IS_NULLABLE").GetBool(&c.bNullable);
        columns.push_back(c);
    }
}

bool MatchColumn(const SQLSCHEMACOLUMNS& columns, const char* name, bool hasDefault, bool nullable,
                 short type, short length)
{
    for (const tagSCHEMACOLUMN& c : columns) {
        if (lstrcmpiA(c.szName, name) != 0) continue;
        if (c.nType == type && (c.nLength == length || c.nLength == -1) &&
            (c.bHasDefault != 0) == hasDefault && (c.bNullable != 0) == nullable)
            return true;
    }
    return false;
}

bool CheckSysTable(CADOCONNECTION& connection, const char* database, SQLSYSTABLE which,
                   const SQLERRORSINK& sink)
{
    const SYSTABLE& t = SysTable(which);
    if (!TableExists(connection, t.name, sink)) return false;
    SQLSCHEMACOLUMNS columns;
    ReadTableColumns(connection, database, t.name, columns);
    for (const EXPECTEDCOLUMN& c : t.columns)
        if (!MatchColumn(columns, c.name, c.hasDefault, c.nullable, c.type, c.length)) return false;
    switch (t.keyKind) {
    case KEY_UNIQUE:
        return UniqueConstraintExists(connection, t.key, sink);
    case KEY_PRIMARY:
        return PrimaryKeyNamedExists(connection, t.key, sink);
    default:
        return true;
    }
}

bool CheckSysTables(CADOCONNECTION& connection, const char* database, const SQLERRORSINK& sink)
{
    for (int i = 0; i < SQLSYS_COUNT; ++i)
        if (!CheckSysTable(connection, database, SQLSYSTABLE(i), sink)) return false;
    return true;
}

void CreateSystemTables(CADOCONNECTION& connection, const SQLERRORSINK& sink)
{
    for (const SYSTABLE& t : SysTables()) {
        if (TableExists(connection, t.name, sink)) continue;
        std::unique_ptr<char[]> text = NewStatementBuffer();
        FormatStatement(text.get(), t.createText);
        RunStatement(connection, text.get(), sink);
    }
}

void InsertSysTableRow(CADOCONNECTION& connection, int32_t engineVersion, int32_t descVersion,
                       int32_t creator, int32_t type, int32_t schemaVersion, int32_t trigVersion,
                       const SQLERRORSINK& sink)
{
    CADOCOMMAND cmd = TextCommand(connection, 3105);
    BindLong(cmd, engineVersion);
    BindLong(cmd, descVersion);
    BindText(cmd, TypeText(creator).c_str());
    BindText(cmd, TypeText(type).c_str());
    BindLong(cmd, schemaVersion);
    BindLong(cmd, trigVersion);
    TranslateSqlError(connection, cmd.Execute(ADO_KIND_TEXT), sink);
}

void InsertFreeFieldRow(CADOCONNECTION& connection, const SQLDESCRIPTION& desc, short file, const char* name,
                        short position, short type, short length, const SQLERRORSINK& sink)
{
    CADOCOMMAND cmd = TextCommand(connection, 3305);
    BindText(cmd, FileTable(desc, file));
    BindText(cmd, name);
    BindShort(cmd, position);
    BindShort(cmd, type);
    BindShort(cmd, length);
    TranslateSqlError(connection, cmd.Execute(ADO_KIND_TEXT), sink);
}

void UpdateFreeFieldRow(CADOCONNECTION& connection, const SQLDESCRIPTION& desc, short file, const char* name,
                        short position, short type, short length, const SQLERRORSINK& sink)
{
    CADOCOMMAND cmd = TextCommand(connection, 3306);
    BindShort(cmd, position);
    BindShort(cmd, type);
    BindShort(cmd, length);
    BindText(cmd, FileTable(desc, file));
    BindText(cmd, name);
    TranslateSqlError(connection, cmd.Execute(ADO_KIND_TEXT), sink);
}

void DeleteFreeFieldRow(CADOCONNECTION& connection, const SQLDESCRIPTION& desc, short file, const char* name,
                        const SQLERRORSINK& sink)
{
    CADOCOMMAND cmd = TextCommand(connection, 3307);
    BindText(cmd, FileTable(desc, file));
    BindText(cmd, name);
    TranslateSqlError(connection, cmd.Execute(ADO_KIND_TEXT), sink);
}

} // namespace VodexCore::VodexRel
