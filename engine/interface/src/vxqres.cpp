// Readers of the description resources for the description queries.
#include "vxqres.h"

#include <cstring>

#include "gxcore/convert.h"
#include "gxcore/failinfo.h"
#include "vodex/intf/vxq.h"

namespace VodexCore::Vxq {

bool TryFind(HINSTANCE module, short set, const char* type, RES* out)
{
    HRSRC h = FindResourceA(module, MAKEINTRESOURCEA(static_cast<WORD>(set)), type);
    if (!h) return false;
    HGLOBAL g = LoadResource(module, h);
    const void* p = g ? LockResource(g) : nullptr;
    if (!p) return false;
    out->data = static_cast<const uint8_t*>(p);
    out->size = SizeofResource(module, h);
    return true;
}

RES Find(HINSTANCE module, short set, const char* type)
{
    RES r;
    if (!TryFind(module, set, type, &r)) GXCore::ThrowFail(VXERR_NORESOURCE);
    return r;
}

GROUP Group(uint32_t version)
{
    if (version == 0x20003 || (version >= 0x30000 && version <= 0x30003)) return GROUP_EARLY;
    if (version == 0x30004 || version == 0x40000) return GROUP_MIDDLE;
    return GROUP_LATER;
}

bool IsFormatWord(uint32_t word)
{
    return word == 0x10000 || word == 0x10001;
}

bool StringsByOffset(uint32_t version)
{
    return version == 0x20003 || version == 0x30000;
}

// ---- CTDS -----------------------------------------------------------------------

CTDSREADER::CTDSREADER(HINSTANCE module, short set, uint32_t version)
{
    m_res = Find(module, set, "CTDS");
    unsigned nOfs = 6;
    uint32_t hdrLen;
    switch (Group(version)) {
    case GROUP_EARLY:
        // Five 16-bit offsets (no index names) up to 0x30002, six from 0x30003.
        nOfs = (version == 0x30003) ? 6 : 5;
        hdrLen = 2 * nOfs;
        for (unsigned i = 0; i < nOfs; i++) m_ofs[i] = m_res.U16(2 * i);
        break;
    case GROUP_MIDDLE:
        hdrLen = 24;
        for (unsigned i = 0; i < 6; i++) m_ofs[i] = m_res.U32(4 * i);
        break;
    default:
        if (!IsFormatWord(m_res.U32(0))) GXCore::ThrowFail(VXERR_BADVERSION);
        hdrLen = 28;
        for (unsigned i = 0; i < 6; i++) m_ofs[i] = m_res.U32(4 + 4 * i);
        break;
    }
    m_hasIndexNames = nOfs == 6;
    if (!m_hasIndexNames) m_ofs[5] = m_res.size;
    // The sections follow each other in this order; each table ends where the next begins.
    if (m_ofs[0] < hdrLen || uint64_t(m_ofs[0]) + sizeof(tagDBASE) > m_ofs[1])
        GXCore::ThrowFail(VXERR_BADBLOCKREAD);
    for (unsigned i = 1; i < 6; i++)
        if (m_ofs[i] < m_ofs[i - 1] || m_ofs[i] > m_res.size) GXCore::ThrowFail(VXERR_BADBLOCKREAD);
    std::memcpy(&m_base, m_res.At(m_ofs[0], sizeof m_base), sizeof m_base);
    m_fieldNb = (m_ofs[2] - m_ofs[1]) / sizeof(tagDCHAMP);
    m_fileNb = (m_ofs[3] - m_ofs[2]) / 2;
    m_vracNb = (m_ofs[4] - m_ofs[3]) / 2;
    m_typeNb = (m_ofs[5] - m_ofs[4]) / sizeof(tagDTYPE);
    m_indexNameNb = m_hasIndexNames ? (m_res.size - m_ofs[5]) / 2 : 0;
}

uint32_t CTDSREADER::BaseCode() const
{
    const uint8_t* c = reinterpret_cast<const uint8_t*>(m_base.code);
    return (uint32_t(c[0]) << 24) | (uint32_t(c[1]) << 16) | (uint32_t(c[2]) << 8) | c[3];
}

tagDCHAMP CTDSREADER::Field(short field) const
{
    if (field < 0 || uint32_t(field) >= m_fieldNb) GXCore::ThrowFail(VXERR_COHERINDEX);
    tagDCHAMP c;
    std::memcpy(&c, m_res.At(m_ofs[1] + uint64_t(sizeof c) * field, sizeof c), sizeof c);
    return c;
}

tagDTYPE CTDSREADER::Type(short type) const
{
    if (type < 0 || uint32_t(type) >= m_typeNb) GXCore::ThrowFail(VXERR_COHERINDEX);
    tagDTYPE t;
    std::memcpy(&t, m_res.At(m_ofs[4] + uint64_t(sizeof t) * type, sizeof t), sizeof t);
    return t;
}

uint16_t CTDSREADER::FileType(short file) const
{
    if (file < 0 || file >= m_base.nFileNb) GXCore::ThrowFail(VXERR_NOSUCHFILE);
    if (uint32_t(file) >= m_fileNb)
        GXCore::ThrowFail(VXERR_BADBLOCKREAD); // the count promises more than the table holds
    return m_res.U16(m_ofs[2] + 2u * file);
}

uint16_t CTDSREADER::VracType(short vrac) const
{
    if (vrac < 0 || vrac >= m_base.nVracNb) GXCore::ThrowFail(VXERR_BADVRACNUM);
    if (uint32_t(vrac) >= m_vracNb) GXCore::ThrowFail(VXERR_BADBLOCKREAD);
    return m_res.U16(m_ofs[3] + 2u * vrac);
}

short CTDSREADER::IndexNameString(short index) const
{
    if (index < 0 || uint32_t(index) >= m_indexNameNb) GXCore::ThrowFail(VXERR_BADINDEXNUM);
    return short(m_res.U16(m_ofs[5] + 2u * index));
}

// ---- CTID -----------------------------------------------------------------------

bool FindIdentifier(HINSTANCE module, short set, uint32_t version, uint16_t kind, uint16_t id, uint16_t* pos)
{
    RES res = Find(module, set, "CTID");
    uint32_t first = 2;
    uint32_t count;
    if (Group(version) == GROUP_LATER) {
        const uint32_t format = res.U32(0);
        if (!IsFormatWord(format)) GXCore::ThrowFail(VXERR_BADVERSION);
        if (format == 0x10001) {
            count = res.U16(4);
            first = 6;
        } else {
            count = res.U16(0); // the low half of the format word: 0, no identifier
        }
    } else {
        count = res.U16(0);
    }
    for (uint32_t i = 0; i < count; i++) {
        const uint64_t e = first + 6ull * i;
        if (res.U16(e) == kind && res.U16(e + 4) == id) {
            *pos = res.U16(e + 2);
            return true;
        }
    }
    return false;
}

// ---- CSTR -----------------------------------------------------------------------

std::string GetRawString(HINSTANCE module, short set, bool byOffset, short number)
{
    if (number == -1) return std::string();
    RES res = Find(module, set, "CSTR");
    if (number < 0) GXCore::ThrowFail(VXERR_BADBLOCKREAD);
    uint64_t ofs = 0;
    if (byOffset) {
        ofs = uint16_t(number);
        if (ofs >= res.size) GXCore::ThrowFail(VXERR_BADBLOCKREAD);
    } else {
        for (short i = 0; i < number; i++) {
            const void* nul = std::memchr(res.data + ofs, 0, res.size - ofs);
            if (!nul) GXCore::ThrowFail(VXERR_BADBLOCKREAD);
            ofs = static_cast<const uint8_t*>(nul) - res.data + 1;
            if (ofs >= res.size) GXCore::ThrowFail(VXERR_BADBLOCKREAD);
        }
    }
    return res.Str(ofs);
}

void CopyName(const std::string& oem, NAMEPART part, char* out)
{
    char work[VXQ_NAMELEN] = {};
    const size_t n = oem.size() < size_t(VXQ_NAMELEN - 1) ? oem.size() : size_t(VXQ_NAMELEN - 1);
    std::memcpy(work, oem.data(), n);
    CvtCOEMCStr(work);
    const char* text = work;
    if (char* semi = std::strchr(work, ';')) {
        if (part == NAME_LONG)
            *semi = 0;
        else if (part == NAME_SHORT)
            text = semi + 1;
    }
    std::memcpy(out, text, std::strlen(text) + 1);
}

void CopyText(const std::string& text, char* out)
{
    if (text.size() >= size_t(VXQ_SQLTEXTLEN)) {
        out[0] = 0;
        GXCore::ThrowFail(VXERR_STRINGTOOLONG);
    }
    std::memcpy(out, text.c_str(), text.size() + 1);
}

// ---- VDXB -----------------------------------------------------------------------

VDXBREADER::VDXBREADER(HINSTANCE module, short set)
{
    m_res = Find(module, set, "VDXB");
    m_version = m_res.U32(0);
    switch (m_version) {
    case 0x20003:
        m_headerLen = 48;
        break;
    case 0x30000:
        m_headerLen = 52;
        break;
    case 0x30001:
        m_headerLen = 54;
        break;
    case 0x30002:
    case 0x30003:
    case 0x30004:
        m_headerLen = 66;
        break;
    case 0x40000:
    case 0x50000:
        m_headerLen = 70;
        break;
    case 0x60000:
        m_headerLen = 78;
        break;
    default:
        GXCore::ThrowFail(VXERR_BADVERSION);
    }
    // The only application interface version VX_Init accepts: the engine interface must be started.
    if (ApplIntfVersion() != VDX_APPL_INTF_VERSION) GXCore::ThrowFail(VXERR_BADVERSION);
    m_res.At(0, m_headerLen);
    m_recordSize = m_version <= 0x30001 ? 56 : 72;
    m_indexSize = m_version <= 0x30000 ? 34 : (m_version <= 0x30003 ? 36 : 68);
    m_fileNb = m_res.data[16];
    m_vracNb = m_version <= 0x30000 ? short(VDX_OLDVRACNB) : short(m_res.U16(52));
    m_indexNb = m_version <= 0x30001 ? short(m_res.data[17]) : short(m_res.U16(54));
    // Both arrays must lie inside the resource before any element is read.
    m_res.At(m_headerLen, uint64_t(m_fileNb) * m_recordSize + uint64_t(uint16_t(m_indexNb)) * m_indexSize);
}

tagDEFRECORD VDXBREADER::Record(short file) const
{
    if (file < 0 || file >= m_fileNb) GXCore::ThrowFail(VXERR_NOSUCHFILE);
    tagDEFRECORD r{};
    const uint8_t* p = m_res.At(m_headerLen + uint64_t(m_recordSize) * file, m_recordSize);
    if (m_recordSize == sizeof(tagDEFRECORD)) {
        std::memcpy(&r, p, sizeof r);
    } else {
        tagDEFRECORD31 old;
        std::memcpy(&old, p, sizeof old);
        std::memcpy(&r, &old, offsetof(tagDEFRECORD31, index));
        for (int i = 0; i < 16; i++) r.index[i] = old.index[i];
    }
    return r;
}

tagINDEXDESC VDXBREADER::Index(short index) const
{
    if (index < 0 || index >= m_indexNb) GXCore::ThrowFail(VXERR_BADINDEXNUM);
    const uint8_t* p = m_res.At(
        m_headerLen + uint64_t(m_recordSize) * m_fileNb + uint64_t(m_indexSize) * index, m_indexSize);
    tagINDEXDESC d{};
    d.nFile = p[0];
    d.nPartNb = p[1];
    unsigned parts = 8;
    const uint8_t* partData = p + 2; // format 30: no flags
    if (m_indexSize != 34) {
        uint16_t flags;
        std::memcpy(&flags, p + 2, 2);
        d.nFlags = flags;
        partData = p + 4;
        if (m_indexSize == 68) parts = 16;
    }
    std::memcpy(d.parts, partData, parts * sizeof(tagDEFSSINDEX));
    return d;
}

} // namespace VodexCore::Vxq
