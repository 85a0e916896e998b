#include "cptaview.h"

#include "cpta/p_dossier.h"
#include "cptarules/cptadatabase.h"
#include "tradestate/cialcache.h"
#include "tradestate/cptacache.h"
#include "tradestate/databases.h"
#include "tradestate/installation.h"
#include "tradestate/userprefs.h"

namespace bizcpta {

short AccountingBase()
{
    return AccountingDbHandle;
}

short CommercialBase()
{
    return CommercialDbHandle;
}

const unsigned char* Dossier()
{
    return CptaDossierTable;
}

const unsigned char* Analytique()
{
    return CptaAnalytiqueTable;
}

const unsigned char* Tiers()
{
    return CptaTiersTable;
}

const unsigned char* ParametreCial()
{
    return ParametreCialTable;
}

short ExerciceCount()
{
    return CptaExerciceCount;
}

short CurrentExercise()
{
    return CptaCurrentExercise;
}

void RefreshDossier()
{
    RefreshAccountingParameter(AccountingDatabase(), CPTA::CPDOSSIER::VRAC_NUMBER);
}

void SetLastExercice(short index)
{
    CptaExerciceCount = static_cast<short>(index + 1);
}

bool SqlServer()
{
    return InstallationFlags.sqlServer != 0;
}

short FaxRecipient()
{
    return UserPrefs.secondService;
}

VodexObjet::CVXDATABASE* DatabaseObject()
{
    return &AccountingDatabase();
}

PACKEDDATE ExerciceStart(int i)
{
    if (i < 0 || i > 4) return 0;
    return Get<PACKEDDATE>(CptaDossierTable, CPTA::CPDOSSIER::Off::D_DebutExo + 2 * i);
}

PACKEDDATE ExerciceEnd(int i)
{
    if (i < 0 || i > 4) return 0;
    return Get<PACKEDDATE>(CptaDossierTable, CPTA::CPDOSSIER::Off::D_FinExo + 2 * i);
}

} // namespace bizcpta
