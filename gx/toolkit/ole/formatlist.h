// The clipboard-format lists of the drop target and the data object: handle
// arrays of CLIPFORMAT, created on the first addition, each format once.
#pragma once

#include <windows.h>

#include <ole2.h>

#include "gxtk/base/hdlarray.h"

namespace oledd {

// 0; 1 when the format is there already (the list is unchanged).
short FormatListAdd(HDLARRAY* list, CLIPFORMAT format) noexcept;
bool FormatListHas(HDLARRAY list, CLIPFORMAT format) noexcept;

} // namespace oledd
