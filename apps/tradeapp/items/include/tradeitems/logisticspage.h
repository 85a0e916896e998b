// The logistics and accounting page 4500 of the item window.
#pragma once

#include <windows.h>

// The window procedure bound to window number 4500.
LRESULT CALLBACK ArticleLogisticsProc(HWND page, UINT msg, WPARAM wp, LPARAM lp);
