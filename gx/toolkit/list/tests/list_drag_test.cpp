// Row drag between two in-memory lists of a toolkit window, with real
// mouse and keys: a refused start sends nothing else, a drop gives the
// target one LREQ_DROPPED, a refusing owner gets none; the outlines and
// frames leave the screen as it was; the selection operations the drag
// relies on.
#include <string>
#include <vector>

#include "gxcore/errcodes.h"
#include "gxtest/dragmouse.h"
#include "gxtest/shot.h"
#include "gxtest/toolkit_fixture.h"
#include "gxtk/base/procguard.h"
#include "gxtk/ids.h"
#include "gxtk/list/list.h"
#include "gxtk/list/listreq.h"
#include "gxtk/window/wincreate.h"
#include "list/list_internal.h"

using namespace GXCore::ErrCodes;

namespace {

constexpr int kDialog = 9410, kSource = 9411, kTarget = 9412;
constexpr int kRows = 20, kHeader = 16, kRowHeight = 16;

struct Seen {
    int id;
    int16_t code;
    LONG_PTR extra; // LREQ_DROPPED: the source list; LREQ_CANDROP: columns id, base, file
};

struct DragOwner {
    std::vector<Seen> seen;
    LRESULT refuseStart = 0;
    LRESULT accept[2] = {0, 0}; // answers of the source and the target to LREQ_CANDROP
    int Count(int id, int16_t code) const
    {
        int n = 0;
        for (const Seen& s : seen) n += s.id == id && s.code == code;
        return n;
    }
};
DragOwner* Owner = nullptr;

LRESULT DragProcWork(HWND, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg != GXM_COMMAND || !lp || !Owner) return 0;
    int id = static_cast<int>(LOWORD(wp));
    int16_t code = *reinterpret_cast<int16_t*>(lp);
    switch (code) {
    case LREQ_DRAWCELL: {
        auto* r = reinterpret_cast<LISTREQ_DRAWCELL*>(lp);
        std::string text = "Ligne " + std::to_string(r->row + 1);
        DrawTextA(r->dc, text.c_str(), -1, &r->rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        return 1;
    }
    case LREQ_DRAGSTART:
        Owner->seen.push_back({id, code, 0});
        return Owner->refuseStart;
    case LREQ_DRAGEND:
        Owner->seen.push_back({id, code, 0});
        return 1;
    case LREQ_CANDROP: {
        auto* r = reinterpret_cast<LISTREQ_CANDROP*>(lp);
        Owner->seen.push_back({id, code, (r->columnsId << 16) | ((r->base & 0xFF) << 8) | (r->file & 0xFF)});
        return id == kSource ? Owner->accept[0] : id == kTarget ? Owner->accept[1] : 0;
    }
    case LREQ_DROPPED:
        Owner->seen.push_back(
            {id, code, reinterpret_cast<LONG_PTR>(reinterpret_cast<LISTREQ_DROPPED*>(lp)->source)});
        return 1;
    default:
        return 0;
    }
}

LRESULT CALLBACK DragProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("DragProc", LRESULT(0), [&] { return DragProcWork(w, msg, wp, lp); });
}

// The pixels of a screen rectangle, once what was drawn reached the screen.
std::vector<uint32_t> Grab(const RECT& r)
{
    gxtest::Pump(60);
    int w = r.right - r.left, h = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, dib);
    BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    GdiFlush();
    std::vector<uint32_t> pixels(static_cast<const uint32_t*>(bits),
                                 static_cast<const uint32_t*>(bits) + w * h);
    SelectObject(mem, old);
    DeleteObject(dib);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return pixels;
}

class RowDrag : public ToolkitTest {
protected:
    static void SetUpTestSuite()
    {
        ToolkitTest::SetUpTestSuite();
        ListRegisterClasses();
    }
    void SetUp() override
    {
        ToolkitTest::SetUp();
        Owner = &owner;
        dlg = WinCreateFromTemplate(nullptr, kDialog, kDialog, desk, DragProc, 0, FALSE);
        ASSERT_TRUE(dlg);
        SetWindowPos(dlg, HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        source = GetDlgItem(dlg, kSource);
        target = GetDlgItem(dlg, kTarget);
        ASSERT_TRUE(source && target);
        for (HWND list : {source, target}) {
            LISTDESC d{};
            ASSERT_EQ(0, ListGetDesc(list, &d));
            d.base = -1;
            d.file = 7;
            d.headerHeight = kHeader;
            d.columnsId = static_cast<int16_t>(GetDlgCtrlID(list));
            d.rowHeight = kRowHeight;
            d.rowCount = kRows;
            ASSERT_EQ(0, ListSetDesc(list, &d, TRUE));
        }
        for (long row : {2, 3, 4}) ASSERT_EQ(0, ListSelectRow(source, row, 0, TRUE, TRUE));
        SetForegroundWindow(frame);
        SetFocus(source);
        UpdateWindow(dlg);
        gxtest::Pump(30);
    }
    void TearDown() override
    {
        Owner = nullptr;
        if (dlg && IsWindow(dlg)) DestroyWindow(dlg);
        ToolkitTest::TearDown();
    }
    POINT RowPoint(HWND list, int row, int x = 40)
    {
        POINT pt{x, kHeader + row * kRowHeight + kRowHeight / 2};
        ClientToScreen(list, &pt);
        return pt;
    }
    POINT TargetPoint()
    {
        POINT pt{40, kHeader + 2 * kRowHeight + kRowHeight / 2};
        ClientToScreen(target, &pt);
        return pt;
    }
    // Alt + press on a source point, release on another.
    void AltDrag(POINT from, POINT to)
    {
        gxtest::DragPace pace;
        pace.moves = gxtest::DragPace::Cursor;
        pace.alt = true;
        pace.afterMs = 200;
        gxtest::DragMouse(nullptr, from, {to}, pace);
    }

    DragOwner owner;
    HWND dlg = nullptr, source = nullptr, target = nullptr;
};

TEST_F(RowDrag, RefusedStartSendsNothingElse)
{
    owner.refuseStart = 1;
    owner.accept[1] = 1;
    AltDrag(RowPoint(source, 3), TargetPoint());
    ASSERT_EQ(1, owner.Count(kSource, LREQ_DRAGSTART));
    EXPECT_EQ(1u, owner.seen.size()) << "no LREQ_CANDROP, LREQ_DROPPED or LREQ_DRAGEND after a refused start";
    EXPECT_EQ(3, ListCountSelected(source)) << "the Alt click selected nothing";
}

TEST_F(RowDrag, DropOnAcceptingListGivesOneDropped)
{
    owner.accept[1] = 1;
    AltDrag(RowPoint(source, 3), TargetPoint());
    EXPECT_EQ(1, owner.Count(kSource, LREQ_DRAGSTART));
    EXPECT_GE(owner.Count(kTarget, LREQ_CANDROP), 1);
    ASSERT_EQ(1, owner.Count(kTarget, LREQ_DROPPED));
    EXPECT_EQ(0, owner.Count(kSource, LREQ_DROPPED));
    EXPECT_EQ(1, owner.Count(kSource, LREQ_DRAGEND));
    for (const Seen& s : owner.seen) {
        if (s.code == LREQ_DROPPED) {
            EXPECT_EQ(reinterpret_cast<LONG_PTR>(source), s.extra);
        }
        if (s.code == LREQ_CANDROP) {
            EXPECT_EQ((kSource << 16) | 0xFF00 | 7, s.extra) << "columns, base -1, file";
        }
    }
    EXPECT_EQ(LREQ_DRAGEND, owner.seen.back().code) << "LREQ_DRAGEND closes the drag, after the drop";
    EXPECT_EQ(3, ListCountSelected(source));
    EXPECT_EQ(nullptr, GetCapture());
}

TEST_F(RowDrag, RefusingOwnerGetsNoDrop)
{
    // Neither list takes the rows; then the source itself does.
    AltDrag(RowPoint(source, 3), TargetPoint());
    EXPECT_GE(owner.Count(kTarget, LREQ_CANDROP), 1);
    EXPECT_EQ(0, owner.Count(kTarget, LREQ_DROPPED));
    EXPECT_EQ(1, owner.Count(kSource, LREQ_DRAGEND)) << "LREQ_DRAGEND even without a drop";

    owner = DragOwner{};
    owner.accept[0] = 1;
    AltDrag(RowPoint(source, 4), RowPoint(source, 5)); // no double click
    EXPECT_EQ(1, owner.Count(kSource, LREQ_DROPPED)) << "the source list may be its own target";
}

TEST_F(RowDrag, AltClickOnAnUnselectedRowDoesNothing)
{
    owner.accept[1] = 1;
    AltDrag(RowPoint(source, 8), TargetPoint());
    EXPECT_TRUE(owner.seen.empty());
    EXPECT_EQ(3, ListCountSelected(source));
    EXPECT_FALSE(ListIsRowSelected(source, 8));
}

TEST_F(RowDrag, KeyboardDragStepsAndEnterDrops)
{
    owner.accept[1] = 1;
    // Cursor placed on the first selected row shown, half the pane across.
    RECT client;
    GetClientRect(source, &client);
    POINT start{client.right / 2, kHeader + 2 * kRowHeight};
    ClientToScreen(source, &start);
    int unit = LOWORD(GetDialogBaseUnits());
    RECT t;
    GetWindowRect(target, &t);
    int steps = (t.left + 40 - start.x + unit - 1) / unit;
    ASSERT_GT(steps, 0);

    std::vector<INPUT> keys;
    for (int i = 0; i < steps; ++i) {
        keys.push_back(gxtest::KeyInput(VK_RIGHT, false));
        keys.push_back(gxtest::KeyInput(VK_RIGHT, true));
    }
    keys.push_back(gxtest::KeyInput(VK_DOWN, false));
    keys.push_back(gxtest::KeyInput(VK_DOWN, true));
    keys.push_back(gxtest::KeyInput(VK_CONTROL, false));
    keys.push_back(gxtest::KeyInput(VK_RIGHT, false));
    keys.push_back(gxtest::KeyInput(VK_RIGHT, true));
    keys.push_back(gxtest::KeyInput(VK_CONTROL, true));
    keys.push_back(gxtest::KeyInput(VK_RETURN, false));
    keys.push_back(gxtest::KeyInput(VK_RETURN, true));
    PostMessageA(source, WM_SYSCOMMAND, IDM_MOVESELECTION, 0);
    SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
    gxtest::Pump(200);

    POINT end;
    GetCursorPos(&end);
    EXPECT_EQ(start.x + steps * unit + 1, end.x) << "a base unit a step, one pixel with Ctrl";
    EXPECT_EQ(start.y + kRowHeight, end.y) << "a row a step down";
    EXPECT_EQ(1, owner.Count(kTarget, LREQ_DROPPED));
    EXPECT_EQ(1, owner.Count(kSource, LREQ_DRAGEND));
    EXPECT_EQ(nullptr, GetCapture());
}

TEST_F(RowDrag, SystemCommandWithoutASelectedRowShown)
{
    EXPECT_EQ(0, listwnd::OnSysCommand(source, SC_MINIMIZE)) << "other commands: default processing";
    // The one selected row lies below the pane.
    ListClearSelection(source, TRUE);
    ASSERT_EQ(0, ListSelectRow(source, kRows - 1, 0, TRUE, TRUE));
    LISTDESC d{};
    ASSERT_EQ(0, ListGetDesc(source, &d));
    ASSERT_LT(d.topRow[1] + d.loaded[1], kRows);
    EXPECT_EQ(1, SendMessageA(source, WM_SYSCOMMAND, IDM_MOVESELECTION, 0));
    EXPECT_TRUE(owner.seen.empty()) << "no selected row shown: no drag";
}

TEST_F(RowDrag, DropQueryAsksOnlyWindowsOfAFrame)
{
    owner.accept[1] = 1;
    struct Case {
        HWND window;
        short expected;
        int asked; // LREQ_CANDROP received by the dialog
    } cases[] = {
        {nullptr, 0, 0},
        {dlg, 0, 0}, // its frame is the desk
        {target, 1, 1},
        {source, 0, 1},
    };
    for (const Case& c : cases) {
        owner.seen.clear();
        EXPECT_EQ(c.expected, listwnd::DropQuery(c.window, 5, 2, 3));
        EXPECT_EQ(c.asked, static_cast<int>(owner.seen.size()));
    }
}

TEST_F(RowDrag, OutlinesAndFramesDrawnTwiceLeaveTheScreen)
{
    RECT src, dst;
    GetWindowRect(source, &src);
    GetWindowRect(target, &dst);
    std::vector<uint32_t> before = Grab(src);
    listwnd::DragFrames(source, 0, 0);
    EXPECT_NE(before, Grab(src)) << "the selected rows are outlined";
    listwnd::DragFrames(source, 0, 0);
    EXPECT_EQ(before, Grab(src));

    before = Grab(dst);
    listwnd::DropHighlight(target);
    EXPECT_NE(before, Grab(dst));
    listwnd::DropHighlight(target);
    EXPECT_EQ(before, Grab(dst));
}

TEST_F(RowDrag, MoveSelectionItemOnceInTheSystemMenu)
{
    HMENU menu = GetSystemMenu(dlg, FALSE);
    ASSERT_TRUE(menu);
    LISTDESC d{};
    ASSERT_EQ(0, ListGetDesc(source, &d));
    ASSERT_EQ(0, ListSetDesc(source, &d, FALSE));
    int found = 0;
    for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i)
        if (GetMenuItemID(menu, i) == IDM_MOVESELECTION) ++found;
    EXPECT_EQ(1, found);
    char text[64] = {};
    GetMenuStringA(menu, IDM_MOVESELECTION, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ("D\xe9placer la &s\xe9lection\tCtrl+F3", text);
    gxtest::Shot(dlg, "row-drag-lists");
}

// The selection operations on an in-memory list of 20 rows.
TEST_F(RowDrag, SelectionOperations)
{
    EXPECT_EQ(2, ListGetFirstSelected(source, nullptr));
    EXPECT_EQ(-1, ListSelectRow(source, 3, 0, TRUE, TRUE)) << "already selected";
    EXPECT_EQ(-1, ListSelectRow(source, 9, 0, FALSE, TRUE)) << "not selected";
    EXPECT_EQ(-1, ListSelectRow(source, kRows, 0, TRUE, TRUE)) << "out of range";
    EXPECT_EQ(3, ListCountSelected(source));

    ASSERT_EQ(0, ListSelectRow(source, 3, 0, FALSE, TRUE));
    EXPECT_TRUE(ListIsRowSelected(source, 2));
    EXPECT_FALSE(ListIsRowSelected(source, 3));
    EXPECT_TRUE(ListIsRowSelected(source, 4));
    LISTSELRANGE r{};
    ASSERT_EQ(0, ListGetSelRange(source, 1, &r));
    EXPECT_EQ(4, r.first);

    ASSERT_EQ(0, ListSelectAll(source, TRUE));
    EXPECT_EQ(kRows, ListCountSelected(source));
    ListClearSelection(source, TRUE);
    EXPECT_EQ(0, ListCountSelected(source));

    // A row below the pane is scrolled so that the pane ends with the last row.
    ASSERT_EQ(0, ListSelectOnlyRow(source, 18, 0));
    LISTDESC d{};
    ASSERT_EQ(0, ListGetDesc(source, &d));
    EXPECT_EQ(18, d.focusRow);
    EXPECT_EQ(kRows, d.topRow[1] + d.loaded[1]);
    EXPECT_LE(d.topRow[1], 18);
    EXPECT_EQ(1, ListCountSelected(source));

    // An empty list, and a single-selection list, refuse to select all.
    d.rowCount = 0;
    ASSERT_EQ(0, ListSetDesc(target, &d, FALSE));
    EXPECT_EQ(GXERR_NOMEMORY, ListSelectAll(target, FALSE));
    SetWindowLongA(source, GWL_STYLE, GetWindowLongA(source, GWL_STYLE) | LS_SINGLESEL);
    EXPECT_EQ(-1, ListSelectAll(source, FALSE));
    ASSERT_EQ(0, ListSelectRow(source, 5, 0, TRUE, FALSE));
    EXPECT_EQ(1, ListCountSelected(source)) << "one row at most";

    EXPECT_EQ(-1, ListGetBase(source));
    EXPECT_EQ(7, ListGetFile(source));
    EXPECT_EQ(kSource, ListGetColumnsId(source));
    EXPECT_EQ(kRows, ListGetRowCountRaw(source));
    EXPECT_EQ(dlg, ListGetNotifyWindow(source));
}

} // namespace
