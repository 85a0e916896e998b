// Scales of the chart axes (rules in chartscale.h).
#include "draw/chartscale.h"

#include <cmath>
#include <initializer_list>

#include "gxtk/text/realnum.h"

namespace {

bool Zero(double v)
{
    return RealCompare(v, 0) == 0;
}

// Smallest k * step not below value (value >= 0).
double CoverBySteps(double value, double step)
{
    if (step <= 0) return 0;
    double k = std::ceil(value / step - 1e-9);
    if (k < 0) k = 0;
    return k * step;
}

// A step of one digit, or two digits whose second is 0 or 5, then zeros.
bool RoundStep(double s)
{
    if (s < 1) return false;
    double digits = std::floor(std::log10(s)) + 1;
    if (digits <= 1) return true;
    double unit = std::pow(10.0, digits - 2);
    double head = std::floor(s / unit + 1e-9);
    if (std::fabs(s - head * unit) > 1e-6 * unit) return false;
    int second = static_cast<int>(head) % 10;
    return second == 0 || second == 5;
}

// The extent (a round value not below m) and the step for a magnitude m.
void ScaleSide(double m, double* extent, double* step)
{
    int r = m > 0 ? static_cast<int>(std::floor(std::log10(m))) : 0;
    double p = std::pow(10.0, r);
    if (r < 2) {
        if (m > 6 * p)
            *step = 2 * p;
        else if (m > 3 * p)
            *step = p;
        else if (m > 1.2 * p)
            *step = 5 * p / 10;
        else
            *step = 2 * p / 10;
        *extent = CoverBySteps(m, *step);
        return;
    }
    double unit = std::pow(10.0, r - 1), half = 5 * std::pow(10.0, r - 2);
    double lead = std::floor(m / unit);
    double t;
    if (std::fmod(m, p) == 0) {
        t = lead * unit;
    } else {
        int third = static_cast<int>(std::fmod(std::floor(m / std::pow(10.0, r - 2)), 10));
        t = third > 4 ? (lead + 1) * unit : lead * unit + half;
    }
    // Of 4, 5 and 6 intervals the smallest round total; ties to 5, then 4.
    double bestTotal = 0, bestStep = 0;
    for (int n : {5, 4, 6}) {
        double total = t, s;
        for (;;) {
            s = std::floor(total / n);
            if (n * s >= total && RoundStep(s)) break;
            total += half;
        }
        if (bestStep == 0 || n * s < bestTotal) {
            bestTotal = n * s;
            bestStep = s;
        }
    }
    *extent = bestTotal;
    *step = bestStep;
}

} // namespace

void ChartAlignZero(AxisRange* left, AxisRange* right, bool hasRight) noexcept
{
    double& lmin = left->min;
    double& lmax = left->max;
    double& rmin = right->min;
    double& rmax = right->max;
    if (Zero(std::fabs(lmin) + std::fabs(lmax))) {
        *left = *right;
        return;
    }
    if (!hasRight || Zero(std::fabs(rmin) + std::fabs(rmax))) return;
    // Shares of each range above zero.
    double P = std::fabs(lmax) / (std::fabs(lmax) + std::fabs(lmin));
    double R = std::fabs(rmax) / (std::fabs(rmax) + std::fabs(rmin));
    if (Zero(rmax)) {
        if (Zero(lmin)) {
            rmax = -rmin;
            lmin = -lmax;
        } else if (!Zero(lmax)) {
            if (P < 0.5) {
                rmax = -rmin * P / (1 - P);
            } else {
                rmax = -rmin;
                lmin = -lmax;
            }
        }
    } else if (Zero(rmin)) {
        if (Zero(lmax)) {
            lmax = -lmin;
            rmin = -rmax;
        } else if (!Zero(lmin)) {
            if (1 - P < 0.5) {
                rmin = -(1 - P) * rmax / P;
            } else {
                rmin = -rmax;
                lmax = -lmin;
            }
        }
    } else if (Zero(lmin)) {
        if (1 - R < 0.5) {
            lmin = -(1 - R) * lmax / R;
        } else {
            lmin = -lmax;
            rmax = -rmin;
        }
    } else if (Zero(lmax)) {
        if (R < 0.5) {
            lmax = -lmin * R / (1 - R);
        } else {
            lmax = -lmin;
            rmin = -rmax;
        }
    } else if (P <= 0.5 || R <= 0.5) {
        if (1 - P <= 0.5 || 1 - R <= 0.5) {
            if (R < 0.5)
                rmax = -rmin;
            else
                rmin = -rmax;
            if (P < 0.5)
                lmax = -lmin;
            else
                lmin = -lmax;
        } else if (1 - R <= 1 - P) {
            lmax = -lmin * R / (1 - R);
        } else {
            rmax = -rmin * P / (1 - P);
        }
    } else if (R <= P) {
        lmin = -(1 - R) * lmax / R;
    } else {
        rmin = -(1 - P) * rmax / P;
    }
}

void ChartLeftScale(double max, double min, double* outMax, double* outMin, double* step) noexcept
{
    double extent, s;
    if (std::fabs(max) >= std::fabs(min) && max > 0) {
        ScaleSide(max, &extent, &s);
        *outMax = extent;
        *outMin = min >= 0 ? 0 : -CoverBySteps(-min, s);
    } else {
        // The negative side dominates (or all is zero): mirrored.
        ScaleSide(-min, &extent, &s);
        *outMin = -extent;
        *outMax = max > 0 ? CoverBySteps(max, s) : 0;
    }
    *step = s;
}

bool ChartRightScale(AxisRange range, double u, double v, const AxisRange& left, double leftStep,
                     AxisRange* out, double* step) noexcept
{
    double amax = std::fabs(range.max), amin = std::fabs(range.min);
    bool mixed = range.max > 0 && range.min < 0;
    int i = 0;
    if (mixed && amin + amax < 1)
        i = -2;
    else if (mixed && amin + amax < 10)
        i = -1;
    for (; i <= 100; ++i) {
        double p = std::pow(10.0, i);
        for (int h = 2; h < 20; ++h) { // 1, 1.5, 2 ... 9.5
            double t = h * 0.5 * p;
            if (u * t >= amax && v * t >= amin) {
                out->max = u * t;
                out->min = -v * t;
                *step = t;
                if (u * leftStep >= amax && v * leftStep >= amin && left.max <= out->max &&
                    left.min >= out->min) {
                    *out = left;
                    *step = leftStep;
                }
                return true;
            }
        }
    }
    return false;
}
