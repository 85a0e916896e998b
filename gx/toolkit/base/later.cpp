// Placeholders of parts not built yet (see later.h).
#include "gxtk/later.h"

#include "gxtk/toolkit.h"

void BarPopSetItems(UINT, HMENU) noexcept {}

void DockBarShow(HWND, BOOL) noexcept {}
