// The fixture of the tree list tests: an owner that logs the tree
// notifications and answers from an in-memory model or from the engine's
// tree of items (the tests' base), a list of one tree column.
#pragma once

#include <algorithm>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "gxtest/listbase.h"
#include "gxtest/listowner.h"
#include "gxtk/files/filereg.h"
#include "gxtk/list/list.h"

namespace listtree {

inline constexpr int kListId = 9421, kLoggerId = 9420, kBarId = 9422;
inline constexpr int kHeader = 20, kRow = 16;

struct Note {
    int16_t code;
    int32_t a, b;
    bool operator==(const Note& o) const { return code == o.code && a == o.a && b == o.b; }
};
inline std::ostream& operator<<(std::ostream& os, const Note& n)
{
    return os << "{" << n.code << ", " << n.a << ", " << n.b << "}";
}
using Notes = std::vector<Note>;

// The rows an in-memory owner keeps: key i + 1 is element i; parents by key.
struct MemoryModel {
    std::vector<uint32_t> parent; // parent key of each key - 1
    std::vector<std::string> names;
    bool HasChildren(uint32_t key) const
    {
        return std::find(parent.begin(), parent.end(), key) != parent.end();
    }
};

inline Notes* Log = nullptr;
inline MemoryModel* Model = nullptr;
inline short EngineBase = -1;
inline std::vector<int32_t> DataRows;                 // rows of the LREQ_ROWDATA requests
inline std::vector<std::pair<int, uint32_t>> Updates; // file notifications seen

inline bool Logged(int16_t code)
{
    return code == LREQ_HASCHILDREN || code == LREQ_PARENT ||
           (code >= LREQ_EXPANDED && code <= LREQ_COLLAPSED) ||
           (code >= LREQ_NODEEXPANDED && code <= LREQ_ROWREMOVED);
}

// Engine children: item n (n <= 20) has the items 100n + 1 to 100n + 3;
// item 102 has a second parent, item 3, where it comes last; item 103
// moves to item 2 (last) once Moved103 is set.
inline bool Moved103 = false;
inline std::vector<int> ChildrenOf(int n)
{
    if (n < 1 || n > 20) return {};
    std::vector<int> kids{100 * n + 1, 100 * n + 2, 100 * n + 3};
    if (n == 3) kids.push_back(102);
    if (n == 1 && Moved103) kids.pop_back();
    if (n == 2 && Moved103) kids.push_back(103);
    return kids;
}

// The item number of a record; the source's current record stays.
inline int ItemNo(uint32_t pos)
{
    listbase::ITEM it{};
    HGLOBAL saved = VX_Save();
    bool read = pos && VX_SetRecordPos(EngineBase, listbase::IIT_NO, pos, &it) == 0;
    if (saved) VX_Restore(saved);
    return read ? it.no : 0;
}

// The source on item n; its position, 0 when absent.
inline uint32_t GoTo(int n)
{
    listbase::ITEM it = listbase::Item(n);
    uint32_t pos = 0;
    if (VX_Acces(EngineBase, VXACC_EQUAL, listbase::IIT_NO, &it) == 0) VX_GetRecordPos(EngineBase, 0, &pos);
    return pos;
}

inline int CurrentNo()
{
    uint32_t pos = 0;
    VX_GetRecordPos(EngineBase, 0, &pos);
    return ItemNo(pos);
}

inline LRESULT EngineAnswer(LPARAM lp)
{
    auto code = *reinterpret_cast<int16_t*>(lp);
    if (code == LREQ_FIRSTCHILD || code == LREQ_NEXTCHILD) {
        auto* r = reinterpret_cast<LISTREQ_CHILD*>(lp);
        std::vector<int> kids = ChildrenOf(ItemNo(r->parent));
        size_t next = 0;
        // The next child follows the current one (the list saved its context).
        if (code == LREQ_NEXTCHILD)
            next = std::find(kids.begin(), kids.end(), CurrentNo()) - kids.begin() + 1;
        return next < kids.size() && GoTo(kids[next]) ? 0 : 1;
    }
    auto* r = reinterpret_cast<LISTREQ_TREE*>(lp);
    if (code == LREQ_HASCHILDREN) return !ChildrenOf(ItemNo(static_cast<uint32_t>(r->b))).empty();
    if (code == LREQ_PARENT) {
        int n = ItemNo(static_cast<uint32_t>(r->c));
        if (n == 103 && Moved103) return static_cast<LRESULT>(GoTo(2));
        return n <= 100 ? 0 : static_cast<LRESULT>(GoTo(n / 100));
    }
    if (code == LREQ_MOREPARENTS) {
        // The source stands on the previous parent.
        bool second = ItemNo(static_cast<uint32_t>(r->a)) == 102 && CurrentNo() == 1;
        return second ? static_cast<LRESULT>(GoTo(3)) : 0;
    }
    return -1; // not an engine tree question
}

// The owner's answers: the node store's notifications logged, the engine's
// or the model's tree, rows and cells.
inline std::optional<LRESULT> Answer(HWND h, short id, LPARAM lp)
{
    if (id == kLoggerId) {
        auto* r = reinterpret_cast<LISTREQ_TREE*>(lp);
        if (Log) Log->push_back({r->code, r->a, r->b});
        return 0;
    }
    auto code = *reinterpret_cast<int16_t*>(lp);
    auto* t = reinterpret_cast<LISTREQ_TREE*>(lp);
    if (Log && Logged(code)) Log->push_back({code, t->a, t->b});
    if (EngineBase >= 0) {
        LRESULT a = EngineAnswer(lp);
        if (a != -1) return a;
    } else if (Model && code == LREQ_HASCHILDREN) {
        return Model->HasChildren(static_cast<uint32_t>(t->a));
    } else if (Model && code == LREQ_PARENT) {
        uint32_t key = static_cast<uint32_t>(t->a);
        return key && key <= Model->parent.size() ? Model->parent[key - 1] : 0;
    }
    switch (code) {
    case LREQ_ROWDATA: {
        auto* r = reinterpret_cast<LISTREQ_ROWDATA*>(lp);
        DataRows.push_back(r->row);
        if (EngineBase >= 0) return VX_SetRecordPos(r->desc->base, r->desc->index, r->pos, r->data);
        int32_t key = ListGetRowItem(GetDlgItem(h, kListId), r->row);
        memcpy(r->data, &key, 4);
        return 0;
    }
    case LREQ_DRAWCELL: {
        auto* r = reinterpret_cast<LISTREQ_DRAWCELL*>(lp);
        std::string text;
        if (EngineBase >= 0 && r->data) {
            auto* it = static_cast<listbase::ITEM*>(r->data);
            text = r->column == 3 ? it->label : it->code;
        } else if (Model && r->column == 1) {
            int32_t key = ListGetRowItem(GetDlgItem(h, kListId), r->row);
            if (key > 0 && static_cast<size_t>(key) <= Model->names.size()) text = Model->names[key - 1];
        }
        DrawTextA(r->dc, text.c_str(), -1, &r->rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        return 0;
    }
    default:
        return std::nullopt;
    }
}

// The changes notified for the list's file, followed.
inline std::optional<LRESULT> Follow(HWND h, UINT msg, WPARAM, LPARAM lp)
{
    if (msg != WM_GX_RECUPDATED && msg != WM_GX_RECINSERTED && msg != WM_GX_RECDELETED) return std::nullopt;
    auto* n = reinterpret_cast<FILENOTIFY*>(lp);
    Updates.emplace_back(static_cast<int>(msg), static_cast<uint32_t>(n->position));
    HWND list = GetDlgItem(h, kListId);
    if (msg == WM_GX_RECUPDATED) ListUpdateRecord(list, static_cast<uint32_t>(n->position), FALSE, TRUE);
    if (msg == WM_GX_RECINSERTED) ListAddRecord(list, static_cast<uint32_t>(n->position), TRUE);
    if (msg == WM_GX_RECDELETED)
        ListRemoveRow(list, ListFindRecordRow(list, static_cast<uint32_t>(n->position)), TRUE);
    return 0;
}

class TreeTest : public gxtest::ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        Log = &log;
        DataRows.clear();
        answers.requests = Answer;
        answers.messages = Follow;
        owner = answers.Create(desk, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 10, 10, 420, 250,
                               gxtest::GuiFont());
    }
    void TearDown() override
    {
        Log = nullptr;
        Model = nullptr;
        Moved103 = false;
        EngineBase = -1;
        if (owner) DestroyWindow(owner);
        if (rows) HdlArrayFree(rows);
        ListTest::TearDown();
    }
    HWND MakeList(DWORD style)
    {
        bar = CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 390, 10, 16, 200, owner,
                              reinterpret_cast<HMENU>(kBarId), GetModuleHandleA(nullptr), nullptr);
        return CreateWindowExA(0, "List", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 10, 10, 396, 200,
                               owner, reinterpret_cast<HMENU>(kListId), GetModuleHandleA(nullptr), nullptr);
    }
    LISTDESC Describe(int16_t base, int32_t count, int16_t dataSize)
    {
        LISTDESC d{};
        ListGetDesc(list, &d);
        d.base = base;
        d.file = listbase::F_ITEM;
        d.index = listbase::IIT_NO;
        d.headerHeight = kHeader;
        d.rowDataSize = dataSize;
        d.columnsId = kListId;
        d.vScrollId[1] = kBarId;
        d.rowHeight = kRow;
        d.rowCount = count;
        d.treeColumnId = 1;
        d.rowArray = rows;
        return d;
    }
    // An in-memory tree list over the model (keys 1 to n).
    void MemoryTree(MemoryModel& m)
    {
        Model = &m;
        list = MakeList(LS_TREE);
        ASSERT_TRUE(list);
        rows = HdlArrayNew(4, static_cast<long>(m.parent.size()));
        LISTDESC d = Describe(-1, static_cast<int32_t>(m.parent.size()), 4);
        ASSERT_EQ(0, ListSetDesc(list, &d, TRUE));
    }
    LISTDESC Desc()
    {
        LISTDESC d{};
        ListGetDesc(list, &d);
        return d;
    }
    // The names of the rows shown, in display order.
    std::vector<std::string> Shown()
    {
        std::vector<std::string> out;
        for (long r = 0, n = ListGetRowCount(list); r < n; ++r) {
            int32_t key = ListGetRowItem(list, ListTreeIndexToRow(list, r));
            out.push_back(key > 0 && static_cast<size_t>(key) <= Model->names.size() ? Model->names[key - 1]
                                                                                     : "?");
        }
        return out;
    }
    // Every loaded slot caches the data of the entry its row shows.
    void ExpectCacheRight(const char* step)
    {
        LISTDESC d = Desc();
        EXPECT_EQ(std::min<long>(ListGetRowCount(list) - d.topRow[1], (200 - kHeader + kRow - 1) / kRow),
                  d.loaded[1])
            << step;
        for (int j = 0; j < d.loaded[1]; ++j) {
            int32_t cached = 0;
            HdlArrayGet(d.rowData[1], j, &cached);
            EXPECT_EQ(ListGetRowItem(list, ListTreeIndexToRow(list, d.topRow[1] + j)), cached)
                << step << " slot " << j;
        }
    }
    Notes Only(std::initializer_list<int16_t> codes)
    {
        Notes out;
        for (const Note& n : log)
            if (std::find(codes.begin(), codes.end(), n.code) != codes.end()) out.push_back(n);
        return out;
    }
    std::vector<std::pair<int, int>> Ranges()
    {
        std::vector<std::pair<int, int>> out;
        LISTSELRANGE r{};
        for (long i = 0; ListGetSelRange(list, i, &r) == 0; ++i) out.emplace_back(r.first, r.last);
        return out;
    }
    void Click(int x, int slot)
    {
        POINT pt{x, kHeader + slot * kRow + kRow / 2};
        POINT screen = pt;
        ClientToScreen(list, &screen);
        SetCursorPos(screen.x, screen.y);
        SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    }

    gxtest::ListOwner answers;
    Notes log;
    HWND owner = nullptr, bar = nullptr, list = nullptr;
    HDLARRAY rows = nullptr;
};

} // namespace listtree
