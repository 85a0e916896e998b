// The working papers of the year-end revision: cycle and grouping
// observations, instruction follow-ups and revision tables.
#include <initializer_list>

#include "cptarule.h"
#include "cptarules/f_cycleobsappl.h"

using namespace CPTA;
using namespace cptarule;

namespace {

enum : short {
    CPTAMSG_CYCLECHANGED = 27881,    // the cycle of a working paper
    CPTAMSG_EXERCICECHANGED = 27882, // its fiscal year
    CPTAMSG_REGROUPCHANGED = 27883,  // the grouping of an observation
    CPTAMSG_TABLEAUCHANGED = 27884,  // the table of a line
    CPTAMSG_LIGNECHANGED = 27885,    // the line number of a table line
};

// An observation takes fewer characters than its field could hold.
constexpr size_t OBS_MAX = 1999;

// A cycle, grouping, instruction or table code: its length first, then
// digits and capitals.
void CheckCode(const char* value, short field)
{
    MaxLength(value, 10, field);
    FieldIf(value && !StrIsAlnum(value), field);
}

void RequireCodes(std::initializer_list<const char*> codes)
{
    for (const char* code : codes)
        if (Empty(code)) FailCoherErr(kLength, nullptr);
}

} // namespace

void CFCYCLEOBSAPPL::ValidFields()
{
    RequireCodes({GetCY_Num()});
}

void CFCYCLEOBSAPPL::BeforeUpdate()
{
    const CFCYCLEOBS& old = dynamic_cast<const CFCYCLEOBS&>(GetOldValue());
    if (!SameText(GetCY_Num(), old.GetCY_Num())) Message(CPTAMSG_CYCLECHANGED);
    if (GetCO_Exercice() != old.GetCO_Exercice()) Message(CPTAMSG_EXERCICECHANGED);
}

void CFCYCLEOBSAPPL::SetCY_Num(const char* value)
{
    CheckCode(value, Id::CY_Num);
    CFCYCLEOBS::SetCY_Num(value);
}

void CFCYCLEOBSAPPL::SetCO_Exercice(short value)
{
    Range(value, 0, 5, Id::CO_Exercice);
    CFCYCLEOBS::SetCO_Exercice(value);
}

void CFCYCLEOBSAPPL::SetCO_Obs(const char* value)
{
    MaxLength(value, OBS_MAX, Id::CO_Obs);
    CFCYCLEOBS::SetCO_Obs(value);
}

void CFREGROUPOBSAPPL::ValidFields()
{
    RequireCodes({GetCY_Num(), GetRG_Num()});
}

void CFREGROUPOBSAPPL::BeforeUpdate()
{
    const CFREGROUPOBS& old = dynamic_cast<const CFREGROUPOBS&>(GetOldValue());
    if (!SameText(GetCY_Num(), old.GetCY_Num())) Message(CPTAMSG_CYCLECHANGED);
    if (!SameText(GetRG_Num(), old.GetRG_Num())) Message(CPTAMSG_REGROUPCHANGED);
    if (GetRO_Exercice() != old.GetRO_Exercice()) Message(CPTAMSG_EXERCICECHANGED);
}

void CFREGROUPOBSAPPL::SetCY_Num(const char* value)
{
    CheckCode(value, Id::CY_Num);
    CFREGROUPOBS::SetCY_Num(value);
}

void CFREGROUPOBSAPPL::SetRG_Num(const char* value)
{
    CheckCode(value, Id::RG_Num);
    CFREGROUPOBS::SetRG_Num(value);
}

void CFREGROUPOBSAPPL::SetRO_Exercice(short value)
{
    Range(value, 0, 5, Id::RO_Exercice);
    CFREGROUPOBS::SetRO_Exercice(value);
}

void CFREGROUPOBSAPPL::SetRO_Obs(const char* value)
{
    MaxLength(value, OBS_MAX, Id::RO_Obs);
    CFREGROUPOBS::SetRO_Obs(value);
}

void CFCYCLECONSAPPL::ValidFields()
{
    RequireCodes({GetCY_Num(), GetCO_Num()});
}

// The instruction itself may be renamed.
void CFCYCLECONSAPPL::BeforeUpdate()
{
    const CFCYCLECONS& old = dynamic_cast<const CFCYCLECONS&>(GetOldValue());
    if (!SameText(GetCY_Num(), old.GetCY_Num())) Message(CPTAMSG_CYCLECHANGED);
    if (GetCC_Exercice() != old.GetCC_Exercice()) Message(CPTAMSG_EXERCICECHANGED);
}

void CFCYCLECONSAPPL::SetCY_Num(const char* value)
{
    CheckCode(value, Id::CY_Num);
    CFCYCLECONS::SetCY_Num(value);
}

void CFCYCLECONSAPPL::SetCC_Exercice(short value)
{
    Range(value, 0, 4, Id::CC_Exercice);
    CFCYCLECONS::SetCC_Exercice(value);
}

void CFCYCLECONSAPPL::SetCO_Num(const char* value)
{
    CheckCode(value, Id::CO_Num);
    CFCYCLECONS::SetCO_Num(value);
}

void CFCYCLECONSAPPL::SetCC_DateRevis(PACKEDDATE value)
{
    DateOrZero(value, Id::CC_DateRevis);
    CFCYCLECONS::SetCC_DateRevis(value);
}

void CFCYCLECONSAPPL::SetCC_DateControl(PACKEDDATE value)
{
    DateOrZero(value, Id::CC_DateControl);
    CFCYCLECONS::SetCC_DateControl(value);
}

void CFCYCLECONSAPPL::SetCC_Annexe(short value)
{
    Range(value, 0, 1, Id::CC_Annexe);
    CFCYCLECONS::SetCC_Annexe(value);
}

void CFCYCLECONSAPPL::SetCC_Reponse(short value)
{
    Range(value, 0, 4, Id::CC_Reponse);
    CFCYCLECONS::SetCC_Reponse(value);
}

void CFETABLEAUAPPL::ValidFields()
{
    RequireCodes({GetCY_Num(), GetTB_Num()});
}

void CFETABLEAUAPPL::BeforeUpdate()
{
    const CFETABLEAU& old = dynamic_cast<const CFETABLEAU&>(GetOldValue());
    if (!SameText(GetCY_Num(), old.GetCY_Num())) Message(CPTAMSG_CYCLECHANGED);
    if (!SameText(GetTB_Num(), old.GetTB_Num())) Message(CPTAMSG_TABLEAUCHANGED);
    if (GetET_Exercice() != old.GetET_Exercice()) Message(CPTAMSG_EXERCICECHANGED);
    if (GetET_Ligne() != old.GetET_Ligne()) Message(CPTAMSG_LIGNECHANGED);
}

void CFETABLEAUAPPL::SetCY_Num(const char* value)
{
    CheckCode(value, Id::CY_Num);
    CFETABLEAU::SetCY_Num(value);
}

void CFETABLEAUAPPL::SetTB_Num(const char* value)
{
    CheckCode(value, Id::TB_Num);
    CFETABLEAU::SetTB_Num(value);
}

void CFETABLEAUAPPL::SetET_Exercice(short value)
{
    Range(value, 0, 4, Id::ET_Exercice);
    CFETABLEAU::SetET_Exercice(value);
}

void CFETABLEAUAPPL::SetET_Ligne(short value)
{
    FieldIf(value <= 0, Id::ET_Ligne);
    CFETABLEAU::SetET_Ligne(value);
}

// A whole column is refused under its date's identifier.
void CFETABLEAUAPPL::SetET_Colonne(short i0, const ColonneEntry& value)
{
    DateOrZero(value.ET_Date, Id::ET_Date);
    CFETABLEAU::SetET_Colonne(i0, value);
}

void CFETABLEAUAPPL::SetET_Date(short i0, PACKEDDATE value)
{
    DateOrZero(value, Id::ET_Date);
    CFETABLEAU::SetET_Date(i0, value);
}
