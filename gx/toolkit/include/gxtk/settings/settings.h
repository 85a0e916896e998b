// The user's screen layout kept in the registry under the application's
// user key (a path relative to HKEY_CURRENT_USER): the main window's
// placement, the vertical bar, the last rectangle of every window id, the
// palette states, the column layout of every record list and the keyboard
// shortcuts; and a few machine-wide values.
//
// Stored positions and widths are in 1/720 inch, in memory they are pixels.
// Results are toolkit codes (0, GXERR_NOMEMORY) unless stated.
#pragma once

#include <cstdint>

#include <windows.h>

#include "gxtk/base/hdlarray.h"

constexpr int kPaletteRecordSize = 676;
constexpr int kPaletteFixedSize = 276;
constexpr int kColumnsMax = 500;

#pragma pack(push, 1)
struct MAINPLACEMENT {
    int32_t showCmd;
    int32_t left, top, right, bottom;
};
struct PLACEMENTENTRY {
    int16_t id;
    int32_t left, top, right, bottom;
};
// A column of a list's layout, as the list's column descriptors hold it.
struct COLUMNENTRY {
    int16_t id;
    int16_t width;
    int16_t visible;
    int16_t reserved[2];
};
struct SHORTCUTENTRY {
    int16_t command;
    int16_t key;
    int16_t modifiers;
};
#pragma pack(pop)
static_assert(sizeof(MAINPLACEMENT) == 20 && sizeof(PLACEMENTENTRY) == 18);
static_assert(sizeof(COLUMNENTRY) == 10 && sizeof(SHORTCUTENTRY) == 6);

// Either pointer may be null; GXERR_NOMEMORY when no device context could be made.
short ScreenGetDpi(int* x, int* y) noexcept;
// Pixels to 1/720 inch and back, rounded to whole units.
long SettingsToUnits(long pixels, int dpi) noexcept;
long SettingsToPixels(long units, int dpi) noexcept;

void SettingsReadMainPlacement(const char* key, int* showCmd, RECT* rect) noexcept;
void SettingsSaveMainPlacement(const char* key) noexcept;
// The main placement read against a given work area (the rule, for tests).
void SettingsPlaceInWorkArea(const MAINPLACEMENT& stored, const RECT& work, int* showCmd,
                             RECT* rect) noexcept;
short SettingsReadVerticalBar(const char* key, int* visible, int* width) noexcept;

short PlacementLoad(const char* key) noexcept;
short PlacementSave(const char* key) noexcept;
// Pixels; screen coordinates for pop-ups, desk-client ones for desk windows.
void PlacementSet(short windowId, const RECT* rect) noexcept;
// True and the rectangle when the id is known; a null rectangle only tests.
bool PlacementGet(short windowId, RECT* rect) noexcept;

short PaletteLoad(const char* key) noexcept;
short PaletteSave(const char* key) noexcept;
// Records of kPaletteRecordSize bytes. PaletteGet: GXERR_NOMEMORY when the table is
// missing or empty, -1 when the id is unknown.
short PaletteSet(short paletteId, const void* record) noexcept;
short PaletteGet(short paletteId, void* record) noexcept;

short ColumnsLoad(const char* key) noexcept;
short ColumnsSave(const char* key) noexcept;
// The table keeps its own copy of an array of COLUMNENTRY.
short ColumnsSet(short listId, HDLARRAY columns) noexcept;
// The table's array (still owned by the table), null when unknown.
HDLARRAY ColumnsGet(short listId) noexcept;

short ShortcutsLoad(const char* key) noexcept;
short ShortcutsSave(const char* key) noexcept;

// 1 when read, 0 otherwise; size in bytes in and out.
int SettingsReadMachineValue(unsigned short keyId, unsigned short valueId, void* buffer,
                             DWORD* size) noexcept;
int SettingsGetDocFolder(char* path) noexcept;
int SettingsGetCommFolder(char* path) noexcept;
int SettingsGetEngineCache(DWORD* value) noexcept;
short SettingsGetOptionsFolder(HMODULE module, char* path) noexcept;
