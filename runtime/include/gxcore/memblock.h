// Owners of Win32 global-memory blocks.
//
// Each owner holds exactly one handle (null when empty) and frees it with
// GlobalFree. Copies are deep: a copy owns a new block of the same platform
// size and contents. Handles are carried as void*, which is what HGLOBAL is,
// so this header does not need <windows.h>.
#pragma once

#include "gxcoreapi.h"

namespace GXCore {

// A movable block: lock it (GlobalLock) to reach the data.
class GXCORE_API CHANDLEBLOCK {
public:
    // Allocates a movable block of size bytes, contents undefined; throws -100.
    explicit CHANDLEBLOCK(unsigned long size);
    // Takes ownership of h unchanged (null allowed).
    explicit CHANDLEBLOCK(void* h = nullptr) : m_handle(h) {}
    CHANDLEBLOCK(const CHANDLEBLOCK& other);
    CHANDLEBLOCK& operator=(const CHANDLEBLOCK& other);
    ~CHANDLEBLOCK() { Dispose(); }

    void Dispose();
    void* Release();
    void Reset(void* h);
    void* Get() const { return m_handle; }
    operator void*() const { return m_handle; }
    // A new movable block with the same size and contents, owned by the
    // caller; null when empty. Throws -100.
    void* GetCopy() const;

protected:
    struct ZEROFILL {};
    CHANDLEBLOCK(unsigned long size, ZEROFILL);

    void* m_handle;
};

// A movable block that starts zero-filled.
class GXCORE_API CHANDLEBLOCKCLEAR : public CHANDLEBLOCK {
public:
    CHANDLEBLOCKCLEAR() = default;
    explicit CHANDLEBLOCKCLEAR(unsigned long size) : CHANDLEBLOCK(size, ZEROFILL()) {}
};

// A fixed block: the handle is the address of the data.
class GXCORE_API CPOINTERBLOCK {
public:
    // Allocates a fixed zero-filled block of size bytes; throws -100.
    explicit CPOINTERBLOCK(unsigned long size);
    explicit CPOINTERBLOCK(void* h = nullptr) : m_handle(h) {}
    CPOINTERBLOCK(const CPOINTERBLOCK& other);
    CPOINTERBLOCK& operator=(const CPOINTERBLOCK& other);
    ~CPOINTERBLOCK() { Dispose(); }

    void Dispose();
    void* Release();
    void Reset(void* h);
    void* Get() const { return m_handle; }
    operator void*() const { return m_handle; }
    void* GetCopy() const;

protected:
    void* m_handle;
};

// Fixed blocks are always zero-filled: the same as CPOINTERBLOCK.
class GXCORE_API CPOINTERBLOCKCLEAR : public CPOINTERBLOCK {
public:
    CPOINTERBLOCKCLEAR() = default;
    explicit CPOINTERBLOCKCLEAR(unsigned long size) : CPOINTERBLOCK(size) {}
};

// Frees a global-memory handle allocated elsewhere at the end of a scope.
class GXCORE_API CHANDLEDELETER {
public:
    CHANDLEDELETER() : m_handle(nullptr) {}
    // A null handle throws -100 (the allocation it came from failed).
    explicit CHANDLEDELETER(void* h);
    ~CHANDLEDELETER() { Reset(); }
    // One owner per handle: a copy would free it twice.
    CHANDLEDELETER(const CHANDLEDELETER&) = delete;
    CHANDLEDELETER& operator=(const CHANDLEDELETER&) = delete;

    void Reset();
    // A null handle throws -100 and leaves the deleter unchanged.
    void Reset(void* h);
    void* Release();
    void* Get() const { return m_handle; }
    operator void*() const { return m_handle; }

private:
    void* m_handle;
};

} // namespace GXCore
