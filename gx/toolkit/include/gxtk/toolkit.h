// Toolkit start and stop, the main frame and its children, accelerators.
//
// The frame of a program is its own window; the procedure of the program
// passes every message it does not handle to AppFrameWndProc, which creates
// the desk (id 11), four dock bars (ids 0 top, 1 bottom, 2 left, 3 right)
// and the status bar (id 10), and lays them out.
#pragma once

#include <windows.h>

#include "gxtk/base/hdlarray.h"

// 0, or the code of the first failing step (the toolkit is stopped again).
short GxToolkitInit(HINSTANCE instance) noexcept;
void GxToolkitDone() noexcept;

void GxSetInstance(HINSTANCE instance) noexcept;
HINSTANCE GxGetInstance() noexcept;
void GxSetMainWindow(HWND window) noexcept;

HWND ModGetMainWindow() noexcept;
HWND ModGetDeskWindow() noexcept;
HWND ModGetDockBar(int index) noexcept;
HWND ModGetStatusBar() noexcept;

void StatusSetText(const char* text) noexcept;
UINT GetWheelScrollLines() noexcept;

// -1 for any size keeps the current size of that child.
void ModLayoutFrame(HWND frame, int outlook, int left, int right, int top, int bottom) noexcept;
LRESULT CALLBACK AppFrameWndProc(HWND frame, UINT msg, WPARAM wp, LPARAM lp);

// The application table; the given table is consumed.
void AccelInstall(HACCEL table) noexcept;
HDLARRAY AccelToArray(HACCEL table) noexcept;
HACCEL AccelFromArray(HDLARRAY entries) noexcept;
HACCEL GxGetAccelerators() noexcept;
HACCEL GxGetToolkitAccelerators() noexcept;
bool AccelFindCommand(HACCEL table, WORD command, WORD* key, BYTE* flags) noexcept;

// Ids of the frame's children.
enum : int { FRAME_ID_STATUS = 10, FRAME_ID_DESK = 11 };
