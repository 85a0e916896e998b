// Creation of the tables, keys and indexes of a base.
#include "vodex/sql/sqlschema.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "vodex/core/vodexerr.h"
#include "vodex/sql/sqlcommand.h"
#include "vodex/sql/sqlmapping.h"
#include "vodex/sql/sqltext.h"

namespace VodexCore::VodexRel {

namespace {

bool Count(CADOCONNECTION& connection, short number, const char* name, const SQLERRORSINK& sink)
{
    const std::unique_ptr<char[]> s = NewStatementBuffer();
    FormatStatement(s.get(), number, name);
    CADORECORDSET rows;
    TranslateSqlError(connection, connection.Execute(s.get(), ADO_KIND_TEXT, &rows), sink);
    return FirstLong(rows) > 0;
}

void Step(const SQLPROGRESS& progress)
{
    if (progress && progress()) GXCore::ThrowFail(VXERR_CANCELLED);
}

struct KEYFUNCTION {
    const char* name;
    short text;
};
const KEYFUNCTION kKeyFunctions[] = {{"VX_FntStr", 3010}, {"VX_FntCptStr", 3011}, {"VX_FntNumStr", 3012}};

} // namespace

bool TableExists(CADOCONNECTION& connection, const char* table, const SQLERRORSINK& sink)
{
    return Count(connection, 3109, table, sink);
}

bool PrimaryKeyExists(CADOCONNECTION& connection, const char* table, const SQLERRORSINK& sink)
{
    return Count(connection, 3399, table, sink);
}

bool IndexExists(CADOCONNECTION& connection, const char* index, const SQLERRORSINK& sink)
{
    return Count(connection, 3323, index, sink);
}

bool FunctionExists(CADOCONNECTION& connection, const char* name, const SQLERRORSINK& sink)
{
    return Count(connection, 3336, name, sink);
}

bool ProcedureExists(CADOCONNECTION& connection, const char* name, const SQLERRORSINK& sink)
{
    return Count(connection, 3110, name, sink);
}

bool TriggerExists(CADOCONNECTION& connection, const char* name, const SQLERRORSINK& sink)
{
    return Count(connection, 3258, name, sink);
}

bool UniqueConstraintExists(CADOCONNECTION& connection, const char* name, const SQLERRORSINK& sink)
{
    return Count(connection, 3327, name, sink);
}

bool ForeignKeyExists(CADOCONNECTION& connection, const char* name, const SQLERRORSINK& sink)
{
    return Count(connection, 3330, name, sink);
}

void DropFunctionIfExists(CADOCONNECTION& connection, const char* name, const SQLERRORSINK& sink)
{
    if (!FunctionExists(connection, name, sink)) return;
    const std::unique_ptr<char[]> s = NewStatementBuffer();
    FormatStatement(s.get(), 3337, name);
    RunStatement(connection, s.get(), sink);
}

void DropTriggerIfExists(CADOCONNECTION& connection, const char* table, const char* name,
                         const SQLERRORSINK& sink)
{
    if (!TriggerExists(connection, name, sink)) return;
    const std::unique_ptr<char[]> s = NewStatementBuffer();
    FormatStatement(s.get(), 3264, name, table);
    RunStatement(connection, s.get(), sink);
}

void DropForeignKeyIfExists(CADOCONNECTION& connection, const char* table, const char* name,
                            const SQLERRORSINK& sink)
{
    if (!ForeignKeyExists(connection, name, sink)) return;
    const std::unique_ptr<char[]> s = NewStatementBuffer();
    FormatStatement(s.get(), 3317, table, name);
    RunStatement(connection, s.get(), sink);
}

void DropTable(CADOCONNECTION& connection, const char* name, const SQLERRORSINK& sink)
{
    if (name[0] != '#' && !TableExists(connection, name, sink)) return;
    const std::unique_ptr<char[]> s = NewStatementBuffer();
    FormatStatement(s.get(), 3325, name);
    CADORECORDSET rows;
    TranslateSqlError(connection, connection.Execute(s.get(), ADO_KIND_TEXT, &rows), sink);
    std::vector<std::pair<std::string, std::string>> keys;
    for (; !rows.IsEOF(); rows.MoveNext()) {
        char constraint[128] = {}, table[128] = {};
        rows.GetFields().GetItem(0).GetText(constraint, sizeof constraint);
        rows.GetFields().GetItem(1).GetText(table, sizeof table);
        keys.emplace_back(constraint, table);
    }
    for (const auto& k : keys) DropForeignKeyIfExists(connection, k.second.c_str(), k.first.c_str(), sink);
    FormatStatement(s.get(), 3226, name);
    RunStatement(connection, s.get(), sink);
}

void InstallKeyFunctions(CADOCONNECTION& connection, const SQLERRORSINK& sink)
{
    for (const KEYFUNCTION& f : kKeyFunctions) {
        if (FunctionExists(connection, f.name, sink)) continue;
        const std::unique_ptr<char[]> s = NewStatementBuffer();
        FormatStatement(s.get(), f.text);
        RunStatement(connection, s.get(), sink);
    }
}

void CreateFileTables(CADOCONNECTION& connection, const SQLDESCRIPTION& desc, const SQLERRORSINK& sink,
                      const SQLPROGRESS& progress)
{
    for (short n = 0; n < short(desc.Files().size()); ++n) {
        Step(progress);
        const std::unique_ptr<char[]> s = NewStatementBuffer();
        SQLTEXT text(s.get());
        FormatCreateFileTable(desc, n, text);
        RunStatement(connection, text.Text(), sink);
    }
}

void CreateVracTables(CADOCONNECTION& connection, const SQLDESCRIPTION& desc, const SQLERRORSINK& sink,
                      const SQLPROGRESS& progress)
{
    for (short n = 0; n < short(desc.Vracs().size()); ++n) {
        Step(progress);
        const std::unique_ptr<char[]> s = NewStatementBuffer();
        SQLTEXT text(s.get());
        FormatCreateVracTable(desc, n, text);
        RunStatement(connection, text.Text(), sink);
    }
}

void CreatePrimaryKeys(CADOCONNECTION& connection, const SQLDESCRIPTION& desc, const SQLERRORSINK& sink,
                       const SQLPROGRESS& progress)
{
    for (const auto* tables : {&desc.Files(), &desc.Vracs()}) {
        for (const tagSQLTABLE& t : *tables) {
            Step(progress);
            if (PrimaryKeyExists(connection, t.szName, sink)) continue;
            const std::unique_ptr<char[]> s = NewStatementBuffer();
            FormatPrimaryKey(t.szName, s.get());
            RunStatement(connection, s.get(), sink);
        }
    }
}

void CreateIndexes(CADOCONNECTION& connection, const SQLDESCRIPTION& desc, const SQLERRORSINK& sink,
                   const SQLPROGRESS& progress)
{
    for (short i = 0; i < short(desc.Indexes().size()); ++i) {
        Step(progress);
        if (IndexExists(connection, desc.Indexes()[size_t(i)].szName, sink)) continue;
        const std::unique_ptr<char[]> s = NewStatementBuffer();
        FormatCreateIndex(desc, i, s.get());
        RunStatement(connection, s.get(), sink);
    }
}

void DropIndexes(CADOCONNECTION& connection, const SQLDESCRIPTION& desc, const SQLERRORSINK& sink)
{
    for (short i = 0; i < short(desc.Indexes().size()); ++i) {
        if (!IndexExists(connection, desc.Indexes()[size_t(i)].szName, sink)) continue;
        const std::unique_ptr<char[]> s = NewStatementBuffer();
        FormatDropIndex(desc, i, s.get());
        RunStatement(connection, s.get(), sink);
    }
}

} // namespace VodexCore::VodexRel
