// Analytic sections.
#include "cialrules/infolibre.h"
#include "cpta/f_budget_indexes.h"
#include "cpta/f_comptega_indexes.h"
#include "cpta/f_comptegbudgeta_indexes.h"
#include "cpta/f_comptet_indexes.h"
#include "cpta/f_ecriturea_indexes.h"
#include "cpta/f_ecriturer_indexes.h"
#include "cpta/f_emodeleg_indexes.h"
#include "cpta/f_modeleg.h"
#include "cpta/f_piece.h"
#include "cpta/p_analytique.h"
#include "cptarule.h"
#include "cptarules/cptadatabase.h"
#include "cptarules/f_compteaappl.h"
#include "hookreads.h"
#include "shortcuts.h"

using namespace CPTA;
using namespace cptarule;

namespace {

enum : short {
    SECTION_TOTAL = 1,
};

enum : short {
    CPTAMSG_SECTIONECRITUREA = 27809, // analytic entries: the number
    CPTAMSG_SECTIONMODELEG = 27810,   // distribution model elements: the number
    CPTAMSG_SECTIONBUDGET = 27811,    // budget items: the number
    CPTAMSG_SECTIONBUDGETA = 27812,   // analytic budgets of general accounts: the number
    CPTAMSG_SECTIONECRITURER = 27813, // analytic miscellaneous entries: the number
    CPTAMSG_SECTIONCOMPTEGA = 27814,  // allocations of general accounts: the number
    CPTAMSG_SECTIONCOMPTET = 27815,   // default section of a third party: the number, the third party
    CPTAMSG_SECTIONATTENTE = 27816,   // waiting section of its plan: the number, the plan's title
};

void CheckShortcut(CFCOMPTEAAPPL& section)
{
    CheckShortcutFree(section.GetDatabase(), section.GetCA_Raccourci(),
                      {SHORTCUTOWNER::COMPTEA, SHORTCUTOWNER::PIECE, SHORTCUTOWNER::MODELEG});
}

// The first record at or after (plan, number, lowest) through the index,
// when it carries this plan and number.
template <class I, class R> bool Named(VodexObjet::CVXDATABASE& db, R& record, short plan, const char* number)
{
    const I& index = IndexOf<I>(db);
    index.ReadEqGreater(record, plan, number, "");
    return !index.GetFI() && record.GetN_Analytique() == plan && SameText(record.GetCA_Num(), number);
}

} // namespace

void CFCOMPTEAAPPL::ValidFields()
{
    if (Empty(GetCA_Num()) || Empty(GetCA_Intitule())) FailCoherErr(kLength, nullptr);
    if (GetCA_Type() == SECTION_TOTAL)
        RefuseIf(GetCA_Report() != 0 || GetCA_Sommeil() != 0 || GetN_Analyse() != 1 ||
                 !Empty(GetCA_Raccourci()));
}

void CFCOMPTEAAPPL::Initialize()
{
    Clear();
    CFCOMPTEA::SetN_Analytique(1);
    CFCOMPTEA::SetN_Analyse(1);
}

void CFCOMPTEAAPPL::BeforeWrite()
{
    LockFiles(*this, {CFPIECE::FILE_NUMBER, CFMODELEG::FILE_NUMBER});
    const short code =
        GetRecordCptaDatabase(*this).CheckCompteANumber(GetCA_Num(), GetN_Analytique(), GetCA_Type());
    if (code != 0) Message(code, GetCA_Num());
    CheckShortcut(*this);
}

void CFCOMPTEAAPPL::BeforeUpdate()
{
    LockFiles(*this, {CFPIECE::FILE_NUMBER, CFMODELEG::FILE_NUMBER});
    const auto& old = dynamic_cast<const CFCOMPTEA&>(GetOldValue());
    if (!SameText(GetCA_Raccourci(), old.GetCA_Raccourci())) CheckShortcut(*this);
}

void CFCOMPTEAAPPL::BeforeDelete()
{
    LockFiles(*this, {CFCOMPTEGBUDGETA::FILE_NUMBER, CFCOMPTEGA::FILE_NUMBER, CFCOMPTET::FILE_NUMBER,
                      CFEMODELEG::FILE_NUMBER, CFBUDGET::FILE_NUMBER, CFECRITUREA::FILE_NUMBER,
                      CFECRITURER::FILE_NUMBER});
    CopyImageFrom(GetOldValue().GetImage());
    if (GetCA_Type() != 0) return;

    VodexObjet::CVXDATABASE& db = GetDatabase();
    const short plan = GetN_Analytique();
    const char* number = GetCA_Num();
    if (IndexOf<CIEA_CANUM>(db).Exist(plan, number)) Message(CPTAMSG_SECTIONECRITUREA, number);
    if (IndexOf<CIEG_CXNUM>(db).Exist(plan, number)) Message(CPTAMSG_SECTIONMODELEG, number);
    if (IndexOf<CIBD_VREPART>(db).Exist(plan, number)) Message(CPTAMSG_SECTIONBUDGET, number);
    CFCOMPTEGBUDGETA budget(&db);
    if (Named<CICG_BUDGETACANUM>(db, budget, plan, number)) Message(CPTAMSG_SECTIONBUDGETA, number);
    CFECRITURER entry(&db);
    if (Named<CIER_CANUM>(db, entry, plan, number)) Message(CPTAMSG_SECTIONECRITURER, number);
    CFCOMPTEGA allocation(&db);
    if (Named<CICG_ACANUM>(db, allocation, plan, number)) Message(CPTAMSG_SECTIONCOMPTEGA, number);
    CFCOMPTET tiers(&db);
    if (Named<CICT_CANUM>(db, tiers, plan, number))
        Message(CPTAMSG_SECTIONCOMPTET, number, tiers.GetCT_Num());

    const auto& plans = VracOf<CPANALYTIQUE>(db);
    if (plan >= 1 && plan <= 11 && SameText(plans.GetCA_Num(static_cast<short>(plan - 1)), number))
        Message(CPTAMSG_SECTIONATTENTE, number, plans.GetA_Intitule(static_cast<short>(plan - 1)));
}

void CFCOMPTEAAPPL::DoEvalAuxData(VodexObjet::CVXRECORDAUX& aux, short field)
{
    if (GetCA_Type() != 0) return;
    EvalAuxData(&CINFOLIBREEVALFACTORY::CreateCompteAEval, *this, aux, field);
}

void CFCOMPTEAAPPL::SetN_Analytique(short value)
{
    Range(value, 1, 11, Id::N_Analytique);
    CFCOMPTEA::SetN_Analytique(value);
}

void CFCOMPTEAAPPL::SetCA_Num(const char* value)
{
    Alnum(value, Id::CA_Num);
    CFCOMPTEA::SetCA_Num(value);
}

void CFCOMPTEAAPPL::SetCA_Type(short value)
{
    Range(value, 0, 1, Id::CA_Type);
    CFCOMPTEA::SetCA_Type(value);
}

void CFCOMPTEAAPPL::SetCA_Raccourci(const char* value)
{
    CheckShortcutForm(value, Id::CA_Raccourci);
    CFCOMPTEA::SetCA_Raccourci(value);
}

void CFCOMPTEAAPPL::SetCA_Report(short value)
{
    Range(value, 0, 1, Id::CA_Report);
    CFCOMPTEA::SetCA_Report(value);
}

void CFCOMPTEAAPPL::SetN_Analyse(short value)
{
    Range(value, 1, 10, Id::N_Analyse);
    CFCOMPTEA::SetN_Analyse(value);
}

void CFCOMPTEAAPPL::SetCA_Saut(short value)
{
    Range(value, 0, 99, Id::CA_Saut);
    CFCOMPTEA::SetCA_Saut(value);
}

void CFCOMPTEAAPPL::SetCA_Sommeil(short value)
{
    Range(value, 0, 1, Id::CA_Sommeil);
    CFCOMPTEA::SetCA_Sommeil(value);
}

void CFCOMPTEAAPPL::SetCA_DateCreate(PACKEDDATE value)
{
    DateOrZero(value, Id::CA_DateCreate);
    CFCOMPTEA::SetCA_DateCreate(value);
}

void CFCOMPTEAAPPL::SetCA_Domaine(short value)
{
    Range(value, 0, 2, Id::CA_Domaine);
    CFCOMPTEA::SetCA_Domaine(value);
}
