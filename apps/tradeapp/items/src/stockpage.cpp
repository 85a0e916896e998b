// The stock page 4595 of the item window: the item's stock settings
// (tracking mode, substitute, approach costs, last purchase price and
// standard cost), stored when the page may close and at once when the
// tracking mode changes, and its stock per depot, range value or lot.
#include "tradeitems/stockpage.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "cial/f_artgamme.h"
#include "cial/f_article.h"
#include "cial/f_artstock.h"
#include "cial/f_condition.h"
#include "cial/f_depot.h"
#include "cial/p_gamme.h"
#include "gxcore/boundary.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/base/procguard.h"
#include "gxtk/base/restext.h"
#include "gxtk/controls/editfmt.h"
#include "gxtk/controls/link.h"
#include "gxtk/controls/pop.h"
#include "gxtk/controls/tabctrl.h"
#include "gxtk/db/rights/rights.h"
#include "gxtk/files/filereg.h"
#include "gxtk/list/list.h"
#include "gxtk/messages.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winrebuild.h"
#include "gxtk/window/winstate.h"
#include "itempages_internal.h"
#include "itemstock_internal.h"
#include "listwindow_internal.h"
#include "storeengine.h"
#include "tradebiz/amountctrls.h"
#include "tradebiz/combolists.h"
#include "tradebiz/records.h"
#include "tradebiz/remises.h"
#include "tradebiz/screenqueries.h"
#include "tradebiz/typedshortcuts.h"
#include "tradeitems/duplicatecmd.h"
#include "tradeitems/itemlist.h"
#include "tradeitems/itempage.h"
#include "tradeitems/listwindow.h"
#include "tradeitems/pagesave.h"
#include "tradeitems/pageswitch.h"
#include "tradeitems/removal.h"
#include "tradestate/cialcache.h"
#include "tradestate/session.h"

using namespace ItemStore;
using A = CIAL::CFARTICLE;
using S = CIAL::CFARTSTOCK;
using G = CIAL::CFARTGAMME;

namespace {

constexpr int16_t STOCK_PAGE = 4595;
constexpr uint16_t FN_STOCK = 4870, FN_PURCHASE = 12125, FN_COSTS = 12126, FN_COMPONENTS = 33556;
constexpr short FILE_ARTGAMME = 12, FILE_ARTSTOCK = 18, FILE_GAMSTOCK = 19, FILE_CONDITION = 21,
                FILE_DEPOT = 29;
constexpr short INDEX_IAG_ENUMERE = 34, INDEX_IAS_REF = 56, INDEX_ICO_QUANTITE = 69, INDEX_IDE_INTITULE = 91;
constexpr short MODE_LESSER = 9, MODE_EQLESSER = 11, MODE_EQUAL_OR_GREATER = 12, FIRST_ENTRY = 5;
constexpr short VRAC_UNITS = 3, VRAC_RANGES = 5, SILENT = 1;
constexpr int16_t TRACKING_LABEL = 4596, TRACKING = 4597, SUBSTITUTE = 4599, ITEM_DROP = 4600,
                  FRAIS_NAME = 4602, FRAIS_SLOT = 4603, FRAIS_VALUES = 4604, DEPOT_FILTER = 4606,
                  RANGE1 = 4607, LOTS = 4608, RANGE2 = 4609, VALUE_TOTAL = 4613, LIST = 4615,
                  CAPTION_BAND = 4626, DEPOT = 4617, LOCATION = 4619, MINIMUM = 4621, MAXIMUM = 4623,
                  LAST_PRICE = 4628, STANDARD_COST = 4651, PAGE_TABS = 4458, COMPONENTS = 4499;
constexpr unsigned short ALL_DEPOTS = 4522, RANGE_TOTALS = 4569, LOT_VIEWS = 4570, SERIAL_VIEWS = 4571;
// Posted to the page when a view pop changed: the list is built again.
constexpr UINT MSG_REFRESH = 1792;

ITEMWINDATA Data(HWND page)
{
    ITEMWINDATA data{};
    if (!ItemWinData(page, &data)) Fail(NO_CONTEXT, NO_CONTEXT);
    return data;
}

bool Writable(const ITEMWINDATA& data)
{
    return ProtCanWrite(FN_STOCK) && data.lock;
}

void ReadItem(HWND page, unsigned char* item)
{
    Check(VX_SetRecordPos(Base(), INDEX_IAR_REF, Data(page).position, item));
}

void Enable(HWND page, std::initializer_list<int16_t> ids, bool on)
{
    for (int16_t id : ids) EnableWindow(DlgGetItem(page, id), on);
}

bool SameRef(const void* record, const unsigned char* item)
{
    return std::strncmp(static_cast<const char*>(record), reinterpret_cast<const char*>(item), 20) == 0;
}

void BindSource(HWND page, int16_t id, short file, short index, int32_t leading)
{
    POPSOURCE source{Base(), file, index, leading};
    HWND pop = DlgGetItem(page, id);
    FailCbErr(PopSetRecordSource(pop, &source));
    PopSetListWidth(pop, static_cast<int16_t>(30 * LOWORD(GetDialogBaseUnits())));
}

void FillLotViewPop(HWND page)
{
    HWND pop = DlgGetItem(page, LOTS);
    PopResetItems(pop);
    const unsigned short list = PopGetCur(DlgGetItem(page, TRACKING)) == 1 ? SERIAL_VIEWS : LOT_VIEWS;
    for (unsigned short i = 1; i <= 3; ++i) {
        char text[kResTextSize] = {};
        ResGetIndString(nullptr, list, i, text);
        PopInsertItem(pop, i - 1, 0, text, static_cast<int16_t>(i - 1));
    }
    PopSetCur(pop, 0);
}

void ShowPrices(HWND page, const unsigned char* item)
{
    const bool ranged = Get<int16_t>(item, A::Off::AR_Gamme1) != 0;
    SetCtrlAmountDevise(page, LAST_PRICE, ranged ? 0 : Get<double>(item, A::Off::AR_PUNet));
    SetCtrlAmount(page, STANDARD_COST, ranged ? 0 : Get<double>(item, A::Off::AR_CoutStd));
}

void EnableControls(HWND page, bool on)
{
    Enable(page, {TRACKING_LABEL, TRACKING,     4598,  SUBSTITUTE,   ITEM_DROP, 4601, FRAIS_NAME,
                  FRAIS_SLOT,     FRAIS_VALUES, 4605,  4610,         4611,      4612, VALUE_TOTAL,
                  4614,           4616,         DEPOT, 4618,         LOCATION,  4620, MINIMUM,
                  4622,           MAXIMUM,      4650,  STANDARD_COST},
           on);
    Enable(page, {4627, LAST_PRICE}, on && ProtGetRight(FN_PURCHASE) == 0);
    if (!on) SetFocus(DlgGetItem(page, PAGE_TABS));
}

// Whether a document or subscription line uses the item: its tracking mode
// and stock rows then stay as they are.
bool ItemInUse(const unsigned char* item)
{
    return !ArticleIsUnused(reinterpret_cast<const char*>(item + A::Off::AR_Ref));
}

LRESULT Load(HWND page, const ITEMOPEN* params, bool relock)
{
    LRESULT result = 0;
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        if (relock && params) FailCbErr(ItemPageSetRecord(page, *params));
        ITEMWINDATA data = Data(page);
        ItemLastPage = STOCK_PAGE;
        unsigned char item[A::IMAGE_SIZE] = {};
        ReadItem(page, item);
        const short rights = ItemPagesApplyRights(page, {data.position, data.lock}, STOCK_PAGE);
        if (rights == 2) {
            result = 2;
            return;
        }
        if (rights == ITEM_PAGE_MOVED) return;
        if (params && !relock && ItemLastPage != STOCK_PAGE) {
            ITEMOPEN open{data.position, data.lock};
            WinAttachTemplate(page, ItemLastPage, reinterpret_cast<LPARAM>(&open));
            return;
        }
        ReadItem(page, item);
        EnableWindow(DlgGetItem(page, COMPONENTS),
                     Get<int16_t>(item, A::Off::AR_Nomencl) != 0 && ProtCanRead(FN_COMPONENTS));
        ArticleShowDates(page, Get<uint16_t>(item, A::Off::AR_DateCreation),
                         Get<uint16_t>(item, A::Off::AR_DateModif));
        const bool editable = Writable(data);
        if (editable) EnableControls(page, true);
        ShowWindow(DlgGetItem(page, VALUE_TOTAL), ProtGetRight(FN_COSTS) == 2 ? SW_HIDE : SW_SHOW);
        TabShowPage(DlgGetItem(page, PAGE_TABS), ItemTabOfPage(STOCK_PAGE), ProtCanRead(FN_STOCK));
        const short tracking = Get<int16_t>(item, A::Off::AR_SuiviStock);
        PopSetCur(DlgGetItem(page, TRACKING), tracking);
        for (int16_t id : {MINIMUM, MAXIMUM, LOCATION}) DlgSetText(page, id, "");
        const bool ranged = Get<int16_t>(item, A::Off::AR_Gamme1) != 0;
        if (ranged)
            DlgSetText(page, SUBSTITUTE, "");
        else
            DlgSetText(page, SUBSTITUTE, reinterpret_cast<char*>(item + A::Off::AR_Substitut));
        Enable(page, {4598, SUBSTITUTE, ITEM_DROP}, !ranged && editable);
        ShowPrices(page, item);
        const short nomencl = Get<int16_t>(item, A::Off::AR_Nomencl);
        Enable(page, {TRACKING_LABEL, TRACKING},
               !ItemInUse(item) && editable && nomencl != 2 && nomencl != 3);
        AttachArticleCombo(page, ITEM_DROP);
        BindSource(page, DEPOT_FILTER, FILE_ARTSTOCK, INDEX_IAS_REF, 1);
        PopSetCurRecord(DlgGetItem(page, DEPOT_FILTER), 0, 0);
        BindSource(page, DEPOT, FILE_DEPOT, INDEX_IDE_INTITULE, 0);
        ArticleStockShowSlots(page, item);
        const bool twoRanges = Get<int16_t>(item, A::Off::AR_Gamme2) != 0;
        const bool packaging = Get<int16_t>(item, A::Off::AR_Condition) != 0;
        ShowWindow(DlgGetItem(page, RANGE2), twoRanges ? SW_SHOW : SW_HIDE);
        if (tracking != 1 && tracking != 5) {
            ShowWindow(DlgGetItem(page, LOTS), SW_HIDE);
            ShowWindow(DlgGetItem(page, RANGE1), ranged || packaging ? SW_SHOW : SW_HIDE);
        } else {
            ShowWindow(DlgGetItem(page, RANGE1), SW_HIDE);
            ShowWindow(DlgGetItem(page, LOTS), SW_SHOW);
            FillLotViewPop(page);
        }
        if (packaging)
            BindSource(page, RANGE1, FILE_CONDITION, INDEX_ICO_QUANTITE, 1);
        else
            BindSource(page, RANGE1, FILE_ARTGAMME, INDEX_IAG_ENUMERE, 2);
        PopSetCurRecord(DlgGetItem(page, RANGE1), 0, 0);
        BindSource(page, RANGE2, FILE_ARTGAMME, INDEX_IAG_ENUMERE, 2);
        PopSetCurRecord(DlgGetItem(page, RANGE2), 0, 0);
        if (ArticleStockListRefresh(page, true)) Fail(SILENT, SILENT);
        DlgSetModified(page, 0, 0);
        if (!editable) {
            EnableControls(page, false);
        } else {
            ArticleStockEntryEnable(page, true);
            Enable(page, {DEPOT_FILTER, RANGE1, RANGE2}, tracking != 0);
        }
        ItemWindowUpdateCommands(page, true);
        SetItemWindowTitle(page);
        if (params && relock) {
            if (IsWindowEnabled(DlgGetItem(page, SUBSTITUTE)))
                DlgSelectAll(page, SUBSTITUTE);
            else if (IsWindowEnabled(DlgGetItem(page, FRAIS_NAME)))
                DlgSelectAll(page, FRAIS_NAME);
        }
    });
    if (fail.GetErreur() && fail.GetMsg() > 1) MsgShow(nullptr, fail.GetMsg(), ITEM_TABLE);
    if (fail.GetErreur()) return fail.GetMsg() > 1 ? 2 : 0;
    return result;
}

void Register(HWND page)
{
    for (short file : {FILE_ARTSTOCK, FILE_GAMSTOCK, FILE_DEPOT, FILE_ARTICLE})
        FailCbErr(WinRegisterFile(page, file, Base()));
}

LRESULT Init(HWND page, const ITEMOPEN* open, bool firstTime)
{
    bool registered = false, allocated = false;
    LRESULT result = 0;
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        registered = true;
        Register(page);
        if (ItemPageInit(page, firstTime)) Fail(SILENT, SILENT);
        allocated = true;
        TabSelectPage(DlgGetItem(page, PAGE_TABS), ItemTabOfPage(STOCK_PAGE));
        if (ProtGetRight(FN_PURCHASE) == 2) {
            for (int16_t id : {int16_t{4627}, LAST_PRICE}) ShowWindow(DlgGetItem(page, id), SW_HIDE);
        }
        EditSetFormat(DlgGetItem(page, SUBSTITUTE), EF_CODE);
        SendMessageA(DlgGetItem(page, SUBSTITUTE), EM_LIMITTEXT, A::Len::AR_Substitut - 1, 0);
        for (int16_t id : {MINIMUM, MAXIMUM}) {
            EditSetFormat(DlgGetItem(page, id), EF_NUMBER | EF_DECCLASS2);
            EditSetDecimals(DlgGetItem(page, id), QuantityDecimals);
        }
        EditSetFormat(DlgGetItem(page, FRAIS_VALUES), EF_VALIDATE);
        SendMessageA(DlgGetItem(page, FRAIS_NAME), EM_LIMITTEXT, 21, 0);
        SendMessageA(DlgGetItem(page, LOCATION), EM_LIMITTEXT, 21, 0);
        SendMessageA(DlgGetItem(page, FRAIS_VALUES), EM_LIMITTEXT, 45, 0);
        ArticleStockDescribeList(page);
        const ITEMOPEN params = open ? *open : ITEMOPEN{Data(page).position, Data(page).lock};
        result = Load(page, &params, firstTime);
    });
    if (!fail.GetErreur() && result != 2) return result;
    if (registered) WinUnregisterAll(page);
    if (allocated && firstTime) ItemPageRelease(page);
    if (fail.GetMsg() > 1) MsgShow(nullptr, fail.GetMsg(), ITEM_TABLE);
    return 2;
}

// A refusal of the tracking change: the pop shows the former mode again.
void RefuseTracking(HWND page, long former, short message)
{
    PopSetCur(DlgGetItem(page, TRACKING), former);
    if (message > 1) MsgShow(nullptr, message, ITEM_TABLE);
}

void OnStockTrackingChange(HWND page, long chosen, long former)
{
    if (chosen == former) return;
    FILELOCK lock;
    if (lock.Code()) return RefuseTracking(page, former, lock.Code());
    short refusal = 0;
    bool silent = false;
    const bool ok = ShowItemPageWork([&] {
        unsigned char item[A::IMAGE_SIZE] = {};
        ReadItem(page, item);
        if (ItemInUse(item) || !Writable(Data(page))) {
            Enable(page, {TRACKING, TRACKING_LABEL}, false);
            silent = true;
            return;
        }
        if (chosen == 0) {
            unsigned char row[S::IMAGE_SIZE] = {};
            std::memcpy(row, item + A::Off::AR_Ref, A::Len::AR_Ref);
            Check(VX_Acces(Base(), MODE_EQUAL_OR_GREATER, INDEX_IAS_REF, row));
            if (!VX_GetFI(Base(), FILE_ARTSTOCK) && SameRef(row, item)) {
                refusal = 4451;
                return;
            }
        }
        if (chosen == 1 || chosen == 5) {
            if (Get<int16_t>(item, A::Off::AR_Condition))
                refusal = 4437;
            else if (Get<int16_t>(item, A::Off::AR_Gamme1))
                refusal = 4438;
            else if (Get<int16_t>(item, A::Off::AR_VteDebit))
                refusal = 4439;
            if (refusal) return;
            ShowWindow(DlgGetItem(page, RANGE1), SW_HIDE);
            ShowWindow(DlgGetItem(page, LOTS), SW_SHOW);
            FillLotViewPop(page);
        } else if (former == 1 || former == 5) {
            ShowWindow(DlgGetItem(page, LOTS), SW_HIDE);
            PopSetCur(DlgGetItem(page, LOTS), 0);
        }
    });
    if (!ok || silent || refusal) return RefuseTracking(page, former, refusal);
    DlgSetModified(page, TRACKING, 1);
    if (SaveItemStockPage(page)) return RefuseTracking(page, former, 0);
    if (former == 0) {
        Enable(page, {DEPOT_FILTER, RANGE1, RANGE2}, true);
        PopSetCurRecord(DlgGetItem(page, DEPOT_FILTER), 0, 0);
    } else if (chosen == 0) {
        Enable(page, {DEPOT_FILTER, RANGE1, RANGE2}, false);
    }
    PostMessageA(page, MSG_REFRESH, 0, 0);
}

// The requests of the depot filter and of the range or packaging pops.
LRESULT ViewPopRequest(HWND page, int16_t id, void* request)
{
    const int16_t code = *static_cast<int16_t*>(request);
    HWND pop = DlgGetItem(page, id);
    if (code == POPN_ROWCHOSEN) {
        const auto& row = *static_cast<const POPREQROW*>(request);
        if (row.row == PopGetCur(pop) && row.position == PopGetRecordPos(pop)) return 0;
        const int16_t other = id == RANGE1 ? RANGE2 : RANGE1;
        if ((id == RANGE1 || id == RANGE2) && row.row == 1 && IsWindowVisible(DlgGetItem(page, other)) &&
            PopGetCur(DlgGetItem(page, other)) == 1) {
            unsigned char item[A::IMAGE_SIZE] = {};
            ReadItem(page, item);
            if (!Get<int16_t>(item, A::Off::AR_Condition)) {
                MsgShow(nullptr, 4449, ITEM_TABLE);
                return -1;
            }
        }
        PostMessageA(page, MSG_REFRESH, 0, 0);
        return 0;
    }
    unsigned char item[A::IMAGE_SIZE] = {};
    ReadItem(page, item);
    const bool packaging = id == RANGE1 && Get<int16_t>(item, A::Off::AR_Condition) != 0;
    if (code == POPN_ROWTEXT) {
        auto& row = *static_cast<POPREQROW*>(request);
        row.text[0] = 0;
        char text[kResTextSize] = {};
        if (row.position) {
            unsigned char record[LARGEST_ROW] = {};
            if (id == DEPOT_FILTER) {
                Check(VX_SetRecordPos(Base(), INDEX_IAS_REF, row.position, record));
                unsigned char depot[CIAL::CFDEPOT::IMAGE_SIZE] = {};
                if (ReadDepotByNo(depot, Get<int32_t>(record, S::Off::DE_No)) == 0)
                    std::memcpy(text, depot + CIAL::CFDEPOT::Off::DE_Intitule, 36);
            } else if (packaging) {
                Check(VX_SetRecordPos(Base(), INDEX_ICO_QUANTITE, row.position, record));
                std::memcpy(text, record + CIAL::CFCONDITION::Off::EC_Enumere, 22);
            } else {
                Check(VX_SetRecordPos(Base(), INDEX_IAG_ENUMERE, row.position, record));
                std::memcpy(text, record + G::Off::EG_Enumere, G::Len::EG_Enumere);
            }
        } else if (id == DEPOT_FILTER) {
            if (row.row == 0) ResGetString(ALL_DEPOTS, text);
        } else if (packaging) {
            const unsigned char* units = CialParameterImage(VRAC_UNITS);
            const short unit = Get<int16_t>(item, A::Off::AR_UniteVen);
            if (units && unit >= 1 && unit <= 30) std::memcpy(text, units + (unit - 1) * 22, 22);
        } else if (row.row == 0) {
            ResGetIndString(nullptr, RANGE_TOTALS, id == RANGE1 ? 1 : 2, text);
        } else {
            const unsigned char* ranges = CialParameterImage(VRAC_RANGES);
            const short range = Get<int16_t>(item, id == RANGE1 ? A::Off::AR_Gamme1 : A::Off::AR_Gamme2);
            if (ranges && range >= 1 && range <= 50)
                std::memcpy(text, ranges + (range - 1) * 38 + CIAL::CPGAMME::Off::G_Intitule, 36);
        }
        std::memcpy(row.text, text, std::min(sizeof row.text - 1, strnlen(text, sizeof text)));
        return 0;
    }
    if (code != POPN_POSITION)
        return PopDefCallback(page, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(request));
    const auto& position = *static_cast<const POPREQPOSITION*>(request);
    const bool last = position.mode != FIRST_ENTRY;
    unsigned char key[LARGEST_ROW] = {};
    std::memcpy(key, item + A::Off::AR_Ref, A::Len::AR_Ref);
    short file = FILE_ARTSTOCK, index = INDEX_IAS_REF, mode = last ? MODE_LESSER : MODE_EQUAL_OR_GREATER;
    int16_t type = 0;
    if (id == DEPOT_FILTER) {
        if (last) Put<int32_t>(key, S::Off::DE_No, 2147483647);
    } else if (packaging) {
        file = FILE_CONDITION;
        index = INDEX_ICO_QUANTITE;
        if (last) {
            Put<double>(key, CIAL::CFCONDITION::Off::EC_Quantite, 99999999999999.98);
            mode = MODE_EQLESSER;
        }
    } else {
        file = FILE_ARTGAMME;
        index = INDEX_IAG_ENUMERE;
        type = id == RANGE1 ? 0 : 1;
        Put<int16_t>(key, G::Off::AG_Type, static_cast<int16_t>(last ? type + 1 : type));
    }
    const short found = VX_Acces(Base(), mode, index, key);
    if (Failed(found)) return found;
    if (VX_GetFI(Base(), file) || !SameRef(key, item)) return 1;
    if (file == FILE_ARTGAMME && Get<int16_t>(key, G::Off::AG_Type) != type) return 1;
    return 0;
}

void OnNotify(HWND page, const FILENOTIFY& n)
{
    if (n.base != Base()) return;
    ShowItemPageWork([&] {
        unsigned char item[A::IMAGE_SIZE] = {};
        ReadItem(page, item);
        const bool own = n.record && SameRef(n.record, item);
        const short view = ArticleStockView(page);
        if (n.file == FILE_ARTICLE && own) {
            ArticleShowDates(page, Get<uint16_t>(item, A::Off::AR_DateCreation),
                             Get<uint16_t>(item, A::Off::AR_DateModif));
        } else if (n.file == FILE_ARTSTOCK && own) {
            Enable(page, {TRACKING_LABEL, TRACKING}, false);
            if (view != STOCKVIEW_ENUMS) ArticleStockListRefresh(page, true);
        } else if (n.file == FILE_GAMSTOCK && own) {
            if (view != STOCKVIEW_LOTS) ArticleStockListRefresh(page, true);
        } else if (n.file == FILE_DEPOT) {
            ArticleStockEntryFill(page, true);
        }
    });
}

void Redisplay(HWND page)
{
    ITEMWINDATA data{};
    if (!ItemWinData(page, &data)) return;
    ShowItemPageWork([&] {
        ShowArticleStockTotals(page);
        HWND list = DlgGetItem(page, LIST);
        LISTDESC desc{};
        FailCbErr(ListGetDesc(list, &desc));
        FailCbErr(ListSetDesc(list, &desc, TRUE));
        ArticleStockShowSlotValues(page);
        ArticleStockEntryEnable(page, true);
        unsigned char item[A::IMAGE_SIZE] = {};
        ReadItem(page, item);
        ShowPrices(page, item);
        if (WinGetActive() == page) ItemWindowUpdateCommands(page, true);
    });
}

// Items dragged from the item list onto the substitute: the first one's
// reference, to be checked when the page is left.
LRESULT SubstituteDrop(HWND page, void* request)
{
    const int16_t code = *static_cast<int16_t*>(request);
    if (code == LREQ_CANDROP) {
        const auto& drop = *static_cast<const LISTREQ_CANDROP*>(request);
        return drop.base == Base() && drop.file == FILE_ARTICLE ? 1 : 0;
    }
    if (code != LREQ_DROPPED) return 0;
    HWND source = static_cast<const LISTREQ_DROPPED*>(request)->source;
    uint32_t position = 0;
    if (!IsWindowEnabled(DlgGetItem(page, SUBSTITUTE)) || ListGetFirstSelected(source, &position) < 0)
        return 1;
    ShowItemPageWork([&] {
        unsigned char item[A::IMAGE_SIZE] = {};
        Check(VX_SetRecordPos(Base(), ListGetIndex(source), position, item));
        DlgSetText(page, SUBSTITUTE, reinterpret_cast<char*>(item + A::Off::AR_Ref));
        DlgSelectAll(page, SUBSTITUTE);
        DlgSetModified(page, SUBSTITUTE, 1);
        WinActivate(page);
    });
    return 1;
}

LRESULT OnCommand(HWND page, int16_t id, LPARAM lp)
{
    const int16_t code = lp ? *reinterpret_cast<const int16_t*>(lp) : 0;
    HWND list = DlgGetItem(page, LIST);
    switch (id) {
    case 1:
        ArticleStockEntryOk(page);
        return 1;
    case 99:
        ListSelectAll(list, TRUE);
        ArticleStockEntryFill(page, false);
        ItemWindowUpdateCommands(page, true);
        return 1;
    case 151:
        ArticleStockDrillDown(page);
        ArticleStockEntryFill(page, false);
        ItemWindowUpdateCommands(page, true);
        return 1;
    case 153:
        ArticleStockDeleteRows(page);
        return 1;
    case 2201: {
        const long current = ListGetCurrentRow(list);
        if (current >= 0) ListSelectRow(list, current, 0, TRUE, TRUE);
        ArticleStockEntryFill(page, false);
        ItemWindowUpdateCommands(page, true);
        return 1;
    }
    case 2202:
        ListClearSelection(list, TRUE);
        ArticleStockEntryFill(page, false);
        ItemWindowUpdateCommands(page, true);
        return 1;
    case TRACKING:
        if (code == POPN_ITEMCHOSEN) {
            const auto& chosen = *reinterpret_cast<const POPREQITEM*>(lp);
            OnStockTrackingChange(page, static_cast<long>(chosen.newIndex),
                                  static_cast<long>(chosen.oldIndex));
            return 1;
        }
        return 0;
    case SUBSTITUTE:
        return lp ? SubstituteDrop(page, reinterpret_cast<void*>(lp)) : 0;
    case ITEM_DROP:
        return lp ? ArticleComboProc(page, static_cast<WPARAM>(id), reinterpret_cast<void*>(lp), SUBSTITUTE)
                  : 0;
    case FRAIS_NAME:
        if (code == EDITN_CHANGED) ArticleStockSlotNamed(page);
        return 0;
    case FRAIS_SLOT:
        if (code == POPN_ITEMCHOSEN) {
            const auto& chosen = *reinterpret_cast<const POPREQITEM*>(lp);
            return ArticleStockSlotChosen(page, static_cast<long>(chosen.newIndex),
                                          static_cast<long>(chosen.oldIndex));
        }
        return 0;
    case FRAIS_VALUES:
        if (code == EDITN_CHECKCHAR) {
            const auto* key = reinterpret_cast<const EDITNOTE_CHAR*>(lp);
            return IsRemiseChar(key->ch) ? 0 : 2;
        }
        if (code == EDITN_VALIDATE) return ArticleStockSlotValidate(page);
        return 0;
    case DEPOT_FILTER:
    case RANGE1:
    case RANGE2:
        if (!lp) return 0;
        if (code == POPN_ROWCHOSEN || code == POPN_ROWTEXT || code == POPN_POSITION) {
            LRESULT answer = 1;
            ShowItemPageWork([&] { answer = ViewPopRequest(page, id, reinterpret_cast<void*>(lp)); });
            return answer;
        }
        return 0;
    case LOTS:
        if (code == POPN_ITEMCHOSEN) ArticleStockListRefresh(page, false);
        return 0;
    case LIST:
        return lp ? ArticleStockListRequest(page, reinterpret_cast<void*>(lp)) : 0;
    case CAPTION_BAND:
        if (code == XSN_PAINT) {
            DrawStockCaptionBand(page, reinterpret_cast<const IMAGEPAINTRECORD*>(lp)->dc);
            return 1;
        }
        return 0;
    case DEPOT:
        return lp ? DepotPopProc(page, id, reinterpret_cast<void*>(lp)) : 0;
    case MINIMUM:
    case MAXIMUM:
        if (code == EDITN_CHECKTEXT) {
            const auto* candidate = reinterpret_cast<const EDITNOTE_TEXT*>(lp);
            return candidate->text && candidate->text[0] == '-' ? 1 : 0;
        }
        return 0;
    default:
        return ItemPageCommonCommand(page, id, code);
    }
}

const ITEMPAGEHOOKS Hooks{
    Init,
    [](HWND page, const ITEMOPEN* open) { return Load(page, open, true) == 2; },
    [](HWND page) { WinUnregisterAll(page); },
    OnCommand,
    FN_STOCK,
};

LRESULT Dispatch(HWND page, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_ACTIVATE:
        if (LOWORD(wp) != WA_INACTIVE) ItemWindowUpdateCommands(page, true);
        return 0;
    case WM_CLOSE:
        return WinQueryCloseActive() ? 0 : 1;
    case WM_CONTEXTMENU:
        if (reinterpret_cast<HWND>(wp) == DlgGetItem(page, LIST)) EnableListContextMenu(page, LIST, lp, 2203);
        return 0;
    case WM_HSCROLL:
        AlignArticleStockTotals(page);
        return 0;
    case GXM_QUERYCLOSE:
        return SaveItemStockPage(page);
    case GXM_CTRLSHIFTTEXT:
        if (lp) ExpandArticleShortcut(page, reinterpret_cast<const char*>(lp), SUBSTITUTE);
        return 0;
    case WM_GX_RECINSERTED:
    case WM_GX_RECUPDATED:
        if (lp) {
            const auto& n = *reinterpret_cast<const FILENOTIFY*>(lp);
            OnNotify(page, n);
            if (n.flag && WinGetActive() == page) ArticleStockEntryFill(page, true);
        }
        return 0;
    case WM_GX_RECDELETED:
        if (lp && reinterpret_cast<const FILENOTIFY*>(lp)->file == FILE_DEPOT)
            ArticleStockEntryFill(page, true);
        return 0;
    case MSG_REFRESH:
        ArticleStockListRefresh(page, false);
        return 0;
    case MSG_CURRENCY_SWITCHED:
        Redisplay(page);
        return 0;
    default:
        return ItemPageMessage(page, msg, wp, lp, Hooks);
    }
}

} // namespace

LRESULT CALLBACK ArticleStockPageProc(HWND page, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("ArticleStockPageProc", LRESULT(0), [&] { return Dispatch(page, msg, wp, lp); });
}
