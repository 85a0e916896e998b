// The accounting parameters the commercial program keeps in the linked
// accounting file: the management of the IFRS norm, the IFRS columns of the
// accounting lists, the plans shown in columns and the check of new general
// accounts against total accounts.
#pragma once

#include <cstdint>

#include <windows.h>

namespace VodexObjet {
class CVXFILE;
}

enum : unsigned short {
    kSqlIfrsComptet = 2359,
    kSqlIfrsJournal = 2360,
    kSqlIfrsJournalA = 2361,
    kSqlIfrsEcriture = 2362,
    kSqlIfrsEFinancier = 2363,
    kSqlIfrsEcritureR = 2364,
};

// A change of D_GestionIFRS applied to the window's copy of P_DOSSIER
// (1084 bytes): turned on, the IFRS plan defaults to 2 when the default
// plan is 1, else to 1; turned off, the IFRS plan and journals are cleared
// and, when it was on, the analytic imputations of the stored P_ANALYTIQUE
// too (written and announced).
void SetIfrsManagement(short value, unsigned char* dossier);
// Columns 28 and 29 of every layout of P_COLONNCPTA: their defaults with
// the flag, else withdrawn (2); written and announced.
void SetIfrsColumns(short flag);
// The check box's value; turning the management off while IFRS data exist
// sets the box back, selects it and raises the message of the first data
// found (28940 accounts to 28945 analytic entries).
int CheckIfrsCanBeRemoved(HWND window, const unsigned char* dossier, short control);
// 1 when a record uses the IFRS norm (SQL text or index walk by the
// installation).
short ComptetUsesIfrs();
short JournalUsesIfrs();
short JournalAUsesIfrs();
short EcritureUsesIfrs();
short EFinancierUsesIfrs();
short EcritureRUsesIfrs();
short RunHasIfrsQuery(unsigned short text);
// 1 to refuse a new detail general account that details a total account
// (asked with message 2385 of table 2350; Yes accepts), else 0.
short CheckCompteGTotalConflict(short base, const unsigned char* dossier, const char* number, short type);
// The 1-based number of the (n + 1)-th analytic plan shown in a column; 0.
short GetColumnPlanNumber(short n) noexcept;
// For the inquiry lists: 5, 3 or 4 for kinds 0, 1, 2 when the entries are
// synchronised, else the kind; the entry read first when its number is
// not 0. A failure is shown (table 2350).
short GetEcritureSyncKind(short kind, long entry);
// The drop-down callback of a section field of the IFRS plan: positioning
// is refused while the file has no IFRS plan and searches in it; the other
// requests go to the analytic sections' callback with plan 1. 0, else 1.
short CompteAIfrsComboProc(HWND window, WPARAM wp, void* request, int16_t edit);
// The marks of an entry in a list cell: bit 0 bitmap 2413, bit 1 bitmap 2412,
// each in a box two horizontal dialog base units wide from the cell's left.
void DrawEcritureMarks(HDC dc, const RECT* cell, short flags);
// The formula and creator of every free field of the source file, given to
// the field of the same position of the target.
void CopyAuxFieldDefinitions(VodexObjet::CVXFILE& source, VodexObjet::CVXFILE& target);
