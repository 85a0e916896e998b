// Operations that belong to parts of the toolkit not built yet. They keep
// their names and contracts; for now they do nothing and answer the neutral
// value (success, "not consumed", "nothing found").
#pragma once

#include <windows.h>

#include "gxtk/base/hdlarray.h"

// Menus, personalised menus and the window list.
short MenuPersoInit() noexcept;
short MenuPersoStart() noexcept;
void MenuPersoDone() noexcept;
void WinListInit(short menuId) noexcept;
void WinListDone() noexcept;
void WinListAdd(HWND window) noexcept;
void WinListRemove(HWND window) noexcept;
void WinListSetCurrent(HWND window) noexcept;
void WinListSetTitle(HWND window) noexcept;

// Help and the ActiveX host.
BOOL HelpPreTranslate(MSG* msg) noexcept;
void HelpDone() noexcept;
void OleHostInit(HACCEL table) noexcept;
void OleHostDone() noexcept;

// Dialog personalisation and the outlook bar.
void DlgPersoApply(HWND window, short oldTemplateId, short oldVariantId, HDLARRAY keptIds) noexcept;
BOOL DlgPersoContextMenu(HWND window, LPARAM point) noexcept;
BOOL OutbIsShown() noexcept;
HWND OutbGetWindow() noexcept;
HWND OutbGetSplitter() noexcept;
