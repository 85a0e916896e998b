// Rebuilding an open window from another template: controls whose id is in
// both templates survive untouched; the others are destroyed or created.
#pragma once

#include <cstdint>

#include <windows.h>

#include "gxtk/records.h"

short WinLoadTemplate(HWND window, int16_t templateId, WINPROC proc, LPARAM userParam) noexcept;
short WinAttachTemplate(HWND window, int16_t templateId, LPARAM userParam) noexcept;
short WinRebuildFromTemplate(HWND window, int16_t templateId, WINPROC proc, LPARAM userParam) noexcept;
