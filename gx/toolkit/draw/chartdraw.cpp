// ChartDraw and the axis chart: bars or lines over the categories, a left
// and an optional right value axis, dotted grid lines, category labels and
// the legend under the plot.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "draw/chart_internal.h"
#include "draw/chartscale.h"
#include "gxtk/text/numformat.h"
#include "gxtk/text/realnum.h"

namespace {

// Palette indexes of the series colours (names of the default palette):
// red, green, yellow, blue, sky blue, magenta, cyan, dark cyan, light grey,
// dark magenta, money green, cream, dark grey, black, dark red, dark green,
// dark yellow, medium grey, dark blue.
const int kSeriesPalette[19] = {13, 14, 15, 16, 9, 17, 18, 6, 7, 5, 8, 10, 12, 0, 1, 2, 3, 11, 4};

// GDI objects made for one drawing, deleted once the context is restored.
class GdiBag {
public:
    ~GdiBag()
    {
        for (HGDIOBJ o : m_objects) DeleteObject(o);
    }
    template <class T> T Keep(T object)
    {
        if (object) m_objects.push_back(object);
        return object;
    }

private:
    std::vector<HGDIOBJ> m_objects;
};

struct Series {
    CHARTSERIES desc;
    int axis;
    std::vector<double> values;
};

// The layout of one drawing; index 0 is the left axis, 1 the right one.
struct Layout {
    short kind;
    long categories;
    const char* picture[2];
    int span;
    int plotHeight;
    int zeroY[2];
    int axisX[2];
    double min[2], max[2], step[2];
    int categoryWidth;
    int above[2], below[2];
    RECT legend;
};

class AxisChart {
public:
    AxisChart(HDC dc, const ChartUnits& u, RECT area, GdiBag& bag)
        : m_dc(dc), m_u(u), m_area(area), m_bag(bag)
    {
    }
    void Draw(HDLARRAY labels, std::vector<Series>& series, short kind, const char* leftPicture,
              const char* rightPicture);

private:
    int Height(double v, int axis) const;
    int TextWidth(double value, int axis);
    void Format(double value, int axis, char* out) const;
    void LegendSize(const std::vector<Series>& series);
    void DrawAxis(int axis, bool grid);
    void DrawLegend(const std::vector<Series>& series);
    void DrawSeries(const std::vector<Series>& series);
    void DrawLabels(HDLARRAY labels);
    int LegendNameWidth() const { return m_nameW; }
    bool Lines() const { return L.kind == CHART_LINES; }

    HDC m_dc;
    ChartUnits m_u;
    RECT m_area;
    GdiBag& m_bag;
    HFONT m_regular = nullptr, m_bold = nullptr;
    int m_nameW = 0, m_nameH = 0;
    Layout L{};
};

void AxisChart::Format(double value, int axis, char* out) const
{
    NumFormat(L.picture[axis], &value, kValueReal, out);
}

int AxisChart::TextWidth(double value, int axis)
{
    char text[kNumTextSize];
    Format(value, axis, text);
    return ChartTextSize(m_dc, text).cx;
}

int AxisChart::Height(double v, int axis) const
{
    if (v >= 0) return L.max[axis] == 0 ? 0 : static_cast<int>(v * L.above[axis] / L.max[axis]);
    return L.min[axis] == 0 ? 0 : -static_cast<int>(v * L.below[axis] / L.min[axis]);
}

void AxisChart::LegendSize(const std::vector<Series>& series)
{
    SelectObject(m_dc, m_bold);
    for (const Series& s : series) {
        SIZE size = ChartTextSize(m_dc, s.desc.name);
        m_nameW = std::max(m_nameW, static_cast<int>(size.cx));
        m_nameH = std::max(m_nameH, static_cast<int>(size.cy));
    }
    const int a = m_area.left, c = m_area.right, n = static_cast<int>(series.size());
    const int advance = m_u.X(39) + m_nameW;
    int width, height;
    if (n == 1) {
        width = m_u.X(43) + m_nameW;
        height = m_nameH + m_u.Y(4);
    } else {
        int pos = a, rows = 1, wrapped = 0;
        for (int e = 0; e < n; ++e) {
            pos += advance;
            if (e < n - 1 && pos + advance > c) {
                wrapped = pos - a;
                pos = a;
                ++rows;
            }
        }
        width = rows == 1 ? n * (m_u.X(35) + m_nameW) + (n - 1) * m_u.X(8) : wrapped;
        height = rows * (m_u.Y(2) + m_nameH) + m_u.Y(2);
    }
    L.legend.left = a + ((c - a) - width) / 2;
    L.legend.right = L.legend.left + width;
    L.legend.bottom = m_area.bottom;
    L.legend.top = m_area.bottom - height;
}

void AxisChart::DrawAxis(int axis, bool grid)
{
    const int x = L.axisX[axis], zero = L.zeroY[axis];
    MoveToEx(m_dc, x, zero - L.above[axis], nullptr);
    LineTo(m_dc, x, zero + L.below[axis]);
    if (axis == 0) {
        long slots = Lines() && L.categories > 1 ? L.categories - 1 : L.categories;
        int end = L.axisX[0] + static_cast<int>(slots) * L.categoryWidth;
        MoveToEx(m_dc, L.axisX[0], zero, nullptr);
        LineTo(m_dc, end, zero);
        L.axisX[1] = end;
    }
    struct Tick {
        double value;
        int y;
    };
    std::vector<Tick> ticks{{0, zero}};
    double step = L.step[axis];
    if (step > 0) {
        for (int k = 1; (k - 1) * step < L.max[axis]; ++k)
            ticks.push_back({k * step, zero - static_cast<int>(L.above[axis] * (k * step) / L.max[axis])});
        for (int k = 1; (k - 1) * step < -L.min[axis]; ++k)
            ticks.push_back({-k * step, zero + static_cast<int>(L.below[axis] * (k * step) / -L.min[axis])});
    }
    HPEN dotted = grid ? m_bag.Keep(CreatePen(PS_DOT, 1, RGB(7, 0, 0))) : nullptr;
    SelectObject(m_dc, axis == 0 ? m_bold : m_regular);
    SetBkMode(m_dc, TRANSPARENT);
    for (const Tick& t : ticks) {
        MoveToEx(m_dc, x - m_u.X(2), t.y, nullptr);
        LineTo(m_dc, x + m_u.X(2), t.y);
        char text[kNumTextSize];
        Format(t.value, axis, text);
        SIZE size = ChartTextSize(m_dc, text);
        int tx = axis == 0 ? x - m_u.X(5) - size.cx : x + m_u.X(5);
        TextOutA(m_dc, tx, t.y - size.cy / 2, text, static_cast<int>(strlen(text)));
        if (dotted) {
            HGDIOBJ old = SelectObject(m_dc, dotted);
            MoveToEx(m_dc, L.axisX[0] + m_u.X(2), t.y, nullptr);
            LineTo(m_dc, L.axisX[1], t.y);
            SelectObject(m_dc, old);
        }
    }
}

void AxisChart::DrawLegend(const std::vector<Series>& series)
{
    const RECT& g = L.legend;
    int x = g.left, y = g.top + m_u.Y(2);
    SetBkMode(m_dc, TRANSPARENT);
    for (size_t k = 0; k < series.size(); ++k) {
        if (k > 0 && x + m_u.X(35) + m_nameW > g.right) {
            x = g.left;
            y += m_u.Y(2) + m_nameH;
        }
        HBRUSH brush = m_bag.Keep(CreateSolidBrush(ChartColor(static_cast<int>(k))));
        SelectObject(m_dc, GetStockObject(BLACK_PEN));
        if (!Lines()) {
            SelectObject(m_dc, brush);
            Rectangle(m_dc, x + m_u.X(8), y, x + m_u.X(31), y + m_nameH);
        } else {
            int mid = y + m_nameH / 2, cx = x + (m_u.X(8) + m_u.X(31)) / 2;
            MoveToEx(m_dc, x + m_u.X(8), mid, nullptr);
            LineTo(m_dc, x + m_u.X(31), mid);
            HPEN pen = m_bag.Keep(CreatePen(PS_SOLID, 1, ChartColor(static_cast<int>(k))));
            SelectObject(m_dc, pen);
            SelectObject(m_dc, brush);
            Rectangle(m_dc, cx - m_u.X(3), mid - m_u.Y(3), cx + m_u.X(3), mid + m_u.Y(3));
        }
        SelectObject(m_dc, series[k].axis == 0 ? m_bold : m_regular);
        TextOutA(m_dc, x + m_u.X(35), y, series[k].desc.name, static_cast<int>(strlen(series[k].desc.name)));
        x += m_u.X(39) + m_nameW;
    }
    SelectObject(m_dc, GetStockObject(BLACK_PEN));
    SelectObject(m_dc, GetStockObject(NULL_BRUSH));
    Rectangle(m_dc, g.left, g.top, g.right, g.bottom);
}

void AxisChart::DrawSeries(const std::vector<Series>& series)
{
    const int n = static_cast<int>(series.size());
    for (int k = 1; k <= n; ++k) {
        const Series& s = series[k - 1];
        COLORREF color = ChartColor(k - 1);
        HBRUSH brush = m_bag.Keep(CreateSolidBrush(color));
        if (!brush) return;
        const int zero = L.zeroY[s.axis];
        if (!Lines()) {
            SelectObject(m_dc, GetStockObject(BLACK_PEN));
            SelectObject(m_dc, brush);
            for (long i = 0; i < L.categories; ++i) {
                int h = Height(s.values[i], s.axis);
                if (h == 0) continue;
                int x0 = L.axisX[0] + static_cast<int>(i) * L.categoryWidth, x1 = x0 + L.categoryWidth;
                int g = (x1 - x0 - 1) / 8, w = (x1 - x0 - 1 - 2 * g) / n;
                int top = std::min(zero, zero - h), bottom = std::max(zero, zero - h);
                Rectangle(m_dc, x0 + 1 + g + (k - 1) * w, top, x0 + 1 + g + k * w, bottom + 1);
            }
            continue;
        }
        HPEN pen = m_bag.Keep(CreatePen(PS_SOLID, 1, color));
        if (!pen) return;
        POINT prev{};
        for (long i = 0; i < L.categories; ++i) {
            POINT p{L.axisX[0] + static_cast<int>(i) * L.categoryWidth, zero - Height(s.values[i], s.axis)};
            SelectObject(m_dc, GetStockObject(BLACK_PEN));
            if (i > 0) {
                MoveToEx(m_dc, prev.x, prev.y, nullptr);
                LineTo(m_dc, p.x, p.y);
            }
            SelectObject(m_dc, pen);
            SelectObject(m_dc, brush);
            auto marker = [&](POINT q) {
                Rectangle(m_dc, q.x - m_u.X(3), q.y - m_u.Y(3), q.x + m_u.X(3), q.y + m_u.Y(3));
            };
            if (i > 0) marker(prev);
            marker(p);
            prev = p;
        }
    }
}

void AxisChart::DrawLabels(HDLARRAY labels)
{
    SelectObject(m_dc, m_regular);
    SelectObject(m_dc, GetStockObject(BLACK_PEN));
    SetBkMode(m_dc, TRANSPARENT);
    std::vector<std::string> texts;
    int widest = 0;
    for (long i = 0; i < L.categories; ++i) {
        char text[kChartLabelSize] = "";
        HdlArrayGet(labels, i, text);
        text[kChartLabelSize - 1] = '\0';
        texts.emplace_back(text);
        widest = std::max(widest, static_cast<int>(ChartTextSize(m_dc, text).cx));
    }
    const int cw = L.categoryWidth, zero = L.zeroY[0];
    long every = widest < cw ? 1 : (cw > 0 ? widest / cw + 1 : L.categories);
    for (long i = 0; i < L.categories; ++i) {
        int x0 = L.axisX[0] + static_cast<int>(i) * cw;
        int centre = Lines() ? x0 : x0 + cw / 2;
        for (int x : Lines() ? std::vector<int>{x0} : std::vector<int>{x0, x0 + cw}) {
            MoveToEx(m_dc, x, zero - m_u.Y(2), nullptr);
            LineTo(m_dc, x, zero + m_u.Y(2));
        }
        if (i % every) continue;
        const std::string& t = texts[i];
        int w = ChartTextSize(m_dc, t.c_str()).cx;
        TextOutA(m_dc, centre - w / 2, zero + (Lines() ? m_u.Y(5) : m_u.Y(3)), t.c_str(),
                 static_cast<int>(t.size()));
    }
}

void AxisChart::Draw(HDLARRAY labels, std::vector<Series>& series, short kind, const char* leftPicture,
                     const char* rightPicture)
{
    m_regular = m_bag.Keep(ChartCreateFont(m_dc, false));
    m_bold = m_bag.Keep(ChartCreateFont(m_dc, true));
    if (!m_regular || !m_bold) return;
    SelectObject(m_dc, m_regular);
    L.kind = kind;
    L.categories = HdlArrayCount(labels);
    L.picture[0] = leftPicture ? leftPicture : "";
    L.picture[1] = rightPicture ? rightPicture : L.picture[0];

    // Axis table, then the left-axis series first (a stable reordering).
    bool anyLeft = false;
    for (Series& s : series) {
        s.axis = s.desc.axis == 0 ? 0 : 1;
        anyLeft |= s.axis == 0;
    }
    if (!anyLeft)
        for (Series& s : series) s.axis = 0;
    std::stable_partition(series.begin(), series.end(), [](const Series& s) { return s.axis == 0; });

    AxisRange range[2] = {{0, 0}, {0, 0}};
    double absSum[2] = {0, 0};
    bool hasRight = false;
    for (const Series& s : series) {
        hasRight |= s.axis == 1;
        for (double v : s.values) {
            range[s.axis].min = std::min(range[s.axis].min, v);
            range[s.axis].max = std::max(range[s.axis].max, v);
            absSum[s.axis] += std::fabs(v);
        }
    }
    ChartAlignZero(&range[0], &range[1], hasRight);
    ChartLeftScale(range[0].max, range[0].min, &L.max[0], &L.min[0], &L.step[0]);

    const int a = m_area.left, b = m_area.top, c = m_area.right, d = m_area.bottom;
    SelectObject(m_dc, m_bold);
    L.axisX[0] = a + std::max(TextWidth(L.max[0], 0), TextWidth(L.min[0], 0)) + m_u.X(5);
    LegendSize(series);
    L.plotHeight = (d - b) - (L.legend.bottom - L.legend.top) - m_u.Y(7);
    if (L.min[0] >= 0) {
        L.above[0] = L.plotHeight - m_u.Y(14) - m_u.Y(5);
        L.below[0] = 0;
        L.zeroY[0] = b + L.plotHeight - m_u.Y(14);
    } else if (L.max[0] > 0) {
        double h = L.plotHeight - m_u.Y(5), total = std::fabs(L.max[0]) + std::fabs(L.min[0]);
        L.above[0] = static_cast<int>(h * L.max[0] / total);
        L.below[0] = static_cast<int>(h * -L.min[0] / total);
        L.zeroY[0] = b + L.above[0] + m_u.Y(5);
    } else {
        L.below[0] = L.plotHeight - m_u.Y(5);
        L.above[0] = 0;
        L.zeroY[0] = b + m_u.Y(5);
    }

    SelectObject(m_dc, m_regular);
    if (!hasRight) {
        L.max[1] = L.max[0];
        L.min[1] = L.min[0];
        L.step[1] = L.step[0];
        L.axisX[1] = c;
    } else if (L.step[0] > 0) {
        double u = std::fabs(L.max[0] / L.step[0]), v = std::fabs(L.min[0] / L.step[0]);
        if (RealCompare(std::fabs(range[1].min) + std::fabs(range[1].max), 0) == 0) {
            L.max[1] = L.min[1] = 0;
            L.step[1] = 1;
            L.axisX[1] = c - TextWidth(0, 1);
        } else {
            AxisRange out;
            if (!ChartRightScale(range[1], u, v, AxisRange{L.min[0], L.max[0]}, L.step[0], &out, &L.step[1]))
                return;
            L.max[1] = out.max;
            L.min[1] = out.min;
            L.axisX[1] = c - std::max(TextWidth(L.max[1], 1), TextWidth(L.min[1], 1));
        }
    }
    L.zeroY[1] = L.zeroY[0];
    if (absSum[1] == 0 || (L.min[1] < 0 && L.max[1] > 0)) {
        L.above[1] = L.above[0];
        L.below[1] = L.below[0];
    } else if (L.min[1] >= 0) {
        L.above[1] = L.above[0] + L.below[0];
        L.below[1] = 0;
    } else {
        L.above[1] = 0;
        L.below[1] = L.above[0] + L.below[0];
    }
    // The span between the axes, less a margin before the right one.
    L.span = L.axisX[1] - L.axisX[0] - m_u.X(5);
    long slots = Lines() && L.categories > 1 ? L.categories - 1 : L.categories;
    L.categoryWidth = L.span / static_cast<int>(slots);

    if (L.step[0] == 0) return;
    DrawAxis(0, true);
    if (hasRight) DrawAxis(1, absSum[0] == 0);
    DrawLegend(series);
    DrawSeries(series);
    DrawLabels(labels);
}

} // namespace

HFONT ChartCreateFont(HDC dc, bool bold) noexcept
{
    LOGFONTA lf = {};
    lf.lfHeight = -MulDiv(9, GetDeviceCaps(dc, LOGPIXELSY), 72);
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfPitchAndFamily = 32;
    strcpy(lf.lfFaceName, "Arial");
    return CreateFontIndirectA(&lf);
}

COLORREF ChartColor(int k) noexcept
{
    return PALETTEINDEX(kSeriesPalette[k % 19]);
}

SIZE ChartTextSize(HDC dc, const char* text) noexcept
{
    SIZE size{};
    GetTextExtentPoint32A(dc, text, static_cast<int>(strlen(text)), &size);
    return size;
}

void ChartDraw(HDC dc, int left, int top, int right, int bottom, HDLARRAY labels, HDLARRAY series,
               short count, short kind, const char* leftPicture, const char* rightPicture) noexcept
{
    long categories = labels ? HdlArrayCount(labels) : 0;
    if (!dc || categories <= 0 || count <= 0 || count > kChartMaxSeries || !series ||
        HdlArrayCount(series) < count)
        return;
    if (kind != CHART_BARS && kind != CHART_LINES && kind != CHART_PIE) return;
    GdiBag bag;
    int saved = SaveDC(dc);
    try {
        std::vector<Series> copy(static_cast<size_t>(count));
        for (short k = 0; k < count; ++k) {
            if (HdlArrayGet(series, k, &copy[k].desc) != 0) {
                RestoreDC(dc, saved);
                return;
            }
            copy[k].values.assign(static_cast<size_t>(categories), 0.0);
            long n = copy[k].desc.values ? HdlArrayCount(copy[k].desc.values) : 0;
            for (long i = 0; i < n && i < categories; ++i)
                HdlArrayGet(copy[k].desc.values, i, &copy[k].values[i]);
        }
        ChartUnits u{GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY)};
        RECT area{left + u.X(8), top + u.Y(8), right - u.X(8), bottom - u.Y(8)};
        SelectObject(dc, GetStockObject(BLACK_PEN));
        SelectObject(dc, GetStockObject(WHITE_BRUSH));
        if (kind == CHART_PIE)
            ChartDrawPie(dc, u, area, labels, categories, copy[0].desc);
        else
            AxisChart(dc, u, area, bag).Draw(labels, copy, kind, leftPicture, rightPicture);
    } catch (...) {
        // No memory: the drawing ends where it was.
    }
    RestoreDC(dc, saved);
}
