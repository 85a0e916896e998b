// Code and label fields of the screens: a typed shortcut expanded into the
// code or the label it stands for, "0" completing an account number to its
// length, and the code or label of the record selected in a list copied in.
// These show their failures themselves (message table 2350).
#pragma once

#include <cstdint>

#include <windows.h>

#pragma pack(push, 1)
// What a record list hands with its notifications: its request code, then
// its window.
struct LISTNOTIFYBLOCK {
    int16_t code;
    HWND list;
};
#pragma pack(pop)

// The record of the accounting base whose shortcut (cut to 7 characters)
// is exactly this one, read through a shortcut index (4, 16, 35, 82, 88 or
// 100) into record: 1 found, 0 not found or failed.
short ReadByShortcut(short index, const char* shortcut, void* record);
// Code index 4 general accounts, 16 analytic sections, 25 reporting
// accounts, 35 third parties: 1 when the control was rewritten.
short CompleteCodeField(HWND window, short control, short index, const char* text);
// The label of the first record whose shortcut the text is, among standard
// labels, general accounts, sections, third parties, entry and grid
// models: 1 when the control was rewritten.
short ExpandLabelShortcut(HWND window, short control, const char* text);
// The record selected in the search results window when it is open, else in
// the list of the block: 1 when read.
short ReadSelectedListRecord(const LISTNOTIFYBLOCK* block, void* record);
short CopySelectedCodeToCtrl(HWND window, short control, const LISTNOTIFYBLOCK* block);
short CopySelectedLabelToCtrl(HWND window, short control, const LISTNOTIFYBLOCK* block);
