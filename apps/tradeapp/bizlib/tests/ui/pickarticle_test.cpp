// The item picker driven inside its modal loop: it opens on the typed text
// in the order of that text, lists active items only until the check box
// asks for the dormant ones, and answers the chosen row's position in the
// list's file.
#include <string>

#include "cial/f_artfourniss.h"
#include "cial/f_article.h"
#include "gxtest/gui.h"
#include "gxtest/modalsteps.h"
#include "gxtest/shot.h"
#include "gxtk/controls/pop.h"
#include "gxtk/list/list.h"
#include "gxtk/messages.h"
#include "gxtk/window/dlgctrl.h"
#include "pickertest.h"
#include "tradebiz/pickarticle.h"

using namespace bizuitest;

namespace {

using A = CIAL::CFARTICLE;

class ItemPicker : public PickerTest {
protected:
    void SetUp() override
    {
        PickerTest::SetUp();
        Add("ALPHA", "Zinc", 0);
        Add("BETA", "Chaise", 0);
        Add("DORMANT", "Armoire", 1);
        Add("GAMMA", "Banc", 0);
        CIAL::CFARTFOURNISS f(&company.Cial());
        f.SetAR_Ref("GAMMA");
        f.SetCT_Num("FOURN");
        f.SetAF_RefFourniss("G-01");
        f.Write();
    }
    void Add(const char* reference, const char* designation, short dormant)
    {
        A a(&company.Cial());
        a.SetAR_Ref(reference);
        a.SetAR_Design(designation);
        a.SetFA_CodeFamille("FAM");
        a.SetAR_Sommeil(dormant);
        a.Write();
    }
    static std::string ItemAt(uint32_t pos)
    {
        return TextAt(CommercialDbHandle, 21, pos, A::Off::AR_Ref, A::IMAGE_SIZE);
    }
    static std::string Selected(HWND list)
    {
        uint32_t pos = 0;
        if (ListGetFirstSelected(list, &pos) < 0) return "";
        LISTDESC d{};
        ListGetDesc(list, &d);
        std::string image(A::IMAGE_SIZE, '\0');
        if (VX_SetRecordPos(CommercialDbHandle, d.index, pos, image.data())) return "?";
        return image.c_str();
    }
    // Runs the picker on the block; each step sees the dialog and its list.
    int Run(ARTICLEPICK& block, const std::function<void(HWND, HWND)>& step)
    {
        int result = -1;
        gxtest::ModalSteps steps("Choix d'un article");
        steps.Run({[&](HWND dlg) {
                      step(dlg, gxtest::Item(dlg, 11583));
                      return true;
                  }},
                  [&] { result = PickArticleRef(&block); });
        return result;
    }
};

TEST_F(ItemPicker, OpensOnTheTypedTextInItsOrderAndAnswersTheChosenItem)
{
    struct CASE {
        const char* reference;
        const char* designation;
        long order;
        const char* selected;
    } cases[] = {
        {"B", "", 0, "BETA"},
        {"", "Ch", 1, "BETA"},
        {"", "Ar", 1, "GAMMA"}, // the dormant Armoire is not listed: the next active designation, Banc
    };
    for (const CASE& c : cases) {
        ARTICLEPICK block{};
        lstrcpynA(block.reference, c.reference, sizeof block.reference);
        lstrcpynA(block.designation, c.designation, sizeof block.designation);
        const int result = Run(block, [&](HWND dlg, HWND list) {
            EXPECT_EQ(c.order, PopGetCur(gxtest::Item(dlg, 11636))) << c.selected;
            EXPECT_EQ(3, ListGetRowCount(list));
            EXPECT_EQ(c.selected, Selected(list)) << c.designation;
            gxtest::Click(dlg, IDOK);
        });
        EXPECT_EQ(1, result);
        EXPECT_EQ(c.selected, ItemAt(block.item));
        EXPECT_EQ(0u, block.supplierRow);
    }
}

TEST_F(ItemPicker, ShowsDormantItemsOnlyWhenTheBoxIsTicked)
{
    ARTICLEPICK block{};
    lstrcpynA(block.reference, "D", sizeof block.reference);
    boxes.Expect("DORMANT est en sommeil", IDOK);
    const int result = Run(block, [&](HWND dlg, HWND list) {
        EXPECT_EQ(3, ListGetRowCount(list));
        DlgSetValue(dlg, 11638, 1);
        gxtest::GxCommand(dlg, 11638, 0);
        EXPECT_EQ(4, ListGetRowCount(list));
        EXPECT_EQ(21, ListGetIndex(list));
        ListSelectOnlyRow(list, 2, 0);
        gxtest::Shot(dlg, "itempicker_dormant");
        gxtest::Click(dlg, IDOK);
    });
    EXPECT_EQ(1, result);
    EXPECT_EQ("DORMANT", ItemAt(block.item));
}

TEST_F(ItemPicker, AnswersTheSupplierRowInTheSupplierReferenceOrder)
{
    ARTICLEPICK block{};
    const int result = Run(block, [&](HWND dlg, HWND list) {
        HWND pop = gxtest::Item(dlg, 11636);
        const long before = PopGetCur(pop);
        PopSetCur(pop, 3);
        POPREQITEM chosen{POPN_ITEMCHOSEN, 3, before, 3};
        SendMessageA(dlg, GXM_COMMAND, 11636, reinterpret_cast<LPARAM>(&chosen));
        EXPECT_EQ(14, ListGetFile(list));
        EXPECT_FALSE(IsWindowEnabled(gxtest::Item(dlg, 11638)));
        EXPECT_EQ(1, ListGetRowCount(list));
        ListSelectOnlyRow(list, 0, 0);
        gxtest::Click(dlg, IDOK);
    });
    EXPECT_EQ(1, result);
    EXPECT_EQ(0u, block.item);
    EXPECT_NE(0u, block.supplierRow);
}

TEST_F(ItemPicker, CancelAnswersNothing)
{
    ARTICLEPICK block{};
    lstrcpynA(block.reference, "B", sizeof block.reference);
    EXPECT_EQ(0, Run(block, [&](HWND dlg, HWND) { gxtest::Click(dlg, IDCANCEL); }));
    EXPECT_EQ(0u, block.item);
}

} // namespace
