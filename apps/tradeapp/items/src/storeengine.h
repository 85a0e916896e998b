// What the item store's operations share: the open commercial base, the
// engine's saved access context and the item file's lock, each released on
// every way out.
#pragma once

#include <windows.h>

#include "vodex/intf/vodexintf.h"
#include "vxmodel/recsupport.h"

namespace ItemStore {

constexpr short FILE_ARTICLE = 11;
constexpr short INDEX_IAR_REF = 21;
// Exclusive lock mode, and the engine's answer when it gives no context.
constexpr short LOCK_EXCLUSIVE = 1;
constexpr short NO_CONTEXT = -100;
// A buffer for any row of the item's sub-files and of the document lines.
constexpr size_t LARGEST_ROW = 1024;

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

// The exclusive lock of a file for a scope; Code() is 0 or the refusal.
class FILELOCK {
public:
    explicit FILELOCK(short file = FILE_ARTICLE)
        : m_file(file), m_code(VX_LockFile(Base(), file, LOCK_EXCLUSIVE))
    {
    }
    ~FILELOCK()
    {
        // Nothing to do about a failed unlock on the way out.
        if (!Failed(m_code)) VX_UnLockFile(Base(), m_file, LOCK_EXCLUSIVE);
    }
    FILELOCK(const FILELOCK&) = delete;
    FILELOCK& operator=(const FILELOCK&) = delete;
    short Code() const { return Failed(m_code) ? m_code : 0; }

private:
    short m_file;
    short m_code;
};

// A value of a record image at a field's offset.
template <class T> T Get(const void* image, size_t at)
{
    return VxRec::Load<T>(static_cast<const unsigned char*>(image) + at);
}
template <class T> void Put(void* image, size_t at, const T& value)
{
    VxRec::Store(static_cast<unsigned char*>(image) + at, value);
}

// Raises an engine failure (codes 0 and 1 pass).
void Check(short code);

// Reads `file` through `index` from the key in `row` on (first key equal or
// greater, then next), calling `each` while the end is not reached and
// `same` holds for the record read into `row`. Raises engine failures.
template <class SAME, class EACH> void WalkIndex(short index, short file, void* row, SAME same, EACH each)
{
    constexpr short MODE_NEXT = 8, MODE_EQUAL_OR_GREATER = 12;
    const short base = Base();
    Check(VX_Acces(base, MODE_EQUAL_OR_GREATER, index, row));
    while (VX_GetFI(base, file) == 0 && same()) {
        each();
        Check(VX_Acces(base, MODE_NEXT, index, row));
    }
}

// Today's packed date (the last representable day from 2028 on).
unsigned short Today();

} // namespace ItemStore
