// Leaving a formatted field (the window's validation) and the edit commands
// of the menus.
#include "gxtk/commands/menu.h"
#include "gxtk/controls/editfmt.h"
#include "gxtk/records.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winstate.h"

namespace {

HWND FocusedControl(HWND active)
{
    HWND focus = GetFocus();
    HWND top = GetActiveWindow();
    char cls[32] = "";
    if (focus) GetClassNameA(focus, cls, sizeof cls);
    if (top && top == ModGetMainWindow() && lstrcmpiA(cls, "SysListView32") != 0) return focus;
    return reinterpret_cast<HWND>(SendMessageA(active, GXM_GETFOCUSCTRL, 0, 0));
}

HWND CommandTarget()
{
    HWND focus = GetFocus();
    return focus ? focus : ModGetMainWindow();
}

bool IsEdit(HWND w)
{
    return w && (!WinCompareClass(w, CTRLKIND_EDIT) || !WinCompareClass(w, CTRLKIND_SUBEDIT));
}

HWND FocusedEdit()
{
    HWND focus = GetFocus();
    return IsEdit(focus) ? focus : nullptr;
}

bool HasSelection(HWND edit)
{
    DWORD start = 0, end = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return start != end;
}

bool ClipboardHasText()
{
    if (!IsClipboardFormatAvailable(CF_TEXT) || !OpenClipboard(nullptr)) return false;
    bool text = false;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const auto* p = static_cast<const char*>(GlobalLock(data))) {
            text = GlobalSize(data) > 0 && *p != '\0';
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

void SetCommand(WORD id, bool enable)
{
    if (enable)
        MenuEnableCommand(id);
    else
        MenuDisableCommand(id);
}

// The toolkit window behind the active window: a pop-up that is none (a
// pop's list, a calendar, a box) stands for the window that owns it. Only
// toolkit windows know the toolkit's messages.
HWND ActiveToolkitWindow()
{
    HWND w = WinGetActive();
    while (w && !WinGetStateBlock(w)) w = (GetWindowLongA(w, GWL_STYLE) & WS_POPUP) ? GetParent(w) : nullptr;
    return w;
}

} // namespace

BOOL DlgValidateField(int reason) noexcept
{
    HWND active = ActiveToolkitWindow();
    if (!active) return TRUE;
    HWND control = FocusedControl(active);
    if (!control || WinCompareClass(control, CTRLKIND_SUBEDIT) != 0) return TRUE;
    EDITNOTE_VALIDATE note{EDITN_VALIDATE, reason == 1 ? 1 : 0, GetKeyState(VK_SHIFT) < 0 ? 1 : 0};
    LRESULT r = SendMessageA(active, GXM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(control)),
                             reinterpret_cast<LPARAM>(&note));
    return r == 0;
}

BOOL DlgValidateFocused() noexcept
{
    return DlgValidateField(0);
}

void EditUndo() noexcept
{
    SendMessageA(CommandTarget(), EM_UNDO, 0, 0);
}
void EditCut() noexcept
{
    SendMessageA(CommandTarget(), WM_CUT, 0, 0);
}
void EditCopy() noexcept
{
    SendMessageA(CommandTarget(), WM_COPY, 0, 0);
}
void EditPaste() noexcept
{
    SendMessageA(CommandTarget(), WM_PASTE, 0, 0);
}

LRESULT EditClear() noexcept
{
    HWND focus = GetFocus();
    if (!IsEdit(focus)) return 0;
    DWORD start = 0, end = 0;
    SendMessageA(focus, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    if (start == end) return SendMessageA(focus, WM_KEYDOWN, VK_DELETE, 0);
    return SendMessageA(focus, WM_CLEAR, 0, 0);
}

void EditUpdateUndoCommand(WORD id) noexcept
{
    HWND edit = FocusedEdit();
    SetCommand(id, edit && SendMessageA(edit, EM_CANUNDO, 0, 0));
}
void EditUpdateCutCommand(WORD id) noexcept
{
    HWND edit = FocusedEdit();
    SetCommand(id, edit && HasSelection(edit));
}
void EditUpdateCopyCommand(WORD id) noexcept
{
    EditUpdateCutCommand(id);
}
void EditUpdatePasteCommand(WORD id) noexcept
{
    SetCommand(id, FocusedEdit() && ClipboardHasText());
}
void EditUpdateClearCommand(WORD id) noexcept
{
    SetCommand(id, FocusedEdit() != nullptr);
}
