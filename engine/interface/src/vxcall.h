// The boundary and the call bracket of the C API.
//
//   Guard(work)                     no base: the failure's code, or work's result
//   Bracket(base, op, file, work)   GetBase, InitProc(op, file), BaseRestore,
//                                   work(vx), BaseFin on every path once the
//                                   engine object was found; the object is
//                                   held (CVODEX::CCALL) until BaseFin ran
//
// Nothing leaves either: a FAILINFO gives its code, a standard exception the
// code of its kind, anything else GXERR_UNKNOWN. A fault inside the library
// or a back-end arrives as a FAILINFO through the run-time translator.
#pragma once

#include <cstring>
#include <optional>
#include <type_traits>
#include <utility>

#include <windows.h>

#include "gxcore/boundary.h"
#include "gxcore/errcodes.h"
#include "gxcore/failinfo.h"
#include "gxcore/memblock.h"
#include "vodex/core/tempnum.h"
#include "vodex/core/vodexerr.h"
#include "vodex/intf/vxmanager.h"

namespace VodexIntf {

using VodexCore::CVODEX;
using VodexCore::VODEXMANAGER;

// Runs work under the boundary (steps 2, 4 and 5 of the bracket, no base).
template <class F> short Guard(GXCore::FAILINFO& fail, F&& work) noexcept
{
    return GXCore::Boundary(fail, std::forward<F>(work));
}

template <class F> short Guard(F&& work) noexcept
{
    GXCore::FAILINFO fail;
    return Guard(fail, std::forward<F>(work));
}

// Does not record the operation code when op is NOOP: the work records it
// once it knows the file (the functions that take an index).
constexpr short NOOP = -1;

template <class F> short Bracket(short base, short op, short file, F&& work) noexcept
{
    CVODEX* vx = nullptr;
    std::optional<CVODEX::CCALL> call;
    short r = Guard([&]() -> short {
        vx = VODEXMANAGER::Get().GetBase(base);
        call.emplace(*vx);
        if (op != NOOP) vx->InitProc(op, file);
        vx->BaseRestore();
        if constexpr (std::is_void_v<std::invoke_result_t<F&&, CVODEX&>>) {
            std::forward<F>(work)(*vx);
            return 0;
        } else {
            return static_cast<short>(std::forward<F>(work)(*vx));
        }
    });
    if (vx) vx->BaseFin();
    return r;
}

// A required pointer argument: -2430 when it is missing.
inline void Need(const void* p)
{
    if (!p) Fail(VodexCore::VXERR_BADFUNCTION, VodexCore::VXERR_BADFUNCTION);
}

inline bool IsTmp(short number)
{
    return VodexCore::IsTmpNumber(number);
}

// A locked movable block of a given size, freed on every path (-100 when it
// cannot be had).
class CCOPY {
public:
    explicit CCOPY(unsigned long size, const void* from = nullptr, unsigned long fromLen = 0)
        : m_block(size ? size : 1), m_size(size)
    {
        m_p = GlobalLock(m_block.Get());
        if (!m_p) Fail(VodexCore::GXERR_NOMEMORY, VodexCore::GXERR_NOMEMORY);
        if (from) std::memcpy(m_p, from, fromLen < size ? fromLen : size);
    }
    ~CCOPY()
    {
        if (m_p) GlobalUnlock(m_block.Get());
    }
    CCOPY(const CCOPY&) = delete;
    CCOPY& operator=(const CCOPY&) = delete;
    void* Get() const { return m_p; }
    unsigned char* Bytes() const { return static_cast<unsigned char*>(m_p); }
    unsigned long Size() const { return m_size; }

private:
    GXCore::CHANDLEBLOCKCLEAR m_block;
    unsigned long m_size;
    void* m_p = nullptr;
};

} // namespace VodexIntf
