// The cached copies of the 57 parameter records (0 to 56) of the open
// commercial database: exact images of the records as their classes hold
// them, read by every screen and processing instead of the stored records.
//
//  1. Each copy has the image length of its record; the storage lives for the
//     whole run and is zero until a file is loaded.
//  2. LoadCommercialParameterCache copies records 0 and 1 first, then 2 to 44,
//     50, 52, 51, 53, 45 to 49, 54, 55 and 56; a record whose image length is
//     not its copy's fails before anything of it is copied.
//  3. A writer never changes a copy in place: it writes the stored record,
//     announces it, and the copy is read again (RefreshCommercialParameter).
#pragma once

#include <cstddef>

namespace VodexObjet {
class CVXDATABASE;
}

const short CIAL_PARAMETER_COUNT = 57;

// The copy of parameter record n (0 to 56), null for another number.
unsigned char* CialParameterImage(short n) noexcept;
size_t CialParameterSize(short n) noexcept;

// The copies of the records that the business functions read by name.
extern unsigned char* const DossierCialTable;   // 0 P_DOSSIERCIAL
extern unsigned char* const ParametreCialTable; // 1 P_PARAMETRECIAL
extern unsigned char* const ArrondiTable;       // 4 P_ARRONDI
extern unsigned char* const OrgaVenTable;       // 8 P_ORGAVEN
extern unsigned char* const OrgaAchTable;       // 9 P_ORGAACH
extern unsigned char* const OrgaStoTable;       // 10 P_ORGASTO
extern unsigned char* const SoucheTable;        // 13 P_SOUCHE
extern unsigned char* const CatTarifTable;      // 15 P_CATTARIF
extern unsigned char* const CatComptaTable;     // 16 P_CATCOMPTA
extern unsigned char* const ExpeditTable;       // 18 P_EXPEDITION
extern unsigned char* const CondLivrTable;      // 19 P_CONDLIVR
extern unsigned char* const PreferencesTable;   // 20 P_PREFERENCES
extern unsigned char* const CounterTable;       // 34 P_COLREGLEMENT
extern unsigned char* const InterneTable;       // 44 P_INTERNE

// Copies every parameter record of the open database into the cache (the
// order of 2.); a failure raises and leaves the copies already made.
void LoadCommercialParameterCache(VodexObjet::CVXDATABASE& db);
// Reads record n again and copies it (the change message of another station).
void RefreshCommercialParameter(VodexObjet::CVXDATABASE& db, short n);
// Zeroes every copy (the file closed).
void ClearCommercialParameterCache() noexcept;
