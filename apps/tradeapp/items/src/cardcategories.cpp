// The card's sale prices per tariff category (page 541): one row kept in
// memory per category up to the last named one, each showing the item's
// own coefficient and price unless the item has a category record of its
// own; deleting a row deletes that record with the prices of its code.
#include <cstring>
#include <string>

#include "cial/f_artclient.h"
#include "cial/f_tarifcond.h"
#include "cial/f_tarifgam.h"
#include "cial/f_tarifqte.h"
#include "gxcore/boundary.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/base/restext.h"
#include "gxtk/controls/pop.h"
#include "gxtk/draw/draw.h"
#include "gxtk/list/list.h"
#include "gxtk/text/numformat.h"
#include "gxtk/text/realnum.h"
#include "gxtk/window/busy.h"
#include "gxtk/window/dlgctrl.h"
#include "itemcard_internal.h"
#include "listwindow_internal.h"
#include "storeengine.h"
#include "tradebiz/amounts.h"
#include "tradeitems/articlestore.h"
#include "tradeitems/itempage.h"
#include "tradeitems/listwindow.h"
#include "tradeitems/pricetexts.h"
#include "tradestate/cialcache.h"
#include "tradestate/session.h"
#include "tradestate/userprefs.h"

using namespace ItemStore;

namespace {

using C = CIAL::CFARTCLIENT;
constexpr short CATEGORIES = 32, VRAC_CATEGORIES = 15, CATEGORY_ENTRY = 38;
constexpr short INDEX_IAC_REF = 45, MODE_EQUAL_OR_GREATER = 12;
constexpr unsigned short CATEGORY_CODES = 4090, PRICE_MARKS = 4568, DISCOUNT_MARKS = 4080;
constexpr short CONFIRM_TABLE = 2037, CONFIRM_QUESTION = 2043;
constexpr short NOTICE_DELETED = 6, SCOPE_ALL_STATIONS = 3;
constexpr int16_t CARD_LIST = 4482, LIST_BAR = 4480;

void Column(char* row, int n, const char* text)
{
    char* cell = row + n * CARD_ROW_CELL;
    std::memset(cell, 0, CARD_ROW_CELL);
    std::memcpy(cell, text, strnlen(text, CARD_ROW_CELL - 1));
}

std::string CategoryName(short n)
{
    const unsigned char* names = CialParameterImage(VRAC_CATEGORIES);
    if (!names || n < 1 || n > CATEGORIES) return "";
    char name[37] = {};
    // Each entry begins with its name.
    std::memcpy(name, names + (n - 1) * CATEGORY_ENTRY, 36);
    return name;
}

std::string CategoryCode(short n)
{
    char code[kResTextSize] = {};
    ResGetIndString(nullptr, CATEGORY_CODES, static_cast<unsigned short>(n), code);
    return code;
}

std::string Resource(unsigned short list, unsigned short index)
{
    char text[kResTextSize] = {};
    ResGetIndString(nullptr, list, index, text);
    return text;
}

// The item's record of category n; false when it has none.
bool ReadCategoryRecord(const std::string& reference, short n, unsigned char* record)
{
    std::memset(record, 0, C::IMAGE_SIZE);
    std::memcpy(record, reference.c_str(), strnlen(reference.c_str(), C::Len::AR_Ref - 1));
    Put<short>(record, C::Off::AC_Categorie, n);
    const short answer = VX_Acces(Base(), MODE_EQUAL_OR_GREATER, INDEX_IAC_REF, record);
    Check(answer);
    return answer == 0;
}

std::string PriceText(double price, short withTaxes)
{
    if (RealCompare(price, 0) == 0) return "";
    char text[kNumTextSize] = {};
    FormatAmountDevise(price, text);
    return text + Resource(PRICE_MARKS, static_cast<unsigned short>(withTaxes + 3));
}

bool HasPackagingTariff(const std::string& reference, const std::string& code)
{
    using T = CIAL::CFTARIFCOND;
    unsigned char row[T::IMAGE_SIZE] = {};
    std::memcpy(row, reference.c_str(), strnlen(reference.c_str(), T::Len::AR_Ref - 1));
    std::memcpy(row + T::Off::TC_RefCF, code.c_str(), strnlen(code.c_str(), T::Len::TC_RefCF - 1));
    Check(VX_Acces(Base(), MODE_EQUAL_OR_GREATER, 72, row));
    return VX_GetFI(Base(), T::FILE_NUMBER) == 0 &&
           std::strncmp(reinterpret_cast<char*>(row), reference.c_str(), T::Len::AR_Ref) == 0 &&
           std::strncmp(reinterpret_cast<char*>(row + T::Off::TC_RefCF), code.c_str(), T::Len::TC_RefCF) == 0;
}

HDLARRAY CategoryRows(HWND card)
{
    ITEMWINDATA data{};
    ItemWinData(card, &data);
    return data.categoryRows;
}

// Deletes the item's prices of one counterpart through an index, while the
// item and the counterpart match.
template <class REMOVE>
void DeletePricesOf(short index, short file, size_t counterpartAt, size_t width, const std::string& reference,
                    const std::string& code, REMOVE remove)
{
    unsigned char row[LARGEST_ROW] = {};
    std::memcpy(row, reference.c_str(), strnlen(reference.c_str(), 18));
    std::memcpy(row + counterpartAt, code.c_str(), strnlen(code.c_str(), width - 1));
    constexpr short MODE_NEXT = 8;
    short mode = MODE_EQUAL_OR_GREATER;
    for (;;) {
        Check(VX_Acces(Base(), mode, index, row));
        if (VX_GetFI(Base(), file) ||
            std::strncmp(reinterpret_cast<char*>(row), reference.c_str(), 20) != 0 ||
            std::strncmp(reinterpret_cast<char*>(row + counterpartAt), code.c_str(), width) != 0)
            return;
        Check(remove(row));
        mode = MODE_NEXT;
    }
}

} // namespace

void FormatCategoryPriceRow(HWND card, char* row, short n, const char* name)
{
    std::memset(row, 0, CATEGORY_ROW_SIZE);
    Column(row, 0, name);
    const std::string reference = CardText(card, 4460);
    const double coefficient = DlgGetReal(card, 4469, 4), purchase = DlgGetReal(card, 4467, 4),
                 sale = DlgGetReal(card, 4471, 4);
    unsigned char record[C::IMAGE_SIZE] = {};
    const bool found = ReadCategoryRecord(reference, n, record);
    const short currency = found ? Get<short>(record, C::Off::AC_Devise) : 0;
    const double ownCoef = found ? Get<double>(record, C::Off::AC_Coef) : 0;
    ITEMWINDATA data{};
    if (!ItemWinData(card, &data)) Fail(NO_CONTEXT, NO_CONTEXT);
    double shownCoef = currency ? 0 : ownCoef;
    data.coefMarks[n - 1] = !found || (RealCompare(ownCoef, 0) == 0 && currency == 0);
    if (data.coefMarks[n - 1]) shownCoef = coefficient;
    data.priceMarks[n - 1] = 0;
    char text[kNumTextSize] = {};
    if (RealCompare(shownCoef, 0) != 0) Column(row, 1, NumFormat("", &shownCoef, kValueReal, text));

    const std::string code = CategoryCode(n);
    if (found) {
        const double rate = Get<double>(record, C::Off::AC_Remise);
        if (HasTarifQte(reference.c_str(), code.c_str()))
            Column(row, 3, Resource(DISCOUNT_MARKS, 4).c_str());
        else if (RealCompare(rate, 0) != 0)
            Column(row, 3, (NumFormat("", &rate, kValueReal, text) + Resource(DISCOUNT_MARKS, 3)).c_str());
    }

    const bool ranges = PopGetCur(DlgGetItem(card, 4472)) > 0;
    const bool packagings = !ranges && PopGetCur(DlgGetItem(card, 4474)) > 0;
    if (found && ((ranges && HasPricedRangeTariff(reference.c_str(), code.c_str())) ||
                  (packagings && HasPackagingTariff(reference, code)))) {
        Column(row, 2, Resource(PRICE_MARKS, 1).c_str());
    } else {
        const short withTaxes = found ? Get<short>(record, C::Off::AC_PrixTTC) : 0;
        const short rounding = found ? Get<short>(record, C::Off::AC_Arrondi) : 0;
        const double ownSale = found ? Get<double>(record, C::Off::AC_PrixVen) : 0;
        std::string price;
        if (found && currency) {
            FormatDoubleDec(Get<double>(record, C::Off::AC_PrixDev), currency, text);
            price = text;
        } else if (found && RealCompare(ownSale, 0) != 0) {
            price = PriceText(ownSale, withTaxes);
        } else if (found && RealCompare(ownCoef, 0) != 0) {
            const double base =
                RealCompare(purchase, 0) != 0 ? RealRound(purchase * ownCoef, PriceDecimals) : sale;
            price = PriceText(RoundByMode(base, rounding), withTaxes);
        } else {
            data.priceMarks[n - 1] = 1;
            const short suffix = found ? withTaxes : static_cast<short>(PopGetCur(DlgGetItem(card, 4470)));
            price = PriceText(RoundByMode(sale, rounding), suffix);
        }
        Column(row, 2, price.c_str());
    }
    ItemWinStore(card, data);
}

void DeleteCounterpartPrices(const std::string& reference, const std::string& counterpart, bool packagings)
{
    using Q = CIAL::CFTARIFQTE;
    using G = CIAL::CFTARIFGAM;
    using T = CIAL::CFTARIFCOND;
    DeletePricesOf(55, Q::FILE_NUMBER, Q::Off::TQ_RefCF, Q::Len::TQ_RefCF, reference, counterpart,
                   [](void* r) { return DeleteTarifQte(r); });
    DeletePricesOf(50, G::FILE_NUMBER, G::Off::TG_RefCF, G::Len::TG_RefCF, reference, counterpart,
                   [](void* r) { return DeleteTarifGam(r); });
    if (packagings)
        DeletePricesOf(72, T::FILE_NUMBER, T::Off::TC_RefCF, T::Len::TC_RefCF, reference, counterpart,
                       [](void* r) { return DeleteTarifCond(r); });
}

void FreeCardRows(HWND card) noexcept
{
    ITEMWINDATA data{};
    if (!ItemWinData(card, &data)) return;
    HWND list = DlgGetItem(card, CARD_LIST);
    LISTDESC d{};
    if (list && ListGetDesc(list, &d) == 0 && d.base == -1 && d.rowArray) {
        d.rowArray = nullptr;
        d.rowCount = 0;
        ListSetDesc(list, &d, FALSE);
    }
    if (data.categoryRows) HdlArrayFree(data.categoryRows);
    if (data.tariffRows) HdlArrayFree(data.tariffRows);
    data.categoryRows = data.tariffRows = nullptr;
    ItemWinStore(card, data);
}

void DescribeMemoryList(HWND card, HDLARRAY rows, int16_t columns, bool single)
{
    HWND list = DlgGetItem(card, CARD_LIST);
    FailNull(list);
    LISTDESC d{};
    FailCbErr(ListGetDesc(list, &d));
    d.base = -1;
    d.file = d.index = 0;
    d.rowDataSize = 0;
    d.columnsId = columns;
    d.vScrollId[0] = 0;
    d.vScrollId[1] = LIST_BAR;
    d.rowArray = rows;
    d.rowHeight = static_cast<int16_t>(HIWORD(GetDialogBaseUnits()));
    d.rowCount = rows ? HdlArrayCount(rows) : 0;
    FailCbErr(ListLoadColumns(list, columns));
    d.headerHeight = ListCalcHeaderHeight(list);
    FailCbErr(ListSetDesc(list, &d, TRUE));
    LONG style = GetWindowLongA(list, GWL_STYLE);
    SetWindowLongA(list, GWL_STYLE, single ? style | LS_SINGLESEL : style & ~LS_SINGLESEL);
    if (d.rowCount) ListShowRow(list, 0, 0);
}

void FillCategoryPriceList(HWND card) noexcept
{
    BusyCursor(2);
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        FreeCardRows(card);
        HDLARRAY rows = HdlArrayNew(CATEGORY_ROW_SIZE, 0);
        FailNull(rows);
        ITEMWINDATA data{};
        ItemWinData(card, &data);
        data.categoryRows = rows;
        ItemWinStore(card, data);
        // From the last named category down, so that unnamed ones below it
        // keep their place.
        bool named = false;
        for (short n = CATEGORIES; n >= 1; --n) {
            const std::string name = CategoryName(n);
            named = named || !name.empty();
            if (!named) continue;
            char row[CATEGORY_ROW_SIZE] = {};
            FormatCategoryPriceRow(card, row, n, name.c_str());
            ItemWinData(card, &data);
            FailCbErr(HdlArrayInsert(&data.categoryRows, 0, row));
            ItemWinStore(card, data);
        }
        DescribeMemoryList(card, data.categoryRows, CARD_LIST, false);
    });
    if (fail.GetErreur()) {
        if (fail.GetMsg() > 1) MsgShow(nullptr, fail.GetMsg(), ITEM_TABLE);
        GXCore::Boundary([&] {
            ITEMWINDATA data{};
            ItemWinData(card, &data);
            DescribeMemoryList(card, nullptr, CARD_LIST, false);
        });
    }
    BusyCursor(3);
}

void RebuildCategoryRow(HWND card, short n)
{
    HDLARRAY rows = CategoryRows(card);
    if (!rows || n < 1 || n > HdlArrayCount(rows)) return;
    char row[CATEGORY_ROW_SIZE] = {};
    FormatCategoryPriceRow(card, row, n, CategoryName(n).c_str());
    FailCbErr(HdlArraySet(rows, n - 1, row));
    ListRedrawRow(DlgGetItem(card, CARD_LIST), n - 1);
}

short DeleteCategoryPrices(HWND card, short n) noexcept
{
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        const std::string reference = CardText(card, 4460), code = CategoryCode(n);
        unsigned char record[C::IMAGE_SIZE] = {};
        if (!ReadCategoryRecord(reference, n, record)) return;
        uint32_t position = 0;
        Check(VX_GetRecordPos(Base(), C::FILE_NUMBER, &position));
        DeleteCounterpartPrices(reference, code, true);
        Check(VX_SetRecordPos(Base(), INDEX_IAC_REF, position, record));
        Check(DeleteArtClient(record));
        Check(VX_Notify(Base(), C::FILE_NUMBER, NOTICE_DELETED, 0, SCOPE_ALL_STATIONS,
                        static_cast<int32_t>(position)));
    });
    if (!fail.GetErreur()) return 0;
    if (fail.GetMsg() > 1) MsgShow(nullptr, fail.GetMsg(), ITEM_TABLE);
    return fail.GetMsg() > 1 ? fail.GetMsg() : 1;
}

short DeleteCategoryRow(HWND card, LISTEACHNOTE& note) noexcept
{
    note.removed = 0;
    note.stop = 1;
    const short n = static_cast<short>(note.row + 1);
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        const std::string reference = CardText(card, 4460);
        if (UserPrefs.deleteConfirmation == 1) {
            unsigned char record[C::IMAGE_SIZE] = {};
            if (!ReadCategoryRecord(reference, n, record)) {
                note.stop = 0; // no record of the item: nothing to ask nor delete
                return;
            }
            BusyCursor(3);
            const int answer = MsgShow(nullptr, CONFIRM_QUESTION, CONFIRM_TABLE, CategoryName(n).c_str());
            BusyCursor(2);
            if (answer == IDNO) note.stop = 0;
            if (answer != IDYES) return;
        }
        if (DeleteCategoryPrices(card, n)) return;
        RebuildCategoryRow(card, n);
        note.stop = 0;
    });
    return 0;
}

LRESULT CategoryListRequest(HWND card, void* request)
{
    switch (*static_cast<int16_t*>(request)) {
    case LREQ_DRAWCELL: {
        auto& cell = *static_cast<LISTREQ_DRAWCELL*>(request);
        HDLARRAY rows = CategoryRows(card);
        char row[CATEGORY_ROW_SIZE] = {};
        if (!rows || HdlArrayGet(rows, cell.row, row)) return 1;
        const int column = cell.column;
        if (column < 0 || column > 4) return 1;
        RECT r = cell.rect;
        const UINT align = column >= 1 && column <= 3 ? DT_RIGHT : DT_LEFT;
        DrawBitmapText(nullptr, cell.dc, &r, 0, 0, row + column * CARD_ROW_CELL,
                       align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
        return 1;
    }
    case LREQ_EACHROW:
        return DeleteCategoryRow(card, *static_cast<LISTEACHNOTE*>(request));
    case LREQ_READEND:
    case LREQ_READNEXT:
    case LREQ_ROWDATA:
        return 0;
    default:
        return ListDefSourceProc(card, CARD_LIST, request);
    }
}
