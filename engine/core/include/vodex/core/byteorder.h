// Byte-order helpers for stored (big-endian) numbers.
//
// Key comparison and layout conversion run these for every field of every
// record read, so they are inline and allocation-free; the run-time library's
// exported Cvt functions do the same work one call at a time.
#pragma once

#include <cstdint>
#include <cstring>

namespace VodexCore {

inline std::uint16_t LoadBE16(const void* p)
{
    std::uint16_t v;
    std::memcpy(&v, p, 2);
    return __builtin_bswap16(v);
}
inline std::uint32_t LoadBE32(const void* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return __builtin_bswap32(v);
}
inline std::uint64_t LoadBE64(const void* p)
{
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return __builtin_bswap64(v);
}
inline void StoreBE16(void* p, std::uint16_t v)
{
    v = __builtin_bswap16(v);
    std::memcpy(p, &v, 2);
}
inline void StoreBE32(void* p, std::uint32_t v)
{
    v = __builtin_bswap32(v);
    std::memcpy(p, &v, 4);
}
inline void StoreBE64(void* p, std::uint64_t v)
{
    v = __builtin_bswap64(v);
    std::memcpy(p, &v, 8);
}

// Machine-order loads of possibly unaligned values.
inline std::uint16_t LoadNE16(const void* p)
{
    std::uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
inline std::uint32_t LoadNE32(const void* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline std::uint64_t LoadNE64(const void* p)
{
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

// In-place swaps: the same operation serves both directions.
inline void Swap16(void* p)
{
    StoreBE16(p, LoadNE16(p));
}
inline void Swap32(void* p)
{
    StoreBE32(p, LoadNE32(p));
}
inline void Swap64(void* p)
{
    StoreBE64(p, LoadNE64(p));
}

} // namespace VodexCore
