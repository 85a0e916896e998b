// The fixture of the column tests: a list of seven columns (resource 9430)
// with a header of one edit per column, its bars and a spare edit; the
// owner records the column requests and where the cells and header cells
// were painted; each test's layouts in a settings key of its own.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include <shlwapi.h>

#include "gxtest/gui.h"
#include "gxtest/listbase.h"
#include "gxtest/listowner.h"
#include "gxtk/list/list.h"
#include "gxtk/settings/settings.h"

namespace listcolumns {

inline constexpr int kListId = 9430, kContainerId = 9431, kFirstEditId = 9432, kHBarId = 9443, kVBarId = 9444;
inline constexpr int kSmallListId = 9440, kBareHeadId = 9441, kSpareEditId = 9442;
inline constexpr int kPopHeadId = 9445, kPopEditId = 9446, kPopId = 9447, kColBoxId = 9448, kLeftBarId = 9449;
inline constexpr int kRows = 40, kHeaderHeight = 20, kListTop = 40, kListWidth = 240;

struct Seen {
    std::vector<std::vector<int16_t>> requests; // LREQ_COLRESIZED, LREQ_COLMOVED, LREQ_HEADCLICK records
    std::map<int16_t, RECT> cells, heads;       // by column id, from the last paint
};

class ListColumns : public gxtest::ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        key = std::string("Software\\GxToolkitTests\\") +
              testing::UnitTest::GetInstance()->current_test_info()->name();
        SHDeleteKeyA(HKEY_CURRENT_USER, key.c_str());
        ColumnsLoad(key.c_str());
        answers.requests = [this](HWND, short, LPARAM lp) { return Answer(lp); };
        answers.keepsFont = true;
        answers.scrollsTo = kListId;
        owner = answers.Create(desk, WS_CHILD | WS_VISIBLE, 10, 10, 420, 330, gxtest::GuiFont());
        Child("STATIC", SS_ETCHEDHORZ, kContainerId, 0, 0, 10, 10);
        for (int i = 0; i < 7; ++i) Child("EDIT", WS_BORDER | ES_AUTOHSCROLL, kFirstEditId + i, 0, 0, 40, 20);
        Child("EDIT", WS_BORDER | ES_AUTOHSCROLL, kSpareEditId, 300, 300, 40, 20);
        Child("SCROLLBAR", SBS_HORZ, kHBarId, 10, kListTop + 250, kListWidth, 16);
        Child("SCROLLBAR", SBS_VERT, kVBarId, 10 + kListWidth, kListTop, 16, 250);
        list = MakeList(0);
    }
    void TearDown() override
    {
        if (owner) DestroyWindow(owner);
        ColumnsSave(key.c_str());
        SHDeleteKeyA(HKEY_CURRENT_USER, key.c_str());
        ListTest::TearDown();
    }
    std::optional<LRESULT> Answer(LPARAM lp)
    {
        auto* code = reinterpret_cast<int16_t*>(lp);
        switch (*code) {
        case LREQ_COLRESIZED:
        case LREQ_HEADCLICK:
            seen.requests.push_back({code[0], code[1]});
            return 0;
        case LREQ_COLMOVED:
            seen.requests.push_back({code[0], code[1], code[2]});
            return 0;
        case LREQ_DRAWHEAD: {
            auto* r = reinterpret_cast<LISTREQ_DRAWHEAD*>(lp);
            seen.heads[r->column] = r->rect;
            char text[16];
            wsprintfA(text, " Col %d", r->column);
            // Left-aligned: centring a cell cut at the left rounds differently.
            DrawTextA(r->dc, text, -1, &r->rect, DT_SINGLELINE | DT_VCENTER);
            return 0;
        }
        case LREQ_DRAWCELL: {
            auto* r = reinterpret_cast<LISTREQ_DRAWCELL*>(lp);
            if (r->row == 0) seen.cells[r->column] = r->rect;
            char text[24];
            wsprintfA(text, "L%ld.%d", static_cast<long>(r->row), r->column);
            DrawTextA(r->dc, text, -1, &r->rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
            return 0;
        }
        default:
            return std::nullopt;
        }
    }
    HWND Child(const char* cls, DWORD style, int id, int x, int y, int w, int h)
    {
        HWND c = CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE | style, x, y, w, h, owner,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr),
                                 nullptr);
        SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
        return c;
    }
    // The list is made a vertical bar wider: it narrows itself by one.
    HWND MakeList(DWORD style)
    {
        return CreateWindowExA(0, "List", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 10, kListTop,
                               kListWidth + GetSystemMetrics(SM_CXVSCROLL), 250, owner,
                               reinterpret_cast<HMENU>(kListId), GetModuleHandleA(nullptr), nullptr);
    }
    void Describe(int16_t columnsId = kListId)
    {
        LISTDESC d{};
        ListGetDesc(list, &d);
        d.base = -1;
        d.headerHeight = kHeaderHeight;
        d.columnsId = columnsId;
        d.vScrollId[1] = kVBarId;
        d.hScrollId[1] = kHBarId;
        d.gridLines = 1;
        d.rowHeight = 16;
        d.rowCount = kRows;
        ASSERT_EQ(0, ListSetDesc(list, &d, TRUE));
        Repaint();
    }
    void Repaint()
    {
        seen.cells.clear();
        seen.heads.clear();
        InvalidateRect(list, nullptr, FALSE);
        UpdateWindow(list);
        UpdateWindow(owner);
        gxtest::Pump(20);
    }
    // A header control in the list's client coordinates.
    RECT ControlRect(int columnId)
    {
        RECT r{};
        GetWindowRect(gxtest::Item(owner, kFirstEditId + columnId - 1), &r);
        MapWindowPoints(nullptr, list, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    bool ControlShown(int columnId)
    {
        return IsWindowVisible(gxtest::Item(owner, kFirstEditId + columnId - 1)) != FALSE;
    }
    std::vector<int16_t> Order()
    {
        std::vector<int16_t> ids;
        for (long k = 0, n = ListGetColumnCount(list); k < n; ++k) ids.push_back(ListGetColumnId(list, k));
        return ids;
    }
    LISTCOLENTRY Column(int16_t id)
    {
        LISTCOLENTRY c{};
        for (long k = 0, n = ListGetColumnCount(list); k < n; ++k)
            if (ListGetColumn(list, k, &c) == 0 && c.id == id) return c;
        return LISTCOLENTRY{};
    }
    // The right boundary of a column, in the list's client coordinates.
    int RightEdge(int16_t id)
    {
        int x = -HScroll();
        for (long k = 0, n = ListGetColumnCount(list); k < n; ++k) {
            LISTCOLENTRY c{};
            ListGetColumn(list, k, &c);
            if (c.visible) x += c.width;
            if (c.id == id) return x;
        }
        return x;
    }
    int HScroll() { return GetScrollPos(gxtest::Item(owner, kHBarId), SB_CTL); }
    int BaseUnit() { return LOWORD(GetDialogBaseUnits()); }
    using Requests = std::vector<std::vector<int16_t>>;

    gxtest::ListOwner answers;
    Seen seen;
    std::string key;
    HWND owner = nullptr, list = nullptr;
};

} // namespace listcolumns
