// Budgets and observations moved back one fiscal year when a new year is
// written into the accounting settings, so that the new year starts empty.
// They walk the whole linked accounting base record by record.
#pragma once

#include "gxtk/text/dates.h"

// What runs between two budget records: the busy window and its messages.
using BUDGETYIELD = void (*)();
void BudgetYieldToInterface();

// Every budget record (files 3, 7, 34) loses its oldest year pair of slots
// and gets an empty newest pair; every allocation record (files 4, 8) moves
// its values two places back, the newest pair kept. 0 or the failure's
// code; the records rewritten before a failure stay so.
short ShiftBudgetSlots(BUDGETYIELD yield = BudgetYieldToInterface);
// Direction 1 at level 0 (the form of a new fiscal year) shifts the slots;
// other forms do nothing. 0 or the failure's code, whatever its sign.
short ShiftBudgetYears(short direction, short level, PACKEDDATE date, short yearCount, short yearIndex,
                       BUDGETYIELD yield = BudgetYieldToInterface);
// Every observation, cycle instruction and table element one year back,
// walking each index down from its last key; in files 50 and 51 the walk
// ends at the first record of year index 0. 0 or the failure's code.
short ShiftObservationYears();
