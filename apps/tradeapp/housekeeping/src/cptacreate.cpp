// A new accounting file: created on its description, filled with its
// default parameter records and its first fiscal year, given its default
// user; and the file dialogs that name an accounting file.
//
//  1. From the engine's creation on, any failure deletes the file again: a
//     failed or cancelled creation leaves nothing behind.
//  2. The lengths of dialog 2190 are 0 (open) or 3 to 13.
#include <cstring>

#include "cptarules/cptadatabase.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/base/procguard.h"
#include "gxtk/base/ressearch.h"
#include "gxtk/base/restext.h"
#include "gxtk/controls/editfmt.h"
#include "gxtk/db/rights/login.h"
#include "gxtk/files/filedlg.h"
#include "gxtk/messages.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/busy.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "tradehk/cptadatabase.h"
#include "tradestate/installation.h"
#include "vodex/files/vxfile.h"

namespace {

constexpr short kCptaSet = 5000;
constexpr uint32_t kTypeCpta = 0x43505441;    // "CPTA"
constexpr uint32_t kCreatorKotr = 0x4B4F5452; // "KOTR": the accounting program's files
constexpr short kUsersFile = 36;
constexpr short kBusyTemplate = 751;
constexpr int16_t kBusyProgress = 751, kBusyLine = 750;

// Dialog 2190's controls.
enum : int16_t {
    IDC_CCSTART = 2101,
    IDC_CCEND = 2104,
    IDC_CCLGCGLABEL = 2115,
    IDC_CCLGCG = 2116,
    IDC_CCLGANLABEL = 2117,
    IDC_CCLGAN = 2118
};

void ShowFailure(const GXCore::FAILINFO& f)
{
    if (f.GetErreur() != 1 && f.GetMsg() != 0) MsgShow(nullptr, f.GetMsg(), IDMT_CPTA);
}

short CreationMode()
{
    return CompanyOpenMode(InstallationFlags, true);
}

// The file created and opened (busy window up while the engine makes it).
void CreateAndOpen(CCPTADATABASEAPPL& db, const char* path, int32_t sizeKb, bool& created)
{
    char title[kResTextSize + 1] = {}, format[kResTextSize + 1] = {}, name[kFileDlgPath] = {},
                              line[kResTextSize + kFileDlgPath] = {};
    ResGetIndString(nullptr, IDSL_CPTAFILES, 2, title);
    ResGetIndString(nullptr, IDSL_CPTAFILES, 1, format);
    FileGetDisplayName(path, name);
    wsprintfA(line, format, name);
    const uint32_t size = static_cast<uint32_t>(sizeKb) * 1024;
    struct BUSY {
        bool on;
        ~BUSY()
        {
            if (on) BusyEnd();
        }
    } busy{BusyBeginDelayed(nullptr, kBusyTemplate, ModGetMainWindow(), title, static_cast<int32_t>(size),
                            FALSE) == 0};
    BusySetProgress(512);
    BusySetText(kBusyLine, line);
    (void)kBusyProgress;
    tagPATHREF ref = {};
    std::strncpy(ref.szPath, path, sizeof ref.szPath - 1);
    const HINSTANCE module = ResFindModule("VDXB", kCptaSet);
    db.Create(module, kCptaSet, &ref, CreationMode(), kTypeCpta, kCreatorKotr, size);
    created = true;
    db.Open(module, kCptaSet, &ref, CreationMode(), nullptr);
}

// Writes the defaults and the default user, then closes.
void Fill(CCPTADATABASEAPPL& db, const CPTAINITVALUES& v)
{
    db.InitVracs(v.start, v.end, v.lgCg < 0 ? 0 : v.lgCg, v.lgAn);
    ProtCreateAdmin(db.GetRef(), kUsersFile); // an existing default user is no failure
    db.Close();
}

int Create(const char* path, int32_t sizeKb, const CPTAINITVALUES* given, int editable) noexcept
{
    CCPTADATABASEAPPL db;
    bool created = false;
    try {
        CreateAndOpen(db, path, sizeKb, created);
        CPTAINITVALUES values = given ? *given : CptaDefaultInitValues(DateToday(nullptr, nullptr), editable);
        if (!given && CptaCreateDlgRun(&values) != 1) Fail(1, 0);
        Fill(db, values);
        return 1;
    } catch (const GXCore::FAILINFO& f) {
        try {
            if (db.IsOpen()) db.Close();
        } catch (...) {
        }
        if (created) FileDelete(path);
        ShowFailure(f);
    } catch (...) {
        try {
            if (db.IsOpen()) db.Close();
        } catch (...) {
        }
        if (created) FileDelete(path);
        MsgShow(nullptr, GXCore::GXERR_UNKNOWN, IDMT_CPTA);
    }
    return 0;
}

// Dialog 2190 on a copy of the values in its user data.
void ShowValues(HWND dlg, const CPTAINITVALUES& v)
{
    DlgSetDate(dlg, IDC_CCSTART, v.start);
    DlgSetDate(dlg, IDC_CCEND, v.end);
    DlgSetInt(dlg, IDC_CCLGCG, v.lgCg < 0 ? 0 : v.lgCg);
    DlgSetInt(dlg, IDC_CCLGAN, v.lgAn);
}

void RaiseIf(short code)
{
    if (code) Fail(code, code);
}

void ValidateDialog(HWND dlg, CPTAINITVALUES* v)
{
    RaiseIf(CptaCheckExerciseDates(dlg, IDC_CCSTART, IDC_CCEND));
    const int16_t lgCg = DlgGetInt(dlg, IDC_CCLGCG), lgAn = DlgGetInt(dlg, IDC_CCLGAN);
    RaiseIf(CptaCheckLength(lgCg, true));
    RaiseIf(CptaCheckLength(lgAn, false));
    v->start = DlgGetDate(dlg, IDC_CCSTART);
    v->end = DlgGetDate(dlg, IDC_CCEND);
    if (v->lgCg >= 0) v->lgCg = lgCg;
    v->lgAn = lgAn;
}

LRESULT CreateDlgDispatch(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* v = reinterpret_cast<CPTAINITVALUES*>(GetPropA(dlg, "CptaInit"));
    switch (msg) {
    case WM_INITDIALOG:
        SetPropA(dlg, "CptaInit", reinterpret_cast<HANDLE>(lp));
        v = reinterpret_cast<CPTAINITVALUES*>(lp);
        WinInitPosition(dlg);
        DlgChangeItemFlags(dlg, IDC_CCSTART, EF_DATE, 1, 1);
        DlgChangeItemFlags(dlg, IDC_CCEND, EF_DATE, 1, 1);
        DlgChangeItemFlags(dlg, IDC_CCLGCG, EF_DIGITS, 1, 1);
        DlgChangeItemFlags(dlg, IDC_CCLGAN, EF_DIGITS, 1, 1);
        SendMessageA(DlgGetItem(dlg, IDC_CCLGCG), EM_LIMITTEXT, 2, 0);
        SendMessageA(DlgGetItem(dlg, IDC_CCLGAN), EM_LIMITTEXT, 2, 0);
        ShowValues(dlg, *v);
        if (v->lgCg < 0)
            for (int16_t id = IDC_CCLGCGLABEL; id <= IDC_CCLGAN; ++id)
                EnableWindow(DlgGetItem(dlg, id), FALSE);
        return 0;
    case GXM_COMMAND: {
        const auto id = static_cast<int16_t>(LOWORD(wp));
        const int16_t code = lp ? *reinterpret_cast<const int16_t*>(lp) : 0;
        if ((id == IDC_CCLGCG || id == IDC_CCLGAN) && code == EDITN_VALIDATE) {
            const short refusal = CptaCheckLength(DlgGetInt(dlg, id), id == IDC_CCLGCG);
            if (refusal) {
                SendMessageA(DlgGetItem(dlg, id), EM_SETSEL, 0, -1);
                MsgShow(nullptr, refusal, IDMT_CPTA);
                return 1;
            }
            return 0;
        }
        if (id == IDOK && code == 0) {
            try {
                CPTAINITVALUES copy = *v;
                ValidateDialog(dlg, &copy);
                *v = copy;
                DlgEndModeless(dlg, IDOK);
            } catch (const GXCore::FAILINFO& f) {
                ShowFailure(f);
            }
            return 1;
        }
        if (id == IDCANCEL && code == 0) {
            DlgEndModeless(dlg, IDCANCEL);
            return 1;
        }
        return 0;
    }
    case WM_DESTROY:
        RemovePropA(dlg, "CptaInit");
        return 0;
    default:
        return 0;
    }
}

LRESULT CALLBACK CptaCreateDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("CptaCreateDlgProc", LRESULT(0), [&] { return CreateDlgDispatch(dlg, msg, wp, lp); });
}

void LoadTexts(short titleId, char* title, char* name, char* filter)
{
    if (titleId)
        ResGetString(static_cast<unsigned short>(titleId), title);
    else
        ResGetIndString(nullptr, IDSL_CPTAFILES, 3, title);
    ResGetIndString(nullptr, IDSL_CPTAFILES, 7, name);
    ResGetIndString(nullptr, IDSL_CPTAFILES, 9, filter);
}

} // namespace

CPTAINITVALUES CptaDefaultInitValues(PACKEDDATE today, int editable) noexcept
{
    CPTAINITVALUES v;
    v.start = DateMake(1, 1, DateYear(today));
    v.end = DateMake(31, 12, DateYear(today));
    v.lgCg = editable ? 0 : -1;
    v.lgAn = 0;
    return v;
}

short CptaCheckLength(int16_t length, bool general) noexcept
{
    if (length != 0 && (length < 3 || length > 13)) return general ? MSG_CPTALGCG : MSG_CPTALGAN;
    return 0;
}

short CptaCheckExercise(PACKEDDATE start, PACKEDDATE end) noexcept
{
    if (end < start) return MSG_CPTAENDBEFORE;
    const long months = (DateYear(end) * 12L + DateMonth(end)) - (DateYear(start) * 12L + DateMonth(start));
    if (months >= 36) return MSG_CPTASPAN;
    return 0;
}

short CptaCheckExerciseDates(HWND dialog, int startControl, int endControl) noexcept
{
    const int16_t ids[2] = {static_cast<int16_t>(startControl), static_cast<int16_t>(endControl)};
    PACKEDDATE dates[2] = {};
    const PACKEDDATE today = DateToday(nullptr, nullptr);
    for (int i = 0; i < 2; ++i) {
        const int length = DlgGetTextLength(dialog, ids[i]);
        dates[i] = DlgGetDate(dialog, ids[i]);
        if (length >= 1 && length <= 5 && !DateIsValid(dates[i])) {
            SendMessageA(DlgGetItem(dialog, ids[i]), EM_SETSEL, 0, -1);
            return MSG_CPTABADDATE;
        }
        if (length == 0 || dates[i] == 0) {
            dates[i] = i == 0 ? DateMake(1, 1, DateYear(today)) : DateMake(31, 12, DateYear(today));
            DlgSetDate(dialog, ids[i], dates[i]);
        }
    }
    const short code = CptaCheckExercise(dates[0], dates[1]);
    if (code) SendMessageA(DlgGetItem(dialog, ids[0]), EM_SETSEL, 0, -1);
    return code;
}

int CptaCreateDlgRun(CPTAINITVALUES* values) noexcept
{
    CPTAINITVALUES copy = *values;
    const int result = DlgRunModal(nullptr, IDD_CPTACREATE, ModGetMainWindow(), CptaCreateDlgProc,
                                   reinterpret_cast<LPARAM>(&copy));
    if (result == IDOK) *values = copy;
    return result == IDOK ? 1 : 2;
}

int CreateCptaDatabase(const char* path, int32_t sizeKb, int editable, const CPTAINITVALUES* values) noexcept
{
    return Create(path, sizeKb, values, editable);
}

int CreateCptaDatabaseWith(const char* path, int32_t sizeKb, const CPTAINITVALUES& values) noexcept
{
    return Create(path, sizeKb, &values, 1);
}

int CptaFileDlgSave(short titleId, int sized, char* path, int32_t* sizeKb) noexcept
{
    try {
        char title[kResTextSize + 1] = {}, name[kResTextSize + 1] = {}, filter[kResTextSize + 1] = {};
        LoadTexts(titleId, title, name, filter);
        SAVEDLG request = {};
        request.templateId = sized ? 700 : 701;
        request.capacity = 400;
        request.title = title;
        request.filter = filter;
        FileMakePath("", name, request.path);
        if (FileDlgSave(&request) != 1) return 0;
        if (FileExist(request.path)) {
            char display[kFileDlgPath] = {};
            FileGetDisplayName(request.path, display);
            if (MsgShow(nullptr, MSG_CPTAEXISTS, IDMT_CPTA, display) == IDNO) return 0;
        }
        std::strncpy(path, request.path, kFileDlgPath - 1);
        path[kFileDlgPath - 1] = 0;
        if (sized && sizeKb) *sizeKb = request.capacity;
        return 1;
    } catch (const GXCore::FAILINFO& f) {
        ShowFailure(f);
    }
    return 0;
}

int CptaFileDlgOpen(short titleId, char* path) noexcept
{
    try {
        char title[kResTextSize + 1] = {}, name[kResTextSize + 1] = {}, filter[kResTextSize + 1] = {};
        LoadTexts(titleId ? titleId : static_cast<short>(IDS_CPTACHOOSETITLE), title, name, filter);
        OPENDLG request = {};
        request.templateId = 702;
        request.title = title;
        request.filter = filter;
        FileMakePath("", name, request.path);
        if (FileDlgOpen(&request) != 1) return 0;
        std::strncpy(path, request.path, kFileDlgPath - 1);
        path[kFileDlgPath - 1] = 0;
        return 1;
    } catch (const GXCore::FAILINFO& f) {
        ShowFailure(f);
    }
    return 0;
}
