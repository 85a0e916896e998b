// CVODEX: free-field descriptions and values.
//
// The loaded descriptions (format 60) keep their names in the stored
// character set; names handed in and out are in the application's set of the
// interface layout. Names compare after normalisation (space -> underscore)
// and without regard to case.
#include <array>
#include <cstring>

#include "charcvt.h"
#include "gxcore/failinfo.h"
#include "vodex/core/vodex.h"
#include "vodex/core/vodexerr.h"

namespace VodexCore {

namespace {

constexpr int NAMELEN = VDX_AUXNAMELEN; // with its terminating zero

bool IsOem(short intf)
{
    return intf == VXINTF_OEM_P || intf == VXINTF_OEM_C;
}

// Stored name -> application name (zero-terminated, at most 31 characters).
void NameToAppl(const char* stored, char* out, short intf)
{
    unsigned char* p = reinterpret_cast<unsigned char*>(out);
    const int n = CharCvt::CLen(reinterpret_cast<const unsigned char*>(stored), NAMELEN - 1);
    std::memcpy(p, stored, static_cast<size_t>(n));
    p[n] = 0;
    CharCvt::GetChars(p, n, IsOem(intf) ? CharCvt::OEM : CharCvt::ANSI);
}

// Application name -> stored name, zero-padded to the 32 bytes of the field.
void NameToStored(const char* appl, char* out, short intf)
{
    unsigned char* p = reinterpret_cast<unsigned char*>(out);
    std::memset(p, 0, NAMELEN);
    const int n = CharCvt::CLen(reinterpret_cast<const unsigned char*>(appl), NAMELEN - 1);
    std::memcpy(p, appl, static_cast<size_t>(n));
    CharCvt::SetChars(p, n, IsOem(intf) ? CharCvt::OEM : CharCvt::ANSI);
}

// Normalised, upper-case form used for the comparisons.
void CompareKey(CVODEX& vx, const char* name, char* out)
{
    vx.GetAuxFieldName(name, out);
    CharUpperBuffA(out, static_cast<DWORD>(std::strlen(out)));
}

} // namespace

void CVODEX::GetAuxFieldName(const char* name, char* out)
{
    int i = 0;
    if (name)
        for (; i < NAMELEN - 1 && name[i]; ++i) out[i] = name[i] == ' ' ? '_' : name[i];
    out[i] = 0;
}

int CVODEX::AuxFieldPos(short file, short n) const
{
    if (m_nNbAuxField == 0 || IsTmpNumber(file) || n < 0) return -1;
    const auto& files = m_desc.AuxFiles();
    const auto& fields = m_desc.AuxFields();
    if (file < 0 || file >= static_cast<short>(files.size())) return -1;
    const tagDEFAUXFILE& af = files[file];
    if (n >= af.nCount) return -1;
    for (unsigned i = 0; i < af.nCount && af.nFirst + i < fields.size(); ++i)
        if (fields[af.nFirst + i].nRank == n + 1) return static_cast<int>(af.nFirst + i);
    return -1;
}

uint16_t CVODEX::GetAuxDataLen(short file)
{
    if (m_nNbAuxField == 0 || IsTmpNumber(file)) return 0;
    const auto& files = m_desc.AuxFiles();
    const auto& fields = m_desc.AuxFields();
    if (file < 0 || file >= static_cast<short>(files.size())) return 0;
    const tagDEFAUXFILE& af = files[file];
    unsigned len = 0;
    for (unsigned i = 0; i < af.nCount && af.nFirst + i < fields.size(); ++i)
        len += fields[af.nFirst + i].nLen;
    return static_cast<uint16_t>(len);
}

uint16_t CVODEX::GetAuxFileNbField(short file)
{
    if (m_nNbAuxField == 0 || IsTmpNumber(file)) return 0;
    const auto& files = m_desc.AuxFiles();
    if (file < 0 || file >= static_cast<short>(files.size())) return 0;
    return files[file].nCount;
}

void CVODEX::GetDefAuxField(short file, tagDEFAUXFIELD* out)
{
    const uint16_t count = GetAuxFileNbField(file);
    if (count == 0) return;
    std::memset(out, 0, count * sizeof(tagDEFAUXFIELD));
    for (short r = 1; r <= static_cast<short>(count); ++r) {
        const int pos = AuxFieldPos(file, static_cast<short>(r - 1));
        if (pos < 0) continue;
        const tagDEFAUXFIELDDESC& d = m_desc.AuxFields()[pos];
        tagDEFAUXFIELD& f = out[r - 1];
        f.nLen = d.nLen;
        f.nType = d.nType;
        f.nRank = static_cast<uint16_t>(r);
        NameToAppl(d.szName, f.szName, m_nInterface);
    }
}

short CVODEX::GetAuxDataFStruct(short file, short n, tagDEFAUXFIELDDESC* desc)
{
    const int pos = AuxFieldPos(file, n);
    if (pos < 0) return 1;
    *desc = m_desc.AuxFields()[pos];
    return 0;
}

short CVODEX::SetAuxDataFStruct(short file, short n, const tagDEFAUXFIELDDESC* desc)
{
    const int pos = AuxFieldPos(file, n);
    if (pos < 0) return 1;
    m_desc.AuxFields()[pos] = *desc;
    return 0;
}

short CVODEX::GetAuxFieldInd(short file, const char* name, short* n)
{
    const uint16_t count = GetAuxFileNbField(file);
    if (count == 0 || !name) return 1;
    char wanted[NAMELEN], appl[NAMELEN], key[NAMELEN];
    CompareKey(*this, name, wanted);
    for (short i = 0; i < static_cast<short>(count); ++i) {
        const int pos = AuxFieldPos(file, i);
        if (pos < 0) continue;
        NameToAppl(m_desc.AuxFields()[pos].szName, appl, m_nInterface);
        CompareKey(*this, appl, key);
        if (std::strcmp(key, wanted) == 0) {
            *n = i;
            return 0;
        }
    }
    return 1;
}

void CVODEX::SetAuxStruct(short file, short count, const tagDEFAUXFIELD* fields)
{
    if (IsTmpNumber(file)) Fail(VXERR_BADFUNCTION, 0);
    if (count < 0 || (count > 0 && !fields)) Fail(VXERR_BADFUNCTION, 0);

    // Names: non-empty after normalisation, and all different.
    std::vector<std::array<char, NAMELEN>> keys(static_cast<size_t>(count));
    for (short i = 0; i < count; ++i) {
        char name[NAMELEN + 1];
        std::memcpy(name, fields[i].szName, NAMELEN);
        name[NAMELEN] = 0;
        CompareKey(*this, name, keys[i].data());
        if (keys[i][0] == 0) Fail(VXERR_BADAUXNAME, 0);
        for (short j = 0; j < i; ++j)
            if (std::strcmp(keys[i].data(), keys[j].data()) == 0) Fail(VXERR_DUPAUXNAME, 0);
    }

    // The same list as stored: nothing to do.
    if (m_nNbAuxField > 0 && count == static_cast<short>(GetAuxFileNbField(file))) {
        const tagDEFAUXFILE& af = m_desc.AuxFiles()[file];
        bool same = true;
        for (short i = 0; i < count && same; ++i) {
            if (af.nFirst + i >= static_cast<int>(m_desc.AuxFields().size())) {
                same = false;
                break;
            }
            const tagDEFAUXFIELDDESC& d = m_desc.AuxFields()[af.nFirst + i];
            char name[NAMELEN + 1], stored[NAMELEN];
            std::memcpy(name, fields[i].szName, NAMELEN);
            name[NAMELEN] = 0;
            NameToStored(name, stored, m_nInterface);
            same = d.nLen == fields[i].nLen && d.nType == fields[i].nType && d.nRank == fields[i].nRank &&
                   fields[i].nRank == i + 1 && std::strncmp(d.szName, stored, NAMELEN) == 0;
        }
        if (same) return;
    }
    ChangeDesc(file, count, fields);
}

unsigned char* CVODEX::GetAuxDataFieldPtr(short file, short n, void* area)
{
    const int pos = AuxFieldPos(file, n);
    if (pos < 0) Fail(VXERR_BADFUNCTION, 0);
    const tagDEFAUXFILE& af = m_desc.AuxFiles()[file];
    unsigned ofs = 0;
    for (int i = af.nFirst; i < pos; ++i) ofs += m_desc.AuxFields()[i].nLen;
    return static_cast<unsigned char*>(area) + ofs;
}

void CVODEX::GetAuxDataField(short file, short n, const void* area, void* value)
{
    const unsigned char* p = GetAuxDataFieldPtr(file, n, const_cast<void*>(area));
    std::memcpy(value, p, m_desc.AuxFields()[AuxFieldPos(file, n)].nLen);
}

void CVODEX::SetAuxDataField(short file, short n, void* area, const void* value)
{
    unsigned char* p = GetAuxDataFieldPtr(file, n, area);
    std::memcpy(p, value, m_desc.AuxFields()[AuxFieldPos(file, n)].nLen);
}

void CVODEX::SetAuxCreator(short file, short n, uint32_t creator)
{
    const int pos = AuxFieldPos(file, n);
    if (pos < 0) Fail(VXERR_BADFUNCTION, 0);
    m_desc.AuxFields()[pos].nCreator = creator;
}

} // namespace VodexCore
