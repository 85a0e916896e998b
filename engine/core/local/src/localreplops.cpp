// CVXLOCAL: the record-level replication operations and the walks and purges
// of the replication log and the external-identifier chain (localrepl.h).
#include <cstring>
#include <vector>

#include "gxcore/failinfo.h"
#include "localio.h"
#include "localrepl.h"
#include "localstore.h"
#include "vodex/core/local.h"
#include "vodex/core/vodexerr.h"

namespace VodexCore::VodexFile {

using namespace LocalFormat;
using namespace VodexCore;

namespace {

// A record of a base file: header, slots and (when asked) its stored image.
struct RECORD {
    LOCALRECHEADER h;
    uint32_t slots[VDX_MAXINDEXPERFILE] = {};
    std::vector<uint8_t> image;
};

void ReadRec(CVXLOCAL& base, short file, uint32_t rec, RECORD& r, bool image)
{
    if (rec < base.Store().DataStart()) GXCore::ThrowFail(VXERR_BADMARKER);
    if (image) r.image.assign(base.GetRecLen(file) + 1u, 0);
    base.Store().ReadRecord(rec, file, r.h, r.slots, image ? r.image.data() : nullptr, true);
}

void WriteRec(CVXLOCAL& base, short file, uint32_t rec, const RECORD& r)
{
    base.Store().WriteRecordHeader(rec, file, r.h, r.slots);
}

// The site GUID of a reference: this base's own for -1, a table entry's
// otherwise, zeros for a reference that names no entry.
void SiteGuidOf(CVXLOCAL& base, short ref, uint8_t* guid)
{
    memset(guid, 0, 16);
    if (ref == -1) {
        GUID g;
        base.GetGUID(&g);
        memcpy(guid, &g, 16);
        return;
    }
    const auto& sites = base.Description().Sites();
    if (ref >= 0 && size_t(ref) < sites.size()) memcpy(guid, sites[size_t(ref)].guid, 16);
}

void ToEngineEntry(CVXLOCAL& base, short file, const LOCALLOGENTRY& e, tagVXLOGENTRY* out)
{
    if (!out) return;
    memset(out, 0, sizeof *out);
    out->nFile = file;
    out->nRec = e.record;
    out->nOperation = int16_t(e.operation);
    out->nDate = e.date;
    out->nCreator = e.creator;
    SiteGuidOf(base, e.site, out->site);
    out->nStamp = int32_t(e.stamp);
    memcpy(out->ident, e.ident, LOG_IDENT_LEN);
}

GUID GuidOf(const uint8_t* b)
{
    GUID g;
    memcpy(&g, b, sizeof g);
    return g;
}

// Takes entry adr of file off the log; the record that points at it loses
// the address (and, with clearFlag, its replication flag).
void DropEntry(CVXLOCAL& base, CLOCALREPLLOG& log, uint32_t adr, short file, const LOCALLOGENTRY& e,
               bool clearFlag)
{
    if (e.operation != LOGOP_DELETE && file < base.GetFileNb()) {
        RECORD r;
        bool ours = false;
        try {
            ReadRec(base, file, e.record, r, false);
            ours = r.h.logAdr == adr;
        } catch (const GXCore::FAILINFO&) {
            // The record is gone or damaged: the entry still leaves the log.
        }
        if (ours) {
            r.h.logAdr = 0;
            if (clearFlag) r.h.replFlags &= uint16_t(~1u);
            WriteRec(base, file, e.record, r);
        }
    }
    log.Remove(adr);
}

} // namespace

// ---- one record ------------------------------------------------------------------------------

short CVXLOCAL::GetLog(short file, uint32_t rec, tagVXLOGENTRY* entry)
{
    CheckOpen();
    ValidRecord(file);
    tagVXLOGENTRY local;
    if (!entry) entry = &local;
    memset(entry, 0, sizeof *entry);
    if (IsTmpNumber(file)) return 0; // a temporary file takes no part
    RECORD r;
    ReadRec(*this, file, rec, r, true);
    CLOCALREPLLOG log(*m_store);
    if (r.h.logAdr && log.Present()) {
        short owner = 0;
        LogWait();
        LOCALLOGENTRY e;
        try {
            e = log.Read(r.h.logAdr, &owner);
        } catch (...) {
            LogSignal();
            throw;
        }
        LogSignal();
        if (owner != file || e.record != rec)
            m_store->Damage(VXERR_BADBLOCKREAD,
                            "file %d, block %u: its log entry %u belongs to file %d, record %u", int(file),
                            unsigned(rec), unsigned(r.h.logAdr), int(owner), unsigned(e.record));
        ToEngineEntry(*this, file, e, entry);
        return 1;
    }
    // No entry: the values of the record itself, made on this base.
    entry->nFile = file;
    entry->nRec = rec;
    entry->nOperation = LOGOP_INSERT;
    entry->nDate = r.h.date;
    entry->nCreator = r.h.creator;
    entry->nStamp = int32_t(r.h.stamp);
    memcpy(entry->site, &m_guid, 16);
    LocalExternalKey(*this, file, r.image.data(), entry->ident);
    return 0;
}

void CVXLOCAL::AddLog(short file, uint32_t rec, const tagVXLOGENTRY& entry)
{
    CheckOpen();
    ValidRecord(file);
    if (IsTmpNumber(file)) return;
    CLOCALREPLLOG log(*m_store);
    if (!log.Present()) Fail(VXERR_BADFUNCTION, 0);
    if (entry.nOperation < LOGOP_INSERT || entry.nOperation > LOGOP_DELETE) Fail(VXERR_BADFUNCTION, 0);
    const bool ext = LocalHasExternal(*this, file);
    if (entry.nOperation == LOGOP_INSERT && !ext) return;
    RECORD r;
    ReadRec(*this, file, rec, r, ext);
    if (r.h.logAdr) Fail(VXERR_BADFUNCTION, 0);

    LOCALLOGENTRY e;
    e.record = rec;
    e.operation = uint16_t(entry.nOperation);
    e.date = entry.nDate;
    e.creator = entry.nCreator;
    e.site = GetSiteRef(GuidOf(entry.site));
    e.stamp = uint32_t(entry.nStamp);
    if (ext)
        LocalExternalKey(*this, file, r.image.data(), e.ident);
    else
        memcpy(e.ident, entry.ident, LOG_GUID_LEN);

    AutoGrow();
    uint32_t adr = 0;
    LogWait();
    try {
        adr = log.Append(file, e);
        r.h.replFlags |= 1;
        r.h.logAdr = adr;
        WriteRec(*this, file, rec, r);
    } catch (...) {
        // An entry no record points at is taken out again.
        try {
            if (adr) log.Remove(adr);
        } catch (...) {
        }
        LogSignal();
        m_store->Commit();
        throw;
    }
    LogSignal();
    m_store->Commit();
}

void CVXLOCAL::AddRmvLog(short file, const tagVXLOGENTRY& entry)
{
    CheckOpen();
    ValidRecord(file);
    if (IsTmpNumber(file)) return;
    if (entry.nOperation != LOGOP_DELETE) Fail(VXERR_BADFUNCTION, 0);
    CLOCALREPLLOG log(*m_store);
    if (!log.Present()) Fail(VXERR_BADFUNCTION, 0);
    LOCALLOGENTRY e;
    e.record = entry.nRec;
    e.operation = LOGOP_DELETE;
    e.date = entry.nDate;
    e.creator = entry.nCreator;
    e.site = GetSiteRef(GuidOf(entry.site));
    e.stamp = uint32_t(entry.nStamp);
    memcpy(e.ident, entry.ident, LocalIdentLen(*this, file));
    AutoGrow();
    LogWait();
    try {
        log.AppendRemoved(file, e);
    } catch (...) {
        LogSignal();
        m_store->Commit();
        throw;
    }
    LogSignal();
    m_store->Commit();
}

short CVXLOCAL::IsSynchronize(short file, uint32_t rec)
{
    CheckOpen();
    ValidRecord(file);
    if (IsTmpNumber(file)) return 0;
    RECORD r;
    ReadRec(*this, file, rec, r, false);
    return (r.h.replFlags & 1) ? 1 : 0;
}

void CVXLOCAL::Synchronize(short file, uint32_t rec, const GUID* guid)
{
    CheckOpen();
    ValidRecord(file);
    if (IsTmpNumber(file)) Fail(VXERR_BADFUNCTION, 0);
    if (!m_bInExtraction) Fail(VXERR_NOSYNC, 0);
    CLOCALREPLLOG log(*m_store);
    if (!log.Present()) Fail(VXERR_BADFUNCTION, 0);
    RECORD r;
    ReadRec(*this, file, rec, r, false);
    uint32_t adr = 0;
    if (!(r.h.replFlags & 1) && !LocalHasExternal(*this, file) && r.h.logAdr == 0) {
        AutoGrow();
        LOCALLOGENTRY e;
        e.record = rec;
        e.operation = LOGOP_INSERT;
        e.date = LocalToday();
        e.creator = r.h.creator;
        e.site = -1;
        e.stamp = m_store->Dyn().stamp;
        if (guid) memcpy(e.ident, guid, LOG_GUID_LEN);
        LogWait();
        try {
            adr = log.Append(file, e);
        } catch (...) {
            LogSignal();
            m_store->Commit();
            throw;
        }
        LogSignal();
        r.h.logAdr = adr;
    }
    r.h.replFlags |= 1;
    try {
        WriteRec(*this, file, rec, r);
    } catch (...) {
        try {
            if (adr) log.Remove(adr);
        } catch (...) {
        }
        m_store->Commit();
        throw;
    }
    m_store->Commit();
}

uint32_t CVXLOCAL::ReadExternalIdentifiant(short file, const void* ident)
{
    CheckOpen();
    ValidRecord(file);
    if (IsTmpNumber(file) || !ident) return 0;
    CLOCALREPLLOG log(*m_store);
    LogWait();
    uint32_t rec = 0;
    try {
        const uint32_t adr = log.Find(file, static_cast<const uint8_t*>(ident), LocalIdentLen(*this, file));
        if (adr) rec = log.Read(adr).record;
    } catch (...) {
        LogSignal();
        throw;
    }
    LogSignal();
    return rec;
}

// ---- walks ---------------------------------------------------------------------------------

namespace {

// One step of a walk: the entry at adr into out, the cursor onto it.
short WalkAt(CVXLOCAL& base, CLOCALREPLLOG& log, uint32_t adr, uint32_t* cursor, tagVXLOGENTRY* out)
{
    if (cursor) *cursor = adr;
    if (!adr) return 1;
    short file = 0;
    const LOCALLOGENTRY e = log.Read(adr, &file);
    ToEngineEntry(base, file, e, out);
    return 0;
}

// One step of either log's walk under the log's synchronisation hooks; pick
// gives the address to step onto.
template <class PICK>
short LogStep(CVXLOCAL& base, CLOCALSTORE& store, uint32_t* cursor, tagVXLOGENTRY* out, PICK pick)
{
    CLOCALREPLLOG log(store);
    base.LogWait();
    try {
        const short r = WalkAt(base, log, pick(log), cursor, out);
        base.LogSignal();
        return r;
    } catch (...) {
        base.LogSignal();
        throw;
    }
}

} // namespace

short CVXLOCAL::LogFirst(uint32_t* cursor, tagVXLOGENTRY* entry)
{
    CheckOpen();
    return LogStep(*this, *m_store, cursor, entry,
                   [](CLOCALREPLLOG& log) { return log.Present() ? log.First() : 0u; });
}

short CVXLOCAL::LogNext(uint32_t* cursor, tagVXLOGENTRY* entry)
{
    CheckOpen();
    if (!cursor || !*cursor) return 1;
    return LogStep(*this, *m_store, cursor, entry,
                   [&](CLOCALREPLLOG& log) { return log.Read(*cursor).next; });
}

short CVXLOCAL::RmvLogFirst(uint32_t* cursor, tagVXLOGENTRY* entry)
{
    CheckOpen();
    return LogStep(*this, *m_store, cursor, entry,
                   [](CLOCALREPLLOG& log) { return log.Present() ? log.FirstRemoved() : 0u; });
}

short CVXLOCAL::RmvLogNext(uint32_t* cursor, tagVXLOGENTRY* entry)
{
    CheckOpen();
    if (!cursor || !*cursor) return 1;
    return LogStep(*this, *m_store, cursor, entry,
                   [&](CLOCALREPLLOG& log) { return log.Read(*cursor).nextExt; });
}

// ---- purges ---------------------------------------------------------------------------------

void CVXLOCAL::PurgeLog(uint16_t date)
{
    CheckOpen();
    CLOCALREPLLOG log(*m_store);
    if (!log.Present()) return; // no log before 0x60000
    auto dated = [date](const LOCALLOGENTRY& e) { return date == 0 || e.date <= date; };
    LogWait();
    try {
        uint32_t steps = log.MaxSteps();
        for (uint32_t adr = log.First(); adr; --steps) {
            if (!steps)
                m_store->Damage(VXERR_BADBLOCKREAD, "block %u: the replication log loops", unsigned(adr));
            short file = 0;
            const LOCALLOGENTRY e = log.Read(adr, &file);
            if (e.operation != LOGOP_DELETE && LocalHasExternal(*this, file) && dated(e)) {
                DropEntry(*this, log, adr, file, e, false);
                m_store->Commit();
            }
            adr = e.next;
        }
        steps = log.MaxSteps();
        for (uint32_t adr = log.FirstRemoved(); adr; --steps) {
            if (!steps)
                m_store->Damage(VXERR_BADBLOCKREAD, "block %u: the external-identifier chain loops",
                                unsigned(adr));
            const LOCALLOGENTRY e = log.Read(adr);
            if (dated(e)) {
                log.Remove(adr);
                m_store->Commit();
            }
            adr = e.nextExt;
        }
    } catch (...) {
        LogSignal();
        m_store->Commit();
        throw;
    }
    LogSignal();
}

void LocalPurgeReplicated(CVXLOCAL& base)
{
    CLOCALREPLLOG log(base.Store());
    if (!log.Present()) return;
    // The oldest last replication over the subscriptions: what is older has
    // been sent to every site. Without one everything qualifies.
    int64_t oldest = INT64_MAX;
    for (const tagDEFABONNEMENT& a : base.Description().Abonnements())
        if (a.nArticle != 0 && a.nStamp != -1 && a.nStamp < oldest) oldest = a.nStamp;
    base.LogWait();
    try {
        uint32_t steps = log.MaxSteps();
        for (uint32_t adr = log.First(); adr; --steps) {
            if (!steps)
                base.Store().Damage(VXERR_BADBLOCKREAD, "block %u: the replication log loops", unsigned(adr));
            short file = 0;
            const LOCALLOGENTRY e = log.Read(adr, &file);
            if (e.operation != LOGOP_DELETE && e.site == -1 && LocalHasExternal(base, file) &&
                int64_t(e.stamp) <= oldest) {
                DropEntry(base, log, adr, file, e, false);
                base.Store().Commit();
            }
            adr = e.next;
        }
        steps = log.MaxSteps();
        for (uint32_t adr = log.FirstRemoved(); adr; --steps) {
            if (!steps)
                base.Store().Damage(VXERR_BADBLOCKREAD, "block %u: the external-identifier chain loops",
                                    unsigned(adr));
            const LOCALLOGENTRY e = log.Read(adr);
            if (int64_t(e.stamp) <= oldest) {
                log.Remove(adr);
                base.Store().Commit();
            }
            adr = e.nextExt;
        }
    } catch (...) {
        base.LogSignal();
        base.Store().Commit();
        throw;
    }
    base.LogSignal();
}

void CVXLOCAL::UnSynchronize()
{
    CheckOpen();
    CLOCALREPLLOG log(*m_store);
    if (!log.Present() || !m_store->HasSites()) Fail(VXERR_BADFUNCTION, 0);
    LogWait();
    try {
        uint32_t steps = log.MaxSteps();
        for (uint32_t adr = log.First(); adr; --steps) {
            if (!steps)
                m_store->Damage(VXERR_BADBLOCKREAD, "block %u: the replication log loops", unsigned(adr));
            short file = 0;
            const LOCALLOGENTRY e = log.Read(adr, &file);
            if (e.operation != LOGOP_DELETE) {
                DropEntry(*this, log, adr, file, e, true);
                m_store->Commit();
            }
            adr = e.next;
        }
        steps = log.MaxSteps();
        for (uint32_t adr = log.FirstRemoved(); adr; --steps) {
            if (!steps)
                m_store->Damage(VXERR_BADBLOCKREAD, "block %u: the external-identifier chain loops",
                                unsigned(adr));
            const LOCALLOGENTRY e = log.Read(adr);
            log.Remove(adr);
            m_store->Commit();
            adr = e.nextExt;
        }
    } catch (...) {
        LogSignal();
        m_store->Commit();
        throw;
    }
    LogSignal();

    // Every site goes, and with them every subscription.
    for (tagDEFSITE& s : m_desc.Sites()) s = tagDEFSITE{};
    for (tagDEFABONNEMENT& a : m_desc.Abonnements()) a = tagDEFABONNEMENT{};
    m_store->WriteSites();
    if (m_store->HasAbonnements()) m_store->WriteAbonnements();
    m_store->Commit();

    // Replication flags left on records without an entry.
    CLOCALSTORE& st = *m_store;
    const uint32_t top = st.Dyn().dataTop;
    uint32_t adr = st.DataStart();
    bool changed = false;
    while (adr < top) {
        if (top - adr < 8) break;
        uint8_t pre[8];
        st.File().ReadAt(adr, pre, 8);
        const uint16_t cell = GetBE16(pre);
        if (cell == 0) {
            // A gap: six zero bytes and no length; step over it two bytes at a time.
            if (GetBE32(pre) != 0 || GetBE16(pre + 4) != 0)
                st.Damage(VXERR_BADBLOCKREAD, "block %u: cell size 0", unsigned(adr));
            adr += 2;
            continue;
        }
        if (pre[BLK_KIND] == KIND_RECORD && pre[BLK_OWNER] < GetFileNb()) {
            const short file = pre[BLK_OWNER];
            RECORD r;
            ReadRec(*this, file, adr, r, false);
            if (r.h.replFlags & 1) {
                r.h.replFlags &= uint16_t(~1u);
                WriteRec(*this, file, adr, r);
                changed = true;
            }
        }
        adr += uint32_t(cell) + BLOCK_OVERHEAD;
    }
    if (changed) m_store->Commit();
}

// ---- extraction end ---------------------------------------------------------------------------

void CVXLOCAL::SynchroEndExtraction(bool abandon)
{
    if (!m_bInExtraction) Fail(VXERR_BADFUNCTION, 0);
    if (!abandon && m_nSynchroSite >= 0 && IsOpen()) {
        // What was extracted is what changed up to the current stamp s: the
        // sites' subscriptions record s and later changes get s + 1.
        const int32_t s = int32_t(m_store->Dyn().stamp);
        BaseReplicate();
        const GUID site = GuidOf(m_desc.Sites()[size_t(m_nSynchroSite)].guid);
        bool changed = false;
        for (int16_t article : m_synchroArticles)
            if (article != 0 && CVODEX::SetAbonnement(article, site, s)) changed = true;
        if (changed) m_store->WriteAbonnements();
        m_store->Commit();
        LocalPurgeReplicated(*this);
    }
    CVODEX::SynchroEndExtraction(abandon);
}

} // namespace VodexCore::VodexFile
