// The base's single-user mode, its user count and the engine's lock
// operations on files, records and vracs. Temporary files take no lock: they
// are the session's own tables. A delete, modify or record lock request is
// made under a shared lock of the file, as a read is, unless this
// connection holds the file exclusively.
#include "gxcore/failinfo.h"
#include "vodex/core/tempnum.h"
#include "vodex/core/vodexerr.h"
#include "vodex/sql/sqlsysprocs.h"
#include "vodex/sql/vxsql.h"

namespace VodexCore::VodexRel {

void CVXSQL::ApplyBaseMode(short mode)
{
    m_nMode = mode;
    m_nCreatMode = mode;
    m_bMulti = mode == 0 ? 1 : 0;
}

void CVXSQL::SetBaseMode(short mode)
{
    WriteSingleUserMode(m_conn, m_szType, mode, true, m_sink);
    ApplyBaseMode(mode);
}

short CVXSQL::GetUserNb()
{
    return CountBaseSessions(m_conn, m_szType, m_sink);
}

void CVXSQL::LockFile(short file, short mode)
{
    if (mode < 0 || mode > 3) Fail(VXERR_BADFUNCTION, 0);
    if (IsTmpNumber(file)) return;
    if (mode >= 2) {
        CSHAREDLOCK shared(*this, file);
        SqlLockFile(file, mode);
        return;
    }
    SqlLockFile(file, mode);
}

void CVXSQL::UnLockFile(short file, short mode)
{
    if (mode < 0 || mode > 3) Fail(VXERR_BADFUNCTION, 0);
    if (IsTmpNumber(file)) return;
    SqlUnLockFile(file, mode);
}

void CVXSQL::LockRecord(short file, short mode, uint32_t rec)
{
    if (mode != 3 && mode != 4) Fail(VXERR_BADFUNCTION, 0);
    if (IsTmpNumber(file)) return;
    CSHAREDLOCK shared(*this, file);
    SqlLockRecord(int32_t(rec), file, mode);
}

void CVXSQL::UnLockRecord(short file, short mode, uint32_t rec)
{
    if (mode != 3 && mode != 4) Fail(VXERR_BADFUNCTION, 0);
    if (IsTmpNumber(file)) return;
    SqlUnLockRecord(int32_t(rec), file, mode);
}

void CVXSQL::LockVrac(short vrac, short mode)
{
    if (mode != 3) Fail(VXERR_BADFUNCTION, 0);
    SqlLockVrac(vrac);
}

void CVXSQL::UnLockVrac(short vrac, short mode)
{
    if (mode != 3) Fail(VXERR_BADFUNCTION, 0);
    SqlUnLockVrac(vrac);
}

short CVXSQL::IsFileLockDl(short file)
{
    return short(SqlIsFileLocked(file, 2));
}

short CVXSQL::IsFileLockMo(short file)
{
    return short(SqlIsFileLocked(file, 3));
}

short CVXSQL::IsRecLockMo(short file, uint32_t rec)
{
    return short(SqlIsRecordLocked(int32_t(rec), file));
}

} // namespace VodexCore::VodexRel
