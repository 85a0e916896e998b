// Shortcuts of the command table: read from the main menu's accelerators,
// turned into an accelerator table, and shown in menus and tooltips.
#include <cstdio>
#include <cstring>

#include "commands/cmdtable_internal.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/commands/menu.h"
#include "gxtk/text/textcheck.h"
#include "gxtk/toolkit.h"

namespace {

// A navigation key of the grey block and its numeric-keypad twin.
const struct {
    WORD key;
    WORD keypad;
} kKeypad[] = {
    {VK_PRIOR, VK_NUMPAD9},  {VK_NEXT, VK_NUMPAD3},   {VK_END, VK_NUMPAD1},   {VK_HOME, VK_NUMPAD7},
    {VK_LEFT, VK_NUMPAD4},   {VK_UP, VK_NUMPAD8},     {VK_RIGHT, VK_NUMPAD6}, {VK_DOWN, VK_NUMPAD2},
    {VK_INSERT, VK_NUMPAD0}, {VK_DELETE, VK_DECIMAL},
};

// Key and modifiers of an accelerator, as the table keeps them.
void FromAccel(WORD key, BYTE flags, short* outKey, short* outModifiers)
{
    int m = 0;
    if (flags & FALT) m |= kKeyAlt;
    if (flags & FCONTROL) m |= kKeyCtrl;
    if (flags & FSHIFT) m |= kKeyShift;
    WORD mapped;
    if (KeyToKeypad(key, &mapped)) m |= kKeyExtended;
    *outKey = static_cast<short>(key);
    *outModifiers = static_cast<short>(m);
}

template <class Visit> void ForEachEntry(Visit visit)
{
    long n = CmdTable.table ? HdlArrayCount(CmdTable.table) : 0;
    for (long i = 0; i < n; ++i) {
        CMDSTATE e;
        if (HdlArrayGet(CmdTable.table, i, &e) != 0) continue;
        if (visit(e)) HdlArraySet(CmdTable.table, i, &e);
    }
}

void ScanItems(HMENU menu)
{
    int count = GetMenuItemCount(menu);
    for (int pos = 0; pos < count; ++pos) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_SUBMENU;
        if (!GetMenuItemInfoA(menu, static_cast<UINT>(pos), TRUE, &info)) continue;
        WORD id = static_cast<WORD>(info.wID);
        long index;
        CMDSTATE e;
        if (id && CmdFind(id, &index) == 0 && HdlArrayGet(CmdTable.table, index, &e) == 0) {
            WORD key;
            BYTE flags;
            if (AccelFindCommand(nullptr, id, &key, &flags)) FromAccel(key, flags, &e.key, &e.modifiers);
            char text[256];
            MenuGetItemText(id, text);
            if (char* tab = strrchr(text, '\t')) *tab = '\0';
            strncpy(e.menuText, text, kCmdTextSize - 1);
            e.menuText[kCmdTextSize - 1] = '\0';
            HdlArraySet(CmdTable.table, index, &e);
        }
        if (info.hSubMenu) ScanItems(info.hSubMenu);
    }
}

} // namespace

bool KeyToKeypad(WORD key, WORD* mapped) noexcept
{
    for (const auto& k : kKeypad) {
        if (k.key == key) {
            if (mapped) *mapped = k.keypad;
            return true;
        }
    }
    if (mapped) *mapped = key;
    return false;
}

void CmdScanMenu(HMENU menu) noexcept
{
    if (menu && CmdTable.table) ScanItems(menu);
}

HACCEL CmdBuildAccelerators() noexcept
{
    long n = CmdTable.table ? HdlArrayCount(CmdTable.table) : 0;
    HDLARRAY entries = HdlArrayNew(sizeof(ACCEL), 0);
    if (!entries) return nullptr;
    for (long i = 0; i < n; ++i) {
        CMDSTATE e;
        if (HdlArrayGet(CmdTable.table, i, &e) != 0 || e.key == -1) continue;
        ACCEL a = {};
        a.fVirt = FVIRTKEY;
        if (e.modifiers & kKeyAlt) a.fVirt |= FALT;
        if (e.modifiers & kKeyCtrl) a.fVirt |= FCONTROL;
        if (e.modifiers & kKeyShift) a.fVirt |= FSHIFT;
        a.key = static_cast<WORD>(e.key);
        // Without the extended mark the key is the keypad's.
        if (!(e.modifiers & kKeyExtended)) KeyToKeypad(a.key, &a.key);
        a.cmd = e.id;
        if (HdlArrayAppend(&entries, &a) != 0) {
            HdlArrayFree(entries);
            return nullptr;
        }
    }
    HACCEL table = nullptr;
    long count = HdlArrayCount(entries);
    if (count > 0) {
        auto* p = static_cast<ACCEL*>(HdlArrayLock(entries, 0));
        if (p) table = CreateAcceleratorTableA(p, static_cast<int>(count));
        HdlArrayUnlock(entries);
    } else {
        // An empty table: one entry made and taken out again.
        ACCEL none = {FVIRTKEY, 0, 0};
        table = CreateAcceleratorTableA(&none, 1);
    }
    HdlArrayFree(entries);
    return table;
}

void CmdInitShortcuts(HWND mainWindow) noexcept
{
    if (!CmdTable.table) return;
    HWND main = mainWindow ? mainWindow : ModGetMainWindow();
    CmdScanMenu(main ? GetMenu(main) : nullptr);
    if (CmdTable.standard) DestroyAcceleratorTable(CmdTable.standard);
    CmdTable.standard = CmdBuildAccelerators();
}

void CmdReadAccelerators() noexcept
{
    ForEachEntry([](CMDSTATE& e) {
        e.key = -1;
        e.modifiers = 0;
        WORD key;
        BYTE flags;
        if (CmdTable.standard && AccelFindCommand(CmdTable.standard, e.id, &key, &flags))
            FromAccel(key, flags, &e.key, &e.modifiers);
        return true;
    });
}

bool ShortcutSuffix(char* buffer, short key, short modifiers) noexcept
{
    strcpy(buffer, " (");
    char text[256];
    if (!KeyShortcutText(text, static_cast<WORD>(key), static_cast<WORD>(modifiers))) return false;
    snprintf(buffer, kCmdTextSize, " (%s)", text);
    return true;
}

void MenuShowShortcuts() noexcept
{
    ForEachEntry([](CMDSTATE& e) {
        char text[256] = "";
        if (e.key != -1) KeyShortcutText(text, static_cast<WORD>(e.key), static_cast<WORD>(e.modifiers));
        MenuSetShortcutText(e.id, text);
        return false;
    });
}
