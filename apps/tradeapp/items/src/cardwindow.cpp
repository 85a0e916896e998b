// The item card 4449: the item's header, stored when the window may close
// or when a new item's header is first complete, and its lower pages of
// customer prices, suppliers and range values or packagings.
#include "tradeitems/cardwindow.h"

#include <cstring>
#include <string>

#include "cial/f_artclient.h"
#include "cial/f_article.h"
#include "cial/f_famille.h"
#include "cial/p_gamme.h"
#include "cial/p_preferences.h"
#include "gxcore/boundary.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/base/procguard.h"
#include "gxtk/base/restext.h"
#include "gxtk/controls/editfmt.h"
#include "gxtk/controls/pop.h"
#include "gxtk/controls/tabctrl.h"
#include "gxtk/db/rights/rights.h"
#include "gxtk/files/filereg.h"
#include "gxtk/list/list.h"
#include "gxtk/messages.h"
#include "gxtk/text/realnum.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winstate.h"
#include "itemcard_internal.h"
#include "listwindow_internal.h"
#include "storeengine.h"
#include "tradebiz/locks.h"
#include "tradebiz/records.h"
#include "tradebiz/screenqueries.h"
#include "tradeitems/duplicatecmd.h"
#include "tradeitems/itemlist.h"
#include "tradeitems/itempage.h"
#include "tradeitems/listwindow.h"
#include "tradeitems/pageswitch.h"
#include "tradestate/cialcache.h"
#include "tradestate/session.h"

using namespace ItemStore;
using A = CIAL::CFARTICLE;
using FA = CIAL::CFFAMILLE;

namespace {

constexpr short FILE_FAMILLE = 4, INDEX_IFA_TYPE = 8;
constexpr short MODE_FIRST = 5, MODE_NEXT = 8, MODE_EQUAL_OR_GREATER = 12;
constexpr uint16_t FN_CARD = 4865, FN_PURCHASE = 12125, FN_COMPONENTS = 33556;
constexpr short VRAC_UNITS = 3, VRAC_RANGES = 5, VRAC_PACKAGINGS = 6, VRAC_CATEGORIES = 15;
constexpr int16_t REFERENCE = 4460, DESIGNATION = 4462, FAMILY = 4464, NOMENCL = 4446, PURCHASE = 4467,
                  COEFFICIENT = 4469, PRICE_BASIS = 4470, SALE = 4471, RANGE1 = 4472, RANGE2 = 4473,
                  PACKAGING = 4474, UNIT = 4479, LOWER_TABS = 4481, CARD_LIST = 4482, RANGE_LIST = 4485,
                  DATES = 4496, COMPONENTS = 4499, PAGE_TABS = 4458;
constexpr int16_t NEW_PRICES = 4421, RANGE2_VALUES = 4475, PACK_REF = 4476, ENUM_REF = 4489, ENUM_TEXT = 4497,
                  TARIFF_FRAME = 4415, TARIFF_VALUE = 4417;
constexpr short PAGE_CATEGORIES = 541, PAGE_CUSTOMERS = 542, PAGE_SUPPLIERS = 543, PAGE_RANGES = 544,
                PAGE_NEW_TARIFF = 545;
constexpr unsigned short TITLE = 4501, NO_RANGE = 4500, NO_PACKAGING = 4521;
constexpr UINT MSG_TAKE_REFERENCE = 10501, MSG_CURRENCY_SWITCHED = 3039, MSG_RIGHTS_STATE = 28977,
               MSG_DUPLICATE = 1600, MSG_CAN_DUPLICATE = 1632;
constexpr short SILENT = 1;

void CheckFamilies()
{
    unsigned char family[FA::IMAGE_SIZE] = {};
    family[FA::Off::FA_CodeFamille] = ' ';
    Check(VX_Acces(Base(), MODE_EQUAL_OR_GREATER, INDEX_IFA_TYPE, family));
    if (VX_GetFI(Base(), FILE_FAMILLE) || Get<short>(family, FA::Off::FA_Type) != 0) Fail(4401, 4401);
}

// The only family of items, empty when there are none or several.
std::string SingleFamily()
{
    unsigned char family[FA::IMAGE_SIZE] = {};
    Check(VX_Acces(Base(), MODE_FIRST, INDEX_IFA_TYPE, family));
    if (VX_GetFI(Base(), FILE_FAMILLE) || Get<short>(family, FA::Off::FA_Type) != 0) return "";
    const std::string code(reinterpret_cast<char*>(family + FA::Off::FA_CodeFamille));
    Check(VX_Acces(Base(), MODE_NEXT, INDEX_IFA_TYPE, family));
    if (!VX_GetFI(Base(), FILE_FAMILLE) && Get<short>(family, FA::Off::FA_Type) == 0) return "";
    return code;
}

void SetTitle(HWND card)
{
    char title[kResTextSize] = {};
    ResGetString(TITLE, title);
    const std::string text =
        std::string(title) + CardText(card, REFERENCE) + " " + CardText(card, DESIGNATION);
    SetWindowTextA(card, text.c_str());
}

void SetFormats(HWND card)
{
    EditSetFormat(DlgGetItem(card, REFERENCE), EF_UPPER);
    SendMessageA(DlgGetItem(card, REFERENCE), EM_LIMITTEXT, A::Len::AR_Ref - 1, 0);
    SendMessageA(DlgGetItem(card, DESIGNATION), EM_LIMITTEXT, A::Len::AR_Design - 1, 0);
    EditSetFormat(DlgGetItem(card, FAMILY), EF_UPPER);
    SendMessageA(DlgGetItem(card, FAMILY), EM_LIMITTEXT, A::Len::FA_CodeFamille - 1, 0);
    for (int16_t id : {PURCHASE, COEFFICIENT, SALE}) {
        EditSetFormat(DlgGetItem(card, id), EF_NUMBER);
        EditSetDecimals(DlgGetItem(card, id), 4);
    }
}

int16_t IndexInMap(const int16_t* map, int count, int16_t number)
{
    if (number)
        for (int i = 1; i < count; ++i)
            if (map[i] == number) return static_cast<int16_t>(i);
    return 0;
}

void RefreshParamPops(HWND card, short record)
{
    ITEMWINDATA data = CardData(card);
    char empty[kResTextSize] = {};
    if (record == VRAC_UNITS) {
        HWND pop = DlgGetItem(card, UNIT);
        const long current = PopGetCur(pop);
        PopResetItems(pop);
        const unsigned char* units = CialParameterImage(VRAC_UNITS);
        for (int i = 0; units && i < 30; ++i) {
            char name[23] = {};
            std::memcpy(name, units + i * 22, 22);
            PopInsertItem(pop, i, 0, name, static_cast<int16_t>(i));
        }
        PopSetCur(pop, current < 0 ? 0 : current);
    } else if (record == VRAC_RANGES) {
        const int16_t first =
            data.rangeMap[PopGetCur(DlgGetItem(card, RANGE1)) > 0 ? PopGetCur(DlgGetItem(card, RANGE1)) : 0];
        const int16_t second =
            data.rangeMap[PopGetCur(DlgGetItem(card, RANGE2)) > 0 ? PopGetCur(DlgGetItem(card, RANGE2)) : 0];
        std::memset(data.rangeMap, 0, sizeof data.rangeMap);
        ResGetString(NO_RANGE, empty);
        using G = CIAL::CPGAMME;
        const unsigned char* ranges = CialParameterImage(VRAC_RANGES);
        for (int16_t id : {RANGE1, RANGE2}) {
            HWND pop = DlgGetItem(card, id);
            PopResetItems(pop);
            PopInsertItem(pop, 0, 0, empty, 0);
            int index = 1;
            for (int n = 1; ranges && n <= ITEM_RANGES && index < ITEM_RANGES; ++n) {
                const unsigned char* range = ranges + (n - 1) * 38;
                if (!range[G::Off::G_Intitule] || Get<short>(range, G::Off::G_Type) != 0) continue;
                char name[37] = {};
                std::memcpy(name, range + G::Off::G_Intitule, 36);
                PopInsertItem(pop, index, 0, name, static_cast<int16_t>(n));
                data.rangeMap[index++] = static_cast<int16_t>(n);
            }
        }
        PopSetCur(DlgGetItem(card, RANGE1), IndexInMap(data.rangeMap, ITEM_RANGES, first));
        PopSetCur(DlgGetItem(card, RANGE2), IndexInMap(data.rangeMap, ITEM_RANGES, second));
    } else if (record == VRAC_PACKAGINGS) {
        HWND pop = DlgGetItem(card, PACKAGING);
        const long at = PopGetCur(pop);
        const int16_t current = data.packagingMap[at > 0 && at < ITEM_PACKAGINGS ? at : 0];
        std::memset(data.packagingMap, 0, sizeof data.packagingMap);
        ResGetString(NO_PACKAGING, empty);
        PopResetItems(pop);
        PopInsertItem(pop, 0, 0, empty, 0);
        const unsigned char* packagings = CialParameterImage(VRAC_PACKAGINGS);
        int index = 1;
        for (int n = 1; packagings && n <= ITEM_PACKAGINGS && index < ITEM_PACKAGINGS; ++n) {
            const unsigned char* packaging = packagings + (n - 1) * 36;
            if (!packaging[0]) continue;
            char name[37] = {};
            std::memcpy(name, packaging, 36);
            PopInsertItem(pop, index, 0, name, static_cast<int16_t>(n));
            data.packagingMap[index++] = static_cast<int16_t>(n);
        }
        PopSetCur(pop, IndexInMap(data.packagingMap, ITEM_PACKAGINGS, current));
    }
    ItemWinStore(card, data);
}

// The lower list again after a change of the item's prices: the category
// rows rebuilt, the customer rows read again.
void RefreshPrices(HWND card, const ITEMWINDATA& data)
{
    if (data.lowerPage == PAGE_CATEGORIES)
        FillCategoryPriceList(card);
    else if (data.lowerPage == PAGE_CUSTOMERS)
        ItemCardRereadList(card);
}

void ShowRecord(HWND card, const ITEMWINDATA& data, const unsigned char* item)
{
    DlgSetText(card, REFERENCE, reinterpret_cast<const char*>(item + A::Off::AR_Ref));
    DlgSetText(card, DESIGNATION, reinterpret_cast<const char*>(item + A::Off::AR_Design));
    DlgSetText(card, FAMILY, reinterpret_cast<const char*>(item + A::Off::FA_CodeFamille));
    PopSetCur(DlgGetItem(card, NOMENCL), Get<short>(item, A::Off::AR_Nomencl));
    NewTariffLabels(card, Get<uint16_t>(item, A::Off::AR_DateApplication));
    const bool stored = data.position != 0;
    PopSetCur(DlgGetItem(card, RANGE1),
              stored ? IndexInMap(data.rangeMap, ITEM_RANGES, Get<short>(item, A::Off::AR_Gamme1)) : 0);
    PopSetCur(DlgGetItem(card, RANGE2),
              stored ? IndexInMap(data.rangeMap, ITEM_RANGES, Get<short>(item, A::Off::AR_Gamme2)) : 0);
    PopSetCur(DlgGetItem(card, PACKAGING),
              stored ? IndexInMap(data.packagingMap, ITEM_PACKAGINGS, Get<short>(item, A::Off::AR_Condition))
                     : 0);
    NumMakePicture(card, COEFFICIENT, Get<double>(item, A::Off::AR_Coef), 4);
    NumMakePicture(card, SALE, Get<double>(item, A::Off::AR_PrixVen), PriceDecimals);
    NumMakePicture(card, PURCHASE, Get<double>(item, A::Off::AR_PrixAch), PriceDecimals);
    PopSetCur(DlgGetItem(card, PRICE_BASIS), Get<short>(item, A::Off::AR_PrixTTC) ? 1 : 0);
    const short unit = Get<short>(item, A::Off::AR_UniteVen);
    PopSetCur(DlgGetItem(card, UNIT), unit >= 2 ? unit - 1 : 0);
}

// The nomenclature type may change while the item has no range 1 and no
// component rows.
void UpdateNomenclAvailability(HWND card, const ITEMWINDATA& data, const unsigned char* item)
{
    const bool on = CardWritable(data) && data.position && !Get<short>(item, A::Off::AR_Gamme1) &&
                    !ArticleHasComponentRows(reinterpret_cast<const char*>(item + A::Off::AR_Ref));
    CardEnable(card, {4445, NOMENCL}, on);
}

void Load(HWND card, const ITEMOPEN* params)
{
    if (params) FailCbErr(ItemPageSetRecord(card, *params));
    ITEMWINDATA data = CardData(card);
    const int16_t purchaseRight = ProtGetRight(FN_PURCHASE);
    ShowWindow(DlgGetItem(card, PURCHASE), purchaseRight == 2 ? SW_HIDE : SW_SHOW);
    ShowWindow(DlgGetItem(card, 4466), purchaseRight == 2 ? SW_HIDE : SW_SHOW);
    unsigned char item[A::IMAGE_SIZE] = {};
    CardReadItem(data, item);
    ItemLastPage = ITEM_CARD_WINDOW;
    const bool writable = CardWritable(data);
    CardEnable(card,
               {4461, DESIGNATION, 4463, FAMILY, 4468, COEFFICIENT, PRICE_BASIS, SALE, 4445, NOMENCL, RANGE1,
                RANGE2, PACKAGING, 4490, 4491, 4492, TARIFF_VALUE},
               writable);
    CardEnable(card, {4466, PURCHASE}, writable && purchaseRight == 0);
    CardEnable(card, {4459, REFERENCE}, writable && !data.position);
    CardEnable(card, {UNIT, 4493}, writable && data.position);
    ArticleCardRangeAvailability(card);
    if (!writable) SetFocus(DlgGetItem(card, LOWER_TABS));
    ShowRecord(card, data, item);
    UpdateNomenclAvailability(card, data, item);
    EnableWindow(DlgGetItem(card, COMPONENTS), Get<short>(item, A::Off::AR_Nomencl) &&
                                                   !Get<short>(item, A::Off::AR_Gamme1) &&
                                                   ProtCanRead(FN_COMPONENTS));
    if (data.position && ItemPagesApplyRights(card, {data.position, data.lock}, ITEM_CARD_WINDOW)) return;
    if (data.position) {
        ArticleShowDates(card, Get<uint16_t>(item, A::Off::AR_DateCreation),
                         Get<uint16_t>(item, A::Off::AR_DateModif));
    } else {
        DlgSetText(card, DATES, "");
        DlgSetText(card, FAMILY, SingleFamily().c_str());
    }
    std::memset(data.coefMarks, 0, sizeof data.coefMarks);
    std::memset(data.priceMarks, 0, sizeof data.priceMarks);
    ItemWinStore(card, data);
    SetTitle(card);
    ArticleCardShowPage(card, data.position ? data.lowerPage : PAGE_CATEGORIES);
    EnableWindow(DlgGetItem(card, LOWER_TABS), data.position != 0);
    DlgSetModified(card, 0, 0);
    if (params) DlgSelectAll(card, IsWindowEnabled(DlgGetItem(card, REFERENCE)) ? REFERENCE : DESIGNATION);
}

// Shows the failure of work through the item table; false after one.
template <class WORK> bool Shown(WORK&& work)
{
    GXCore::FAILINFO fail;
    if (GXCore::Boundary(fail, work) == 0 && fail.GetErreur() == 0) return true;
    if (fail.GetMsg() > 1) MsgShow(nullptr, fail.GetMsg(), ITEM_TABLE);
    return false;
}

LRESULT Init(HWND card, const ITEMOPEN* open, bool firstTime = true)
{
    const ITEMOPEN params = open ? *open : ITEMOPEN{0, 1};
    bool registered = false, allocated = false;
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        if (!params.position) CheckFamilies();
        registered = true;
        for (short file : {21, 13, 12, 15, 14, 11}) FailCbErr(WinRegisterFile(card, file, Base()));
        for (short record : {VRAC_CATEGORIES, VRAC_UNITS, VRAC_RANGES, VRAC_PACKAGINGS})
            FailCbErr(WinRegisterNotify(card, record, Base()));
        if (ItemPageInit(card, firstTime)) Fail(SILENT, SILENT);
        allocated = firstTime;
        TabSelectPage(DlgGetItem(card, PAGE_TABS), 4450);
        SetFormats(card);
        for (short record : {VRAC_UNITS, VRAC_RANGES, VRAC_PACKAGINGS}) RefreshParamPops(card, record);
        ITEMWINDATA data = CardData(card);
        data.lowerPage = PAGE_CATEGORIES;
        ItemWinStore(card, data);
        Load(card, &params);
    });
    if (!fail.GetErreur()) return 0;
    if (registered) WinUnregisterAll(card);
    if (allocated) ItemPageRelease(card);
    if (fail.GetMsg() > 1) MsgShow(nullptr, fail.GetMsg(), ITEM_TABLE);
    return 2;
}

void ComputeSalePrice(HWND card)
{
    const double purchase = DlgGetReal(card, PURCHASE, 4), coefficient = DlgGetReal(card, COEFFICIENT, 4),
                 sale = DlgGetReal(card, SALE, 4);
    if (RealCompare(purchase, 0) == 0 || RealCompare(coefficient, 0) == 0 || RealCompare(sale, 0) != 0)
        return;
    NumMakePicture(card, SALE, RealRound(purchase * coefficient, PriceDecimals), PriceDecimals);
    DlgSetModified(card, SALE, 1);
}

// The first save of a new item once its reference, designation and family
// are typed; the item then takes its family's coefficient and unit.
LRESULT HeaderComplete(HWND card)
{
    if (CardText(card, REFERENCE).empty() || CardText(card, DESIGNATION).empty() ||
        CardText(card, FAMILY).empty())
        return 0;
    if (SaveItemCard(card)) return 1;
    const bool ok = Shown([&] {
        CardEnable(card, {UNIT, CARD_LIST, 4493, LOWER_TABS}, true);
        unsigned char family[FA::IMAGE_SIZE] = {};
        ReadFamilleByCode(family, CardText(card, FAMILY).c_str());
        NumMakePicture(card, COEFFICIENT, Get<double>(family, FA::Off::FA_Coef), 4);
        ITEMWINDATA data = CardData(card);
        const short follow = Get<short>(family, FA::Off::FA_SuiviStock);
        const bool ranges = CardWritable(data) && follow != 1 && follow != 5;
        CardEnable(card, {4490, RANGE1, 4492, PACKAGING}, ranges);
        CardEnable(card, {4491, RANGE2}, false);
        const short unit = Get<short>(family, FA::Off::FA_UniteVen);
        PopSetCur(DlgGetItem(card, UNIT), unit >= 1 ? unit - 1 : 0);
        DlgSetModified(card, 0, 1);
        if (SaveItemCard(card)) Fail(SILENT, SILENT);
        ArticleCardShowPage(card, PAGE_CATEGORIES);
        unsigned char item[A::IMAGE_SIZE] = {};
        CardReadItem(CardData(card), item);
        UpdateNomenclAvailability(card, CardData(card), item);
        ArticleCardRangeAvailability(card);
    });
    if (ok) return 0;
    WinClose(card);
    return 1;
}

LRESULT OnHeaderField(HWND card, int16_t id, int16_t code)
{
    ITEMWINDATA data{};
    if (!ItemWinData(card, &data)) return 0;
    if (code == EDITN_CHANGED) {
        if (id == REFERENCE || id == DESIGNATION) SetTitle(card);
        if (id == PURCHASE || id == SALE) data.priceMarks[ITEM_CATEGORY_MARKS - 1] = 1;
        if (id == COEFFICIENT) data.coefMarks[ITEM_CATEGORY_MARKS - 1] = 1;
        ItemWinStore(card, data);
        return 0;
    }
    if (code != EDITN_VALIDATE) return 0;
    if (id == REFERENCE || id == DESIGNATION || id == FAMILY)
        return IsWindowEnabled(DlgGetItem(card, REFERENCE)) ? HeaderComplete(card) : 0;
    ComputeSalePrice(card);
    bool refresh = false;
    if (id == COEFFICIENT) {
        // Only the categories that follow the card's coefficient change.
        bool follows = false;
        for (int n = 0; n < ITEM_CATEGORY_MARKS - 1; ++n) follows = follows || data.coefMarks[n];
        refresh = data.coefMarks[ITEM_CATEGORY_MARKS - 1] && (data.lowerPage != PAGE_CATEGORIES || follows);
        data.coefMarks[ITEM_CATEGORY_MARKS - 1] = 0;
    } else {
        refresh = data.priceMarks[ITEM_CATEGORY_MARKS - 1] != 0;
        data.priceMarks[ITEM_CATEGORY_MARKS - 1] = 0;
    }
    ItemWinStore(card, data);
    if (refresh && !Shown([&] { RefreshPrices(card, data); })) {
        WinClose(card);
        return 1;
    }
    return 0;
}

HWND VisibleList(HWND card)
{
    return DlgGetItem(card, IsWindowVisible(DlgGetItem(card, CARD_LIST)) ? CARD_LIST : RANGE_LIST);
}

// The requests of the lower lists, by the rows they show.
LRESULT OnListRequest(HWND card, int16_t id, void* request)
{
    const int16_t columns = ListGetColumnsId(DlgGetItem(card, id));
    if (*static_cast<int16_t*>(request) == LREQ_DRAWHEAD) return ItemCardListRequest(card, id, request);
    if (id == CARD_LIST && columns == CARD_LIST) return CategoryListRequest(card, request);
    if (id == CARD_LIST && columns == TARIFF_FRAME) return NewTariffListRequest(card, request);
    const int16_t code = *static_cast<int16_t*>(request);
    if (code == LREQ_EACHROW && (columns == 4483 || columns == 4484))
        return ArticleCardDeleteRow(card, columns, *static_cast<LISTEACHNOTE*>(request));
    if (code == LREQ_EACHROW && (id == RANGE_LIST || columns == 4486))
        return ArticleCardDeleteValueRow(card, id == RANGE_LIST, *static_cast<LISTEACHNOTE*>(request));
    const bool detail = id == RANGE_LIST || columns == 4486;
    if (detail && (code == LREQ_ACTIVATE ||
                   (code == LREQ_KEYUP && ListKeyUpMovesRow(static_cast<LISTREQ_ROW*>(request)->row)))) {
        ArticleCardFillDetail(card);
        ItemWindowUpdateCommands(card, true);
        if (code == LREQ_ACTIVATE) {
            const bool pair = IsWindowEnabled(DlgGetItem(card, ENUM_REF));
            DlgSelectAll(card, id == RANGE_LIST ? (pair ? ENUM_REF : ENUM_TEXT) : PACK_REF);
        }
        return 0;
    }
    return ItemCardListRequest(card, id, request);
}

LRESULT OnOk(HWND card)
{
    ITEMWINDATA data{};
    if (!ItemWinData(card, &data) || !data.lock) return 1;
    if (data.lowerPage == PAGE_NEW_TARIFF) return ArticleCardSaveNewTariff(card);
    if (data.lowerPage != PAGE_RANGES) return 0;
    if (IsWindowVisible(DlgGetItem(card, RANGE_LIST))) return ArticleCardSaveRangeRow(card);
    return ArticleCardSavePackagingRow(card);
}

LRESULT OnCommand(HWND card, int16_t id, LPARAM lp)
{
    const int16_t code = lp ? *reinterpret_cast<const int16_t*>(lp) : 0;
    switch (id) {
    case 1:
        return OnOk(card);
    case 153:
        ArticleCardDeleteRows(card);
        return 1;
    case NOMENCL:
        if (code == POPN_ITEMCHOSEN)
            return ArticleCardOnNomenclType(card,
                                            static_cast<long>(reinterpret_cast<POPREQITEM*>(lp)->oldIndex));
        return 0;
    case PRICE_BASIS:
        if (code == POPN_ITEMCHOSEN && ListGetColumnsId(DlgGetItem(card, CARD_LIST)) == CARD_LIST)
            FillCategoryPriceList(card);
        return 0;
    case NEW_PRICES:
        if (code == 0 || code == 5) {
            Shown([&] { ItemCardRereadList(card); });
            ArticleCardFillDetail(card);
            ItemWindowUpdateCommands(card, true);
        }
        return 0;
    case RANGE2_VALUES:
        if (code == POPN_ITEMCHOSEN) ArticleCardOnRange2Pop(card);
        return 0;
    case RANGE1:
    case RANGE2:
    case PACKAGING: {
        if (code != POPN_ITEMCHOSEN) return 0;
        const auto& chosen = *reinterpret_cast<const POPREQITEM*>(lp);
        const long index = static_cast<long>(chosen.newIndex), previous = static_cast<long>(chosen.oldIndex);
        return id == PACKAGING ? ArticleCardOnPackagingPop(card, index, previous)
                               : ArticleCardOnRangePop(card, id, index, previous);
    }
    case 2:
        if (SendMessageA(card, GXM_QUERYCLOSE, 0, 0) == 0) WinClose(card);
        return 1;
    case 99:
        ListSelectAll(VisibleList(card), TRUE);
        ItemWindowUpdateCommands(card, true);
        return 1;
    case 2201: {
        HWND list = VisibleList(card);
        const long row = ListGetCurrentRow(list);
        if (row >= 0) ListSelectRow(list, row, ListGetRowRecord(list, row), FALSE, TRUE);
        ItemWindowUpdateCommands(card, true);
        return 1;
    }
    case 2202:
        ListClearSelection(VisibleList(card), TRUE);
        ItemWindowUpdateCommands(card, true);
        return 1;
    case 150: {
        // On the supplier or customer rows, New is a new price of the item,
        // in the tariff windows not built yet: nothing opens.
        HWND list = DlgGetItem(card, CARD_LIST);
        const int16_t columns = ListGetColumnsId(list);
        if (GetFocus() == list && (columns == 4483 || columns == 4484)) return 1;
        ArticleOpenCard({0, 1});
        return 1;
    }
    case 154:
    case 155:
        ItemPageGoTo(card, id == 154 ? 7 : 8);
        return 1;
    case 158:
    case 159:
    case 160:
        ItemListSetOrder(id);
        ItemWindowUpdateCommands(card, true);
        return 1;
    case 4451:
    case 4452:
    case 4453:
    case 4454:
    case 4455:
        return ItemPageCommand(card, id, code);
    case PAGE_CATEGORIES:
    case PAGE_CUSTOMERS:
    case PAGE_SUPPLIERS:
    case PAGE_RANGES:
    case PAGE_NEW_TARIFF: {
        ITEMWINDATA data{};
        if (!ItemWinData(card, &data) || !data.position) return 1;
        return Shown([&] { ArticleCardShowPage(card, id); }) ? 0 : 1;
    }
    case CARD_LIST:
    case RANGE_LIST:
        return lp ? OnListRequest(card, id, reinterpret_cast<void*>(lp)) : 0;
    case REFERENCE:
    case DESIGNATION:
    case FAMILY:
    case PURCHASE:
    case COEFFICIENT:
    case SALE:
        return OnHeaderField(card, id, code);
    default:
        return 0;
    }
}

// Another station's change of a record of the files the card shows: the
// row of this item's record added, moved or read again; a deletion reads
// the list again.
void OnFileChange(HWND card, UINT msg, const FILENOTIFY& n)
{
    if (n.base != Base()) return;
    const std::string reference = CardText(card, REFERENCE);
    const auto* record = static_cast<const char*>(n.record);
    const bool ofItem = record && !reference.empty() && std::strncmp(record, reference.c_str(), 20) == 0;
    if (n.file == FILE_ARTICLE) {
        const auto* item = static_cast<const unsigned char*>(n.record);
        if (msg == WM_GX_RECUPDATED && ofItem)
            ArticleShowDates(card, Get<uint16_t>(item, A::Off::AR_DateCreation),
                             Get<uint16_t>(item, A::Off::AR_DateModif));
        return;
    }
    HWND list = VisibleList(card);
    const int16_t columns = ListGetColumnsId(list);
    const bool categories = columns == CARD_LIST && IsWindowVisible(DlgGetItem(card, CARD_LIST));
    const bool shown = (n.file == 15 && columns == 4484) || (n.file == 14 && columns == 4483) ||
                       ((n.file == 12 || n.file == 13) && columns == RANGE_LIST) ||
                       (n.file == 21 && columns == 4486);
    if (msg == WM_GX_RECDELETED) {
        if (n.file == 15 && categories) FillCategoryPriceList(card);
        if (shown) ItemCardRereadList(card);
        return;
    }
    if (!ofItem) return;
    if (n.file == 15 && categories) {
        FillCategoryPriceList(card);
        return;
    }
    // Category records carry no account: never a customer row.
    if (!shown || (n.file == 15 && !record[CIAL::CFARTCLIENT::Off::CT_Num])) return;
    if (n.file == 13 || (msg == WM_GX_RECINSERTED && n.file != 14 && n.file != 15))
        ItemCardRereadList(card);
    else if (msg == WM_GX_RECINSERTED)
        ListAddRecord(list, static_cast<uint32_t>(n.position), TRUE);
    else
        ListUpdateRecord(list, static_cast<uint32_t>(n.position), TRUE, TRUE);
}

// A new card takes the text typed in another window's field as its
// reference, up to a "?" (the typed text may end with a search mark).
void TakeReference(HWND card, HWND sender, int16_t control)
{
    char text[4096] = {};
    if (!sender || !IsWindow(sender)) return;
    DlgGetText(sender, control, text);
    std::string reference(text, strnlen(text, 19));
    reference = reference.substr(0, reference.find('?'));
    DlgSetText(card, REFERENCE, reference.c_str());
    SendMessageA(DlgGetItem(card, REFERENCE), EM_SETSEL, reference.size(), reference.size());
}

LRESULT Dispatch(HWND card, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        return Init(card, reinterpret_cast<const ITEMOPEN*>(lp));
    case WM_DESTROY:
        FreeCardRows(card);
        WinUnregisterAll(card);
        ItemPageRelease(card);
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wp) != WA_INACTIVE) ItemWindowUpdateCommands(card, true);
        return 0;
    case WM_CONTEXTMENU:
        for (int16_t id : {CARD_LIST, RANGE_LIST, TARIFF_FRAME})
            if (reinterpret_cast<HWND>(wp) == DlgGetItem(card, id)) EnableListContextMenu(card, id, lp, 2203);
        return 0;
    case GXM_COMMAND:
        return OnCommand(card, static_cast<int16_t>(LOWORD(wp)), lp);
    case GXM_QUERYCLOSE:
        return SaveItemCard(card);
    case GXM_GETGROUP:
        return ITEM_LIST_WINDOW;
    case GXM_REBUILD:
        // The window leaves the card for another page, or comes back to it.
        if (wp == 0) {
            FreeCardRows(card);
            WinUnregisterAll(card);
            return 0;
        }
        if (Init(card, reinterpret_cast<const ITEMOPEN*>(lp), false) == 2) {
            WinClose(card);
            return 2;
        }
        return 0;
    case GXM_WORKSPACE:
        return ItemPageDescribe(card, static_cast<short>(wp), reinterpret_cast<void*>(lp));
    case GXM_NEWPARAM:
        if (lp && !Shown([&] { Load(card, reinterpret_cast<const ITEMOPEN*>(lp)); })) WinClose(card);
        return 0;
    case WM_GX_RECINSERTED:
    case WM_GX_RECUPDATED:
        if (lp) Shown([&] { OnFileChange(card, msg, *reinterpret_cast<const FILENOTIFY*>(lp)); });
        if (lp && reinterpret_cast<const FILENOTIFY*>(lp)->record) ItemWindowUpdateCommands(card, true);
        return 0;
    case WM_GX_RECDELETED: {
        const auto* n = reinterpret_cast<const FILENOTIFY*>(lp);
        if (n && WinGetActive() != card) Shown([&] { OnFileChange(card, msg, *n); });
        return 0;
    }
    case WM_GX_PARAMCHANGED:
        if (lp) Shown([&] { RefreshParamPops(card, reinterpret_cast<const FILENOTIFY*>(lp)->file); });
        return 0;
    case MSG_CURRENCY_SWITCHED: {
        // The amounts again in the display currency, the sale price proposed
        // again and the category prices following.
        ITEMWINDATA data{};
        if (!ItemWinData(card, &data) || !data.position) return 0;
        if (!Shown([&] {
                Load(card, nullptr);
                ComputeSalePrice(card);
                RefreshPrices(card, CardData(card));
                DlgSetModified(card, 0, 0);
            }))
            WinClose(card);
        return 0;
    }
    case MSG_TAKE_REFERENCE:
        TakeReference(card, reinterpret_cast<HWND>(lp), static_cast<int16_t>(wp));
        return 0;
    case MSG_RIGHTS_STATE:
        return ItemPageRightsState(card, FN_CARD);
    case MSG_DUPLICATE:
        DuplicateArticleCommand(card);
        return 0;
    case MSG_CAN_DUPLICATE:
        return CanDuplicateArticle(card);
    default:
        return 0;
    }
}

} // namespace

LRESULT CALLBACK ArticleCardProc(HWND card, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("ArticleCardProc", LRESULT(0), [&] { return Dispatch(card, msg, wp, lp); });
}
