// The Duplicate command of the item card: dialog 4670 refuses a reference
// that exists, then the copy is created with the source's rows (without
// their own references and stock quantities) and opened on its card.
#include <string>

#include "cial/f_artfourniss.h"
#include "cial/f_artstock.h"
#include "gxtest/gui.h"
#include "gxtest/modalsteps.h"
#include "gxtest/shot.h"
#include "gxtk/text/realnum.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/winstate.h"
#include "itemuitest.h"
#include "recordtest.h"
#include "vodex/intf/objfile.h"

using namespace itemuitest;

namespace {

constexpr UINT MSG_DUPLICATE = 1600, MSG_CAN_DUPLICATE = 1632;

class Duplication : public ItemWindowTest {};

TEST_F(Duplication, CopiesTheItemWithItsRowsAndOpensItsCard)
{
    AddFamily("FAM");
    const uint32_t alpha = AddItem("ALPHA", "Original");
    {
        CIAL::CFARTFOURNISS f(&company.Cial());
        f.SetAR_Ref("ALPHA");
        f.SetCT_Num("FOURN");
        f.SetAF_RefFourniss("F-ALPHA");
        f.SetAF_PrixAch(7.5);
        f.Write();
        CIAL::CFARTSTOCK s(&company.Cial());
        s.SetAR_Ref("ALPHA");
        s.SetDE_No(1);
        s.SetAS_QteSto(12);
        s.Write();
    }
    HWND card = ArticleOpenCard({alpha, 1});
    ASSERT_TRUE(card);
    EXPECT_EQ(1, SendMessageA(card, MSG_CAN_DUPLICATE, 0, 0));
    vxmodeltest::Notices().clear();
    boxes.Expect("rence de l'article doit", IDOK);
    boxes.Expect("ALPHA existe d", IDOK);
    boxes.Expect("signation de l'article doit", IDOK);
    gxtest::ModalSteps steps("Dupliquer l'article");
    steps.Run({[&](HWND dlg) {
                   gxtest::Click(dlg, IDOK); // no reference
                   return true;
               },
               [&](HWND dlg) {
                   EXPECT_EQ("ALPHA", gxtest::Text(dlg, 4672));
                   DlgSetText(dlg, 4677, "ALPHA");
                   DlgSetText(dlg, 4679, "Copie");
                   gxtest::Click(dlg, IDOK);
                   return true;
               },
               [&](HWND dlg) {
                   DlgSetText(dlg, 4677, "COPIE");
                   DlgSetText(dlg, 4679, "");
                   gxtest::Click(dlg, IDOK); // no designation
                   return true;
               },
               [&](HWND dlg) {
                   EXPECT_EQ(0u, PositionOf("COPIE"));
                   DlgSetText(dlg, 4679, "Copie");
                   gxtest::Shot(dlg, "duplicate_dialog");
                   gxtest::Click(dlg, IDOK);
                   return true;
               }},
              [&] { SendMessageA(card, MSG_DUPLICATE, 0, 0); });
    const uint32_t copy = PositionOf("COPIE");
    ASSERT_NE(0u, copy);
    size_t inserted = 0;
    for (const auto& n : vxmodeltest::Notices()) inserted += n.file == 11 && n.message == 4;
    EXPECT_EQ(1u, inserted);
    CIAL::CFARTFOURNISS f(nullptr);
    std::memcpy(f.GetImage(), "COPIE", 6);
    VX_Acces(CommercialDbHandle, 12, 39, f.GetImage()); // the first row not below the key
    EXPECT_STREQ("COPIE", f.GetAR_Ref());
    EXPECT_STREQ("", f.GetAF_RefFourniss());
    EXPECT_EQ(0, RealCompare(7.5, f.GetAF_PrixAch()));
    CIAL::CFARTSTOCK s(nullptr);
    std::memcpy(s.GetImage(), "COPIE", 6);
    VX_Acces(CommercialDbHandle, 12, 56, s.GetImage());
    EXPECT_STREQ("COPIE", s.GetAR_Ref());
    EXPECT_EQ(0, RealCompare(0, s.GetAS_QteSto()));
    EXPECT_TRUE(WinFindChild(ITEM_CARD_WINDOW, 4, &copy));
}

} // namespace
