// The stock page 4595 of the item window.
#pragma once

#include <windows.h>

// The window procedure bound to window number 4595.
LRESULT CALLBACK ArticleStockPageProc(HWND page, UINT msg, WPARAM wp, LPARAM lp);
