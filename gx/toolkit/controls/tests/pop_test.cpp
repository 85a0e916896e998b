// Pops over item lists and over the records of an engine index: the items
// of a POPUP resource, the rows shown, the owner's requests and the keys of
// the opened list.
#include <algorithm>
#include <string>

#include <windows.h>

#include <commctrl.h>

#include "controls_fixture.h"
#include "gxcore/errcodes.h"
#include "gxtest/shot.h"
#include "gxtk/controls/tooltip.h"
#include "gxtk/text/textcheck.h"

using namespace GXCore::ErrCodes;

namespace {

constexpr int16_t kScreen = 9700, kItems = 9701, kRecords = 9702;
constexpr short kSet = 9700, kFile = 0, kIndex = 0;

#pragma pack(push, 1)
struct ARTICLE {
    char ref[20];
    int32_t no;
};
#pragma pack(pop)

short CALLBACK Quiet(short, short, short, short, LPARAM, short, uint32_t)
{
    return 0;
}

std::string ExeFolder()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    *strrchr(path, '\\') = 0;
    return path;
}

class Pops : public ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        screen = Open(kScreen);
        ASSERT_TRUE(screen);
        items = DlgGetItem(screen, kItems);
        records = DlgGetItem(screen, kRecords);
        ASSERT_TRUE(items && records);
    }
    void TearDown() override
    {
        ControlsTest::TearDown();
        if (base >= 0) VX_Ferme(base);
        for (int i = 0; i < 4; ++i) VX_End();
    }
    // A base of n articles "A00", "A01" ... behind the record pop.
    void MakeBase(int n, int32_t leading)
    {
        ASSERT_EQ(0, VX_Init(Quiet, 50, "Tests des pops", VX_INTF_VERSION));
        std::string path = ExeFolder() + "\\pops.vdb";
        DeleteFileA(path.c_str());
        tagPATHREF ref{};
        strncpy(ref.szPath, path.c_str(), sizeof ref.szPath - 1);
        ASSERT_EQ(0, VX_Create(GetModuleHandleA(nullptr), &ref, 0, 0x54504F50, 0x51554F52, 200 * 1024, kSet));
        ASSERT_EQ(0, VX_Ouvre(GetModuleHandleA(nullptr), &ref, 1, kSet, &base));
        for (int i = n - 1; i >= 0; --i) { // inserted backwards: the index sorts them
            ARTICLE a{};
            snprintf(a.ref, sizeof a.ref, "A%02d", i);
            ASSERT_EQ(0, VX_Acces(base, VXACC_INSERT, kFile, &a));
        }
        POPSOURCE src{base, kFile, kIndex, leading};
        ASSERT_EQ(0, PopSetRecordSource(records, &src));
        onCommand = [this](HWND w, int16_t id, LPARAM lp) -> LRESULT {
            int16_t code = *reinterpret_cast<const int16_t*>(lp);
            if (code == POPN_ROWTEXT) {
                auto* req = reinterpret_cast<POPREQROW*>(lp);
                rowsAsked.push_back({req->row, req->position});
                if (!req->position) {
                    snprintf(req->text, sizeof req->text, "<ligne %d>", static_cast<int>(req->row));
                    return 0;
                }
                ARTICLE a{};
                short r = VX_SetRecordPos(req->base, req->index, req->position, &a);
                if (r) return r;
                strcpy(req->text, a.ref);
                return 0;
            }
            if (code == POPN_POSITION) return PopDefCallback(w, static_cast<WPARAM>(id), lp);
            if (code == POPN_ROWCHOSEN) {
                chosen = *reinterpret_cast<POPREQROW*>(lp);
                return refuse;
            }
            if (code == POPN_ITEMCHOSEN) return refuse;
            return 0;
        };
    }
    // Keys waiting in the queue when the list opens drive its loop.
    short DropWithKeys(HWND pop, std::initializer_list<WPARAM> keys)
    {
        for (WPARAM k : keys) PostMessageA(pop, WM_KEYDOWN, k, 0);
        return PopDrop(pop);
    }
    HWND screen = nullptr, items = nullptr, records = nullptr;
    short base = -1;
    std::vector<std::pair<int32_t, uint32_t>> rowsAsked;
    POPREQROW chosen{};
    LRESULT refuse = 0;
};

} // namespace

TEST_F(Pops, ItemListComesFromThePopupResourceOfItsId)
{
    ASSERT_EQ(4, PopGetCount(items));
    char text[256];
    int16_t code = -1;
    uint16_t image = 9;
    EXPECT_EQ(0, PopGetItem(items, 2, &image, text, &code));
    EXPECT_STREQ("Semaine", text);
    EXPECT_EQ(2, code);
    EXPECT_EQ(0, image);
    EXPECT_EQ(GXERR_SUBSCRIPT, MenuLoadPopup(nullptr, kItems, 4, &image, text, &code))
        << "the end entry ends it";
    EXPECT_EQ(-1, PopSetCurCode(items, 77));
    EXPECT_EQ(0, PopGetCur(items));
    EXPECT_EQ(3, PopSetCurCode(items, 3));
    EXPECT_EQ(3, PopGetCurCode(items));
    // Items filled by code, at the end (index == count) and in the middle.
    EXPECT_EQ(0, PopInsertItem(items, 4, 0, "Trimestre", 4));
    EXPECT_EQ(GXERR_SUBSCRIPT, PopInsertItem(items, 9, 0, "x", 9));
    EXPECT_EQ(4, PopFindItemCode(items, 4));
    EXPECT_EQ(0, PopDeleteItem(items, 0));
    EXPECT_EQ(4, PopGetCount(items));
    EXPECT_EQ(-1, PopGetItemCode(items, 10));
    // A pop whose id has no POPUP resource starts empty.
    EXPECT_EQ(0, PopGetCount(records));
}

TEST_F(Pops, AnEmptyItemListDoesNotOpenAndShowsNothing)
{
    ASSERT_EQ(0, PopResetItems(items));
    EXPECT_EQ(1, PopDrop(items)); // code 1: no box
    EXPECT_TRUE(sent.empty());
    // The popup it was loaded from reads again after the reset.
    EXPECT_EQ(1, PopLoadItems(items, kItems));
    EXPECT_EQ(4, PopGetCount(items));
}

TEST_F(Pops, ChosenItemIsReportedAndCanBeRefused)
{
    PopSetCur(items, 1);
    sent.clear();
    EXPECT_EQ(0, DropWithKeys(items, {VK_DOWN, VK_RETURN}));
    EXPECT_EQ(2, PopGetCur(items));
    ASSERT_EQ(std::vector<int16_t>{POPN_ITEMCHOSEN}, Codes(kItems));
    const auto* req = reinterpret_cast<const POPREQITEM*>(sent.back().record.data());
    EXPECT_EQ(2, req->newIndex);
    EXPECT_EQ(1, req->oldIndex);
    EXPECT_EQ(2, req->itemCode);
    EXPECT_TRUE(DlgIsModified(screen, kItems));

    onCommand = [](HWND, int16_t, LPARAM) -> LRESULT { return 1; };
    EXPECT_EQ(0, DropWithKeys(items, {VK_END, VK_RETURN}));
    EXPECT_EQ(2, PopGetCur(items)) << "a refusal keeps the previous item";
}

// Control access reads and sets a pop's current item like a button's check.
TEST_F(Pops, ControlAccessReadsAndSetsTheCurrentItem)
{
    DlgSetValue(screen, kItems, 2);
    EXPECT_EQ(2, PopGetCur(items));
    EXPECT_EQ(2, DlgGetValue(screen, kItems));
    PopSetCur(items, 3);
    EXPECT_EQ(3, DlgGetValue(screen, kItems));
}

TEST_F(Pops, EscapeSendsNothingAndKeepsTheItem)
{
    PopSetCur(items, 1);
    sent.clear();
    EXPECT_EQ(0, DropWithKeys(items, {VK_DOWN, VK_DOWN, VK_ESCAPE}));
    EXPECT_EQ(1, PopGetCur(items));
    EXPECT_TRUE(sent.empty());
}

TEST_F(Pops, RecordSourceWithTwoLeadingRowsShowsTwelveRows)
{
    MakeBase(10, 2);
    EXPECT_EQ(-1, PopGetCount(records)) << "a record source has no items";
    rowsAsked.clear();
    ASSERT_EQ(0, DropWithKeys(records, {VK_ESCAPE}));
    ASSERT_EQ(12u, rowsAsked.size());
    for (int32_t row = 0; row < 12; ++row) {
        EXPECT_EQ(row, rowsAsked[static_cast<size_t>(row)].first);
        EXPECT_EQ(row < 2, rowsAsked[static_cast<size_t>(row)].second == 0) << "leading rows carry no record";
    }
    EXPECT_TRUE(std::none_of(sent.begin(), sent.end(), [](const SENT& s) {
        return s.code == POPN_ROWCHOSEN || s.code == POPN_ITEMCHOSEN;
    })) << "Escape sends no POPN_ROWCHOSEN or POPN_ITEMCHOSEN";
    EXPECT_EQ(0u, PopGetRecordPos(records));

    // The last row is the last record; choosing it stores it in the pop.
    ASSERT_EQ(0, DropWithKeys(records, {VK_END, VK_RETURN}));
    EXPECT_EQ(11, chosen.row);
    ARTICLE a{};
    ASSERT_EQ(0, VX_SetRecordPos(base, kIndex, chosen.position, &a));
    EXPECT_STREQ("A09", a.ref);
    EXPECT_EQ(chosen.position, PopGetRecordPos(records));

    // Row 3 is the second record; Home, then down three rows.
    ASSERT_EQ(0, DropWithKeys(records, {VK_HOME, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}));
    EXPECT_EQ(3, chosen.row);
    ASSERT_EQ(0, VX_SetRecordPos(base, kIndex, chosen.position, &a));
    EXPECT_STREQ("A01", a.ref);
    EXPECT_FALSE(gxtest::Shot(frame, "pops").empty());
}

TEST_F(Pops, RefusedRecordKeepsThePreviousRow)
{
    MakeBase(10, 2);
    refuse = 1;
    ASSERT_EQ(0, DropWithKeys(records, {VK_END, VK_RETURN}));
    EXPECT_EQ(11, chosen.row);
    EXPECT_EQ(0u, PopGetRecordPos(records));
}

// Any answer but 0 to a row's text aborts, 1 included: the list does not
// open (no box for 1) and the pop keeps its row.
TEST_F(Pops, AnAnswerOfOneToARowTextAborts)
{
    MakeBase(10, 2);
    ASSERT_EQ(0, PopSetCurRecord(records, 3, 0));
    const uint32_t kept = PopGetRecordPos(records);
    auto owner = onCommand;
    onCommand = [&](HWND w, int16_t id, LPARAM lp) -> LRESULT {
        if (*reinterpret_cast<const int16_t*>(lp) == POPN_ROWTEXT) return 1;
        return owner(w, id, lp);
    };
    EXPECT_EQ(1, PopSetCurRecord(records, 4, 0));
    EXPECT_EQ(kept, PopGetRecordPos(records));

    sent.clear();
    // Were the list to open anyway, Escape ends it.
    PostMessageA(records, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(1, PopDrop(records));
    MSG m;
    while (PeekMessageA(&m, records, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) {
    }
    EXPECT_TRUE(
        std::none_of(sent.begin(), sent.end(), [](const SENT& s) { return s.code == POPN_ROWCHOSEN; }));
    EXPECT_EQ(kept, PopGetRecordPos(records));
}

TEST_F(Pops, CurrentRecordIsSetByRowOrPosition)
{
    MakeBase(10, 2);
    ASSERT_EQ(0, PopSetCurRecord(records, 4, 0));
    uint32_t pos = PopGetRecordPos(records);
    ARTICLE a{};
    ASSERT_EQ(0, VX_SetRecordPos(base, kIndex, pos, &a));
    EXPECT_STREQ("A02", a.ref);
    rowsAsked.clear();
    ASSERT_EQ(0, PopSetCurRecord(records, -1, pos));
    ASSERT_EQ(1u, rowsAsked.size());
    EXPECT_EQ(4, rowsAsked[0].first) << "the row of a position counts the leading rows";
    ASSERT_EQ(0, PopSetCurRecord(records, 1, 0));
    EXPECT_EQ(0u, PopGetRecordPos(records)) << "a leading row has no record";
    ASSERT_EQ(0, PopSetCurRecord(records, -1, 0));
    EXPECT_EQ(1, PopSetCurRecord(items, 0, 0)) << "an item list has no records";
}

TEST_F(Pops, TooltipIsTheCaptionBeforeTheCaret)
{
    char out[80];
    TipTextOf("Période^La période du calcul", out);
    EXPECT_STREQ("Période", out);
    TipTextOf("Sans aide", out);
    EXPECT_STREQ("Sans aide", out);
    std::string longer(100, 'x');
    TipTextOf(longer.c_str(), out);
    EXPECT_EQ(79u, strlen(out));
}

TEST_F(Pops, TooltipShowsTheHelpLineInTheStatusBar)
{
    HWND status = ModGetStatusBar();
    ASSERT_TRUE(status);
    auto notify = [&](UINT code) {
        NMTTDISPINFOA info{};
        info.hdr.hwndFrom = nullptr;
        info.hdr.code = code;
        SendMessageA(items, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
        return std::string(info.lpszText ? info.lpszText : "");
    };
    EXPECT_EQ("P\xE9riode", notify(TTN_NEEDTEXTA));
    notify(TTN_SHOW);
    EXPECT_TRUE(SendMessageA(status, SB_ISSIMPLE, 0, 0));
    char text[256] = {};
    SendMessageA(status, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text)); // the simple part
    EXPECT_STREQ("La p\xE9riode du calcul", text);
    notify(TTN_POP);
    EXPECT_FALSE(SendMessageA(status, SB_ISSIMPLE, 0, 0));

    SetShowTooltips(FALSE);
    EXPECT_EQ("", notify(TTN_NEEDTEXTA));
    notify(TTN_SHOW);
    EXPECT_FALSE(SendMessageA(status, SB_ISSIMPLE, 0, 0));
    SetShowTooltips(TRUE);
}
