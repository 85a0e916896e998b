// A second start hands its command line to the running instance, which
// opens what was named (GXM_OPENFILES); the command line split into a file
// list.
#pragma once

#include <windows.h>

#include "gxtk/base/hdlarray.h"

// The registered message "WM_GXAPPLSTARTUP" (registered on first use).
UINT AppStartupMessage() noexcept;
// True when start-up goes on; false when the command line was handed to a
// running instance whose main window is shown (or handing it failed).
bool AppSingleInstance(const char* className, const char* commandLine) noexcept;
// The running instance's side of the start-up message: 0.
LRESULT AppOnStartupMessage(HWND frame) noexcept;
// Handle array of 260-byte entries, null when no token.
HDLARRAY CmdLineToFileList(const char* commandLine) noexcept;
// The position after the token copied into dest (at most size - 1
// characters); an empty dest means no more tokens.
const char* CmdLineNextToken(const char* text, char* dest, int size) noexcept;
