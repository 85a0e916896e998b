// Operations that belong to parts of the toolkit not built yet. They keep
// their names and contracts; for now they do nothing and answer the neutral
// value (success, "not consumed", "nothing found").
#pragma once

#include <windows.h>

#include "gxtk/base/hdlarray.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/commands/menu.h"
#include "gxtk/controls/editfmt.h"
#include "gxtk/window/appfilter.h"
#include "gxtk/window/appstart.h"
#include "gxtk/window/busy.h"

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

// The command-state table and the menus are built (cmdstate.h, menu.h).
void BarPopSetItems(UINT pop, HMENU popup) noexcept;

// Single instance, loop filter, help, ActiveX host.
BOOL HelpPreTranslate(MSG* msg) noexcept;
void HelpDone() noexcept;
void OleHostInit(HACCEL table) noexcept;
void OleHostDone() noexcept;

// Settings store: saved placements (false: none saved).
bool PlacementGet(short windowId, RECT* rect) noexcept;
void PlacementSet(short windowId, const RECT* rect) noexcept;

// Dialog personalisation, context menus, formatted edits, busy cursor.
void DlgPersoApply(HWND window, short oldTemplateId, short oldVariantId, HDLARRAY keptIds) noexcept;
BOOL DlgPersoContextMenu(HWND window, LPARAM point) noexcept;
void DockBarShow(HWND palette, BOOL show) noexcept;
BOOL OutbIsShown() noexcept;
HWND OutbGetWindow() noexcept;
HWND OutbGetSplitter() noexcept;
