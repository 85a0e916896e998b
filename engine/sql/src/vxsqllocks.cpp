// This connection's lock counts and the server's lock procedures.
#include "gxcore/failinfo.h"
#include "vodex/core/vodexerr.h"
#include "vodex/sql/vxsql.h"

namespace VodexCore::VodexRel {

void CVXSQL::SqlLockFile(short, short)
{
    Fail(VXERR_BADFUNCTION, 0);
}

void CVXSQL::SqlUnLockFile(short, short)
{
    Fail(VXERR_BADFUNCTION, 0);
}

void CVXSQL::SqlLockRecord(int32_t, short, short)
{
    Fail(VXERR_BADFUNCTION, 0);
}

void CVXSQL::SqlUnLockRecord(int32_t, short, short)
{
    Fail(VXERR_BADFUNCTION, 0);
}

void CVXSQL::SqlLockVrac(short)
{
    Fail(VXERR_BADFUNCTION, 0);
}

void CVXSQL::SqlUnLockVrac(short)
{
    Fail(VXERR_BADFUNCTION, 0);
}

int32_t CVXSQL::SqlIsFileLocked(short, short)
{
    Fail(VXERR_BADFUNCTION, 0);
    return 0;
}

int32_t CVXSQL::SqlIsRecordLocked(int32_t, short)
{
    Fail(VXERR_BADFUNCTION, 0);
    return 0;
}

uint16_t CVXSQL::GetFileLockCount(short, short) const
{
    Fail(VXERR_BADFUNCTION, 0);
    return 0;
}

uint16_t CVXSQL::GetVracLockCount(short) const
{
    Fail(VXERR_BADFUNCTION, 0);
    return 0;
}

const tagSQLRECLOCK* CVXSQL::FindRecordLock(int32_t, short) const
{
    Fail(VXERR_BADFUNCTION, 0);
    return 0;
}

void CVXSQL::SizeLockCounts()
{
    Fail(VXERR_BADFUNCTION, 0);
}

void CVXSQL::ReleaseAllLocks()
{
    Fail(VXERR_BADFUNCTION, 0);
}

CVXSQL::CSHAREDLOCK::CSHAREDLOCK(CVXSQL& base, short file) : m_base(base), m_file(file) {}

CVXSQL::CSHAREDLOCK::~CSHAREDLOCK() {}

} // namespace VodexCore::VodexRel
