// The chart of an item's monthly statistics: the sides and measures asked
// in dialog 3950, the chart shown in dialog 3960 with its kind.
#pragma once

#include <cstdint>

#include <windows.h>

#include "gxtk/base/hdlarray.h"

// What is charted, the chart's data and its axis pictures; the arrays
// belong to the request (FreeStatChartData).
struct STATCHARTREQ {
    uint32_t position; // the item
    int16_t sales;     // the sales side chosen
    int16_t purchases; // the purchases side chosen
    // Net turnover, quantity, discount rate, cost of purchases or margin of sales.
    int16_t measures[4];
    HDLARRAY labels; // period labels (kChartLabelSize bytes each)
    HDLARRAY series; // CHARTSERIES
    int16_t count;
    char leftPicture[32];
    char rightPicture[32];
};

// The chart of rows computed for an item window; failures are shown
// (table 2001).
void ArticleStatChart(uint32_t position, HDLARRAY sales, HDLARRAY purchases) noexcept;
// The labels and series of the chosen sides and measures, the two sides
// aligned on their last months. Raises failures.
void BuildStatChartData(STATCHARTREQ& request, HDLARRAY sales, HDLARRAY purchases);
// The pictures of the left and right value axes for the chosen measures.
void SetStatChartPictures(STATCHARTREQ& request) noexcept;
void FreeStatChartData(STATCHARTREQ& request) noexcept;
