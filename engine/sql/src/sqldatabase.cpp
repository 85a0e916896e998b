// The database of a base.
#include "vodex/sql/sqldatabase.h"

#include <cstring>
#include <memory>

#include <comdef.h>

#include "gxcore/boundary.h"
#include "vodex/core/vodexerr.h"
#include "vodex/sql/sqlcommand.h"
#include "vodex/sql/sqlerror.h"

namespace VodexCore::VodexRel {

namespace {

constexpr const char* kMaintenance = "postgres";

void CheckName(const char* name)
{
    if (!name || !*name || std::strpbrk(name, ";{}=")) throw GXCore::FAILINFO(_com_error(E_INVALIDARG));
}

// The name inside the double quotes of a statement: its quotes doubled.
std::string QuotedIdentifier(const char* name)
{
    std::string out;
    for (const char* p = name; *p; ++p) {
        out += *p;
        if (*p == '"') out += '"';
    }
    return out;
}

bool DatabaseExists(CADOCONNECTION& connection, const char* database)
{
    CADOCOMMAND cmd = TextCommand(connection, 3100);
    BindText(cmd, database);
    CADORECORDSET rows;
    TranslateSqlError(connection, cmd.Execute(ADO_KIND_TEXT, &rows), nullptr);
    return FirstLong(rows) > 0;
}

} // namespace

std::string GetDatabaseName(const char* basePath)
{
    const char* name = basePath;
    for (const char* p = basePath; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':') name = p + 1;
    std::string out(name);
    const size_t dot = out.rfind('.');
    if (dot != std::string::npos) out.resize(dot);
    if (!out.empty()) CharUpperBuffA(&out[0], DWORD(out.size()));
    return out;
}

std::string FormatConnectionString(const char* dataSource, const char* database)
{
    CheckName(dataSource);
    CheckName(database);
    return std::string("DSN=") + dataSource + ";Database=" + database;
}

bool CreateDatabaseIfMissing(CADOCONNECTION& connection, const char* dataSource, const char* database)
{
    CheckName(database);
    bool opened = false;
    bool created = false;
    GXCore::FAILINFO failure;
    const short rc = GXCore::Boundary(failure, [&] {
        if (connection.IsOpen()) connection.Close();
        connection.Create();
        const std::string text = FormatConnectionString(dataSource, kMaintenance);
        if (short e = connection.Open(text.c_str())) GXCore::ThrowFail(e);
        opened = true;
        if (!DatabaseExists(connection, database)) {
            std::unique_ptr<char[]> statement = NewStatementBuffer();
            FormatStatement(statement.get(), 3101, QuotedIdentifier(database).c_str());
            RunStatement(connection, statement.get(), nullptr);
            created = true;
        }
        connection.SetDefaultDatabase(database);
    });
    if (rc == 0) return created;
    if (created) DropDatabase(connection, database);
    if (opened) GXCore::Boundary([&] { connection.Close(); });
    throw failure;
}

short DropDatabase(CADOCONNECTION& connection, const char* database)
{
    return GXCore::Boundary([&] {
        CheckName(database);
        connection.SetDefaultDatabase(kMaintenance);
        std::unique_ptr<char[]> statement = NewStatementBuffer();
        FormatStatement(statement.get(), 3103, QuotedIdentifier(database).c_str());
        RunStatement(connection, statement.get(), nullptr);
    });
}

} // namespace VodexCore::VodexRel
