// Canonical form of a telephone number: "+country (area) number".
//
// The country and area codes come from the telephony location. TAPI32 is
// loaded on first use and kept; its wide call is asked first because some
// systems answer only that form.
#include <cstdio>
#include <cstring>

#include "gxcore/failinfo.h"
#include "gxtk/text/textcheck.h"

namespace {

using LocationW = LONG(WINAPI*)(LPWSTR country, LPWSTR city);
using LocationA = LONG(WINAPI*)(LPSTR country, LPSTR city);

struct Tapi {
    bool tried = false;
    LocationW wide = nullptr;
    LocationA ansi = nullptr;
};

Tapi& TapiGet()
{
    static Tapi tapi;
    if (!tapi.tried) {
        tapi.tried = true;
        if (HMODULE m = LoadLibraryA("tapi32.dll")) {
            tapi.wide = reinterpret_cast<LocationW>(
                reinterpret_cast<void*>(GetProcAddress(m, "tapiGetLocationInfoW")));
            tapi.ansi = reinterpret_cast<LocationA>(
                reinterpret_cast<void*>(GetProcAddress(m, "tapiGetLocationInfoA")));
        }
    }
    return tapi;
}

// The codes of the current location (8 characters each at most).
LONG LocationInfo(char* country, char* area)
{
    country[0] = area[0] = '\0';
    Tapi& t = TapiGet();
    if (t.wide) {
        WCHAR wc[8] = {}, wa[8] = {};
        LONG rc = t.wide(wc, wa);
        if (rc == 0) {
            WideCharToMultiByte(CP_ACP, 0, wc, -1, country, 8, nullptr, nullptr);
            WideCharToMultiByte(CP_ACP, 0, wa, -1, area, 8, nullptr, nullptr);
            country[7] = area[7] = '\0';
            return 0;
        }
        if (!t.ansi) return rc;
    }
    if (t.ansi) {
        LONG rc = t.ansi(country, area);
        country[7] = area[7] = '\0';
        return rc;
    }
    return static_cast<LONG>(ERROR_PROC_NOT_FOUND);
}

} // namespace

short PhoneToCanonical(const char* text, char* out) noexcept
{
    out[0] = '\0';
    if (!text) return 0;
    if (text[0] == '+') {
        snprintf(out, 256, "%s", text);
        return 0;
    }
    char country[8], area[8];
    if (LONG rc = LocationInfo(country, area)) return GXCore::CvtPlatformCode(static_cast<unsigned int>(rc));
    char kept[256];
    size_t n = 0;
    for (const char* p = text; *p && n < sizeof kept - 1; ++p)
        if ((*p >= '0' && *p <= '9') || *p == '(' || *p == ')') kept[n++] = *p;
    kept[n] = '\0';
    if (n > 0) snprintf(out, 256, "+%s (%s) %s", country, area, kept);
    return 0;
}
