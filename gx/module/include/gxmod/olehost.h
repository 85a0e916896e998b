// The ActiveX control host: "ClsOle" template controls (window text: the
// control's ProgID) that create, embed, activate in place and draw an
// ActiveX control, and close it with their window.
//
// The module start calls OleHostInit when it names an accelerator table;
// without it no "ClsOle" window can be created. The module's termination
// calls OleHostDone.
#pragma once

#include <windows.h>

// Registers "ClsOle", creates the application's in-place frame object and
// installs the accelerator table as the application's (consumed); when the
// class exists already, nothing. 0, or -100 on failure.
short OleHostInit(HACCEL table) noexcept;
// Releases the in-place frame object, when there is one.
void OleHostDone() noexcept;
// True when the in-place active control or the application's accelerators
// took the key; false without the frame object. The loops' message filter
// calls it for every key press.
BOOL OleHostTranslateAccel(MSG* msg) noexcept;
