// The screen and focus queries and the record lists' context menu.
#include "tradebiz/screenqueries.h"

#include <cstdint>

#include "gxtk/base/restext.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/commands/menu.h"
#include "gxtk/list/list.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winstate.h"
#include "tradestate/userprefs.h"

namespace {

// Screens whose command 98 applies, and those whose 99 applies away from a list.
constexpr int16_t kScreens98[] = {
    1170,  1195,  2500,  4001,  4401,  4700,  4950,  4960,  5300,  5350,  5400,  5700,  7300,  7400,
    7500,  7650,  7800,  8001,  8500,  9000,  9301,  10000, 10010, 10020, 10030, 10500, 10501, 10700,
    10780, 11100, 11575, 11584, 11700, 11800, 11900, 12520, 12600, 12900, 13000, 13100, 13101, 13400,
    13500, 13700, 13800, 14500, 15700, 16000, 16600, 19600, 19800, 20700, 21220, 23700, 24100};
constexpr int16_t kScreens99[] = {6910, 10000, 10010, 10020, 10030, 10500, 10501, 10700, 10780, 11100};
// The record list's style bit of lists that offer no command 99.
constexpr LONG kListNo99 = 0x80;
constexpr unsigned short kPaletteClassText = 218; // "Palette"

constexpr WORD kCmdNew = 150, kCmdOpen = 151, kCmdOpenSeparate = 152, kCmdDelete = 153, kCmdOpenRecord = 156,
               kCmdSelection = 157, kCmdCustomize = 98, kCmdSelectAll = 99, kCmdSelectCurrent = 2201,
               kCmdClearSelection = 2202;
// The lists whose opening and deletion stay offered while a dialog is up.
constexpr int kListsKeptOpen[] = {9540, 9593};

template <size_t N, class T> bool Contains(const T (&ids)[N], T id)
{
    for (T i : ids)
        if (i == id) return true;
    return false;
}

bool ClassIs(HWND w, const char* name)
{
    char cls[64] = "";
    GetClassNameA(w, cls, sizeof cls);
    return _stricmp(cls, name) == 0;
}

bool CurrentRowSelected(HWND list)
{
    const long current = ListGetCurrentRow(list);
    return current >= 0 && ListIsRowSelected(list, current);
}

} // namespace

bool ScreenSupports98() noexcept
{
    HWND active = WinGetDeskActive();
    return active && Contains(kScreens98, static_cast<int16_t>(WinGetId(active)));
}

bool FocusSupports99() noexcept
{
    HWND focus = GetFocus();
    if (!focus) return false;
    if (ClassIs(focus, "List")) return (GetWindowLongA(focus, GWL_STYLE) & kListNo99) == 0;
    HWND active = WinGetDeskActive();
    return active && Contains(kScreens99, static_cast<int16_t>(WinGetId(active)));
}

bool AppHasOtherTopWindows() noexcept
{
    HWND main = ModGetMainWindow();
    if (!main) return false;
    struct SEEK {
        HWND main;
        char palette[kResTextSize];
        bool found;
    } seek{main, "", false};
    ResGetString(kPaletteClassText, seek.palette);
    EnumThreadWindows(
        GetWindowThreadProcessId(main, nullptr),
        [](HWND w, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<SEEK*>(lp);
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

HMENU PrepareListContextMenu(HWND window, int listId, WORD menuId) noexcept
{
    HMENU menu = MenuBuildContext(nullptr, menuId);
    if (!menu) return nullptr;
    HWND list = GetDlgItem(window, listId);
    const bool supports99 = FocusSupports99();
    if (!supports99) {
        for (WORD id : {kCmdSelectAll, kCmdSelectCurrent, kCmdClearSelection}) MenuGreyItem(menu, id);
    } else if (list && ListCountSelected(list) > 0) {
        if (!CurrentRowSelected(list)) MenuGreyItem(menu, kCmdSelectCurrent);
    } else {
        MenuGreyItem(menu, kCmdSelectCurrent);
        MenuGreyItem(menu, kCmdClearSelection);
    }
    const bool supports98 = ScreenSupports98();
    if (!supports98) MenuGreyItem(menu, kCmdCustomize);
    if (AppHasOtherTopWindows()) {
        MenuGreyItem(menu, kCmdNew);
        if (!Contains(kListsKeptOpen, listId))
            for (WORD id : {kCmdOpenSeparate, kCmdOpen, kCmdDelete}) MenuGreyItem(menu, id);
        MenuGreyItem(menu, kCmdOpenRecord);
        MenuGreyItem(menu, kCmdSelection);
        if (!supports98 && !supports99) {
            DestroyMenu(menu);
            return nullptr;
        }
    }
    const bool separate = CmdIsEnabled(kCmdOpenSeparate) && UserPrefs.sixthOption != 0;
    SetMenuDefaultItem(menu, separate ? kCmdOpenSeparate : kCmdOpen, FALSE);
    return menu;
}

int EnableListContextMenu(HWND window, int listId, LPARAM point, WORD menuId) noexcept
{
    HMENU menu = PrepareListContextMenu(window, listId, menuId);
    if (!menu) return 0;
    // The toolkit destroys the menu once tracked.
    MenuTrackContext(menu, static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point)));
    return 1;
}
