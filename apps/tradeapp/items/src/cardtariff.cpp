// The card's new tariff (page 545): the application date, new purchase
// price, coefficient and sale price of the item as four rows, edited one at
// a time. The new sale price follows the purchase price and the
// coefficient only while it still is their exact product.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "cial/f_article.h"
#include "gxcore/boundary.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/base/restext.h"
#include "gxtk/controls/editfmt.h"
#include "gxtk/controls/tabctrl.h"
#include "gxtk/draw/draw.h"
#include "gxtk/list/list.h"
#include "gxtk/text/dates.h"
#include "gxtk/text/numformat.h"
#include "gxtk/text/realnum.h"
#include "gxtk/window/busy.h"
#include "gxtk/window/dlgctrl.h"
#include "itemcard_internal.h"
#include "listwindow_internal.h"
#include "storeengine.h"
#include "tradebiz/amounts.h"
#include "tradebiz/locks.h"
#include "tradeitems/articlestore.h"
#include "tradeitems/itempage.h"
#include "tradeitems/listwindow.h"
#include "tradeitems/ranges.h"
#include "tradestate/session.h"

using namespace ItemStore;
using A = CIAL::CFARTICLE;

namespace {

constexpr int16_t CARD_LIST = 4482, EDIT_LABEL = 4416, EDIT_VALUE = 4417, NEW_PRICES = 4421;
constexpr int16_t LOWER_TABS = 4481, PAGE_NEW_TARIFF = 545;
constexpr unsigned short ROW_LABELS = 4418, WITH_DATE = 6632, WITHOUT_DATE = 6633;
constexpr short DATE_ROW = 0, PURCHASE_ROW = 1, COEF_ROW = 2, SALE_ROW = 3, ROWS = 4;
constexpr short MSG_BAD_DATE = 2068, MESSAGES = 2001;
constexpr short NOTICE_MODIFIED = 5, SCOPE_ALL_STATIONS = 3;
constexpr short SILENT = 1;

struct TARIFFROW {
    char label[46];
    char value[22];
};
static_assert(sizeof(TARIFFROW) == 68);

HDLARRAY Rows(HWND card)
{
    ITEMWINDATA data{};
    ItemWinData(card, &data);
    return data.tariffRows;
}

std::string ValueText(const unsigned char* item, short row)
{
    char text[kNumTextSize] = {};
    switch (row) {
    case DATE_ROW: {
        const auto date = Get<uint16_t>(item, A::Off::AR_DateApplication);
        return date ? DateToText(date, text) : "";
    }
    case PURCHASE_ROW:
        return FormatDouble(Get<double>(item, A::Off::AR_PrixAchNouv), text);
    case COEF_ROW:
        return FormatDouble(Get<double>(item, A::Off::AR_CoefNouv), text);
    default:
        return FormatDouble(Get<double>(item, A::Off::AR_PrixVenNouv), text);
    }
}

void SetValue(HWND card, short row, const std::string& value)
{
    HDLARRAY rows = Rows(card);
    TARIFFROW r{};
    if (!rows || HdlArrayGet(rows, row, &r)) return;
    std::memset(r.value, 0, sizeof r.value);
    std::memcpy(r.value, value.c_str(), std::min(value.size(), sizeof r.value - 1));
    HdlArraySet(rows, row, &r);
    ListRedrawRow(DlgGetItem(card, CARD_LIST), row);
}

short SelectedRow(HWND card)
{
    const long row = ListGetFirstSelected(DlgGetItem(card, CARD_LIST), nullptr);
    return row >= 0 && row < ROWS ? static_cast<short>(row) : -1;
}

// The edit zone takes the row's label and value with the row's format.
void ShowRow(HWND card, short row)
{
    HDLARRAY rows = Rows(card);
    TARIFFROW r{};
    if (row < 0 || !rows || HdlArrayGet(rows, row, &r)) {
        DlgSetText(card, EDIT_LABEL, "");
        DlgSetText(card, EDIT_VALUE, "");
        return;
    }
    DlgSetText(card, EDIT_LABEL, r.label);
    HWND edit = DlgGetItem(card, EDIT_VALUE);
    if (row == DATE_ROW) {
        EditSetFormat(edit, EF_DATE);
        SendMessageA(edit, EM_LIMITTEXT, 6, 0);
        DlgSetText(card, EDIT_VALUE, r.value);
        return;
    }
    EditSetFormat(edit, EF_NUMBER);
    EditSetDecimals(edit, 4);
    SendMessageA(edit, EM_LIMITTEXT, row == COEF_ROW ? 14 : 20, 0);
    NumMakePicture(card, EDIT_VALUE, TextToReal(r.value), row == COEF_ROW ? 4 : PriceDecimals);
}

void SelectRow(HWND card, short row)
{
    HWND list = DlgGetItem(card, CARD_LIST);
    ListSelectOnlyRow(list, row, 0);
    ListSetCurrentRow(list, row, 0, TRUE);
    ShowRow(card, row);
    DlgSelectAll(card, EDIT_VALUE);
}

// A stored date text ("jjmmaa") as the user reads it: jj/mm/aa.
std::string ShownDate(const char* text)
{
    char shown[16] = {};
    std::snprintf(shown, sizeof shown, "%.2s/%.2s/%.2s", text, text + 2, text + 4);
    return shown;
}

} // namespace

void NewTariffLabels(HWND card, uint16_t date) noexcept
{
    char label[kResTextSize] = {}, format[kResTextSize] = {}, text[16] = {};
    if (date) {
        ResGetString(WITH_DATE, format);
        DateToText(date, text);
        std::snprintf(label, sizeof label, format, ShownDate(text).c_str());
    } else {
        ResGetString(WITHOUT_DATE, label);
    }
    TabSetPageText(DlgGetItem(card, LOWER_TABS), PAGE_NEW_TARIFF, label);
    DlgSetText(card, NEW_PRICES, label);
}

void ArticleCardNewTariffList(HWND card) noexcept
{
    BusyCursor(2);
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        FreeCardRows(card);
        ITEMWINDATA data{};
        ItemWinData(card, &data);
        unsigned char item[A::IMAGE_SIZE] = {};
        if (data.position) Check(VX_SetRecordPos(Base(), INDEX_IAR_REF, data.position, item));
        data.tariffRows = HdlArrayNew(sizeof(TARIFFROW), 0);
        FailNull(data.tariffRows);
        ItemWinStore(card, data);
        for (short row = 0; row < ROWS; ++row) {
            TARIFFROW r{};
            char label[kResTextSize] = {};
            ResGetIndString(nullptr, ROW_LABELS, static_cast<unsigned short>(row + 1), label);
            std::memcpy(r.label, label, strnlen(label, sizeof r.label - 1));
            const std::string value = ValueText(item, row);
            std::memcpy(r.value, value.c_str(), std::min(value.size(), sizeof r.value - 1));
            ItemWinData(card, &data);
            FailCbErr(HdlArrayAppend(&data.tariffRows, &r));
            ItemWinStore(card, data);
        }
        DescribeMemoryList(card, data.tariffRows, 4415, true);
        SelectRow(card, DATE_ROW);
    });
    if (fail.GetErreur() && fail.GetMsg() > 1) MsgShow(nullptr, fail.GetMsg(), ITEM_TABLE);
    BusyCursor(3);
}

LRESULT NewTariffListRequest(HWND card, void* request)
{
    switch (*static_cast<int16_t*>(request)) {
    case LREQ_KEYUP: {
        const auto& key = *static_cast<LISTREQ_ROW*>(request);
        if (ListKeyUpMovesRow(key.row)) {
            ShowRow(card, SelectedRow(card));
            DlgSelectAll(card, EDIT_VALUE);
        }
        return 0;
    }
    case LREQ_DRAWCELL: {
        auto& cell = *static_cast<LISTREQ_DRAWCELL*>(request);
        HDLARRAY rows = Rows(card);
        TARIFFROW r{};
        if (!rows || HdlArrayGet(rows, cell.row, &r) || cell.column < 0 || cell.column > 1) return 1;
        RECT rect = cell.rect;
        char text[kNumTextSize] = {};
        const char* shown = r.label;
        UINT align = DT_LEFT;
        std::string date;
        if (cell.column == 1) {
            shown = r.value;
            if (cell.row == DATE_ROW && r.value[0]) shown = (date = ShownDate(r.value)).c_str();
            if (cell.row != DATE_ROW) align = DT_RIGHT;
            if ((cell.row == PURCHASE_ROW || cell.row == SALE_ROW) && r.value[0])
                shown = FormatAmountDevise(TextToReal(r.value), text);
        }
        DrawBitmapText(nullptr, cell.dc, &rect, 0, 0, shown,
                       align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
        return 1;
    }
    case LREQ_READEND:
    case LREQ_READNEXT:
    case LREQ_ROWDATA:
        return 0;
    default:
        return ListDefSourceProc(card, CARD_LIST, request);
    }
}

short ArticleCardSaveNewTariff(HWND card) noexcept
{
    if (GetFocus() != DlgGetItem(card, EDIT_VALUE)) return 0;
    const short row = SelectedRow(card);
    if (row < 0) return 0;
    bool locked = false;
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        ITEMWINDATA data{};
        if (!ItemWinData(card, &data) || !data.position) Fail(SILENT, SILENT);
        char text[4096] = {};
        DlgGetText(card, EDIT_VALUE, text);
        if (row == DATE_ROW && text[0] && !DateTextIsValid(text)) {
            MsgShow(nullptr, MSG_BAD_DATE, MESSAGES);
            DlgSelectAll(card, EDIT_VALUE);
            Fail(SILENT, SILENT);
        }
        FailCbErr(LockFiles(Base(), LOCK_EXCLUSIVE, FILE_ARTICLE, -1));
        locked = true;
        unsigned char item[A::IMAGE_SIZE] = {};
        Check(VX_SetRecordPos(Base(), INDEX_IAR_REF, data.position, item));
        const double formerPurchase = Get<double>(item, A::Off::AR_PrixAchNouv);
        const double coef = Get<double>(item, A::Off::AR_CoefNouv);
        const double sale = Get<double>(item, A::Off::AR_PrixVenNouv);
        auto followSale = [&](double purchase, double coefficient) {
            Put<double>(item, A::Off::AR_PrixVenNouv, RealRound(purchase * coefficient, PriceDecimals));
            SetValue(card, SALE_ROW, ValueText(item, SALE_ROW));
        };
        switch (row) {
        case DATE_ROW: {
            const uint16_t date = text[0] ? DateFromText(text) : 0;
            Put<uint16_t>(item, A::Off::AR_DateApplication, date);
            NewTariffLabels(card, date);
            break;
        }
        case PURCHASE_ROW: {
            const double purchase = DlgGetReal(card, EDIT_VALUE, 4);
            Put<double>(item, A::Off::AR_PrixAchNouv, purchase);
            // The comparison is with the unrounded product: a rounded price
            // no longer follows.
            if (RealCompare(sale, formerPurchase * coef) == 0) followSale(purchase, coef);
            break;
        }
        case COEF_ROW: {
            const double coefficient = DlgGetReal(card, EDIT_VALUE, 4);
            Put<double>(item, A::Off::AR_CoefNouv, coefficient);
            if (RealCompare(sale, formerPurchase * coef) == 0) followSale(formerPurchase, coefficient);
            break;
        }
        default: {
            const double typed = DlgGetReal(card, EDIT_VALUE, 4);
            Put<double>(item, A::Off::AR_PrixVenNouv,
                        RealCompare(typed, 0) == 0 ? RealRound(formerPurchase * coef, PriceDecimals) : typed);
            break;
        }
        }
        SetValue(card, row, ValueText(item, row));
        // Through the store, as every write of an item: dated and announced.
        uint16_t counter = 0;
        Check(ModifyArticle(item, &counter));
        UnlockFiles(Base(), LOCK_EXCLUSIVE, FILE_ARTICLE, -1);
        locked = false;
        if (RealCompare(Get<double>(item, A::Off::AR_PrixAchNouv), formerPurchase) != 0)
            FollowEnumRefPurchasePrice(item, formerPurchase, 1);
        Check(VX_Notify(Base(), FILE_ARTICLE, NOTICE_MODIFIED, static_cast<short>(counter),
                        SCOPE_ALL_STATIONS, static_cast<int32_t>(data.position)));
        SelectRow(card, static_cast<short>((row + 1) % ROWS));
    });
    if (locked) UnlockFiles(Base(), LOCK_EXCLUSIVE, FILE_ARTICLE, -1);
    if (!fail.GetErreur()) return 0;
    if (fail.GetErreur() != SILENT) {
        DlgSetText(card, EDIT_VALUE, "");
        if (fail.GetMsg() > 1) MsgShow(nullptr, fail.GetMsg(), ITEM_TABLE);
    }
    return 1;
}
