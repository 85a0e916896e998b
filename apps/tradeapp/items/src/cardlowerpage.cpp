// The lower pages of the item card: tab 544 shown while the item has ranges
// or a packaging, each page's controls, its list placed below the page's
// zone and filled with the page's rows.
#include "cial/f_article.h"
#include "gxtk/base/restext.h"
#include "gxtk/controls/tabctrl.h"
#include "gxtk/db/rights/rights.h"
#include "gxtk/window/dlgctrl.h"
#include "itemcard_internal.h"
#include "storeengine.h"
#include "tradeitems/itempage.h"

using namespace ItemStore;
using A = CIAL::CFARTICLE;

namespace {

constexpr int16_t NEW_PRICES = 4421, RANGE2_VALUES = 4475, PACK_REF = 4476, PACK_VALUE = 4477,
                  PACK_QUANTITY = 4478, ENUM_BARCODE = 4488, ENUM_REF = 4489, ENUM_TEXT = 4497,
                  ENUM_PRICE = 4498, TARIFF_FRAME = 4415, TARIFF_LABEL = 4416, TARIFF_VALUE = 4417,
                  LIST_BAR = 4480, RANGE_BAR = 4423, LOWER_TABS = 4481, CARD_LIST = 4482, RANGE_LIST = 4485;
constexpr short PAGE_CATEGORIES = 541, PAGE_RANGES = 544, PAGE_NEW_TARIFF = 545;
constexpr unsigned short TAB_RANGES = 4665, TAB_PACKAGINGS = 4666;
constexpr uint16_t FN_PURCHASE = 12125;

// Tab 544 is the item's ranges or packagings, shown only while it has one.
void UpdateLowerTabs(HWND card, const unsigned char* item)
{
    HWND tabs = DlgGetItem(card, LOWER_TABS);
    const bool ranges = Get<short>(item, A::Off::AR_Gamme1) != 0;
    const bool packagings = Get<short>(item, A::Off::AR_Condition) != 0;
    TabShowPage(tabs, PAGE_RANGES, ranges || packagings);
    if (ranges || packagings) {
        char label[kResTextSize] = {};
        ResGetString(ranges ? TAB_RANGES : TAB_PACKAGINGS, label);
        TabSetPageText(tabs, PAGE_RANGES, label);
    }
}

void Show(HWND card, std::initializer_list<int16_t> ids, bool on)
{
    for (int16_t id : ids) {
        HWND control = DlgGetItem(card, id);
        if (!on && control && GetFocus() == control) SetFocus(DlgGetItem(card, LOWER_TABS));
        ShowWindow(control, on ? SW_SHOW : SW_HIDE);
    }
}

// The controls of the lower page, and the list moved below the page's zone.
void SetPageControls(HWND card, short page, const unsigned char* item)
{
    const bool rangePage = page == PAGE_RANGES && Get<short>(item, A::Off::AR_Gamme1);
    const bool packagingPage = page == PAGE_RANGES && !rangePage && Get<short>(item, A::Off::AR_Condition);
    const bool range2 = rangePage && Get<short>(item, A::Off::AR_Gamme2);
    Show(card, {NEW_PRICES}, range2);
    if (!range2) CheckDlgButton(card, NEW_PRICES, BST_UNCHECKED);
    Show(card, {RANGE_LIST, RANGE_BAR, ENUM_REF, ENUM_BARCODE, ENUM_TEXT}, rangePage);
    Show(card, {ENUM_PRICE}, rangePage && ProtGetRight(FN_PURCHASE) == 0);
    Show(card, {PACK_REF, PACK_VALUE, PACK_QUANTITY}, packagingPage);
    Show(card, {TARIFF_FRAME, TARIFF_LABEL, TARIFF_VALUE}, page == PAGE_NEW_TARIFF);
    Show(card, {CARD_LIST, LIST_BAR}, !rangePage);
    Show(card, {RANGE2_VALUES}, range2);
    ArticleCardFillRange2Pop(card, range2);
    // The list starts below the zone of its page.
    const int16_t anchor = rangePage                 ? ENUM_REF
                           : packagingPage           ? PACK_REF
                           : page == PAGE_NEW_TARIFF ? TARIFF_VALUE
                                                     : 0;
    HWND list = DlgGetItem(card, rangePage ? RANGE_LIST : CARD_LIST);
    HWND bar = DlgGetItem(card, rangePage ? RANGE_BAR : LIST_BAR);
    RECT tabs{}, zone{}, shown{};
    GetWindowRect(DlgGetItem(card, LOWER_TABS), &tabs);
    GetWindowRect(list, &shown);
    MapWindowPoints(nullptr, card, reinterpret_cast<POINT*>(&tabs), 2);
    MapWindowPoints(nullptr, card, reinterpret_cast<POINT*>(&shown), 2);
    RECT unit{0, 0, 4, 18};
    MapDialogRect(card, &unit);
    int top = tabs.top + unit.bottom;
    if (anchor) {
        GetWindowRect(DlgGetItem(card, anchor), &zone);
        MapWindowPoints(nullptr, card, reinterpret_cast<POINT*>(&zone), 2);
        top = zone.bottom + unit.right;
    }
    const int bottom = tabs.bottom - unit.right;
    RECT barRect{};
    GetWindowRect(bar, &barRect);
    const int barWidth = barRect.right - barRect.left;
    MoveWindow(list, shown.left, top, shown.right - shown.left, bottom - top, TRUE);
    MoveWindow(bar, shown.right, top, barWidth, bottom - top, TRUE);
}

} // namespace

void ArticleCardShowPage(HWND card, short page)
{
    ITEMWINDATA data = CardData(card);
    unsigned char item[A::IMAGE_SIZE] = {};
    CardReadItem(data, item);
    UpdateLowerTabs(card, item);
    if (page == PAGE_RANGES && !Get<short>(item, A::Off::AR_Gamme1) &&
        !Get<short>(item, A::Off::AR_Condition))
        page = PAGE_CATEGORIES;
    if (!data.position) page = PAGE_CATEGORIES;
    data.lowerPage = page;
    ItemWinStore(card, data);
    FreeCardRows(card);
    TabSelectPage(DlgGetItem(card, LOWER_TABS), page);
    SetPageControls(card, page, item);
    if (page == PAGE_CATEGORIES) {
        FillCategoryPriceList(card);
    } else if (page == PAGE_NEW_TARIFF) {
        ArticleCardNewTariffList(card);
    } else {
        ItemCardDescribeList(card, page, reinterpret_cast<char*>(item + A::Off::AR_Ref));
        if (page == PAGE_RANGES) {
            ArticleCardEnableDetail(card);
            ArticleCardFillDetail(card);
        }
    }
    ItemWindowUpdateCommands(card, true);
}
