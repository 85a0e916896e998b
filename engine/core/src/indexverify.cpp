// CVXINDEXTREE::Verify: walks a whole tree and checks every invariant of
// indextree.h that its pages can show, and each leaf entry's record.
#include <cstring>
#include <memory>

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
};

namespace {
[[noreturn]] void Inconsistent()
{
    IndexFail(VodexCore::VXERR_BADDESC);
}
} // namespace

uint32_t CVXINDEXTREE::VerifyPage(uint32_t addr, uint32_t parent, const uint8_t* firstKey, uint32_t depth,
                                  WALK& w)
{
    if (depth > MAXDEPTH || addr == 0 || addr > w.limit) Inconsistent();
    uint8_t p[PAGE];
    ReadPage(addr, p);
    if (Parent(p) != parent || NextOf(p) > w.limit || PrevOf(p) > w.limit) Inconsistent();
    if (p[PG_KEYLEN] != m_def.keyLen || p[PG_FLAGS] != m_def.flags) Inconsistent();
    const uint32_t used = Used(p);
    if (used == 0 && (parent || !IsLeaf(p))) Inconsistent();
    for (uint32_t o = used; o < m_cap; ++o)
        if (p[m_hdr + o]) Inconsistent();
    if (firstKey && memcmp(KeyOf(p, 0), firstKey, m_def.keyLen) != 0) Inconsistent();
    if (IsLeaf(p)) {
        if (w.leafDepth == 0) w.leafDepth = depth;
        if (w.leafDepth != depth) Inconsistent();
    } else if (w.leafDepth && depth >= w.leafDepth) {
        Inconsistent();
    }
    // The level's chain: this page follows the one met last at this depth.
    if (PrevOf(p) != w.lastPage[depth]) Inconsistent();
    if (w.lastPage[depth]) {
        uint8_t h[PAGE];
        ReadHeader(w.lastPage[depth], h);
        if (NextOf(h) != addr) Inconsistent();
    }
    w.lastPage[depth] = addr;
    for (uint32_t o = 0; o < used; o += m_es) {
        if (w.hasKey[depth] && m_order.Compare(w.lastKey[depth], KeyOf(p, o)) > 0) Inconsistent();
        memcpy(w.lastKey[depth], KeyOf(p, o), m_def.keyLen);
        w.hasKey[depth] = true;
    }
    uint32_t below = 0;
    if (IsLeaf(p)) {
        below = used / m_es;
        for (uint32_t o = 0; o < used; o += m_es)
            if (!m_pages.CheckRecordLeaf(m_def.index, PtrAt(p, o), addr)) Inconsistent();
    } else {
        uint8_t key[256];
        for (uint32_t o = 0; o < used; o += m_es) {
            memcpy(key, KeyOf(p, o), m_def.keyLen);
            below += VerifyPage(PtrAt(p, o), addr, key, depth + 1, w);
        }
    }
    if (Counted() && CountOf(p) != below) Inconsistent();
    return below;
}

void CVXINDEXTREE::Verify()
{
    std::unique_ptr<WALK> walk(new WALK); // keys of every level: too large for the stack
    WALK& w = *walk;
    w.limit = m_pages.PageLimit();
    VerifyPage(m_def.root, 0, nullptr, 1, w);
    // The last page of each level ends its chain.
    uint8_t h[PAGE];
    for (uint32_t depth = 1; depth <= MAXDEPTH && w.lastPage[depth]; ++depth) {
        ReadHeader(w.lastPage[depth], h);
        if (NextOf(h) != 0) Inconsistent();
    }
}

} // namespace VodexCore::VodexFile
