// What the screen personalisation dialog shares with the rest of the
// personalised screens.
#pragma once

#include <cstdint>
#include <vector>

#include <windows.h>

#include "gxtk/settings/dlgperso.h"

namespace perso {

// The field's label control: the first of its ids that is a button, a link
// or a static with a text; 0 for none or a field declared without label.
int16_t LabelControl(HWND window, int16_t flags, const int16_t* ids) noexcept;
// The template's DIALOGPERSO: its names list and entries.
bool Declaration(int16_t templateId, int16_t* names, std::vector<DLGPERSOENTRY>* entries) noexcept;

} // namespace perso
