// Field reads and writes on record images of the generated classes' layout
// (unaligned, at the classes' offsets), shared by the data hooks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "gxcore/failinfo.h"
#include "vodex/intf/vodexintf.h"

namespace hookrec {

template <class T> T Get(const void* image, size_t at) noexcept
{
    T v;
    std::memcpy(&v, static_cast<const char*>(image) + at, sizeof v);
    return v;
}
template <class T> void Put(void* image, size_t at, T v) noexcept
{
    std::memcpy(static_cast<char*>(image) + at, &v, sizeof v);
}
inline const char* Text(const void* image, size_t at) noexcept
{
    return static_cast<const char*>(image) + at;
}
// Copies at most size - 1 characters and ends the copy.
inline void CopyText(char* to, size_t size, const char* from) noexcept
{
    const size_t n = strnlen(from, size - 1);
    std::memcpy(to, from, n);
    to[n] = 0;
}
inline void PutText(void* image, size_t at, size_t width, const char* text) noexcept
{
    char* p = static_cast<char*>(image) + at;
    std::memset(p, 0, width);
    CopyText(p, width, text);
}

// VX_Acces whose 0 and 1 (found, not found) are answers; other codes raise.
inline short Access(short base, short mode, short number, void* image)
{
    const short status = VX_Acces(base, mode, number, image);
    FailCbErr(status);
    return status;
}

// The engine's access contexts, saved for a nested walk and put back on
// every way out.
class SAVEDCONTEXT {
public:
    SAVEDCONTEXT() : m_block(VX_Save()) { FailNull(m_block); }
    ~SAVEDCONTEXT() { VX_Restore(m_block); }
    SAVEDCONTEXT(const SAVEDCONTEXT&) = delete;
    SAVEDCONTEXT& operator=(const SAVEDCONTEXT&) = delete;

private:
    HGLOBAL m_block;
};

} // namespace hookrec
