// The main window's menu bar held as data: the standard model, taken from the
// bar the application built, and the personalised model the user edits; one
// switch decides which of the two is on the screen (and whether screens are
// personalised). File shortcuts are commands IDM_FILESHORTCUT to
// IDM_FILESHORTCUTLAST that open a document or a program.
//
// A model is a handle array of MENUMODELITEM in menu order; a pop-up's item
// owns its sub-model. Models handed out by the ...Copy functions belong to
// the caller (MenuModelFree).
#pragma once

#include <cstdint>

#include <windows.h>

#include "gxtk/base/hdlarray.h"

typedef HDLARRAY MENUMODEL;

enum : int32_t {
    MENUITEM_COMMAND = 0,
    MENUITEM_POPUP = 1,
    MENUITEM_SEPARATOR = 2,
    MENUITEM_FILE = 3, // a file shortcut
};

constexpr int kMenuTextSize = 256;

// Memory form: the sub-model is a pointer-sized handle.
struct MENUMODELITEM {
    int16_t id;
    int32_t kind;
    char text[kMenuTextSize]; // without the shortcut part; empty: the command table's text
    MENUMODEL sub;            // pop-ups only
    char path[MAX_PATH];      // file shortcuts only
};

// Module start and end. MenuPersoStart runs once the application's bar is
// built and the personalised model loaded (settings/menustore.h).
short MenuPersoInit() noexcept;
short MenuPersoStart() noexcept;
void MenuPersoDone() noexcept;

// Personalisation on (1) or off (0), menus and screens alike.
void SettingsSetStoreMode(int mode) noexcept;
int SettingsGetStoreMode() noexcept;
// The second settings switch (the program's command 33801): on (1) or off
// (0), for the run; off at start.
void SettingsSetSecondSwitch(int on) noexcept;
int SettingsSecondSwitch() noexcept;

// The bar rebuilt from the model the switch names.
short MenuApplyCurrent() noexcept;
MENUMODEL MenuGetPersoModelCopy() noexcept;
MENUMODEL MenuGetStdModelCopy() noexcept;
// Installs a copy (the caller keeps its model) and shows it when it differs
// from the bar and the switch is on.
short MenuSetPersoModel(MENUMODEL model) noexcept;

MENUMODEL MenuModelNew() noexcept;
void MenuModelFree(MENUMODEL model) noexcept;
MENUMODEL MenuModelCopy(MENUMODEL model) noexcept;
bool MenuModelDiffers(MENUMODEL a, MENUMODEL b) noexcept;
// True when the model has items and differs from the standard model.
bool MenuPersoDiffers(MENUMODEL model) noexcept;
// Unknown commands removed, empty texts of known ones filled, depth first.
void MenuModelPrune(MENUMODEL* model) noexcept;

short MenuModelFromMenu(MENUMODEL* model, HMENU menu) noexcept;
MENUMODEL MenuModelFromMainMenu() noexcept;
short MenuBuildFromModel(MENUMODEL model, HMENU target, HMENU live, bool update) noexcept;
// The model on the main window; the old bar stays on a failure.
short MenuApplyModel(MENUMODEL model) noexcept;

// The command's flags ANDed with mask; 0 for an unknown command.
LONG CmdHasFlag(WORD id, LONG mask) noexcept;
bool IsRecentFileCommand(WORD id) noexcept;
// The status text of a file shortcut (256 bytes), empty when none.
void MenuShortcutStatusText(WORD id, char* text) noexcept;
short MenuRunShortcut(WORD id) noexcept;
