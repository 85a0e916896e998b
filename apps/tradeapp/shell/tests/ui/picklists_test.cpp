// The application's pick lists and list columns that need the window
// toolkit: the pops the toolkit has emptied, filled from the company's
// parameter records, and the purchase prices hidden by the rights.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "cial/f_article.h"
#include "companyhost.h"
#include "gxtest/toolkit_fixture.h"
#include "gxtk/controls/pop.h"
#include "gxtk/db/rights/rights.h"
#include "gxtk/messages.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "tradeshell/datahooks.h"
#include "tradeshell/listcells.h"
#include "tradestate/cialcache.h"

namespace {

class PickLists : public ToolkitTest {
protected:
    COMPANYHOST company{"picklists"};
    HWND screen = nullptr;
    HWND pop = nullptr;

    void SetUp() override
    {
        ToolkitTest::SetUp();
        company.Open();
        // Any pop of a template does: the agenda event's domain.
        screen = WinCreateFromTemplate(nullptr, 14050, 14050, desk, nullptr, 0, FALSE);
        ASSERT_TRUE(screen);
        pop = DlgGetItem(screen, 14511);
        ASSERT_TRUE(pop);
    }
    void TearDown() override
    {
        if (screen) WinClose(screen);
        gxtest::Pump();
        ToolkitTest::TearDown();
        company.Close();
    }
    void Fill(int16_t list)
    {
        PopResetItems(pop);
        SEARCHLISTREQUEST r{list, pop};
        HostDataHook(SREQ_FILLLIST, reinterpret_cast<LPARAM>(&r));
    }
    std::string Item(long index, int16_t* code = nullptr)
    {
        char text[300] = {};
        uint16_t image = 0;
        int16_t c = 0;
        PopGetItem(pop, index, &image, text, &c);
        if (code) *code = c;
        return text;
    }
};

TEST_F(PickLists, RangesAndUnitsFromTheParameterRecords)
{
    unsigned char* gammes = CialParameterImage(5);
    std::memset(gammes, 0, 50 * 38);
    std::memcpy(gammes, "Taille", 7);
    std::memcpy(gammes + 38, "Quantité", 9);
    gammes[38 + 36] = 1;
    std::memcpy(gammes + 76, "Couleur", 8);
    Fill(17006);
    ASSERT_EQ(PopGetCount(pop), 3);
    EXPECT_EQ(Item(0), "Aucune");
    int16_t code = 0;
    EXPECT_EQ(Item(2, &code), "Couleur");
    EXPECT_EQ(code, 2);
    EXPECT_EQ(ProductRangeByPosition[2], 3) << "position 2 is range 3";
    Fill(17010);
    ASSERT_EQ(PopGetCount(pop), 2);
    EXPECT_EQ(Item(1), "Quantité");

    Fill(17001);
    EXPECT_EQ(PopGetCount(pop), 30) << "one entry per unit";
    Fill(17003);
    EXPECT_EQ(PopGetCount(pop), 0) << "no such list";
}

TEST_F(PickLists, APurchasePriceIsHiddenWithoutTheRightToReadIt)
{
    CIAL::CFARTICLE a(&company.Cial());
    a.SetAR_PrixAch(12.5);
    LISTCELL cell{};
    ASSERT_EQ(ProtInit(), 0);
    // The frame has no menu to mark: only the stored right counts here.
    ProtApplyRight(frame, 99, 12125, 0, PROT_NOREAD);
    ASSERT_EQ(ProtGetRight(12125), PROT_NOREAD);
    ASSERT_TRUE(ListCellContent(false, 11, 0, 10, a.GetImage(), cell));
    EXPECT_STREQ(cell.text, "");
    ProtRemoveRights(frame, 99);
    ProtTerm();
    ASSERT_TRUE(ListCellContent(false, 11, 0, 10, a.GetImage(), cell));
    EXPECT_STRNE(cell.text, "");
}

} // namespace
