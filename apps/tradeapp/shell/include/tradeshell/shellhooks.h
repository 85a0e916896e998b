// What the module, the main window and the commands ask of the company
// file, the preferences, the workspace and the status bar, which live beside
// them in this library. Those parts fill their entries once at start-up
// (ShellSetHooks, before Run); a null entry means the service is not there:
// its commands stay disabled and its step of start-up or shutdown is skipped.
#pragma once

#include <windows.h>

#include "gxtk/records.h"

// Preferences the shell reads when a command or a timer runs (fields of
// UserPrefs).
enum SHELLPREF : int {
    SHELLPREF_POLLSECONDS,   // engine polling interval, seconds
    SHELLPREF_ASSISTED,      // assisted mode
    SHELLPREF_LARGEBUTTONS,  // large tool-bar buttons
    SHELLPREF_CONFIRMDELETE, // deletion confirmation: 2 asks question 2037
    SHELLPREF_KEEPOPEN,      // keep the company open when a companion starts
    SHELLPREF_LISTDEFAULT,   // sixth option: 1 makes 152 the lists' default item
    SHELLPREF_SEPARATEWINDOW // screen requests open separate windows
};

struct SHELLHOOKS {
    // Commands 33025, 33026 and the closing of the company (true when closed).
    void (*newCompanyFile)();
    void (*openCompanyFile)();
    bool (*closeCompany)();
    // Preferences: loaded at start, saved at the end, dialog of command 33795.
    void (*loadPreferences)();
    void (*savePreferences)();
    void (*preferencesDialog)();
    // A parameter record changed by another station (message 1527).
    void (*vracChanged)(short base, short record, const void* image);
    // The command line's files and options (message 1034).
    void (*openCommandLine)(const FILELIST* files);
    // The workspace file, written by the quit test while a company is open.
    void (*writeWorkspace)();
    // The status bar's parts laid out for the main window's width.
    void (*layoutStatusBar)(HWND mainWindow);
    // The status bar's count text (empty clears it; the main window writes
    // the counts itself) and record display.
    void (*setCountText)(const char* text);
    void (*setRecordDisplay)(LRESULT answer);
    // The workspace requests (message 1231): sub-code and its block.
    LRESULT (*workspaceRequest)(WPARAM subCode, LPARAM block);
};

// The hooks are copied; null entries keep their defaults.
void ShellSetHooks(const SHELLHOOKS& hooks) noexcept;
const SHELLHOOKS& ShellHooks() noexcept;

// The company's state and the user's preferences (tradestate) as the
// shell reads them: a base number is -1 while its database is not open.
bool ShellCommercialOpen() noexcept;
short ShellCommercialBase() noexcept;
short ShellAccountingBase() noexcept;
long ShellPref(SHELLPREF which) noexcept;
void ShellSetPref(SHELLPREF which, long value) noexcept;
