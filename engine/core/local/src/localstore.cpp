// Opening a base file, its dynamic block, size classes, growth and index-page
// I/O (localstore.h).
#include "localstore.h"

#include <algorithm>
#include <cstdarg>

#include "gxcore/failinfo.h"
#include "localdamage.h"
#include "localio.h"
#include "vodex/core/vodexerr.h"

namespace VodexCore::VodexFile {

using namespace LocalFormat;
using VodexCore::VXERR_BADBLOCKREAD;
using VodexCore::VXERR_BADVERSION;

namespace {

// A staged growth's slice per commit: at least kStageMin (changes that use
// no free space still move its first pass on), at most kStageMax.
const uint64_t kStageMin = 16 * 1024;
const uint64_t kStageMax = 1024 * 1024;

// The description loader reads the base file through this.
class CFILESOURCE : public VodexCore::IDESCSOURCE {
public:
    explicit CFILESOURCE(CLOCALFILE& f) : m_file(f) {}
    void Read(uint32_t addr, void* buf, uint32_t len) override { m_file.ReadAt(addr, buf, len); }

private:
    CLOCALFILE& m_file;
};

} // namespace

CLOCALSTORE::CLOCALSTORE(VodexCore::CDESCRIPTION& desc) : m_desc(desc), m_file(new CLOCALFILE) {}

CLOCALSTORE::~CLOCALSTORE() = default;

void CLOCALSTORE::Damage(short code, const char* fmt, ...) const
{
    va_list args;
    va_start(args, fmt);
    LocalDamageV(code, m_path.c_str(), fmt, args);
}

bool CLOCALSTORE::IsOpen() const
{
    return m_file->IsOpen();
}

void CLOCALSTORE::Open(const char* path)
{
    m_growSize = DEFAULT_GROW;
    m_path = path ? path : "";
    m_file->Open(path);
    try {
        CFILESOURCE src(*m_file);
        try {
            m_desc.LoadFromBase(src);
        } catch (const GXCore::FAILINFO& f) {
            // A header cut short is not a base of any version.
            if (f.GetErreur() == VodexCore::GXERR_EOF) GXCore::ThrowFail(VXERR_BADVERSION);
            throw;
        }
        m_ver = FindVersion(m_desc.GetVersion());
        if (!m_ver) GXCore::ThrowFail(VXERR_BADVERSION);
        uint32_t len = m_desc.GetBaseLen();
        // Invariant 2: the header's length is whole pages and the file holds it.
        if (len % PAGE != 0 || len < m_desc.GetDataDescAdr() || m_file->GetLength() < len)
            Damage(VXERR_BADBLOCKREAD, "header: base length %u (file of %u bytes, data area at %u)",
                   unsigned(len), unsigned(m_file->GetLength()), unsigned(m_desc.GetDataDescAdr()));
        if (m_desc.GetDynDescAdr() + m_ver->dynLen > m_desc.GetDataDescAdr())
            Damage(VXERR_BADBLOCKREAD, "header: dynamic block at %u runs into the data area at %u",
                   unsigned(m_desc.GetDynDescAdr()), unsigned(m_desc.GetDataDescAdr()));
        LoadDyn();
        LoadTables();
    } catch (const GXCore::FAILINFO& f) {
        m_file->Close();
        m_desc.Free();
        // A description the loader refused: the report names the base.
        const short code = f.GetErreur();
        const char* text = f.GetText();
        const bool named = text && !m_path.empty() && strncmp(text, m_path.c_str(), m_path.size()) == 0;
        if ((code == VXERR_BADBLOCKREAD || code == VXERR_BADVERSION) && !named)
            LocalDamage(code, m_path.c_str(), "%s", text && *text ? text : "description");
        throw;
    } catch (...) {
        m_file->Close();
        m_desc.Free();
        throw;
    }
}

short CLOCALSTORE::Close()
{
    m_counts.clear();
    m_vracs.clear();
    if (m_file->IsOpen()) m_file->SetIndexBehind(m_cache && m_cache->Behind());
    return m_file->Close();
}

void CLOCALSTORE::Commit()
{
    m_file->SetIndexBehind(m_cache && m_cache->Behind());
    m_file->SetIndexArea(m_dyn.indexUsed);
    StageGrowth();
    m_file->Commit();
}

void CLOCALSTORE::StageGrowth()
{
    if (!m_file->Logged() || m_growSize == 0) return;
    // The growth AutoGrow will make, staged while the free space falls
    // through the last half of the growth before its threshold.
    const uint32_t oldLen = BaseLen();
    const uint32_t room = MAX_BASE_LEN - oldLen;
    if (room < PAGE || m_dyn.indexUsed > oldLen) return;
    const uint32_t growth = std::min(AutoGrowth(oldLen, m_growSize), room - PAGE);
    const uint32_t newLen = GrownLength(oldLen, growth);
    const uint32_t free = FreeSpace();
    if (newLen == 0 || free >= AUTOGROW_BELOW + std::max(growth / 2, AUTOGROW_BELOW)) {
        m_file->StageCancel();
        m_stageFree = 0;
        return;
    }
    const uint32_t low = oldLen - m_dyn.indexUsed;
    const uint32_t zeroEnd = std::min(oldLen, newLen - m_dyn.indexUsed);
    // Twice the pace that finishes the stage as the free space reaches the
    // threshold, by what this change used of it; at least a small slice
    // (changes that use none, and bytes written again since staged).
    const uint64_t lacks = m_file->StageLacks(low, oldLen, newLen, zeroEnd);
    const uint64_t used = m_stageFree > free ? m_stageFree - free : 0;
    const uint64_t left = free > AUTOGROW_BELOW ? free - AUTOGROW_BELOW : 1;
    m_stageFree = free;
    const size_t budget =
        size_t(std::min<uint64_t>(kStageMax, std::max<uint64_t>(kStageMin, 2 * lacks * used / left)));
    m_file->StageGrowth(low, oldLen, newLen, zeroEnd, budget, used != 0);
}

// ---- undo of a failed operation ----------------------------------------------

void CLOCALSTORE::BeginUndo()
{
    m_undoDyn = m_dyn;
    m_undoCounts = m_counts;
    m_undoCells.clear();
    for (const VodexCore::tagDEFCELLULE& c : m_desc.Cellules()) m_undoCells.push_back(c.nAdr);
    m_undoVracs = m_vracs;
    m_file->JournalStart();
}

void CLOCALSTORE::EndUndo()
{
    m_file->JournalStop();
}

bool CLOCALSTORE::Undo() noexcept
{
    // The cached pages the operation wrote go: the file gets their
    // before-images back (with deferred writes, the cached before-images).
    const uint32_t used = std::max(m_dyn.indexUsed, m_undoDyn.indexUsed);
    const uint32_t area = BaseLen() - std::min(used, BaseLen());
    std::vector<uint32_t>& pages = m_undoPages;
    pages.clear();
    if (m_cache)
        m_file->JournalRanges([&](uint32_t pos, uint32_t len) {
            if (uint64_t(pos) + len <= area) return;
            for (uint32_t p = std::max(pos, area) / PAGE * PAGE; p < pos + len && p < BaseLen(); p += PAGE)
                pages.push_back(p);
        });
    const bool ok = m_file->JournalUndo(0);
    m_file->JournalStop();
    try {
        for (uint32_t p : pages) m_cache->ForgetPageAt(p);
    } catch (...) {
    }
    m_dyn = m_undoDyn;
    m_counts.swap(m_undoCounts);
    auto& cells = m_desc.Cellules();
    for (size_t k = 0; k < cells.size() && k < m_undoCells.size(); ++k) cells[k].nAdr = m_undoCells[k];
    m_vracs.swap(m_undoVracs);
    return ok;
}

// ---- dynamic block ----------------------------------------------------------

void CLOCALSTORE::LoadDyn()
{
    uint8_t b[DYN_MAXLEN] = {};
    m_file->ReadAt(m_desc.GetDynDescAdr(), b, m_ver->dynLen);
    m_dyn = LOCALDYN();
    m_dyn.dataTop = GetBE32(b + DYN_DATATOP);
    m_dyn.reserved = GetBE32(b + DYN_RESERVED);
    m_dyn.indexUsed = GetBE32(b + DYN_INDEXUSED);
    m_dyn.freePage = GetBE32(b + DYN_FREEPAGE);
    m_dyn.creatMode = GetBE16(b + DYN_CREATMODE);
    m_dyn.openCount = GetBE16(b + DYN_OPENCOUNT);
    m_dyn.stamp = m_ver->dynLen > DYN_STAMP ? GetBE32(b + DYN_STAMP) : 1;
    if (m_ver->dynLen >= DYN_MAXLEN) {
        memcpy(m_dyn.guid, b + DYN_GUID, 16);
        m_dyn.logFirst = GetBE32(b + DYN_LOGFIRST);
        m_dyn.logLast = GetBE32(b + DYN_LOGLAST);
        m_dyn.extFirst = GetBE32(b + DYN_EXTFIRST);
    }
    // Invariants 3 and 4 on the moving counters.
    uint32_t len = BaseLen();
    uint64_t roots = uint64_t(m_desc.GetIndexNb()) * PAGE;
    const LOCALDYN& d = m_dyn;
    bool ok = d.indexUsed % PAGE == 0 && d.indexUsed >= roots && d.indexUsed <= len - DataStart() &&
              d.dataTop >= DataStart() && d.dataTop <= len - d.indexUsed &&
              (d.freePage == 0 || (d.freePage % PAGE == 0 && d.freePage <= d.indexUsed));
    if (!ok)
        Damage(VXERR_BADBLOCKREAD,
               "dynamic block: data top %u, index space %u, free page %u in a base of %u bytes",
               unsigned(d.dataTop), unsigned(d.indexUsed), unsigned(d.freePage), unsigned(len));
}

uint32_t CLOCALSTORE::WriteDyn(uint32_t off, uint32_t v)
{
    if (off + 4 > m_ver->dynLen) return v; // the version has no such field
    uint8_t b[4];
    PutBE32(b, v);
    m_file->WriteAt(m_desc.GetDynDescAdr() + off, b, 4);
    return v;
}

uint16_t CLOCALSTORE::WriteDyn(uint32_t off, uint16_t v)
{
    uint8_t b[2];
    PutBE16(b, v);
    m_file->WriteAt(m_desc.GetDynDescAdr() + off, b, 2);
    return v;
}

void CLOCALSTORE::SetGUID(const uint8_t* g)
{
    if (m_ver->dynLen >= DYN_MAXLEN) m_file->WriteAt(m_desc.GetDynDescAdr() + DYN_GUID, g, 16);
    memcpy(m_dyn.guid, g, 16);
}

// ---- record counts and the vrac table ----------------------------------------

void CLOCALSTORE::LoadTables()
{
    short files = m_desc.GetFileNb();
    uint32_t entry = m_ver->countEntry;
    std::vector<uint8_t> b(size_t(files) * entry);
    m_file->ReadAt(m_desc.GetFileDescAdr(), b.data(), uint32_t(b.size()));
    m_counts.resize(files);
    for (short f = 0; f < files; ++f) m_counts[f] = entry == 2 ? GetBE16(&b[f * 2]) : GetBE32(&b[f * 4]);

    short vracs = m_desc.GetVracNb();
    b.assign(size_t(vracs) * 6, 0);
    m_file->ReadAt(m_desc.GetVracDescAdr(), b.data(), uint32_t(b.size()));
    m_vracs.resize(vracs);
    for (short v = 0; v < vracs; ++v) {
        m_vracs[v].nLen = GetBE16(&b[v * 6]);
        m_vracs[v].nAdr = GetBE32(&b[v * 6 + 2]);
    }
    // Free chain heads are followed later; check them now so a crafted cell
    // table is refused at opening.
    for (const VodexCore::tagDEFCELLULE& c : m_desc.Cellules())
        if (c.nAdr && (c.nAdr < DataStart() || uint64_t(c.nAdr) + c.nLen + BLOCK_OVERHEAD > m_dyn.dataTop))
            Damage(VXERR_BADBLOCKREAD,
                   "cell table: the free chain of cell %u starts at %u, outside the data area",
                   unsigned(c.nLen), unsigned(c.nAdr));
}

uint32_t CLOCALSTORE::GetRecordCount(short file) const
{
    if (file < 0 || size_t(file) >= m_counts.size()) GXCore::ThrowFail(VodexCore::VXERR_NOSUCHFILE);
    return m_counts[file];
}

void CLOCALSTORE::SetRecordCount(short file, uint32_t n)
{
    if (file < 0 || size_t(file) >= m_counts.size()) GXCore::ThrowFail(VodexCore::VXERR_NOSUCHFILE);
    uint8_t b[4];
    uint32_t entry = m_ver->countEntry;
    if (entry == 2)
        PutBE16(b, uint16_t(n));
    else
        PutBE32(b, n);
    m_file->WriteAt(m_desc.GetFileDescAdr() + uint32_t(file) * entry, b, entry);
    m_counts[file] = entry == 2 ? uint16_t(n) : n;
}

// ---- space --------------------------------------------------------------------

uint32_t CLOCALSTORE::FreeSpace() const
{
    return BaseLen() - m_dyn.indexUsed - m_dyn.dataTop;
}

short CLOCALSTORE::FindClass(uint32_t len) const
{
    const auto& cells = m_desc.Cellules();
    for (size_t k = 0; k < cells.size(); ++k)
        if (cells[k].nLen >= len) return short(k);
    GXCore::ThrowFail(VXERR_CELLLENGTH);
}

uint16_t CLOCALSTORE::CellSize(short k) const
{
    return m_desc.Cellules().at(k).nLen;
}

void CLOCALSTORE::CheckBlockRange(uint32_t adr, uint32_t cell) const
{
    // A block lies wholly inside the data area given out so far.
    uint64_t end = uint64_t(adr) + cell + BLOCK_OVERHEAD;
    if (adr < DataStart() || end > m_dyn.dataTop)
        Damage(VXERR_BADBLOCKREAD, "block %u: a cell of %u bytes outside the data area", unsigned(adr),
               unsigned(cell));
}

CLOCALSTORE::PREFIX CLOCALSTORE::ReadPrefix(uint32_t adr)
{
    if (adr < DataStart() || uint64_t(adr) + BLOCK_OVERHEAD > m_dyn.dataTop)
        Damage(VXERR_BADBLOCKREAD, "block %u: outside the data area", unsigned(adr));
    uint8_t b[8];
    m_file->ReadAt(adr, b, 8);
    return PrefixOf(adr, b);
}

CLOCALSTORE::PREFIX CLOCALSTORE::PrefixOf(uint32_t adr, const uint8_t* b) const
{
    PREFIX p{GetBE16(b + BLK_CELLSIZE), b[BLK_KIND], b[BLK_OWNER], GetBE16(b + BLK_LENGTH),
             GetBE32(b + BLK_NEXTFREE)};
    CheckBlockRange(adr, p.cell);
    return p;
}

CLOCALSTORE::PREFIX CLOCALSTORE::ReadDataBlock(uint32_t adr, uint8_t kind)
{
    return DataBlockOf(adr, kind, ReadPrefix(adr));
}

CLOCALSTORE::PREFIX CLOCALSTORE::DataBlockOf(uint32_t adr, uint8_t kind, const PREFIX& p) const
{
    if (p.kind == KIND_FREE)
        Damage(VXERR_BLOCKDESTROYED, "block %u: a released block read as kind %u", unsigned(adr), kind);
    if (p.kind != kind)
        Damage(VXERR_BADBLOCKREAD, "block %u: kind %u, kind %u expected", unsigned(adr), p.kind, kind);
    if (uint32_t(p.length) + BLK_DATA > uint32_t(p.cell) + BLOCK_OVERHEAD)
        Damage(VXERR_BADBLOCKREAD, "block %u: content of %u bytes in a cell of %u", unsigned(adr),
               unsigned(p.length), unsigned(p.cell));
    return p;
}

void CLOCALSTORE::WriteDataBlock(uint32_t adr, uint16_t cell, uint8_t kind, uint8_t owner, const void* data,
                                 uint16_t len)
{
    std::vector<uint8_t> b(BLK_DATA + len);
    PutBE16(&b[BLK_CELLSIZE], cell);
    b[BLK_KIND] = kind;
    b[BLK_OWNER] = owner;
    PutBE16(&b[BLK_LENGTH], len);
    if (len) memcpy(&b[BLK_DATA], data, len);
    m_file->WriteAt(adr, b.data(), uint32_t(b.size()));
}

uint32_t CLOCALSTORE::Allocate(uint32_t len, uint16_t* cell)
{
    auto& cells = m_desc.Cellules();
    short k = FindClass(len);
    uint32_t size = uint32_t(cells[k].nLen) + BLOCK_OVERHEAD;
    uint32_t free = FreeSpace();
    // The data top serves only while the block leaves the reserve above the
    // index area (invariant 4).
    if (cells[k].nAdr == 0 && free > RESERVE_BLOCK && size <= free - RESERVE_BLOCK) {
        uint32_t adr = m_dyn.dataTop;
        SetDataTop(adr + size);
        *cell = cells[k].nLen;
        return adr;
    }
    for (size_t j = size_t(k); j < cells.size(); ++j) {
        if (cells[j].nAdr == 0) continue;
        uint32_t adr = cells[j].nAdr;
        PREFIX p = ReadPrefix(adr);
        if (p.kind != KIND_FREE || p.cell != cells[j].nLen)
            Damage(VXERR_BADBLOCKREAD, "block %u: on the free chain of cell %u but kind %u, cell %u",
                   unsigned(adr), unsigned(cells[j].nLen), p.kind, unsigned(p.cell));
        if (p.next) CheckBlockRange(p.next, cells[j].nLen);
        uint8_t b[4];
        PutBE32(b, p.next);
        m_file->WriteAt(m_desc.GetCelluleDescAdr() + uint32_t(j) * 6 + 2, b, 4);
        cells[j].nAdr = p.next;
        *cell = cells[j].nLen;
        return adr;
    }
    GXCore::ThrowFail(VXERR_FILEFULL);
}

void CLOCALSTORE::Release(uint32_t adr, uint16_t cell)
{
    auto& cells = m_desc.Cellules();
    short k = FindClass(cell);
    if (cells[k].nLen != cell)
        Damage(VXERR_BADBLOCKREAD, "block %u: cell size %u is not a size class", unsigned(adr),
               unsigned(cell));
    CheckBlockRange(adr, cell);
    // The freed block is written before the chain head points at it.
    uint8_t b[8];
    PutBE16(b + BLK_CELLSIZE, cell);
    b[BLK_KIND] = KIND_FREE;
    b[BLK_OWNER] = 0;
    PutBE32(b + BLK_NEXTFREE, cells[k].nAdr);
    m_file->WriteAt(adr, b, 8);
    PutBE32(b, adr);
    m_file->WriteAt(m_desc.GetCelluleDescAdr() + uint32_t(k) * 6 + 2, b, 4);
    cells[k].nAdr = adr;
}

void CLOCALSTORE::ReleaseBlock(uint32_t adr)
{
    PREFIX p = ReadPrefix(adr);
    if (p.kind == KIND_FREE) Damage(-2429, "block %u: released twice", unsigned(adr));
    Release(adr, p.cell);
}

uint32_t CLOCALSTORE::Reallocate(uint32_t oldAdr, uint32_t len, uint16_t* cell)
{
    uint16_t oldCell = 0;
    if (oldAdr) {
        PREFIX p = ReadPrefix(oldAdr);
        if (p.kind == KIND_FREE)
            Damage(VXERR_BLOCKDESTROYED, "block %u: a released block in use", unsigned(oldAdr));
        oldCell = p.cell;
    }
    short k = FindClass(len);
    if (oldAdr && oldCell == CellSize(k)) {
        *cell = oldCell;
        return oldAdr;
    }
    if (oldAdr) Release(oldAdr, oldCell);
    if (len == 0 && m_desc.GetVersion() >= 0x30002) {
        *cell = 0;
        return 0;
    }
    return Allocate(len, cell);
}

// ---- growth -------------------------------------------------------------------

namespace {

// Moves the index area [oldLen - used, oldLen) up by d, top down, so that no
// page is overwritten before it has moved; distances stay the same.
void MoveArea(CLOCALFILE& file, uint32_t oldLen, uint32_t d, uint32_t used)
{
    uint32_t chunk = std::min<uint32_t>(std::min<uint32_t>(d, 64 * 1024), std::max<uint32_t>(used, PAGE));
    chunk -= chunk % PAGE;
    std::vector<uint8_t> buf(chunk);
    uint32_t top = oldLen;
    while (top > oldLen - used) {
        uint32_t n = std::min(chunk, top - (oldLen - used));
        file.ReadAt(top - n, buf.data(), n);
        file.WriteAt(top - n + d, buf.data(), n);
        top -= n;
    }
}

} // namespace

void CLOCALSTORE::Grow(uint32_t growth)
{
    // A growth inside another operation may be undone with it: its pages
    // are forgotten. One of its own keeps them, moved with the area, so that
    // the changes after it do not read the index's upper levels again.
    const bool own = !m_file->Journaling();
    if (m_cache) {
        if (own)
            m_cache->Flush();
        else
            m_cache->FlushForget();
    }
    uint32_t oldLen = BaseLen();
    uint32_t newLen = GrownLength(oldLen, growth);
    if (newLen == 0) GXCore::ThrowFail(VXERR_FILEFULL); // would pass 4 GB
    m_file->SetLength(newLen);                          // the layer restores the old length on failure

    // The pages move first and the new length is taken last: a growth that
    // fails puts the moved-over bytes back and the old length, so the base
    // stays as it was. What lies past the old end goes with the length.
    if (own) m_file->JournalStart();
    const size_t mark = m_file->JournalMark();
    m_file->JournalLimit(oldLen);
    bool staged = false;
    try {
        uint32_t d = newLen - oldLen;
        uint32_t used = m_dyn.indexUsed;
        // What lies below the moved area becomes free space, zeroed.
        uint32_t zeroEnd = std::min(oldLen, newLen - used);
        if (own && m_file->StageReady(oldLen - used, oldLen, newLen)) {
            // Staged ahead: only what changed since moves here.
            m_file->MoveStaged(oldLen - used, oldLen, zeroEnd);
            staged = true;
        } else {
            m_file->StageCancel();
            MoveArea(*m_file, oldLen, d, used);
            if (zeroEnd > oldLen - used) m_file->WriteZeros(oldLen - used, zeroEnd - (oldLen - used));
        }
        m_desc.SetBaseLen(newLen);
        std::vector<uint8_t> hdr = m_desc.BuildStoredHeader();
        m_file->WriteAt(0, hdr.data(), uint32_t(hdr.size()));
        if (staged) m_file->ApplyStaged(); // last: nothing after it fails
    } catch (...) {
        m_file->StageCancel();
        m_desc.SetBaseLen(oldLen);
        m_file->JournalLimit(0xFFFFFFFFu);
        const bool back = m_file->JournalUndo(mark);
        if (own) m_file->JournalStop();
        // Cut back only a base whose old area is whole again.
        try {
            if (back) m_file->SetLength(oldLen);
            // The cached pages were clean; the file may not have them back.
            if (m_cache) m_cache->FlushForget();
        } catch (...) {
        }
        throw;
    }
    m_file->JournalLimit(0xFFFFFFFFu);
    m_file->JournalDrop(mark);
    if (own) m_file->JournalStop();
    if (own && m_cache) m_cache->Moved(newLen - oldLen);
}

void CLOCALSTORE::AutoGrow(const std::function<void(short kind)>& progress)
{
    if (m_growSize == 0 || FreeSpace() >= AUTOGROW_BELOW) return;
    uint32_t growth = AutoGrowth(BaseLen(), m_growSize);
    // Near 4 GB grow as far as the format allows; at the limit the space
    // reserves decide.
    uint32_t room = MAX_BASE_LEN - BaseLen();
    if (room < PAGE) return;
    if (growth > room - PAGE) growth = room - PAGE;
    if (progress) progress(1);
    try {
        Grow(growth);
    } catch (...) {
        if (progress) progress(3);
        throw;
    }
    if (progress) progress(3);
}

// ---- index pages ----------------------------------------------------------------

uint32_t CLOCALSTORE::PageOffset(uint32_t distance, uint32_t len) const
{
    if (distance < PAGE || distance % PAGE != 0 || distance > m_dyn.indexUsed || len > PAGE)
        Damage(VXERR_BADBLOCKREAD, "page %u: outside the index area", unsigned(distance));
    return BaseLen() - distance;
}

void CLOCALSTORE::ReadPage(short index, uint32_t distance, void* buf, uint32_t len)
{
    uint32_t pos = PageOffset(distance, len);
    if (m_cache)
        m_cache->ReadPage(index, pos, buf, len);
    else
        m_file->ReadAt(pos, buf, len);
}

void CLOCALSTORE::WritePage(short index, uint32_t distance, const void* buf, uint32_t len)
{
    uint32_t pos = PageOffset(distance, len);
    if (m_file->Journaling() && !m_file->JournalHas(pos, len)) {
        // The before-image from the cache, where the page usually is.
        uint8_t before[PAGE];
        ReadPage(index, distance, before, len);
        m_file->JournalAdd(pos, before, len);
    }
    if (m_cache)
        m_cache->WritePage(index, pos, buf, len);
    else
        m_file->WriteAt(pos, buf, len);
}

void CLOCALSTORE::WriteFreePage(uint32_t distance, const void* page)
{
    const uint32_t pos = PageOffset(distance, PAGE);
    if (m_cache) m_cache->ForgetPageAt(pos);
    m_file->WriteAt(pos, page, PAGE);
}

void CLOCALSTORE::ReadFreePage(uint32_t distance, void* buf, uint32_t len)
{
    m_file->ReadAt(PageOffset(distance, len), buf, len);
}

} // namespace VodexCore::VodexFile
