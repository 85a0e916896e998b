// The login of a base (login.h) and its dialog IDD_PROTLOGIN.
//
//  1. ProtLogin asks nothing of a base that is not protected: the user is
//     then the administrator and no right is loaded.
//  2. Rights are loaded under a shared lock of the rights file, released on
//     every path; what was appended before a failure stays in the table.
//  3. The dialog ends with OK only for a name that a user has and the
//     password stored for it, compared byte for byte.
//  4. No password is ever logged or shown; the records read are wiped.
#include <cstring>

#include "db/rights/rights_ids.h"
#include "db/rights/rights_internal.h"
#include "gxcore/boundary.h"
#include "gxcore/errcodes.h"
#include "gxtk/base/message.h"
#include "gxtk/base/procguard.h"
#include "gxtk/base/restext.h"
#include "gxtk/controls/link.h"
#include "gxtk/controls/pop.h"
#include "gxtk/ids.h"
#include "gxtk/messages.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/winstate.h"
#include "vodex/intf/vodexintf.h"

using namespace GXCore::ErrCodes;

namespace {

// Messages of table IDMT_PROT shown by the dialog.
constexpr short kUnknownUser = 1327;
constexpr short kWrongPassword = 1328;

// The dialog's user data.
struct LOGINDATA {
    int16_t base;
    int16_t userFile;
    int16_t userIndex;
    char* name; // the caller's buffer, kProtNameSize bytes
};

LOGINDATA Data(HWND dlg) noexcept
{
    LOGINDATA d{};
    WinGetData(dlg, &d);
    return d;
}

bool OnInit(HWND dlg, const LOGINDATA* data) noexcept
{
    if (!data) return false;
    char format[256] = {}, text[256 + VXFILE_MAXPATH] = {};
    GetDlgItemTextA(dlg, IDC_LOGINFILE, format, sizeof format);
    PATHREF path{};
    char display[VXFILE_MAXPATH] = {};
    if (VX_GetBaseFullName(data->base, &path) == 0) FileGetDisplayName(path.szPath, display);
    wsprintfA(text, format, display);
    SetDlgItemTextA(dlg, IDC_LOGINFILE, text);

    DlgSetText(dlg, IDC_LOGINNAME, data->name);
    DlgSendItemMessage(dlg, IDC_LOGINNAME, EM_LIMITTEXT, kProtNameSize - 1, 0);
    DlgSendItemMessage(dlg, IDC_LOGINPASSWORD, EM_LIMITTEXT, kProtPasswordChars, 0);
    if (HWND icon = DlgGetItem(dlg, IDC_LOGINICON))
        SetWindowPos(icon, nullptr, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    if (WinAllocData(dlg, sizeof(LOGINDATA), data)) return false;
    POPSOURCE users{data->base, data->userFile, data->userIndex, 0};
    if (PopSetRecordSource(DlgGetItem(dlg, IDC_LOGINUSERS), &users)) return false;
    WinInitPosition(dlg);
    return true;
}

void Validate(HWND dlg) noexcept
{
    LOGINDATA d = Data(dlg);
    char name[kProtNameSize] = {};
    char typed[kProtPasswordChars + 2] = {};
    DlgGetTextN(dlg, IDC_LOGINNAME, name, sizeof name);
    DlgGetTextN(dlg, IDC_LOGINPASSWORD, typed, sizeof typed);
    PROTUSERRECORD user{};
    bool found = false;
    if (!protrec::Shown([&] { found = protrec::ReadUser(d.base, d.userIndex, name, &user); })) {
        protrec::Wipe(typed, sizeof typed);
        return;
    }
    bool same = found && protrec::SameText(typed, user.password, sizeof user.password);
    protrec::Wipe(typed, sizeof typed);
    protrec::Wipe(&user, sizeof user);
    if (!found) {
        DlgSelectAll(dlg, IDC_LOGINNAME);
        MsgShow(nullptr, kUnknownUser, IDMT_PROT);
    } else if (!same) {
        DlgSelectAll(dlg, IDC_LOGINPASSWORD);
        MsgShow(nullptr, kWrongPassword, IDMT_PROT);
    } else {
        if (d.name) lstrcpynA(d.name, name, kProtNameSize);
        DlgEndModeless(dlg, IDOK);
    }
}

// A chosen user: its name goes to the name field.
LRESULT OnRowChosen(HWND dlg, const POPREQROW* req) noexcept
{
    if (!req->position) return 0;
    PROTUSERRECORD user{};
    short rc = VX_SetRecordPos(req->base, req->index, req->position, &user);
    if (rc == 0) {
        DlgSetText(dlg, IDC_LOGINNAME, user.name);
        DlgSelectAll(dlg, IDC_LOGINNAME);
    }
    protrec::Wipe(&user, sizeof user);
    if (rc) MsgShow(nullptr, rc, IDMT_PROT);
    return rc;
}

LRESULT OnRowText(POPREQROW* req) noexcept
{
    PROTUSERRECORD user{};
    short rc = VX_SetRecordPos(req->base, req->index, req->position, &user);
    if (rc == 0) lstrcpynA(req->text, user.name, sizeof user.name);
    protrec::Wipe(&user, sizeof user);
    if (rc) MsgShow(nullptr, rc, IDMT_PROT);
    return rc;
}

// The list opens on the typed name: first (mode 5) the first name equal or
// greater, last (mode 6) the greatest name that the typed text begins.
// No match is the silent failure 1.
LRESULT OnPosition(HWND dlg, const POPREQPOSITION* req) noexcept
{
    LOGINDATA d = Data(dlg);
    char typed[kProtNameSize] = {};
    DlgGetTextN(dlg, IDC_LOGINNAME, typed, sizeof typed);
    PROTUSERRECORD key{};
    short mode = VXACC_EQGREATER;
    if (req->mode == VXACC_FIRST) {
        lstrcpynA(key.name, typed, sizeof key.name);
    } else {
        size_t n = strlen(typed);
        if (n == 0) {
            key.name[0] = '\xFF';
        } else {
            memcpy(key.name, typed, n);
            auto last = static_cast<unsigned char>(key.name[n - 1]);
            if (last < 0xFF) key.name[n - 1] = static_cast<char>(last + 1);
        }
        mode = VXACC_LESSER;
    }
    short rc = VX_Acces(req->base, mode, req->index, &key);
    if (rc < 0) {
        MsgShow(nullptr, rc, IDMT_PROT);
        return rc;
    }
    bool match = !VX_GetFI(req->base, d.userFile);
    if (match && req->mode != VXACC_FIRST)
        match = strncmp(key.name, typed, sizeof key.name) >= 0; // the index's byte order
    protrec::Wipe(&key, sizeof key);
    return match ? 0 : GXERR_CONDITION;
}

LRESULT OnUsers(HWND dlg, WPARAM id, LPARAM lp) noexcept
{
    switch (*reinterpret_cast<const int16_t*>(lp)) {
    case POPN_ROWCHOSEN:
        return OnRowChosen(dlg, reinterpret_cast<const POPREQROW*>(lp));
    case POPN_ROWTEXT:
        return OnRowText(reinterpret_cast<POPREQROW*>(lp));
    case POPN_POSITION: {
        const auto* req = reinterpret_cast<const POPREQPOSITION*>(lp);
        if (req->mode == VXACC_FIRST || req->mode == VXACC_LAST) return OnPosition(dlg, req);
        return PopDefCallback(dlg, id, lp);
    }
    default:
        return PopDefCallback(dlg, id, lp);
    }
}

LRESULT Dispatch(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) noexcept
{
    switch (msg) {
    case WM_INITDIALOG:
        if (!OnInit(dlg, reinterpret_cast<const LOGINDATA*>(lp))) DlgEndModeless(dlg, IDCANCEL);
        return 0;
    case GXM_COMMAND: {
        auto id = static_cast<int16_t>(LOWORD(wp));
        if (!lp) return 0;
        int16_t code = *reinterpret_cast<const int16_t*>(lp);
        if (id == IDC_LOGINICON && code == XSN_PAINT) {
            DrawIcon(reinterpret_cast<const IMAGEPAINTRECORD*>(lp)->dc, 0, 0,
                     LoadIconA(nullptr, IDI_INFORMATION));
            return 1;
        }
        if (id == IDC_LOGINUSERS) return OnUsers(dlg, wp, lp);
        if (id == IDOK && code == 0) {
            Validate(dlg);
            return 1;
        }
        if (id == IDCANCEL && code == 0) {
            DlgEndModeless(dlg, IDCANCEL);
            return 1;
        }
        return 0;
    }
    case WM_CLOSE: // the title bar's close validates as OK does
        Validate(dlg);
        return 1;
    case WM_DESTROY:
        WinFreeDataIfAny(dlg);
        return 0;
    default:
        return 0;
    }
}

LRESULT CALLBACK ProtLoginProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("ProtLoginProc", LRESULT(0), [&] { return Dispatch(dlg, msg, wp, lp); });
}

// Appends the user's stored rights of the commands that the resource lists,
// each with its kind as tag.
void LoadRights(const PROTECRES& protec, int16_t base, int16_t rightsFile, int16_t rightsIndex,
                const char* name)
{
    PROTRIGHTRECORD rec{};
    for (bool more = protrec::FirstRight(base, rightsFile, rightsIndex, name, &rec); more;
         more = protrec::NextRight(base, rightsFile, rightsIndex, name, &rec)) {
        PROTECENTRY entry{};
        if (!ProtecFind(protec, static_cast<uint16_t>(rec.menu), &entry)) continue;
        PROTRIGHTENTRY right{base, static_cast<uint16_t>(rec.menu), static_cast<int16_t>(entry.kind),
                             rec.type};
        if (short rc = ProtTableAppend(right)) GXCore::ThrowFail(rc);
    }
}

} // namespace

int ProtAskLogin(HWND parent, int16_t base, int16_t userFile, int16_t userIndex, char* userName) noexcept
{
    LOGINDATA data{base, userFile, userIndex, userName};
    int result = DlgRunModal(nullptr, IDD_PROTLOGIN, parent, ProtLoginProc, reinterpret_cast<LPARAM>(&data));
    return result == IDOK ? 0 : -1;
}

int ProtLogin(HINSTANCE module, uint16_t protecId, HWND parent, int16_t base, int16_t userFile,
              int16_t rightsFile, int16_t userIndex, int16_t rightsIndex, char* userName,
              const char* password) noexcept
{
    bool locked = false;
    GXCore::FAILINFO fail;
    bool done = false;
    GXCore::Boundary(fail, [&] {
        FailNull(userName);
        uint32_t count = 0;
        FailCbErr(VX_GetNbElem(base, userFile, userIndex, &count));
        PROTUSERRECORD user{};
        short first = VX_Acces(base, VXACC_FIRST, userIndex, &user);
        FailCbErr(first);
        bool isProtected = count > 1 || (first == 0 && user.password[0]);
        protrec::Wipe(&user, sizeof user);
        if (!isProtected) {
            ResLoadString(nullptr, IDS_PROTADMIN, userName, kProtNameSize);
            done = true;
            return;
        }
        bool known = password && protrec::ReadUser(base, userIndex, userName, &user) &&
                     protrec::SameText(password, user.password, sizeof user.password);
        protrec::Wipe(&user, sizeof user);
        if (!known && ProtAskLogin(parent, base, userFile, userIndex, userName)) Fail(GXERR_CONDITION, 0);
        if (!protrec::ReadUser(base, userIndex, userName, &user)) Fail(GXERR_CONDITION, 0);
        protrec::Wipe(user.password, sizeof user.password);
        if (protecId) {
            PROTECRES protec{};
            if (!ProtecLoad(module, protecId, &protec)) GXCore::ThrowFail(GXERR_NOMEMORY);
            FailCbErr(VX_LockFile(base, rightsFile, VXLOCK_SH));
            locked = true;
            LoadRights(protec, base, rightsFile, rightsIndex, user.name);
            locked = false;
            VX_UnLockFile(base, rightsFile, VXLOCK_SH);
            ProtApplyAllRights();
        }
        done = true;
    });
    if (done) return 0;
    if (locked) VX_UnLockFile(base, rightsFile, VXLOCK_SH);
    protrec::ShowFailure(fail);
    return -1;
}

short ProtCreateAdmin(int16_t base, int16_t userFile) noexcept
{
    PROTUSERRECORD admin{};
    ResLoadString(nullptr, IDS_PROTADMIN, admin.name, sizeof admin.name);
    return VX_Acces(base, VXACC_INSERT, userFile, &admin);
}
