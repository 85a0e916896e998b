// Shared drawing objects, the bitmap cache, colour mapping of the program's
// bitmaps, the embossed disabled look, and labels fitted with an ellipsis.
//
// Magenta 0xFF00FF is the background colour of the program's bitmaps; for
// the disabled look white and yellow are background too.
#pragma once

#include <windows.h>

// Fonts and brushes, made at toolkit start. 0, or GXERR_NOMEMORY (all freed again).
short DrawInit() noexcept;
void DrawDone() noexcept;
HFONT GetDialogFont() noexcept;
HFONT GetDialogBoldFont() noexcept;
HBRUSH GetDitherBrush() noexcept;
HBRUSH GetFaceBrush() noexcept;
// The old face brush is deleted.
void SetFaceBrush(HBRUSH brush) noexcept;
// Null font: the system font.
int FontGetLineHeight(HFONT font) noexcept;

// Shared bitmaps by resource id: one release per get; the last release
// deletes the bitmap. Release: 0, or GXERR_NOMEMORY when not cached.
HBITMAP BitmapCacheGet(HINSTANCE module, WORD id) noexcept;
short BitmapCacheRelease(WORD id) noexcept;

// New bitmaps (the caller deletes both); null on failure.
HBITMAP BitmapMapColors(HBITMAP bitmap, int count, const COLORREF* colors) noexcept;
HBITMAP BitmapMapColorsV(HBITMAP bitmap, int count, ...) noexcept;
HBITMAP BitmapReplaceColor(HBITMAP bitmap, COLORREF oldColor, COLORREF newColor) noexcept;
HBITMAP ResLoadBitmapMapped(HINSTANCE module, UINT id, int count, const COLORREF* colors) noexcept;
HBITMAP ResLoadBitmapReplaced(HINSTANCE module, UINT id, COLORREF oldColor, COLORREF newColor) noexcept;
BOOL BitmapIsColor(HDC dc, HBITMAP bitmap) noexcept;
HPALETTE BitmapCreatePalette(HBITMAP bitmap) noexcept;

void DrawBitmapAt(HDC dc, HBITMAP bitmap, int x, int y) noexcept;
void DrawBitmapStretched(HDC dc, HBITMAP bitmap, const RECT* rect) noexcept;
void DrawBitmapDisabled(HDC dc, HBITMAP bitmap, const RECT* rect) noexcept;

// In place; the buffer has room for two characters more than the text.
char* TextFitEllipsis(HDC dc, char* text, int width) noexcept;
char* TextFitEllipsisScreen(char* text, int width) noexcept;

// A bitmap (0 for none) and a label (string id, else the text) in the
// rectangle; flags 0 mean one line centred vertically. DrawText's result.
int DrawBitmapText(HINSTANCE module, HDC dc, const RECT* rect, WORD bitmapId, WORD stringId, const char* text,
                   UINT flags) noexcept;
int DrawBitmapTextDisabled(HINSTANCE module, HDC dc, const RECT* rect, WORD bitmapId, WORD stringId,
                           const char* text, UINT flags) noexcept;
