#include "sqlrun.h"

#include "bizutil/textops.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/ressearch.h"
#include "vodex/intf/objdatabase.h"
#include "vodex/intf/sql.h"

namespace TradeBiz {

void RunSqlRow(VodexObjet::CVXDATABASE& db, const SQLQUERYSPEC& spec,
               const std::function<void(const VodexSQL::CVXFIELDS&)>& read)
{
    using namespace VodexCore;
    VodexSQL::CVXCOMMAND command = db.GetSqlConnection().CreateCommand();
    HINSTANCE module = ResFindModule("SQLSTR", spec.textId);
    FailNull(module);
    command.SetText(module, spec.textId);
    for (const std::string& tag : spec.tags) command.SetTagEnable(tag.c_str(), 1);
    for (const SQLPARAMSPEC& p : spec.params) {
        const char* name = p.name.c_str();
        if (p.type == VXSQLTYPE_TEXT)
            command.AddParameter(p.text.c_str(), name);
        else if (p.type == VXSQLTYPE_DATE)
            command.AddParameter(static_cast<unsigned short>(p.number), name);
        else if (p.type == VXSQLTYPE_SHORT)
            command.AddParameter(static_cast<short>(p.number), name);
        else
            command.AddParameter(p.number, name);
    }
    VodexSQL::CVXRECORDSET rows;
    command.ExecuteRequete(&rows);
    if (!rows.GetEof()) read(rows.GetFields());
}

std::string RunSqlRowText(VodexObjet::CVXDATABASE& db, const SQLQUERYSPEC& spec, const char* field)
{
    char value[256] = {};
    RunSqlRow(db, spec, [&](const VodexSQL::CVXFIELDS& fields) { fields[field].GetValue(value); });
    TrimRightSpaces(value);
    return value;
}

} // namespace TradeBiz
