// The numbering sources: five per family, their journals in the linked
// accounting base.
#include <cstring>

#include "cialrules/cialdatabase.h"
#include "cialrules/p_soucheappl.h"
#include "cialrules/rulesupport.h"
#include "cpta/f_journaux_indexes.h"
#include "cptarules/cptadatabase.h"

using namespace CialRules;

short GetNbSouches()
{
    return 5;
}

void CPSOUCHEAPPL::Initialize()
{
    Clear();
    CPSOUCHE::SetS_Vente_S_Valide(0, 1);
    CPSOUCHE::SetS_Achat_S_Valide(0, 1);
    CPSOUCHE::SetS_Interne_S_Valide(0, 1);
}

void CPSOUCHEAPPL::ValidFields()
{
    CCPTADATABASEAPPL* cpta = GetVracCialDatabase(*this)->GetCptaBase();
    if (!cpta) return;
    AddSharedFileLock(*this, cpta->GetFile(CPTA::CFJOURNAUX::FILE_NUMBER));
    auto& journals = IndexOf<CPTA::CIJO_NUM>(*cpta);
    for (short i = 0; i < GetNbSouches(); ++i) {
        for (const char* code : {GetS_Vente_JO_Num(i), GetS_Achat_JO_Num(i)})
            if (*code && !journals.Exist(code)) FailCptaRule(CPTAMSG_NOJOURNAL, code);
    }
}

void CPSOUCHEAPPL::SetS_Vente_S_Valide(short i0, short value)
{
    CheckRange(value, 0, 1, FIELDMSG, Id::S_Vente_S_Valide);
    CPSOUCHE::SetS_Vente_S_Valide(i0, value);
}

void CPSOUCHEAPPL::SetS_Achat_S_Valide(short i0, short value)
{
    CheckRange(value, 0, 1, FIELDMSG, Id::S_Achat_S_Valide);
    CPSOUCHE::SetS_Achat_S_Valide(i0, value);
}

void CPSOUCHEAPPL::SetS_Interne_S_Valide(short i0, short value)
{
    CheckRange(value, 0, 1, FIELDMSG, Id::S_Interne_S_Valide);
    CPSOUCHE::SetS_Interne_S_Valide(i0, value);
}

// Journal codes: the record layer's length code, as its own setter gives.
void CPSOUCHEAPPL::SetS_Vente_JO_Num(short i0, const char* value)
{
    if (std::strlen(value) > 6) FailCoherFieldErr(GXCore::VXERR_COHERLENGTH, Id::S_Vente_JO_Num, nullptr);
    CPSOUCHE::SetS_Vente_JO_Num(i0, value);
}

void CPSOUCHEAPPL::SetS_Achat_JO_Num(short i0, const char* value)
{
    if (std::strlen(value) > 6) FailCoherFieldErr(GXCore::VXERR_COHERLENGTH, Id::S_Achat_JO_Num, nullptr);
    CPSOUCHE::SetS_Achat_JO_Num(i0, value);
}

// Internal documents are never transferred: no journal.
void CPSOUCHEAPPL::SetS_Interne_JO_Num(short i0, const char* value)
{
    if (*value) FailCoherFieldErr(GXCore::VXERR_COHERLENGTH, Id::S_Interne_JO_Num, nullptr);
    CPSOUCHE::SetS_Interne_JO_Num(i0, value);
}
