// Business charts painted into any device context (screen or printer):
// bars or lines of up to ten series over a list of categories with a left
// and an optional right value axis, or a pie of the first series. Sizes
// are in points converted with the device's resolution.
#pragma once

#include <windows.h>

#include "gxtk/base/hdlarray.h"

enum : short { CHART_BARS = 0, CHART_LINES = 1, CHART_PIE = 2 };

// The axis table has one entry per series: more are refused.
constexpr short kChartMaxSeries = 10;
// A category label: a zero-terminated text of at most 14 characters.
constexpr int kChartLabelSize = 15;

// Element of the series array.
struct CHARTSERIES {
    char name[32];
    short axis;      // 0 the left value axis, any other the right one
    HDLARRAY values; // doubles, one per category
};

// Draws nothing when there are no categories, no series, more than ten
// series or an unknown kind; what it selects is restored. A null right
// picture means the left one.
void ChartDraw(HDC dc, int left, int top, int right, int bottom, HDLARRAY labels, HDLARRAY series,
               short count, short kind, const char* leftPicture, const char* rightPicture) noexcept;
