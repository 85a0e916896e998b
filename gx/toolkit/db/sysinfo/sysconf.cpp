// Window IDD_SYSCONF (sysconf.h): the configuration page and the page of
// the connected users, one procedure each, under the one window id.
//
//  1. The drop-down of the bases holds one item per open base, its code the
//     base number: an open-base index shifts when another base closes.
//  2. The users' row array belongs to the users page from its building to
//     its detaching or destruction; list IDC_SYSUSERLIST shows it as it is.
#include "gxtk/db/sysinfo/sysconf.h"

#include <cstdio>
#include <cstring>

#include <windowsx.h>

#include "db/sysinfo/sysinfo_internal.h"
#include "gxcore/errcodes.h"
#include "gxtk/bars/palette.h"
#include "gxtk/base/message.h"
#include "gxtk/base/procguard.h"
#include "gxtk/base/restext.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/commands/menu.h"
#include "gxtk/controls/pop.h"
#include "gxtk/draw/draw.h"
#include "gxtk/ids.h"
#include "gxtk/list/list.h"
#include "gxtk/messages.h"
#include "gxtk/text/numformat.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winrebuild.h"
#include "gxtk/window/winstate.h"
#include "vodex/intf/vodexintf.h"
#include "vodex/intf/vxq.h"

using namespace GXCore::ErrCodes;

namespace {

constexpr int kUserSlots = 64;
constexpr int kTextSize = 256;

struct SysConfState {
    int16_t nextTemplate = IDD_SYSCONF;
    HDLARRAY rows = nullptr; // USERROW
};
SysConfState Sys;

void SetText(HWND w, int16_t id, const char* text) noexcept
{
    DlgSetText(w, id, text);
    UpdateWindow(DlgGetItem(w, id));
}

short OpenIndexOf(short base) noexcept
{
    short count = 0;
    if (VX_GetNbOpenBase(&count)) return -1;
    for (short i = 0; i < count; ++i) {
        short b = -1;
        if (VX_GetIndBaseRef(i, &b) == 0 && b == base) return i;
    }
    return -1;
}

// The description of the back-end of that access kind with the lowest
// number; empty when no back-end has it.
void AccessText(short access, char* text)
{
    text[0] = 0;
    for (short n = 0, count = VX_GetNbImplementation(); n < count; ++n) {
        if (VX_GetImplementationAcces(n) != access) continue;
        FailCbErr(VX_GetImplementationDescription(n, text));
        return;
    }
}

void ShowBase(HWND w, short index)
{
    char text[kTextSize] = {};
    short base = -1;
    FailCbErr(VX_GetIndBaseRef(index, &base));
    FailCbErr(VX_GetBaseName(base, text));
    SetText(w, IDC_SYSFILE, text);
    PATHREF path{};
    FailCbErr(VX_GetBaseFullName(base, &path));
    char full[MAX_PATH * 2] = {};
    FailCbErr(FileGetFullPathStr(path.szPath, full));
    SetText(w, IDC_SYSPATH, full);

    char picture[kResTextSize + 1] = {};
    ResGetIndString(nullptr, IDL_SYSCONFPICTURES, 1, picture);
    uint32_t size = 0, freeSpace = 0;
    FailCbErr(VX_GetBaseLen(base, &size));
    int32_t kb = static_cast<int32_t>(size >> 10);
    SetText(w, IDC_SYSSIZE, NumFormat(picture, &kb, 0, text));
    FailCbErr(VX_GetBaseFree(base, &freeSpace));
    kb = static_cast<int32_t>(freeSpace >> 10);
    SetText(w, IDC_SYSFREE, NumFormat(picture, &kb, 0, text));
    int percent = size ? static_cast<int>(uint64_t(freeSpace) * 100 / size) : 0;
    snprintf(text, sizeof text, "%d %%", percent);
    SetText(w, IDC_SYSFREEPERCENT, text);

    short access = 0;
    FailCbErr(VX_GetAcces(base, &access));
    AccessText(access, text);
    SetText(w, IDC_SYSACCESS, text);
    text[0] = 0;
    FailCbErr(VX_GetServeurDesc(base, text));
    SetText(w, IDC_SYSSERVER, text);
    short users = 0;
    FailCbErr(VX_GetUserNb(base, &users));
    snprintf(text, sizeof text, "%d", users);
    SetText(w, IDC_SYSUSERCOUNT, text);
}

HWND Bases(HWND w) noexcept
{
    return DlgGetItem(w, IDC_SYSBASES);
}

// The base of the drop-down's current item, -1 when none.
short SelectedBase(HWND w) noexcept
{
    HWND pop = Bases(w);
    return pop && PopGetCur(pop) >= 0 ? static_cast<short>(PopGetCurCode(pop)) : short(-1);
}

void ShowSelected(HWND w) noexcept
{
    short index = OpenIndexOf(SelectedBase(w));
    if (index >= 0) SysConfShowBase(w, index);
}

// One item per open base, item 0 chosen and shown.
void FillBases(HWND w)
{
    HWND pop = Bases(w);
    FailNull(pop);
    PopResetItems(pop);
    short count = 0;
    FailCbErr(VX_GetNbOpenBase(&count));
    for (short i = 0; i < count; ++i) {
        short base = -1;
        char name[kTextSize] = {};
        FailCbErr(VX_GetIndBaseRef(i, &base));
        FailCbErr(VXQ_GetBaseName(base, name));
        if (short rc = PopInsertItem(pop, i, 0, name, base)) GXCore::ThrowFail(rc);
    }
    if (count > 0) {
        PopSetCur(pop, 0);
        SysConfShowBase(w, 0);
    }
}

void DisableListCommands() noexcept
{
    for (WORD id = IDM_LISTADD; id <= IDM_LIST6; ++id) CmdEnable(id, FALSE);
    BarPopSetItems(0, 0);
}

// A page chosen on the tab: remembered, and the window rebuilt from it.
void SwitchTo(HWND w, int16_t templateId) noexcept
{
    Sys.nextTemplate = templateId;
    WinAttachTemplate(w, templateId, 0);
}

bool IsClick(const CMDRECORD* rec) noexcept
{
    return rec->code == BBN_CLICKED || rec->code == BBN_DBLCLICKED;
}

void OnBaseClosing(HWND w, short base) noexcept
{
    VX_UnRegisterUser(base);
    HWND pop = Bases(w);
    long at = PopFindItemCode(pop, base);
    if (at < 0) return;
    bool selected = PopGetCur(pop) == at;
    PopDeleteItem(pop, at);
    if (!selected || PopGetCount(pop) == 0) return;
    PopSetCur(pop, 0);
    ShowSelected(w);
}

LRESULT ConfCommand(HWND w, int16_t id, const CMDRECORD* rec) noexcept
{
    switch (id) {
    case IDCANCEL:
        WinClose(w);
        return 1;
    case IDC_USERSPAGE:
        if (IsClick(rec)) SwitchTo(w, IDD_SYSUSERS);
        return 0;
    case IDC_SYSBASES: {
        if (rec->code != POPN_ITEMCHOSEN) return 0;
        const auto* chosen = reinterpret_cast<const POPREQITEM*>(rec);
        if (chosen->newIndex != chosen->oldIndex) {
            short index = OpenIndexOf(static_cast<short>(PopGetItemCode(Bases(w), chosen->newIndex)));
            if (index >= 0) SysConfShowBase(w, index);
        }
        return 0;
    }
    default:
        return 0;
    }
}

// The page's start, at creation and after a tab switch; false closes it.
bool StartConf(HWND w, bool again) noexcept
{
    DlgSelectTab(w, IDC_SYSTEMTABS, IDC_SYSCONFIGPAGE);
    if (again) SysConfUnregisterAll();
    SysConfRegisterAll();
    return sysinfo::Shown([&] { FillBases(w); });
}

LRESULT ConfDispatch(HWND w, UINT msg, WPARAM wp, LPARAM lp) noexcept
{
    const auto* note = reinterpret_cast<const SYSCONFNOTE*>(lp);
    switch (msg) {
    case WM_INITDIALOG:
        return StartConf(w, false) ? 0 : 2;
    case GXM_REBUILD:
        return wp == 1 && !StartConf(w, true) ? 2 : 0;
    case WM_ACTIVATE:
        if (LOWORD(wp) != WA_INACTIVE) DisableListCommands();
        return 0;
    case GXM_COMMAND:
        return lp ? ConfCommand(w, static_cast<int16_t>(LOWORD(wp)), reinterpret_cast<const CMDRECORD*>(lp))
                  : 0;
    case GXM_SYSBASEOPENED:
        if (!note) return 0;
        sysinfo::Shown([&] {
            FailCbErr(VX_RegisterUser(note->base));
            FillBases(w);
        });
        return 1;
    case GXM_SYSBASECLOSING:
        if (note) OnBaseClosing(w, note->base);
        return 1;
    case GXM_SYSUSERCONNECTED:
    case GXM_SYSUSERGONE:
        if (note && SelectedBase(w) == note->base)
            sysinfo::Shown([&] {
                short users = 0;
                FailCbErr(VX_GetUserNb(note->base, &users));
                char text[16];
                snprintf(text, sizeof text, "%d", users);
                SetText(w, IDC_SYSUSERCOUNT, text);
            });
        return 1;
    case WM_DESTROY:
        SysConfUnregisterAll();
        return 0;
    default:
        return 0;
    }
}

// ---- the connected users ----------------------------------------------------------------

HWND Users(HWND w) noexcept
{
    return DlgGetItem(w, IDC_SYSUSERLIST);
}

void UpdateSend(HWND w) noexcept
{
    if (HWND send = DlgGetItem(w, IDC_SYSSEND)) EnableWindow(send, ListCountSelected(Users(w)) > 0);
}

void FreeRows(HWND w) noexcept
{
    if (HWND list = Users(w)) {
        LISTDESC d{};
        if (ListGetDesc(list, &d) == 0 && d.rowArray) {
            d.rowArray = nullptr;
            d.rowCount = 0;
            ListSetDesc(list, &d, FALSE);
        }
    }
    if (Sys.rows) HdlArrayFree(Sys.rows);
    Sys.rows = nullptr;
}

// A new row array, filled and given to the list; a failure while filling
// is shown and keeps the rows read.
void BuildList(HWND w)
{
    FreeRows(w);
    Sys.rows = HdlArrayNew(sizeof(USERROW), 0);
    FailNull(Sys.rows);
    sysinfo::Shown([&] {
        short count = 0;
        FailCbErr(VX_GetNbOpenBase(&count));
        for (short i = 0; i < count; ++i) {
            short base = -1;
            FailCbErr(VX_GetIndBaseRef(i, &base));
            sysinfo::AppendUserRows(&Sys.rows, base, 0);
        }
    });
    HWND list = Users(w);
    FailNull(list);
    LISTDESC d{};
    if (short rc = ListGetDesc(list, &d)) GXCore::ThrowFail(rc);
    d.base = -1;
    d.rowDataSize = sizeof(USERROW);
    d.columnsId = IDC_SYSUSERLIST;
    d.vScrollId[0] = 0;
    d.vScrollId[1] = IDC_SYSUSERBAR;
    d.headerHeight = ListCalcHeaderHeight(list);
    d.gridLines = 1;
    d.rowArray = Sys.rows;
    d.rowHeight = 0;
    d.font = nullptr;
    d.rowCount = HdlArrayCount(Sys.rows);
    if (short rc = ListSetDesc(list, &d, TRUE)) GXCore::ThrowFail(rc);
    ListFitHeightToRows(list, 0, 0);
    UpdateSend(w);
}

bool StartUsers(HWND w, bool again) noexcept
{
    DlgSelectTab(w, IDC_SYSTEMTABS, IDC_USERSPAGE);
    if (again) SysConfUnregisterAll();
    SysConfRegisterAll();
    return sysinfo::Shown([&] { BuildList(w); });
}

// Rows of the base (and of the user, unless 0) removed, last first.
void RemoveRows(HWND w, short base, short user) noexcept
{
    HWND list = Users(w);
    for (long i = HdlArrayCount(Sys.rows) - 1; i >= 0; --i) {
        USERROW r{};
        if (HdlArrayGet(Sys.rows, i, &r) || r.base != base || (user && r.user != user)) continue;
        if (HdlArrayDelete(&Sys.rows, i)) continue;
        ListRemoveRowAt(list, Sys.rows, i, TRUE);
    }
    UpdateSend(w);
}

void AddUser(HWND w, short base, short user) noexcept
{
    long before = HdlArrayCount(Sys.rows);
    if (before < 0) return;
    sysinfo::Shown([&] { sysinfo::AppendUserRows(&Sys.rows, base, user); });
    for (long i = before, n = HdlArrayCount(Sys.rows); i < n; ++i)
        ListInsertRowAt(Users(w), Sys.rows, i, TRUE);
    UpdateSend(w);
}

bool IsOwnUser(short base, short user) noexcept
{
    short own = 0;
    return VX_GetUser(base, &own) == 0 && own == user;
}

LRESULT AddRecipient(const LISTEACHNOTE* note) noexcept
{
    USERROW r{};
    auto* recipients = static_cast<HDLARRAY*>(note->user);
    if (!recipients || HdlArrayGet(Sys.rows, note->row, &r) || IsOwnUser(r.base, r.user)) return 0;
    USERREF ref{r.base, r.user};
    return HdlArrayAppend(recipients, &ref);
}

void DrawCell(const LISTREQ_DRAWCELL* r) noexcept
{
    const auto* row = static_cast<const USERROW*>(r->data);
    if (!row) return;
    const char* text = r->column == 1   ? row->name
                       : r->column == 2 ? row->appl
                       : r->column == 3 ? row->file
                       : r->column == 4 ? row->state
                                        : nullptr;
    if (text) DrawBitmapText(nullptr, r->dc, &r->rect, 0, 0, text, 0);
}

LRESULT UsersListRequest(HWND w, int16_t id, void* request) noexcept
{
    switch (*static_cast<int16_t*>(request)) {
    case LREQ_ACTIVATE:
        UserMsgSend(w);
        return 1;
    case LREQ_KEYUP:
        UpdateSend(w);
        return 0;
    case LREQ_DRAWHEAD: {
        const auto* r = static_cast<const LISTREQ_DRAWHEAD*>(request);
        DrawIndString(nullptr, r->dc, &r->rect, IDL_SYSUSERCOLUMNS, static_cast<unsigned short>(r->column),
                      DT_CENTER | DT_SINGLELINE | DT_VCENTER);
        return 1;
    }
    case LREQ_DRAWCELL:
        DrawCell(static_cast<const LISTREQ_DRAWCELL*>(request));
        return 1;
    case LREQ_ROWDATA: {
        auto* r = static_cast<LISTREQ_ROWDATA*>(request);
        return HdlArrayGet(Sys.rows, r->row, r->data);
    }
    case LREQ_SELECTEDROW:
        return AddRecipient(static_cast<const LISTEACHNOTE*>(request));
    default:
        return ListDefSourceProc(w, id, request);
    }
}

LRESULT UsersCommand(HWND w, int16_t id, const CMDRECORD* rec) noexcept
{
    switch (id) {
    case IDCANCEL:
        WinClose(w);
        return 1;
    case IDM_SELECTALL:
        ListSelectAll(Users(w), TRUE);
        UpdateSend(w);
        return 1;
    case IDC_SYSCONFIGPAGE:
        if (IsClick(rec)) SwitchTo(w, IDD_SYSCONF);
        return 0;
    case IDC_SYSSEND:
        if (IsClick(rec)) UserMsgSend(w);
        return 1;
    default:
        return 0;
    }
}

void OnUsersBaseOpened(HWND w, short base) noexcept
{
    HWND list = Users(w);
    bool done = sysinfo::Shown([&] {
        BuildList(w);
        FailCbErr(VX_RegisterUser(base));
    });
    if (!done && list) {
        FreeRows(w);
        ListInvalidate(list);
    }
    UpdateSend(w);
}

LRESULT UsersDispatch(HWND w, UINT msg, WPARAM wp, LPARAM lp) noexcept
{
    const auto* note = reinterpret_cast<const SYSCONFNOTE*>(lp);
    switch (msg) {
    case WM_INITDIALOG:
        return StartUsers(w, false) ? 0 : 2;
    case GXM_REBUILD:
        if (wp == 0) {
            FreeRows(w);
            return 0;
        }
        return StartUsers(w, true) ? 0 : 2;
    case WM_ACTIVATE:
        if (LOWORD(wp) != WA_INACTIVE) DisableListCommands();
        return 0;
    case GXM_COMMAND: {
        auto id = static_cast<int16_t>(LOWORD(wp));
        if (!lp) return 0;
        if (id == IDC_SYSUSERLIST) return UsersListRequest(w, id, reinterpret_cast<void*>(lp));
        return UsersCommand(w, id, reinterpret_cast<const CMDRECORD*>(lp));
    }
    case WM_CONTEXTMENU:
        if (reinterpret_cast<HWND>(wp) != Users(w)) return 0;
        if (HMENU menu = MenuBuildContext(nullptr, IDCM_LIST))
            MenuTrackContext(menu, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        return 1;
    case GXM_SYSBASEOPENED:
        if (note) OnUsersBaseOpened(w, note->base);
        return 1;
    case GXM_SYSBASECLOSING:
        if (!note) return 1;
        RemoveRows(w, note->base, 0);
        VX_UnRegisterUser(note->base);
        return 1;
    case GXM_SYSUSERCONNECTED:
        if (note) AddUser(w, note->base, note->user);
        return 1;
    case GXM_SYSUSERGONE:
        if (note && note->user && !IsOwnUser(note->base, note->user)) RemoveRows(w, note->base, note->user);
        return 1;
    case WM_DESTROY:
        FreeRows(w);
        SysConfUnregisterAll();
        return 0;
    default:
        return 0;
    }
}

template <class F> void EachOpenBase(F&& each) noexcept
{
    sysinfo::Shown([&] {
        short count = 0;
        FailCbErr(VX_GetNbOpenBase(&count));
        for (short i = 0; i < count; ++i) {
            short base = -1;
            FailCbErr(VX_GetIndBaseRef(i, &base));
            FailCbErr(each(base));
        }
    });
}

} // namespace

namespace sysinfo {

void ShowFailure(const GXCore::FAILINFO& fail) noexcept
{
    MsgShow(nullptr, fail.GetMsg(), IDMT_BASE);
}

void AppendUserRows(HDLARRAY* rows, short base, short user)
{
    short count = 0;
    short users[kUserSlots] = {};
    FailCbErr(VX_GetUserConnected(base, &count, users));
    char file[kTextSize] = {};
    FailCbErr(VX_GetBaseName(base, file));
    for (short number : users) {
        if (number == 0 || (user && number != user)) continue;
        USERROW r{};
        char text[kTextSize] = {};
        FailCbErr(VX_GetUserIDName(base, number, text));
        lstrcpynA(r.name, text, sizeof r.name);
        VodexCore::tagUSERDESC desc{};
        FailCbErr(VX_GetUserDesc(base, number, &desc));
        lstrcpynA(r.appl, desc.szName, sizeof r.appl);
        lstrcpynA(r.file, file, sizeof r.file);
        char state[kResTextSize + 1] = {};
        ResGetIndString(nullptr, IDL_SYSUSERSTATES, desc.nState ? 1 : 2, state);
        lstrcpynA(r.state, state, sizeof r.state);
        r.base = base;
        r.user = number;
        if (short rc = HdlArrayAppend(rows, &r)) GXCore::ThrowFail(rc);
    }
}

} // namespace sysinfo

LRESULT CALLBACK SysConfWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("SysConfWndProc", LRESULT(0), [&] { return ConfDispatch(w, msg, wp, lp); });
}

LRESULT CALLBACK SysUsersWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("SysUsersWndProc", LRESULT(0), [&] { return UsersDispatch(w, msg, wp, lp); });
}

short SysConfInit() noexcept
{
    if (short rc = WinRegisterProc(IDD_SYSCONF, SysConfWndProc)) return rc;
    return WinRegisterProc(IDD_SYSUSERS, SysUsersWndProc);
}

void SysConfTerm() noexcept
{
    for (int16_t id : {IDD_SYSCONF, IDD_SYSUSERS})
        if (WinGetProc(id))
            if (short rc = WinUnregisterProc(id)) MsgShow(nullptr, rc, IDMT_BASE);
}

void SysConfOpen() noexcept
{
    if (!WinQueryCloseActive()) return;
    if (HWND w = WinFindChild(IDD_SYSCONF, 0, nullptr)) {
        WinActivate(w);
        return;
    }
    WinCreate(nullptr, IDD_SYSCONF, Sys.nextTemplate, nullptr, TRUE, 0);
}

short SysConfShowBase(HWND window, int16_t index) noexcept
{
    return sysinfo::Shown([&] { ShowBase(window, index); }) ? 0 : 1;
}

void SysConfRegisterAll() noexcept
{
    EachOpenBase([](short base) { return VX_RegisterUser(base); });
}

void SysConfUnregisterAll() noexcept
{
    EachOpenBase([](short base) { return VX_UnRegisterUser(base); });
}
