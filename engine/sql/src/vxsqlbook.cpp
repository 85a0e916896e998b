// The write bookkeeping of the base: counters numbered before an insert,
// and the base-mode bracket of the operations on replication state.
#include "gxcore/failinfo.h"
#include "vodex/core/vodexerr.h"
#include "vodex/sql/vxsql.h"

namespace VodexCore::VodexRel {

void CVXSQL::NumberCounters(short, void*, std::vector<bool>*)
{
    Fail(VXERR_BADFUNCTION, 0);
}

void CVXSQL::EnterSyncMode()
{
    Fail(VXERR_BADFUNCTION, 0);
}

void CVXSQL::LeaveSyncMode()
{
    Fail(VXERR_BADFUNCTION, 0);
}

void CVXSQL::KeepSyncMode()
{
    Fail(VXERR_BADFUNCTION, 0);
}

void CVXSQL::RestoreSyncMode()
{
    Fail(VXERR_BADFUNCTION, 0);
}

} // namespace VodexCore::VodexRel
