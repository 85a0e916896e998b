// The item list window 4401: the items of the catalogue or their supplier
// rows in the order and view the item pages share, with the search by the
// start of the key, the jumps by initial letter, the switches of file and
// view, the opening of an item on its card and the deletion of items.
#pragma once

#include <cstdint>

#include <windows.h>

constexpr int16_t ITEM_LIST_WINDOW = 4401;
constexpr int16_t ITEM_LIST_CONTROL = 4402;

// The window procedure bound to window number 4401.
LRESULT CALLBACK ArticleListProc(HWND window, UINT msg, WPARAM wp, LPARAM lp);
// Command 33538: the item list window, found or opened; null when refused.
HWND ArticleListOpen() noexcept;
// Chooses order command 158, 159 or 160 for the item list: the tool-bar
// order pop-up, ItemListIndex and the open list's index follow.
void ItemListSetOrder(short order) noexcept;
// The command states of the list window when it is the active one.
void ArticleListUpdateCommands(HWND window) noexcept;
// Positions the list on the first record whose sort key is not below text.
void ArticleListSearch(HWND window, const char* text) noexcept;
