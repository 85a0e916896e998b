// The list window's own helpers, shared by its files.
#pragma once

#include <cstdint>

#include <windows.h>

#include "gxtk/base/hdlarray.h"
#include "gxtk/list/list.h"
#include "gxtk/window/winlock.h"

// The list's internal operations: they dropped their List prefix inside
// this namespace (ListInsertRow became listwnd::InsertRow); the prefix stays
// with the public operations of gxtk/list/.
namespace listwnd {

// The state block of a list, locked while this lives.
using Desc = WinLock<LISTDESC>;

// The toolkit frame that holds the list (WinGetFrame: its system menu, its
// zoom, the dialog keys), the parent when no toolkit frame does. Requests,
// fonts and companion controls are the parent's (the owner's) instead.
HWND Frame(HWND list) noexcept;
// SendMessage(owner, GXM_COMMAND, control id, request).
LRESULT Request(HWND list, void* request) noexcept;
// LREQ_STATE to the main window while the list has the focus (through
// GXM_LISTNOTIFY): the state of the list changed.
void NotifyState(HWND list) noexcept;

// Rows and panes (pane 1 is the main row pane).
RECT RowPaneRect(HWND list, const LISTDESC* d, int pane) noexcept;
int PaneRowsFit(HWND list, const LISTDESC* d, int pane) noexcept;
long RowCount(const LISTDESC* d) noexcept;
bool IsMemory(const LISTDESC* d) noexcept;

// Record source.
short SourceRead(HWND list, LISTDESC* d, int16_t mode) noexcept;
uint32_t CurrentPos(const LISTDESC* d) noexcept;
short SourceSetPos(const LISTDESC* d, uint32_t pos) noexcept;
short SourceGoTo(HWND list, LISTDESC* d, int32_t n) noexcept;
long CountAfter(HWND list, LISTDESC* d, uint32_t pos) noexcept;
uint32_t PosOfRow(HWND list, LISTDESC* d, int32_t row) noexcept;
// The rank of an engine record among the rows (the rows before it), read
// from the source with the engine's current record kept; -1 when the
// source cannot count.
long RankOf(HWND list, LISTDESC* d, uint32_t pos) noexcept;
// The row of an engine record: where the main pane holds it, else its
// rank; -1 when it has no row.
long RecordRow(HWND list, LISTDESC* d, uint32_t pos) noexcept;
// The state after a row was inserted at `row` (count, selection, focus
// row, the pane and its scroll bar).
void InsertRow(HWND list, LISTDESC* d, int32_t row) noexcept;

// Cache.
void StoreRow(HWND list, LISTDESC* d, uint32_t pos, int j, int pane) noexcept;
void LoadPane(HWND list, LISTDESC* d, uint32_t pos, int pane) noexcept;
bool PullRowsDown(HWND list, LISTDESC* d, int pane) noexcept;
void FitPane(HWND list, LISTDESC* d, int pane) noexcept;
void ResizeCache(LISTDESC* d, int rows) noexcept;
uint32_t RowPosAt(const LISTDESC* d, int pane, int j) noexcept;

// Scrolling.
void UpdateVScroll(HWND list, LISTDESC* d, int pane) noexcept;
void SetVScrollPos(HWND list, LISTDESC* d, int pos, BOOL redraw, int pane) noexcept;
void OnVScroll(HWND list, WPARAM wp, LPARAM lp) noexcept;
void OnMouseWheel(HWND list, WPARAM wp, LPARAM lp) noexcept;
void OnSize(HWND list, int height) noexcept;
bool ScrollRowDown(HWND list, LISTDESC* d, int pane) noexcept;
bool ScrollRowUp(HWND list, LISTDESC* d, int pane) noexcept;

// Columns.
HDLARRAY ColumnsRead(HINSTANCE module, UINT id, HWND window) noexcept;
HDLARRAY HeadRead(HINSTANCE module, UINT id) noexcept;
int ColumnsTotalWidth(const LISTDESC* d) noexcept;

// Painting.
void OnPaint(HWND list) noexcept;
void PaintRow(HWND list, HDC dc, LISTDESC* d, int j, bool selected, bool focus, int pane) noexcept;

// Selection.
bool RowInSelection(const LISTDESC* d, long row) noexcept;
short SelAddRange(HDLARRAY* ranges, int32_t a, uint32_t pa, int32_t b, uint32_t pb) noexcept;
short SelRemoveRange(HDLARRAY* ranges, int32_t a, uint32_t pa, int32_t b, uint32_t pb) noexcept;
uint32_t SourceNeighbour(HWND list, LISTDESC* d, int16_t mode, uint32_t pos) noexcept;
void OnLButtonDown(HWND list, LPARAM lp) noexcept;
void OnDblClk(HWND list, LPARAM lp) noexcept;
void OnKeyDown(HWND list, WPARAM key) noexcept;
void NotifyKeyUp(HWND list, int key) noexcept;

} // namespace listwnd

// Split panes and placement.
namespace listwnd {
// A companion control's rectangle in its parent, and its move (a null
// window is skipped; negative sizes count as 0).
RECT RectInParent(HWND w) noexcept;
void MoveCompanion(HWND w, int x, int y, int cx, int cy, bool redraw) noexcept;
RECT SplitterBand(HWND list, const LISTDESC* d, int kind) noexcept;
RECT ColPaneRect(HWND list, const LISTDESC* d, int pane) noexcept;
int RowPaneAt(HWND list, const LISTDESC* d, int y) noexcept;
int ColPaneAt(HWND list, const LISTDESC* d, int x) noexcept;
int ActivePane(const LISTDESC* d) noexcept;
bool RowPaneShown(const LISTDESC* d, int pane) noexcept;
HWND Companion(HWND list, int16_t id) noexcept;
void SetVScrollRange(HWND list, LISTDESC* d, int pane, BOOL redraw) noexcept;
int HScrollPos(HWND list, const LISTDESC* d, int pane) noexcept;
void SetHScrollRange(HWND list, LISTDESC* d, int pane, BOOL redraw) noexcept;
void SetHScrollPos(HWND list, LISTDESC* d, int pos, BOOL redraw, int pane) noexcept;
void UpdateHScroll(HWND list, LISTDESC* d, int pane) noexcept;
void BindControls(HWND list, const LISTDESC* d) noexcept;
// Invalidates the row's band in every shown row pane where it is loaded.
void InvalidateRowBands(HWND list, const LISTDESC* d, long row) noexcept;
// SPLIT_MOVED from a splitter box: wParam 0 column, else row splitter.
void OnSplitterMsg(HWND list, WPARAM wp, LPARAM lp) noexcept;
} // namespace listwnd
// Row drag and drop.
namespace listwnd {
// An Alt click of a list with style 0x10: drags the selection when the row
// under the point is selected; true when the click was taken.
bool DragOnClick(HWND list, LPARAM lp) noexcept;
// The drag loop from a point in screen coordinates (the caller holds the
// mouse capture); system command IDM_MOVESELECTION starts it from the first
// selected row shown (1, else 0: default processing).
void DragRows(HWND list, POINT start) noexcept;
LRESULT OnSysCommand(HWND list, WPARAM command) noexcept;
// Outlines of the selected rows shown, and the frame of a drop target,
// drawn by inversion: twice restores the screen.
void DragFrames(HWND list, int dx, int dy) noexcept;
void DropHighlight(HWND window) noexcept;
// Nonzero when the owner of the window takes rows of such a list.
short DropQuery(HWND window, short columnsId, short base, short file) noexcept;
void AddMoveSelectionItem(HWND list) noexcept;
} // namespace listwnd

// Columns, header controls, horizontal scrolling, column resizing and moving.
namespace listwnd {

// Column geometry: positions index `columns`, only visible columns count.
LISTCOLENTRY ColumnAt(const LISTDESC* d, long k) noexcept;
int ColumnOffset(const LISTDESC* d, long k) noexcept;
long LastVisibleColumn(const LISTDESC* d) noexcept;
long ColumnAtX(HWND list, const LISTDESC* d, int x, int pane) noexcept;
long PrevShownColumn(const LISTDESC* d, long k) noexcept;
long NextShownColumn(const LISTDESC* d, long k) noexcept;
long ColumnAtEdge(HWND list, const LISTDESC* d, int x, int pane) noexcept;
bool ColumnIsShown(HDLARRAY columns, int16_t id) noexcept;
void FillLastColumn(HWND list, LISTDESC* d) noexcept;
int AverageCharWidth(HWND window) noexcept;

// Saved layouts (style 0x100).
void ApplySavedLayout(HWND list, LISTDESC* d, int16_t id) noexcept;
void SaveLayout(HWND list, const LISTDESC* d) noexcept;

// Header controls.
void HeadAttach(HWND list, const LISTDESC* d) noexcept;
void HeadDetach(HWND list, const LISTDESC* d) noexcept;
void LayoutColumns(HWND list, LISTDESC* d, BOOL repaint) noexcept;
int16_t HeadGetControl(const LISTDESC* d, long k) noexcept;
int16_t HeadFindColumn(const LISTDESC* d, int16_t control) noexcept;
int HeadCountControls(HDLARRAY header, int16_t column) noexcept;
void HeadScroll(HWND list, LISTDESC* d, int distance) noexcept;

// Horizontal scrolling.
void OnHScroll(HWND list, WPARAM wp, LPARAM lp) noexcept;
void HScrollPane(HWND list, LISTDESC* d, int code, int thumb, int pane) noexcept;

// Header gestures: zone 0 outside the header, 1 a cell, 2 a resizable
// boundary, -1 a fixed boundary.
int HeaderHitTest(HWND list, LISTDESC* d, int x, int y) noexcept;
void ResizeColumn(HWND list, LISTDESC* d, int x) noexcept;
void HeaderPress(HWND list, LISTDESC* d, int x) noexcept;
RECT ColumnRect(const LISTDESC* d, long k, const RECT& pane, int hpos) noexcept;

} // namespace listwnd

// Tree rows and entries.
namespace listwnd {

bool IsTree(const LISTDESC* d) noexcept;
// The entry shown on a display row of a tree list (-1: none), and the
// record position that identifies a row (its entry's key on tree lists).
long TreeRowEntry(const LISTDESC* d, long row) noexcept;
uint32_t TreeRowPos(const LISTDESC* d, long row) noexcept;
// The tree keeps quiet while it is rebuilt whole (the panes load after).
void TreeSetQuiet(HANDLE tree, bool quiet) noexcept;
void TreeRebuild(HWND list, LISTDESC* d) noexcept;
// The default answers to LREQ_NODEEXPANDED to LREQ_ROWREMOVED.
short TreeDefault(HWND list, void* request) noexcept;
bool TreeClick(HWND list, LISTDESC* d, int x, int y) noexcept;
bool TreeKey(HWND list, LISTDESC* d, bool expand) noexcept;
void RefreshRow(HWND list, LISTDESC* d, long row, uint32_t pos) noexcept;
void ShowRowInPane(HWND list, LISTDESC* d, long row, uint32_t pos, int context, int pane) noexcept;
uint32_t EntryKey(const LISTDESC* d, long entry) noexcept;
long FindRowKey(const LISTDESC* d, uint32_t key) noexcept;

// Entries inserted, removed and refreshed one at a time.
struct LISTENTRYCHANGE {
    HWND list;
    int32_t entry;
    uint32_t record;
    uint32_t key;
    LISTDESC* desc;
};
void InsertEntry(LISTENTRYCHANGE* change) noexcept;
void DeleteEntry(HWND list, long entry, uint32_t record, LISTDESC* d) noexcept;
void RefreshEntry(HWND list, long entry, uint32_t record, LISTDESC* d) noexcept;

} // namespace listwnd
