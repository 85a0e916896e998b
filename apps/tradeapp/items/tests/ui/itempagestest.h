// The window tests of the item window's logistics and stock pages: the
// item window fixture with both pages bound to their window numbers, the
// user's gestures on their fields and pops, and reads of the stored item.
#pragma once

#include <cstring>
#include <string>

#include "cial/f_artcompta.h"
#include "cial/f_artgamme.h"
#include "cial/f_article_indexes.h"
#include "cial/f_artprix.h"
#include "cial/f_artstock.h"
#include "cial/f_condition.h"
#include "cial/f_depot.h"
#include "cial/f_docligne.h"
#include "cial/f_famcompta.h"
#include "cial/f_gamstock.h"
#include "cial/f_lotserie.h"
#include "cial/p_catcompta.h"
#include "cpta/f_compteg.h"
#include "cpta/f_taxe.h"
#include "gxtest/shot.h"
#include "gxtk/controls/editfmt.h"
#include "gxtk/controls/pop.h"
#include "gxtk/list/list.h"
#include "gxtk/messages.h"
#include "gxtk/text/realnum.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/winstate.h"
#include "itemuitest.h"
#include "recordtest.h"
#include "tradeitems/itemlist.h"
#include "tradeitems/logisticspage.h"
#include "tradeitems/stockpage.h"
#include "tradestate/session.h"
#include "tradestate/userprefs.h"
#include "vodex/intf/objfile.h"

namespace itempagestest {

using namespace itemuitest;

using A = CIAL::CFARTICLE;
using S = CIAL::CFARTSTOCK;

constexpr int16_t LOGISTICS = 4500, STOCK = 4595;

class ItemPages : public ItemWindowTest {
protected:
    void SetUp() override
    {
        ItemWindowTest::SetUp();
        ASSERT_EQ(0, WinRegisterProc(LOGISTICS, ArticleLogisticsProc));
        ASSERT_EQ(0, WinRegisterProc(STOCK, ArticleStockPageProc));
        AddFamily("FAM");
        vxmodeltest::Notices().clear();
    }
    void TearDown() override
    {
        ItemLastPage = ITEM_CARD_WINDOW;
        ItemWindowTest::TearDown();
    }
    HWND OpenOn(int16_t page, uint32_t position)
    {
        ItemLastPage = page;
        HWND window = ArticleOpenCard({position, 1});
        gxtest::Pump(20);
        return window;
    }
    // What the user types or ticks in a control.
    static void Edit(HWND page, int16_t id, const char* text)
    {
        DlgSetText(page, id, text);
        DlgSetModified(page, id, 1);
    }
    static void Tick(HWND page, int16_t id)
    {
        DlgSetValue(page, id, 1);
        DlgSetModified(page, id, 1);
    }
    // The user picks another tab of the page strip: 0 when the page moved.
    static LRESULT Tab(HWND page, int16_t tab)
    {
        int16_t code = 0;
        const LRESULT answer =
            SendMessageA(page, GXM_COMMAND, static_cast<WPARAM>(tab), reinterpret_cast<LPARAM>(&code));
        gxtest::Pump(20);
        return answer;
    }
    static A Item(const char* reference)
    {
        A a(nullptr);
        VX_SetRecordPos(CommercialDbHandle, 21, PositionOf(reference), a.GetImage());
        return a;
    }
    static size_t ItemRewrites()
    {
        size_t n = 0;
        for (const auto& m : vxmodeltest::Notices()) n += m.file == 11 && m.message == 5;
        vxmodeltest::Notices().clear();
        return n;
    }
    long AddDepot(const char* name)
    {
        CIAL::CFDEPOT d(&company.Cial());
        d.SetDE_Intitule(name);
        d.Write();
        return d.GetDE_No();
    }
    size_t StockRows() { return company.Cial().GetFile(18).GetNbElem(); }
    // The user fills the entry line with a depot and limits and presses Enter.
    static void SaveEntry(HWND page, uint32_t depotPosition, const char* minimum, const char* maximum)
    {
        PopSetCurRecord(DlgGetItem(page, 4617), -1, depotPosition);
        Edit(page, 4621, minimum);
        Edit(page, 4623, maximum);
        SetFocus(DlgGetItem(page, 4621));
        SendMessageA(page, GXM_COMMAND, 1, 0);
        gxtest::Pump(20);
    }
    // An item written with its stock settings changed by `change`.
    template <class CHANGE> uint32_t AddItemWith(const char* reference, CHANGE change)
    {
        const uint32_t position = AddItem(reference, reference);
        A a(&company.Cial());
        CIAL::CIAR_REF(&company.Cial()).ReadEqual(a, reference);
        change(a);
        a.Update();
        return position;
    }
    uint32_t AddStock(const char* reference, long depot, double stock)
    {
        S s(&company.Cial());
        s.SetAR_Ref(reference);
        s.SetDE_No(depot);
        s.SetAS_Principal(1);
        s.SetAS_QteSto(stock);
        s.Write();
        return 0;
    }
    // The user picks an item of a pop: it shows it, then tells the page.
    static LRESULT Choose(HWND page, int16_t id, long chosen)
    {
        const long former = PopGetCur(DlgGetItem(page, id));
        PopSetCur(DlgGetItem(page, id), chosen);
        POPREQITEM note{POPN_ITEMCHOSEN, chosen, former, 0};
        const LRESULT answer =
            SendMessageA(page, GXM_COMMAND, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&note));
        gxtest::Pump(20);
        return answer;
    }
    static LRESULT Validate(HWND page, int16_t id)
    {
        EDITNOTE_VALIDATE leave{EDITN_VALIDATE, 1, 0};
        return SendMessageA(page, GXM_COMMAND, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&leave));
    }
    static uint32_t DepotPosition(long number)
    {
        CIAL::CFDEPOT d(nullptr);
        d.SetDE_No(number);
        VX_Acces(CommercialDbHandle, 12, 90, d.GetImage());
        uint32_t pos = 0;
        VX_GetRecordPos(CommercialDbHandle, 29, &pos);
        return pos;
    }
};

} // namespace itempagestest
