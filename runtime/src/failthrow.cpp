// The exported throw helpers: each returns when its condition does not hold.
#include <windows.h>

#include "gxcore/errcodes.h"
#include "gxcore/failinfo.h"

using GXCore::FAILINFO;

void GXCore::ThrowFail(short code)
{
    throw FAILINFO(code, code);
}

void GXCore::ThrowFail(short code, const char* text)
{
    throw FAILINFO(code, code, GXCore::FAILCLASS_ERROR, 0, text);
}

extern "C" {

void Fail(short code, short msg)
{
    if (code != 0) throw FAILINFO(code, msg);
}

void FailNull(const void* p)
{
    if (!p) Fail(GXCore::GXERR_NOMEMORY, GXCore::GXERR_NOMEMORY);
}

void FailNullPtr(const void* p)
{
    FailNull(p);
}

void FailOSErr(short status)
{
    Fail(status, status);
}

// Status 1 (nothing found, end reached) is a normal engine outcome.
void FailCbErr(short status)
{
    if (status != 1) Fail(status, status);
}

void FailTRUE(int condition)
{
    if (condition) Fail(GXCore::GXERR_CONDITION, 0);
}

void FailFALSE(int condition)
{
    if (!condition) Fail(GXCore::GXERR_CONDITION, 0);
}

void FailLastError(int result)
{
    if (result) return;
    short code = GXCore::CvtPlatformCode(GetLastError());
    FailOSErr(code != 0 ? code : GXCore::GXERR_UNKNOWN); // low word 0xF448 would read as success
}

// Failure is the severity bit, as for every HRESULT: S_FALSE and other
// success codes pass, 0x8004xxxx with a zero low word fails.
void FailOLEErr(long hr)
{
    if (FAILED(hr)) throw FAILINFO(static_cast<unsigned int>(hr));
}

void FailCoherFieldErr(short code, short field, const char* text)
{
    if (code != 0)
        throw FAILINFO(code, code, GXCore::FAILCLASS_FIELD, static_cast<unsigned short>(field), text);
}

void FailCoherErr(short code, const char* text)
{
    if (code != 0) throw FAILINFO(code, code, GXCore::FAILCLASS_COHER, 0, text);
}

} // extern "C"
