// Palettes: small tool windows that carry one tool bar ("SubToolBar") and
// may be docked on the main frame's four dock bars (0 top, 1 bottom, 2 left,
// 3 right; -1 floating). Docking moves the palette's dock panel ("GxDock",
// child 10), never the palette: a docked palette's window stays hidden.
//
// Invariants:
//  1. One entry per palette, in creation order, while the palette lives.
//  2. The visible flag is what the user chose; the docked flag says where
//     the panel lives (a dock bar, or the palette window).
//  3. A palette whose tool bar has no button is never shown.
//  4. A palette whose panel holds more than its tool bar docks only on the
//     top and bottom bars.
#pragma once

#include <cstdint>

#include <windows.h>

#pragma pack(push, 1)
// The saved state of a palette, as the settings store keeps it (PaletteSet,
// PaletteGet); the stored form ends after its buttons.
struct PALETTERECORD {
    char title[256];
    int32_t visible;
    int32_t docked;
    int16_t bar;
    int32_t x, y; // the panel's top-left corner in the bar
    uint16_t count;
    uint16_t commands[200]; // 0 for a separator
};
// One palette of the list (pointer-sized handles; the system has its own
// PALETTEENTRY).
struct PALETTEINFO {
    HWND palette;
    HWND panel;
    HWND toolbar;
    int32_t visible;
    int32_t docked;
    int16_t bar;
    int32_t x, y;
};
#pragma pack(pop)
static_assert(sizeof(PALETTERECORD) == 676);

// wParam of GXM_CUSTOMIZE from the palette menu: customise one palette's
// tool bar (lParam a CUSTOMIZEREQUEST), or open the customise dialog.
enum : WPARAM { CUSTOMIZE_TOOLBAR = 150, CUSTOMIZE_DIALOG = 151 };
struct CUSTOMIZEREQUEST {
    HWND palette;
};

constexpr int kPaletteMaxButtons = 200;
constexpr int kDockPanelId = 10;
// The tool-bar pop's control id; its item i stands for command 158 + i.
constexpr int kBarPopId = 158;

short PaletteClassesRegister() noexcept;
void PaletteListFree() noexcept;
// Made from the template of that id (a tool-window template), not shown.
HWND PaletteCreate(int16_t id) noexcept;
// 1 when a saved layout was restored, 0 when there is none or on failure.
int PaletteLayoutRestore() noexcept;
void PaletteSetDefaultDocked(HWND palette) noexcept;
// With no palette: every visible floating palette shown or hidden. The tool
// bar's button count when nothing changed, else 0.
int DockBarShow(HWND palette, BOOL show) noexcept;
BOOL PaletteIsVisible(HWND palette) noexcept;
HWND PaletteGetNth(int index) noexcept;
int PaletteFind(HWND palette, PALETTEINFO* entry) noexcept;
HWND PaletteFromPanel(HWND panel) noexcept;
// Move, dock (bar 0..3) or float (bar -1) at a screen point.
void PaletteMoveTo(HWND palette, int bar, POINT screen) noexcept;
// The size a palette needs for an orientation within an available size.
SIZE PaletteMeasure(HWND palette, int bar, int cx, int cy) noexcept;
SIZE PaletteDockedSize(HWND palette, int bar) noexcept;
// Whether the palette may dock on that bar.
bool PaletteCanDock(HWND palette, int bar) noexcept;

// Tool bars: customisation and command states on every palette at once.
void PaletteCustomize(HWND palette) noexcept;
void PaletteEnableCommand(WORD id, BOOL enable) noexcept;
BOOL PaletteIsCommandEnabled(WORD id) noexcept;
void PaletteCheckCommand(WORD id, BOOL check) noexcept;
short PaletteRemoveCommand(WORD id) noexcept;
void PaletteRefresh(HWND panel, BOOL clean) noexcept;
// The tool-bar pop: filled from a POPUP resource (0 empties and disables it).
void BarPopSetItems(int16_t popupId, WORD command) noexcept;
WORD BarPopGetCommand() noexcept;

// The dock bars' procedure (class "GxBar", made by the main frame).
LRESULT CALLBACK DockBarWndProc(HWND bar, UINT msg, WPARAM wp, LPARAM lp);
// The thickness a bar needs for the panels it holds.
int DockBarThickness(int bar) noexcept;
