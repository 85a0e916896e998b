// The customise dialog: its entry point, the page switching and the tool
// bars page (template IDD_CUSTOMIZE).
//
// Kept true:
// 1. The window's data holds the address of the caller's CUSTOMIZEBLOCK;
//    its rows are the current page's, freed before another page loads.
// 2. Palettes, titles and options change only when the page is applied
//    (OK, another page, or a palette's customisation): Cancel leaves them.
#include "gxtk/commands/customize.h"

#include <cstring>

#include <windowsx.h>

#include "commands/customize_internal.h"
#include "gxcore/boundary.h"
#include "gxcore/errcodes.h"
#include "gxtk/bars/palette.h"
#include "gxtk/base/hdlarray.h"
#include "gxtk/base/message.h"
#include "gxtk/base/procguard.h"
#include "gxtk/base/restext.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/controls/tabctrl.h"
#include "gxtk/draw/draw.h"
#include "gxtk/ids.h"
#include "gxtk/list/list.h"
#include "gxtk/list/listreq.h"
#include "gxtk/messages.h"
#include "gxtk/records.h"
#include "gxtk/text/textcheck.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winrebuild.h"
#include "gxtk/window/winstate.h"
#include "list/list_rowarray.h"

using namespace GXCore::ErrCodes;

namespace {

#pragma pack(push, 1)
// A row of the tool bars page: one palette.
struct BARROW {
    HWND palette;
    int16_t visible;
    char title[256];
};
#pragma pack(pop)

constexpr int kTitleMax = 128;

HWND BarList(HWND dlg)
{
    return GetDlgItem(dlg, IDC_CUSTBARS);
}

void SetTextIfOther(HWND w, const char* text)
{
    char now[300] = "";
    GetWindowTextA(w, now, sizeof now);
    if (strcmp(now, text) != 0) SetWindowTextA(w, text);
}

void ShowSelection(HWND dlg, custom::CUSTOMIZEBLOCK* b)
{
    BARROW row{};
    if (HdlArrayGet(b->rows, custom::SelectedRow(BarList(dlg)), &row) != 0) return;
    SetTextIfOther(GetDlgItem(dlg, IDC_CUSTNAME), row.title);
    char text[kResTextSize];
    ResGetIndString(nullptr, IDL_CUSTOMIZE, row.visible ? 1 : 2, text);
    SetTextIfOther(GetDlgItem(dlg, IDC_CUSTHIDE), text);
}

bool Checked(HWND dlg, int id)
{
    return IsDlgButtonChecked(dlg, id) == BST_CHECKED;
}

short InitToolbars(HWND dlg, custom::CUSTOMIZEBLOCK* b)
{
    HDLARRAY rows = HdlArrayNew(sizeof(BARROW), 0);
    if (!rows) return GXERR_NOMEMORY;
    for (int i = 0;; ++i) {
        HWND p = PaletteGetNth(i);
        if (!p) break;
        BARROW row{p, static_cast<int16_t>(PaletteIsVisible(p) ? 1 : 0), ""};
        GetWindowTextA(p, row.title, sizeof row.title);
        if (short rc = HdlArrayAppend(&rows, &row)) {
            HdlArrayFree(rows);
            return rc;
        }
    }
    b->rows = rows;
    custom::DescribeList(dlg, IDC_CUSTBARS, IDC_CUSTBARSBAR, rows, 0);
    HWND list = BarList(dlg);
    if (HdlArrayCount(rows) > 0) {
        ListSelectOnlyRow(list, 0, 0);
        ListShowRow(list, 0, 0);
    }
    SendDlgItemMessageA(dlg, IDC_CUSTNAME, EM_LIMITTEXT, kTitleMax, 0);
    CheckDlgButton(dlg, IDC_CUSTLARGE, *b->largeButtons ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, IDC_CUSTTIPS, *b->tooltips ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, IDC_CUSTTIPKEYS, *b->shortcutKeys ? BST_CHECKED : BST_UNCHECKED);
    EnableWindow(GetDlgItem(dlg, IDC_CUSTTIPKEYS), Checked(dlg, IDC_CUSTTIPS));
    ShowSelection(dlg, b);
    return 0;
}

void ApplyToolbars(HWND dlg, custom::CUSTOMIZEBLOCK* b)
{
    for (long i = HdlArrayCount(b->rows) - 1; i >= 0; --i) {
        BARROW row{};
        HdlArrayGet(b->rows, i, &row);
        if (!IsWindow(row.palette)) continue;
        DockBarShow(row.palette, row.visible);
        SetWindowTextA(row.palette, row.title);
    }
    bool large = Checked(dlg, IDC_CUSTLARGE);
    if (large != (*b->largeButtons != 0)) MsgShow(nullptr, custom::kMsgRestart, IDMT_CUSTOMIZE);
    *b->largeButtons = large ? 1 : 0;
    *b->tooltips = Checked(dlg, IDC_CUSTTIPS) ? 1 : 0;
    *b->shortcutKeys = Checked(dlg, IDC_CUSTTIPKEYS) ? 1 : 0;
    SetShowTooltips(*b->tooltips);
    SetShowShortcutKeys(*b->shortcutKeys);
}

void DrawBarCell(custom::CUSTOMIZEBLOCK* b, const LISTREQ_DRAWCELL* r)
{
    BARROW row{};
    if (HdlArrayGet(b->rows, r->row, &row) != 0) return;
    if (r->column == 1) {
        if (row.visible) DrawBitmapText(nullptr, r->dc, &r->rect, IDB_CUSTCHECK, 0, nullptr, 0);
    } else {
        DrawBitmapText(nullptr, r->dc, &r->rect, 0, 0, row.title, 0);
    }
}

void Customise(HWND dlg, custom::CUSTOMIZEBLOCK* b)
{
    BARROW row{};
    if (HdlArrayGet(b->rows, custom::SelectedRow(BarList(dlg)), &row) != 0) return;
    ApplyToolbars(dlg, b);
    b->palette = row.palette;
    DlgEndModeless(dlg, IDC_CUSTTOOLBAR);
}

LRESULT OnToolbarsList(HWND dlg, custom::CUSTOMIZEBLOCK* b, void* request)
{
    switch (*static_cast<int16_t*>(request)) {
    case LREQ_KEYUP:
        ShowSelection(dlg, b);
        return 1;
    case LREQ_ACTIVATE:
        Customise(dlg, b);
        return 1;
    case LREQ_DRAWCELL:
        DrawBarCell(b, static_cast<LISTREQ_DRAWCELL*>(request));
        return 1;
    default:
        return ListDefSourceProc(dlg, IDC_CUSTBARS, request);
    }
}

LRESULT OnToolbarsCommand(HWND dlg, custom::CUSTOMIZEBLOCK* b, int16_t id, int16_t code)
{
    auto apply = [](HWND page, custom::CUSTOMIZEBLOCK* block) {
        ApplyToolbars(page, block);
        return true;
    };
    if (LRESULT done = custom::OnPageCommand(dlg, b, IDC_TOOLBARSPAGE, id, code, apply); done >= 0)
        return done;
    bool clicked = custom::IsButtonClick(code);
    switch (id) {
    case IDC_CUSTMODIFY:
        if (clicked) {
            char text[kTitleMax + 1] = "";
            GetDlgItemTextA(dlg, IDC_CUSTNAME, text, sizeof text);
            long i = custom::SelectedRow(BarList(dlg));
            BARROW row{};
            if (text[0] && HdlArrayGet(b->rows, i, &row) == 0) {
                lstrcpynA(row.title, text, sizeof row.title);
                HdlArraySet(b->rows, i, &row);
                ListRedrawRow(BarList(dlg), i);
            }
        }
        return 1;
    case IDC_CUSTHIDE:
        if (clicked) {
            long i = custom::SelectedRow(BarList(dlg));
            BARROW row{};
            if (HdlArrayGet(b->rows, i, &row) == 0) {
                row.visible = row.visible ? 0 : 1;
                HdlArraySet(b->rows, i, &row);
                ListRedrawRow(BarList(dlg), i);
                ShowSelection(dlg, b);
            }
        }
        return 1;
    case IDC_CUSTTOOLBAR:
        if (clicked) Customise(dlg, b);
        return 1;
    case IDC_CUSTTIPS:
        EnableWindow(GetDlgItem(dlg, IDC_CUSTTIPKEYS), Checked(dlg, IDC_CUSTTIPS));
        return 1;
    default:
        return 0;
    }
}

short LoadImages(custom::CUSTOMIZEBLOCK* b)
{
    short id = 0;
    if (CmdGetLargeBitmapId(&id) != 0 || id <= 0) return 0; // no images: the rows show none
    auto bitmap = static_cast<HBITMAP>(
        ResLoadImage(nullptr, static_cast<UINT>(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!bitmap) return GXERR_NOMEMORY;
    b->drawPalette = BitmapCreatePalette(bitmap);
    BITMAP bm{};
    GetObjectA(bitmap, sizeof bm, &bm);
    b->images = ImageList_Create(16, 16, ILC_COLOR8 | ILC_MASK, bm.bmWidth / 16 + 1, 0);
    bool ok = b->images && ImageList_AddMasked(b->images, bitmap, RGB(255, 0, 255)) >= 0;
    DeleteObject(bitmap);
    return ok ? 0 : GXERR_NOMEMORY;
}

bool OfferedAny(HDLARRAY list)
{
    bool any = list && HdlArrayCount(list) > 0;
    if (list) HdlArrayFree(list);
    return any;
}

short OpenDialog(HWND dlg, custom::CUSTOMIZEBLOCK* b)
{
    WinInitPosition(dlg);
    if (short rc = WinAllocData(dlg, sizeof b, &b)) return rc;
    if (short rc = InitToolbars(dlg, b)) return rc;
    HWND tab = GetDlgItem(dlg, IDC_CUSTOMIZETABS);
    if (!OfferedAny(CmdListCustomShortcut())) TabShowPage(tab, IDC_KEYBOARDPAGE, FALSE);
    if (!OfferedAny(CmdListMenuOffer()) || !b->menusOffered) TabShowPage(tab, IDC_MENUSPAGE, FALSE);
    TabSelectPage(tab, IDC_TOOLBARSPAGE);
    return LoadImages(b);
}

LRESULT ToolbarsWork(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        auto* b = reinterpret_cast<custom::CUSTOMIZEBLOCK*>(lp);
        if (short rc = b ? OpenDialog(dlg, b) : GXERR_NOMEMORY) custom::CloseOnError(dlg, rc);
        return 0;
    }
    case GXM_REBUILD: {
        custom::CUSTOMIZEBLOCK* b = custom::Block(dlg);
        if (!b) return 0;
        if (wp == 0) {
            custom::FreeRows(dlg, IDC_CUSTBARS);
            return 0;
        }
        if (short rc = InitToolbars(dlg, b)) custom::CloseOnError(dlg, rc);
        return 0;
    }
    case GXM_COMMAND: {
        custom::CUSTOMIZEBLOCK* b = custom::Block(dlg);
        auto id = static_cast<int16_t>(LOWORD(wp));
        if (!lp || !b) return 0;
        if (id == IDC_CUSTBARS) return OnToolbarsList(dlg, b, reinterpret_cast<void*>(lp));
        return OnToolbarsCommand(dlg, b, id, reinterpret_cast<const CMDRECORD*>(lp)->code);
    }
    case WM_DESTROY:
        custom::FreeRows(dlg, IDC_CUSTBARS);
        custom::CloseDialog(dlg);
        return 0;
    default:
        return 0;
    }
}

} // namespace

namespace custom {

CUSTOMIZEBLOCK* Block(HWND dlg)
{
    CUSTOMIZEBLOCK* b = nullptr;
    return WinGetData(dlg, &b) == 0 ? b : nullptr;
}

bool IsPageTab(int16_t id)
{
    return id == IDC_TOOLBARSPAGE || id == IDC_KEYBOARDPAGE || id == IDC_MENUSPAGE;
}

bool LoadPage(HWND dlg, int16_t pageId)
{
    CUSTOMIZEBLOCK* b = Block(dlg);
    if (!b) return false;
    int16_t templateId = pageId == IDC_KEYBOARDPAGE ? IDD_CUSTKEYBOARD
                         : pageId == IDC_MENUSPAGE  ? IDD_CUSTMENUS
                                                    : IDD_CUSTOMIZE;
    WINPROC proc = pageId == IDC_KEYBOARDPAGE ? KeyboardPageProc
                   : pageId == IDC_MENUSPAGE  ? MenusPageProc
                                              : ToolbarsPageProc;
    return WinLoadTemplate(dlg, templateId, proc, reinterpret_cast<LPARAM>(b)) == 0;
}

LRESULT OnPageCommand(HWND dlg, CUSTOMIZEBLOCK* b, int16_t ownTab, int16_t id, int16_t code, ApplyPage apply)
{
    if (IsPageTab(id)) {
        if (id == ownTab) return 0;
        if (!apply(dlg, b)) return 1;
        return LoadPage(dlg, id) ? 0 : 1;
    }
    switch (id) {
    case IDOK:
        if (IsEndClick(code) && apply(dlg, b)) DlgEndModeless(dlg, IDOK);
        return 1;
    case IDCANCEL:
        if (IsEndClick(code)) DlgEndModeless(dlg, IDCANCEL);
        return 1;
    default:
        return -1;
    }
}

void CloseOnError(HWND dlg, short rc)
{
    MsgShow(nullptr, rc, IDMT_CUSTOMIZE);
    DlgEndModeless(dlg, IDCANCEL);
}

long SelectedRow(HWND list)
{
    long row = ListGetFirstSelected(list, nullptr);
    return row >= 0 ? row : ListGetCurrentRow(list);
}

void DrawCommandImage(const CUSTOMIZEBLOCK* b, const LISTREQ_DRAWCELL* r, int16_t image)
{
    if (!b->images || image < 0) return;
    HPALETTE old = b->drawPalette ? SelectPalette(r->dc, b->drawPalette, FALSE) : nullptr;
    if (b->drawPalette) RealizePalette(r->dc);
    ImageList_Draw(b->images, image, r->dc, r->rect.left, r->rect.top + 1, ILD_TRANSPARENT);
    if (old) SelectPalette(r->dc, old, FALSE);
}

void DescribeList(HWND dlg, int16_t id, int16_t bar, HDLARRAY rows, int rowExtra)
{
    HWND list = GetDlgItem(dlg, id);
    LISTDESC d{};
    if (ListGetDesc(list, &d)) return;
    DescribeRowArray(&d, id, bar, rows,
                     static_cast<int16_t>(HIWORD(WinFontBaseUnits(GetWindowFont(dlg))) + rowExtra),
                     HdlArrayCount(rows));
    ListSetDesc(list, &d, FALSE);
    // The last column takes the width the others leave.
    if (ListGetDesc(list, &d) == 0) {
        RECT c;
        GetClientRect(list, &c);
        long n = HdlArrayCount(d.columns);
        int used = 0;
        for (long k = 0; k + 1 < n; ++k) {
            LISTCOLENTRY e{};
            HdlArrayGet(d.columns, k, &e);
            used += e.width;
        }
        LISTCOLENTRY last{};
        if (n > 0 && HdlArrayGet(d.columns, n - 1, &last) == 0) {
            last.width = static_cast<int16_t>(c.right - used > 0 ? c.right - used : 0);
            HdlArraySet(d.columns, n - 1, &last);
        }
    }
    ListFitHeightToRows(list, 0, 0);
    ListClearSelection(list, FALSE);
    ListInvalidate(list);
}

void FreeRows(HWND dlg, int16_t list)
{
    CUSTOMIZEBLOCK* b = Block(dlg);
    if (!b || !b->rows) return;
    HWND w = GetDlgItem(dlg, list);
    LISTDESC d{};
    if (w && ListGetDesc(w, &d) == 0 && d.rowArray == b->rows) {
        d.rowArray = nullptr;
        d.rowCount = 0;
        ListSetDesc(w, &d, FALSE);
    }
    HdlArrayFree(b->rows);
    b->rows = nullptr;
}

void CloseDialog(HWND dlg)
{
    CUSTOMIZEBLOCK* b = Block(dlg);
    if (b) {
        if (b->rows) HdlArrayFree(b->rows);
        b->rows = nullptr;
        if (b->images) ImageList_Destroy(b->images);
        b->images = nullptr;
        if (b->drawPalette) DeleteObject(b->drawPalette);
        b->drawPalette = nullptr;
    }
    WinFreeDataIfAny(dlg);
}

LRESULT CALLBACK ToolbarsPageProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("CustomizeToolbarsProc", LRESULT(0), [&] { return ToolbarsWork(dlg, msg, wp, lp); });
}

} // namespace custom

int CustomizeDialogRun(BOOL menusOffered, int16_t* largeButtons, int16_t* tooltips,
                       int16_t* shortcutKeys) noexcept
{
    if (!WinQueryCloseActive()) return -1;
    int16_t large = 0, tips = static_cast<int16_t>(GetShowTooltips() ? 1 : 0),
            keys = static_cast<int16_t>(GetShowShortcutKeys() ? 1 : 0);
    custom::CUSTOMIZEBLOCK b{};
    b.largeButtons = largeButtons ? largeButtons : &large;
    b.tooltips = tooltips ? tooltips : &tips;
    b.shortcutKeys = shortcutKeys ? shortcutKeys : &keys;
    b.menusOffered = menusOffered ? 1 : 0;
    int result = DlgRunModal(nullptr, IDD_CUSTOMIZE, ModGetMainWindow(), custom::ToolbarsPageProc,
                             reinterpret_cast<LPARAM>(&b));
    if (result == IDC_CUSTTOOLBAR && b.palette && IsWindow(b.palette)) {
        DockBarShow(b.palette, TRUE);
        PaletteCustomize(b.palette);
        DockBarShow(b.palette, TRUE);
        if (!WinGetActive()) {
            for (WORD c = IDM_LISTADD; c <= IDM_LIST6; ++c) CmdEnable(c, FALSE);
            BarPopSetItems(0, 0);
        }
    }
    return result;
}
