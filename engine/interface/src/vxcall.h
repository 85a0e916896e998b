// The one call bracket of the C API: every exported function of vodexintf
// runs its work through Call.
//
//   Call(base, op, file, work)   GetBase, InitProc(op, file), BaseRestore,
//                                work(vx), BaseFin on every path once the
//                                engine object was found; the object is
//                                held (CVODEX::CCALL) until BaseFin ran
//   Call(work)                   the same without a base: work()
//
// Nothing leaves it (GXCore::Boundary): a FAILINFO gives its code, a
// standard exception the code of its kind, anything else GXERR_UNKNOWN. A
// fault inside the library or a back-end arrives as a FAILINFO through the
// run-time translator. The result is 0, or work's own status.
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
#include "vodex/intf/vxops.h"

namespace VodexIntf {

using VodexCore::CVODEX;
using VodexCore::VODEXMANAGER;

// Does not record the operation code when op is NOOP: the work records it
// once it knows the file (the functions that take an index).
constexpr short NOOP = -1;

template <class F> short Call(short base, short op, short file, F&& work) noexcept
{
    CVODEX* vx = nullptr;
    std::optional<CVODEX::CCALL> call;
    const short r = GXCore::Boundary([&]() -> short {
        if constexpr (std::is_invocable_v<F&&, CVODEX&>) {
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
        } else {
            // No base: the work takes no engine object.
            static_assert(std::is_invocable_v<F&&>, "the work takes CVODEX& or nothing");
            if constexpr (std::is_void_v<std::invoke_result_t<F&&>>) {
                std::forward<F>(work)();
                return 0;
            } else {
                return static_cast<short>(std::forward<F>(work)());
            }
        }
    });
    if (vx) vx->BaseFin();
    return r;
}

template <class F> short Call(F&& work) noexcept
{
    return Call(0, VXOP_NONE, 0, std::forward<F>(work));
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
