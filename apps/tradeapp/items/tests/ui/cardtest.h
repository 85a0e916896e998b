// The item card driven as the user does: opened on an item or empty,
// fields typed and left, the card asked whether it may close, and what the
// base holds afterwards.
#pragma once

#include <cstring>
#include <functional>
#include <string>

#include "cial/p_cattarif.h"
#include "cial/p_gamme.h"
#include "gxtest/shot.h"
#include "gxtk/base/restext.h"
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
#include "tradeitems/cardopen.h"
#include "tradeitems/itempage.h"
#include "tradestate/session.h"
#include "tradestate/userprefs.h"
#include "vodex/intf/objfile.h"

namespace itemuitest {

using A = CIAL::CFARTICLE;

class ItemCard : public ItemWindowTest {
protected:
    void SetUp() override
    {
        ItemWindowTest::SetUp();
        PriceDecimals = 2;
    }
    HWND OpenCard(uint32_t position)
    {
        HWND card = ArticleOpenCard({position, 1});
        gxtest::Pump(20);
        return card;
    }
    // What the user types into a field.
    static void Type(HWND card, int16_t id, const char* text)
    {
        DlgSetText(card, id, text);
        DlgSetModified(card, id, 1);
        EDITNOTE_TEXT changed{EDITN_CHANGED, text};
        SendMessageA(card, GXM_COMMAND, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&changed));
    }
    // The user leaves the field: the card's answer (0 accepts).
    static LRESULT Leave(HWND card, int16_t id)
    {
        EDITNOTE_VALIDATE leave{EDITN_VALIDATE, 1, 0};
        return SendMessageA(card, GXM_COMMAND, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&leave));
    }
    static LRESULT MayClose(HWND card) { return SendMessageA(card, GXM_QUERYCLOSE, 0, 0); }
    size_t Count(short file) { return company.Cial().GetFile(file).GetNbElem(); }
    static size_t NoticesOf(short file, short kind)
    {
        size_t n = 0;
        for (const auto& m : vxmodeltest::Notices()) n += m.file == file && m.message == kind;
        vxmodeltest::Notices().clear();
        return n;
    }
    static A Item(const char* reference)
    {
        A a(nullptr);
        VX_SetRecordPos(CommercialDbHandle, 21, PositionOf(reference), a.GetImage());
        return a;
    }
};

// The card's lower pages: a family of items, no confirmation of deletions,
// items with prices, the user's clicks and choices, the stored parameter
// records of categories and ranges.
class CardPages : public ItemCard {
protected:
    void SetUp() override
    {
        ItemCard::SetUp();
        AddFamily("FAM");
        UserPrefs.deleteConfirmation = 0;
    }
    // An item written through its record class with the prices given.
    uint32_t AddPricedItem(const char* reference, double purchase, double coef, double sale,
                           const std::function<void(A&)>& more = nullptr)
    {
        A a(&company.Cial());
        a.SetAR_Ref(reference);
        a.SetAR_Design(reference);
        a.SetFA_CodeFamille("FAM");
        a.SetAR_UniteVen(1);
        a.SetAR_PrixAch(purchase);
        a.SetAR_Coef(coef);
        a.SetAR_PrixVen(sale);
        if (more) more(a);
        a.Write();
        return PositionOf(reference);
    }
    static void ShowPage(HWND card, short page)
    {
        SendMessageA(card, GXM_COMMAND, static_cast<WPARAM>(page), 0);
        gxtest::Pump(20);
    }
    // Column n of row `row` of the rows the card keeps for page 541.
    static std::string CategoryText(HWND card, long row, int n)
    {
        ITEMWINDATA data{};
        char text[180] = {};
        if (!ItemWinData(card, &data) || !data.categoryRows || HdlArrayGet(data.categoryRows, row, text))
            return "?";
        return std::string(text + n * 36);
    }
    // The user clicks row `row` of the card's list `id`.
    static void Click(HWND card, int16_t id, long row, uint32_t pos = 0)
    {
        ListSelectOnlyRow(gxtest::Item(card, id), row, pos);
        LISTREQ_ROW key{LREQ_KEYUP, 0};
        SendMessageA(card, GXM_COMMAND, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&key));
    }
    // OK with the focus in field `id` after typing `text` there.
    static LRESULT TypeAndOk(HWND card, int16_t id, const char* text)
    {
        SetFocus(gxtest::Item(card, id));
        DlgSetText(card, id, text);
        return SendMessageA(card, GXM_COMMAND, 1, 0);
    }
    static LRESULT ChoosePop(HWND card, int16_t id, long index)
    {
        HWND pop = gxtest::Item(card, id);
        const long previous = PopGetCur(pop);
        PopSetCur(pop, index);
        POPREQITEM chosen{POPN_ITEMCHOSEN, index, previous, 0};
        return SendMessageA(card, GXM_COMMAND, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&chosen));
    }
    void NameCategories(std::initializer_list<const char*> names)
    {
        auto& categories =
            dynamic_cast<CIAL::CPCATTARIF&>(company.Cial().GetVrac(CIAL::CPCATTARIF::VRAC_NUMBER));
        short n = 0;
        for (const char* name : names) categories.SetCT_Intitule(n++, name);
        categories.Write();
        company.LoadCaches();
        PriceDecimals = 2;
    }
    void NameRange(short number, const char* name)
    {
        auto& ranges = dynamic_cast<CIAL::CPGAMME&>(company.Cial().GetVrac(CIAL::CPGAMME::VRAC_NUMBER));
        ranges.SetG_Intitule(static_cast<short>(number - 1), name);
        ranges.SetG_Type(static_cast<short>(number - 1), 0);
        ranges.Write();
        company.LoadCaches();
        PriceDecimals = 2;
    }
    template <class RECORD> size_t RowsOf(short index, const char* reference)
    {
        size_t n = 0;
        unsigned char row[RECORD::IMAGE_SIZE] = {};
        std::strcpy(reinterpret_cast<char*>(row), reference);
        short code = VX_Acces(CommercialDbHandle, 12, index, row);
        while ((code == 0 || code == 1) && VX_GetFI(CommercialDbHandle, RECORD::FILE_NUMBER) == 0 &&
               std::strcmp(reinterpret_cast<char*>(row), reference) == 0) {
            ++n;
            code = VX_Acces(CommercialDbHandle, 8, index, row);
        }
        return n;
    }
};

} // namespace itemuitest
