// The cached copies of the accounting parameter records that the business
// functions read, filled when the accounting database is opened or linked.
//
//  1. Records cached: 0 P_DOSSIER, 1 P_ANALYTIQUE, 2 P_ANALYSE, 3
//     P_STATISTIQUE, 4 P_COLONNCPTA, 5 P_REGLEMENT, 6 P_RAPPEL, 7 P_NATURE,
//     8 P_TIERS, 9 P_REGISTRE, 10 P_DEVISE, 12 P_CRISQUE, 13 P_LETTRAGE,
//     15 P_BANQUESTRUCT, 17 P_SERVICECPTA; every other number has no copy.
//  2. CptaExerciceCount is the number of leading fiscal years (from year 0,
//     at most 5) whose start and end dates are both set.
//  3. CptaCurrentExercise is 0 to 4 and always below 5, also when no fiscal
//     year is defined.
//  4. CurrencyPictures[i], CurrencyDecimals[i] and format index 11 + i of
//     the number format table follow DeviseTable entry i (currency number
//     i + 1) whenever the cache is loaded.
#pragma once

#include <cstddef>

#include "gxtk/text/dates.h"

namespace VodexObjet {
class CVXDATABASE;
}

const short CPTA_CURRENCY_COUNT = 32;
const size_t CPTA_CURRENCY_SIZE = 172;
const size_t CPTA_PICTURE_SIZE = 32;

// The copy of accounting parameter record n, null when it has none (1.).
unsigned char* CptaParameterImage(short n) noexcept;
size_t CptaParameterSize(short n) noexcept;

extern unsigned char* const CptaDossierTable;    // 0 P_DOSSIER
extern unsigned char* const CptaAnalytiqueTable; // 1 P_ANALYTIQUE
extern unsigned char* const CptaReglementTable;  // 5 P_REGLEMENT
extern unsigned char* const CptaTiersTable;      // 8 P_TIERS
extern unsigned char* const DeviseTable;         // 10 P_DEVISE: 32 entries of 172 bytes
extern unsigned char* const CptaRisqueTable;     // 12 P_CRISQUE
extern unsigned char* const CptaLettrageTable;   // 13 P_LETTRAGE
extern unsigned char* const CptaServiceTable;    // 17 P_SERVICECPTA

extern short CptaExerciceCount;
extern short CptaCurrentExercise;

// The display picture of each currency entry and its number of decimals.
extern char CurrencyPictures[CPTA_CURRENCY_COUNT][CPTA_PICTURE_SIZE + 1];
extern short CurrencyDecimals[CPTA_CURRENCY_COUNT];

// Entry currency - 1 of DeviseTable, null for a currency outside 1 to 32.
const unsigned char* DeviseEntry(short currency) noexcept;

// Copies the records of 1., counts the fiscal years, finds the current one
// for today and takes the currencies' pictures over; a failure raises.
void LoadAccountingParameterCache(VodexObjet::CVXDATABASE& db);
void RefreshAccountingParameter(VodexObjet::CVXDATABASE& db, short n);
void ClearAccountingParameterCache() noexcept;

// The leading fiscal years of the cached P_DOSSIER with both dates set.
short CountCptaExercises() noexcept;
// The fiscal year of the cached P_DOSSIER that holds today: 0 while year 0
// has not ended; else the first year 1 to 4 that holds today; else the last
// year with a valid start; else 0.
short CptaFindCurrentExercise(PACKEDDATE today) noexcept;
// The pictures and decimals of 4. from DeviseTable.
void CacheCurrencyFormats() noexcept;
