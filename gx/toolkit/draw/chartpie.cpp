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

POINT OnCircle(int cx, int cy, int r, double angle)
{
    return POINT{cx + static_cast<int>(r * std::cos(angle)), cy - static_cast<int>(r * std::sin(angle))};
}

bool Same(POINT a, POINT b)
{
    return a.x == b.x && a.y == b.y;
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
        const int a = area.left, b = area.top, c = area.right, d = area.bottom;

        std::vector<double> values(static_cast<size_t>(categories), 0.0);
        long n = series.values ? HdlArrayCount(series.values) : 0;
        for (long i = 0; i < n && i < categories; ++i) HdlArrayGet(series.values, i, &values[i]);
        std::vector<std::string> names;
        for (long i = 0; i < categories; ++i) {
            char text[kChartLabelSize] = "";
            HdlArrayGet(labels, i, text);
            text[kChartLabelSize - 1] = '\0';
            names.emplace_back(text);
        }

        SIZE title = ChartTextSize(dc, series.name);
        int titleH = title.cy + 2 * u.Y(2);
        char picture[16];
        snprintf(picture, sizeof picture, "#0%c00%%", LocaleGetSettings()->decimalSep);
        char text[kNumTextSize];
        double hundred = 100;
        NumFormat(picture, &hundred, kValueReal, text);
        SIZE pct = ChartTextSize(dc, text);

        double total = 0;
        for (double v : values) total += std::fabs(v);

        // Legend columns.
        int widest = 0;
        for (const auto& s : names)
            widest = std::max(widest, static_cast<int>(ChartTextSize(dc, s.c_str()).cx));
        int columns = 1, y = b + u.Y(2), legendH = 0;
        for (long i = 0; i < categories; ++i) {
            int h = ChartTextSize(dc, names[i].c_str()).cy;
            if (i > 0 && d < y + 2 * (u.Y(2) + h)) {
                legendH = y - b; // the last label's bottom + 2 points
                ++columns;
                y = b + u.Y(2);
            }
            y += h + u.Y(2);
        }
        if (columns == 1) legendH = y - b; // the last label's bottom + 2 points
        const int columnW = u.X(4) + u.X(23) + u.X(4) + widest + u.X(4);
        const int legendW = columns * columnW + u.X(4);

        int cx = std::max(0, a + ((c - a) - legendW) / 2);
        int cy = b + ((d - b) - titleH) / 2 + titleH;
        int r = ((c - a) - legendW - 2 * pct.cx - 2 * u.X(5)) / 2;
        if (r <= 10)
            r = 10;
        else if (cy - titleH - r - pct.cy <= b)
            r = d - pct.cy - cy - u.Y(5);
        if (r < 10) r = 10;

        // Title.
        SelectObject(dc, GetStockObject(BLACK_PEN));
        SelectObject(dc, GetStockObject(NULL_BRUSH));
        TextOutA(dc, cx - title.cx / 2, b + u.Y(2), series.name, static_cast<int>(strlen(series.name)));
        Rectangle(dc, cx - (title.cx / 2 + u.X(8)), b, cx + (title.cx / 2 + u.X(8)), b + titleH);

        // Legend.
        std::vector<HGDIOBJ> made;
        int column = 0, columnX = c + u.X(4) - legendW;
        y = b + u.Y(2);
        for (long i = 0; i < categories; ++i) {
            int h = ChartTextSize(dc, names[i].c_str()).cy;
            if (i > 0 && d < y + 2 * (u.Y(2) + h)) {
                ++column;
                columnX = c + u.X(4) + column * legendW / columns - legendW;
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
        Rectangle(dc, c - legendW, b, c, b + legendH);

        if (total > 0) {
            // The smallest slice that can be drawn.
            std::vector<double> sorted;
            for (double v : values) sorted.push_back(std::fabs(v));
            std::sort(sorted.begin(), sorted.end(), std::greater<double>());
            double threshold = 0, angle = kTop;
            for (double v : sorted) {
                double sweep = v * kTurn / total;
                bool same = Same(OnCircle(cx, cy, r, angle), OnCircle(cx, cy, r, angle - sweep));
                if ((sweep <= kOverlap || same) && v / total < 0.5) {
                    threshold = v;
                    break;
                }
                angle -= sweep;
            }
            std::vector<Slice> slices;
            double kept = 0;
            for (long i = 0; i < categories; ++i) {
                double v = std::fabs(values[i]);
                if (v > threshold) {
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

            // Percentages, largest first, where they collide with none.
            std::vector<const Slice*> order;
            for (const Slice& s : slices) order.push_back(&s);
            std::stable_sort(order.begin(), order.end(),
                             [](const Slice* x, const Slice* y) { return x->percent > y->percent; });
            std::vector<RECT> written;
            for (const Slice* s : order) {
                NumFormat(picture, &s->percent, kValueReal, text);
                SIZE size = ChartTextSize(dc, text);
                double mid = (s->start + s->end) / 2;
                int bx = cx + static_cast<int>(std::cos(mid) * (r + u.X(5) + size.cx / 2));
                int by = cy - static_cast<int>(std::sin(mid) * (r + u.Y(5) + size.cy / 2));
                RECT t{bx - size.cx / 2, by - size.cy / 2, bx + size.cx / 2, by + size.cy / 2};
                bool collides = false;
                RECT common;
                for (const RECT& w : written) collides |= IntersectRect(&common, &t, &w) != FALSE;
                if (collides) continue;
                TextOutA(dc, t.left, t.top, text, static_cast<int>(strlen(text)));
                written.push_back(t);
            }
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
