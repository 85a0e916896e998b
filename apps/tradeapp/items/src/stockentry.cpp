// The entry line of the item's stock page, which edits and creates the
// item's depot rows (or a range pair's limits at a depot), the prices of a
// range pair, the deletion of the selected depot rows and the depots
// dropped on the list.
#include <cstring>
#include <string>

#include "cial/f_artgamme.h"
#include "cial/f_article.h"
#include "cial/f_artprix.h"
#include "cial/f_artstock.h"
#include "cial/f_depot.h"
#include "cial/f_gamstock.h"
#include "gxcore/boundary.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/controls/pop.h"
#include "gxtk/db/rights/rights.h"
#include "gxtk/list/list.h"
#include "gxtk/messages.h"
#include "gxtk/window/dlgctrl.h"
#include "itempages_internal.h"
#include "itemstock_internal.h"
#include "listwindow_internal.h"
#include "storeengine.h"
#include "tradebiz/amountctrls.h"
#include "tradebiz/locks.h"
#include "tradebiz/records.h"
#include "tradeitems/articlestore.h"
#include "tradeitems/itempage.h"
#include "tradeitems/stockrows.h"
#include "tradestate/session.h"
#include "tradestate/userprefs.h"

using namespace ItemStore;
using A = CIAL::CFARTICLE;
using S = CIAL::CFARTSTOCK;
using GS = CIAL::CFGAMSTOCK;
using D = CIAL::CFDEPOT;
using P = CIAL::CFARTPRIX;

namespace {

constexpr short FILE_ARTPRIX = 26, FILE_DEPOT = 29;
constexpr short INDEX_IAG_ENUMERE = 34, INDEX_IAS_REF = 56, INDEX_IGS_NODEP = 59, INDEX_IAP_PRIX = 79,
                INDEX_IDE_NO = 90, INDEX_IDE_INTITULE = 91;
constexpr short MODE_FIRST = 5, MODE_EQUAL_OR_GREATER = 12;
constexpr uint16_t FN_STOCK = 4870, FN_PURCHASE = 12125;
constexpr short CONFIRM_TABLE = 2037, CONFIRM_QUESTION = 2043;
constexpr int16_t TRACKING = 4597, DEPOT_FILTER = 4606, RANGE1 = 4607, RANGE2 = 4609, PRINCIPAL = 4614,
                  LIST = 4615, DEPOT = 4617, LOCATION = 4619, MINIMUM = 4621, MAXIMUM = 4623,
                  LAST_PRICE = 4628, STANDARD_COST = 4651;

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

HWND List(HWND page)
{
    return DlgGetItem(page, LIST);
}

long Cur(HWND page, int16_t id)
{
    HWND pop = DlgGetItem(page, id);
    return pop && IsWindowVisible(pop) ? PopGetCur(pop) : 0;
}

int32_t EnumAt(uint32_t position)
{
    unsigned char range[CIAL::CFARTGAMME::IMAGE_SIZE] = {};
    if (!position || Failed(VX_SetRecordPos(Base(), INDEX_IAG_ENUMERE, position, range))) return 0;
    return Get<int32_t>(range, CIAL::CFARTGAMME::Off::AG_No);
}

int32_t ChosenEnum(HWND page, int16_t id)
{
    return Cur(page, id) >= 2 ? EnumAt(PopGetRecordPos(DlgGetItem(page, id))) : 0;
}

// The range pair whose limits the entry line edits: both enumerations of
// an item with two ranges, the first of an item with one; none otherwise.
bool EntryPair(HWND page, const unsigned char* item, int32_t* e1, int32_t* e2)
{
    *e1 = *e2 = 0;
    if (!Get<int16_t>(item, A::Off::AR_Gamme1) || Cur(page, RANGE1) < 2) return false;
    if (Get<int16_t>(item, A::Off::AR_Gamme2)) {
        if (Cur(page, RANGE2) < 2) return false;
        *e2 = ChosenEnum(page, RANGE2);
    }
    *e1 = ChosenEnum(page, RANGE1);
    return *e1 != 0;
}

uint32_t DepotPosition(int32_t number)
{
    unsigned char depot[D::IMAGE_SIZE] = {};
    Put<int32_t>(depot, D::Off::DE_No, number);
    Check(VX_Acces(Base(), MODE_EQUAL_OR_GREATER, INDEX_IDE_NO, depot));
    if (VX_GetFI(Base(), FILE_DEPOT) || Get<int32_t>(depot, D::Off::DE_No) != number) return 0;
    uint32_t position = 0;
    Check(VX_GetRecordPos(Base(), FILE_DEPOT, &position));
    return position;
}

// The prices of the chosen range pair (F_ARTPRIX), or of the item without
// range; false when no pair is determined. With `save`, the price fields
// are written into the pair's record first (inserted when missing).
bool EnumPrices(HWND page, bool save, double* lastPrice, double* standardCost)
{
    *lastPrice = *standardCost = 0;
    unsigned char item[A::IMAGE_SIZE] = {};
    ReadItem(page, item);
    if (!Get<int16_t>(item, A::Off::AR_Gamme1)) {
        *lastPrice = Get<double>(item, A::Off::AR_PUNet);
        *standardCost = Get<double>(item, A::Off::AR_CoutStd);
        return true;
    }
    uint32_t selected = 0;
    if (ListGetFirstSelected(List(page), &selected) < 0) return false;
    const bool enumView = ArticleStockView(page) == STOCKVIEW_ENUMS;
    const bool twoRanges = Get<int16_t>(item, A::Off::AR_Gamme2) != 0;
    int32_t e = 0;
    if (enumView)
        e = EnumAt(selected);
    else if ((Cur(page, RANGE1) >= 2 && Cur(page, RANGE2) >= 2) || (!twoRanges && Cur(page, RANGE1) >= 2))
        e = ChosenEnum(page, RANGE1);
    if (!e) return false;
    int32_t e1 = 0, e2 = 0;
    if (!twoRanges)
        e1 = e;
    else if (enumView && Cur(page, RANGE1) >= 2)
        e1 = ChosenEnum(page, RANGE1), e2 = e;
    else if (Cur(page, RANGE2) >= 2)
        e1 = e, e2 = ChosenEnum(page, RANGE2);
    else
        return false;
    unsigned char prices[P::IMAGE_SIZE] = {};
    auto find = [&] {
        std::memset(prices, 0, sizeof prices);
        std::memcpy(prices, item + A::Off::AR_Ref, A::Len::AR_Ref);
        Put<int32_t>(prices, P::Off::AG_No1, e1);
        Put<int32_t>(prices, P::Off::AG_No2, e2);
        Check(VX_Acces(Base(), MODE_EQUAL_OR_GREATER, INDEX_IAP_PRIX, prices));
        return !VX_GetFI(Base(), FILE_ARTPRIX) &&
               std::strncmp(reinterpret_cast<char*>(prices), reinterpret_cast<char*>(item + A::Off::AR_Ref),
                            20) == 0 &&
               Get<int32_t>(prices, P::Off::AG_No1) == e1 && Get<int32_t>(prices, P::Off::AG_No2) == e2;
    };
    bool exists = find();
    if (save) {
        if (!exists) {
            std::memset(prices, 0, sizeof prices);
            std::memcpy(prices, item + A::Off::AR_Ref, A::Len::AR_Ref);
            Put<int32_t>(prices, P::Off::AG_No1, e1);
            Put<int32_t>(prices, P::Off::AG_No2, e2);
            Check(InsertArtPrix(prices));
            exists = find();
        }
        Put<double>(prices, P::Off::AR_PUNet, GetCtrlAmountDevise(page, LAST_PRICE));
        Put<double>(prices, P::Off::AR_CoutStd, GetCtrlAmountDeviseRound(page, STANDARD_COST));
        if (exists) Check(ModifyArtPrix(prices));
    }
    if (exists) {
        *lastPrice = Get<double>(prices, P::Off::AR_PUNet);
        *standardCost = Get<double>(prices, P::Off::AR_CoutStd);
    }
    return true;
}

void ShowPrices(HWND page)
{
    double last = 0, standard = 0;
    const bool determined = EnumPrices(page, false, &last, &standard);
    unsigned char item[A::IMAGE_SIZE] = {};
    ReadItem(page, item);
    if (Get<int16_t>(item, A::Off::AR_Gamme1)) {
        SetCtrlAmountDevise(page, LAST_PRICE, last);
        SetCtrlAmount(page, STANDARD_COST, standard);
    }
    const bool on = determined && Writable(Data(page));
    for (int16_t id : {int16_t{4650}, STANDARD_COST}) EnableWindow(DlgGetItem(page, id), on);
    for (int16_t id : {int16_t{4627}, LAST_PRICE})
        EnableWindow(DlgGetItem(page, id), on && ProtGetRight(FN_PURCHASE) == 0);
}

void Fill(HWND page, bool keepFocus)
{
    ShowPrices(page);
    unsigned char item[A::IMAGE_SIZE] = {};
    ReadItem(page, item);
    HWND list = List(page);
    uint32_t selected = 0;
    const bool depots = ArticleStockView(page) == STOCKVIEW_DEPOTS;
    const bool entryOn = IsWindowEnabled(DlgGetItem(page, MINIMUM)) != 0;
    if (depots && ListGetFirstSelected(list, &selected) >= 0) {
        unsigned char row[S::IMAGE_SIZE] = {};
        Check(VX_SetRecordPos(Base(), INDEX_IAS_REF, selected, row));
        double minimum = Get<double>(row, S::Off::AS_QteMini), maximum = Get<double>(row, S::Off::AS_QteMaxi);
        std::string location(reinterpret_cast<char*>(row + S::Off::AS_Emplacement));
        int32_t e1 = 0, e2 = 0;
        if (EntryPair(page, item, &e1, &e2)) {
            unsigned char range[GS::IMAGE_SIZE] = {};
            std::memcpy(range, row, GS::Len::AR_Ref);
            Put<int32_t>(range, GS::Off::DE_No, Get<int32_t>(row, S::Off::DE_No));
            Put<int32_t>(range, GS::Off::AG_No1, e1);
            Put<int32_t>(range, GS::Off::AG_No2, e2);
            Check(VX_Acces(Base(), MODE_EQUAL_OR_GREATER, INDEX_IGS_NODEP, range));
            const bool exact = !VX_GetFI(Base(), 19) && std::memcmp(range, row, GS::Len::AR_Ref) == 0 &&
                               Get<int32_t>(range, GS::Off::DE_No) == Get<int32_t>(row, S::Off::DE_No) &&
                               Get<int32_t>(range, GS::Off::AG_No1) == e1 &&
                               Get<int32_t>(range, GS::Off::AG_No2) == e2;
            minimum = exact ? Get<double>(range, GS::Off::GS_QteMini) : 0;
            maximum = exact ? Get<double>(range, GS::Off::GS_QteMaxi) : 0;
            location = exact ? reinterpret_cast<char*>(range + GS::Off::GS_Emplacement) : "";
        }
        NumMakePicture(page, MINIMUM, minimum, QuantityDecimals);
        NumMakePicture(page, MAXIMUM, maximum, QuantityDecimals);
        DlgSetText(page, LOCATION, location.c_str());
        const bool principal = Get<int16_t>(row, S::Off::AS_Principal) != 0;
        DlgSetValue(page, PRINCIPAL, principal ? 1 : 0);
        EnableWindow(DlgGetItem(page, PRINCIPAL), !principal && entryOn);
        PopSetCurRecord(DlgGetItem(page, DEPOT), -1, DepotPosition(Get<int32_t>(row, S::Off::DE_No)));
        for (int16_t id : {int16_t{4616}, DEPOT}) EnableWindow(DlgGetItem(page, id), FALSE);
    } else {
        NumMakePicture(page, MINIMUM, 0, QuantityDecimals);
        NumMakePicture(page, MAXIMUM, 0, QuantityDecimals);
        DlgSetText(page, LOCATION, "");
        const bool empty = depots && ListGetRowCount(list) == 0;
        DlgSetValue(page, PRINCIPAL, empty ? 1 : 0);
        EnableWindow(DlgGetItem(page, PRINCIPAL), !empty && entryOn);
        for (int16_t id : {int16_t{4616}, DEPOT}) EnableWindow(DlgGetItem(page, id), entryOn);
        if (depots) {
            unsigned char depot[D::IMAGE_SIZE] = {};
            uint32_t first = 0;
            if (VX_Acces(Base(), MODE_FIRST, INDEX_IDE_INTITULE, depot) == 0 && !VX_GetFI(Base(), FILE_DEPOT))
                VX_GetRecordPos(Base(), FILE_DEPOT, &first);
            PopSetCurRecord(DlgGetItem(page, DEPOT), -1, first);
        }
    }
    DlgSetModified(page, MINIMUM, 0);
    DlgSetModified(page, MAXIMUM, 0);
    DlgSetModified(page, LOCATION, 0);
    if (!keepFocus && IsWindowEnabled(DlgGetItem(page, LOCATION))) DlgSelectAll(page, LOCATION);
}

bool FocusIn(HWND page, std::initializer_list<int16_t> ids)
{
    HWND focus = GetFocus();
    for (int16_t id : ids) {
        HWND control = DlgGetItem(page, id);
        if (focus == control || (focus && IsChild(control, focus))) return true;
    }
    return false;
}

// The message of a refusal that the stock rows prepared, then its failure.
void Refuse(short answer)
{
    if (answer) Fail(answer, answer);
}

} // namespace

void ArticleStockEntryEnable(HWND page, bool keepFocus) noexcept
{
    ITEMWINDATA data{};
    ItemWinData(page, &data);
    const bool on = Writable(data) && ArticleStockView(page) == STOCKVIEW_DEPOTS &&
                    Cur(page, DEPOT_FILTER) == 0 && PopGetCur(DlgGetItem(page, TRACKING)) != 0;
    EnableWindow(DlgGetItem(page, PRINCIPAL), on);
    for (int16_t id = 4616; id <= 4623; ++id) EnableWindow(DlgGetItem(page, id), on);
    ArticleStockEntryFill(page, keepFocus);
    ItemWindowUpdateCommands(page, true);
}

void ArticleStockEntryFill(HWND page, bool keepFocus) noexcept
{
    ShowItemPageWork([&] { Fill(page, keepFocus); });
}

void ArticleStockEntryOk(HWND page) noexcept
{
    ITEMWINDATA data{};
    if (!ItemWinData(page, &data) || !Writable(data) ||
        !FocusIn(page, {DEPOT, MAXIMUM, MINIMUM, PRINCIPAL, LOCATION, LAST_PRICE, STANDARD_COST}))
        return;
    const bool ok = ShowItemPageWork([&] {
        unsigned char item[A::IMAGE_SIZE] = {};
        ReadItem(page, item);
        HWND list = List(page);
        if (FocusIn(page, {LAST_PRICE, STANDARD_COST})) {
            // The prices of an item without range are the page's, saved with the item.
            if (!Get<int16_t>(item, A::Off::AR_Gamme1)) return;
            double last = 0, standard = 0;
            EnumPrices(page, true, &last, &standard);
            if (!IsWindowEnabled(DlgGetItem(page, LOCATION))) {
                ListClearSelection(list, TRUE);
                ListInvalidate(list);
                return;
            }
        }
        uint32_t selected = 0;
        if (ListGetFirstSelected(list, &selected) < 0) selected = 0;
        const uint32_t depotPosition = PopGetRecordPos(DlgGetItem(page, DEPOT));
        if (!depotPosition) return;
        unsigned char depot[D::IMAGE_SIZE] = {};
        Check(VX_SetRecordPos(Base(), INDEX_IDE_INTITULE, depotPosition, depot));
        char location[32] = {};
        DlgGetText(page, LOCATION, location);
        STOCKENTRY entry{reinterpret_cast<const char*>(item + A::Off::AR_Ref),
                         selected,
                         Get<int32_t>(depot, D::Off::DE_No),
                         DlgGetReal(page, MINIMUM, QuantityDecimals),
                         DlgGetReal(page, MAXIMUM, QuantityDecimals),
                         location,
                         static_cast<int16_t>(DlgGetValue(page, PRINCIPAL) ? 1 : 0),
                         0,
                         0};
        EntryPair(page, item, &entry.enum1, &entry.enum2);
        uint32_t written = 0;
        Refuse(SaveStockEntry(entry, &written));
        if (selected)
            ListUpdateRecord(list, written, FALSE, TRUE);
        else
            ListAddRecord(list, written, TRUE);
        // The former principal row shows its flag cleared.
        if (entry.principal) ListInvalidate(list);
        ListClearSelection(list, TRUE);
        ListInvalidate(list);
        EnableWindow(DlgGetItem(page, PRINCIPAL), TRUE);
    });
    if (ok) {
        ArticleStockEntryFill(page, false);
        ShowItemPageWork([&] { ArticleStockTotals(page); });
    }
    ItemWindowUpdateCommands(page, true);
}

void ArticleStockDeleteRows(HWND page) noexcept
{
    HWND list = List(page);
    if (ArticleStockView(page) != STOCKVIEW_DEPOTS || ListCountSelected(list) <= 0) return;
    ShowItemPageWork([&] {
        FILELOCK lock(18);
        Check(lock.Code());
        const short answer = ListForEachSelected(list, page, LIST, LREQ_EACHROW, nullptr);
        if (answer > 1) Fail(answer, answer);
    });
    ShowItemPageWork([&] { ArticleStockTotals(page); });
    ArticleStockEntryFill(page, false);
    ItemWindowUpdateCommands(page, true);
}

LRESULT ArticleStockDeleteRow(HWND page, void* request) noexcept
{
    auto& note = *static_cast<LISTEACHNOTE*>(request);
    note.removed = 0;
    if (UserPrefs.deleteConfirmation == 1) {
        std::string name;
        ShowItemPageWork([&] {
            unsigned char row[S::IMAGE_SIZE] = {};
            Check(VX_SetRecordPos(Base(), INDEX_IAS_REF, note.record, row));
            unsigned char depot[D::IMAGE_SIZE] = {};
            if (ReadDepotByNo(depot, Get<int32_t>(row, S::Off::DE_No)) == 0)
                name = reinterpret_cast<char*>(depot + D::Off::DE_Intitule);
        });
        const int choice = MsgShow(nullptr, CONFIRM_QUESTION, CONFIRM_TABLE, name.c_str());
        if (choice == IDNO) return 0;
        if (choice != IDYES) {
            note.stop = 1;
            return 0;
        }
    }
    const short answer = DeleteStockRow(note.record, ListGetRowCount(List(page)));
    if (answer == 4421) {
        MsgShow(nullptr, 4421, ITEM_TABLE);
        return 0;
    }
    if (answer) {
        if (answer > 1) MsgShow(nullptr, answer, ITEM_TABLE);
        note.stop = 1;
        return 0;
    }
    ListRemoveRow(List(page), note.row, TRUE);
    note.removed = 1;
    return 0;
}

void DropDepotsOnArticleStock(HWND page, void* request) noexcept
{
    const auto& drop = *static_cast<const LISTREQ_DROPPED*>(request);
    HWND list = List(page);
    ShowItemPageWork([&] {
        FILELOCK lock(18);
        Check(lock.Code());
        const short answer = ListForEachSelected(drop.source, page, LIST, STOCK_DROPPED_DEPOT, nullptr);
        LISTDESC desc{};
        FailCbErr(ListGetDesc(list, &desc));
        desc.rowCount = -2;
        FailCbErr(ListSetDesc(list, &desc, TRUE));
        ListClearSelection(list, TRUE);
        ListInvalidate(list);
        ArticleStockEntryEnable(page, false);
        if (answer > 1) Fail(answer, answer);
    });
    ShowItemPageWork([&] { ArticleStockTotals(page); });
    AlignArticleStockTotals(page);
}

LRESULT ArticleStockInsertDropped(HWND page, void* request) noexcept
{
    auto& note = *static_cast<LISTEACHNOTE*>(request);
    short answer = 0;
    ShowItemPageWork([&] {
        unsigned char item[A::IMAGE_SIZE] = {};
        ReadItem(page, item);
        answer = InsertDroppedDepot(reinterpret_cast<const char*>(item + A::Off::AR_Ref), note.record);
    });
    if (!answer) return 0;
    note.stop = 1;
    if (answer > 1) MsgShow(nullptr, answer, ITEM_TABLE);
    return 0;
}
