// Command surfaces of parts not built yet: the outlook bar and the dialog
// personalisation. They keep their names and do nothing for now.
#pragma once

#include <windows.h>

void OutbEnableCommand(WORD id, BOOL enable) noexcept;
void OutbRemoveCommand(WORD id) noexcept;
