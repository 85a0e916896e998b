// The trace file of long processings (imports, communications, exchanges)
// and the trace window that follows it as it grows. The file's name and the
// wording of its lines are the callers'; here texts are only appended.
//
// Every writer and the window hold one open of the file; it stays open, and
// unshared, from the first TraceOpen to the matching last TraceClose.
// Failures are shown (message table IDMT_BASE) and go no further.
#pragma once

#include <windows.h>

// 1, or 0 once the failure was shown. While the file is open only the count
// of opens grows: path is not read. The file must exist.
int TraceOpen(const char* path) noexcept;
// Nothing when the file is not open.
void TraceClose() noexcept;
// Appends the text as it is (its own CR LF; at most 32767 bytes), then
// tells the trace window. Nothing while the file is not open.
void TraceWrite(const char* text) noexcept;

// TraceOpen, then TraceShowWindow: the window holds that open until it
// closes. 1 when the window is shown.
int TraceShowFile(const char* title, const char* path) noexcept;
// Activates the trace window and gives back the open just made, or creates
// it (template IDD_TRACE) on the open file. 1 when the window is shown.
int TraceShowWindow(const char* title) noexcept;

// The window's procedure under its id, from application start to exit.
short TraceWndRegister() noexcept;
void TraceWndUnregister() noexcept;
