// Labels fitted into a width, and the row look of lists and combos: a
// small bitmap in a box of two by one dialog base units, then the label.
#include <cstring>

#include "gxtk/base/restext.h"
#include "gxtk/draw/draw.h"
#include "gxtk/toolkit.h"

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr char kEllipsis[] = "...";
constexpr size_t kLabelSize = 255;

int TextWidth(HDC dc, const char* text, size_t len)
{
    SIZE size{};
    GetTextExtentPoint32A(dc, text, static_cast<int>(len), &size);
    return size.cx;
}

int DrawRow(HINSTANCE module, HDC dc, const RECT* rect, WORD bitmapId, WORD stringId, const char* text,
            UINT flags, bool disabled)
{
    if (!dc || !rect) return 0;
    RECT r = *rect;
    if (bitmapId) {
        HBITMAP bitmap = nullptr;
        bool color = false;
        if (auto loaded = static_cast<HBITMAP>(
                ResLoadImage(module, bitmapId, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION))) {
            color = BitmapIsColor(dc, loaded) != FALSE;
            // The background of a colour bitmap takes the row's colour.
            if (color) bitmap = BitmapReplaceColor(loaded, kMagenta, GetBkColor(dc));
            DeleteObject(loaded);
            if (!color) bitmap = ResLoadBitmap(module, bitmapId);
        }
        if (bitmap) {
            HPALETTE palette = BitmapCreatePalette(bitmap);
            HPALETTE oldPalette = palette ? SelectPalette(dc, palette, FALSE) : nullptr;
            if (palette) RealizePalette(dc);
            LONG base = GetDialogBaseUnits();
            int w = 2 * LOWORD(base), h = HIWORD(base);
            RECT box{r.left, r.top + ((r.bottom - r.top) - h) / 2, r.left + w, 0};
            box.bottom = box.top + h;
            if (disabled && color)
                DrawBitmapDisabled(dc, bitmap, &box);
            else
                DrawBitmapStretched(dc, bitmap, &box);
            if (oldPalette) SelectPalette(dc, oldPalette, TRUE);
            if (palette) DeleteObject(palette);
            DeleteObject(bitmap);
            r.left = box.right;
        }
    }

    char label[kLabelSize + 3] = "";
    if (stringId) {
        char s[kResTextSize];
        strcpy(label, ResGetString(stringId, s));
    } else if (text) {
        strncpy(label, text, kLabelSize);
        label[kLabelSize] = '\0';
    }
    int border = GetSystemMetrics(SM_CXBORDER);
    r.left += border;
    r.right -= border;
    TextFitEllipsis(dc, label, r.right - r.left);
    if (!flags) flags = DT_NOPREFIX | DT_NOCLIP | DT_SINGLELINE | DT_VCENTER;
    return DrawTextA(dc, label, -1, &r, flags);
}

} // namespace

char* TextFitEllipsis(HDC dc, char* text, int width) noexcept
{
    size_t len = strlen(text);
    if (TextWidth(dc, text, len) <= width) return text;
    if (TextWidth(dc, kEllipsis, 3) > width) {
        text[0] = '\0';
        return text;
    }
    do {
        --len;
        memcpy(text + len, kEllipsis, sizeof kEllipsis);
    } while (len > 0 && TextWidth(dc, text, len + 3) > width);
    return text;
}

char* TextFitEllipsisScreen(char* text, int width) noexcept
{
    HWND main = ModGetMainWindow();
    HDC dc = GetDC(main);
    if (!dc) return text;
    TextFitEllipsis(dc, text, width);
    ReleaseDC(main, dc);
    return text;
}

int DrawBitmapText(HINSTANCE module, HDC dc, const RECT* rect, WORD bitmapId, WORD stringId, const char* text,
                   UINT flags) noexcept
{
    return DrawRow(module, dc, rect, bitmapId, stringId, text, flags, false);
}

int DrawBitmapTextDisabled(HINSTANCE module, HDC dc, const RECT* rect, WORD bitmapId, WORD stringId,
                           const char* text, UINT flags) noexcept
{
    COLORREF oldBk = SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    COLORREF oldText = SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    int result = DrawRow(module, dc, rect, bitmapId, stringId, text, flags, true);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBk);
    return result;
}
