// CVXLOCAL: inserting, rewriting and deleting records with the entries of
// every index of their file.
//
// Invariants kept by these operations (base files):
//  1. Everything that can refuse an operation is checked before anything is
//     written: free space, counters and unique keys, long-text spans, and the
//     pages of the whole split cascade of every index the operation changes
//     (checked after the record's blocks are taken, since they take space the
//     pages need). An index is therefore never left half-split for want of
//     space.
//  2. An insert writes its block, then its keys, then its header with the
//     leaves; a rewrite obtains its long-text blocks before it touches an
//     index and writes the record last, in one write.
//  3. An insert, rewrite or delete that fails leaves the base exactly as it
//     was: the store's undo journal writes back the before-image of every
//     range it wrote (pages of a half-done split included), the last first,
//     drops the cached pages and restores the in-memory counters and chain
//     heads. When even that fails the first failure is still the one
//     reported.
//  4. Every operation on a base file ends with exactly one commit (its writes
//     logged, localio.h), on success and on failure alike; a temporary
//     file is never committed.
//  5. Damage never spreads: a record reached through an entry is checked to
//     be the entry's (the marker's entry of a rewrite or delete, and the
//     entries the index changes check, indextree.h), and a file whose index
//     was found damaged since the base opened takes no change at all until
//     it is reopened (LocalRefuseDamaged).
#include <cstring>
#include <exception>
#include <optional>
#include <vector>

#include "localops.h"
#include "localrepl.h"

namespace VodexCore::VodexFile {

using namespace LocalFormat;
using namespace VodexCore;

namespace {

using INDEXES = std::optional<CINDEXREF>[VDX_MAXINDEXPERFILE];

// The indexes of a file, in its index order.
short OpenIndexes(CVXLOCAL& base, short file, INDEXES& ix)
{
    const short n = base.GetFileNbInd(file);
    if (n < 0 || n > short(VDX_MAXINDEXPERFILE)) Fail(VXERR_BADBLOCKREAD, 0);
    for (short r = 0; r < n; ++r) ix[r].emplace(base, base.GetFileIndex(file, r));
    return n;
}

// A change that fails takes what the trees knew of their leaves with it:
// its undo puts pages and slots back, or, failing itself, leaves them as
// no one knows.
class CKNOWNGUARD {
public:
    explicit CKNOWNGUARD(CLOCALINDEXPAGES& pages) : m_pages(pages), m_failing(std::uncaught_exceptions()) {}
    ~CKNOWNGUARD()
    {
        if (std::uncaught_exceptions() > m_failing) m_pages.ForgetKnown();
    }
    CKNOWNGUARD(const CKNOWNGUARD&) = delete;
    CKNOWNGUARD& operator=(const CKNOWNGUARD&) = delete;

private:
    CLOCALINDEXPAGES& m_pages;
    int m_failing;
};

bool NonZero(const void* p, size_t n)
{
    const uint8_t* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; ++i)
        if (b[i]) return true;
    return false;
}

} // namespace

// ---- insert ----------------------------------------------------------------------------------

void CVXLOCAL::WriteRecord(short file, void* image, tagTMARQUEUR* marq, const GUID* guid, uint32_t creator)
{
    CLOCALOPS ops(*this);
    ValidRecord(file);
    LocalRefuseDamaged(*this, file);
    const bool tmp = CLOCALOPS::IsTmp(file);
    CGROWTHCOMMIT grown(*m_store, !tmp && LocalMakeRoom(*this, *m_store, RESERVE_INSERT));
    SetMarker(marq, 0, 0, 0, 0);
    uint8_t* rec = static_cast<uint8_t*>(image);

    INDEXES ix;
    const short n = OpenIndexes(*this, file, ix);
    uint8_t keys[VDX_MAXINDEXPERFILE][VDX_MAXKEYLEN];
    bool unique[VDX_MAXINDEXPERFILE] = {};
    // Counters and unique keys, before anything is written.
    for (short r = 0; r < n; ++r) {
        const short index = ix[r]->Index();
        const tagINDEXDESC& d = *IndGetDesc(index);
        unique[r] = (d.nFlags & VDX_INDFLAG_UNIQUE) != 0;
        if (!(d.nFlags & (VDX_INDFLAG_COUNTER | VDX_INDFLAG_UNIQUE))) continue;
        ops.BuildKey(index, rec, keys[r]);
        bool check = unique[r];
        if (d.nFlags & VDX_INDFLAG_COUNTER) {
            if (!NonZero(keys[r], 4)) {
                // The next number: the greatest key's plus one (1 in an empty index).
                INDEXCURSOR c;
                const uint32_t next = (*ix[r])->Last(c) ? GetBE32((*ix[r])->KeyAt(c)) + 1 : 1;
                PutBE32(rec + d.parts[0].nOffset, next);
            } else {
                check = true; // a number given by the caller must be new
            }
        }
        INDEXCURSOR c;
        if (check && (*ix[r])->Find(keys[r], true, c)) Fail(VXERR_DUPLICATE, 0);
    }
    // A counter may be part of any key: every key from the final image.
    INDEXNEED needs[VDX_MAXINDEXPERFILE];
    for (short r = 0; r < n; ++r) {
        ops.BuildKey(ix[r]->Index(), rec, keys[r]);
        if (!tmp) needs[r] = (*ix[r])->NeedForInsert(keys[r]);
    }

    LOCALRECHEADER hdr;
    hdr.date = LocalToday();
    hdr.stamp = m_store->Dyn().stamp;
    hdr.creator = creator ? creator : GetApplCreator();
    uint32_t slots[VDX_MAXINDEXPERFILE] = {};
    if (tmp) {
        // A temporary file: appended whole; nothing is undone on a failure.
        CTMPFILE& tf = LocalTmpFile(*this, file);
        const uint32_t adr = tf.Append(hdr, nullptr, rec);
        for (short r = 0; r < n; ++r) slots[r] = (*ix[r])->Insert(adr, keys[r], unique[r]);
        tf.WriteHeader(adr, hdr, slots);
        ops.AddRecordCount(file, 1);
        SetMarker(marq, 0, adr, MARQ_NOINDEX, 1);
        return;
    }

    // The record's block (and its long texts) first: it takes space the
    // index pages need, so the pages are counted after it.
    grown.Release(); // from here this operation commits on every path
    // A failure puts every range the insert wrote back to its before-image,
    // a half split included.
    CKNOWNGUARD known(IndexPages());
    CLOCALSTORE::CUNDOSCOPE undo(*m_store);
    const uint32_t adr = m_store->InsertRecord(file, hdr, rec);
    uint32_t entry = 0;
    if (!IndexPages().HasRoomFor(needs, size_t(n))) Fail(VXERR_FILEFULL2, 0);
    if (m_store->HasSites()) {
        // The replication hook: a removed record of the same external
        // identifier comes back as an insert.
        CLOCALREPLLOG log(*m_store);
        uint8_t ident[LOG_IDENT_LEN] = {};
        const bool ext = LocalExternalKey(*this, file, rec, ident);
        bool journal = false;
        if (ext) {
            if (const uint32_t old = log.FindRemoved(file, ident, LOG_IDENT_LEN)) {
                log.Remove(old);
                journal = true;
            }
        }
        const bool hasGuid = guid && NonZero(guid, sizeof *guid);
        if (!journal) journal = IsInSynchroFile(file) && (hasGuid || ext);
        if (journal) {
            if (!ext && hasGuid) memcpy(ident, guid, sizeof *guid);
            entry = LocalJournal(*this, file, adr, LOGOP_INSERT, hdr.creator, ident);
            hdr.replFlags |= 1;
            hdr.logAdr = entry;
        }
    }
    for (short r = 0; r < n; ++r) slots[r] = (*ix[r])->Insert(adr, keys[r], unique[r]);
    m_store->WriteRecordHeader(adr, file, hdr, slots);
    ops.AddRecordCount(file, 1);
    undo.Commit(); // a commit that fails undoes the insert too
    SetMarker(marq, 0, adr, MARQ_NOINDEX, 1);
}

// ---- rewrite -------------------------------------------------------------------------------

// The rewrite's replication hook: the record's entry rewritten in place as a
// rewrite, or a new entry for a file with an external identifier. old
// receives the entry as it was (to put back), made the address of a new one.
void LocalRewriteHook(CVXLOCAL& base, CLOCALSTORE& store, short file, uint32_t adr, const uint8_t* image,
                      LOCALRECHEADER& hdr, LOCALLOGENTRY* old, uint32_t* oldAdr, uint32_t* made)
{
    *oldAdr = 0;
    *made = 0;
    if (!store.HasSites() || !(base.IsInSynchroFile(file) || hdr.logAdr)) return;
    CLOCALREPLLOG log(store);
    if (hdr.logAdr) {
        *old = log.Read(hdr.logAdr);
        LOCALLOGENTRY e = *old;
        e.operation = LOGOP_REWRITE;
        e.date = LocalToday();
        e.creator = hdr.creator;
        e.site = LocalLogSite(base, file);
        e.stamp = store.Dyn().stamp;
        log.Rewrite(hdr.logAdr, file, e);
        *oldAdr = hdr.logAdr;
        return;
    }
    uint8_t ident[LOG_IDENT_LEN];
    if (!LocalExternalKey(base, file, image, ident)) return;
    *made = LocalJournal(base, file, adr, LOGOP_REWRITE, hdr.creator, ident);
    hdr.replFlags |= 1;
    hdr.logAdr = *made;
}

uint16_t CVXLOCAL::UpdateRecord(short file, void* image, tagTMARQUEUR* marq, uint32_t creator)
{
    CLOCALOPS ops(*this);
    ValidRecord(file);
    LocalRefuseDamaged(*this, file);
    const bool tmp = CLOCALOPS::IsTmp(file);
    CGROWTHCOMMIT grown(*m_store, !tmp && LocalMakeRoom(*this, *m_store, RESERVE_REWRITE));
    if (!marq || !marq->nValid) Fail(VXERR_REWRITENOTREAD, 0);
    const uint32_t adr = marq->nRec;
    const uint8_t* rec = static_cast<const uint8_t*>(image);

    LOCALRECHEADER hdr;
    uint32_t slots[VDX_MAXINDEXPERFILE] = {};
    // A record of a base file is read whole: its old keys come from it, so
    // that only the leaves of the keys that change are read (each of those
    // entries is checked against its key when it is removed).
    std::vector<uint8_t> before;
    if (!tmp) before.assign(GetRecLen(file) + 2u, 0);
    ops.ReadRec(file, adr, hdr, slots, tmp ? nullptr : before.data());
    // Reached through an index entry, the record must be the entry's, so
    // that a damaged entry never has another record rewritten.
    const short mi = marq->nIndex;
    if (!tmp && mi >= 0 && mi != MARQ_NOINDEX && mi < GetIndexNb() && GetRec(mi) == file) {
        CINDEXREF mix(*this, mi);
        if (!mix.Temp()) {
            INDEXCURSOR c;
            ops.Resync(mix, *marq, c);
            ops.CheckEntryKey(mix, c, before.data());
        }
    }
    hdr.date = LocalToday();
    hdr.stamp = m_store->Dyn().stamp;
    hdr.creator = creator ? creator : GetApplCreator();

    // The changed-key mask: a temporary file's old keys from each record's
    // entry in its leaf.
    INDEXES ix;
    const short n = OpenIndexes(*this, file, ix);
    uint8_t oldKeys[VDX_MAXINDEXPERFILE][VDX_MAXKEYLEN];
    uint8_t newKeys[VDX_MAXINDEXPERFILE][VDX_MAXKEYLEN];
    uint16_t mask = 0;
    for (short r = 0; r < n; ++r) {
        CVXINDEXTREE& t = ix[r]->Tree();
        INDEXCURSOR c;
        if (tmp) {
            t.Load(slots[r], c);
            const int e = t.EntryOf(c, adr);
            if (e < 0) t.Corrupt(slots[r], "no entry for the record its slot names");
            c.offset = uint32_t(e);
            memset(oldKeys[r], 0, VDX_MAXKEYLEN);
            memcpy(oldKeys[r], t.KeyAt(c), ix[r]->KeyLen());
        } else {
            ops.BuildKey(ix[r]->Index(), before.data(), oldKeys[r]);
        }
        ops.BuildKey(ix[r]->Index(), rec, newKeys[r]);
        if (memcmp(oldKeys[r], newKeys[r], ix[r]->KeyLen()) == 0) continue;
        const uint16_t flags = IndGetDesc(ix[r]->Index())->nFlags;
        if (flags & (VDX_INDFLAG_COUNTER | VDX_INDFLAG_FIXED)) Fail(VXERR_INDEXMODIFIED, 0);
        if ((flags & VDX_INDFLAG_UNIQUE) && t.Find(newKeys[r], true, c) && t.RecordAt(c) != adr)
            Fail(VXERR_DUPLICATE, 0);
        mask |= uint16_t(1u << r);
    }

    if (tmp) {
        CTMPFILE& tf = LocalTmpFile(*this, file);
        for (short r = 0; r < n; ++r) {
            if (!(mask & (1u << r))) continue;
            (*ix[r])->Delete(slots[r], adr);
            slots[r] = (*ix[r])->Insert(adr, newKeys[r]);
        }
        tf.WriteImage(adr, rec);
        tf.WriteHeader(adr, hdr, slots);
        SetLastMod(file, mask);
        return mask;
    }

    grown.Release(); // from here this operation commits on every path
    CLOCALSTORE::REWRITE rw;
    LOCALLOGENTRY oldEntry;
    uint32_t oldEntryAdr = 0, madeEntry = 0;
    // A failure puts the record, its texts, the journal entry and every
    // index back.
    CKNOWNGUARD known(IndexPages());
    CLOCALSTORE::CUNDOSCOPE undo(*m_store);
    LocalRewriteHook(*this, *m_store, file, adr, rec, hdr, &oldEntry, &oldEntryAdr, &madeEntry);
    m_store->PrepareRewrite(adr, file, rec, rw);
    // The space of every split cascade, before any index changes: the
    // deletion of the old key may move the new key's path, so each
    // index counts the worst case of its depth (a split at every level).
    INDEXNEED needs[VDX_MAXINDEXPERFILE];
    size_t k = 0;
    for (short r = 0; r < n; ++r) {
        if (!(mask & (1u << r))) continue;
        needs[k] = (*ix[r])->NeedForInsert(newKeys[r]);
        needs[k].pages = uint16_t(needs[k].depth + 1);
        ++k;
    }
    if (k && !IndexPages().HasRoomFor(needs, k)) Fail(VXERR_FILEFULL2, 0);
    for (short r = 0; r < n; ++r) {
        if (!(mask & (1u << r))) continue;
        (*ix[r])->Delete(slots[r], adr, oldKeys[r]);
        slots[r] = (*ix[r])->Insert(adr, newKeys[r]);
    }
    // The replaced texts are freed before the commit, so that a failing
    // release undoes the rewrite instead of passing unreported.
    m_store->WriteRewrite(adr, file, hdr, slots, rw);
    undo.Commit();
    SetLastMod(file, mask);
    return mask;
}

// ---- delete ----------------------------------------------------------------------------------

void CVXLOCAL::DeleteRecord(short file, tagTMARQUEUR* marq, uint32_t creator)
{
    CLOCALOPS ops(*this);
    ValidRecord(file);
    LocalRefuseDamaged(*this, file);
    const bool tmp = CLOCALOPS::IsTmp(file);
    if (!marq || !marq->nValid) Fail(VXERR_DELETENOTREAD, 0);
    const uint32_t adr = marq->nRec;
    LOCALRECHEADER hdr;
    uint32_t slots[VDX_MAXINDEXPERFILE] = {};
    // A record of a base file is read whole: each entry it loses must hold
    // its key, so that a damaged entry never removes another record.
    // The long texts it found are freed without being read again.
    std::vector<uint8_t> image;
    CLOCALSTORE::TEXTBLOCKS texts;
    if (tmp) {
        ops.ReadRec(file, adr, hdr, slots, nullptr);
    } else {
        image.assign(GetRecLen(file) + 2u, 0);
        m_store->ReadRecord(adr, file, hdr, slots, image.data(), true, &texts);
    }

    // The place the marker keeps: the entry before the record in its index
    // (none after an insert, which positions in no index).
    const short mi = marq->nIndex;
    bool before = false;
    uint32_t beforePos = 0;
    if (mi != MARQ_NOINDEX) {
        CINDEXREF mix(*this, mi);
        INDEXCURSOR c;
        ops.Resync(mix, *marq, c);
        if (!tmp && !mix.Temp()) ops.CheckEntryKey(mix, c, image.data());
        before = mix->Prev(c);
        beforePos = c.Position();
    }

    INDEXES ix;
    const short n = OpenIndexes(*this, file, ix);
    uint8_t keys[VDX_MAXINDEXPERFILE][VDX_MAXKEYLEN];
    if (!tmp)
        for (short r = 0; r < n; ++r) ops.BuildKey(ix[r]->Index(), image.data(), keys[r]);
    if (tmp) {
        for (short r = 0; r < n; ++r) (*ix[r])->Delete(slots[r], adr);
        LocalTmpFile(*this, file).MarkFree(adr);
        ops.AddRecordCount(file, -1);
    } else {
        // A failure puts keys, block and count back: no orphan record.
        CKNOWNGUARD known(IndexPages());
        CLOCALSTORE::CUNDOSCOPE undo(*m_store);
        if (m_store->HasSites() && (IsInSynchroFile(file) || hdr.logAdr)) {
            // The replication hook: the removal is journalled and heads
            // the external-identifier chain.
            CLOCALREPLLOG log(*m_store);
            const uint32_t cr = creator ? creator : GetApplCreator();
            if (hdr.logAdr) {
                const LOCALLOGENTRY old = log.Read(hdr.logAdr);
                log.Remove(hdr.logAdr);
                LocalJournal(*this, file, adr, LOGOP_DELETE, cr, old.ident, true);
            } else {
                if (LocalIdentLen(*this, file) == LOG_IDENT_LEN) {
                    uint8_t ident[LOG_IDENT_LEN];
                    LocalExternalKey(*this, file, image.data(), ident);
                    LocalJournal(*this, file, adr, LOGOP_DELETE, cr, ident, true);
                }
            }
        }
        for (short r = 0; r < n; ++r) (*ix[r])->Delete(slots[r], adr, keys[r]);
        m_store->DeleteRecord(adr, file, hdr, texts);
        ops.AddRecordCount(file, -1);
        undo.Commit();
    }
    SetMarker(marq, before ? beforePos : 0, before ? MARQ_AFTERDELETE : MARQ_BEFOREFIRST, mi, 0);
}

} // namespace VodexCore::VodexFile
