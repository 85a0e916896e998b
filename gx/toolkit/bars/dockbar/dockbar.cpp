// Dock bars: the rows of docked panels, their painting and the bar's
// procedure.
#include <algorithm>

#include <windows.h>

#include "bars/dockbar/dockbar_internal.h"
#include "bars/palette/palette_internal.h"
#include "base/toolkitstate.h"
#include "gxcore/boundary.h"
#include "gxtk/bars/palette.h"
#include "gxtk/base/procguard.h"
#include "gxtk/messages.h"

namespace dock {
namespace {

int Along(bool h, const RECT& r)
{
    return h ? r.left : r.top;
}
int AlongEnd(bool h, const RECT& r)
{
    return h ? r.right : r.bottom;
}
int Across(bool h, const RECT& r)
{
    return h ? r.top : r.left;
}
int Length(bool h, const RECT& r)
{
    return h ? r.right - r.left : r.bottom - r.top;
}
int Pitch(bool h, const RECT& r)
{
    return (h ? r.bottom - r.top : r.right - r.left) - 2;
}
void MoveAlong(bool h, RECT& r, int start)
{
    if (h)
        OffsetRect(&r, start - r.left, 0);
    else
        OffsetRect(&r, 0, start - r.top);
}
void MoveAcross(bool h, RECT& r, int by)
{
    if (h)
        OffsetRect(&r, 0, by);
    else
        OffsetRect(&r, by, 0);
}
bool Meet(const RECT& a, const RECT& b)
{
    RECT o;
    return IntersectRect(&o, &a, &b) != 0;
}

struct Row {
    size_t first, last; // inclusive
};

std::vector<Row> Rows(bool h, const SlotList& s)
{
    std::vector<Row> rows;
    for (size_t i = 0; i < s.size(); ++i) {
        if (!rows.empty() && Across(h, s[rows.back().first].rect) == Across(h, s[i].rect))
            rows.back().last = i;
        else
            rows.push_back(Row{i, i});
    }
    return rows;
}

size_t RowOf(const std::vector<Row>& rows, size_t i)
{
    for (size_t r = 0; r < rows.size(); ++r)
        if (i >= rows[r].first && i <= rows[r].last) return r;
    return rows.size();
}

int BarLength(int bar)
{
    RECT c{};
    if (HWND w = Toolkit.bars[bar]) GetClientRect(w, &c);
    return IsHorizontal(bar) ? c.right : c.bottom;
}

size_t InsertSorted(bool h, SlotList& s, const DOCKSLOT& slot)
{
    int a = Across(h, slot.rect), n = Along(h, slot.rect);
    size_t i = 0;
    while (i < s.size()) {
        int ka = Across(h, s[i].rect), kn = Along(h, s[i].rect);
        if (ka > a || (ka == a && kn >= n)) break;
        ++i;
    }
    s.insert(s.begin() + static_cast<long>(i), slot);
    return i;
}

// Overlaps resolved outwards from slot i: neighbours overlap by 2 pixels.
void Resolve(bool h, SlotList& s, const Row& row, size_t i)
{
    for (size_t j = i; j > row.first; --j) {
        RECT& prev = s[j - 1].rect;
        const RECT& next = s[j].rect;
        if (Meet(prev, next) || Along(h, prev) > Along(h, next))
            MoveAlong(h, prev, Along(h, next) + 2 - Length(h, prev));
    }
    for (size_t j = i + 1; j <= row.last; ++j) {
        RECT& next = s[j].rect;
        const RECT& prev = s[j - 1].rect;
        if (Meet(prev, next) || Along(h, next) < Along(h, prev)) MoveAlong(h, next, AlongEnd(h, prev) - 2);
    }
}

void Fit(int bar, SlotList& s, size_t i)
{
    bool h = IsHorizontal(bar);
    std::vector<Row> rows = Rows(h, s);
    size_t r = RowOf(rows, i);
    if (r >= rows.size()) return;
    const Row row = rows[r];
    Resolve(h, s, row, i);
    int length = BarLength(bar);
    RECT& last = s[row.last].rect;
    if (AlongEnd(h, last) > length + 2) {
        MoveAlong(h, last, length + 2 - Length(h, last));
        Resolve(h, s, row, row.last);
    }
    int nearEdge = h ? -2 : 0;
    RECT& first = s[row.first].rect;
    if (Along(h, first) < nearEdge) {
        MoveAlong(h, first, nearEdge);
        Resolve(h, s, row, row.first);
    }
}

bool HasRoom(bool h, const SlotList& s, const Row& row, const RECT& candidate, int length)
{
    int sum = 0;
    for (size_t k = row.first; k <= row.last; ++k) sum += Length(h, s[k].rect);
    int own = Length(h, candidate);
    const RECT& last = s[row.last].rect;
    int second = Along(h, last) < Along(h, candidate) ? sum : sum + own - Length(h, last);
    return !(sum + own >= length && second >= length);
}

struct Target {
    long join = -1;     // the row the candidate joins
    long firstHit = -1; // else the first row it touched
    long newRow = 0;    // else the index of the row it opens
};

Target Search(int bar, const SlotList& s, const std::vector<Row>& rows, const RECT& candidate)
{
    bool h = IsHorizontal(bar);
    int length = BarLength(bar);
    Target t;
    for (size_t r = 0; r < rows.size(); ++r) {
        const RECT& f = s[rows[r].first].rect;
        RECT band = h ? RECT{0, f.top, length, f.bottom} : RECT{f.left, 0, f.right, length};
        RECT o;
        if (!IntersectRect(&o, &band, &candidate)) continue;
        int overlap = h ? o.bottom - o.top : o.right - o.left;
        int own = h ? candidate.bottom - candidate.top : candidate.right - candidate.left;
        if (overlap * 3 >= own * 2 && HasRoom(h, s, rows[r], candidate, length)) {
            t.join = static_cast<long>(r);
            return t;
        }
        if (t.firstHit < 0) t.firstHit = static_cast<long>(r);
    }
    long count = static_cast<long>(rows.size());
    if (Across(h, candidate) <= 0)
        t.newRow = 0;
    else
        t.newRow = t.firstHit >= 0 ? std::min(t.firstHit + 1, count) : 0;
    return t;
}

} // namespace

long IndexOf(const SlotList& slots, HWND panel)
{
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].panel == panel) return static_cast<long>(i);
    return -1;
}

SlotList Build(int bar)
{
    SlotList s;
    HWND w = Toolkit.bars[bar];
    if (!w) return s;
    bool h = IsHorizontal(bar);
    for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        DOCKSLOT slot{c, {}};
        GetWindowRect(c, &slot.rect);
        MapWindowPoints(nullptr, w, reinterpret_cast<POINT*>(&slot.rect), 2);
        InsertSorted(h, s, slot);
    }
    return s;
}

void Insert(int bar, SlotList& s, HWND panel, POINT p, SIZE size)
{
    bool h = IsHorizontal(bar);
    int w = size.cx, hh = size.cy;
    RECT candidate{p.x, p.y, p.x + w, p.y + hh};
    std::vector<Row> rows = Rows(h, s);
    Target t = Search(bar, s, rows, candidate);
    int across;
    if (t.join >= 0) {
        across = Across(h, s[rows[static_cast<size_t>(t.join)].first].rect);
    } else {
        long r = t.newRow;
        if (r < static_cast<long>(rows.size())) {
            size_t from = rows[static_cast<size_t>(r)].first;
            int pitch = Pitch(h, s[from].rect);
            for (size_t k = from; k < s.size(); ++k) MoveAcross(h, s[k].rect, pitch);
        }
        across = bar == 0 ? r * hh : bar == 1 ? r * hh - 2 : r * (w + 2) - 2;
    }
    int x = h ? p.x : across, y = h ? across : p.y;
    DOCKSLOT slot{panel, RECT{x, y, x + w + 4, y + hh + 2}};
    size_t i = InsertSorted(h, s, slot);
    Fit(bar, s, i);
}

void Remove(int bar, SlotList& s, HWND panel)
{
    long i = IndexOf(s, panel);
    if (i < 0) return;
    bool h = IsHorizontal(bar);
    std::vector<Row> rows = Rows(h, s);
    const Row& row = rows[RowOf(rows, static_cast<size_t>(i))];
    if (row.first == row.last) {
        int pitch = Pitch(h, s[static_cast<size_t>(i)].rect);
        for (size_t k = static_cast<size_t>(i) + 1; k < s.size(); ++k) MoveAcross(h, s[k].rect, -pitch);
    }
    s.erase(s.begin() + i);
}

void MoveWithin(int bar, SlotList& s, HWND panel, POINT p, SIZE size)
{
    long i = IndexOf(s, panel);
    if (i < 0) return;
    bool h = IsHorizontal(bar);
    std::vector<Row> rows = Rows(h, s);
    size_t old = RowOf(rows, static_cast<size_t>(i));
    if (rows[old].first != rows[old].last) {
        Remove(bar, s, panel);
        Insert(bar, s, panel, p, size);
        return;
    }
    RECT candidate{p.x, p.y, p.x + size.cx, p.y + size.cy};
    Target t = Search(bar, s, rows, candidate);
    if (t.join == static_cast<long>(old)) {
        RECT& r = s[static_cast<size_t>(i)].rect;
        if (h) {
            r.left = p.x;
            r.right = p.x + size.cx + 4;
        } else {
            r.top = p.y;
            r.bottom = p.y + size.cy + 2;
        }
        Fit(bar, s, static_cast<size_t>(i));
        return;
    }
    long target = t.join >= 0 ? t.join : t.newRow;
    if (target > static_cast<long>(old)) {
        if (h)
            p.y += 2 - size.cy;
        else
            p.x += 2 - size.cx;
    }
    Remove(bar, s, panel);
    Insert(bar, s, panel, p, size);
}

int Thickness(int bar, const SlotList& s)
{
    bool h = IsHorizontal(bar);
    int sum = 0;
    for (const Row& row : Rows(h, s)) {
        int most = 0;
        for (size_t k = row.first; k <= row.last; ++k) most = std::max(most, Pitch(h, s[k].rect));
        sum += most;
    }
    if (!h && sum > 0) sum -= 2;
    return sum;
}

bool Apply(int bar, const SlotList& s)
{
    bool ok = true;
    if (!s.empty()) {
        HDWP batch = BeginDeferWindowPos(static_cast<int>(s.size()));
        ok = batch != nullptr;
        for (size_t k = 0; ok && k < s.size(); ++k) {
            const RECT& r = s[k].rect;
            HDWP next = DeferWindowPos(batch, s[k].panel, nullptr, r.left, r.top, r.right - r.left,
                                       r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
            if (next) batch = next;
            ok = next != nullptr;
        }
        // A started batch is ended even when a step failed.
        if (batch) ok = EndDeferWindowPos(batch) && ok;
    }
    for (const DOCKSLOT& slot : s) pal::RecordDockPosition(slot.panel, bar, slot.rect.left, slot.rect.top);
    for (const DOCKSLOT& slot : s) ShowWindow(slot.panel, SW_SHOWNA);
    return ok;
}

} // namespace dock

int DockBarThickness(int bar) noexcept
{
    if (bar < 0 || bar > 3) return 0;
    return GXCore::Boundary(0, [&] { return dock::Thickness(bar, dock::Build(bar)); });
}

namespace {

int BarIndex(HWND bar)
{
    for (int b = 0; b < 4; ++b)
        if (Toolkit.bars[b] == bar) return b;
    return static_cast<int>(GetDlgCtrlID(bar));
}

void PaintBar(HWND bar)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(bar, &ps);
    RECT r;
    GetClientRect(bar, &r);
    int b = BarIndex(bar);
    UINT edges = b == 0 ? BF_TOP : b == 1 ? BF_BOTTOM : BF_TOP | BF_BOTTOM;
    DrawEdge(dc, &r, EDGE_ETCHED, edges);
    EndPaint(bar, &ps);
}

LRESULT DockBarWork(HWND bar, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_PAINT:
        PaintBar(bar);
        return 0;
    case WM_CONTEXTMENU: {
        POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
        POINT c = p;
        ScreenToClient(bar, &c);
        HWND panel = ChildWindowFromPointEx(bar, c, CWP_SKIPINVISIBLE);
        pal::ContextMenu(panel && panel != bar ? PaletteFromPanel(panel) : nullptr, p);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        pal::BarClick(bar, POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))},
                      msg == WM_LBUTTONDBLCLK);
        return 0;
    case GXM_COMMAND:
        if (pal::PopChosen(bar, wp, lp)) return 0;
        break;
    default:
        break;
    }
    return DefWindowProcA(bar, msg, wp, lp);
}

} // namespace

LRESULT CALLBACK DockBarWndProc(HWND bar, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("DockBarProc", LRESULT(0), [&] { return DockBarWork(bar, msg, wp, lp); });
}
