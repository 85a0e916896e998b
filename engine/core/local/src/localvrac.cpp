// Vracs (parameter records) and free-field data chains of a local base.
#include <algorithm>

#include "gxcore/failinfo.h"
#include "localio.h"
#include "localstore.h"
#include "vodex/core/vodexerr.h"

namespace VodexCore::VodexFile {

using namespace LocalFormat;
using VodexCore::VXERR_BADBLOCKREAD;
using VodexCore::VXERR_BADVRACNUM;

namespace {

// Versions before 0x30001 did not record the owner of a vrac block.
bool VracOwnerKept(uint32_t version)
{
    return version != 0x20003 && version != 0x30000;
}

} // namespace

// ---- vracs ----------------------------------------------------------------------

bool CLOCALSTORE::IsVracStored(short vrac) const
{
    if (vrac < 0 || size_t(vrac) >= m_vracs.size()) GXCore::ThrowFail(VXERR_BADVRACNUM);
    return m_vracs[vrac].nLen != 0;
}

uint16_t CLOCALSTORE::GetVracLen(short vrac) const
{
    if (vrac < 0 || size_t(vrac) >= m_vracs.size()) GXCore::ThrowFail(VXERR_BADVRACNUM);
    return m_vracs[vrac].nLen;
}

void CLOCALSTORE::WriteVrac(short vrac, const void* data, uint16_t len)
{
    if (vrac < 0 || size_t(vrac) >= m_vracs.size()) GXCore::ThrowFail(VXERR_BADVRACNUM);
    VodexCore::tagDEFVRAC& e = m_vracs[vrac];
    auto setEntry = [&](uint16_t l, uint32_t a) {
        uint8_t b[6];
        PutBE16(b, l);
        PutBE32(b + 2, a);
        m_file->WriteAt(m_desc.GetVracDescAdr() + uint32_t(vrac) * 6, b, 6);
        e.nLen = l;
        e.nAdr = a;
    };
    if (len == 0) {
        if (e.nAdr == 0) GXCore::ThrowFail(VXERR_BADVRACNUM);
        ReleaseBlock(e.nAdr);
        setEntry(0, 0);
        return;
    }
    if (e.nLen != 0 && e.nAdr == 0) GXCore::ThrowFail(VXERR_BADVRACNUM);
    if (e.nLen == 0 || len > e.nLen) {
        // The new block is taken before the old one goes, so that a failure
        // leaves the vrac as it was.
        uint16_t cell = 0;
        uint32_t adr = Allocate(len, &cell);
        WriteDataBlock(adr, cell, KIND_VRAC, uint8_t(vrac), data, len);
        uint32_t old = e.nLen ? e.nAdr : 0;
        setEntry(len, adr);
        if (old) ReleaseBlock(old);
        return;
    }
    // Same or shorter: rewritten in place; the block keeps its stored length.
    PREFIX p = ReadDataBlock(e.nAdr, KIND_VRAC);
    if (VracOwnerKept(m_desc.GetVersion()) && p.owner != uint8_t(vrac))
        Damage(VXERR_BADBLOCKREAD, "vrac %d, block %u: owner %u", int(vrac), unsigned(e.nAdr), p.owner);
    if (len > p.length)
        Damage(VXERR_BADBLOCKREAD, "vrac %d, block %u: %u bytes stored, %u in the vrac table", int(vrac),
               unsigned(e.nAdr), unsigned(p.length), unsigned(len));
    m_file->WriteAt(e.nAdr + BLK_DATA, data, len);
}

void CLOCALSTORE::ReadVrac(short vrac, void* data, uint16_t len)
{
    if (vrac < 0 || size_t(vrac) >= m_vracs.size()) GXCore::ThrowFail(VXERR_BADVRACNUM);
    const VodexCore::tagDEFVRAC& e = m_vracs[vrac];
    if (e.nAdr == 0) GXCore::ThrowFail(VXERR_BADVRACNUM);
    if (len == 0) return; // only asks whether it exists
    if (len != e.nLen) GXCore::ThrowFail(VXERR_BADVRACLENGTH);
    PREFIX p = ReadDataBlock(e.nAdr, KIND_VRAC);
    if (VracOwnerKept(m_desc.GetVersion()) && p.owner != uint8_t(vrac))
        Damage(VXERR_BADBLOCKREAD, "vrac %d, block %u: owner %u", int(vrac), unsigned(e.nAdr), p.owner);
    if (p.length != len) GXCore::ThrowFail(VXERR_BADVRACLENGTH);
    m_file->ReadAt(e.nAdr + BLK_DATA, data, len);
}

// ---- free-field data chains ----------------------------------------------------

void CLOCALSTORE::WriteAuxData(short file, uint32_t& first, const void* data, uint32_t total)
{
    if (total == 0) return;
    const uint8_t* src = static_cast<const uint8_t*>(data);
    auto newPart = [&](uint32_t n, uint16_t* cell) { return Allocate(std::min(n, AUXPART_MAX) + 4, cell); };

    uint16_t cell = 0;
    uint32_t adr = first;
    uint16_t partLen = 0;
    uint32_t next = 0;
    if (adr == 0) {
        adr = newPart(total, &cell);
        partLen = uint16_t(std::min(total, AUXPART_MAX));
        first = adr;
    } else {
        PREFIX p = ReadDataBlock(adr, KIND_AUXDATA);
        if (p.owner != uint8_t(file))
            Damage(VXERR_BADBLOCKREAD, "file %d, block %u: free-field data of file %u", int(file),
                   unsigned(adr), p.owner);
        cell = p.cell;
        partLen = p.length;
        uint8_t b[4];
        m_file->ReadAt(adr + AUX_NEXT, b, 4);
        next = GetBE32(b);
    }
    uint32_t done = 0;
    uint32_t guard = 0;
    for (;;) {
        uint32_t remaining = total - done;
        uint32_t cap = std::min<uint32_t>(uint32_t(cell) - 4, AUXPART_MAX);
        // The last part grows into its cell's room when more data remains.
        if (next == 0 && remaining > partLen) partLen = uint16_t(std::min(remaining, cap));
        if (partLen > cap || partLen == 0)
            Damage(VXERR_BADBLOCKREAD, "file %d, block %u: free-field part of %u bytes", int(file),
                   unsigned(adr), unsigned(partLen));
        uint32_t n = std::min<uint32_t>(partLen, remaining);
        // A further part is linked before this one is written, so each part
        // is written once.
        uint16_t nextCell = 0;
        if (next == 0 && remaining > n) next = newPart(remaining - n, &nextCell);
        std::vector<uint8_t> b(AUX_DATA + n);
        PutBE16(&b[BLK_CELLSIZE], cell);
        b[BLK_KIND] = KIND_AUXDATA;
        b[BLK_OWNER] = uint8_t(file);
        PutBE16(&b[BLK_LENGTH], uint16_t(n));
        PutBE32(&b[AUX_NEXT], next);
        memcpy(&b[AUX_DATA], src + done, n);
        m_file->WriteAt(adr, b.data(), uint32_t(b.size()));
        done += n;
        if (done >= total) break;
        if (++guard > (m_dyn.dataTop - DataStart()) / BLOCK_OVERHEAD)
            Damage(VXERR_BADBLOCKREAD, "file %d, block %u: the free-field chain loops", int(file),
                   unsigned(adr));
        adr = next;
        if (nextCell) {
            cell = nextCell;
            partLen = uint16_t(std::min(total - done, AUXPART_MAX));
            next = 0;
        } else {
            PREFIX p = ReadDataBlock(adr, KIND_AUXDATA);
            if (p.owner != uint8_t(file))
                Damage(VXERR_BADBLOCKREAD, "file %d, block %u: free-field data of file %u", int(file),
                       unsigned(adr), p.owner);
            cell = p.cell;
            partLen = p.length;
            uint8_t nb[4];
            m_file->ReadAt(adr + AUX_NEXT, nb, 4);
            next = GetBE32(nb);
        }
    }
}

void CLOCALSTORE::ReadAuxData(short file, uint32_t first, void* data, uint32_t size)
{
    if (first == 0 || size == 0) return;
    uint8_t* dst = static_cast<uint8_t*>(data);
    memset(dst, 0, size);
    uint32_t done = 0;
    uint32_t adr = first;
    while (adr) {
        if (done == size) // a further part with the buffer full
            Damage(VXERR_BADBLOCKREAD, "file %d, block %u: free-field data past its length", int(file),
                   unsigned(adr));
        PREFIX p = ReadDataBlock(adr, KIND_AUXDATA);
        if (p.owner != uint8_t(file) || p.length == 0 || p.length > size - done ||
            uint32_t(p.length) + AUX_DATA > uint32_t(p.cell) + BLOCK_OVERHEAD)
            Damage(VXERR_BADBLOCKREAD, "file %d, block %u: free-field part of %u bytes (owner %u)", int(file),
                   unsigned(adr), unsigned(p.length), p.owner);
        uint8_t b[4];
        m_file->ReadAt(adr + AUX_NEXT, b, 4);
        m_file->ReadAt(adr + AUX_DATA, dst + done, p.length);
        done += p.length;
        adr = GetBE32(b);
    }
}

void CLOCALSTORE::ReleaseAuxData(uint32_t& first)
{
    uint32_t adr = first;
    first = 0;
    while (adr) {
        PREFIX p = ReadDataBlock(adr, KIND_AUXDATA); // a cycle meets a freed block: -2428
        uint8_t b[4];
        m_file->ReadAt(adr + AUX_NEXT, b, 4);
        Release(adr, p.cell);
        adr = GetBE32(b);
    }
}

} // namespace VodexCore::VodexFile
