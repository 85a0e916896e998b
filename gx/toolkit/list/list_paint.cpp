// Painting of a list: the header band as push buttons, the rows' colours,
// grid lines and focus frame; the cells themselves are drawn by the owner
// on requests LREQ_DRAWHEAD and LREQ_DRAWCELL.
#include <algorithm>
#include <vector>

#include "gxtk/list/listreq.h"
#include "gxtk/list/listtree.h"
#include "list/list_internal.h"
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
    long n = HdlArrayCount(d->columns), last = -1;
    for (long k = 0; k < n; ++k) {
        LISTCOLENTRY c{};
        HdlArrayGet(d->columns, k, &c);
        if (c.visible) last = k;
    }
    // Each column pane draws its header with its own horizontal position,
    // never over the other pane.
    for (int p = 1; p >= 0; --p) {
        if (p == 0 && !d->colSplit) break;
        RECT area = listwnd::ColPaneRect(list, d, p);
        int saved = SaveDC(dc);
        IntersectClipRect(dc, area.left, client.top, area.right, d->headerHeight);
        int x = area.left - listwnd::HScrollPos(list, d, p), shown = 0;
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
        RestoreDC(dc, saved);
    }
    SetBkColor(dc, oldBk);
    SetTextColor(dc, oldText);
}

void PaintSplitterBands(HWND list, HDC dc, const LISTDESC* d) noexcept
{
    int cx = GetSystemMetrics(SM_CXBORDER), cy = GetSystemMetrics(SM_CYBORDER);
    for (int kind = 0; kind < 2; ++kind) {
        if (!(kind == 0 ? d->colSplit : d->rowSplit)) continue;
        RECT band = listwnd::SplitterBand(list, d, kind);
        FillRect(dc, &band, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
        if (kind == 0) {
            InflateRect(&band, 0, 3 * cy);
            band.left += cx;
        } else {
            InflateRect(&band, 3 * cx, 0);
            band.top += cy;
        }
        DrawFrameControl(dc, &band, DFC_BUTTON, DFCS_BUTTONPUSH);
    }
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
    long row = d->topRow[pane] + j;
    // Tree rows name their entry to the owner.
    int32_t node = IsTree(d) ? ListTreeNodeAtRow(d->tree, row) : 0;
    long entry = IsTree(d) ? TreeRowEntry(d, row) : row;
    int margin = LOWORD(GetDialogBaseUnits()) / 2;
    for (int cp = 1; cp >= 0; --cp) {
        if (cp == 0 && !d->colSplit) break;
        RECT area = ColPaneRect(list, d, cp), clip;
        if (!IntersectRect(&clip, &area, &r)) continue;
        int saved = SaveDC(dc);
        IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
        RECT band{clip.left, y, clip.right, y + d->rowHeight};
        if (HBRUSH b = CreateSolidBrush(bk)) {
            FillRect(dc, &band, b);
            DeleteObject(b);
        }
        int left = area.left - HScrollPos(list, d, cp);
        int x = left, shown = 0;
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
            RECT f{left, y, left + ColumnsTotalWidth(d), y + d->rowHeight};
            DrawFocusFrame(dc, f);
        }
        RestoreDC(dc, saved);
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
            PaintSplitterBands(list, dc, d.get());
            if (d->rowHeight > 0) {
                bool hasFocus = GetFocus() == list;
                for (int p = 1; p >= 0; --p) {
                    if (p == 0 && !d->rowSplit) break;
                    RECT pane = RowPaneRect(list, d.get(), p);
                    int n = PaneRowsFit(list, d.get(), p);
                    int first = std::min(std::max(0L, ps.rcPaint.top - pane.top) / d->rowHeight,
                                         static_cast<long>(n));
                    int last = std::min(
                        static_cast<int>((std::max(0L, ps.rcPaint.bottom - pane.top) + d->rowHeight - 1) /
                                         d->rowHeight),
                        n);
                    for (int j = first; j < last; ++j) {
                        long row = d->topRow[p] + j;
                        PaintRow(list, dc, d.get(), j, RowInSelection(d.get(), row),
                                 hasFocus && d->focusRow - d->topRow[p] == j, p);
                    }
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
