// The outlook bar's memory forms and the operations its files share.
#pragma once

#include <cstdint>

#include <windows.h>

#include <commctrl.h>
#include <ole2.h>
#include <shellapi.h>

#include "gxtk/bars/outlook.h"
#include "gxtk/base/hdlarray.h"

namespace outb {

constexpr int kNameSize = 256;
constexpr int kPathSize = 260;
constexpr UINT kFormatItem = 512; // one dragged item (OUTBDRAGITEM)
constexpr COLORREF kBackColour = RGB(219, 216, 209);

// The bar's state block, window long 0: copied out, worked on, written back.
struct OUTBSTATE {
    HDLARRAY commands;  // OUTBCATCMD
    HDLARRAY catGroups; // OUTBCATGROUP
    HIMAGELIST small;
    HIMAGELIST large;
    short hotHeader;
    short current;
    short menuGroup;
    short menuItem;
    short editedGroup;
    HDLARRAY groups; // OUTBGROUP, in display order
    HWND scroll;
    HWND list;
    HWND nameEdit;
    void* dropTarget;
    short dropPosition;
    short hotItem;
    HINSTANCE module;
    short resourceId;
    HPALETTE palette;
};

#pragma pack(push, 1)
struct OUTBCATCMD {
    short command;
    short group;
    char name[kNameSize];
    short small;
    short large;
    int32_t enabled;
};
struct OUTBCATGROUP {
    short group;
    short small;
    char name[kNameSize];
};
struct OUTBITEM {
    short command; // 0: a file shortcut
    char name[kNameSize];
    char path[kPathSize];
    short small;
    short large;
};
struct OUTBSAVEDITEM {
    short command;
    char name[kNameSize];
    char path[kPathSize];
};
// Clipboard format 512: a dragged item.
struct OUTBDRAGITEM {
    short command;
    char name[kNameSize];
    char path[kPathSize];
    char className[kNameSize];
};
#pragma pack(pop)
static_assert(sizeof(OUTBDRAGITEM) == 774);

// A group of a bar, and a saved group of the store (same form).
struct OUTBGROUP {
    char name[kNameSize];
    short view; // 1 large icons, 0 small icons
    HDLARRAY items;
};

// The scroll window's state block.
struct OUTBSCROLLSTATE {
    HWND list;
    short topItem;
    int32_t upPressed;
    int32_t downPressed;
    int32_t upShown;
    int32_t downShown;
};

// -1 and nothing copied when the window has no block.
int GetState(HWND bar, OUTBSTATE* s) noexcept;
void PutState(HWND bar, const OUTBSTATE& s) noexcept;
bool GetGroup(const OUTBSTATE& s, short group, OUTBGROUP* g) noexcept;
// The open group for an index with the sign bit set.
short ResolveGroup(const OUTBSTATE& s, short group) noexcept;
long FindCatalogCommand(HDLARRAY commands, short command) noexcept;
HBRUSH BackBrush() noexcept;
COLORREF NearestBack() noexcept;
DWORD BarStyle(HWND bar) noexcept;

// The pane (window file).
void PlacePane(HWND bar) noexcept;
void FillList(HWND bar) noexcept;
void SyncList(HWND bar) noexcept;
void ArrangeItems(HWND bar) noexcept;
void ScrollToItem(HWND bar, short item) noexcept;
void ScrollBack(HWND bar) noexcept;
void ResetArrows(HWND bar) noexcept;
// Re-place, refill, arrange and scroll back.
void RefreshPane(HWND bar) noexcept;
void ScrollStep(HWND bar, bool down) noexcept;
bool ArrowShown(HWND bar, bool down) noexcept;
int HeaderHeight() noexcept;
void ClearListSelection(HWND list) noexcept;
LRESULT OnListNotify(HWND bar, NMHDR* note) noexcept;
LRESULT CALLBACK BarWndProc(HWND bar, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK ScrollWndProc(HWND scroll, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK ListProc(HWND list, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK NameEditProc(HWND edit, UINT msg, WPARAM wp, LPARAM lp);
extern WNDPROC ListDefProc;
extern WNDPROC EditDefProc;

// Customisation (custom file).
// The active toolkit window keeps its focused control while the bar takes
// the focus, and gets it back.
void RememberFocus() noexcept;
void RestoreFocus() noexcept;
// The menu of the group or item under the point, null when none.
HMENU BuildContextMenu(HWND bar, HWND source, POINT screen) noexcept;
// Clears the process-wide values of the application's bar as it goes.
void ForgetAppBar(HWND bar) noexcept;
void BeginDrag(HWND bar, const NMLISTVIEW* note) noexcept;
void OnLabelEdit(HWND bar, NMLVDISPINFOA* info, bool begin, LRESULT* answer) noexcept;

// The store (store file).
HDLARRAY* StoreFind(short resourceId) noexcept; // the saved groups, null when none
short StoreCreate() noexcept;
void StoreFree() noexcept;
void FreeGroups(HDLARRAY groups) noexcept;

// Shell services of files.
bool FileDisplayName(const char* path, char* name) noexcept;
// Both icons or none.
bool FileIcons(const char* path, HICON* large, HICON* small) noexcept;
void FileOpen(const char* path) noexcept;

// The drop target: where a point in the list view would put an item, and
// what a drag over the bar and a drop on it do (drop file). The insertion
// mark shown is the target's own (-1 none).
enum class Spot { None, Item, Insert, ScrollUp, ScrollDown };
Spot LocatePoint(HWND bar, POINT listPoint, short* index) noexcept;
void SetMark(HWND bar, short* mark, short index) noexcept;
// The dragged data: files from the shell, or one item.
struct DROPDATA {
    bool files;
    HDROP drop;        // files, owned by the caller
    OUTBDRAGITEM item; // an item
};
// Points in the bar's client coordinates; the effect in and out.
void DragOver(HWND bar, const DROPDATA& data, POINT point, DWORD* effect, short* mark) noexcept;
void DragLeave(HWND bar, short* mark) noexcept;
void Drop(HWND bar, const DROPDATA& data, POINT point, DWORD* effect, short* mark) noexcept;
// The drop target of a bar with style 4: made and registered; revoked and
// released.
void* DropTargetCreate(HWND bar) noexcept;
void DropTargetFree(void* target) noexcept;
// Runs the drag of one item; the effect the drop gave, 0 when none.
DWORD DragItemOut(HWND bar, const OUTBDRAGITEM& item) noexcept;
// The main window's class name (256 bytes).
void MainClassName(char* name) noexcept;

} // namespace outb
