// The analytic plans and the analysis level names.
#include "cptarules/p_analytiqueappl.h"

#include "cpta/f_comptea_indexes.h"
#include "cpta/p_dossier.h"
#include "cptarule.h"
#include "cptarules/p_analyseappl.h"

using namespace CPTA;
using namespace cptarule;

namespace {

const short kLevels = 6;
const short kFileComptea = 6;
// The lowest section number of a key: section numbers are code keys, which
// sort a text after the longer texts that begin with it, so the empty text
// comes after every number; a control character comes before them all.
const char* const kLowestSection = "\x01";

} // namespace

void CPANALYTIQUEAPPL::ValidFields()
{
    const short plans = GetNbPlansAna();
    for (short p = 0; p < plans; ++p) {
        int sum = 0;
        for (short l = 0; l < kLevels; ++l) sum += GetA_Lg(p, l);
        if (!Empty(GetA_Intitule(p))) {
            RefuseIf(GetA_Imputation(p) != 0 && Empty(GetCA_Num(p)));
            for (short q = static_cast<short>(p + 1); q < plans; ++q)
                RefuseIf(SameText(GetA_Intitule(p), GetA_Intitule(q)));
            for (short l = 0; l < kLevels; ++l) {
                if (Empty(GetA_Nom(p, l))) continue;
                for (short m = static_cast<short>(l + 1); m < kLevels; ++m)
                    RefuseIf(SameText(GetA_Nom(p, l), GetA_Nom(p, m)));
                RefuseIf(GetA_Lg(p, l) == 0);
            }
        } else {
            RefuseIf(!Empty(GetCA_Num(p)) || GetA_Imputation(p) != 0);
            for (short l = 0; l < kLevels; ++l)
                RefuseIf(!Empty(GetA_Nom(p, l)) || GetA_Lg(p, l) != 0 || GetA_Type(p, l) != 0);
        }
        RefuseIf(sum > 13);
    }
}

void CPANALYTIQUEAPPL::Initialize() {}

void CPANALYTIQUEAPPL::BeforeWrite()
{
    LockFiles(*this, {kFileComptea});
    if (!Exist()) return;
    VodexObjet::CVXDATABASE& db = GetDatabase();
    const CPANALYTIQUE& old = dynamic_cast<const CPANALYTIQUE&>(GetOldValue());
    const short ifrs = VracOf<CPDOSSIER>(db).GetN_AnalytiqueIFRS();
    const CICA_TYPE& sections = IndexOf<CICA_TYPE>(db);
    const short plans = GetNbPlansAna();
    for (short p = 0; p < plans; ++p) {
        if (!Empty(GetCA_Num(p)) && !sections.Exist(static_cast<short>(p + 1), 0, GetCA_Num(p)))
            Message(27702, GetCA_Num(p));
    }
    for (short p = 0; p < plans; ++p) {
        const short plan = static_cast<short>(p + 1);
        RefuseIf(plan != ifrs && GetA_Imputation(p) != 0);
        CFCOMPTEA section(&db);
        sections.ReadEqGreater(section, plan, 0, kLowestSection);
        const bool hasSections =
            !sections.GetFI() && section.GetN_Analytique() == plan && section.GetCA_Type() == 0;
        for (short l = 0; l < kLevels; ++l) {
            RefuseIf(plan != ifrs && GetA_Type(p, l) != 0);
            if (GetA_Lg(p, l) != old.GetA_Lg(p, l) && hasSections) Message(27710);
        }
    }
}

void CPANALYTIQUEAPPL::SetA_Lg(short i0, short i1, short value)
{
    Range(value, 0, 13, 4869);
    CPANALYTIQUE::SetA_Lg(i0, i1, value);
}

void CPANALYTIQUEAPPL::SetA_Type(short i0, short i1, short value)
{
    Range(value, 0, 2, 4870);
    CPANALYTIQUE::SetA_Type(i0, i1, value);
}

void CPANALYTIQUEAPPL::SetCA_Num(short i0, const char* value)
{
    Alnum(value, 4871);
    CPANALYTIQUE::SetCA_Num(i0, value);
}

void CPANALYTIQUEAPPL::SetA_Colonne(short i0, short value)
{
    Range(value, 0, 1, 4872);
    CPANALYTIQUE::SetA_Colonne(i0, value);
}

void CPANALYTIQUEAPPL::SetA_Imputation(short i0, short value)
{
    Range(value, 0, 2, 4873);
    CPANALYTIQUE::SetA_Imputation(i0, value);
}

void CPANALYSEAPPL::ValidFields()
{
    for (short i = 0; i < 30; ++i) {
        if (Empty(GetA_Analyse(i))) continue;
        for (short j = static_cast<short>(i + 1); j < 30; ++j)
            RefuseIf(SameText(GetA_Analyse(i), GetA_Analyse(j)));
    }
}
