// The stock list of the item's stock page: one row per depot that holds the
// item, per enumeration of one of its ranges or per serial number or lot,
// as the page's pops choose; the three totals under it and the drill-down
// from one view to the next.
#include <algorithm>
#include <cstring>

#include "cial/f_artgamme.h"
#include "cial/f_article.h"
#include "cial/f_artstock.h"
#include "cial/f_condition.h"
#include "cial/f_depot.h"
#include "cial/f_docligne.h"
#include "cial/f_lotserie.h"
#include "gxcore/boundary.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/base/restext.h"
#include "gxtk/controls/pop.h"
#include "gxtk/db/rights/rights.h"
#include "gxtk/draw/draw.h"
#include "gxtk/list/list.h"
#include "gxtk/messages.h"
#include "gxtk/text/numformat.h"
#include "gxtk/text/realnum.h"
#include "gxtk/window/busy.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "itempages_internal.h"
#include "itemstock_internal.h"
#include "listwindow_internal.h"
#include "storeengine.h"
#include "tradebiz/amountctrls.h"
#include "tradebiz/amounts.h"
#include "tradebiz/records.h"
#include "tradeitems/itempage.h"
#include "tradeitems/stockrows.h"
#include "tradestate/session.h"

using namespace ItemStore;
using A = CIAL::CFARTICLE;
using S = CIAL::CFARTSTOCK;
using G = CIAL::CFARTGAMME;
using L = CIAL::CFLOTSERIE;

namespace {

constexpr short FILE_ARTGAMME = 12, FILE_ARTSTOCK = 18, FILE_CONDITION = 21, FILE_LOTSERIE = 41;
constexpr short INDEX_IAG_ENUMERE = 34, INDEX_IAS_REF = 56, INDEX_ICO_QUANTITE = 69, INDEX_ILS_STOCK = 161,
                INDEX_ILS_STOCK2 = 165;
constexpr short MODE_FIRST = 5, MODE_NEXT = 8, MODE_LESSER = 9, MODE_EQUAL_OR_GREATER = 12;
constexpr uint16_t FN_COSTS = 12126;
constexpr uint16_t PRINCIPAL_PICTURE = 4407, CAPTION_TEXTS = 4523;
constexpr int16_t TRACKING = 4597, DEPOT_FILTER = 4606, RANGE1 = 4607, LOTS = 4608, RANGE2 = 4609,
                  CAPTION = 4610, LIST = 4615, CAPTION_BAND = 4626, HSCROLL = 4625, PAGE_TABS = 4458,
                  FIRST_TOTAL = 4611;
constexpr short COLUMN_TEXT_GAP = 16;

ITEMWINDATA Data(HWND page)
{
    ITEMWINDATA data{};
    if (!ItemWinData(page, &data)) Fail(NO_CONTEXT, NO_CONTEXT);
    return data;
}

void ReadItem(HWND page, unsigned char* item)
{
    Check(VX_SetRecordPos(Base(), INDEX_IAR_REF, Data(page).position, item));
}

bool SameRef(const void* record, const unsigned char* item)
{
    return std::strncmp(static_cast<const char*>(record), reinterpret_cast<const char*>(item), 20) == 0;
}

long Cur(HWND page, int16_t id)
{
    HWND pop = DlgGetItem(page, id);
    return pop && IsWindowVisible(pop) ? PopGetCur(pop) : 0;
}

uint32_t PopRecord(HWND page, int16_t id)
{
    return PopGetRecordPos(DlgGetItem(page, id));
}

// The number of the enumeration chosen in a range pop (item 2 and more).
int32_t ChosenEnum(HWND page, int16_t id)
{
    if (Cur(page, id) < 2) return 0;
    unsigned char range[G::IMAGE_SIZE] = {};
    if (Failed(VX_SetRecordPos(Base(), INDEX_IAG_ENUMERE, PopRecord(page, id), range))) return 0;
    return Get<int32_t>(range, G::Off::AG_No);
}

// The depot of the F_ARTSTOCK row chosen in the depot filter, 0 for all.
int32_t FilterDepot(HWND page)
{
    if (Cur(page, DEPOT_FILTER) == 0) return 0;
    unsigned char row[S::IMAGE_SIZE] = {};
    Check(VX_SetRecordPos(Base(), INDEX_IAS_REF, PopRecord(page, DEPOT_FILTER), row));
    return Get<int32_t>(row, S::Off::DE_No);
}

HWND List(HWND page)
{
    return DlgGetItem(page, LIST);
}

double Zeroed(double value)
{
    return RealCompare(value, 0) == 0 ? 0 : value;
}

void FillQuantities(HWND page, const unsigned char* item, uint32_t position, STOCKROW* row)
{
    const short view = ArticleStockView(page);
    const char* reference = reinterpret_cast<const char*>(item + A::Off::AR_Ref);
    STOCKQTY q{};
    if (view == STOCKVIEW_LOTS) {
        unsigned char lot[L::IMAGE_SIZE] = {};
        Check(VX_SetRecordPos(Base(), ListGetIndex(List(page)), position, lot));
        std::memcpy(row->label, lot + L::Off::LS_NoSerie, L::Len::LS_NoSerie);
        q.stock = Get<double>(lot, L::Off::LS_QteRestant);
        q.reserved = Get<double>(lot, L::Off::LS_QteRes);
        unsigned char line[CIAL::CFDOCLIGNE::IMAGE_SIZE] = {};
        if (ReadDocLigneByNo(line, Get<int32_t>(lot, L::Off::DL_NoIn)) == 0)
            q.unitCost = Get<double>(line, CIAL::CFDOCLIGNE::Off::DL_PrixRU);
        row->available = q.stock + q.ordered - q.reserved - q.prepared;
    } else if (view == STOCKVIEW_ENUMS) {
        unsigned char range[G::IMAGE_SIZE] = {};
        Check(VX_SetRecordPos(Base(), INDEX_IAG_ENUMERE, position, range));
        std::memcpy(row->label, range + G::Off::EG_Enumere, G::Len::EG_Enumere);
        const int32_t number = Get<int32_t>(range, G::Off::AG_No);
        const int32_t depot = FilterDepot(page);
        if (Cur(page, RANGE1) == 1)
            SumGamStock(reference, depot, number, ChosenEnum(page, RANGE2), &q);
        else
            SumGamStock(reference, depot, ChosenEnum(page, RANGE1), number, &q);
        row->available = q.stock + q.ordered - q.reserved - q.prepared;
    } else {
        unsigned char stock[S::IMAGE_SIZE] = {};
        Check(VX_SetRecordPos(Base(), INDEX_IAS_REF, position, stock));
        row->picture = Get<int16_t>(stock, S::Off::AS_Principal) ? PRINCIPAL_PICTURE : 0;
        unsigned char depot[CIAL::CFDEPOT::IMAGE_SIZE] = {};
        if (ReadDepotByNo(depot, Get<int32_t>(stock, S::Off::DE_No)) == 0)
            std::memcpy(row->label, depot + CIAL::CFDEPOT::Off::DE_Intitule, sizeof row->label - 1);
        const int32_t e1 = ChosenEnum(page, RANGE1), e2 = ChosenEnum(page, RANGE2);
        const bool packaging = !Get<int16_t>(item, A::Off::AR_Gamme1) &&
                               Get<int16_t>(item, A::Off::AR_Condition) && Cur(page, RANGE1) != 0;
        if (Get<int16_t>(item, A::Off::AR_Gamme1) && (e1 || e2)) {
            SumGamStock(reference, Get<int32_t>(stock, S::Off::DE_No), e1, e2, &q);
            row->available = q.stock + q.ordered - q.reserved - q.prepared;
        } else if (packaging) {
            unsigned char condition[CIAL::CFCONDITION::IMAGE_SIZE] = {};
            Check(VX_SetRecordPos(Base(), INDEX_ICO_QUANTITE, PopRecord(page, RANGE1), condition));
            const double per = Get<double>(condition, CIAL::CFCONDITION::Off::EC_Quantite);
            const double sto = Get<double>(stock, S::Off::AS_QteSto),
                         com = Get<double>(stock, S::Off::AS_QteCom),
                         res = Get<double>(stock, S::Off::AS_QteRes),
                         pre = Get<double>(stock, S::Off::AS_QtePrepa);
            q.stock = PackagingQuotient(sto, per);
            q.ordered = PackagingQuotient(com, per);
            q.reserved = PackagingQuotient(res, per);
            q.prepared = PackagingQuotient(pre, per);
            row->available = PackagingQuotient(sto + com - res - pre, per);
            q.value = Get<double>(stock, S::Off::AS_MontSto);
            q.unitCost = RealCompare(sto, 0) == 0 ? 0 : q.value / sto;
        } else {
            q.stock = Get<double>(stock, S::Off::AS_QteSto);
            q.ordered = Get<double>(stock, S::Off::AS_QteCom);
            q.reserved = Get<double>(stock, S::Off::AS_QteRes);
            q.prepared = Get<double>(stock, S::Off::AS_QtePrepa);
            q.value = Get<double>(stock, S::Off::AS_MontSto);
            q.unitCost = RealCompare(q.stock, 0) == 0 ? 0 : q.value / q.stock;
            row->available = q.stock + q.ordered - q.reserved - q.prepared;
        }
    }
    row->stock = Zeroed(q.stock);
    row->ordered = Zeroed(q.ordered);
    row->reserved = Zeroed(q.reserved);
    row->prepared = Zeroed(q.prepared);
    row->unitCost = Zeroed(q.unitCost);
    row->value = Zeroed(q.value);
    row->available = Zeroed(row->available);
    if (ProtGetRight(FN_COSTS) != 2) FormatAmountDevise(row->unitCost, row->costText);
}

// 0 a row, 1 none: the engine left on the item's first or last row.
short FirstLast(HWND page, short kind, short file, short index)
{
    unsigned char item[A::IMAGE_SIZE] = {};
    ReadItem(page, item);
    const short base = Base();
    const bool last = kind != MODE_FIRST;
    if (file == FILE_ARTSTOCK) {
        if (Cur(page, DEPOT_FILTER) != 0) {
            Check(VX_SetRecordPos(base, INDEX_IAS_REF, PopRecord(page, DEPOT_FILTER), nullptr));
            return 0;
        }
        unsigned char row[S::IMAGE_SIZE] = {};
        std::memcpy(row, item + A::Off::AR_Ref, A::Len::AR_Ref);
        if (last) Put<int32_t>(row, S::Off::DE_No, 2147483647);
        Check(VX_Acces(base, last ? MODE_LESSER : MODE_EQUAL_OR_GREATER, index, row));
        return VX_GetFI(base, file) || !SameRef(row, item) ? 1 : 0;
    }
    if (file == FILE_ARTGAMME) {
        const int16_t type = Cur(page, RANGE1) == 1 ? 0 : 1;
        unsigned char row[G::IMAGE_SIZE] = {};
        std::memcpy(row, item + A::Off::AR_Ref, A::Len::AR_Ref);
        Put<int16_t>(row, G::Off::AG_Type, static_cast<int16_t>(last ? type + 1 : type));
        Check(VX_Acces(base, last ? MODE_LESSER : MODE_EQUAL_OR_GREATER, index, row));
        return VX_GetFI(base, file) || !SameRef(row, item) || Get<int16_t>(row, G::Off::AG_Type) != type ? 1
                                                                                                         : 0;
    }
    const int16_t exhausted = Cur(page, LOTS) == 1 ? 0 : 1;
    int32_t depot = 0;
    unsigned char row[L::IMAGE_SIZE] = {};
    std::memcpy(row, item + A::Off::AR_Ref, A::Len::AR_Ref);
    Put<int16_t>(row, L::Off::LS_LotEpuise, exhausted);
    Put<int16_t>(row, L::Off::LS_MvtStock, 1);
    if (index == INDEX_ILS_STOCK) {
        depot = FilterDepot(page);
        Put<int32_t>(row, L::Off::DE_No, depot);
    }
    if (last) row[L::Off::LS_NoSerie] = static_cast<unsigned char>(0xFF);
    Check(VX_Acces(base, last ? MODE_LESSER : MODE_EQUAL_OR_GREATER, index, row));
    if (VX_GetFI(base, file) || !SameRef(row, item) || Get<int16_t>(row, L::Off::LS_LotEpuise) != exhausted ||
        Get<int16_t>(row, L::Off::LS_MvtStock) != 1 ||
        (index == INDEX_ILS_STOCK && Get<int32_t>(row, L::Off::DE_No) != depot))
        return 1;
    return 0;
}

void DrawCell(const LISTREQ_DRAWCELL& cell)
{
    RECT r = cell.rect;
    const auto* row = static_cast<const STOCKROW*>(cell.data);
    if (!row) return;
    char text[64] = {};
    switch (cell.column) {
    case 1:
        if (!row->picture) r.left += COLUMN_TEXT_GAP;
        std::memcpy(text, row->label, sizeof row->label - 1);
        DrawBitmapText(nullptr, cell.dc, &r, row->picture, 0, text,
                       DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        return;
    case 2:
    case 3: {
        const double value = cell.column == 2 ? row->stock : row->available;
        NumToTextBlankZero(value, 8, text);
        break;
    }
    case 4:
        std::memcpy(text, row->costText, sizeof row->costText - 1);
        break;
    default:
        return;
    }
    DrawBitmapText(nullptr, cell.dc, &r, 0, 0, text, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

} // namespace

short ArticleStockView(HWND page) noexcept
{
    const short file = ListGetFile(DlgGetItem(page, LIST));
    return file == FILE_ARTGAMME   ? STOCKVIEW_ENUMS
           : file == FILE_LOTSERIE ? STOCKVIEW_LOTS
                                   : STOCKVIEW_DEPOTS;
}

void ArticleStockDescribeList(HWND page)
{
    HWND list = List(page);
    LISTDESC desc{};
    FailCbErr(ListGetDesc(list, &desc));
    desc.base = Base();
    desc.file = FILE_ARTSTOCK;
    desc.index = INDEX_IAS_REF;
    desc.rowDataSize = sizeof(STOCKROW);
    desc.columnsId = LIST;
    desc.headerHeight = ListCalcHeaderHeight(list);
    desc.rowHeight = static_cast<int16_t>(HIWORD(GetDialogBaseUnits()));
    desc.vScrollId[1] = 4624;
    desc.hScrollId[1] = HSCROLL;
    desc.rowCount = 0;
    FailCbErr(ListSetDesc(list, &desc, TRUE));
    ListFitHeightToRows(list, 0, 0);
}

short ArticleStockListRefresh(HWND page, bool keepFocus) noexcept
{
    BusyCursor(2);
    const bool ok = ShowItemPageWork([&] {
        unsigned char item[A::IMAGE_SIZE] = {};
        ReadItem(page, item);
        HWND list = List(page);
        LISTDESC desc{};
        FailCbErr(ListGetDesc(list, &desc));
        desc.file = FILE_ARTSTOCK;
        desc.index = INDEX_IAS_REF;
        if (Get<int16_t>(item, A::Off::AR_Gamme1)) {
            if (Cur(page, RANGE1) == 1 || Cur(page, RANGE2) == 1) {
                desc.file = FILE_ARTGAMME;
                desc.index = INDEX_IAG_ENUMERE;
            }
        } else {
            const long tracking = PopGetCur(DlgGetItem(page, TRACKING));
            if ((tracking == 1 || tracking == 5) && Cur(page, LOTS) != 0) {
                desc.file = FILE_LOTSERIE;
                desc.index = Cur(page, DEPOT_FILTER) != 0 ? INDEX_ILS_STOCK : INDEX_ILS_STOCK2;
            }
        }
        desc.base = Base();
        desc.rowCount = -2;
        FailCbErr(ListSetDesc(list, &desc, TRUE));
        ListClearSelection(list, FALSE);
        ListInvalidate(list);
        ArticleStockTotals(page);
    });
    if (ok) ArticleStockEntryEnable(page, keepFocus);
    BusyCursor(3);
    if (!ok) {
        WinClose(page);
        return 1;
    }
    AlignArticleStockTotals(page);
    return 0;
}

short ArticleStockFillRow(HWND page, uint32_t position, void* data) noexcept
{
    SAVEDACCESS saved;
    auto* row = static_cast<STOCKROW*>(data);
    std::memset(row, 0, sizeof *row);
    GXCore::FAILINFO fail;
    return GXCore::Boundary(fail, [&] {
        unsigned char item[A::IMAGE_SIZE] = {};
        ReadItem(page, item);
        FillQuantities(page, item, position, row);
    });
}

void ArticleStockTotals(HWND page)
{
    ITEMWINDATA data = Data(page);
    for (double& t : data.stockTotals) t = 0;
    HWND list = List(page);
    LISTDESC desc{};
    FailCbErr(ListGetDesc(list, &desc));
    if (FirstLast(page, MODE_FIRST, desc.file, desc.index) == 0) {
        const long rows = ListGetRowCount(list);
        const bool lots = desc.file == FILE_LOTSERIE;
        for (long r = 0; r < rows; ++r) {
            STOCKROW row{};
            if (ListGetVisibleRowData(list, r, &row) != 0) {
                uint32_t position = 0;
                Check(VX_GetRecordPos(Base(), desc.file, &position));
                Check(ArticleStockFillRow(page, position, &row));
            }
            data.stockTotals[0] += row.stock;
            data.stockTotals[1] += row.available;
            data.stockTotals[2] += lots ? RealRound(row.stock * row.unitCost, PriceDecimals) : row.value;
            Check(VX_Acces(Base(), MODE_NEXT, desc.index, nullptr));
        }
    }
    ItemWinStore(page, data);
    ShowArticleStockTotals(page);
}

void ShowArticleStockTotals(HWND page) noexcept
{
    ITEMWINDATA data{};
    if (!ItemWinData(page, &data)) return;
    for (int i = 0; i < 3; ++i) {
        char text[64] = {};
        const double total = data.stockTotals[i];
        if (RealCompare(total, 0) != 0) {
            if (i == 2)
                FormatAmount(total, text);
            else
                NumToTextBlankZero(total, 8, text);
        }
        SetCtrlLongText(page, static_cast<short>(FIRST_TOTAL + i), text);
    }
}

void AlignArticleStockTotals(HWND page) noexcept
{
    HWND list = List(page);
    RECT tabs{}, caption{}, frame{};
    GetWindowRect(DlgGetItem(page, PAGE_TABS), &tabs);
    GetWindowRect(DlgGetItem(page, CAPTION), &caption);
    GetWindowRect(list, &frame);
    POINT edges[] = {{tabs.right - 16, 0}, {caption.right, 0}, {frame.left, 0}};
    for (POINT& p : edges) ScreenToClient(page, &p);
    const int rightLimit = edges[0].x, leftLimit = edges[1].x;
    int x = edges[2].x - GetScrollPos(DlgGetItem(page, HSCROLL), SB_CTL);
    const long count = ListGetColumnCount(list);
    LISTCOLENTRY column{};
    if (count > 0 && ListGetColumn(list, 0, &column) == 0) x += column.width;
    for (long c = 1; c < count && c < 4; ++c) {
        if (ListGetColumn(list, c, &column) != 0) break;
        if (column.id >= 2 && column.id <= 4) {
            HWND total = DlgGetItem(page, static_cast<int16_t>(4609 + column.id));
            RECT r{};
            GetWindowRect(total, &r);
            POINT top{r.left, r.top}, bottom{r.right, r.bottom};
            ScreenToClient(page, &top);
            ScreenToClient(page, &bottom);
            const int left = std::max(x, leftLimit), right = std::min(x + column.width, rightLimit);
            if (right > left) MoveWindow(total, left, top.y, right - left, bottom.y - top.y, TRUE);
        }
        x += column.width;
    }
    ShowArticleStockTotals(page);
    InvalidateRect(DlgGetItem(page, CAPTION_BAND), nullptr, TRUE);
}

void DrawStockCaptionBand(HWND page, HDC dc) noexcept
{
    HWND band = DlgGetItem(page, CAPTION_BAND), list = List(page);
    RECT area{}, frame{};
    GetClientRect(band, &area);
    GetWindowRect(list, &frame);
    POINT left{frame.left, frame.top};
    ScreenToClient(band, &left);
    int x = left.x - GetScrollPos(DlgGetItem(page, HSCROLL), SB_CTL);
    const long count = ListGetColumnCount(list);
    LISTCOLENTRY column{};
    if (count < 2 || ListGetColumn(list, 0, &column) != 0) return;
    x += column.width;
    LISTCOLENTRY first{};
    if (ListGetColumn(list, 1, &first) != 0) return;
    for (long c = 1; c < count; ++c) {
        if (ListGetColumn(list, c, &column) != 0) break;
        char text[kResTextSize] = {};
        ResGetString(static_cast<unsigned short>(CAPTION_TEXTS + column.id - first.id), text);
        RECT r{x, area.top, x + column.width, area.bottom};
        DrawBitmapText(nullptr, dc, &r, 0, 0, text, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        x += column.width;
    }
}

void ArticleStockDrillDown(HWND page) noexcept
{
    ShowItemPageWork([&] {
        HWND list = List(page);
        uint32_t selected = 0;
        if (ArticleStockView(page) == STOCKVIEW_LOTS || ListGetFirstSelected(list, &selected) < 0) return;
        unsigned char item[A::IMAGE_SIZE] = {};
        ReadItem(page, item);
        const short tracking = Get<int16_t>(item, A::Off::AR_SuiviStock);
        const long p1 = Cur(page, RANGE1), p2 = Cur(page, RANGE2);
        bool set = false;
        auto filterOnRow = [&] { PopSetCurRecord(DlgGetItem(page, DEPOT_FILTER), -1, selected); };
        if (!Get<int16_t>(item, A::Off::AR_Gamme1)) {
            if ((tracking == 1 || tracking == 5) && Cur(page, LOTS) == 0) {
                PopSetCur(DlgGetItem(page, LOTS), 1);
                filterOnRow();
                set = true;
            }
        } else if (p1 == 0 && (p2 == 0 || p2 >= 2)) {
            PopSetCurRecord(DlgGetItem(page, RANGE1), 1, 0);
            filterOnRow();
            set = true;
        } else if (p2 == 0 && p1 >= 2) {
            if (IsWindowVisible(DlgGetItem(page, RANGE2))) {
                PopSetCurRecord(DlgGetItem(page, RANGE2), 1, 0);
                filterOnRow();
                set = true;
            }
        } else if (p1 == 1 && (p2 == 0 || p2 >= 2)) {
            PopSetCurRecord(DlgGetItem(page, RANGE1), -1, selected);
            set = true;
        } else if (p2 == 1 && (p1 == 0 || p1 >= 2)) {
            PopSetCurRecord(DlgGetItem(page, RANGE2), -1, selected);
            set = true;
        }
        if (set) ArticleStockListRefresh(page, false);
    });
}

LRESULT ArticleStockListRequest(HWND page, void* request) noexcept
{
    switch (*static_cast<int16_t*>(request)) {
    case LREQ_ACTIVATE:
        ArticleStockDrillDown(page);
        ArticleStockEntryFill(page, false);
        ItemWindowUpdateCommands(page, true);
        return 1;
    case LREQ_DROPPED:
        DropDepotsOnArticleStock(page, request);
        return 1;
    case LREQ_KEYUP:
        if (ListKeyUpMovesRow(static_cast<LISTREQ_ROW*>(request)->row)) {
            ArticleStockEntryFill(page, false);
            ItemWindowUpdateCommands(page, true);
        }
        return 0;
    case LREQ_COLRESIZED:
    case LREQ_COLMOVED:
        AlignArticleStockTotals(page);
        return 0;
    case LREQ_DRAWHEAD: {
        auto& head = *static_cast<LISTREQ_DRAWHEAD*>(request);
        RECT r = head.rect;
        DrawIndString(nullptr, head.dc, &r, LIST, static_cast<unsigned short>(head.column),
                      DT_CENTER | DT_SINGLELINE | DT_VCENTER);
        return 1;
    }
    case LREQ_DRAWCELL:
        DrawCell(*static_cast<LISTREQ_DRAWCELL*>(request));
        return 1;
    case LREQ_READEND: {
        auto& read = *static_cast<LISTREQ_READ*>(request);
        short answer = 1;
        GXCore::FAILINFO fail;
        if (GXCore::Boundary(
                fail, [&] { answer = FirstLast(page, read.mode, read.desc->file, read.desc->index); }) != 0) {
            if (fail.GetMsg() > 1) MsgShow(nullptr, fail.GetMsg(), ITEM_TABLE);
            return 1;
        }
        return answer;
    }
    case LREQ_ROWDATA: {
        auto& row = *static_cast<LISTREQ_ROWDATA*>(request);
        return row.pos ? ArticleStockFillRow(page, row.pos, row.data) : 0;
    }
    case LREQ_CANDROP: {
        const auto& drop = *static_cast<LISTREQ_CANDROP*>(request);
        ITEMWINDATA data{};
        ItemWinData(page, &data);
        return drop.base == Base() && drop.file == 29 && ProtCanWrite(4870) && data.lock ? 1 : 0;
    }
    case LREQ_EACHROW:
        return ArticleStockDeleteRow(page, request);
    case STOCK_DROPPED_DEPOT:
        return ArticleStockInsertDropped(page, request);
    default:
        return ListDefSourceProc(page, LIST, request);
    }
}
