// CLOCALINDEXPAGES: index pages of an open base file (indexpages.h).
#include "indexpages.h"

#include <algorithm>
#include <cstring>

#include "gxcore/failinfo.h"
#include "localdamage.h"
#include "localio.h"
#include "localstore.h"
#include "vodex/core/vodexerr.h"

namespace VodexCore::VodexFile {

using namespace LocalFormat;

CLOCALINDEXPAGES::CLOCALINDEXPAGES(CLOCALSTORE& store) : m_store(store) {}

INDEXTREEDEF CLOCALINDEXPAGES::TreeDef(short index) const
{
    VodexCore::CDESCRIPTION& desc = m_store.Desc();
    INDEXTREEDEF def;
    def.index = index;
    def.keyLen = uint8_t(desc.GetKeyLen(index));
    def.flags = m_store.Version().pageFlags;
    def.bigEndian = true;
    def.checked = true;
    def.root = uint32_t(desc.GetIndexNb() - index) * PAGE;
    def.base = m_store.Path();
    if (m_chains.size() != size_t(desc.GetIndexNb()))
        m_chains.assign(size_t(desc.GetIndexNb()), INDEXCHAIN());
    def.chain = &m_chains.at(size_t(index));
    return def;
}

void CLOCALINDEXPAGES::ReadPage(short index, uint32_t addr, void* buf, uint32_t len)
{
    m_store.ReadPage(index, addr, buf, len);
}

void CLOCALINDEXPAGES::WritePage(short index, uint32_t addr, const void* buf, uint32_t len)
{
    m_store.WritePage(index, addr, buf, len);
}

bool CLOCALINDEXPAGES::IsPageAddress(uint32_t addr)
{
    const LOCALDYN& dyn = m_store.Dyn();
    return addr >= PAGE && addr % PAGE == 0 && addr <= dyn.indexUsed &&
           m_store.BaseLen() - addr >= dyn.dataTop;
}

uint32_t CLOCALINDEXPAGES::AllocatePage(short index)
{
    const uint32_t head = m_store.Dyn().freePage;
    if (head) {
        if (!IsPageAddress(head))
            m_store.Damage(VodexCore::VXERR_BADBLOCKREAD,
                           "page %u: head of the free page chain outside the index area", unsigned(head));
        uint8_t h[PG_COUNT];
        m_store.ReadFreePage(head, h, sizeof h);
        const uint32_t next = GetBE32(h + PG_NEXT);
        if (h[PG_KIND] != PGKIND_FREE || (next && !IsPageAddress(next)))
            m_store.Damage(short(VXERR_INDEX - index),
                           "index %d, page %u: on the free page chain but not free", int(index),
                           unsigned(head));
        m_store.SetFreePage(next);
        return head;
    }
    if (m_store.FreeSpace() < RESERVE_BLOCK) return 0;
    const uint32_t d = m_store.Dyn().indexUsed + PAGE;
    m_store.SetIndexUsed(d);
    return d;
}

void CLOCALINDEXPAGES::FreePage(short, uint32_t addr)
{
    SetKnown(addr, LEAFKNOWN::NOTHING);
    uint8_t page[PAGE];
    memset(page, 0, PAGE);
    page[PG_KIND] = PGKIND_FREE;
    PutBE32(page + PG_NEXT, m_store.Dyn().freePage);
    m_store.WriteFreePage(addr, page);
    m_store.SetFreePage(addr);
}

// Pages on the free chain, counted up to upTo (the chain is walked no further).
uint32_t CLOCALINDEXPAGES::FreeChainPages(uint32_t upTo)
{
    uint32_t n = 0;
    uint8_t h[PG_COUNT];
    for (uint32_t d = m_store.Dyn().freePage; d && n < upTo; ++n) {
        if (!IsPageAddress(d)) break; // AllocatePage reports the damage when it gets there
        m_store.ReadFreePage(d, h, sizeof h);
        if (h[PG_KIND] != PGKIND_FREE) break;
        d = GetBE32(h + PG_NEXT);
    }
    return n;
}

bool CLOCALINDEXPAGES::HasRoomFor(const INDEXNEED* needs, size_t n)
{
    uint32_t total = 0;
    for (size_t i = 0; i < n; ++i) total += needs[i].pages;
    uint32_t chain = FreeChainPages(total);
    uint32_t free = m_store.FreeSpace();
    for (size_t i = 0; i < n; ++i) {
        if (free < (uint32_t(needs[i].depth) + 2) * PAGE) return false;
        for (uint32_t k = 0; k < needs[i].pages; ++k) {
            if (chain) {
                --chain;
            } else {
                if (free < RESERVE_BLOCK) return false;
                free -= PAGE;
            }
        }
    }
    return true;
}

// Rank of index among its file's indexes: the slot the records keep for it.
short CLOCALINDEXPAGES::SlotOf(short index, short* file) const
{
    VodexCore::CDESCRIPTION& desc = m_store.Desc();
    *file = desc.GetRec(index);
    const short n = desc.GetFileNbInd(*file);
    if (n > 16) GXCore::ThrowFail(VodexCore::VXERR_BADBLOCKREAD);
    for (short r = 0; r < n; ++r)
        if (desc.GetFileIndex(*file, r) == index) return r;
    GXCore::ThrowFail(VodexCore::VXERR_BADBLOCKREAD);
}

void CLOCALINDEXPAGES::SetRecordLeaf(short index, uint32_t record, uint32_t from, uint32_t leaf)
{
    short file;
    const short slot = SlotOf(index, &file);
    m_store.WriteRecordSlot(record, file, slot, from, leaf);
}

const char* CLOCALINDEXPAGES::CheckRecordLeaf(short index, uint32_t record, uint32_t leaf, uint8_t* key,
                                              bool* built)
{
    *built = false;
    short file;
    const short slot = SlotOf(index, &file);
    LOCALRECHEADER hdr;
    uint32_t slots[16];
    const bool withKey = m_buildKey && key;
    std::vector<uint8_t> image;
    if (withKey) image.assign(size_t(m_store.Desc().GetRecLen(file)) + 2u, 0);
    try {
        m_store.ReadRecord(record, file, hdr, slots, withKey ? image.data() : nullptr, true);
    } catch (const GXCore::FAILINFO& f) {
        if (!LocalIsDamage(f.GetErreur())) throw; // a failing read says nothing of the entry
        return "not a readable record of the index's file";
    }
    if (slots[slot] != leaf) return "the record's slot names another leaf";
    if (withKey) {
        m_buildKey(index, image.data(), key);
        *built = true;
    }
    return nullptr;
}

LEAFKNOWN CLOCALINDEXPAGES::Known(uint32_t addr)
{
    const size_t at = addr / PAGE;
    return at < m_known.size() ? m_known[at] : LEAFKNOWN::NOTHING;
}

void CLOCALINDEXPAGES::SetKnown(uint32_t addr, LEAFKNOWN known)
{
    const size_t at = addr / PAGE;
    if (at >= m_known.size()) {
        if (known == LEAFKNOWN::NOTHING) return;
        // A page past the index area is no page of the tree's (the read
        // check refuses it); grown with the area, in steps.
        if (addr > m_store.Dyn().indexUsed) return;
        m_known.resize(std::max<size_t>(at + 1, m_known.size() + m_known.size() / 2), LEAFKNOWN::NOTHING);
    }
    m_known[at] = known;
}

uint32_t CLOCALINDEXPAGES::PageLimit()
{
    return m_store.Dyn().indexUsed;
}

void CLOCALINDEXPAGES::Damaged(short index, short code, const char* where)
{
    VodexCore::CDESCRIPTION& desc = m_store.Desc();
    if (index < 0 || index >= desc.GetIndexNb()) return;
    const short file = desc.GetRec(index);
    if (file < 0 || file >= desc.GetFileNb()) return;
    if (m_damage.size() != size_t(desc.GetFileNb())) m_damage.resize(size_t(desc.GetFileNb()));
    DAMAGE& d = m_damage[size_t(file)];
    if (d.code) return; // the first one found is the one told
    d.code = code;
    d.where = where ? where : "";
}

const CLOCALINDEXPAGES::DAMAGE* CLOCALINDEXPAGES::DamageOf(short file) const
{
    if (file < 0 || size_t(file) >= m_damage.size() || !m_damage[size_t(file)].code) return nullptr;
    return &m_damage[size_t(file)];
}

} // namespace VodexCore::VodexFile
