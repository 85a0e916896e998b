// A movable block locked for the life of the object: the state block of a
// window (the handle its class keeps in window long 0) or any block given by
// its handle. The address is valid only while the lock lives: blocks move
// between locks. A null or unlockable block gives a lock that tests false.
#pragma once

#include <windows.h>

template <typename T> class WinLock {
public:
    explicit WinLock(HGLOBAL block) noexcept
        : h_(block), p_(block ? static_cast<T*>(GlobalLock(block)) : nullptr)
    {
    }
    // The block in window long 0: what it holds is the window class's own
    // (toolkit windows check their class first: WinGetStateBlock).
    explicit WinLock(HWND window) noexcept : WinLock(reinterpret_cast<HGLOBAL>(GetWindowLongPtrA(window, 0)))
    {
    }
    ~WinLock()
    {
        if (p_) GlobalUnlock(h_);
    }
    WinLock(const WinLock&) = delete;
    WinLock& operator=(const WinLock&) = delete;

    explicit operator bool() const noexcept { return p_ != nullptr; }
    T* operator->() const noexcept { return p_; }
    T* get() const noexcept { return p_; }

private:
    HGLOBAL h_;
    T* p_;
};
