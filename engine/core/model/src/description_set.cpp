// Parsers of the CTDS, CSTR, CTID and CEXT resources of a description set.
// Every resource is checked when it is attached; the accessors then read only
// inside it.
#include "vodex/core/description_set.h"

#include <cstring>

#include "gxcore/failinfo.h"
#include "vodex/core/vodexerr.h"

namespace VodexCore {

namespace {

uint16_t U16(const uint8_t* p)
{
    uint16_t v;
    memcpy(&v, p, 2);
    return v;
}

uint32_t U32(const uint8_t* p)
{
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
}

bool IsAcceptedFormat(uint32_t f)
{
    return f == 0x10000 || f == 0x10001;
}

} // namespace

bool FindDescResource(HMODULE module, WORD resId, const char* type, DESCRES* out)
{
    HRSRC h = FindResourceA(module, MAKEINTRESOURCEA(resId), type);
    if (!h) return false;
    HGLOBAL g = LoadResource(module, h);
    if (!g) return false;
    const void* p = LockResource(g);
    if (!p) return false;
    out->data = static_cast<const uint8_t*>(p);
    out->size = SizeofResource(module, h);
    return true;
}

DESCRES LoadDescResource(HMODULE module, WORD resId, const char* type)
{
    DESCRES r;
    if (!FindDescResource(module, resId, type, &r)) GXCore::ThrowFail(VXERR_NORESOURCE);
    return r;
}

// --- CTDS ---------------------------------------------------------------------

void CCTDS::Attach(const DESCRES& res, uint32_t version)
{
    *this = CCTDS();
    const uint8_t* p = res.data;
    const uint32_t size = res.size;
    if (!p || !IsValidDescVersion(version)) GXCore::ThrowFail(VXERR_BADVERSION);

    // Header of section offsets by version.
    uint32_t ofs[6] = {};
    unsigned nOfs = 6;
    uint32_t hdrLen;
    uint32_t format = 0;
    if (version <= VDX_DESC_30003) {
        nOfs = version == VDX_DESC_30003 ? 6 : 5;
        hdrLen = nOfs * 2;
        if (size < hdrLen) GXCore::ThrowFail(VXERR_BADBLOCKREAD);
        for (unsigned i = 0; i < nOfs; i++) ofs[i] = U16(p + 2 * i);
    } else if (version <= VDX_DESC_40000) {
        hdrLen = 24;
        if (size < hdrLen) GXCore::ThrowFail(VXERR_BADBLOCKREAD);
        for (unsigned i = 0; i < 6; i++) ofs[i] = U32(p + 4 * i);
    } else {
        hdrLen = 28;
        if (size < 4) GXCore::ThrowFail(VXERR_BADBLOCKREAD);
        format = U32(p);
        if (!IsAcceptedFormat(format)) GXCore::ThrowFail(VXERR_BADVERSION);
        if (size < hdrLen) GXCore::ThrowFail(VXERR_BADBLOCKREAD);
        for (unsigned i = 0; i < 6; i++) ofs[i] = U32(p + 4 + 4 * i);
    }
    if (nOfs == 5) ofs[5] = size; // no index-name table: the type entries run to the end

    // Sections in order, inside the resource, after the header.
    if (ofs[0] < hdrLen || ofs[0] + uint64_t(sizeof(tagDBASE)) > ofs[1])
        GXCore::ThrowFail(VXERR_BADBLOCKREAD);
    for (unsigned i = 1; i < 6; i++)
        if (ofs[i] < ofs[i - 1] || ofs[i] > size) GXCore::ThrowFail(VXERR_BADBLOCKREAD);

    memcpy(&m_base, p + ofs[0], sizeof(m_base));
    m_fieldNb = (ofs[2] - ofs[1]) / sizeof(tagDCHAMP);
    m_fileNb = (ofs[3] - ofs[2]) / 2;
    m_vracNb = (ofs[4] - ofs[3]) / 2;
    m_typeNb = (ofs[5] - ofs[4]) / sizeof(tagDTYPE);
    m_indexNameNb = nOfs == 6 ? (size - ofs[5]) / 2 : 0;
    if (m_base.nFileNb < 0 || m_base.nVracNb < 0 || unsigned(m_base.nFileNb) > m_fileNb ||
        unsigned(m_base.nVracNb) > m_vracNb)
        GXCore::ThrowFail(VXERR_BADBLOCKREAD);
    m_res = res;
    m_format = format;
    for (unsigned i = 0; i < 6; i++) m_ofs[i] = ofs[i];

    // Tables name entries of their tables; fields lie inside their structure;
    // no structure contains itself.
    for (short f = 0; f < m_base.nFileNb; f++)
        if (U16(p + ofs[2] + 2 * f) >= m_typeNb) GXCore::ThrowFail(VXERR_BADBLOCKREAD);
    for (short v = 0; v < m_base.nVracNb; v++)
        if (U16(p + ofs[3] + 2 * v) >= m_typeNb) GXCore::ThrowFail(VXERR_BADBLOCKREAD);
    for (unsigned t = 0; t < m_typeNb; t++) {
        const tagDTYPE ty = GetType(static_cast<unsigned short>(t));
        if (uint32_t(ty.nFirstField) + ty.nFieldNb > m_fieldNb) GXCore::ThrowFail(VXERR_BADBLOCKREAD);
        for (unsigned k = 0; k < ty.nFieldNb; k++) {
            const tagDCHAMP c = GetField(static_cast<unsigned short>(ty.nFirstField + k));
            if (c.nCount == 0 || c.nSize == 0 ||
                uint32_t(c.nOffset) + uint32_t(c.nSize) * c.nCount > ty.nSize)
                GXCore::ThrowFail(VXERR_BADBLOCKREAD);
            if (c.nType < 0) {
                const unsigned sub = unsigned(-int(c.nType));
                if (sub >= m_typeNb || GetType(static_cast<unsigned short>(sub)).nSize != c.nSize)
                    GXCore::ThrowFail(VXERR_BADBLOCKREAD);
            } else {
                unsigned short natural = 0;
                if (c.nType == 0 || c.nType == 11 || c.nType > 22) GXCore::ThrowFail(VXERR_BADBLOCKREAD);
                // Fixed-width types must have their width: the conversions read that many bytes.
                if (c.nType != 5 && c.nType != 8 && c.nType != 9 && c.nType != 10 && c.nType != 12 &&
                    c.nType != 13 && c.nType != 16 && c.nType != 17 && c.nType != 21 && c.nType != 22 &&
                    (!GetTypeSize(c.nType, c.nSize, &natural) || natural != c.nSize))
                    GXCore::ThrowFail(VXERR_BADBLOCKREAD);
                if (c.nType == 16 && c.nSize < 10) GXCore::ThrowFail(VXERR_BADBLOCKREAD);
            }
        }
    }
    // A structure nested in itself would make every conversion recurse forever.
    std::vector<uint8_t> state(m_typeNb, 0); // 0 new, 1 on the path, 2 done
    struct Frame {
        unsigned type, next;
    };
    for (unsigned root = 0; root < m_typeNb; root++) {
        if (state[root]) continue;
        std::vector<Frame> stack{{root, 0}};
        state[root] = 1;
        while (!stack.empty()) {
            Frame& fr = stack.back();
            const tagDTYPE ty = GetType(static_cast<unsigned short>(fr.type));
            if (fr.next == ty.nFieldNb) {
                state[fr.type] = 2;
                stack.pop_back();
                continue;
            }
            const tagDCHAMP c = GetField(static_cast<unsigned short>(ty.nFirstField + fr.next++));
            if (c.nType >= 0) continue;
            const unsigned sub = unsigned(-int(c.nType));
            if (state[sub] == 1) GXCore::ThrowFail(VXERR_BADBLOCKREAD);
            if (state[sub] == 0) {
                state[sub] = 1;
                stack.push_back({sub, 0});
            }
        }
    }
}

uint32_t CCTDS::GetBaseCode() const
{
    const uint8_t* c = reinterpret_cast<const uint8_t*>(m_base.code);
    return (uint32_t(c[0]) << 24) | (uint32_t(c[1]) << 16) | (uint32_t(c[2]) << 8) | c[3];
}

unsigned short CCTDS::GetFileType(short file) const
{
    if (file < 0 || file >= m_base.nFileNb) GXCore::ThrowFail(VXERR_NOSUCHFILE);
    return U16(m_res.data + m_ofs[2] + 2 * file);
}

unsigned short CCTDS::GetVracType(short vrac) const
{
    if (vrac < 0 || vrac >= m_base.nVracNb) GXCore::ThrowFail(VXERR_BADVRACNUM);
    return U16(m_res.data + m_ofs[3] + 2 * vrac);
}

tagDTYPE CCTDS::GetType(unsigned short type) const
{
    if (type >= m_typeNb) GXCore::ThrowFail(VXERR_BADBLOCKREAD);
    tagDTYPE t;
    memcpy(&t, m_res.data + m_ofs[4] + sizeof(tagDTYPE) * type, sizeof(t));
    return t;
}

tagDCHAMP CCTDS::GetField(unsigned short field) const
{
    if (field >= m_fieldNb) GXCore::ThrowFail(VXERR_BADBLOCKREAD);
    tagDCHAMP c;
    memcpy(&c, m_res.data + m_ofs[1] + sizeof(tagDCHAMP) * field, sizeof(c));
    return c;
}

bool CCTDS::GetIndexName(unsigned short index, short* str) const
{
    if (index >= m_indexNameNb) return false;
    *str = static_cast<short>(U16(m_res.data + m_ofs[5] + 2 * index));
    return true;
}

// --- CSTR ---------------------------------------------------------------------

void CCSTR::Attach(const DESCRES& res, uint32_t version)
{
    if (!res.data) GXCore::ThrowFail(VXERR_NORESOURCE);
    m_res = res;
    m_byOffset = version == VDX_DESC_20003 || version == VDX_DESC_30000;
}

bool CCSTR::GetString(short number, std::string* out) const
{
    out->clear();
    if (number == -1) return true;
    if (number < 0 && !m_byOffset) return false;
    const char* p = reinterpret_cast<const char*>(m_res.data);
    uint32_t at = 0;
    if (m_byOffset) {
        at = uint16_t(number);
    } else {
        for (int n = 0; n < number; n++) {
            const void* z = memchr(p + at, 0, m_res.size - at);
            if (!z) return false;
            at = uint32_t(static_cast<const char*>(z) - p) + 1;
            if (at >= m_res.size) return false;
        }
    }
    if (at >= m_res.size) return false;
    const void* z = memchr(p + at, 0, m_res.size - at);
    if (!z) return false; // an unterminated last string names nothing
    out->assign(p + at, static_cast<const char*>(z));
    return true;
}

void CCSTR::SplitName(const std::string& s, std::string* name, std::string* shortName)
{
    const size_t semi = s.find(';');
    if (semi == std::string::npos) {
        if (name) *name = s;
        if (shortName) *shortName = s;
    } else {
        if (name) *name = s.substr(0, semi);
        if (shortName) *shortName = s.substr(semi + 1);
    }
}

// --- CTID ---------------------------------------------------------------------

void CCTID::Attach(const DESCRES& res, uint32_t version)
{
    *this = CCTID();
    if (!res.data) GXCore::ThrowFail(VXERR_NORESOURCE);
    if (version <= VDX_DESC_40000) {
        if (res.size < 2) GXCore::ThrowFail(VXERR_BADBLOCKREAD);
        m_count = U16(res.data);
        m_first = 2;
    } else {
        if (res.size < 4) GXCore::ThrowFail(VXERR_BADBLOCKREAD);
        const uint32_t format = U32(res.data);
        if (!IsAcceptedFormat(format)) GXCore::ThrowFail(VXERR_BADVERSION);
        if (format == 0x10001) {
            if (res.size < 6) GXCore::ThrowFail(VXERR_BADBLOCKREAD);
            m_count = U16(res.data + 4);
            m_first = 6;
        } else {
            m_count = U16(res.data); // the low word of 0x10000: no identifier
            m_first = 4;
        }
    }
    if (m_first + uint64_t(m_count) * sizeof(tagDTID) > res.size) GXCore::ThrowFail(VXERR_BADBLOCKREAD);
    m_res = res;
}

tagDTID CCTID::GetEntry(unsigned i) const
{
    if (i >= m_count) GXCore::ThrowFail(VXERR_BADBLOCKREAD);
    tagDTID e;
    memcpy(&e, m_res.data + m_first + sizeof(tagDTID) * i, sizeof(e));
    return e;
}

bool CCTID::Find(uint16_t kind, uint16_t id, uint16_t* pos) const
{
    for (unsigned i = 0; i < m_count; i++) {
        const tagDTID e = GetEntry(i);
        if (e.nKind == kind && e.nId == id) {
            *pos = e.nPos;
            return true;
        }
    }
    return false;
}

bool CCTID::FindId(uint16_t kind, uint16_t pos, uint16_t* id) const
{
    for (unsigned i = 0; i < m_count; i++) {
        const tagDTID e = GetEntry(i);
        if (e.nKind == kind && e.nPos == pos) {
            *id = e.nId;
            return true;
        }
    }
    return false;
}

// --- CEXT ---------------------------------------------------------------------

void CCEXT::Attach(const DESCRES& res)
{
    *this = CCEXT();
    if (!res.data) GXCore::ThrowFail(VXERR_NORESOURCE);
    if (res.size < 4) GXCore::ThrowFail(VXERR_BADBLOCKREAD);
    m_format = U32(res.data);
    m_count = (res.size - 4) / 4;
    m_res = res;
}

bool CCEXT::GetValue(unsigned field, uint32_t* value) const
{
    if (!IsValidFormat() || field >= m_count) return false;
    *value = U32(m_res.data + 4 + 4 * field);
    return true;
}

// --- The set --------------------------------------------------------------------

void CDESCSET::Load(HMODULE module, WORD resId)
{
    *this = CDESCSET();
    DESCRES vdxb = LoadDescResource(module, resId, "VDXB");
    if (vdxb.size < 4) GXCore::ThrowFail(VXERR_BADBLOCKREAD);
    const uint32_t version = U32(vdxb.data);
    if (!IsValidDescVersion(version)) GXCore::ThrowFail(VXERR_BADVERSION);
    CCTDS ctds;
    ctds.Attach(LoadDescResource(module, resId, "CTDS"), version);
    DESCRES r;
    if (FindDescResource(module, resId, "CSTR", &r)) m_cstr.Attach(r, version);
    if (FindDescResource(module, resId, "CTID", &r)) m_ctid.Attach(r, version);
    if (FindDescResource(module, resId, "CEXT", &r)) m_cext.Attach(r);
    m_module = module;
    m_resId = resId;
    m_version = version;
    m_vdxb = vdxb;
    m_ctds = ctds;
}

} // namespace VodexCore
