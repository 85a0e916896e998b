// The record list over records longer than 16384 bytes: painting reads each
// row's record whole, so the cell requests hand the owner every byte of it,
// even when the engine does not tell the record length.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "gxtest/listbase.h"
#include "gxtest/listowner.h"
#include "gxtest/shot.h"
#include "gxtest/toolkit_fixture.h"
#include "gxtk/base/procguard.h"
#include "gxtk/list/list.h"
#include "gxtk/list/listreq.h"
#include "import_swap.h"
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

class LongRecordList : public gxtest::ListTest {
protected:
    // A started engine and an open base of records 1 to kRecords.
    static void SetUpTestSuite()
    {
        ListTest::SetUpTestSuite();
        OpenBase("longrecs.vdb", 0, kSetId);
        for (int32_t no = 1; no <= kRecords && DbError == 0; ++no) {
            std::vector<unsigned char> rec = Record(no);
            DbError = VX_Acces(Db->base, VXACC_INSERT, F_LONG, rec.data());
        }
    }
    void SetUp() override
    {
        ListTest::SetUp();
        answers.requests = [this](HWND, short, LPARAM lp) { return Answer(lp); };
        owner = answers.Create(desk, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 10, 10, 400, 200,
                               gxtest::GuiFont());
        list = CreateWindowExA(0, "List", "", WS_CHILD | WS_VISIBLE, 10, 10, 380, 180, owner,
                               reinterpret_cast<HMENU>(kListId), GetModuleHandleA(nullptr), nullptr);
    }
    void TearDown() override
    {
        if (owner) DestroyWindow(owner);
        ListTest::TearDown();
    }
    std::optional<LRESULT> Answer(LPARAM lp)
    {
        switch (*reinterpret_cast<int16_t*>(lp)) {
        case LREQ_DRAWCELL: {
            auto* r = reinterpret_cast<LISTREQ_DRAWCELL*>(lp);
            auto* bytes = static_cast<const unsigned char*>(r->data);
            cells.push_back(
                {r->row, r->column,
                 bytes ? std::vector<unsigned char>(bytes, bytes + kRecLen) : std::vector<unsigned char>{}});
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
            return std::nullopt;
        }
    }

    LISTDESC Describe()
    {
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
        return d;
    }

    gxtest::ListOwner answers;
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
    LISTDESC d = Describe();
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

short WINAPI NoRecordLength(short, short, unsigned short*)
{
    return -1;
}

// Without the engine's answer about the record length, the row buffer still
// holds a whole record.
TEST_F(LongRecordList, RowsAreReadWholeWithoutTheRecordLength)
{
    ASSERT_TRUE(list);
    LISTDESC d = Describe();
    ASSERT_EQ(0, ListSetDesc(list, &d, TRUE));
    listtest::ImportSwap noLength("vodexintf.dll", "VX_GetRecordLen",
                                  reinterpret_cast<void*>(&NoRecordLength));
    ASSERT_TRUE(noLength);
    cells.clear();
    InvalidateRect(list, nullptr, TRUE);
    UpdateWindow(list);
    ASSERT_EQ(static_cast<size_t>(2 * kRecords), cells.size());
    for (const Cell& c : cells) {
        ASSERT_EQ(kRecLen, c.data.size()) << "row " << c.row;
        EXPECT_TRUE(c.data == Record(c.row + 1)) << "row " << c.row;
    }
}

} // namespace
