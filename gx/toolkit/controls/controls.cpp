// Window classes of the toolkit's own controls, registered at toolkit start.
#include "gxtk/controls/controls.h"

#include "gxcore/errcodes.h"
#include "gxtk/controls/btnbmp.h"
#include "gxtk/controls/link.h"
#include "gxtk/controls/pop.h"
#include "gxtk/controls/toolbar.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/winstate.h"

using namespace GXCore::ErrCodes;

short GxControlsRegister() noexcept
{
    short code = PopRegisterClasses();
    if (!code) code = BtnBmpRegisterClass();
    if (!code) code = LinkRegisterClasses();
    if (!code) code = ToolbarRegisterClass();
    return code;
}

void GxControlsUnregister() noexcept
{
    PopUnregisterClasses();
    BtnBmpUnregisterClass();
    LinkUnregisterClasses();
    ToolbarUnregisterClass();
}

short GxRegisterClass(const WNDCLASSA& wc) noexcept
{
    return RegisterClassA(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS ? 0 : GXERR_NOMEMORY;
}

void GxUnregisterKindClass(int16_t kind) noexcept
{
    char name[64];
    if (WinKindClassName(kind, name, sizeof name)) UnregisterClassA(name, GxGetInstance());
}
