// The customise dialog's menus page (template IDD_CUSTMENUS): the
// personalised menu bar edited as a tree of menus, commands, separators and
// external commands, saved as the personalised menu model.
//
// Kept true:
// 1. A tree item's data is its kind x 65536 + its id; the path of every
//    external command of the tree is in the block's externals, once.
// 2. Every change the page refuses leaves the tree as it was.
// 3. No more than custom::kMenusMax menus at the top level, custom::kItemsMax items in one
//    menu, custom::kDepthMax levels of nested menus.
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include <windowsx.h>

#include "commands/customize_internal.h"
#include "gxcore/boundary.h"
#include "gxcore/errcodes.h"
#include "gxtk/base/hdlarray.h"
#include "gxtk/base/message.h"
#include "gxtk/base/procguard.h"
#include "gxtk/base/restext.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/commands/menumodel.h"
#include "gxtk/draw/draw.h"
#include "gxtk/ids.h"
#include "gxtk/list/list.h"
#include "gxtk/list/listreq.h"
#include "gxtk/messages.h"
#include "gxtk/records.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/winstate.h"
#include "vodex/files/vxfile.h"

using namespace GXCore::ErrCodes;

namespace {

custom::FileChooser Chooser = nullptr;

#pragma pack(push, 1)
struct COMMANDROW {
    int16_t id;
    int16_t image;
    char text[256];
};
#pragma pack(pop)

// Items of the string list IDL_MENUS.
enum : unsigned short {
    kTextChooseTitle = 1,
    kTextChooseFilter = 2,
    kTextSeparatorHelp = 3,
    kTextExternalRowHelp = 4,
    kTextExternalHelp = 5,
    kTextSeparator = 6,
    kTextExternalRow = 7,
    kTextNewMenu = 8,
};

constexpr int16_t kExternalRow = IDM_FILESHORTCUT; // the external command's row id

HWND Tree(HWND dlg)
{
    return GetDlgItem(dlg, IDC_MENUSTREE);
}
HWND Commands(HWND dlg)
{
    return GetDlgItem(dlg, IDC_MENUSCMDS);
}

LPARAM DataOf(HWND tree, HTREEITEM item)
{
    TVITEMA tv{};
    tv.mask = TVIF_PARAM | TVIF_HANDLE;
    tv.hItem = item;
    return TreeView_GetItem(tree, &tv) ? tv.lParam : 0;
}
int32_t KindOf(HWND tree, HTREEITEM item)
{
    return static_cast<int32_t>(static_cast<uint32_t>(DataOf(tree, item)) >> 16);
}
WORD IdOf(HWND tree, HTREEITEM item)
{
    return static_cast<WORD>(DataOf(tree, item) & 0xFFFF);
}
std::string TextOf(HWND tree, HTREEITEM item)
{
    char text[kMenuTextSize] = "";
    TVITEMA tv{};
    tv.mask = TVIF_TEXT | TVIF_HANDLE;
    tv.hItem = item;
    tv.pszText = text;
    tv.cchTextMax = sizeof text;
    TreeView_GetItem(tree, &tv);
    return text;
}
void SetText(HWND tree, HTREEITEM item, const char* text)
{
    TVITEMA tv{};
    tv.mask = TVIF_TEXT | TVIF_HANDLE;
    tv.hItem = item;
    tv.pszText = const_cast<char*>(text);
    TreeView_SetItem(tree, &tv);
}

// Only what the user may not touch: a command flagged not offered.
bool Locked(HWND tree, HTREEITEM item)
{
    return item && CmdHasFlag(IdOf(tree, item), CMD_NOT_OFFERED) != 0;
}
bool LockedInside(HWND tree, HTREEITEM item)
{
    for (HTREEITEM c = TreeView_GetChild(tree, item); c; c = TreeView_GetNextSibling(tree, c))
        if (Locked(tree, c) || LockedInside(tree, c)) return true;
    return false;
}
int Depth(HWND tree, HTREEITEM item)
{
    int d = 0;
    for (HTREEITEM p = item; p; p = TreeView_GetParent(tree, p)) ++d;
    return d;
}
int ChildCount(HWND tree, HTREEITEM parent)
{
    int n = 0;
    for (HTREEITEM c = parent ? TreeView_GetChild(tree, parent) : TreeView_GetRoot(tree); c;
         c = TreeView_GetNextSibling(tree, c))
        ++n;
    return n;
}
template <typename F> void Walk(HWND tree, HTREEITEM first, F f)
{
    for (HTREEITEM c = first; c; c = TreeView_GetNextSibling(tree, c)) {
        f(c);
        Walk(tree, TreeView_GetChild(tree, c), f);
    }
}
// An index of base + index unused by items of that kind, or -1.
int FreeIndex(HWND tree, int32_t kind, int base, int count)
{
    std::vector<bool> used(static_cast<size_t>(count), false);
    Walk(tree, TreeView_GetRoot(tree), [&](HTREEITEM c) {
        int k = IdOf(tree, c) - base;
        if (KindOf(tree, c) == kind && k >= 0 && k < count) used[static_cast<size_t>(k)] = true;
    });
    for (int k = 0; k < count; ++k)
        if (!used[static_cast<size_t>(k)]) return k;
    return -1;
}
bool Present(HWND tree, WORD id)
{
    bool found = false;
    Walk(tree, TreeView_GetRoot(tree), [&](HTREEITEM c) {
        int32_t k = KindOf(tree, c);
        if ((k == MENUITEM_COMMAND || k == MENUITEM_FILE) && IdOf(tree, c) == id) found = true;
    });
    return found;
}

HTREEITEM Insert(HWND tree, HTREEITEM parent, HTREEITEM after, int32_t kind, WORD id, const char* text)
{
    TVINSERTSTRUCTA ins{};
    ins.hParent = parent ? parent : TVI_ROOT;
    ins.hInsertAfter = after ? after : TVI_LAST;
    ins.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    ins.item.pszText = const_cast<char*>(text);
    ins.item.lParam = static_cast<LPARAM>((static_cast<uint32_t>(kind) << 16) | id);
    ins.item.iImage = ins.item.iSelectedImage = I_IMAGECALLBACK;
    return TreeView_InsertItem(tree, &ins);
}

// The externals list: one path per id.
std::string PathOf(custom::CUSTOMIZEBLOCK* b, WORD id)
{
    custom::EXTCMDENTRY e{};
    auto key = static_cast<int16_t>(id);
    long i = HdlArrayFind(b->externals, 0, -1, sizeof key, &key);
    if (i < 0 || HdlArrayGet(b->externals, i, &e)) return "";
    e.path[sizeof e.path - 1] = 0;
    return e.path;
}
void SetPath(custom::CUSTOMIZEBLOCK* b, WORD id, const char* path)
{
    custom::EXTCMDENTRY e{static_cast<int16_t>(id), ""};
    lstrcpynA(e.path, path, sizeof e.path);
    long i = HdlArrayFind(b->externals, 0, -1, sizeof e.id, &e.id);
    if (i >= 0)
        HdlArraySet(b->externals, i, &e);
    else
        FailOSErr(HdlArrayAppend(&b->externals, &e));
}
void ForgetPaths(HWND tree, custom::CUSTOMIZEBLOCK* b, HTREEITEM item)
{
    auto forget = [&](HTREEITEM c) {
        if (KindOf(tree, c) != MENUITEM_FILE) return;
        auto key = static_cast<int16_t>(IdOf(tree, c));
        long i = HdlArrayFind(b->externals, 0, -1, sizeof key, &key);
        if (i >= 0) HdlArrayDelete(&b->externals, i);
    };
    forget(item);
    Walk(tree, TreeView_GetChild(tree, item), forget);
}

std::string DisplayName(const std::string& path)
{
    char display[MAX_PATH + 1] = "";
    FileGetDisplayName(path.c_str(), display);
    return display[0] ? display : path;
}

void Fill(HWND tree, custom::CUSTOMIZEBLOCK* b, HTREEITEM parent, MENUMODEL model)
{
    char separator[kResTextSize];
    ResGetIndString(nullptr, IDL_MENUS, kTextSeparator, separator);
    for (long i = 0, n = HdlArrayCount(model); i < n; ++i) {
        MENUMODELITEM m{};
        HdlArrayGet(model, i, &m);
        m.text[sizeof m.text - 1] = 0;
        std::string text = m.text;
        if (m.kind == MENUITEM_SEPARATOR) text = separator;
        if (text.empty() && m.kind == MENUITEM_COMMAND) {
            char shortText[kCmdTextSize + 1] = "";
            CmdGetShortText(static_cast<WORD>(m.id), shortText);
            text = shortText;
        }
        HTREEITEM item = Insert(tree, parent, nullptr, m.kind, static_cast<WORD>(m.id), text.c_str());
        FailNull(item);
        if (m.kind == MENUITEM_POPUP && m.sub) Fill(tree, b, item, m.sub);
        if (m.kind == MENUITEM_FILE && m.path[0]) {
            m.path[sizeof m.path - 1] = 0;
            SetPath(b, static_cast<WORD>(m.id), m.path);
        }
    }
}

void FillFrom(HWND tree, custom::CUSTOMIZEBLOCK* b, MENUMODEL model)
{
    struct Free {
        MENUMODEL m;
        ~Free() { MenuModelFree(m); }
    } owner{model};
    FailNull(model);
    Fill(tree, b, nullptr, model);
}

long RowOfCommand(custom::CUSTOMIZEBLOCK* b, WORD id)
{
    for (long i = 0, n = HdlArrayCount(b->rows); i < n; ++i) {
        COMMANDROW r{};
        HdlArrayGet(b->rows, i, &r);
        if (static_cast<WORD>(r.id) == id) return i;
    }
    return -1;
}

long SelectedRow(HWND dlg)
{
    return ListGetFirstSelected(Commands(dlg), nullptr);
}

void Describe(HWND dlg, const char* text)
{
    SetDlgItemTextA(dlg, IDC_MENUSDESCRIPTION, text);
}

void Enable(HWND dlg, int id, bool on)
{
    EnableWindow(GetDlgItem(dlg, id), on);
}

void UpdateControls(HWND dlg, custom::CUSTOMIZEBLOCK* b)
{
    HWND tree = Tree(dlg);
    HTREEITEM sel = TreeView_GetSelection(tree);
    bool rowSelected = SelectedRow(dlg) >= 0;
    if (!sel) {
        Enable(dlg, IDC_MENUSNEWGROUP, true);
        Enable(dlg, IDC_MENUSADD, rowSelected);
        for (int id : {IDC_MENUSMODIFY, IDC_MENUSDELETE, IDC_MENUSPATH}) Enable(dlg, id, false);
        return;
    }
    HTREEITEM parent = TreeView_GetParent(tree, sel);
    // The parent test; a top-level item passes or fails by control.
    auto passes = [&](bool top) { return parent ? !Locked(tree, parent) : top; };
    WORD id = IdOf(tree, sel);
    int32_t kind = KindOf(tree, sel);
    char text[kResTextSize + MAX_PATH] = "";
    Enable(dlg, IDC_MENUSNEWGROUP, passes(true));
    std::string name = TextOf(tree, sel);
    switch (kind) {
    case MENUITEM_COMMAND:
        Enable(dlg, IDC_MENUSMODIFY, true);
        Enable(dlg, IDC_MENUSADD, rowSelected && passes(true));
        Enable(dlg, IDC_MENUSDELETE, !Locked(tree, sel) && passes(false));
        CmdGetLongText(id, text);
        break;
    case MENUITEM_POPUP:
        Enable(dlg, IDC_MENUSMODIFY, true);
        Enable(dlg, IDC_MENUSADD, rowSelected && !Locked(tree, sel));
        Enable(dlg, IDC_MENUSDELETE, !Locked(tree, sel) && !LockedInside(tree, sel));
        if (!IsRecentFileCommand(id)) CmdGetLongText(id, text);
        break;
    case MENUITEM_SEPARATOR:
        Enable(dlg, IDC_MENUSMODIFY, false);
        Enable(dlg, IDC_MENUSADD, rowSelected && passes(false));
        Enable(dlg, IDC_MENUSDELETE, passes(false));
        ResGetIndString(nullptr, IDL_MENUS, kTextSeparatorHelp, text);
        name.clear();
        break;
    default: {
        Enable(dlg, IDC_MENUSMODIFY, true);
        Enable(dlg, IDC_MENUSDELETE, true);
        Enable(dlg, IDC_MENUSADD, rowSelected && passes(true));
        char format[kResTextSize];
        ResGetIndString(nullptr, IDL_MENUS, kTextExternalHelp, format);
        snprintf(text, sizeof text, format, DisplayName(PathOf(b, id)).c_str());
        break;
    }
    }
    Describe(dlg, text);
    SetDlgItemTextA(dlg, IDC_MENUSNAME, name.c_str());
    Enable(dlg, IDC_MENUSPATH, kind == MENUITEM_FILE);
}

// The command list follows the tree's selection.
void FollowTree(HWND dlg, custom::CUSTOMIZEBLOCK* b, HTREEITEM item)
{
    HWND tree = Tree(dlg), list = Commands(dlg);
    ListClearSelection(list, TRUE);
    long row = -1;
    switch (KindOf(tree, item)) {
    case MENUITEM_COMMAND:
        row = RowOfCommand(b, IdOf(tree, item));
        break;
    case MENUITEM_SEPARATOR:
        row = 0;
        break;
    case MENUITEM_FILE:
        row = 1;
        break;
    default:
        break;
    }
    if (row >= 0) {
        ListSelectOnlyRow(list, row, 0);
        ListShowRow(list, row, 0);
    }
    UpdateControls(dlg, b);
}

void OnRowSelected(HWND dlg, custom::CUSTOMIZEBLOCK* b)
{
    HWND tree = Tree(dlg);
    HTREEITEM sel = TreeView_GetSelection(tree);
    bool menu = sel && KindOf(tree, sel) == MENUITEM_POPUP;
    HTREEITEM parent = sel ? TreeView_GetParent(tree, sel) : nullptr;
    bool add = menu ? !Locked(tree, sel) : (!parent || !Locked(tree, parent));
    long r = SelectedRow(dlg);
    Enable(dlg, IDC_MENUSADD, r >= 0 && add);
    COMMANDROW row{};
    if (r < 0 || HdlArrayGet(b->rows, r, &row)) return;
    char text[kResTextSize] = "";
    if (row.id == 0) {
        ResGetIndString(nullptr, IDL_MENUS, kTextSeparatorHelp, text);
        SetDlgItemTextA(dlg, IDC_MENUSNAME, "");
    } else if (row.id == kExternalRow) {
        ResGetIndString(nullptr, IDL_MENUS, kTextExternalRowHelp, text);
        SetDlgItemTextA(dlg, IDC_MENUSNAME, "");
    } else {
        CmdGetLongText(static_cast<WORD>(row.id), text);
        SetDlgItemTextA(dlg, IDC_MENUSNAME, row.text);
    }
    Describe(dlg, text);
}

HDLARRAY BuildRows()
{
    HDLARRAY rows = HdlArrayNew(sizeof(COMMANDROW), 0);
    HDLARRAY offered = rows ? CmdListMenuOffer() : nullptr;
    bool ok = offered != nullptr;
    COMMANDROW separator{0, -1, ""}, external{kExternalRow, -1, ""};
    ResGetIndString(nullptr, IDL_MENUS, kTextSeparator, separator.text);
    ResGetIndString(nullptr, IDL_MENUS, kTextExternalRow, external.text);
    ok = ok && HdlArrayAppend(&rows, &separator) == 0 && HdlArrayAppend(&rows, &external) == 0;
    for (long i = 0, n = ok ? HdlArrayCount(offered) : 0; ok && i < n; ++i) {
        WORD id = 0;
        HdlArrayGet(offered, i, &id);
        if (CmdHasFlag(id, CMD_MENU_HEADING | CMD_NOT_OFFERED)) continue;
        COMMANDROW row{static_cast<int16_t>(id), -1, ""};
        CmdGetShortText(id, row.text);
        short image = -1;
        CmdGetLargeImage(id, &image);
        row.image = image;
        ok = HdlArrayAppend(&rows, &row) == 0;
    }
    if (offered) HdlArrayFree(offered);
    if (!ok && rows) {
        HdlArrayFree(rows);
        rows = nullptr;
    }
    return rows;
}

void SelectFirst(HWND dlg, custom::CUSTOMIZEBLOCK* b)
{
    HWND tree = Tree(dlg);
    HTREEITEM first = TreeView_GetFirstVisible(tree);
    if (!first) first = TreeView_GetRoot(tree);
    if (first) TreeView_SelectItem(tree, first);
    UpdateControls(dlg, b);
}

short InitMenus(HWND dlg, custom::CUSTOMIZEBLOCK* b)
{
    return GXCore::Boundary([&] {
        b->externals = HdlArrayNew(sizeof(custom::EXTCMDENTRY), 0);
        FailNull(b->externals);
        HWND tree = Tree(dlg);
        auto* target = new GXAUtil::CDROPTARGETTOOLBARMENU;
        b->dropTarget = target;
        FailOSErr(target->Init(tree));
        b->treeImages = ImageList_Create(16, 16, ILC_COLOR8 | ILC_MASK, 4, 0);
        FailNull(b->treeImages);
        if (HBITMAP strip = ResLoadBitmap(nullptr, IDB_MENUSIMAGES)) {
            ImageList_AddMasked(b->treeImages, strip, RGB(255, 0, 255));
            DeleteObject(strip);
        }
        TreeView_SetImageList(tree, b->treeImages, TVSIL_NORMAL);
        FillFrom(tree, b, MenuGetPersoModelCopy());
        HDLARRAY rows = BuildRows();
        FailNull(rows);
        b->rows = rows;
        custom::DescribeList(dlg, IDC_MENUSCMDS, IDC_MENUSCMDSBAR, rows, 2);
        SendDlgItemMessageA(dlg, IDC_MENUSNAME, EM_LIMITTEXT, 69, 0);
        SelectFirst(dlg, b);
    });
}

void CloseMenus(HWND dlg, custom::CUSTOMIZEBLOCK* b)
{
    if (auto* target = static_cast<GXAUtil::CDROPTARGETTOOLBARMENU*>(b->dropTarget)) {
        target->Revoke();
        target->Release();
        b->dropTarget = nullptr;
    }
    custom::FreeRows(dlg, IDC_MENUSCMDS);
    if (b->externals) HdlArrayFree(b->externals);
    b->externals = nullptr;
    if (HWND tree = Tree(dlg)) TreeView_SetImageList(tree, nullptr, TVSIL_NORMAL);
    if (b->treeImages) ImageList_Destroy(b->treeImages);
    b->treeImages = nullptr;
}

int Choose(HWND dlg, char* path)
{
    char title[kResTextSize], filter[kResTextSize];
    OPENDLG request{};
    request.owner = dlg;
    request.templateId = IDD_FILEOPEN;
    request.title = ResGetIndString(nullptr, IDL_MENUS, kTextChooseTitle, title);
    request.filter = ResGetIndString(nullptr, IDL_MENUS, kTextChooseFilter, filter);
    lstrcpynA(request.path, path, sizeof request.path);
    int r = Chooser ? Chooser(&request) : FileDlgOpen(&request);
    if (r == 1) lstrcpynA(path, request.path, MAX_PATH);
    return r;
}

void NewGroup(HWND dlg, custom::CUSTOMIZEBLOCK* b)
{
    HWND tree = Tree(dlg);
    HTREEITEM sel = TreeView_GetSelection(tree);
    HTREEITEM parent = sel ? TreeView_GetParent(tree, sel) : nullptr;
    if (parent) {
        if (Depth(tree, sel) > custom::kDepthMax) {
            MsgShow(nullptr, custom::kMsgDepthMax, IDMT_CUSTOMIZE);
            return;
        }
        if (ChildCount(tree, parent) >= custom::kItemsMax) {
            MsgShow(nullptr, custom::kMsgItemsMax, IDMT_CUSTOMIZE);
            return;
        }
    } else if (ChildCount(tree, nullptr) >= custom::kMenusMax) {
        MsgShow(nullptr, custom::kMsgMenusMax, IDMT_CUSTOMIZE);
        return;
    }
    int index = FreeIndex(tree, MENUITEM_POPUP, IDM_NEWMENU, custom::kMenusMax);
    if (index < 0) {
        MsgShow(nullptr, custom::kMsgMenusMax, IDMT_CUSTOMIZE);
        return;
    }
    char text[kResTextSize];
    ResGetIndString(nullptr, IDL_MENUS, kTextNewMenu, text);
    HTREEITEM item = Insert(tree, parent, sel, MENUITEM_POPUP, static_cast<WORD>(IDM_NEWMENU + index), text);
    if (!item) return;
    TreeView_SelectItem(tree, item);
    UpdateControls(dlg, b);
}

void Add(HWND dlg, custom::CUSTOMIZEBLOCK* b)
{
    HWND tree = Tree(dlg);
    HTREEITEM sel = TreeView_GetSelection(tree);
    bool intoMenu = sel && KindOf(tree, sel) == MENUITEM_POPUP;
    HTREEITEM container = intoMenu ? sel : sel ? TreeView_GetParent(tree, sel) : nullptr;
    if (ChildCount(tree, container) >= custom::kItemsMax) {
        MsgShow(nullptr, custom::kMsgItemsMax, IDMT_CUSTOMIZE);
        return;
    }
    COMMANDROW row{};
    if (HdlArrayGet(b->rows, SelectedRow(dlg), &row)) return;
    int32_t kind = MENUITEM_COMMAND;
    WORD id = static_cast<WORD>(row.id);
    std::string text, path;
    if (row.id == 0) {
        kind = MENUITEM_SEPARATOR;
        char separator[kResTextSize];
        text = ResGetIndString(nullptr, IDL_MENUS, kTextSeparator, separator);
    } else if (row.id == kExternalRow) {
        int index = FreeIndex(tree, MENUITEM_FILE, IDM_FILESHORTCUT, custom::kExternalsMax);
        if (index < 0) {
            MsgShow(nullptr, custom::kMsgShortcutsMax, IDMT_CUSTOMIZE);
            return;
        }
        char chosen[MAX_PATH] = "";
        if (Choose(dlg, chosen) != 1) return; // cancelled: nothing said
        kind = MENUITEM_FILE;
        id = static_cast<WORD>(IDM_FILESHORTCUT + index);
        path = chosen;
        text = DisplayName(path);
    } else {
        char name[kMenuTextSize] = "";
        GetDlgItemTextA(dlg, IDC_MENUSNAME, name, sizeof name);
        if (!name[0]) {
            MsgShow(nullptr, custom::kMsgNameRequired, IDMT_CUSTOMIZE);
            return;
        }
        text = name;
    }
    if (kind != MENUITEM_SEPARATOR && Present(tree, id)) {
        MsgShow(nullptr, custom::kMsgAlreadyPresent, IDMT_CUSTOMIZE, text.c_str());
        return;
    }
    HTREEITEM item = intoMenu ? Insert(tree, sel, nullptr, kind, id, text.c_str())
                              : Insert(tree, container, sel, kind, id, text.c_str());
    if (!item) return;
    if (kind == MENUITEM_FILE) GXCore::Boundary([&] { SetPath(b, id, path.c_str()); });
    TreeView_SelectItem(tree, item);
    UpdateControls(dlg, b);
}

void Modify(HWND dlg, custom::CUSTOMIZEBLOCK* b)
{
    HWND tree = Tree(dlg);
    HTREEITEM sel = TreeView_GetSelection(tree);
    if (!sel) return;
    char name[kMenuTextSize] = "";
    GetDlgItemTextA(dlg, IDC_MENUSNAME, name, sizeof name);
    if (!name[0]) {
        MsgShow(nullptr, custom::kMsgNameRequired, IDMT_CUSTOMIZE);
        return;
    }
    SetText(tree, sel, name);
    UpdateControls(dlg, b);
}

void ChangePath(HWND dlg, custom::CUSTOMIZEBLOCK* b)
{
    HWND tree = Tree(dlg);
    HTREEITEM sel = TreeView_GetSelection(tree);
    if (!sel || KindOf(tree, sel) != MENUITEM_FILE) return;
    WORD id = IdOf(tree, sel);
    char path[MAX_PATH] = "";
    lstrcpynA(path, PathOf(b, id).c_str(), sizeof path);
    if (Choose(dlg, path) != 1) return;
    if (GXCore::Boundary([&] { SetPath(b, id, path); }) != 0) return;
    std::string display = DisplayName(path);
    SetText(tree, sel, display.c_str());
    UpdateControls(dlg, b);
}

void Delete(HWND dlg, custom::CUSTOMIZEBLOCK* b)
{
    HWND tree = Tree(dlg);
    HTREEITEM sel = TreeView_GetSelection(tree);
    if (!sel || MsgShow(nullptr, custom::kMsgConfirmDelete, IDMT_CUSTOMIZE) != IDYES) return;
    ForgetPaths(tree, b, sel);
    TreeView_DeleteItem(tree, sel);
    ListClearSelection(Commands(dlg), TRUE);
    UpdateControls(dlg, b);
}

void Reset(HWND dlg, custom::CUSTOMIZEBLOCK* b)
{
    if (MsgShow(nullptr, custom::kMsgConfirmReset, IDMT_CUSTOMIZE) != IDYES) return;
    HWND tree = Tree(dlg);
    HDLARRAY empty = HdlArrayNew(sizeof(custom::EXTCMDENTRY), 0);
    if (!empty) return;
    HdlArrayFree(b->externals);
    b->externals = empty;
    TreeView_DeleteAllItems(tree);
    if (short rc = GXCore::Boundary([&] { FillFrom(tree, b, MenuGetStdModelCopy()); }))
        MsgShow(nullptr, rc, IDMT_CUSTOMIZE);
    ListClearSelection(Commands(dlg), TRUE);
    SelectFirst(dlg, b);
}

// The model of the items from `first` on; true when it holds anything but
// separators and empty menus.
bool ModelOf(HWND tree, custom::CUSTOMIZEBLOCK* b, HTREEITEM first, MENUMODEL* model)
{
    bool something = false;
    for (HTREEITEM c = first; c; c = TreeView_GetNextSibling(tree, c)) {
        MENUMODELITEM m{};
        m.id = static_cast<int16_t>(IdOf(tree, c));
        m.kind = KindOf(tree, c);
        if (m.kind != MENUITEM_SEPARATOR) lstrcpynA(m.text, TextOf(tree, c).c_str(), sizeof m.text);
        if (m.kind == MENUITEM_POPUP) {
            m.sub = MenuModelNew();
            FailNull(m.sub);
            if (ModelOf(tree, b, TreeView_GetChild(tree, c), &m.sub)) something = true;
        } else if (m.kind != MENUITEM_SEPARATOR) {
            something = true;
        }
        if (m.kind == MENUITEM_FILE)
            lstrcpynA(m.path, PathOf(b, static_cast<WORD>(m.id)).c_str(), sizeof m.path);
        if (short rc = HdlArrayAppend(model, &m)) {
            MenuModelFree(m.sub);
            FailOSErr(rc);
        }
    }
    return something;
}

// False when the page must stay (an empty menu, or a failure shown).
bool Save(HWND dlg, custom::CUSTOMIZEBLOCK* b)
{
    MENUMODEL model = MenuModelNew();
    if (!model) {
        MsgShow(nullptr, GXERR_NOMEMORY, IDMT_CUSTOMIZE);
        return false;
    }
    bool something = false;
    short rc =
        GXCore::Boundary([&] { something = ModelOf(Tree(dlg), b, TreeView_GetRoot(Tree(dlg)), &model); });
    if (!rc && !something) rc = custom::kMsgMenuEmpty;
    if (!rc) rc = MenuSetPersoModel(model);
    MenuModelFree(model);
    if (rc) MsgShow(nullptr, rc, IDMT_CUSTOMIZE);
    return rc == 0;
}

// The levels below s: the first child of each level, or else the next
// sibling's.
int DepthBelow(HWND tree, HTREEITEM s)
{
    int below = 0;
    for (HTREEITEM level = s; level;) {
        if (HTREEITEM child = TreeView_GetChild(tree, level)) {
            ++below;
            level = child;
        } else {
            level = level == s ? nullptr : TreeView_GetNextSibling(tree, level);
        }
    }
    return below;
}

bool Inside(HWND tree, HTREEITEM item, HTREEITEM ancestor)
{
    for (HTREEITEM p = item; p; p = TreeView_GetParent(tree, p))
        if (p == ancestor) return true;
    return false;
}

// The container an item moved onto t joins (null: the top level).
HTREEITEM Destination(HWND tree, HTREEITEM s, HTREEITEM t)
{
    bool menuS = KindOf(tree, s) == MENUITEM_POPUP, menuT = KindOf(tree, t) == MENUITEM_POPUP;
    return !menuS && menuT ? t : TreeView_GetParent(tree, t);
}

HTREEITEM CopyTree(HWND tree, HTREEITEM item, HTREEITEM parent, HTREEITEM after)
{
    HTREEITEM copy =
        Insert(tree, parent, after, KindOf(tree, item), IdOf(tree, item), TextOf(tree, item).c_str());
    FailNull(copy);
    for (HTREEITEM c = TreeView_GetChild(tree, item); c; c = TreeView_GetNextSibling(tree, c))
        CopyTree(tree, c, copy, nullptr);
    return copy;
}

void DragItem(HWND dlg, custom::CUSTOMIZEBLOCK* b, HTREEITEM item)
{
    FollowTree(dlg, b, item);
    auto* source = new (std::nothrow) RAZOdiz::CDROPSOURCE;
    auto* data = new (std::nothrow) GXAUtil::CDATAOBJECTTOOLBARMENU;
    DWORD effect = DROPEFFECT_NONE;
    if (source && data && data->Init() == 0 && data->SetItem(Tree(dlg), item) == 0 &&
        source->DoDragDrop(data, DROPEFFECT_MOVE, &effect) == 0 && effect == DROPEFFECT_MOVE)
        UpdateControls(dlg, b);
    if (data) data->Release();
    if (source) source->Release();
}

LRESULT OnTreeNotify(HWND dlg, custom::CUSTOMIZEBLOCK* b, NMHDR* header)
{
    HWND tree = Tree(dlg);
    switch (static_cast<int>(header->code)) {
    case static_cast<int>(TVN_GETDISPINFOA):
    case static_cast<int>(TVN_GETDISPINFOW): {
        // The same field offsets in both forms.
        auto* info = reinterpret_cast<NMTVDISPINFOA*>(header);
        if (info->item.mask & (TVIF_IMAGE | TVIF_SELECTEDIMAGE)) {
            int image = I_IMAGENONE;
            switch (static_cast<int32_t>(static_cast<uint32_t>(info->item.lParam) >> 16)) {
            case MENUITEM_POPUP:
                image =
                    (TreeView_GetItemState(tree, info->item.hItem, TVIS_EXPANDED) & TVIS_EXPANDED) ? 1 : 0;
                break;
            case MENUITEM_COMMAND:
                image = 2;
                break;
            case MENUITEM_FILE:
                image = 3;
                break;
            default:
                break;
            }
            info->item.iImage = info->item.iSelectedImage = image;
        }
        return 0;
    }
    case static_cast<int>(TVN_SELCHANGEDA):
    case static_cast<int>(TVN_SELCHANGEDW): {
        auto* nm = reinterpret_cast<NMTREEVIEWA*>(header);
        if (nm->action != TVC_UNKNOWN) FollowTree(dlg, b, nm->itemNew.hItem);
        return 0;
    }
    case static_cast<int>(TVN_BEGINDRAGA):
    case static_cast<int>(TVN_BEGINDRAGW):
        DragItem(dlg, b, reinterpret_cast<NMTREEVIEWA*>(header)->itemNew.hItem);
        return 0;
    default:
        return 0;
    }
}

LRESULT OnList(HWND dlg, custom::CUSTOMIZEBLOCK* b, void* request)
{
    switch (*static_cast<int16_t*>(request)) {
    case LREQ_KEYUP: {
        int32_t key = static_cast<LISTREQ_ROW*>(request)->row;
        switch (key) {
        case 0:
        case VK_SPACE:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_END:
        case VK_HOME:
        case VK_UP:
        case VK_DOWN:
            OnRowSelected(dlg, b);
            break;
        default:
            break;
        }
        return 1;
    }
    case LREQ_DRAWCELL: {
        auto* r = static_cast<LISTREQ_DRAWCELL*>(request);
        COMMANDROW row{};
        if (HdlArrayGet(b->rows, r->row, &row)) return 1;
        if (r->column == 1) {
            custom::DrawCommandImage(b, r, row.image);
        } else {
            DrawBitmapText(nullptr, r->dc, &r->rect, 0, 0, row.text, 0);
        }
        return 1;
    }
    default:
        return ListDefSourceProc(dlg, IDC_MENUSCMDS, request);
    }
}

LRESULT OnCommand(HWND dlg, custom::CUSTOMIZEBLOCK* b, int16_t id, int16_t code)
{
    if (LRESULT done = custom::OnPageCommand(dlg, b, IDC_MENUSPAGE, id, code, Save); done >= 0) return done;
    bool clicked = custom::IsButtonClick(code);
    switch (id) {
    case IDC_MENUSNEWGROUP:
        if (clicked) NewGroup(dlg, b);
        return 1;
    case IDC_MENUSADD:
        if (clicked) Add(dlg, b);
        return 1;
    case IDC_MENUSMODIFY:
        if (clicked) Modify(dlg, b);
        return 1;
    case IDC_MENUSPATH:
        if (clicked) ChangePath(dlg, b);
        return 1;
    case IDC_MENUSDELETE:
        if (clicked) Delete(dlg, b);
        return 1;
    case IDC_MENUSRESET:
        if (clicked) Reset(dlg, b);
        return 1;
    default:
        return 0;
    }
}

LRESULT MenusWork(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    custom::CUSTOMIZEBLOCK* b = custom::Block(dlg);
    switch (msg) {
    case GXM_REBUILD:
        if (!b) return 0;
        if (wp == 0) {
            CloseMenus(dlg, b);
            return 0;
        }
        if (short rc = InitMenus(dlg, b)) {
            CloseMenus(dlg, b);
            custom::CloseOnError(dlg, rc);
        }
        return 0;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lp);
        if (b && header && header->idFrom == IDC_MENUSTREE) return OnTreeNotify(dlg, b, header);
        return 0;
    }
    case GXM_COMMAND: {
        auto id = static_cast<int16_t>(LOWORD(wp));
        if (!lp || !b) return 0;
        if (id == IDC_MENUSCMDS) return OnList(dlg, b, reinterpret_cast<void*>(lp));
        return OnCommand(dlg, b, id, reinterpret_cast<const CMDRECORD*>(lp)->code);
    }
    case WM_CLOSE:
        DlgEndModeless(dlg, IDCANCEL);
        return 1;
    case WM_DESTROY:
        if (b) CloseMenus(dlg, b);
        custom::CloseDialog(dlg);
        return 0;
    default:
        return 0;
    }
}

} // namespace

namespace custom {

bool MenusMoveAllowed(HWND tree, HTREEITEM s, HTREEITEM t)
{
    if (!s || !t || s == t) return false;
    int32_t kind = KindOf(tree, s);
    if (Locked(tree, s)) return false;
    if (kind == MENUITEM_POPUP && (LockedInside(tree, s) || Inside(tree, t, s))) return false;
    HTREEITEM parent = TreeView_GetParent(tree, s);
    if (kind == MENUITEM_SEPARATOR && parent && Locked(tree, parent)) return false;
    HTREEITEM destination = Destination(tree, s, t);
    return !destination || !Locked(tree, destination);
}

short MenusMove(HWND tree, HTREEITEM s, HTREEITEM t)
{
    if (!MenusMoveAllowed(tree, s, t)) return 1;
    bool menu = KindOf(tree, s) == MENUITEM_POPUP;
    HTREEITEM destination = Destination(tree, s, t);
    short code = 0;
    if (menu && Depth(tree, t) + DepthBelow(tree, s) > kDepthMax + 1)
        code = kMsgDepthMax;
    else if (menu && !destination && TreeView_GetParent(tree, s) && ChildCount(tree, nullptr) > kMenusMax - 1)
        code = kMsgMenusMax;
    else if (destination != TreeView_GetParent(tree, s) && ChildCount(tree, destination) >= kItemsMax)
        code = kMsgItemsMax;
    if (code) {
        MsgShow(nullptr, code, IDMT_CUSTOMIZE);
        return code;
    }
    return GXCore::Boundary([&] {
        HTREEITEM copy;
        if (!menu && KindOf(tree, t) == MENUITEM_POPUP) {
            copy = CopyTree(tree, s, t, nullptr);
        } else {
            HTREEITEM before = TreeView_GetPrevSibling(tree, t);
            copy = CopyTree(tree, s, destination, before ? before : TVI_FIRST);
        }
        TreeView_DeleteItem(tree, s);
        TreeView_SelectItem(tree, copy);
    });
}

void SetFileChooser(FileChooser chooser)
{
    Chooser = chooser;
}

LRESULT CALLBACK MenusPageProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("CustomizeMenusProc", LRESULT(0), [&] { return MenusWork(dlg, msg, wp, lp); });
}

} // namespace custom

namespace GXAUtil {

short CDATAOBJECTTOOLBARMENU::Init()
{
    return AddFormat(GXCF_MENUITEM);
}

short CDATAOBJECTTOOLBARMENU::SetItem(HWND tree, HTREEITEM item) noexcept
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(MENUDRAGITEM));
    auto* p = block ? static_cast<MENUDRAGITEM*>(GlobalLock(block)) : nullptr;
    if (!p) {
        if (block) GlobalFree(block);
        return GXERR_NOMEMORY;
    }
    *p = MENUDRAGITEM{tree, item};
    GlobalUnlock(block);
    short rc = SetPayload(block);
    GlobalFree(block);
    return rc;
}

CDROPTARGETTOOLBARMENU::~CDROPTARGETTOOLBARMENU() = default;

short CDROPTARGETTOOLBARMENU::Init(HWND tree)
{
    m_tree = tree;
    AddFormat(GXCF_MENUITEM);
    return Register(tree);
}

HTREEITEM CDROPTARGETTOOLBARMENU::ItemAt(LONG x, LONG y) const
{
    TVHITTESTINFO hit{};
    hit.pt = POINT{x, y};
    HTREEITEM item = TreeView_HitTest(m_tree, &hit);
    return item && (hit.flags & TVHT_ONITEM) ? item : nullptr;
}

HTREEITEM CDROPTARGETTOOLBARMENU::Dragged() const
{
    IDataObject* data = GetDataObject();
    if (!data) return nullptr;
    FORMATETC format{GXCF_MENUITEM, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    if (FAILED(data->GetData(&format, &medium))) return nullptr;
    MENUDRAGITEM item{};
    bool read = false;
    if (medium.tymed == TYMED_HGLOBAL && GlobalSize(medium.hGlobal) >= sizeof item) {
        if (const void* p = GlobalLock(medium.hGlobal)) {
            memcpy(&item, p, sizeof item);
            GlobalUnlock(medium.hGlobal);
            read = true;
        }
    }
    ReleaseStgMedium(&medium);
    // Only this tree's own items, and only while they exist.
    if (!read || item.tree != m_tree) return nullptr;
    HTREEITEM found = nullptr;
    Walk(m_tree, TreeView_GetRoot(m_tree), [&](HTREEITEM c) {
        if (c == item.item) found = c;
    });
    return found;
}

short CDROPTARGETTOOLBARMENU::OnDragEnter(LONG, LONG, DWORD*)
{
    return 0;
}

short CDROPTARGETTOOLBARMENU::OnDragOver(LONG x, LONG y, DWORD* effect)
{
    HTREEITEM over = ItemAt(x, y);
    if (over) {
        if (!custom::MenusMoveAllowed(m_tree, Dragged(), over)) *effect = DROPEFFECT_NONE;
    } else {
        RECT c;
        GetClientRect(m_tree, &c);
        if (y < c.top) SendMessageA(m_tree, WM_VSCROLL, SB_LINEUP, 0);
        if (y >= c.bottom) SendMessageA(m_tree, WM_VSCROLL, SB_LINEDOWN, 0);
        if (x < c.left) SendMessageA(m_tree, WM_HSCROLL, SB_LINELEFT, 0);
        if (x >= c.right) SendMessageA(m_tree, WM_HSCROLL, SB_LINERIGHT, 0);
        *effect = DROPEFFECT_NONE;
    }
    TreeView_SelectDropTarget(m_tree, over);
    return 0;
}

short CDROPTARGETTOOLBARMENU::OnDragLeave()
{
    TreeView_SelectDropTarget(m_tree, nullptr);
    return 0;
}

short CDROPTARGETTOOLBARMENU::OnDrop(LONG x, LONG y, DWORD* effect)
{
    TreeView_SelectDropTarget(m_tree, nullptr);
    HTREEITEM over = ItemAt(x, y);
    if (!over || *effect == DROPEFFECT_NONE || custom::MenusMove(m_tree, Dragged(), over) != 0)
        *effect = DROPEFFECT_NONE;
    return 0;
}

} // namespace GXAUtil
