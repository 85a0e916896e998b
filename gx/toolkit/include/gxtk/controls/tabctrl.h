// "SubTabCtrl": the system tab control filled from the "TABCTRL" resource
// of its control id, with pages addressed by page id (never tab index),
// pages hidden and shown again in their place, and page changes the window
// may refuse.
//
// "TABCTRL" resource: entries of a 16-bit little-endian page id and a zero
// terminated text, up to the end or an entry {0, ""}.
#pragma once

#include <cstdint>

#include <windows.h>

#include <commctrl.h>

// Page list element: page id and text (at most 255 characters kept).
#pragma pack(push, 1)
struct TABPAGE {
    int16_t id;
    char text[256];
};
#pragma pack(pop)
static_assert(sizeof(TABPAGE) == 258, "page list elements are 258 bytes");

short TabRegisterClass() noexcept;
int TabFindPage(HWND tab, int16_t pageId) noexcept;
int TabGetPageAt(HWND tab, int index) noexcept;
int TabGetSelectedPage(HWND tab) noexcept;
int TabSelectPage(HWND tab, int16_t pageId) noexcept;
BOOL TabShowPage(HWND tab, int16_t pageId, BOOL show) noexcept;
int TabSetPageText(HWND tab, int16_t pageId, const char* text) noexcept;
LRESULT TabOnNotify(HWND window, int16_t controlId, const NMHDR* notification) noexcept;
