// Scales of the chart axes: the zero line aligned on both axes, the left
// scale's round maximum and step, and the right scale on the left's steps.
#pragma once

struct AxisRange {
    double min;
    double max;
};

// Widens the ranges so that zero sits at the same height on both axes.
void ChartAlignZero(AxisRange* left, AxisRange* right, bool hasRight) noexcept;

// The left scale of a range containing 0: a round maximum and minimum and
// the step between ticks.
void ChartLeftScale(double max, double min, double* outMax, double* outMin, double* step) noexcept;

// The right scale with u steps above zero and v below; false when no step
// up to 10^100 fits.
bool ChartRightScale(AxisRange range, double u, double v, const AxisRange& left, double leftStep,
                     AxisRange* out, double* step) noexcept;
