// The shortening searches of the accounting drop-downs beyond general
// accounts: third parties of one type, journals of one type or a range of
// types, tax codes and free-field values of one field.
#include <cstring>
#include <functional>
#include <string>

#include "cpta/f_comptet.h"
#include "cpta/f_comptet_indexes.h"
#include "cpta/f_enumlibrecpta.h"
#include "cpta/f_enumlibrecpta_indexes.h"
#include "cpta/f_journaux.h"
#include "cpta/f_journaux_indexes.h"
#include "cpta/f_taxe.h"
#include "cpta/f_taxe_indexes.h"
#include "gxtest/gui.h"
#include "gxtk/base/procguard.h"
#include "gxtk/controls/pop.h"
#include "gxtk/messages.h"
#include "gxtk/window/wincreate.h"
#include "pickertest.h"
#include "tradebiz/combolists.h"

using namespace bizuitest;

namespace {

constexpr int16_t kEdit = 9901, kPop = 9911;

std::function<short(WPARAM, void*)> Route;

LRESULT CALLBACK ScreenProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("ShorteningScreenProc", LRESULT(0), [&]() -> LRESULT {
        if (msg == GXM_COMMAND && LOWORD(wp) == kPop && lp && Route)
            return Route(wp, reinterpret_cast<void*>(lp));
        return 0;
    });
}

// A member's argument (type, number), the typed text, the request's mode,
// and the key found ("" when refused).
struct CASE {
    short arg;
    const char* typed;
    int16_t mode;
    const char* found;
};

class Shortening : public PickerTest {
protected:
    HWND screen = nullptr;

    void SetUp() override
    {
        PickerTest::SetUp();
        screen = WinCreateFromTemplate(nullptr, 9900, 9900, desk, ScreenProc, 0, FALSE);
        ASSERT_TRUE(screen);
    }
    void TearDown() override
    {
        Route = nullptr;
        PickerTest::TearDown();
    }
    // Runs each case through proc(arg) with the file's index for that
    // argument; the key read at the offset of the record positioned.
    void Check(const char* member, const CASE* cases, size_t n, short file,
               const std::function<short(short)>& indexOf, size_t at, size_t size,
               const std::function<short(short arg, WPARAM wp, void* request)>& proc)
    {
        for (size_t i = 0; i < n; ++i) {
            const CASE& c = cases[i];
            Route = [&](WPARAM wp, void* r) { return proc(c.arg, wp, r); };
            gxtest::SetText(screen, kEdit, c.typed);
            POPREQPOSITION r{POPN_POSITION, AccountingDbHandle, file, indexOf(c.arg), c.mode};
            const auto answer = SendMessageA(screen, GXM_COMMAND, kPop, reinterpret_cast<LPARAM>(&r));
            const std::string what = std::string(member) + " " + std::to_string(c.arg) + " \"" + c.typed +
                                     "\" mode " + std::to_string(c.mode);
            if (!*c.found) {
                EXPECT_EQ(1, answer) << what;
                continue;
            }
            EXPECT_EQ(0, answer) << what;
            EXPECT_EQ(c.found, CurrentText(AccountingDbHandle, file, indexOf(c.arg), at, size)) << what;
        }
    }
};

TEST_F(Shortening, ThirdPartiesOfOneType)
{
    using T = CPTA::CFCOMPTET;
    for (auto [num, type] : {std::pair<const char*, short>{"CLI001", 0}, {"CLI002", 0}, {"FOU001", 1}}) {
        T t(&company.Cpta());
        t.SetCT_Num(num);
        t.SetCT_Type(type);
        t.SetCT_Intitule(num);
        t.Write();
    }
    const CASE cases[] = {
        {0, "CLI", 5, "CLI001"}, {0, "CLI", 6, "CLI002"}, {0, "FOU", 5, "CLI001"},   {0, "", 6, "CLI002"},
        {1, "", 5, "FOU001"},    {-1, "F", 5, "FOU001"},  {-1, "CLI9", 5, "CLI001"}, {1, "CLI", 6, "FOU001"},
    };
    Check(
        "third parties", cases, std::size(cases), T::FILE_NUMBER,
        [](short type) { return type < 0 ? CPTA::CICT_NUM::INDEX_NUMBER : CPTA::CICT_TYPE::INDEX_NUMBER; },
        T::Off::CT_Num, T::IMAGE_SIZE,
        [&](short type, WPARAM wp, void* r) { return ComptetComboProc(screen, wp, r, kEdit, type); });
}

TEST_F(Shortening, JournalsOfOneTypeOrARangeOfTypes)
{
    using J = CPTA::CFJOURNAUX;
    for (auto [num, type] :
         {std::pair<const char*, short>{"ACH", 0}, {"VTE", 1}, {"BQ1", 2}, {"BQ2", 2}, {"OD", 4}}) {
        J j(&company.Cpta());
        j.SetJO_Num(num);
        j.SetJO_Type(type);
        j.SetJO_Intitule(num);
        j.Write();
    }
    const short banks = 2, purchasesToBanks = 0x0200; // types 0 to 2
    const CASE cases[] = {
        {-1, "B", 5, "BQ1"},
        {-1, "B", 6, "BQ2"},
        {-1, "Z", 5, "ACH"},
        {banks, "", 5, "BQ1"},
        {banks, "", 6, "BQ2"},
        {banks, "V", 5, "BQ1"},
        {purchasesToBanks, "", 5, "ACH"},
        {purchasesToBanks, "", 6, "BQ2"},
        {purchasesToBanks, "V", 5, "ACH"}, // a typed text keeps the lower type only
    };
    Check(
        "journals", cases, std::size(cases), J::FILE_NUMBER,
        [](short type) { return type == -1 ? CPTA::CIJO_NUM::INDEX_NUMBER : CPTA::CIJO_TYPE::INDEX_NUMBER; },
        J::Off::JO_Num, J::IMAGE_SIZE,
        [&](short type, WPARAM wp, void* r) { return JournalComboProc(screen, wp, r, kEdit, type); });
}

TEST_F(Shortening, TaxCodesAndFreeFieldValues)
{
    using TA = CPTA::CFTAXE;
    for (const char* code : {"C01", "C02", "D01"}) {
        TA t(&company.Cpta());
        t.SetTA_Code(code);
        t.SetTA_Intitule(code);
        t.Write();
    }
    const CASE taxes[] = {{0, "C", 5, "C01"}, {0, "C", 6, "C02"}, {0, "D0", 5, "D01"}, {0, "X", 6, "D01"}};
    Check(
        "taxes", taxes, std::size(taxes), TA::FILE_NUMBER,
        [](short) { return CPTA::CITA_CODE::INDEX_NUMBER; }, TA::Off::TA_Code, TA::IMAGE_SIZE,
        [&](short, WPARAM wp, void* r) { return TaxeComboProc(screen, wp, r, kEdit); });

    using EL = CPTA::CFENUMLIBRECPTA;
    auto add = [&](short file, short info, const char* value) {
        EL e(&company.Cpta());
        e.SetN_File(file);
        e.SetN_Info(info);
        e.SetEL_Intitule(value);
        e.Write();
    };
    add(1, 1, "Alpha");
    add(1, 1, "Beta");
    add(1, 2, "Gamma");
    add(2, 1, "Delta");
    const CASE values[] = {
        {1, "B", 5, "Beta"}, {1, "", 6, "Beta"}, {1, "Z", 5, "Alpha"}, {2, "", 5, "Gamma"}};
    Check(
        "free-field values", values, std::size(values), EL::FILE_NUMBER,
        [](short) { return CPTA::CIELCPTA_INT::INDEX_NUMBER; }, EL::Off::EL_Intitule, EL::IMAGE_SIZE,
        [&](short info, WPARAM wp, void* r) { return EnumLibreComboProc(screen, wp, r, kEdit, 1, info); });
}

} // namespace
