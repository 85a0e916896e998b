// The lower lists of the item card: the item's customer prices, its
// suppliers, and the values of its first range or its packagings, each
// restricted to the rows of the item.
#include <cstring>
#include <string>
#include <vector>

#include "cial/f_artclient.h"
#include "cial/f_artfourniss.h"
#include "cial/f_artgamme.h"
#include "cial/f_article.h"
#include "cial/f_condition.h"
#include "gxcore/boundary.h"
#include "gxcore/failinfo.h"
#include "gxtk/controls/pop.h"
#include "gxtk/draw/draw.h"
#include "gxtk/list/list.h"
#include "gxtk/text/numformat.h"
#include "gxtk/text/realnum.h"
#include "gxtk/window/dlgctrl.h"
#include "itemcard_internal.h"
#include "storeengine.h"
#include "tradebiz/amounts.h"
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

// The first key of the item's rows (last false), or the key just past them.
void RowKey(unsigned char* image, const PAGELIST& p, const std::string& reference, bool last)
{
    std::memcpy(image, reference.c_str(), strnlen(reference.c_str(), 19));
    if (last) {
        // Every row of the item sorts below its reference raised by one.
        const size_t n = strnlen(reference.c_str(), 19);
        if (n) image[n - 1] = static_cast<unsigned char>(image[n - 1] + 1);
        return;
    }
    if (p.file == C::FILE_NUMBER) image[C::Off::CT_Num] = 1; // customer rows only, not categories
}

bool InRange(const unsigned char* image, const PAGELIST& p, const std::string& reference)
{
    if (std::strncmp(reinterpret_cast<const char*>(image), reference.c_str(), 20) != 0) return false;
    if (p.file == C::FILE_NUMBER) return image[C::Off::CT_Num] != 0;
    if (p.file == G::FILE_NUMBER) return Get<short>(image, G::Off::AG_Type) == 0;
    return true;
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
        Cell(row, 0, reinterpret_cast<const char*>(image + G::Off::EG_Enumere));
    } else {
        Cell(row, 0, reinterpret_cast<const char*>(image + K::Off::EC_Enumere));
        Cell(row, 1, FormatQuantity(Get<double>(image, K::Off::EC_Quantite), text));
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
            RowKey(image.data(), p, reference, last);
            Check(
                VX_Acces(Base(), last ? MODE_LESSER : MODE_EQUAL_OR_GREATER, read.desc->index, image.data()));
            answer = VX_GetFI(Base(), p.file) || !InRange(image.data(), p, reference) ? 1 : 0;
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
        const char* text = cell.data && cell.column >= 0 && cell.column < CELLS
                               ? static_cast<const char*>(cell.data) + cell.column * CELL
                               : "";
        DrawBitmapText(nullptr, cell.dc, &r, 0, 0, text,
                       DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
        return 1;
    }
    default:
        return ListDefSourceProc(card, control, request);
    }
}
