// Placeholders of parts not built yet (see later.h).
#include "gxtk/later.h"

#include "gxtk/toolkit.h"

short MenuPersoInit() noexcept
{
    return 0;
}
short MenuPersoStart() noexcept
{
    return 0;
}
void MenuPersoDone() noexcept {}
void WinListInit(short) noexcept {}
void WinListDone() noexcept {}
void WinListAdd(HWND) noexcept {}
void WinListRemove(HWND) noexcept {}
void WinListSetCurrent(HWND) noexcept {}
void WinListSetTitle(HWND) noexcept {}

BOOL HelpPreTranslate(MSG*) noexcept
{
    return FALSE;
}
void HelpDone() noexcept {}
// The host start installs the module's table; that much it does already.
void OleHostInit(HACCEL table) noexcept
{
    if (table) AccelInstall(table);
}
void OleHostDone() noexcept {}

void DlgPersoApply(HWND, short, short, HDLARRAY) noexcept {}
BOOL DlgPersoContextMenu(HWND, LPARAM) noexcept
{
    return FALSE;
}
BOOL OutbIsShown() noexcept
{
    return FALSE;
}
HWND OutbGetWindow() noexcept
{
    return nullptr;
}
HWND OutbGetSplitter() noexcept
{
    return nullptr;
}
