// The replication log and the external-identifier chain of a local base
// (localrepl.h), and the helpers the record writes journal with.
#include "localrepl.h"

#include <cstring>

#include <windows.h>

#include "gxcore/failinfo.h"
#include "localio.h"
#include "localstore.h"
#include "vodex/core/local.h"
#include "vodex/core/vodexerr.h"

namespace VodexCore::VodexFile {

using namespace LocalFormat;
using VodexCore::VXERR_BADBLOCKREAD;

namespace {

enum : uint32_t {
    LE_RECORD = 0,
    LE_NEXT = 4,
    LE_PREV = 8,
    LE_NEXTEXT = 12,
    LE_OPERATION = 16,
    LE_DATE = 18,
    LE_CREATOR = 20,
    LE_SITE = 24,
    LE_STAMP = 26,
    LE_IDENT = 30,
};
static_assert(LE_IDENT + LOG_IDENT_LEN == LOG_ENTRY_LEN, "replication entry layout");

void Encode(const LOCALLOGENTRY& e, uint8_t* b)
{
    PutBE32(b + LE_RECORD, e.record);
    PutBE32(b + LE_NEXT, e.next);
    PutBE32(b + LE_PREV, e.prev);
    PutBE32(b + LE_NEXTEXT, e.nextExt);
    PutBE16(b + LE_OPERATION, e.operation);
    PutBE16(b + LE_DATE, e.date);
    PutBE32(b + LE_CREATOR, e.creator);
    PutBE16(b + LE_SITE, uint16_t(e.site));
    PutBE32(b + LE_STAMP, e.stamp);
    memcpy(b + LE_IDENT, e.ident, LOG_IDENT_LEN);
}

void Decode(const uint8_t* b, LOCALLOGENTRY& e)
{
    e.record = GetBE32(b + LE_RECORD);
    e.next = GetBE32(b + LE_NEXT);
    e.prev = GetBE32(b + LE_PREV);
    e.nextExt = GetBE32(b + LE_NEXTEXT);
    e.operation = GetBE16(b + LE_OPERATION);
    e.date = GetBE16(b + LE_DATE);
    e.creator = GetBE32(b + LE_CREATOR);
    e.site = int16_t(GetBE16(b + LE_SITE));
    e.stamp = GetBE32(b + LE_STAMP);
    memcpy(e.ident, b + LE_IDENT, LOG_IDENT_LEN);
}

} // namespace

bool CLOCALREPLLOG::Present() const
{
    return m_store.IsOpen() && m_store.Version().dynLen >= DYN_MAXLEN;
}

uint32_t CLOCALREPLLOG::MaxSteps() const
{
    // No chain holds more entries than the data area has blocks: a walk that
    // goes further loops (a damaged base).
    const uint32_t top = m_store.Dyn().dataTop, start = m_store.DataStart();
    return (top > start ? (top - start) / (BLOCK_OVERHEAD + LOG_ENTRY_LEN) : 0) + 1;
}

LOCALLOGENTRY CLOCALREPLLOG::Read(uint32_t adr, short* file)
{
    const CLOCALSTORE::PREFIX p = m_store.ReadDataBlock(adr, KIND_LOG);
    if (p.length != LOG_ENTRY_LEN)
        m_store.Damage(VXERR_BADBLOCKREAD, "block %u: a log entry of %u bytes", unsigned(adr),
                       unsigned(p.length));
    uint8_t b[LOG_ENTRY_LEN];
    m_store.File().ReadAt(adr + BLK_DATA, b, LOG_ENTRY_LEN);
    LOCALLOGENTRY e;
    Decode(b, e);
    if (file) *file = p.owner;
    return e;
}

void CLOCALREPLLOG::Write(uint32_t adr, uint16_t cell, short file, const LOCALLOGENTRY& e)
{
    uint8_t b[LOG_ENTRY_LEN];
    Encode(e, b);
    m_store.WriteDataBlock(adr, cell, KIND_LOG, uint8_t(file), b, LOG_ENTRY_LEN);
}

void CLOCALREPLLOG::Rewrite(uint32_t adr, short file, const LOCALLOGENTRY& e)
{
    const CLOCALSTORE::PREFIX p = m_store.ReadDataBlock(adr, KIND_LOG);
    Write(adr, p.cell, file, e);
}

uint32_t CLOCALREPLLOG::Link(short file, LOCALLOGENTRY& e)
{
    if (!Present()) GXCore::ThrowFail(VodexCore::VXERR_BADFUNCTION);
    const uint32_t last = m_store.Dyn().logLast;
    e.prev = last;
    e.next = 0;
    uint16_t cell = 0;
    const uint32_t adr = m_store.Allocate(LOG_ENTRY_LEN, &cell);
    try {
        Write(adr, cell, file, e);
        if (last) {
            short lf = 0;
            LOCALLOGENTRY l = Read(last, &lf);
            l.next = adr;
            Rewrite(last, lf, l);
        } else {
            m_store.SetLogFirst(adr);
        }
    } catch (...) {
        // Nothing points at the new block yet: give it back.
        try {
            m_store.Release(adr, cell);
        } catch (...) {
        }
        throw;
    }
    m_store.SetLogLast(adr);
    return adr;
}

uint32_t CLOCALREPLLOG::Append(short file, LOCALLOGENTRY& e)
{
    e.nextExt = 0;
    return Link(file, e);
}

uint32_t CLOCALREPLLOG::AppendRemoved(short file, LOCALLOGENTRY& e)
{
    e.nextExt = m_store.Dyn().extFirst;
    const uint32_t adr = Link(file, e);
    m_store.SetExtFirst(adr);
    return adr;
}

void CLOCALREPLLOG::Remove(uint32_t adr)
{
    const LOCALLOGENTRY e = Read(adr);
    if (e.next == adr || e.prev == adr || e.nextExt == adr)
        m_store.Damage(VXERR_BADBLOCKREAD, "block %u: a log entry linked to itself", unsigned(adr));
    // Only delete entries go on the identifier chain (invariant 1).
    if (e.operation == LOGOP_DELETE) {
        uint32_t prev = 0, steps = MaxSteps();
        for (uint32_t p = m_store.Dyn().extFirst; p; --steps) {
            if (!steps)
                m_store.Damage(VXERR_BADBLOCKREAD, "block %u: the external-identifier chain loops",
                               unsigned(p));
            short pf = 0;
            LOCALLOGENTRY pe = Read(p, &pf);
            if (p == adr) {
                if (prev) {
                    short qf = 0;
                    LOCALLOGENTRY q = Read(prev, &qf);
                    q.nextExt = e.nextExt;
                    Rewrite(prev, qf, q);
                } else {
                    m_store.SetExtFirst(e.nextExt);
                }
                break;
            }
            prev = p;
            p = pe.nextExt;
        }
    }
    if (e.prev) {
        short pf = 0;
        LOCALLOGENTRY p = Read(e.prev, &pf);
        if (p.next != adr)
            m_store.Damage(VXERR_BADBLOCKREAD, "block %u: the log entry before it does not link to it",
                           unsigned(adr));
        p.next = e.next;
        Rewrite(e.prev, pf, p);
    } else {
        if (m_store.Dyn().logFirst != adr)
            m_store.Damage(VXERR_BADBLOCKREAD, "block %u: a first log entry the dynamic block does not name",
                           unsigned(adr));
        m_store.SetLogFirst(e.next);
    }
    if (e.next) {
        short nf = 0;
        LOCALLOGENTRY n = Read(e.next, &nf);
        n.prev = e.prev;
        Rewrite(e.next, nf, n);
    } else {
        m_store.SetLogLast(e.prev);
    }
    m_store.ReleaseBlock(adr);
}

uint32_t CLOCALREPLLOG::Find(short file, const uint8_t* ident, uint32_t len)
{
    if (!Present() || !ident) return 0;
    uint32_t steps = MaxSteps();
    for (uint32_t p = m_store.Dyn().logFirst; p; --steps) {
        if (!steps) m_store.Damage(VXERR_BADBLOCKREAD, "block %u: a log chain loops", unsigned(p));
        short f = 0;
        const LOCALLOGENTRY e = Read(p, &f);
        if (f == uint8_t(file) && e.operation != LOGOP_DELETE && memcmp(e.ident, ident, len) == 0) return p;
        p = e.next;
    }
    return 0;
}

uint32_t CLOCALREPLLOG::FindRemoved(short file, const uint8_t* ident, uint32_t len)
{
    if (!Present() || !ident) return 0;
    uint32_t steps = MaxSteps();
    for (uint32_t p = m_store.Dyn().extFirst; p; --steps) {
        if (!steps) m_store.Damage(VXERR_BADBLOCKREAD, "block %u: a log chain loops", unsigned(p));
        short f = 0;
        const LOCALLOGENTRY e = Read(p, &f);
        if (f == uint8_t(file) && memcmp(e.ident, ident, len) == 0) return p;
        p = e.nextExt;
    }
    return 0;
}

// ---- helpers of the replication hooks ------------------------------------------------------

uint16_t LocalToday()
{
    // Every write dates its record, and the local time costs a reading of
    // the time-zone settings on some systems: the offset from universal time
    // is taken again only once a minute (whole minutes: the two clocks are
    // read a moment apart).
    static int64_t offset = 0, takenAt = 0;
    static bool known = false;
    const int64_t minute = 60 * 10000000LL;
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    const int64_t now = int64_t((uint64_t(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
    if (!known || now - takenAt >= minute || now < takenAt) {
        SYSTEMTIME lt;
        FILETIME lf;
        GetLocalTime(&lt);
        if (!SystemTimeToFileTime(&lt, &lf)) return PackDate(lt.wYear, lt.wMonth, lt.wDay);
        const int64_t local = int64_t((uint64_t(lf.dwHighDateTime) << 32) | lf.dwLowDateTime);
        const int64_t d = local - now;
        offset = (d >= 0 ? d + minute / 2 : d - minute / 2) / minute * minute;
        takenAt = now;
        known = true;
    }
    const uint64_t local = uint64_t(now + offset);
    FILETIME lf{DWORD(local), DWORD(local >> 32)};
    SYSTEMTIME t;
    if (!FileTimeToSystemTime(&lf, &t)) GetLocalTime(&t);
    return PackDate(t.wYear, t.wMonth, t.wDay);
}

short LocalLogSite(const CVXLOCAL& base, short file)
{
    return base.IsInSynchroFile(file) ? base.GetSynchroSite() : short(-1);
}

bool LocalHasExternal(const CVXLOCAL& base, short file)
{
    if (IsTmpNumber(file) || file < 0 || file >= base.GetFileNb()) return false;
    return base.Description().HasExternalIdentifiant(file);
}

uint32_t LocalIdentLen(CVXLOCAL& base, short file)
{
    return LocalHasExternal(base, file) ? LOG_IDENT_LEN : LOG_GUID_LEN;
}

bool LocalExternalKey(CVXLOCAL& base, short file, const void* image, uint8_t* ident)
{
    memset(ident, 0, LOG_IDENT_LEN);
    if (!LocalHasExternal(base, file)) return false;
    const short index = base.Description().GetExternalIdentifiantIndex(file);
    uint8_t key[VodexCore::VDX_MAXKEYLEN * 2] = {};
    const short len = base.GetIndex(image, index, key);
    memcpy(ident, key, len < short(LOG_IDENT_LEN) ? size_t(len) : size_t(LOG_IDENT_LEN));
    return true;
}

uint32_t LocalJournal(CVXLOCAL& base, short file, uint32_t record, uint16_t operation, uint32_t creator,
                      const uint8_t* ident, bool removed)
{
    CLOCALREPLLOG log(base.Store());
    LOCALLOGENTRY e;
    e.record = record;
    e.operation = operation;
    e.date = LocalToday();
    e.creator = creator;
    e.site = LocalLogSite(base, file);
    e.stamp = base.Store().Dyn().stamp;
    if (ident) memcpy(e.ident, ident, LOG_IDENT_LEN);
    base.LogWait();
    try {
        const uint32_t adr = removed ? log.AppendRemoved(file, e) : log.Append(file, e);
        base.LogSignal();
        return adr;
    } catch (...) {
        base.LogSignal();
        throw;
    }
}

} // namespace VodexCore::VodexFile
