// The record list over records longer than 16384 bytes: painting reads each
// row's record whole, so the cell requests hand the owner every byte of it.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gxtest/listbase.h"
#include "gxtest/shot.h"
#include "gxtest/toolkit_fixture.h"
#include "gxtk/list/list.h"
#include "vodex/intf/vodexintf.h"

namespace {

constexpr int kListId = 9490;
constexpr short kSetId = 3410, F_LONG = 0, ILG_NO = 0;
constexpr size_t kRecLen = 20000;
constexpr int kRecords = 5;

// Every byte past the record number depends on its offset and the record, so
// a byte lost, shifted or taken from another record shows.
unsigned char PatternByte(int32_t no, size_t at)
{
    return static_cast<unsigned char>((at * 7 + at / 251 + static_cast<size_t>(no) * 13) & 0xFF);
}

std::vector<unsigned char> Record(int32_t no)
{
    std::vector<unsigned char> rec(kRecLen);
    memcpy(rec.data(), &no, sizeof no);
    for (size_t at = sizeof no; at < kRecLen; ++at) rec[at] = PatternByte(no, at);
    return rec;
}

struct Cell {
    int32_t row;
    int16_t column;
    std::vector<unsigned char> data; // empty when the request carried none
};
std::vector<Cell>* Cells = nullptr;

short CALLBACK QuietProc(short, short, short, short, int32_t, short, uint32_t)
{
    return 0;
}

LRESULT CALLBACK OwnerProc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == GXM_COMMAND && lp) {
        switch (*reinterpret_cast<int16_t*>(lp)) {
        case LREQ_DRAWCELL: {
            auto* r = reinterpret_cast<LISTREQ_DRAWCELL*>(lp);
            auto* bytes = static_cast<const unsigned char*>(r->data);
            if (Cells)
                Cells->push_back({r->row, r->column,
                                  bytes ? std::vector<unsigned char>(bytes, bytes + kRecLen)
                                        : std::vector<unsigned char>{}});
            if (!bytes) return 0;
            int32_t no = 0;
            memcpy(&no, bytes, sizeof no);
            char text[32];
            if (r->column == 1)
                snprintf(text, sizeof text, "%ld", static_cast<long>(no));
            else
                snprintf(text, sizeof text, "%u", static_cast<unsigned>(bytes[kRecLen - 1]));
            DrawTextA(r->dc, text, -1, &r->rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
            return 0;
        }
        case LREQ_DRAWHEAD: {
            auto* r = reinterpret_cast<LISTREQ_DRAWHEAD*>(lp);
            const char* names[] = {"", "Num\xe9ro", "Dernier octet"};
            DrawTextA(r->dc, names[r->column == 1 ? 1 : 2], -1, &r->rect,
                      DT_SINGLELINE | DT_VCENTER | DT_CENTER);
            return 0;
        }
        default:
            return ListDefSourceProc(h, static_cast<short>(wp), reinterpret_cast<void*>(lp));
        }
    }
    return DefWindowProcA(h, msg, wp, lp);
}

// A started engine and an open base of records 1 to kRecords.
class LongBase {
public:
    short Open()
    {
        if (short rc = VX_Init(&QuietProc, 100, "Tests toolkit", VX_INTF_VERSION)) return rc;
        started = true;
        char folder[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, folder, MAX_PATH);
        *strrchr(folder, '\\') = 0;
        path = std::string(folder) + "\\longrecs.vdb";
        DeleteFileA(path.c_str());
        tagPATHREF p{};
        strncpy(p.szPath, path.c_str(), sizeof p.szPath - 1);
        if (short rc =
                VX_Create(GetModuleHandleA(nullptr), &p, 0, 0x544C5354, 0x51554F52, 4 * 1024 * 1024, kSetId))
            return rc;
        if (short rc = VX_Ouvre(GetModuleHandleA(nullptr), &p, 0, kSetId, &base)) return rc;
        for (int32_t no = 1; no <= kRecords; ++no) {
            std::vector<unsigned char> rec = Record(no);
            if (short rc = VX_Acces(base, VXACC_INSERT, F_LONG, rec.data())) return rc;
        }
        return 0;
    }
    ~LongBase()
    {
        if (base >= 0) VX_Ferme(base);
        if (started) VX_End();
        if (!path.empty()) DeleteFileA(path.c_str());
    }
    short base = -1;
    bool started = false;
    std::string path;
};

class LongRecordList : public ToolkitTest {
protected:
    static void SetUpTestSuite()
    {
        ToolkitTest::SetUpTestSuite();
        ListRegisterClasses();
        listbase::RegisterOwner(OwnerProc, "GxLongListOwner");
        Db = new LongBase;
        DbError = Db->Open();
    }
    static void TearDownTestSuite()
    {
        delete Db;
        Db = nullptr;
        ToolkitTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        ToolkitTest::SetUp();
        ASSERT_EQ(0, DbError);
        Cells = &cells;
        owner = CreateWindowExA(0, "GxLongListOwner", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 10, 10,
                                400, 200, desk, nullptr, GetModuleHandleA(nullptr), nullptr);
        SendMessageA(owner, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
        list = CreateWindowExA(0, "List", "", WS_CHILD | WS_VISIBLE, 10, 10, 380, 180, owner,
                               reinterpret_cast<HMENU>(kListId), GetModuleHandleA(nullptr), nullptr);
    }
    void TearDown() override
    {
        Cells = nullptr;
        if (owner) DestroyWindow(owner);
        ToolkitTest::TearDown();
    }

    static inline LongBase* Db = nullptr;
    static inline short DbError = 0;
    std::vector<Cell> cells;
    HWND owner = nullptr, list = nullptr;
};

TEST_F(LongRecordList, CellRequestsCarryTheWholeRecord)
{
    unsigned short length = 0;
    ASSERT_EQ(0, VX_GetRecordLen(Db->base, F_LONG, &length));
    ASSERT_EQ(kRecLen, length) << "the engine keeps records longer than 16384 bytes";
    // The engine hands back what was stored, so the pattern is there to find.
    for (int32_t no = 1; no <= kRecords; ++no) {
        std::vector<unsigned char> read(kRecLen, 0), want = Record(no);
        memcpy(read.data(), &no, sizeof no);
        ASSERT_EQ(0, VX_Acces(Db->base, VXACC_EQUAL, ILG_NO, read.data())) << no;
        ASSERT_TRUE(read == want) << "record " << no << " as read by the engine";
    }

    ASSERT_TRUE(list);
    LISTDESC d{};
    ListGetDesc(list, &d);
    d.base = Db->base;
    d.file = F_LONG;
    d.index = ILG_NO;
    d.headerHeight = 20;
    d.rowDataSize = 0; // the list reads each row's record itself
    d.columnsId = kListId;
    d.gridLines = 1;
    d.rowHeight = 16;
    d.rowCount = -1;
    ASSERT_EQ(0, ListSetDesc(list, &d, TRUE));
    cells.clear(); // one whole paint from here
    InvalidateRect(list, nullptr, TRUE);
    UpdateWindow(list);

    ASSERT_EQ(static_cast<size_t>(2 * kRecords), cells.size()) << "two cells for each record";
    std::vector<int> seen(kRecords, 0);
    for (const Cell& c : cells) {
        SCOPED_TRACE("row " + std::to_string(c.row) + ", column " + std::to_string(c.column));
        ASSERT_EQ(kRecLen, c.data.size()) << "a record in each cell request";
        ASSERT_GE(c.row, 0);
        ASSERT_LT(c.row, kRecords);
        int32_t no = 0;
        memcpy(&no, c.data.data(), sizeof no);
        EXPECT_EQ(c.row + 1, no) << "rows follow the number index";
        std::vector<unsigned char> want = Record(c.row + 1);
        size_t first = 0;
        while (first < kRecLen && c.data[first] == want[first]) ++first;
        EXPECT_EQ(kRecLen, first) << "first byte differing from the stored record";
        EXPECT_TRUE(std::equal(want.begin() + 16384, want.end(), c.data.begin() + 16384))
            << "the bytes past 16384";
        ++seen[c.row];
    }
    for (int row = 0; row < kRecords; ++row) EXPECT_EQ(2, seen[row]) << "cells of row " << row;

    // Painting left the list's own state alone.
    LISTDESC after{};
    ASSERT_EQ(0, ListGetDesc(list, &after));
    EXPECT_EQ(Db->base, after.base);
    EXPECT_EQ(F_LONG, after.file);
    EXPECT_EQ(ILG_NO, after.index);
    EXPECT_EQ(0, after.rowDataSize);
    EXPECT_EQ(kListId, after.columnsId);
    EXPECT_EQ(16, after.rowHeight);
    EXPECT_EQ(kRecords, ListGetRowCount(list));
    gxtest::Shot(frame, "record-list-long-records");
}

} // namespace
