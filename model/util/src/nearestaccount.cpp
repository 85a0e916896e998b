#include "bizutil/nearestaccount.h"

#include <cstring>

#include "cpta/f_compteg_indexes.h"
#include "gxcore/failinfo.h"
#include "vodex/intf/vodexintf.h"

namespace {

using G = CPTA::CFCOMPTEG;

size_t SharedLead(const char* a, const char* b)
{
    size_t n = 0;
    while (a[n] && b[n] && a[n] == b[n]) ++n;
    return n;
}

// The detail account found from (type 0, key) in that mode into work, and
// the leading part it shares with the number; 0 when none was read.
size_t Search(short base, short mode, const char* key, const char* number, char* work)
{
    std::memset(work, 0, G::IMAGE_SIZE);
    std::strncpy(work + G::Off::CG_Num, key, G::Len::CG_Num - 1);
    const short status = VX_Acces(base, mode, CPTA::CICG_TYPE::INDEX_NUMBER, work);
    FailCbErr(status);
    if (VX_GetFI(base, G::FILE_NUMBER)) return 0;
    short type;
    std::memcpy(&type, work + G::Off::CG_Type, sizeof type);
    return type == 0 ? SharedLead(work + G::Off::CG_Num, number) : 0;
}

} // namespace

short FindNearestCompteG(short base, const char* number, void* image)
{
    std::memset(image, 0, G::IMAGE_SIZE);
    try {
        char work[G::IMAGE_SIZE];
        const size_t below = Search(base, VXACC_EQLESSER, number, number, work);
        if (below > 0) std::memcpy(image, work, G::IMAGE_SIZE);
        // Past every account that starts with the whole number.
        char key[G::Len::CG_Num + 1] = {};
        std::strncpy(key, number, G::Len::CG_Num - 1);
        if (std::strlen(key) < G::Len::CG_Num - 1) std::strcat(key, " ");
        const size_t above = Search(base, VXACC_EQGREATER, key, number, work);
        if (above > below) std::memcpy(image, work, G::IMAGE_SIZE);
        return below > 0 || above > 0 ? 0 : 1;
    } catch (...) {
        return 1;
    }
}
