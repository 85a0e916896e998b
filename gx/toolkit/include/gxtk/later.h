// Operations that belong to parts of the toolkit not built yet. They keep
// their names and contracts; for now they do nothing and answer the neutral
// value (success, "not consumed", "nothing found").
#pragma once

#include <windows.h>

#include "gxtk/base/hdlarray.h"

// The outlook bar.
BOOL OutbIsShown() noexcept;
HWND OutbGetWindow() noexcept;
HWND OutbGetSplitter() noexcept;
