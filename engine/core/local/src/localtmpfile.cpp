// Record blocks of a temporary file's scratch file (format in localtmp.h).
#include <cstring>
#include <vector>

#include "gxcore/failinfo.h"
#include "localstore.h"
#include "localtmp.h"
#include "vodex/core/local.h"
#include "vodex/core/vodexerr.h"

namespace VodexCore::VodexFile {

using namespace LocalFormat;
using VodexCore::VXERR_BADBLOCKREAD;

CTMPFILE::CTMPFILE(short number, uint16_t recLen, short slots, uint32_t headerLen)
    : m_number(number), m_recLen(recLen), m_slots(slots), m_headerLen(headerLen)
{
}

uint16_t CTMPFILE::CellSize() const
{
    return uint16_t(m_recLen + m_headerLen - 6 + 4u * uint32_t(m_slots));
}

void CTMPFILE::Create()
{
    // The cell size is a u16 like a base block's: a record that cannot be
    // described by one is refused before the file exists.
    if (m_slots < 0 || m_slots > short(VodexCore::VDX_MAXINDEXPERFILE) || m_headerLen > REC_HEADER_MAX)
        GXCore::ThrowFail(VXERR_BADBLOCKREAD);
    if (uint32_t(m_recLen) + m_headerLen - 6 + 4u * uint32_t(m_slots) > 0xFFFF)
        GXCore::ThrowFail(VXERR_CELLLENGTH);
    m_file.OpenScratch();
    m_file.WriteZeros(0, PAGE);
    m_length = PAGE;
}

void CTMPFILE::CheckAddress(uint32_t adr)
{
    // Addresses come from markers and index entries: outside input until checked.
    const uint32_t block = uint32_t(CellSize()) + BLOCK_OVERHEAD;
    if (adr < PAGE || adr >= m_length || m_length - adr < block) GXCore::ThrowFail(VXERR_BADBLOCKREAD);
}

uint32_t CTMPFILE::Append(LOCALRECHEADER& hdr, const uint32_t* slots, const void* image)
{
    const uint32_t block = uint32_t(CellSize()) + BLOCK_OVERHEAD;
    if (m_length > MAX_BASE_LEN - block) GXCore::ThrowFail(VXERR_FILEFULL);
    hdr.cellSize = CellSize();
    hdr.kind = KIND_RECORD;
    hdr.owner = Owner();
    hdr.storedLen = m_recLen;
    std::vector<uint8_t> b(block, 0);
    LocalEncodeRecHeader(hdr, m_headerLen, b.data());
    for (short i = 0; i < m_slots; ++i) PutBE32(&b[m_headerLen + 4u * i], slots ? slots[i] : 0);
    if (image) memcpy(&b[m_headerLen + 4u * m_slots], image, m_recLen);
    const uint32_t adr = m_length;
    m_file.WriteAt(adr, b.data(), block);
    m_length = adr + block;
    return adr;
}

void CTMPFILE::Read(uint32_t adr, LOCALRECHEADER& hdr, uint32_t* slots, void* image)
{
    CheckAddress(adr);
    const uint32_t head = m_headerLen + 4u * m_slots;
    uint8_t raw[REC_HEADER_MAX + 4 * 16];
    m_file.ReadAt(adr, raw, head);
    if (raw[REC_KIND] == KIND_FREE) GXCore::ThrowFail(VXERR_BLOCKDESTROYED);
    LocalDecodeRecHeader(raw, m_headerLen, hdr);
    if (hdr.kind != KIND_RECORD || hdr.owner != Owner() || hdr.cellSize != CellSize() ||
        hdr.storedLen != m_recLen)
        GXCore::ThrowFail(VXERR_BADBLOCKREAD);
    if (slots)
        for (short i = 0; i < m_slots; ++i) slots[i] = GetBE32(raw + m_headerLen + 4u * i);
    if (image) m_file.ReadAt(adr + head, image, m_recLen);
}

bool CTMPFILE::IsRecord(uint32_t adr)
{
    LOCALRECHEADER h;
    try {
        Read(adr, h, nullptr, nullptr);
    } catch (const GXCore::FAILINFO&) {
        return false;
    }
    return true;
}

void CTMPFILE::WriteHeader(uint32_t adr, const LOCALRECHEADER& hdr, const uint32_t* slots)
{
    LOCALRECHEADER old;
    Read(adr, old, nullptr, nullptr);
    LOCALRECHEADER h = hdr;
    h.cellSize = old.cellSize;
    h.kind = KIND_RECORD;
    h.owner = Owner();
    h.storedLen = m_recLen;
    uint8_t raw[REC_HEADER_MAX + 4 * 16];
    LocalEncodeRecHeader(h, m_headerLen, raw);
    uint32_t len = m_headerLen;
    if (slots) {
        for (short i = 0; i < m_slots; ++i) PutBE32(raw + m_headerLen + 4u * i, slots[i]);
        len += 4u * m_slots;
    }
    m_file.WriteAt(adr, raw, len);
}

void CTMPFILE::SetSlot(uint32_t adr, short rank, uint32_t leaf)
{
    if (rank < 0 || rank >= m_slots) GXCore::ThrowFail(VXERR_BADBLOCKREAD);
    LOCALRECHEADER h;
    Read(adr, h, nullptr, nullptr);
    uint8_t b[4];
    PutBE32(b, leaf);
    m_file.WriteAt(adr + m_headerLen + 4u * uint32_t(rank), b, 4);
}

void CTMPFILE::WriteImage(uint32_t adr, const void* image)
{
    LOCALRECHEADER h;
    Read(adr, h, nullptr, nullptr);
    m_file.WriteAt(adr + m_headerLen + 4u * m_slots, image, m_recLen);
}

void CTMPFILE::MarkFree(uint32_t adr)
{
    LOCALRECHEADER h;
    Read(adr, h, nullptr, nullptr);
    const uint8_t kind = KIND_FREE;
    m_file.WriteAt(adr + REC_KIND, &kind, 1);
}

CTMPFILE& LocalTmpFile(CVXLOCAL& base, short file)
{
    void* impl = base.TmpFileSlot(base.TmpFile(file)).pImpl;
    if (!impl) GXCore::ThrowFail(VodexCore::VXERR_NOSUCHFILE); // its scratch file is being made or was lost
    return *static_cast<CTMPFILE*>(impl);
}

} // namespace VodexCore::VodexFile
