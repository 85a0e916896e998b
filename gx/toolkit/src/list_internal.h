// The list window's own helpers, shared by its files.
#pragma once

#include "gxtk/list.h"

namespace listwnd {

// The state block of a list, locked while this lives.
class Desc {
public:
    explicit Desc(HWND list) noexcept;
    ~Desc();
    Desc(const Desc&) = delete;
    Desc& operator=(const Desc&) = delete;
    explicit operator bool() const noexcept { return d != nullptr; }
    LISTDESC* operator->() const noexcept { return d; }
    LISTDESC* get() const noexcept { return d; }

private:
    HGLOBAL h = nullptr;
    LISTDESC* d = nullptr;
};

// SendMessage(frame, 1224, control id, request).
LRESULT Request(HWND list, void* request) noexcept;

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
// The default answers to 1359 to 1363.
short TreeDefault(HWND list, void* request) noexcept;
bool TreeClick(HWND list, LISTDESC* d, int x, int y) noexcept;
bool TreeKey(HWND list, LISTDESC* d, bool expand) noexcept;
void RefreshRow(HWND list, LISTDESC* d, long row, uint32_t pos) noexcept;
void ShowRowInPane(HWND list, LISTDESC* d, long row, uint32_t pos, int context, int pane) noexcept;
uint32_t EntryKey(const LISTDESC* d, long entry) noexcept;
long FindRowKey(const LISTDESC* d, uint32_t key) noexcept;

} // namespace listwnd
