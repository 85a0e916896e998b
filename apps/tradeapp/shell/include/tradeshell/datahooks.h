// The main window's answers to the database toolkit's requests
// (GXM_SEARCHREQ, sub-codes SREQ_*): the bases of the description sets, the
// "%" field names, the application's pick lists, the records a list leaves
// out, the values, tests and updates of the fields the application keeps,
// and the screen of a record.
#pragma once

#include <cstdint>

#include <windows.h>

#include "gxtk/db/search/search.h"

// One request: its answer, or the failure's code sign-extended when a hook
// failed (nothing is shown).
LRESULT HostDataHook(WPARAM code, LPARAM block) noexcept;

// The range numbers (1-based in P_GAMME) behind the positions of the range
// lists 17006 (product ranges) and 17010 (quantity ranges); position 0 is
// no range. Filled when those lists are built.
constexpr int kRangePositions = 50;
extern int16_t ProductRangeByPosition[kRangePositions];
extern int16_t QuantityRangeByPosition[kRangePositions];
// Rebuilds both tables from the cached P_GAMME.
void BuildRangePositionTables() noexcept;

// The criteria test by field identifier: 1 when the record satisfies the
// criterion or its file has no tester, 0 when not; engine failures raise.
short CritHookTest(const SEARCHTESTREQUEST& request);
// The criterion's positions mapped through a range table, the value tested
// as a short; 0 when a bound is negative or 50 or more.
short CritTestRangePos(const CRITTEST& crit, int16_t value, const int16_t* table);
// An amount of the commercial (resp. accounting) database tested in the
// equivalence currency when that is not the database's own currency.
short CritTestAmount(const CRITTEST& crit, double amount);
short CritTestAccountAmount(const CRITTEST& crit, double amount);
// Free field (identifier - 0x8044) of the file's current record.
short CritHookFreeField(const CRITTEST& crit, short base, short file);

// The value of an application field (SREQ_GETVALUE): 1 when answered.
LRESULT HostFieldValue(SEARCHGETVALUEREQUEST& request);
// A bulk update of one field (SREQ_WRITEVALUE): 0 done or ignored, else
// raises the refusal or the engine failure.
LRESULT HostWriteField(SEARCHWRITEREQUEST& request);
LRESULT HostWriteAccountingField(SEARCHWRITEREQUEST& request, short base);
// 1 when the application leaves the record out of that list.
LRESULT HostSkipRecord(const SEARCHSKIPREQUEST& request);
// A "%" label replaced by the application's name; bad numbers keep it.
void HostFieldName(char* name);
