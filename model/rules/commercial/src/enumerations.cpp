// Enumerated values: item statistics, ranges, packaging and free fields.
//
//  1. Every value is complete: a text, and for packaging a quantity.
//  2. A range's entries are identified by their upper bound when P_GAMME
//     gives the range the bounds kind (its G_Type not 0), else by their
//     text; two entries of a range never share what identifies them.
#include "cial/f_enumgamme_indexes.h"
#include "cial/p_gamme.h"
#include "cialrules/f_enumcondappl.h"
#include "cialrules/f_enumgammeappl.h"
#include "cialrules/f_enumlibrecialappl.h"
#include "cialrules/f_enumstatartappl.h"
#include "cialrules/rulesupport.h"
#include "doctypes.h"
#include "gxtk/text/realnum.h"

using namespace CialRules;
using namespace DocRules;

namespace {

// The free-field files: items, document headers and document lines.
const short FILE_ARTICLE = 11;
const short FILE_DOCENTETE = 36;
const short FILE_DOCLIGNE = 37;

} // namespace

void CFENUMSTATARTAPPL::ValidFields()
{
    Require(*GetSA_Enumere() != 0, Id::SA_Enumere);
}

void CFENUMSTATARTAPPL::SetSA_Champ(short value)
{
    CheckRange(value, 1, 5, FIELDMSG, Id::SA_Champ);
    CFENUMSTATART::SetSA_Champ(value);
}

void CFENUMGAMMEAPPL::CheckEntry(bool update)
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    const short range = GetEG_Champ();
    const auto& ranges = VracOf<CIAL::CPGAMME>(db);
    const bool bounds = range >= 1 && range <= 50 && ranges.GetG_Type(static_cast<short>(range - 1)) != 0;
    const CFENUMGAMME* old = update ? &dynamic_cast<const CFENUMGAMME&>(GetOldValue()) : nullptr;
    const bool sameRange = old && old->GetEG_Champ() == range;
    if (bounds) {
        Require(RealCompare(GetEG_BorneSup(), 0) != 0, Id::EG_BorneSup);
        Require(*GetEG_Enumere() == 0, Id::EG_Enumere);
        if (sameRange && RealCompare(old->GetEG_BorneSup(), GetEG_BorneSup()) == 0) return;
        Require(!IndexOf<CIAL::CIEG_BORNE>(db).Exist(range, GetEG_BorneSup()), Id::EG_Enumere);
    } else {
        Require(RealCompare(GetEG_BorneSup(), 0) == 0, Id::EG_BorneSup);
        Require(*GetEG_Enumere() != 0, Id::EG_Enumere);
        if (sameRange && SameText(old->GetEG_Enumere(), GetEG_Enumere())) return;
        Require(!IndexOf<CIAL::CIEG_ENUMERE>(db).Exist(range, GetEG_Enumere()), Id::EG_Enumere);
    }
}

void CFENUMGAMMEAPPL::BeforeWrite()
{
    CheckEntry(false);
}

void CFENUMGAMMEAPPL::BeforeUpdate()
{
    CheckEntry(true);
}

void CFENUMGAMMEAPPL::SetEG_Champ(short value)
{
    CheckRange(value, 1, 50, FIELDMSG, Id::EG_Champ);
    CFENUMGAMME::SetEG_Champ(value);
}

void CFENUMCONDAPPL::ValidFields()
{
    Require(RealCompare(GetEC_Quantite(), 0) != 0, Id::EC_Quantite);
    Require(*GetEC_Enumere() != 0, Id::EC_Enumere);
}

void CFENUMCONDAPPL::SetEC_Champ(short value)
{
    CheckRange(value, 1, 20, FIELDMSG, Id::EC_Champ);
    CFENUMCOND::SetEC_Champ(value);
}

void CFENUMCONDAPPL::SetEC_Quantite(double value)
{
    if (RealCompare(value, 0) <= 0) Refuse(FIELDMSG, Id::EC_Quantite);
    CFENUMCOND::SetEC_Quantite(value);
}

void CFENUMLIBRECIALAPPL::ValidFields()
{
    Require(*GetEL_Intitule() != 0, Id::EL_Intitule);
}

void CFENUMLIBRECIALAPPL::SetN_Info(short value)
{
    CheckRange(value, 1, 64, FIELDMSG, Id::N_Info);
    CFENUMLIBRECIAL::SetN_Info(value);
}

void CFENUMLIBRECIALAPPL::SetN_File(short value)
{
    if (value != FILE_ARTICLE && value != FILE_DOCENTETE && value != FILE_DOCLIGNE)
        Refuse(FIELDMSG, Id::N_File);
    CFENUMLIBRECIAL::SetN_File(value);
}
