// Control access: screens read and write their controls by id, in the
// program's own formats, and keep the control flags (hidden, modified,
// lockable) of the window's control list.
#pragma once

#include <cstdint>

#include <windows.h>

#include "gxtk/records.h"

// Time record of time fields and pickers.
struct TIMEREC {
    int16_t seconds;
    int16_t minutes;
    int32_t hours;
};

HWND DlgGetItem(HWND window, int16_t id) noexcept;
int16_t DlgGetItemKind(HWND window, int16_t id) noexcept;

// Id 0: every control. 0, or -1 when no control matched.
short DlgChangeItemFlags(HWND window, int16_t id, int32_t mask, int mode, int value) noexcept;
short DlgSetModified(HWND window, int16_t id, int flag) noexcept;
short DlgSetLockable(HWND window, int16_t id, int flag) noexcept;
int32_t DlgGetItemFlags(HWND window, int16_t id) noexcept;
BOOL DlgIsModified(HWND window, int16_t id) noexcept;
void DlgShowItem(HWND window, int16_t id, BOOL show) noexcept;
BOOL DlgIsItemVisible(HWND window, int16_t id) noexcept;
void DlgSetReadOnly(HWND window, BOOL lock) noexcept;

int DlgGetTextLength(HWND window, int16_t id) noexcept;
int DlgGetText(HWND window, int16_t id, char* destination) noexcept; // 4096 bytes
int DlgGetTextN(HWND window, int16_t id, char* buffer, int size) noexcept;
void DlgSetText(HWND window, int16_t id, const char* text) noexcept;
int16_t DlgGetInt(HWND window, int16_t id) noexcept;
int32_t DlgGetLong(HWND window, int16_t id) noexcept;
void DlgSetInt(HWND window, int16_t id, int16_t value) noexcept;
void DlgSetLong(HWND window, int16_t id, int32_t value) noexcept;
double DlgGetReal(HWND window, int16_t id, int decimals) noexcept;
void NumMakePicture(HWND window, int16_t id, double value, int decimals) noexcept;
uint16_t DlgGetDate(HWND window, int16_t id) noexcept;
void DlgSetDate(HWND window, int16_t id, uint16_t date) noexcept;
int32_t DlgGetLDate(HWND window, int16_t id) noexcept;
void DlgSetLDate(HWND window, int16_t id, int32_t date) noexcept;
void DlgGetTime(HWND window, int16_t id, TIMEREC* time) noexcept;
void DlgSetTime(HWND window, int16_t id, const TIMEREC* time) noexcept;
void DlgGetPickerTime(HWND window, int16_t id, TIMEREC* time) noexcept;
void DlgSetPickerTime(HWND window, int16_t id, const TIMEREC* time) noexcept;
int DlgGetValue(HWND window, int16_t id) noexcept;
void DlgSetValue(HWND window, int16_t id, int value) noexcept;
void DlgSetRadio(HWND window, int16_t first, int16_t last, int16_t selected) noexcept;
void DlgSetItemState(HWND window, int16_t id, int32_t state) noexcept;
void DlgSetItemImage(HWND window, int16_t id, int16_t imageId) noexcept;
void WinSetTitleFromItems(HWND window, unsigned short stringId, int count, ...) noexcept;

int16_t DlgGetFocusId(HWND window) noexcept;
int DlgSetFocus(HWND window, int16_t id, int start, int end) noexcept;
int DlgSelectAll(HWND window, int16_t id) noexcept;
void DlgGetSel(HWND window, int16_t id, int* start, int* end) noexcept;

void DlgGetItemRect(HWND window, int16_t id, RECT* rect) noexcept;
void DlgSetItemRect(HWND window, int16_t id, const RECT* rect, BOOL repaint) noexcept;
void DlgSetItemZOrder(HWND window, int16_t id, int16_t afterId) noexcept;
void DlgPlaceBefore(HWND window, int16_t id, int16_t beforeId) noexcept;
BOOL DlgIsTabStop(HWND window, int16_t id) noexcept;
void DlgSetTabStop(HWND window, int16_t id, BOOL flag) noexcept;
void DlgSetItemFont(HWND window, int16_t id, HFONT font) noexcept;
LRESULT DlgSendItemMessage(HWND window, int16_t id, UINT msg, WPARAM wp, LPARAM lp) noexcept;

int DlgSelectTab(HWND window, int16_t id, int16_t tabId) noexcept;
int DlgSelectTab2(HWND window, int ignored, int16_t id, int16_t tabId) noexcept;
int DlgGetSelectedTab(HWND window, int16_t id) noexcept;
void DlgShowTab(HWND window, int16_t id, int16_t tabId, BOOL show) noexcept;
void DlgSetTabText(HWND window, int16_t id, int16_t tabId, const char* text) noexcept;

// Default processing of GXM_COMMAND: the modified flag of a control whose
// value the command changed.
void DlgDefaultCommand(HWND window, int16_t id, const CMDRECORD* record) noexcept;
