// The base's single-user mode, its user count and the engine's lock
// operations on files, records and vracs.
#include "gxcore/failinfo.h"
#include "vodex/core/vodexerr.h"
#include "vodex/sql/vxsql.h"

namespace VodexCore::VodexRel {

void CVXSQL::SetBaseMode(short)
{
    Fail(VXERR_BADFUNCTION, 0);
}

short CVXSQL::GetUserNb()
{
    Fail(VXERR_BADFUNCTION, 0);
    return 0;
}

void CVXSQL::LockFile(short, short)
{
    Fail(VXERR_BADFUNCTION, 0);
}

void CVXSQL::UnLockFile(short, short)
{
    Fail(VXERR_BADFUNCTION, 0);
}

void CVXSQL::LockRecord(short, short, uint32_t)
{
    Fail(VXERR_BADFUNCTION, 0);
}

void CVXSQL::UnLockRecord(short, short, uint32_t)
{
    Fail(VXERR_BADFUNCTION, 0);
}

void CVXSQL::LockVrac(short, short)
{
    Fail(VXERR_BADFUNCTION, 0);
}

void CVXSQL::UnLockVrac(short, short)
{
    Fail(VXERR_BADFUNCTION, 0);
}

short CVXSQL::IsFileLockDl(short)
{
    Fail(VXERR_BADFUNCTION, 0);
    return 0;
}

short CVXSQL::IsFileLockMo(short)
{
    Fail(VXERR_BADFUNCTION, 0);
    return 0;
}

short CVXSQL::IsRecLockMo(short, uint32_t)
{
    Fail(VXERR_BADFUNCTION, 0);
    return 0;
}

} // namespace VodexCore::VodexRel
