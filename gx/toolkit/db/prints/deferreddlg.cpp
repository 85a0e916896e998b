// Dialog IDD_DEFERRED "Impression différée": the queue itself shown in list
// IDC_DEFLIST (a row is an entry: removing one removes the other), with its
// deletion and the reopening of an entry's criteria. OK starts the batch
// (DeferredPrintRun), "Annuler" leaves the queue as it is.
#include <windowsx.h>

#include "db/prints/deferred_internal.h"
#include "gxcore/errcodes.h"
#include "gxtk/base/message.h"
#include "gxtk/base/procguard.h"
#include "gxtk/commands/menu.h"
#include "gxtk/draw/draw.h"
#include "gxtk/ids.h"
#include "gxtk/list/list.h"
#include "gxtk/messages.h"
#include "gxtk/records.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"

using namespace GXCore::ErrCodes;

namespace {

// Message of table IDMT_DEFERRED.
constexpr short kRecordAgain = 1433;

HWND List(HWND dlg) noexcept
{
    return DlgGetItem(dlg, IDC_DEFLIST);
}

void UpdateButtons(HWND dlg) noexcept
{
    BOOL any = ListCountSelected(List(dlg)) > 0;
    EnableWindow(DlgGetItem(dlg, IDC_DEFREMOVE), any);
    EnableWindow(DlgGetItem(dlg, IDC_DEFCHANGE), any);
}

bool OnInit(HWND dlg) noexcept
{
    WinInitPosition(dlg);
    HWND list = List(dlg);
    LISTDESC d{};
    short rc = list ? ListGetDesc(list, &d) : GXERR_HANDLE;
    if (rc == 0) {
        d.base = -1;
        d.file = d.index = 0;
        d.headerHeight = 0;
        d.rowDataSize = 0;
        d.columnsId = IDC_DEFLIST;
        d.vScrollId[0] = 0;
        d.vScrollId[1] = IDC_DEFLISTBAR;
        d.rowArray = deferred::Queue();
        d.font = nullptr;
        d.rowHeight = 0;
        d.rowCount = DeferredPrintCount();
        rc = ListSetDesc(list, &d, TRUE);
    }
    if (rc) {
        MsgShow(nullptr, rc, IDMT_DEFERRED);
        return false;
    }
    ListFitHeightToRows(list, 0, 0);
    EnableWindow(DlgGetItem(dlg, IDOK), DeferredPrintCount() > 0);
    ListClearSelection(list, TRUE);
    UpdateButtons(dlg);
    return true;
}

void RemoveSelected(HWND dlg) noexcept
{
    HWND list = List(dlg);
    ListForEachSelected(list, dlg, IDC_DEFLIST, LREQ_EACHROW, nullptr);
    ListClearSelection(list, TRUE);
    UpdateButtons(dlg);
    if (DeferredPrintCount() <= 0) EnableWindow(DlgGetItem(dlg, IDOK), FALSE);
    SetFocus(DlgGetItem(dlg, IDCANCEL));
}

// The entry goes back to its criteria window, from which the user records
// it anew; no batch is printed.
void Change(HWND dlg) noexcept
{
    HWND list = List(dlg);
    long row = ListGetFirstSelected(list, nullptr);
    DEFERREDPRINT entry{};
    if (row < 0 || HdlArrayGet(deferred::Queue(), row, &entry)) return;
    if (MsgShow(nullptr, kRecordAgain, IDMT_DEFERRED) != IDOK) return;
    DlgEndModeless(dlg, IDCANCEL);
    REPORTREOPENBLOCK reopen{entry.report, entry.params, 0};
    SendMessageA(ModGetMainWindow(), GXM_REPORTREQ, RREQ_REOPEN, reinterpret_cast<LPARAM>(&reopen));
    deferred::RemoveAt(row, list);
}

LRESULT OnListRequest(HWND dlg, void* request) noexcept
{
    switch (*static_cast<int16_t*>(request)) {
    case LREQ_ACTIVATE:
        UpdateButtons(dlg);
        Change(dlg);
        return 1;
    case LREQ_KEYUP:
        UpdateButtons(dlg);
        return 1;
    case LREQ_DRAWCELL: {
        auto* r = static_cast<const LISTREQ_DRAWCELL*>(request);
        DEFERREDPRINT entry{};
        if (r->column == 1 && HdlArrayGet(deferred::Queue(), r->row, &entry) == 0)
            DrawBitmapText(nullptr, r->dc, &r->rect, 0, 0, entry.title, 0);
        return 1;
    }
    case LREQ_EACHROW: {
        auto* note = static_cast<LISTEACHNOTE*>(request);
        if (deferred::RemoveAt(note->row, List(dlg))) return 0;
        note->removed = 1;
        return 1;
    }
    default:
        return ListDefSourceProc(dlg, IDC_DEFLIST, request);
    }
}

LRESULT OnCommand(HWND dlg, int16_t id, const CMDRECORD* rec) noexcept
{
    int16_t code = rec->code;
    bool clicked = code == 0 || code == 5;
    switch (id) {
    case IDOK:
    case IDCANCEL:
        if (clicked) DlgEndModeless(dlg, id);
        return 1;
    case IDM_SELECTALL:
        ListSelectAll(List(dlg), TRUE);
        UpdateButtons(dlg);
        return 1;
    case IDC_DEFREMOVE:
        if (clicked) RemoveSelected(dlg);
        return 1;
    case IDM_LISTREMOVE:
        RemoveSelected(dlg);
        return 1;
    case IDC_DEFCHANGE:
        if (clicked) Change(dlg);
        return 1;
    case IDM_LISTOPEN:
        Change(dlg);
        return 1;
    default:
        return 0;
    }
}

void ContextMenu(HWND dlg, LPARAM lp) noexcept
{
    HMENU menu = MenuBuildContext(nullptr, IDCM_LIST);
    if (!menu) return;
    if (ListCountSelected(List(dlg)) <= 0) {
        MenuGreyItem(menu, IDM_LISTOPEN);
        MenuGreyItem(menu, IDM_LISTREMOVE);
    }
    MenuGreyItem(menu, IDM_LISTADD);
    MenuTrackContext(menu, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
}

LRESULT Dispatch(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) noexcept
{
    switch (msg) {
    case WM_INITDIALOG:
        if (!OnInit(dlg)) DlgEndModeless(dlg, -1);
        return 0;
    case GXM_COMMAND: {
        auto id = static_cast<int16_t>(LOWORD(wp));
        if (!lp) return 0;
        if (id == IDC_DEFLIST) return OnListRequest(dlg, reinterpret_cast<void*>(lp));
        return OnCommand(dlg, id, reinterpret_cast<const CMDRECORD*>(lp));
    }
    case WM_CONTEXTMENU:
        if (reinterpret_cast<HWND>(wp) != List(dlg)) return 0;
        ContextMenu(dlg, lp);
        return 1;
    default:
        return 0;
    }
}

} // namespace

namespace deferred {

LRESULT CALLBACK DialogProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("DeferredPrintProc", LRESULT(0), [&] { return Dispatch(dlg, msg, wp, lp); });
}

} // namespace deferred
