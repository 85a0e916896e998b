// Journal months and centralisation entries of the accounting base, and the
// fiscal years of its settings, as the accounting transfer and the payment
// screens write entries month by month.
#pragma once

#include "gxtk/base/hdlarray.h"
#include "gxtk/text/dates.h"

#pragma pack(push, 1)
// An element of a journal-month lock list, searched on its first 10 bytes.
struct JMOUVLOCK {
    char JO_Num[8];
    PACKEDDATE JM_Date;
    long position;
    short count;
};
#pragma pack(pop)
static_assert(sizeof(JMOUVLOCK) == 16, "journal-month lock element");

// Creates the journal's month of the date when missing (locked for
// modification and its position, a long, appended to *newMonths when a list
// is given; a null list is made), or clears
// the printed mark of an existing one. Failures raised.
void EnsureJMouv(const char* journal, PACKEDDATE date, HDLARRAY* newMonths);
// A read lock on the journal month of the entry at `position`, counted in
// the list: 0 or the failure's code.
short LockJMouvOfEcriture(unsigned long position, HDLARRAY* list);
short UnlockJMouvOfEcriture(unsigned long position, HDLARRAY* list);
// Releases every lock of the list and frees it.
short UnlockAllJMouv(HDLARRAY* list);
// 2 for an IFRS journal (JO_IFRS set), else 0; journal: an F_JOURNAUX image.
short JournalNorme(const void* journal);
// Fills a centralisation entry (F_ECRITUREC image, its JM_Date and EC_Sens
// kept) for the journal's account: day k (0 the month's last), amount x.
void BuildCentralisation(void* entry, PACKEDDATE day, double amount, const void* journal);
// Sets *lastIsOther to 0 when the last entry of the journal's month is a
// centralisation entry, 1 when it is another; unchanged for an empty month.
void IsJMouvCentraliseLast(const char* journal, PACKEDDATE month, short* lastIsOther);
// The record position of the month's centralisation entry of the account
// (0 when none; a failure is shown), copied into entry (260 bytes); sense
// the side looked for (flag 0: the other side), *yearEnd the end of the
// fiscal year that ends in the date's month, else 0.
unsigned long FindCentralisation(short sense, void* entry, const char* account, PACKEDDATE date,
                                 PACKEDDATE* yearEnd, short flag);
// Writes fiscal year i (0 to 4) of P_DOSSIER under a modification lock of
// the record, and makes it the last one: 0 or the failure's code.
short SetExercice(PACKEDDATE start, PACKEDDATE end, short index);
// SetExercice, then the budgets and observations moved one year back; the
// first failure raised.
void SetExerciceAndRefresh(PACKEDDATE start, PACKEDDATE end, short index);
