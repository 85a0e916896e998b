// Statement buffers, runs and bound commands.
#include "vodex/sql/sqlcommand.h"

#include <new>

namespace VodexCore::VodexRel {

std::unique_ptr<char[]> NewStatementBuffer()
{
    std::unique_ptr<char[]> text(new (std::nothrow) char[SQL_STATEMENT_SIZE]);
    ::FailNull(text.get());
    text[0] = 0;
    return text;
}

void RunStatement(CADOCONNECTION& connection, const char* text, const SQLERRORSINK& sink)
{
    TranslateSqlError(connection, connection.Execute(text, ADO_KIND_TEXT), sink);
}

CADOCOMMAND TextCommand(CADOCONNECTION& connection, short number)
{
    std::unique_ptr<char[]> text = NewStatementBuffer();
    FormatStatement(text.get(), number);
    CADOCOMMAND cmd;
    cmd.Create();
    cmd.SetActiveConnection(connection);
    cmd.SetText(text.get());
    cmd.SetKind(ADO_KIND_TEXT);
    return cmd;
}

void BindText(CADOCOMMAND& cmd, const char* value)
{
    CADOPARAMETER p;
    if (value)
        cmd.CreateTextParameter(value, p, nullptr);
    else
        cmd.CreateNullParameter(ADO_VARCHAR, p, nullptr);
    cmd.GetParameters().Append(p);
}

void BindShort(CADOCOMMAND& cmd, short value)
{
    CADOPARAMETER p;
    cmd.CreateShortParameter(value, p, nullptr);
    cmd.GetParameters().Append(p);
}

void BindLong(CADOCOMMAND& cmd, int32_t value)
{
    CADOPARAMETER p;
    cmd.CreateLongParameter(value, p, nullptr);
    cmd.GetParameters().Append(p);
}

void BindGuid(CADOCOMMAND& cmd, const GUID& value)
{
    CADOPARAMETER p;
    cmd.CreateGuidParameter(value, p, nullptr);
    cmd.GetParameters().Append(p);
}

void BindBinary(CADOCOMMAND& cmd, const void* bytes, size_t count)
{
    CADOPARAMETER p;
    cmd.CreateBinaryParameter(bytes, static_cast<unsigned short>(count), p, nullptr);
    cmd.GetParameters().Append(p);
}

int32_t FirstLong(CADORECORDSET& rows)
{
    int32_t value = 0;
    if (!rows.IsEOF()) rows.GetFields().GetItem(0).GetNumericLong(&value);
    return value;
}

} // namespace VodexCore::VodexRel
