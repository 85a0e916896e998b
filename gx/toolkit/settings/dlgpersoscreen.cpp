// Dialog IDD_PERSOSCREEN "Personnalisation de l'écran": every declared field
// of a screen with its state (mandatory, shown, hidden) and its label,
// changed together and applied on OK.
#include <cstdio>
#include <cstring>
#include <vector>

#include "gxcore/errcodes.h"
#include "gxtk/base/message.h"
#include "gxtk/base/procguard.h"
#include "gxtk/base/restext.h"
#include "gxtk/draw/draw.h"
#include "gxtk/ids.h"
#include "gxtk/list/list.h"
#include "gxtk/list/listreq.h"
#include "gxtk/records.h"
#include "gxtk/settings/dlgperso.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winstate.h"
#include "list/list_rowarray.h"
#include "settings/dlgperso_internal.h"

using namespace GXCore::ErrCodes;

namespace {

enum : int16_t { ROW_MANDATORY = 0, ROW_SHOWN = 1, ROW_HIDDEN = 2 };
enum : unsigned short { kTextHideButton = 5, kTextShowButton = 6 };
constexpr int kNameMax = 35;
constexpr short kResetQuestion = 932;

struct CUSTROW {
    int16_t state;
    char name[kPersoLabelSize];
    char label[kPersoLabelSize];
    char defaultLabel[kPersoLabelSize];
    int16_t controlId;
    int16_t hasLabel;
    int16_t bitmap; // IDB_PERSOMANDATORY, IDB_PERSOSHOWN or 0
};

// The dialog's user data.
struct SCREENDATA {
    HWND window;
    HDLARRAY rows; // CUSTROW, owned
};

SCREENDATA Data(HWND dlg)
{
    SCREENDATA d{};
    WinGetData(dlg, &d);
    return d;
}

HWND List(HWND dlg)
{
    return DlgGetItem(dlg, IDC_PERSOLIST);
}

bool Row(HWND dlg, long i, CUSTROW* row)
{
    return HdlArrayGet(Data(dlg).rows, i, row) == 0;
}

long Selected(HWND dlg)
{
    return ListGetFirstSelected(List(dlg), nullptr);
}

void Text(unsigned short item, char* text)
{
    ResGetIndString(nullptr, IDL_PERSOSCREEN, item, text);
}

void SetButtons(HWND dlg)
{
    CUSTROW row{};
    bool any = Row(dlg, Selected(dlg), &row);
    EnableWindow(DlgGetItem(dlg, IDC_PERSOHIDE), any && row.state != ROW_MANDATORY);
    char text[kResTextSize];
    Text(any && row.state == ROW_HIDDEN ? kTextShowButton : kTextHideButton, text);
    DlgSetText(dlg, IDC_PERSOHIDE, text);
    BOOL label = any && row.hasLabel;
    for (int16_t id : {IDC_PERSORENAMEBUTTON, IDC_PERSONAMELABEL, IDC_PERSONAME})
        EnableWindow(DlgGetItem(dlg, id), label);
    char shown[kNameMax + 1] = "";
    if (label) snprintf(shown, sizeof shown, "%s", row.label);
    DlgSetText(dlg, IDC_PERSONAME, shown);
}

HDLARRAY MakeRows(HWND window)
{
    int16_t t = WinGetTemplateId(window), v = WinGetVariantId(window), names = 0;
    std::vector<DLGPERSOENTRY> entries;
    if (!perso::Declaration(t, &names, &entries)) return nullptr;
    HDLARRAY rows = HdlArrayNew(sizeof(CUSTROW), 0);
    for (size_t i = 0; rows && i < entries.size(); ++i) {
        const DLGPERSOENTRY& e = entries[i];
        CUSTCONTROL c;
        bool stored = CustGetControl(t, v, e.ids[0], &c) != 0;
        HWND first = DlgGetItem(window, e.ids[0]);
        if (!stored && !(first && IsWindowVisible(first))) continue;
        CUSTROW row{};
        if (e.flags & PERSO_MANDATORY) {
            row.state = ROW_MANDATORY;
            row.bitmap = IDB_PERSOMANDATORY;
        } else if (c.visible) {
            row.state = ROW_SHOWN;
            row.bitmap = IDB_PERSOSHOWN;
        } else {
            row.state = ROW_HIDDEN;
        }
        char name[kResTextSize];
        ResGetIndString(nullptr, static_cast<unsigned short>(names), static_cast<unsigned short>(i + 1),
                        name);
        snprintf(row.name, sizeof row.name, "%s", name);
        int16_t label = perso::LabelControl(window, e.flags, e.ids);
        snprintf(row.defaultLabel, sizeof row.defaultLabel, "%s", c.defaultLabel);
        if (!row.defaultLabel[0] && label) DlgGetTextN(window, label, row.defaultLabel, kPersoLabelSize);
        snprintf(row.label, sizeof row.label, "%s", c.label[0] ? c.label : row.defaultLabel);
        row.controlId = e.ids[0];
        row.hasLabel = label != 0;
        if (HdlArrayAppend(&rows, &row) != 0) {
            HdlArrayFree(rows);
            return nullptr;
        }
    }
    return rows;
}

bool OnInit(HWND dlg, HWND window)
{
    SendMessageA(DlgGetItem(dlg, IDC_PERSONAME), EM_LIMITTEXT, kNameMax, 0);
    SCREENDATA data{window, window ? MakeRows(window) : nullptr};
    short rc = data.rows ? WinAllocData(dlg, sizeof data, &data) : GXERR_NOMEMORY;
    HWND list = List(dlg);
    LISTDESC d{};
    if (rc == 0) rc = list ? ListGetDesc(list, &d) : GXERR_HANDLE;
    if (rc == 0) {
        DescribeRowArray(&d, IDC_PERSOLIST, IDC_PERSOLISTBAR, data.rows,
                         static_cast<int16_t>(HIWORD(WinFontBaseUnits(nullptr))), HdlArrayCount(data.rows));
        rc = ListSetDesc(list, &d, TRUE);
    }
    if (rc) {
        if (data.rows && WinGetData(dlg, &data) != 0) HdlArrayFree(data.rows);
        MsgShow(nullptr, rc, 10);
        return false;
    }
    ListFitHeightToRows(list, 0, 0);
    if (HdlArrayCount(data.rows) > 0) ListSelectOnlyRow(list, 0, 0);
    SetButtons(dlg);
    WinInitPosition(dlg);
    return true;
}

void Redraw(HWND dlg, long row)
{
    ListInvalidateColumn(List(dlg), 1, row);
}

void ToggleHidden(HWND dlg)
{
    long i = Selected(dlg);
    CUSTROW row;
    if (!Row(dlg, i, &row) || row.state == ROW_MANDATORY) return;
    row.state = row.state == ROW_HIDDEN ? ROW_SHOWN : ROW_HIDDEN;
    row.bitmap = row.state == ROW_SHOWN ? IDB_PERSOSHOWN : 0;
    HdlArraySet(Data(dlg).rows, i, &row);
    Redraw(dlg, i);
    SetButtons(dlg);
}

void Rename(HWND dlg)
{
    long i = Selected(dlg);
    CUSTROW row;
    if (!Row(dlg, i, &row)) return;
    DlgGetTextN(dlg, IDC_PERSONAME, row.label, kPersoLabelSize);
    HdlArraySet(Data(dlg).rows, i, &row);
}

void Reset(HWND dlg)
{
    int answer = MsgShow(nullptr, kResetQuestion, IDMT_PERSO);
    if (answer != IDYES && answer != IDNO) return;
    HDLARRAY rows = Data(dlg).rows;
    long selected = Selected(dlg);
    for (long i = 0, n = HdlArrayCount(rows); i < n; ++i) {
        if (answer == IDNO && i != selected) continue;
        CUSTROW row;
        if (HdlArrayGet(rows, i, &row) != 0) continue;
        if (row.state != ROW_MANDATORY) {
            row.state = ROW_SHOWN;
            row.bitmap = IDB_PERSOSHOWN;
        }
        strcpy(row.label, row.defaultLabel);
        HdlArraySet(rows, i, &row);
        Redraw(dlg, i);
    }
    SetButtons(dlg);
}

void Apply(HWND dlg)
{
    SCREENDATA data = Data(dlg);
    int16_t t = WinGetTemplateId(data.window), v = WinGetVariantId(data.window);
    short rc = 0;
    for (long i = 0, n = HdlArrayCount(data.rows); i < n && rc == 0; ++i) {
        CUSTROW row;
        if ((rc = HdlArrayGet(data.rows, i, &row)) != 0) break;
        CUSTCONTROL c;
        CustGetControl(t, v, row.controlId, &c);
        c.visible = row.state != ROW_HIDDEN;
        snprintf(c.label, sizeof c.label, "%s", row.label);
        snprintf(c.defaultLabel, sizeof c.defaultLabel, "%s", row.defaultLabel);
        CustApplyControl(data.window, FALSE, &c);
        rc = CustPutControl(t, v, row.controlId, &c);
    }
    if (rc) MsgShow(nullptr, rc, 10);
    DlgEndModeless(dlg, IDOK);
}

LRESULT OnList(HWND dlg, void* request)
{
    switch (*static_cast<int16_t*>(request)) {
    case LREQ_ACTIVATE:
        SetButtons(dlg);
        if (IsWindowEnabled(DlgGetItem(dlg, IDC_PERSONAME))) {
            SetFocus(DlgGetItem(dlg, IDC_PERSONAME));
            SendDlgItemMessageA(dlg, IDC_PERSONAME, EM_SETSEL, 0, -1);
        }
        return 1;
    case LREQ_KEYUP:
        SetButtons(dlg);
        return 1;
    case LREQ_DRAWCELL: {
        auto* r = static_cast<const LISTREQ_DRAWCELL*>(request);
        CUSTROW row;
        if (!Row(dlg, r->row, &row)) return 1;
        if (r->column == 1) {
            if (row.bitmap) DrawBitmapText(nullptr, r->dc, &r->rect, static_cast<WORD>(row.bitmap), 0, "", 0);
        } else {
            DrawBitmapText(nullptr, r->dc, &r->rect, 0, 0, row.name, 0);
        }
        return 1;
    }
    default:
        return ListDefSourceProc(dlg, IDC_PERSOLIST, request);
    }
}

LRESULT Work(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        return OnInit(dlg, reinterpret_cast<HWND>(lp)) ? 0 : 2;
    case GXM_COMMAND: {
        auto id = static_cast<int16_t>(LOWORD(wp));
        if (!lp) return 0;
        if (id == IDC_PERSOLIST) return OnList(dlg, reinterpret_cast<void*>(lp));
        int16_t code = reinterpret_cast<const CMDRECORD*>(lp)->code;
        if (code != 0 && code != 5) return 0;
        switch (id) {
        case IDC_PERSOHIDE:
            ToggleHidden(dlg);
            return 1;
        case IDC_PERSORENAMEBUTTON:
            Rename(dlg);
            return 1;
        case IDC_PERSORESET:
            Reset(dlg);
            return 1;
        case IDOK:
            Apply(dlg);
            return 1;
        case IDCANCEL:
            DlgEndModeless(dlg, IDCANCEL);
            return 1;
        default:
            return 0;
        }
    }
    case WM_DESTROY: {
        SCREENDATA data{};
        if (WinGetData(dlg, &data) == 0 && data.rows) HdlArrayFree(data.rows);
        WinFreeDataIfAny(dlg);
        return 0;
    }
    default:
        return 0;
    }
}

LRESULT CALLBACK ScreenProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("PersoScreenProc", LRESULT(0), [&] { return Work(dlg, msg, wp, lp); });
}

} // namespace

void CustScreenDialog() noexcept
{
    HWND w = WinGetActive();
    if (!w || !WinQueryCloseActive()) return;
    DlgRunModal(nullptr, IDD_PERSOSCREEN, nullptr, ScreenProc, reinterpret_cast<LPARAM>(w));
}
