// The boundary of every exported function, module start and command handler:
// failures inside are thrown as FAILINFO; here they become a 16-bit code.
//
//   extern "C" short VX_Something(short base)
//   {
//       return GXCore::Boundary([&] { ...work that may throw... });
//   }
//
// A window or dialog procedure, hook or enumeration callback answers a value
// that is not a code; it names the answer given when the work fails:
//
//   LRESULT CALLBACK SomeProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
//   {
//       return GXCore::Boundary(LRESULT(0), [&] { return Dispatch(w, msg, wp, lp); });
//   }
//
// A FAILINFO is kept as it is, a standard exception becomes the failure of
// its type, anything else GXERR_UNKNOWN: nothing leaves a boundary. When the work returns a value
// (an engine status such as 1, "nothing found"), that value is the result
// on success.
#pragma once

#include <exception>
#include <type_traits>
#include <utility>

#include "failinfo.h"
#include "gxcore/errcodes.h"

namespace GXCore {

// Runs work and leaves the caught failure in fail (untouched on success).
template <class F> short Boundary(FAILINFO& fail, F&& work) noexcept
{
    try {
        if constexpr (std::is_void_v<std::invoke_result_t<F&&>>) {
            std::forward<F>(work)();
            return 0;
        } else {
            return static_cast<short>(std::forward<F>(work)());
        }
    } catch (const FAILINFO& f) {
        fail = f;
    } catch (const std::exception& e) {
        fail = FAILINFO(e);
    } catch (...) {
        fail = FAILINFO(GXERR_UNKNOWN, GXERR_UNKNOWN);
    }
    return fail.GetErreur();
}

template <class F> short Boundary(F&& work) noexcept
{
    FAILINFO fail;
    return Boundary(fail, std::forward<F>(work));
}

// Runs work and returns its result, or failed when it fails: for the
// procedures and callbacks the system calls, whose frame takes no failure
// and whose answer is not a code.
template <class R, class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<R>, FAILINFO>>>
R Boundary(R failed, F&& work) noexcept
{
    R result = failed;
    FAILINFO fail;
    if (Boundary(fail, [&] { result = static_cast<R>(std::forward<F>(work)()); }) != 0) return failed;
    return result;
}

} // namespace GXCore
