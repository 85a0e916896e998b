// The production-resource picker: dormant resources only with the check
// box, a resource of type 3 never chosen, a dormant one chosen only after
// its question is answered OK; the block gets the chosen code and name.
#include <cstring>
#include <string>

#include "cial/f_ressourceprod.h"
#include "cial/f_ressourceprod_indexes.h"
#include "gxtest/gui.h"
#include "gxtest/modalsteps.h"
#include "gxtest/shot.h"
#include "gxtk/controls/pop.h"
#include "gxtk/list/list.h"
#include "gxtk/messages.h"
#include "gxtk/window/wincreate.h"
#include "pickertest.h"
#include "tradebiz/pickers.h"

using namespace bizuitest;

namespace {

using RP = CIAL::CFRESSOURCEPROD;

constexpr int16_t kList = 12603, kDormant = 12601;
constexpr char kCaption[] = "Ressources de production";

class Resources : public PickerTest {
protected:
    void SetUp() override
    {
        PickerTest::SetUp();
        Add("M1", 0, 0);
        Add("M2", 0, 1); // dormant
        Add("C1", 3, 0); // may not be chosen
        Add("P1", 1, 0);
    }
    void Add(const char* code, short type, short dormant)
    {
        RP r(&company.Cial());
        r.SetRP_Code(code);
        r.SetRP_Intitule((std::string("Ressource ") + code).c_str());
        r.SetRP_Type(type);
        r.SetRP_Sommeil(dormant);
        r.Write();
    }
    static uint32_t PosOf(const char* code)
    {
        std::string image(RP::IMAGE_SIZE, '\0');
        std::strcpy(&image[RP::Off::RP_Code], code);
        if (VX_Acces(CommercialDbHandle, 17, CIAL::CIRP_CODE::INDEX_NUMBER, image.data())) return 0;
        uint32_t pos = 0;
        VX_GetRecordPos(CommercialDbHandle, RP::FILE_NUMBER, &pos);
        return pos;
    }
    static std::string Selected(HWND dlg)
    {
        HWND list = gxtest::Item(dlg, kList);
        uint32_t pos = 0;
        ListGetFirstSelected(list, &pos);
        return TextAt(CommercialDbHandle, ListGetIndex(list), pos, RP::Off::RP_Code, RP::IMAGE_SIZE);
    }
    int Run(RESSOURCEPICK& block, std::vector<gxtest::ModalSteps::Step> steps)
    {
        int answer = 0;
        gxtest::ModalSteps modal(kCaption);
        modal.Run(std::move(steps), [&] {
            answer =
                DlgRunModal(nullptr, 12600, frame, RessourcePickerProc, reinterpret_cast<LPARAM>(&block));
        });
        return answer;
    }
};

TEST_F(Resources, ByCodeWithoutDormantOnesThenChosen)
{
    RESSOURCEPICK block{};
    std::strcpy(block.code, "M");
    const int answer = Run(block, {[&](HWND dlg) {
                               EXPECT_EQ(3, ListGetRowCount(gxtest::Item(dlg, kList)));
                               EXPECT_EQ("M1", Selected(dlg));
                               gxtest::Shot(dlg, "byCode");
                               gxtest::Click(dlg, IDOK);
                               return true;
                           }});
    EXPECT_EQ(IDOK, answer);
    EXPECT_STREQ("M1", block.code);
    EXPECT_STREQ("Ressource M1", block.name);
    EXPECT_EQ(PosOf("M1"), block.pos);
}

TEST_F(Resources, TypeThreeIsRefusedAndTheDialogStays)
{
    RESSOURCEPICK block{};
    std::strcpy(block.code, "C1");
    boxes.Expect("C1 ne peut pas", IDOK);
    const int answer = Run(block, {[&](HWND dlg) {
                                       EXPECT_EQ("C1", Selected(dlg));
                                       gxtest::Click(dlg, IDOK);
                                       return true;
                                   },
                                   [&](HWND dlg) {
                                       EXPECT_EQ("C1", Selected(dlg));
                                       gxtest::Click(dlg, IDCANCEL);
                                       return true;
                                   }});
    EXPECT_EQ(IDCANCEL, answer);
    EXPECT_STREQ("C1", block.code);
    EXPECT_EQ(0u, block.pos);
}

TEST_F(Resources, DormantOnesListedWithTheBoxAndChosenAfterTheQuestion)
{
    RESSOURCEPICK block{};
    const uint32_t m2 = PosOf("M2");
    boxes.Expect("M2 est en sommeil", IDCANCEL);
    boxes.Expect("M2 est en sommeil", IDOK);
    const int answer = Run(block, {[&](HWND dlg) {
                                       gxtest::Click(dlg, kDormant);
                                       HWND list = gxtest::Item(dlg, kList);
                                       EXPECT_EQ(4, ListGetRowCount(list));
                                       ListSelectOnlyRow(list, -1, m2);
                                       gxtest::Shot(dlg, "withDormant");
                                       gxtest::Click(dlg, IDOK); // answered Cancel: stays
                                       return true;
                                   },
                                   [&](HWND dlg) {
                                       EXPECT_EQ("M2", Selected(dlg));
                                       gxtest::Click(dlg, IDOK); // answered OK
                                       return true;
                                   }});
    EXPECT_EQ(IDOK, answer);
    EXPECT_STREQ("M2", block.code);
    EXPECT_EQ(m2, block.pos);
}

TEST_F(Resources, TheOrderFollowsThePopTheHeaderAndTheCheckBox)
{
    RESSOURCEPICK block{};
    const int answer =
        Run(block, {[&](HWND dlg) {
                HWND list = gxtest::Item(dlg, kList), pop = gxtest::Item(dlg, 12607);
                EXPECT_EQ(short(CIAL::CIRP_SOMINTITULE::INDEX_NUMBER), ListGetIndex(list));
                PopSetCur(pop, 0);
                POPREQITEM byType{POPN_ITEMCHOSEN, 0, 2, 0};
                SendMessageA(dlg, GXM_COMMAND, 12607, reinterpret_cast<LPARAM>(&byType));
                EXPECT_EQ(short(CIAL::CIRP_SOMTYPE::INDEX_NUMBER), ListGetIndex(list));
                EXPECT_EQ("M1", Selected(dlg)); // the first row, selected again
                LISTREQ_COLUMN byCode{LREQ_HEADCLICK, 2};
                EXPECT_EQ(1, SendMessageA(dlg, GXM_COMMAND, kList, reinterpret_cast<LPARAM>(&byCode)));
                EXPECT_EQ(short(CIAL::CIRP_SOMCODE::INDEX_NUMBER), ListGetIndex(list));
                EXPECT_EQ(1, PopGetCur(pop));
                LISTREQ_COLUMN comment{LREQ_HEADCLICK, 6};
                EXPECT_EQ(0, SendMessageA(dlg, GXM_COMMAND, kList, reinterpret_cast<LPARAM>(&comment)));
                gxtest::Click(dlg, kDormant);
                EXPECT_EQ(short(CIAL::CIRP_CODE::INDEX_NUMBER), ListGetIndex(list));
                EXPECT_EQ(4, ListGetRowCount(list));
                gxtest::Click(dlg, IDCANCEL);
                return true;
            }});
    EXPECT_EQ(IDCANCEL, answer);
}

} // namespace
