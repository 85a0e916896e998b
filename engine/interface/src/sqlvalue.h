// Shared by the parameter and field handles: their value operations are the
// same, and so is the policy (nothing when unbound, failures swallowed,
// copies into the caller's buffers bounded).
#pragma once

#include <cstring>
#include <memory>

#include "gxcore/boundary.h"
#include "vodex/intf/sql.h"

namespace VodexSQL::Detail {

// Runs work, swallowing every failure.
template <class F> void Swallow(F&& work) noexcept
{
    GXCore::Boundary(std::forward<F>(work));
}

// GetSize / GetType: 0 when unbound or failing.
template <class IMPL> short ShortOrZero(IMPL* impl, short (IMPL::*op)()) noexcept
{
    short v = 0;
    if (impl) Swallow([&] { v = (impl->*op)(); });
    return v;
}

// The implementation writes into a buffer of ours; the caller gets at most
// VXSQL_NAMELEN - 1 characters and the NUL.
template <class IMPL> void CopyName(IMPL* impl, char* name) noexcept
{
    if (!impl || !name) return;
    Swallow([&] {
        char work[VXSQL_NAMELEN + 1] = {};
        impl->GetName(work);
        work[VXSQL_NAMELEN - 1] = 0;
        std::memcpy(name, work, std::strlen(work) + 1);
    });
}

// A text value: the caller's buffer holds GetSize() + 1 bytes.
template <class IMPL> void CopyText(IMPL* impl, char* value) noexcept
{
    if (!impl || !value) return;
    Swallow([&] {
        short size = impl->GetSize();
        if (size < 0) size = 0;
        std::unique_ptr<char[]> work(new char[size_t(size) + 2]());
        impl->GetValue(work.get());
        work[size_t(size)] = 0;
        std::memcpy(value, work.get(), std::strlen(work.get()) + 1);
    });
}

} // namespace VodexSQL::Detail
