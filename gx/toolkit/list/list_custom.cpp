// Dialog IDD_LISTCUSTOM: which columns of a record list are shown. The
// hidden columns are listed in IDC_COLHIDDEN, the shown ones in IDC_COLSHOWN,
// both in the target's column order; OK shows and hides the target's columns
// accordingly. The owner of the target names its columns (LREQ_COLNAME) and
// may pin them (LREQ_COLCONSTRAINT).
// Invariants:
//  1. A column that stays hidden never leaves IDC_COLHIDDEN; one that stays
//     shown never leaves IDC_COLSHOWN, which always keeps one column at
//     least.
//  2. Each list shows its rows in the target's column order (by position).
//  3. Only visibility changes: the target's order and widths stay.
#include <cstring>

#include <windowsx.h>

#include "gxtk/base/procguard.h"
#include "gxtk/base/restext.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/commands/menu.h"
#include "gxtk/draw/draw.h"
#include "gxtk/ids.h"
#include "gxtk/list/listreq.h"
#include "gxtk/messages.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/winstate.h"
#include "list/list_internal.h"

namespace {

#pragma pack(push, 1)
struct COLROW {
    int16_t id;
    char name[258];
    int16_t staysHidden;
    int16_t staysShown;
    int16_t position; // in the target's columns
    int16_t image;
};
#pragma pack(pop)

struct CUSTOMDATA {
    HWND target;
    int16_t columnsId;
    char suffix[256];
};

CUSTOMDATA Data(HWND dlg) noexcept
{
    CUSTOMDATA d{};
    WinGetData(dlg, &d);
    return d;
}

int16_t Other(int16_t id) noexcept
{
    return id == IDC_COLHIDDEN ? IDC_COLSHOWN : IDC_COLHIDDEN;
}

HDLARRAY Rows(HWND dlg, int16_t id) noexcept
{
    LISTDESC d{};
    return ListGetDesc(GetDlgItem(dlg, id), &d) == 0 ? d.rowArray : nullptr;
}

COLROW RowAt(HDLARRAY rows, long i) noexcept
{
    COLROW r{};
    HdlArrayGet(rows, i, &r);
    return r;
}

// Before the first row whose column comes later in the target.
long FindSlot(HDLARRAY rows, int16_t position) noexcept
{
    long n = HdlArrayCount(rows);
    for (long i = 0; i < n; ++i)
        if (RowAt(rows, i).position > position) return i;
    return n;
}

// The list shows `rows` again (a new handle after a move).
void Describe(HWND dlg, int16_t id, HDLARRAY rows) noexcept
{
    HWND list = GetDlgItem(dlg, id);
    LISTDESC d{};
    if (ListGetDesc(list, &d)) return;
    d.base = -1;
    d.file = d.index = 0;
    d.headerHeight = 0;
    d.rowDataSize = 0;
    d.columnsId = id;
    d.vScrollId[0] = 0;
    d.vScrollId[1] = id == IDC_COLHIDDEN ? IDC_COLHIDDENBAR : IDC_COLSHOWNBAR;
    d.rowArray = rows;
    d.font = nullptr;
    d.rowHeight = static_cast<int16_t>(HIWORD(WinFontBaseUnits(GetWindowFont(dlg))));
    d.rowCount = HdlArrayCount(rows);
    ListSetDesc(list, &d, TRUE);
    // The name takes the width the image leaves.
    ListGetDesc(list, &d);
    RECT c;
    GetClientRect(list, &c);
    int used = 0;
    for (long k = 0, n = HdlArrayCount(d.columns); k < n; ++k) {
        LISTCOLENTRY e{};
        HdlArrayGet(d.columns, k, &e);
        if (e.width > 0) used += e.width;
    }
    for (long k = 0, n = HdlArrayCount(d.columns); k < n; ++k) {
        LISTCOLENTRY e{};
        HdlArrayGet(d.columns, k, &e);
        if (e.width != 0) continue;
        e.width = static_cast<int16_t>(c.right > used ? c.right - used : 0);
        HdlArraySet(d.columns, k, &e);
    }
}

void UpdateButtons(HWND dlg) noexcept
{
    EnableWindow(GetDlgItem(dlg, IDC_COLADD), ListCountSelected(GetDlgItem(dlg, IDC_COLHIDDEN)) > 0);
    EnableWindow(GetDlgItem(dlg, IDC_COLREMOVE), ListCountSelected(GetDlgItem(dlg, IDC_COLSHOWN)) > 0);
}

bool IsDefaultHidden(HDLARRAY defaults, int16_t id, bool* known) noexcept
{
    *known = false;
    for (long k = 0, n = HdlArrayCount(defaults); k < n; ++k) {
        LISTCOLENTRY e{};
        HdlArrayGet(defaults, k, &e);
        if (e.id != id) continue;
        *known = true;
        return e.visible == 0;
    }
    return false;
}

COLROW DescribeColumn(const CUSTOMDATA& data, const LISTDESC& t, int16_t id, int16_t position) noexcept
{
    COLROW row{};
    row.id = id;
    row.position = position;
    HWND owner = GetParent(data.target);
    auto targetId = static_cast<WPARAM>(GetDlgCtrlID(data.target));
    if ((GetWindowLongA(data.target, GWL_STYLE) & LS_TREE) && id == t.treeColumnId) {
        row.staysShown = 1;
    } else {
        LISTREQ_COLCONSTRAINT req{LREQ_COLCONSTRAINT, id, &row.staysHidden, &row.staysShown};
        SendMessageA(owner, GXM_COMMAND, targetId, reinterpret_cast<LPARAM>(&req));
    }
    row.image = static_cast<int16_t>(row.staysHidden || row.staysShown ? IDB_COLCONSTRAINT : 0);
    char name[256] = {};
    LISTREQ_COLNAME named{LREQ_COLNAME, static_cast<int16_t>(targetId), id, name};
    SendMessageA(owner, GXM_COMMAND, targetId, reinterpret_cast<LPARAM>(&named));
    name[255] = 0;
    if (!name[0] && id > 0)
        ResGetIndString(nullptr, static_cast<unsigned short>(targetId), static_cast<unsigned short>(id),
                        name);
    strncpy(row.name, name, sizeof row.name - 1);
    return row;
}

// Both lists from the target's columns; with reset, the columns of the
// target's resource go where its visibility says.
bool Fill(HWND dlg, bool reset) noexcept
{
    CUSTOMDATA data = Data(dlg);
    LISTDESC t{};
    if (!data.target || ListGetDesc(data.target, &t)) return false;
    HDLARRAY defaults =
        reset ? listwnd::ColumnsRead(nullptr, static_cast<UINT>(data.columnsId), dlg) : nullptr;
    HDLARRAY hidden = HdlArrayNew(sizeof(COLROW), 0), shown = HdlArrayNew(sizeof(COLROW), 0);
    bool ok = hidden && shown;
    for (long k = 0, n = HdlArrayCount(t.columns); ok && k < n; ++k) {
        LISTCOLENTRY c{};
        HdlArrayGet(t.columns, k, &c);
        COLROW row = DescribeColumn(data, t, c.id, static_cast<int16_t>(k));
        bool toHidden;
        bool known = false;
        bool defaultHidden = defaults && IsDefaultHidden(defaults, c.id, &known);
        if (row.staysHidden)
            toHidden = true;
        else if (reset && known)
            toHidden = defaultHidden && !row.staysShown;
        else
            toHidden = c.visible == 0;
        ok = HdlArrayAppend(toHidden ? &hidden : &shown, &row) == 0;
    }
    if (defaults) HdlArrayFree(defaults);
    if (!ok) {
        if (hidden) HdlArrayFree(hidden);
        if (shown) HdlArrayFree(shown);
        return false;
    }
    for (int16_t id : {IDC_COLHIDDEN, IDC_COLSHOWN}) {
        HDLARRAY old = Rows(dlg, id);
        Describe(dlg, id, id == IDC_COLHIDDEN ? hidden : shown);
        if (old) HdlArrayFree(old);
    }
    UpdateButtons(dlg);
    // No row is ever cut at the bottom; the scroll bars follow the lists.
    for (int16_t id : {IDC_COLHIDDEN, IDC_COLSHOWN}) ListFitHeightToRows(GetDlgItem(dlg, id), 0, 0);
    return true;
}

struct MOVE {
    HDLARRAY from, to;
    int16_t fromId;
};

// One selected row of the source list: moved unless pinned there.
void MoveRow(HWND dlg, LISTEACHNOTE* note) noexcept
{
    auto* m = static_cast<MOVE*>(note->user);
    if (!m) return;
    COLROW row{};
    if (HdlArrayGet(m->from, note->row, &row)) return;
    if (m->fromId == IDC_COLHIDDEN ? row.staysHidden != 0 : (row.staysShown || HdlArrayCount(m->from) <= 1))
        return;
    if (HdlArrayInsert(&m->to, FindSlot(m->to, row.position), &row)) return;
    HdlArrayDelete(&m->from, note->row);
    note->removed = 1;
    (void)dlg;
}

void Move(HWND dlg, int16_t fromId) noexcept
{
    HWND source = GetDlgItem(dlg, fromId);
    long first = ListGetFirstSelected(source, nullptr);
    if (first < 0) return;
    MOVE m{Rows(dlg, fromId), Rows(dlg, Other(fromId)), fromId};
    if (!m.from || !m.to) return;
    ListForEachSelected(source, dlg, fromId, LREQ_EACHROW, &m);
    // The arrays may have moved: both lists take them again.
    Describe(dlg, fromId, m.from);
    Describe(dlg, Other(fromId), m.to);
    long n = HdlArrayCount(m.from);
    if (n > 0) ListSelectOnlyRow(source, first < n ? first : n - 1, 0);
    UpdateButtons(dlg);
}

// Shows or hides a column of the target list.
bool TargetShows(HWND target, int16_t id) noexcept
{
    LISTDESC t{};
    if (ListGetDesc(target, &t)) return false;
    for (long k = 0, n = HdlArrayCount(t.columns); k < n; ++k) {
        LISTCOLENTRY c{};
        HdlArrayGet(t.columns, k, &c);
        if (c.id == id) return c.visible != 0;
    }
    return false;
}

void Apply(HWND dlg) noexcept
{
    CUSTOMDATA data = Data(dlg);
    for (int16_t id : {IDC_COLHIDDEN, IDC_COLSHOWN}) {
        HDLARRAY rows = Rows(dlg, id);
        BOOL show = id == IDC_COLSHOWN;
        for (long i = 0, n = HdlArrayCount(rows); i < n; ++i) {
            COLROW r = RowAt(rows, i);
            if (TargetShows(data.target, r.id) != (show != 0)) ListSetColumnVisible(data.target, r.id, show);
        }
    }
    ListRelayout(data.target);
}

void DrawCell(HWND dlg, int16_t listId, const LISTREQ_DRAWCELL* r) noexcept
{
    HDLARRAY rows = Rows(dlg, listId);
    if (r->row < 0 || r->row >= HdlArrayCount(rows)) return;
    COLROW row = RowAt(rows, r->row);
    if (r->column == 0) {
        if (row.image) DrawBitmapText(nullptr, r->dc, &r->rect, static_cast<WORD>(row.image), 0, nullptr, 0);
    } else {
        DrawBitmapText(nullptr, r->dc, &r->rect, 0, 0, row.name, 0);
    }
}

LRESULT OnListRequest(HWND dlg, int16_t listId, void* request) noexcept
{
    switch (*static_cast<int16_t*>(request)) {
    case LREQ_ACTIVATE:
        Move(dlg, listId);
        return 1;
    case LREQ_DROPPED:
        Move(dlg, Other(listId));
        return 1;
    case LREQ_KEYUP:
        UpdateButtons(dlg);
        return 1;
    case LREQ_DRAWCELL:
        DrawCell(dlg, listId, static_cast<LISTREQ_DRAWCELL*>(request));
        return 1;
    case LREQ_CANDROP:
        return static_cast<LISTREQ_CANDROP*>(request)->columnsId == Other(listId) ? 1 : 0;
    case LREQ_EACHROW:
        MoveRow(dlg, static_cast<LISTEACHNOTE*>(request));
        return 1;
    default:
        return ListDefSourceProc(dlg, listId, request);
    }
}

void ContextMenu(HWND dlg, HWND control, LPARAM lp) noexcept
{
    int16_t id = static_cast<int16_t>(GetDlgCtrlID(control));
    SetFocus(control);
    HMENU menu = MenuBuildContext(nullptr, IDCM_LIST);
    if (!menu) return;
    bool none = ListCountSelected(control) <= 0;
    for (WORD grey : {IDM_LISTOPEN, IDM_LISTCHANGE}) MenuGreyItem(menu, grey);
    MenuGreyItem(menu, id == IDC_COLHIDDEN ? IDM_LISTREMOVE : IDM_LISTADD);
    if (none) MenuGreyItem(menu, id == IDC_COLHIDDEN ? IDM_LISTADD : IDM_LISTREMOVE);
    POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    MenuTrackContext(menu, pt.x, pt.y);
    (void)dlg;
}

LRESULT OnCommand(HWND dlg, int16_t id, const CMDRECORD* rec) noexcept
{
    int16_t code = rec ? rec->code : 0;
    bool clicked = code == 0 || code == 1; // a click, or a key of the table
    switch (id) {
    case IDC_COLADD:
    case IDM_LISTADD:
        if (clicked) Move(dlg, IDC_COLHIDDEN);
        return 1;
    case IDC_COLREMOVE:
    case IDM_LISTREMOVE:
        if (clicked) Move(dlg, IDC_COLSHOWN);
        return 1;
    case IDM_SELECTALL: {
        HWND f = GetFocus();
        if (f == GetDlgItem(dlg, IDC_COLHIDDEN) || f == GetDlgItem(dlg, IDC_COLSHOWN)) ListSelectAll(f, TRUE);
        UpdateButtons(dlg);
        return 1;
    }
    case IDC_COLRESET:
        if (clicked) Fill(dlg, true);
        return 1;
    case IDOK:
        if (code == 0 || code == 5) {
            Apply(dlg);
            DlgEndModeless(dlg, 0);
        }
        return 1;
    case IDCANCEL:
        if (code == 0 || code == 5) DlgEndModeless(dlg, 0);
        return 1;
    default:
        return 0;
    }
}

bool OnInit(HWND dlg, const CUSTOMDATA* data) noexcept
{
    if (!data || WinAllocData(dlg, sizeof(CUSTOMDATA), data)) return false;
    char title[512] = {};
    GetWindowTextA(dlg, title, 256);
    strncat(title, data->suffix, sizeof title - strlen(title) - 1);
    SetWindowTextA(dlg, title);
    WinInitPosition(dlg);
    return Fill(dlg, false);
}

LRESULT Dispatch(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) noexcept
{
    switch (msg) {
    case WM_INITDIALOG:
        if (!OnInit(dlg, reinterpret_cast<const CUSTOMDATA*>(lp))) DlgEndModeless(dlg, 0);
        return 0;
    case GXM_COMMAND: {
        auto id = static_cast<int16_t>(LOWORD(wp));
        if (!lp) return 0;
        if (id == IDC_COLHIDDEN || id == IDC_COLSHOWN)
            return OnListRequest(dlg, id, reinterpret_cast<void*>(lp));
        return OnCommand(dlg, id, reinterpret_cast<const CMDRECORD*>(lp));
    }
    case WM_ACTIVATE:
        if (LOWORD(wp) != WA_INACTIVE) {
            for (int16_t on : {IDM_LISTADD, IDM_LISTREMOVE}) CmdEnable(static_cast<WORD>(on), TRUE);
            for (int16_t off : {IDM_LISTOPEN, IDM_LISTCHANGE, IDM_LIST5, IDM_LIST6})
                CmdEnable(static_cast<WORD>(off), FALSE);
        }
        return 0;
    case WM_CONTEXTMENU: {
        auto control = reinterpret_cast<HWND>(wp);
        if (control != GetDlgItem(dlg, IDC_COLHIDDEN) && control != GetDlgItem(dlg, IDC_COLSHOWN)) return 0;
        ContextMenu(dlg, control, lp);
        return 1;
    }
    case WM_DESTROY:
        for (int16_t id : {IDC_COLHIDDEN, IDC_COLSHOWN}) {
            HWND list = GetDlgItem(dlg, id);
            LISTDESC d{};
            if (ListGetDesc(list, &d) || !d.rowArray) continue;
            HdlArrayFree(d.rowArray);
            d.rowArray = nullptr;
            d.rowCount = 0;
            ListSetDesc(list, &d, FALSE);
        }
        WinFreeData(dlg);
        return 0;
    default:
        return 0;
    }
}

LRESULT CALLBACK ListCustomizeProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("ListCustomizeProc", LRESULT(0), [&] { return Dispatch(dlg, msg, wp, lp); });
}

} // namespace

int ListCustomizeColumns(HWND list, short columnsId, const char* titleSuffix) noexcept
{
    if (!list || !IsWindow(list)) return -1;
    CUSTOMDATA data{list, columnsId, {}};
    if (titleSuffix) strncpy(data.suffix, titleSuffix, sizeof data.suffix - 1);
    return DlgRunModal(nullptr, IDD_LISTCUSTOM, nullptr, ListCustomizeProc, reinterpret_cast<LPARAM>(&data));
}
