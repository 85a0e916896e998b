// Formatted edit fields: edit controls whose procedure checks every key,
// paste, cut, undo and programmatic text against the field's options
// before the control sees it. The field's window is told of changes and
// may refuse or alter characters through GXM_COMMAND (codes EDITN_*).
#pragma once

#include <cstdint>

#include <windows.h>

#include "gxtk/messages.h"

// Options of a field (EDITFORMAT). The first three are control styles and
// are not kept in the stored options.
enum : int32_t {
    EF_UPPER = 0x8,
    EF_LOWER = 0x10,
    EF_PASSWORD = 0x20,
    EF_TIME = 0x20000,
    EF_LDATE = 0x40000,
    EF_CODE = 0x80000,
    EF_VALIDATE = 0x100000,
    EF_DIGITS3CAPS = 0x200000,
    EF_CAPFIRST = 0x400000,
    EF_NUMBER = 0x800000,
    EF_DIGITS = 0x1000000,
    EF_DECCLASS2 = 0x2000000,
    EF_DECCLASS1 = 0x4000000,
    EF_DEC4 = 0x8000000,
    EF_DATE = 0x10000000,
    EF_LETTERS = 0x20000000,
    EF_ALNUM = 0x40000000,
};

// Blocks of the notifications: the 16-bit code first, natural alignment
// (the pointer of EDITN_CHECKTEXT at offset 8 on x64, as in every
// GXM_COMMAND record).
struct EDITNOTE_TEXT {
    int16_t code;
    const char* text;
};
struct EDITNOTE_CHAR {
    int16_t code;
    char ch;
};
struct EDITNOTE_VALIDATE {
    int16_t code;
    int32_t reason; // 1 leaving by Tab
    int32_t shift;  // 1 when Shift is down
};
struct EDITNOTE_KEY {
    int16_t code;
    int32_t wParam;
    int32_t lParam;
};

// A candidate text holds at most this many characters (the work block
// has one more byte for the terminating zero).
constexpr int kEditWorkSize = 2052;

short EditInit() noexcept;
void EditDone() noexcept;
LRESULT CALLBACK EditWndProc(HWND field, UINT msg, WPARAM wp, LPARAM lp);

short EditSetFormat(HWND field, int32_t options) noexcept;
int32_t EditGetFormat(HWND field) noexcept;
short EditSetDecimals(HWND field, int16_t decimals) noexcept;
int16_t EditGetDecimals(HWND field) noexcept;
void EditSetDecimalsClass1(int16_t decimals) noexcept;
void EditSetDecimalsClass2(int16_t decimals) noexcept;
int16_t EditGetDecimalsClass1() noexcept;
int16_t EditGetDecimalsClass2() noexcept;

// The candidate checks alone, without the notification EDITN_CHECKTEXT
// (window null) or with it (window and id given).
bool EditCheckText(const char* text, int32_t options, int16_t decimals, HWND window = nullptr,
                   int16_t id = 0) noexcept;

// 1 when the focused field of the active window accepts its value; reason
// 1 when leaving by Tab.
BOOL DlgValidateField(int reason) noexcept;
BOOL DlgValidateFocused() noexcept;

// The edit commands, to the focused window (the main window when none).
void EditUndo() noexcept;
void EditCut() noexcept;
void EditCopy() noexcept;
void EditPaste() noexcept;
LRESULT EditClear() noexcept;
// The menu states of those commands (the given ids), from the focused edit:
// undo when it can, cut and copy with a selection, paste with text on the
// clipboard, clear whenever an edit has the focus.
void EditUpdateUndoCommand(WORD id) noexcept;
void EditUpdateCutCommand(WORD id) noexcept;
void EditUpdateCopyCommand(WORD id) noexcept;
void EditUpdatePasteCommand(WORD id) noexcept;
void EditUpdateClearCommand(WORD id) noexcept;

// The locale's decimal separator ('.' when the locale gives none).
char EditLocaleDecimal() noexcept;
