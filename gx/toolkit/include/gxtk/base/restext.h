// Texts and other resources addressed by number.
//
// Every loader takes a module first: a given module is used as it is; a
// null module asks for the resource search (ressearch.h), which finds the
// module that holds the resource, the last loaded resource module first and
// the program itself last. Texts are ANSI (code page 1252).
#pragma once

#include <windows.h>

// Buffer of the texts of ResGetString and ResGetModuleString: 254
// characters and the NUL.
constexpr int kResTextSize = 255;

// LoadString semantics: cut to size - 1, empty when missing; the length.
int ResLoadString(HINSTANCE module, unsigned short id, char* buffer, int size) noexcept;
// Clears the buffer (kResTextSize bytes) and loads into it; the buffer.
char* ResGetModuleString(HINSTANCE module, unsigned short id, char* buffer) noexcept;
char* ResGetString(unsigned short id, char* buffer) noexcept;
// Item index (from 1) of the "STR#" list listId, NUL included, cut like
// ResGetString (kResTextSize bytes); empty when the list or the item is
// missing. The buffer.
char* ResGetIndString(HINSTANCE module, unsigned short listId, unsigned short index, char* buffer) noexcept;

// The Win32 loaders; a null module searches for the resource of that id
// (group cursor, accelerators, menu, bitmap, group icon) and gives null
// when no module has it.
HCURSOR ResLoadCursor(HINSTANCE module, UINT id) noexcept;
HACCEL ResLoadAccelerators(HINSTANCE module, UINT id) noexcept;
HMENU ResLoadMenu(HINSTANCE module, UINT id) noexcept;
HBITMAP ResLoadBitmap(HINSTANCE module, UINT id) noexcept;
HICON ResLoadIcon(HINSTANCE module, UINT id) noexcept;
// LoadImage; a null module searches for a bitmap of that id, whatever type.
HANDLE ResLoadImage(HINSTANCE module, UINT id, UINT type, int cx, int cy, UINT flags) noexcept;
