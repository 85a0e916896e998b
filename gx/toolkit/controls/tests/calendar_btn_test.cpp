// The calendar of date pops and the bitmap buttons.
#include <algorithm>

#include "controls_fixture.h"
#include "gxtest/shot.h"
#include "gxtk/controls/btnbmp.h"
#include "gxtk/controls/calendar.h"
#include "gxtk/controls/editfmt.h"
#include "gxtk/text/dates.h"

namespace {

constexpr int16_t kPops = 9700, kPackedEdit = 9703, kPackedPop = 9704, kLongEdit = 9705, kLongPop = 9706;
constexpr int16_t kButtons = 9710, kImage = 9711, kCaption = 9712, kCheck = 9713, kOwner = 9714;

class Calendar : public ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        screen = Open(kPops);
        ASSERT_TRUE(screen);
        onCommand = [this](HWND, int16_t, LPARAM lp) -> LRESULT {
            auto* rec = reinterpret_cast<CMDRECORD*>(lp);
            if (rec->code == CAL_PROPOSE) {
                struct REQ {
                    int16_t code;
                    int32_t date;
                };
                auto* req = reinterpret_cast<REQ*>(lp);
                proposedByToolkit = req->date;
                if (propose) req->date = propose;
            }
            if (rec->code == CAL_CHOSEN) {
                chosen = reinterpret_cast<const int32_t*>(lp)[1];
                return answer;
            }
            return 0;
        };
    }
    short DropWithKeys(int16_t popId, std::initializer_list<WPARAM> keys)
    {
        HWND pop = DlgGetItem(screen, popId);
        for (WPARAM k : keys) PostMessageA(pop, WM_KEYDOWN, k, 0);
        return PopDrop(pop);
    }
    // The toolkit's "field changed" notices of a field.
    long Changes(int id) const
    {
        auto codes = Codes(id);
        return static_cast<long>(std::count(codes.begin(), codes.end(), int16_t{EDITN_CHANGED}));
    }
    HWND screen = nullptr;
    LONGDATE propose = 0, proposedByToolkit = 0;
    int32_t chosen = 0;
    LRESULT answer = 0;
};

class Buttons : public ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        screen = Open(kButtons);
        ASSERT_TRUE(screen);
    }
    std::vector<int16_t> Clicks(int id) const
    {
        std::vector<int16_t> out;
        for (int16_t c : Codes(id))
            if (c == BBN_CLICKED || c == BBN_DBLCLICKED) out.push_back(c);
        return out;
    }
    HWND screen = nullptr;
};

} // namespace

TEST_F(Calendar, PackedFieldTakesTheLastPackedDayForALaterOne)
{
    propose = LDateMake(15, 3, 2031);
    ASSERT_EQ(0, DropWithKeys(kPackedPop, {VK_RETURN}));
    EXPECT_EQ(LDateMake(31, 12, 2027), chosen);
    EXPECT_EQ(DateMake(31, 12, 2027), DlgGetDate(screen, kPackedEdit));
    EXPECT_EQ(1, Changes(kPackedEdit)) << "the field tells it changed";
}

TEST_F(Calendar, LongFieldKeepsTheDayAndAnEmptyFieldOpensOnToday)
{
    propose = LDateMake(15, 3, 2031);
    ASSERT_EQ(0, DropWithKeys(kLongPop, {VK_RETURN}));
    EXPECT_EQ(LDateMake(15, 3, 2031), DlgGetLDate(screen, kLongEdit));
    EXPECT_EQ(LDateToday(nullptr, nullptr), proposedByToolkit) << "the field was empty";
    EXPECT_EQ(GetFocus(), DlgGetItem(screen, kLongEdit));
}

// F4 in a field opens the pop it is the text of, unless its window takes
// the key first.
TEST_F(Calendar, F4InTheFieldOpensItsPopUnlessTheWindowTakesIt)
{
    propose = LDateMake(15, 3, 2031);
    HWND edit = DlgGetItem(screen, kPackedEdit);
    PostMessageA(DlgGetItem(screen, kPackedPop), WM_KEYDOWN, VK_RETURN, 0);
    SendMessageA(edit, WM_KEYDOWN, VK_F4, 0);
    EXPECT_EQ(LDateMake(31, 12, 2027), chosen);
    EXPECT_EQ(DateMake(31, 12, 2027), DlgGetDate(screen, kPackedEdit));

    chosen = 0;
    auto calendar = onCommand;
    onCommand = [&](HWND w, int16_t id, LPARAM lp) -> LRESULT {
        if (*reinterpret_cast<const int16_t*>(lp) == EDITN_F4) return 1;
        return calendar(w, id, lp);
    };
    SendMessageA(edit, WM_KEYDOWN, VK_F4, 0);
    EXPECT_EQ(0, chosen) << "the window took F4: no calendar";
}

TEST_F(Calendar, EscapeAndARefusalWriteNothing)
{
    propose = LDateMake(2, 5, 2024);
    ASSERT_EQ(0, DropWithKeys(kLongPop, {VK_ESCAPE}));
    EXPECT_EQ(0, chosen);
    EXPECT_EQ(0, Changes(kLongEdit));
    answer = 1;
    ASSERT_EQ(0, DropWithKeys(kLongPop, {VK_RETURN}));
    EXPECT_EQ(LDateMake(2, 5, 2024), chosen);
    EXPECT_EQ(0, DlgGetLDate(screen, kLongEdit)) << "the owner took the day";
    EXPECT_EQ(0, Changes(kLongEdit)) << "no EDITN_CHANGED";
}

TEST_F(Buttons, DoubleClickSendsAClickThenADoubleClick)
{
    HWND b = DlgGetItem(screen, kCaption);
    PostMessageA(b, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    SendMessageA(b, WM_LBUTTONDBLCLK, 0, MAKELPARAM(3, 3));
    EXPECT_EQ((std::vector<int16_t>{BBN_CLICKED, BBN_DBLCLICKED}), Clicks(kCaption));

    // The same through the input queue: the first press clicks, the second
    // is the double click.
    sent.clear();
    gxtest::MouseClick(screen, kImage);
    gxtest::MouseClick(screen, kImage);
    gxtest::Pump(50);
    EXPECT_EQ((std::vector<int16_t>{BBN_CLICKED, BBN_CLICKED, BBN_DBLCLICKED}), Clicks(kImage));
    EXPECT_FALSE(gxtest::Shot(frame, "bitmap-buttons").empty());
}

TEST_F(Buttons, CheckBoxTogglesOnAClickButNotOnBtnClick)
{
    HWND c = DlgGetItem(screen, kCheck);
    ASSERT_EQ(1, BtnGetKind(c));
    PostMessageA(c, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    SendMessageA(c, WM_LBUTTONDOWN, MK_SHIFT, MAKELPARAM(3, 3));
    EXPECT_TRUE(BtnGetChecked(c));
    ASSERT_EQ((std::vector<int16_t>{BBN_CLICKED}), Clicks(kCheck));
    const auto* rec = reinterpret_cast<const BTNCLICKRECORD*>(sent.back().record.data());
    EXPECT_EQ(BBF_SHIFT, rec->flags);

    BtnClick(c);
    EXPECT_TRUE(BtnGetChecked(c)) << "BtnClick keeps the state";
    EXPECT_EQ(2u, Clicks(kCheck).size());

    // Released outside: nothing, and the box stays as it is.
    sent.clear();
    PostMessageA(c, WM_LBUTTONUP, 0, MAKELPARAM(-20, 3));
    SendMessageA(c, WM_LBUTTONDOWN, 0, MAKELPARAM(3, 3));
    EXPECT_TRUE(BtnGetChecked(c));
    EXPECT_TRUE(Clicks(kCheck).empty());
}

TEST_F(Buttons, KindsImagesAndKeys)
{
    EXPECT_EQ(0, BtnGetKind(DlgGetItem(screen, kImage)));
    EXPECT_EQ(2, BtnGetKind(DlgGetItem(screen, kOwner)));
    InvalidateRect(DlgGetItem(screen, kOwner), nullptr, TRUE);
    UpdateWindow(DlgGetItem(screen, kOwner));
    auto owner = Codes(kOwner);
    EXPECT_NE(owner.end(), std::find(owner.begin(), owner.end(), BBN_PAINT)) << "the owner paints the face";
    // Space released on the button clicks; a Tab release does not.
    HWND t = DlgGetItem(screen, kCaption);
    PostMessageA(t, WM_KEYUP, VK_SPACE, 0);
    SendMessageA(t, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ((std::vector<int16_t>{BBN_CLICKED}), Clicks(kCaption));
    PostMessageA(t, WM_KEYUP, VK_TAB, 0);
    SendMessageA(t, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(1u, Clicks(kCaption).size());
    // A pressed push button stays pressed through a click.
    BtnSetPressed(t, TRUE);
    BtnClick(t);
    EXPECT_TRUE(BtnGetPressed(t));
}
