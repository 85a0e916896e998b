// Global-memory block owners: allocation, deep copy and release.
#include "gxcore/memblock.h"

#include <cstring>

#include <windows.h>

#include "gxcore/failinfo.h"

namespace GXCore {
namespace {

void* AllocBlock(UINT flags, SIZE_T size)
{
    HGLOBAL h = GlobalAlloc(flags, size);
    FailNull(h);
    return h;
}

// A new block of the platform size of h with its contents. Movable blocks
// are locked for the copy; fixed ones are their own address.
void* CopyBlock(void* h, bool movable)
{
    if (!h) return nullptr;
    SIZE_T size = GlobalSize(h);
    HGLOBAL copy = AllocBlock(movable ? GMEM_MOVEABLE : GPTR, size);
    if (size == 0) return copy;
    if (!movable) {
        memcpy(copy, h, size);
        return copy;
    }
    void* src = GlobalLock(h);
    void* dst = GlobalLock(copy);
    if (src && dst) memcpy(dst, src, size);
    if (dst) GlobalUnlock(copy);
    if (src) GlobalUnlock(h);
    if (!src || !dst) {
        GlobalFree(copy);
        FailNull(nullptr);
    }
    return copy;
}

} // namespace

// ---- CHANDLEBLOCK ----------------------------------------------------------

CHANDLEBLOCK::CHANDLEBLOCK(unsigned long size) : m_handle(AllocBlock(GMEM_MOVEABLE, size)) {}

CHANDLEBLOCK::CHANDLEBLOCK(unsigned long size, ZEROFILL) : m_handle(AllocBlock(GHND, size)) {}

CHANDLEBLOCK::CHANDLEBLOCK(const CHANDLEBLOCK& other) : m_handle(other.GetCopy()) {}

CHANDLEBLOCK& CHANDLEBLOCK::operator=(const CHANDLEBLOCK& other)
{
    if (this != &other) {
        // Copy first: a failed allocation leaves this owner as it was.
        void* copy = other.GetCopy();
        Dispose();
        m_handle = copy;
    }
    return *this;
}

void CHANDLEBLOCK::Dispose()
{
    if (m_handle) GlobalFree(m_handle);
    m_handle = nullptr;
}

void* CHANDLEBLOCK::Release()
{
    void* h = m_handle;
    m_handle = nullptr;
    return h;
}

void CHANDLEBLOCK::Reset(void* h)
{
    if (h == m_handle) return; // freeing it would leave us owning a dead handle
    Dispose();
    m_handle = h;
}

void* CHANDLEBLOCK::GetCopy() const
{
    return CopyBlock(m_handle, true);
}

// ---- CPOINTERBLOCK ---------------------------------------------------------

CPOINTERBLOCK::CPOINTERBLOCK(unsigned long size) : m_handle(AllocBlock(GPTR, size)) {}

CPOINTERBLOCK::CPOINTERBLOCK(const CPOINTERBLOCK& other) : m_handle(other.GetCopy()) {}

CPOINTERBLOCK& CPOINTERBLOCK::operator=(const CPOINTERBLOCK& other)
{
    if (this != &other) {
        void* copy = other.GetCopy();
        Dispose();
        m_handle = copy;
    }
    return *this;
}

void CPOINTERBLOCK::Dispose()
{
    if (m_handle) GlobalFree(m_handle);
    m_handle = nullptr;
}

void* CPOINTERBLOCK::Release()
{
    void* h = m_handle;
    m_handle = nullptr;
    return h;
}

void CPOINTERBLOCK::Reset(void* h)
{
    if (h == m_handle) return;
    Dispose();
    m_handle = h;
}

void* CPOINTERBLOCK::GetCopy() const
{
    return CopyBlock(m_handle, false);
}

// ---- CHANDLEDELETER --------------------------------------------------------

CHANDLEDELETER::CHANDLEDELETER(void* h) : m_handle(nullptr)
{
    FailNull(h);
    m_handle = h;
}

void CHANDLEDELETER::Reset()
{
    if (m_handle) GlobalFree(m_handle);
    m_handle = nullptr;
}

void CHANDLEDELETER::Reset(void* h)
{
    FailNull(h);
    if (h == m_handle) return;
    Reset();
    m_handle = h;
}

void* CHANDLEDELETER::Release()
{
    void* h = m_handle;
    m_handle = nullptr;
    return h;
}

} // namespace GXCore
