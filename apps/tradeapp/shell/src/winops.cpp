// Window, menu and control operations shared by the screens.
#include "tradeshell/winops.h"

#include <cstring>

#include <commctrl.h>

#include "gxcore/failinfo.h"
#include "gxtk/base/restext.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/commands/menu.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/dlgctrl.h"
#include "tradeshell/shellhooks.h"
#include "vodex/intf/vodexintf.h"

namespace {

constexpr WORD kCmdPrevious = 154, kCmdNext = 155, kCmdOpen = 151, kCmdOpenSeparate = 152;
// The commands whose text carries "..." while the assisted mode is on.
constexpr WORD kAssistedCommands[] = {34063, 33549, 34131};
constexpr unsigned short kPaletteClassText = 218; // "Palette"
constexpr char kEllipsis[] = "...";

} // namespace

void EnableRecordNavCommands(short base, short index, int32_t position)
{
    bool previous = false, next = false;
    if (position != 0) {
        short where = 0;
        if (VX_LastFirst(base, index, position, &where) == 0) {
            previous = where != 1;
            next = where != 2;
        }
    }
    CmdEnable(kCmdPrevious, previous);
    CmdEnable(kCmdNext, next);
}

void MenuTextSetEllipsis(WORD id, BOOL flag)
{
    if (!MenuHasCommand(id)) return;
    char text[256];
    MenuGetItemText(id, text);
    size_t n = strlen(text);
    if (n <= 3) return;
    const bool has = strcmp(text + n - 3, kEllipsis) == 0;
    if (flag && !has && n + 3 < sizeof text)
        strcat(text, kEllipsis);
    else if (!flag && has)
        text[n - 3] = '\0';
    else
        return;
    MenuSetItemText(id, text);
}

void SetAssistedEllipses()
{
    BOOL assisted = ShellPref(SHELLPREF_ASSISTED) != 0;
    for (WORD id : kAssistedCommands) MenuTextSetEllipsis(id, assisted);
}

bool AppHasOtherTopWindows()
{
    HWND main = ModGetMainWindow();
    if (!main) return false;
    struct Seek {
        HWND main;
        char palette[kResTextSize];
        bool found;
    } seek{main, "", false};
    ResGetString(kPaletteClassText, seek.palette);
    EnumThreadWindows(
        GetWindowThreadProcessId(main, nullptr),
        [](HWND w, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Seek*>(lp);
            if (w == s->main || !IsWindowVisible(w) || !(GetWindowLongA(w, GWL_STYLE) & WS_POPUP))
                return TRUE;
            char cls[64] = "";
            GetClassNameA(w, cls, sizeof cls);
            if (_stricmp(cls, s->palette) == 0) return TRUE;
            s->found = true;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&seek));
    return seek.found;
}

void SetListMenuDefault(HMENU menu)
{
    bool separate = CmdIsEnabled(kCmdOpenSeparate) && ShellPref(SHELLPREF_LISTDEFAULT) == 1;
    SetMenuDefaultItem(menu, separate ? kCmdOpenSeparate : kCmdOpen, FALSE);
}

void SetCtrlRight(HWND control, int x)
{
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    SetWindowPos(control, nullptr, 0, 0, x - r.left, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ShiftCtrlX(HWND control, int dx)
{
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    SetWindowPos(control, nullptr, r.left + dx, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int GetTabSelection(HWND window, int tabId)
{
    return static_cast<int>(SendDlgItemMessageA(window, tabId, TCM_GETCURSEL, 0, 0));
}

void SetTabText(HWND tab, int index, const char* text)
{
    char current[70] = "";
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = current;
    item.cchTextMax = sizeof current;
    if (!SendMessageA(tab, TCM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item))) return;
    item.pszText = const_cast<char*>(text);
    SendMessageA(tab, TCM_SETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

void FailOnCtrl(HWND window, short message, int controlId)
{
    HWND control = GetDlgItem(window, controlId);
    SetWindowTextA(control, "1");
    SendMessageA(control, EM_SETSEL, 0, -1);
    SetFocus(control);
    GXCore::ThrowFail(message);
}
