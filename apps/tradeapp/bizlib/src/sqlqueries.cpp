#include "tradebiz/sqlqueries.h"

#include <memory>

#include "bizutil/textops.h"
#include "cptaview.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/ressearch.h"
#include "vodex/intf/objdatabase.h"
#include "vodex/intf/sql.h"

using namespace VodexCore;

namespace {

SQLPARAMSPEC Text(const char* name, const char* value)
{
    return {name, VXSQLTYPE_TEXT, VXSQLDIR_INPUT, 0, value, 0};
}
SQLPARAMSPEC Date(const char* name, PACKEDDATE value)
{
    return {name, VXSQLTYPE_DATE, VXSQLDIR_INPUT, 0, std::string(), static_cast<long>(value)};
}
SQLPARAMSPEC Short(const char* name, short value)
{
    return {name, VXSQLTYPE_SHORT, VXSQLDIR_INPUT, 0, std::string(), value};
}
SQLPARAMSPEC Output(const char* name, short type, short size)
{
    return {name, type, VXSQLDIR_OUTPUT, size, std::string(), 0};
}

PACKEDDATE MonthOf(PACKEDDATE d)
{
    return static_cast<PACKEDDATE>((d & ~0x1F) | 1);
}

VodexSQL::CVXCOMMAND Run(const SQLQUERYSPEC& spec)
{
    VodexSQL::CVXCONNECTION connection;
    bizcpta::DatabaseObject()->GetSqlConnection(connection);
    VodexSQL::CVXCOMMAND command = connection.CreateCommand();
    HINSTANCE module = ResFindModule("SQLSTR", spec.textId);
    FailNull(module);
    command.SetText(module, spec.textId);
    for (const std::string& tag : spec.tags) command.SetTagEnable(tag.c_str(), 1);
    for (const SQLPARAMSPEC& p : spec.params) {
        const char* name = p.name.c_str();
        if (p.direction == VXSQLDIR_OUTPUT)
            command.AddParameter(command.CreateOutParameter(p.type, p.size, name));
        else if (p.type == VXSQLTYPE_TEXT)
            command.AddParameter(p.text.c_str(), name);
        else if (p.type == VXSQLTYPE_DATE)
            command.AddParameter(static_cast<unsigned short>(p.number), name);
        else if (p.type == VXSQLTYPE_SHORT)
            command.AddParameter(static_cast<short>(p.number), name);
        else
            command.AddParameter(p.number, name);
    }
    command.ExecuteRequete();
    return command;
}

} // namespace

SQLQUERYSPEC LetteringQuery(const char* account, PACKEDDATE start, PACKEDDATE end, short lettered, short kind)
{
    return {kSqlLastLettering,
            {"Lettrage", kind ? "CompteG" : "CompteT"},
            {Output("lettr", VXSQLTYPE_TEXT, 4), Text("CGCT_Num", account), Date("D_DebutExo", start),
             Date("D_FinExo", end), Short("EC_Lettre", lettered ? 1 : 0)}};
}

SQLQUERYSPEC PieceQuery(const char* journal, PACKEDDATE start, PACKEDDATE end, bool otherJournals)
{
    return {kSqlLastPiece,
            {otherJournals ? "NotJO_NumAN" : "EqualJO_Num"},
            {Output("EC_Piece", VXSQLTYPE_TEXT, 14), Date("D_DebutExo", MonthOf(start)),
             Date("D_FinExo", MonthOf(end)), Text("JO_Num", journal)}};
}

SQLQUERYSPEC TaxRegisterQuery(short type, int year1900)
{
    return {kSqlLastTaxRegister,
            {},
            {Output("RT_No", VXSQLTYPE_LONG, 4), Short("RT_Type", type),
             Date("dateDe", DateMake(1, 1, year1900 + 1900)),
             Date("dateA", DateMake(31, 12, year1900 + 1900))}};
}

std::string RunSqlQueryText(const SQLQUERYSPEC& spec, const char* output)
{
    VodexSQL::CVXCOMMAND command = Run(spec);
    VodexSQL::CVXPARAMETER parameter = command.GetParameters()[output];
    std::unique_ptr<char[]> value(new char[parameter.GetSize() + 1]());
    parameter.GetValue(value.get());
    TrimRightSpaces(value.get());
    TrimLeftSpaces(value.get());
    return value.get();
}

long RunSqlQueryLong(const SQLQUERYSPEC& spec, const char* output)
{
    VodexSQL::CVXCOMMAND command = Run(spec);
    long value = 0;
    command.GetParameters()[output].GetValue(&value);
    return value;
}
