// Window IDD_FORMAT (formatwindow.h): its creation over the dictionary, the
// criteria list and its requests, the buttons that ask the main window to
// start the report, the saving and opening of format files, the layout.
#include <cstring>
#include <string>

#include <windowsx.h>

#include "db/formats/fmt_internal.h"
#include "gxcore/errcodes.h"
#include "gxtk/base/message.h"
#include "gxtk/base/procguard.h"
#include "gxtk/base/ressearch.h"
#include "gxtk/base/restext.h"
#include "gxtk/commands/menu.h"
#include "gxtk/controls/pop.h"
#include "gxtk/db/formats/format.h"
#include "gxtk/db/formats/formatwindow.h"
#include "gxtk/db/prints/deferred.h"
#include "gxtk/draw/draw.h"
#include "gxtk/files/filedlg.h"
#include "gxtk/ids.h"
#include "gxtk/list/list.h"
#include "gxtk/messages.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/busy.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winplace.h"
#include "gxtk/window/winstate.h"

using namespace GXCore::ErrCodes;
using fmtwnd::FMTCREATE;
using fmtwnd::FMTWINDATA;

namespace {

// The smallest window, in dialog base units.
constexpr int kMinTrackUnitsX = 47, kMinTrackUnitsY = 11;

LRESULT Ask(WPARAM request, void* block = nullptr)
{
    return SendMessageA(ModGetMainWindow(), GXM_REPORTREQ, request, reinterpret_cast<LPARAM>(block));
}

void ShowFailure(short code) noexcept
{
    MsgShow(nullptr, code, IDMT_FORMAT);
}

bool HasResource(HINSTANCE module, const char* type, int16_t id) noexcept
{
    DWORD size = 0;
    return ResLoadEx(module, type, static_cast<uint16_t>(id), &size) != nullptr;
}

void ShowButtons(HWND w, uint32_t options) noexcept
{
    DlgShowItem(w, IDC_FMTTOFILE, !(options & FMTW_NOTOFILE));
    DlgShowItem(w, IDC_FMTDEFER, !(options & FMTW_NODEFER));
    DlgShowItem(w, IDC_FMTPROCESS, (options & FMTW_PROCESS) != 0);
    DlgShowItem(w, IDC_FMTPRINT, !(options & FMTW_PROCESS));
    DlgShowItem(w, IDC_FMTMAIL, (options & FMTW_MAIL) != 0);
}

// The buttons from the right edge leftwards, one base unit apart; the
// label up to them; the list in the rest.
void Layout(HWND w) noexcept
{
    HWND list = fmtwnd::List(w);
    if (!list) return;
    RECT client;
    GetClientRect(w, &client);
    int unit = LOWORD(WinFontBaseUnits(GetWindowFont(w)));
    int x = client.right + unit - GetSystemMetrics(SM_CXVSCROLL);
    for (int16_t id = IDC_FMTPRINT; id >= IDC_FMTTOFILE; --id) {
        if (!DlgIsItemVisible(w, id)) continue;
        RECT r;
        DlgGetItemRect(w, id, &r);
        int width = r.right - r.left;
        x -= width + unit;
        RECT moved{x, r.top, x + width, r.bottom};
        DlgSetItemRect(w, id, &moved, TRUE);
    }
    RECT label;
    DlgGetItemRect(w, IDC_FMTLABEL, &label);
    label.right = x;
    DlgSetItemRect(w, IDC_FMTLABEL, &label, TRUE);
    ListFitToParent(list, 0, 0);
}

void DrawLabel(HWND w, const DRAWITEMSTRUCT* di) noexcept
{
    char text[kResTextSize + 2] = {};
    GetWindowTextA(di->hwndItem, text, kResTextSize);
    RECT r = di->rcItem;
    FillRect(di->hDC, &r, GetSysColorBrush(COLOR_BTNFACE));
    HGDIOBJ old = SelectObject(di->hDC, GetWindowFont(w));
    TextFitEllipsis(di->hDC, text, r.right - r.left);
    SetBkMode(di->hDC, TRANSPARENT);
    SetTextColor(di->hDC, GetSysColor(COLOR_BTNTEXT));
    DrawTextA(di->hDC, text, -1, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SelectObject(di->hDC, old);
}

// The criteria, then the list over them, the title and the label. The
// given criteria are the window's from the start.
void Open(HWND w, FMTCREATE* block)
{
    HDLARRAY criteria = block->criteria;
    block->taken = 1;
    FMTWINDATA d{};
    d.fileNumber = block->fileNumber;
    if (block->text) lstrcpynA(d.text, block->text, sizeof d.text);
    d.dict = block->dict;
    d.module = block->module;
    short rc = WinAllocData(w, sizeof d, &d);
    if (rc == 0) {
        FHDENTRY header{};
        rc = DictGetFileHeader(d.module, d.dict, d.fileNumber, &header);
        if (rc == 0 && !criteria) {
            criteria = CritLoadDefaults(d.module, d.dict, d.fileNumber);
            if (!criteria) rc = GXERR_NOMEMORY;
        }
        if (rc == 0) {
            ShowButtons(w, block->options);
            LONG units = GetDialogBaseUnits();
            RECT track{kMinTrackUnitsX * LOWORD(units), kMinTrackUnitsY * HIWORD(units), 0, 0};
            WinSetTrackSize(w, &track);
            DlgSendItemMessage(w, IDC_FMTGROUP, EM_LIMITTEXT, kCritGroupSize - 1, 0);
            HWND connectors = DlgGetItem(w, IDC_FMTCONNECTOR);
            for (int16_t c = CRIT_AND; c <= CRIT_BUTNOT; ++c) {
                char text[kResTextSize];
                PopInsertItem(connectors, c, 0,
                              ResGetString(static_cast<unsigned short>(IDS_CONNECTOR_ET + c), text), c);
            }
            fmtwnd::FillFieldLists(w);

            HWND list = fmtwnd::List(w);
            WinMoveToClientMargin(list, TRUE, FALSE);
            char title[sizeof header.title] = {};
            memcpy(title, header.title, strnlen(header.title, sizeof title - 1));
            SetWindowTextA(w, title);
            char label[sizeof header.formatLabel] = {};
            memcpy(label, header.formatLabel, strnlen(header.formatLabel, sizeof label - 1));
            FormatSetLabel(w, label);

            LISTDESC desc{};
            rc = ListGetDesc(list, &desc);
            if (rc == 0) {
                desc.base = -1;
                desc.file = desc.index = 0;
                desc.rowDataSize = 0;
                desc.columnsId = IDC_FMTLIST;
                desc.hScrollId[0] = 0;
                desc.hScrollId[1] = IDC_FMTHBAR;
                desc.vScrollId[0] = IDC_FMTUPPERBAR;
                desc.vScrollId[1] = IDC_FMTVBAR;
                desc.colSplitterId = 0;
                desc.rowSplitterId = IDC_FMTROWSPLIT;
                desc.cornerId = IDC_FMTSIZEBOX;
                desc.gridLines = 1;
                desc.rowArray = criteria;
                desc.font = nullptr;
                desc.rowHeight = 0;
                desc.headerHeight = ListCalcHeaderHeight(list);
                desc.rowCount = HdlArrayCount(criteria);
                rc = ListSetDesc(list, &desc, TRUE);
            }
        }
    }
    if (rc) {
        // Criteria the list took are freed with the window.
        if (criteria && fmtwnd::Criteria(w) != criteria) HdlArrayFree(criteria);
        GXCore::ThrowFail(rc);
    }
    Layout(w);
    fmtwnd::ShowRow(w);
    DlgSelectAll(w, ListHeadGetControl(fmtwnd::List(w), 0));
}

bool OnInit(HWND w, FMTCREATE* block) noexcept
{
    if (!block) return false;
    GXCore::FAILINFO fail;
    if (GXCore::Boundary(fail, [&] { Open(w, block); }) == 0) return true;
    ShowFailure(fail.GetMsg());
    return false;
}

void OnDestroy(HWND w) noexcept
{
    HWND list = fmtwnd::List(w);
    LISTDESC desc{};
    if (list && ListGetDesc(list, &desc) == 0 && desc.rowArray) {
        HdlArrayFree(desc.rowArray);
        desc.rowArray = nullptr;
        desc.rowCount = 0;
        ListSetDesc(list, &desc, FALSE);
    }
    WinFreeDataIfAny(w);
}

// The report with the window's criteria, as a request of the main window.
void Start(HWND w, WPARAM request) noexcept
{
    REPORTRUNBLOCK run{};
    run.report = fmtwnd::Data(w).fileNumber;
    run.params = fmtwnd::Criteria(w);
    Ask(request, &run);
}

// "*.fmt" with the application's extension from its third character.
std::string InitialName() noexcept
{
    char name[kResTextSize] = {};
    ResGetString(IDS_FMTEXTENSION, name);
    char extension[kFormatExtSize] = {};
    FORMATEXTREQUEST req{extension};
    Ask(RREQ_FORMATEXT, &req);
    std::string initial(name, strnlen(name, 2));
    return initial + extension;
}

void Save(HWND w) noexcept
{
    char title[kResTextSize], type[kResTextSize];
    SAVEDLG dlg{};
    dlg.templateId = IDD_FILESAVEBARE;
    dlg.title = ResGetString(IDS_FMTSAVETITLE, title);
    dlg.filterName = ResGetString(IDS_FMTFILETYPE, type);
    lstrcpynA(dlg.path, InitialName().c_str(), sizeof dlg.path);
    if (FileDlgSave(&dlg) != 1) return;
    auto creator = static_cast<uint32_t>(Ask(RREQ_CREATOR));
    auto appVersion = static_cast<uint32_t>(Ask(RREQ_APPVERSION));
    FMTWINDATA d = fmtwnd::Data(w);
    // A failed save leaves no file; nothing is shown.
    FormatWriteFile(d.module, d.dict, d.fileNumber, fmtwnd::Criteria(w), dlg.path, creator, appVersion);
}

// The criteria of a format file take the place of the window's.
void OpenFormat(HWND w)
{
    FMTWINDATA d = fmtwnd::Data(w);
    FHDENTRY header{};
    FailOSErr(DictGetFileHeader(d.module, d.dict, d.fileNumber, &header));
    if (header.openRequest) {
        FORMATOPENREQUEST req{static_cast<int16_t>(header.openRequest), d.fileNumber, fmtwnd::Criteria(w)};
        Ask(RREQ_OPENFORMAT, &req);
        return;
    }
    char title[kResTextSize], type[kResTextSize];
    OPENDLG dlg{};
    dlg.title = ResGetString(IDS_FMTOPENTITLE, title);
    dlg.filterName = ResGetString(IDS_FMTFILETYPE, type);
    lstrcpynA(dlg.path, InitialName().c_str(), sizeof dlg.path);
    if (FileDlgOpen(&dlg) != 1) return;
    int16_t dict = 0, file = 0;
    HDLARRAY rows = nullptr;
    if (!FormatReadFile(d.module, dlg.path, &dict, &file, &rows)) return;
    HWND list = fmtwnd::List(w);
    LISTDESC desc{};
    short rc = dict != d.dict || file != d.fileNumber ? GXERR_FMTTYPE : ListGetDesc(list, &desc);
    if (rc) {
        HdlArrayFree(rows);
        GXCore::ThrowFail(rc);
    }
    HDLARRAY old = desc.rowArray;
    desc.rowArray = rows;
    desc.rowCount = HdlArrayCount(rows);
    rc = ListSetDesc(list, &desc, TRUE);
    if (rc) {
        // The list keeps showing the rows it had.
        desc.rowArray = old;
        desc.rowCount = HdlArrayCount(old);
        ListSetDesc(list, &desc, TRUE);
        HdlArrayFree(rows);
        GXCore::ThrowFail(rc);
    }
    if (old) HdlArrayFree(old);
    fmtwnd::ShowRow(w);
}

void OnOpenFormat(HWND w) noexcept
{
    BusyCursor(2);
    GXCore::FAILINFO fail;
    if (GXCore::Boundary(fail, [&] { OpenFormat(w); }) == 0) {
        BusyCursor(3);
        return;
    }
    BusyCursor(0);
    ShowFailure(fail.GetMsg());
}

LRESULT OnListRequest(HWND w, void* request) noexcept
{
    HWND list = fmtwnd::List(w);
    switch (*static_cast<int16_t*>(request)) {
    case LREQ_ACTIVATE:
        DlgSelectAll(w, ListHeadGetControl(list, 0));
        return 1;
    case LREQ_KEYUP:
        if (ListKeyUpMovesRow(static_cast<LISTREQ_ROW*>(request)->row) &&
            ListGetFirstSelected(list, nullptr) >= 0)
            fmtwnd::ShowRow(w);
        fmtwnd::SetCommands(w);
        return 1;
    case LREQ_DRAWHEAD: {
        auto* r = static_cast<const LISTREQ_DRAWHEAD*>(request);
        DrawIndString(nullptr, r->dc, &r->rect, IDC_FMTLIST, static_cast<unsigned short>(r->column + 1),
                      DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        return 1;
    }
    case LREQ_DRAWCELL: {
        auto* r = static_cast<const LISTREQ_DRAWCELL*>(request);
        FMTWINDATA d = fmtwnd::Data(w);
        char texts[6][kCritTextSize] = {};
        if (r->column < 0 || r->column > 5 ||
            CritDescribe(d.module, d.dict, ModGetMainWindow(), fmtwnd::Criteria(w), r->row, texts[0],
                         texts[1], texts[2], texts[3], texts[4], texts[5]))
            return 1;
        DrawBitmapText(nullptr, r->dc, &r->rect, 0, 0, texts[r->column], 0);
        return 1;
    }
    case LREQ_SELECTEDROW:
        fmtwnd::MarkRow(w, static_cast<LISTEACHNOTE*>(request)->row);
        return 1;
    default:
        return ListDefSourceProc(w, IDC_FMTLIST, request);
    }
}

LRESULT OnCommand(HWND w, int16_t id, const CMDRECORD* rec) noexcept
{
    if (LRESULT line = fmtwnd::OnLineCommand(w, id, rec); line != -1) return line;
    bool clicked = rec->code == BBN_CLICKED;
    switch (id) {
    case IDOK:
    case IDM_LISTADD:
        fmtwnd::Enter(w);
        return 1;
    case IDCANCEL:
        WinClose(w);
        return 1;
    case IDM_SELECTALL:
        ListSelectAll(fmtwnd::List(w), TRUE);
        fmtwnd::ShowRow(w);
        fmtwnd::SetCommands(w);
        return 1;
    case IDM_LISTREMOVE:
        fmtwnd::DeleteSelected(w);
        fmtwnd::SetCommands(w);
        return 1;
    case IDC_FMTLABEL:
        if (rec->code != static_cast<int16_t>(GXM_COMMAND)) return 0;
        DrawLabel(w, reinterpret_cast<const DRAWITEMSTRUCT*>(rec->value));
        return 1;
    case IDC_FMTTOFILE:
        if (clicked) Start(w, RREQ_RUNTOFILE);
        return 1;
    case IDC_FMTSAVE:
        if (clicked) Save(w);
        return 1;
    case IDC_FMTOPEN:
        if (clicked) OnOpenFormat(w);
        return 1;
    case IDC_FMTDEFER:
        if (clicked) Start(w, RREQ_DEFER);
        return 1;
    case IDC_FMTMAIL:
        if (clicked) Start(w, RREQ_RUNTOMAIL);
        return 1;
    case IDC_FMTPROCESS:
    case IDC_FMTPRINT:
        if (clicked) Start(w, RREQ_RUN);
        return 1;
    default:
        return 0;
    }
}

LRESULT Dispatch(HWND w, UINT msg, WPARAM wp, LPARAM lp) noexcept
{
    switch (msg) {
    case WM_INITDIALOG:
        return OnInit(w, reinterpret_cast<FMTCREATE*>(lp)) ? 0 : 2;
    case GXM_COMMAND: {
        auto id = static_cast<int16_t>(LOWORD(wp));
        if (!lp) return 0;
        if (id == IDC_FMTLIST) return OnListRequest(w, reinterpret_cast<void*>(lp));
        return OnCommand(w, id, reinterpret_cast<const CMDRECORD*>(lp));
    }
    case WM_SIZE:
        if (wp != SIZE_MINIMIZED) Layout(w);
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wp) != WA_INACTIVE) fmtwnd::SetCommands(w);
        return 0;
    case WM_CONTEXTMENU:
        if (reinterpret_cast<HWND>(wp) != fmtwnd::List(w)) return 0;
        if (HMENU menu = MenuBuildContext(nullptr, IDCM_LIST))
            MenuTrackContext(menu, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        return 1;
    case GXM_ROWLIST:
        return reinterpret_cast<LRESULT>(fmtwnd::List(w));
    case GXM_WORKSPACE:
        // The window is known again by its dictionary file.
        if (wp == WSQ_IDENTITY && lp) *reinterpret_cast<int16_t*>(lp) = fmtwnd::Data(w).fileNumber;
        return 0;
    case WM_DESTROY:
        OnDestroy(w);
        return 0;
    default:
        return 0;
    }
}

} // namespace

namespace fmtwnd {

FMTWINDATA Data(HWND w) noexcept
{
    FMTWINDATA d{};
    WinGetData(w, &d);
    return d;
}

HWND List(HWND w) noexcept
{
    return DlgGetItem(w, IDC_FMTLIST);
}

HDLARRAY Criteria(HWND w) noexcept
{
    return ListGetRowArray(List(w));
}

} // namespace fmtwnd

LRESULT CALLBACK FormatWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("FormatWndProc", LRESULT(0), [&] { return Dispatch(w, msg, wp, lp); });
}

HWND FormatCreateWindow(HINSTANCE module, int16_t dict, int16_t fileNumber, HDLARRAY criteria,
                        uint32_t options) noexcept
{
    if (!WinQueryCloseActive()) return nullptr;
    // "FET" lives in the module of the dictionary, wherever the search found it.
    HINSTANCE home = module ? module : ResFindModule("FHD", static_cast<uint16_t>(dict));
    if (!HasResource(module, "FFL", dict) || !HasResource(module, "FFD", dict) ||
        !HasResource(module, "FHD", dict) || !home || !HasResource(home, "FET", fileNumber)) {
        ShowFailure(GXERR_NOMEMORY);
        return nullptr;
    }
    if (HWND open = FormatActivateWindow(fileNumber)) return open;
    HDLARRAY copy = nullptr;
    if (criteria) {
        copy = MemDuplicate(criteria);
        if (!copy) {
            ShowFailure(GXERR_NOMEMORY);
            return nullptr;
        }
    }
    FMTCREATE block{fileNumber, nullptr, dict, module, options, copy, 0};
    HWND w = WinCreate(nullptr, IDD_FORMAT, IDD_FORMAT, nullptr, TRUE, reinterpret_cast<LPARAM>(&block));
    // A window that never started did not take the copy.
    if (!block.taken && copy) HdlArrayFree(copy);
    return w;
}

HWND FormatActivateWindow(int16_t fileNumber) noexcept
{
    HWND w = FormatFindWindow(fileNumber);
    if (w) WinActivate(w);
    return w;
}

HWND FormatFindWindow(int16_t fileNumber) noexcept
{
    FMTWINDATA key{};
    key.fileNumber = fileNumber;
    return WinFindChild(IDD_FORMAT, fmtwnd::kKeySize, &key);
}

void FormatSetLabel(HWND window, const char* text) noexcept
{
    char label[kResTextSize] = {};
    ResGetString(IDS_FMTLABEL, label);
    std::string shown = std::string(label) + (text ? text : "");
    SetWindowTextA(DlgGetItem(window, IDC_FMTLABEL), shown.c_str());
    InvalidateRect(DlgGetItem(window, IDC_FMTLABEL), nullptr, FALSE);
}
