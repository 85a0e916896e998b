// The boundary of every procedure and callback the system calls: window,
// dialog, subclass and hook procedures, enumeration, timer, thread and other
// system callbacks.
//
//   LRESULT CALLBACK ListWndProc(HWND list, UINT msg, WPARAM wp, LPARAM lp)
//   {
//       return GxProcGuard("ListWndProc", LRESULT(0), [&] { return Dispatch(list, msg, wp, lp); });
//   }
//
// No failure crosses the system's frame (gxcore/boundary.h): one caught is
// written to the diagnostic log (gxcore/logger.h) with the procedure's name,
// its code and its text, and the procedure answers failed. A callback that
// answers nothing takes the form without an answer.
#pragma once

#include <utility>

#include "gxcore/boundary.h"

// One line to the diagnostic log: "<proc>: failure <code>: <text>". The text
// is the failure's own, else the message of its number (none for a code
// without one). Never fails.
void GxProcReport(const char* proc, const GXCore::FAILINFO& fail) noexcept;

// The work's answer, or failed when the work fails.
template <class R, class F> R GxProcGuard(const char* proc, R failed, F&& work) noexcept
{
    R result = failed;
    bool done = false; // a failure of code 0 is a failure too
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        result = static_cast<R>(std::forward<F>(work)());
        done = true;
    });
    if (done) return result;
    GxProcReport(proc, fail);
    return failed;
}

template <class F> void GxProcGuard(const char* proc, F&& work) noexcept
{
    bool done = false;
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        std::forward<F>(work)();
        done = true;
    });
    if (!done) GxProcReport(proc, fail);
}
