// Shortcuts typed into a code field: when the text typed into the focused
// control is the shortcut (6 characters at most) of an item or of an
// account of a third party, the control receives the record's code (or its
// name or postal code), selected and marked modified, so that the screen's
// checks of the field then work on the full code. A control without the
// focus is left alone; an engine failure is shown (table 2001).
#pragma once

#include <windows.h>

// `type`: the account type the third party must have.
void ExpandComptetShortcut(HWND window, const char* text, short id, short type);
// choice 0 CT_Num, 1 CT_Intitule, 2 CT_CodePostal; another choice writes
// nothing but still selects the text and marks the control modified.
void ExpandComptetShortcutEx(HWND window, const char* text, short id, short type, short choice);
void ExpandArticleShortcut(HWND window, const char* text, short id);
// With `designation` set, AR_Design instead of AR_Ref.
void ExpandArticleShortcutAlt(HWND window, const char* text, short id, short designation);
