// The item list's rows and the requests of its list that need no window.
#include "tradeitems/listrows.h"

#include <cstring>

#include "cial/f_artfourniss.h"
#include "cial/f_article.h"
#include "cial/f_artstock.h"
#include "cial/f_depot.h"
#include "cial/f_tarifqte.h"
#include "cpta/f_comptet.h"
#include "gxtk/base/restext.h"
#include "gxtk/text/realnum.h"
#include "storeengine.h"
#include "tradebiz/amounts.h"
#include "tradebiz/records.h"
#include "tradeitems/itemlist.h"
#include "tradeitems/ratiotext.h"
#include "tradestate/cialcache.h"

using namespace ItemStore;
using A = CIAL::CFARTICLE;
using F = CIAL::CFARTFOURNISS;

namespace {

constexpr short MODE_LESSER = 9, MODE_EQUAL_OR_GREATER = 12;
constexpr short FILE_SUPPLIERS = 14;
constexpr short INDEX_IAF_PRINCIPAL = 42, INDEX_IDE_PRINCIPAL = 92, INDEX_IAS_REF = 56, INDEX_ITQ_CLFO = 55;
constexpr short INDEX_IAR_FAMILLE = 23;
constexpr short VRAC_UNITS = 3, VRAC_PACKAGINGS = 6, VRAC_RANGES = 5;

// The columns of both rows: offsets follow from the widths, in order.
struct WIDTH {
    unsigned short width;
    bool bitmap, right;
};
const WIDTH ITEM_WIDTHS[] = {
    {2, true, false},   {22, false, false}, {70, false, false}, {12, false, false}, {36, false, false},
    {36, false, false}, {36, false, false}, {36, false, false}, {2, true, false},   {20, false, true},
    {20, false, true},  {20, false, false}, {20, false, true},  {20, false, true},  {22, false, false},
};
const WIDTH SUPPLIER_WIDTHS[] = {
    {2, true, false},   {22, false, false}, {70, false, false}, {36, false, false}, {22, false, false},
    {12, false, false}, {36, false, false}, {36, false, false}, {36, false, false}, {36, false, false},
    {20, false, true},  {20, false, true},  {20, false, true},  {20, false, false}, {40, false, true},
    {20, false, true},  {20, false, true},
};

template <size_t N> struct LAYOUT {
    ROWCOLUMN columns[N];
    constexpr explicit LAYOUT(const WIDTH (&widths)[N]) : columns()
    {
        unsigned short at = 0;
        for (size_t i = 0; i < N; ++i) {
            columns[i] = {at, widths[i].width, widths[i].bitmap, widths[i].right};
            at = static_cast<unsigned short>(at + widths[i].width);
        }
    }
};
const LAYOUT<15> ITEM_LAYOUT(ITEM_WIDTHS);
const LAYOUT<17> SUPPLIER_LAYOUT(SUPPLIER_WIDTHS);

class ROW {
public:
    ROW(void* row, const ROWCOLUMN* columns) : m_row(static_cast<unsigned char*>(row)), m_columns(columns) {}
    void Text(short n, const char* text)
    {
        const ROWCOLUMN& c = m_columns[n - 1];
        std::memset(m_row + c.offset, 0, c.width);
        std::memcpy(m_row + c.offset, text, strnlen(text, c.width - 1));
    }
    void Bitmap(short n, short id) { std::memcpy(m_row + m_columns[n - 1].offset, &id, 2); }

private:
    unsigned char* m_row;
    const ROWCOLUMN* m_columns;
};

// Entry `number` - 1 of a cached list of names, empty for 0 or past the list.
const char* NameOf(short vrac, short number, size_t entry, size_t count)
{
    const unsigned char* names = CialParameterImage(vrac);
    if (!names || number < 1 || static_cast<size_t>(number) > count) return "";
    return reinterpret_cast<const char*>(names + (number - 1) * entry);
}

short NomenclBitmap(short type)
{
    static const short bitmaps[] = {4408, 9402, 9405, 9403, 9404};
    return type >= 0 && type <= 4 ? bitmaps[type] : 0;
}

// The sale price with its tax suffix, empty when 0.
void SalePrice(const unsigned char* item, char* out)
{
    out[0] = 0;
    const double price = Get<double>(item, A::Off::AR_PrixVen);
    if (RealCompare(price, 0) == 0) return;
    FormatAmountDevise(price, out);
    char suffix[kResTextSize];
    ResGetIndString(nullptr, 4568, Get<short>(item, A::Off::AR_PrixTTC) ? 4 : 3, suffix);
    std::strcat(out, suffix);
}

// The item's name columns, shared by both rows from column `first` on:
// unit, packaging, range 1, range 2.
void ItemNames(ROW& row, short first, const unsigned char* item)
{
    row.Text(first, NameOf(VRAC_UNITS, Get<short>(item, A::Off::AR_UniteVen), 22, 30));
    row.Text(first + 1, NameOf(VRAC_PACKAGINGS, Get<short>(item, A::Off::AR_Condition), 36, 20));
    row.Text(first + 2, NameOf(VRAC_RANGES, Get<short>(item, A::Off::AR_Gamme1), 38, 50));
    row.Text(first + 3, NameOf(VRAC_RANGES, Get<short>(item, A::Off::AR_Gamme2), 38, 50));
}

// The stock and available quantities of the item in the main depot, when
// a depot is main and the item has a row there.
void MainDepotStock(ROW& row, short first, const char* reference)
{
    const short base = Base();
    unsigned char depot[CIAL::CFDEPOT::IMAGE_SIZE] = {};
    const short principal = 1;
    std::memcpy(depot + CIAL::CFDEPOT::Off::DE_Principal, &principal, 2);
    if (VX_Acces(base, MODE_EQUAL_OR_GREATER, INDEX_IDE_PRINCIPAL, depot) != 0) return;
    using S = CIAL::CFARTSTOCK;
    unsigned char stock[S::IMAGE_SIZE] = {};
    std::memcpy(stock, reference, strnlen(reference, S::Len::AR_Ref - 1));
    std::memcpy(stock + S::Off::DE_No, depot + CIAL::CFDEPOT::Off::DE_No, 4);
    if (VX_Acces(base, MODE_EQUAL_OR_GREATER, INDEX_IAS_REF, stock) != 0) return;
    char text[kResTextSize];
    const double onHand = Get<double>(stock, S::Off::AS_QteSto);
    row.Text(first, FormatQuantity(onHand, text));
    const double available = onHand + Get<double>(stock, S::Off::AS_QteCom) -
                             Get<double>(stock, S::Off::AS_QteRes) - Get<double>(stock, S::Off::AS_QtePrepa);
    row.Text(first + 1, FormatQuantity(available, text));
}

void BuildItemRow(uint32_t position, void* out)
{
    std::memset(out, 0, ITEM_ROW_SIZE);
    ROW row(out, ITEM_LAYOUT.columns);
    unsigned char item[A::IMAGE_SIZE] = {};
    Check(VX_SetRecordPos(Base(), ItemListIndex, position, item));
    const char* reference = reinterpret_cast<const char*>(item + A::Off::AR_Ref);
    char text[kResTextSize];
    row.Bitmap(1, NomenclBitmap(Get<short>(item, A::Off::AR_Nomencl)));
    row.Text(2, reference);
    row.Text(3, reinterpret_cast<const char*>(item + A::Off::AR_Design));
    row.Text(4, reinterpret_cast<const char*>(item + A::Off::FA_CodeFamille));
    ItemNames(row, 5, item);
    row.Bitmap(9, Get<short>(item, A::Off::AR_Sommeil) ? 4407 : 0);
    row.Text(10, FormatAmountDevise(Get<double>(item, A::Off::AR_PrixAch), text));
    SalePrice(item, text);
    row.Text(11, text);

    unsigned char supplier[F::IMAGE_SIZE] = {};
    std::memcpy(supplier, reference, strnlen(reference, F::Len::AR_Ref - 1));
    const short principal = 1;
    std::memcpy(supplier + F::Off::AF_Principal, &principal, 2);
    if (VX_Acces(Base(), MODE_EQUAL_OR_GREATER, INDEX_IAF_PRINCIPAL, supplier) == 0) {
        row.Text(12, reinterpret_cast<const char*>(supplier + F::Off::CT_Num));
        row.Text(15, reinterpret_cast<const char*>(supplier + F::Off::AF_RefFourniss));
    }
    MainDepotStock(row, 13, reference);
}

bool HasQuantityBands(const char* reference, const char* account)
{
    using Q = CIAL::CFTARIFQTE;
    unsigned char band[Q::IMAGE_SIZE] = {};
    std::memcpy(band, reference, strnlen(reference, Q::Len::AR_Ref - 1));
    std::memcpy(band + Q::Off::TQ_RefCF, account, strnlen(account, Q::Len::TQ_RefCF - 1));
    Check(VX_Acces(Base(), MODE_EQUAL_OR_GREATER, INDEX_ITQ_CLFO, band));
    return VX_GetFI(Base(), Q::FILE_NUMBER) == 0 &&
           std::strncmp(reinterpret_cast<char*>(band), reference, Q::Len::AR_Ref) == 0 &&
           std::strncmp(reinterpret_cast<char*>(band + Q::Off::TQ_RefCF), account, Q::Len::TQ_RefCF) == 0;
}

void BuildSupplierRow(uint32_t position, void* out)
{
    std::memset(out, 0, SUPPLIER_ROW_SIZE);
    ROW row(out, SUPPLIER_LAYOUT.columns);
    unsigned char supplier[F::IMAGE_SIZE] = {};
    Check(VX_SetRecordPos(Base(), ItemListIndex, position, supplier));
    const char* reference = reinterpret_cast<const char*>(supplier + F::Off::AR_Ref);
    const char* account = reinterpret_cast<const char*>(supplier + F::Off::CT_Num);
    row.Text(2, reinterpret_cast<const char*>(supplier + F::Off::AF_RefFourniss));
    row.Text(5, reference);
    char text[kResTextSize];
    unsigned char item[A::IMAGE_SIZE] = {};
    if (ReadArticleByRef(item, reference) == 0) {
        row.Bitmap(1, NomenclBitmap(Get<short>(item, A::Off::AR_Nomencl)));
        row.Text(3, reinterpret_cast<const char*>(item + A::Off::AR_Design));
        row.Text(6, reinterpret_cast<const char*>(item + A::Off::FA_CodeFamille));
        ItemNames(row, 7, item);
        row.Text(11, FormatAmountDevise(Get<double>(supplier, F::Off::AF_PrixAch), text));
        SalePrice(item, text);
        row.Text(12, text);
        MainDepotStock(row, 16, reference);
        if (HasQuantityBands(reference, account)) {
            row.Text(13, ResGetString(4502, text));
        } else if (RealCompare(Get<double>(supplier, F::Off::AF_Remise), 0) != 0) {
            char unit[kResTextSize];
            FormatDouble(Get<double>(supplier, F::Off::AF_Remise), text);
            std::strcat(text, ResGetIndString(nullptr, 2352, 1, unit));
            row.Text(13, text);
        }
        row.Text(14, NameOf(VRAC_UNITS, Get<short>(supplier, F::Off::AF_Unite), 22, 30));
        char ratio[600];
        FormatQuantityRatio(supplier, ratio);
        row.Text(15, ratio);
    }
    unsigned char owner[CPTA::CFCOMPTET::IMAGE_SIZE] = {};
    if (account[0] && ReadComptetByNum(owner, account, 1) == 0)
        row.Text(4, reinterpret_cast<const char*>(owner + CPTA::CFCOMPTET::Off::CT_Intitule));
}

// The item of a row: its position in file 11, 0 when the row's item is gone.
uint32_t ItemOfRow(uint32_t position)
{
    const short base = Base();
    if (ItemListFile != FILE_SUPPLIERS) return position;
    unsigned char supplier[F::IMAGE_SIZE] = {};
    Check(VX_SetRecordPos(base, ItemListIndex, position, supplier));
    unsigned char item[A::IMAGE_SIZE] = {};
    if (ReadArticleByRef(item, reinterpret_cast<const char*>(supplier + F::Off::AR_Ref)) != 0) return 0;
    uint32_t itemPosition = 0;
    Check(VX_GetRecordPos(base, FILE_ARTICLE, &itemPosition));
    return itemPosition;
}

} // namespace

const ROWCOLUMN* ItemListColumn(short n)
{
    if (ItemListFile == FILE_SUPPLIERS) return n >= 1 && n <= 17 ? &SUPPLIER_LAYOUT.columns[n - 1] : nullptr;
    return n >= 1 && n <= 15 ? &ITEM_LAYOUT.columns[n - 1] : nullptr;
}

void ArticleListBuildRow(uint32_t position, void* row)
{
    if (ItemListFile == FILE_SUPPLIERS)
        BuildSupplierRow(position, row);
    else
        BuildItemRow(position, row);
}

short ArticleListReadFiltered(short index, short mode)
{
    constexpr short MODE_FIRST = 5;
    const short view = ItemListView == 1 ? 1 : 0;
    unsigned char item[A::IMAGE_SIZE] = {};
    // The dormant-first indexes: the last of a view lies before the first
    // key of the next value.
    const short key = static_cast<short>(mode == MODE_FIRST ? view : view + 1);
    std::memcpy(item + A::Off::AR_Sommeil, &key, 2);
    Check(VX_Acces(Base(), mode == MODE_FIRST ? MODE_EQUAL_OR_GREATER : MODE_LESSER, index, item));
    if (VX_GetFI(Base(), FILE_ARTICLE) != 0) return 1;
    const bool dormant = Get<short>(item, A::Off::AR_Sommeil) != 0;
    return dormant == (ItemListView == 1) ? 0 : 1;
}

void ArticleListCollectRow(uint32_t position, HDLARRAY* items)
{
    const short base = Base();
    const uint32_t itemPosition = ItemOfRow(position);
    if (itemPosition == 0) return;
    unsigned char item[A::IMAGE_SIZE] = {};
    Check(VX_SetRecordPos(base, INDEX_IAR_FAMILLE, itemPosition, item));
    const long count = HdlArrayCount(*items);
    long at = count;
    for (long i = 0; i < count; ++i) {
        uint32_t other = 0;
        HdlArrayGet(*items, i, &other);
        unsigned char held[A::IMAGE_SIZE] = {};
        Check(VX_SetRecordPos(base, INDEX_IAR_FAMILLE, other, held));
        if (std::strncmp(reinterpret_cast<char*>(held), reinterpret_cast<char*>(item), A::Len::AR_Ref) == 0)
            return;
        if (at == count &&
            std::strncmp(reinterpret_cast<char*>(held + A::Off::FA_CodeFamille),
                         reinterpret_cast<char*>(item + A::Off::FA_CodeFamille), A::Len::FA_CodeFamille) > 0)
            at = i;
    }
    Check(HdlArrayInsert(items, at, &itemPosition));
}

short ArticleListOrderOfHeader(short column)
{
    if (ItemListFile == FILE_SUPPLIERS) return column == 2 ? 158 : column == 4 ? 159 : column == 5 ? 160 : 0;
    return column == 2 ? 158 : column == 3 ? 159 : column == 4 ? 160 : 0;
}
