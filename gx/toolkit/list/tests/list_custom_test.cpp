// Dialog IDD_LISTCUSTOM over a list of five columns whose owner pins two of
// them (2 stays shown, 4 stays hidden) and names them all: the lists start
// in the target's order, a pinned column moves by no means, OK shows exactly
// the shown list's columns, Cancel changes nothing, reset follows the
// resource's defaults. The dialog is driven by a timer of the test thread
// while it runs modally; mouse drags are real input.
#include <functional>
#include <string>
#include <vector>

#include "gxtest/dragmouse.h"
#include "gxtest/shot.h"
#include "gxtest/toolkit_fixture.h"
#include "gxtk/base/procguard.h"
#include "gxtk/ids.h"
#include "gxtk/list/list.h"
#include "gxtk/list/listreq.h"
#include "gxtk/window/wincreate.h"

namespace {

constexpr int kWindow = 9450, kTarget = 9451;
const char* const kNames[] = {"", "Code", "Libell\xe9", "Famille", "Prix interne", "Stock"};

int NamesAsked = 0;

LRESULT TargetOwnerProcWork(HWND, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg != GXM_COMMAND || !lp || LOWORD(wp) != kTarget) return 0;
    switch (*reinterpret_cast<int16_t*>(lp)) {
    case LREQ_COLCONSTRAINT: {
        auto* r = reinterpret_cast<LISTREQ_COLCONSTRAINT*>(lp);
        *r->staysShown = r->column == 2;
        *r->staysHidden = r->column == 4;
        return 1;
    }
    case LREQ_COLNAME: {
        auto* r = reinterpret_cast<LISTREQ_COLNAME*>(lp);
        ++NamesAsked;
        if (r->listId == kTarget && r->column >= 1 && r->column <= 5) strcpy(r->name, kNames[r->column]);
        return 1;
    }
    default:
        return 0;
    }
}

LRESULT CALLBACK TargetOwnerProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("TargetOwnerProc", LRESULT(0), [&] { return TargetOwnerProcWork(w, msg, wp, lp); });
}

// Steps run one per timer tick while the dialog runs; the last one ends it.
std::vector<std::function<void(HWND)>>* Steps = nullptr;
size_t Next = 0;
int Ticks = 0;

HWND FindDialog()
{
    return FindWindowA(nullptr, "Personnalisation de la liste : Articles");
}

void TickWork(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND dlg = FindDialog();
    if (++Ticks > 200) { // never hang the run
        if (dlg) PostMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
        KillTimer(nullptr, id);
        return;
    }
    // A step that pumps (a screenshot) must not run the next one inside it.
    static bool running = false;
    if (running || !dlg || !IsWindowVisible(dlg) || !Steps || Next >= Steps->size()) return;
    running = true;
    (*Steps)[Next++](dlg);
    running = false;
}

void CALLBACK Tick(HWND w, UINT msg, UINT_PTR id, DWORD time)
{
    GxProcGuard("Tick", [&] { TickWork(w, msg, id, time); });
}

class ColumnCustomisation : public ToolkitTest {
protected:
    static void SetUpTestSuite()
    {
        ToolkitTest::SetUpTestSuite();
        ListRegisterClasses();
    }
    void SetUp() override
    {
        ToolkitTest::SetUp();
        window = WinCreateFromTemplate(nullptr, kWindow, kWindow, desk, TargetOwnerProc, 0, FALSE);
        ASSERT_TRUE(window);
        ShowWindow(window, SW_SHOW);
        target = GetDlgItem(window, kTarget);
        ASSERT_TRUE(target);
        NamesAsked = 0;
    }
    void TearDown() override
    {
        Steps = nullptr;
        if (window && IsWindow(window)) DestroyWindow(window);
        ToolkitTest::TearDown();
    }
    // Runs the dialog through the steps; its result.
    int Run(std::vector<std::function<void(HWND)>> steps)
    {
        Steps = &steps;
        Next = 0;
        Ticks = 0;
        UINT_PTR timer = SetTimer(nullptr, 0, 100, Tick);
        int rc = ListCustomizeColumns(target, kTarget, "Articles");
        KillTimer(nullptr, timer);
        Steps = nullptr;
        EXPECT_EQ(steps.size(), Next) << "every step ran";
        return rc;
    }
    std::vector<int> Visible()
    {
        std::vector<int> shown;
        LISTDESC d{};
        ListGetDesc(target, &d);
        for (long k = 0, n = HdlArrayCount(d.columns); k < n; ++k) {
            LISTCOLENTRY c{};
            HdlArrayGet(d.columns, k, &c);
            if (c.visible) shown.push_back(c.id);
        }
        return shown;
    }
    std::vector<int> Order()
    {
        std::vector<int> ids;
        LISTDESC d{};
        ListGetDesc(target, &d);
        for (long k = 0, n = HdlArrayCount(d.columns); k < n; ++k) {
            LISTCOLENTRY c{};
            HdlArrayGet(d.columns, k, &c);
            ids.push_back(c.id);
        }
        return ids;
    }
    void SetVisible(int id, bool visible)
    {
        LISTDESC d{};
        ListGetDesc(target, &d);
        for (long k = 0, n = HdlArrayCount(d.columns); k < n; ++k) {
            LISTCOLENTRY c{};
            HdlArrayGet(d.columns, k, &c);
            if (c.id != id) continue;
            c.visible = visible;
            HdlArraySet(d.columns, k, &c);
        }
    }

    HWND window = nullptr, target = nullptr;
};

// The column ids a list of the dialog shows, in row order; names checked.
std::vector<int> Ids(HWND dlg, int listId)
{
    std::vector<int> ids;
    LISTDESC d{};
    ListGetDesc(GetDlgItem(dlg, listId), &d);
    for (long i = 0, n = HdlArrayCount(d.rowArray); i < n; ++i) {
        int16_t id = 0;
        if (auto* p = static_cast<int16_t*>(HdlArrayLock(d.rowArray, i))) id = *p;
        HdlArrayUnlock(d.rowArray);
        ids.push_back(id);
    }
    EXPECT_EQ(static_cast<long>(ids.size()), ListGetRowCount(GetDlgItem(dlg, listId)));
    return ids;
}

void Select(HWND dlg, int listId, std::initializer_list<long> rows)
{
    HWND list = GetDlgItem(dlg, listId);
    ListClearSelection(list, TRUE);
    for (long r : rows) ListSelectRow(list, r, 0, TRUE, TRUE);
}

void ClickButton(HWND dlg, int id)
{
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, id)));
}

// Alt + drag of row `row` of one list onto the other, as real input.
void AltDrag(HWND dlg, int fromList, long row, int toList)
{
    HWND from = GetDlgItem(dlg, fromList), to = GetDlgItem(dlg, toList);
    LISTDESC d{};
    ListGetDesc(from, &d);
    POINT a{20, d.headerHeight + static_cast<int>(row) * d.rowHeight + d.rowHeight / 2}, b{20, 10};
    ClientToScreen(from, &a);
    ClientToScreen(to, &b);
    // The dialog's own loop reads the input once this step is over.
    gxtest::DragPace pace;
    pace.moves = gxtest::DragPace::Cursor;
    pace.alt = true;
    pace.beforePressMs = 0;
    pace.afterMs = 0;
    gxtest::DragMouse(nullptr, a, {b}, pace);
}

TEST_F(ColumnCustomisation, ListsFollowTheTargetAndOkShowsTheShownList)
{
    std::vector<int> before = Order();
    std::string title;
    std::vector<int> hidden0, shown0, shownAfterAdd, hiddenAfterDrag;
    int rc = Run({
        [&](HWND dlg) {
            char t[300] = {};
            GetWindowTextA(dlg, t, sizeof t);
            title = t;
            hidden0 = Ids(dlg, IDC_COLHIDDEN);
            shown0 = Ids(dlg, IDC_COLSHOWN);
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, IDC_COLADD))) << "nothing selected";
            gxtest::Shot(dlg, "column-customisation");
            // Columns 3 and 4 to the shown list: 4 stays hidden.
            Select(dlg, IDC_COLHIDDEN, {0, 1});
            ClickButton(dlg, IDC_COLADD);
            shownAfterAdd = Ids(dlg, IDC_COLSHOWN);
            // Column 5 out again by a drag to the available list.
            Select(dlg, IDC_COLSHOWN, {3});
        },
        [&](HWND dlg) { AltDrag(dlg, IDC_COLSHOWN, 3, IDC_COLHIDDEN); },
        [&](HWND dlg) { hiddenAfterDrag = Ids(dlg, IDC_COLHIDDEN); },
        [&](HWND dlg) { ClickButton(dlg, IDOK); },
    });
    EXPECT_EQ(0, rc);
    EXPECT_EQ("Personnalisation de la liste : Articles", title);
    EXPECT_EQ((std::vector<int>{3, 4}), hidden0) << "hidden columns in the target's order";
    EXPECT_EQ((std::vector<int>{1, 2, 5}), shown0);
    EXPECT_EQ((std::vector<int>{1, 2, 3, 5}), shownAfterAdd) << "3 takes its place; 4 stays hidden";
    EXPECT_EQ((std::vector<int>{4, 5}), hiddenAfterDrag) << "dropped rows take their place";
    EXPECT_EQ((std::vector<int>{1, 2, 3}), Visible()) << "OK shows exactly the shown list";
    EXPECT_EQ(before, Order()) << "the order never changes";
    EXPECT_GE(NamesAsked, 5);
}

TEST_F(ColumnCustomisation, StaysShownColumnNeverLeaves)
{
    std::vector<int> afterButton, afterDrag, afterActivate, lastOne;
    int rc = Run({
        [&](HWND dlg) {
            // Every shown column selected: all but column 2 leave.
            Select(dlg, IDC_COLSHOWN, {0, 1, 2});
            ClickButton(dlg, IDC_COLREMOVE);
            afterButton = Ids(dlg, IDC_COLSHOWN);
            Select(dlg, IDC_COLSHOWN, {0});
        },
        [&](HWND dlg) { AltDrag(dlg, IDC_COLSHOWN, 0, IDC_COLHIDDEN); },
        [&](HWND dlg) {
            afterDrag = Ids(dlg, IDC_COLSHOWN);
            // Enter activates the selected row: a move as a double click.
            HWND shown = GetDlgItem(dlg, IDC_COLSHOWN);
            ListSelectOnlyRow(shown, 0, 0);
            SendMessageA(shown, WM_KEYDOWN, VK_RETURN, 0);
            afterActivate = Ids(dlg, IDC_COLSHOWN);
            // The menu command and the key of the table.
            SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDM_LISTREMOVE, 1), 0);
            lastOne = Ids(dlg, IDC_COLSHOWN);
            ClickButton(dlg, IDOK);
        },
    });
    EXPECT_EQ(0, rc);
    for (const auto* ids : {&afterButton, &afterDrag, &afterActivate, &lastOne})
        EXPECT_EQ((std::vector<int>{2}), *ids);
    EXPECT_EQ((std::vector<int>{2}), Visible());
}

TEST_F(ColumnCustomisation, LastShownColumnStaysAndCancelChangesNothing)
{
    SetVisible(2, false); // hidden, yet it stays shown once shown
    std::vector<int> hidden0, shown1, shown2;
    int rc = Run({
        [&](HWND dlg) {
            hidden0 = Ids(dlg, IDC_COLHIDDEN);
            Select(dlg, IDC_COLSHOWN, {0, 1});
            ClickButton(dlg, IDC_COLREMOVE); // 1 leaves, 5 is the last one
            Select(dlg, IDC_COLSHOWN, {0});
            ClickButton(dlg, IDC_COLREMOVE);
            shown1 = Ids(dlg, IDC_COLSHOWN);
            // Column 2 (row 1 of 1, 2, 3, 4) shown, then both shown removed.
            Select(dlg, IDC_COLHIDDEN, {1});
            ClickButton(dlg, IDC_COLADD);
            Select(dlg, IDC_COLSHOWN, {0, 1});
            ClickButton(dlg, IDC_COLREMOVE);
            shown2 = Ids(dlg, IDC_COLSHOWN);
            ClickButton(dlg, IDCANCEL);
        },
    });
    EXPECT_EQ(0, rc);
    EXPECT_EQ((std::vector<int>{2, 3, 4}), hidden0) << "a hidden stays-shown column starts hidden";
    EXPECT_EQ((std::vector<int>{5}), shown1) << "one shown column always stays";
    EXPECT_EQ((std::vector<int>{2}), shown2) << "once shown, a stays-shown column stays";
    EXPECT_EQ((std::vector<int>{1, 4, 5}), Visible()) << "Cancel changes nothing";
}

TEST_F(ColumnCustomisation, ResetFollowsTheDefaults)
{
    SetVisible(1, false);
    SetVisible(3, true);
    std::vector<int> hidden, shown;
    int rc = Run({
        [&](HWND dlg) {
            ClickButton(dlg, IDC_COLRESET);
            hidden = Ids(dlg, IDC_COLHIDDEN);
            shown = Ids(dlg, IDC_COLSHOWN);
            ClickButton(dlg, IDOK);
        },
    });
    EXPECT_EQ(0, rc);
    EXPECT_EQ((std::vector<int>{3, 4}), hidden);
    EXPECT_EQ((std::vector<int>{1, 2, 5}), shown);
    EXPECT_EQ((std::vector<int>{1, 2, 5}), Visible());
}

TEST_F(ColumnCustomisation, BothListsHoldWholeRows)
{
    struct Fit {
        int rest = -1, rowHeight = 0, barTop = 0, barBottom = 0, listTop = 0, listBottom = 0;
    } fits[2];
    int rc = Run({
        [&](HWND dlg) {
            const int lists[] = {IDC_COLHIDDEN, IDC_COLSHOWN}, bars[] = {IDC_COLHIDDENBAR, IDC_COLSHOWNBAR};
            for (int i = 0; i < 2; ++i) {
                HWND list = GetDlgItem(dlg, lists[i]);
                LISTDESC d{};
                ASSERT_EQ(0, ListGetDesc(list, &d));
                RECT c, l, b;
                GetClientRect(list, &c);
                GetWindowRect(list, &l);
                GetWindowRect(GetDlgItem(dlg, bars[i]), &b);
                fits[i] = Fit{d.rowHeight > 0 ? (c.bottom - d.headerHeight) % d.rowHeight : -1,
                              d.rowHeight,
                              b.top,
                              b.bottom,
                              l.top,
                              l.bottom};
            }
            ClickButton(dlg, IDCANCEL);
        },
    });
    EXPECT_EQ(0, rc);
    for (const Fit& f : fits) {
        ASSERT_GT(f.rowHeight, 0);
        EXPECT_EQ(0, f.rest) << "a row cut at the bottom";
        EXPECT_EQ(f.listTop, f.barTop) << "the scroll bar follows the list";
        EXPECT_EQ(f.listBottom, f.barBottom);
    }
}

} // namespace
