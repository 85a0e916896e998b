// Key building and key comparison (see key.h for the invariants).
#include "vodex/core/key.h"

#include <cmath>
#include <cstring>

#include "vodex/core/byteorder.h"
#include "vodex/core/layout.h"

namespace VodexCore {

namespace {

constexpr unsigned KEY_CLEAR_LEN = 128;
constexpr double REAL_TOLERANCE = 0.00001;

template <typename T> inline int Cmp3(T a, T b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

inline int CmpBytes(const unsigned char* a, const unsigned char* b, unsigned n)
{
    int r = n ? std::memcmp(a, b, n) : 0;
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// Length and start of the text of a part.
inline unsigned TextLen(const unsigned char* p, unsigned len, bool sql)
{
    if (len == 0) return 0;
    if (sql) {
        const void* z = std::memchr(p, 0, len);
        return z ? static_cast<unsigned>(static_cast<const unsigned char*>(z) - p) : len;
    }
    unsigned n = p[0];
    return n < len ? n : len - 1; // a length byte never reaches past its part
}
inline const unsigned char* TextStart(const unsigned char* p, bool sql)
{
    return sql ? p : p + 1;
}

inline std::uint16_t U16(const unsigned char* p, bool sql)
{
    return sql ? LoadNE16(p) : LoadBE16(p);
}
inline std::uint32_t U32(const unsigned char* p, bool sql)
{
    return sql ? LoadNE32(p) : LoadBE32(p);
}
inline std::uint64_t U64(const unsigned char* p, bool sql)
{
    return sql ? LoadNE64(p) : LoadBE64(p);
}

int CompareAscending(short base, unsigned len, const unsigned char* a, const unsigned char* b,
                     const VXKEYCMP& how)
{
    const bool sql = how.accMode == VXACC_SQL;
    switch (base) {
    case VXKEY_PSTR: { // bytes over the shorter length, then the shorter first
        unsigned la = TextLen(a, len, sql), lb = TextLen(b, len, sql);
        int r = CmpBytes(TextStart(a, sql), TextStart(b, sql), la < lb ? la : lb);
        return r ? r : Cmp3(la, lb);
    }
    case VXKEY_PSTRLEN: { // the shorter first whatever its bytes
        unsigned la = TextLen(a, len, sql), lb = TextLen(b, len, sql);
        if (la != lb) return Cmp3(la, lb);
        return CmpBytes(TextStart(a, sql), TextStart(b, sql), la);
    }
    case VXKEY_PSTR2: { // bytes over the shorter length, then the longer first
        unsigned la = TextLen(a, len, sql), lb = TextLen(b, len, sql);
        int r = CmpBytes(TextStart(a, sql), TextStart(b, sql), la < lb ? la : lb);
        return r ? r : Cmp3(lb, la);
    }
    case VXKEY_SHORT:
        if (len < 2) return 0;
        return Cmp3(static_cast<std::int16_t>(U16(a, sql)), static_cast<std::int16_t>(U16(b, sql)));
    case VXKEY_USHORT:
    case VXKEY_DATE:
        if (len < 2) return 0;
        return Cmp3(U16(a, sql), U16(b, sql));
    case VXKEY_LONG:
        if (len < 4) return 0;
        return Cmp3(static_cast<std::int32_t>(U32(a, sql)), static_cast<std::int32_t>(U32(b, sql)));
    case VXKEY_ULONG:
    case VXKEY_ULONG2:
        if (len < 4) return 0;
        return Cmp3(U32(a, sql), U32(b, sql));
    case VXKEY_FLOAT: {
        if (len < 4) return 0;
        std::uint32_t ua = U32(a, sql), ub = U32(b, sql);
        float fa, fb;
        std::memcpy(&fa, &ua, 4);
        std::memcpy(&fb, &ub, 4);
        return Cmp3(fa, fb);
    }
    case VXKEY_DOUBLE: {
        if (len < 8) return 0;
        std::uint64_t ua = U64(a, sql), ub = U64(b, sql);
        double da, db;
        std::memcpy(&da, &ua, 8);
        std::memcpy(&db, &ub, 8);
        if (how.realTolerance && std::fabs(da - db) <= REAL_TOLERANCE) return 0;
        return Cmp3(da, db);
    }
    case VXKEY_TIME: { // the third number first, then the second, then the first
        if (len < 6) return 0;
        for (int i = 2; i >= 0; --i) {
            int r = Cmp3(static_cast<std::int16_t>(U16(a + 2 * i, sql)),
                         static_cast<std::int16_t>(U16(b + 2 * i, sql)));
            if (r) return r;
        }
        return 0;
    }
    default: // 20, 26 and unknown codes: the bytes, unsigned
        return CmpBytes(a, b, len);
    }
}

// Ascending form of a key part type, and whether it is descending.
inline short AscendingOf(short keyType, bool* desc)
{
    if (keyType >= 10 && keyType <= 19) {
        *desc = true;
        return static_cast<short>(keyType - VXKEY_DESC);
    }
    if (keyType >= 20 && keyType <= VXKEY_LAST) {
        *desc = (keyType & 1) != 0;
        return static_cast<short>(keyType & ~1);
    }
    *desc = false;
    return keyType;
}

} // namespace

bool VxRealToleranceOf(uint32_t descVersion)
{
    switch (descVersion) {
    case VDX_DESC_20003:
    case VDX_DESC_30000:
    case VDX_DESC_30001:
    case VDX_DESC_30002:
    case VDX_DESC_30003:
        return false;
    default:
        return true;
    }
}

int VxComparePart(short keyType, unsigned len, const unsigned char* a, const unsigned char* b,
                  const VXKEYCMP& how)
{
    bool desc;
    short base = AscendingOf(keyType, &desc);
    int r = CompareAscending(base, len, a, b, how);
    return desc ? -r : r;
}

int VxCompareKeys(const tagINDEXDESC& desc, const unsigned char* k1, const unsigned char* k2,
                  const VXKEYCMP& how)
{
    const int parts = desc.nPartNb + 1;
    unsigned pos = 0;
    for (int i = 0; i < parts && i < static_cast<int>(VDX_MAXKEYPARTS); ++i) {
        const tagINDEXPART& part = desc.parts[i];
        if (int r = VxComparePart(part.nType, part.nLen, k1 + pos, k2 + pos, how)) return r;
        pos += part.nLen;
    }
    return 0;
}

short VxBuildKey(const tagINDEXDESC& desc, const unsigned char* record, unsigned char* key, short accMode)
{
    const bool sql = accMode == VXACC_SQL;
    std::memset(key, 0, KEY_CLEAR_LEN);
    const int parts = desc.nPartNb + 1;
    unsigned pos = 0;
    for (int i = 0; i < parts && i < static_cast<int>(VDX_MAXKEYPARTS); ++i) {
        const tagINDEXPART& part = desc.parts[i];
        const unsigned len = part.nLen;
        unsigned char* k = key + pos;
        std::memcpy(k, record + part.nOffset, len);
        if (len > 0 && VxIsTextKeyType(part.nType)) {
            if (sql) {
                const void* z = std::memchr(k, 0, len);
                unsigned n = z ? static_cast<unsigned>(static_cast<const unsigned char*>(z) - k) : len;
                if (n < len)
                    std::memset(k + n, 0, len - n);
                else
                    k[len - 1] = 0; // cut to the part less its terminating zero
            } else {
                unsigned n = k[0];
                if (n < len) {
                    std::memset(k + 1 + n, 0, len - 1 - n);
                } else {
                    k[0] = static_cast<unsigned char>(len - 1);
                }
            }
        }
        pos += len;
    }
    return static_cast<short>(pos);
}

} // namespace VodexCore
