// CVXINDEXTREE: insertion with splits, deletion, and the upward propagation
// of first keys and counts (indextree.h).
//
// An insertion reads its whole path first and asks the page source whether
// the pages of its split cascade can be had; only then does it write. Pages
// are never merged: a deletion frees a page only when it empties.
#include <cstring>

#include "gxcore/failinfo.h"
#include "indextreeimpl.h"

namespace VodexCore::VodexFile {

using namespace LocalFormat;

INDEXNEED CVXINDEXTREE::NeedForInsert(const uint8_t* key)
{
    uint8_t p[PAGE];
    PATH path;
    Descend(key, false, p, &path);
    return NeedOf(path);
}

INDEXNEED CVXINDEXTREE::NeedOf(const PATH& path) const
{
    INDEXNEED need;
    need.index = m_def.index;
    need.depth = uint16_t(path.depth);
    // A level splits when one more entry leaves less than an entry's room;
    // its parent then takes one more entry in turn. The root's split also
    // takes the page its contents move to.
    for (uint32_t lvl = path.depth; lvl-- > 0;) {
        if (m_cap - (path.used[lvl] + m_es) >= m_es) break;
        ++need.pages;
        if (lvl == 0) ++need.pages;
    }
    return need;
}

uint32_t CVXINDEXTREE::Insert(uint32_t record, const uint8_t* key, bool unique)
{
    uint8_t p[PAGE], rp[PAGE];
    PATH path;
    uint32_t d = Descend(key, false, p, &path);
    bool found;
    uint32_t off = SearchPage(p, key, false, &found);
    // The last equal key, if any, ends this leaf: the leaf holds the place
    // after it, and its first key is not above the key.
    if (unique && found) GXCore::ThrowFail(VXERR_DUPLICATE);

    const INDEXNEED need = NeedOf(path);
    if (!m_pages.HasRoomFor(&need, 1)) GXCore::ThrowFail(VXERR_FILEFULL2);
    // The page taken for the leaf must hold records: the entry beside the
    // new one is checked against its record before anything is written,
    // unless an entry of this leaf was checked already. An empty leaf (the
    // root's) has no entry to doubt, and the new one is this insertion's.
    LEAFKNOWN known = LEAFKNOWN::ENTRIES;
    if (Used(p)) {
        known = m_pages.Known(d);
        if (known == LEAFKNOWN::NOTHING) {
            CheckEntryRecord(d, p, off < Used(p) ? off : off - m_es);
            known = LEAFKNOWN::PAGE;
        }
    }
    m_pages.SetKnown(d, known);
    Changed();

    uint8_t entry[4 + 256];
    Put32(entry, record);
    memcpy(entry + 4, key, m_def.keyLen);
    uint32_t result = d;
    bool leafLevel = true;
    for (uint32_t level = 0;; ++level) {
        if (level > MAXDEPTH) Corrupt(d, "the parent links loop");
        if (Counted()) SetCount(p, CountOf(p) + 1);
        uint32_t used = Used(p);
        uint8_t* at = p + m_hdr + off;
        memmove(at + m_es, at, used - off);
        memcpy(at, entry, m_es);
        used += m_es;
        SetUsed(p, used);
        if (m_cap - used >= m_es) {
            Propagate(d, p, off, 1);
            return result;
        }

        // Split: p keeps the first n / 2 entries, rp takes the others. With
        // keys over 118 bytes a page holds two entries at most (n = 3), and a
        // half of two is full again at once: rising keys would then split
        // every level up to the root at each insertion, deepening the tree by
        // a level each time. So when the new entry went last, p keeps two and
        // the new entry's page is the one left with room.
        const uint32_t n = used / m_es;
        const uint32_t keep = (n == 3 && off == 2 * m_es) ? 2 : n / 2, moved = (n - keep) * m_es;
        memcpy(rp, p, m_hdr);
        memcpy(rp + m_hdr, p + m_hdr + keep * m_es, moved);
        memset(rp + m_hdr + moved, 0, PAGE - m_hdr - moved);
        SetUsed(rp, moved);
        memset(p + m_hdr + keep * m_es, 0, PAGE - m_hdr - keep * m_es);
        SetUsed(p, keep * m_es);
        if (leafLevel && known != LEAFKNOWN::ENTRIES) {
            // The records whose slots the split rewrites (those that move,
            // and all of them when the root's contents move down) are
            // checked before any of it is written.
            CheckEntryRecords(d, rp, record);
            if (Parent(p) == 0) CheckEntryRecords(d, p, record);
        }

        const uint32_t r = m_pages.AllocatePage(m_def.index);
        if (!r) GXCore::ThrowFail(VXERR_FILEFULL2); // cannot happen after HasRoomFor
        SetNext(rp, NextOf(p));
        SetPrev(rp, d);
        SetNext(p, r);
        if (NextOf(rp)) {
            uint8_t h[PAGE];
            ReadHeader(NextOf(rp), h);
            SetPrev(h, r);
            WriteHeader(NextOf(rp), h);
        }
        if (!leafLevel) {
            uint32_t sum = 0;
            Reparent(rp, r, &sum);
            if (Counted()) {
                SetCount(rp, sum);
                SetCount(p, CountOf(p) - sum);
            }
        } else {
            if (Counted()) {
                SetCount(p, keep);
                SetCount(rp, n - keep);
            }
            for (uint32_t o = 0; o < moved; o += m_es) {
                const uint32_t rec = PtrAt(rp, o);
                if (rec == record)
                    result = r;
                else
                    m_pages.SetRecordLeaf(m_def.index, rec, d, r);
            }
            // Every entry of the new leaf was checked, or is this insertion's.
            m_pages.SetKnown(r, LEAFKNOWN::ENTRIES);
        }

        const uint32_t parent = Parent(p);
        if (parent == 0) {
            SplitRoot(d, p, r, rp, record, &result, leafLevel);
            return result;
        }
        Propagate(d, p, off, 0);
        ReadPage(parent, p);
        if (IsLeaf(p)) Corrupt(parent, "the parent of a page is a leaf");
        const int pe = EntryOfPtr(p, d);
        if (pe < 0) Corrupt(parent, "no entry for its child");
        off = uint32_t(pe) + m_es;
        Put32(entry, r);
        memcpy(entry + 4, KeyOf(rp, 0), m_def.keyLen);
        WritePage(r, rp);
        d = parent;
        leafLevel = false;
    }
}

// The root's contents move to a new page x; the root becomes a branch over
// x and r, so its address never changes.
void CVXINDEXTREE::SplitRoot(uint32_t root, uint8_t* p, uint32_t r, uint8_t* rp, uint32_t record,
                             uint32_t* result, bool leafLevel)
{
    const uint32_t x = m_pages.AllocatePage(m_def.index);
    if (!x) GXCore::ThrowFail(VXERR_FILEFULL2); // cannot happen after HasRoomFor
    SetParent(p, root);
    SetNext(p, r);
    SetPrev(p, 0);
    SetParent(rp, root);
    SetPrev(rp, x);
    if (!leafLevel) {
        uint32_t sum = 0;
        Reparent(p, x, &sum);
    } else {
        for (uint32_t o = 0, used = Used(p); o < used; o += m_es) {
            const uint32_t rec = PtrAt(p, o);
            if (rec == record)
                *result = x;
            else
                m_pages.SetRecordLeaf(m_def.index, rec, root, x);
        }
        // The root's entries were all checked before the split; the root
        // itself becomes a branch.
        m_pages.SetKnown(x, LEAFKNOWN::ENTRIES);
        m_pages.SetKnown(root, LEAFKNOWN::NOTHING);
    }
    uint8_t top[PAGE];
    memset(top, 0, PAGE);
    top[PG_INDEX8] = p[PG_INDEX8];
    top[PG_KEYLEN] = p[PG_KEYLEN];
    top[PG_KIND] = PGKIND_BRANCH;
    top[PG_FLAGS] = p[PG_FLAGS];
    if (m_def.flags & PGFLAG_INDEX16) memcpy(top + PG_INDEX16, p + PG_INDEX16, 2);
    if (Counted()) SetCount(top, CountOf(p) + CountOf(rp));
    SetUsed(top, 2 * m_es);
    Put32(top + m_hdr, x);
    memcpy(top + m_hdr + 4, KeyOf(p, 0), m_def.keyLen);
    Put32(top + m_hdr + m_es, r);
    memcpy(top + m_hdr + m_es + 4, KeyOf(rp, 0), m_def.keyLen);
    WritePage(x, p);
    WritePage(r, rp);
    WritePage(root, top);
}

// Every child of branch p gets parent as its parent; sum receives their counts.
void CVXINDEXTREE::Reparent(const uint8_t* p, uint32_t parent, uint32_t* sum)
{
    uint8_t h[PAGE];
    *sum = 0;
    for (uint32_t o = 0, used = Used(p); o < used; o += m_es) {
        const uint32_t child = PtrAt(p, o);
        ReadHeader(child, h);
        SetParent(h, parent);
        WriteHeader(child, h);
        *sum += CountOf(h);
    }
}

// Writes p (at d) and carries upward what its change leaves to the
// ancestors: a new first key (a change at offset 0) and a count change.
void CVXINDEXTREE::Propagate(uint32_t d, uint8_t* p, uint32_t off, int32_t delta)
{
    bool firstChanged = off == 0;
    uint8_t q[PAGE];
    for (uint32_t depth = 0; Parent(p) && (firstChanged || (delta && Counted())); ++depth) {
        if (depth > MAXDEPTH) Corrupt(d, "the parent links loop");
        WritePage(d, p);
        const uint32_t parent = Parent(p);
        ReadPage(parent, q);
        if (IsLeaf(q)) Corrupt(parent, "the parent of a page is a leaf");
        if (Counted()) SetCount(q, CountOf(q) + uint32_t(delta));
        if (firstChanged) {
            const int e = EntryOfPtr(q, d);
            if (e < 0) Corrupt(parent, "no entry for its child");
            memcpy(q + m_hdr + e + 4, KeyOf(p, 0), m_def.keyLen);
            firstChanged = e == 0;
        }
        memcpy(p, q, PAGE);
        d = parent;
    }
    WritePage(d, p);
}

void CVXINDEXTREE::Delete(uint32_t leaf, uint32_t record, const uint8_t* key)
{
    uint8_t p[PAGE], h[PAGE];
    ReadPage(leaf, p);
    if (!IsLeaf(p)) Corrupt(leaf, "the record's leaf is not a leaf");
    int at = EntryOfPtr(p, record);
    if (at < 0) Corrupt(leaf, "no entry for the record");
    // An entry whose key is not its record's: removing it would leave the
    // record's true key behind, or remove another record's.
    if (key && !SameKey(KeyOf(p, uint32_t(at)), key))
        Corrupt(leaf, "entry key differs from its record's key");
    // The record, its slot naming this leaf, holds the entry's key: the page
    // is a leaf of the index, as an insertion's check would find.
    if (key && m_pages.Known(leaf) == LEAFKNOWN::NOTHING) m_pages.SetKnown(leaf, LEAFKNOWN::PAGE);
    Changed();
    uint32_t d = leaf, off = uint32_t(at);
    for (uint32_t depth = 0;; ++depth) {
        if (depth > MAXDEPTH) Corrupt(d, "the parent links loop");
        const uint32_t used = Used(p) - m_es;
        uint8_t* e = p + m_hdr + off;
        memmove(e, e + m_es, used - off);
        memset(p + m_hdr + used, 0, m_es);
        SetUsed(p, used);
        if (Counted()) SetCount(p, CountOf(p) - 1);
        if (used) {
            Propagate(d, p, off, -1);
            return;
        }
        const uint32_t parent = Parent(p);
        if (!parent) {
            // The root stays, as an empty leaf.
            p[PG_KIND] = PGKIND_LEAF;
            if (Counted()) SetCount(p, 0);
            WritePage(d, p);
            m_pages.SetKnown(d, LEAFKNOWN::ENTRIES);
            return;
        }
        // The parent must hold the emptied page before the page leaves.
        uint8_t up[PAGE];
        ReadPage(parent, up);
        if (IsLeaf(up)) Corrupt(parent, "the parent of a page is a leaf");
        at = EntryOfPtr(up, d);
        if (at < 0) Corrupt(parent, "no entry for its child");
        const uint32_t prev = PrevOf(p), next = NextOf(p);
        if (prev) {
            ReadHeader(prev, h);
            SetNext(h, next);
            WriteHeader(prev, h);
        }
        if (next) {
            ReadHeader(next, h);
            SetPrev(h, prev);
            WriteHeader(next, h);
        }
        m_pages.FreePage(m_def.index, d);
        memcpy(p, up, PAGE);
        d = parent;
        off = uint32_t(at);
    }
}

} // namespace VodexCore::VodexFile
