// What the user changes in an outlook bar: the context menus and their
// commands, the group and item name edits, the dialog that adds a function,
// the reset and the drag of an item out of the bar.
#include <cstring>

#include <shellapi.h>

#include "bars/outlook/outb_internal.h"
#include "gxtk/base/message.h"
#include "gxtk/base/procguard.h"
#include "gxtk/base/restext.h"
#include "gxtk/commands/menu.h"
#include "gxtk/controls/editfmt.h"
#include "gxtk/files/filedlg.h"
#include "gxtk/ids.h"
#include "gxtk/messages.h"
#include "gxtk/records.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winstate.h"

using namespace outb;

namespace {

// The record of dialog IDD_OUTBADDFUNCTION.
struct ADDFUNCTION {
    HDLARRAY commands;
    HDLARRAY groups;
    HIMAGELIST small;
    int32_t result;
};

void RemoveItems(HMENU menu, std::initializer_list<WORD> ids) noexcept
{
    for (WORD id : ids) DeleteMenu(menu, id, MF_BYCOMMAND);
}

void ShowProperties(const char* path) noexcept
{
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_INVOKEIDLIST;
    info.hwnd = ModGetMainWindow();
    info.lpVerb = "properties";
    info.lpFile = path;
    info.nShow = SW_SHOWNORMAL;
    ShellExecuteExA(&info);
}

LPARAM SelectedParam(HWND tree) noexcept
{
    HTREEITEM sel = TreeView_GetSelection(tree);
    if (!sel) return -1;
    TVITEMA item{};
    item.mask = TVIF_PARAM;
    item.hItem = sel;
    return TreeView_GetItem(tree, &item) ? item.lParam : -1;
}

HTREEITEM AddNode(HWND tree, HTREEITEM parent, const char* text, int image, LPARAM param) noexcept
{
    TVINSERTSTRUCTA ins{};
    ins.hParent = parent;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    ins.item.pszText = const_cast<char*>(text);
    ins.item.iImage = ins.item.iSelectedImage = image;
    ins.item.lParam = param;
    return reinterpret_cast<HTREEITEM>(
        SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&ins)));
}

void FillTree(HWND tree, const ADDFUNCTION& d) noexcept
{
    long groups = HdlArrayCount(d.groups);
    long commands = HdlArrayCount(d.commands);
    if (groups <= 0) {
        for (long i = 0; i < commands; ++i) {
            OUTBCATCMD c;
            if (!HdlArrayGet(d.commands, i, &c)) AddNode(tree, TVI_ROOT, c.name, c.small, c.command);
        }
        return;
    }
    for (long gi = 0; gi < groups; ++gi) {
        OUTBCATGROUP g;
        if (HdlArrayGet(d.groups, gi, &g)) continue;
        HTREEITEM root = AddNode(tree, TVI_ROOT, g.name, g.small, 0);
        for (long i = 0; i < commands; ++i) {
            OUTBCATCMD c;
            if (!HdlArrayGet(d.commands, i, &c) && c.group == g.group)
                AddNode(tree, root, c.name, c.small, c.command);
        }
    }
}

void Accept(HWND dlg) noexcept
{
    LPARAM param = SelectedParam(GetDlgItem(dlg, IDC_OUTBFUNCTIONS));
    if (param <= 0) return;
    ADDFUNCTION* d = nullptr;
    if (WinGetData(dlg, &d) || !d) return;
    d->result = static_cast<int32_t>(param);
    DlgEndModeless(dlg, 1);
}

LRESULT AddFunctionDispatch(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        auto* d = reinterpret_cast<ADDFUNCTION*>(lp);
        WinInitPosition(dlg);
        // The caller's record lives until the dialog ends.
        if (!d || WinAllocData(dlg, sizeof d, &d)) {
            DlgEndModeless(dlg, 2);
            return 0;
        }
        if (HdlArrayCount(d->commands) <= 0) {
            DlgEndModeless(dlg, 2);
            return 0;
        }
        HWND tree = GetDlgItem(dlg, IDC_OUTBFUNCTIONS);
        TreeView_SetImageList(tree, d->small, TVSIL_NORMAL);
        FillTree(tree, *d);
        EnableWindow(GetDlgItem(dlg, IDOK), SelectedParam(tree) >= 1);
        SetFocus(tree);
        return 0;
    }
    case WM_NOTIFY: {
        auto* note = reinterpret_cast<NMHDR*>(lp);
        if (!note || note->idFrom != IDC_OUTBFUNCTIONS) return 0;
        if (note->code == TVN_SELCHANGEDA || note->code == TVN_SELCHANGEDW) {
            auto* tv = reinterpret_cast<NMTREEVIEWA*>(lp);
            EnableWindow(GetDlgItem(dlg, IDOK), tv->itemNew.lParam != 0);
        } else if (note->code == NM_DBLCLK) {
            Accept(dlg);
        }
        return 0;
    }
    case GXM_COMMAND: {
        auto* rec = reinterpret_cast<const CMDRECORD*>(lp);
        int id = LOWORD(wp);
        if (rec && (rec->code == 0 || rec->code == 5)) {
            if (id == IDOK) Accept(dlg);
            if (id == IDCANCEL) DlgEndModeless(dlg, 2);
        }
        return 0;
    }
    case WM_DESTROY:
        WinFreeDataIfAny(dlg);
        return 0;
    default:
        return 0;
    }
}

LRESULT CALLBACK AddFunctionProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("OutbAddFunctionProc", LRESULT(0),
                       [&] { return AddFunctionDispatch(dlg, msg, wp, lp); });
}

} // namespace

void OutbContextMenu(HWND bar, HWND source, POINT screen) noexcept
{
    if (HMENU menu = BuildContextMenu(bar, source, screen)) MenuTrackPopup(bar, menu, screen.x, screen.y);
}

HMENU outb::BuildContextMenu(HWND bar, HWND source, POINT screen) noexcept
{
    OutbEndRename(bar, TRUE);
    OUTBSTATE s;
    if (GetState(bar, &s)) return nullptr;
    if (s.list) {
        SendMessageA(s.list, LVM_EDITLABELA, static_cast<WPARAM>(-1), 0);
        ClearListSelection(s.list);
    }
    int hit = -1;
    if (source == s.list && s.list) {
        LVHITTESTINFO info{};
        info.pt = screen;
        ScreenToClient(s.list, &info.pt);
        hit = static_cast<int>(SendMessageA(s.list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
    }
    DWORD style = BarStyle(bar);
    HMENU menu = nullptr;
    if (hit < 0) {
        OutbSetHotItem(bar, -1);
        if (GetState(bar, &s)) return nullptr;
        s.menuItem = -1;
        POINT pt = screen;
        ScreenToClient(bar, &pt);
        short header = OutbHitHeader(bar, pt);
        s.menuGroup = header >= 0 ? header : s.current;
        PutState(bar, s);
        if (s.menuGroup < 0) return nullptr;
        menu = MenuBuildContext(nullptr, IDCM_OUTBGROUP);
        if (!menu) return nullptr;
        short view = OutbGetGroupView(bar, s.menuGroup);
        CheckMenuItem(menu, view == 0 ? IDM_OUTBSMALLICONS : IDM_OUTBLARGEICONS, MF_BYCOMMAND | MF_CHECKED);
        if (OutbGroupCount(bar) < 2) EnableMenuItem(menu, IDM_OUTBDELETEGROUP, MF_BYCOMMAND | MF_GRAYED);
        if (!(style & OUTBS_CUSTOMISE))
            RemoveItems(menu, {IDM_OUTBNEWGROUP, IDM_OUTBDELETEGROUP, IDM_OUTBRENAMEGROUP,
                               IDM_OUTBADDFUNCTION, IDM_OUTBRESET});
        if (!(style & OUTBS_MAINFRAME)) RemoveItems(menu, {IDM_OUTBHIDE});
        if (!(style & OUTBS_ACCEPTDROP)) RemoveItems(menu, {IDM_OUTBADDSHORTCUT});
    } else {
        if (!(style & OUTBS_CUSTOMISE)) return nullptr;
        OutbSetHotItem(bar, static_cast<short>(hit));
        if (GetState(bar, &s)) return nullptr;
        s.menuItem = static_cast<short>(hit);
        s.menuGroup = s.current;
        PutState(bar, s);
        menu = MenuBuildContext(nullptr, IDCM_OUTBITEM);
        if (!menu) return nullptr;
        if (OutbGetItemCommand(bar, s.current, static_cast<short>(hit)) != 0)
            EnableMenuItem(menu, IDM_OUTBPROPERTIES, MF_BYCOMMAND | MF_GRAYED);
        if (!(style & OUTBS_ACCEPTDROP)) RemoveItems(menu, {IDM_OUTBPROPERTIES});
    }
    return menu;
}

void OutbOnCommand(HWND bar, WPARAM wp, LPARAM) noexcept
{
    OUTBSTATE s;
    if (GetState(bar, &s)) return;
    switch (LOWORD(wp)) {
    case IDOK:
        OutbEndRename(bar, TRUE);
        break;
    case IDCANCEL:
        OutbEndRename(bar, FALSE);
        break;
    case IDM_OUTBLARGEICONS:
    case IDM_OUTBSMALLICONS:
        OutbSetGroupView(bar, s.current, LOWORD(wp) == IDM_OUTBLARGEICONS ? 1 : 0);
        break;
    case IDM_OUTBNEWGROUP:
        if (DlgValidateFocused()) {
            char name[kResTextSize];
            OutbAddGroup(bar, ResGetIndString(nullptr, IDL_OUTBNEWGROUP, 1, name));
            OutbBeginRename(bar, static_cast<short>(OutbGroupCount(bar) - 1));
        }
        break;
    case IDM_OUTBDELETEGROUP: {
        char name[kNameSize];
        if (!OutbGetGroupName(bar, s.menuGroup, name)) break;
        if (MsgShow(nullptr, IDS_OUTBDELETEGROUP, IDMT_OUTB, name) == IDYES)
            OutbRemoveGroup(bar, s.menuGroup);
        break;
    }
    case IDM_OUTBRENAMEGROUP:
        if (DlgValidateFocused()) OutbBeginRename(bar, s.menuGroup);
        break;
    case IDM_OUTBADDFUNCTION: {
        WORD command = OutbAddFunctionDialog(bar);
        if (command && GetState(bar, &s) == 0) OutbAddCommandItem(bar, s.current, command, nullptr);
        break;
    }
    case IDM_OUTBADDSHORTCUT: {
        OPENDLG request{};
        char title[kResTextSize];
        request.title = ResGetString(IDS_OUTBSHORTCUTTITLE, title);
        request.owner = ModGetMainWindow();
        if (FileDlgOpen(&request) == 1 && request.path[0] && GetState(bar, &s) == 0)
            OutbAddShortcut(bar, s.current, request.path, nullptr);
        break;
    }
    case IDM_OUTBHIDE:
        SendMessageA(ModGetMainWindow(), GXM_HIDEOUTLOOK, 1, 0);
        break;
    case IDM_OUTBRESET:
        OutbReset(bar);
        break;
    case IDM_OUTBREMOVEITEM:
        OutbRemoveItem(bar, s.menuGroup, s.menuItem);
        break;
    case IDM_OUTBRENAMEITEM:
        if (DlgValidateFocused() && s.list) {
            RememberFocus();
            SetFocus(s.list);
            SendMessageA(s.list, LVM_EDITLABELA, static_cast<WPARAM>(s.menuItem), 0);
            ClearListSelection(s.list);
        }
        break;
    case IDM_OUTBPROPERTIES: {
        char path[kPathSize];
        if (OutbGetItemCommand(bar, s.menuGroup, s.menuItem) == 0 &&
            OutbGetItemText(bar, s.menuGroup, s.menuItem, nullptr, path))
            ShowProperties(path);
        break;
    }
    case IDC_OUTBNAMEEDIT:
        if (HIWORD(wp) == EN_KILLFOCUS) OutbEndRename(bar, TRUE);
        break;
    default:
        break;
    }
}

void OutbBeginRename(HWND bar, short group) noexcept
{
    OUTBSTATE s;
    if (GetState(bar, &s) || !s.nameEdit || group == s.editedGroup) return;
    char name[kNameSize];
    if (!OutbGetGroupName(bar, group, name)) return;
    OutbEndRename(bar, TRUE);
    RememberFocus();
    if (GetState(bar, &s)) return;
    s.editedGroup = group;
    PutState(bar, s);
    SetWindowTextA(s.nameEdit, name);
    RECT r = OutbHeaderRect(bar, group);
    SetWindowPos(s.nameEdit, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOACTIVATE | SWP_NOREDRAW);
    ShowWindow(s.nameEdit, SW_SHOWNA);
    SetFocus(s.nameEdit);
    SendMessageA(s.nameEdit, EM_SETSEL, 0, -1);
}

void OutbEndRename(HWND bar, BOOL keep) noexcept
{
    OUTBSTATE s;
    if (GetState(bar, &s) || s.editedGroup < 0 || !s.nameEdit) return;
    short group = s.editedGroup;
    // Cleared first: hiding the edit takes its focus away, which ends the
    // edit again.
    s.editedGroup = -1;
    PutState(bar, s);
    if (keep) {
        char text[kNameSize] = "";
        GetWindowTextA(s.nameEdit, text, 256);
        OUTBGROUP g;
        if (text[0] && GetGroup(s, group, &g)) {
            lstrcpynA(g.name, text, kNameSize);
            HdlArraySet(s.groups, group, &g);
            RECT r = OutbHeaderRect(bar, group);
            InvalidateRect(bar, &r, TRUE);
        }
    }
    if (GetFocus() == s.nameEdit) RestoreFocus();
    ShowWindow(s.nameEdit, SW_HIDE);
}

WORD OutbAddFunctionDialog(HWND bar) noexcept
{
    if (!WinQueryCloseActive()) return 0;
    OUTBSTATE s;
    if (GetState(bar, &s)) return 0;
    ADDFUNCTION d{s.commands, s.catGroups, s.small, 0};
    int answer =
        DlgRunModal(nullptr, IDD_OUTBADDFUNCTION, nullptr, AddFunctionProc, reinterpret_cast<LPARAM>(&d));
    return answer == 1 ? static_cast<WORD>(d.result) : 0;
}

void OutbReset(HWND bar) noexcept
{
    if (MsgShow(nullptr, IDS_OUTBRESET, IDMT_OUTB) != IDYES) return;
    OUTBSTATE s;
    if (GetState(bar, &s)) return;
    s.current = -1;
    PutState(bar, s);
    for (short n = OutbGroupCount(bar); n > 0; --n) OutbRemoveGroup(bar, 0);
    if (GetState(bar, &s)) return;
    s.current = -1;
    PutState(bar, s);
    OutbBuildGroups(bar, s.module, s.resourceId, 1);
    OutbSelectGroup(bar, 0);
}

namespace outb {

void OnLabelEdit(HWND bar, NMLVDISPINFOA* info, bool begin, LRESULT* answer) noexcept
{
    OUTBSTATE s;
    if (GetState(bar, &s) || !s.list) return;
    HWND edit = reinterpret_cast<HWND>(SendMessageA(s.list, LVM_GETEDITCONTROL, 0, 0));
    if (begin) {
        if (edit) SendMessageA(edit, EM_LIMITTEXT, 255, 0);
        OutbSetHotItem(bar, -1);
        *answer = FALSE;
        return;
    }
    if (edit && GetFocus() == edit) RestoreFocus();
    *answer = FALSE;
    const char* text = info->item.pszText;
    if (!text || !*text) return;
    OUTBGROUP g;
    OUTBITEM it;
    if (!GetGroup(s, s.current, &g) || HdlArrayGet(g.items, info->item.iItem, &it)) return;
    lstrcpynA(it.name, text, kNameSize);
    if (HdlArraySet(g.items, info->item.iItem, &it)) return;
    FillList(bar);
    ArrangeItems(bar);
    ScrollBack(bar);
    *answer = TRUE;
}

void BeginDrag(HWND bar, const NMLISTVIEW* note) noexcept
{
    OUTBSTATE s;
    if (GetState(bar, &s)) return;
    ClearListSelection(s.list);
    short group = s.current;
    short index = static_cast<short>(note->iItem);
    OUTBGROUP g;
    OUTBITEM it;
    if (!GetGroup(s, group, &g) || HdlArrayGet(g.items, index, &it)) return;
    OUTBDRAGITEM drag{};
    drag.command = it.command;
    std::memcpy(drag.name, it.name, sizeof drag.name);
    std::memcpy(drag.path, it.path, sizeof drag.path);
    MainClassName(drag.className);
    s.dropPosition = -1;
    PutState(bar, s);
    DWORD effect = DragItemOut(bar, drag);
    if (effect != DROPEFFECT_MOVE || GetState(bar, &s)) return;
    if (s.current == group && s.dropPosition >= 0 && s.dropPosition <= index) ++index;
    OutbRemoveItem(bar, group, index);
}

void RememberFocus() noexcept
{
    if (HWND active = WinGetActive())
        SendMessageA(active, GXM_SETFOCUSCTRL, reinterpret_cast<WPARAM>(GetFocus()), 0);
}

void RestoreFocus() noexcept
{
    HWND active = WinGetActive();
    HWND control = active ? reinterpret_cast<HWND>(SendMessageA(active, GXM_GETFOCUSCTRL, 0, 0)) : nullptr;
    if (control && IsWindow(control)) SetFocus(control);
}

} // namespace outb

LRESULT CALLBACK outb::NameEditProc(HWND edit, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("OutbNameEditProc", LRESULT(0), [&]() -> LRESULT {
        if (msg == WM_GETDLGCODE) return DLGC_WANTALLKEYS;
        if (msg == WM_CHAR && wp == VK_RETURN) {
            SendMessageA(GetParent(edit), WM_COMMAND, IDOK, 0);
            return 0;
        }
        if (msg == WM_CHAR && wp == VK_ESCAPE) {
            PostMessageA(GetParent(edit), WM_COMMAND, IDCANCEL, 0);
            return 0;
        }
        return CallWindowProcA(EditDefProc, edit, msg, wp, lp);
    });
}
