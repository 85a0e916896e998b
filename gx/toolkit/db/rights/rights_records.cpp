// Reads of the user and rights files by name, shared by the login and the
// access-rights window. The rights of one user are contiguous in the rights
// index ({PR_Nom, EP_Menu}): a walk starts at {name, -32768} and stops at
// the first record of another name or at the end of the file.
#include <cstring>

#include "db/rights/rights_internal.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/ids.h"
#include "vodex/intf/vodexintf.h"

namespace protrec {

bool SameText(const char* a, const char* b, size_t n) noexcept
{
    return strncmp(a, b, n) == 0;
}

bool ReadUser(int16_t base, int16_t userIndex, const char* name, PROTUSERRECORD* user)
{
    PROTUSERRECORD key{};
    strncpy(key.name, name, sizeof key.name - 1);
    short status = VX_Acces(base, VXACC_EQGREATER, userIndex, &key);
    FailCbErr(status);
    if (status == 0 && user) *user = key;
    Wipe(&key, sizeof key);
    return status == 0;
}

namespace {

bool OfName(int16_t base, int16_t rightsFile, const char* name, const PROTRIGHTRECORD& rec)
{
    return !VX_GetFI(base, rightsFile) && SameText(rec.name, name, sizeof rec.name);
}

} // namespace

bool FirstRight(int16_t base, int16_t rightsFile, int16_t rightsIndex, const char* name, PROTRIGHTRECORD* rec)
{
    PROTRIGHTRECORD key{};
    strncpy(key.name, name, sizeof key.name - 1);
    key.menu = INT16_MIN;
    FailCbErr(VX_Acces(base, VXACC_EQGREATER, rightsIndex, &key));
    *rec = key;
    return OfName(base, rightsFile, name, *rec);
}

bool NextRight(int16_t base, int16_t rightsFile, int16_t rightsIndex, const char* name, PROTRIGHTRECORD* rec)
{
    FailCbErr(VX_Acces(base, VXACC_NEXT, rightsIndex, rec));
    return OfName(base, rightsFile, name, *rec);
}

void Wipe(void* p, size_t n) noexcept
{
    SecureZeroMemory(p, n);
}

void ShowFailure(const GXCore::FAILINFO& fail) noexcept
{
    MsgShow(nullptr, fail.GetMsg(), IDMT_PROT);
}

} // namespace protrec
