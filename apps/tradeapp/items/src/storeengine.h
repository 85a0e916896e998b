// What the item store's operations share: the open commercial base, the
// engine's saved access context and the item file's lock, each released on
// every way out.
#pragma once

#include <windows.h>

#include "vodex/intf/vodexintf.h"

namespace ItemStore {

constexpr short FILE_ARTICLE = 11;
constexpr short INDEX_IAR_REF = 21;
// Exclusive lock mode, and the engine's answer when it gives no context.
constexpr short LOCK_EXCLUSIVE = 1;
constexpr short NO_CONTEXT = -100;

short Base();

// The engine's codes 0 and 1 are successes; the others are its failures.
inline bool Failed(short code)
{
    return code != 0 && code != 1;
}

class SAVEDACCESS {
public:
    SAVEDACCESS() : m_block(VX_Save()) {}
    ~SAVEDACCESS()
    {
        if (m_block) VX_Restore(m_block);
    }
    SAVEDACCESS(const SAVEDACCESS&) = delete;
    SAVEDACCESS& operator=(const SAVEDACCESS&) = delete;
    bool Held() const { return m_block != nullptr; }

private:
    HGLOBAL m_block;
};

class ITEMFILELOCK {
public:
    ITEMFILELOCK() : m_code(VX_LockFile(Base(), FILE_ARTICLE, LOCK_EXCLUSIVE)) {}
    ~ITEMFILELOCK()
    {
        // Nothing to do about a failed unlock on the way out.
        if (!Failed(m_code)) VX_UnLockFile(Base(), FILE_ARTICLE, LOCK_EXCLUSIVE);
    }
    ITEMFILELOCK(const ITEMFILELOCK&) = delete;
    ITEMFILELOCK& operator=(const ITEMFILELOCK&) = delete;
    short Code() const { return Failed(m_code) ? m_code : 0; }

private:
    short m_code;
};

// Today's packed date (the last representable day from 2028 on).
unsigned short Today();

} // namespace ItemStore
