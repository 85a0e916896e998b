// What the system configuration window and the user messages share.
#pragma once

#include <windows.h>

#include "gxcore/boundary.h"
#include "gxtk/base/hdlarray.h"

namespace sysinfo {

// Through the base message table.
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

// The row of each slot of the base's connected users that holds the user
// (any user for 0), appended to the row array; the rows appended before a
// failure stay. Throws the engine's failure.
void AppendUserRows(HDLARRAY* rows, short base, short user);

} // namespace sysinfo

// The pages' procedures, bound by SysConfInit.
LRESULT CALLBACK SysConfWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK SysUsersWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp);
