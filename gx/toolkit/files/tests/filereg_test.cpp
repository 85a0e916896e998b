// Windows registered for database files: delivery order, a stopping
// answer, a window closing during a delivery, and destroyed windows.
#include <functional>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "gxtest/listbase.h"
#include "gxtest/listowner.h"
#include "gxtk/base/procguard.h"
#include "gxtk/files/filereg.h"
#include "gxtk/window/winstate.h"

namespace {

struct Got {
    HWND window;
    UINT message;
    WPARAM wp;
    FILENOTIFY block;
};

std::vector<Got> Received;
std::function<LRESULT(HWND)> OnMessage;

class FileReg : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WinFileRegInit());
        Received.clear();
        OnMessage = nullptr;
        recording.messages = [](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
            if (msg < WM_GX_RECINSERTED || msg > WM_GX_PARAMCHANGED) return std::nullopt;
            Received.push_back(Got{h, msg, wp, *reinterpret_cast<FILENOTIFY*>(lp)});
            return OnMessage ? OnMessage(h) : 0;
        };
    }
    void TearDown() override
    {
        OnMessage = nullptr;
        for (HWND w : windows)
            if (IsWindow(w)) DestroyWindow(w);
        WinFileRegFree();
    }
    HWND NewWindow()
    {
        HWND w = recording.Create(HWND_MESSAGE, 0, 0, 0, 10, 10);
        windows.push_back(w);
        return w;
    }
    gxtest::ListOwner recording; // the windows' answers
    std::vector<HWND> windows;
};

constexpr short kBase = 7;

TEST_F(FileReg, DeliveredInRegistrationOrderUntilOneStops)
{
    HWND a = NewWindow(), b = NewWindow(), other = NewWindow();
    ASSERT_EQ(0, WinRegisterFile(b, 3, kBase));
    ASSERT_EQ(0, WinRegisterFile(other, 4, kBase));
    ASSERT_EQ(0, WinRegisterFile(a, 3, kBase));
    ASSERT_EQ(0, WinRegisterFile(b, 3, kBase + 1));

    WinNotifyRecordDeleted(kBase, 3, 0, 0, 1234);
    ASSERT_EQ(2u, Received.size());
    EXPECT_EQ(b, Received[0].window);
    EXPECT_EQ(a, Received[1].window);
    EXPECT_EQ(WM_GX_RECDELETED, Received[1].message);
    EXPECT_EQ(3u, Received[1].wp);
    EXPECT_EQ(kBase, Received[1].block.base);
    EXPECT_EQ(3, Received[1].block.file);
    EXPECT_EQ(1234, Received[1].block.position);

    Received.clear();
    OnMessage = [&](HWND h) { return h == b ? 1 : 0; };
    WinNotifyRecordDeleted(kBase, 3, 0, 0, 1);
    ASSERT_EQ(1u, Received.size());
    EXPECT_EQ(b, Received[0].window);
}

TEST_F(FileReg, WindowClosingDuringDeliverySkipsNoOne)
{
    // The closing window has a registration before the current one and one
    // after it; the next window still receives the notification.
    struct {
        int closingBefore, closingAfter;
    } cases[] = {{0, 2}, {1, 1}, {2, 0}};
    for (auto& c : cases) {
        Received.clear();
        HWND closing = NewWindow(), next = NewWindow();
        for (int i = 0; i < c.closingBefore; ++i) WinRegisterFile(closing, 9, kBase);
        WinRegisterFile(closing, 5, kBase);
        for (int i = 0; i < c.closingAfter; ++i) WinRegisterFile(closing, 5, kBase);
        WinRegisterFile(next, 5, kBase);
        bool closed = false;
        OnMessage = [&](HWND h) {
            if (h == closing && !closed) {
                closed = true;
                DestroyWindow(h);
            }
            return LRESULT(0);
        };
        WinNotifyRecordDeleted(kBase, 5, 0, 0, 1);
        ASSERT_EQ(2u, Received.size()) << c.closingBefore;
        EXPECT_EQ(closing, Received[0].window);
        EXPECT_EQ(next, Received[1].window);
        WinUnregisterAll(next);
        EXPECT_EQ(0, WinFileRegCount());
    }
}

TEST_F(FileReg, DestroyedWindowTakesItsRegistrationsAlong)
{
    HWND gone = NewWindow();
    WinRegisterFile(gone, 2, kBase);
    WinRegisterNotify(gone, 0, kBase);
    EXPECT_EQ(2, WinFileRegCount());
    DestroyWindow(gone);
    EXPECT_EQ(0, WinFileRegCount());
    NewWindow(); // may take the same handle: it must hear nothing
    WinNotifyRecordDeleted(kBase, 2, 0, 0, 1);
    EXPECT_TRUE(Received.empty());
}

TEST_F(FileReg, UnregisterRemovesEveryMatchingRegistration)
{
    HWND w = NewWindow();
    WinRegisterFile(w, 2, kBase);
    WinRegisterFile(w, 2, kBase);
    WinRegisterFile(w, 3, kBase);
    WinRegisterNotify(w, 0, kBase);
    ASSERT_EQ(4, WinFileRegCount());
    EXPECT_EQ(0, WinUnregisterFile(w, 2, kBase));
    EXPECT_EQ(2, WinFileRegCount());
    // Parameter record 0 is file -1, not file 0.
    WinNotifyRecordDeleted(kBase, 0, 0, 0, 1);
    EXPECT_TRUE(Received.empty());
    WinNotifyRecordDeleted(kBase, -1, 0, 0, 1);
    EXPECT_EQ(1u, Received.size());
    EXPECT_EQ(0, WinUnregisterNotify(w, 0, kBase));
    EXPECT_EQ(1, WinFileRegCount());
}

} // namespace

namespace {

using listbase::F_ITEM;

TEST_F(FileReg, InsertedRecordReadOnceForEveryWindow)
{
    listbase::Base db;
    ASSERT_EQ(0, db.Open("filereg.vdb", 5));
    HWND a = NewWindow(), b = NewWindow();
    ASSERT_EQ(0, WinRegisterFile(a, F_ITEM, db.base));
    ASSERT_EQ(0, WinRegisterFile(b, F_ITEM, db.base));
    std::vector<listbase::ITEM> seen;
    std::vector<void*> blocks;
    OnMessage = [&](HWND) {
        const FILENOTIFY& n = Received.back().block;
        listbase::ITEM it{};
        memcpy(&it, n.record, sizeof it);
        seen.push_back(it);
        blocks.push_back(n.record);
        return LRESULT(0);
    };
    uint32_t pos = db.PosOf(4);
    ASSERT_NE(0u, pos);
    WinNotifyRecordInserted(db.base, F_ITEM, 0, 0, static_cast<int32_t>(pos));
    ASSERT_EQ(2u, Received.size());
    EXPECT_EQ(a, Received[0].window);
    EXPECT_EQ(b, Received[1].window);
    EXPECT_EQ(sizeof(listbase::ITEM), Received[0].wp);
    EXPECT_EQ(4, seen[0].no);
    EXPECT_STREQ("C000004", seen[1].code);
    EXPECT_EQ(blocks[0], blocks[1]) << "one record block for the walk";

    Received.clear();
    WinNotifyRecordUpdated(db.base, F_ITEM, 0, 9, 0, static_cast<int32_t>(db.PosOf(2)));
    ASSERT_EQ(2u, Received.size());
    EXPECT_EQ(WM_GX_RECUPDATED, Received[0].message);
    EXPECT_EQ(9, Received[0].block.detail);
    EXPECT_EQ(2, seen.back().no);
}

TEST_F(FileReg, OlderChangesSkipNewerRegistrations)
{
    listbase::Base db;
    ASSERT_EQ(0, db.Open("filereg.vdb", 2));
    HWND older = NewWindow(), newer = NewWindow();
    ASSERT_EQ(0, WinRegisterFile(older, F_ITEM, db.base));
    uint32_t before = 0;
    VX_GetModif(db.base, &before);
    listbase::ITEM it = listbase::Item(3);
    ASSERT_EQ(0, VX_Acces(db.base, VXACC_INSERT, F_ITEM, &it));
    uint32_t after = 0;
    VX_GetModif(db.base, &after);
    if (after <= before) GTEST_SKIP() << "this back-end keeps no modification stamp";
    ASSERT_EQ(0, WinRegisterFile(newer, F_ITEM, db.base));

    // A notification of the first state, flagged: only the older window.
    WinNotifyRecordDeleted(db.base, F_ITEM, 1, before, 1);
    ASSERT_EQ(1u, Received.size());
    EXPECT_EQ(older, Received[0].window);
    // Without the flag the stamp is not looked at.
    Received.clear();
    WinNotifyRecordDeleted(db.base, F_ITEM, 0, before, 1);
    EXPECT_EQ(2u, Received.size());
}

TEST_F(FileReg, ParameterRecordZeroIsItsOwnFile)
{
    listbase::Base db;
    ASSERT_EQ(0, db.Open("filereg.vdb", 0));
    listbase::SETTINGS s{"Réglages", 12};
    ASSERT_EQ(0, VX_EcritVrac(db.base, listbase::P_SETTINGS, sizeof s, &s));
    HWND param = NewWindow(), file0 = NewWindow();
    WinRegisterNotify(param, listbase::P_SETTINGS, db.base);
    WinRegisterFile(file0, F_ITEM, db.base);
    int32_t count = 0;
    OnMessage = [&](HWND) {
        count = static_cast<listbase::SETTINGS*>(Received.back().block.record)->count;
        return LRESULT(0);
    };
    WinNotifyParamChanged(db.base, listbase::P_SETTINGS, 0, sizeof s, 0, 77);
    ASSERT_EQ(1u, Received.size());
    EXPECT_EQ(param, Received[0].window);
    EXPECT_EQ(WM_GX_PARAMCHANGED, Received[0].message);
    EXPECT_EQ(sizeof s, Received[0].wp);
    EXPECT_EQ(77, Received[0].block.position);
    EXPECT_EQ(12, count);
}

} // namespace
