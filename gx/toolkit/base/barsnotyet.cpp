// Stand-ins of command surfaces not built yet (see barsnotyet.h).
#include "gxtk/barsnotyet.h"

#include "gxtk/commands/cmdstate.h"

void PaletteEnableCommand(WORD, BOOL) noexcept {}
void PaletteRemoveCommand(WORD) noexcept {}
BOOL PaletteIsCommandEnabled(WORD id) noexcept
{
    return CmdIsEnabled(id);
}
