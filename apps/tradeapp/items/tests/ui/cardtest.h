// The item card driven as the user does: opened on an item or empty,
// fields typed and left, the card asked whether it may close, and what the
// base holds afterwards.
#pragma once

#include <string>

#include "gxtest/shot.h"
#include "gxtk/controls/editfmt.h"
#include "gxtk/messages.h"
#include "gxtk/text/realnum.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/winstate.h"
#include "itemuitest.h"
#include "recordtest.h"
#include "tradeitems/cardopen.h"
#include "tradestate/session.h"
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

} // namespace itemuitest
