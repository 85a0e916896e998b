// Window IDD_PROTRIGHTS (rightswindow.h): the levels in list
// IDC_PROTLEVELS, the level shown in the name and password fields, its
// rights as the images of tree IDC_PROTTREE.
//
//  1. The tree holds one item per "PROTEC" entry, in resource order, and
//     the tree-item array the same items in the same order; an item's data
//     is its command.
//  2. A level is written only by ProtWinSave, which runs on Enter in a
//     field, on command IDM_LISTADD, before an access-mode change and when
//     the window is asked whether it may close; choosing another row shows
//     that level without saving the one on screen.
//  3. Reads of the rights take a shared lock of the rights file, writes and
//     deletions an exclusive one, released on every path.
//  4. Passwords are shown masked only; the records read are wiped.
#include <cstring>
#include <vector>

#include <commctrl.h>
#include <windowsx.h>

#include "db/rights/rights_internal.h"
#include "gxcore/boundary.h"
#include "gxcore/errcodes.h"
#include "gxtk/bars/palette.h"
#include "gxtk/base/message.h"
#include "gxtk/base/procguard.h"
#include "gxtk/base/restext.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/commands/menu.h"
#include "gxtk/controls/pop.h"
#include "gxtk/db/rights/rightswindow.h"
#include "gxtk/draw/draw.h"
#include "gxtk/ids.h"
#include "gxtk/list/list.h"
#include "gxtk/messages.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/busy.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winstate.h"
#include "vodex/intf/vodexintf.h"

using namespace GXCore::ErrCodes;

namespace {

// Messages of table IDMT_PROT.
constexpr short kAdminNotProtectable = 1325;
constexpr short kAdminNotDeletable = 1326;
constexpr short kConfirmMissing = 1329;
constexpr short kConfirmWrong = 1330;

// Images of the tree (bitmap IDB_PROTIMAGES).
enum : int {
    IMG_HEADING = 0,
    IMG_ALLOWED = 1,   // kind 0
    IMG_FORBIDDEN = 2, // kind 0, right 2
    IMG_ALL = 3,       // kind 1
    IMG_NOWRITE = 4,
    IMG_NOREAD = 5,
    IMG_NODELETE = 6,
    IMG_COUNT = 7,
};
constexpr int kImageSize = 16;
constexpr int kMaxLevels = 256;
constexpr int kItemTextChars = 255;

// Set while a level's texts are put in the fields: their changes are not
// the user's.
bool Filling = false;

// The window's user data; its first field is the key of WinFindChild. The
// creation block has the same layout with the fixed-mode flag last.
struct PROTWINDATA {
    int16_t protecId;
    HINSTANCE module;
    int16_t base, userFile, rightsFile, userIndex, rightsIndex;
    union {
        HDLARRAY items;     // HTREEITEM, one per PROTEC entry
        LONG_PTR fixedMode; // the creation block's
    };
};

// A stored right of the level shown.
struct STOREDRIGHT {
    int16_t menu;
    int16_t type;
    uint32_t pos;
};

PROTWINDATA Data(HWND w) noexcept
{
    PROTWINDATA d{};
    WinGetData(w, &d);
    return d;
}

HWND Tree(HWND w) noexcept
{
    return DlgGetItem(w, IDC_PROTTREE);
}
HWND Levels(HWND w) noexcept
{
    return DlgGetItem(w, IDC_PROTLEVELS);
}

// Holds a lock of one file until released or destroyed.
class FileLock {
public:
    FileLock(int16_t base, int16_t file, short mode) : base_(base), file_(file), mode_(mode)
    {
        FailCbErr(VX_LockFile(base, file, mode));
        held_ = true;
    }
    ~FileLock() { Release(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    void Release() noexcept
    {
        if (held_) VX_UnLockFile(base_, file_, mode_);
        held_ = false;
    }

private:
    int16_t base_, file_;
    short mode_;
    bool held_ = false;
};

int DefaultImage(uint16_t kind) noexcept
{
    return kind == PROTKIND_RIGHTS ? IMG_ALL : kind == PROTKIND_FORBID ? IMG_ALLOWED : IMG_HEADING;
}

int ImageOfRight(uint16_t kind, int16_t right) noexcept
{
    switch (right) {
    case PROT_NOWRITE:
        return IMG_NOWRITE;
    case PROT_NOREAD:
        return kind == PROTKIND_RIGHTS ? IMG_NOREAD : kind == PROTKIND_FORBID ? IMG_FORBIDDEN : IMG_HEADING;
    case PROT_NODELETE:
        return IMG_NODELETE;
    default:
        return DefaultImage(kind);
    }
}

int16_t RightOfImage(int image) noexcept
{
    switch (image) {
    case IMG_FORBIDDEN:
    case IMG_NOREAD:
        return PROT_NOREAD;
    case IMG_NOWRITE:
        return PROT_NOWRITE;
    case IMG_NODELETE:
        return PROT_NODELETE;
    default:
        return PROT_ALL;
    }
}

uint16_t ItemCommand(HWND tree, HTREEITEM item) noexcept
{
    TVITEMA it{};
    it.mask = TVIF_PARAM | TVIF_HANDLE;
    it.hItem = item;
    TreeView_GetItem(tree, &it);
    return static_cast<uint16_t>(it.lParam);
}

int ItemImage(HWND tree, HTREEITEM item) noexcept
{
    TVITEMA it{};
    it.mask = TVIF_IMAGE | TVIF_HANDLE;
    it.hItem = item;
    TreeView_GetItem(tree, &it);
    return it.iImage;
}

void SetItemImage(HWND tree, HTREEITEM item, int image) noexcept
{
    TVITEMA it{};
    it.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_HANDLE;
    it.hItem = item;
    it.iImage = it.iSelectedImage = image;
    TreeView_SetItem(tree, &it);
}

std::vector<HTREEITEM> Items(const PROTWINDATA& d)
{
    std::vector<HTREEITEM> items;
    for (long i = 0, n = HdlArrayCount(d.items); i < n; ++i) {
        HTREEITEM item = nullptr;
        if (HdlArrayGet(d.items, i, &item) == 0) items.push_back(item);
    }
    return items;
}

// The rights stored for a name; the caller holds a lock of the rights file.
std::vector<STOREDRIGHT> StoredRights(const PROTWINDATA& d, const char* name)
{
    std::vector<STOREDRIGHT> rights;
    PROTRIGHTRECORD rec{};
    for (bool more = protrec::FirstRight(d.base, d.rightsFile, d.rightsIndex, name, &rec); more;
         more = protrec::NextRight(d.base, d.rightsFile, d.rightsIndex, name, &rec)) {
        STOREDRIGHT r{rec.menu, rec.type, 0};
        FailCbErr(VX_GetRecordPos(d.base, d.rightsFile, &r.pos));
        rights.push_back(r);
    }
    return rights;
}

const STOREDRIGHT* FindStored(const std::vector<STOREDRIGHT>& rights, uint16_t command) noexcept
{
    for (const STOREDRIGHT& r : rights)
        if (static_cast<uint16_t>(r.menu) == command) return &r;
    return nullptr;
}

bool IsAdmin(const char* name) noexcept
{
    char admin[kProtNameSize] = {};
    ResLoadString(nullptr, IDS_PROTADMIN, admin, sizeof admin);
    return protrec::SameText(name, admin, sizeof admin);
}

void UpdateButtons(HWND w) noexcept
{
    HWND tree = Tree(w);
    HTREEITEM sel = tree ? TreeView_GetSelection(tree) : nullptr;
    uint16_t kind = sel ? ProtGetKind(w, ItemCommand(tree, sel)) : uint16_t(PROTKIND_HEADING);
    EnableWindow(DlgGetItem(w, IDC_PROTNOREAD), kind == PROTKIND_FORBID || kind == PROTKIND_RIGHTS);
    EnableWindow(DlgGetItem(w, IDC_PROTNOWRITE), kind == PROTKIND_RIGHTS);
    EnableWindow(DlgGetItem(w, IDC_PROTNODELETE), kind == PROTKIND_RIGHTS);
}

void UpdateCommands(HWND w) noexcept
{
    CmdEnable(IDM_LISTADD, TRUE);
    for (WORD off : {IDM_LISTOPEN, IDM_LISTCHANGE, IDM_LIST5, IDM_LIST6}) CmdEnable(off, FALSE);
    CmdEnable(IDM_LISTREMOVE, ListCountSelected(Levels(w)) > 0);
    BarPopSetItems(0, 0);
}

// After a save or a deletion: the list's level, the commands, the name.
void Refresh(HWND w) noexcept
{
    ProtWinShowLevel(w);
    UpdateCommands(w);
    DlgSelectAll(w, IDC_PROTNAME);
}

// The tree of the PROTEC entries; the tree-item array into the user data.
void BuildTree(HWND w, PROTWINDATA* d)
{
    PROTECRES protec{};
    if (!ProtecLoad(d->module, static_cast<uint16_t>(d->protecId), &protec))
        GXCore::ThrowFail(GXERR_NOMEMORY);
    HWND tree = Tree(w);
    FailNull(tree);
    d->items = HdlArrayNew(sizeof(HTREEITEM), 0);
    FailNull(d->items);
    WinSetData(w, d);
    std::vector<HTREEITEM> last(kMaxLevels, nullptr);
    DWORD offset = 0;
    PROTECENTRY e{};
    while (ProtecNext(protec, &offset, &e)) {
        char text[kItemTextChars + 1] = {};
        lstrcpynA(text, e.name, sizeof text);
        int image = DefaultImage(e.kind);
        TVINSERTSTRUCTA ins{};
        ins.hParent =
            e.level == 0 || e.level > kMaxLevels || !last[e.level - 1u] ? TVI_ROOT : last[e.level - 1u];
        ins.hInsertAfter = TVI_LAST;
        ins.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
        ins.item.pszText = text;
        ins.item.iImage = ins.item.iSelectedImage = image;
        ins.item.lParam = e.command;
        HTREEITEM item = TreeView_InsertItem(tree, &ins);
        FailNull(item);
        if (e.level < kMaxLevels) last[e.level] = item;
        if (short rc = HdlArrayAppend(&d->items, &item)) GXCore::ThrowFail(rc);
        WinSetData(w, d);
    }
}

HIMAGELIST MakeImages()
{
    HIMAGELIST images = ImageList_Create(kImageSize, kImageSize, ILC_COLOR8 | ILC_MASK, IMG_COUNT, 0);
    FailNull(images);
    HBITMAP strip = ResLoadBitmap(nullptr, IDB_PROTIMAGES);
    int added = strip ? ImageList_AddMasked(images, strip, RGB(255, 0, 255)) : -1;
    if (strip) DeleteObject(strip);
    if (added < 0) {
        ImageList_Destroy(images);
        GXCore::ThrowFail(GXERR_NOMEMORY);
    }
    return images;
}

void ReleaseLocks(const PROTWINDATA& d) noexcept
{
    VX_UnLockFile(d.base, d.userFile, VXLOCK_MO);
    VX_UnLockFile(d.base, d.rightsFile, VXLOCK_MO);
}

// The creation: the locks, the access mode, the fields, the list and the
// tree. false after a failure, its message shown and everything undone.
bool OnInit(HWND w, const PROTWINDATA* block) noexcept
{
    if (!block || WinAllocData(w, sizeof(PROTWINDATA), block)) return false;
    PROTWINDATA d = *block;
    d.items = nullptr;
    WinSetData(w, &d);
    bool userLocked = false, rightsLocked = false;
    HIMAGELIST images = nullptr;
    GXCore::FAILINFO fail;
    bool done = false;
    GXCore::Boundary(fail, [&] {
        FailCbErr(VX_LockFile(d.base, d.userFile, VXLOCK_MO));
        userLocked = true;
        FailCbErr(VX_LockFile(d.base, d.rightsFile, VXLOCK_MO));
        rightsLocked = true;

        HWND access = DlgGetItem(w, IDC_PROTACCESS);
        if (block->fixedMode) {
            EnableWindow(access, FALSE);
        } else {
            short mode = -1;
            if (VX_GetBaseMode(d.base, &mode) == 0 && mode == 0) PopSetCur(access, 1);
        }
        DlgSendItemMessage(w, IDC_PROTNAME, EM_LIMITTEXT, kProtNameSize - 1, 0);
        DlgSendItemMessage(w, IDC_PROTPASSWORD, EM_LIMITTEXT, kProtPasswordChars, 0);
        DlgSendItemMessage(w, IDC_PROTCONFIRM, EM_LIMITTEXT, kProtPasswordChars, 0);

        HWND list = Levels(w);
        LISTDESC desc{};
        if (short rc = ListGetDesc(list, &desc)) GXCore::ThrowFail(rc);
        desc.base = d.base;
        desc.file = d.userFile;
        desc.index = d.userIndex;
        desc.headerHeight = 0;
        desc.columnsId = IDC_PROTLEVELS;
        desc.vScrollId[0] = 0;
        desc.vScrollId[1] = IDC_PROTLEVELBAR;
        desc.font = nullptr;
        desc.rowHeight = 0;
        desc.rowCount = -1;
        if (short rc = ListSetDesc(list, &desc, TRUE)) GXCore::ThrowFail(rc);
        ListFitHeightToRows(list, 0, 0);
        if (ListGetRowCount(list) > 0) ListSelectOnlyRow(list, 0, 0);

        images = MakeImages();
        TreeView_SetImageList(Tree(w), images, TVSIL_NORMAL);
        BuildTree(w, &d);
        TreeView_SelectItem(Tree(w), TreeView_GetRoot(Tree(w)));
        UpdateButtons(w);
        done = true;
    });
    if (done) {
        ProtWinShowLevel(w);
        return true;
    }
    if (images) {
        TreeView_SetImageList(Tree(w), nullptr, TVSIL_NORMAL);
        ImageList_Destroy(images);
    }
    if (userLocked) VX_UnLockFile(d.base, d.userFile, VXLOCK_MO);
    if (rightsLocked) VX_UnLockFile(d.base, d.rightsFile, VXLOCK_MO);
    protrec::ShowFailure(fail);
    PROTWINDATA now = Data(w);
    if (now.items) HdlArrayFree(now.items);
    WinFreeData(w);
    return false;
}

void OnDestroy(HWND w) noexcept
{
    PROTWINDATA d{};
    if (WinGetData(w, &d)) return;
    ReleaseLocks(d);
    if (d.items) HdlArrayFree(d.items);
    if (HIMAGELIST images = TreeView_SetImageList(Tree(w), nullptr, TVSIL_NORMAL)) ImageList_Destroy(images);
    WinFreeData(w);
}

// Request LREQ_EACHROW: the level of the row deleted with its rights.
LRESULT DeleteLevel(HWND w, LISTEACHNOTE* note) noexcept
{
    PROTWINDATA d = Data(w);
    LRESULT answer = 0;
    protrec::Shown([&] {
        PROTUSERRECORD user{};
        short rc = VX_SetRecordPos(d.base, d.userIndex, note->record, &user);
        protrec::Wipe(user.password, sizeof user.password);
        FailCbErr(rc);
        if (IsAdmin(user.name)) {
            MsgShow(nullptr, kAdminNotDeletable, IDMT_PROT);
            return;
        }
        FileLock lock(d.base, d.rightsFile, VXLOCK_EX);
        if (VX_IsRecLockMo(d.base, d.userFile, note->record) || VX_IsFileLockMo(d.base, d.userFile))
            GXCore::ThrowFail(VXERR_INUSE2);
        PROTRIGHTRECORD rec{};
        for (bool more = protrec::FirstRight(d.base, d.rightsFile, d.rightsIndex, user.name, &rec); more;
             more = protrec::NextRight(d.base, d.rightsFile, d.rightsIndex, user.name, &rec))
            FailCbErr(VX_Acces(d.base, VXACC_DELETE, d.rightsFile, nullptr));
        FailCbErr(VX_SetRecordPos(d.base, d.userIndex, note->record, nullptr));
        FailCbErr(VX_Acces(d.base, VXACC_DELETE, d.userFile, nullptr));
        ListRemoveRow(Levels(w), note->row, TRUE);
        note->removed = 1;
        answer = 1;
    });
    return answer;
}

void DrawLevel(HWND w, const LISTREQ_DRAWCELL* r) noexcept
{
    PROTWINDATA d = Data(w);
    PROTUSERRECORD user{};
    if (r->pos && VX_SetRecordPos(d.base, d.userIndex, r->pos, &user) == 0)
        DrawBitmapText(nullptr, r->dc, &r->rect, 0, 0, user.name, 0);
    protrec::Wipe(&user, sizeof user);
}

LRESULT OnListRequest(HWND w, int16_t id, void* request) noexcept
{
    switch (*static_cast<int16_t*>(request)) {
    case LREQ_ACTIVATE:
        DlgSelectAll(w, IDC_PROTNAME);
        return 1;
    case LREQ_KEYUP:
        if (!ListKeyUpMovesRow(static_cast<LISTREQ_ROW*>(request)->row)) return 0;
        ProtWinShowLevel(w);
        UpdateCommands(w);
        return 1;
    case LREQ_DRAWCELL:
        DrawLevel(w, static_cast<const LISTREQ_DRAWCELL*>(request));
        return 1;
    case LREQ_EACHROW:
        return DeleteLevel(w, static_cast<LISTEACHNOTE*>(request));
    default:
        return ListDefSourceProc(w, id, request);
    }
}

// The access mode chosen: the level is saved, then the main window sets the
// base's mode. Nonzero refuses the choice.
LRESULT OnAccessChosen(HWND w, const POPREQITEM* req) noexcept
{
    if (req->newIndex == req->oldIndex) return 0;
    if (!ProtWinSave(w)) return 1;
    SHARINGMODEREQUEST mode{Data(w).base, static_cast<int16_t>(req->newIndex == 0 ? 1 : 0)};
    return SendMessageA(ModGetMainWindow(), GXM_SHARINGMODE, GXM_SHARINGMODE,
                        reinterpret_cast<LPARAM>(&mode));
}

bool FocusInFields(HWND w) noexcept
{
    int16_t id = DlgGetFocusId(w);
    return id == IDC_PROTNAME || id == IDC_PROTPASSWORD || id == IDC_PROTCONFIRM;
}

LRESULT OnCommand(HWND w, int16_t id, const CMDRECORD* rec) noexcept
{
    int16_t code = rec->code;
    bool plain = code == 0 || code == 1; // a click, or a key of the table
    switch (id) {
    case IDOK:
        if (plain && FocusInFields(w) && ProtWinSave(w)) Refresh(w);
        return 1;
    case IDCANCEL:
        if (plain && !SendMessageA(w, GXM_QUERYCLOSE, 0, 0)) WinClose(w);
        return 1;
    case IDM_SELECTALL:
        ListSelectAll(Levels(w), TRUE);
        UpdateCommands(w);
        return 1;
    case IDM_LISTADD:
        if (ProtWinSave(w)) Refresh(w);
        return 1;
    case IDM_LISTREMOVE:
        ListForEachSelected(Levels(w), w, IDC_PROTLEVELS, LREQ_EACHROW, nullptr);
        Refresh(w);
        return 1;
    case IDC_PROTACCESS:
        if (code == POPN_ITEMCHOSEN) return OnAccessChosen(w, reinterpret_cast<const POPREQITEM*>(rec));
        return 0;
    case IDC_PROTNOWRITE:
    case IDC_PROTNOREAD:
    case IDC_PROTNODELETE:
        if (code == BBN_CLICKED) ProtWinToggle(w, id);
        return 1;
    case IDC_PROTNAME:
    case IDC_PROTPASSWORD:
    case IDC_PROTCONFIRM:
        if (code == EN_CHANGE && !Filling) DlgSetModified(w, id, 1);
        return 0;
    default:
        return 0;
    }
}

LRESULT OnTreeNotify(HWND w, const NMHDR* nm) noexcept
{
    HWND tree = nm->hwndFrom;
    switch (nm->code) {
    case TVN_SELCHANGEDA:
    case TVN_SELCHANGEDW:
        UpdateButtons(w);
        return 0;
    case TVN_KEYDOWN:
        if (reinterpret_cast<const NMTVKEYDOWN*>(nm)->wVKey != VK_SPACE) return 0;
        ProtWinToggle(w, 0);
        return 1;
    case NM_DBLCLK: {
        TVHITTESTINFO hit{};
        GetCursorPos(&hit.pt);
        ScreenToClient(tree, &hit.pt);
        HTREEITEM item = TreeView_HitTest(tree, &hit);
        if (!item || !(hit.flags & TVHT_ONITEMLABEL) || item != TreeView_GetSelection(tree)) return 0;
        ProtWinToggle(w, 0);
        return 1;
    }
    default:
        return 0;
    }
}

void ContextMenu(HWND w, HWND control, LPARAM lp) noexcept
{
    if (control != Levels(w)) return;
    HMENU menu = MenuBuildContext(nullptr, IDCM_LIST);
    if (menu) MenuTrackContext(menu, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
}

LRESULT Dispatch(HWND w, UINT msg, WPARAM wp, LPARAM lp) noexcept
{
    switch (msg) {
    case WM_INITDIALOG:
        return OnInit(w, reinterpret_cast<const PROTWINDATA*>(lp)) ? 0 : 2;
    case GXM_COMMAND: {
        auto id = static_cast<int16_t>(LOWORD(wp));
        if (!lp) return 0;
        if (id == IDC_PROTLEVELS) return OnListRequest(w, id, reinterpret_cast<void*>(lp));
        return OnCommand(w, id, reinterpret_cast<const CMDRECORD*>(lp));
    }
    case GXM_QUERYCLOSE:
        return ProtWinSave(w) ? 0 : 1;
    case WM_NOTIFY: {
        const auto* nm = reinterpret_cast<const NMHDR*>(lp);
        return nm && nm->idFrom == IDC_PROTTREE ? OnTreeNotify(w, nm) : 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(wp) != WA_INACTIVE) UpdateCommands(w);
        return 0;
    case WM_CONTEXTMENU:
        ContextMenu(w, reinterpret_cast<HWND>(wp), lp);
        return reinterpret_cast<HWND>(wp) == Levels(w) ? 1 : 0;
    case WM_DESTROY:
        OnDestroy(w);
        return 0;
    default:
        return 0;
    }
}

// The level shown: name, passwords and the image of each command.
void ShowLevel(HWND w)
{
    HWND list = Levels(w);
    long row = ListGetCurrentRow(list);
    if (row < 0) return;
    PROTWINDATA d = Data(w);
    PROTUSERRECORD user{};
    short rc = VX_SetRecordPos(d.base, d.userIndex, ListGetRowRecord(list, row), &user);
    if (rc == 0) {
        Filling = true;
        DlgSetText(w, IDC_PROTNAME, user.name);
        DlgSetText(w, IDC_PROTPASSWORD, user.password);
        DlgSetText(w, IDC_PROTCONFIRM, user.password);
        Filling = false;
    }
    protrec::Wipe(user.password, sizeof user.password);
    FailCbErr(rc);
    FileLock lock(d.base, d.rightsFile, VXLOCK_SH);
    std::vector<STOREDRIGHT> rights = StoredRights(d, user.name);
    lock.Release();
    HWND tree = Tree(w);
    for (HTREEITEM item : Items(d)) {
        uint16_t command = ItemCommand(tree, item);
        const STOREDRIGHT* stored = FindStored(rights, command);
        int image = ImageOfRight(ProtGetKind(w, command), stored ? stored->type : int16_t(PROT_ALL));
        if (image != ItemImage(tree, item)) SetItemImage(tree, item, image);
    }
}

// The tree's images as rights of the level.
void WriteRights(HWND w, const PROTWINDATA& d, const char* name)
{
    FileLock lock(d.base, d.rightsFile, VXLOCK_EX);
    std::vector<STOREDRIGHT> rights = StoredRights(d, name);
    HWND tree = Tree(w);
    for (HTREEITEM item : Items(d)) {
        uint16_t command = ItemCommand(tree, item);
        if (ProtGetKind(w, command) == PROTKIND_HEADING) continue;
        int16_t right = RightOfImage(ItemImage(tree, item));
        if (const STOREDRIGHT* stored = FindStored(rights, command)) {
            if (stored->type == right) continue;
            PROTRIGHTRECORD rec{};
            FailCbErr(VX_SetRecordPos(d.base, d.rightsIndex, stored->pos, &rec));
            rec.type = right;
            FailCbErr(VX_Acces(d.base, VXACC_REWRITE, d.rightsFile, &rec));
        } else if (right != PROT_ALL) {
            PROTRIGHTRECORD rec{};
            lstrcpynA(rec.name, name, sizeof rec.name);
            rec.menu = static_cast<int16_t>(command);
            rec.type = right;
            FailCbErr(VX_Acces(d.base, VXACC_INSERT, d.rightsFile, &rec));
        }
    }
}

void Save(HWND w)
{
    PROTWINDATA d = Data(w);
    char name[kProtNameSize] = {};
    char password[kProtPasswordChars + 2] = {}, confirm[kProtPasswordChars + 2] = {};
    DlgGetTextN(w, IDC_PROTNAME, name, sizeof name);
    struct Wiped {
        char* a;
        char* b;
        ~Wiped()
        {
            protrec::Wipe(a, kProtPasswordChars + 2);
            protrec::Wipe(b, kProtPasswordChars + 2);
        }
    } wiped{password, confirm};
    DlgGetTextN(w, IDC_PROTPASSWORD, password, sizeof password);
    DlgGetTextN(w, IDC_PROTCONFIRM, confirm, sizeof confirm);
    if (strcmp(password, confirm) != 0) {
        DlgSelectAll(w, IDC_PROTCONFIRM);
        GXCore::ThrowFail(confirm[0] ? kConfirmWrong : kConfirmMissing);
    }
    PROTUSERRECORD user{};
    if (!protrec::ReadUser(d.base, d.userIndex, name, &user)) {
        lstrcpynA(user.name, name, sizeof user.name);
        lstrcpynA(user.password, password, sizeof user.password);
        short rc = VX_Acces(d.base, VXACC_INSERT, d.userFile, &user);
        protrec::Wipe(&user, sizeof user);
        FailCbErr(rc);
        uint32_t pos = 0;
        FailCbErr(VX_GetRecordPos(d.base, d.userFile, &pos));
        ListAddRecord(Levels(w), pos, TRUE);
    } else if (!protrec::SameText(user.password, password, sizeof user.password)) {
        memset(user.password, 0, sizeof user.password);
        lstrcpynA(user.password, password, sizeof user.password);
        short rc = VX_Acces(d.base, VXACC_REWRITE, d.userFile, &user);
        protrec::Wipe(&user, sizeof user);
        FailCbErr(rc);
    }
    protrec::Wipe(&user, sizeof user);
    if (IsAdmin(name)) {
        HWND tree = Tree(w);
        bool told = false;
        for (HTREEITEM item : Items(d)) {
            int image = DefaultImage(ProtGetKind(w, ItemCommand(tree, item)));
            if (image == ItemImage(tree, item)) continue;
            SetItemImage(tree, item, image);
            if (!told) MsgShow(nullptr, kAdminNotProtectable, IDMT_PROT);
            told = true;
        }
    } else {
        WriteRights(w, d, name);
    }
}

} // namespace

LRESULT CALLBACK ProtWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("ProtWndProc", LRESULT(0), [&] { return Dispatch(w, msg, wp, lp); });
}

HWND ProtOpenWindow(HINSTANCE module, uint16_t protecId, int16_t base, int16_t userFile, int16_t rightsFile,
                    int16_t userIndex, int16_t rightsIndex, BOOL fixedMode) noexcept
{
    if (!WinQueryCloseActive()) return nullptr;
    HWND window = nullptr;
    protrec::Shown([&] {
        PROTECRES protec{};
        if (!ProtecLoad(module, protecId, &protec)) GXCore::ThrowFail(GXERR_NOMEMORY);
        FailCbErr(VX_Acces(base, VXACC_FIRST, userIndex, nullptr));
        FailCbErr(VX_Acces(base, VXACC_FIRST, rightsIndex, nullptr));
        auto key = static_cast<int16_t>(protecId);
        window = WinFindChild(IDD_PROTRIGHTS, sizeof key, &key);
        if (window) {
            WinActivate(window);
        } else {
            PROTWINDATA block{key, module, base, userFile, rightsFile, userIndex, rightsIndex, {}};
            block.fixedMode = fixedMode ? 1 : 0;
            window = WinCreate(nullptr, IDD_PROTRIGHTS, IDD_PROTRIGHTS, nullptr, TRUE,
                               reinterpret_cast<LPARAM>(&block));
        }
    });
    return window;
}

uint16_t ProtGetKind(HWND window, uint16_t command) noexcept
{
    PROTWINDATA d{};
    PROTECRES protec{};
    PROTECENTRY e{};
    if (WinGetData(window, &d) || !ProtecLoad(d.module, static_cast<uint16_t>(d.protecId), &protec) ||
        !ProtecFind(protec, command, &e))
        return PROTKIND_HEADING;
    return e.kind;
}

bool ProtWinSave(HWND window) noexcept
{
    if (DlgGetTextLength(window, IDC_PROTNAME) == 0 || !DlgIsModified(window, 0)) return true;
    BusyCursor(2);
    GXCore::FAILINFO fail;
    bool done = false;
    GXCore::Boundary(fail, [&] {
        Save(window);
        done = true;
    });
    if (!done) {
        BusyCursor(0);
        protrec::ShowFailure(fail);
        return false;
    }
    DlgSetModified(window, 0, 0);
    BusyCursor(3);
    return true;
}

void ProtWinShowLevel(HWND window) noexcept
{
    protrec::Shown([&] { ShowLevel(window); });
}

void ProtWinToggle(HWND window, int16_t button) noexcept
{
    HWND tree = Tree(window);
    HTREEITEM sel = tree ? TreeView_GetSelection(tree) : nullptr;
    if (!sel || (button == 0 && TreeView_GetChild(tree, sel))) return;
    int image = ItemImage(tree, sel);
    int next = image;
    switch (ProtGetKind(window, ItemCommand(tree, sel))) {
    case PROTKIND_FORBID:
        if (button == IDC_PROTNOREAD || button == 0)
            next = image == IMG_ALLOWED ? IMG_FORBIDDEN : IMG_ALLOWED;
        break;
    case PROTKIND_RIGHTS:
        if (button == IDC_PROTNOWRITE)
            next = image == IMG_NOWRITE ? IMG_ALL : IMG_NOWRITE;
        else if (button == IDC_PROTNODELETE)
            next = image == IMG_NODELETE ? IMG_ALL : IMG_NODELETE;
        else if (button == IDC_PROTNOREAD || button == 0)
            next = image == IMG_NOREAD ? IMG_ALL : IMG_NOREAD;
        break;
    default:
        break;
    }
    if (next == image) return;
    SetItemImage(tree, sel, next);
    DlgSetModified(window, 0, 1);
}
