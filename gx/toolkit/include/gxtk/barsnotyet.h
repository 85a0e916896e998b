// Command surfaces of parts not built yet: the palette tool bars. They
// keep their names; for now the tool bars show a command as the command
// table holds it.
#pragma once

#include <windows.h>

void PaletteEnableCommand(WORD id, BOOL enable) noexcept;
void PaletteRemoveCommand(WORD id) noexcept;
BOOL PaletteIsCommandEnabled(WORD id) noexcept;
