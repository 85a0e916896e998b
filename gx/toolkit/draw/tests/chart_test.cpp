// Charts: the scales of the axes, and bar, line and pie charts drawn into
// a memory bitmap (colours counted) and into a window (kept as a shot).
#include <cstring>
#include <vector>

#include <windows.h>

#include <gtest/gtest.h>

#include "draw/chartscale.h"
#include "gxtest/shot.h"
#include "gxtk/base/procguard.h"
#include "gxtk/draw/chart.h"
#include "gxtk/text/numformat.h"

namespace {

TEST(ChartScale, LeftScaleTable)
{
    struct Case {
        double max, min;
        double scaleMax, scaleMin, step;
    } cases[] = {
        {1234, 0, 1250, 0, 250}, // 4 intervals would need 1400, 6 would need 1500
        {73, 0, 80, 0, 20},
        {70, -30, 80, -40, 20},
        {0, 0, 0, 0, 0.2},
        {100, 0, 100, 0, 20},
        {5, 0, 5, 0, 1},
        {0.37, 0, 0.4, 0, 0.1},
        {0, -1234, 0, -1250, 250},
        {100, -1234, 250, -1250, 250},
        {20000, 0, 20000, 0, 4000}, // ties go to 5 intervals,
    };
    for (const auto& c : cases) {
        double mx = -1, mn = -1, step = -1;
        ChartLeftScale(c.max, c.min, &mx, &mn, &step);
        EXPECT_DOUBLE_EQ(c.scaleMax, mx) << c.max << " " << c.min;
        EXPECT_DOUBLE_EQ(c.scaleMin, mn) << c.max << " " << c.min;
        EXPECT_NEAR(c.step, step, 1e-9) << c.max << " " << c.min;
    }
}

TEST(ChartScale, ZeroAlignedOnBothAxes)
{
    AxisRange left{-30, 70}, right{0, 10};
    ChartAlignZero(&left, &right, true);
    // The share above zero is the same on both axes.
    EXPECT_NEAR(0.7, right.max / (right.max - right.min), 1e-9);
    EXPECT_DOUBLE_EQ(-30, left.min);

    left = {0, 100};
    right = {-50, 50};
    ChartAlignZero(&left, &right, true);
    EXPECT_DOUBLE_EQ(-100, left.min);
    EXPECT_DOUBLE_EQ(50, right.max);

    left = {0, 0};
    right = {-5, 20};
    ChartAlignZero(&left, &right, true);
    EXPECT_DOUBLE_EQ(-5, left.min);
    EXPECT_DOUBLE_EQ(20, left.max);

    left = {-30, 70};
    right = {-5, 20};
    ChartAlignZero(&left, &right, false);
    EXPECT_DOUBLE_EQ(-30, left.min);
    EXPECT_DOUBLE_EQ(-5, right.min);
}

TEST(ChartScale, RightScaleOnTheLeftSteps)
{
    AxisRange out{};
    double step = 0;
    // Five steps above zero: 7.5 is the first step that covers 37.
    ASSERT_TRUE(ChartRightScale(AxisRange{0, 37}, 5, 0, AxisRange{0, 1250}, 250, &out, &step));
    EXPECT_DOUBLE_EQ(7.5, step);
    EXPECT_DOUBLE_EQ(37.5, out.max);
    EXPECT_DOUBLE_EQ(0, out.min);
    // A left scale that covers the right values with a finer step is kept.
    ASSERT_TRUE(ChartRightScale(AxisRange{0, 90}, 5, 0, AxisRange{0, 100}, 20, &out, &step));
    EXPECT_DOUBLE_EQ(20, step);
    EXPECT_DOUBLE_EQ(100, out.max);
    // No step above zero: nothing fits.
    EXPECT_FALSE(ChartRightScale(AxisRange{0, 90}, 0, 0, AxisRange{0, 0}, 1, &out, &step));
}

// Chart data in handle arrays, freed at the end.
class ChartData {
public:
    ChartData(std::vector<const char*> labels) : m_labels(HdlArrayNew(kChartLabelSize, 0))
    {
        for (const char* l : labels) {
            char text[kChartLabelSize] = {};
            strncpy(text, l, kChartLabelSize - 1);
            HdlArrayAppend(&m_labels, text);
        }
        m_series = HdlArrayNew(sizeof(CHARTSERIES), 0);
    }
    ~ChartData()
    {
        long n = HdlArrayCount(m_series);
        for (long i = 0; i < n; ++i) {
            CHARTSERIES s;
            HdlArrayGet(m_series, i, &s);
            HdlArrayFree(s.values);
        }
        HdlArrayFree(m_series);
        HdlArrayFree(m_labels);
    }
    void Add(const char* name, short axis, std::vector<double> values)
    {
        CHARTSERIES s = {};
        strncpy(s.name, name, sizeof s.name - 1);
        s.axis = axis;
        s.values = HdlArrayNew(sizeof(double), 0);
        for (double v : values) HdlArrayAppend(&s.values, &v);
        HdlArrayAppend(&m_series, &s);
    }
    short Count() const { return static_cast<short>(HdlArrayCount(m_series)); }
    void Draw(HDC dc, RECT r, short kind, short count = -1) const
    {
        ChartDraw(dc, r.left, r.top, r.right, r.bottom, m_labels, m_series, count < 0 ? Count() : count, kind,
                  "# ##0", nullptr);
    }

private:
    HDLARRAY m_labels;
    HDLARRAY m_series;
};

class ChartCanvas : public testing::Test {
protected:
    static constexpr int kW = 480, kH = 320;
    void SetUp() override
    {
        LocaleInitPictures();
        BITMAPINFO bi = {};
        bi.bmiHeader = {sizeof(BITMAPINFOHEADER), kW, -kH, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        m_bitmap =
            CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
        m_dc = CreateCompatibleDC(nullptr);
        ASSERT_TRUE(m_bitmap && m_dc);
        m_old = SelectObject(m_dc, m_bitmap);
        Clear();
    }
    void TearDown() override
    {
        SelectObject(m_dc, m_old);
        DeleteDC(m_dc);
        DeleteObject(m_bitmap);
    }
    void Clear()
    {
        RECT all{0, 0, kW, kH};
        FillRect(m_dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        GdiFlush();
    }
    // Pixels of one colour (0x00RRGGBB as the DIB stores it).
    int Count(COLORREF c) const
    {
        GdiFlush();
        DWORD want = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        int n = 0;
        for (int i = 0; i < kW * kH; ++i) n += (m_bits[i] & 0xFFFFFF) == want;
        return n;
    }
    int NotWhite() const
    {
        GdiFlush();
        int n = 0;
        for (int i = 0; i < kW * kH; ++i) n += (m_bits[i] & 0xFFFFFF) != 0xFFFFFF;
        return n;
    }
    RECT All() const { return RECT{0, 0, kW, kH}; }

    HBITMAP m_bitmap = nullptr;
    DWORD* m_bits = nullptr;
    HDC m_dc = nullptr;
    HGDIOBJ m_old = nullptr;
};

const COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kYellow = RGB(255, 255, 0);

TEST_F(ChartCanvas, BarsAndLinesInTheSeriesColours)
{
    ChartData data({"Janv", "Fevr", "Mars"});
    data.Add("Ventes", 0, {1234, 800, 300});
    data.Add("Achats", 0, {600, 0, 200});
    data.Draw(m_dc, All(), CHART_BARS);
    int red = Count(kRed), green = Count(kGreen);
    EXPECT_GT(red, 0);
    EXPECT_GT(green, 0);
    EXPECT_GT(red, green); // larger values, taller bars

    Clear();
    data.Draw(m_dc, All(), CHART_LINES);
    EXPECT_GT(Count(kRed), 0);
    EXPECT_GT(Count(kGreen), 0);
}

TEST_F(ChartCanvas, AllZeroDrawsAxesButNoBar)
{
    ChartData data({"A", "B"});
    data.Add("Rien", 0, {0, 0});
    data.Draw(m_dc, All(), CHART_BARS);
    EXPECT_GT(NotWhite(), 0);
    int legendSwatch = Count(kRed);
    EXPECT_GT(legendSwatch, 0); // the legend's swatch only
    ChartData one({"A", "B"});
    one.Add("Un", 0, {0, 100});
    Clear();
    one.Draw(m_dc, All(), CHART_BARS);
    EXPECT_GT(Count(kRed), legendSwatch);
}

TEST_F(ChartCanvas, RefusedChartsDrawNothing)
{
    ChartData data({"A", "B"});
    for (int k = 0; k < 11; ++k) data.Add("S", 0, {1, 2});
    data.Draw(m_dc, All(), CHART_BARS);
    EXPECT_EQ(0, NotWhite()); // more than ten series
    data.Draw(m_dc, All(), CHART_BARS, 10);
    EXPECT_GT(NotWhite(), 0);

    Clear();
    data.Draw(m_dc, All(), 3);
    data.Draw(m_dc, All(), CHART_BARS, 0);
    ChartData none({});
    none.Add("S", 0, {});
    none.Draw(m_dc, All(), CHART_BARS);
    EXPECT_EQ(0, NotWhite());
}

TEST_F(ChartCanvas, PieOfTheFirstSeries)
{
    ChartData data({"Nord", "Sud", "Est"});
    data.Add("Parts", 0, {50, -30, 20}); // negative values count by their size
    data.Add("Ignoree", 0, {1, 1, 1});
    data.Draw(m_dc, All(), CHART_PIE);
    int red = Count(kRed), green = Count(kGreen), yellow = Count(kYellow);
    EXPECT_GT(red, green);
    EXPECT_GT(green, yellow);
    EXPECT_GT(yellow, 0);

    // A single non-zero category: a full disc.
    ChartData single({"Nord", "Sud"});
    single.Add("Seul", 0, {0, 10});
    Clear();
    single.Draw(m_dc, All(), CHART_PIE);
    EXPECT_GT(Count(kGreen), 1000);

    // All zero: title and legend, no pie.
    ChartData zero({"Nord", "Sud"});
    zero.Add("Vide", 0, {0, 0});
    Clear();
    zero.Draw(m_dc, All(), CHART_PIE);
    EXPECT_GT(NotWhite(), 0);
    EXPECT_LT(Count(kRed), 1000);
}

// A window showing the three kinds, kept as a screenshot.
LRESULT ChartWindowProcWork(HWND window, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        RECT all;
        GetClientRect(window, &all);
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        auto* data = reinterpret_cast<const ChartData*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        int w = all.right / 3;
        data->Draw(dc, RECT{0, 0, w, all.bottom}, CHART_BARS);
        data->Draw(dc, RECT{w, 0, 2 * w, all.bottom}, CHART_LINES);
        data->Draw(dc, RECT{2 * w, 0, 3 * w, all.bottom}, CHART_PIE);
        EndPaint(window, &ps);
        return 0;
    }
    return DefWindowProcA(window, msg, wp, lp);
}

LRESULT CALLBACK ChartWindowProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("ChartWindowProc", LRESULT(0), [&] { return ChartWindowProcWork(w, msg, wp, lp); });
}

TEST(ChartWindow, ScreenShot)
{
    LocaleInitPictures();
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ChartWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "GxChartTest";
    RegisterClassA(&wc);
    ChartData data({"Janv", "Fevr", "Mars", "Avril"});
    data.Add("Ventes", 0, {1234, 800, -300, 450});
    data.Add("Marge", 1, {12, 9, -4, 6});
    HWND window = CreateWindowA("GxChartTest", "Graphiques", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 960,
                                360, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(nullptr, window);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&data));
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    EXPECT_FALSE(gxtest::Shot(window, "charts").empty());
    DestroyWindow(window);
}

} // namespace
