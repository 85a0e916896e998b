// The palettes' tool bars: customisation and tidying, command states on
// every tool bar at once, and the tool-bar pop.
#include <cstring>

#include <windows.h>

#include <commctrl.h>

#include "bars/palette/palette_internal.h"
#include "base/toolkitstate.h"
#include "gxcore/boundary.h"
#include "gxtk/base/hdlarray.h"
#include "gxtk/base/procguard.h"
#include "gxtk/controls/pop.h"
#include "gxtk/controls/toolbar.h"
#include "gxtk/ids.h"
#include "gxtk/messages.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/winstate.h"

namespace {

constexpr int kCustomizeHelpButton = 205; // the customisation dialog's help button

template <typename F> void ForEachPalette(F f)
{
    for (int i = 0;; ++i) {
        HWND p = PaletteGetNth(i);
        if (!p) break;
        PALETTEINFO e{};
        if (PaletteFind(p, &e) >= 0) f(e);
    }
}

TBBUTTON ButtonAt(HWND tb, int k)
{
    TBBUTTON b{};
    SendMessageA(tb, TB_GETBUTTON, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(&b));
    return b;
}

bool IsSeparator(HWND tb, int k)
{
    return (ButtonAt(tb, k).fsStyle & TBSTYLE_SEP) != 0;
}

int Count(HWND tb)
{
    return static_cast<int>(SendMessageA(tb, TB_BUTTONCOUNT, 0, 0));
}

void Delete(HWND tb, int k)
{
    SendMessageA(tb, TB_DELETEBUTTON, static_cast<WPARAM>(k), 0);
}

void Clean(HWND tb)
{
    while (Count(tb) > 0 && IsSeparator(tb, 0)) Delete(tb, 0);
    while (Count(tb) > 0 && IsSeparator(tb, Count(tb) - 1)) Delete(tb, Count(tb) - 1);
    for (int k = Count(tb) - 1; k > 0; --k)
        if (IsSeparator(tb, k) && IsSeparator(tb, k - 1)) Delete(tb, k);
}

void RebuildTips(HWND tb)
{
    HWND tip = ToolbarGetTooltips(tb);
    if (!tip) return;
    for (int k = static_cast<int>(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0)) - 1; k >= 0; --k) {
        TTTOOLINFOA info{};
        info.cbSize = sizeof info;
        if (SendMessageA(tip, TTM_ENUMTOOLSA, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(&info)))
            SendMessageA(tip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
    }
    for (int k = 0, n = Count(tb); k < n; ++k) {
        TBBUTTON b = ButtonAt(tb, k);
        if (b.fsStyle & TBSTYLE_SEP) continue;
        TTTOOLINFOA info{};
        info.cbSize = sizeof info;
        info.uFlags = TTF_SUBCLASS;
        info.hwnd = tb;
        info.uId = static_cast<UINT_PTR>(b.idCommand);
        SendMessageA(tb, TB_GETITEMRECT, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(&info.rect));
        info.hinst = GxGetInstance();
        info.lpszText = LPSTR_TEXTCALLBACKA;
        SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
    }
}

// The customisation dialog's help button is hidden: the toolkit has no
// help for it.
void HideHelpButton()
{
    struct Seek {
        HWND owner;
        bool done;
    } seek{Toolkit.mainWindow, false};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND w, LPARAM lp) -> BOOL {
            return GxProcGuard("HideHelpButton", FALSE, [&]() -> BOOL {
                auto* s = reinterpret_cast<Seek*>(lp);
                if (s->done || GetWindow(w, GW_OWNER) != s->owner) return TRUE;
                if (HWND b = GetDlgItem(w, kCustomizeHelpButton)) {
                    ShowWindow(b, SW_HIDE);
                    s->done = true;
                    return FALSE;
                }
                return TRUE;
            });
        },
        reinterpret_cast<LPARAM>(&seek));
}

LRESULT ButtonInfo(HWND tb, const NMHDR* header, bool wide)
{
    HideHelpButton();
    auto* info = reinterpret_cast<NMTOOLBARA*>(const_cast<NMHDR*>(header));
    char name[300] = "";
    TBBUTTON b{};
    int given = ToolbarGetEntry(tb, info->iItem, &b, name);
    if (char* caret = strchr(name, '^')) *caret = 0;
    info->tbButton = b;
    if (!given) return FALSE;
    int size = info->cchText;
    if (wide) {
        auto* w = reinterpret_cast<NMTOOLBARW*>(info);
        if (w->pszText && size > 0) {
            WCHAR text[300] = L"";
            MultiByteToWideChar(CP_ACP, 0, name, -1, text, 300);
            lstrcpynW(w->pszText, text, size - 1 > 0 ? size - 1 : 1);
            w->pszText[size - 1] = 0;
        }
    } else if (info->pszText && size > 0) {
        lstrcpynA(info->pszText, name, size - 1 > 0 ? size - 1 : 1);
        info->pszText[size - 1] = 0;
    }
    return TRUE;
}

HWND FindPop()
{
    HWND pop = nullptr;
    ForEachPalette([&](const PALETTEINFO& e) {
        if (!pop) pop = GetDlgItem(e.panel, kBarPopId);
    });
    return pop;
}

} // namespace

namespace pal {

LRESULT PanelNotify(HWND panel, const NMHDR* header)
{
    PALETTEINFO e{};
    if (!header || FindEntryByPanel(panel, &e) < 0 || header->hwndFrom != e.toolbar) return 0;
    switch (static_cast<int>(header->code)) {
    case static_cast<int>(TBN_TOOLBARCHANGE): {
        // Changes made in the customisation dialog wait for its end.
        HWND active = GetActiveWindow();
        if (!active || WinCompareClass(active, CTRLKIND_SYSDIALOG) != 0) PaletteRefresh(panel, TRUE);
        return 0;
    }
    case static_cast<int>(TBN_QUERYINSERT):
    case static_cast<int>(TBN_QUERYDELETE):
        return TRUE;
    case static_cast<int>(TBN_RESET):
        ToolbarLoadButtons(e.toolbar);
        PaletteRefresh(panel, FALSE);
        return 0;
    case static_cast<int>(TBN_ENDADJUST):
        PaletteRefresh(panel, TRUE);
        return 0;
    case static_cast<int>(TBN_GETBUTTONINFOA):
        return ButtonInfo(e.toolbar, header, false);
    case static_cast<int>(TBN_GETBUTTONINFOW):
        return ButtonInfo(e.toolbar, header, true);
    default:
        return 0;
    }
}

bool PopChosen(HWND window, WPARAM id, LPARAM record)
{
    if (static_cast<int>(id) != kBarPopId || !record) return false;
    const auto* req = reinterpret_cast<const POPREQITEM*>(record);
    if (req->code != POPN_ITEMCHOSEN) return false;
    if (req->newIndex != req->oldIndex) {
        HWND parent = GetParent(window);
        if (parent)
            SendMessageA(parent, WM_COMMAND, MAKEWPARAM(kBarPopId + req->newIndex, 0),
                         reinterpret_cast<LPARAM>(GetDlgItem(GetDlgItem(window, kDockPanelId), kBarPopId)));
    }
    return true;
}

} // namespace pal

void PaletteCustomize(HWND palette) noexcept
{
    PALETTEINFO e{};
    if (PaletteFind(palette, &e) < 0) return;
    if (e.docked) {
        SendMessageA(e.toolbar, TB_CUSTOMIZE, 0, 0);
        return;
    }
    // The dialog is owned by the tool bar's top window: a floating palette
    // lends its panel to the main window for that time.
    ShowWindow(e.panel, SW_HIDE);
    SetParent(e.panel, Toolkit.mainWindow);
    SendMessageA(e.toolbar, TB_CUSTOMIZE, 0, 0);
    SetParent(e.panel, palette);
    ShowWindow(e.panel, SW_SHOWNA);
}

void PaletteEnableCommand(WORD id, BOOL enable) noexcept
{
    ForEachPalette([&](const PALETTEINFO& e) {
        if (ToolbarFindButton(e.toolbar, id) >= 0)
            SendMessageA(e.toolbar, TB_ENABLEBUTTON, id, MAKELONG(enable ? 1 : 0, 0));
    });
}

BOOL PaletteIsCommandEnabled(WORD id) noexcept
{
    BOOL result = FALSE;
    bool found = false;
    ForEachPalette([&](const PALETTEINFO& e) {
        if (found || ToolbarFindButton(e.toolbar, id) < 0) return;
        found = true;
        result = SendMessageA(e.toolbar, TB_ISBUTTONENABLED, id, 0) ? TRUE : FALSE;
    });
    return result;
}

void PaletteCheckCommand(WORD id, BOOL check) noexcept
{
    ForEachPalette([&](const PALETTEINFO& e) {
        if (ToolbarFindButton(e.toolbar, id) >= 0)
            SendMessageA(e.toolbar, TB_CHECKBUTTON, id, MAKELONG(check ? 1 : 0, 0));
    });
}

short PaletteRemoveCommand(WORD id) noexcept
{
    ForEachPalette([&](const PALETTEINFO& e) {
        ToolbarRemoveEntry(e.toolbar, id);
        bool shown = false;
        for (int k; (k = ToolbarFindButton(e.toolbar, id)) >= 0; shown = true) Delete(e.toolbar, k);
        if (shown) PaletteRefresh(e.panel, TRUE);
    });
    return 0;
}

void PaletteRefresh(HWND panel, BOOL clean) noexcept
{
    PALETTEINFO e{};
    if (pal::FindEntryByPanel(panel, &e) < 0) return;
    GXCore::Boundary([&] {
        HWND tb = e.toolbar;
        for (int k = 0, n = Count(tb); k < n; ++k) {
            BYTE style = ButtonAt(tb, k).fsStyle;
            if (style != TBSTYLE_SEP && style != TBSTYLE_BUTTON && style != TBSTYLE_CHECK) {
                Delete(tb, k);
                break;
            }
        }
        if (clean) Clean(tb);
        bool any = false;
        for (int k = 0, n = Count(tb); k < n && !any; ++k) any = !IsSeparator(tb, k);
        if (!any) {
            DockBarShow(e.palette, FALSE);
            return;
        }
        SendMessageA(tb, TB_AUTOSIZE, 0, 0);
        if (e.docked && e.visible) {
            RECT r;
            GetWindowRect(e.panel, &r);
            int bar = e.bar;
            for (int b = 0; b < 4; ++b)
                if (GetParent(e.panel) == Toolkit.bars[b]) bar = b;
            PaletteMoveTo(e.palette, bar, POINT{r.left, r.top});
            InvalidateRect(e.panel, nullptr, TRUE);
        } else if (!e.docked) {
            RECT c;
            GetClientRect(e.palette, &c);
            pal::FitFloating(e, c.right);
        }
        RebuildTips(tb);
    });
}

void BarPopSetItems(int16_t popupId, WORD command) noexcept
{
    HWND pop = FindPop();
    if (!pop) return;
    PopLoadItems(pop, static_cast<uint16_t>(popupId));
    long count = PopGetCount(pop);
    long index = static_cast<long>(command) - kBarPopId;
    if (index < count && index != PopGetCur(pop)) PopSetCur(pop, index);
    EnableWindow(pop, count > 0);
}

WORD BarPopGetCommand() noexcept
{
    HWND pop = FindPop();
    return pop ? static_cast<WORD>(kBarPopId + PopGetCur(pop)) : 0;
}
