// The third parties of one account type by number, classement or postal
// code, and the utilities around drop-downs: clearing and filling them with
// the analytic plans and the contact services, a list request's file,
// typing into a control, the last purchase price by range values.
#include <cstring>
#include <functional>
#include <string>

#include "cial/f_artprix.h"
#include "cpta/f_comptet.h"
#include "cpta/f_comptet_indexes.h"
#include "cpta/p_analytique.h"
#include "cpta/p_servicecpta.h"
#include "gxtest/gui.h"
#include "gxtk/base/procguard.h"
#include "gxtk/controls/pop.h"
#include "gxtk/messages.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "pickertest.h"
#include "tradebiz/comptetlists.h"
#include "tradestate/cptacache.h"

using namespace bizuitest;

namespace {

using T = CPTA::CFCOMPTET;

constexpr int16_t kEdit = 9901, kPop = 9911, kKind = 9920, kItems = 9921;
constexpr short kCustomers = 0;

std::function<short(WPARAM, void*)> Route;

LRESULT CALLBACK ScreenProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("ComptetScreenProc", LRESULT(0), [&]() -> LRESULT {
        if (msg == GXM_COMMAND && LOWORD(wp) == kPop && lp && Route)
            return Route(wp, reinterpret_cast<void*>(lp));
        return 0;
    });
}

class ComptetLists : public PickerTest {
protected:
    HWND screen = nullptr;

    void SetUp() override
    {
        PickerTest::SetUp();
        screen = WinCreateFromTemplate(nullptr, 9900, 9900, desk, ScreenProc, 0, FALSE);
        ASSERT_TRUE(screen);
        HWND kind = DlgGetItem(screen, kKind);
        for (const char* k : {"Num\xe9ro", "Classement", "Code postal"})
            PopInsertItem(kind, PopGetCount(kind), 0, k, 0);
    }
    void TearDown() override
    {
        Route = nullptr;
        PickerTest::TearDown();
    }
    void Add(const char* num, short type, const char* classement, const char* postal)
    {
        T t(&company.Cpta());
        t.SetCT_Num(num);
        t.SetCT_Type(type);
        t.SetCT_Intitule(classement);
        t.SetCT_Classement(classement);
        t.SetCT_CodePostal(postal);
        t.Write();
    }
    short Position(const char* typed, short index, int16_t mode)
    {
        gxtest::SetText(screen, kEdit, typed);
        POPREQPOSITION r{POPN_POSITION, AccountingDbHandle, T::FILE_NUMBER, index, mode};
        return static_cast<short>(SendMessageA(screen, GXM_COMMAND, kPop, reinterpret_cast<LPARAM>(&r)));
    }
    std::string Current(short index)
    {
        return CurrentText(AccountingDbHandle, T::FILE_NUMBER, index, 0, T::IMAGE_SIZE);
    }
};

TEST_F(ComptetLists, TheKindControlChoosesTheKeyWithinTheAccountType)
{
    Add("CLI001", kCustomers, "DUPONT", "75001");
    Add("CLI002", kCustomers, "MARTIN", "69001");
    Add("FOU001", 1, "ALPHA", "75002");
    Route = [&](WPARAM wp, void* r) { return OnComptetKindChanged(screen, kCustomers, kEdit, kKind, wp, r); };
    AttachComptetListByKind(screen, kEdit, kPop, 0);
    const short byNum = CPTA::CICT_TYPE::INDEX_NUMBER, byPostal = CPTA::CICT_TYPECODEP::INDEX_NUMBER;
    EXPECT_EQ(0, Position("CLI", byNum, 5));
    EXPECT_EQ("CLI001", Current(byNum));
    EXPECT_EQ(0, Position("", byNum, 6)); // the whole account type
    EXPECT_EQ("CLI002", Current(byNum));
    EXPECT_EQ(1, Position("FOU", byNum, 5)); // another account type

    DlgSetValue(screen, kKind, 2);
    AttachComptetListByKind(screen, kEdit, kPop, 2);
    EXPECT_EQ(0, Position("75", byPostal, 5));
    EXPECT_EQ("CLI001", Current(byPostal));
    EXPECT_EQ(0, Position("75", byPostal, 6));
    EXPECT_EQ("CLI001", Current(byPostal));
    // A choice in the postal-code list writes the number and switches back.
    uint32_t pos = 0;
    VX_GetRecordPos(AccountingDbHandle, T::FILE_NUMBER, &pos);
    POPREQROW row{POPN_ROWCHOSEN, AccountingDbHandle, T::FILE_NUMBER, byPostal, 0, pos, 0, ""};
    EXPECT_EQ(0, SendMessageA(screen, GXM_COMMAND, kPop, reinterpret_cast<LPARAM>(&row)));
    EXPECT_EQ("CLI001", gxtest::Text(screen, kEdit));
    EXPECT_EQ(0, DlgGetValue(screen, kKind));
    EXPECT_TRUE(DlgIsModified(screen, kEdit));
    // A leading row writes nothing (the field of kind 0 is upper case).
    gxtest::SetText(screen, kEdit, "X");
    POPREQROW leading{POPN_ROWCHOSEN, AccountingDbHandle, T::FILE_NUMBER, byNum, 0, 0, 0, ""};
    EXPECT_EQ(0, SendMessageA(screen, GXM_COMMAND, kPop, reinterpret_cast<LPARAM>(&leading)));
    EXPECT_EQ("X", gxtest::Text(screen, kEdit));
    // A leading row of the postal-code list is labelled with the list's text.
    POPREQROW label{POPN_ROWTEXT, AccountingDbHandle, T::FILE_NUMBER, byPostal, 0, 0, 0, ""};
    Route = [&](WPARAM wp, void* r) { return ComptetCodePostalListProc(screen, kCustomers, kEdit, wp, r); };
    AttachComptetCodePostalList(screen, kEdit, kPop, 1);
    EXPECT_EQ(0, SendMessageA(screen, GXM_COMMAND, kPop, reinterpret_cast<LPARAM>(&label)));
    EXPECT_STREQ("Tous", label.text);
}

TEST_F(ComptetLists, DropDownsClearedAndFilledWithPlansAndServices)
{
    HWND items = DlgGetItem(screen, kItems);
    EXPECT_EQ(0, PopClearItems(screen, kItems, 0)); // nothing to delete
    using A = CPTA::CPANALYTIQUE;
    const size_t planSize = A::IMAGE_SIZE / 11;
    for (int p = 1; p <= 11; ++p) {
        unsigned char* entry = CptaAnalytiqueTable + (p - 1) * planSize;
        std::snprintf(reinterpret_cast<char*>(entry + A::Off::A_Intitule), A::Len::A_Intitule, "Plan %d", p);
        const int16_t column = p == 2 || p == 5 || p == 7 || p == 9 ? 1 : 0; // the fourth is not kept
        std::memcpy(entry + A::Off::A_Colonne, &column, sizeof column);
    }
    EXPECT_EQ(0, FillPlanAnaCombo(screen, kItems, 1));
    EXPECT_EQ(8, PopGetCount(items));
    EXPECT_EQ(1, PopGetItemCode(items, 0));
    EXPECT_EQ(9, PopGetItemCode(items, 5)); // 1 3 4 6 8 9 10 11
    EXPECT_EQ(7, PopClearItems(screen, kItems, 1));
    EXPECT_EQ(1, PopGetCount(items));
    EXPECT_EQ(1, PopClearItems(screen, kItems, 0));
    EXPECT_EQ(0, FillPlanAnaCombo(screen, kItems, 0));
    EXPECT_EQ(11, PopGetCount(items));
    EXPECT_EQ(0, PopGetItemCode(items, 10));
    PopClearItems(screen, kItems, 0);

    using S = CPTA::CPSERVICECPTA;
    std::strcpy(reinterpret_cast<char*>(CptaServiceTable + S::Off::S_Intitule), "Comptabilit\xe9");
    EXPECT_EQ(0, FillServiceCptaPop(screen, kItems, 3));
    EXPECT_EQ(32, PopGetCount(items));
    char text[kPopTextSize];
    PopGetItem(items, 0, nullptr, text, nullptr);
    EXPECT_STREQ("Aucun", text);
    PopGetItem(items, 1, nullptr, text, nullptr);
    EXPECT_STREQ("Tous les services", text);
    PopGetItem(items, 2, nullptr, text, nullptr);
    EXPECT_STREQ("Comptabilit\xe9", text);
}

TEST_F(ComptetLists, SmallUtilities)
{
    const int16_t file39[] = {0, 0, 0, 39}, file40[] = {0, 0, 0, 40};
    EXPECT_EQ(0, IsNotFile39(file39));
    EXPECT_NE(0, IsNotFile39(file40));

    gxtest::SetText(screen, kEdit, "");
    EXPECT_EQ(3, TypeTextIntoCtrl(screen, kEdit, "A1b"));
    gxtest::Pump();
    EXPECT_EQ("A1b", gxtest::Text(screen, kEdit));

    using P = CIAL::CFARTPRIX;
    for (int32_t second : {2, 4}) {
        P p(&company.Cial());
        p.SetAR_Ref("ART1");
        p.SetAG_No1(1);
        p.SetAG_No2(second);
        p.Write();
    }
    std::string image(P::IMAGE_SIZE, 'x');
    EXPECT_EQ(0, ReadArtPrixByKey(image.data(), "ART1", 1, 2));
    EXPECT_STREQ("ART1", image.c_str());
    // A following record exists: the exact key only counts.
    EXPECT_EQ(1, ReadArtPrixByKey(image.data(), "ART1", 1, 3));
    EXPECT_EQ(std::string(P::IMAGE_SIZE, '\0'), image);
}

} // namespace
