// Stand-ins of command surfaces not built yet (see barsnotyet.h).
#include "gxtk/barsnotyet.h"

void OutbEnableCommand(WORD, BOOL) noexcept {}
void OutbRemoveCommand(WORD) noexcept {}
