// The program's help file and its on-line manual. The help file is HTML Help
// when its extension is "chm" (any case), WinHelp otherwise; the manual is a
// document in the documentation folder, opened with the program registered
// for its type. The system calls go through a table that tests replace.
#pragma once

#include <windows.h>

struct HELPCALLS {
    HWND(WINAPI* htmlHelp)(HWND owner, LPCSTR file, UINT command, DWORD_PTR data);
    BOOL(WINAPI* winHelp)(HWND owner, LPCSTR file, UINT command, ULONG_PTR data);
    // Starts the program registered for the extension on the path, without
    // waiting: 0 or a toolkit code.
    short (*openDocument)(const char* extension, const char* path);
};
// Null puts the system's calls back.
void HelpSetCalls(const HELPCALLS* calls) noexcept;

void HelpSetFile(const char* file) noexcept;
void HelpDone() noexcept;
// HTML Help: 0 when a help window came, 1 when not; WinHelp: 0 or the
// system's last error.
DWORD HelpContents() noexcept;
DWORD HelpIndex() noexcept;
DWORD HelpContext(DWORD contextId) noexcept;
void HelpOnInfo(const HELPINFO* info) noexcept;
// Nonzero when HTML Help took the message.
BOOL HelpPreTranslate(MSG* msg) noexcept;

// The documentation folder's sub-folder and file; nonzero when the folder
// was found.
int ManualSetPath(const char* subFolder, const char* fileName) noexcept;
// A missing manual is asked for once (the chosen file is kept for the run).
short ManualOpen() noexcept;
