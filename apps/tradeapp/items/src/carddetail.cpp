// The detail zone of the card's ranges and packagings page (544): the
// selected range value with its enumerated reference, bar code and
// purchase price, or the selected packaging with its reference and
// quantity, shown, enabled and saved. An enumerated reference is unique
// across range values and packagings, an enumerated bar code across range
// values and every item's own bar code.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "cial/f_artenumref.h"
#include "cial/f_artgamme.h"
#include "cial/f_article.h"
#include "cial/f_artstock.h"
#include "cial/f_condition.h"
#include "gxcore/boundary.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/base/restext.h"
#include "gxtk/controls/pop.h"
#include "gxtk/db/rights/rights.h"
#include "gxtk/list/list.h"
#include "gxtk/text/realnum.h"
#include "gxtk/window/dlgctrl.h"
#include "itemcard_internal.h"
#include "listwindow_internal.h"
#include "storeengine.h"
#include "tradebiz/locks.h"
#include "tradeitems/articlestore.h"
#include "tradeitems/itemlist.h"
#include "tradeitems/itempage.h"
#include "tradeitems/listwindow.h"
#include "tradestate/session.h"

using namespace ItemStore;

namespace {

using A = CIAL::CFARTICLE;
using E = CIAL::CFARTENUMREF;
using G = CIAL::CFARTGAMME;
using K = CIAL::CFCONDITION;

constexpr int16_t NEW_PRICES = 4421, RANGE2_VALUES = 4475, PACK_REF = 4476, PACK_VALUE = 4477,
                  PACK_QUANTITY = 4478, ENUM_BARCODE = 4488, ENUM_REF = 4489, ENUM_TEXT = 4497,
                  ENUM_PRICE = 4498, RANGE_LIST = 4485, CARD_LIST = 4482;
constexpr short INDEX_IAG_ENUMERE = 34, INDEX_IAE_GAMME1 = 35, INDEX_IAE_REF = 37, INDEX_IAE_CBARRE = 38,
                INDEX_IAR_CBARRE = 25, INDEX_IAS_REF = 56, INDEX_ICO_ENUMERE = 68, INDEX_ICO_REF = 71;
constexpr short MODE_EXACT = 1, MODE_EQUAL_OR_GREATER = 12;
constexpr short TARIFF_TABLE = 6500, MSG_VALUE_PRESENT = 6501, MSG_PACKAGING_PRESENT = 6511;
constexpr short MSG_REF_USED = 4452, MSG_BARCODE_USED = 4471, MSG_PACKAGING_INVALID = 2063, MESSAGES = 2001;
constexpr uint16_t FN_CARD = 4865, FN_PURCHASE = 12125;
constexpr unsigned short NO_RANGE2_VALUE = 6622;
constexpr short SILENT = 1;

// The AG_No of the range-2 value the card remembers, 0 for none.
int32_t ChosenRange2No(const ITEMWINDATA& data)
{
    if (!data.range2Enum) return 0;
    unsigned char value[G::IMAGE_SIZE] = {};
    Check(VX_SetRecordPos(Base(), INDEX_IAG_ENUMERE, data.range2Enum, value));
    return Get<int32_t>(value, G::Off::AG_No);
}

// The enumerated reference of (item, value, range-2 value); false when the
// item has none. Leaves the engine on it.
bool FindEnumRef(const std::string& reference, int32_t first, int32_t second, unsigned char* row)
{
    std::memset(row, 0, E::IMAGE_SIZE);
    PutImageText(row, E::Off::AR_Ref, E::Len::AR_Ref, reference);
    Put<int32_t>(row, E::Off::AG_No1, first);
    Put<int32_t>(row, E::Off::AG_No2, second);
    const short answer = VX_Acces(Base(), MODE_EQUAL_OR_GREATER, INDEX_IAE_GAMME1, row);
    Check(answer);
    return answer == 0;
}

uint32_t CurrentPos(short file)
{
    uint32_t pos = 0;
    Check(VX_GetRecordPos(Base(), file, &pos));
    return pos;
}

// The refusals of a reference or bar code already held elsewhere: the
// message's arguments are the value and the item holding it.
void Refuse(HWND card, short message, const std::string& value, const std::string& holder, int16_t focus)
{
    DlgSelectAll(card, focus);
    MsgShow(nullptr, message, ITEM_TABLE, value.c_str(), holder.c_str());
    Fail(SILENT, SILENT);
}

} // namespace

bool CardRangesEditPairs(HWND card)
{
    const ITEMWINDATA data = CardData(card);
    return data.range2Enum != 0 || PopGetCur(DlgGetItem(card, 4473)) <= 0;
}

void CheckEnumRefUnique(HWND card, const std::string& value, uint32_t ownEnumRef, uint32_t ownPackaging)
{
    if (value.empty()) return;
    SAVEDACCESS saved;
    unsigned char row[E::IMAGE_SIZE] = {};
    PutImageText(row, E::Off::AE_Ref, E::Len::AE_Ref, value);
    if (VX_Acces(Base(), MODE_EXACT, INDEX_IAE_REF, row) == 0 && CurrentPos(E::FILE_NUMBER) != ownEnumRef)
        Refuse(card, MSG_REF_USED, value, ImageText(row, E::Off::AR_Ref, E::Len::AR_Ref),
               IsWindowVisible(DlgGetItem(card, ENUM_REF)) ? ENUM_REF : PACK_REF);
    unsigned char packaging[K::IMAGE_SIZE] = {};
    PutImageText(packaging, K::Off::CO_Ref, K::Len::CO_Ref, value);
    if (VX_Acces(Base(), MODE_EXACT, INDEX_ICO_REF, packaging) == 0 &&
        CurrentPos(K::FILE_NUMBER) != ownPackaging)
        Refuse(card, MSG_REF_USED, value, ImageText(packaging, K::Off::AR_Ref, K::Len::AR_Ref),
               IsWindowVisible(DlgGetItem(card, ENUM_REF)) ? ENUM_REF : PACK_REF);
}

void CheckEnumBarcodeUnique(HWND card, const std::string& value, uint32_t ownEnumRef)
{
    if (value.empty()) return;
    SAVEDACCESS saved;
    unsigned char row[E::IMAGE_SIZE] = {};
    PutImageText(row, E::Off::AE_CodeBarre, E::Len::AE_CodeBarre, value);
    if (VX_Acces(Base(), MODE_EXACT, INDEX_IAE_CBARRE, row) == 0 && CurrentPos(E::FILE_NUMBER) != ownEnumRef)
        Refuse(card, MSG_BARCODE_USED, value, ImageText(row, E::Off::AR_Ref, E::Len::AR_Ref), ENUM_BARCODE);
    // Any item's own bar code, this item's included.
    unsigned char item[A::IMAGE_SIZE] = {};
    PutImageText(item, A::Off::AR_CodeBarre, A::Len::AR_CodeBarre, value);
    if (VX_Acces(Base(), MODE_EXACT, INDEX_IAR_CBARRE, item) == 0)
        Refuse(card, MSG_BARCODE_USED, value, ImageText(item, A::Off::AR_Ref, A::Len::AR_Ref), ENUM_BARCODE);
}

void ArticleCardEnableDetail(HWND card) noexcept
{
    GXCore::Boundary([&] {
        const ITEMWINDATA data = CardData(card);
        const bool writable = ProtCanWrite(FN_CARD) && data.lock;
        const bool pairs = CardRangesEditPairs(card);
        EnableWindow(DlgGetItem(card, ENUM_REF), writable && pairs);
        EnableWindow(DlgGetItem(card, ENUM_BARCODE), writable && pairs);
        EnableWindow(DlgGetItem(card, ENUM_PRICE), writable && pairs && ProtGetRight(FN_PURCHASE) == 0);
        EnableWindow(DlgGetItem(card, ENUM_TEXT), writable);
        for (int16_t id : {PACK_REF, PACK_VALUE, PACK_QUANTITY}) EnableWindow(DlgGetItem(card, id), writable);
    });
}

void ArticleCardFillDetail(HWND card) noexcept
{
    GXCore::Boundary([&] {
        const ITEMWINDATA data = CardData(card);
        if (IsWindowVisible(DlgGetItem(card, RANGE_LIST))) {
            uint32_t pos = 0;
            if (ListGetFirstSelected(DlgGetItem(card, RANGE_LIST), &pos) < 0 || !pos) {
                for (int16_t id : {ENUM_TEXT, ENUM_REF, ENUM_BARCODE, ENUM_PRICE}) DlgSetText(card, id, "");
                return;
            }
            unsigned char value[G::IMAGE_SIZE] = {};
            Check(VX_SetRecordPos(Base(), INDEX_IAG_ENUMERE, pos, value));
            DlgSetText(card, ENUM_TEXT, ImageText(value, G::Off::EG_Enumere, G::Len::EG_Enumere).c_str());
            if (!CardRangesEditPairs(card)) {
                for (int16_t id : {ENUM_REF, ENUM_BARCODE, ENUM_PRICE}) DlgSetText(card, id, "");
                return;
            }
            unsigned char row[E::IMAGE_SIZE] = {};
            if (!FindEnumRef(ImageText(value, G::Off::AR_Ref, G::Len::AR_Ref),
                             Get<int32_t>(value, G::Off::AG_No), ChosenRange2No(data), row)) {
                DlgSetText(card, ENUM_REF, "");
                DlgSetText(card, ENUM_BARCODE, "");
                return;
            }
            DlgSetText(card, ENUM_REF, ImageText(row, E::Off::AE_Ref, E::Len::AE_Ref).c_str());
            DlgSetText(card, ENUM_BARCODE,
                       ImageText(row, E::Off::AE_CodeBarre, E::Len::AE_CodeBarre).c_str());
            const bool newPrices = IsDlgButtonChecked(card, NEW_PRICES) == BST_CHECKED;
            NumMakePicture(card, ENUM_PRICE,
                           Get<double>(row, newPrices ? E::Off::AE_PrixAchNouv : E::Off::AE_PrixAch),
                           PriceDecimals);
            return;
        }
        uint32_t pos = 0;
        if (ListGetFirstSelected(DlgGetItem(card, CARD_LIST), &pos) < 0 || !pos) {
            for (int16_t id : {PACK_REF, PACK_VALUE, PACK_QUANTITY}) DlgSetText(card, id, "");
            return;
        }
        unsigned char packaging[K::IMAGE_SIZE] = {};
        Check(VX_SetRecordPos(Base(), INDEX_ICO_ENUMERE, pos, packaging));
        DlgSetText(card, PACK_REF, ImageText(packaging, K::Off::CO_Ref, K::Len::CO_Ref).c_str());
        DlgSetText(card, PACK_VALUE, ImageText(packaging, K::Off::EC_Enumere, K::Len::EC_Enumere).c_str());
        NumMakePicture(card, PACK_QUANTITY, Get<double>(packaging, K::Off::EC_Quantite), QuantityDecimals);
    });
}

// The item's range-2 values in the pop, its empty entry first; the card
// remembers the first value.
void ArticleCardFillRange2Pop(HWND card, bool range2) noexcept
{
    GXCore::Boundary([&] {
        ITEMWINDATA data = CardData(card);
        HWND pop = DlgGetItem(card, RANGE2_VALUES);
        PopResetItems(pop);
        data.range2Enum = 0;
        if (range2) {
            char empty[kResTextSize] = {};
            ResGetString(NO_RANGE2_VALUE, empty);
            PopInsertItem(pop, 0, 0, empty, 0);
            unsigned char item[A::IMAGE_SIZE] = {};
            CardReadItem(data, item);
            const std::string reference = ImageText(item, A::Off::AR_Ref, A::Len::AR_Ref);
            unsigned char value[G::IMAGE_SIZE] = {};
            PutImageText(value, G::Off::AR_Ref, G::Len::AR_Ref, reference);
            Put<short>(value, G::Off::AG_Type, 1);
            short index = 1;
            WalkIndex(
                INDEX_IAG_ENUMERE, G::FILE_NUMBER, value,
                [&] {
                    return ImageText(value, G::Off::AR_Ref, G::Len::AR_Ref) == reference &&
                           Get<short>(value, G::Off::AG_Type) == 1;
                },
                [&] {
                    if (index == 1) data.range2Enum = CurrentPos(G::FILE_NUMBER);
                    PopInsertItem(pop, index, 0,
                                  ImageText(value, G::Off::EG_Enumere, G::Len::EG_Enumere).c_str(), index);
                    ++index;
                });
            PopSetCur(pop, data.range2Enum ? 1 : 0);
        }
        ItemWinStore(card, data);
    });
}

// Another entry of the pop: the card remembers its value (the n-th range-2
// value of the item) and shows the list again.
void ArticleCardOnRange2Pop(HWND card) noexcept
{
    GXCore::Boundary([&] {
        ITEMWINDATA data = CardData(card);
        const long chosen = PopGetCur(DlgGetItem(card, RANGE2_VALUES));
        data.range2Enum = 0;
        if (chosen > 0) {
            unsigned char item[A::IMAGE_SIZE] = {};
            CardReadItem(data, item);
            const std::string reference = ImageText(item, A::Off::AR_Ref, A::Len::AR_Ref);
            unsigned char value[G::IMAGE_SIZE] = {};
            PutImageText(value, G::Off::AR_Ref, G::Len::AR_Ref, reference);
            Put<short>(value, G::Off::AG_Type, 1);
            long index = 1;
            WalkIndex(
                INDEX_IAG_ENUMERE, G::FILE_NUMBER, value,
                [&] {
                    return !data.range2Enum &&
                           ImageText(value, G::Off::AR_Ref, G::Len::AR_Ref) == reference &&
                           Get<short>(value, G::Off::AG_Type) == 1;
                },
                [&] {
                    if (index++ == chosen) data.range2Enum = CurrentPos(G::FILE_NUMBER);
                });
        }
        ItemWinStore(card, data);
        ItemCardRereadList(card);
        ArticleCardEnableDetail(card);
        ArticleCardFillDetail(card);
    });
}

short ArticleCardSaveRangeRow(HWND card) noexcept
{
    bool locked = false;
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        const ITEMWINDATA data = CardData(card);
        unsigned char item[A::IMAGE_SIZE] = {};
        CardReadItem(data, item);
        const std::string reference = ImageText(item, A::Off::AR_Ref, A::Len::AR_Ref);
        const std::string text = CardText(card, ENUM_TEXT), enumRef = CardText(card, ENUM_REF),
                          barcode = CardText(card, ENUM_BARCODE);
        const double price = DlgGetReal(card, ENUM_PRICE, 4);
        if (text.empty()) Fail(SILENT, SILENT);
        FailCbErr(LockFiles(Base(), LOCK_EXCLUSIVE, E::FILE_NUMBER, G::FILE_NUMBER, -1));
        locked = true;
        const bool pairs = CardRangesEditPairs(card);
        const short type = pairs ? 0 : 1;
        const bool newPrices = IsDlgButtonChecked(card, NEW_PRICES) == BST_CHECKED;
        HWND list = DlgGetItem(card, RANGE_LIST);
        uint32_t selected = 0;
        if (ListGetFirstSelected(list, &selected) < 0) selected = 0;
        unsigned char value[G::IMAGE_SIZE] = {};
        PutImageText(value, G::Off::AR_Ref, G::Len::AR_Ref, reference);
        Put<short>(value, G::Off::AG_Type, type);
        PutImageText(value, G::Off::EG_Enumere, G::Len::EG_Enumere, text);
        if (VX_Acces(Base(), MODE_EXACT, INDEX_IAG_ENUMERE, value) == 0 &&
            CurrentPos(G::FILE_NUMBER) != selected) {
            MsgShow(nullptr, MSG_VALUE_PRESENT, TARIFF_TABLE, text.c_str());
            DlgSelectAll(card, ENUM_TEXT);
            Fail(SILENT, SILENT);
        }
        const int32_t second = ChosenRange2No(data);
        auto writePrice = [&](unsigned char* row) {
            Put<double>(row, newPrices ? E::Off::AE_PrixAchNouv : E::Off::AE_PrixAch, price);
            PutImageText(row, E::Off::AE_Ref, E::Len::AE_Ref, enumRef);
            PutImageText(row, E::Off::AE_CodeBarre, E::Len::AE_CodeBarre, barcode);
        };
        auto insertEnumRef = [&](int32_t first) {
            CheckEnumRefUnique(card, enumRef, 0, 0);
            CheckEnumBarcodeUnique(card, barcode, 0);
            unsigned char row[E::IMAGE_SIZE] = {};
            PutImageText(row, E::Off::AR_Ref, E::Len::AR_Ref, reference);
            Put<int32_t>(row, E::Off::AG_No1, first);
            Put<int32_t>(row, E::Off::AG_No2, second);
            writePrice(row);
            Check(InsertArtEnumRef(row));
        };
        if (selected) {
            Check(VX_SetRecordPos(Base(), INDEX_IAG_ENUMERE, selected, value));
            if (ImageText(value, G::Off::EG_Enumere, G::Len::EG_Enumere) != text) {
                PutImageText(value, G::Off::EG_Enumere, G::Len::EG_Enumere, text);
                Check(ModifyArtGamme(value));
            }
            if (type == 0) {
                const int32_t first = Get<int32_t>(value, G::Off::AG_No);
                unsigned char row[E::IMAGE_SIZE] = {};
                if (!FindEnumRef(reference, first, second, row)) {
                    insertEnumRef(first);
                } else {
                    const uint32_t own = CurrentPos(E::FILE_NUMBER);
                    CheckEnumRefUnique(card, enumRef, own, 0);
                    CheckEnumBarcodeUnique(card, barcode, own);
                    Check(VX_SetRecordPos(Base(), INDEX_IAE_GAMME1, own, row));
                    writePrice(row);
                    Check(ModifyArtEnumRef(row));
                }
            }
            ListUpdateRecord(list, selected, TRUE, TRUE);
            ListClearSelection(list, TRUE);
        } else {
            CheckEnumRefUnique(card, enumRef, 0, 0);
            CheckEnumBarcodeUnique(card, barcode, 0);
            std::memset(value, 0, sizeof value);
            PutImageText(value, G::Off::AR_Ref, G::Len::AR_Ref, reference);
            PutImageText(value, G::Off::EG_Enumere, G::Len::EG_Enumere, text);
            Put<short>(value, G::Off::AG_Type, type);
            Check(InsertArtGamme(value));
            const uint32_t inserted = CurrentPos(G::FILE_NUMBER);
            // Its stock rows in every depot of the item.
            using S = CIAL::CFARTSTOCK;
            unsigned char stock[S::IMAGE_SIZE] = {};
            PutImageText(stock, S::Off::AR_Ref, S::Len::AR_Ref, reference);
            const bool twoRanges = Get<short>(item, A::Off::AR_Gamme2) != 0;
            std::vector<int32_t> depots;
            WalkIndex(
                INDEX_IAS_REF, S::FILE_NUMBER, stock,
                [&] { return ImageText(stock, S::Off::AR_Ref, S::Len::AR_Ref) == reference; },
                [&] { depots.push_back(Get<int32_t>(stock, S::Off::DE_No)); });
            for (int32_t depot : depots) AddGamStockRows(reference.c_str(), depot, value, twoRanges);
            if (type == 0) insertEnumRef(Get<int32_t>(value, G::Off::AG_No));
            ListAddRecord(list, inserted, TRUE);
        }
        UnlockFiles(Base(), LOCK_EXCLUSIVE, E::FILE_NUMBER, G::FILE_NUMBER, -1);
        locked = false;
        for (int16_t id : {ENUM_REF, ENUM_BARCODE, ENUM_TEXT, ENUM_PRICE}) DlgSetText(card, id, "");
        DlgSelectAll(card, ENUM_REF);
    });
    if (locked) UnlockFiles(Base(), LOCK_EXCLUSIVE, E::FILE_NUMBER, G::FILE_NUMBER, -1);
    if (!fail.GetErreur()) return 0;
    if (fail.GetErreur() != SILENT && fail.GetMsg() > 1) MsgShow(nullptr, fail.GetMsg(), ITEM_TABLE);
    return 1;
}

short ArticleCardSavePackagingRow(HWND card) noexcept
{
    const std::string enumeration = CardText(card, PACK_VALUE), enumRef = CardText(card, PACK_REF);
    const double quantity = DlgGetReal(card, PACK_QUANTITY, QuantityDecimals);
    if (enumeration.empty() || RealCompare(quantity, 0) < 0) {
        MsgShow(nullptr, MSG_PACKAGING_INVALID, MESSAGES);
        return 1;
    }
    bool locked = false;
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        const ITEMWINDATA data = CardData(card);
        unsigned char item[A::IMAGE_SIZE] = {};
        CardReadItem(data, item);
        const std::string reference = ImageText(item, A::Off::AR_Ref, A::Len::AR_Ref);
        Check(VX_LockFile(Base(), K::FILE_NUMBER, LOCK_EXCLUSIVE));
        locked = true;
        HWND list = DlgGetItem(card, CARD_LIST);
        uint32_t selected = 0;
        if (ListGetFirstSelected(list, &selected) < 0) selected = 0;
        unsigned char row[K::IMAGE_SIZE] = {};
        PutImageText(row, K::Off::AR_Ref, K::Len::AR_Ref, reference);
        PutImageText(row, K::Off::EC_Enumere, K::Len::EC_Enumere, enumeration);
        Check(VX_Acces(Base(), MODE_EQUAL_OR_GREATER, INDEX_ICO_ENUMERE, row));
        const bool present = VX_GetFI(Base(), K::FILE_NUMBER) == 0 &&
                             ImageText(row, K::Off::AR_Ref, K::Len::AR_Ref) == reference &&
                             ImageText(row, K::Off::EC_Enumere, K::Len::EC_Enumere) == enumeration;
        if (present && (!selected || CurrentPos(K::FILE_NUMBER) != selected)) {
            MsgShow(nullptr, MSG_PACKAGING_PRESENT, TARIFF_TABLE, enumeration.c_str());
            DlgSelectAll(card, PACK_VALUE);
            Fail(SILENT, SILENT);
        }
        if (selected) {
            CheckEnumRefUnique(card, enumRef, 0, selected);
            Check(VX_SetRecordPos(Base(), INDEX_ICO_ENUMERE, selected, row));
            PutImageText(row, K::Off::CO_Ref, K::Len::CO_Ref, enumRef);
            PutImageText(row, K::Off::EC_Enumere, K::Len::EC_Enumere, enumeration);
            Put<double>(row, K::Off::EC_Quantite, quantity);
            Check(ModifyCondition(row));
            ListUpdateRecord(list, selected, TRUE, TRUE);
        } else {
            CheckEnumRefUnique(card, enumRef, 0, 0);
            std::memset(row, 0, sizeof row);
            PutImageText(row, K::Off::AR_Ref, K::Len::AR_Ref, reference);
            PutImageText(row, K::Off::EC_Enumere, K::Len::EC_Enumere, enumeration);
            Put<double>(row, K::Off::EC_Quantite, quantity);
            PutImageText(row, K::Off::CO_Ref, K::Len::CO_Ref, enumRef);
            Check(InsertCondition(row));
            ListAddRecord(list, CurrentPos(K::FILE_NUMBER), TRUE);
        }
        VX_UnLockFile(Base(), K::FILE_NUMBER, LOCK_EXCLUSIVE);
        locked = false;
        for (int16_t id : {PACK_REF, PACK_VALUE, PACK_QUANTITY}) DlgSetText(card, id, "");
        DlgSelectAll(card, PACK_REF);
    });
    if (locked) VX_UnLockFile(Base(), K::FILE_NUMBER, LOCK_EXCLUSIVE);
    if (!fail.GetErreur()) return 0;
    if (fail.GetErreur() != SILENT && fail.GetMsg() > 1) MsgShow(nullptr, fail.GetMsg(), TARIFF_TABLE);
    return 1;
}
