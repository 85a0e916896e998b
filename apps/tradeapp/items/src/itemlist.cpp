#include "tradeitems/itemlist.h"

#include <cstring>

#include "cial/f_artgamme.h"
#include "cial/f_gamstock.h"
#include "storeengine.h"
#include "tradeitems/articlestore.h"

using namespace ItemStore;

short ItemListFile = 11;
short ItemListIndex = 21;
short ItemListView = 0;
short ItemLastPage = 4449;

namespace {

constexpr short ORDER_REFERENCE = 158, ORDER_DESIGNATION = 159, ORDER_FAMILY = 160;

struct PAGE {
    short page, tab, function;
};
const PAGE PAGES[] = {
    {4449, 4450, 4865}, {4500, 4451, 4866}, {4540, 4452, 4867},
    {4660, 4453, 4868}, {4595, 4454, 4870}, {4630, 4455, 4871},
};

} // namespace

void ItemListIndexOfOrder(short order)
{
    const int column = order == ORDER_REFERENCE ? 0 : order == ORDER_DESIGNATION ? 1 : 2;
    static const short items[] = {21, 22, 23}, dormantFirst[] = {27, 28, 29}, suppliers[] = {40, 41, 39};
    if (ItemListFile == 14)
        ItemListIndex = suppliers[column];
    else
        ItemListIndex = ItemListView == 0 ? items[column] : dormantFirst[column];
}

short ItemListOrderOfIndex(short index)
{
    switch (index) {
    case 21:
    case 27:
    case 40:
        return ORDER_REFERENCE;
    case 22:
    case 28:
    case 41:
        return ORDER_DESIGNATION;
    default:
        return ORDER_FAMILY;
    }
}

short ItemPageOfTab(short tab)
{
    for (const PAGE& p : PAGES)
        if (p.tab == tab) return p.page;
    return 4449;
}

short ItemTabOfPage(short page)
{
    for (const PAGE& p : PAGES)
        if (p.page == page) return p.tab;
    return 0;
}

short ItemPageOfFunction(short function)
{
    for (const PAGE& p : PAGES)
        if (p.function == function) return p.page;
    return 0;
}

bool ArticleIsComposed(short nomencl)
{
    return nomencl != 0;
}

void AddGamStockRows(const char* reference, long depot, const void* rangeValue, bool twoRanges)
{
    using G = CIAL::CFARTGAMME;
    using S = CIAL::CFGAMSTOCK;
    const unsigned char* value = static_cast<const unsigned char*>(rangeValue);
    short type;
    long number;
    std::memcpy(&type, value + G::Off::AG_Type, 2);
    std::memcpy(&number, value + G::Off::AG_No, 4);
    unsigned char row[S::IMAGE_SIZE] = {};
    std::memcpy(row, reference, strnlen(reference, S::Len::AR_Ref - 1));
    std::memcpy(row + S::Off::DE_No, &depot, 4);
    std::memcpy(row + (type == 0 ? S::Off::AG_No1 : S::Off::AG_No2), &number, 4);
    if (type == 0 && !twoRanges) {
        Check(InsertGamStock(row));
        return;
    }
    // The other range's values, each paired with the new one; the caller's
    // position in the range file is given back.
    const short base = Base();
    uint32_t kept = 0;
    Check(VX_GetRecordPos(base, 12, &kept));
    const short other = type == 0 ? 1 : 0;
    unsigned char range[G::IMAGE_SIZE] = {};
    std::memcpy(range, row, S::Len::AR_Ref);
    std::memcpy(range + G::Off::AG_Type, &other, 2);
    WalkIndex(
        32, 12, range,
        [&] {
            short t;
            std::memcpy(&t, range + G::Off::AG_Type, 2);
            return std::strncmp(reinterpret_cast<char*>(range), reference, G::Len::AR_Ref) == 0 && t == other;
        },
        [&] {
            std::memcpy(row + (other == 0 ? S::Off::AG_No1 : S::Off::AG_No2), range + G::Off::AG_No, 4);
            Check(InsertGamStock(row));
        });
    if (kept) Check(VX_SetRecordPos(base, 32, kept, nullptr));
}
