// The ranges and the packaging of an item chosen on its card: the item's
// range values, enumerated references, range stocks and prices rebuilt
// between two saves of the card, so that the item record and its rows
// always agree; and which of the choices the item allows.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "cial/f_artenumref.h"
#include "cial/f_artgamme.h"
#include "cial/f_article.h"
#include "cial/f_artstock.h"
#include "cial/f_condition.h"
#include "cial/f_enumgamme.h"
#include "cial/f_tarifcond.h"
#include "cial/f_tarifgam.h"
#include "gxcore/boundary.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/controls/pop.h"
#include "gxtk/db/rights/rights.h"
#include "gxtk/window/busy.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "itemcard_internal.h"
#include "listwindow_internal.h"
#include "storeengine.h"
#include "tradebiz/locks.h"
#include "tradeitems/articlestore.h"
#include "tradeitems/itemlist.h"
#include "tradeitems/itempage.h"
#include "tradeitems/ranges.h"
#include "tradeitems/removal.h"

using namespace ItemStore;

namespace {

using A = CIAL::CFARTICLE;
using G = CIAL::CFARTGAMME;

constexpr int16_t RANGE1_LABEL = 4490, RANGE2_LABEL = 4491, PACKAGING_LABEL = 4492, NOMENCL_LABEL = 4445,
                  RANGE1 = 4472, RANGE2 = 4473, PACKAGING = 4474, NOMENCL = 4446, COMPONENTS = 4499;
constexpr short MSG_PACKAGING_PRICES = 4408, MSG_RANGE_PRICES = 4409;
constexpr uint16_t FN_CARD = 4865, FN_COMPONENTS = 33556;
constexpr short SILENT = 1;

// Whether the item has a row in `file` through an index that begins with
// its reference.
bool HasRows(short file, short index, const std::string& reference)
{
    unsigned char row[LARGEST_ROW] = {};
    std::memcpy(row, reference.c_str(), reference.size());
    Check(VX_Acces(Base(), 12, index, row));
    return VX_GetFI(Base(), file) == 0 && ImageText(row, 0, 20) == reference;
}

// Deletes the item's rows of `file` through an index that begins with its
// reference, while `keep` does not stop the walk.
template <class KEEP>
void DeleteRowsOf(short file, short index, const std::string& reference, short (*remove)(void*), KEEP stop,
                  void* start = nullptr)
{
    unsigned char row[LARGEST_ROW] = {};
    if (start)
        std::memcpy(row, start, LARGEST_ROW);
    else
        std::memcpy(row, reference.c_str(), reference.size());
    constexpr short MODE_NEXT = 8;
    short mode = 12;
    for (;;) {
        Check(VX_Acces(Base(), mode, index, row));
        if (VX_GetFI(Base(), file) || ImageText(row, 0, 20) != reference || stop(row)) return;
        Check(remove(row));
        mode = MODE_NEXT;
    }
}

bool Never(const unsigned char*)
{
    return false;
}

// The item's range values of one axis, their images in index 32's order.
std::vector<std::vector<unsigned char>> RangeValues(const std::string& reference, short type)
{
    std::vector<std::vector<unsigned char>> values;
    unsigned char value[G::IMAGE_SIZE] = {};
    std::memcpy(value, reference.c_str(), reference.size());
    Put<short>(value, G::Off::AG_Type, type);
    WalkIndex(
        32, G::FILE_NUMBER, value,
        [&] { return ImageText(value, 0, 20) == reference && Get<short>(value, G::Off::AG_Type) == type; },
        [&] { values.emplace_back(value, value + sizeof value); });
    return values;
}

// The values of range `number` (file 2 in line order) as the item's own.
void InsertRangeValues(const std::string& reference, short number, short type)
{
    using E = CIAL::CFENUMGAMME;
    unsigned char enumeration[E::IMAGE_SIZE] = {};
    Put<short>(enumeration, E::Off::EG_Champ, number);
    std::vector<std::string> texts;
    WalkIndex(
        3, E::FILE_NUMBER, enumeration, [&] { return Get<short>(enumeration, E::Off::EG_Champ) == number; },
        [&] { texts.push_back(ImageText(enumeration, E::Off::EG_Enumere, E::Len::EG_Enumere)); });
    for (const std::string& text : texts) {
        unsigned char value[G::IMAGE_SIZE] = {};
        std::memcpy(value, reference.c_str(), reference.size());
        std::memcpy(value + G::Off::EG_Enumere, text.c_str(), std::min(text.size(), G::Len::EG_Enumere - 1));
        Put<short>(value, G::Off::AG_Type, type);
        Check(InsertArtGamme(value));
    }
}

// The item's rows of ranges rebuilt for the new choice of `control`; false
// when the user kept the range prices that the change would delete.
bool RebuildRanges(HWND card, int16_t control, long index, long previous)
{
    const ITEMWINDATA data = CardData(card);
    unsigned char item[A::IMAGE_SIZE] = {};
    CardReadItem(data, item);
    const std::string reference = ImageText(item, A::Off::AR_Ref, A::Len::AR_Ref);
    FailCbErr(LockFiles(Base(), LOCK_EXCLUSIVE, 16, 12, 13, -1));
    struct UNLOCK {
        ~UNLOCK() { UnlockFiles(Base(), LOCK_EXCLUSIVE, 16, 12, 13, -1); }
    } unlock;
    if (HasRows(CIAL::CFTARIFGAM::FILE_NUMBER, 50, reference)) {
        if (previous != 0 && MsgShow(nullptr, MSG_RANGE_PRICES, ITEM_TABLE, reference.c_str()) != IDYES)
            return false;
        DeleteRowsOf(CIAL::CFTARIFGAM::FILE_NUMBER, 50, reference, DeleteTarifGam, Never);
    }
    DeleteArticleGamStocks(reference.c_str());
    // The changed axis goes; clearing range 1 takes range 2 with it.
    const short type = control == RANGE2 ? 1 : 0;
    unsigned char start[LARGEST_ROW] = {};
    std::memcpy(start, reference.c_str(), reference.size());
    Put<short>(start, G::Off::AG_Type, type);
    DeleteRowsOf(
        G::FILE_NUMBER, 32, reference, DeleteArtGamme,
        [&](const unsigned char* row) { return index != 0 && Get<short>(row, G::Off::AG_Type) != type; },
        start);
    DeleteRowsOf(CIAL::CFARTENUMREF::FILE_NUMBER, 35, reference, DeleteArtEnumRef, Never);
    DeleteArticlePrix(reference.c_str());
    if (index) InsertRangeValues(reference, data.rangeMap[index], type);
    // One enumerated reference per pair of values, or per value of range 1.
    const double purchase = DlgGetReal(card, 4467, 4),
                 newPurchase = Get<double>(item, A::Off::AR_PrixAchNouv);
    const auto firsts = RangeValues(reference, 0), seconds = RangeValues(reference, 1);
    for (const auto& first : firsts) {
        const int32_t a = Get<int32_t>(first.data(), G::Off::AG_No);
        if (seconds.empty()) InsertEnumRefFor(reference.c_str(), a, 0, purchase, newPurchase);
        for (const auto& second : seconds)
            InsertEnumRefFor(reference.c_str(), a, Get<int32_t>(second.data(), G::Off::AG_No), purchase,
                             newPurchase);
    }
    // The range stocks of every depot of the item.
    using S = CIAL::CFARTSTOCK;
    unsigned char stock[S::IMAGE_SIZE] = {};
    std::memcpy(stock, reference.c_str(), reference.size());
    std::vector<int32_t> depots;
    WalkIndex(
        56, S::FILE_NUMBER, stock, [&] { return ImageText(stock, 0, 20) == reference; },
        [&] { depots.push_back(Get<int32_t>(stock, S::Off::DE_No)); });
    for (int32_t depot : depots)
        for (const auto& first : firsts)
            AddGamStockRows(reference.c_str(), depot, first.data(), !seconds.empty());
    return true;
}

bool RebuildPackaging(HWND card, long index, long previous)
{
    const ITEMWINDATA data = CardData(card);
    if (!CardWritable(data)) return false;
    unsigned char item[A::IMAGE_SIZE] = {};
    CardReadItem(data, item);
    const std::string reference = ImageText(item, A::Off::AR_Ref, A::Len::AR_Ref);
    {
        FailCbErr(LockFiles(Base(), LOCK_EXCLUSIVE, 22, 21, -1));
        struct UNLOCK {
            ~UNLOCK() { UnlockFiles(Base(), LOCK_EXCLUSIVE, 22, 21, -1); }
        } unlock;
        if (HasRows(CIAL::CFTARIFCOND::FILE_NUMBER, 72, reference)) {
            if (previous != 0 &&
                MsgShow(nullptr, MSG_PACKAGING_PRICES, ITEM_TABLE, reference.c_str()) != IDYES)
                return false;
            DeleteRowsOf(CIAL::CFTARIFCOND::FILE_NUMBER, 72, reference, DeleteTarifCond, Never);
        }
        DeleteRowsOf(CIAL::CFCONDITION::FILE_NUMBER, 69, reference, DeleteCondition, Never);
    }
    if (index) {
        if (CreateArticleConditions(reference.c_str(), data.packagingMap[index])) return false;
        CardEnable(card, {RANGE1_LABEL, RANGE1}, false);
    }
    return true;
}

// The choice of `control` back where it was, and the item stored with it.
void PutBack(HWND card, int16_t control, long previous, long previousRange2)
{
    PopSetCur(DlgGetItem(card, control), previous);
    if (control == RANGE1) PopSetCur(DlgGetItem(card, RANGE2), previousRange2);
    DlgSetModified(card, control, 1);
}

} // namespace

void ArticleCardRangeAvailability(HWND card) noexcept
{
    GXCore::Boundary([&] {
        const ITEMWINDATA data = CardData(card);
        bool ranges = false, packaging = false, range1 = false;
        if (data.position && CardWritable(data)) {
            unsigned char item[A::IMAGE_SIZE] = {};
            CardReadItem(data, item);
            const std::string reference = ImageText(item, A::Off::AR_Ref, A::Len::AR_Ref);
            const short follow = Get<short>(item, A::Off::AR_SuiviStock);
            packaging = follow != 1 && follow != 5 && !Get<short>(item, A::Off::AR_VteDebit);
            range1 = Get<short>(item, A::Off::AR_Gamme1) != 0;
            // A component of a bill of materials keeps its single form.
            unsigned char line[LARGEST_ROW] = {};
            std::memcpy(line, reference.c_str(), reference.size());
            Check(VX_Acces(Base(), 12, 64, line));
            const bool component = VX_GetFI(Base(), 20) == 0 && ImageText(line, 0, 20) == reference;
            ranges = packaging && !Get<short>(item, A::Off::AR_Nomencl) &&
                     !Get<short>(item, A::Off::AR_Condition) && !component &&
                     ArticleIsUnused(reference.c_str());
        }
        CardEnable(card, {RANGE1_LABEL, RANGE1}, ranges);
        CardEnable(card, {RANGE2_LABEL, RANGE2}, ranges && range1);
        CardEnable(card, {PACKAGING_LABEL, PACKAGING}, packaging && !range1);
    });
}

LRESULT ArticleCardOnRangePop(HWND card, int16_t control, long index, long previous) noexcept
{
    if (index == previous) return 0;
    const long previousRange2 = PopGetCur(DlgGetItem(card, RANGE2));
    bool locked = false, rebuilt = false;
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        FailCbErr(LockFiles(Base(), LOCK_EXCLUSIVE, 36, 37, FILE_ARTICLE, -1));
        locked = true;
        const ITEMWINDATA data = CardData(card);
        unsigned char item[A::IMAGE_SIZE] = {};
        CardReadItem(data, item);
        if (data.position && !ArticleIsUnused(reinterpret_cast<char*>(item + A::Off::AR_Ref))) {
            CardEnable(card, {RANGE1_LABEL, RANGE2_LABEL, RANGE1, RANGE2}, false);
            PutBack(card, control, previous, previousRange2);
            Fail(SILENT, SILENT);
        }
        if (control == RANGE1 && index == 0) PopSetCur(DlgGetItem(card, RANGE2), 0);
        DlgSetModified(card, 0, 1);
        if (SaveItemCard(card)) {
            PutBack(card, control, previous, previousRange2);
            Fail(SILENT, SILENT);
        }
        BusyCursor(2);
        GXCore::FAILINFO rebuild;
        GXCore::Boundary(rebuild, [&] { rebuilt = RebuildRanges(card, control, index, previous); });
        BusyCursor(3);
        if (!rebuilt) {
            // The item takes its former ranges again with its rows as they are.
            PutBack(card, control, previous, previousRange2);
            DlgSetModified(card, 0, 1);
            SaveItemCard(card);
            if (rebuild.GetErreur()) Fail(rebuild.GetErreur(), rebuild.GetMsg());
            Fail(SILENT, SILENT);
        }
        ArticleCardShowPage(card, CardData(card).lowerPage);
        ArticleCardRangeAvailability(card);
        if (control == RANGE1) {
            const bool cleared = index == 0;
            EnableWindow(DlgGetItem(card, COMPONENTS),
                         cleared && Get<short>(item, A::Off::AR_Nomencl) && ProtCanRead(FN_COMPONENTS));
            CardEnable(card, {NOMENCL_LABEL, NOMENCL}, cleared && CardWritable(data));
        }
        DlgSetModified(card, 0, 1);
        SaveItemCard(card);
        DlgSetModified(card, 0, 1);
    });
    if (locked) UnlockFiles(Base(), LOCK_EXCLUSIVE, 36, 37, FILE_ARTICLE, -1);
    if (!fail.GetErreur()) return 0;
    if (fail.GetErreur() != SILENT && fail.GetMsg() > 1) {
        MsgShow(nullptr, fail.GetMsg(), ITEM_TABLE);
        WinClose(card);
    }
    return 1;
}

LRESULT ArticleCardOnPackagingPop(HWND card, long index, long previous) noexcept
{
    if (index == previous) return 0;
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        DlgSetModified(card, 0, 1);
        if (SaveItemCard(card)) {
            PutBack(card, PACKAGING, previous, 0);
            Fail(SILENT, SILENT);
        }
        bool rebuilt = false;
        GXCore::FAILINFO rebuild;
        GXCore::Boundary(rebuild, [&] { rebuilt = RebuildPackaging(card, index, previous); });
        if (!rebuilt) {
            PutBack(card, PACKAGING, previous, 0);
            DlgSetModified(card, 0, 1);
            SaveItemCard(card);
            if (rebuild.GetErreur()) Fail(rebuild.GetErreur(), rebuild.GetMsg());
            Fail(SILENT, SILENT);
        }
        ArticleCardShowPage(card, CardData(card).lowerPage);
        ArticleCardRangeAvailability(card);
    });
    if (!fail.GetErreur()) return 0;
    if (fail.GetErreur() != SILENT && fail.GetMsg() > 1) MsgShow(nullptr, fail.GetMsg(), ITEM_TABLE);
    return 1;
}
