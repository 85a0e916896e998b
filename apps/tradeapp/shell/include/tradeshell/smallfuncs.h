// Small functions many screens, lists and processings share: dates of a
// default range and of month ends, the EAN check digit, the grouped code
// check, the labels of small accounting enumerations, two text case
// functions, and a few window services.
#pragma once

#include <cstdint>

#include <windows.h>

#include "gxtk/text/dates.h"

// Messages 2044 and 2045 of table 2001 with item `item` of string list
// `list` as their argument; the button pressed.
int ShowIndStrMessage2044(unsigned short list, unsigned short item);
int ShowIndStrMessage2045(unsigned short list, unsigned short item);

// An empty (0) from date becomes 1 January, an empty to date 31 December,
// of today's year (today 0: the system's date).
void DefaultDateRange(PACKEDDATE* from, PACKEDDATE* to, PACKEDDATE today = 0);
// The month's last day; February keeps a day within its end.
void SetDayToMonthEnd(PACKEDDATE* date);
// The date with that day, in the next month when asked, cut to the month's end.
PACKEDDATE DateWithDay(PACKEDDATE date, int day, bool nextMonth);

// 1 when the last digit is the GS1 check digit of the others.
int IsValidEanCheckDigit(const char* digits);
// Nine controls from first: 0 when the first is empty or a group but the
// last non-empty one holds fewer than 4 characters; else 1.
int CheckGroupedCode(HWND window, int firstControl);

// Text numbers of the labels of small accounting enumerations (0: none).
short GetCompteGTypeLabelId(short type);
short GetCompteATypeLabelId(short type);
short GetJournalTypeLabelId(short type);
short GetCompteGReportLabelId(short report);
short GetLabelId2390(short code);
short GetLabelId2384(short a, short b);
short GetLabelId2392(short code);
short GetLabelId2387(short code);
short GetLabelId2395(short code);
short GetEcritureSyncLabelId(short kind);

// The letters a to z in upper case (others kept); the text's length.
size_t StrToUpperAscii(char* text);
// A first letter a to z in upper case.
void StrCapitalizeFirst(char* text);
int TabGetItemCount(HWND window, int control);
// Message 3039 to the screens until one answers nonzero; then the active
// screen is activated again. 1.
int BroadcastScreenMessage();
// The name of free field n of a file (empty when there is none or on failure).
void GetAuxFieldName(short base, short file, short number, char* name);
// The status bar's currency text: item 27 of string list 2013 and the
// symbol of the currency shown (empty with no company open).
void ShowCurrencyStatus();
// The modified flag of the document window's header controls.
void MarkDocCtrlsModified(HWND window, int flag);
