// The drop-down of the third parties of one account type whose search key a
// kind control chooses (0 by number, 1 by classement, 2 by postal code), and
// the small utilities the screens use around drop-downs and record lists.
#pragma once

#include <cstdint>

#include <windows.h>

// Formats the entry control for the kind and binds the drop-down to the
// kind's index; failures raise.
void AttachComptetListByKind(HWND window, int16_t edit, int16_t pop, short kind);
// The postal-code list with leading rows; the entry control is not touched.
void AttachComptetCodePostalList(HWND window, int16_t edit, int16_t pop, short leadingRows);

// Callbacks: the drop-down's number is the low word of wp.
short OnComptetKindChanged(HWND window, short accountType, int16_t edit, int16_t kindControl, WPARAM wp,
                           void* request);
short ComptetCodePostalListProc(HWND window, short accountType, int16_t edit, WPARAM wp, void* request);
short ComptetListByKindProc(HWND window, short accountType, int16_t edit, short index, WPARAM wp,
                            void* request, int16_t kindControl);

// Deletes the drop-down's items (all but the first with keepFirst): the
// number deleted, or the first failing deletion's status.
short PopClearItems(HWND window, int16_t pop, short keepFirst);
// The analytic plans, with their numbers as codes when asked (then without
// the plans kept in column).
short FillPlanAnaCombo(HWND window, int16_t pop, short withCodes);
// Bit 0: "none" first, bit 1: the second leading text; then the 30 services.
short FillServiceCptaPop(HWND window, int16_t pop, short flags);
// Nonzero when a record-list request's file is not 39.
short IsNotFile39(const void* request);
// Each byte typed into the control as WM_CHAR (to the main window when the
// window has no such control): the number of characters sent.
int TypeTextIntoCtrl(HWND window, int16_t control, const char* text);
// The string resource's text as a path (a file name, no folder).
void MakeResPath(uint16_t textId, char* path);
// 1 and the chosen file in path (260 bytes), else 0; keep 0 starts from the
// default name.
short AskOpenFilePath(char* path, short keep);
// F_ARTPRIX of the item and the two range enumerators: 0 and the record,
// or 1 and a cleared image; engine errors raise.
short ReadArtPrixByKey(void* image, const char* itemRef, int32_t enum1, int32_t enum2);
