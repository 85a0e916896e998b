// The defaults of a new accounting base.
#include <cstdlib>
#include <cstring>

#include "cialrules/rulesupport.h"
#include "cpta/f_interbancaire_indexes.h"
#include "cptarules/cptadatabase.h"
#include "cptarules/p_dossierappl.h"
#include "gxtk/base/restext.h"
#include "gxtk/text/dates.h"

using namespace CPTA;
using CialRules::IndexOf;

void CCPTADATABASEAPPL::Initialize()
{
    PACKEDDATE today = 0;
    DateToday(&today, nullptr);
    const int year = DateYear(today);
    InitVracs(DateMake(1, 1, year), DateMake(31, 12, year), 0, 0);
}

void CCPTADATABASEAPPL::InitVracs(PACKEDDATE start, PACKEDDATE end, short lgCg, short lgAn)
{
    CPDOSSIERAPPL& dossier = dynamic_cast<CPDOSSIERAPPL&>(GetVrac(CPDOSSIER::VRAC_NUMBER));
    dossier.InitDefaults(start, end, lgCg, lgAn);
    dossier.Write();
    // In number order, after the company parameters: P_TIERS sizes its
    // accounts on them and P_DEVISE checks its quotations against them.
    for (short n = 1; n < GetNbVrac(); ++n) {
        VodexObjet::CVXVRAC& vrac = GetVrac(n);
        vrac.Initialize();
        vrac.Write();
    }
    InitInterbankCodes();
}

void CCPTADATABASEAPPL::InitInterbankCodes()
{
    // The plain record class: the rules of the file do not run on the
    // defaults.
    CFINTERBANCAIRE code(this);
    const CIIB_AFB& index = IndexOf<CIIB_AFB>(*this);
    for (short i = 1; i <= INTERBANK_COUNT; ++i) {
        code.Initialize();
        char text[kResTextSize];
        ResGetString(static_cast<unsigned short>(FIRST_INTERBANK + i), text);
        // code^nature^label^direction
        char* part[4] = {text, nullptr, nullptr, nullptr};
        for (int k = 1; k < 4; ++k) {
            char* sep = part[k - 1] ? std::strchr(part[k - 1], '^') : nullptr;
            if (sep) {
                *sep = 0;
                part[k] = sep + 1;
            }
        }
        code.SetIB_AFB(part[0]);
        code.SetIB_Nature(part[1] ? part[1] : "");
        code.SetIB_Intitule(part[2] ? part[2] : "");
        code.SetIB_Sens(static_cast<short>(part[3] ? std::atoi(part[3]) : 0));
        if (index.Exist(code.GetIB_AFB(), code.GetIB_Sens())) continue;
        code.Write();
    }
}
