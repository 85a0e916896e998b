// The analytic lines of a general-ledger entry: the entry spread over the
// sections of a plan by the default distribution of its general account.
#pragma once

// 1 when at least one analytic line of plan 1 to 11 was inserted for the
// entry (F_ECRITUREC image), else 0. Amounts of fixed-amount lines are of
// the transfer's currency. Plans fed by the documents themselves, accounts
// without analytic option and unbalanced plans 1 to 5 without waiting
// section get nothing. With the export flag the lines belong to the export
// file of the transfer, which this program does not write yet: nothing is
// written. Failures are shown; the lines written before stay.
short WriteEntryAnalyticLines(short exportFlag, short currency, const void* entry, short reserved,
                              short plan);
