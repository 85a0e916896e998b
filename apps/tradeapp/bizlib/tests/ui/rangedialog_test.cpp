// The period and account range dialog: empty dates take the current
// exercise's bounds, an empty last account stands for every account ("z")
// and is shown empty when the block holds "z".
#include <cstring>
#include <string>

#include "cpta/p_dossier.h"
#include "gxtest/gui.h"
#include "gxtest/modalsteps.h"
#include "gxtest/shot.h"
#include "gxtk/window/dlgctrl.h"
#include "pickertest.h"
#include "tradebiz/pickers.h"
#include "tradestate/cptacache.h"

using namespace bizuitest;

namespace {

constexpr char kCaption[] = "P\xe9riode et comptes";
constexpr int16_t kStart = 8206, kEnd = 8208, kFirst = 8210, kLast = 8212;

PACKEDDATE Date(int year, int month, int day)
{
    return static_cast<PACKEDDATE>(((year - 1900) << 9) | (month << 5) | day);
}

class RangeDialog : public PickerTest {
protected:
    const PACKEDDATE exStart = Date(2026, 1, 1), exEnd = Date(2026, 12, 31);

    void SetUp() override
    {
        PickerTest::SetUp();
        using D = CPTA::CPDOSSIER;
        const size_t i = static_cast<size_t>(CptaCurrentExercise) * sizeof(PACKEDDATE);
        std::memcpy(CptaDossierTable + D::Off::D_DebutExo + i, &exStart, sizeof exStart);
        std::memcpy(CptaDossierTable + D::Off::D_FinExo + i, &exEnd, sizeof exEnd);
    }
};

TEST_F(RangeDialog, EmptyDatesTakeTheExerciseAndAnEmptyLastAccountEveryAccount)
{
    DATEACCOUNTRANGE range{};
    std::strcpy(range.first, "411");
    std::strcpy(range.last, "z");
    int answer = 0;
    gxtest::ModalSteps steps(kCaption);
    steps.Run({[&](HWND dlg) {
                  EXPECT_EQ("411", gxtest::Text(dlg, kFirst));
                  EXPECT_EQ("", gxtest::Text(dlg, kLast)); // "z" shown empty
                  gxtest::Click(dlg, IDOK);
                  return true;
              }},
              [&] { answer = PickDateAccountRange(&range); });
    EXPECT_EQ(1, answer);
    EXPECT_EQ(exStart, range.start);
    EXPECT_EQ(exEnd, range.end);
    EXPECT_STREQ("411", range.first);
    EXPECT_STREQ("z", range.last);
}

TEST_F(RangeDialog, GivenValuesKeptAndCancelChangesNothing)
{
    DATEACCOUNTRANGE range{};
    range.start = range.end = Date(2026, 3, 10); // equal dates are accepted
    std::strcpy(range.first, "401");
    std::strcpy(range.last, "409");
    int answer = 0;
    gxtest::ModalSteps steps(kCaption);
    steps.Run({[&](HWND dlg) {
                  EXPECT_EQ("409", gxtest::Text(dlg, kLast));
                  gxtest::Shot(dlg, "given");
                  gxtest::Click(dlg, IDOK);
                  return true;
              }},
              [&] { answer = PickDateAccountRange(&range); });
    EXPECT_EQ(1, answer);
    EXPECT_EQ(Date(2026, 3, 10), range.start);
    EXPECT_EQ(Date(2026, 3, 10), range.end);
    EXPECT_STREQ("409", range.last);

    const DATEACCOUNTRANGE before = range;
    gxtest::ModalSteps cancel(kCaption);
    cancel.Run({[&](HWND dlg) {
                   gxtest::SetText(dlg, kFirst, "512");
                   gxtest::Click(dlg, IDCANCEL);
                   return true;
               }},
               [&] { answer = PickDateAccountRange(&range); });
    EXPECT_EQ(2, answer);
    EXPECT_EQ(0, std::memcmp(&before, &range, sizeof range));
}

TEST_F(RangeDialog, AnEndBeforeTheStartIsRefusedWithTheDialogLeftOpen)
{
    DATEACCOUNTRANGE range{};
    range.start = Date(2026, 12, 31);
    range.end = Date(2026, 1, 1);
    const DATEACCOUNTRANGE before = range;
    boxes.Expect("La date de d", IDOK);
    int answer = 0;
    gxtest::ModalSteps steps(kCaption);
    steps.Run({[&](HWND dlg) {
                   gxtest::Click(dlg, IDOK);
                   return true;
               },
               [&](HWND dlg) {
                   EXPECT_EQ(GetDlgItem(dlg, kStart), GetFocus());
                   gxtest::Click(dlg, IDCANCEL);
                   return true;
               }},
              [&] { answer = PickDateAccountRange(&range); });
    EXPECT_EQ(2, answer);
    EXPECT_EQ(0, std::memcmp(&before, &range, sizeof range));
}

} // namespace
