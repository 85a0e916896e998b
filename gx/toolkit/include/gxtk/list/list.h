// The record list: a child control of class "List" showing the rows of an
// engine file read through an index, or rows the owner keeps in memory,
// under a header band. It reads nothing by itself: every record, cell and
// gesture goes to its frame as a request of GXM_COMMAND (the request
// records below), answered by the owner or by ListDefSourceProc.
//
// Invariants:
//  1. The state block (LISTDESC) is a movable block in window long 0,
//     locked for each access; the address handed in a request is valid
//     only during that request.
//  2. Only the rows shown are read: row j of a pane's cache is row
//     topRow + j; its record position is 0 when it could not be read.
//  3. focusRow is -1 or below the row count.
#pragma once

#include <cstddef>
#include <cstdint>

#include <windows.h>

#include "gxtk/base/hdlarray.h"
#include "gxtk/messages.h"

// Window styles of a list.
enum : DWORD {
    LS_DRAGROWS = 0x10,
    LS_NOFOCUSFRAME = 0x20,
    LS_NOHILITE = 0x40,
    LS_SINGLESEL = 0x80,
    LS_SAVELAYOUT = 0x100,
    LS_HEADBUTTONS = 0x200,
    LS_TREE = 0x400,
};

#pragma pack(push, 1)
struct LISTDESC {
    int16_t base; // -1: rows in memory
    int16_t file;
    int16_t index;
    int16_t headerHeight;
    int16_t rowDataSize;
    int16_t columnsId;
    int16_t vScrollId[2];
    int16_t hScrollId[2];
    int16_t colSplitterId;
    int16_t rowSplitterId;
    int16_t cornerId;
    int32_t gridLines; // offset 26
    HDLARRAY rowArray;
    HFONT font;
    int16_t rowHeight;
    int32_t rowCount; // -1: the engine counts, -2: the owner counts
    int32_t colSplit;
    int32_t rowSplit;
    int32_t topRow[2];
    int32_t focusRow;
    uint32_t focusPos;
    int32_t loaded[2];
    int16_t gesture;
    HDLARRAY columns;
    HDLARRAY header;
    HDLARRAY selection;
    HDLARRAY rowPos[2];
    HDLARRAY rowData[2];
    HWND frameWnd;
    HDLARRAY entryKeys;
    int16_t treeColumnId;
    HANDLE tree;
    HDLARRAY entryNodes;
};

struct LISTCOLENTRY {
    int16_t id;
    int16_t width; // characters in the resource, pixels once read
    int16_t visible;
    int16_t resizable;
    int16_t movable;
};
struct LISTHEADENTRY {
    int16_t column;
    int16_t control;
};
struct LISTSELRANGE {
    int32_t first;
    uint32_t firstPos;
    int32_t last;
    uint32_t lastPos;
};
#pragma pack(pop)
static_assert(offsetof(LISTDESC, gridLines) == 26, "gridLines at 26");
static_assert(sizeof(LISTCOLENTRY) == 10 && sizeof(LISTHEADENTRY) == 4 && sizeof(LISTSELRANGE) == 16);

// Request records: the code first, then the fields in order.
struct LISTREQ {
    int16_t code;
};
struct LISTREQ_ROW { // LREQ_ACTIVATE (row), LREQ_KEYUP (virtual key)
    int16_t code;
    int32_t row;
};
struct LISTREQ_DRAWHEAD { // LREQ_DRAWHEAD
    int16_t code;
    HDC dc;
    RECT rect;
    int16_t column;
    LISTDESC* desc;
};
struct LISTREQ_DRAWCELL { // LREQ_DRAWCELL
    int16_t code;
    HDC dc;
    RECT rect;
    int32_t row;
    uint32_t pos;
    void* data;
    int16_t column;
    LISTDESC* desc;
};
struct LISTREQ_READ { // LREQ_READEND (modes 5, 6), LREQ_READNEXT (modes 7, 8)
    int16_t code;
    int16_t mode;
    LISTDESC* desc;
};
struct LISTREQ_COUNT { // LREQ_COUNT
    int16_t code;
    uint32_t pos;
    uint32_t lastPos;
    LISTDESC* desc;
    int32_t count; // set by the owner
};
struct LISTREQ_GOTO { // LREQ_GOTO
    int16_t code;
    int32_t count;
    LISTDESC* desc;
};
struct LISTREQ_ROWDATA { // LREQ_ROWDATA
    int16_t code;
    int32_t row;
    uint32_t pos;
    void* data; // rowDataSize bytes, zero-filled
    LISTDESC* desc;
};
struct LISTREQ_FIRSTROW { // LREQ_FIRSTROW
    int16_t code;
    int32_t firstPlusOne;
    int32_t firstRows; // the number of possible first rows
};

// Classes "List" (and "Split" once the splitter is there); 0 or -100.
short ListRegisterClasses() noexcept;
LRESULT CALLBACK ListWndProc(HWND list, UINT msg, WPARAM wp, LPARAM lp);
// The default answers of the record source (engine lists) and 0 to the
// notifications: 0 or the engine status of the failed read.
short ListDefSourceProc(HWND owner, short listId, void* request) noexcept;

short ListSetDesc(HWND list, const LISTDESC* desc, BOOL redraw) noexcept;
short ListGetDesc(HWND list, LISTDESC* desc) noexcept;
long ListGetRowCount(HWND list) noexcept;
long ListGetCurrentRow(HWND list) noexcept;

// The typed-text buffer shared by every list and the loop's message filter
// (255 characters and the NUL).
char* ListTypedText() noexcept;

struct LISTEACHNOTE {
    int16_t code;
    uint32_t record;
    int32_t row;
    int32_t removed; // set by the receiver when it removed the row
    int32_t stop;    // set by the receiver to end the walk
    void* user;
    int32_t item;
};
// One notification per selected row to the receiver (null: the frame) as
// GXM_COMMAND with the id (0: the list's); the receiver may remove rows.
// The last answer, or the error that stopped the walk.
short ListForEachSelected(HWND list, HWND receiver, short id, short code, void* user) noexcept;

// A record added to an engine list's source: its row is inserted at its
// rank (the whole list is rebuilt when the rank falls outside the rows).
short ListAddRecord(HWND list, uint32_t pos, BOOL redraw) noexcept;
// The list's state after a row was inserted at `row` (count, selection,
// focus row, the pane and its scroll bar).
void ListInsertRow(HWND list, LISTDESC* d, int32_t row) noexcept;

// Selection: the number of selected rows; range i of the sorted ranges.
long ListCountSelected(HWND list) noexcept;
short ListGetSelRange(HWND list, long index, LISTSELRANGE* range) noexcept;

// Split panes and the placement of the list and its companion controls.
struct LISTREQ_SPLIT { // LREQ_SPLITMOVED
    int16_t code;
    int16_t splitter; // 0 column splitter, 1 row splitter
};
// Sizes the list to width x height and places its frame, scroll bars,
// splitter boxes and corner box around it; a and b: where the main
// horizontal and vertical bars start when there is no splitter.
void ListPlace(HWND list, int a, int b, int width, int height) noexcept;
// SPLIT_MOVED from a splitter box: wParam 0 column, else row splitter.
void ListOnSplitterMsg(HWND list, WPARAM wp, LPARAM lp) noexcept;
// kind 0: the column box's new left, 1: the row box's new top, relative to
// the list; ends with LREQ_SPLITMOVED unless the move is under 3 pixels.
void ListMoveSplitter(HWND list, int kind, int position) noexcept;
short ListFitHeightToRows(HWND list, int a, int b) noexcept;
short ListFitToParent(HWND list, int a, int b) noexcept;
void ListRelayout(HWND list) noexcept;
void ListInvalidate(HWND list) noexcept;
// The first row shown in the upper pane while split, else the main pane;
// -1 when none.
long ListGetTopRow(HWND list, uint32_t* pos) noexcept;
// Row -1: the row of the record pos.
void ListShowRow(HWND list, long row, uint32_t pos) noexcept;
void ListSetCurrentRow(HWND list, long row, uint32_t pos, BOOL redraw) noexcept;
// Lays the header controls out over the columns.
void ListLayoutColumns(HWND list, BOOL repaint) noexcept;
// Row drag and drop, selection and simple operations, column customisation.
struct LISTREQ_DROPPED { // LREQ_DROPPED: rows of `source` were dropped here
    int16_t code;
    HWND source;
};
struct LISTREQ_CANDROP { // LREQ_CANDROP: nonzero takes the rows of that list
    int16_t code;
    int16_t columnsId;
    int16_t base;
    int16_t file;
};
struct LISTREQ_COLCONSTRAINT { // LREQ_COLCONSTRAINT: the owner sets the flags
    int16_t code;
    int16_t column;
    int16_t* staysHidden;
    int16_t* staysShown;
};
struct LISTREQ_COLNAME { // LREQ_COLNAME: the owner may write the name (256 bytes)
    int16_t code;
    int16_t listId;
    int16_t column;
    char* name;
};

// The drag loop from a point in screen coordinates (the caller holds the
// mouse capture); system command IDM_MOVESELECTION starts it from the first
// selected row shown (1, else 0: default processing).
void ListDragRows(HWND list, POINT start) noexcept;
LRESULT ListOnSysCommand(HWND list, WPARAM command) noexcept;
// Outlines of the selected rows shown, and the frame of a drop target,
// drawn by inversion: twice restores the screen.
void ListDragFrames(HWND list, int dx, int dy) noexcept;
void ListDropHighlight(HWND window) noexcept;
// Nonzero when the owner of the window takes rows of such a list.
short ListDropQuery(HWND window, short columnsId, short base, short file) noexcept;
void ListAddMoveSelectionItem(HWND list) noexcept;

void ListClearSelection(HWND list, BOOL redraw) noexcept;
// The first row of the first range, -1 when nothing is selected.
long ListGetFirstSelected(HWND list, uint32_t* pos) noexcept;
BOOL ListIsRowSelected(HWND list, long row) noexcept;
// -1 on single-selection lists, -100 on an empty list.
short ListSelectAll(HWND list, BOOL redraw) noexcept;
// Row -1: the row of the record.
short ListSelectOnlyRow(HWND list, long row, uint32_t pos) noexcept;
short ListSelectRow(HWND list, long row, uint32_t pos, BOOL select, BOOL redraw) noexcept;

short ListGetBase(HWND list) noexcept;
short ListGetFile(HWND list) noexcept;
short ListGetIndex(HWND list) noexcept;
// 0, or -1 on tree lists and when the current record has no rank.
short ListSetIndex(HWND list, short index) noexcept;
short ListGetColumnsId(HWND list) noexcept;
HWND ListGetNotifyWindow(HWND list) noexcept;
long ListGetRowCountRaw(HWND list) noexcept;
// LREQ_STATE to the main window while the list has the focus.
void ListNotifyMain(HWND list) noexcept;

// Dialog IDD_LISTCUSTOM: which columns of the list are shown. 0 (OK or
// Cancel), -1 when the dialog could not start.
int ListCustomizeColumns(HWND list, short columnsId, const char* titleSuffix) noexcept;

// Columns, header controls and horizontal scrolling.
struct LISTREQ_COLUMN { // LREQ_COLRESIZED, LREQ_HEADCLICK (header cell clicked)
    int16_t code;
    int16_t column;
};
struct LISTREQ_COLMOVED { // LREQ_COLMOVED
    int16_t code;
    int16_t column; // the moved column
    int16_t target; // the column that was at its new place
};
long ListGetColumnCount(HWND list) noexcept;
// 0, or -121 when the index is out of range.
short ListGetColumn(HWND list, long index, LISTCOLENTRY* entry) noexcept;
// -1 when the index is out of range.
int16_t ListGetColumnId(HWND list, long index) noexcept;
// The visible flag of the column; 0 when the id is absent.
int16_t ListFindColumn(HWND list, int16_t id) noexcept;
// The list's own array (display order, widths in pixels).
HDLARRAY ListGetColumnArray(HWND list) noexcept;
// -100 when the id is absent; the caller lays the list out again.
short ListSetColumnVisible(HWND list, int16_t id, BOOL visible) noexcept;
// Id -1: every column. -100 when the id is absent.
short ListRemoveColumn(HWND list, int16_t id) noexcept;
// The entry's width in characters of the frame's font.
short ListInsertColumn(HWND list, long index, const LISTCOLENTRY* entry) noexcept;
short ListLoadColumns(HWND list, int16_t columnsId) noexcept;
short ListLoadHeader(HWND list, int16_t headerId) noexcept;
// Scrolls each column pane so that the column of that header control is
// wholly in view.
void ListShowColumn(HWND list, int16_t control) noexcept;
// The column's left edge from the main pane's horizontal position (low
// word) and from the left pane's while split (high word); 0 on error.
long ListGetColumnScroll(HWND list, long index) noexcept;
// Column id -1: every column; row -1: every row shown.
void ListInvalidateColumn(HWND list, int16_t id, long row) noexcept;
// Lays the header controls out over the columns.
void ListLayoutColumns(HWND list, BOOL repaint) noexcept;
// The frame font's height plus three border widths.
short ListCalcHeaderHeight(HWND list) noexcept;
// Ranges and pages of the scroll bars, the splitters' partner.
void ListBindControls(HWND list) noexcept;
// Header controls by column: the control of the column at a position
// (-1: the container's id), the column id of a control, -1 when none.
int16_t ListHeadGetControl(HWND list, long position) noexcept;
int16_t ListHeadFindColumn(HWND list, int16_t control) noexcept;
// Binds a column to another control; 0, or -1 when the header has none.
short ListHeadSetControl(HWND list, int16_t column, int16_t control) noexcept;
// The program's table of saved column layouts (the settings store keeps
// it): a copy of the array under the id, 0 or -100; the array kept, or null.
short ListLayoutStore(int16_t columnsId, HDLARRAY columns) noexcept;
HDLARRAY ListLayoutFind(int16_t columnsId) noexcept;

// Tree rows (style 0x400), entry insertion, removal and refresh, row queries.
#pragma pack(push, 1)
// One node of a tree list: its number, the has-children and expanded flags,
// its parent's number (0 for a root) and its entry's key.
struct LISTTREENODE {
    int32_t number;
    int32_t hasChildren;
    int32_t parent;
    uint32_t data;
    int32_t expanded;
};
// LREQ_HASCHILDREN to LREQ_PARENT, LREQ_MOREPARENTS to LREQ_ROWREMOVED: up to
// three words.
struct LISTREQ_TREE {
    int16_t code;
    int32_t a;
    int32_t b;
    int32_t c;
};
struct LISTREQ_CHILD { // LREQ_FIRSTCHILD, LREQ_NEXTCHILD
    int16_t code;
    LISTDESC* desc;
    uint32_t parent;
    int16_t zero;
};
struct LISTENTRYCHANGE {
    HWND list;
    int32_t entry;
    uint32_t record;
    uint32_t key;
    LISTDESC* desc;
};
#pragma pack(pop)
static_assert(sizeof(LISTTREENODE) == 20 && sizeof(LISTREQ_TREE) == 14);

// The tree store: the visible sequence (one node number per row) and the
// node array, owned by a list window.
HANDLE ListTreeNew(HWND list) noexcept;
void ListTreeFree(HANDLE tree) noexcept;
int32_t ListTreeNewNumber(HANDLE tree) noexcept;
long ListTreeFindNode(HDLARRAY nodes, int32_t number) noexcept;
short ListTreeGetData(HANDLE tree, int32_t node, uint32_t* data) noexcept;
int32_t ListTreeGetParent(HANDLE tree, int32_t node) noexcept;
int32_t ListTreeHasChildren(HANDLE tree, int32_t node) noexcept;
int32_t ListTreeIsExpanded(HANDLE tree, int32_t node) noexcept;
int32_t ListTreeFirstChild(HANDLE tree, int32_t node) noexcept;
int32_t ListTreeNthChild(HANDLE tree, int32_t node, long n) noexcept;
int32_t ListTreeNextSibling(HANDLE tree, int32_t node) noexcept;
long ListTreeChildCount(HANDLE tree, int32_t node) noexcept;
int ListTreeDepth(HANDLE tree, int32_t node) noexcept;
int ListTreeIndent(HANDLE tree, int32_t node) noexcept;
long ListTreeFindRow(HANDLE tree, int32_t node) noexcept;
int32_t ListTreeNodeAtRow(HANDLE tree, long row) noexcept;
long ListTreeRowCount(HANDLE tree) noexcept;
short ListTreeAddNode(HANDLE tree, int32_t parent, int32_t hasChildren, uint32_t data,
                      int32_t number) noexcept;
short ListTreeInsertNode(HANDLE tree, int32_t before, int32_t hasChildren, uint32_t data,
                         int32_t number) noexcept;
void ListTreeSetNode(HANDLE tree, int32_t node, int32_t hasChildren, uint32_t data) noexcept;
void ListTreeRemoveNode(HANDLE tree, int32_t node) noexcept;
void ListTreeExpand(HANDLE tree, int32_t node) noexcept;
void ListTreeCollapse(HANDLE tree, int32_t node) noexcept;
void ListTreeDrawButton(HANDLE tree, int32_t node, HDC dc, const RECT* cell) noexcept;
int ListTreeHitButton(HANDLE tree, int32_t node, int x, int y, int cellLeft) noexcept;

// The tree of a list window, by entry (an item of entryKeys/entryNodes).
int32_t ListGetEntryNode(HWND list, long entry) noexcept;
long ListFindNodeEntry(HWND list, int32_t node) noexcept;
int32_t ListGetEntryParent(HWND list, long entry) noexcept;
int32_t ListEntryHasChildren(HWND list, long entry) noexcept;
long ListTreeRowToEntry(HWND list, long row) noexcept;
long ListTreeEntryToRow(HWND list, long entry) noexcept;
void ListTreeExpandAll(HWND list, int32_t node, int depth) noexcept;
int ListTreeClickButton(HWND list, int x, int y) noexcept;

// Entries inserted, removed and refreshed one at a time.
void ListInsertEntry(LISTENTRYCHANGE* change) noexcept;
void ListDeleteEntry(HWND list, long entry, uint32_t record, LISTDESC* d) noexcept;
void ListRefreshEntry(HWND list, long entry, uint32_t record, LISTDESC* d) noexcept;

// Public row operations. Rows that callers name are entries on tree lists.
short ListTreeExpandLevels(HWND list, int levels) noexcept;
long ListTreeIndexToRow(HWND list, long displayRow) noexcept;
long ListRowToTreeIndex(HWND list, long row) noexcept;
int32_t ListGetItemParent(HWND list, int32_t item) noexcept;
long ListFindTreeRecord(HWND list, uint32_t pos) noexcept;
long ListFindRowItem(HWND list, int32_t item) noexcept;
int32_t ListGetRowItem(HWND list, long row) noexcept;
int32_t ListGetCurrentItem(HWND list) noexcept;
void ListInsertRowAt(HWND list, HDLARRAY rowArray, long row, BOOL redraw) noexcept;
void ListRemoveRowAt(HWND list, HDLARRAY rowArray, long row, BOOL redraw) noexcept;
void ListRemoveRow(HWND list, long row, BOOL redraw) noexcept;
void ListUpdateRecord(HWND list, uint32_t pos, BOOL move, BOOL redraw) noexcept;
void ListRedrawRow(HWND list, long row) noexcept;
long ListFindRecordRow(HWND list, uint32_t pos) noexcept;
uint32_t ListGetRowRecord(HWND list, long row) noexcept;
HDLARRAY ListGetRowArray(HWND list) noexcept;
short ListGetVisibleRowData(HWND list, long row, void* buffer) noexcept;
int16_t ListGetTreeColumn(HWND list) noexcept;
