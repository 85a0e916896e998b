// What the axis chart and the pie chart share.
#pragma once

#include <windows.h>

#include "gxtk/draw/chart.h"

// Device units of n points, across and down.
struct ChartUnits {
    int dpiX, dpiY;
    int X(int n) const { return dpiX * n / 72; }
    int Y(int n) const { return dpiY * n / 72; }
};

// Arial 9 points for the device; null on failure.
HFONT ChartCreateFont(HDC dc, bool bold) noexcept;
// Colour of series or category k.
COLORREF ChartColor(int k) noexcept;
SIZE ChartTextSize(HDC dc, const char* text) noexcept;

// The pie of the first series, in the rectangle after the inset.
void ChartDrawPie(HDC dc, const ChartUnits& u, RECT area, HDLARRAY labels, long categories,
                  const CHARTSERIES& series) noexcept;
