// Painting of a list: the header band as push buttons, the rows' colours,
// grid lines and focus frame; the cells themselves are drawn by the owner
// on requests 1330 and 1331.
#include <algorithm>
#include <vector>

#include "list_internal.h"
#include "vodex/intf/vodexintf.h"

namespace {

using listwnd::Desc;

void DrawFocusFrame(HDC dc, const RECT& r) noexcept
{
    DrawFocusRect(dc, &r);
}

void PaintHeader(HWND list, HDC dc, LISTDESC* d, const RECT& client) noexcept
{
    if (d->headerHeight <= 0) return;
    COLORREF oldBk = SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    COLORREF oldText = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    int x = client.left, shown = 0;
    long n = HdlArrayCount(d->columns), last = -1;
    for (long k = 0; k < n; ++k) {
        LISTCOLENTRY c{};
        HdlArrayGet(d->columns, k, &c);
        if (c.visible) last = k;
    }
    for (long k = 0; k < n; ++k) {
        LISTCOLENTRY c{};
        HdlArrayGet(d->columns, k, &c);
        if (!c.visible) continue;
        RECT cell{x + (shown ? 1 : 0), 0, x + c.width, d->headerHeight};
        RECT button = cell;
        if (k != last) button.right += GetSystemMetrics(SM_CXBORDER);
        if (RectVisible(dc, &button)) {
            DrawFrameControl(dc, &button, DFC_BUTTON, DFCS_BUTTONPUSH);
            LISTREQ_DRAWHEAD req{LREQ_DRAWHEAD, dc, cell, c.id, d};
            listwnd::Request(list, &req);
        }
        x += c.width;
        ++shown;
    }
    SetBkColor(dc, oldBk);
    SetTextColor(dc, oldText);
}

} // namespace

namespace listwnd {

// One row slot of the main pane. The row buffer of an engine list without
// row data has the file's record length: a longer record never overruns it.
void PaintRow(HWND list, HDC dc, LISTDESC* d, int j, bool selected, bool focus, int pane) noexcept
{
    uint32_t pos = j < d->loaded[pane] ? RowPosAt(d, pane, j) : 0;
    std::vector<unsigned char> buffer;
    void* data = nullptr;
    bool locked = false;
    if (d->rowDataSize > 0 && d->rowData[pane]) {
        data = HdlArrayLock(d->rowData[pane], j);
        locked = true;
    } else if (!IsMemory(d)) {
        unsigned short length = 0;
        VX_GetRecordLen(d->base, d->file, &length);
        try {
            buffer.assign(length ? length : 1, 0);
        } catch (...) {
            pos = 0;
        }
        data = buffer.data();
        if (pos && VX_SetRecordPos(d->base, d->index, pos, data)) pos = 0;
    }
    RECT r = RowPaneRect(list, d, pane);
    DWORD style = static_cast<DWORD>(GetWindowLongA(list, GWL_STYLE));
    if (style & LS_NOHILITE) selected = false;
    if (style & LS_NOFOCUSFRAME) focus = false;
    COLORREF bk = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    COLORREF text = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    COLORREF oldBk = SetBkColor(dc, bk), oldText = SetTextColor(dc, text);
    HGDIOBJ oldFont = d->font ? SelectObject(dc, d->font) : nullptr;
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWFRAME));
    HGDIOBJ oldPen = pen ? SelectObject(dc, pen) : nullptr;

    int y = r.top + j * d->rowHeight;
    RECT band{r.left, y, r.right, y + d->rowHeight};
    if (HBRUSH b = CreateSolidBrush(bk)) {
        FillRect(dc, &band, b);
        DeleteObject(b);
    }
    long row = d->topRow[pane] + j;
    // Tree rows name their entry to the owner.
    int32_t node = IsTree(d) ? ListTreeNodeAtRow(d->tree, row) : 0;
    long entry = IsTree(d) ? TreeRowEntry(d, row) : row;
    int margin = LOWORD(GetDialogBaseUnits()) / 2;
    int x = r.left, shown = 0;
    for (long k = 0, n = HdlArrayCount(d->columns); k < n; ++k) {
        LISTCOLENTRY c{};
        HdlArrayGet(d->columns, k, &c);
        if (!c.visible) continue;
        if (d->gridLines && shown) {
            MoveToEx(dc, x, y, nullptr);
            LineTo(dc, x, y + d->rowHeight);
        }
        if (entry >= 0 && row < RowCount(d) && (IsMemory(d) || pos)) {
            RECT cell{x + margin, y, x + c.width, y + d->rowHeight};
            if (RectVisible(dc, &cell) && IsTree(d) && c.id == d->treeColumnId) {
                ListTreeDrawButton(d->tree, node, dc, &cell);
                cell.left += ListTreeIndent(d->tree, node);
            }
            if (RectVisible(dc, &cell) && cell.left <= cell.right) {
                LISTREQ_DRAWCELL req{LREQ_DRAWCELL, dc,   cell, static_cast<int32_t>(entry),
                                     pos,           data, c.id, d};
                Request(list, &req);
            }
        }
        x += c.width;
        ++shown;
    }
    if (focus) {
        RECT f{r.left, y, r.left + ColumnsTotalWidth(d), y + d->rowHeight};
        DrawFocusFrame(dc, f);
    }
    if (oldPen) SelectObject(dc, oldPen);
    if (pen) DeleteObject(pen);
    if (oldFont) SelectObject(dc, oldFont);
    SetBkColor(dc, oldBk);
    SetTextColor(dc, oldText);
    if (locked) HdlArrayUnlock(d->rowData[pane]);
}

void OnPaint(HWND list) noexcept
{
    HGLOBAL saved = VX_Save(); // painting never moves the source
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(list, &ps);
    {
        Desc d(list);
        if (d) {
            HGDIOBJ oldFont = d->font ? SelectObject(dc, d->font) : nullptr;
            RECT client;
            GetClientRect(list, &client);
            PaintHeader(list, dc, d.get(), client);
            if (d->rowHeight > 0) {
                RECT pane = RowPaneRect(list, d.get(), 1);
                int n = PaneRowsFit(list, d.get(), 1);
                int first =
                    std::min(std::max(0L, ps.rcPaint.top - pane.top) / d->rowHeight, static_cast<long>(n));
                int last = std::min(
                    static_cast<int>((std::max(0L, ps.rcPaint.bottom - pane.top) + d->rowHeight - 1) /
                                     d->rowHeight),
                    n);
                bool hasFocus = GetFocus() == list;
                for (int j = first; j < last; ++j) {
                    long row = d->topRow[1] + j;
                    PaintRow(list, dc, d.get(), j, RowInSelection(d.get(), row),
                             hasFocus && d->focusRow - d->topRow[1] == j, 1);
                }
            } else {
                FillRect(dc, &ps.rcPaint, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
            }
            if (oldFont) SelectObject(dc, oldFont);
        }
    }
    EndPaint(list, &ps);
    if (saved) VX_Restore(saved);
}

} // namespace listwnd
