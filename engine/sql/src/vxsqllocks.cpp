// This connection's lock counts and the server's lock procedures.
//
// What this file keeps true:
//  1. Only the first lock of a kind and its last release reach the server;
//     the others change a count.
//  2. Shared and exclusive file locks never reach the server: the count of
//     this connection is the lock.
//  3. A count is raised only once the server granted the lock. A lock the
//     server did not grant (a refusal, the waiting answer, a deadlock)
//     leaves the count as it was and fails.
//  4. A record's entry lives while one of its two counts is not 0.
#include <algorithm>
#include <cstring>

#include "gxcore/failinfo.h"
#include "vodex/core/tempnum.h"
#include "vodex/core/vodexerr.h"
#include "vodex/sql/ado.h"
#include "vodex/sql/vxsql.h"

namespace VodexCore::VodexRel {

namespace {

// Position of a file lock mode in the counts: shared, exclusive, modify,
// delete; -1 for another mode.
int CountSlot(short mode)
{
    switch (mode) {
    case 0:
        return 0;
    case 1:
        return 1;
    case 3:
        return 2;
    case 2:
        return 3;
    default:
        return -1;
    }
}

// A call of one of the server's lock procedures, its table name first.
class CLOCKCALL {
public:
    CLOCKCALL(CADOCONNECTION& connection, const char* procedure, const char* table)
    {
        m_cmd.Create();
        m_cmd.SetActiveConnection(connection);
        m_cmd.SetText(procedure);
        m_cmd.SetKind(ADO_KIND_PROCEDURE);
        CADOPARAMETER p;
        m_cmd.CreateTextParameter(table, p, nullptr);
        m_cmd.GetParameters().Append(p);
    }
    void Short(short value)
    {
        CADOPARAMETER p;
        m_cmd.CreateShortParameter(value, p, nullptr);
        m_cmd.GetParameters().Append(p);
    }
    void Long(int32_t value)
    {
        CADOPARAMETER p;
        m_cmd.CreateLongParameter(value, p, nullptr);
        m_cmd.GetParameters().Append(p);
    }
    void Output()
    {
        CADOPARAMETER p;
        m_cmd.CreateOutParameter(ADO_INTEGER, 4, p, nullptr);
        m_cmd.GetParameters().Append(p);
        m_out = p;
        m_hasOut = true;
    }
    short Run() { return m_cmd.Execute(ADO_KIND_PROCEDURE); }
    int32_t Answer()
    {
        int32_t value = 0;
        if (m_hasOut) m_out.GetLong(&value);
        return value;
    }

private:
    CADOCOMMAND m_cmd;
    CADOPARAMETER m_out;
    bool m_hasOut = false;
};

} // namespace

const char* CVXSQL::TableName(short file) const
{
    if (IsTmpNumber(file)) {
        const short slot = TmpFile(file);
        if (slot >= 0 && size_t(slot) < m_tmpFileTables.size()) return m_tmpFileTables[slot].szName;
        return nullptr;
    }
    return m_sqlDesc.GetSqlTableName(file);
}

const char* CVXSQL::VracTableName(short vrac) const
{
    if (vrac < 0 || size_t(vrac) >= m_sqlDesc.Vracs().size()) return nullptr;
    return m_sqlDesc.Vracs()[vrac].szName;
}

void CVXSQL::SizeLockCounts()
{
    m_fileLocks.assign(size_t(std::max<short>(GetFileNb(), 0)), tagSQLFILELOCKS());
    m_vracLocks.assign(size_t(std::max<short>(GetVracNb(), 0)), 0);
    m_recLocks.clear();
}

uint16_t CVXSQL::GetFileLockCount(short file, short mode) const
{
    const int slot = CountSlot(mode);
    if (slot < 0 || file < 0 || size_t(file) >= m_fileLocks.size()) return 0;
    return m_fileLocks[file].count[slot];
}

uint16_t CVXSQL::GetVracLockCount(short vrac) const
{
    if (vrac < 0 || size_t(vrac) >= m_vracLocks.size()) return 0;
    return m_vracLocks[vrac];
}

const tagSQLRECLOCK* CVXSQL::FindRecordLock(int32_t marq, short file) const
{
    for (const tagSQLRECLOCK& e : m_recLocks)
        if (e.nMarq == marq && e.nFile == file) return &e;
    return nullptr;
}

void CVXSQL::SqlLockFile(short file, short mode)
{
    const int slot = CountSlot(mode);
    if (slot < 0) return;
    if (file < 0 || size_t(file) >= m_fileLocks.size()) Fail(VXERR_NOSUCHFILE, 0);
    uint16_t& count = m_fileLocks[file].count[slot];
    if (count != 0) {
        ++count;
        return;
    }
    if (mode >= 2) {
        CLOCKCALL call(m_conn, "VX_LockFile", TableName(file));
        call.Short(mode);
        const short r = Translate(call.Run());
        // Not granted: a waiting answer or a deadlock is a refusal here.
        if (r != 0) Fail(mode == 3 ? VXERR_INUSESQL : VXERR_DELETEREFUSED, 0);
    }
    count = 1;
}

void CVXSQL::SqlUnLockFile(short file, short mode)
{
    const int slot = CountSlot(mode);
    if (slot < 0) return;
    if (file < 0 || size_t(file) >= m_fileLocks.size()) Fail(VXERR_NOSUCHFILE, 0);
    uint16_t& count = m_fileLocks[file].count[slot];
    if (count == 0) Fail(VXERR_NOTLOCKED, 0);
    if (--count != 0 || mode < 2) return;
    CLOCKCALL call(m_conn, "VX_UnLockFile", TableName(file));
    call.Short(mode);
    Translate(call.Run());
}

void CVXSQL::SqlLockVrac(short vrac)
{
    if (vrac < 0 || size_t(vrac) >= m_vracLocks.size()) Fail(VXERR_BADVRACNUM, 0);
    uint16_t& count = m_vracLocks[vrac];
    if (count != 0) {
        ++count;
        return;
    }
    CLOCKCALL call(m_conn, "VX_LockVrac", VracTableName(vrac));
    if (Translate(call.Run()) != 0) Fail(VXERR_INUSE, 0);
    count = 1;
}

void CVXSQL::SqlUnLockVrac(short vrac)
{
    if (vrac < 0 || size_t(vrac) >= m_vracLocks.size()) Fail(VXERR_BADVRACNUM, 0);
    uint16_t& count = m_vracLocks[vrac];
    if (count == 0) Fail(VXERR_NOTLOCKED, 0);
    if (--count != 0) return;
    CLOCKCALL call(m_conn, "VX_UnLockVrac", VracTableName(vrac));
    Translate(call.Run());
}

void CVXSQL::SqlLockRecord(int32_t marq, short file, short mode)
{
    if (mode != 3 && mode != 4) Fail(VXERR_BADFUNCTION, 0);
    auto it = std::find_if(m_recLocks.begin(), m_recLocks.end(),
                           [&](const tagSQLRECLOCK& e) { return e.nMarq == marq && e.nFile == file; });
    if (it != m_recLocks.end()) {
        uint16_t& count = mode == 3 ? it->nModify : it->nRead;
        if (count != 0) {
            ++count;
            return;
        }
    }
    const char* table = TableName(file);
    if (!table) Fail(VXERR_NOSUCHFILE, 0);
    CLOCKCALL call(m_conn, "VX_LockRecord", table);
    call.Short(mode);
    call.Long(marq);
    if (Translate(call.Run()) != 0) Fail(VXERR_INUSE2, 0);
    if (it != m_recLocks.end()) {
        (mode == 3 ? it->nModify : it->nRead) = 1;
        return;
    }
    tagSQLRECLOCK e;
    e.nMarq = marq;
    e.nFile = file;
    (mode == 3 ? e.nModify : e.nRead) = 1;
    m_recLocks.push_back(e);
}

void CVXSQL::SqlUnLockRecord(int32_t marq, short file, short mode)
{
    auto it = std::find_if(m_recLocks.begin(), m_recLocks.end(),
                           [&](const tagSQLRECLOCK& e) { return e.nMarq == marq && e.nFile == file; });
    if (it == m_recLocks.end() || (mode != 3 && mode != 4)) Fail(VXERR_NOTLOCKED, 0);
    uint16_t& count = mode == 3 ? it->nModify : it->nRead;
    if (count == 0) Fail(VXERR_NOTLOCKED, 0);
    const bool last = --count == 0;
    if (it->nModify == 0 && it->nRead == 0) m_recLocks.erase(it);
    if (!last) return;
    const char* table = TableName(file);
    if (!table) Fail(VXERR_NOSUCHFILE, 0);
    CLOCKCALL call(m_conn, "VX_UnLockRecord", table);
    call.Short(mode);
    call.Long(marq);
    Translate(call.Run());
}

int32_t CVXSQL::SqlIsFileLocked(short file, short mode)
{
    const char* table = TableName(file);
    if (!table) Fail(VXERR_NOSUCHFILE, 0);
    CLOCKCALL call(m_conn, "VX_IsFileLock", table);
    call.Short(mode);
    call.Output();
    Translate(call.Run());
    return call.Answer();
}

int32_t CVXSQL::SqlIsRecordLocked(int32_t marq, short file)
{
    const char* table = TableName(file);
    if (!table) Fail(VXERR_NOSUCHFILE, 0);
    CLOCKCALL call(m_conn, "VX_IsRecordLock", table);
    call.Long(marq);
    call.Output();
    Translate(call.Run());
    return call.Answer();
}

void CVXSQL::ReleaseAllLocks()
{
    static const short modes[4] = {0, 1, 3, 2}; // the counts' order
    for (size_t f = 0; f < m_fileLocks.size(); ++f)
        for (int slot = 0; slot < 4; ++slot)
            if (m_fileLocks[f].count[slot] != 0) {
                m_fileLocks[f].count[slot] = 1;
                SqlUnLockFile(short(f), modes[slot]);
            }
    for (size_t v = 0; v < m_vracLocks.size(); ++v)
        if (m_vracLocks[v] != 0) {
            m_vracLocks[v] = 1;
            SqlUnLockVrac(short(v));
        }
    // Backwards: each release may remove the entry it ends.
    for (size_t i = m_recLocks.size(); i-- > 0;) {
        tagSQLRECLOCK e = m_recLocks[i];
        if (e.nModify) {
            m_recLocks[i].nModify = 1;
            if (e.nRead) m_recLocks[i].nRead = 1;
            SqlUnLockRecord(e.nMarq, e.nFile, 3);
            if (e.nRead) SqlUnLockRecord(e.nMarq, e.nFile, 4);
        } else if (e.nRead) {
            m_recLocks[i].nRead = 1;
            SqlUnLockRecord(e.nMarq, e.nFile, 4);
        }
    }
}

CVXSQL::CSHAREDLOCK::CSHAREDLOCK(CVXSQL& base, short file) : m_base(base), m_file(file)
{
    if (IsTmpNumber(file) || base.GetFileLockCount(file, 1) != 0) return;
    base.SqlLockFile(file, 0);
    m_held = true;
}

CVXSQL::CSHAREDLOCK::~CSHAREDLOCK()
{
    if (!m_held) return;
    try {
        m_base.SqlUnLockFile(m_file, 0);
    } catch (...) {
        // A shared count is this connection's own: its release cannot fail.
    }
}

} // namespace VodexCore::VodexRel
