// How the business functions that report their own failures show them: the
// failure's message number in the message table of their callers' screens.
#pragma once

#include "gxcore/failinfo.h"

namespace TradeBiz {

constexpr short MSGTABLE_SHELL = 2001; // most screens
constexpr short MSGTABLE_FILES = 2100; // company and accounting files
constexpr short MSGTABLE_CPTA = 2350;  // the accounting functions

// Messages 0 and 1 show nothing (a refusal already reported).
void ShowFailure(const GXCore::FAILINFO& fail, short table) noexcept;

} // namespace TradeBiz
