// The prefix searches of the commercial drop-downs (rule B): families of
// type 0, the suppliers of one item only, document models by name.
#include <cstring>
#include <functional>
#include <string>

#include "cial/f_artfourniss.h"
#include "cial/f_artfourniss_indexes.h"
#include "cial/f_famille.h"
#include "cial/f_famille_indexes.h"
#include "cial/f_modele.h"
#include "cial/f_modele_indexes.h"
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
    return GxProcGuard("PrefixScreenProc", LRESULT(0), [&]() -> LRESULT {
        if (msg == GXM_COMMAND && LOWORD(wp) == kPop && lp && Route)
            return Route(wp, reinterpret_cast<void*>(lp));
        return 0;
    });
}

struct CASE {
    const char* typed;
    int16_t mode;
    const char* found; // "" when refused
};

class Prefix : public PickerTest {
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
    void Check(const char* member, const CASE* cases, size_t n, short file, short index, size_t at,
               size_t size)
    {
        for (size_t i = 0; i < n; ++i) {
            const CASE& c = cases[i];
            gxtest::SetText(screen, kEdit, c.typed);
            POPREQPOSITION r{POPN_POSITION, CommercialDbHandle, file, index, c.mode};
            const auto answer = SendMessageA(screen, GXM_COMMAND, kPop, reinterpret_cast<LPARAM>(&r));
            const std::string what =
                std::string(member) + " \"" + c.typed + "\" mode " + std::to_string(c.mode);
            if (!*c.found) {
                EXPECT_EQ(1, answer) << what;
                continue;
            }
            EXPECT_EQ(0, answer) << what;
            EXPECT_EQ(c.found, CurrentText(CommercialDbHandle, file, index, at, size)) << what;
        }
    }
};

TEST_F(Prefix, FamiliesOfTypeZero)
{
    using F = CIAL::CFFAMILLE;
    for (auto [code, type] :
         {std::pair<const char*, short>{"ALCOOL", 0}, {"ALIM", 0}, {"BOIS", 0}, {"CENTRAL", 1}}) {
        F f(&company.Cial());
        f.SetFA_CodeFamille(code);
        f.SetFA_Type(type);
        f.SetFA_Intitule(code);
        f.Write();
    }
    Route = [&](WPARAM wp, void* r) { return FamilleComboProc(screen, wp, r, kEdit); };
    const CASE cases[] = {
        {"AL", 5, "ALCOOL"}, {"AL", 6, "ALIM"}, {"B", 5, "BOIS"}, {"", 5, "ALCOOL"},
        {"", 6, "BOIS"},     {"C", 5, ""},      {"Q", 6, ""},
    };
    Check("families", cases, std::size(cases), F::FILE_NUMBER, CIAL::CIFA_TYPE::INDEX_NUMBER,
          F::Off::FA_CodeFamille, F::IMAGE_SIZE);
}

TEST_F(Prefix, SuppliersOfTheScreensItemOnly)
{
    using AF = CIAL::CFARTFOURNISS;
    for (auto [ref, supplier] :
         {std::pair<const char*, const char*>{"ART1", "F001"}, {"ART1", "F002"}, {"ART2", "F003"}}) {
        AF a(&company.Cial());
        a.SetAR_Ref(ref);
        a.SetCT_Num(supplier);
        a.Write();
    }
    Route = [&](WPARAM wp, void* r) { return ArtFournissComboProc(screen, wp, r, kEdit, "ART1"); };
    const CASE cases[] = {
        {"", 5, "F001"}, {"", 6, "F002"}, {"F002", 5, "F002"}, {"F003", 5, ""}, {"F00", 6, "F002"},
    };
    Check("suppliers", cases, std::size(cases), AF::FILE_NUMBER, CIAL::CIAF_REF::INDEX_NUMBER,
          AF::Off::CT_Num, AF::IMAGE_SIZE);
}

TEST_F(Prefix, DocumentModelsByName)
{
    using M = CIAL::CFMODELE;
    for (const char* name : {"Avoir", "Devis", "Facture"}) {
        M m(&company.Cial());
        m.SetMO_Intitule(name);
        m.Write();
    }
    Route = [&](WPARAM wp, void* r) { return ModeleComboProc(screen, wp, r, kEdit); };
    const CASE cases[] = {
        {"", 5, "Avoir"}, {"", 6, "Facture"}, {"D", 5, "Devis"}, {"D", 6, "Devis"}, {"E", 5, ""}};
    Check("models", cases, std::size(cases), M::FILE_NUMBER, CIAL::CIMO_INTITULE::INDEX_NUMBER,
          M::Off::MO_Intitule, M::IMAGE_SIZE);
}

} // namespace
