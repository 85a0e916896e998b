// Process-wide variables of the toolkit (one user-interface thread).
#pragma once

#include <windows.h>

struct ToolkitState {
    HINSTANCE instance = nullptr;
    HWND mainWindow = nullptr;
    HWND desk = nullptr;
    HWND bars[4] = {};
    HWND status = nullptr;
    HACCEL toolkitAccel = nullptr; // IDA_SCREENS, left to the system
    HACCEL appAccel = nullptr;
    HWND deskActive = nullptr; // the desk window held as active
};

extern ToolkitState Toolkit;
