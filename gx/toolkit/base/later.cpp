// Placeholders of parts not built yet (see later.h).
#include "gxtk/later.h"

#include "gxtk/toolkit.h"

void BarPopSetItems(UINT, HMENU) noexcept {}

// The host start installs the module's table; that much it does already.
void OleHostInit(HACCEL table) noexcept
{
    if (table) AccelInstall(table);
}
void OleHostDone() noexcept {}

void DockBarShow(HWND, BOOL) noexcept {}
