#include "gxtk/base/hdlword.h"

#include <cstring>

short HdlGetShort(HGLOBAL block, short n) noexcept
{
    const auto* words = static_cast<const unsigned char*>(GlobalLock(block));
    short value = 0;
    std::memcpy(&value, words + 2 * static_cast<long>(n), sizeof value);
    GlobalUnlock(block);
    return value;
}
