// The internal document kinds and the delivery-preparation parameters.
#include "cial/f_depot_indexes.h"
#include "cialrules/cialdatabase.h"
#include "cialrules/colstates.h"
#include "cialrules/p_interneappl.h"
#include "cialrules/p_parametrelivrappl.h"
#include "cialrules/rulesupport.h"
#include "gxtk/base/restext.h"

using namespace CialRules;

namespace {

// The titles of the internal document kinds 1 to 4.
const unsigned short STR_INTERNE_TITLES = 4091;

} // namespace

void CPINTERNEAPPL::Initialize()
{
    Clear();
    for (short k = 1; k <= 4; ++k) {
        char title[kResTextSize];
        SetD_Intitule(k - 1, ResGetIndString(nullptr, STR_INTERNE_TITLES, k, title));
        SetD_MvtStock(k - 1, k);
    }
    for (short i = 0; i < 6; ++i) {
        SetD_Valide(i, 1);
        for (short j = 0; j < 117; ++j) SetD_Coche(i, j, DefaultInterneColumn(j, GetD_MvtStock(i)));
    }
}

#define RANGE_SETTER(CLASS, FIELD, LOW, HIGH)                                                                \
    void CLASS::Set##FIELD(short i0, short value)                                                            \
    {                                                                                                        \
        CheckRange(value, LOW, HIGH, FIELDMSG, Id::FIELD);                                                   \
        VRACAPPL::Set##FIELD(i0, value);                                                                     \
    }
RANGE_SETTER(CPINTERNEAPPL, D_MvtStock, 0, 4)
RANGE_SETTER(CPINTERNEAPPL, D_Defaut, 0, 4)
RANGE_SETTER(CPINTERNEAPPL, D_Valide, 0, 1)
RANGE_SETTER(CPINTERNEAPPL, D_Saisie, 0, 1)
RANGE_SETTER(CPINTERNEAPPL, D_Confirme, 0, 1)
#undef RANGE_SETTER

void CPINTERNEAPPL::SetD_Coche(short i0, short i1, short value)
{
    CheckRange(value, 0, 4, FIELDMSG, Id::D_Coche);
    CPINTERNE::SetD_Coche(i0, i1, value);
}

void CPINTERNEAPPL::SetDE_No(short i0, long value)
{
    if (value != 0) {
        auto& depots = IndexOf<CIAL::CIDE_NO>(*GetVracCialDatabase(*this));
        if (!depots.Exist(value)) Refuse(FIELDMSG, Id::DE_No);
    }
    CPINTERNE::SetDE_No(i0, value);
}

void CPPARAMETRELIVRAPPL::Initialize()
{
    Clear();
    CPPARAMETRELIVR::SetPL_Reliquat(1);
    CPPARAMETRELIVR::SetPL_Priorite2(1);
    CPPARAMETRELIVR::SetPL_Priorite3(2);
}

#define RANGE_SETTER(FIELD, LOW, HIGH)                                                                       \
    CIALRULES_RANGE_SETTER(CPPARAMETRELIVRAPPL, CPPARAMETRELIVR, FIELD, LOW, HIGH, FIELDMSG)
RANGE_SETTER(PL_Priorite1, 0, 4)
RANGE_SETTER(PL_Priorite2, 0, 4)
RANGE_SETTER(PL_Priorite3, 0, 4)
RANGE_SETTER(PL_Duree, 0, 999)
RANGE_SETTER(PL_TypeDuree, 0, 2)
RANGE_SETTER(PL_Reliquat, 0, 2)
RANGE_SETTER(PL_Quantite, 0, 2)
RANGE_SETTER(PL_Statut, 0, 2)
RANGE_SETTER(PL_Generation, 0, 1)
#undef RANGE_SETTER
