// Record reads through the indexes: searches, first, last, next and
// previous, with the file's cursor and position marker.
#include "gxcore/failinfo.h"
#include "vodex/core/vodexerr.h"
#include "vodex/sql/vxsql.h"

namespace VodexCore::VodexRel {

short CVXSQL::ReadSearch(short, short, void*, tagTMARQUEUR*, int32_t*)
{
    Fail(VXERR_BADFUNCTION, 0);
    return 0;
}

short CVXSQL::TestKey(short, void*)
{
    Fail(VXERR_BADFUNCTION, 0);
    return 0;
}

short CVXSQL::ReadFirst(short, void*, tagTMARQUEUR*, int32_t*)
{
    Fail(VXERR_BADFUNCTION, 0);
    return 0;
}

short CVXSQL::ReadLast(short, void*, tagTMARQUEUR*, int32_t*)
{
    Fail(VXERR_BADFUNCTION, 0);
    return 0;
}

short CVXSQL::ReadPrevious(short, void*, tagTMARQUEUR*, int32_t*)
{
    Fail(VXERR_BADFUNCTION, 0);
    return 0;
}

short CVXSQL::ReadNext(short, void*, tagTMARQUEUR*, int32_t*)
{
    Fail(VXERR_BADFUNCTION, 0);
    return 0;
}

void CVXSQL::SetRecordPos(short, uint32_t, void*, tagTMARQUEUR*)
{
    Fail(VXERR_BADFUNCTION, 0);
}

short CVXSQL::GetDirect(short*, uint32_t*, uint32_t*, void*, short*)
{
    Fail(VXERR_BADFUNCTION, 0);
    return 0;
}

} // namespace VodexCore::VodexRel
