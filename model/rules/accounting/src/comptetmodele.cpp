// Models of third parties.
#include <cstring>

#include "cialrules/rulesupport.h"
#include "cpta/f_comptet_indexes.h"
#include "cptarules/cptadatabase.h"
#include "cptarules/f_comptetmodeleappl.h"

using namespace CialRules;

namespace {

enum : short {
    CPTAMSG_MODELENOCOMPTET = 27780, // no third party of that number: the number
    CPTAMSG_MODELECOMPTET = 27781,   // the third party of a model changed
    CPTAMSG_MODELECREATOR = 28951,   // the creator of a model changed
    CPTAMSG_MODELETYPE = 28952,      // the type of a model changed
};

// Reads the model's third party by its number (absent: the engine's
// not-found failure) and takes its modify lock.
void LockThirdParty(CFCOMPTETMODELEAPPL& model)
{
    VodexObjet::CVXDATABASE& db = model.GetDatabase();
    CPTA::CFCOMPTET tiers(&db);
    LOCKREF lock(tiers.CreateLock(3, 0));
    model.AddLock(lock.Get());
    IndexOf<CPTA::CICT_NUM>(db).ReadEqual(tiers, model.GetCT_Num());
    lock->Lock();
}

} // namespace

void CFCOMPTETMODELEAPPL::ValidFields()
{
    if (!*GetCT_Num() || !*GetCM_Modele()) FailCoherErr(GXCore::VXERR_COHERLENGTH, nullptr);
}

void CFCOMPTETMODELEAPPL::BeforeWrite()
{
    CCPTADATABASEAPPL& db = GetRecordCptaDatabase(*this);
    CPTA::CFCOMPTET tiers(&db);
    LOCKREF lock(tiers.CreateLock(3, 0));
    LOCKREF file(db.GetFile(CPTA::CFCOMPTET::FILE_NUMBER).CreateLock(0, 1));
    AddLock(lock.Get());
    AddLock(file.Get());
    if (!db.ReadCompteTNearest(GetCT_Num(), -1, &tiers)) FailCptaRule(CPTAMSG_MODELENOCOMPTET, GetCT_Num());
    lock->Lock();
}

void CFCOMPTETMODELEAPPL::BeforeUpdate()
{
    LockThirdParty(*this);
    const auto& old = dynamic_cast<const CPTA::CFCOMPTETMODELE&>(GetOldValue());
    if (std::strcmp(old.GetCT_Num(), GetCT_Num()) != 0) FailCptaRule(CPTAMSG_MODELECOMPTET);
    if (old.GetCM_Creator() != GetCM_Creator()) FailCptaRule(CPTAMSG_MODELECREATOR);
    if (old.GetCM_Type() != GetCM_Type()) FailCptaRule(CPTAMSG_MODELETYPE);
}

void CFCOMPTETMODELEAPPL::BeforeDelete()
{
    CopyImageFrom(GetOldValue().GetImage());
    LockThirdParty(*this);
}

void CFCOMPTETMODELEAPPL::SetCT_Num(const char* value)
{
    CheckAlnumText(value, Len::CT_Num, FIELD, Id::CT_Num);
    CFCOMPTETMODELE::SetCT_Num(value);
}

void CFCOMPTETMODELEAPPL::SetCM_Type(short value)
{
    CheckRange(value, 0, 99, FIELD, Id::CM_Type);
    CFCOMPTETMODELE::SetCM_Type(value);
}

void CFCOMPTETMODELEAPPL::SetCM_NbExemplaire(short value)
{
    CheckRange(value, 0, 99, FIELD, Id::CM_NbExemplaire);
    CFCOMPTETMODELE::SetCM_NbExemplaire(value);
}
