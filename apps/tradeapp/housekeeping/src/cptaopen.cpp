// Opening and closing the accounting database of the open company.
//
//  1. OpenCptaDatabaseLogin leaves the object it was given open only when
//     the type, the version and the login were all accepted.
//  2. AfterOpenCptaDatabase registers the main window on exactly the files
//     of kNotifiedFiles, and CloseCptaDatabase unregisters those, in the
//     same order: a closed accounting file leaves no registration behind.
//  3. The rights that the mapping stored under the commercial base outlive
//     the closing (they belong to the commercial commands).
#include <cstring>

#include "cialrules/cialdatabase.h"
#include "cialrules/rulesupport.h"
#include "cpta/f_eprotcpta_indexes.h"
#include "cptarules/cptadatabase.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/base/ressearch.h"
#include "gxtk/db/rights/login.h"
#include "gxtk/db/rights/rights.h"
#include "gxtk/files/filereg.h"
#include "gxtk/toolkit.h"
#include "tradehk/cptadatabase.h"
#include "tradestate/cptacache.h"
#include "tradestate/databases.h"
#include "tradestate/session.h"

namespace {

constexpr short kCptaSet = 5000;
constexpr uint32_t kTypeCpta = 0x43505441;    // "CPTA"
constexpr uint32_t kCreatorVako = 0x56414B4F; // "VAKO": tradeapp's free fields
constexpr short kUsersFile = 36, kRightsFile = 37, kUsersIndex = 110, kRightsIndex = 111;

// The accounting files whose changes the main window follows.
constexpr short kNotifiedFiles[] = {0, 10, 1, 3, 2, 5, 8, 4, 7, 9, 12, 15, 13, 17};

// A failure already shown, or a cancel: nothing more to show.
bool IsQuiet(const GXCore::FAILINFO& f)
{
    return f.GetErreur() == 1 || f.GetMsg() == 0;
}

void ShowFailure(const GXCore::FAILINFO& f)
{
    if (!IsQuiet(f)) MsgShow(nullptr, f.GetMsg(), IDMT_CPTA);
}

// A user name cut to what the users file holds.
void CopyName(char (&out)[kProtNameSize], const char* name)
{
    const size_t n = strnlen(name, kProtNameSize - 1);
    std::memcpy(out, name, n);
    out[n] = 0;
}

// The right of the logged user on an accounting function, -1 without one.
short ReadCptaRight(CCPTADATABASEAPPL& db, short function)
{
    CPTA::CFEPROTCPTA right(&db);
    char name[kProtNameSize];
    CopyName(name, LoggedUserName);
    if (!CialRules::ReadExact<CPTA::CIEPCPTA_NOM>(right, name, function)) return -1;
    if (std::strcmp(right.GetPR_Nom(), name) != 0 || right.GetEP_Menu() != function) return -1;
    return right.GetEP_Type();
}

// The three rights the third-party and accounting screens read; "no
// delete" counts as all (a 3 from 34090 stays: that function has no
// delete of its own to withhold).
void ReadFunctionRights(CCPTADATABASEAPPL& db)
{
    CptaFunctionRights[0] = CptaFunctionRights[1] = CptaFunctionRights[2] = 0;
    short r = ReadCptaRight(db, 34090);
    if (r <= 0) {
        r = ReadCptaRight(db, 34049);
        if (r == PROT_NODELETE) r = 0;
    }
    CptaFunctionRights[0] = r < 0 ? 0 : r;
    const short functions[2] = {6145, 6146};
    for (int i = 0; i < 2; ++i) {
        r = ReadCptaRight(db, functions[i]);
        CptaFunctionRights[i + 1] = (r < 0 || r == PROT_NODELETE) ? 0 : r;
    }
}

} // namespace

int OpenCptaDatabaseLogin(const char* path, short mode, CCPTADATABASEAPPL& db, const char* user,
                          const char* password, int login) noexcept
{
    try {
        tagPATHREF ref = {};
        std::strncpy(ref.szPath, path, sizeof ref.szPath - 1);
        db.Open(ResFindModule("VDXB", kCptaSet), kCptaSet, &ref, mode, nullptr);
        if (db.GetType() != kTypeCpta) GXCore::ThrowFail(MSG_CPTANOTCPTA);
        const uint32_t file = db.GetFileVers(), program = db.GetFileResVers();
        if (file < program) GXCore::ThrowFail(MSG_CPTAOLDER);
        if (file > program) GXCore::ThrowFail(MSG_CPTANEWER);
        if (login) {
            char name[kProtNameSize];
            CopyName(name, user ? user : LoggedUserName);
            // The login shows its own refusals (message table 1300).
            if (ProtLogin(nullptr, 0, ModGetMainWindow(), db.GetRef(), kUsersFile, kRightsFile, kUsersIndex,
                          kRightsIndex, name, user ? password : nullptr) != 0)
                Fail(1, 0);
            if (user) {
                std::strncpy(LoggedUserName, name, sizeof LoggedUserName - 1);
                LoggedUserName[sizeof LoggedUserName - 1] = 0;
            }
        }
        db.SetCache(1);
        db.SetAuxDataCreator(kCreatorVako);
        return 1;
    } catch (const GXCore::FAILINFO& f) {
        try {
            if (db.IsOpen()) db.Close();
        } catch (...) {
        }
        ShowFailure(f);
    } catch (...) {
        try {
            if (db.IsOpen()) db.Close();
        } catch (...) {
        }
        MsgShow(nullptr, GXCore::GXERR_UNKNOWN, IDMT_CPTA);
    }
    return 0;
}

int OpenCptaDatabase(const char* path, short mode, const char* user, const char* password, int login) noexcept
{
    if (!OpenCptaDatabaseLogin(path, mode, AccountingDatabase(), user, password, login)) return 0;
    return AfterOpenCptaDatabase();
}

void CptaMapRights(CCPTADATABASEAPPL& db)
{
    static const uint16_t kPairs[][2] = {
        {34817, 33537}, {34818, 33538}, {34819, 33541}, {34820, 33542}, {34821, 33543}, {34822, 34563},
        {34823, 34562}, {5633, 4353},   {5634, 4354},   {5635, 4355},   {5636, 4357},   {5637, 4358},
        {5889, 4609},   {5890, 4610},   {5891, 4612},   {10753, 5377},  {10754, 5378},  {10755, 5379},
    };
    for (const auto& pair : kPairs) {
        const short right = ReadCptaRight(db, static_cast<short>(pair[1]));
        if (right < 0) continue;
        if (ProtCompareRights(right, ProtGetRight(pair[0])) >= 0)
            FailOSErr(ProtApplyRight(ModGetMainWindow(), CommercialDbHandle, pair[0], 1, right));
    }
}

int AfterOpenCptaDatabase() noexcept
{
    CCPTADATABASEAPPL& db = AccountingDatabase();
    try {
        ReadFunctionRights(db);
        AccountingDbHandle = db.GetRef();
        CCIALDATABASEAPPL& cial = CommercialDatabase();
        if (cial.IsOpen()) {
            cial.AttachCptaBase(&db);
            CptaMapRights(db);
        }
        for (short file : kNotifiedFiles) FailOSErr(WinRegisterNotify(ModGetMainWindow(), file, db.GetRef()));
        // The caches, the fiscal years and the currencies' pictures.
        LoadAccountingParameterCache(db);
        CptaApplyDisplayCurrencyFormat();
        CptaCacheCurrencyFormats();
        return 1;
    } catch (const GXCore::FAILINFO& f) {
        ShowFailure(f);
    } catch (...) {
        MsgShow(nullptr, GXCore::GXERR_UNKNOWN, IDMT_CPTA);
    }
    CloseCptaDatabase();
    return 0;
}

int CloseCptaDatabase() noexcept
{
    CCPTADATABASEAPPL& db = AccountingDatabase();
    if (!db.IsOpen()) return 0;
    const short base = db.GetRef();
    HWND main = ModGetMainWindow();
    ProtRemoveRights(main, base);
    db.DetachCialBase();
    ProtApplyAllRights();
    for (short file : kNotifiedFiles) WinUnregisterNotify(main, file, base);
    try {
        db.Close();
    } catch (const GXCore::FAILINFO& f) {
        ShowFailure(f);
    }
    return 0;
}
