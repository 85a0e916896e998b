// CVXINDEXTREE: page access, the search inside a page, the descent, moves
// along the leaves and ranks (indextree.h).
#include "indextree.h"

#include <cstdio>
#include <cstring>

#include "gxcore/failinfo.h"
#include "indextreeimpl.h"
#include "localdamage.h"
#include "vodex/core/byteorder.h"
#include "vodex/core/vodexerr.h"

namespace VodexCore::VodexFile {

using namespace LocalFormat;

CVXINDEXTREE::CVXINDEXTREE(const INDEXTREEDEF& def, IINDEXPAGES& pages, const IKEYORDER& order)
    : m_def(def), m_pages(pages), m_order(order), m_hdr(PageHeaderLen(def.flags)), m_cap(PAGE - m_hdr),
      m_es(uint32_t(def.keyLen) + 4)
{
    // Keys travel in 128-byte buffers.
    if (def.keyLen > 128) Corrupt(def.root, "key length above 128");
}

// ---- page fields --------------------------------------------------------------------

uint16_t CVXINDEXTREE::Get16(const uint8_t* p) const
{
    return m_def.bigEndian ? VodexCore::LoadBE16(p) : VodexCore::LoadNE16(p);
}
uint32_t CVXINDEXTREE::Get32(const uint8_t* p) const
{
    return m_def.bigEndian ? VodexCore::LoadBE32(p) : VodexCore::LoadNE32(p);
}
void CVXINDEXTREE::Put16(uint8_t* p, uint16_t v) const
{
    if (m_def.bigEndian)
        VodexCore::StoreBE16(p, v);
    else
        memcpy(p, &v, 2);
}
void CVXINDEXTREE::Put32(uint8_t* p, uint32_t v) const
{
    if (m_def.bigEndian)
        VodexCore::StoreBE32(p, v);
    else
        memcpy(p, &v, 4);
}

int CVXINDEXTREE::EntryOfPtr(const uint8_t* p, uint32_t ptr) const
{
    const uint32_t used = Used(p);
    for (uint32_t off = 0; off < used; off += m_es)
        if (PtrAt(p, off) == ptr) return int(off);
    return -1;
}

// ---- reads and their checks -----------------------------------------------------------

void CVXINDEXTREE::Report(short code, uint32_t page, const char* what) const
{
    char where[640];
    if (m_def.index & 0x8000)
        snprintf(where, sizeof where, "temporary index 0x%04X, page %u: %s", unsigned(uint16_t(m_def.index)),
                 unsigned(page), what);
    else
        snprintf(where, sizeof where, "index %d, page %u: %s", int(m_def.index), unsigned(page), what);
    try {
        m_pages.Damaged(m_def.index, code, where);
    } catch (...) {
        // The report below is what matters.
    }
    LocalDamage(code, m_def.base, "%s", where);
}

void CVXINDEXTREE::Corrupt(uint32_t page, const char* what) const
{
    // A temporary index's number carries bit 0x8000: -2102 - i would name
    // nothing, so its inconsistencies report an inconsistent block.
    short code =
        (m_def.index & 0x8000) ? short(VodexCore::VXERR_BADBLOCKREAD) : short(VXERR_INDEX - m_def.index);
    Report(code, page, what);
}

void CVXINDEXTREE::Inconsistent(uint32_t page, const char* what) const
{
    Report(VodexCore::VXERR_BADBLOCKREAD, page, what);
}

void CVXINDEXTREE::CheckEntryRecord(uint32_t addr, const uint8_t* p, uint32_t off)
{
    const uint32_t rec = PtrAt(p, off);
    bool built = false;
    if (const char* bad = m_pages.CheckRecordLeaf(m_def.index, rec, addr, nullptr, &built)) {
        char what[128];
        snprintf(what, sizeof what, "entry for record %u: %s", unsigned(rec), bad);
        Corrupt(addr, what);
    }
}

void CVXINDEXTREE::CheckEntryRecords(uint32_t addr, const uint8_t* p, uint32_t record)
{
    for (uint32_t off = 0, used = Used(p); off < used; off += m_es)
        if (PtrAt(p, off) != record) CheckEntryRecord(addr, p, off);
}

void CVXINDEXTREE::EntryFound(const INDEXCURSOR& c)
{
    const LEAFKNOWN known = m_pages.Known(c.page);
    if (known == LEAFKNOWN::ENTRIES) return;
    if (known == LEAFKNOWN::NOTHING) m_pages.SetKnown(c.page, LEAFKNOWN::PAGE);
    INDEXCHAIN* ch = m_def.chain;
    if (!ch) return;
    if (c.offset == 0) {
        ch->found = c.page;
        ch->foundUpTo = 0;
    } else if (ch->found != c.page || ch->foundUpTo != c.offset) {
        ch->found = 0;
        return;
    }
    ch->foundUpTo = c.offset + m_es;
    if (ch->foundUpTo < Used(c.buf)) return;
    m_pages.SetKnown(c.page, LEAFKNOWN::ENTRIES);
    ch->found = 0;
}

bool CVXINDEXTREE::SameKey(const uint8_t* a, const uint8_t* b) const
{
    return memcmp(a, b, m_def.keyLen) == 0 || m_order.Compare(a, b) == 0;
}

// Every page is checked so that its entries can be walked without leaving the
// buffer; a base's own pages also by index number and kind. addr names the
// page in the report.
void CVXINDEXTREE::CheckPage(const uint8_t* p, uint32_t addr) const
{
    const uint32_t used = Used(p);
    if (used >= m_cap || used > m_cap - m_es || used % m_es != 0) Corrupt(addr, "bytes used out of bounds");
    const uint8_t kind = p[PG_KIND];
    if (kind != PGKIND_BRANCH && kind != PGKIND_LEAF) Corrupt(addr, "not a branch or leaf page");
    if (m_def.checked) {
        uint16_t number = (m_def.flags & PGFLAG_INDEX16) ? Get16(p + PG_INDEX16) : p[PG_INDEX8];
        if (number != uint16_t(m_def.index)) Corrupt(addr, "page of another index");
    }
}

void CVXINDEXTREE::ReadPage(uint32_t addr, uint8_t* p)
{
    if (addr == 0 || (m_def.checked && !m_pages.IsPageAddress(addr)))
        Corrupt(addr, "not a page of the index area");
    m_pages.ReadPage(m_def.index, addr, p, PAGE);
    CheckPage(p, addr);
}

void CVXINDEXTREE::ReadHeader(uint32_t addr, uint8_t* p)
{
    if (addr == 0 || (m_def.checked && !m_pages.IsPageAddress(addr)))
        Corrupt(addr, "not a page of the index area");
    m_pages.ReadPage(m_def.index, addr, p, m_hdr);
    CheckPage(p, addr);
}

uint32_t CVXINDEXTREE::PageBound()
{
    return m_pages.PageLimit() / PAGE + 1;
}

void CVXINDEXTREE::Cross(INDEXCURSOR& c, uint32_t to, const uint8_t* p, bool forward)
{
    if (!IsLeaf(p) || Used(p) == 0)
        Corrupt(to, forward ? "next leaf empty or not a leaf" : "previous leaf empty or not a leaf");
    // The sibling links back, and the keys go on in order across the two.
    if ((forward ? PrevOf(p) : NextOf(p)) != c.page)
        Corrupt(to, forward ? "does not link back to the leaf before it"
                            : "does not link back to the leaf after it");
    const uint8_t* lower = forward ? KeyOf(c.buf, Used(c.buf) - m_es) : KeyOf(p, Used(p) - m_es);
    const uint8_t* upper = forward ? KeyOf(p, 0) : KeyOf(c.buf, 0);
    if (m_order.Compare(lower, upper) > 0) Corrupt(to, "keys out of order across the leaf chain");
    if (INDEXCHAIN* ch = m_def.chain) {
        // A run of crossings with no change between passes each leaf once:
        // one that passes more pages than the index area holds loops.
        if (ch->run && ch->forward == forward && ch->last == c.page)
            ++ch->run;
        else
            ch->run = 1;
        ch->last = to;
        ch->forward = forward;
        if (ch->run > PageBound()) Corrupt(to, "the leaf chain loops");
    }
    memcpy(c.buf, p, PAGE);
    c.page = to;
}

// ---- search in a page -------------------------------------------------------------------

uint32_t CVXINDEXTREE::SearchPage(const uint8_t* p, const uint8_t* key, bool first, bool* found) const
{
    const uint32_t n = Used(p) / m_es;
    *found = false;
    if (n == 0) return 0;
    const int c0 = m_order.Compare(key, KeyOf(p, 0));
    if (c0 < 0) return 0;
    if (n == 1) {
        *found = c0 == 0;
        return (first && c0 == 0) ? 0 : m_es;
    }
    const int cLast = m_order.Compare(key, KeyOf(p, (n - 1) * m_es));
    if (cLast > 0) return n * m_es;
    // Invariants: key >= e[lo] and key <= e[hi]; cLo and cHi are those comparisons.
    uint32_t lo = 0, hi = n - 1;
    int cLo = c0, cHi = cLast;
    while (hi - lo > 1) {
        const uint32_t m = lo + (hi - lo) / 2;
        const int c = m_order.Compare(key, KeyOf(p, m * m_es));
        if (c < 0 || (c == 0 && first)) {
            hi = m;
            cHi = c;
        } else {
            lo = m;
            cLo = c;
        }
    }
    *found = cLo == 0 || cHi == 0;
    uint32_t j;
    if (first)
        j = cLo == 0 ? lo : hi;
    else
        j = cHi == 0 ? hi + 1 : hi;
    return j * m_es;
}

// ---- descent -------------------------------------------------------------------------------

uint32_t CVXINDEXTREE::Descend(const uint8_t* key, bool first, uint8_t* p, PATH* path)
{
    uint32_t addr = m_def.root;
    ReadPage(addr, p);
    if (path) path->Push(addr, Used(p));
    if (Used(p) == 0) {
        if (!IsLeaf(p)) Corrupt(addr, "empty branch page"); // only an empty root, and it is a leaf
        return addr;
    }
    uint32_t depth = 1;
    uint8_t prev[PAGE];
    while (!IsLeaf(p)) {
        if (++depth > MAXDEPTH) Corrupt(addr, "the descent loops"); // a loop in a damaged tree
        bool found;
        uint32_t off = SearchPage(p, key, first, &found);
        if (!(found && first)) off = off >= m_es ? off - m_es : 0;
        addr = PtrAt(p, off);
        ReadPage(addr, p);
        if (Used(p) == 0) Corrupt(addr, "empty page below a branch");
        // Equal keys may straddle a page boundary: the first of them can end
        // the previous page of the one whose first key equals the key.
        const uint32_t before = PrevOf(p);
        if (first && before && m_order.Compare(KeyOf(p, 0), key) == 0) {
            ReadPage(before, prev);
            if (Used(prev) && m_order.Compare(KeyOf(prev, Used(prev) - m_es), key) == 0) {
                addr = before;
                memcpy(p, prev, PAGE);
            }
        }
        if (path) path->Push(addr, Used(p));
    }
    return addr;
}

bool CVXINDEXTREE::Find(const uint8_t* key, bool first, INDEXCURSOR& c)
{
    c.page = Descend(key, first, c.buf, nullptr);
    bool found;
    c.offset = SearchPage(c.buf, key, first, &found);
    return found;
}

bool CVXINDEXTREE::IsEmpty()
{
    uint8_t p[PAGE];
    ReadHeader(m_def.root, p);
    return Used(p) == 0;
}

// ---- moves along the leaves ------------------------------------------------------------------

void CVXINDEXTREE::Load(uint32_t page, INDEXCURSOR& c)
{
    ReadPage(page, c.buf);
    if (!IsLeaf(c.buf)) Corrupt(page, "not a leaf");
    c.page = page;
    c.offset = 0;
}

int CVXINDEXTREE::EntryOf(const INDEXCURSOR& c, uint32_t record) const
{
    return EntryOfPtr(c.buf, record);
}

uint32_t CVXINDEXTREE::RecordAt(const INDEXCURSOR& c) const
{
    return PtrAt(c.buf, c.offset);
}

const uint8_t* CVXINDEXTREE::KeyAt(const INDEXCURSOR& c) const
{
    return KeyOf(c.buf, c.offset);
}

bool CVXINDEXTREE::First(INDEXCURSOR& c)
{
    uint32_t addr = m_def.root;
    ReadPage(addr, c.buf);
    for (uint32_t depth = 1; !IsLeaf(c.buf); ++depth) {
        if (depth > MAXDEPTH || Used(c.buf) == 0) Corrupt(addr, "branch page empty or the descent loops");
        addr = PtrAt(c.buf, 0);
        ReadPage(addr, c.buf);
    }
    c.page = addr;
    c.offset = 0;
    // The first leaf starts the chain: a walk from it cannot enter a loop
    // whose pages link back.
    if (PrevOf(c.buf) != 0) Corrupt(addr, "first leaf has a previous leaf");
    return Used(c.buf) != 0;
}

bool CVXINDEXTREE::Last(INDEXCURSOR& c)
{
    uint32_t addr = m_def.root;
    ReadPage(addr, c.buf);
    for (uint32_t depth = 1; !IsLeaf(c.buf); ++depth) {
        if (depth > MAXDEPTH || Used(c.buf) == 0) Corrupt(addr, "branch page empty or the descent loops");
        addr = PtrAt(c.buf, Used(c.buf) - m_es);
        ReadPage(addr, c.buf);
    }
    if (NextOf(c.buf) != 0) Corrupt(addr, "last leaf has a next leaf");
    c.page = addr;
    c.offset = Used(c.buf) ? Used(c.buf) - m_es : 0;
    return Used(c.buf) != 0;
}

bool CVXINDEXTREE::Next(INDEXCURSOR& c)
{
    if (c.offset + m_es < Used(c.buf)) {
        c.offset += m_es;
        return true;
    }
    const uint32_t next = NextOf(c.buf);
    if (!next) return false;
    uint8_t p[PAGE];
    ReadPage(next, p);
    Cross(c, next, p, true);
    c.offset = 0;
    return true;
}

bool CVXINDEXTREE::Prev(INDEXCURSOR& c)
{
    if (c.offset >= m_es) {
        c.offset -= m_es;
        return true;
    }
    const uint32_t prev = PrevOf(c.buf);
    if (!prev) return false;
    uint8_t p[PAGE];
    ReadPage(prev, p);
    Cross(c, prev, p, false);
    c.offset = Used(p) - m_es;
    return true;
}

// ---- ranks -----------------------------------------------------------------------------------

uint32_t CVXINDEXTREE::ChildCount(uint32_t child)
{
    uint8_t h[PAGE];
    ReadHeader(child, h);
    return CountOf(h);
}

uint32_t CVXINDEXTREE::Rank(const INDEXCURSOR& c)
{
    uint32_t rank = c.offset / m_es + 1;
    if (!Counted()) {
        // Whole leaves back to the first.
        uint8_t p[PAGE];
        uint32_t prev = PrevOf(c.buf);
        const uint32_t bound = PageBound();
        for (uint32_t guard = 0; prev; ++guard) {
            if (guard > bound) Corrupt(prev, "the leaf chain loops");
            ReadHeader(prev, p);
            rank += Used(p) / m_es;
            prev = PrevOf(p);
        }
        return rank;
    }
    uint8_t p[PAGE];
    uint32_t d = c.page, parent = Parent(c.buf);
    for (uint32_t depth = 1; parent; ++depth) {
        if (depth > MAXDEPTH) Corrupt(parent, "the parent links loop");
        ReadPage(parent, p);
        const int at = EntryOfPtr(p, d);
        if (at < 0) Corrupt(parent, "no entry for its child");
        for (uint32_t off = 0; off < uint32_t(at); off += m_es) rank += ChildCount(PtrAt(p, off));
        d = parent;
        parent = Parent(p);
    }
    return rank;
}

uint32_t CVXINDEXTREE::Total()
{
    uint8_t p[PAGE];
    if (Counted()) {
        ReadHeader(m_def.root, p);
        return CountOf(p);
    }
    INDEXCURSOR c;
    if (!First(c)) return 0;
    uint32_t n = Used(c.buf) / m_es;
    uint32_t next = NextOf(c.buf);
    const uint32_t bound = PageBound();
    for (uint32_t guard = 0; next; ++guard) {
        if (guard > bound) Corrupt(next, "the leaf chain loops");
        ReadHeader(next, p);
        n += Used(p) / m_es;
        next = NextOf(p);
    }
    return n;
}

// Walks n entries backward over whole leaves; false when the chain ends
// first (cursor on the first entry, passed the entries crossed).
bool CVXINDEXTREE::WalkBack(INDEXCURSOR& c, uint32_t n, uint32_t* passed)
{
    *passed = 0;
    uint32_t idx = c.offset / m_es;
    while (n > idx) {
        const uint32_t prev = PrevOf(c.buf);
        if (!prev) {
            *passed += idx;
            c.offset = 0;
            return false;
        }
        n -= idx + 1;
        *passed += idx + 1;
        uint8_t p[PAGE];
        ReadPage(prev, p);
        Cross(c, prev, p, false);
        idx = Used(c.buf) / m_es - 1;
    }
    c.offset = (idx - n) * m_es;
    *passed += n;
    return true;
}

bool CVXINDEXTREE::WalkForward(INDEXCURSOR& c, uint32_t n, uint32_t* passed)
{
    *passed = 0;
    uint32_t idx = c.offset / m_es;
    uint32_t last = Used(c.buf) / m_es - 1;
    while (idx + n > last) {
        const uint32_t next = NextOf(c.buf);
        if (!next) {
            *passed += last - idx;
            c.offset = last * m_es;
            return false;
        }
        n -= last - idx + 1;
        *passed += last - idx + 1;
        uint8_t p[PAGE];
        ReadPage(next, p);
        Cross(c, next, p, true);
        idx = 0;
        last = Used(c.buf) / m_es - 1;
    }
    c.offset = (idx + n) * m_es;
    *passed += n;
    return true;
}

bool CVXINDEXTREE::SeekRank(uint32_t r, INDEXCURSOR& c, uint32_t total)
{
    if (r == 0) return false;
    INDEXCURSOR w;
    uint32_t passed;
    if (!Counted()) {
        if (r > total) return false;
        if (r > total / 2) {
            if (!Last(w) || !WalkBack(w, total - r, &passed)) return false;
        } else {
            if (!First(w) || !WalkForward(w, r - 1, &passed)) return false;
        }
        c = w;
        return true;
    }
    uint32_t addr = m_def.root;
    ReadPage(addr, w.buf);
    if (r > CountOf(w.buf)) return false;
    uint32_t before = 0;
    for (uint32_t depth = 1; !IsLeaf(w.buf); ++depth) {
        if (depth > MAXDEPTH) Corrupt(addr, "the descent loops");
        const uint32_t used = Used(w.buf);
        uint32_t child = 0;
        for (uint32_t off = 0; off < used; off += m_es) {
            child = PtrAt(w.buf, off);
            const uint32_t n = ChildCount(child);
            if (before + n >= r) break;
            before += n;
            if (off + m_es >= used) Corrupt(addr, "counts below the page's own"); // of the children
        }
        addr = child;
        ReadPage(addr, w.buf);
    }
    const uint32_t idx = r - before - 1;
    if (idx >= Used(w.buf) / m_es) Corrupt(addr, "count above its entries");
    w.page = addr;
    w.offset = idx * m_es;
    c = w;
    return true;
}

bool CVXINDEXTREE::Move(INDEXCURSOR& c, int32_t n, int32_t* moved)
{
    *moved = 0;
    if (n == 0) return true;
    if (Counted()) {
        const int64_t target = int64_t(Rank(c)) + n;
        if (target < 1 || target > int64_t(Total())) return false;
        if (!SeekRank(uint32_t(target), c, 0)) return false;
        *moved = n;
        return true;
    }
    uint32_t passed;
    bool done = n > 0 ? WalkForward(c, uint32_t(n), &passed) : WalkBack(c, uint32_t(-int64_t(n)), &passed);
    *moved = n > 0 ? int32_t(passed) : -int32_t(passed);
    return done;
}

bool CVXINDEXTREE::Distance(const INDEXCURSOR& a, const INDEXCURSOR& b, uint32_t* n)
{
    *n = 0;
    if (Counted()) {
        const uint32_t ra = Rank(a), rb = Rank(b);
        if (rb < ra) return false;
        *n = rb - ra;
        return true;
    }
    if (a.page == b.page) {
        if (b.offset < a.offset) return false;
        *n = (b.offset - a.offset) / m_es;
        return true;
    }
    uint8_t p[PAGE];
    uint32_t count = (Used(a.buf) - a.offset) / m_es;
    uint32_t next = NextOf(a.buf);
    const uint32_t bound = PageBound();
    for (uint32_t guard = 0; next != b.page; ++guard) {
        if (!next) return false;
        if (guard > bound) Corrupt(next, "the leaf chain loops");
        ReadHeader(next, p);
        if (Used(p) == 0) return false;
        count += Used(p) / m_es;
        next = NextOf(p);
    }
    *n = count + b.offset / m_es;
    return true;
}

} // namespace VodexCore::VodexFile
