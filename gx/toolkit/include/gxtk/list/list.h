// The record list: a child control of class "List" showing the rows of an
// engine file read through an index, or rows the owner keeps in memory,
// under a header band. It reads nothing by itself: every record, cell and
// gesture goes to its owner (the parent window) as a request of
// GXM_COMMAND (listreq.h), answered there or by ListDefSourceProc. Tree
// rows: listtree.h.
//
// Invariants:
//  1. The state block (LISTDESC) is a movable block in window long 0,
//     locked for each access; the address handed in a request is valid
//     only during that request.
//  2. Only the rows shown are read: row j of a pane's cache is row
//     topRow + j; its record position is 0 when it could not be read.
//  3. focusRow is -1 or below the row count.
#pragma once

#include <cstdint>

#include <windows.h>

#include "gxtk/base/hdlarray.h"
// Users of list.h keep the requests and the tree rows with it.
#include "gxtk/list/listreq.h"
#include "gxtk/list/listtree.h"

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

// The state block, also the description that ListSetDesc reads.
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
    int32_t gridLines;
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

// Entries of the LISTCOL and LISTHEAD resources, copied from the resource
// bytes as they are (the columns array keeps LISTCOLENTRY elements).
#pragma pack(push, 1)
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
#pragma pack(pop)
static_assert(sizeof(LISTCOLENTRY) == 10 && sizeof(LISTHEADENTRY) == 4);

struct LISTSELRANGE {
    int32_t first;
    uint32_t firstPos;
    int32_t last;
    uint32_t lastPos;
};
static_assert(sizeof(LISTSELRANGE) == 16);

// Classes "List" (and "Split" once the splitter is there); 0 or GXERR_NOMEMORY.
short ListRegisterClasses() noexcept;
LRESULT CALLBACK ListWndProc(HWND list, UINT msg, WPARAM wp, LPARAM lp);

short ListSetDesc(HWND list, const LISTDESC* desc, BOOL redraw) noexcept;
short ListGetDesc(HWND list, LISTDESC* desc) noexcept;
long ListGetRowCount(HWND list) noexcept;
long ListGetCurrentRow(HWND list) noexcept;

// The typed-text buffer shared by every list and the loop's message filter
// (255 characters and the NUL).
char* ListTypedText() noexcept;

// The note of ListForEachSelected: the code is the caller's.
struct LISTEACHNOTE {
    int16_t code;
    uint32_t record;
    int32_t row;
    int32_t removed; // set by the receiver when it removed the row
    int32_t stop;    // set by the receiver to end the walk
    void* user;
    int32_t item;
};
// One notification per selected row to the receiver (null: the owner) as
// GXM_COMMAND with the id (0: the list's); the receiver may remove rows.
// The last answer, or the error that stopped the walk.
short ListForEachSelected(HWND list, HWND receiver, short id, short code, void* user) noexcept;

// A record added to an engine list's source: its row is inserted at its
// rank (the whole list is rebuilt when the rank falls outside the rows).
short ListAddRecord(HWND list, uint32_t pos, BOOL redraw) noexcept;

// Selection: the number of selected rows; range i of the sorted ranges.
long ListCountSelected(HWND list) noexcept;
short ListGetSelRange(HWND list, long index, LISTSELRANGE* range) noexcept;

// Split panes and the placement of the list and its companion controls.
// Sizes the list to width x height and places its frame, scroll bars,
// splitter boxes and corner box around it; a and b: where the main
// horizontal and vertical bars start when there is no splitter.
void ListPlace(HWND list, int a, int b, int width, int height) noexcept;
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

// Selection and simple operations.
void ListClearSelection(HWND list, BOOL redraw) noexcept;
// The first row of the first range, -1 when nothing is selected.
long ListGetFirstSelected(HWND list, uint32_t* pos) noexcept;
BOOL ListIsRowSelected(HWND list, long row) noexcept;
// -1 on single-selection lists, GXERR_NOMEMORY on an empty list.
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
// The window the list's requests go to: its owner.
HWND ListGetNotifyWindow(HWND list) noexcept;
long ListGetRowCountRaw(HWND list) noexcept;

// Dialog IDD_LISTCUSTOM: which columns of the list are shown. 0 (OK or
// Cancel), -1 when the dialog could not start.
int ListCustomizeColumns(HWND list, short columnsId, const char* titleSuffix) noexcept;

// Columns, header controls and horizontal scrolling.
long ListGetColumnCount(HWND list) noexcept;
// 0, or GXERR_SUBSCRIPT when the index is out of range.
short ListGetColumn(HWND list, long index, LISTCOLENTRY* entry) noexcept;
// -1 when the index is out of range.
int16_t ListGetColumnId(HWND list, long index) noexcept;
// The visible flag of the column; 0 when the id is absent.
int16_t ListFindColumn(HWND list, int16_t id) noexcept;
// The list's own array (display order, widths in pixels).
HDLARRAY ListGetColumnArray(HWND list) noexcept;
// GXERR_NOMEMORY when the id is absent; the caller lays the list out again.
short ListSetColumnVisible(HWND list, int16_t id, BOOL visible) noexcept;
// Id -1: every column. GXERR_NOMEMORY when the id is absent.
short ListRemoveColumn(HWND list, int16_t id) noexcept;
// The entry's width in characters of the owner's font.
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
// The owner font's height plus three border widths.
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
// it): a copy of the array under the id, 0 or GXERR_NOMEMORY; the array kept, or null.
short ListLayoutStore(int16_t columnsId, HDLARRAY columns) noexcept;
HDLARRAY ListLayoutFind(int16_t columnsId) noexcept;

// Public row operations. Rows that callers name are entries on tree lists.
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
