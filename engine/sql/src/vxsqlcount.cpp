// Counts, ranks and relative reads.
#include "gxcore/failinfo.h"
#include "vodex/core/vodexerr.h"
#include "vodex/sql/vxsql.h"

namespace VodexCore::VodexRel {

short CVXSQL::LectNb(short, uint32_t, void*, tagTMARQUEUR*, int32_t*)
{
    Fail(VXERR_BADFUNCTION, 0);
    return 0;
}

void CVXSQL::GetNbElem(short, short, uint32_t*)
{
    Fail(VXERR_BADFUNCTION, 0);
}

short CVXSQL::Count(short, uint32_t, uint32_t, uint32_t*)
{
    Fail(VXERR_BADFUNCTION, 0);
    return 0;
}

void CVXSQL::LastFirst(short, uint32_t, short*)
{
    Fail(VXERR_BADFUNCTION, 0);
}

short CVXSQL::GetRelative(short, int32_t, void*, int32_t*, tagTMARQUEUR*, int32_t*)
{
    Fail(VXERR_BADFUNCTION, 0);
    return 0;
}

} // namespace VodexCore::VodexRel
