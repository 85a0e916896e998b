// Due dates of payment schedules, and the week and month lengths of dates
// that the document screens and the print fields show.
#pragma once

#include "gxtk/text/dates.h"

#pragma pack(push, 1)
// A payment condition, as the third party's terms (F_REGLEMENTT from
// N_Reglement) and the elements of a payment-terms model lay it out.
struct REGLEMENTCOND {
    short N_Reglement;
    // 0 net days, 1 end of month, 2 end of month after the days.
    short RT_Condition;
    short RT_NbJour;
    // Days of the month on which payments fall; 0 ends the list.
    short RT_JourTb[6];
    // 0 percentage, 1 balance, 2 amount.
    short RT_TRepart;
    double RT_VRepart;
};
#pragma pack(pop)
static_assert(sizeof(REGLEMENTCOND) == 28, "the terms' layout from N_Reglement");

// The payment schedule of a document (F_DOCENTETE image): its entries in
// F_DOCREGL from the payment terms of its third party (nothing for domains
// 2 and 4), or from the elements of its payment-terms model MR_No (nothing
// for domain 2 or without model), and a balance entry when none is given.
// Existing entries stay; failures raised.
void CreateDocReglFromTiers(const void* header);
void CreateDocReglFromModele(const void* header);
// The due date of a payment made on that condition from base date `base`;
// the base date itself for a condition other than 0 to 2.
PACKEDDATE ComputeEcheanceDate(PACKEDDATE base, const REGLEMENTCOND& condition) noexcept;
// The ISO 8601 week (1 to 53) of the date; *weekYear (when given) the year
// - 1900 that the week belongs to.
short DateIsoWeek(PACKEDDATE date, short* weekYear) noexcept;
short DateDaysInMonth(PACKEDDATE date) noexcept;
// The last day of the month as the schedules count it: February has 29
// days when its year - 1900 is a multiple of 4.
short ScheduleMonthLength(int month, int year) noexcept;
