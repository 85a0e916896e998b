// Placeholders of parts not built yet (see later.h).
#include "gxtk/later.h"

#include "gxtk/toolkit.h"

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
