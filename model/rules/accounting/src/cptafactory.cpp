#include "cptarules/cptafactory.h"

#include "cptarules/p_analyseappl.h"
#include "cptarules/p_analytiqueappl.h"
#include "cptarules/p_banquestructappl.h"
#include "cptarules/p_colonncptaappl.h"
#include "cptarules/p_conveurocptaappl.h"
#include "cptarules/p_crisqueappl.h"
#include "cptarules/p_deviseappl.h"
#include "cptarules/p_dossierappl.h"
#include "cptarules/p_filtrerevappl.h"
#include "cptarules/p_fiscalappl.h"
#include "cptarules/p_lettrageappl.h"
#include "cptarules/p_natureappl.h"
#include "cptarules/p_rappelappl.h"
#include "cptarules/p_registreappl.h"
#include "cptarules/p_reglementappl.h"
#include "cptarules/p_rejetappl.h"
#include "cptarules/p_resultatappl.h"
#include "cptarules/p_servicecptaappl.h"
#include "cptarules/p_statistiqueappl.h"
#include "cptarules/p_tiersappl.h"
#include "vxmodel/recsupport.h"

VodexObjet::CVXVRAC* CCPTAFACTORYAPPL::CreateVrac(VodexObjet::CVXDATABASE* database, short vrac)
{
    switch (vrac) {
    case 0:
        return VxRec::New<CPDOSSIERAPPL>(database);
    case 1:
        return VxRec::New<CPANALYTIQUEAPPL>(database);
    case 2:
        return VxRec::New<CPANALYSEAPPL>(database);
    case 3:
        return VxRec::New<CPSTATISTIQUEAPPL>(database);
    case 4:
        return VxRec::New<CPCOLONNCPTAAPPL>(database);
    case 5:
        return VxRec::New<CPREGLEMENTAPPL>(database);
    case 6:
        return VxRec::New<CPRAPPELAPPL>(database);
    case 7:
        return VxRec::New<CPNATUREAPPL>(database);
    case 8:
        return VxRec::New<CPTIERSAPPL>(database);
    case 9:
        return VxRec::New<CPREGISTREAPPL>(database);
    case 10:
        return VxRec::New<CPDEVISEAPPL>(database);
    case 11:
        return VxRec::New<CPREJETAPPL>(database);
    case 12:
        return VxRec::New<CPCRISQUEAPPL>(database);
    case 13:
        return VxRec::New<CPLETTRAGEAPPL>(database);
    case 14:
        return VxRec::New<CPFILTREREVAPPL>(database);
    case 15:
        return VxRec::New<CPBANQUESTRUCTAPPL>(database);
    case 16:
        return VxRec::New<CPCONVEUROCPTAAPPL>(database);
    case 17:
        return VxRec::New<CPSERVICECPTAAPPL>(database);
    case 18:
        return VxRec::New<CPRESULTATAPPL>(database);
    case 19:
        return VxRec::New<CPFISCALAPPL>(database);
    default:
        return CPTA::CCPTAFACTORY::CreateVrac(database, vrac);
    }
}
