// Creating, opening, loading and closing the commercial database of the
// company.
//
//  1. OpenCommercialBase leaves the object open only when its type, its
//     version and the login were accepted (a refused login is a cancel).
//  2. LoadCommercialParameters registers the main window on the parameter
//     records 0 to 56 of the base, and CloseCommercialBase unregisters
//     exactly those.
//  3. The quantity and amount pictures found before the first opening are
//     the ones the closing puts back.
#include <cstring>

#include "cial/p_parametrecial.h"
#include "cial/p_preferences.h"
#include "cialrules/cialdatabase.h"
#include "cptarules/cptadatabase.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/base/ressearch.h"
#include "gxtk/base/restext.h"
#include "gxtk/controls/editfmt.h"
#include "gxtk/db/rights/login.h"
#include "gxtk/db/rights/rights.h"
#include "gxtk/files/filereg.h"
#include "gxtk/text/numformat.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/busy.h"
#include "tradeshell/company.h"
#include "tradestate/cialcache.h"
#include "tradestate/databases.h"
#include "tradestate/installation.h"
#include "tradestate/session.h"
#include "tradestate/userprefs.h"
#include "vodex/files/vxfile.h"
#include "vodex/intf/objfile.h"

char CurrentUserName[256];

namespace {

constexpr short kCialSet = 2000;
constexpr uint32_t kTypeCial = 0x4349414C;    // "CIAL"
constexpr uint32_t kCreatorVako = 0x56414B4F; // "VAKO"
constexpr short kUsersFile = 43, kRightsFile = 44, kUsersIndex = 169, kRightsIndex = 170;
constexpr short kBusyTemplate = 751;
constexpr int16_t kBusyLine = 750;

// The pictures the program started with, put back when the file closes.
struct STARTPICTURES {
    bool kept = false;
    char quantity[SESSION_PICTURE_SIZE + 1] = {};
    char amount[SESSION_PICTURE_SIZE + 1] = {};
} startPictures;

void KeepStartPictures()
{
    if (startPictures.kept) return;
    std::memcpy(startPictures.quantity, QuantityPicture, sizeof startPictures.quantity);
    std::memcpy(startPictures.amount, AmountPicture, sizeof startPictures.amount);
    startPictures.kept = true;
}

void Show(const GXCore::FAILINFO& f, short table = IDMT_COMPANY)
{
    if (f.GetErreur() != 1 && f.GetMsg() != 0) MsgShow(nullptr, f.GetMsg(), table);
}

template <class F> int Guarded(F&& work, short table = IDMT_COMPANY)
{
    try {
        return work();
    } catch (const GXCore::FAILINFO& f) {
        Show(f, table);
    } catch (...) {
        MsgShow(nullptr, GXCore::GXERR_UNKNOWN, table);
    }
    return 0;
}

tagPATHREF PathRef(const char* path)
{
    tagPATHREF ref = {};
    std::strncpy(ref.szPath, path, sizeof ref.szPath - 1);
    return ref;
}

int16_t Word(const unsigned char* image, size_t offset)
{
    int16_t v;
    std::memcpy(&v, image + offset, sizeof v);
    return v;
}

// The three display preferences the file's parameters bound.
void BoundPreferences()
{
    if (Word(PreferencesTable, 32) == 0) UserPrefs.marginDisplay = 0;  // PR_Marge
    if (Word(ParametreCialTable, 10) == 0) UserPrefs.stockDisplay = 0; // P_StockSaisie
    const int16_t v = Word(PreferencesTable, 26);                      // PR_Confirmation
    if ((v == 2 && UserPrefs.deleteConfirmation == 0) || (v == 1 && UserPrefs.deleteConfirmation != 1))
        UserPrefs.deleteConfirmation = v;
}

} // namespace

int32_t CompanyFileSizeKb(int32_t entered) noexcept
{
    return entered < kCompanyMinKb ? kCompanyMinKb : entered;
}

int CreateCommercialFile(const char* path, uint32_t size, int initialise) noexcept
{
    CCIALDATABASEAPPL db;
    bool created = false;
    const int done = Guarded([&] {
        char title[kResTextSize + 1] = {}, format[kResTextSize + 1] = {}, name[260] = {},
                                  line[kResTextSize + 260] = {};
        ResGetString(IDS_CREATINGTITLE, title);
        ResGetString(IDS_CREATINGLINE, format);
        FileGetDisplayName(path, name);
        wsprintfA(line, format, name);
        struct BUSY {
            bool on;
            ~BUSY()
            {
                if (on) BusyEnd();
            }
        } busy{BusyBeginDelayed(nullptr, kBusyTemplate, ModGetMainWindow(), title, 0, FALSE) == 0};
        BusySetText(kBusyLine, line);
        const tagPATHREF ref = PathRef(path);
        const HINSTANCE module = ResFindModule("VDXB", kCialSet);
        const short mode = CompanyOpenMode(InstallationFlags, true);
        db.Create(module, kCialSet, &ref, mode, kTypeCial, kCreatorVako, size);
        created = true;
        if (initialise) {
            db.Open(module, kCialSet, &ref, mode, nullptr);
            db.Initialize();
            db.Close();
        }
        return 1;
    });
    if (!done) {
        CloseBaseQuietly(db);
        if (created) FileDelete(path);
    }
    return done;
}

int OpenCommercialBase(const char* path, short mode, CCIALDATABASEAPPL& db, const char* user,
                       const char* password, int login) noexcept
{
    if (db.IsOpen()) return 1;
    const int done = Guarded([&] {
        const tagPATHREF ref = PathRef(path);
        db.Open(ResFindModule("VDXB", kCialSet), kCialSet, &ref, mode, nullptr);
        if (db.GetType() != kTypeCial) GXCore::ThrowFail(MSG_NOTCIAL);
        const uint32_t file = db.GetFileVers(), program = db.GetFileResVers();
        if (file < program) GXCore::ThrowFail(MSG_CIALOLDER);
        if (file > program) GXCore::ThrowFail(MSG_CIALNEWER);
        db.SetCache(1);
        db.SetAuxDataCreator(kCreatorVako);
        if (login) {
            if (!user && !CurrentUserName[0]) db.GetUserNameA(CurrentUserName);
            const char* proposed = user ? user : CurrentUserName;
            char name[kProtNameSize] = {};
            std::memcpy(name, proposed, strnlen(proposed, kProtNameSize - 1));
            if (ProtLogin(nullptr, IDR_CIALPROTEC, ModGetMainWindow(), db.GetRef(), kUsersFile, kRightsFile,
                          kUsersIndex, kRightsIndex, name, user ? password : nullptr) != 0)
                Fail(1, 0);
            if (user) {
                std::strncpy(CurrentUserName, user, sizeof CurrentUserName - 1);
                std::strncpy(LoggedUserName, name, sizeof LoggedUserName - 1);
            } else {
                std::strncpy(LoggedUserName, name, sizeof LoggedUserName - 1);
            }
        }
        return 1;
    });
    if (!done) CloseBaseQuietly(db);
    return done;
}

int LoadCommercialParameters() noexcept
{
    CCIALDATABASEAPPL& db = CommercialDatabase();
    const int done = Guarded([&] {
        KeepStartPictures();
        CommercialDbHandle = db.GetRef();
        LoadCommercialParameterCache(db);
        TakeOverCommercialPictures();
        EditSetDecimalsClass2(QuantityDecimals);
        for (short n = 0; n < CIAL_PARAMETER_COUNT; ++n)
            FailOSErr(WinRegisterNotify(ModGetMainWindow(), n, CommercialDbHandle));
        BoundPreferences();
        ApplyColumnLimits();
        std::memset(DocWorkBlockA, 0, sizeof DocWorkBlockA);
        std::memset(DocWorkBlockB, 0, sizeof DocWorkBlockB);
        // The pending scheduled communications belong to a later part of
        // the program: nothing is loaded for them here.
        return 1;
    });
    if (!done) CloseCommercialBase();
    return done;
}

int OpenCompanyFile(const char* path, short mode, const char* user, const char* password, int login) noexcept
{
    if (!OpenCommercialBase(path, mode, CommercialDatabase(), user, password, login)) return 0;
    return LoadCommercialParameters();
}

void CloseCommercialBase() noexcept
{
    CCIALDATABASEAPPL& db = CommercialDatabase();
    if (!db.IsOpen()) return;
    HWND main = ModGetMainWindow();
    const short base = db.GetRef();
    ProtRemoveRights(main, base);
    for (short n = 0; n < CIAL_PARAMETER_COUNT; ++n) WinUnregisterNotify(main, n, base);
    CloseBaseQuietly(db);
    if (startPictures.kept) {
        std::memcpy(QuantityPicture, startPictures.quantity, sizeof startPictures.quantity);
        std::memcpy(AmountPicture, startPictures.amount, sizeof startPictures.amount);
        QuantityDecimals = static_cast<short>(PictureGetDecimals(QuantityPicture));
        EditSetDecimalsClass2(QuantityDecimals);
    }
    std::memset(DocWorkBlockA, 0, sizeof DocWorkBlockA);
    std::memset(DocWorkBlockB, 0, sizeof DocWorkBlockB);
}

int CloseBaseQuietly(VodexObjet::CVXDATABASE& db) noexcept
{
    try {
        if (db.IsOpen()) db.Close();
    } catch (...) {
    }
    return 0;
}

bool CompanyNamesMatch() noexcept
{
    try {
        CCIALDATABASEAPPL& cial = CommercialDatabase();
        CCPTADATABASEAPPL& cpta = AccountingDatabase();
        VodexObjet::CVXVRAC& c = cial.GetVrac(0);
        VodexObjet::CVXVRAC& a = cpta.GetVrac(0);
        c.Read();
        a.Read();
        const char* cname = static_cast<const char*>(c.GetImage());
        const char* aname = static_cast<const char*>(a.GetImage());
        return std::strncmp(cname, aname, 36) == 0;
    } catch (const GXCore::FAILINFO& f) {
        Show(f, 2100);
    } catch (...) {
    }
    return true;
}

void SyncCompanyName() noexcept
{
    try {
        CCIALDATABASEAPPL& cial = CommercialDatabase();
        CCPTADATABASEAPPL& cpta = AccountingDatabase();
        VodexObjet::CVXVRAC& c = cial.GetVrac(0);
        VodexObjet::CVXVRAC& a = cpta.GetVrac(0);
        c.Read();
        a.Read();
        auto* cname = static_cast<char*>(c.GetImage());
        const char* aname = static_cast<const char*>(a.GetImage());
        if (std::strncmp(cname, aname, 36) == 0) return;
        std::strncpy(cname, aname, 35);
        cname[35] = 0;
        c.Write();
        c.VracNotify(3, 8);
    } catch (const GXCore::FAILINFO& f) {
        Show(f, 2100);
    } catch (...) {
    }
}
