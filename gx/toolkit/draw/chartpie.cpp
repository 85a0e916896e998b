// The pie of ChartDraw: the first series as slices in the categories'
// colours, its name as a framed title, the percentages outside the pie where
// they do not collide, and a framed legend of the categories at the right.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "draw/chart_internal.h"
#include "gxtk/text/numformat.h"

namespace {

constexpr double kTop = 1.570795; // 12 o'clock
constexpr double kTurn = 6.28318;
constexpr double kOverlap = 0.02; // slices overlap so that no gap shows

struct Slice {
    double percent;
    double value;
    double start, end;
    long category;
};

// The legend's columns and its frame's size.
struct Legend {
    int columns;
    int width, height;
};

// The pie's centre and radius.
struct Disc {
    int cx, cy, r;
};

POINT OnCircle(int cx, int cy, int r, double angle)
{
    return POINT{cx + static_cast<int>(r * std::cos(angle)), cy - static_cast<int>(r * std::sin(angle))};
}

bool Same(POINT a, POINT b)
{
    return a.x == b.x && a.y == b.y;
}

// One value per category, zero where the series is short.
std::vector<double> SeriesValues(const CHARTSERIES& series, long categories)
{
    std::vector<double> values(static_cast<size_t>(categories), 0.0);
    long n = series.values ? HdlArrayCount(series.values) : 0;
    for (long i = 0; i < n && i < categories; ++i) HdlArrayGet(series.values, i, &values[i]);
    return values;
}

std::vector<std::string> CategoryNames(HDLARRAY labels, long categories)
{
    std::vector<std::string> names;
    for (long i = 0; i < categories; ++i) {
        char text[kChartLabelSize] = "";
        HdlArrayGet(labels, i, text);
        text[kChartLabelSize - 1] = '\0';
        names.emplace_back(text);
    }
    return names;
}

// Negative values count by their size.
double Total(const std::vector<double>& values)
{
    double total = 0;
    for (double v : values) total += std::fabs(v);
    return total;
}

// Two decimals and the locale's separator.
void PercentPicture(char (&picture)[16])
{
    snprintf(picture, sizeof picture, "#0%c00%%", LocaleGetSettings()->decimalSep);
}

// The room a percentage takes at most, that of 100.
SIZE WidestPercent(HDC dc, const char* picture)
{
    char text[kNumTextSize];
    double hundred = 100;
    NumFormat(picture, &hundred, kValueReal, text);
    return ChartTextSize(dc, text);
}

// A label after the first starts a new column when it and one more would
// pass the bottom.
bool StartsColumn(const ChartUnits& u, long i, int y, int h, int bottom)
{
    return i > 0 && bottom < y + 2 * (u.Y(2) + h);
}

Legend LayOutLegend(HDC dc, const ChartUnits& u, RECT area, const std::vector<std::string>& names)
{
    const int b = area.top, d = area.bottom;
    int widest = 0;
    for (const auto& s : names) widest = std::max(widest, static_cast<int>(ChartTextSize(dc, s.c_str()).cx));
    int columns = 1, y = b + u.Y(2), height = 0;
    for (long i = 0; i < static_cast<long>(names.size()); ++i) {
        int h = ChartTextSize(dc, names[i].c_str()).cy;
        if (StartsColumn(u, i, y, h, d)) {
            height = y - b; // the last label's bottom + 2 points
            ++columns;
            y = b + u.Y(2);
        }
        y += h + u.Y(2);
    }
    if (columns == 1) height = y - b; // the last label's bottom + 2 points
    const int columnW = u.X(4) + u.X(23) + u.X(4) + widest + u.X(4);
    return Legend{columns, columns * columnW + u.X(4), height};
}

// Centred left of the legend and below the title, the percentages outside
// it; the radius is 10 at least.
Disc PlacePie(const ChartUnits& u, RECT area, int legendW, int titleH, SIZE pct)
{
    const int a = area.left, b = area.top, c = area.right, d = area.bottom;
    int cx = std::max(0, a + ((c - a) - legendW) / 2);
    int cy = b + ((d - b) - titleH) / 2 + titleH;
    int r = ((c - a) - legendW - 2 * pct.cx - 2 * u.X(5)) / 2;
    if (r <= 10)
        r = 10;
    else if (cy - titleH - r - pct.cy <= b)
        r = d - pct.cy - cy - u.Y(5);
    if (r < 10) r = 10;
    return Disc{cx, cy, r};
}

void DrawTitle(HDC dc, const ChartUnits& u, RECT area, int cx, SIZE title, int titleH, const char* name)
{
    const int b = area.top;
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    TextOutA(dc, cx - title.cx / 2, b + u.Y(2), name, static_cast<int>(strlen(name)));
    Rectangle(dc, cx - (title.cx / 2 + u.X(8)), b, cx + (title.cx / 2 + u.X(8)), b + titleH);
}

// The brushes go into made, for the caller to delete once deselected.
void DrawLegend(HDC dc, const ChartUnits& u, RECT area, const std::vector<std::string>& names,
                const Legend& legend, std::vector<HGDIOBJ>& made)
{
    const int b = area.top, c = area.right, d = area.bottom;
    int column = 0, columnX = c + u.X(4) - legend.width;
    int y = b + u.Y(2);
    for (long i = 0; i < static_cast<long>(names.size()); ++i) {
        int h = ChartTextSize(dc, names[i].c_str()).cy;
        if (StartsColumn(u, i, y, h, d)) {
            ++column;
            columnX = c + u.X(4) + column * legend.width / legend.columns - legend.width;
            y = b + u.Y(2);
        }
        HBRUSH brush = CreateSolidBrush(ChartColor(static_cast<int>(i)));
        if (brush) {
            made.push_back(brush);
            SelectObject(dc, brush);
            Rectangle(dc, columnX + u.X(4), y, columnX + u.X(27), y + h);
        }
        TextOutA(dc, columnX + u.X(27) + u.X(4), y, names[i].c_str(), static_cast<int>(names[i].size()));
        y += h + u.Y(2);
    }
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, c - legend.width, b, c, b + legend.height);
}

// The largest value whose slice cannot be drawn, going round from the largest:
// no wider than the overlap, or ending where it starts (less than half the
// total). Values up to it are left out; 0 when all can be drawn.
double HiddenUpTo(const std::vector<double>& values, double total, const Disc& pie)
{
    std::vector<double> sorted;
    for (double v : values) sorted.push_back(std::fabs(v));
    std::sort(sorted.begin(), sorted.end(), std::greater<double>());
    double angle = kTop;
    for (double v : sorted) {
        double sweep = v * kTurn / total;
        bool same =
            Same(OnCircle(pie.cx, pie.cy, pie.r, angle), OnCircle(pie.cx, pie.cy, pie.r, angle - sweep));
        if ((sweep <= kOverlap || same) && v / total < 0.5) return v;
        angle -= sweep;
    }
    return 0;
}

// The slices kept, in category order clockwise from 12 o'clock, sharing the
// whole turn; the percentages stay those of the total.
std::vector<Slice> MakeSlices(const std::vector<double>& values, double total, double hidden)
{
    std::vector<Slice> slices;
    double kept = 0;
    for (long i = 0; i < static_cast<long>(values.size()); ++i) {
        double v = std::fabs(values[i]);
        if (v > hidden) {
            slices.push_back(Slice{v * 100 / total, v, 0, 0, i});
            kept += v;
        }
    }
    double sum = 0;
    for (size_t k = 0; k < slices.size(); ++k) {
        slices[k].start = kTop - sum * kTurn / kept;
        sum += slices[k].value;
        slices[k].end = k + 1 == slices.size() ? kTop - kTurn : kTop - sum * kTurn / kept;
    }
    return slices;
}

// The brushes go into made, for the caller to delete once deselected.
void DrawSlices(HDC dc, const std::vector<Slice>& slices, double total, const Disc& pie,
                std::vector<HGDIOBJ>& made)
{
    const int cx = pie.cx, cy = pie.cy, r = pie.r;
    double drawn = 0;
    RECT box{cx - r, cy - r, cx + r, cy + r};
    for (const Slice& s : slices) {
        HBRUSH brush = CreateSolidBrush(ChartColor(static_cast<int>(s.category)));
        if (!brush) break;
        made.push_back(brush);
        SelectObject(dc, brush);
        SelectObject(dc, GetStockObject(BLACK_PEN));
        double start = drawn >= kOverlap ? s.start + kOverlap : s.start;
        POINT p0 = OnCircle(cx, cy, r, start), p1 = OnCircle(cx, cy, r, s.end);
        if (slices.size() == 1) {
            Ellipse(dc, box.left, box.top, box.right, box.bottom);
            MoveToEx(dc, cx, cy, nullptr);
            LineTo(dc, cx, cy - r);
        } else if (Same(OnCircle(cx, cy, r, s.start), p1)) {
            if (s.value / total >= 0.5) Ellipse(dc, box.left, box.top, box.right, box.bottom);
        } else {
            Pie(dc, box.left, box.top, box.right, box.bottom, p1.x, p1.y, p0.x, p0.y);
        }
        drawn += s.start - s.end;
    }
}

// Largest first, each where it collides with none written before.
void DrawPercentages(HDC dc, const ChartUnits& u, const std::vector<Slice>& slices, const Disc& pie,
                     const char* picture)
{
    std::vector<const Slice*> order;
    for (const Slice& s : slices) order.push_back(&s);
    std::stable_sort(order.begin(), order.end(),
                     [](const Slice* x, const Slice* y) { return x->percent > y->percent; });
    std::vector<RECT> written;
    char text[kNumTextSize];
    for (const Slice* s : order) {
        NumFormat(picture, &s->percent, kValueReal, text);
        SIZE size = ChartTextSize(dc, text);
        double mid = (s->start + s->end) / 2;
        int bx = pie.cx + static_cast<int>(std::cos(mid) * (pie.r + u.X(5) + size.cx / 2));
        int by = pie.cy - static_cast<int>(std::sin(mid) * (pie.r + u.Y(5) + size.cy / 2));
        RECT t{bx - size.cx / 2, by - size.cy / 2, bx + size.cx / 2, by + size.cy / 2};
        bool collides = false;
        RECT common;
        for (const RECT& w : written) collides |= IntersectRect(&common, &t, &w) != FALSE;
        if (collides) continue;
        TextOutA(dc, t.left, t.top, text, static_cast<int>(strlen(text)));
        written.push_back(t);
    }
}

} // namespace

void ChartDrawPie(HDC dc, const ChartUnits& u, RECT area, HDLARRAY labels, long categories,
                  const CHARTSERIES& series) noexcept
{
    try {
        HFONT font = ChartCreateFont(dc, false);
        if (!font) return;
        SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);

        const std::vector<double> values = SeriesValues(series, categories);
        const std::vector<std::string> names = CategoryNames(labels, categories);
        const SIZE title = ChartTextSize(dc, series.name);
        const int titleH = title.cy + 2 * u.Y(2);
        char picture[16];
        PercentPicture(picture);
        const Legend legend = LayOutLegend(dc, u, area, names);
        const Disc pie = PlacePie(u, area, legend.width, titleH, WidestPercent(dc, picture));

        std::vector<HGDIOBJ> made;
        DrawTitle(dc, u, area, pie.cx, title, titleH, series.name);
        DrawLegend(dc, u, area, names, legend, made);
        const double total = Total(values);
        if (total > 0) {
            const std::vector<Slice> slices = MakeSlices(values, total, HiddenUpTo(values, total, pie));
            DrawSlices(dc, slices, total, pie, made);
            DrawPercentages(dc, u, slices, pie, picture);
        }
        // The caller restores the context before these go.
        SelectObject(dc, GetStockObject(WHITE_BRUSH));
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        for (HGDIOBJ o : made) DeleteObject(o);
        DeleteObject(font);
    } catch (...) {
        // No memory: the drawing ends here.
    }
}
