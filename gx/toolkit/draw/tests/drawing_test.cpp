// Shared drawing objects, the bitmap cache, colour mapping, the disabled
// look and labels fitted with an ellipsis.
#include <cstring>
#include <string>

#include <windows.h>

#include <gtest/gtest.h>

#include "draw/bitmap_internal.h"
#include "gxcore/errcodes.h"
#include "gxtk/base/ressearch.h"
#include "gxtk/draw/draw.h"

using namespace GXCore::ErrCodes;

namespace {

constexpr WORD kMagentaBitmap = 9460; // 8 x 8, 4 bits, red square at (3..4, 3..4)
constexpr WORD kMonoBitmap = 9461;    // 8 x 8, left half white
constexpr COLORREF kRed = RGB(255, 0, 0);

class Drawing : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(0, ResModuleListInit());
        ASSERT_EQ(0, ResModuleAdd(GetModuleHandleA(nullptr)));
        ASSERT_EQ(0, DrawInit());
        BITMAPINFO bi = {};
        bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 200, -40, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        m_canvas = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_dc = CreateCompatibleDC(nullptr);
        ASSERT_TRUE(m_canvas && m_dc);
        m_old = SelectObject(m_dc, m_canvas);
        RECT all{0, 0, 200, 40};
        FillRect(m_dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    void TearDown() override
    {
        if (m_old) SelectObject(m_dc, m_old);
        if (m_dc) DeleteDC(m_dc);
        if (m_canvas) DeleteObject(m_canvas);
        DrawDone();
        ResModuleListFree();
    }
    COLORREF Pixel(int x, int y) const { return GetPixel(m_dc, x, y); }

    HBITMAP m_canvas = nullptr;
    HDC m_dc = nullptr;
    HGDIOBJ m_old = nullptr;
};

std::string FaceOf(HFONT font)
{
    LOGFONTA lf = {};
    GetObjectA(font, sizeof lf, &lf);
    return lf.lfFaceName;
}

TEST_F(Drawing, SharedObjectsComeFromTheResources)
{
    EXPECT_EQ("Helv", FaceOf(GetDialogFont()));
    EXPECT_EQ("MS Sans Serif", FaceOf(GetDialogBoldFont()));
    LOGFONTA lf = {};
    GetObjectA(GetDialogBoldFont(), sizeof lf, &lf);
    EXPECT_EQ(-8, lf.lfHeight);
    EXPECT_EQ(FW_BOLD, lf.lfWeight);
    EXPECT_NE(nullptr, GetDitherBrush());

    // The dither brush paints the checkerboard.
    RECT r{0, 0, 8, 8};
    FillRect(m_dc, &r, GetDitherBrush());
    EXPECT_NE(Pixel(0, 0), Pixel(1, 0));
    EXPECT_EQ(Pixel(0, 0), Pixel(1, 1));

    HBRUSH mine = CreateSolidBrush(kRed);
    SetFaceBrush(mine);
    EXPECT_EQ(mine, GetFaceBrush());
    EXPECT_GT(FontGetLineHeight(nullptr), 0);
}

TEST_F(Drawing, CacheSharesUntilTheLastRelease)
{
    HBITMAP a = BitmapCacheGet(nullptr, kMagentaBitmap);
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(a, BitmapCacheGet(nullptr, kMagentaBitmap));
    EXPECT_EQ(0, BitmapCacheRelease(kMagentaBitmap));
    EXPECT_EQ(OBJ_BITMAP, GetObjectType(a));
    EXPECT_EQ(0, BitmapCacheRelease(kMagentaBitmap));
    EXPECT_EQ(0u, GetObjectType(a)); // deleted at the second release
    EXPECT_EQ(GXERR_NOMEMORY, BitmapCacheRelease(kMagentaBitmap));

    // A failed load is cached as a null bitmap.
    EXPECT_EQ(nullptr, BitmapCacheGet(nullptr, 9469));
    EXPECT_EQ(nullptr, BitmapCacheGet(nullptr, 9469));
    EXPECT_EQ(0, BitmapCacheRelease(9469));
}

TEST_F(Drawing, ColourTablesAreMapped)
{
    HBITMAP source =
        static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kMagentaBitmap),
                                        IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_NE(nullptr, source);
    EXPECT_TRUE(BitmapIsColor(m_dc, source));

    HBITMAP replaced = BitmapReplaceColor(source, RGB(255, 0, 255), RGB(0, 128, 0));
    ASSERT_NE(nullptr, replaced);
    DrawBitmapAt(m_dc, replaced, 10, 10);
    EXPECT_EQ(RGB(0, 128, 0), Pixel(10, 10));
    EXPECT_EQ(kRed, Pixel(13, 13));

    COLORREF background[] = {RGB(255, 0, 255)};
    HBITMAP mapped = BitmapMapColors(source, 1, background);
    ASSERT_NE(nullptr, mapped);
    DrawBitmapAt(m_dc, mapped, 30, 10);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), Pixel(30, 10));
    EXPECT_EQ(kRed, Pixel(33, 13));

    // Two bits and more have a palette of their colour table.
    HPALETTE palette = BitmapCreatePalette(source);
    ASSERT_NE(nullptr, palette);
    PALETTEENTRY first{};
    EXPECT_EQ(16u, GetPaletteEntries(palette, 0, 16, nullptr) ? 16u : 0u);
    GetPaletteEntries(palette, 0, 1, &first);
    EXPECT_EQ(255, first.peRed);
    EXPECT_EQ(255, first.peBlue);

    // A monochrome bitmap takes the button text and face colours.
    HBITMAP mono = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kMonoBitmap));
    ASSERT_NE(nullptr, mono);
    EXPECT_FALSE(BitmapIsColor(m_dc, mono));
    HBITMAP monoMapped = BitmapMapColors(mono, 0, nullptr);
    DrawBitmapAt(m_dc, monoMapped, 50, 10);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), Pixel(50, 10)); // white entry
    EXPECT_EQ(GetSysColor(COLOR_BTNTEXT), Pixel(57, 10)); // black entry

    for (HGDIOBJ o : {(HGDIOBJ)source, (HGDIOBJ)replaced, (HGDIOBJ)mapped, (HGDIOBJ)palette, (HGDIOBJ)mono,
                      (HGDIOBJ)monoMapped})
        DeleteObject(o);
}

// A header that claims more colours than its bits index (or than 256) is
// read for what its bits index: the table walks stay in the 256 entries.
TEST(BitmapColours, ClaimedCountsAreClamped)
{
    const struct {
        WORD bits;
        DWORD claimed;
        int entries;
    } cases[] = {{1, 0, 2},     {4, 0, 16},      {4, 12, 12}, {4, 200, 16}, {8, 0, 256},
                 {8, 300, 256}, {8, 70000, 256}, {24, 0, 0},  {32, 300, 0}};
    for (const auto& c : cases) {
        BITMAPINFOHEADER h{sizeof h, 8, 8, 1, c.bits, BI_RGB, 0, 0, 0, c.claimed, 0};
        EXPECT_EQ(c.entries, BitmapColorEntries(h)) << c.bits << " bits, " << c.claimed << " colours claimed";
    }
}

TEST_F(Drawing, DisabledLookIsEngraved)
{
    // Colour tables exist only up to 8 bits: the bitmap is loaded as it is.
    HBITMAP source =
        static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kMagentaBitmap),
                                        IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_NE(nullptr, source);
    RECT r{20, 10, 28, 18};
    DrawBitmapDisabled(m_dc, source, &r);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), Pixel(20, 10));      // background gone
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), Pixel(23, 13));    // the shape in shadow
    EXPECT_EQ(GetSysColor(COLOR_BTNHIGHLIGHT), Pixel(25, 15)); // its copy one down and right
    DeleteObject(source);
}

int Width(HDC dc, const char* text)
{
    SIZE s{};
    GetTextExtentPoint32A(dc, text, static_cast<int>(strlen(text)), &s);
    return s.cx;
}

TEST_F(Drawing, TextFitsWithAnEllipsis)
{
    char text[64] = "A rather long label for a narrow column";
    int full = Width(m_dc, text);
    TextFitEllipsis(m_dc, text, full);
    EXPECT_STREQ("A rather long label for a narrow column", text);

    TextFitEllipsis(m_dc, text, full / 2);
    std::string fitted = text;
    ASSERT_GE(fitted.size(), 4u);
    EXPECT_EQ("...", fitted.substr(fitted.size() - 3));
    EXPECT_LE(Width(m_dc, text), full / 2);
    EXPECT_EQ(0, strncmp(text, "A rather", 8));

    strcpy(text, "Label");
    TextFitEllipsis(m_dc, text, Width(m_dc, "...") - 1);
    EXPECT_STREQ("", text);

    strcpy(text, "WWWW");
    TextFitEllipsis(m_dc, text, Width(m_dc, "..."));
    EXPECT_STREQ("...", text);
}

TEST_F(Drawing, BitmapTextTakesTheRowBackground)
{
    // A selected row: the highlight background shows where the magenta was.
    const COLORREF row = RGB(0, 0, 128);
    RECT fill{0, 0, 200, 20};
    HBRUSH brush = CreateSolidBrush(row);
    FillRect(m_dc, &fill, brush);
    DeleteObject(brush);
    SetBkColor(m_dc, row);
    SetTextColor(m_dc, RGB(255, 255, 255));
    RECT r{0, 0, 200, 20};
    EXPECT_GT(DrawBitmapText(nullptr, m_dc, &r, kMagentaBitmap, 0, "Label", 0), 0);
    LONG base = GetDialogBaseUnits();
    int w = 2 * LOWORD(base), h = HIWORD(base), top = (20 - h) / 2;
    EXPECT_EQ(row, Pixel(0, top));
    EXPECT_EQ(row, Pixel(w - 1, top + h - 1));
    EXPECT_EQ(kRed, Pixel(w / 2, top + h / 2));
    for (int y = top; y < top + h; ++y)
        for (int x = 0; x < w; ++x) ASSERT_NE(RGB(255, 0, 255), Pixel(x, y)) << x << "," << y;

    // No bitmap: the label starts at the left edge.
    RECT second{0, 20, 200, 40};
    SetBkMode(m_dc, TRANSPARENT);
    SetTextColor(m_dc, RGB(0, 0, 0));
    DrawBitmapText(nullptr, m_dc, &second, 9469, 0, "WWWW", 0);
    bool inkNearLeft = false;
    for (int y = 20; y < 40 && !inkNearLeft; ++y)
        for (int x = 0; x < w; ++x)
            if (Pixel(x, y) == RGB(0, 0, 0)) inkNearLeft = true;
    EXPECT_TRUE(inkNearLeft);
}

TEST_F(Drawing, DisabledRowsUseTheFaceAndGreyText)
{
    SetBkColor(m_dc, RGB(0, 0, 128));
    SetTextColor(m_dc, RGB(255, 255, 255));
    RECT r{0, 0, 200, 20};
    DrawBitmapTextDisabled(nullptr, m_dc, &r, kMagentaBitmap, 0, "Label", 0);
    LONG base = GetDialogBaseUnits();
    int top = (20 - HIWORD(base)) / 2;
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), Pixel(0, top)); // the background is the face
    // Both colours of the context are given back.
    EXPECT_EQ(RGB(0, 0, 128), GetBkColor(m_dc));
    EXPECT_EQ(RGB(255, 255, 255), GetTextColor(m_dc));
}

} // namespace
