// Page 4630 of the item window: the item's monthly sales or purchases with
// their totals, averages and the sales markup and margin rates.
#include "tradeitems/statpage.h"

#include <cstring>

#include "cial/f_article.h"
#include "gxcore/boundary.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/base/procguard.h"
#include "gxtk/base/restext.h"
#include "gxtk/controls/tabctrl.h"
#include "gxtk/db/rights/rights.h"
#include "gxtk/draw/draw.h"
#include "gxtk/files/filereg.h"
#include "gxtk/list/list.h"
#include "gxtk/messages.h"
#include "gxtk/text/numformat.h"
#include "gxtk/text/realnum.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/winrebuild.h"
#include "gxtk/window/winstate.h"
#include "itempages_internal.h"
#include "storeengine.h"
#include "tradebiz/amountctrls.h"
#include "tradebiz/amounts.h"
#include "tradebiz/screenqueries.h"
#include "tradeitems/duplicatecmd.h"
#include "tradeitems/itemlist.h"
#include "tradeitems/itempage.h"
#include "tradeitems/itemstats.h"
#include "tradeitems/listwindow.h"
#include "tradeitems/pagesave.h"
#include "tradeitems/pageswitch.h"
#include "tradestate/session.h"

using namespace ItemStore;
using A = CIAL::CFARTICLE;

namespace {

constexpr int16_t LIST = 4631, VIEWS = 4634, QUANTITY = 4636, NET = 4637, RATE = 4638, MARGIN = 4639,
                  TITLE = 4640, COST_LABEL = 4641, UNIT_PRICE = 4644, UNIT_COST = 4645, MARKUP = 4646,
                  MARGIN_RATE = 4647, PANE = 4649, PAGE_TABS = 4458, STOCK_TAB = 4454;
constexpr short TAB_SALES = 541, TAB_PURCHASES = 542;
constexpr unsigned short TEXTS = 4580, SALES_COLUMNS = 4540, PURCHASE_COLUMNS = 4545;
constexpr uint16_t FN_STATISTICS = 4871, FN_STOCK = 4870, FN_PURCHASE = 12125, FN_GLOBAL_COST = 12126;
constexpr double TOLERANCE = 0.00001;

void SetTextItem(HWND page, short item)
{
    char text[kResTextSize] = {};
    ResGetIndString(nullptr, TEXTS, static_cast<unsigned short>(item), text);
    DlgSetText(page, TITLE, text);
}

void Show(HWND page, int16_t id, bool on)
{
    ShowWindow(DlgGetItem(page, id), on ? SW_SHOW : SW_HIDE);
}

void SetRate(HWND page, int16_t id, double value)
{
    char text[kNumTextSize] = {};
    DlgSetText(page, id, FormatPercent(value, text));
}

void SetAmount(HWND page, int16_t id, double value)
{
    char text[kNumTextSize] = {};
    DlgSetText(page, id, FormatAmountShowZero(value, text));
}

double Ratio(double a, double b)
{
    return b > TOLERANCE || b < -TOLERANCE ? a / b : 0;
}

} // namespace

short ItemStatView(HWND page) noexcept
{
    const int selected = TabGetSelectedPage(DlgGetItem(page, VIEWS));
    return selected == TAB_PURCHASES ? 2 : selected == TAB_SALES ? 1 : 0;
}

void ItemStatSelectView(HWND page, short view) noexcept
{
    TabSelectPage(DlgGetItem(page, VIEWS), view == 2 ? TAB_PURCHASES : TAB_SALES);
}

ITEMSTATTOTALS ItemStatTotals(HDLARRAY rows, HDLARRAY sales, short view) noexcept
{
    ITEMSTATTOTALS t{};
    if (view == 0) return t;
    ITEMSTATROW row{};
    for (long i = 0; rows && i < HdlArrayCount(rows); ++i) {
        if (HdlArrayGet(rows, i, &row)) continue;
        t.quantity += row.quantity;
        t.cumQuantity += row.cumQuantity;
        t.net += row.net;
        t.gross += row.gross;
        t.cost += row.cost;
        t.globalCost += row.globalCost;
    }
    double salesNet = 0, salesCum = 0, salesGlobal = 0;
    for (long i = 0; sales && i < HdlArrayCount(sales); ++i) {
        if (HdlArrayGet(sales, i, &row)) continue;
        salesNet += row.net;
        salesCum += row.cumQuantity;
        salesGlobal += row.globalCost;
    }
    t.discountRate = Ratio(t.gross - t.net, t.gross) * 100;
    t.unitPrice = Ratio(t.net, t.cumQuantity);
    t.unitCost = Ratio(t.globalCost, t.cumQuantity);
    const double price = Ratio(salesNet, salesCum), cost = Ratio(salesGlobal, salesCum);
    t.markup = Ratio((price - cost) * 100, cost);
    t.marginRate = Ratio((price - cost) * 100, price);
    return t;
}

namespace {

void ItemStatPageTotals(HWND page, short view)
{
    ITEMWINDATA data{};
    ItemWinData(page, &data);
    HDLARRAY rows = view == 1 ? data.salesStats : view == 2 ? data.purchaseStats : nullptr;
    const ITEMSTATTOTALS t = ItemStatTotals(rows, data.salesStats, view);
    char text[kNumTextSize] = {};
    DlgSetText(page, QUANTITY, NumFormat(QuantityPicture, &t.quantity, kValueReal, text));
    SetAmount(page, NET, t.net);
    SetRate(page, RATE, t.discountRate);
    SetAmount(page, MARGIN, view == 2 ? t.globalCost : t.cost);
    SetAmount(page, UNIT_PRICE, t.unitPrice);
    SetAmount(page, UNIT_COST, t.unitCost);
    SetRate(page, MARKUP, t.markup);
    SetRate(page, MARGIN_RATE, t.marginRate);
}

void ItemStatPageShow(HWND page, bool setTitle)
{
    short view = ItemStatView(page);
    HWND list = DlgGetItem(page, LIST);
    LISTDESC d{};
    FailCbErr(ListGetDesc(list, &d));
    d.rowArray = nullptr;
    d.rowCount = 0;
    FailCbErr(ListSetDesc(list, &d, FALSE));
    ITEMWINDATA data{};
    ItemWinData(page, &data);
    if (view && (!data.salesStats || !data.purchaseStats)) {
        if (!ComputeItemStatistics(page)) {
            view = 0;
            ItemStatSelectView(page, 0);
        }
        ItemWinData(page, &data);
    }
    HDLARRAY rows = view == 1 ? data.salesStats : view == 2 ? data.purchaseStats : nullptr;
    if (setTitle) SetTextItem(page, view == 2 ? 5 : 4);
    const bool noGlobalCost = ProtGetRight(FN_GLOBAL_COST) == 2;
    Show(page, UNIT_COST, !noGlobalCost);
    Show(page, COST_LABEL, !noGlobalCost);
    Show(page, MARGIN, !noGlobalCost || view != 2);
    const bool noPurchase = ProtGetRight(FN_PURCHASE) == 2 && view == 2;
    Show(page, UNIT_PRICE, !noPurchase);
    Show(page, TITLE, !noPurchase);
    d.rowArray = rows;
    d.rowCount = rows ? HdlArrayCount(rows) : 0;
    FailCbErr(ListSetDesc(list, &d, TRUE));
    if (d.rowCount > 0) ListSelectOnlyRow(list, 0, 0);
    ItemStatPageTotals(page, view);
}

LRESULT CellRequest(HWND page, void* request)
{
    auto& cell = *static_cast<LISTREQ_DRAWCELL*>(request);
    ITEMWINDATA data{};
    ItemWinData(page, &data);
    const short view = ItemStatView(page);
    HDLARRAY rows = view == 2 ? data.purchaseStats : data.salesStats;
    ITEMSTATROW row{};
    if (!rows || HdlArrayGet(rows, cell.row, &row)) return 1;
    char text[kNumTextSize] = {};
    const char* shown = "";
    switch (cell.column) {
    case 0:
        shown = row.label;
        break;
    case 1:
        shown = RealCompare(row.quantity, 0) ? FormatQuantity(row.quantity, text) : "";
        break;
    case 2:
        shown = row.netText;
        break;
    case 3:
        shown = row.rateText;
        break;
    case 4:
        shown = view == 2 ? row.globalCostText : row.costText;
        break;
    default:
        break;
    }
    RECT r = cell.rect;
    DrawBitmapText(nullptr, cell.dc, &r, 0, 0, shown,
                   (cell.column == 0 ? DT_LEFT : DT_RIGHT) | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    return 1;
}

LRESULT ListRequest(HWND page, void* request)
{
    switch (*static_cast<int16_t*>(request)) {
    case LREQ_DRAWCELL:
        return CellRequest(page, request);
    case LREQ_DRAWHEAD: {
        auto& head = *static_cast<LISTREQ_DRAWHEAD*>(request);
        RECT r = head.rect;
        DrawIndString(nullptr, head.dc, &r, ItemStatView(page) == 2 ? PURCHASE_COLUMNS : SALES_COLUMNS,
                      static_cast<unsigned short>(head.column + 1), DT_CENTER | DT_SINGLELINE | DT_VCENTER);
        return 1;
    }
    default:
        return ListDefSourceProc(page, LIST, request);
    }
}

// 0, or 2 when the page is to close.
short Load(HWND page, const ITEMOPEN* open, bool followLastPage)
{
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        if (open) FailCbErr(ItemPageSetRecord(page, *open));
        ITEMWINDATA data{};
        if (!ItemWinData(page, &data)) Fail(NO_CONTEXT, NO_CONTEXT);
        ItemLastPage = ITEM_STAT_PAGE;
        unsigned char item[A::IMAGE_SIZE] = {};
        Check(VX_SetRecordPos(Base(), INDEX_IAR_REF, data.position, item));
        const short rights = ItemPagesApplyRights(page, {data.position, data.lock}, ITEM_STAT_PAGE);
        if (rights == 2) Fail(1, 1);
        if (rights == ITEM_PAGE_MOVED) Fail(1, 0);
        if (followLastPage && ItemLastPage != ITEM_STAT_PAGE) {
            WinAttachTemplate(page, ItemLastPage, reinterpret_cast<LPARAM>(open));
            Fail(1, 0);
        }
        ShowComponentsButton(page, ArticleIsComposed(Get<short>(item, A::Off::AR_Nomencl)) &&
                                       !Get<short>(item, A::Off::AR_Gamme1));
        ArticleShowDates(page, Get<uint16_t>(item, A::Off::AR_DateCreation),
                         Get<uint16_t>(item, A::Off::AR_DateModif));
        TabShowPage(DlgGetItem(page, PAGE_TABS), STOCK_TAB, ProtCanRead(FN_STOCK));
        ItemStatSelectView(page, 0);
        SetTextItem(page, 4);
        ItemStatPageShow(page, false);
        ItemWindowUpdateCommands(page, false);
        SetItemWindowTitle(page);
    });
    if (!fail.GetErreur()) return 0;
    ShowItemPageFailure(fail);
    return fail.GetMsg() != 0 ? 2 : 0;
}

LRESULT Init(HWND page, const ITEMOPEN* open, bool allocate)
{
    bool registered = false, set = false;
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        FailCbErr(WinRegisterFile(page, FILE_ARTICLE, Base()));
        registered = true;
        if (ItemPageInit(page, allocate)) Fail(1, 1);
        set = true;
        TabSelectPage(DlgGetItem(page, PAGE_TABS), ItemTabOfPage(ITEM_STAT_PAGE));
        HWND list = DlgGetItem(page, LIST);
        LISTDESC d{};
        FailCbErr(ListGetDesc(list, &d));
        d.base = -1;
        d.columnsId = LIST;
        d.vScrollId[1] = PANE;
        d.rowDataSize = sizeof(ITEMSTATROW);
        d.rowHeight = static_cast<int16_t>(HIWORD(GetDialogBaseUnits()));
        d.headerHeight = ListCalcHeaderHeight(list);
        FailCbErr(ListLoadColumns(list, LIST));
        FailCbErr(ListSetDesc(list, &d, FALSE));
        ListFitHeightToRows(list, 0, 0);
    });
    if (!fail.GetErreur()) return Load(page, allocate ? open : nullptr, false);
    if (registered) WinUnregisterAll(page);
    if (set) ItemPageRelease(page);
    ShowItemPageFailure(fail);
    return 2;
}

void Recompute(HWND page)
{
    ITEMWINDATA data{};
    if (!ItemWinData(page, &data)) return;
    for (HDLARRAY* a : {&data.salesStats, &data.purchaseStats})
        if (*a) HdlArrayFree(*a), *a = nullptr;
    ItemWinStore(page, data);
    if (!ShowItemPageWork([&] { ItemStatPageShow(page, false); })) WinClose(page);
}

void OnItemChange(HWND page, const FILENOTIFY& n)
{
    if (n.base != Base() || n.file != FILE_ARTICLE || !n.record) return;
    ShowItemPageWork([&] {
        ITEMWINDATA data{};
        ItemWinData(page, &data);
        unsigned char item[A::IMAGE_SIZE] = {};
        Check(VX_SetRecordPos(Base(), INDEX_IAR_REF, data.position, item));
        const auto* changed = static_cast<const unsigned char*>(n.record);
        if (std::strncmp(reinterpret_cast<const char*>(changed + A::Off::AR_Ref),
                         reinterpret_cast<const char*>(item + A::Off::AR_Ref), A::Len::AR_Ref) != 0)
            return;
        ArticleShowDates(page, Get<uint16_t>(changed, A::Off::AR_DateCreation),
                         Get<uint16_t>(changed, A::Off::AR_DateModif));
    });
}

LRESULT OnCommand(HWND page, int16_t id, LPARAM lp)
{
    const int16_t code = lp ? *reinterpret_cast<const int16_t*>(lp) : 0;
    switch (id) {
    case TAB_SALES:
    case TAB_PURCHASES:
        if (code == 0 && !ShowItemPageWork([&] { ItemStatPageShow(page, true); })) WinClose(page);
        return 0;
    case LIST:
        return lp ? ListRequest(page, reinterpret_cast<void*>(lp)) : 0;
    default:
        return ItemPageCommonCommand(page, id, code);
    }
}

const ITEMPAGEHOOKS Hooks{
    Init,
    [](HWND page, const ITEMOPEN* open) { return Load(page, open, true) == 2; },
    [](HWND page) { WinUnregisterAll(page); },
    OnCommand,
    FN_STATISTICS,
};

LRESULT Dispatch(HWND page, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_ACTIVATE:
        if (LOWORD(wp) != WA_INACTIVE) ItemWindowUpdateCommands(page, false);
        return 0;
    case WM_CONTEXTMENU:
        if (reinterpret_cast<HWND>(wp) == DlgGetItem(page, LIST)) EnableListContextMenu(page, LIST, lp, 2203);
        return 0;
    case GXM_QUERYCLOSE:
        return 0;
    case WM_GX_RECUPDATED:
        if (lp) OnItemChange(page, *reinterpret_cast<const FILENOTIFY*>(lp));
        return 0;
    case MSG_CURRENCY_SWITCHED:
        Recompute(page);
        return 0;
    default:
        return ItemPageMessage(page, msg, wp, lp, Hooks);
    }
}

} // namespace

LRESULT CALLBACK ItemStatPageProc(HWND page, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("ItemStatPageProc", LRESULT(0), [&] { return Dispatch(page, msg, wp, lp); });
}
