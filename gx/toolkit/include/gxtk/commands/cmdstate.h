// The process-wide command-state table: one entry per command of the
// application (menu item, tool-bar button, outlook-bar item), loaded from a
// "CMDDESCR" resource, enabling each command on every surface at once.
//
// Invariants:
//  1. There is one table or none; a failed load leaves none.
//  2. A command locked by flag 0x8 is never enabled by CmdEnable.
//  3. Shortcut modifiers are kKeyAlt, kKeyCtrl, kKeyShift and kKeyExtended
//     (textcheck.h); kKeyExtended marks a navigation key of the grey block,
//     whose accelerator keeps its own code; without it the accelerator is
//     built on the numeric keypad's key.
#pragma once

#include <windows.h>

#include "gxtk/base/hdlarray.h"

// Command flags.
enum : LONG {
    CMD_IN_MENU = 0x1,
    CMD_ON_TOOLBARS = 0x2,
    CMD_ON_OUTLOOK = 0x4,
    CMD_LOCKED = 0x8,
    CMD_CUSTOM_SHORTCUT = 0x10,
    CMD_NOT_OFFERED = 0x20,
    CMD_MENU_HEADING = 0x40,
};

constexpr int kCmdTextSize = 255;

#pragma pack(push, 1)
// "CMDDESCR": the header, then 12-byte records up to the end or id 0.
struct CMDDESCRHEADER {
    short largeBitmap;
    short smallBitmap;
    short outlookBitmap;
    short shortTexts; // STR# lists: record n takes item n + 1
    short longTexts;
};
struct CMDDESCRRECORD {
    WORD id;
    short largeImage; // -1 for none, each
    short smallImage;
    short outlookImage;
    DWORD flags;
};
// A table entry, packed without gaps.
struct CMDSTATE {
    WORD id;
    LONG flags;
    LONG enabled;
    char shortText[kCmdTextSize];
    char longText[kCmdTextSize];
    char menuText[kCmdTextSize];
    short key; // -1 for none
    short modifiers;
    short largeImage;
    short smallImage;
    short outlookImage;
};
#pragma pack(pop)
static_assert(sizeof(CMDDESCRHEADER) == 10 && sizeof(CMDDESCRRECORD) == 12);

short CmdLoad(HINSTANCE module, short id) noexcept;
HGLOBAL CmdLoadResource(HINSTANCE module, short id, DWORD* size) noexcept;
// Scans the main window's menu and keeps its accelerators as the standard
// shortcuts.
void CmdInitShortcuts(HWND mainWindow) noexcept;
void CmdFreeAll() noexcept;

short CmdFind(WORD id, long* index) noexcept;
bool CmdIsKnown(WORD id) noexcept;
short CmdEnable(WORD id, BOOL enable) noexcept;
BOOL CmdIsEnabled(WORD id) noexcept;
short CmdGetFlags(WORD id, LONG* flags) noexcept;
short CmdSetFlags(WORD id, LONG flags) noexcept;
short CmdRemove(WORD id) noexcept;
// Buffers of kCmdTextSize bytes at least (tooltips 300).
short CmdGetShortText(WORD id, char* buffer) noexcept;
short CmdGetLongText(WORD id, char* buffer) noexcept;
short CmdGetMenuText(WORD id, char* buffer) noexcept;
short CmdGetTooltip(WORD id, char* buffer) noexcept;
bool ShortcutSuffix(char* buffer, short key, short modifiers) noexcept;
short CmdGetShortcut(WORD id, short* key, short* modifiers) noexcept;
short CmdSetShortcut(WORD id, short key, short modifiers) noexcept;
short CmdGetLargeImage(WORD id, short* index) noexcept;
short CmdGetSmallImage(WORD id, short* index) noexcept;
short CmdGetOutlookImage(WORD id, short* index) noexcept;
// 0, or -1 when the header gives no bitmap.
short CmdGetLargeBitmapId(short* id) noexcept;
short CmdGetSmallBitmapId(short* id) noexcept;
short CmdGetOutlookBitmapId(short* id) noexcept;
// New arrays of 2-byte command ids; null on failure.
HDLARRAY CmdListCustomShortcut() noexcept;
HDLARRAY CmdListMenuOffer() noexcept;

void CmdScanMenu(HMENU menu) noexcept;
// Owned by the caller; null on failure.
HACCEL CmdBuildAccelerators() noexcept;
void CmdReadAccelerators() noexcept;
void MenuShowShortcuts() noexcept;
bool KeyToKeypad(WORD key, WORD* mapped) noexcept;
void WinSendCommand(HWND window, WORD id) noexcept;
