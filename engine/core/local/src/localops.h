// Shared helpers of the local back-end's record operations: navigation
// (localnav.cpp), counts and checks (localcount.cpp), writes (localwrite.cpp)
// and record attributes (localrecattr.cpp).
//
// A position marker of this back-end (tagTMARQUEUR):
//   nPos   leaf page address + byte offset of the entry among the page's entries
//   nRec   record address; 1 = before the first record; 2 = nPos holds the
//          entry that preceded a deleted record (both only with nValid 0)
//   nIndex the index nPos belongs to; 255 after an insert (in no index)
//   nValid 1 when the marker designates a record that was read
//
// Invariants kept here:
//  1. A marker is never trusted: before it is used to move, its page is read
//     again and the entry checked to point to its record; otherwise the entry
//     is looked up in that page, and failing that rebuilt from the record
//     (Resync). Splits made since therefore never leave a marker stale.
//  2. Every page read goes through the index's page source, so through the
//     page cache when the base uses it.
//  3. Keys travel in 128-byte buffers, zero beyond the key length.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>

#include "gxcore/failinfo.h"
#include "indexpages.h"
#include "indextree.h"
#include "localio.h"
#include "localstore.h"
#include "localtmp.h"
#include "vodex/core/local.h"
#include "vodex/core/vodexerr.h"

namespace VodexCore::VodexFile {

// Marker values and the codes of the record operations.
constexpr uint32_t MARQ_BEFOREFIRST = 1;
constexpr uint32_t MARQ_AFTERDELETE = 2;
constexpr int16_t MARQ_NOINDEX = 255;

// One index of the base (own or temporary) ready for the tree operations.
class CINDEXREF {
public:
    CINDEXREF(CVXLOCAL& base, short index);
    CINDEXREF(const CINDEXREF&) = delete;
    CINDEXREF& operator=(const CINDEXREF&) = delete;

    CVXINDEXTREE& Tree() { return m_tmp ? m_tmp->Tree() : *m_tree; }
    CVXINDEXTREE* operator->() { return &Tree(); }
    short Index() const { return m_index; }
    bool Temp() const { return m_tmp.has_value(); }
    // The file the index is on (a file of the base or a temporary file).
    short File() const { return m_file; }
    // Rank of the index's slot in its file's records; -1 for a temporary
    // index that is not one of its file's own indexes.
    short SlotRank() const { return m_rank; }
    // A temporary index built on a file of the base: its entries may point to
    // records deleted since, so each record is tested before it is used.
    bool Filtered() const { return m_tmp && m_tmp->OnBaseFile(); }
    uint32_t KeyLen() const { return m_keyLen; }

private:
    short m_index;
    short m_file;
    short m_rank;
    uint32_t m_keyLen;
    std::optional<CTMPINDEXACCESS> m_tmp;
    std::optional<CDESCKEYORDER> m_order;
    std::optional<CVXINDEXTREE> m_tree;
};

// The back-end's record helpers; a friend of CVXLOCAL.
class CLOCALOPS {
public:
    explicit CLOCALOPS(CVXLOCAL& base);

    CVXLOCAL& base;
    CLOCALSTORE& store;

    static bool IsTmp(short n) { return (uint16_t(n) & 0x8000) != 0; }
    void CheckOpen() const { base.CheckOpen(); }

    // ---- records of a base file or a temporary file ----
    // Reads with the record checks; slots and image may be null.
    void ReadRec(short file, uint32_t adr, LOCALRECHEADER& hdr, uint32_t* slots, void* image);
    // True when a live record of the file lies at adr (no failure passed on).
    bool IsLive(short file, uint32_t adr);
    // True when the header of a record of the base file lies at adr; false
    // on damage there, a failing read passed on.
    bool IsRecordOf(short file, uint32_t adr);
    // Record count of a file, or of a temporary index not attached to its file.
    uint32_t RecordCount(short file, short index);
    void AddRecordCount(short file, int delta);
    // The key of an image for an index, zero-filled to 128 bytes.
    void BuildKey(short index, const void* image, uint8_t* key);

    // ---- positions ----
    // The -2411 rule: invalid with record 0, or a record above 2 but below
    // the data area of a base file.
    bool Illegal(const VodexCore::tagTMARQUEUR& m, short file, uint32_t lowest) const;
    // The entry of record adr in the index; false when the index has none.
    // -2411 for an address below the data area of a base file.
    bool Locate(CINDEXREF& ix, uint32_t adr, INDEXCURSOR& c);
    // The entry a valid marker designates (invariant 1); -2411 when the
    // record is no longer in the index.
    void Resync(CINDEXREF& ix, const VodexCore::tagTMARQUEUR& m, INDEXCURSOR& c);
    // Validity filter: steps past entries whose record is no longer live
    // (forward or backward); false when it runs off the end.
    bool Filter(CINDEXREF& ix, INDEXCURSOR& c, bool forward);
    // Reads the record at the cursor into buffer (when given) and makes the
    // marker designate it.
    void Take(CINDEXREF& ix, const INDEXCURSOR& c, void* buffer, VodexCore::tagTMARQUEUR* m);
    // The entry at c must hold the key built from image, its record's (the
    // index's damage code otherwise).
    void CheckEntryKey(CINDEXREF& ix, const INDEXCURSOR& c, const void* image);
    // Walks every leaf entry from the first for one pointing to adr.
    bool WalkFor(CINDEXREF& ix, uint32_t adr, INDEXCURSOR& c);

    // Commits a base file (its writes logged, localio.h).
    void Commit() { store.Commit(); }
};

// Automatic growth and the free-space reserve before a change of a base
// file (-2416); a growth made before a refusal is committed. True when the
// base grew.
bool LocalMakeRoom(CVXLOCAL& base, CLOCALSTORE& store, uint32_t reserve);

// Commits a growth that an operation made before it refused, so that the
// refusal too leaves the base committed; released where the operation takes
// over its own commit.
class CGROWTHCOMMIT {
public:
    CGROWTHCOMMIT(CLOCALSTORE& store, bool grew)
        : m_store(store), m_grew(grew), m_pending(std::uncaught_exceptions())
    {
    }
    CGROWTHCOMMIT(const CGROWTHCOMMIT&) = delete;
    CGROWTHCOMMIT& operator=(const CGROWTHCOMMIT&) = delete;
    void Release() { m_grew = false; }
    ~CGROWTHCOMMIT()
    {
        if (!m_grew || std::uncaught_exceptions() <= m_pending) return;
        try {
            m_store.Commit();
        } catch (...) {
        }
    }

private:
    CLOCALSTORE& m_store;
    bool m_grew;
    int m_pending;
};

// A base file whose index was found damaged since the base opened takes no
// change until the base is reopened: a write could carry the damage to
// records that are still sound. The refusal repeats the damage's code.
void LocalRefuseDamaged(CVXLOCAL& base, short file);

struct LOCALLOGENTRY;
// The rewrite's replication hook (localwrite.cpp).
void LocalRewriteHook(CVXLOCAL& base, CLOCALSTORE& store, short file, uint32_t adr, const uint8_t* image,
                      LOCALRECHEADER& hdr, LOCALLOGENTRY* old, uint32_t* oldAdr, uint32_t* made);

inline void SetMarker(VodexCore::tagTMARQUEUR* m, uint32_t pos, uint32_t rec, short index, short valid)
{
    if (!m) return;
    m->nPos = pos;
    m->nRec = rec;
    m->nIndex = index;
    m->nValid = valid;
}

} // namespace VodexCore::VodexFile
