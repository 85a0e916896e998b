// CVODEX: conversions of records, vracs, keys and free-field areas between
// the stored and application layouts, key building and key comparison.
//
// Records and vracs of the base are converted by the type table of the
// description set ("CTDS"); records of temporary files, which have none, by
// the key parts of their indexes; free-field areas by their descriptions.
#include <cstring>

#include "gxcore/failinfo.h"
#include "vodex/core/key.h"
#include "vodex/core/vodex.h"
#include "vodex/core/vodexerr.h"

namespace VodexCore {

namespace {

// Nesting of embedded structures the conversion follows; the set's checks
// already refuse a structure that contains itself.
constexpr int MAX_STRUCT_DEPTH = 16;

template <bool GET>
inline void CvtField(short type, unsigned char* p, unsigned short size, const VXLAYOUT& lay)
{
    if (GET)
        VxCvtGetField(type, p, size, lay);
    else
        VxCvtSetField(type, p, size, lay);
}

template <bool GET>
inline void CvtPart(short keyType, unsigned char* p, unsigned short len, const VXLAYOUT& lay)
{
    if (GET)
        VxCvtGetKeyPart(keyType, p, len, lay);
    else
        VxCvtSetKeyPart(keyType, p, len, lay);
}

} // namespace

// One structure of the type table at `base`, no field reaching past `limit`.
template <bool GET> void CVODEX::CvtStruct(uint16_t type, unsigned char* base, unsigned limit, int depth)
{
    if (depth > MAX_STRUCT_DEPTH) Fail(VXERR_BADBLOCKREAD, 0);
    const CCTDS& ctds = m_ctds;
    const tagDTYPE t = ctds.GetType(type);
    const VXLAYOUT lay = Layout();
    for (unsigned f = 0; f < t.nFieldNb; ++f) {
        const tagDCHAMP c = ctds.GetField(static_cast<unsigned short>(t.nFirstField + f));
        for (unsigned e = 0; e < c.nCount; ++e) {
            const unsigned ofs = c.nOffset + e * c.nSize;
            if (ofs + c.nSize > limit) break; // a type longer than the buffer: convert what fits
            unsigned char* p = base + ofs;
            if (c.nType < 0)
                CvtStruct<GET>(static_cast<uint16_t>(-c.nType), p, c.nSize, depth + 1);
            else
                CvtField<GET>(c.nType, p, c.nSize, lay);
        }
    }
}

template <bool GET> void CVODEX::CvtRecord(short file, void* buffer)
{
    if (IsTmpNumber(file)) {
        CvtInterface<GET>(file, 0, buffer, true);
        return;
    }
    if (!m_nResId || !Ctds()) return;
    const unsigned short type = m_ctds.GetFileType(file);
    CvtStruct<GET>(type, static_cast<unsigned char*>(buffer), GetRecLen(file), 0);
}

template <bool GET> void CVODEX::CvtVrac(short vrac, void* buffer)
{
    if (!m_nResId || !Ctds()) return;
    const unsigned short type = m_ctds.GetVracType(vrac);
    CvtStruct<GET>(type, static_cast<unsigned char*>(buffer), m_ctds.GetType(type).nSize, 0);
}

void CVODEX::CvtGetApplRec(short file, void* buffer)
{
    CvtRecord<true>(file, buffer);
}
void CVODEX::CvtSetApplRec(short file, void* buffer)
{
    CvtRecord<false>(file, buffer);
}
void CVODEX::CvtGetApplVrac(short vrac, void* buffer)
{
    CvtVrac<true>(vrac, buffer);
}
void CVODEX::CvtSetApplVrac(short vrac, void* buffer)
{
    CvtVrac<false>(vrac, buffer);
}

void CVODEX::CvtGetApplInd(short index, void* key)
{
    const tagINDEXDESC& d = *IndGetDesc(index);
    const VXLAYOUT lay = Layout();
    unsigned char* p = static_cast<unsigned char*>(key);
    for (int i = 0; i <= d.nPartNb && i < static_cast<int>(VDX_MAXKEYPARTS); ++i) {
        CvtPart<true>(d.parts[i].nType, p, d.parts[i].nLen, lay);
        p += d.parts[i].nLen;
    }
}

void CVODEX::CvtSetApplInd(short index, void* key)
{
    const tagINDEXDESC& d = *IndGetDesc(index);
    const VXLAYOUT lay = Layout();
    unsigned char* p = static_cast<unsigned char*>(key);
    for (int i = 0; i <= d.nPartNb && i < static_cast<int>(VDX_MAXKEYPARTS); ++i) {
        CvtPart<false>(d.parts[i].nType, p, d.parts[i].nLen, lay);
        p += d.parts[i].nLen;
    }
}

template <bool GET> void CVODEX::CvtAux(short file, void* area)
{
    if (IsTmpNumber(file) || m_nNbAuxField == 0) return;
    const auto& files = m_desc.AuxFiles();
    if (file < 0 || file >= static_cast<short>(files.size())) return;
    const auto& fields = m_desc.AuxFields();
    const VXLAYOUT lay = Layout();
    unsigned char* p = static_cast<unsigned char*>(area);
    const tagDEFAUXFILE& af = files[file];
    for (unsigned i = 0; i < af.nCount && af.nFirst + i < fields.size(); ++i) {
        const tagDEFAUXFIELDDESC& d = fields[af.nFirst + i];
        CvtField<GET>(static_cast<short>(d.nType), p, d.nLen, lay);
        p += d.nLen;
    }
}

void CVODEX::CvtGetApplAux(short file, void* area)
{
    CvtAux<true>(file, area);
}
void CVODEX::CvtSetApplAux(short file, void* area)
{
    CvtAux<false>(file, area);
}

// The key parts of one index, or of every index of the file and every
// temporary index built on it, each record offset converted once.
template <bool GET> void CVODEX::CvtInterface(short file, short index, void* record, bool whole)
{
    unsigned char* rec = static_cast<unsigned char*>(record);
    const VXLAYOUT lay = Layout();
    if (!whole) {
        const tagINDEXDESC& d = *IndGetDesc(index);
        for (int i = 0; i <= d.nPartNb && i < static_cast<int>(VDX_MAXKEYPARTS); ++i)
            CvtPart<GET>(d.parts[i].nType, rec + d.parts[i].nOffset, d.parts[i].nLen, lay);
        return;
    }

    // Offsets already converted; a record rarely has more than a few dozen
    // key fields, so they stay on the stack unless there are many.
    uint16_t local[128];
    std::vector<uint16_t> spill;
    unsigned count = 0;
    auto seen = [&](uint16_t ofs) {
        for (unsigned i = 0; i < count && i < 128; ++i)
            if (local[i] == ofs) return true;
        for (uint16_t o : spill)
            if (o == ofs) return true;
        if (count < 128)
            local[count] = ofs;
        else
            spill.push_back(ofs);
        ++count;
        return false;
    };
    auto convert = [&](const tagINDEXDESC& d) {
        for (int i = 0; i <= d.nPartNb && i < static_cast<int>(VDX_MAXKEYPARTS); ++i) {
            const tagINDEXPART& part = d.parts[i];
            if (seen(part.nOffset)) continue;
            CvtPart<GET>(part.nType, rec + part.nOffset, part.nLen, lay);
        }
    };
    const short n = GetFileNbInd(file);
    for (short r = 0; r < n; ++r) convert(*IndGetDesc(GetFileIndex(file, r)));
    for (size_t s = 0; s < m_tmpIndexes.size(); ++s)
        if (m_tmpIndexes[s].bUsed && m_tmpIndexDescs[s].nFile == file) convert(m_tmpIndexDescs[s]);
}

void CVODEX::CvtGetInterface(short file, short index, void* record, bool whole)
{
    CvtInterface<true>(file, index, record, whole);
}
void CVODEX::CvtSetInterface(short file, short index, void* record, bool whole)
{
    CvtInterface<false>(file, index, record, whole);
}

void CVODEX::GetCStr(char* text, short maxLen)
{
    if (maxLen > 0)
        VxCvtGetField(VXTYPE_PATH, reinterpret_cast<unsigned char*>(text),
                      static_cast<unsigned short>(maxLen), Layout());
}

void CVODEX::SetCStr(char* text, short maxLen)
{
    if (maxLen > 0)
        VxCvtSetField(VXTYPE_PATH, reinterpret_cast<unsigned char*>(text),
                      static_cast<unsigned short>(maxLen), Layout());
}

short CVODEX::GetIndex(const void* record, short index, void* key)
{
    return VxBuildKey(*IndGetDesc(index), static_cast<const unsigned char*>(record),
                      static_cast<unsigned char*>(key), m_nAccMode);
}

short CVODEX::CmpIndex(short index, const void* key1, const void* key2)
{
    VXKEYCMP how;
    how.accMode = m_nAccMode;
    how.realTolerance = VxRealToleranceOf(GetVersion());
    return static_cast<short>(VxCompareKeys(*IndGetDesc(index), static_cast<const unsigned char*>(key1),
                                            static_cast<const unsigned char*>(key2), how));
}

} // namespace VodexCore
