// The lower lists of the item card: the item's customer prices, its
// suppliers, and the values of its first range or its packagings, each
// restricted to the rows of the item.
#include <cstring>
#include <string>
#include <vector>

#include "cial/f_artclient.h"
#include "cial/f_artenumref.h"
#include "cial/f_artfourniss.h"
#include "cial/f_artgamme.h"
#include "cial/f_article.h"
#include "cial/f_condition.h"
#include "gxcore/boundary.h"
#include "gxcore/failinfo.h"
#include "gxtk/controls/pop.h"
#include "gxtk/db/rights/rights.h"
#include "gxtk/draw/draw.h"
#include "gxtk/list/list.h"
#include "gxtk/text/numformat.h"
#include "gxtk/text/realnum.h"
#include "gxtk/window/dlgctrl.h"
#include "itemcard_internal.h"
#include "storeengine.h"
#include "tradebiz/amounts.h"
#include "tradeitems/itempage.h"
#include "tradeitems/pricetexts.h"

using namespace ItemStore;

namespace {

using A = CIAL::CFARTICLE;
using C = CIAL::CFARTCLIENT;
using F = CIAL::CFARTFOURNISS;
using G = CIAL::CFARTGAMME;
using K = CIAL::CFCONDITION;

constexpr short CELL = 32, CELLS = 6;
constexpr int16_t CARD_LIST = 4482, RANGE_LIST = 4485, LIST_BAR = 4480, RANGE_BAR = 4423;
constexpr short MODE_LESSER = 9, MODE_EQUAL_OR_GREATER = 12;

struct PAGELIST {
    short page;
    int16_t control, bar;
    short file, index;
    int16_t columns;
    size_t image;
};

PAGELIST ListOfPage(short page, bool ranges)
{
    switch (page) {
    case 542:
        return {page, CARD_LIST, LIST_BAR, C::FILE_NUMBER, 46, 4484, C::IMAGE_SIZE};
    case 543:
        return {page, CARD_LIST, LIST_BAR, F::FILE_NUMBER, 39, 4483, F::IMAGE_SIZE};
    default:
        if (ranges) return {page, RANGE_LIST, RANGE_BAR, G::FILE_NUMBER, 34, 4485, G::IMAGE_SIZE};
        return {page, CARD_LIST, LIST_BAR, K::FILE_NUMBER, 69, 4486, K::IMAGE_SIZE};
    }
}

std::string Reference(HWND card)
{
    char text[4096] = {};
    DlgGetText(card, 4460, text);
    return text;
}

void Cell(char* row, int n, const char* text)
{
    std::memset(row + n * CELL, 0, CELL);
    std::memcpy(row + n * CELL, text, strnlen(text, CELL - 1));
}

// The range values listed: the pairs' first values (type 0) when a
// range-2 value is chosen or the item has no range 2, else the range-2
// values themselves (type 1).
short RangeType(HWND card)
{
    return CardRangesEditPairs(card) ? 0 : 1;
}

// The first key of the item's rows (last false), or the key just past them.
void RowKey(HWND card, unsigned char* image, const PAGELIST& p, const std::string& reference, bool last)
{
    std::memcpy(image, reference.c_str(), strnlen(reference.c_str(), 19));
    if (p.file == G::FILE_NUMBER) {
        Put<short>(image, G::Off::AG_Type, static_cast<short>(RangeType(card) + (last ? 1 : 0)));
        return;
    }
    if (last) {
        if (p.file == K::FILE_NUMBER) {
            Put<double>(image, K::Off::EC_Quantite, 99999999999999.98);
            return;
        }
        // Every row of the item sorts below its reference raised by one.
        const size_t n = strnlen(reference.c_str(), 19);
        if (n) image[n - 1] = static_cast<unsigned char>(image[n - 1] + 1);
        return;
    }
    if (p.file == C::FILE_NUMBER) image[C::Off::CT_Num] = 1; // customer rows only, not categories
}

bool InRange(HWND card, const unsigned char* image, const PAGELIST& p, const std::string& reference)
{
    if (std::strncmp(reinterpret_cast<const char*>(image), reference.c_str(), 20) != 0) return false;
    if (p.file == C::FILE_NUMBER) return image[C::Off::CT_Num] != 0;
    if (p.file == G::FILE_NUMBER) return Get<short>(image, G::Off::AG_Type) == RangeType(card);
    return true;
}

// Range and packaging rows: texts of 36, 22, 36 and 22 bytes.
constexpr size_t DETAIL_AT[] = {0, 36, 58, 94}, DETAIL_WIDTH[] = {36, 22, 36, 22};

void DetailText(char* row, int n, const char* text)
{
    std::memset(row + DETAIL_AT[n], 0, DETAIL_WIDTH[n]);
    std::memcpy(row + DETAIL_AT[n], text, strnlen(text, DETAIL_WIDTH[n] - 1));
}

void FillRow(HWND card, const PAGELIST& p, const unsigned char* image, char* row)
{
    char text[kNumTextSize] = {}, coef[kNumTextSize] = {}, price[kNumTextSize] = {},
         discount[kNumTextSize] = {};
    if (p.file == C::FILE_NUMBER) {
        Cell(row, 0, reinterpret_cast<const char*>(image + C::Off::CT_Num));
        const std::string reference = Reference(card);
        ITEMPRICEBASIS basis{reference.c_str(),
                             DlgGetReal(card, 4469, 4),
                             DlgGetReal(card, 4467, 4),
                             DlgGetReal(card, 4471, 4),
                             false,
                             false};
        FormatArticlePriceText(image, basis, coef, price, discount);
        Cell(row, 1, coef);
        Cell(row, 2, price);
        Cell(row, 3, discount);
    } else if (p.file == F::FILE_NUMBER) {
        Cell(row, 0, reinterpret_cast<const char*>(image + F::Off::CT_Num));
        Cell(row, 1, reinterpret_cast<const char*>(image + F::Off::AF_RefFourniss));
        Cell(row, 2, FormatAmountDevise(Get<double>(image, F::Off::AF_PrixAch), text));
        const double rate = Get<double>(image, F::Off::AF_Remise);
        Cell(row, 3, RealCompare(rate, 0) ? FormatDouble(rate, text) : "");
        Cell(row, 4, Get<short>(image, F::Off::AF_Principal) ? "*" : "");
    } else if (p.file == G::FILE_NUMBER) {
        DetailText(row, 1, reinterpret_cast<const char*>(image + G::Off::EG_Enumere));
        if (!CardRangesEditPairs(card)) return;
        ITEMWINDATA data{};
        ItemWinData(card, &data);
        int32_t second = 0;
        if (data.range2Enum) {
            unsigned char value[G::IMAGE_SIZE] = {};
            SAVEDACCESS saved;
            Check(VX_SetRecordPos(Base(), 34, data.range2Enum, value));
            second = Get<int32_t>(value, G::Off::AG_No);
        }
        using E = CIAL::CFARTENUMREF;
        unsigned char pair[E::IMAGE_SIZE] = {};
        std::memcpy(pair, image, E::Len::AR_Ref);
        Put<int32_t>(pair, E::Off::AG_No1, Get<int32_t>(image, G::Off::AG_No));
        Put<int32_t>(pair, E::Off::AG_No2, second);
        SAVEDACCESS saved;
        const short answer = VX_Acces(Base(), MODE_EQUAL_OR_GREATER, 35, pair);
        Check(answer);
        double price = 0;
        if (answer == 0) {
            DetailText(row, 0, reinterpret_cast<const char*>(pair + E::Off::AE_Ref));
            DetailText(row, 3, reinterpret_cast<const char*>(pair + E::Off::AE_CodeBarre));
            const bool newPrices = IsDlgButtonChecked(card, 4421) == BST_CHECKED;
            price = Get<double>(pair, newPrices ? E::Off::AE_PrixAchNouv : E::Off::AE_PrixAch);
        }
        if (ProtGetRight(12125) != 2) DetailText(row, 2, FormatAmountDevise(price, text));
    } else {
        DetailText(row, 0, reinterpret_cast<const char*>(image + K::Off::CO_Ref));
        DetailText(row, 1, reinterpret_cast<const char*>(image + K::Off::EC_Enumere));
        DetailText(row, 2, FormatDouble(Get<double>(image, K::Off::EC_Quantite), text));
    }
}

PAGELIST CurrentList(HWND card, short control)
{
    HWND list = DlgGetItem(card, control);
    const int16_t columns = ListGetColumnsId(list);
    switch (columns) {
    case 4484:
        return ListOfPage(542, false);
    case 4483:
        return ListOfPage(543, false);
    case 4485:
        return ListOfPage(544, true);
    default:
        return ListOfPage(544, false);
    }
}

} // namespace

void ItemCardDescribeList(HWND card, short page, const char* reference)
{
    (void)reference;
    const bool ranges = PopGetCur(DlgGetItem(card, 4472)) > 0;
    const PAGELIST p = ListOfPage(page, ranges);
    HWND list = DlgGetItem(card, p.control);
    FailNull(list);
    ShowWindow(DlgGetItem(card, CARD_LIST), p.control == CARD_LIST ? SW_SHOW : SW_HIDE);
    ShowWindow(DlgGetItem(card, LIST_BAR), p.control == CARD_LIST ? SW_SHOW : SW_HIDE);
    ShowWindow(DlgGetItem(card, RANGE_LIST), p.control == RANGE_LIST ? SW_SHOW : SW_HIDE);
    ShowWindow(DlgGetItem(card, RANGE_BAR), p.control == RANGE_LIST ? SW_SHOW : SW_HIDE);
    LISTDESC d{};
    FailCbErr(ListGetDesc(list, &d));
    d.base = Base();
    d.file = p.file;
    d.index = p.index;
    d.rowDataSize = CELL * CELLS;
    d.columnsId = p.columns;
    d.vScrollId[0] = 0;
    d.vScrollId[1] = p.bar;
    d.rowHeight = static_cast<int16_t>(HIWORD(GetDialogBaseUnits()));
    d.headerHeight = ListCalcHeaderHeight(list);
    d.rowCount = -2;
    FailCbErr(ListLoadColumns(list, p.columns));
    FailCbErr(ListSetDesc(list, &d, TRUE));
    ListClearSelection(list, TRUE);
}

LRESULT ItemCardListRequest(HWND card, short control, void* request)
{
    const PAGELIST p = CurrentList(card, control);
    switch (*static_cast<int16_t*>(request)) {
    case LREQ_READEND: {
        auto& read = *static_cast<LISTREQ_READ*>(request);
        short answer = 1;
        GXCore::Boundary([&] {
            const std::string reference = Reference(card);
            std::vector<unsigned char> image(p.image, 0);
            const bool last = read.mode == 6;
            RowKey(card, image.data(), p, reference, last);
            Check(
                VX_Acces(Base(), last ? MODE_LESSER : MODE_EQUAL_OR_GREATER, read.desc->index, image.data()));
            answer = VX_GetFI(Base(), p.file) || !InRange(card, image.data(), p, reference) ? 1 : 0;
        });
        return answer;
    }
    case LREQ_ROWDATA: {
        auto& row = *static_cast<LISTREQ_ROWDATA*>(request);
        if (!row.pos) return 0;
        return GXCore::Boundary([&] {
            std::vector<unsigned char> image(p.image, 0);
            Check(VX_SetRecordPos(Base(), row.desc->index, row.pos, image.data()));
            FillRow(card, p, image.data(), static_cast<char*>(row.data));
        });
    }
    case LREQ_DRAWHEAD: {
        auto& head = *static_cast<LISTREQ_DRAWHEAD*>(request);
        RECT r = head.rect;
        DrawIndString(nullptr, head.dc, &r, static_cast<unsigned short>(head.desc->columnsId),
                      static_cast<unsigned short>(head.column + 1), DT_CENTER | DT_SINGLELINE | DT_VCENTER);
        return 1;
    }
    case LREQ_DRAWCELL: {
        auto& cell = *static_cast<LISTREQ_DRAWCELL*>(request);
        RECT r = cell.rect;
        const char* text = "";
        UINT align = DT_LEFT;
        if (!cell.data || cell.column < 0) {
        } else if (p.file == G::FILE_NUMBER || p.file == K::FILE_NUMBER) {
            // Ranges: reference, bar code, value, price; packagings:
            // reference, value, quantity.
            static constexpr int RANGE_TEXT[] = {0, 3, 1, 2}, PACKAGING_TEXT[] = {0, 1, 2};
            const bool ranges = p.file == G::FILE_NUMBER;
            if (cell.column < (ranges ? 4 : 3)) {
                const int n = ranges ? RANGE_TEXT[cell.column] : PACKAGING_TEXT[cell.column];
                text = static_cast<const char*>(cell.data) + DETAIL_AT[n];
                if (n == 2) align = DT_RIGHT;
            }
        } else if (cell.column < CELLS) {
            text = static_cast<const char*>(cell.data) + cell.column * CELL;
        }
        DrawBitmapText(nullptr, cell.dc, &r, 0, 0, text,
                       align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
        return 1;
    }
    default:
        return ListDefSourceProc(card, control, request);
    }
}

void ItemCardRereadList(HWND card)
{
    HWND list = DlgGetItem(card, IsWindowVisible(DlgGetItem(card, RANGE_LIST)) ? RANGE_LIST : CARD_LIST);
    LISTDESC d{};
    FailCbErr(ListGetDesc(list, &d));
    if (d.base == -1) return;
    d.rowCount = -2;
    FailCbErr(ListSetDesc(list, &d, TRUE));
}
