// Placeholders of parts not built yet (see later.h).
#include "gxtk/later.h"

#include "gxtk/toolkit.h"

// The host start installs the module's table; that much it does already.
void OleHostInit(HACCEL table) noexcept
{
    if (table) AccelInstall(table);
}
void OleHostDone() noexcept {}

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
