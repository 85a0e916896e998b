// Deleting the selected range values and packagings of the card's page 544:
// a packaging with its prices; a range value with its range prices, range
// stocks, enumerated references and last prices, unless a bill of
// materials, a document line or a subscription line uses it.
#include <cstring>
#include <functional>
#include <string>

#include "cial/f_aboligne.h"
#include "cial/f_artenumref.h"
#include "cial/f_artgamme.h"
#include "cial/f_artprix.h"
#include "cial/f_condition.h"
#include "cial/f_docligne.h"
#include "cial/f_gamstock.h"
#include "cial/f_nomenclat.h"
#include "cial/f_tarifcond.h"
#include "cial/f_tarifgam.h"
#include "gxcore/boundary.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/list/list.h"
#include "gxtk/window/dlgctrl.h"
#include "itemcard_internal.h"
#include "listwindow_internal.h"
#include "storeengine.h"
#include "tradebiz/locks.h"
#include "tradeitems/articlestore.h"
#include "tradeitems/itempage.h"

using namespace ItemStore;

namespace {

using G = CIAL::CFARTGAMME;
using K = CIAL::CFCONDITION;

constexpr int16_t CARD_LIST = 4482, RANGE_LIST = 4485;
constexpr short INDEX_IAG_ENUMERE = 34, INDEX_ICO_QUANTITE = 69;
constexpr short TARIFF_TABLE = 6500, MSG_USED_BY_LINE = 6505, MSG_USED_BY_COMPONENTS = 6510;
constexpr short SILENT = 1;

// The rows of a file whose index begins with an item reference (at `at` in
// the record, followed by `number` at `numberAt` when given), from the first
// one on.
void WalkRows(short file, short index, size_t at, const std::string& reference, size_t numberAt,
              int32_t number, const std::function<bool(const unsigned char*)>& same,
              const std::function<void(unsigned char*)>& each)
{
    unsigned char row[LARGEST_ROW] = {};
    std::memcpy(row + at, reference.c_str(), reference.size());
    if (numberAt) Put<int32_t>(row, numberAt, number);
    WalkIndex(
        index, file, row, [&] { return ImageText(row, at, 20) == reference && same(row); },
        [&] { each(row); });
}

// Whether a row of `file` of the item has `number` at `numberAt`.
bool Uses(short file, short index, size_t at, const std::string& reference, size_t numberAt, int32_t number,
          bool keyed)
{
    bool used = false;
    WalkRows(
        file, index, at, reference, keyed ? numberAt : 0, number,
        [&](const unsigned char* row) { return !used && (!keyed || Get<int32_t>(row, numberAt) == number); },
        [&](unsigned char* row) { used = Get<int32_t>(row, numberAt) == number; });
    return used;
}

// Deletes the item's rows of `file` whose `numberAt` holds `number`.
void DeleteNumbered(short file, short index, const std::string& reference, size_t numberAt, int32_t number,
                    short (*remove)(void*))
{
    constexpr short MODE_NEXT = 8;
    unsigned char row[LARGEST_ROW] = {};
    std::memcpy(row, reference.c_str(), reference.size());
    short mode = 12;
    for (;;) {
        Check(VX_Acces(Base(), mode, index, row));
        if (VX_GetFI(Base(), file) || ImageText(row, 0, 20) != reference) return;
        if (Get<int32_t>(row, numberAt) == number) Check(remove(row));
        mode = MODE_NEXT;
    }
}

void DeleteConditionRow(HWND card, LISTEACHNOTE& note)
{
    unsigned char row[K::IMAGE_SIZE] = {};
    Check(VX_SetRecordPos(Base(), INDEX_ICO_QUANTITE, note.record, row));
    if (!ConfirmRowDelete(note, ImageText(row, K::Off::EC_Enumere, K::Len::EC_Enumere))) return;
    note.stop = 1;
    const std::string reference = ImageText(row, K::Off::AR_Ref, K::Len::AR_Ref);
    using T = CIAL::CFTARIFCOND;
    DeleteNumbered(T::FILE_NUMBER, 72, reference, T::Off::CO_No, Get<int32_t>(row, K::Off::CO_No),
                   DeleteTarifCond);
    Check(VX_SetRecordPos(Base(), INDEX_ICO_QUANTITE, note.record, row));
    Check(DeleteCondition(row));
    ListRowDeleted(DlgGetItem(card, CARD_LIST), K::FILE_NUMBER, note);
}

void DeleteArtGammeEnum(HWND card, LISTEACHNOTE& note)
{
    unsigned char value[G::IMAGE_SIZE] = {};
    Check(VX_SetRecordPos(Base(), INDEX_IAG_ENUMERE, note.record, value));
    const std::string text = ImageText(value, G::Off::EG_Enumere, G::Len::EG_Enumere);
    if (!ConfirmRowDelete(note, text)) return;
    note.stop = 1;
    const std::string reference = ImageText(value, G::Off::AR_Ref, G::Len::AR_Ref);
    const int32_t number = Get<int32_t>(value, G::Off::AG_No);
    const bool second = Get<short>(value, G::Off::AG_Type) == 1;
    using N = CIAL::CFNOMENCLAT;
    using D = CIAL::CFDOCLIGNE;
    using L = CIAL::CFABOLIGNE;
    const size_t nomNumber = second ? N::Off::AG_No2 : N::Off::AG_No1;
    if (Uses(N::FILE_NUMBER, second ? 65 : 64, N::Off::NO_RefDet, reference, nomNumber, number, true)) {
        MsgShow(nullptr, MSG_USED_BY_COMPONENTS, TARIFF_TABLE, text.c_str());
        Fail(SILENT, SILENT);
    }
    if (Uses(D::FILE_NUMBER, 131, D::Off::AR_Ref, reference, second ? D::Off::AG_No2 : D::Off::AG_No1, number,
             !second) ||
        Uses(L::FILE_NUMBER, second ? 196 : 193, L::Off::AR_Ref, reference,
             second ? L::Off::AG_No2 : L::Off::AG_No1, number, true)) {
        MsgShow(nullptr, MSG_USED_BY_LINE, TARIFF_TABLE, text.c_str());
        Fail(SILENT, SILENT);
    }
    // Every row of the item naming the value, in each file by its first
    // index on the item.
    struct NUMBERED {
        short file, index;
        size_t first, second;
        short (*remove)(void*);
    };
    using TG = CIAL::CFTARIFGAM;
    using GS = CIAL::CFGAMSTOCK;
    using AE = CIAL::CFARTENUMREF;
    using AP = CIAL::CFARTPRIX;
    static const NUMBERED numbered[] = {
        {TG::FILE_NUMBER, 50, TG::Off::AG_No1, TG::Off::AG_No2, DeleteTarifGam},
        {GS::FILE_NUMBER, 61, GS::Off::AG_No1, GS::Off::AG_No2, DeleteGamStock},
        {AE::FILE_NUMBER, 35, AE::Off::AG_No1, AE::Off::AG_No2, DeleteArtEnumRef},
        {AP::FILE_NUMBER, 79, AP::Off::AG_No1, AP::Off::AG_No2, DeleteArtPrix},
    };
    for (const NUMBERED& n : numbered)
        DeleteNumbered(n.file, n.index, reference, second ? n.second : n.first, number, n.remove);
    Check(VX_SetRecordPos(Base(), INDEX_IAG_ENUMERE, note.record, value));
    Check(DeleteArtGamme(value));
    ListRowDeleted(DlgGetItem(card, RANGE_LIST), G::FILE_NUMBER, note);
}

} // namespace

LRESULT ArticleCardDeleteValueRow(HWND card, bool ranges, LISTEACHNOTE& note) noexcept
{
    note.removed = 0;
    note.stop = 1;
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        if (ranges)
            DeleteArtGammeEnum(card, note);
        else
            DeleteConditionRow(card, note);
    });
    if (!fail.GetErreur()) return 0;
    note.stop = 1;
    if (fail.GetErreur() != SILENT && fail.GetMsg() > 1) MsgShow(nullptr, fail.GetMsg(), ITEM_TABLE);
    return 1;
}

void ArticleCardDeleteValues(HWND card) noexcept
{
    const bool ranges = IsWindowVisible(DlgGetItem(card, RANGE_LIST)) != 0;
    HWND list = DlgGetItem(card, ranges ? RANGE_LIST : CARD_LIST);
    bool locked = false;
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        FailCbErr(LockFiles(Base(), LOCK_EXCLUSIVE, 13, 12, -1));
        locked = true;
        ListForEachSelected(list, card, static_cast<short>(GetDlgCtrlID(list)), LREQ_EACHROW, nullptr);
    });
    if (locked) UnlockFiles(Base(), LOCK_EXCLUSIVE, 13, 12, -1);
    if (fail.GetErreur() && fail.GetMsg() > 1) MsgShow(nullptr, fail.GetMsg(), ITEM_TABLE);
    ArticleCardFillDetail(card);
    ItemWindowUpdateCommands(card, true);
}
