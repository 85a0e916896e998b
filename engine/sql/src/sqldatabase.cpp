// The database of a base.
#include "vodex/sql/sqldatabase.h"

#include <cstring>
#include <memory>
#include <new>

#include <comdef.h>

#include "gxcore/boundary.h"
#include "vodex/core/vodexerr.h"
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

std::unique_ptr<char[]> Statement()
{
    std::unique_ptr<char[]> text(new (std::nothrow) char[SQL_STATEMENT_SIZE]);
    ::FailNull(text.get());
    return text;
}

void Run(CADOCONNECTION& connection, const char* text)
{
    TranslateSqlError(connection, connection.Execute(text, ADO_KIND_TEXT), nullptr);
}

bool DatabaseExists(CADOCONNECTION& connection, const char* database)
{
    std::unique_ptr<char[]> text = Statement();
    FormatStatement(text.get(), 3100);
    CADOCOMMAND cmd;
    cmd.Create();
    cmd.SetActiveConnection(connection);
    cmd.SetText(text.get());
    cmd.SetKind(ADO_KIND_TEXT);
    CADOPARAMETER name;
    cmd.CreateTextParameter(database, name, nullptr);
    cmd.GetParameters().Append(name);
    CADORECORDSET rows;
    TranslateSqlError(connection, cmd.Execute(ADO_KIND_TEXT, &rows), nullptr);
    int32_t count = 0;
    if (!rows.IsEOF()) rows.GetFields().GetItem(0).GetNumericLong(&count);
    return count > 0;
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
            std::unique_ptr<char[]> statement = Statement();
            FormatStatement(statement.get(), 3101, QuotedIdentifier(database).c_str());
            Run(connection, statement.get());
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
        std::unique_ptr<char[]> statement = Statement();
        FormatStatement(statement.get(), 3103, QuotedIdentifier(database).c_str());
        Run(connection, statement.get());
    });
}

} // namespace VodexCore::VodexRel
