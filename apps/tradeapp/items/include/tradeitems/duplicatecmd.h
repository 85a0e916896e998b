// The Duplicate command of the item window: dialog 4670 asks the copy's
// reference and designation, then the copy is created and opened.
#pragma once

#include <cstdint>

#include <windows.h>

// 1 when the window shows a stored item held for modification and the user
// may write items; shows nothing.
int CanDuplicateArticle(HWND window) noexcept;
// Runs the command on the window's item; shows its failure.
void DuplicateArticleCommand(HWND window) noexcept;
// Dialog 4670, run with the working item record (F_ARTICLE image) as its
// user data: 1 after OK (the record holds the new AR_Ref and AR_Design), 2.
LRESULT CALLBACK DuplicateArticleDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
// Creates the copy from the working record and opens the item card on it
// with the lock flag. Raises the first failure.
void CreateDuplicatedArticle(HWND window, void* article, const char* source, int32_t lock);
