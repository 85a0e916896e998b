// Damage reports of the local back-end (localdamage.h).
#include "localdamage.h"

#include <cstdarg>
#include <cstdio>

#include "gxcore/failinfo.h"
#include "vodex/core/vodexerr.h"

namespace VodexCore::VodexFile {

void LocalDamageV(short code, const char* base, const char* fmt, va_list args)
{
    char text[768];
    int n = 0;
    if (base && *base) n = snprintf(text, sizeof text, "%s: ", base);
    if (n < 0 || size_t(n) >= sizeof text) n = 0;
    vsnprintf(text + n, sizeof text - size_t(n), fmt, args);
    GXCore::ThrowFail(code, text);
}

void LocalDamage(short code, const char* base, const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    LocalDamageV(code, base, fmt, args);
}

bool LocalIsDamage(short code)
{
    using namespace VodexCore;
    return code == VXERR_BADBLOCKREAD || code == VXERR_BLOCKDESTROYED ||
           (code <= VXERR_INDEX && code > VXERR_BADINDEXNUM);
}

} // namespace VodexCore::VodexFile
