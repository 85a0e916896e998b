// CVXINDEXTREE: one B+-tree index of the local back-end, over 512-byte pages.
//
// Page (offsets; integers big-endian in a base file, machine order in the
// scratch file of a temporary index):
//   0 u8 index number (flags bit 1 clear)   1 u8 key length k   2 u8 kind (0 branch, 1 leaf, 2 free)
//   3 u8 flags (bit 0 count at 18, bit 1 u16 index number at 22)   4 u16 bytes used by the entries
//   6 u32 parent   10 u32 next   14 u32 previous   [18 u32 count]   [22 u16 index number]
//   entries from 18, 22 or 24: {u32 pointer, k key bytes}, zero beyond the last one.
// A leaf entry points to a record, a branch entry to a child page.
//
// Invariants kept by every operation here:
//  1. Entries of a page are in ascending key order; equal keys keep their
//     insertion order, across pages too: a new key goes after all equal ones.
//  2. A branch entry holds the first key of its child, whose parent field
//     points back to the branch.
//  3. The pages of each level are chained through next and previous in key order.
//  4. A counted page's count is the number of leaf entries below it.
//  5. After an insertion has finished a page has room for one more entry
//     (capacity - used >= k + 4).
//  6. Only the root may be empty, and an empty root is a leaf; the root never
//     moves (a root split moves its contents down). Pages are never merged:
//     a page that empties is freed and the tree only loses height when it empties.
//  7. An insertion checks, before it writes anything, that every page its split
//     cascade will take can be had (NeedForInsert / IINDEXPAGES::HasRoomFor);
//     a caller changing several indexes checks all of them first.
//  8. A change writes through no entry it has not checked: an insertion
//     checks the entry beside it against its record, and a split every entry
//     whose record's slot it rewrites, before writing (CheckRecordLeaf); a
//     page met as the parent of another must be a branch. What the page
//     source knows of a leaf (LEAFKNOWN) stands for those reads: a leaf one
//     of whose entries was checked needs no entry beside an insertion
//     checked again, and a leaf every entry of which was checked or written
//     since the base opened needs none checked when it splits.
//
// Pages are outside input: every read is checked, and a walk along a level
// never trusts a sibling link. Crossing from leaf L to its next (previous)
// leaf N needs N to link back to L and N's first key not to lie below L's
// last (above its first); a walk inside one call passes at most the pages of
// the index area; and a run of reads that keeps crossing on from the page the
// last crossing reached (INDEXCHAIN), with no change of the index between,
// passes at most as many leaves. So any loop of the chain ends in a damage
// report within a bounded number of pages. Every report names the index and
// the page (Corrupt).
#pragma once

#include <cstddef>
#include <cstdint>

#include "localformat.h"
#include "vodex/core/key.h"

namespace VodexCore::VodexFile {

// What one insertion may take from its page source: checked before any write.
struct INDEXNEED {
    short index = 0;
    uint16_t depth = 0; // levels of the tree (1 for a single leaf)
    uint16_t pages = 0; // pages its split cascade allocates (a root split takes 2)
};

// What the page source knows of a leaf from the checks and changes made since
// the base opened, so that each record is read for a check once rather than
// at every change beside it.
enum class LEAFKNOWN : uint8_t {
    NOTHING, // every check is made
    PAGE,    // an entry's record names the page: it is a leaf of the index
    ENTRIES, // every entry was checked against its record, or written since
};

// Where the pages of an index live, and what the tree needs from the owner
// of the records. Page addresses are distances from the end of a base file,
// offsets in a scratch file; 0 is never a page.
class IINDEXPAGES {
public:
    // The first len bytes (at most 512) of a page; all reads and writes go
    // through the index-page cache when the base uses it.
    virtual void ReadPage(short index, uint32_t addr, void* buf, uint32_t len) = 0;
    virtual void WritePage(short index, uint32_t addr, const void* buf, uint32_t len) = 0;
    // True when addr may hold a page of the index area (the read check).
    virtual bool IsPageAddress(uint32_t addr) = 0;
    // Address of a page for index (its content is rewritten whole by the
    // tree); 0 when none can be had.
    virtual uint32_t AllocatePage(short index) = 0;
    // Gives a page that left the tree back to the free chain.
    virtual void FreePage(short index, uint32_t addr) = 0;
    // True when the n insertions can all be made, in order: each one's depth
    // rule and the pages of all of them.
    virtual bool HasRoomFor(const INDEXNEED* needs, size_t n) = 0;
    // The record's slot for index now names leaf instead of from, the leaf
    // its entry leaves (nothing for an index without slots). The slot is
    // written without reading the record: from is what it holds.
    virtual void SetRecordLeaf(short index, uint32_t record, uint32_t from, uint32_t leaf) = 0;
    // Verification: null when the record at the address is a record of the
    // index's file whose slot for index holds leaf, else what is wrong. When
    // the source can build the record's key for the index it writes it to key
    // (128 bytes) and sets *built.
    virtual const char* CheckRecordLeaf(short index, uint32_t record, uint32_t leaf, uint8_t* key,
                                        bool* built) = 0;
    // Verification: the highest page address in use (index space used).
    virtual uint32_t PageLimit() = 0;
    // What is known of the leaf at addr, and what the tree learnt of it.
    // Nothing by default: a source that cannot tell whether its pages
    // change behind the tree knows nothing. A source that knows forgets a
    // page it frees, and every page when a change fails (an undo, above all
    // one that fails itself, may leave pages and slots otherwise).
    virtual LEAFKNOWN Known(uint32_t addr)
    {
        (void)addr;
        return LEAFKNOWN::NOTHING;
    }
    virtual void SetKnown(uint32_t addr, LEAFKNOWN known)
    {
        (void)addr;
        (void)known;
    }
    // Damage was found in the index and is about to be reported with this
    // code; where says where and what ("index i, page p: ..."). A source
    // may remember it; nothing by default.
    virtual void Damaged(short index, short code, const char* where)
    {
        (void)index;
        (void)code;
        (void)where;
    }

protected:
    ~IINDEXPAGES() = default;
};

// Index order of two keys of k bytes: negative, 0 or positive.
class IKEYORDER {
public:
    virtual int Compare(const uint8_t* a, const uint8_t* b) const = 0;

protected:
    ~IKEYORDER() = default;
};

// Index order from an index description (the engine's key comparison).
class CDESCKEYORDER : public IKEYORDER {
public:
    CDESCKEYORDER(const VodexCore::tagINDEXDESC& desc, const VodexCore::VXKEYCMP& how)
        : m_desc(desc), m_how(how)
    {
    }
    int Compare(const uint8_t* a, const uint8_t* b) const override
    {
        return VodexCore::VxCompareKeys(m_desc, a, b, m_how);
    }

private:
    const VodexCore::tagINDEXDESC& m_desc;
    VodexCore::VXKEYCMP m_how;
};

// The leaf crossings of the reads of one index, kept by the page source
// between calls: the page the last crossing reached, its direction and the
// number of crossings in a row, each from the page the one before reached.
struct INDEXCHAIN {
    uint32_t last = 0;
    uint32_t run = 0;
    bool forward = true;
    // The run of entries found to be their records' (EntryFound): its leaf
    // and the offset past its last entry, the run starting at the first.
    uint32_t found = 0;
    uint32_t foundUpTo = 0;
};

// What describes one tree.
struct INDEXTREEDEF {
    short index = 0;             // its number (bit 0x8000 for a temporary index)
    uint8_t keyLen = 0;          // k, at most 128
    uint8_t flags = 3;           // page flags: 0, 1 or 3 by base version; 3 for temporary indexes
    bool bigEndian = true;       // base file pages; temporary indexes keep the machine's order
    bool checked = true;         // the read check of a base's own pages
    uint32_t root = 0;           // address of the root page
    const char* base = nullptr;  // the base file, named in damage reports
    INDEXCHAIN* chain = nullptr; // crossings of the reads between calls (none: not kept)
};

// A position in the leaves: a leaf, the byte offset of an entry among its
// entries (it may equal the bytes used: after the last entry), and that leaf
// as last read.
struct INDEXCURSOR {
    uint32_t page = 0;
    uint32_t offset = 0;
    uint8_t buf[LocalFormat::PAGE];

    // The position marker's value: page address + offset (below 512).
    uint32_t Position() const { return page + offset; }
};

class CVXINDEXTREE {
public:
    CVXINDEXTREE(const INDEXTREEDEF& def, IINDEXPAGES& pages, const IKEYORDER& order);

    const INDEXTREEDEF& Def() const { return m_def; }
    bool Counted() const { return (m_def.flags & LocalFormat::PGFLAG_COUNT) != 0; }
    uint32_t EntrySize() const { return m_es; }
    uint32_t Capacity() const { return m_cap; }

    // ---- search and navigation (cursors stay on leaves) ----
    // Descends to the leaf for key and searches it: with first the first of
    // the equal keys (looking one page back where they straddle pages),
    // otherwise the place after the last of them. False when no equal key
    // exists; the cursor then holds the place where the key would go. An
    // empty index leaves the cursor on the root at offset 0.
    bool Find(const uint8_t* key, bool first, INDEXCURSOR& c);
    // The first (last) entry of the index; false when it is empty.
    bool First(INDEXCURSOR& c);
    bool Last(INDEXCURSOR& c);
    // One entry forward (backward), crossing to the sibling leaf; false at the
    // last (first) entry of the index, the cursor unchanged.
    bool Next(INDEXCURSOR& c);
    bool Prev(INDEXCURSOR& c);
    // Reads leaf page into the cursor (offset 0).
    void Load(uint32_t page, INDEXCURSOR& c);
    // Offset of the entry of c's leaf pointing to record, or -1.
    int EntryOf(const INDEXCURSOR& c, uint32_t record) const;
    bool AtEntry(const INDEXCURSOR& c) const { return c.offset < Used(c.buf); }
    uint32_t RecordAt(const INDEXCURSOR& c) const;
    const uint8_t* KeyAt(const INDEXCURSOR& c) const;
    uint32_t EntryCount(const INDEXCURSOR& c) const { return Used(c.buf) / m_es; }
    bool IsEmpty();

    // ---- ranks (1-based, index order) ----
    // Counted pages: from the counts up the tree. Uncounted: by walking the
    // leaves back to the first.
    uint32_t Rank(const INDEXCURSOR& c);
    // Number of entries (counted pages: the root's count; else walks the leaves).
    uint32_t Total();
    // The entry of rank r; false (cursor unchanged) when r is 0 or above the
    // total. Uncounted pages walk whole leaves from the nearer end, total
    // being the record count the caller knows.
    bool SeekRank(uint32_t r, INDEXCURSOR& c, uint32_t total);
    // Moves n entries (negative: backward). True when done. Counted pages: on
    // an early end the cursor stays and moved is 0. Uncounted pages: the
    // cursor ends on the last (first) entry and moved holds the entries passed.
    bool Move(INDEXCURSOR& c, int32_t n, int32_t* moved);
    // Entries from a up to b, b excluded; false when b lies before a or the
    // leaf chain breaks.
    bool Distance(const INDEXCURSOR& a, const INDEXCURSOR& b, uint32_t* n);

    // ---- changes ----
    // What an insertion of key would take, read from the path it would follow.
    INDEXNEED NeedForInsert(const uint8_t* key);
    // Inserts (record, key) after all equal keys; returns the leaf holding the
    // entry. Before anything is written: -2608 when unique and the key
    // exists, -2417 when the space is short.
    uint32_t Insert(uint32_t record, const uint8_t* key, bool unique = false);
    // Removes record's entry from leaf (the leaf from its slot). With key,
    // the entry must hold that key (the record's own), else damage.
    void Delete(uint32_t leaf, uint32_t record, const uint8_t* key = nullptr);
    // The entry at c was found to be its record's: a record of the index's
    // file whose slot names c's leaf and whose key is the entry's. The page
    // source learns the page, and the whole leaf once such entries, found
    // one after the other from its first with no change of the index
    // between, reach its last.
    void EntryFound(const INDEXCURSOR& c);
    // True when two keys of the index are the same key: the same bytes, or
    // equal in index order (reals within their tolerance).
    bool SameKey(const uint8_t* a, const uint8_t* b) const;
    // Reports damage at a page of this index (-2102 - i; -2017 for a
    // temporary index), what saying what is wrong. The page source hears of
    // it first (IINDEXPAGES::Damaged).
    [[noreturn]] void Corrupt(uint32_t page, const char* what) const;
    [[noreturn]] void Inconsistent(uint32_t page, const char* what) const; // -2017

    // ---- verification ----
    // Walks the whole tree: page addresses in the index area, parent, next and
    // previous links, counts, first keys, key order, and each leaf entry's
    // record, slot and key. -2017 on the first inconsistency. Returns the
    // number of leaf entries walked.
    uint32_t Verify();

    // Search in one page (exposed for tests): offset of the first equal key
    // (first) or after the last one, found when an equal key exists.
    uint32_t SearchPage(const uint8_t* p, const uint8_t* key, bool first, bool* found) const;

private:
    struct PATH;
    struct WALK;

    // Page fields in the tree's byte order.
    uint16_t Get16(const uint8_t* p) const;
    uint32_t Get32(const uint8_t* p) const;
    void Put16(uint8_t* p, uint16_t v) const;
    void Put32(uint8_t* p, uint32_t v) const;
    uint32_t Used(const uint8_t* p) const { return Get16(p + LocalFormat::PG_USED); }
    void SetUsed(uint8_t* p, uint32_t v) const { Put16(p + LocalFormat::PG_USED, uint16_t(v)); }
    uint32_t Parent(const uint8_t* p) const { return Get32(p + LocalFormat::PG_PARENT); }
    uint32_t NextOf(const uint8_t* p) const { return Get32(p + LocalFormat::PG_NEXT); }
    uint32_t PrevOf(const uint8_t* p) const { return Get32(p + LocalFormat::PG_PREV); }
    uint32_t CountOf(const uint8_t* p) const { return Get32(p + LocalFormat::PG_COUNT); }
    void SetParent(uint8_t* p, uint32_t v) const { Put32(p + LocalFormat::PG_PARENT, v); }
    void SetNext(uint8_t* p, uint32_t v) const { Put32(p + LocalFormat::PG_NEXT, v); }
    void SetPrev(uint8_t* p, uint32_t v) const { Put32(p + LocalFormat::PG_PREV, v); }
    void SetCount(uint8_t* p, uint32_t v) const { Put32(p + LocalFormat::PG_COUNT, v); }
    bool IsLeaf(const uint8_t* p) const { return p[LocalFormat::PG_KIND] == LocalFormat::PGKIND_LEAF; }
    uint32_t PtrAt(const uint8_t* p, uint32_t off) const { return Get32(p + m_hdr + off); }
    const uint8_t* KeyOf(const uint8_t* p, uint32_t off) const { return p + m_hdr + off + 4; }
    int EntryOfPtr(const uint8_t* p, uint32_t ptr) const;

    void ReadPage(uint32_t addr, uint8_t* p);
    void ReadHeader(uint32_t addr, uint8_t* p);
    void WritePage(uint32_t addr, const uint8_t* p)
    {
        m_pages.WritePage(m_def.index, addr, p, LocalFormat::PAGE);
    }
    void WriteHeader(uint32_t addr, const uint8_t* p) { m_pages.WritePage(m_def.index, addr, p, m_hdr); }
    void CheckPage(const uint8_t* p, uint32_t addr) const;
    [[noreturn]] void Report(short code, uint32_t page, const char* what) const;
    // Before a change writes: the entry at off of leaf p (at addr) must name
    // a record of the index's file whose slot names this leaf (damage
    // otherwise), so that a damaged page (a branch taken for a leaf, an
    // entry naming no record) is reported instead of written to.
    void CheckEntryRecord(uint32_t addr, const uint8_t* p, uint32_t off);
    // The same for every entry of p but the one of record.
    void CheckEntryRecords(uint32_t addr, const uint8_t* p, uint32_t record);

    uint32_t Descend(const uint8_t* key, bool first, uint8_t* p, PATH* path);
    INDEXNEED NeedOf(const PATH& path) const;
    void Propagate(uint32_t d, uint8_t* p, uint32_t off, int32_t delta);
    void SplitRoot(uint32_t root, uint8_t* p, uint32_t r, uint8_t* rp, uint32_t record, uint32_t* result,
                   bool leafLevel);
    void Reparent(const uint8_t* p, uint32_t parent, uint32_t* sum);
    uint32_t ChildCount(uint32_t child);
    uint32_t VerifyPage(uint32_t addr, uint32_t parent, const uint8_t* firstKey, uint32_t depth, WALK& w);
    bool WalkBack(INDEXCURSOR& c, uint32_t n, uint32_t* passed);
    bool WalkForward(INDEXCURSOR& c, uint32_t n, uint32_t* passed);
    // The most pages a walk along a level may pass: those of the index area.
    uint32_t PageBound();
    // Checks the crossing from the leaf in c to the sibling leaf p at to
    // (links, key order, the run of crossings) and moves c there.
    void Cross(INDEXCURSOR& c, uint32_t to, const uint8_t* p, bool forward);
    // A change of the index ends the run of crossings.
    void Changed()
    {
        if (m_def.chain) {
            m_def.chain->run = 0;
            m_def.chain->found = 0;
        }
    }

    INDEXTREEDEF m_def;
    IINDEXPAGES& m_pages;
    const IKEYORDER& m_order;
    uint32_t m_hdr; // where entries start: 18, 22 or 24
    uint32_t m_cap; // room for entries: 494, 490 or 488
    uint32_t m_es;  // entry size k + 4
};

} // namespace VodexCore::VodexFile
