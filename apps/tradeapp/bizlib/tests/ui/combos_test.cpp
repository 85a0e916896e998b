// The drop-downs' callbacks reached through a screen's GXM_COMMAND: 1426
// puts the engine on the first (5) or last (6) record of the range the typed
// text selects, or refuses (1) when there is none; 1425 labels a row; 1424
// writes the chosen record into the entry control. One member per rule.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "cial/f_depot.h"
#include "cial/f_depot_indexes.h"
#include "cial/f_represent.h"
#include "cial/f_represent_indexes.h"
#include "cial/f_ressourceprod.h"
#include "cial/f_ressourceprod_indexes.h"
#include "cial/p_parametrecial.h"
#include "cpta/f_comptea.h"
#include "cpta/f_comptea_indexes.h"
#include "cpta/f_compteg.h"
#include "cpta/f_compteg_indexes.h"
#include "gxtest/gui.h"
#include "gxtest/shot.h"
#include "gxtk/base/procguard.h"
#include "gxtk/controls/pop.h"
#include "gxtk/messages.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "pickertest.h"
#include "tradebiz/combolists.h"
#include "tradestate/cialcache.h"

using namespace bizuitest;

namespace {

constexpr int16_t kScreen = 9900;
constexpr int16_t kEdit = 9901, kPop = 9911;

// The screen routes its drop-down's requests to the member under test, as
// a screen's window procedure does.
std::function<short(WPARAM, void*)> Route;

LRESULT CALLBACK ScreenProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("ComboScreenProc", LRESULT(0), [&]() -> LRESULT {
        if (msg == GXM_COMMAND && LOWORD(wp) == kPop && lp && Route)
            return Route(wp, reinterpret_cast<void*>(lp));
        return 0;
    });
}

struct POSCASE {
    const char* typed;
    int16_t mode;
    short answer;
    const char* found; // the record the engine stands on when answered 0
};

class Combos : public PickerTest {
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
    void TearDown() override
    {
        Route = nullptr;
        PickerTest::TearDown();
    }

    short Position(const char* typed, short base, short file, short index, int16_t mode)
    {
        gxtest::SetText(screen, kEdit, typed);
        POPREQPOSITION r{POPN_POSITION, base, file, index, mode};
        return static_cast<short>(SendMessageA(screen, GXM_COMMAND, kPop, reinterpret_cast<LPARAM>(&r)));
    }
    // Each case: the answer, and the record found when positioned.
    void Check(const char* member, const POSCASE* cases, size_t n, short base, short file, short index,
               size_t at, size_t size)
    {
        for (size_t i = 0; i < n; ++i) {
            const POSCASE& c = cases[i];
            const std::string what =
                std::string(member) + " \"" + c.typed + "\" mode " + std::to_string(c.mode);
            ASSERT_EQ(c.answer, Position(c.typed, base, file, index, c.mode)) << what;
            if (c.answer == 0) {
                EXPECT_EQ(c.found, CurrentText(base, file, index, at, size)) << what;
            }
        }
    }
    uint32_t PosOf(short base, short file, short index, const std::function<void(std::string&)>& key)
    {
        std::string image(2048, '\0');
        key(image);
        if (VX_Acces(base, 17, index, image.data())) return 0;
        uint32_t pos = 0;
        VX_GetRecordPos(base, file, &pos);
        return pos;
    }
};

// Rule A: the raised last character on production resources.
TEST_F(Combos, ResourcesByRaisedLastCharacter)
{
    using RP = CIAL::CFRESSOURCEPROD;
    for (const char* code : {"M1", "M2", "P1"}) {
        RP r(&company.Cial());
        r.SetRP_Code(code);
        r.SetRP_Intitule(code);
        r.Write();
    }
    const short index = CIAL::CIRP_CODE::INDEX_NUMBER;
    ASSERT_EQ(0, AttachRessourceCombo(screen, kPop));
    Route = [&](WPARAM wp, void* r) { return RessourceComboProc(screen, wp, r, kEdit); };
    const POSCASE cases[] = {
        {"M", 5, 0, "M1"}, {"M", 6, 0, "M2"}, {"", 5, 0, "M1"}, {"", 6, 0, "P1"},
        {"N", 5, 0, "P1"}, {"N", 6, 1, ""},   {"Q", 5, 1, ""},  {"M2", 6, 0, "M2"},
    };
    Check("resources", cases, std::size(cases), CommercialDbHandle, RP::FILE_NUMBER, index, RP::Off::RP_Code,
          RP::IMAGE_SIZE);
}

// Rule B: the prefix with an upper key on depots; the chosen name is written
// without marking the field modified.
TEST_F(Combos, DepotsByPrefixAndChoiceUnmarked)
{
    using D = CIAL::CFDEPOT;
    for (const char* name : {"Lille", "Lyon", "Paris"}) {
        D d(&company.Cial());
        d.SetDE_Intitule(name);
        d.Write();
    }
    const short index = CIAL::CIDE_INTITULE::INDEX_NUMBER;
    ASSERT_EQ(0, AttachDepotCombo(screen, kPop));
    Route = [&](WPARAM wp, void* r) { return DepotComboProc(screen, wp, r, kEdit); };
    const POSCASE cases[] = {
        {"L", 5, 0, "Lille"}, {"L", 6, 0, "Lyon"},   {"Ly", 5, 0, "Lyon"},
        {"X", 5, 1, ""},      {"Pa", 6, 0, "Paris"},
    };
    Check("depots", cases, std::size(cases), CommercialDbHandle, D::FILE_NUMBER, index, D::Off::DE_Intitule,
          D::IMAGE_SIZE);

    const uint32_t lyon = PosOf(CommercialDbHandle, D::FILE_NUMBER, index,
                                [](std::string& im) { std::strcpy(&im[D::Off::DE_Intitule], "Lyon"); });
    ASSERT_NE(0u, lyon);
    POPREQROW label{POPN_ROWTEXT, CommercialDbHandle, D::FILE_NUMBER, index, 1, lyon, 0, ""};
    EXPECT_EQ(0, SendMessageA(screen, GXM_COMMAND, kPop, reinterpret_cast<LPARAM>(&label)));
    EXPECT_STREQ("Lyon", label.text);
    gxtest::SetText(screen, kEdit, "");
    DlgSetModified(screen, kEdit, 0);
    POPREQROW chosen{POPN_ROWCHOSEN, CommercialDbHandle, D::FILE_NUMBER, index, 1, lyon, 0, ""};
    EXPECT_EQ(0, SendMessageA(screen, GXM_COMMAND, kPop, reinterpret_cast<LPARAM>(&chosen)));
    EXPECT_EQ("Lyon", gxtest::Text(screen, kEdit));
    EXPECT_FALSE(DlgIsModified(screen, kEdit));
    // A leading row writes nothing.
    gxtest::SetText(screen, kEdit, "x");
    POPREQROW leading{POPN_ROWCHOSEN, CommercialDbHandle, D::FILE_NUMBER, index, 0, 0, 0, ""};
    EXPECT_EQ(0, SendMessageA(screen, GXM_COMMAND, kPop, reinterpret_cast<LPARAM>(&leading)));
    EXPECT_EQ("x", gxtest::Text(screen, kEdit));
    gxtest::Shot(screen, "depots");
}

// Rule C: a text that selects nothing is shortened until a prefix does.
TEST_F(Combos, GeneralAccountsShortenTheTypedText)
{
    using G = CPTA::CFCOMPTEG;
    for (const char* num : {"401000", "401100", "411000", "512000"}) {
        G a(&company.Cpta());
        a.SetCG_Num(num);
        a.SetCG_Type(0);
        a.SetCG_Intitule(num);
        a.Write();
    }
    const short index = CPTA::CICG_TYPE::INDEX_NUMBER;
    ASSERT_EQ(0, AttachCompteGCombo(screen, kPop, 0));
    Route = [&](WPARAM wp, void* r) { return CompteGComboProc(screen, wp, r, kEdit, 0); };
    const POSCASE cases[] = {
        {"4019", 5, 0, "401000"}, {"41", 5, 0, "411000"}, {"", 5, 0, "401000"}, {"5", 5, 0, "512000"},
        {"9", 5, 0, "401000"},    {"40", 6, 0, "401100"}, {"", 6, 0, "512000"}, {"4", 6, 0, "411000"},
    };
    Check("general accounts", cases, std::size(cases), AccountingDbHandle, G::FILE_NUMBER, index,
          G::Off::CG_Num, G::IMAGE_SIZE);
    const uint32_t account = PosOf(AccountingDbHandle, G::FILE_NUMBER, CPTA::CICG_NUM::INDEX_NUMBER,
                                   [](std::string& im) { std::strcpy(&im[G::Off::CG_Num], "411000"); });
    POPREQROW chosen{POPN_ROWCHOSEN, AccountingDbHandle, G::FILE_NUMBER, index, 2, account, 0, ""};
    EXPECT_EQ(0, SendMessageA(screen, GXM_COMMAND, kPop, reinterpret_cast<LPARAM>(&chosen)));
    EXPECT_EQ("411000", gxtest::Text(screen, kEdit));
    EXPECT_TRUE(DlgIsModified(screen, kEdit));
}

// The drop-down itself opened on the typed text 4019: its list holds the
// accounts that begin with 401 only, and Enter writes the first of them.
TEST_F(Combos, TheDropDownOpensOnTheShortenedTextAndEnterChooses)
{
    using G = CPTA::CFCOMPTEG;
    for (const char* num : {"401000", "401100", "411000", "512000"}) {
        G a(&company.Cpta());
        a.SetCG_Num(num);
        a.SetCG_Type(0);
        a.SetCG_Intitule("Compte");
        a.Write();
    }
    ASSERT_EQ(0, AttachCompteGCombo(screen, kPop, 0));
    std::vector<std::string> labels;
    Route = [&](WPARAM wp, void* r) {
        const short answer = CompteGComboProc(screen, wp, r, kEdit, 0);
        if (*static_cast<int16_t*>(r) == POPN_ROWTEXT) labels.push_back(static_cast<POPREQROW*>(r)->text);
        return answer;
    };
    gxtest::SetText(screen, kEdit, "4019");
    DlgSetModified(screen, kEdit, 0);
    HWND pop = DlgGetItem(screen, kPop);
    PostMessageA(pop, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(0, PopDrop(pop));
    EXPECT_EQ((std::vector<std::string>{"401000 Compte", "401100 Compte"}), labels);
    EXPECT_EQ("401000", gxtest::Text(screen, kEdit));
    EXPECT_TRUE(DlgIsModified(screen, kEdit));
    gxtest::Shot(screen, "chosenFrom4019");
}

// Rule D: salesmen by the name before the first blank.
TEST_F(Combos, SalesmenByTheirName)
{
    using R = CIAL::CFREPRESENT;
    auto add = [&](const char* name, short seller) {
        R r(&company.Cial());
        r.SetRE_Nom(name);
        r.SetRE_Prenom("Jean");
        r.SetRE_Vendeur(seller);
        r.Write();
    };
    add("ALBERT", 1);
    add("BERNARD", 1);
    add("BERTIN", 0);
    add("DUPONT", 1);
    const short index = CIAL::CIRE_VENDEUR::INDEX_NUMBER;
    ASSERT_EQ(0, AttachRepresentCombo(screen, kPop, REPRESENT_SELLER));
    Route = [&](WPARAM wp, void* r) { return RepresentComboProc(screen, wp, r, kEdit, REPRESENT_SELLER, 1); };
    const POSCASE cases[] = {
        {"BER", 5, 0, "BERNARD"}, {"BER", 6, 0, "BERNARD"}, {"DUPONT Jean", 5, 0, "DUPONT"},
        {"", 5, 0, "ALBERT"},     {"", 6, 0, "DUPONT"},     {"BERT", 5, 1, ""},
    };
    Check("salesmen", cases, std::size(cases), CommercialDbHandle, R::FILE_NUMBER, index, R::Off::RE_Nom,
          R::IMAGE_SIZE);
}

// Rule E: the detail sections of the documents' plan.
TEST_F(Combos, SectionsOfTheDocumentsPlan)
{
    using CA = CPTA::CFCOMPTEA;
    const int16_t plan = 1;
    std::memcpy(ParametreCialTable + CIAL::CPPARAMETRECIAL::Off::P_ChpAnalDoc, &plan, sizeof plan);
    auto add = [&](short p, const char* num, short type) {
        CA s(&company.Cpta());
        s.SetN_Analytique(p);
        s.SetCA_Num(num);
        s.SetCA_Intitule(num);
        s.SetCA_Type(type);
        s.SetN_Analyse(1);
        s.Write();
    };
    add(1, "100", 0);
    add(1, "200", 0);
    add(1, "900", 1);
    add(2, "250", 0);
    const short index = CPTA::CICA_TYPE::INDEX_NUMBER;
    ASSERT_EQ(0, AttachCompteAPlanCombo(screen, kPop));
    Route = [&](WPARAM wp, void* r) { return CompteAPlanComboProc(screen, wp, r, kEdit); };
    const POSCASE cases[] = {
        {"2", 5, 0, "200"}, {"", 5, 0, "100"}, {"9", 5, 1, ""}, {"25", 5, 1, ""}, {"1", 6, 0, "100"},
    };
    Check("sections", cases, std::size(cases), AccountingDbHandle, CA::FILE_NUMBER, index, CA::Off::CA_Num,
          CA::IMAGE_SIZE);
}

} // namespace
