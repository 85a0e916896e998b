// The process-wide menu models, for the personalised menu store.
#pragma once

#include "gxtk/commands/menumodel.h"

namespace menus {

// The personalised model as it is (owned by the menu state).
MENUMODEL PersoModel() noexcept;
// Takes the model in place of the personalised one, which is freed.
void ReplacePersoModel(MENUMODEL model) noexcept;
// The table's text of a known command: its menu text, else its short text.
bool CommandText(WORD id, char* text) noexcept;

} // namespace menus
