// Page 4660 of the item window: the item's statistical and free fields, its
// photo and its linked files.
#pragma once

#include <cstdint>

#include <windows.h>

constexpr int16_t ITEM_MEDIA_PAGE = 4660;

// The view last chosen on any item window (4690 to 4693).
extern int16_t ItemMediaLastView;

LRESULT CALLBACK ArticleMediaProc(HWND page, UINT msg, WPARAM wp, LPARAM lp);

// The linked files: a chosen file copied into the multimedia folder and
// recorded; the first selected one opened with its program; the selected
// ones deleted with their copies.
void ArticleMediaAddFile(HWND page) noexcept;
void ArticleMediaOpenFile(HWND page) noexcept;
void ArticleMediaDeleteSelected(HWND page) noexcept;
// The photo: a chosen file copied and recorded in AR_Photo (the former copy
// deleted), or removed with its copy; shown in control 3909.
void ArticlePhotoChoose(HWND page) noexcept;
void ArticlePhotoRemove(HWND page) noexcept;
void ArticlePhotoShow(HWND page, const char* previous);

// The file chooser of the linked files and the photo (true with a path of
// MAX_PATH * 2 bytes at most); null: the program's open-file dialog.
using MEDIAFILECHOOSER = bool (*)(char* path);
void SetMediaFileChooser(MEDIAFILECHOOSER chooser) noexcept;
