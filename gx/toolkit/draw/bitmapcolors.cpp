// Colour tables of bitmaps, palettes, and the three ways to draw a bitmap.
//
// A bitmap's colours are read as a DIB: a header block with room for 256
// colour entries and a bits block, both movable and zero-filled. Changed
// tables give a new device-dependent bitmap made on the screen's context.
#include <cstdarg>
#include <memory>

#include "draw/bitmap_internal.h"
#include "gxtk/base/restext.h"
#include "gxtk/draw/draw.h"
#include "gxtk/window/winlock.h"

namespace {

constexpr size_t kDibHeaderSize = sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD); // 1064

// A movable zero-filled block owned and locked while it lives. Unlike a
// WinLock it allocates its block, and frees it once the lock is released.
class Block {
public:
    explicit Block(size_t size) : m_owned(GlobalAlloc(GHND, size), &GlobalFree), m_lock(m_owned.get()) {}
    void* Get() const { return m_lock.get(); }

private:
    std::unique_ptr<void, decltype(&GlobalFree)> m_owned; // destroyed after the lock
    WinLock<unsigned char> m_lock;
};

class ScreenDC {
public:
    ScreenDC() : m_dc(GetDC(nullptr)) {}
    ~ScreenDC()
    {
        if (m_dc) ReleaseDC(nullptr, m_dc);
    }
    operator HDC() const { return m_dc; }

private:
    HDC m_dc;
};

// A memory context with one object selected, restored and deleted at the end.
class MemDC {
public:
    MemDC(HDC like, HGDIOBJ object) : m_dc(CreateCompatibleDC(like)), m_old(nullptr)
    {
        if (m_dc && object) m_old = SelectObject(m_dc, object);
    }
    ~MemDC()
    {
        if (m_old) SelectObject(m_dc, m_old);
        if (m_dc) DeleteDC(m_dc);
    }
    MemDC(const MemDC&) = delete;
    MemDC& operator=(const MemDC&) = delete;
    bool Ok() const { return m_dc && m_old; }
    operator HDC() const { return m_dc; }

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

bool SameColor(const RGBQUAD& q, COLORREF c)
{
    return q.rgbRed == GetRValue(c) && q.rgbGreen == GetGValue(c) && q.rgbBlue == GetBValue(c);
}

RGBQUAD Quad(COLORREF c)
{
    return RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 0};
}

// Reads the bitmap as a DIB, lets change alter its colour table, and makes
// a new bitmap from it.
template <class Change> HBITMAP Rebuild(HBITMAP bitmap, Change change)
{
    if (!bitmap) return nullptr;
    ScreenDC screen;
    if (!screen) return nullptr;
    Block header(kDibHeaderSize);
    auto* bi = static_cast<BITMAPINFO*>(header.Get());
    if (!bi) return nullptr;
    bi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    if (!GetDIBits(screen, bitmap, 0, 0, nullptr, bi, DIB_RGB_COLORS)) return nullptr;
    BITMAPINFOHEADER& h = bi->bmiHeader;
    LONG height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    DWORD size = h.biSizeImage;
    if (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS) return nullptr;
    if (!size) size = static_cast<DWORD>(((h.biWidth * h.biBitCount + 31) / 32) * 4 * height);
    Block bits(size);
    if (!bits.Get()) return nullptr;
    if (!GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), bits.Get(), bi, DIB_RGB_COLORS))
        return nullptr;
    change(h, bi->bmiColors, BitmapColorEntries(h));
    return CreateDIBitmap(screen, &h, CBM_INIT, bits.Get(), bi, DIB_RGB_COLORS);
}

} // namespace

// The header block holds 256 entries: a claimed count never walks past them.
int BitmapColorEntries(const BITMAPINFOHEADER& h) noexcept
{
    if (h.biBitCount > 8) return 0;
    const DWORD indexed = 1u << h.biBitCount;
    return static_cast<int>(h.biClrUsed && h.biClrUsed < indexed ? h.biClrUsed : indexed);
}

HBITMAP BitmapMapColors(HBITMAP bitmap, int count, const COLORREF* colors) noexcept
{
    return Rebuild(bitmap, [&](const BITMAPINFOHEADER& h, RGBQUAD* table, int entries) {
        if (h.biBitCount == 1) {
            table[0] = Quad(GetSysColor(COLOR_BTNTEXT));
            table[1] = Quad(GetSysColor(COLOR_BTNFACE));
            return;
        }
        RGBQUAD face = Quad(GetSysColor(COLOR_BTNFACE));
        for (int i = 0; i < entries; ++i)
            for (int k = 0; k < count; ++k)
                if (SameColor(table[i], colors[k])) table[i] = face;
    });
}

HBITMAP BitmapMapColorsV(HBITMAP bitmap, int count, ...) noexcept
{
    COLORREF colors[16];
    if (count < 0 || count > 16) return nullptr;
    va_list args;
    va_start(args, count);
    for (int i = 0; i < count; ++i) colors[i] = va_arg(args, COLORREF);
    va_end(args);
    return BitmapMapColors(bitmap, count, colors);
}

HBITMAP BitmapReplaceColor(HBITMAP bitmap, COLORREF oldColor, COLORREF newColor) noexcept
{
    return Rebuild(bitmap, [&](const BITMAPINFOHEADER& h, RGBQUAD* table, int entries) {
        if (h.biBitCount == 1) {
            table[1] = Quad(newColor);
            return;
        }
        for (int i = 0; i < entries; ++i)
            if (SameColor(table[i], oldColor)) table[i] = Quad(newColor);
    });
}

HBITMAP ResLoadBitmapMapped(HINSTANCE module, UINT id, int count, const COLORREF* colors) noexcept
{
    auto loaded = static_cast<HBITMAP>(ResLoadImage(module, id, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!loaded) return nullptr;
    HBITMAP mapped = BitmapMapColors(loaded, count, colors);
    DeleteObject(loaded);
    return mapped;
}

HBITMAP ResLoadBitmapReplaced(HINSTANCE module, UINT id, COLORREF oldColor, COLORREF newColor) noexcept
{
    auto loaded = static_cast<HBITMAP>(ResLoadImage(module, id, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!loaded) return nullptr;
    HBITMAP replaced = BitmapReplaceColor(loaded, oldColor, newColor);
    DeleteObject(loaded);
    return replaced;
}

BOOL BitmapIsColor(HDC, HBITMAP bitmap) noexcept
{
    BITMAP bm;
    if (!GetObjectA(bitmap, sizeof bm, &bm)) return FALSE;
    return bm.bmBitsPixel * bm.bmPlanes > 1;
}

HPALETTE BitmapCreatePalette(HBITMAP bitmap) noexcept
{
    if (!bitmap) return nullptr;
    ScreenDC screen;
    Block header(kDibHeaderSize);
    auto* bi = static_cast<BITMAPINFO*>(header.Get());
    if (!screen || !bi) return nullptr;
    bi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    if (!GetDIBits(screen, bitmap, 0, 0, nullptr, bi, DIB_RGB_COLORS)) return nullptr;
    WORD bpp = bi->bmiHeader.biBitCount;
    if (bpp < 2 || bpp > 8) return CreateHalftonePalette(screen);
    // A second call with the format known fills the colour table.
    LONG height = bi->bmiHeader.biHeight < 0 ? -bi->bmiHeader.biHeight : bi->bmiHeader.biHeight;
    DWORD size = bi->bmiHeader.biSizeImage;
    if (!size) size = static_cast<DWORD>(((bi->bmiHeader.biWidth * bpp + 31) / 32) * 4 * height);
    Block bits(size);
    if (!bits.Get() ||
        !GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), bits.Get(), bi, DIB_RGB_COLORS))
        return nullptr;
    int n = BitmapColorEntries(bi->bmiHeader);
    Block logical(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
    auto* lp = static_cast<LOGPALETTE*>(logical.Get());
    if (!lp) return nullptr;
    lp->palVersion = 0x300;
    lp->palNumEntries = static_cast<WORD>(n);
    for (int i = 0; i < n; ++i) {
        const RGBQUAD& q = bi->bmiColors[i];
        lp->palPalEntry[i] = PALETTEENTRY{q.rgbRed, q.rgbGreen, q.rgbBlue, 0};
    }
    return CreatePalette(lp);
}

void DrawBitmapAt(HDC dc, HBITMAP bitmap, int x, int y) noexcept
{
    BITMAP bm;
    if (!GetObjectA(bitmap, sizeof bm, &bm)) return;
    MemDC mem(dc, bitmap);
    if (mem.Ok()) BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
}

void DrawBitmapStretched(HDC dc, HBITMAP bitmap, const RECT* rect) noexcept
{
    BITMAP bm;
    if (!rect || !GetObjectA(bitmap, sizeof bm, &bm)) return;
    MemDC mem(dc, bitmap);
    if (mem.Ok())
        StretchBlt(dc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, mem, 0, 0,
                   bm.bmWidth, bm.bmHeight, SRCCOPY);
}

void DrawBitmapDisabled(HDC dc, HBITMAP bitmap, const RECT* rect) noexcept
{
    // The brush where the mask is black, the destination where it is white.
    constexpr DWORD kRopBrushUnderMask = 0xB8074A;
    BITMAP bm;
    if (!rect || !GetObjectA(bitmap, sizeof bm, &bm)) return;
    HBITMAP mapped = BitmapMapColorsV(bitmap, 3, RGB(255, 0, 255), RGB(255, 255, 255), RGB(255, 255, 0));
    if (!mapped) return;
    HBITMAP mask = CreateBitmap(bm.bmWidth, bm.bmHeight, 1, 1, nullptr);
    HBRUSH highlight = CreateSolidBrush(GetSysColor(COLOR_BTNHIGHLIGHT));
    HBRUSH shadow = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
    if (mask && highlight && shadow) {
        MemDC image(dc, mapped);
        MemDC bits(dc, mask);
        if (image.Ok() && bits.Ok()) {
            // Face pixels become white in the mask, all others black.
            SetBkColor(image, GetSysColor(COLOR_BTNFACE));
            BitBlt(bits, 0, 0, bm.bmWidth, bm.bmHeight, image, 0, 0, SRCCOPY);
            SetBkColor(image, RGB(255, 255, 255));
            SetTextColor(image, RGB(0, 0, 0));
            HGDIOBJ oldBrush = SelectObject(image, highlight);
            BitBlt(image, 1, 1, bm.bmWidth - 1, bm.bmHeight - 1, bits, 0, 0, kRopBrushUnderMask);
            SelectObject(image, shadow);
            BitBlt(image, 0, 0, bm.bmWidth, bm.bmHeight, bits, 0, 0, kRopBrushUnderMask);
            SelectObject(image, oldBrush);
            StretchBlt(dc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, image,
                       0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
        }
    }
    if (shadow) DeleteObject(shadow);
    if (highlight) DeleteObject(highlight);
    if (mask) DeleteObject(mask);
    DeleteObject(mapped);
}
