// The personalised menu and screens in the registry, under the application's
// user key: "\Personnalisation\Menus" holds one key per top-level item
// ("Menu%2d", from 1) and one per sub-item of a pop-up ("Item%2d"), in menu
// order; "\Personnalisation\Ecrans" the personalised screens
// (settings/dlgperso.h).
//
// CustSave writes the whole tree aside first and puts it in place of the
// stored one only when it is complete: a failed save keeps the previous
// personalisation.
#pragma once

#include <windows.h>

#include "gxtk/commands/menumodel.h"

// The personalised model and the screens, read at start (before
// MenuPersoStart).
short CustLoad(const char* userKey) noexcept;
// Both written at exit; the menu only when it differs from the standard.
short CustSave(const char* userKey) noexcept;

// A new model; a copy of the standard model when nothing could be read;
// null only when memory runs out.
MENUMODEL MenuModelLoad(const char* userKey) noexcept;
short MenuModelSave(const char* userKey, MENUMODEL model) noexcept;
// Deletes the key's sub-keys, depth first; a sub-key that does not open
// stays.
short RegClearSubKeys(HKEY key) noexcept;
