// CVXINDEXTREE::Verify: walks a whole tree and checks every invariant of
// indextree.h that its pages can show, and each leaf entry's record, slot
// and key. Every report names the index and the page.
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>

#include "gxcore/failinfo.h"
#include "indextreeimpl.h"
#include "vodex/core/vodexerr.h"

namespace VodexCore::VodexFile {

using namespace LocalFormat;

// What the walk remembers of each level: the page met last (the chain) and
// its last key (the order across pages).
struct CVXINDEXTREE::WALK {
    uint32_t limit = 0;
    uint32_t leafDepth = 0;
    uint32_t lastPage[MAXDEPTH + 1] = {};
    bool hasKey[MAXDEPTH + 1] = {};
    uint8_t lastKey[MAXDEPTH + 1][256];
    std::set<uint32_t> seen;
};

uint32_t CVXINDEXTREE::VerifyPage(uint32_t addr, uint32_t parent, const uint8_t* firstKey, uint32_t depth,
                                  WALK& w)
{
    if (depth > MAXDEPTH) Inconsistent(parent, "the tree is deeper than any tree (a loop)");
    if (addr == 0 || addr > w.limit) Inconsistent(parent, "a child outside the index area");
    // A page met twice is a loop or a page shared by two places.
    if (!w.seen.insert(addr).second) Inconsistent(addr, "reached twice in the tree");
    uint8_t p[PAGE];
    ReadPage(addr, p);
    if (Parent(p) != parent) Inconsistent(addr, "parent link differs from the branch above");
    if (NextOf(p) > w.limit || PrevOf(p) > w.limit) Inconsistent(addr, "sibling outside the index area");
    if (p[PG_KEYLEN] != m_def.keyLen || p[PG_FLAGS] != m_def.flags) Inconsistent(addr, "key length or flags");
    const uint32_t used = Used(p);
    if (used == 0 && (parent || !IsLeaf(p))) Inconsistent(addr, "an empty page that is not the root");
    for (uint32_t o = used; o < m_cap; ++o)
        if (p[m_hdr + o]) Inconsistent(addr, "bytes after the entries are not zero");
    if (firstKey && memcmp(KeyOf(p, 0), firstKey, m_def.keyLen) != 0)
        Inconsistent(addr, "first key differs from its branch entry");
    if (IsLeaf(p)) {
        if (w.leafDepth == 0) w.leafDepth = depth;
        if (w.leafDepth != depth) Inconsistent(addr, "leaves at different depths");
    } else if (w.leafDepth && depth >= w.leafDepth) {
        Inconsistent(addr, "a branch at the depth of the leaves");
    }
    // The level's chain: this page follows the one met last at this depth.
    if (PrevOf(p) != w.lastPage[depth]) Inconsistent(addr, "previous page differs from the level's order");
    if (w.lastPage[depth]) {
        uint8_t h[PAGE];
        ReadHeader(w.lastPage[depth], h);
        if (NextOf(h) != addr) Inconsistent(w.lastPage[depth], "next page differs from the level's order");
    }
    w.lastPage[depth] = addr;
    for (uint32_t o = 0; o < used; o += m_es) {
        if (w.hasKey[depth] && m_order.Compare(w.lastKey[depth], KeyOf(p, o)) > 0)
            Inconsistent(addr, "keys out of order");
        memcpy(w.lastKey[depth], KeyOf(p, o), m_def.keyLen);
        w.hasKey[depth] = true;
    }
    uint32_t below = 0;
    if (IsLeaf(p)) {
        below = used / m_es;
        char what[96];
        for (uint32_t o = 0; o < used; o += m_es) {
            const uint32_t rec = PtrAt(p, o);
            uint8_t key[256] = {};
            bool built = false;
            if (const char* bad = m_pages.CheckRecordLeaf(m_def.index, rec, addr, key, &built)) {
                snprintf(what, sizeof what, "entry for record %u: %s", unsigned(rec), bad);
                Inconsistent(addr, what);
            }
            if (built && !SameKey(KeyOf(p, o), key)) {
                snprintf(what, sizeof what, "entry for record %u: key differs from its record's key",
                         unsigned(rec));
                Inconsistent(addr, what);
            }
        }
    } else {
        uint8_t key[256];
        for (uint32_t o = 0; o < used; o += m_es) {
            memcpy(key, KeyOf(p, o), m_def.keyLen);
            below += VerifyPage(PtrAt(p, o), addr, key, depth + 1, w);
        }
    }
    if (Counted() && CountOf(p) != below) Inconsistent(addr, "count differs from the entries below");
    return below;
}

uint32_t CVXINDEXTREE::Verify()
{
    std::unique_ptr<WALK> walk(new WALK); // keys of every level: too large for the stack
    WALK& w = *walk;
    w.limit = m_pages.PageLimit();
    const uint32_t keys = VerifyPage(m_def.root, 0, nullptr, 1, w);
    // The last page of each level ends its chain.
    uint8_t h[PAGE];
    for (uint32_t depth = 1; depth <= MAXDEPTH && w.lastPage[depth]; ++depth) {
        ReadHeader(w.lastPage[depth], h);
        if (NextOf(h) != 0) Inconsistent(w.lastPage[depth], "the last page of its level has a next page");
    }
    return keys;
}

} // namespace VodexCore::VodexFile
