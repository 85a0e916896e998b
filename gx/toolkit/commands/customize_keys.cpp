// The customise dialog's keyboard page (template IDD_CUSTKEYBOARD): a
// shortcut for every command that accepts one, kept in the page's rows
// until the page is applied.
#include <cstring>

#include <windowsx.h>

#include "commands/customize_internal.h"
#include "gxcore/errcodes.h"
#include "gxtk/base/hdlarray.h"
#include "gxtk/base/message.h"
#include "gxtk/base/procguard.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/controls/editfmt.h"
#include "gxtk/draw/draw.h"
#include "gxtk/ids.h"
#include "gxtk/list/list.h"
#include "gxtk/list/listreq.h"
#include "gxtk/messages.h"
#include "gxtk/records.h"
#include "gxtk/text/textcheck.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/winstate.h"

using namespace GXCore::ErrCodes;

namespace {

#pragma pack(push, 1)
struct SHORTCUTROW {
    char shortText[256];
    char shortcut[256];
    int16_t command;
    char longText[256];
    int16_t key; // -1 for none
    int16_t modifiers;
    int16_t image;
};
#pragma pack(pop)

HWND KeyList(HWND dlg)
{
    return GetDlgItem(dlg, IDC_KEYLIST);
}

long Selected(HWND dlg)
{
    return custom::SelectedRow(KeyList(dlg));
}

HDLARRAY BuildRows()
{
    HDLARRAY ids = CmdListCustomShortcut();
    HDLARRAY rows = ids ? HdlArrayNew(sizeof(SHORTCUTROW), 0) : nullptr;
    for (long i = 0, n = rows ? HdlArrayCount(ids) : 0; i < n; ++i) {
        WORD id = 0;
        HdlArrayGet(ids, i, &id);
        SHORTCUTROW row{};
        row.command = static_cast<int16_t>(id);
        CmdGetShortText(id, row.shortText);
        CmdGetLongText(id, row.longText);
        short key = -1, modifiers = 0, image = -1;
        CmdGetShortcut(id, &key, &modifiers);
        CmdGetLargeImage(id, &image);
        row.key = key;
        row.modifiers = modifiers;
        row.image = image;
        if (key != -1) KeyShortcutText(row.shortcut, static_cast<WORD>(key), static_cast<WORD>(modifiers));
        if (HdlArrayAppend(&rows, &row)) {
            HdlArrayFree(rows);
            rows = nullptr;
        }
    }
    if (ids) HdlArrayFree(ids);
    return rows;
}

void ShowSelection(HWND dlg, custom::CUSTOMIZEBLOCK* b)
{
    SHORTCUTROW row{};
    if (HdlArrayGet(b->rows, Selected(dlg), &row) != 0) return;
    SetDlgItemTextA(dlg, IDC_KEYEDIT, row.shortcut);
    SetDlgItemTextA(dlg, IDC_KEYDESCRIPTION, row.longText);
    b->key = row.key;
    b->modifiers = row.modifiers;
}

short ShowRows(HWND dlg, custom::CUSTOMIZEBLOCK* b)
{
    HDLARRAY rows = BuildRows();
    if (!rows) return GXERR_NOMEMORY;
    custom::FreeRows(dlg, IDC_KEYLIST);
    b->rows = rows;
    custom::DescribeList(dlg, IDC_KEYLIST, IDC_KEYLISTBAR, rows, 2);
    if (HdlArrayCount(rows) > 0) {
        ListSelectOnlyRow(KeyList(dlg), 0, 0);
        ListShowRow(KeyList(dlg), 0, 0);
    }
    ShowSelection(dlg, b);
    return 0;
}

short InitKeyboard(HWND dlg, custom::CUSTOMIZEBLOCK* b)
{
    if (short rc = ShowRows(dlg, b)) return rc;
    return EditSetFormat(GetDlgItem(dlg, IDC_KEYEDIT), EF_VALIDATE);
}

void InstallShortcuts()
{
    MenuShowShortcuts();
    if (HACCEL table = CmdBuildAccelerators()) AccelInstall(table);
}

void ApplyKeyboard(custom::CUSTOMIZEBLOCK* b)
{
    for (long i = 0, n = HdlArrayCount(b->rows); i < n; ++i) {
        SHORTCUTROW row{};
        HdlArrayGet(b->rows, i, &row);
        CmdSetShortcut(static_cast<WORD>(row.command), row.key, row.modifiers);
    }
    InstallShortcuts();
}

void Assign(HWND dlg, custom::CUSTOMIZEBLOCK* b)
{
    if (GetWindowTextLengthA(GetDlgItem(dlg, IDC_KEYEDIT)) == 0) return;
    long at = Selected(dlg);
    SHORTCUTROW row{};
    if (HdlArrayGet(b->rows, at, &row) != 0) return;
    for (long i = 0, n = HdlArrayCount(b->rows); i < n; ++i) {
        SHORTCUTROW other{};
        HdlArrayGet(b->rows, i, &other);
        if (i != at && other.key == b->key && other.modifiers == b->modifiers) {
            MsgShow(nullptr, custom::kMsgShortcutUsed, IDMT_CUSTOMIZE);
            return;
        }
    }
    row.key = b->key;
    row.modifiers = b->modifiers;
    GetDlgItemTextA(dlg, IDC_KEYEDIT, row.shortcut, sizeof row.shortcut);
    HdlArraySet(b->rows, at, &row);
    ListRedrawRow(KeyList(dlg), at);
}

void Remove(HWND dlg, custom::CUSTOMIZEBLOCK* b)
{
    long at = Selected(dlg);
    SHORTCUTROW row{};
    if (HdlArrayGet(b->rows, at, &row) != 0) return;
    row.key = -1;
    row.modifiers = 0;
    row.shortcut[0] = 0;
    HdlArraySet(b->rows, at, &row);
    ListRedrawRow(KeyList(dlg), at);
    ShowSelection(dlg, b);
}

void Reset(HWND dlg, custom::CUSTOMIZEBLOCK* b)
{
    CmdReadAccelerators();
    InstallShortcuts();
    if (short rc = ShowRows(dlg, b)) MsgShow(nullptr, rc, IDMT_CUSTOMIZE);
}

// A key typed in the edit: its shortcut text, all selected.
LRESULT OnKey(HWND dlg, custom::CUSTOMIZEBLOCK* b, const EDITNOTE_KEY* note)
{
    WORD key = 0, flags = 0;
    KeyDecodeMessage(note->lParam, &key, &flags);
    char text[256] = "";
    if (KeyShortcutText(text, key, flags) && text[0]) {
        HWND edit = GetDlgItem(dlg, IDC_KEYEDIT);
        SetWindowTextA(edit, text);
        SendMessageA(edit, EM_SETSEL, 0, -1);
        b->key = static_cast<int16_t>(key);
        b->modifiers = static_cast<int16_t>(flags);
    }
    return -1;
}

void DrawKeyCell(custom::CUSTOMIZEBLOCK* b, const LISTREQ_DRAWCELL* r)
{
    SHORTCUTROW row{};
    if (HdlArrayGet(b->rows, r->row, &row) != 0) return;
    switch (r->column) {
    case 1:
        custom::DrawCommandImage(b, r, row.image);
        break;
    case 2:
        DrawBitmapText(nullptr, r->dc, &r->rect, 0, 0, row.shortText, 0);
        break;
    default:
        DrawBitmapText(nullptr, r->dc, &r->rect, 0, 0, row.shortcut, 0);
        break;
    }
}

LRESULT OnList(HWND dlg, custom::CUSTOMIZEBLOCK* b, void* request)
{
    switch (*static_cast<int16_t*>(request)) {
    case LREQ_KEYUP:
        ShowSelection(dlg, b);
        return 1;
    case LREQ_ACTIVATE: {
        HWND edit = GetDlgItem(dlg, IDC_KEYEDIT);
        SetFocus(edit);
        SendMessageA(edit, EM_SETSEL, 0, -1);
        return 1;
    }
    case LREQ_DRAWCELL:
        DrawKeyCell(b, static_cast<LISTREQ_DRAWCELL*>(request));
        return 1;
    default:
        return ListDefSourceProc(dlg, IDC_KEYLIST, request);
    }
}

LRESULT OnCommand(HWND dlg, custom::CUSTOMIZEBLOCK* b, int16_t id, void* record)
{
    int16_t code = *static_cast<int16_t*>(record);
    if (id == IDC_KEYEDIT) {
        switch (code) {
        case EDITN_CHECKCHAR:
            return 2; // refused without a beep
        case EDITN_KEY:
            return OnKey(dlg, b, static_cast<EDITNOTE_KEY*>(record));
        case EDITN_VALIDATE:
            return GetKeyState(VK_MENU) < 0 ? 1 : 0;
        default:
            return 0;
        }
    }
    auto apply = [](HWND, custom::CUSTOMIZEBLOCK* block) {
        ApplyKeyboard(block);
        return true;
    };
    if (LRESULT done = custom::OnPageCommand(dlg, b, IDC_KEYBOARDPAGE, id, code, apply); done >= 0)
        return done;
    bool clicked = custom::IsButtonClick(code);
    switch (id) {
    case IDC_KEYASSIGN:
        if (clicked) Assign(dlg, b);
        return 1;
    case IDC_KEYDELETE:
        if (clicked) Remove(dlg, b);
        return 1;
    case IDC_KEYRESET:
        if (clicked) Reset(dlg, b);
        return 1;
    default:
        return 0;
    }
}

LRESULT KeyboardWork(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    custom::CUSTOMIZEBLOCK* b = custom::Block(dlg);
    switch (msg) {
    case GXM_REBUILD:
        if (!b) return 0;
        if (wp == 0) {
            custom::FreeRows(dlg, IDC_KEYLIST);
            return 0;
        }
        if (short rc = InitKeyboard(dlg, b)) custom::CloseOnError(dlg, rc);
        return 0;
    case GXM_COMMAND: {
        auto id = static_cast<int16_t>(LOWORD(wp));
        if (!lp || !b) return 0;
        if (id == IDC_KEYLIST) return OnList(dlg, b, reinterpret_cast<void*>(lp));
        return OnCommand(dlg, b, id, reinterpret_cast<void*>(lp));
    }
    case WM_DESTROY:
        custom::FreeRows(dlg, IDC_KEYLIST);
        custom::CloseDialog(dlg);
        return 0;
    default:
        return 0;
    }
}

} // namespace

namespace custom {

LRESULT CALLBACK KeyboardPageProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("CustomizeKeyboardProc", LRESULT(0), [&] { return KeyboardWork(dlg, msg, wp, lp); });
}

} // namespace custom
