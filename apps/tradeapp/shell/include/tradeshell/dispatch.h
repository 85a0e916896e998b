// The menu-command dispatch of the main window: each command id to its
// action, a disabled command dropped, unknown ids down the fallback chain
// (user reports, recent files, window list).
#pragma once

#include <windows.h>

// Command ids the shell names.
enum : WORD {
    kCmdWindowList = 97,
    kCmdScreen98 = 98,
    kCmdScreen99 = 99,
    kCmdNewCompany = 33025,
    kCmdOpenCompany = 33026,
    kCmdCloseCompany = 33027,
    kCmdRunDeferred = 33035,
    kCmdQuit = 33037,
    kCmdEquivalence = 33291,
    kCmdCurrencyInfo = 33292,
    kCmdToolBars = 33794,
    kCmdPreferences = 33795,
    kCmdAssisted = 33797,
    kCmdPollNow = 33798,
    kCmdOutlookBar = 33799,
    kCmdSettingsStore = 33800,
    kCmdSecondSwitch = 33801,
    kCmdAbout = 32773,
};

// The checks of the options menu's settings switches (33800, 33801).
void CheckSettingsSwitches() noexcept;
// Always 1.
LRESULT AppDoMenuCommand(HWND window, WPARAM wp, LPARAM lp);
// 33035 follows the deferred-print queue.
void AppRefreshMenus();
// True when the command has an action built in this program: a command
// without one stays disabled whatever its condition.
bool CommandIsBuilt(WORD id) noexcept;
