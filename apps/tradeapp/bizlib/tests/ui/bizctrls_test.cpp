// The business library's controls on a screen of amount fields with their
// drop-downs: amounts shown in fields of the formatted edit class only, the
// currencies' pop with its leading rows, the report criteria's accounts of
// third parties, and shortcuts typed into the focused field.
#include <cstring>
#include <string>

#include "cial/f_article.h"
#include "cpta/f_comptet.h"
#include "cpta/f_comptet_indexes.h"
#include "gxtest/gui.h"
#include "gxtk/base/procguard.h"
#include "gxtk/controls/pop.h"
#include "gxtk/messages.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "pickertest.h"
#include "tradebiz/amountctrls.h"
#include "tradebiz/records.h"
#include "tradebiz/typedshortcuts.h"

using namespace bizuitest;

namespace {

constexpr int16_t kScreen = 9900;
constexpr int16_t kEdit = 9901, kOther = 9902, kPop = 9911;

short RouteType = -1;

LRESULT CALLBACK ScreenProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("BizCtrlsScreenProc", LRESULT(0), [&]() -> LRESULT {
        if (msg == GXM_COMMAND && LOWORD(wp) == kPop && lp)
            return ComptetCriteriaComboProc(w, wp, reinterpret_cast<void*>(lp), kEdit, RouteType);
        return 0;
    });
}

class BizCtrls : public PickerTest {
protected:
    HWND screen = nullptr;
    void SetUp() override
    {
        PickerTest::SetUp();
        screen = WinCreateFromTemplate(nullptr, kScreen, kScreen, desk, ScreenProc, 0, FALSE);
        ASSERT_TRUE(screen);
        ShowWindow(screen, SW_SHOW);
        gxtest::Pump();
    }
    std::string Text(int16_t id)
    {
        char text[256] = {};
        DlgGetTextN(screen, id, text, sizeof text);
        return text;
    }
};

TEST_F(BizCtrls, AmountsGoIntoAmountFieldsOnly)
{
    SetCtrlAmount(screen, kEdit, 12.5);
    EXPECT_NE(Text(kEdit), "");
    DlgSetText(screen, kPop, "");
    SetCtrlAmount(screen, kPop, 12.5);
    EXPECT_EQ(Text(kPop), "");
    SetCtrlAmount(screen, kEdit, 0);
    EXPECT_EQ(Text(kEdit), "");
}

TEST_F(BizCtrls, TheCurrenciesPopHasItsLeadingRowsFirst)
{
    ASSERT_EQ(FillDeviseCombo(screen, kPop, 3), 0);
    HWND pop = DlgGetItem(screen, kPop);
    EXPECT_EQ(PopGetCount(pop), 34);
    char text[300] = {};
    int16_t code = 0;
    uint16_t image = 0;
    PopGetItem(pop, 0, &image, text, &code);
    EXPECT_STREQ(text, "Devise de tenue de compte");
    PopGetItem(pop, 1, &image, text, &code);
    EXPECT_STREQ(text, "Aucune");
}

TEST_F(BizCtrls, TheCriteriasAccountsOfOneTypeAreFoundByPrefix)
{
    for (auto [number, type] : {std::pair{"CLIENT1", 0}, {"CLIENT2", 0}, {"FOURN1", 1}}) {
        CPTA::CFCOMPTET t(&company.Cpta());
        t.SetCT_Num(number);
        t.SetCT_Type(short(type));
        ASSERT_EQ(VX_Acces(AccountingDbHandle, VXACC_INSERT, t.FILE_NUMBER, t.GetImage()), 0);
    }
    auto position = [&](const char* typed, int16_t mode) {
        gxtest::SetText(screen, kEdit, typed);
        POPREQPOSITION r{POPN_POSITION, AccountingDbHandle, CPTA::CFCOMPTET::FILE_NUMBER,
                         CPTA::CICT_TYPE::INDEX_NUMBER, mode};
        return static_cast<short>(SendMessageA(screen, GXM_COMMAND, kPop, reinterpret_cast<LPARAM>(&r)));
    };
    auto current = [&] {
        return CurrentText(AccountingDbHandle, CPTA::CFCOMPTET::FILE_NUMBER, CPTA::CICT_TYPE::INDEX_NUMBER,
                           CPTA::CFCOMPTET::Off::CT_Num, CPTA::CFCOMPTET::IMAGE_SIZE);
    };
    RouteType = 0;
    EXPECT_EQ(position("CL", 5), 0);
    EXPECT_EQ(current(), "CLIENT1");
    EXPECT_EQ(position("CL", 6), 0);
    EXPECT_EQ(current(), "CLIENT2");
    EXPECT_EQ(position("", 6), 0); // below "z": the last customer
    EXPECT_EQ(current(), "CLIENT2");
    EXPECT_EQ(position("FO", 5), 1);
    RouteType = 1;
    EXPECT_EQ(position("FO", 5), 0);
    EXPECT_EQ(current(), "FOURN1");
    RouteType = -1;
}

TEST_F(BizCtrls, AShortcutIsExpandedInTheFocusedFieldOnly)
{
    CIAL::CFARTICLE a(&company.Cial());
    a.SetAR_Ref("BOULON10");
    a.SetAR_Design("Boulon de 10");
    a.SetAR_Raccourci("BOU");
    ASSERT_EQ(VX_Acces(CommercialDbHandle, VXACC_INSERT, a.FILE_NUMBER, a.GetImage()), 0);
    gxtest::SetText(screen, kEdit, "BOU");
    gxtest::SetText(screen, kOther, "BOU");
    DlgSetFocus(screen, kEdit, 0, 0);
    gxtest::Pump();
    ExpandArticleShortcut(screen, "BOU", kOther);
    EXPECT_EQ(Text(kOther), "BOU");
    ExpandArticleShortcut(screen, "BOU", kEdit);
    EXPECT_EQ(Text(kEdit), "BOULON10");
    ExpandArticleShortcutAlt(screen, "BOUXXXX", kEdit, 1); // a 7-character text: its first 6 only
    EXPECT_EQ(Text(kEdit), "BOULON10");
    ExpandArticleShortcutAlt(screen, "BOU", kEdit, 1);
    EXPECT_EQ(Text(kEdit), "Boulon de 10");
}

} // namespace
