// What the rights table, the login and the access-rights window share.
#pragma once

#include <cstdint>

#include <windows.h>

#include "gxcore/boundary.h"
#include "gxtk/db/rights/login.h"
#include "gxtk/db/rights/rights.h"

constexpr const char* kProtecType = "PROTEC";

// The login's own entries go to the end of the table as they are, right 0
// included (ProtApplyAllRights takes those out again).
short ProtTableAppend(const PROTRIGHTENTRY& entry) noexcept;

// Window IDD_PROTRIGHTS, bound by ProtInit.
LRESULT CALLBACK ProtWndProc(HWND window, UINT msg, WPARAM wp, LPARAM lp);

// Records and keys of the user and rights files.
namespace protrec {

// Byte comparison of two texts of at most n bytes, each ending at its NUL.
bool SameText(const char* a, const char* b, size_t n) noexcept;
// The user of exactly that name into *user (VX_Acces mode 12 on the user
// index): true when found, false when no user has it; an engine failure
// is thrown.
bool ReadUser(int16_t base, int16_t userIndex, const char* name, PROTUSERRECORD* user);
// The first rights record of the name (mode 12 with the key {name, -32768}):
// true when one was read, false when the name has none.
bool FirstRight(int16_t base, int16_t rightsFile, int16_t rightsIndex, const char* name,
                PROTRIGHTRECORD* rec);
// The next rights record of the same name (mode 8).
bool NextRight(int16_t base, int16_t rightsFile, int16_t rightsIndex, const char* name, PROTRIGHTRECORD* rec);
// Passwords pass through memory that is wiped once read.
void Wipe(void* p, size_t n) noexcept;

// The failure's message through table IDMT_PROT (nothing for 0 or 1).
void ShowFailure(const GXCore::FAILINFO& fail) noexcept;
// Work that may fail, its failure shown: true when it ran through.
template <class F> bool Shown(F&& work) noexcept
{
    GXCore::FAILINFO fail;
    bool done = false;
    GXCore::Boundary(fail, [&] {
        work();
        done = true;
    });
    if (!done) ShowFailure(fail);
    return done;
}

} // namespace protrec
