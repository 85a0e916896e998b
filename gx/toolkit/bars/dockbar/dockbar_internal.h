// The working slot list of one dock bar and the row algorithm that places
// docked panels (shared by the palettes and the dock bar's procedure).
#pragma once

#include <vector>

#include <windows.h>

namespace dock {

// A docked panel and its rectangle in the bar's client coordinates.
struct DOCKSLOT {
    HWND panel;
    RECT rect;
};
// Kept sorted: by top then left on horizontal bars, by left then top on
// vertical ones; a row is a run of slots with the same top (left).
using SlotList = std::vector<DOCKSLOT>;

inline bool IsHorizontal(int bar)
{
    return bar == 0 || bar == 1;
}

SlotList Build(int bar);
// size: the palette's docked measure for the bar; p in the bar's coordinates.
void Insert(int bar, SlotList& slots, HWND panel, POINT p, SIZE size);
void Remove(int bar, SlotList& slots, HWND panel);
void MoveWithin(int bar, SlotList& slots, HWND panel, POINT p, SIZE size);
int Thickness(int bar, const SlotList& slots);
// Moves every panel to its slot, records it in its palette's entry and shows
// it; false when the batch failed.
bool Apply(int bar, const SlotList& slots);
long IndexOf(const SlotList& slots, HWND panel);

} // namespace dock
