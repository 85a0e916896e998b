// Resource modules and the resource search.
//
// One process-wide list of module handles in the order they were added: the
// program's own instance first (added when the module object sets its
// instance), then the resource modules the program loaded. Every load by id
// tries the list from the last added to the first, so that a resource in a
// loaded module replaces the program's own copy. A string counts as present
// in a module only when its text there is not empty.
//
// The list holds handles only: whoever loaded a module frees it, after
// removing it from the list.
#pragma once

#include <windows.h>

short ResModuleListInit() noexcept;
void ResModuleListFree() noexcept;
short ResModuleAdd(HINSTANCE module) noexcept;
// GXERR_NOMEMORY when the module is not in the list.
short ResModuleRemove(HINSTANCE module) noexcept;

// True when module holds the resource; the handle and size are given when
// asked for (not for strings, which are loaded by id).
bool ResFindInModule(HINSTANCE module, LPCSTR type, UINT id, HINSTANCE* outModule, HGLOBAL* outHandle,
                     DWORD* outSize) noexcept;
bool ResSearch(LPCSTR type, UINT id, HINSTANCE* outModule, HGLOBAL* outHandle, DWORD* outSize) noexcept;
HINSTANCE ResFindModule(LPCSTR type, UINT id) noexcept;

// From module only, or through the search when module is null.
HGLOBAL ResLoadEx(HINSTANCE module, LPCSTR type, UINT id, DWORD* outSize) noexcept;
HGLOBAL ResLoad(HINSTANCE module, LPCSTR type, UINT id) noexcept;
HGLOBAL ResLoadSearchedEx(LPCSTR type, UINT id, DWORD* outSize) noexcept;
HGLOBAL ResLoadSearched(LPCSTR type, UINT id) noexcept;
