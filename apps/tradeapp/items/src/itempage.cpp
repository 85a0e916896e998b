// The item window's shared page services: its data block and record lock,
// its command states, the previous and next item and the card's header read
// back into a record.
#include "tradeitems/itempage.h"

#include <cstring>

#include "cial/f_artfourniss.h"
#include "cial/f_article.h"
#include "cial/f_famille.h"
#include "gxcore/boundary.h"
#include "gxcore/failinfo.h"
#include "gxtk/bars/palette.h"
#include "gxtk/base/message.h"
#include "gxtk/base/restext.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/controls/pop.h"
#include "gxtk/db/rights/rights.h"
#include "gxtk/list/list.h"
#include "gxtk/settings/workspace.h"
#include "gxtk/text/dates.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winstate.h"
#include "listwindow_internal.h"
#include "storeengine.h"
#include "tradebiz/locks.h"
#include "tradebiz/records.h"
#include "tradeitems/itemlist.h"

using namespace ItemStore;
using A = CIAL::CFARTICLE;

namespace {

constexpr short FILE_SUPPLIERS = 14, INDEX_IAF_REF = 39;
constexpr short MODE_LESSER = 9, MODE_GREATER = 10;
constexpr uint16_t FN_CARD = 4865, FN_PURCHASE = 12125, FN_STOCK = 4870;
constexpr int16_t STOCK_PAGE = 4595, LOT_VIEW = 4608, RANGE_VIEW1 = 4607, RANGE_VIEW2 = 4609;
constexpr int16_t CARD_LIST = 4482, RANGE_LIST = 4485, DATES = 4496;
constexpr unsigned short DATES_TEXT = 4670;

void SetText(unsigned char* record, size_t at, size_t width, const char* text)
{
    std::memset(record + at, 0, width);
    std::memcpy(record + at, text, strnlen(text, width - 1));
}

int16_t MapOf(const int16_t* map, int count, long index)
{
    return index > 0 && index < count ? map[index] : 0;
}

// Commands 151 (one view further down) and 153 (delete the selected depot
// rows) of the stock page with rows selected.
void StockPageCommands(HWND window, const ITEMWINDATA& data)
{
    CmdEnable(153, ProtCanDelete(FN_STOCK) && IsWindowEnabled(DlgGetItem(window, 4621)) && data.lock);
    auto shown = [&](int16_t id) { return IsWindowVisible(DlgGetItem(window, id)) != 0; };
    auto at = [&](int16_t id) { return shown(id) ? PopGetCur(DlgGetItem(window, id)) : 0; };
    bool down = false;
    if (shown(LOT_VIEW)) {
        down = at(LOT_VIEW) == 0;
    } else if (shown(RANGE_VIEW1)) {
        const long p1 = at(RANGE_VIEW1), p2 = at(RANGE_VIEW2);
        down = (p1 == 0) || (p1 == 1 && p2 != 1) || (p1 > 1 && p2 == 1) ||
               (p1 > 1 && p2 == 0 && shown(RANGE_VIEW2));
    }
    CmdEnable(151, down);
}

} // namespace

bool ItemWinData(HWND window, ITEMWINDATA* data) noexcept
{
    return WinGetData(window, data) == 0;
}

void ItemWinStore(HWND window, const ITEMWINDATA& data) noexcept
{
    WinSetData(window, &data);
}

short ItemPageInit(HWND window, bool allocate) noexcept
{
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        if (allocate) {
            ITEMWINDATA data{};
            data.lock = 1;
            FailCbErr(WinAllocData(window, sizeof data, &data));
        }
        // The item inquiry is not part of this program yet: its button stays
        // disabled whatever the rights on 9473 to 9475.
        EnableWindow(DlgGetItem(window, 4457), FALSE);
    });
    if (!fail.GetErreur()) return 0;
    if (fail.GetMsg() > 1) MsgShow(nullptr, fail.GetMsg(), ITEM_TABLE);
    WinFreeDataIfAny(window);
    return fail.GetErreur();
}

void ItemPageRelease(HWND window) noexcept
{
    ITEMWINDATA data{};
    if (!ItemWinData(window, &data)) return;
    for (HDLARRAY a : {data.salesStats, data.purchaseStats, data.categoryRows, data.tariffRows})
        if (a) HdlArrayFree(a);
    if (data.position) UnlockRecordAt(Base(), FILE_ARTICLE, data.lock, data.position);
    WinFreeData(window);
}

short ItemPageSetRecord(HWND window, ITEMOPEN open) noexcept
{
    ITEMWINDATA data{};
    if (!ItemWinData(window, &data)) return NO_CONTEXT;
    if (data.position) {
        for (HDLARRAY* a : {&data.salesStats, &data.purchaseStats})
            if (*a) HdlArrayFree(*a), *a = nullptr;
        UnlockRecordAt(Base(), FILE_ARTICLE, data.lock, data.position);
        data.position = 0;
        data.lock = 1;
        ItemWinStore(window, data);
    }
    data.position = open.position;
    data.lock = open.lock;
    if (open.position) {
        const short code = LockRecordAt(Base(), FILE_ARTICLE, open.lock, open.position);
        if (Failed(code)) return code;
    }
    ItemWinStore(window, data);
    return 0;
}

LRESULT ItemPageRightsState(HWND window, uint16_t function) noexcept
{
    ITEMWINDATA data{};
    ItemWinData(window, &data);
    if (!ProtCanWrite(function)) return 2;
    if (!data.lock) return 4;
    if (!ProtCanDelete(function)) return 3;
    return 0;
}

void ArticleShowDates(HWND window, uint16_t created, uint16_t modified) noexcept
{
    char format[kResTextSize] = {}, first[32] = {}, second[32] = {}, text[kResTextSize + 64] = {};
    ResGetString(DATES_TEXT, format);
    DateToText(created, first);
    DateToText(modified, second);
    wsprintfA(text, format, first, second);
    DlgSetText(window, DATES, text);
}

void ItemCardToRecord(HWND window, void* article)
{
    auto* a = static_cast<unsigned char*>(article);
    ITEMWINDATA data{};
    ItemWinData(window, &data);
    char text[4096] = {};
    DlgGetText(window, 4460, text);
    SetText(a, A::Off::AR_Ref, A::Len::AR_Ref, text);
    DlgGetText(window, 4462, text);
    SetText(a, A::Off::AR_Design, A::Len::AR_Design, text);
    DlgGetText(window, 4464, text);
    SetText(a, A::Off::FA_CodeFamille, A::Len::FA_CodeFamille, text);
    Put<int16_t>(a, A::Off::AR_Gamme1,
                 MapOf(data.rangeMap, ITEM_RANGES, PopGetCur(DlgGetItem(window, 4472))));
    Put<int16_t>(a, A::Off::AR_Gamme2,
                 MapOf(data.rangeMap, ITEM_RANGES, PopGetCur(DlgGetItem(window, 4473))));
    Put<int16_t>(a, A::Off::AR_Condition,
                 MapOf(data.packagingMap, ITEM_PACKAGINGS, PopGetCur(DlgGetItem(window, 4474))));
    Put<int16_t>(a, A::Off::AR_UniteVen, static_cast<int16_t>(PopGetCur(DlgGetItem(window, 4479)) + 1));
    if (ProtGetRight(FN_PURCHASE) == 0 || !data.position)
        Put<double>(a, A::Off::AR_PrixAch, DlgGetReal(window, 4467, 4));
    Put<double>(a, A::Off::AR_Coef, DlgGetReal(window, 4469, 4));
    Put<double>(a, A::Off::AR_PrixVen, DlgGetReal(window, 4471, 4));
    Put<int16_t>(a, A::Off::AR_PrixTTC, static_cast<int16_t>(PopGetCur(DlgGetItem(window, 4470))));
    Put<int16_t>(a, A::Off::AR_Nomencl, static_cast<int16_t>(PopGetCur(DlgGetItem(window, 4446))));
    if (data.position) return;
    using FA = CIAL::CFFAMILLE;
    unsigned char family[FA::IMAGE_SIZE] = {};
    if (ReadFamilleByCode(family, reinterpret_cast<char*>(a + A::Off::FA_CodeFamille)) != 0) return;
    std::memcpy(a + A::Off::AR_Stat, family + FA::Off::FA_Stat, A::Len::AR_Stat * 5);
    std::memcpy(a + A::Off::AR_Garantie, family + FA::Off::FA_Garantie, 2);
    std::memcpy(a + A::Off::AR_SuiviStock, family + FA::Off::FA_SuiviStock, 2);
}

void ItemWindowUpdateCommands(HWND window, bool keepTariffWindows) noexcept
{
    if (WinGetActive() != window) return;
    GXCore::Boundary([&] {
        SAVEDACCESS saved;
        ITEMWINDATA data{};
        ItemWinData(window, &data);
        BarPopSetItems(ItemListFile == FILE_ARTICLE ? 4401 : 4402,
                       static_cast<WORD>(ItemListOrderOfIndex(ItemListIndex)));
        CmdEnable(150, ProtCanWrite(FN_CARD));
        CmdEnable(151, FALSE);
        CmdEnable(152, FALSE);
        CmdEnable(153, FALSE);
        if (WinGetTemplateId(window) == ITEM_CARD_WINDOW) {
            HWND list =
                DlgGetItem(window, IsWindowVisible(DlgGetItem(window, CARD_LIST)) ? CARD_LIST : RANGE_LIST);
            const int16_t columns = ListGetColumnsId(list);
            if (data.position && ListCountSelected(list) > 0) {
                CmdEnable(151, columns < 4485);
                bool readOnly = false;
                if (columns < 4485)
                    readOnly = !data.lock || (columns == 4483 && !ProtCanDelete(33542)) ||
                               (columns == 4484 && !ProtCanDelete(33541));
                CmdEnable(153, ProtCanDelete(FN_CARD) && !readOnly);
            }
        }
        if (WinGetTemplateId(window) == STOCK_PAGE && data.position &&
            ListCountSelected(DlgGetItem(window, 4615)) > 0)
            StockPageCommands(window, data);
        bool first = true, last = true;
        if (data.position) {
            unsigned char item[A::IMAGE_SIZE] = {};
            Check(VX_SetRecordPos(Base(), INDEX_IAR_REF, data.position, item));
            if (ItemListFile == FILE_ARTICLE) {
                short where = 0;
                Check(VX_LastFirst(Base(), ItemListIndex, data.position, &where));
                first = where == 1 || where == 3;
                last = where == 2 || where == 3;
            } else {
                using F = CIAL::CFARTFOURNISS;
                unsigned char row[F::IMAGE_SIZE] = {};
                std::memcpy(row + F::Off::AR_Ref, item + A::Off::AR_Ref, F::Len::AR_Ref);
                row[F::Off::CT_Num] = static_cast<char>(255);
                last = VX_Acces(Base(), MODE_GREATER, INDEX_IAF_REF, row) != 0 ||
                       VX_GetFI(Base(), FILE_SUPPLIERS);
                std::memset(row, 0, sizeof row);
                std::memcpy(row + F::Off::AR_Ref, item + A::Off::AR_Ref, F::Len::AR_Ref);
                first = VX_Acces(Base(), MODE_LESSER, INDEX_IAF_REF, row) != 0 ||
                        VX_GetFI(Base(), FILE_SUPPLIERS);
            }
        }
        CmdEnable(154, !first);
        CmdEnable(155, !last);
    });
    if (!keepTariffWindows) CloseItemTariffWindows();
}

void ItemPageGoTo(HWND window, short mode) noexcept
{
    ITEMWINDATA data{};
    if (!ItemWinData(window, &data) || !data.position) return;
    const short base = Base();
    const bool locked = !Failed(VX_LockFile(base, FILE_ARTICLE, 0));
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        unsigned char item[A::IMAGE_SIZE] = {};
        uint32_t target = 0;
        if (ItemListFile == FILE_ARTICLE) {
            Check(VX_SetRecordPos(base, ItemListIndex, data.position, item));
            Check(VX_Acces(base, mode, ItemListIndex, item));
            if (VX_GetFI(base, FILE_ARTICLE)) return;
            Check(VX_GetRecordPos(base, FILE_ARTICLE, &target));
        } else {
            using F = CIAL::CFARTFOURNISS;
            Check(VX_SetRecordPos(base, INDEX_IAR_REF, data.position, item));
            unsigned char row[F::IMAGE_SIZE] = {};
            std::memcpy(row + F::Off::AR_Ref, item + A::Off::AR_Ref, F::Len::AR_Ref);
            if (mode == 8) row[F::Off::CT_Num] = static_cast<char>(255);
            if (VX_Acces(base, mode == 8 ? MODE_GREATER : MODE_LESSER, INDEX_IAF_REF, row) != 0 ||
                VX_GetFI(base, FILE_SUPPLIERS))
                return;
            if (ReadArticleByRef(item, reinterpret_cast<char*>(row + F::Off::AR_Ref)) != 0) return;
            Check(VX_GetRecordPos(base, FILE_ARTICLE, &target));
        }
        ArticleOpenCard({target, data.lock});
    });
    if (locked) VX_UnLockFile(base, FILE_ARTICLE, 0);
    if (fail.GetErreur() && fail.GetMsg() > 1) MsgShow(nullptr, fail.GetMsg(), ITEM_TABLE);
}

short ItemPageDescribe(HWND window, short code, void* block) noexcept
{
    if (code == WSQ_SIZE) return 6;
    if (code != WSQ_IDENTITY || !block) return 0;
    ITEMWINDATA data{};
    ItemWinData(window, &data);
    auto* entry = static_cast<WORKSPACESAVE*>(block);
    entry->first = static_cast<int16_t>(33538);
    entry->second = ItemListIndex;
    entry->third = static_cast<int32_t>(data.position);
    if (entry->state) {
        auto* words = static_cast<short*>(entry->state);
        words[0] = ItemListFile;
        words[1] = ItemListView;
        words[2] = ItemLastPage;
    }
    return 0;
}

void CloseItemTariffWindows() noexcept
{
    for (int16_t id : {6500, 6501, 6502, 6503, 7000, 7035})
        while (HWND open = WinFindById(id)) WinClose(open);
}
