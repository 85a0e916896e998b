// What the palette sources share: the palette list, the layout of a panel's
// controls, and the interaction entry points of the windows' procedures.
#pragma once

#include <windows.h>

#include "bars/dockbar/dockbar_internal.h"
#include "gxtk/bars/palette.h"

namespace pal {

// Margins between the dock panel's edge and its controls.
constexpr int kMarginLeft = 4, kMarginTop = 3, kMarginRight = 4, kMarginBottom = 3;
constexpr int kGripLeft = 12, kGripTop = 11; // docked: room for the gripper

long FindEntry(HWND palette, PALETTEINFO* entry);
long FindEntryByPanel(HWND panel, PALETTEINFO* entry);
bool SetEntry(long index, const PALETTEINFO& entry);
void RecordDockPosition(HWND panel, int bar, int x, int y);
// The panel's controls moved to their places for an orientation.
SIZE Layout(const PALETTEINFO& entry, int bar, int cx, int cy, bool apply);
// Every bar's thickness, every bar applied, the frame laid out.
void ApplyBars(dock::SlotList (&lists)[4]);
void BuildBars(dock::SlotList (&lists)[4]);
// The floating palette sized to its measure for a client width.
void FitFloating(const PALETTEINFO& entry, int width);

// Tool bars.
LRESULT PanelNotify(HWND panel, const NMHDR* header);
bool PopChosen(HWND window, WPARAM id, LPARAM record);

// Interaction.
void Drag(HWND palette, int bar, POINT cursor);
void ResizeDrag(HWND palette, int hit, POINT cursor);
LRESULT HitTest(HWND palette, LPARAM lp);
void ContextMenu(HWND palette, POINT screen);
void MenuCommand(HWND palette, WORD id);
void MenuSelect(WPARAM wp, LPARAM lp);
void BarClick(HWND bar, POINT client, bool twice);

} // namespace pal
