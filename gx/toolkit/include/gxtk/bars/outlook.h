// The outlook bar: the vertical shortcut bar of the main window. A column of
// group headers, one group open at a time, and under it a pane of command
// items and file shortcuts. Built from the program's "OUTBFDESCR" (default
// groups and items) and "OUTBIDESCR" (the commands and groups that may be
// offered) resources, or from the user's saved layout.
//
// "OUTBFDESCR" N: short id M of the bar's "OUTBIDESCR", then 4-byte entries
// {short command (0 opens a group), short 1-based index in STR# N (0: no
// text)}. "OUTBIDESCR" M: 4-byte entries {short command (0 declares a
// catalogue group), short group id}.
//
// Every operation works on a copy of the bar's state block and writes it
// back before it calls another; failures end an operation silently.
#pragma once

#include <windows.h>

// Styles of a "GXOutBar" window.
enum : DWORD {
    OUTBS_MAINFRAME = 0x1,  // commands go to the main window; the bar can be hidden
    OUTBS_CUSTOMISE = 0x2,  // editable, draggable, its layout saved
    OUTBS_ACCEPTDROP = 0x4, // a drop target; file shortcuts offered
};

// Child ids of the application's bar and its splitter in the main window.
enum : int { OUTB_ID_BAR = 9, OUTB_ID_SPLITTER = 8 };

// Toolkit start and stop: the layout store, the brush, the two classes.
short OutbInit() noexcept;
void OutbDone() noexcept;

// The application's bar, child of the main window, with its splitter.
HWND OutbCreate(const char* settingsKey, HINSTANCE module, short resourceId) noexcept;
void OutbShow(BOOL visible) noexcept;
BOOL OutbIsShown() noexcept;
HWND OutbGetWindow() noexcept;
HWND OutbGetSplitter() noexcept;
// The command table's surface: they apply to the application's bar.
void OutbEnableCommand(WORD command, BOOL enable) noexcept;
void OutbRemoveCommand(WORD command) noexcept;
void OutbRemoveCatalogGroup(short groupId) noexcept;

// Per bar. A group index with the sign bit set means the open group.
void OutbLoadResources(HWND bar, HINSTANCE module, short resourceId) noexcept;
void OutbBuildGroups(HWND bar, HINSTANCE module, short resourceId, int ignoreSaved) noexcept;
short OutbGroupCount(HWND bar) noexcept;
short OutbGetGroupView(HWND bar, short group) noexcept;
void OutbSetGroupView(HWND bar, short group, short view) noexcept;
// Name of a group into a 256-byte buffer; false on a bad index.
bool OutbGetGroupName(HWND bar, short group, char* name) noexcept;
void OutbAddGroup(HWND bar, const char* name) noexcept;
void OutbRemoveGroup(HWND bar, short group) noexcept;
short OutbCurrentGroup(HWND bar) noexcept;
void OutbSelectGroup(HWND bar, short group) noexcept;
short OutbItemCount(HWND bar, short group) noexcept;
void OutbAddCommandItem(HWND bar, short group, WORD command, const char* name) noexcept;
void OutbInsertCommandItem(HWND bar, short position, short group, WORD command, const char* name) noexcept;
void OutbAddShortcut(HWND bar, short group, const char* path, const char* name) noexcept;
void OutbInsertShortcut(HWND bar, short position, short group, const char* path, const char* name) noexcept;
void OutbRemoveItem(HWND bar, short group, short item) noexcept;
WORD OutbGetItemCommand(HWND bar, short group, short item) noexcept;
// Name (256 bytes) and path (260 bytes) of an item; either may be null.
bool OutbGetItemText(HWND bar, short group, short item, char* name, char* path) noexcept;
BOOL OutbIsCommandEnabled(HWND bar, WORD command) noexcept;
void OutbEnableBarCommand(HWND bar, WORD command, BOOL enable) noexcept;
void OutbRemoveBarCommand(HWND bar, WORD command) noexcept;
void OutbRemoveBarCatalogGroup(HWND bar, short groupId) noexcept;
void OutbRunItem(HWND bar, short item) noexcept;

// Header geometry and hit test, in the bar's client coordinates.
RECT OutbHeaderRect(HWND bar, short header) noexcept;
short OutbHitHeader(HWND bar, POINT point) noexcept;
void OutbSetHotItem(HWND bar, short item) noexcept;

// Customisation.
void OutbContextMenu(HWND bar, HWND source, POINT screen) noexcept;
void OutbOnCommand(HWND bar, WPARAM wp, LPARAM lp) noexcept;
void OutbBeginRename(HWND bar, short group) noexcept;
void OutbEndRename(HWND bar, BOOL keep) noexcept;
WORD OutbAddFunctionDialog(HWND bar) noexcept;
void OutbReset(HWND bar) noexcept;

// The saved layouts, one per "OUTBFDESCR" id, and their registry form under
// the settings key's "Barre verticale".
void OutbStoreSave(HWND bar) noexcept;
void OutbStoreLoad(const char* settingsKey) noexcept;
void OutbStoreWrite(const char* settingsKey) noexcept;
// True when the store holds a layout for the id.
bool OutbStoreHas(short resourceId) noexcept;
// Deletes a key with all its subkeys.
void RegDeleteKeyTree(HKEY key, const char* subkey) noexcept;
