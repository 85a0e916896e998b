// The user preferences in the registry (HKEY_CURRENT_USER, under the
// program's key followed by text 5751): loaded once at start-up into
// UserPrefs, edited in dialog 5750, written back once at the end; the
// per-document-kind settings and the preparation layout are written by
// their screens at once.
//
//  1. A missing key or value is never an error: the defaults apply.
//  2. Numbers are REG_SZ decimal texts; a text without digits reads 0.
#pragma once

#include <windows.h>

enum : unsigned short {
    IDS_PROGRAMKEYTEXT = 5770,
    IDS_PREFKEY = 5751,
    IDSL_PREFPRINT = 5751, // item 9: the preparation printer set-up value
    IDD_PREFERENCES = 5750,
    IDS_PREFPREPKEY = 5805,
    IDS_PREFTEXTVALUE = 5774,
};

void PrefLoadAll() noexcept;
void PrefSaveAll() noexcept;
int PrefDialogOpen() noexcept;
long PrefReadDocKindText(short domain, short kind, char* buffer, short b) noexcept;
void PrefWriteDocKind(short domain, short kind, const char* text, short b) noexcept;
long PrefSetPrepLayout(const char* path) noexcept;
void PrefGetPrepLayout(char* buffer) noexcept;
// The slot (0 to 31) of a document kind, -1 for none; its key's kind name.
short PrefKindSlot(short domain, short kind) noexcept;
// A numeric preference as stored: digits read as a decimal number.
short PrefParseNumber(const char* text) noexcept;
