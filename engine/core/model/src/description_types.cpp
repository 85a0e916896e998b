// Version table, field and key part types, and the in-place format steps of
// the description sections.
#include <cstring>

#include "gxcore/failinfo.h"
#include "vodex/core/description.h"
#include "vodex/core/vodexerr.h"

namespace VodexCore {

namespace {

// clang-format off
const DESCVERSIONINFO kVersions[] = {
    // version   hdr rf  rs  if  is  af  as  dyn fe kp  vrac   idx    aux    links  sites
    {0x20003,    48, 31, 56, 30, 34, 0,  0,  20, 2, 8,  false, false, false, false, false},
    {0x30000,    52, 31, 56, 30, 34, 0,  0,  20, 4, 8,  false, false, false, false, false},
    {0x30001,    54, 31, 56, 33, 36, 0,  0,  20, 4, 8,  true,  false, false, false, false},
    {0x30002,    66, 32, 72, 33, 36, 50, 38, 20, 4, 8,  true,  true,  true,  false, false},
    {0x30003,    66, 32, 72, 33, 36, 50, 38, 20, 4, 8,  true,  true,  true,  false, false},
    {0x30004,    66, 32, 72, 34, 68, 50, 38, 20, 4, 16, true,  true,  true,  false, false},
    {0x40000,    70, 32, 72, 34, 68, 50, 38, 24, 4, 16, true,  true,  true,  true,  false},
    {0x50000,    70, 32, 72, 34, 68, 50, 38, 24, 4, 16, true,  true,  true,  true,  false},
    {0x60000,    78, 32, 72, 34, 68, 60, 48, 52, 4, 16, true,  true,  true,  true,  true},
};

// Key part type -> field type; the odd member of each later pair is descending.
const short kIndexTypeToField[28] = {
    8, 1, 2, 3, 6, 7, 12, 13, 14, 15,  // 0..9
    8, 1, 2, 3, 6, 7, 12, 13, 14, 15,  // 10..19 descending
    5, 5, 18, 18, 19, 19, 4, 4,        // 20..27
};
// clang-format on

} // namespace

const DESCVERSIONINFO* GetDescVersionInfo(uint32_t version)
{
    for (const DESCVERSIONINFO& v : kVersions)
        if (v.version == version) return &v;
    return nullptr;
}

bool GetTypeSize(short type, unsigned short len, unsigned short* size)
{
    unsigned s = 0;
    switch (type) {
    case 1:
    case 3:
    case 18:
        s = 2;
        break;
    case 2:
    case 6:
    case 14:
    case 19:
        s = 4;
        break;
    case 7:
    case 20:
        s = 8;
        break;
    case 15:
        s = 6;
        break;
    case 21:
        s = 260;
        break;
    case 4:
        if (len != 1) return false;
        s = 1;
        break;
    case 5:
    case 9:
    case 10:
        if (len == 0) return false;
        s = len;
        break;
    case 8:
    case 12:
    case 13:
    case 17:
    case 22:
        if (len == 0 || len > 256) return false;
        s = len;
        break;
    case 16:
        if (len == 0 || len > 0xFFFF - 2) return false;
        s = len + 2u;
        break;
    default:
        return false; // 11, and anything outside 1..22
    }
    if (size) *size = static_cast<unsigned short>(s);
    return true;
}

short GetTypeFromIndexType(short indexType)
{
    if (indexType < 0 || indexType > 27) return 0;
    return kIndexTypeToField[indexType];
}

bool IsDescIndexType(short t)
{
    return (t >= 10 && t <= 19) || t == 21 || t == 23 || t == 25 || t == 27;
}

bool ValidAuxDataType(short type)
{
    return (type >= 1 && type <= 9) || (type >= 12 && type <= 15) || (type >= 17 && type <= 20) || type == 22;
}

unsigned KeyPartWidth(short indexType)
{
    switch (GetTypeFromIndexType(indexType)) {
    case 1:
    case 3:
    case 18:
        return 2;
    case 2:
    case 6:
    case 14:
    case 19:
        return 4;
    case 7:
        return 8;
    case 15:
        return 6;
    default:
        return 0; // texts and raw bytes take any width
    }
}

// --- Format steps -----------------------------------------------------------
// Upgrades walk from the last entry down so no entry is overwritten before it
// moves; downgrades walk up for the same reason.

void CvtDefIndex30to31(void* buf, unsigned count)
{
    uint8_t* p = static_cast<uint8_t*>(buf);
    for (unsigned i = count; i-- > 0;) {
        uint8_t e[36];
        memcpy(e, p + i * 34, 2);
        e[2] = e[3] = 0;
        memcpy(e + 4, p + i * 34 + 2, 32);
        memcpy(p + i * 36, e, 36);
    }
}

void CvtDefIndex31to30(void* buf, unsigned count)
{
    uint8_t* p = static_cast<uint8_t*>(buf);
    for (unsigned i = 0; i < count; i++) {
        uint8_t e[34];
        memcpy(e, p + i * 36, 2);
        memcpy(e + 2, p + i * 36 + 4, 32);
        memcpy(p + i * 34, e, 34);
    }
}

void CvtDefIndex33to34(void* buf, unsigned count)
{
    uint8_t* p = static_cast<uint8_t*>(buf);
    for (unsigned i = count; i-- > 0;) {
        memmove(p + i * 68, p + i * 36, 36);
        memset(p + i * 68 + 36, 0, 32); // key parts 9 to 16: meaningless, kept clean
    }
}

void CvtDefIndex34to33(void* buf, unsigned count)
{
    uint8_t* p = static_cast<uint8_t*>(buf);
    for (unsigned i = 0; i < count; i++) memmove(p + i * 36, p + i * 68, 36);
}

void CvtDefRecord31to32(void* buf, unsigned count)
{
    uint8_t* p = static_cast<uint8_t*>(buf);
    for (unsigned i = count; i-- > 0;) {
        uint8_t e[72];
        memcpy(e, p + i * 56, 40);
        for (int k = 0; k < 16; k++) {
            e[40 + 2 * k] = 0; // stored order: high byte first
            e[41 + 2 * k] = p[i * 56 + 40 + k];
        }
        memcpy(p + i * 72, e, 72);
    }
}

void CvtDefRecord32to31(void* buf, unsigned count)
{
    uint8_t* p = static_cast<uint8_t*>(buf);
    for (unsigned i = 0; i < count; i++) {
        uint8_t e[56];
        memcpy(e, p + i * 72, 40);
        for (int k = 0; k < 16; k++) e[40 + k] = p[i * 72 + 41 + 2 * k];
        memcpy(p + i * 56, e, 56);
    }
}

void CvtDefAuxField50to60(void* buf, unsigned count)
{
    uint8_t* p = static_cast<uint8_t*>(buf);
    for (unsigned i = count; i-- > 0;) {
        memmove(p + i * 48, p + i * 38, 38);
        memset(p + i * 48 + 38, 0, 10);
    }
}

void CvtDefAuxField60to50(void* buf, unsigned count)
{
    uint8_t* p = static_cast<uint8_t*>(buf);
    for (unsigned i = 0; i < count; i++) memmove(p + i * 38, p + i * 48, 38);
}

void CMEMDESCSOURCE::Read(uint32_t addr, void* buf, uint32_t len)
{
    if (addr > m_size || len > m_size - addr) GXCore::ThrowFail(GXERR_EOF);
    memcpy(buf, m_data + addr, len);
}

} // namespace VodexCore
