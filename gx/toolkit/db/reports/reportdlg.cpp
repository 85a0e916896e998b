// Dialog IDD_REPORTLIST "Etats personnalisés": the user's reports edited on
// a copy of the list, which replaces the list when the dialog ends with OK
// or opens a format file ("&Modifier").
//
// Kept true:
// 1. The list control shows the copy's reports, row i report i; the copy's
//    handle is the dialog data's, given back to the list after each change.
// 2. No two reports of the copy share a name or a path (letter case aside)
//    and it holds at most kReportListMax reports.
#include <cstdio>
#include <cstring>

#include <windowsx.h>

#include "db/reports/reports_internal.h"
#include "gxcore/boundary.h"
#include "gxcore/errcodes.h"
#include "gxtk/automation/crystal.h"
#include "gxtk/base/message.h"
#include "gxtk/base/procguard.h"
#include "gxtk/base/restext.h"
#include "gxtk/draw/draw.h"
#include "gxtk/ids.h"
#include "gxtk/list/list.h"
#include "gxtk/messages.h"
#include "gxtk/records.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/winplace.h"
#include "gxtk/window/winstate.h"
#include "vodex/files/vxfile.h"

using namespace GXCore::ErrCodes;

namespace {

// The dialog's work, on ReportListDialog's stack; the dialog keeps its
// address.
struct DIALOGDATA {
    HDLARRAY copy;
    int32_t display;
    long open; // the format file to open once the dialog ends, -1 none
};

DIALOGDATA* Data(HWND dlg) noexcept
{
    DIALOGDATA* data = nullptr;
    return WinGetData(dlg, &data) == 0 ? data : nullptr;
}

HWND List(HWND dlg) noexcept
{
    return GetDlgItem(dlg, IDC_REPORTLIST);
}

void UpdateButtons(HWND dlg, const DIALOGDATA* data) noexcept
{
    long first = ListGetFirstSelected(List(dlg), nullptr);
    REPORTLISTENTRY e{};
    bool format = first >= 0 && HdlArrayGet(data->copy, first, &e) == 0 && e.kind == REPORT_FORMAT;
    EnableWindow(GetDlgItem(dlg, IDC_REPORTDELETE), first >= 0);
    EnableWindow(GetDlgItem(dlg, IDC_REPORTMODIFY), format);
}

bool OnInit(HWND dlg, DIALOGDATA* data) noexcept
{
    if (!data || WinAllocData(dlg, sizeof data, &data)) return false;
    HWND list = List(dlg);
    LISTDESC d{};
    if (ListGetDesc(list, &d)) return false;
    d.base = -1;
    d.file = d.index = 0;
    d.headerHeight = 0;
    d.rowDataSize = 0;
    d.columnsId = IDC_REPORTLIST;
    d.vScrollId[0] = 0;
    d.vScrollId[1] = IDC_REPORTBAR;
    d.rowArray = data->copy;
    d.font = nullptr;
    d.rowHeight = static_cast<int16_t>(HIWORD(WinFontBaseUnits(GetWindowFont(dlg))));
    d.rowCount = HdlArrayCount(data->copy);
    if (ListSetDesc(list, &d, FALSE)) return false;
    // The name takes the whole width.
    RECT client;
    GetClientRect(list, &client);
    if (ListGetDesc(list, &d) == 0 && HdlArrayCount(d.columns) > 0) {
        LISTCOLENTRY column{};
        HdlArrayGet(d.columns, 0, &column);
        column.width = static_cast<int16_t>(client.right);
        HdlArraySet(d.columns, 0, &column);
    }
    ListFitHeightToRows(list, 0, 0);
    if (HdlArrayCount(data->copy) > 0) ListSelectOnlyRow(list, 0, 0);
    WinInitPosition(dlg);
    UpdateButtons(dlg, data);
    CheckDlgButton(dlg, IDC_REPORTDISPLAY, data->display ? BST_CHECKED : BST_UNCHECKED);
    return true;
}

// The kind of a report file by its extension; 0 for none known.
int16_t KindOf(const char* path, const char* formatExtension) noexcept
{
    const char* name = strrchr(path, '\\');
    const char* dot = strrchr(name ? name : path, '.');
    if (!dot) return 0;
    char rpt[kResTextSize];
    if (lstrcmpiA(dot + 1, ResGetString(IDS_REPORTRPT, rpt)) == 0) return REPORT_RUNTIME;
    if (formatExtension[0] && lstrcmpiA(dot + 1, formatExtension) == 0) return REPORT_FORMAT;
    return 0;
}

// A chosen file appended to the copy, when it is a report of a known kind
// not in the list yet.
void AddFile(HWND dlg, DIALOGDATA* data, const char* path, const char* formatExtension) noexcept
{
    REPORTLISTENTRY e{};
    e.kind = KindOf(path, formatExtension);
    if (!e.kind) {
        MsgShow(nullptr, reports::kMsgUnknownKind, IDMT_REPORTS);
        return;
    }
    if (e.kind == REPORT_RUNTIME) {
        char title[kCrystalTitleSize] = "";
        if (!CrystalGetReportTitle(path, title)) return;
        lstrcpynA(e.name, title, sizeof e.name);
    } else {
        char display[MAX_PATH + 1] = "";
        FileGetDisplayName(path, display);
        lstrcpynA(e.name, display, sizeof e.name);
    }
    if (!GetFullPathNameA(path, sizeof e.path, e.path, nullptr)) lstrcpynA(e.path, path, sizeof e.path);
    for (long i = 0, n = HdlArrayCount(data->copy); i < n; ++i) {
        REPORTLISTENTRY other{};
        HdlArrayGet(data->copy, i, &other);
        if (lstrcmpiA(other.name, e.name) == 0 || lstrcmpiA(other.path, e.path) == 0) {
            MsgShow(nullptr, reports::kMsgDuplicate, IDMT_REPORTS);
            return;
        }
    }
    if (short rc = HdlArrayAppend(&data->copy, &e)) {
        MsgShow(nullptr, rc, IDMT_REPORTS);
        return;
    }
    HWND list = List(dlg);
    ListInsertRowAt(list, data->copy, HdlArrayCount(data->copy) - 1, FALSE);
    ListClearSelection(list, FALSE);
    ListInvalidate(list);
    EnableWindow(GetDlgItem(dlg, IDC_REPORTDELETE), FALSE);
    EnableWindow(GetDlgItem(dlg, IDC_REPORTMODIFY), FALSE);
}

void Add(HWND dlg, DIALOGDATA* data) noexcept
{
    if (HdlArrayCount(data->copy) >= kReportListMax) {
        MsgShow(nullptr, reports::kMsgTooMany, IDMT_REPORTS, static_cast<int>(kReportListMax));
        return;
    }
    char extension[kResTextSize] = "";
    FORMATEXTREQUEST ask{extension};
    SendMessageA(ModGetMainWindow(), GXM_REPORTREQ, RREQ_FORMATEXT, reinterpret_cast<LPARAM>(&ask));
    extension[sizeof extension - 1] = '\0';
    char title[kResTextSize], format[kResTextSize], filter[2 * kResTextSize + 2] = "";
    ResGetString(IDS_REPORTFILTER, format);
    snprintf(filter, sizeof filter, format, extension, extension);
    OPENDLG request{};
    request.owner = dlg;
    request.title = ResGetString(IDS_REPORTCHOOSE, title);
    request.filter = filter;
    snprintf(request.path, sizeof request.path, "*.%s", extension);
    if (reports::ChooseFile(&request) != 1) return;
    AddFile(dlg, data, request.path, extension);
}

// One selected row as the list walks them: its report leaves the copy.
LRESULT DeleteRow(HWND dlg, DIALOGDATA* data, LISTEACHNOTE* note) noexcept
{
    if (HdlArrayDelete(&data->copy, note->row)) return 0;
    ListRemoveRowAt(List(dlg), data->copy, note->row, TRUE);
    note->removed = 1;
    return 1;
}

void Modify(HWND dlg, DIALOGDATA* data) noexcept
{
    long first = ListGetFirstSelected(List(dlg), nullptr);
    REPORTLISTENTRY e{};
    if (first < 0 || HdlArrayGet(data->copy, first, &e) || e.kind != REPORT_FORMAT) return;
    data->open = first;
    DlgEndModeless(dlg, 1);
}

void DrawCell(const DIALOGDATA* data, const LISTREQ_DRAWCELL* r) noexcept
{
    REPORTLISTENTRY e{};
    if (HdlArrayGet(data->copy, r->row, &e) == 0) DrawBitmapText(nullptr, r->dc, &r->rect, 0, 0, e.name, 0);
}

LRESULT OnListRequest(HWND dlg, DIALOGDATA* data, void* request) noexcept
{
    switch (*static_cast<int16_t*>(request)) {
    case LREQ_ACTIVATE:
    case LREQ_KEYUP:
        UpdateButtons(dlg, data);
        return 1;
    case LREQ_DRAWCELL:
        DrawCell(data, static_cast<LISTREQ_DRAWCELL*>(request));
        return 1;
    case LREQ_EACHROW:
        return DeleteRow(dlg, data, static_cast<LISTEACHNOTE*>(request));
    default:
        return ListDefSourceProc(dlg, IDC_REPORTLIST, request);
    }
}

LRESULT OnCommand(HWND dlg, DIALOGDATA* data, int16_t id, const CMDRECORD* rec) noexcept
{
    int16_t code = rec ? rec->code : 0;
    bool clicked = code == 0 || code == 1; // a click, or a key of the table
    switch (id) {
    case IDC_REPORTADD:
        if (clicked) Add(dlg, data);
        return 1;
    case IDC_REPORTDELETE:
        if (clicked) {
            ListForEachSelected(List(dlg), dlg, IDC_REPORTLIST, LREQ_EACHROW, nullptr);
            UpdateButtons(dlg, data);
        }
        return 1;
    case IDC_REPORTMODIFY:
        if (clicked) Modify(dlg, data);
        return 1;
    case IDM_SELECTALL:
        ListSelectAll(List(dlg), TRUE);
        UpdateButtons(dlg, data);
        return 1;
    case IDOK:
        if (code == 0 || code == 5) {
            data->display = IsDlgButtonChecked(dlg, IDC_REPORTDISPLAY) == BST_CHECKED ? 1 : 0;
            DlgEndModeless(dlg, 1);
        }
        return 1;
    case IDCANCEL:
        if (code == 0 || code == 5) DlgEndModeless(dlg, 2);
        return 1;
    default:
        return 0;
    }
}

LRESULT Dispatch(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) noexcept
{
    switch (msg) {
    case WM_INITDIALOG:
        if (!OnInit(dlg, reinterpret_cast<DIALOGDATA*>(lp))) DlgEndModeless(dlg, -1);
        return 0;
    case GXM_COMMAND: {
        DIALOGDATA* data = Data(dlg);
        auto id = static_cast<int16_t>(LOWORD(wp));
        if (!lp || !data) return 0;
        if (id == IDC_REPORTLIST) return OnListRequest(dlg, data, reinterpret_cast<void*>(lp));
        return OnCommand(dlg, data, id, reinterpret_cast<const CMDRECORD*>(lp));
    }
    case WM_DESTROY:
        WinFreeData(dlg);
        return 0;
    default:
        return 0;
    }
}

LRESULT CALLBACK ReportListProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("ReportListProc", LRESULT(0), [&] { return Dispatch(dlg, msg, wp, lp); });
}

} // namespace

int ReportListDialog(HWND owner) noexcept
{
    reports::ListState& s = reports::State();
    DIALOGDATA data{s.list ? MemDuplicate(s.list) : nullptr, s.display, -1};
    if (!data.copy) {
        MsgShow(nullptr, GXERR_NOMEMORY, IDMT_BASE);
        return -1;
    }
    int result = DlgRunModal(nullptr, IDD_REPORTLIST, owner ? owner : ModGetMainWindow(), ReportListProc,
                             reinterpret_cast<LPARAM>(&data));
    if (result == 1) {
        if (HDLARRAY kept = MemDuplicate(data.copy)) {
            HdlArrayFree(s.list);
            s.list = kept;
            s.display = data.display;
            ReportMenuRebuild();
            REPORTLISTENTRY e{};
            if (data.open >= 0 && HdlArrayGet(s.list, data.open, &e) == 0) reports::SendFormat(e.path, true);
        } else {
            MsgShow(nullptr, GXERR_NOMEMORY, IDMT_BASE);
        }
    }
    HdlArrayFree(data.copy);
    return result;
}
