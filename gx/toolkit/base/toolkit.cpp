// Toolkit start and stop: system checks, common controls, window classes.
#include "gxtk/toolkit.h"

#include <commctrl.h>

#include "base/toolkitstate.h"
#include "gxcore/errcodes.h"
#include "gxtk/bars/outlook.h"
#include "gxtk/bars/palette.h"
#include "gxtk/base/message.h"
#include "gxtk/base/restext.h"
#include "gxtk/controls/controls.h"
#include "gxtk/controls/editfmt.h"
#include "gxtk/controls/tabctrl.h"
#include "gxtk/draw/draw.h"
#include "gxtk/files/help.h"
#include "gxtk/files/mail.h"
#include "gxtk/ids.h"
#include "gxtk/list/list.h"
#include "gxtk/text/numformat.h"
#include "gxtk/text/sysinfo.h"
#include "gxtk/window/winstate.h"

using namespace GXCore::ErrCodes;

ToolkitState Toolkit;

void GxSetInstance(HINSTANCE instance) noexcept
{
    Toolkit.instance = instance;
}
HINSTANCE GxGetInstance() noexcept
{
    return Toolkit.instance;
}
void GxSetMainWindow(HWND window) noexcept
{
    Toolkit.mainWindow = window;
}
HWND ModGetMainWindow() noexcept
{
    return Toolkit.mainWindow;
}
HWND ModGetDeskWindow() noexcept
{
    return Toolkit.desk;
}
HWND ModGetDockBar(int index) noexcept
{
    return index >= 0 && index < 4 ? Toolkit.bars[index] : nullptr;
}
HWND ModGetStatusBar() noexcept
{
    return Toolkit.status;
}
HACCEL GxGetToolkitAccelerators() noexcept
{
    return Toolkit.toolkitAccel;
}

short GxToolkitInit(HINSTANCE instance) noexcept
{
    short code = 0;
    Toolkit.instance = instance;
    Toolkit.toolkitAccel = ResLoadAccelerators(nullptr, IDA_SCREENS);
    if (!Toolkit.toolkitAccel) code = GXERR_NOMEMORY;
    if (!code) {
        SetErrorMode(SEM_NOOPENFILEERRORBOX | SEM_FAILCRITICALERRORS);
        SysInfoInit();
        code = SysCheckVersions(SysInfo.commonControlsVersion, SysInfo.shellVersion,
                                SysInfo.shellUtilitiesVersion);
    }
    if (!code) {
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_COOL_CLASSES | ICC_DATE_CLASSES | ICC_TAB_CLASSES};
        InitCommonControlsEx(&icc);
        // Pops, bitmap buttons, labels, lists, palettes and tool bars
        // register themselves once built.
        code = WinRegistryInit();
    }
    if (!code) code = EditInit();
    if (!code) code = DrawInit();
    if (!code) code = TabRegisterClass();
    if (!code) code = GxControlsRegister();
    if (!code) code = ListRegisterClasses();
    if (!code) code = OutbInit();
    if (!code) code = PaletteClassesRegister();
    // Without a mail client the program runs, mail unavailable.
    if (!code) MailLoad();
    if (code) GxToolkitDone();
    return code;
}

void GxToolkitDone() noexcept
{
    HelpDone();
    MailUnload();
    PaletteListFree();
    GxControlsUnregister();
    OutbDone();
    WinRegistryFree();
    EditDone();
    DrawDone();
    if (Toolkit.appAccel) DestroyAcceleratorTable(Toolkit.appAccel);
    Toolkit.appAccel = nullptr;
}

UINT GetWheelScrollLines() noexcept
{
    UINT lines = 3;
    SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    return lines;
}

void StatusSetText(const char* text) noexcept
{
    HWND sb = Toolkit.status;
    if (sb && IsWindow(sb) && SendMessageA(sb, SB_ISSIMPLE, 0, 0))
        SendMessageA(sb, SB_SETTEXTA, 255 | SBT_NOBORDERS, reinterpret_cast<LPARAM>(text));
}
