// The server objects of an open base: their checks, their creation and
// removal on demand, the SQL names, and temporary files and indexes filled
// by an application's SQL command.
#include "gxcore/failinfo.h"
#include "vodex/core/vodexerr.h"
#include "vodex/sql/vxsql.h"

namespace VodexCore::VodexRel {

void CVXSQL::SqlNewIndex(short, short, const tagDEFSSINDEX*, VodexSQL::CVXCOMMAND&, short*)
{
    Fail(VXERR_BADFUNCTION, 0);
}

void CVXSQL::SqlNewFile(short, const tagDEFSQLFIELD*, short, const tagDEFFILEINDEX*, VodexSQL::CVXCOMMAND&,
                        short*, short*)
{
    Fail(VXERR_BADFUNCTION, 0);
}

void CVXSQL::SqlGetIndexName(short, char*)
{
    Fail(VXERR_BADFUNCTION, 0);
}

void CVXSQL::SqlGetFileName(short, char*)
{
    Fail(VXERR_BADFUNCTION, 0);
}

short CVXSQL::ValidateSqlSysSchema()
{
    Fail(VXERR_BADFUNCTION, 0);
    return 0;
}

short CVXSQL::ValidateSqlFileSchema(short)
{
    Fail(VXERR_BADFUNCTION, 0);
    return 0;
}

short CVXSQL::ValidateSqlVracSchema(short)
{
    Fail(VXERR_BADFUNCTION, 0);
    return 0;
}

void CVXSQL::ContrainteSqlCreate(short)
{
    Fail(VXERR_BADFUNCTION, 0);
}

void CVXSQL::ContrainteSqlDelete(short)
{
    Fail(VXERR_BADFUNCTION, 0);
}

void CVXSQL::ContrainteSqlUpdateLink(short)
{
    Fail(VXERR_BADFUNCTION, 0);
}

void CVXSQL::IndexSqlCreate(short)
{
    Fail(VXERR_BADFUNCTION, 0);
}

void CVXSQL::IndexSqlDelete(short)
{
    Fail(VXERR_BADFUNCTION, 0);
}

} // namespace VodexCore::VodexRel
