// The outlook bar's model: the catalogue and groups read from the program's
// resources or the saved layout, items added and removed, commands enabled,
// the application's bar and its process-wide values.
#include <algorithm>
#include <cstring>

#include <shellapi.h>

#include "bars/outlook/outb_internal.h"
#include "gxcore/errcodes.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/procguard.h"
#include "gxtk/base/ressearch.h"
#include "gxtk/base/restext.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/draw/draw.h"
#include "gxtk/ids.h"
#include "gxtk/settings/settings.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/winlock.h"
#include "gxtk/window/winstate.h"

using namespace GXCore::ErrCodes;
using namespace outb;

namespace {

HWND AppBar = nullptr;
HWND AppSplitter = nullptr;
BOOL AppShown = FALSE;
HBRUSH Brush = nullptr;

#pragma pack(push, 1)
struct DESCRENTRY {
    short command;
    short value; // text index, or group id
};
#pragma pack(pop)

// Any failure inside ends the operation silently.
template <class F> void Guarded(F&& work) noexcept
{
    GXCore::Boundary(std::forward<F>(work));
}

void Check(short code)
{
    if (code) GXCore::ThrowFail(code);
}

bool WithState(HWND bar, OUTBSTATE* s) noexcept
{
    return GetState(bar, s) == 0;
}

void Cut(char* dst, const char* src, size_t size) noexcept
{
    lstrcpynA(dst, src ? src : "", static_cast<int>(size));
}

// The list view's entry for item i of the shown group.
void SetListItem(HWND list, int index, const OUTBITEM& item, short view, bool insert) noexcept
{
    LVITEMA lv{};
    lv.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    lv.iItem = index;
    lv.pszText = const_cast<char*>(item.name);
    lv.iImage = view == 1 ? item.large : item.small;
    lv.lParam = static_cast<WORD>(item.command);
    SendMessageA(list, insert ? LVM_INSERTITEMA : LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&lv));
}

void AppendItem(HWND bar, short group, const OUTBITEM& item)
{
    OUTBSTATE s;
    if (!WithState(bar, &s)) return;
    OUTBGROUP g;
    if (!GetGroup(s, group, &g)) GXCore::ThrowFail(GXERR_SUBSCRIPT);
    Check(HdlArrayAppend(&g.items, &item));
    Check(HdlArraySet(s.groups, group, &g));
    if (group == s.current && s.list) {
        SetListItem(s.list, static_cast<int>(HdlArrayCount(g.items)) - 1, item, g.view, true);
        ArrangeItems(bar);
        ScrollBack(bar);
    }
}

void InsertItem(HWND bar, short position, short group, const OUTBITEM& item)
{
    OUTBSTATE s;
    if (!WithState(bar, &s)) return;
    OUTBGROUP g;
    if (!GetGroup(s, group, &g)) GXCore::ThrowFail(GXERR_SUBSCRIPT);
    long count = HdlArrayCount(g.items);
    long at = position < 0 || position > count ? count : position;
    Check(HdlArrayInsert(&g.items, at, &item));
    Check(HdlArraySet(s.groups, group, &g));
    if (group == s.current) {
        SyncList(bar);
        ArrangeItems(bar);
        ScrollBack(bar);
    }
}

bool CommandItem(const OUTBSTATE& s, WORD command, const char* name, OUTBITEM* item) noexcept
{
    long i = FindCatalogCommand(s.commands, static_cast<short>(command));
    OUTBCATCMD c;
    if (i < 0 || HdlArrayGet(s.commands, i, &c)) return false;
    *item = OUTBITEM{};
    item->command = static_cast<short>(command);
    Cut(item->name, name && *name ? name : c.name, sizeof item->name);
    item->small = c.small;
    item->large = c.large;
    return true;
}

// The shortcut's icons go at the end of both lists; none is kept when one
// of them cannot be had.
bool ShortcutItem(HWND bar, const char* path, const char* name, OUTBITEM* item)
{
    OUTBSTATE s;
    if (!WithState(bar, &s) || !path || !*path) return false;
    *item = OUTBITEM{};
    if (name && *name)
        Cut(item->name, name, sizeof item->name);
    else if (!FileDisplayName(path, item->name))
        return false;
    HICON large = nullptr, small = nullptr;
    if (!FileIcons(path, &large, &small)) return false;
    int li = ImageList_ReplaceIcon(s.large, -1, large);
    int si = ImageList_ReplaceIcon(s.small, -1, small);
    DestroyIcon(large);
    DestroyIcon(small);
    if (li < 0 || si < 0) {
        if (li >= 0) ImageList_Remove(s.large, li);
        if (si >= 0) ImageList_Remove(s.small, si);
        return false;
    }
    item->command = 0;
    Cut(item->path, path, sizeof item->path);
    item->large = static_cast<short>(li);
    item->small = static_cast<short>(si);
    return true;
}

void FreeCatalogue(OUTBSTATE& s) noexcept
{
    HdlArrayFree(s.commands);
    HdlArrayFree(s.catGroups);
    if (s.small) ImageList_Destroy(s.small);
    if (s.large) ImageList_Destroy(s.large);
    s.commands = s.catGroups = nullptr;
    s.small = s.large = nullptr;
}

void AddStrip(HIMAGELIST list, HINSTANCE module, short id, HPALETTE* palette)
{
    if (id < 0) return;
    auto bitmap = static_cast<HBITMAP>(
        ResLoadImage(module, static_cast<UINT>(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!bitmap) return;
    if (palette && !*palette) *palette = BitmapCreatePalette(bitmap);
    int added = ImageList_AddMasked(list, bitmap, RGB(255, 0, 255));
    DeleteObject(bitmap);
    if (added < 0) GXCore::ThrowFail(GXERR_NOMEMORY);
}

void ReadCatalogue(OUTBSTATE& s, HINSTANCE module, short resourceId)
{
    HGLOBAL layout = ResLoad(module, "OUTBFDESCR", static_cast<UINT>(resourceId));
    FailNull(layout);
    auto* head = static_cast<const short*>(LockResource(layout));
    FailNull(head);
    short catalogueId = *head;
    DWORD size = 0;
    HGLOBAL catalogue = ResLoadEx(module, "OUTBIDESCR", static_cast<UINT>(catalogueId), &size);
    FailNull(catalogue);
    auto* entries = static_cast<const DESCRENTRY*>(LockResource(catalogue));
    FailNull(entries);

    s.commands = HdlArrayNew(sizeof(OUTBCATCMD), 0);
    s.catGroups = HdlArrayNew(sizeof(OUTBCATGROUP), 0);
    // 8-bit lists lose the strips' colours and their mask under Wine; the
    // palette built from the strip is still selected when icons are drawn.
    s.large = ImageList_Create(32, 32, ILC_COLOR24 | ILC_MASK, 0, 0);
    s.small = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, 0);
    if (!s.commands || !s.catGroups || !s.large || !s.small) GXCore::ThrowFail(GXERR_NOMEMORY);
    short outlookId = -1, largeId = -1;
    CmdGetOutlookBitmapId(&outlookId);
    CmdGetLargeBitmapId(&largeId);
    AddStrip(s.large, module, outlookId, &s.palette);
    AddStrip(s.small, module, largeId, nullptr);

    for (DWORD k = 0; k < size / sizeof(DESCRENTRY); ++k) {
        const DESCRENTRY e = entries[k];
        if (e.command) {
            OUTBCATCMD c{};
            long at = FindCatalogCommand(s.commands, e.command);
            if (at >= 0) HdlArrayGet(s.commands, at, &c);
            c.command = e.command;
            c.group = e.value;
            CmdGetShortText(static_cast<WORD>(e.command), c.name);
            c.small = c.large = -1;
            CmdGetLargeImage(static_cast<WORD>(e.command), &c.small);
            CmdGetOutlookImage(static_cast<WORD>(e.command), &c.large);
            if (at < 0) {
                c.enabled = 1;
                Check(HdlArrayAppend(&s.commands, &c));
            } else {
                Check(HdlArraySet(s.commands, at, &c));
            }
        } else {
            OUTBCATGROUP g{};
            g.group = e.value;
            CmdGetShortText(static_cast<WORD>(e.value), g.name);
            g.small = -1;
            CmdGetLargeImage(static_cast<WORD>(e.value), &g.small);
            long at = HdlArrayFind(s.catGroups, 0, -1, sizeof(short), &g.group);
            Check(at < 0 ? HdlArrayAppend(&s.catGroups, &g) : HdlArraySet(s.catGroups, at, &g));
        }
    }
}

// Removes every item of the command, then its emptied groups while more than
// one remains.
void RemoveCommandItems(HWND bar, short command)
{
    OUTBSTATE s;
    if (!WithState(bar, &s)) return;
    for (short gi = static_cast<short>(HdlArrayCount(s.groups) - 1); gi >= 0; --gi) {
        OUTBGROUP g;
        if (!WithState(bar, &s) || !GetGroup(s, gi, &g)) continue;
        for (short ii = static_cast<short>(HdlArrayCount(g.items) - 1); ii >= 0; --ii)
            if (OutbGetItemCommand(bar, gi, ii) == static_cast<WORD>(command)) OutbRemoveItem(bar, gi, ii);
        if (OutbItemCount(bar, gi) == 0 && OutbGroupCount(bar) > 1) OutbRemoveGroup(bar, gi);
    }
}

} // namespace

namespace outb {

int GetState(HWND bar, OUTBSTATE* s) noexcept
{
    WinLock<OUTBSTATE> block(bar);
    if (!block) return -1;
    *s = *block.get();
    return 0;
}

void PutState(HWND bar, const OUTBSTATE& s) noexcept
{
    WinLock<OUTBSTATE> block(bar);
    if (block) *block.get() = s;
}

bool GetGroup(const OUTBSTATE& s, short group, OUTBGROUP* g) noexcept
{
    return group >= 0 && HdlArrayGet(s.groups, group, g) == 0;
}

short ResolveGroup(const OUTBSTATE& s, short group) noexcept
{
    return group < 0 ? s.current : group;
}

long FindCatalogCommand(HDLARRAY commands, short command) noexcept
{
    return commands ? HdlArrayFind(commands, 0, -1, sizeof(short), &command) : -1;
}

COLORREF NearestBack() noexcept
{
    COLORREF c = kBackColour;
    if (HDC dc = GetDC(nullptr)) {
        c = GetNearestColor(dc, kBackColour);
        ReleaseDC(nullptr, dc);
    }
    return c;
}

HBRUSH BackBrush() noexcept
{
    return Brush;
}

void ForgetAppBar(HWND bar) noexcept
{
    if (bar == AppBar) AppBar = nullptr;
}

DWORD BarStyle(HWND bar) noexcept
{
    return static_cast<DWORD>(GetWindowLongA(bar, GWL_STYLE)) & 0x7;
}

} // namespace outb

short OutbInit() noexcept
{
    if (StoreCreate()) return GXERR_NOMEMORY;
    if (!Brush) Brush = CreateSolidBrush(NearestBack());
    HINSTANCE instance = GxGetInstance();
    char bar[kResTextSize], scroll[kResTextSize];
    ResGetString(IDS_OUTBCLASS, bar);
    ResGetString(IDS_OUTBSCROLLCLASS, scroll);
    WNDCLASSA wc{};
    bool ok = Brush != nullptr;
    if (ok && !GetClassInfoA(instance, bar, &wc)) {
        wc = WNDCLASSA{};
        wc.lpfnWndProc = BarWndProc;
        wc.hInstance = instance;
        wc.hbrBackground = Brush;
        wc.cbWndExtra = sizeof(LONG_PTR);
        wc.lpszClassName = bar;
        ok = RegisterClassA(&wc) != 0;
    }
    if (ok && !GetClassInfoA(instance, scroll, &wc)) {
        wc = WNDCLASSA{};
        wc.lpfnWndProc = ScrollWndProc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = Brush;
        wc.cbWndExtra = sizeof(LONG_PTR);
        wc.lpszClassName = scroll;
        ok = RegisterClassA(&wc) != 0;
    }
    if (ok) return 0;
    StoreFree();
    return GXERR_NOMEMORY;
}

void OutbDone() noexcept
{
    char name[kResTextSize];
    UnregisterClassA(ResGetString(IDS_OUTBCLASS, name), GxGetInstance());
    UnregisterClassA(ResGetString(IDS_OUTBSCROLLCLASS, name), GxGetInstance());
    if (Brush) DeleteObject(Brush);
    Brush = nullptr;
    StoreFree();
}

HWND OutbCreate(const char* settingsKey, HINSTANCE module, short resourceId) noexcept
{
    int visible = 1, width = 0;
    SettingsReadVerticalBar(settingsKey, &visible, &width);
    HWND main = ModGetMainWindow();
    char name[kResTextSize];
    HWND bar = CreateWindowExA(
        WS_EX_CLIENTEDGE, ResGetString(IDS_OUTBCLASS, name), "",
        WS_CHILD | WS_CLIPSIBLINGS | OUTBS_MAINFRAME | OUTBS_CUSTOMISE | OUTBS_ACCEPTDROP, 0, 0, width, 0,
        main, reinterpret_cast<HMENU>(INT_PTR{OUTB_ID_BAR}), GxGetInstance(), nullptr);
    if (!bar) return nullptr;
    OutbLoadResources(bar, module, resourceId);
    HWND split =
        CreateWindowExA(0, ResGetString(CTRLKIND_SPLIT, name), "", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                        main, reinterpret_cast<HMENU>(INT_PTR{OUTB_ID_SPLITTER}), GxGetInstance(), nullptr);
    if (!split) {
        DestroyWindow(bar);
        return nullptr;
    }
    AppBar = bar;
    AppSplitter = split;
    OutbShow(visible ? TRUE : FALSE);
    return bar;
}

void OutbShow(BOOL visible) noexcept
{
    AppShown = visible ? TRUE : FALSE;
    if (HWND main = ModGetMainWindow()) ModLayoutFrame(main, -1, -1, -1, -1, -1);
    HWND bar = AppBar && IsWindow(AppBar) ? AppBar : nullptr;
    if (!visible && bar) {
        OutbEndRename(bar, TRUE);
        OUTBSTATE s;
        if (GetState(bar, &s) == 0 && s.list)
            SendMessageA(s.list, LVM_EDITLABELA, static_cast<WPARAM>(-1), 0);
    }
    if (bar) ShowWindow(bar, visible ? SW_SHOW : SW_HIDE);
    if (AppSplitter && IsWindow(AppSplitter)) ShowWindow(AppSplitter, visible ? SW_SHOW : SW_HIDE);
}

BOOL OutbIsShown() noexcept
{
    return AppShown;
}

HWND OutbGetWindow() noexcept
{
    return AppBar && IsWindow(AppBar) ? AppBar : nullptr;
}

HWND OutbGetSplitter() noexcept
{
    return AppSplitter && IsWindow(AppSplitter) ? AppSplitter : nullptr;
}

void OutbEnableCommand(WORD command, BOOL enable) noexcept
{
    if (HWND bar = OutbGetWindow()) OutbEnableBarCommand(bar, command, enable);
}

void OutbRemoveCommand(WORD command) noexcept
{
    if (HWND bar = OutbGetWindow()) OutbRemoveBarCommand(bar, command);
}

void OutbRemoveCatalogGroup(short groupId) noexcept
{
    if (HWND bar = OutbGetWindow()) OutbRemoveBarCatalogGroup(bar, groupId);
}

void OutbLoadResources(HWND bar, HINSTANCE module, short resourceId) noexcept
{
    OUTBSTATE s;
    if (!WithState(bar, &s)) return;
    GXCore::FAILINFO fail;
    short code = GXCore::Boundary(fail, [&] { ReadCatalogue(s, module, resourceId); });
    if (code) {
        FreeCatalogue(s);
        PutState(bar, s);
        return;
    }
    SendMessageA(s.list, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(s.large));
    SendMessageA(s.list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(s.small));
    s.module = module;
    s.resourceId = resourceId;
    PutState(bar, s);
    OutbBuildGroups(bar, module, resourceId, 0);
}

void OutbBuildGroups(HWND bar, HINSTANCE module, short resourceId, int ignoreSaved) noexcept
{
    Guarded([&] {
        HDLARRAY* saved = nullptr;
        if (!ignoreSaved && (BarStyle(bar) & OUTBS_CUSTOMISE)) saved = StoreFind(resourceId);
        if (saved) {
            HDLARRAY groups = *saved;
            for (long gi = 0; gi < HdlArrayCount(groups); ++gi) {
                OUTBGROUP g;
                if (HdlArrayGet(groups, gi, &g)) continue;
                OutbAddGroup(bar, g.name);
                short at = static_cast<short>(OutbGroupCount(bar) - 1);
                OutbSetGroupView(bar, at, g.view);
                for (long ii = 0; ii < HdlArrayCount(g.items); ++ii) {
                    OUTBSAVEDITEM it;
                    if (HdlArrayGet(g.items, ii, &it)) continue;
                    if (it.command)
                        OutbAddCommandItem(bar, at, static_cast<WORD>(it.command), it.name);
                    else
                        OutbAddShortcut(bar, at, it.path, it.name);
                }
            }
            return;
        }
        DWORD size = 0;
        HGLOBAL layout = ResLoadEx(module, "OUTBFDESCR", static_cast<UINT>(resourceId), &size);
        FailNull(layout);
        auto* bytes = static_cast<const BYTE*>(LockResource(layout));
        FailNull(bytes);
        short target = -1;
        long count = size >= 2 ? static_cast<long>((size - 2) / 4) : 0;
        for (long k = 0; k < count; ++k) {
            DESCRENTRY e;
            std::memcpy(&e, bytes + 2 + 4 * k, sizeof e);
            char text[kResTextSize] = "";
            if (e.value)
                ResGetIndString(module, static_cast<unsigned short>(resourceId),
                                static_cast<unsigned short>(e.value), text);
            if (!e.command) {
                OutbAddGroup(bar, text);
                UpdateWindow(bar);
                target = static_cast<short>(OutbGroupCount(bar) - 1);
            } else if (target >= 0) {
                OutbAddCommandItem(bar, target, static_cast<WORD>(e.command), text);
            }
        }
        for (short gi = static_cast<short>(OutbGroupCount(bar) - 1); gi >= 0; --gi)
            if (OutbGroupCount(bar) > 1 && OutbItemCount(bar, gi) == 0) OutbRemoveGroup(bar, gi);
    });
}

short OutbGroupCount(HWND bar) noexcept
{
    OUTBSTATE s;
    return WithState(bar, &s) && s.groups ? static_cast<short>(HdlArrayCount(s.groups)) : 0;
}

short OutbCurrentGroup(HWND bar) noexcept
{
    OUTBSTATE s;
    return WithState(bar, &s) ? s.current : -1;
}

short OutbGetGroupView(HWND bar, short group) noexcept
{
    OUTBSTATE s;
    OUTBGROUP g;
    return WithState(bar, &s) && GetGroup(s, ResolveGroup(s, group), &g) ? g.view : 0;
}

bool OutbGetGroupName(HWND bar, short group, char* name) noexcept
{
    OUTBSTATE s;
    OUTBGROUP g;
    if (!WithState(bar, &s) || !GetGroup(s, ResolveGroup(s, group), &g)) return false;
    std::memcpy(name, g.name, kNameSize);
    return true;
}

void OutbSetGroupView(HWND bar, short group, short view) noexcept
{
    OUTBSTATE s;
    OUTBGROUP g;
    if (!WithState(bar, &s)) return;
    group = ResolveGroup(s, group);
    if (!GetGroup(s, group, &g) || g.view == view) return;
    g.view = view;
    if (HdlArraySet(s.groups, group, &g)) return;
    if (group == s.current && s.list) {
        LONG style = GetWindowLongA(s.list, GWL_STYLE) & ~LVS_TYPEMASK;
        SetWindowLongA(s.list, GWL_STYLE, style | (view == 0 ? LVS_SMALLICON : LVS_ICON));
        FillList(bar);
        ArrangeItems(bar);
        ScrollBack(bar);
    }
}

void OutbAddGroup(HWND bar, const char* name) noexcept
{
    Guarded([&] {
        OUTBSTATE s;
        if (!WithState(bar, &s)) return;
        OUTBGROUP g{};
        Cut(g.name, name, sizeof g.name);
        g.view = 1;
        g.items = HdlArrayNew(sizeof(OUTBITEM), 0);
        FailNull(g.items);
        if (short code = HdlArrayAppend(&s.groups, &g)) {
            HdlArrayFree(g.items);
            GXCore::ThrowFail(code);
        }
        PutState(bar, s);
        if (s.current < 0) {
            OutbSelectGroup(bar, 0);
            return;
        }
        RefreshPane(bar);
        RECT from = OutbHeaderRect(bar, static_cast<short>(s.current + 1));
        RECT to = OutbHeaderRect(bar, static_cast<short>(HdlArrayCount(s.groups) - 1));
        RECT band{from.left, std::min(from.top, to.top), from.right, std::max(from.bottom, to.bottom)};
        InvalidateRect(bar, &band, TRUE);
        ScrollToItem(bar, 0);
    });
}

void OutbRemoveGroup(HWND bar, short group) noexcept
{
    Guarded([&] {
        OUTBSTATE s;
        OUTBGROUP g;
        if (!WithState(bar, &s) || !GetGroup(s, group, &g)) return;
        HdlArrayFree(g.items);
        Check(HdlArrayDelete(&s.groups, group));
        PutState(bar, s);
        if (group > s.current) {
            RefreshPane(bar);
            RECT from = OutbHeaderRect(bar, s.current);
            RECT to = OutbHeaderRect(bar, group);
            RECT band{from.left, std::min(from.top, to.top), from.right, std::max(from.bottom, to.bottom)};
            RECT client;
            GetClientRect(bar, &client);
            band.bottom = client.bottom;
            InvalidateRect(bar, &band, TRUE);
        } else {
            // The open group moved down by one, or is gone: the one before
            // it opens.
            short next = static_cast<short>(s.current - 1);
            OutbSelectGroup(bar, next);
            InvalidateRect(bar, nullptr, TRUE);
        }
    });
}

short OutbItemCount(HWND bar, short group) noexcept
{
    OUTBSTATE s;
    OUTBGROUP g;
    if (!WithState(bar, &s) || !GetGroup(s, ResolveGroup(s, group), &g)) return 0;
    return static_cast<short>(HdlArrayCount(g.items));
}

void OutbAddCommandItem(HWND bar, short group, WORD command, const char* name) noexcept
{
    Guarded([&] {
        OUTBSTATE s;
        OUTBITEM item;
        if (!WithState(bar, &s) || !CommandItem(s, command, name, &item)) return;
        AppendItem(bar, ResolveGroup(s, group), item);
    });
}

void OutbInsertCommandItem(HWND bar, short position, short group, WORD command, const char* name) noexcept
{
    Guarded([&] {
        OUTBSTATE s;
        OUTBITEM item;
        if (!WithState(bar, &s) || !CommandItem(s, command, name, &item)) return;
        InsertItem(bar, position, ResolveGroup(s, group), item);
    });
}

void OutbAddShortcut(HWND bar, short group, const char* path, const char* name) noexcept
{
    Guarded([&] {
        OUTBSTATE s;
        OUTBITEM item;
        if (!WithState(bar, &s)) return;
        group = ResolveGroup(s, group);
        OUTBGROUP g;
        if (!GetGroup(s, group, &g) || !ShortcutItem(bar, path, name, &item)) return;
        AppendItem(bar, group, item);
    });
}

void OutbInsertShortcut(HWND bar, short position, short group, const char* path, const char* name) noexcept
{
    Guarded([&] {
        OUTBSTATE s;
        OUTBITEM item;
        if (!WithState(bar, &s)) return;
        group = ResolveGroup(s, group);
        OUTBGROUP g;
        if (!GetGroup(s, group, &g) || !ShortcutItem(bar, path, name, &item)) return;
        InsertItem(bar, position, group, item);
    });
}

void OutbRemoveItem(HWND bar, short group, short item) noexcept
{
    Guarded([&] {
        OUTBSTATE s;
        OUTBGROUP g;
        if (!WithState(bar, &s)) return;
        group = ResolveGroup(s, group);
        if (!GetGroup(s, group, &g)) return;
        OUTBITEM it;
        Check(HdlArrayGet(g.items, item, &it));
        Check(HdlArrayDelete(&g.items, item));
        Check(HdlArraySet(s.groups, group, &g));
        if (it.command == 0) {
            ImageList_Remove(s.large, it.large);
            ImageList_Remove(s.small, it.small);
            for (long gi = 0; gi < HdlArrayCount(s.groups); ++gi) {
                OUTBGROUP other;
                if (HdlArrayGet(s.groups, gi, &other)) continue;
                for (long ii = 0; ii < HdlArrayCount(other.items); ++ii) {
                    OUTBITEM o;
                    if (HdlArrayGet(other.items, ii, &o)) continue;
                    if (o.small > it.small) --o.small;
                    if (o.large > it.large) --o.large;
                    HdlArraySet(other.items, ii, &o);
                }
            }
        }
        if (group == s.current) {
            SyncList(bar);
            ArrangeItems(bar);
            ScrollBack(bar);
        }
    });
}

WORD OutbGetItemCommand(HWND bar, short group, short item) noexcept
{
    OUTBSTATE s;
    OUTBGROUP g;
    OUTBITEM it;
    if (!WithState(bar, &s) || !GetGroup(s, ResolveGroup(s, group), &g) || HdlArrayGet(g.items, item, &it))
        return 0;
    return static_cast<WORD>(it.command);
}

bool OutbGetItemText(HWND bar, short group, short item, char* name, char* path) noexcept
{
    OUTBSTATE s;
    OUTBGROUP g;
    OUTBITEM it;
    if (!WithState(bar, &s) || !GetGroup(s, ResolveGroup(s, group), &g) || HdlArrayGet(g.items, item, &it))
        return false;
    if (name) std::memcpy(name, it.name, kNameSize);
    if (path) std::memcpy(path, it.path, kPathSize);
    return true;
}

BOOL OutbIsCommandEnabled(HWND bar, WORD command) noexcept
{
    if (command == 0) return TRUE;
    OUTBSTATE s;
    if (!WithState(bar, &s)) return FALSE;
    long i = FindCatalogCommand(s.commands, static_cast<short>(command));
    OUTBCATCMD c;
    return i >= 0 && HdlArrayGet(s.commands, i, &c) == 0 && c.enabled ? TRUE : FALSE;
}

void OutbEnableBarCommand(HWND bar, WORD command, BOOL enable) noexcept
{
    OUTBSTATE s;
    if (!WithState(bar, &s)) return;
    long i = FindCatalogCommand(s.commands, static_cast<short>(command));
    OUTBCATCMD c;
    int flag = enable ? 1 : 0;
    if (i < 0 || HdlArrayGet(s.commands, i, &c) || c.enabled == flag) return;
    c.enabled = flag;
    HdlArraySet(s.commands, i, &c);
    if (s.current < 0 || !s.list) return;
    int n = static_cast<int>(SendMessageA(s.list, LVM_GETITEMCOUNT, 0, 0));
    for (int k = 0; k < n; ++k) {
        LVITEMA lv{};
        lv.mask = LVIF_PARAM;
        lv.iItem = k;
        if (SendMessageA(s.list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&lv)) && lv.lParam == command)
            SendMessageA(s.list, LVM_REDRAWITEMS, k, k);
    }
}

void OutbRemoveBarCommand(HWND bar, WORD command) noexcept
{
    Guarded([&] {
        OUTBSTATE s;
        if (!WithState(bar, &s) || FindCatalogCommand(s.commands, static_cast<short>(command)) < 0) return;
        RemoveCommandItems(bar, static_cast<short>(command));
        if (!WithState(bar, &s)) return;
        long i = FindCatalogCommand(s.commands, static_cast<short>(command));
        if (i >= 0) HdlArrayDelete(&s.commands, i);
        PutState(bar, s);
    });
}

void OutbRemoveBarCatalogGroup(HWND bar, short groupId) noexcept
{
    Guarded([&] {
        OUTBSTATE s;
        if (!WithState(bar, &s)) return;
        long at = HdlArrayFind(s.catGroups, 0, -1, sizeof(short), &groupId);
        if (at >= 0) {
            HdlArrayDelete(&s.catGroups, at);
            PutState(bar, s);
        }
        for (long i = HdlArrayCount(s.commands) - 1; i >= 0; --i) {
            if (!WithState(bar, &s)) return;
            OUTBCATCMD c;
            if (HdlArrayGet(s.commands, i, &c) || c.group != groupId) continue;
            OutbRemoveBarCommand(bar, static_cast<WORD>(c.command));
        }
    });
}

void OutbRunItem(HWND bar, short item) noexcept
{
    OUTBSTATE s;
    if (!WithState(bar, &s)) return;
    OUTBGROUP g;
    OUTBITEM it;
    if (!GetGroup(s, s.current, &g) || HdlArrayGet(g.items, item, &it)) return;
    if (!OutbIsCommandEnabled(bar, static_cast<WORD>(it.command))) return;
    if (it.command) {
        HWND to = nullptr;
        if (BarStyle(bar) & OUTBS_MAINFRAME)
            to = ModGetMainWindow();
        else
            to = GetParent(bar) ? GetParent(bar) : ModGetMainWindow();
        if (to) SendMessageA(to, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(it.command), 0), 0);
    } else {
        FileOpen(it.path);
    }
    if (!WithState(bar, &s) || !s.list) return;
    LVITEMA lv{};
    lv.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(s.list, LVM_SETITEMSTATE, item, reinterpret_cast<LPARAM>(&lv));
    RECT r{};
    r.left = LVIR_ICON;
    if (SendMessageA(s.list, LVM_GETITEMRECT, item, reinterpret_cast<LPARAM>(&r))) {
        InflateRect(&r, 2, 2);
        InvalidateRect(s.list, &r, TRUE);
    }
}

namespace outb {

bool FileDisplayName(const char* path, char* name) noexcept
{
    SHFILEINFOA info{};
    if (!SHGetFileInfoA(path, 0, &info, sizeof info, SHGFI_DISPLAYNAME) || !info.szDisplayName[0]) {
        const char* base = std::max(std::strrchr(path, '\\'), std::strrchr(path, '/'));
        lstrcpynA(name, base ? base + 1 : path, kNameSize);
        return name[0] != '\0';
    }
    lstrcpynA(name, info.szDisplayName, kNameSize);
    return true;
}

bool FileIcons(const char* path, HICON* large, HICON* small) noexcept
{
    SHFILEINFOA big{}, little{};
    SHGetFileInfoA(path, 0, &big, sizeof big, SHGFI_ICON | SHGFI_LARGEICON);
    SHGetFileInfoA(path, 0, &little, sizeof little, SHGFI_ICON | SHGFI_SMALLICON);
    if (big.hIcon && little.hIcon) {
        *large = big.hIcon;
        *small = little.hIcon;
        return true;
    }
    if (big.hIcon) DestroyIcon(big.hIcon);
    if (little.hIcon) DestroyIcon(little.hIcon);
    return false;
}

void FileOpen(const char* path) noexcept
{
    ShellExecuteA(ModGetMainWindow(), nullptr, path, nullptr, nullptr, SW_SHOWNORMAL);
}

void MainClassName(char* name) noexcept
{
    name[0] = '\0';
    if (HWND main = ModGetMainWindow()) GetClassNameA(main, name, kNameSize);
}

} // namespace outb
