// Registration of the toolkit's controls: pops, bitmap buttons, labels,
// the tool bar and the picture control.
#pragma once

#include <cstdint>

#include <windows.h>

// 0, or GXERR_NOMEMORY when a class cannot be registered.
short GxControlsRegister() noexcept;
void GxControlsUnregister() noexcept;

// Registers a class of the toolkit's instance; one already registered is
// kept. 0, or GXERR_NOMEMORY.
short GxRegisterClass(const WNDCLASSA& wc) noexcept;
// Unregisters the toolkit class of a control kind (CTRLKIND_*).
void GxUnregisterKindClass(int16_t kind) noexcept;
