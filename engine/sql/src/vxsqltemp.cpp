// The server side of temporary files and indexes: the session's own tables.
#include "gxcore/failinfo.h"
#include "vodex/core/vodexerr.h"
#include "vodex/sql/vxsql.h"

namespace VodexCore::VodexRel {

short CVXSQL::TmpIndexCreate(short, short)
{
    return VXERR_BADFUNCTION;
}

short CVXSQL::TmpIndexDispose(short)
{
    return VXERR_BADFUNCTION;
}

short CVXSQL::TmpFileCreate(short, const tagDEFSQLFIELD*, short, short, const tagDEFFILEINDEX*)
{
    return VXERR_BADFUNCTION;
}

short CVXSQL::TmpFileDispose(short)
{
    return VXERR_BADFUNCTION;
}

} // namespace VodexCore::VodexRel
