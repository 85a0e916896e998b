// Formatted edit fields typed through the input queue: partial dates,
// decimals under the locale, the window's say on each character, pastes
// (over-long ones refused whole), codes and times; the window's
// validation on leaving a field.
#include <string>

#include <windows.h>

#include "controls/edit/editbeep.h"
#include "gxtest/shot.h"
#include "gxtest/toolkit_fixture.h"
#include "gxtk/base/procguard.h"
#include "gxtk/controls/editfmt.h"
#include "gxtk/text/numformat.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"

namespace {

constexpr int16_t kScreen = 9600;
enum : int16_t {
    kDate = 101,
    kAmount = 102,
    kChecked = 103,
    kDigits = 104,
    kCode = 105,
    kTime = 106,
    kPlain = 107
};

struct FieldsState {
    int beeps = 0;
    int changes = 0;
    std::string lastCandidate;
    LRESULT validateAnswer = 0;
    EDITNOTE_VALIDATE lastValidate{};
};
FieldsState Fields;

LRESULT FieldsProcWork(HWND, UINT msg, WPARAM, LPARAM lp)
{
    if (msg != GXM_COMMAND) return 0;
    auto code = *reinterpret_cast<const int16_t*>(lp);
    switch (code) {
    case EDITN_CHECKCHAR: {
        auto* note = reinterpret_cast<EDITNOTE_CHAR*>(lp);
        if (note->ch == 'x') return 2; // refused without a beep
        if (note->ch == 'y') return 1; // refused with a beep
        if (note->ch == 'a') note->ch = 'b';
        return 0;
    }
    case EDITN_CHECKTEXT:
        Fields.lastCandidate = reinterpret_cast<const EDITNOTE_TEXT*>(lp)->text;
        return Fields.lastCandidate == "bbbb" ? 1 : 0;
    case EDITN_CHANGED:
        ++Fields.changes;
        return 0;
    case EDITN_VALIDATE:
        Fields.lastValidate = *reinterpret_cast<const EDITNOTE_VALIDATE*>(lp);
        return Fields.validateAnswer;
    default:
        return 0;
    }
}

LRESULT CALLBACK FieldsProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("FieldsProc", LRESULT(0), [&] { return FieldsProcWork(w, msg, wp, lp); });
}

void CountBeep()
{
    ++Fields.beeps;
}

void PutClipboard(const std::string& text)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    memcpy(GlobalLock(h), text.c_str(), text.size() + 1);
    GlobalUnlock(h);
    SetClipboardData(CF_TEXT, h);
    CloseClipboard();
}

class EditFields : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        LocaleInitPictures();
        Fields = FieldsState{};
        EditBeepHook = CountBeep;
        ASSERT_EQ(0, WinRegisterProc(kScreen, FieldsProc));
        screen = WinOpen(kScreen, kScreen, 0, 0, FALSE);
        ASSERT_TRUE(screen);
        gxtest::Pump(50);
    }
    void TearDown() override
    {
        EditBeepHook = nullptr;
        ToolkitTest::TearDown();
    }
    HWND Field(int16_t id) { return DlgGetItem(screen, id); }
    HWND PlainEdit()
    {
        return CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 250, 140, 100, 20, screen,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPlain)), nullptr, nullptr);
    }
    // Types one piece and reports the beeps it caused.
    int TypeBeeps(int16_t id, const char* text)
    {
        int before = Fields.beeps;
        gxtest::Type(screen, id, text);
        return Fields.beeps - before;
    }
    HWND screen = nullptr;
};

} // namespace

TEST_F(EditFields, PackedDateRefusesImpossibleDigitsAsTheyAreTyped)
{
    ASSERT_EQ(0, EditSetFormat(Field(kDate), EF_DATE));
    EXPECT_EQ(6, SendMessageA(Field(kDate), EM_GETLIMITTEXT, 0, 0));
    EXPECT_EQ(1, TypeBeeps(kDate, "4"));
    EXPECT_EQ("", gxtest::Text(screen, kDate));
    EXPECT_EQ(0, TypeBeeps(kDate, "31"));
    EXPECT_EQ("31", gxtest::Text(screen, kDate));
    EXPECT_EQ(1, TypeBeeps(kDate, "3"));
    EXPECT_EQ(0, TypeBeeps(kDate, "0"));
    EXPECT_EQ(1, TypeBeeps(kDate, "2")); // 31 February
    EXPECT_EQ("310", gxtest::Text(screen, kDate));
    EXPECT_EQ(0, TypeBeeps(kDate, "127"));
    EXPECT_EQ("310127", gxtest::Text(screen, kDate));
    // Backspace removes only what leaves a possible date.
    gxtest::Key(VK_BACK);
    gxtest::Pump(20);
    EXPECT_EQ("31012", gxtest::Text(screen, kDate));
    EXPECT_EQ(7, Fields.changes); // each accepted key
}

TEST_F(EditFields, DecimalsFollowTheLocaleSeparatorAndTheClass)
{
    if (EditLocaleDecimal() != ',') GTEST_SKIP() << "the test display runs a ',' locale";
    EditSetDecimalsClass1(2);
    ASSERT_EQ(0, EditSetFormat(Field(kAmount), EF_DECCLASS1));
    EXPECT_EQ(2, EditGetDecimals(Field(kAmount)));
    EXPECT_EQ(0, TypeBeeps(kAmount, "12.5"));
    EXPECT_EQ("12,5", gxtest::Text(screen, kAmount));
    EXPECT_EQ(1, TypeBeeps(kAmount, ","));
    EXPECT_EQ(0, TypeBeeps(kAmount, "6"));
    EXPECT_EQ(1, TypeBeeps(kAmount, "7")); // a third decimal
    EXPECT_EQ(1, TypeBeeps(kAmount, "-")); // a sign only first
    EXPECT_EQ("12,56", gxtest::Text(screen, kAmount));

    // A class change reaches fields already registered and later ones.
    EditSetDecimalsClass1(3);
    EXPECT_EQ(3, EditGetDecimals(Field(kAmount)));
    ASSERT_EQ(0, EditSetFormat(Field(kDigits), EF_DECCLASS1));
    EXPECT_EQ(3, EditGetDecimals(Field(kDigits)));
    EditSetDecimalsClass1(2);

    // Text set by the program takes the locale separator, or is refused.
    SetWindowTextA(Field(kAmount), "-3.25");
    EXPECT_EQ("-3,25", gxtest::Text(screen, kAmount));
    SetWindowTextA(Field(kAmount), "1.234");
    EXPECT_EQ("-3,25", gxtest::Text(screen, kAmount));
}

TEST_F(EditFields, TheWindowRefusesOrReplacesCharacters)
{
    ASSERT_EQ(0, EditSetFormat(Field(kChecked), EF_VALIDATE));
    EXPECT_EQ(0, TypeBeeps(kChecked, "x")); // answer 2: dropped silently
    EXPECT_EQ(1, TypeBeeps(kChecked, "y"));
    EXPECT_EQ(0, TypeBeeps(kChecked, "ac"));
    EXPECT_EQ("bc", gxtest::Text(screen, kChecked));
    EXPECT_EQ("bc", Fields.lastCandidate);
    // The whole candidate is the window's too.
    SetWindowTextA(Field(kChecked), "bbb");
    EXPECT_EQ(1, TypeBeeps(kChecked, "b"));
    EXPECT_EQ("bbb", gxtest::Text(screen, kChecked));
}

TEST_F(EditFields, PastesAreCheckedWholeAndOverLongOnesRefused)
{
    ASSERT_EQ(0, EditSetFormat(Field(kDigits), EF_DIGITS));
    gxtest::Type(screen, kDigits, "12");

    PutClipboard(std::string(10000, '7'));
    int before = Fields.beeps;
    gxtest::Key('V', true);
    gxtest::Pump(20);
    EXPECT_EQ("12", gxtest::Text(screen, kDigits));
    EXPECT_EQ(before + 1, Fields.beeps);
    // Just over the work block, and just within it.
    PutClipboard(std::string(2050, '7'));
    SendMessageA(Field(kDigits), WM_PASTE, 0, 0);
    EXPECT_EQ("12", gxtest::Text(screen, kDigits));
    PutClipboard(std::string(2049, '7'));
    SendMessageA(Field(kDigits), WM_PASTE, 0, 0);
    EXPECT_EQ(2051u, gxtest::Text(screen, kDigits).size());

    SetWindowTextA(Field(kDigits), "");
    PutClipboard("3a");
    SendMessageA(Field(kDigits), WM_PASTE, 0, 0);
    EXPECT_EQ("", gxtest::Text(screen, kDigits));
    // Shorter over-long pastes are cut by the control's limit.
    SendMessageA(Field(kDigits), EM_LIMITTEXT, 5, 0);
    PutClipboard("1234567");
    gxtest::Key('V', true);
    gxtest::Pump(20);
    EXPECT_EQ("12345", gxtest::Text(screen, kDigits));

    // With the window's say, a replaced character refuses the whole paste.
    ASSERT_EQ(0, EditSetFormat(Field(kChecked), EF_VALIDATE));
    PutClipboard("cac");
    SendMessageA(Field(kChecked), WM_PASTE, 0, 0);
    EXPECT_EQ("", gxtest::Text(screen, kChecked));
}

TEST_F(EditFields, CodesTimesAndPlainEditsMadeFormatted)
{
    ASSERT_EQ(0, EditSetFormat(Field(kCode), EF_CODE));
    EXPECT_EQ(18, SendMessageA(Field(kCode), EM_GETLIMITTEXT, 0, 0));
    EXPECT_EQ(1, TypeBeeps(kCode, "ab c*"));
    EXPECT_EQ("AB_C", gxtest::Text(screen, kCode));

    // A system edit is subclassed by its first format.
    HWND plain = PlainEdit();
    EXPECT_EQ(0, EditGetFormat(plain));
    ASSERT_EQ(0, EditSetFormat(plain, EF_TIME | EF_UPPER));
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(EditWndProc), GetWindowLongPtrA(plain, GWLP_WNDPROC));
    EXPECT_EQ(EF_TIME, EditGetFormat(plain));
    EXPECT_TRUE(GetWindowLongA(plain, GWL_STYLE) & ES_UPPERCASE);
    EXPECT_EQ(1, TypeBeeps(kPlain, "25"));
    EXPECT_EQ(0, TypeBeeps(kPlain, "3:59"));
    EXPECT_EQ("23:59", gxtest::Text(screen, kPlain));
    DestroyWindow(plain);
    EXPECT_EQ(0, EditGetFormat(plain)); // the registration went with it

    ASSERT_EQ(0, EditSetDecimals(Field(kCode), 1));
    EXPECT_EQ(EF_DEC4, EditGetFormat(Field(kCode)));
    EXPECT_EQ(1, EditGetDecimals(Field(kCode)));
    EXPECT_FALSE(GetWindowLongA(Field(kCode), GWL_STYLE) & ES_UPPERCASE);
    EXPECT_FALSE(gxtest::Shot(frame, "formatted-edits").empty());
}

TEST_F(EditFields, LeavingAFieldAsksTheWindow)
{
    gxtest::Type(screen, kDate, "");
    Fields.validateAnswer = 1;
    EXPECT_FALSE(DlgValidateField(1));
    EXPECT_EQ(EDITN_VALIDATE, Fields.lastValidate.code);
    EXPECT_EQ(1, Fields.lastValidate.reason);
    Fields.validateAnswer = 0;
    EXPECT_TRUE(DlgValidateFocused());
    EXPECT_EQ(0, Fields.lastValidate.reason);
    // Only the toolkit's own edits are asked about.
    Fields.validateAnswer = 1;
    PlainEdit();
    gxtest::Type(screen, kPlain, "");
    EXPECT_TRUE(DlgValidateField(1));
}
