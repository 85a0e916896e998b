// Interbank codes, company contacts, free-field enumerations and year-end
// entries.
#include "cpta/f_compteg.h"
#include "cptarule.h"
#include "cptarules/cptadatabase.h"
#include "cptarules/f_interbancaireappl.h"
#include "gxtk/text/realnum.h"
#include "hookreads.h"

using namespace CPTA;
using namespace cptarule;

namespace {

enum : short {
    CPTAMSG_NOCOMPTEG = 27701,   // no detail general account: the number
    CPTAMSG_FILECHANGED = 27886, // the file of a free-field value
};

void CheckGeneral(CFECRITUREF& entry)
{
    if (!GetRecordCptaDatabase(entry).ReadCompteGNearest(entry.GetCG_Num(), 0))
        Message(CPTAMSG_NOCOMPTEG, entry.GetCG_Num());
}

} // namespace

void CFINTERBANCAIREAPPL::ValidFields()
{
    if (Empty(GetIB_AFB()) || Empty(GetIB_Intitule())) FailCoherErr(kLength, nullptr);
}

void CFINTERBANCAIREAPPL::SetIB_AFB(const char* value)
{
    MaxLength(value, 2, Id::IB_AFB);
    FieldIf(value && !StrIsDigits(value), Id::IB_AFB);
    CFINTERBANCAIRE::SetIB_AFB(value);
}

void CFINTERBANCAIREAPPL::SetIB_Sens(short value)
{
    Range(value, 0, 1, Id::IB_Sens);
    CFINTERBANCAIRE::SetIB_Sens(value);
}

void CFINTERBANCAIREAPPL::SetN_Reglement(short value)
{
    Range(value, 0, 30, Id::N_Reglement);
    CFINTERBANCAIRE::SetN_Reglement(value);
}

void CFCONTACTDAPPL::ValidFields()
{
    if (Empty(GetCD_Nom())) FailCoherErr(kLength, nullptr);
}

void CFCONTACTDAPPL::Initialize()
{
    Clear();
    SetN_Service(1);
}

void CFCONTACTDAPPL::SetN_Service(short value)
{
    Range(value, 1, 30, Id::N_Service);
    CFCONTACTD::SetN_Service(value);
}

void CFENUMLIBRECPTAAPPL::ValidFields()
{
    if (Empty(GetEL_Intitule())) FailCoherErr(kLength, nullptr);
}

void CFENUMLIBRECPTAAPPL::BeforeUpdate()
{
    if (GetN_File() != dynamic_cast<const CFENUMLIBRECPTA&>(GetOldValue()).GetN_File())
        Message(CPTAMSG_FILECHANGED);
}

void CFECRITUREFAPPL::ValidFields()
{
    if (Empty(GetCG_Num())) FailCoherErr(kLength, nullptr);
}

void CFECRITUREFAPPL::BeforeWrite()
{
    LockFiles(*this, {CFCOMPTEG::FILE_NUMBER});
    CheckGeneral(*this);
}

// An account kept since the entry was made is not searched again.
void CFECRITUREFAPPL::BeforeUpdate()
{
    LockFiles(*this, {CFCOMPTEG::FILE_NUMBER});
    if (!SameText(GetCG_Num(), dynamic_cast<const CFECRITUREF&>(GetOldValue()).GetCG_Num()))
        CheckGeneral(*this);
}

void CFECRITUREFAPPL::SetEF_Date(PACKEDDATE value)
{
    FieldIf(value == 0 || !DateIsValid(value), Id::EF_Date);
    CFECRITUREF::SetEF_Date(value);
}

void CFECRITUREFAPPL::SetEF_Piece(const char* value)
{
    Alnum(value, Id::EF_Piece);
    CFECRITUREF::SetEF_Piece(value);
}

void CFECRITUREFAPPL::SetCG_Num(const char* value)
{
    AccountForm(value, Id::CG_Num);
    CFECRITUREF::SetCG_Num(value);
}

void CFECRITUREFAPPL::SetEF_Sens(short value)
{
    Range(value, 0, 1, Id::EF_Sens);
    CFECRITUREF::SetEF_Sens(value);
}

void CFECRITUREFAPPL::SetEF_Montant(double value)
{
    FieldIf(RealCompare(value, 0.0) == 0, Id::EF_Montant);
    CFECRITUREF::SetEF_Montant(value);
}

void CFECRITUREFAPPL::SetEF_Type(short value)
{
    Range(value, 0, 1, Id::EF_Type);
    CFECRITUREF::SetEF_Type(value);
}
