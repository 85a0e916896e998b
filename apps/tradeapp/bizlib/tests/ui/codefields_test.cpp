// Date ranges and code fields of a screen: the range held within the fiscal
// years, "0" completing an account number, typed shortcuts expanded into
// codes and labels. Screenshots under build/test-artifacts.
#include <cstring>
#include <string>

#include "cpta/f_compteg.h"
#include "cpta/f_libelle.h"
#include "cpta/p_dossier.h"
#include "gxtest/gui.h"
#include "gxtest/shot.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "pickertest.h"
#include "tradebiz/codefields.h"
#include "tradebiz/fiscaldates.h"
#include "tradebiz/journalmonths.h"
#include "tradestate/cptacache.h"

using namespace bizuitest;

namespace {

constexpr int16_t kScreen = 9900;
constexpr int16_t kFrom = 9901, kTo = 9902, kCode = 9903, kLabel = 9904;

class CodeFields : public PickerTest {
protected:
    HWND screen = nullptr;

    void SetUp() override
    {
        PickerTest::SetUp();
        screen = WinCreateFromTemplate(nullptr, kScreen, kScreen, desk, nullptr, 0, FALSE);
        ASSERT_TRUE(screen);
        ShowWindow(screen, SW_SHOW);
        gxtest::Pump();
        ASSERT_EQ(SetExercice(DateMake(1, 1, 2025), DateMake(31, 12, 2025), 0), 0);
        ASSERT_EQ(SetExercice(DateMake(1, 1, 2026), DateMake(31, 12, 2026), 1), 0);
        CptaCurrentExercise = 1;
    }
    short Range(const char* from, const char* to, bool fill, bool current)
    {
        gxtest::SetText(screen, kFrom, from);
        gxtest::SetText(screen, kTo, to);
        return CheckDateRangeCtrls(screen, kFrom, kTo, fill, current);
    }
};

TEST_F(CodeFields, DateRangesAreHeldWithinTheFiscalYears)
{
    EXPECT_EQ(Range("", "", true, false), 0);
    EXPECT_EQ(gxtest::Text(screen, kFrom), "010125");
    EXPECT_EQ(gxtest::Text(screen, kTo), "311226");
    EXPECT_EQ(Range("", "", true, true), 0);
    EXPECT_EQ(gxtest::Text(screen, kFrom), "010126");
    gxtest::Shot(screen, "filled");
    const struct {
        const char *from, *to;
        bool fill, current;
        short answer;
    } cases[] = {
        {"0101", "311226", true, false, kDateRangeBadDate},
        {"010126", "31", false, false, kDateRangeBadDate},
        {"010626", "010526", false, false, kDateRangeReversed},
        {"010124", "311226", true, false, kDateRangeOutsideFiscal},
        {"010125", "311226", true, true, kDateRangeOutsideCurrent},
        {"010124", "311227", false, false, 0},
        {"010326", "", true, true, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Range(c.from, c.to, c.fill, c.current), c.answer) << c.from << " " << c.to;
}

TEST_F(CodeFields, ZeroCompletesTheNumberAndShortcutsBecomeCodesOrLabels)
{
    using D = CPTA::CPDOSSIER;
    const short eight = 8;
    std::memcpy(CptaDossierTable + D::Off::D_LgCg, &eight, 2);
    gxtest::SetText(screen, kCode, "411");
    DlgSetModified(screen, kCode, 0);
    EXPECT_EQ(CompleteCodeField(screen, kCode, 4, "0"), 1);
    EXPECT_EQ(gxtest::Text(screen, kCode), "41100000");
    EXPECT_TRUE(DlgIsModified(screen, kCode));
    // Already at its length: left alone.
    EXPECT_EQ(CompleteCodeField(screen, kCode, 4, "0"), 0);

    CPTA::CFCOMPTEG account(&company.Cpta());
    account.SetCG_Num("41100000");
    account.SetCG_Intitule("Clients");
    account.SetCG_Raccourci("CLI");
    account.Write();
    CPTA::CFLIBELLE label(&company.Cpta());
    label.SetLB_Intitule("Facture du mois");
    label.SetLB_Raccourci("FM");
    label.Write();
    gxtest::SetText(screen, kCode, "CLI");
    EXPECT_EQ(CompleteCodeField(screen, kCode, 4, "CLI"), 1);
    EXPECT_EQ(gxtest::Text(screen, kCode), "41100000");
    EXPECT_EQ(CompleteCodeField(screen, kCode, 25, "CLI"), 0);
    EXPECT_EQ(CompleteCodeField(screen, kCode, 4, "XYZ"), 0);
    gxtest::SetText(screen, kLabel, "FM");
    EXPECT_EQ(ExpandLabelShortcut(screen, kLabel, "FM"), 1);
    EXPECT_EQ(gxtest::Text(screen, kLabel), "Facture du mois");
    EXPECT_EQ(ExpandLabelShortcut(screen, kLabel, "CLI"), 1);
    EXPECT_EQ(gxtest::Text(screen, kLabel), "Clients");
    EXPECT_EQ(ExpandLabelShortcut(screen, kLabel, "NONE"), 0);
    EXPECT_EQ(gxtest::Text(screen, kLabel), "Clients");
    gxtest::Shot(screen, "expanded");
}

} // namespace
