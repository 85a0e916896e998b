// The standard and personalised menu models, the switch between them and the
// file-shortcut commands (layout in menumodel.h).
#include <cstdio>
#include <cstring>

#include "commands/menufind_internal.h"
#include "commands/menumodel_internal.h"
#include "gxcore/errcodes.h"
#include "gxtk/base/restext.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/commands/menu.h"
#include "gxtk/ids.h"
#include "gxtk/settings/dlgperso.h"
#include "gxtk/toolkit.h"
#include "vodex/files/vxfile.h"

using namespace GXCore::ErrCodes;

namespace {

MENUMODEL Std = nullptr;
MENUMODEL Perso = nullptr;
int Switch = 1;
int SecondSwitch = 0;
bool SwitchedOnce = false;

bool ItemAt(MENUMODEL model, long i, MENUMODELITEM* item)
{
    return HdlArrayGet(model, i, item) == 0;
}

// Text of a menu item cut at its shortcut part.
void ItemText(HMENU menu, int position, char* text)
{
    text[0] = '\0';
    GetMenuStringA(menu, static_cast<UINT>(position), text, kMenuTextSize, MF_BYPOSITION);
    if (char* tab = strchr(text, '\t')) *tab = '\0';
}

UINT TableState(WORD id)
{
    return CmdIsKnown(id) && !CmdIsEnabled(id) ? MFS_GRAYED : MFS_ENABLED;
}

bool AppendText(HMENU target, UINT type, UINT state, WORD id, HMENU sub, const char* text)
{
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING | (sub ? MIIM_SUBMENU : 0);
    info.fType = type;
    info.fState = state;
    info.wID = id;
    info.hSubMenu = sub;
    info.dwTypeData = const_cast<char*>(text);
    return InsertMenuItemA(target, static_cast<UINT>(GetMenuItemCount(target)), TRUE, &info) != FALSE;
}

// The live item's information with the model's text, set in place by id
// (update) or appended.
bool TakeLive(HMENU target, HMENU holder, int position, bool removeFromLive, bool update, const char* text)
{
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU;
    if (!GetMenuItemInfoA(holder, static_cast<UINT>(position), TRUE, &info)) return false;
    if (removeFromLive) RemoveMenu(holder, static_cast<UINT>(position), MF_BYPOSITION);
    info.fMask |= MIIM_STRING;
    info.dwTypeData = const_cast<char*>(text);
    if (update) return SetMenuItemInfoA(target, info.wID, FALSE, &info) != FALSE;
    return InsertMenuItemA(target, static_cast<UINT>(GetMenuItemCount(target)), TRUE, &info) != FALSE;
}

void SetInMenuFlag(MENUMODEL model, bool on)
{
    long n = HdlArrayCount(model);
    for (long i = 0; i < n; ++i) {
        MENUMODELITEM item;
        if (!ItemAt(model, i, &item)) continue;
        if (item.kind == MENUITEM_COMMAND || item.kind == MENUITEM_POPUP) {
            LONG flags;
            if (CmdGetFlags(static_cast<WORD>(item.id), &flags) == 0)
                CmdSetFlags(static_cast<WORD>(item.id), on ? (flags | CMD_IN_MENU) : (flags & ~CMD_IN_MENU));
        }
        if (item.kind == MENUITEM_POPUP && item.sub) SetInMenuFlag(item.sub, on);
    }
}

// A file shortcut of the personalised model, searched through its pop-ups.
bool FindShortcut(MENUMODEL model, WORD id, MENUMODELITEM* found)
{
    long n = HdlArrayCount(model);
    for (long i = 0; i < n; ++i) {
        MENUMODELITEM item;
        if (!ItemAt(model, i, &item)) continue;
        if (item.kind == MENUITEM_FILE && static_cast<WORD>(item.id) == id) {
            *found = item;
            return true;
        }
        if (item.kind == MENUITEM_POPUP && item.sub && FindShortcut(item.sub, id, found)) return true;
    }
    return false;
}

void Replace(MENUMODEL* slot, MENUMODEL model)
{
    if (*slot == model) return;
    MenuModelFree(*slot);
    *slot = model;
}

} // namespace

namespace menus {

MENUMODEL PersoModel() noexcept
{
    return Perso;
}

void ReplacePersoModel(MENUMODEL model) noexcept
{
    Replace(&Perso, model);
}

bool CommandText(WORD id, char* text) noexcept
{
    text[0] = '\0';
    if (CmdGetMenuText(id, text) != 0) return false;
    if (!text[0]) CmdGetShortText(id, text);
    text[kMenuTextSize - 1] = '\0';
    return true;
}

} // namespace menus

MENUMODEL MenuModelNew() noexcept
{
    return HdlArrayNew(sizeof(MENUMODELITEM), 0);
}

void MenuModelFree(MENUMODEL model) noexcept
{
    if (!model) return;
    long n = HdlArrayCount(model);
    for (long i = 0; i < n; ++i) {
        MENUMODELITEM item;
        if (ItemAt(model, i, &item) && item.sub) MenuModelFree(item.sub);
    }
    HdlArrayFree(model);
}

MENUMODEL MenuModelCopy(MENUMODEL model) noexcept
{
    if (!model) return nullptr;
    MENUMODEL copy = MenuModelNew();
    if (!copy) return nullptr;
    long n = HdlArrayCount(model);
    for (long i = 0; i < n; ++i) {
        MENUMODELITEM item;
        bool ok = ItemAt(model, i, &item);
        if (ok && item.sub) ok = (item.sub = MenuModelCopy(item.sub)) != nullptr;
        if (ok && HdlArrayAppend(&copy, &item) != 0) {
            MenuModelFree(item.sub);
            ok = false;
        }
        if (!ok) {
            MenuModelFree(copy);
            return nullptr;
        }
    }
    return copy;
}

bool MenuModelDiffers(MENUMODEL a, MENUMODEL b) noexcept
{
    long n = HdlArrayCount(a);
    if (n != HdlArrayCount(b)) return true;
    for (long i = 0; i < n; ++i) {
        MENUMODELITEM x, y;
        if (!ItemAt(a, i, &x) || !ItemAt(b, i, &y)) return true;
        if (x.id != y.id || x.kind != y.kind || strcmp(x.text, y.text) != 0) return true;
        if (x.kind == MENUITEM_POPUP && MenuModelDiffers(x.sub, y.sub)) return true;
        if (x.kind == MENUITEM_FILE && !FileEqualName(x.path, y.path)) return true;
    }
    return false;
}

bool MenuPersoDiffers(MENUMODEL model) noexcept
{
    return HdlArrayCount(model) > 0 && MenuModelDiffers(model, Std);
}

void MenuModelPrune(MENUMODEL* model) noexcept
{
    for (long i = HdlArrayCount(*model) - 1; i >= 0; --i) {
        MENUMODELITEM item;
        if (!ItemAt(*model, i, &item)) continue;
        WORD id = static_cast<WORD>(item.id);
        if (item.kind == MENUITEM_COMMAND && !CmdIsKnown(id)) {
            MenuModelFree(item.sub);
            HdlArrayDelete(model, i);
            continue;
        }
        if ((item.kind == MENUITEM_COMMAND || item.kind == MENUITEM_POPUP) && !item.text[0] && CmdIsKnown(id))
            menus::CommandText(id, item.text);
        if (item.kind == MENUITEM_POPUP && item.sub) MenuModelPrune(&item.sub);
        HdlArraySet(*model, i, &item);
    }
}

short MenuModelFromMenu(MENUMODEL* model, HMENU menu) noexcept
{
    int count = GetMenuItemCount(menu);
    if (count < 0) return GXERR_HANDLE;
    for (int pos = 0; pos < count; ++pos) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE;
        if (!GetMenuItemInfoA(menu, static_cast<UINT>(pos), TRUE, &info)) continue;
        MENUMODELITEM item = {};
        item.id = static_cast<int16_t>(info.wID);
        WORD id = static_cast<WORD>(info.wID);
        if (info.fType & MFT_SEPARATOR) {
            item.kind = MENUITEM_SEPARATOR;
        } else {
            ItemText(menu, pos, item.text);
            if (info.hSubMenu) {
                item.kind = MENUITEM_POPUP;
                if (!(item.sub = MenuModelNew())) return GXERR_NOMEMORY;
                if (short rc = MenuModelFromMenu(&item.sub, info.hSubMenu)) {
                    MenuModelFree(item.sub);
                    return rc;
                }
            } else if (IsRecentFileCommand(id)) {
                item.kind = MENUITEM_FILE;
            } else if (CmdIsKnown(id)) {
                item.kind = MENUITEM_COMMAND;
            } else {
                continue;
            }
        }
        if (short rc = HdlArrayAppend(model, &item)) {
            MenuModelFree(item.sub);
            return rc;
        }
    }
    return 0;
}

MENUMODEL MenuModelFromMainMenu() noexcept
{
    HWND main = ModGetMainWindow();
    HMENU bar = main ? GetMenu(main) : nullptr;
    // A window without a bar has an empty model.
    MENUMODEL model = MenuModelNew();
    if (model && bar && MenuModelFromMenu(&model, bar) != 0) {
        MenuModelFree(model);
        model = nullptr;
    }
    return model;
}

short MenuBuildFromModel(MENUMODEL model, HMENU target, HMENU live, bool update) noexcept
{
    long n = HdlArrayCount(model);
    for (long i = 0; i < n; ++i) {
        MENUMODELITEM item;
        if (!ItemAt(model, i, &item)) return GXERR_HANDLE;
        WORD id = static_cast<WORD>(item.id);
        HMENU holder;
        int pos;
        bool ok = true;
        switch (item.kind) {
        case MENUITEM_COMMAND:
            if (CmdIsKnown(id) && !CmdHasFlag(id, CMD_NOT_OFFERED))
                ok = AppendText(target, MFT_STRING, TableState(id), id, nullptr, item.text);
            else if (MenuFindItemDeep(live, id, false, &holder, &pos))
                ok = TakeLive(target, holder, pos, false, update, item.text);
            break;
        case MENUITEM_POPUP:
            if (!CmdHasFlag(id, CMD_NOT_OFFERED)) {
                HMENU popup = CreatePopupMenu();
                ok = popup && MenuBuildFromModel(item.sub, popup, live, false) == 0 &&
                     AppendText(target, MFT_STRING, TableState(id), id, popup, item.text);
                if (!ok && popup) DestroyMenu(popup);
            } else if (CmdIsKnown(id) && MenuFindItemDeep(live, id, true, &holder, &pos)) {
                // The live pop-up survives the old bar: taken out of it
                // before that bar is destroyed.
                HMENU sub = GetSubMenu(holder, pos);
                ok = MenuBuildFromModel(item.sub, sub, live, true) == 0 &&
                     TakeLive(target, holder, pos, !update, update, item.text);
            }
            break;
        case MENUITEM_SEPARATOR:
            if (!update) ok = AppendMenuA(target, MF_SEPARATOR, 0, nullptr) != FALSE;
            break;
        case MENUITEM_FILE:
            ok = AppendText(target, MFT_STRING, MFS_ENABLED, id, nullptr, item.text);
            break;
        default:
            break;
        }
        if (!ok) return GXERR_NOMEMORY;
    }
    return 0;
}

short MenuApplyModel(MENUMODEL model) noexcept
{
    HWND main = ModGetMainWindow();
    if (!main || !model) return GXERR_HANDLE;
    HMENU bar = CreateMenu();
    if (!bar) return GXERR_NOMEMORY;
    HMENU old = GetMenu(main);
    SetInMenuFlag(model == Std ? Perso : Std, false);
    if (short rc = MenuBuildFromModel(model, bar, old, false)) {
        DestroyMenu(bar);
        return rc;
    }
    SetInMenuFlag(model, true);
    if (!SetMenu(main, bar)) {
        DestroyMenu(bar);
        return GXERR_NOMEMORY;
    }
    if (old) DestroyMenu(old);
    MenuCleanupWindow(main);
    MenuShowShortcuts();
    DrawMenuBar(main);
    return 0;
}

short MenuPersoInit() noexcept
{
    MenuModelFree(Std);
    MenuModelFree(Perso);
    Std = MenuModelNew();
    Perso = MenuModelNew();
    Switch = 1;
    SwitchedOnce = false;
    CustScreensInit();
    return Std && Perso ? 0 : GXERR_NOMEMORY;
}

void MenuPersoDone() noexcept
{
    CustScreensFree();
    Replace(&Std, nullptr);
    Replace(&Perso, nullptr);
}

short MenuPersoStart() noexcept
{
    MENUMODEL live = MenuModelFromMainMenu();
    if (!live) return GXERR_NOMEMORY;
    Replace(&Std, live);
    if (HdlArrayCount(Perso) > 0) {
        MenuModelPrune(&Perso);
        if (Switch && MenuModelDiffers(Perso, Std)) return MenuApplyModel(Perso);
        return 0;
    }
    MENUMODEL copy = MenuModelCopy(Std);
    if (!copy) return GXERR_NOMEMORY;
    Replace(&Perso, copy);
    return 0;
}

void SettingsSetSecondSwitch(int on) noexcept
{
    SecondSwitch = on ? 1 : 0;
}

int SettingsSecondSwitch() noexcept
{
    return SecondSwitch;
}

void SettingsSetStoreMode(int mode) noexcept
{
    mode = mode ? 1 : 0;
    if (mode == Switch) {
        SwitchedOnce = true;
        return;
    }
    if (MenuModelDiffers(Perso, Std) && (SwitchedOnce || mode == 1)) MenuApplyModel(mode ? Perso : Std);
    Switch = mode;
    if (SwitchedOnce || mode == 1) CustApplyAll();
    if (mode == 0) CustSetEditMode(0);
    SwitchedOnce = true;
}

int SettingsGetStoreMode() noexcept
{
    return Switch;
}

short MenuApplyCurrent() noexcept
{
    return MenuApplyModel(Switch ? Perso : Std);
}

MENUMODEL MenuGetPersoModelCopy() noexcept
{
    return MenuModelCopy(Perso);
}

MENUMODEL MenuGetStdModelCopy() noexcept
{
    return MenuModelCopy(Std);
}

short MenuSetPersoModel(MENUMODEL model) noexcept
{
    MENUMODEL copy = MenuModelCopy(model);
    if (!copy) return GXERR_NOMEMORY;
    Replace(&Perso, copy);
    MENUMODEL live = MenuModelFromMainMenu();
    short rc = 0;
    if (live && MenuModelDiffers(live, model) && Switch) rc = MenuApplyModel(Perso);
    MenuModelFree(live);
    return rc;
}

LONG CmdHasFlag(WORD id, LONG mask) noexcept
{
    LONG flags = 0;
    return CmdGetFlags(id, &flags) == 0 ? (flags & mask) : 0;
}

bool IsRecentFileCommand(WORD id) noexcept
{
    return id >= IDM_FILESHORTCUT && id <= IDM_FILESHORTCUTLAST;
}

void MenuShortcutStatusText(WORD id, char* text) noexcept
{
    text[0] = '\0';
    MENUMODELITEM item;
    if (!Switch || !FindShortcut(Perso, id, &item)) return;
    char name[MAX_PATH] = "";
    char format[kResTextSize];
    FileGetDisplayName(item.path, name);
    ResGetString(IDS_FILESHORTCUTSTATUS, format);
    snprintf(text, kMenuTextSize, format, name);
}

short MenuRunShortcut(WORD id) noexcept
{
    MENUMODELITEM item;
    if (!FindShortcut(Perso, id, &item)) return 0;
    return FileExecuteFile(item.path, "", static_cast<const char*>(nullptr));
}
