// Record writes (insert, update, delete) and the vrac records.
#include "gxcore/failinfo.h"
#include "vodex/core/vodexerr.h"
#include "vodex/sql/vxsql.h"

namespace VodexCore::VodexRel {

void CVXSQL::WriteRecord(short, void*, tagTMARQUEUR*, const GUID*, uint32_t)
{
    Fail(VXERR_BADFUNCTION, 0);
}

uint16_t CVXSQL::UpdateRecord(short, void*, tagTMARQUEUR*, uint32_t)
{
    Fail(VXERR_BADFUNCTION, 0);
    return 0;
}

void CVXSQL::DeleteRecord(short, tagTMARQUEUR*, uint32_t)
{
    Fail(VXERR_BADFUNCTION, 0);
}

void CVXSQL::LitVrac(short, short, void*)
{
    Fail(VXERR_BADFUNCTION, 0);
}

void CVXSQL::EcritVrac(short, short, const void*)
{
    Fail(VXERR_BADFUNCTION, 0);
}

bool CVXSQL::IsVracStored(short)
{
    Fail(VXERR_BADFUNCTION, 0);
    return 0;
}

} // namespace VodexCore::VodexRel
