// The item card 4449: the item's header and its lower pages of customer
// prices, suppliers and range values or packagings.
#pragma once

#include <windows.h>

#include "tradeitems/cardopen.h"

// The window procedure bound to window number 4449.
LRESULT CALLBACK ArticleCardProc(HWND card, UINT msg, WPARAM wp, LPARAM lp);
