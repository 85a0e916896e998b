// Helpers of the local back-end's record operations: indexes as trees,
// records of base and temporary files, markers (localops.h).
#include "localops.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "gxcore/failinfo.h"
#include "localdamage.h"
#include "vodex/core/key.h"

namespace VodexCore::VodexFile {

using namespace LocalFormat;
using namespace VodexCore;

CINDEXREF::CINDEXREF(CVXLOCAL& base, short index) : m_index(index)
{
    if (CLOCALOPS::IsTmp(index)) {
        m_tmp.emplace(base, index);
        m_file = m_tmp->File();
        m_rank = m_tmp->SlotRank();
        m_keyLen = LocalKeyLen(m_tmp->Desc());
        return;
    }
    base.ValidIndex(index);
    CLOCALINDEXPAGES& pages = base.IndexPages();
    const CDESCRIPTION& desc = base.Description();
    VXKEYCMP how;
    how.accMode = base.GetAccMode();
    how.realTolerance = VxRealToleranceOf(base.GetVersion());
    const INDEXTREEDEF def = pages.TreeDef(index);
    m_order.emplace(desc.IndGetDesc(index), how);
    m_tree.emplace(def, pages, *m_order);
    m_file = desc.GetRec(index);
    m_rank = desc.IndexEntry(index);
    m_keyLen = def.keyLen;
}

CLOCALOPS::CLOCALOPS(CVXLOCAL& b) : base(b), store(*b.m_store)
{
    b.CheckOpen();
}

// ---- records ----------------------------------------------------------------------------

void CLOCALOPS::ReadRec(short file, uint32_t adr, LOCALRECHEADER& hdr, uint32_t* slots, void* image)
{
    if (IsTmp(file)) {
        LocalTmpFile(base, file).Read(adr, hdr, slots, image);
        return;
    }
    store.ReadRecord(adr, file, hdr, slots, static_cast<uint8_t*>(image), true);
}

bool CLOCALOPS::IsLive(short file, uint32_t adr)
{
    if (IsTmp(file)) return LocalTmpFile(base, file).IsRecord(adr);
    LOCALRECHEADER h;
    try {
        store.ReadRecord(adr, file, h, nullptr, nullptr, true);
    } catch (const GXCore::FAILINFO&) {
        return false;
    }
    return true;
}

bool CLOCALOPS::IsRecordOf(short file, uint32_t adr)
{
    LOCALRECHEADER h;
    try {
        store.ReadRecord(adr, file, h, nullptr, nullptr, true);
    } catch (const GXCore::FAILINFO& f) {
        if (!LocalIsDamage(f.GetErreur())) throw;
        return false;
    }
    return true;
}

uint32_t CLOCALOPS::RecordCount(short file, short index)
{
    if (IsTmp(index) && base.IndexEntry(index) < 0)
        return uint32_t(base.TmpIndexSlot(base.TmpIndex(index)).nCount);
    if (IsTmp(file)) return uint32_t(base.TmpFileSlot(base.TmpFile(file)).nCount);
    return store.GetRecordCount(file);
}

void CLOCALOPS::AddRecordCount(short file, int delta)
{
    if (IsTmp(file)) {
        tagTMPFILE& t = base.TmpFileSlot(base.TmpFile(file));
        t.nCount += delta;
        if (t.nCount < 0) t.nCount = 0;
        return;
    }
    const uint32_t n = store.GetRecordCount(file);
    store.SetRecordCount(file, delta < 0 && n == 0 ? 0 : uint32_t(int64_t(n) + delta));
}

void CLOCALOPS::BuildKey(short index, const void* image, uint8_t* key)
{
    memset(key, 0, VDX_MAXKEYLEN);
    base.GetIndex(image, index, key);
}

void LocalRefuseDamaged(CVXLOCAL& base, short file)
{
    if (CLOCALOPS::IsTmp(file)) return;
    if (const CLOCALINDEXPAGES::DAMAGE* d = base.IndexPages().DamageOf(file))
        LocalDamage(d->code, base.Store().Path(), "file %d: not changed until the base is reopened, after %s",
                    int(file), d->where.c_str());
}

bool LocalMakeRoom(CVXLOCAL& base, CLOCALSTORE& store, uint32_t reserve)
{
    const uint32_t len = store.BaseLen();
    base.AutoGrow();
    const bool grew = store.BaseLen() != len;
    if (store.FreeSpace() < reserve) {
        if (grew) store.Commit();
        GXCore::ThrowFail(VXERR_FILEFULL);
    }
    return grew;
}

// ---- positions ----------------------------------------------------------------------------

bool CLOCALOPS::Illegal(const tagTMARQUEUR& m, short file, uint32_t lowest) const
{
    if (!m.nValid && m.nRec == 0) return true;
    return !IsTmp(file) && m.nRec >= lowest && m.nRec < store.DataStart();
}

bool CLOCALOPS::WalkFor(CINDEXREF& ix, uint32_t adr, INDEXCURSOR& c)
{
    CVXINDEXTREE& t = ix.Tree();
    if (!t.First(c)) return false;
    do {
        const int e = t.EntryOf(c, adr);
        if (e >= 0) {
            c.offset = uint32_t(e);
            return true;
        }
        // Whole leaves at a time: the last entry of this leaf, then across.
        c.offset = (t.EntryCount(c) - 1) * t.EntrySize();
    } while (t.Next(c));
    return false;
}

bool CLOCALOPS::Locate(CINDEXREF& ix, uint32_t adr, INDEXCURSOR& c)
{
    const short file = ix.File();
    if (!IsTmp(file) && adr < store.DataStart()) GXCore::ThrowFail(VXERR_BADMARKER);
    CVXINDEXTREE& t = ix.Tree();
    if (ix.SlotRank() >= 0) {
        LOCALRECHEADER h;
        uint32_t slots[VDX_MAXINDEXPERFILE];
        ReadRec(file, adr, h, slots, nullptr);
        t.Load(slots[ix.SlotRank()], c);
        const int e = t.EntryOf(c, adr);
        if (e < 0) return false;
        c.offset = uint32_t(e);
        return true;
    }
    // A temporary index without slots: by the record's key among the equal
    // keys, then (the record's key may have changed since it was added, or
    // the record be gone) by walking the leaves.
    std::vector<uint8_t> image(base.GetRecLen(file) + 2u, 0);
    bool readable = true;
    try {
        LOCALRECHEADER h;
        ReadRec(file, adr, h, nullptr, image.data());
    } catch (const GXCore::FAILINFO&) {
        readable = false;
    }
    if (readable) {
        uint8_t key[VDX_MAXKEYLEN];
        BuildKey(ix.Index(), image.data(), key);
        if (t.Find(key, true, c)) {
            do {
                if (t.RecordAt(c) == adr) return true;
                if (base.CmpIndex(ix.Index(), t.KeyAt(c), key) != 0) break;
            } while (t.Next(c));
        }
    }
    return WalkFor(ix, adr, c);
}

void CLOCALOPS::Resync(CINDEXREF& ix, const tagTMARQUEUR& m, INDEXCURSOR& c)
{
    CVXINDEXTREE& t = ix.Tree();
    const uint32_t page = m.nPos & ~(PAGE - 1), off = m.nPos & (PAGE - 1);
    bool loaded = false;
    if (page) {
        // A soft check: a page that is no longer a leaf of this index sends
        // the marker to be rebuilt from its record.
        try {
            t.Load(page, c);
            loaded = true;
        } catch (const GXCore::FAILINFO&) {
        }
    }
    if (loaded) {
        if (off % t.EntrySize() == 0 && off < t.EntryCount(c) * t.EntrySize()) {
            c.offset = off;
            if (t.RecordAt(c) == m.nRec) return;
        }
        const int e = t.EntryOf(c, m.nRec);
        if (e >= 0) {
            c.offset = uint32_t(e);
            return;
        }
    }
    if (!Locate(ix, m.nRec, c)) GXCore::ThrowFail(VXERR_BADMARKER);
}

bool CLOCALOPS::Filter(CINDEXREF& ix, INDEXCURSOR& c, bool forward)
{
    if (!ix.Filtered()) return true;
    CVXINDEXTREE& t = ix.Tree();
    while (!IsLive(ix.File(), t.RecordAt(c)))
        if (!(forward ? t.Next(c) : t.Prev(c))) return false;
    return true;
}

void CLOCALOPS::Take(CINDEXREF& ix, const INDEXCURSOR& c, void* buffer, tagTMARQUEUR* m)
{
    CVXINDEXTREE& t = ix.Tree();
    const uint32_t rec = t.RecordAt(c);
    if (buffer) {
        LOCALRECHEADER h;
        // The slots come with the record at no extra read: the one of this
        // index tells whether the entry is its record's.
        uint32_t slots[VDX_MAXINDEXPERFILE] = {};
        const bool own = !ix.Temp() && ix.SlotRank() >= 0 && ix.SlotRank() < short(VDX_MAXINDEXPERFILE);
        try {
            ReadRec(ix.File(), rec, h, own ? slots : nullptr, buffer);
        } catch (const GXCore::FAILINFO& f) {
            // An entry of the base's own index that leads to no record of
            // its file is the index's damage, not a block's.
            if (!ix.Temp() && LocalIsDamage(f.GetErreur()) && !IsRecordOf(ix.File(), rec)) {
                char what[96];
                snprintf(what, sizeof what, "entry for record %u: not a readable record of the index's file",
                         unsigned(rec));
                t.Corrupt(c.page, what);
            }
            throw;
        }
        // The record must be the entry's: a damaged pointer would hand out
        // another record as if it carried the key. A temporary index may
        // hold keys its records have changed since, so only the base's own.
        if (!ix.Temp()) CheckEntryKey(ix, c, buffer);
        if (own && slots[ix.SlotRank()] == c.page) t.EntryFound(c);
    }
    SetMarker(m, c.Position(), rec, ix.Index(), 1);
}

void CLOCALOPS::CheckEntryKey(CINDEXREF& ix, const INDEXCURSOR& c, const void* image)
{
    uint8_t key[VDX_MAXKEYLEN];
    BuildKey(ix.Index(), image, key);
    CVXINDEXTREE& t = ix.Tree();
    if (t.SameKey(t.KeyAt(c), key)) return;
    char what[80];
    snprintf(what, sizeof what, "entry for record %u: key differs from its record's key",
             unsigned(t.RecordAt(c)));
    t.Corrupt(c.page, what);
}

} // namespace VodexCore::VodexFile
