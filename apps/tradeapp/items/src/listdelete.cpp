// Deleting items from the item list: each selected item is tested against
// everything in the base that still needs it, then its agenda events, its
// dependent rows and files and the item itself are removed. The checks
// that refuse (archived tickets, keyboard shortcuts, pending orders) run
// before the agenda events go, so that a refused item loses nothing.
#include <cstdio>
#include <cstring>

#include "cial/f_aboligne.h"
#include "cial/f_agenda.h"
#include "cial/f_artclient.h"
#include "cial/f_artfourniss.h"
#include "cial/f_article.h"
#include "cial/f_artstock.h"
#include "cial/f_cdeattligne.h"
#include "cial/f_clavier.h"
#include "cial/f_docligne.h"
#include "cial/f_lignearchive.h"
#include "cial/f_nomenclat.h"
#include "cial/f_tarif.h"
#include "cial/f_tarifselect.h"
#include "cial/p_communication.h"
#include "cial/p_expedition.h"
#include "cial/p_parametrecial.h"
#include "cial/p_preferences.h"
#include "cpta/f_comptet.h"
#include "gxcore/boundary.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/list/list.h"
#include "gxtk/text/realnum.h"
#include "gxtk/window/busy.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/winstate.h"
#include "listwindow_internal.h"
#include "storeengine.h"
#include "tradebiz/doctypes.h"
#include "tradebiz/locks.h"
#include "tradebiz/records.h"
#include "tradeitems/articlestore.h"
#include "tradeitems/cardopen.h"
#include "tradeitems/itemlist.h"
#include "tradeitems/itempage.h"
#include "tradeitems/listwindow.h"
#include "tradeitems/removal.h"
#include "tradestate/cialcache.h"
#include "tradestate/databases.h"
#include "tradestate/userprefs.h"

using namespace ItemStore;
using A = CIAL::CFARTICLE;

namespace {

constexpr short MODE_DELETE = 4, MODE_NEXT = 8, MODE_EQUAL_OR_GREATER = 12;
constexpr short LOCK_SHARED = 0, LOCK_EXCLUSIVE_GROUP = 1;
constexpr short NOTICE_DELETED = 6, SCOPE_THIS_STATION = 1, SCOPE_ALL_STATIONS = 3;
constexpr short REFUSED_SILENTLY = 1;
constexpr short FILE_COMPTET = 10, FILE_AGENDA = 28, FILE_TARIF = 31, FILE_TARIFSELECT = 32;
constexpr short FILE_DOCLIGNE = 37, FILE_ABOLIGNE = 48;
constexpr short FILE_LOCKED_DELETE = -2511, RECORD_LOCKED = -2512, FILE_LOCKED_MODIFY = -2513;
constexpr short VRAC_COMMUNICATION = 41;
constexpr size_t REF = 20;
constexpr int16_t AGENDA_EVENT_WINDOW = 14050, COMPONENTS_WINDOW = 9420;
constexpr short CONFIRM_TABLE = 2037, CONFIRM_QUESTION = 2043;

// The deletion request of the list's walk.
using REQUEST = LISTEACHNOTE;

// Copies a text cut to width - 1 bytes; the rest of the field stays zero.
void CopyText(void* to, const char* text, size_t width)
{
    std::memcpy(to, text, strnlen(text, width - 1));
}

bool SameRef(const void* at, const char* reference)
{
    return std::strncmp(static_cast<const char*>(at), reference, REF) == 0;
}

// Prepares the refusal's text with its arguments and raises it.
template <class... ARGS> void Refuse(short message, ARGS... args)
{
    ErrSetMessage(nullptr, message, ITEM_TABLE, args...);
    Fail(message, message);
}

// Shows a refusal at once and stops without a second message.
template <class... ARGS> void RefuseNow(short message, ARGS... args)
{
    BusyCursor(3);
    MsgShow(nullptr, message, ITEM_TABLE, args...);
    Fail(REFUSED_SILENTLY, REFUSED_SILENTLY);
}

// Searches `file` through `index` from `row` (its key set by the caller):
// whether a record whose text at `at` is the reference was found.
bool Hit(short file, short index, unsigned char* row, size_t at, const char* reference)
{
    Check(VX_Acces(Base(), MODE_EQUAL_OR_GREATER, index, row));
    return VX_GetFI(Base(), file) == 0 && SameRef(row + at, reference);
}

template <size_t N>
bool HitByRef(short file, short index, size_t at, const char* reference, unsigned char (&row)[N])
{
    std::memset(row, 0, N);
    CopyText(reinterpret_cast<char*>(row + at), reference, REF);
    return Hit(file, index, row, at, reference);
}

void CheckParameterItems(const char* reference)
{
    using P = CIAL::CPPREFERENCES;
    using C = CIAL::CPCOMMUNICATION;
    using R = CIAL::CPPARAMETRECIAL;
    using E = CIAL::CPEXPEDITION;
    auto named = [&](const unsigned char* image, size_t at) {
        return image && SameRef(image + at, reference);
    };
    if (named(PreferencesTable, P::Off::PR_RefEsc)) Refuse(4427, reference);
    if (named(PreferencesTable, P::Off::PR_RefTaxeNP)) Refuse(4463, reference);
    const unsigned char* communication = CialParameterImage(VRAC_COMMUNICATION);
    if (named(communication, C::Off::AR_RefAttente)) Refuse(4466, reference);
    if (named(communication, C::Off::AR_RefExonere)) Refuse(4467, reference);
    if (named(communication, C::Off::AR_RefTVA)) Refuse(4468, reference);
    for (size_t i = 0; i < 3; ++i)
        if (named(ParametreCialTable, R::Off::P_RefArticleRessource + i * R::Len::P_RefArticleRessource))
            Refuse(4472, reference);
    constexpr size_t MODES = 50, MODE_SIZE = E::IMAGE_SIZE / MODES;
    for (size_t i = 0; i < MODES; ++i)
        if (named(ExpeditTable, E::Off::AR_Ref + i * MODE_SIZE)) Refuse(4473, reference);
}

void CheckStock(const char* reference)
{
    using S = CIAL::CFARTSTOCK;
    unsigned char row[S::IMAGE_SIZE] = {};
    CopyText(reinterpret_cast<char*>(row), reference, REF);
    auto real = [&](size_t at) {
        double v;
        std::memcpy(&v, row + at, sizeof v);
        return v;
    };
    WalkIndex(
        56, S::FILE_NUMBER, row, [&] { return SameRef(row, reference); },
        [&] {
            for (size_t at : {S::Off::AS_MontSto, S::Off::AS_QteSto, S::Off::AS_QteRes, S::Off::AS_QteCom,
                              S::Off::AS_QteResCM, S::Off::AS_QteComCM, S::Off::AS_QtePrepa})
                if (RealCompare(real(at), 0) != 0) Refuse(4402, reference);
        });
}

void CheckUses(const char* reference)
{
    {
        using N = CIAL::CFNOMENCLAT;
        unsigned char row[N::IMAGE_SIZE];
        if (HitByRef(N::FILE_NUMBER, 64, N::Off::NO_RefDet, reference, row))
            Refuse(4419, reinterpret_cast<char*>(row + N::Off::AR_Ref), reference);
    }
    {
        using T = CIAL::CFTARIF;
        unsigned char row[T::IMAGE_SIZE];
        if (HitByRef(FILE_TARIF, 98, T::Off::AR_Ref, reference, row))
            Refuse(4425, reinterpret_cast<char*>(row + T::Off::TF_Intitule), reference);
        using TS = CIAL::CFTARIFSELECT;
        unsigned char select[TS::IMAGE_SIZE] = {};
        const short interes = 1;
        std::memcpy(select + TS::Off::TS_Interes, &interes, 2);
        CopyText(reinterpret_cast<char*>(select + TS::Off::TS_Ref), reference, REF);
        if (Hit(FILE_TARIFSELECT, 100, select, TS::Off::TS_Ref, reference) &&
            *reinterpret_cast<short*>(select + TS::Off::TS_Interes) == 1) {
            std::memset(row, 0, sizeof row);
            std::memcpy(row + T::Off::TF_No, select + TS::Off::TF_No, 4);
            Check(VX_Acces(Base(), MODE_EQUAL_OR_GREATER, 97, row));
            Refuse(4403, reinterpret_cast<char*>(row + T::Off::TF_Intitule), reference);
        }
    }
    {
        using L = CIAL::CFDOCLIGNE;
        unsigned char row[L::IMAGE_SIZE];
        if (HitByRef(FILE_DOCLIGNE, 131, L::Off::AR_Ref, reference, row)) {
            short domain = 0, type = 0;
            std::memcpy(&domain, row + L::Off::DO_Domaine, 2);
            std::memcpy(&type, row + L::Off::DO_Type, 2);
            char name[256] = {}, document[300] = {};
            GetDocTypeName(domain, type, 0, name);
            std::snprintf(document, sizeof document, "%s %s", name,
                          reinterpret_cast<char*>(row + L::Off::DO_Piece));
            Refuse(4426, document, reference);
        }
        using B = CIAL::CFABOLIGNE;
        unsigned char line[B::IMAGE_SIZE];
        if (HitByRef(FILE_ABOLIGNE, 193, B::Off::AR_Ref, reference, line)) Refuse(4453, reference);
    }
    {
        unsigned char item[A::IMAGE_SIZE] = {};
        CopyText(reinterpret_cast<char*>(item + A::Off::AR_Substitut), reference, REF);
        if (VX_Acces(Base(), MODE_EQUAL_OR_GREATER, 26, item) == 0 && VX_GetFI(Base(), FILE_ARTICLE) == 0)
            Refuse(4455, reference, reinterpret_cast<char*>(item + A::Off::AR_Ref));
    }
}

void CheckAccounts(const char* reference)
{
    using FO = CIAL::CFARTFOURNISS;
    unsigned char supplier[FO::IMAGE_SIZE] = {};
    CopyText(reinterpret_cast<char*>(supplier), reference, REF);
    WalkIndex(
        39, FO::FILE_NUMBER, supplier, [&] { return SameRef(supplier, reference); },
        [&] { CheckAccountLocked(reinterpret_cast<char*>(supplier + FO::Off::CT_Num)); });
    using CL = CIAL::CFARTCLIENT;
    unsigned char customer[CL::IMAGE_SIZE] = {};
    CopyText(reinterpret_cast<char*>(customer), reference, REF);
    WalkIndex(
        45, CL::FILE_NUMBER, customer, [&] { return SameRef(customer, reference); },
        [&] { CheckAccountLocked(reinterpret_cast<char*>(customer + CL::Off::CT_Num)); });
}

// Archived tickets, keyboard shortcuts and pending orders: refusals shown at
// once.
void CheckTillUses(const char* reference)
{
    using LA = CIAL::CFLIGNEARCHIVE;
    unsigned char archived[LA::IMAGE_SIZE];
    if (HitByRef(LA::FILE_NUMBER, 220, LA::Off::AR_Ref, reference, archived)) RefuseNow(4464, reference);
    using K = CIAL::CFCLAVIER;
    unsigned char key[K::IMAGE_SIZE];
    if (HitByRef(K::FILE_NUMBER, 225, K::Off::AR_Ref, reference, key)) RefuseNow(4465, reference);
    using CE = CIAL::CFCDEATTLIGNE;
    unsigned char pending[CE::IMAGE_SIZE];
    if (HitByRef(CE::FILE_NUMBER, 241, CE::Off::AR_Ref, reference, pending))
        RefuseNow(4469, reference, reinterpret_cast<char*>(pending + CE::Off::CE_Piece));
}

void DeleteAgendaEvents(const char* reference)
{
    using G = CIAL::CFAGENDA;
    auto key = [&](unsigned char* event) {
        std::memset(event, 0, G::IMAGE_SIZE);
        const short domain = 4;
        std::memcpy(event + G::Off::AG_Domaine, &domain, 2);
        CopyText(reinterpret_cast<char*>(event + G::Off::AG_Interes), reference, REF);
    };
    auto ours = [&](const unsigned char* event) {
        return *reinterpret_cast<const short*>(event + G::Off::AG_Domaine) == 4 &&
               SameRef(event + G::Off::AG_Interes, reference);
    };
    unsigned char event[G::IMAGE_SIZE];
    key(event);
    Check(VX_Acces(Base(), MODE_EQUAL_OR_GREATER, 84, event));
    if (VX_GetFI(Base(), FILE_AGENDA) || !ours(event)) return;
    BusyCursor(3);
    const int answer = MsgShow(nullptr, 4404, ITEM_TABLE, reference);
    if (answer == IDNO) Fail(REFUSED_SILENTLY, REFUSED_SILENTLY);
    BusyCursor(2);
    key(event);
    Check(VX_Acces(Base(), MODE_EQUAL_OR_GREATER, 84, event));
    while (VX_GetFI(Base(), FILE_AGENDA) == 0 && ours(event)) {
        uint32_t position = 0;
        Check(VX_GetRecordPos(Base(), FILE_AGENDA, &position));
        if (HWND open = WinFindChild(AGENDA_EVENT_WINDOW, 4, &position)) WinClose(open);
        Check(VX_Acces(Base(), MODE_DELETE, 84, event));
        key(event);
        Check(VX_Acces(Base(), MODE_EQUAL_OR_GREATER, 84, event));
    }
    Check(VX_Notify(Base(), FILE_AGENDA, NOTICE_DELETED, 0, SCOPE_THIS_STATION, 0));
}

void CloseWindowOn(int16_t id, uint32_t position)
{
    if (HWND open = WinFindChild(id, 4, &position)) WinClose(open);
}

void DeleteArticleChecked(HWND window, REQUEST& request)
{
    const short base = Base();
    const uint32_t position = request.record;
    if (VX_IsRecLockMo(base, FILE_ARTICLE, position)) Fail(RECORD_LOCKED, RECORD_LOCKED);
    unsigned char item[A::IMAGE_SIZE] = {};
    Check(VX_SetRecordPos(base, ItemListIndex, position, item));
    char reference[REF] = {};
    CopyText(reference, reinterpret_cast<char*>(item + A::Off::AR_Ref), REF);
    char photo[A::Len::AR_Photo + 1] = {};
    CopyText(photo, reinterpret_cast<char*>(item + A::Off::AR_Photo), sizeof photo);

    CheckParameterItems(reference);
    CheckStock(reference);
    CheckUses(reference);
    CheckAccounts(reference);
    CheckTillUses(reference);
    DeleteAgendaEvents(reference);

    CloseItemTariffWindows();
    DeleteArticleTarifs(reference);
    DeleteArticleGamStocks(reference);
    DeleteArticleClients(reference);
    DeleteArticleModeles(reference);
    DeleteArticleGammes(reference);
    DeleteArticleNomenclatures(reference);
    DeleteArticleGlossStocks(reference);
    DeleteArticlePrix(reference);
    DeleteArticleMedia(reference, photo);
    CloseWindowOn(ITEM_CARD_WINDOW, position);
    CloseWindowOn(COMPONENTS_WINDOW, position);

    Check(VX_SetRecordPos(base, ItemListIndex, position, item));
    Check(DeleteArticle(item));
    HWND list = DlgGetItem(window, ITEM_LIST_CONTROL);
    const long row = ListFindRecordRow(list, position);
    if (row >= 0) ListRemoveRow(list, row, TRUE);
    Check(
        VX_Notify(base, FILE_ARTICLE, NOTICE_DELETED, 0, SCOPE_ALL_STATIONS, static_cast<int32_t>(position)));
    request.removed = 1;
    request.stop = 0;
}

} // namespace

void CheckAccountLocked(const char* account)
{
    if (!account[0]) return;
    unsigned char comptet[CPTA::CFCOMPTET::IMAGE_SIZE] = {};
    if (FindComptetByNum(account, comptet) != 1) return;
    uint32_t position = 0;
    if (VX_GetRecordPos(AccountingDbHandle, FILE_COMPTET, &position) == 0 &&
        VX_IsRecLockMo(AccountingDbHandle, FILE_COMPTET, position))
        Fail(RECORD_LOCKED, RECORD_LOCKED);
}

short ArticleListDeleteRow(HWND window, void* record) noexcept
{
    auto& request = *static_cast<REQUEST*>(record);
    if (ItemListFile != FILE_ARTICLE) return 0;
    request.removed = 0;
    request.stop = 1;
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        if (UserPrefs.deleteConfirmation == 1) {
            unsigned char item[A::IMAGE_SIZE] = {};
            Check(VX_SetRecordPos(Base(), ItemListIndex, request.record, item));
            BusyCursor(3);
            const int answer = MsgShow(nullptr, CONFIRM_QUESTION, CONFIRM_TABLE, item);
            BusyCursor(2);
            if (answer == IDNO) {
                request.stop = 0;
                return;
            }
            if (answer != IDYES) return;
        }
        DeleteArticleChecked(window, request);
    });
    if (fail.GetErreur() == 0) return 0;
    request.removed = 0;
    request.stop = 1;
    return fail.GetMsg() ? fail.GetMsg() : REFUSED_SILENTLY;
}

void ArticleListDeleteSelected(HWND window) noexcept
{
    const short base = Base();
    bool shared = false, exclusive = false, accounts = false;
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        if (VX_IsFileLockDl(base, FILE_ARTICLE)) Fail(FILE_LOCKED_DELETE, FILE_LOCKED_DELETE);
        if (VX_IsFileLockMo(base, FILE_ARTICLE)) Fail(FILE_LOCKED_MODIFY, FILE_LOCKED_MODIFY);
        FailCbErr(
            LockFiles(base, LOCK_SHARED, FILE_TARIFSELECT, FILE_TARIF, FILE_DOCLIGNE, FILE_ABOLIGNE, -1));
        shared = true;
        FailCbErr(LockFiles(base, LOCK_EXCLUSIVE_GROUP, 17, 16, 19, 14, 15, 12, 21, 20, 24, 23, 18, 11, 28,
                            22, 13, -1));
        exclusive = true;
        FailCbErr(LockFiles(AccountingDbHandle, LOCK_EXCLUSIVE_GROUP, FILE_COMPTET, -1));
        accounts = true;
        const short answer = ListForEachSelected(DlgGetItem(window, ITEM_LIST_CONTROL), window,
                                                 ITEM_LIST_CONTROL, LREQ_EACHROW, nullptr);
        if (answer) Fail(answer, answer);
    });
    if (fail.GetErreur() && fail.GetMsg() > 1) MsgShow(nullptr, fail.GetMsg(), ITEM_TABLE);
    if (accounts) UnlockFiles(AccountingDbHandle, LOCK_EXCLUSIVE_GROUP, FILE_COMPTET, -1);
    if (exclusive)
        UnlockFiles(base, LOCK_EXCLUSIVE_GROUP, 17, 16, 19, 14, 15, 12, 21, 20, 24, 23, 18, 11, 28, 22, 13,
                    -1);
    if (shared)
        UnlockFiles(base, LOCK_SHARED, FILE_TARIFSELECT, FILE_TARIF, FILE_DOCLIGNE, FILE_ABOLIGNE, -1);
    ArticleListUpdateCommands(window);
}
