// Page 4540 of the item window: the item's complements (other languages,
// EDI codes, bar code, country, tax code) and its glossaries and models.
#pragma once

#include <cstdint>

#include <windows.h>

constexpr int16_t ITEM_COMPLEMENTS_PAGE = 4540;

LRESULT CALLBACK ArticleComplementsProc(HWND page, UINT msg, WPARAM wp, LPARAM lp);
// The answer to the may-close request: the page's fields written when one
// was changed; 0 the page may be left, 1 it refuses (shown).
short ArticleComplementsSave(HWND page) noexcept;
