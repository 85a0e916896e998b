// The write bookkeeping of the base: counters numbered before an insert,
// and the base-mode bracket of the operations on replication state.
//
// Two stations must never number a counter alike: the number is read under
// the transaction lock of the table's counters, the one the insert trigger
// takes too, so that a second station waits until the first one's insert
// ends its transaction. (A maximum cannot be read FOR UPDATE here.)
#include <cstring>

#include "gxcore/failinfo.h"
#include "vodex/core/vodexerr.h"
#include "vodex/sql/sqlcommand.h"
#include "vodex/sql/sqlsysprocs.h"
#include "vodex/sql/vxsql.h"

namespace VodexCore::VodexRel {

short CVXSQL::NumberCounters(short file, void* image, std::vector<bool>* changed)
{
    // A deadlock or a time-out of the numbering may have ended the caller's
    // transaction on the server; the statement then ran again alone.
    const bool inTransaction = m_conn.GetTransLevel() > 0;
    auto ended = [&] { return inTransaction && m_conn.GetTransLevel() == 0; };
    if (file < 0 || size_t(file) >= m_sqlDesc.Files().size()) Fail(VXERR_NOSUCHFILE, 0);
    const tagSQLTABLE& table = m_sqlDesc.Files()[file];
    uint8_t* record = static_cast<uint8_t*>(image);
    bool locked = false;
    for (const tagSQLINDEX& index : m_sqlDesc.Indexes()) {
        if (index.nFile != file || !(index.nFlags & 0x1)) continue;
        const short column = index.seg[0].nColumn;
        if (column < 0 || size_t(column) >= table.columns.size()) continue;
        const tagSQLCOLUMN& c = table.columns[column];
        const bool wide = c.nType == 2 || c.nType == 19;
        int32_t value = 0;
        if (wide) {
            std::memcpy(&value, record + c.nOffset, 4);
        } else {
            int16_t v16 = 0;
            std::memcpy(&v16, record + c.nOffset, 2);
            value = v16;
        }
        if (value != 0) continue;
        if (changed && size_t(column) < changed->size()) (*changed)[column] = true;
        if (!locked) {
            CADOCOMMAND lock = TextCommand(m_conn, 3262);
            BindText(lock, table.szName);
            CADORECORDSET none;
            if (short r = Translate(lock.Execute(ADO_KIND_TEXT, &none))) return r;
            if (ended()) return short(ADO_NATIVE_DEADLOCK);
            locked = true;
        }
        FormatStatement(Statement(), 3263, c.szName, table.szName);
        CADORECORDSET rows;
        if (short r = Translate(m_conn.Execute(Statement(), ADO_KIND_TEXT, &rows))) return r;
        if (ended()) return short(ADO_NATIVE_DEADLOCK);
        const int32_t next = FirstLong(rows) + 1;
        if (wide) {
            std::memcpy(record + c.nOffset, &next, 4);
        } else {
            const int16_t v16 = int16_t(next);
            std::memcpy(record + c.nOffset, &v16, 2);
        }
    }
    return 0;
}

void CVXSQL::ReturnToModes(short mode, short creatMode)
{
    WriteSingleUserMode(m_conn, m_szType, mode, true, m_sink);
    m_nMode = mode;
    m_nCreatMode = creatMode;
    m_bMulti = mode == 0 ? 1 : 0;
}

void CVXSQL::EnterSyncMode()
{
    m_nSyncMode[0] = m_nMode;
    m_nSyncCreat[0] = m_nCreatMode;
    if (m_nMode != 0) ReturnToModes(0, m_nCreatMode);
}

void CVXSQL::LeaveSyncMode()
{
    if (m_nSyncMode[0] != 0) ReturnToModes(m_nSyncMode[0], m_nSyncCreat[0]);
}

void CVXSQL::KeepSyncMode()
{
    m_nSyncMode[1] = m_nSyncMode[0];
    m_nSyncCreat[1] = m_nSyncCreat[0];
}

void CVXSQL::RestoreSyncMode()
{
    if (m_nSyncMode[1] != 0) ReturnToModes(m_nSyncMode[1], m_nSyncCreat[1]);
}

CVXSQL::CSYNCMODE::~CSYNCMODE()
{
    try {
        m_base.LeaveSyncMode();
    } catch (...) {
        // The operation's own failure, if any, is the one reported; a base
        // that could not go back to single-user stays shared.
    }
}

} // namespace VodexCore::VodexRel
