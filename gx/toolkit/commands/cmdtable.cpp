// The command-state table: loading, lookup, enabling and the accessors
// (invariants in cmdstate.h).
#include <cstring>

#include "commands/cmdtable_internal.h"
#include "gxcore/errcodes.h"
#include "gxtk/bars/outlook.h"
#include "gxtk/bars/palette.h"
#include "gxtk/base/ressearch.h"
#include "gxtk/base/restext.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/commands/menu.h"
#include "gxtk/text/textcheck.h"

CmdTableState CmdTable;

namespace {

// Copies the entry of a command out of the table.
short Read(WORD id, CMDSTATE* entry, long* index = nullptr)
{
    long i;
    if (short rc = CmdFind(id, &i)) return rc;
    if (short rc = HdlArrayGet(CmdTable.table, i, entry)) return rc;
    if (index) *index = i;
    return 0;
}

template <class Change> short Update(WORD id, Change change)
{
    CMDSTATE e;
    long i;
    if (short rc = Read(id, &e, &i)) return rc;
    change(e);
    return HdlArraySet(CmdTable.table, i, &e);
}

// One of the entry's texts, whole (the table keeps them terminated).
short CopyText(WORD id, char (CMDSTATE::*text)[kCmdTextSize], char* buffer)
{
    CMDSTATE e;
    if (short rc = Read(id, &e)) return rc;
    memcpy(buffer, e.*text, kCmdTextSize);
    return 0;
}

short BitmapId(short value, short* id)
{
    if (id) *id = value;
    return value ? 0 : -1;
}

HDLARRAY ListIds(bool (*take)(LONG flags))
{
    HDLARRAY ids = HdlArrayNew(sizeof(WORD), 0);
    if (!ids) return nullptr;
    long n = CmdTable.table ? HdlArrayCount(CmdTable.table) : 0;
    for (long i = 0; i < n; ++i) {
        CMDSTATE e;
        if (HdlArrayGet(CmdTable.table, i, &e) != 0) continue;
        if (take(e.flags) && HdlArrayAppend(&ids, &e.id) != 0) {
            HdlArrayFree(ids);
            return nullptr;
        }
    }
    return ids;
}

} // namespace

HGLOBAL CmdLoadResource(HINSTANCE module, short id, DWORD* size) noexcept
{
    return ResLoadEx(module, "CMDDESCR", static_cast<WORD>(id), size);
}

short CmdLoad(HINSTANCE module, short id) noexcept
{
    CmdFreeAll();
    DWORD size = 0;
    HGLOBAL res = CmdLoadResource(module, id, &size);
    auto* base = res ? static_cast<const BYTE*>(LockResource(res)) : nullptr;
    if (!base || size < sizeof(CMDDESCRHEADER)) return GXCore::GXERR_NOMEMORY;
    CMDDESCRHEADER head;
    memcpy(&head, base, sizeof head);
    HDLARRAY table = HdlArrayNew(sizeof(CMDSTATE), 0);
    if (!table) return GXCore::GXERR_NOMEMORY;
    WORD n = 0;
    for (DWORD off = sizeof head; off + sizeof(CMDDESCRRECORD) <= size; off += sizeof(CMDDESCRRECORD), ++n) {
        CMDDESCRRECORD rec;
        memcpy(&rec, base + off, sizeof rec);
        if (rec.id == 0) break;
        CMDSTATE e;
        memset(&e, 0, sizeof e);
        e.id = rec.id;
        e.flags = static_cast<LONG>(rec.flags);
        if (e.flags & CMD_MENU_HEADING) e.flags |= CMD_IN_MENU;
        e.enabled = 1;
        ResGetIndString(module, static_cast<WORD>(head.shortTexts), static_cast<WORD>(n + 1), e.shortText);
        ResGetIndString(module, static_cast<WORD>(head.longTexts), static_cast<WORD>(n + 1), e.longText);
        e.key = -1;
        e.largeImage = rec.largeImage;
        e.smallImage = rec.smallImage;
        e.outlookImage = rec.outlookImage;
        if (short rc = HdlArrayAppend(&table, &e)) {
            HdlArrayFree(table);
            return rc;
        }
    }
    CmdTable.table = table;
    CmdTable.bitmaps[0] = head.largeBitmap;
    CmdTable.bitmaps[1] = head.smallBitmap;
    CmdTable.bitmaps[2] = head.outlookBitmap;
    return 0;
}

void CmdFreeAll() noexcept
{
    if (CmdTable.table) HdlArrayFree(CmdTable.table);
    if (CmdTable.standard) DestroyAcceleratorTable(CmdTable.standard);
    CmdTable = CmdTableState{};
}

short CmdFind(WORD id, long* index) noexcept
{
    if (!CmdTable.table) return GXCore::GXERR_SUBSCRIPT;
    long i = HdlArrayFind(CmdTable.table, 0, -1, sizeof id, &id);
    if (i < 0) return GXCore::GXERR_SUBSCRIPT;
    if (index) *index = i;
    return 0;
}

bool CmdIsKnown(WORD id) noexcept
{
    return CmdFind(id, nullptr) == 0;
}

short CmdEnable(WORD id, BOOL enable) noexcept
{
    CMDSTATE e;
    long i;
    if (short rc = Read(id, &e, &i)) return rc;
    if (enable && (e.flags & CMD_LOCKED)) return 0;
    if (e.flags & CMD_IN_MENU) {
        if (enable)
            MenuEnableCommand(id);
        else
            MenuDisableCommand(id);
    }
    if (e.flags & CMD_ON_TOOLBARS) PaletteEnableCommand(id, enable);
    if (e.flags & CMD_ON_OUTLOOK) OutbEnableCommand(id, enable);
    // The surfaces may have changed nothing in the table; read it again.
    if (Read(id, &e, &i) != 0) return 0;
    e.enabled = enable ? 1 : 0;
    return HdlArraySet(CmdTable.table, i, &e);
}

BOOL CmdIsEnabled(WORD id) noexcept
{
    CMDSTATE e;
    return Read(id, &e) == 0 ? e.enabled : 0;
}

short CmdGetFlags(WORD id, LONG* flags) noexcept
{
    CMDSTATE e;
    if (short rc = Read(id, &e)) return rc;
    if (flags) *flags = e.flags;
    return 0;
}

short CmdSetFlags(WORD id, LONG flags) noexcept
{
    return Update(id, [&](CMDSTATE& e) { e.flags = flags; });
}

short CmdRemove(WORD id) noexcept
{
    CMDSTATE e;
    if (short rc = Read(id, &e)) return rc;
    if (e.flags & CMD_IN_MENU) MenuDeleteCommand(id);
    if (e.flags & CMD_ON_TOOLBARS) PaletteRemoveCommand(id);
    if (e.flags & CMD_ON_OUTLOOK) OutbRemoveCommand(id);
    long i;
    if (short rc = CmdFind(id, &i)) return rc;
    return HdlArrayDelete(&CmdTable.table, i);
}

short CmdGetShortText(WORD id, char* buffer) noexcept
{
    return CopyText(id, &CMDSTATE::shortText, buffer);
}

short CmdGetLongText(WORD id, char* buffer) noexcept
{
    return CopyText(id, &CMDSTATE::longText, buffer);
}

short CmdGetMenuText(WORD id, char* buffer) noexcept
{
    return CopyText(id, &CMDSTATE::menuText, buffer);
}

short CmdGetTooltip(WORD id, char* buffer) noexcept
{
    CMDSTATE e;
    if (short rc = Read(id, &e)) return rc;
    memcpy(buffer, e.shortText, kCmdTextSize);
    buffer[kCmdTextSize - 1] = '\0';
    if (GetShowShortcutKeys() && e.key != -1) {
        char suffix[kCmdTextSize + 8];
        if (ShortcutSuffix(suffix, e.key, e.modifiers))
            strncat(buffer, suffix, kCmdTextSize - 1 - strlen(buffer));
    }
    return 0;
}

short CmdGetShortcut(WORD id, short* key, short* modifiers) noexcept
{
    CMDSTATE e;
    if (short rc = Read(id, &e)) return rc;
    if (key) *key = e.key;
    if (modifiers) *modifiers = e.modifiers;
    return 0;
}

short CmdSetShortcut(WORD id, short key, short modifiers) noexcept
{
    return Update(id, [&](CMDSTATE& e) {
        e.key = key;
        e.modifiers = modifiers;
    });
}

short CmdGetLargeImage(WORD id, short* index) noexcept
{
    CMDSTATE e;
    if (short rc = Read(id, &e)) return rc;
    if (index) *index = e.largeImage;
    return 0;
}

short CmdGetSmallImage(WORD id, short* index) noexcept
{
    CMDSTATE e;
    if (short rc = Read(id, &e)) return rc;
    if (index) *index = e.smallImage;
    return 0;
}

short CmdGetOutlookImage(WORD id, short* index) noexcept
{
    CMDSTATE e;
    if (short rc = Read(id, &e)) return rc;
    if (index) *index = e.outlookImage;
    return 0;
}

short CmdGetLargeBitmapId(short* id) noexcept
{
    return BitmapId(CmdTable.bitmaps[0], id);
}
short CmdGetSmallBitmapId(short* id) noexcept
{
    return BitmapId(CmdTable.bitmaps[1], id);
}
short CmdGetOutlookBitmapId(short* id) noexcept
{
    return BitmapId(CmdTable.bitmaps[2], id);
}

HDLARRAY CmdListCustomShortcut() noexcept
{
    return ListIds([](LONG flags) { return (flags & CMD_CUSTOM_SHORTCUT) != 0; });
}

HDLARRAY CmdListMenuOffer() noexcept
{
    return ListIds([](LONG flags) { return (flags & CMD_NOT_OFFERED) == 0; });
}

void WinSendCommand(HWND window, WORD id) noexcept
{
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}
