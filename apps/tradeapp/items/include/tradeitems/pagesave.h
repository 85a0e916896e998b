// What the item pages beside the card share: the saves of their own item
// fields when they may close, the window title, and the depot and glossary
// pickers of the stock and complements pages.
#pragma once

#include <cstdint>

#include <windows.h>

// The title of an item page: string 4501, the reference, a blank and the
// designation; a page showing no stored item keeps its title.
void SetItemWindowTitle(HWND page) noexcept;

// Each answers 0 when stored or when nothing needed storing, 1 when refused
// or failed (shown; the page keeps its modified marks and stays open).
short SaveItemLogisticsPage(HWND page) noexcept;
short SaveItemStockPage(HWND page) noexcept;

// 1 when the shortcut of the logistics page (4511) is empty, the item's own
// or carried by no other item; else 0 after message 4410 or the failure.
short CheckArticleShortcut(HWND page) noexcept;
// 1 when the substitute reference of the stock page (4599) is empty or names
// another item without range; else 0 after message 4417, 4415 or 4450.
short CheckSubstituteRef(HWND page) noexcept;

// Pop services: the depot pop answers the label of a depot (F_DEPOT read
// through IDE_INTITULE); the glossary pop chooses, labels and searches the
// glossary entries of domain 0 not bound to a document line for entry 4561.
// Other requests go to the toolkit's default.
LRESULT DepotPopProc(HWND page, int16_t control, void* request) noexcept;
LRESULT GlossairePopProc(HWND page, int16_t control, void* request) noexcept;
