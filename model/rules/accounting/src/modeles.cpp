// Distribution and payment models with their lines.
#include "bizutil/shortlist.h"
#include "cpta/f_comptea.h"
#include "cpta/f_compteg.h"
#include "cpta/f_comptet.h"
#include "cpta/f_emodeleg_indexes.h"
#include "cpta/f_emodeler_indexes.h"
#include "cpta/f_libelle.h"
#include "cpta/f_modeleg_indexes.h"
#include "cpta/f_modeler_indexes.h"
#include "cpta/f_piece.h"
#include "cptarule.h"
#include "cptarules/cptadatabase.h"
#include "cptarules/f_modelegappl.h"
#include "cptarules/f_modelerappl.h"
#include "gxtk/text/realnum.h"
#include "gxtk/text/textcheck.h"
#include "hookreads.h"
#include "shortcuts.h"

using namespace CPTA;
using namespace cptarule;

namespace {

enum : short {
    CPTAMSG_NOCOMPTEG = 27701,      // no detail general account: the number
    CPTAMSG_NOSECTION = 27702,      // no detail section of that plan: the number
    CPTAMSG_TYPECHANGED = 27830,    // the type of a distribution model changed
    CPTAMSG_MODELEGLIGNES = 27831,  // a distribution model with lines: its title
    CPTAMSG_NOMODELE = 27832,       // a line without model (both kinds)
    CPTAMSG_MODELEGCHANGED = 27833, // a line moved to another distribution model
    CPTAMSG_MODELERLIGNES = 27834,  // a payment model with lines: its title
    CPTAMSG_MODELERCHANGED = 27836, // a line moved to another payment model
};

// Type 1 spreads what is left and carries no value; the others carry one.
void CheckSpread(short type, double value)
{
    const bool zero = RealCompare(value, 0.0) == 0;
    RefuseIf(type == 1 ? !zero : zero);
}

void CheckShortcut(CFMODELEGAPPL& model)
{
    CheckShortcutFree(model.GetDatabase(), model.GetMG_Raccourci(),
                      {SHORTCUTOWNER::COMPTEG, SHORTCUTOWNER::COMPTEA, SHORTCUTOWNER::COMPTET,
                       SHORTCUTOWNER::PIECE, SHORTCUTOWNER::MODELEG, SHORTCUTOWNER::LIBELLE});
}

void LockShortcutFiles(CFMODELEGAPPL& model)
{
    LockFiles(model, {CFCOMPTEG::FILE_NUMBER, CFCOMPTEA::FILE_NUMBER, CFCOMPTET::FILE_NUMBER,
                      CFPIECE::FILE_NUMBER, CFLIBELLE::FILE_NUMBER});
}

// The model of a new line, found by an equal-or-greater read (else 27832),
// then held.
template <class INDEX, class MODEL, class NUMBER>
void HoldNewModel(VodexObjet::CVXDATABASE& db, long no, MODEL& model, NUMBER number, HELDLOCK& lock)
{
    const auto& models = IndexOf<INDEX>(db);
    models.ReadEqGreater(model, no);
    if (models.GetFI() || (model.*number)() != no) Message(CPTAMSG_NOMODELE);
    lock.Take();
}

// The model of a stored line (the engine's not-found when missing), held.
template <class INDEX, class MODEL>
void HoldModel(VodexObjet::CVXDATABASE& db, long no, MODEL& model, HELDLOCK& lock)
{
    IndexOf<INDEX>(db).ReadEqual(model, no);
    lock.Take();
}

// A line's account: a detail section of its plan, or a detail general
// account.
void CheckLineAccount(CFEMODELEGAPPL& line)
{
    CCPTADATABASEAPPL& db = GetRecordCptaDatabase(line);
    const char* num = line.GetCX_Num();
    if (line.GetN_Analytique() != 0) {
        if (!db.ReadCompteANearest(num, line.GetN_Analytique(), 0)) Message(CPTAMSG_NOSECTION, num);
    } else if (!db.ReadCompteGNearest(num, 0)) {
        Message(CPTAMSG_NOCOMPTEG, num);
    }
}

} // namespace

// ---- distribution models ---------------------------------------------------------------------

void CFMODELEGAPPL::ValidFields()
{
    if (Empty(GetMG_Intitule())) FailCoherErr(kLength, nullptr);
}

void CFMODELEGAPPL::BeforeWrite()
{
    LockShortcutFiles(*this);
    CheckShortcut(*this);
}

void CFMODELEGAPPL::BeforeUpdate()
{
    LockShortcutFiles(*this);
    const auto& old = dynamic_cast<const CFMODELEG&>(GetOldValue());
    if (GetMG_Type() != old.GetMG_Type()) Message(CPTAMSG_TYPECHANGED);
    if (!SameText(GetMG_Raccourci(), old.GetMG_Raccourci())) CheckShortcut(*this);
}

void CFMODELEGAPPL::BeforeDelete()
{
    LockFiles(*this, {CFEMODELEG::FILE_NUMBER});
    CopyImageFrom(GetOldValue().GetImage());
    VodexObjet::CVXDATABASE& db = GetDatabase();
    CFEMODELEG line(&db);
    const auto& lines = IndexOf<CIEG_MGNO>(db);
    lines.ReadEqGreater(line, GetMG_No(), 0, "");
    if (!lines.GetFI() && line.GetMG_No() == GetMG_No()) Message(CPTAMSG_MODELEGLIGNES, GetMG_Intitule());
}

void CFMODELEGAPPL::SetMG_Type(short value)
{
    Range(value, 0, 1, Id::MG_Type);
    CFMODELEG::SetMG_Type(value);
}

void CFMODELEGAPPL::SetMG_Raccourci(const char* value)
{
    MaxLength(value, 6, Id::MG_Raccourci);
    Alnum(value, Id::MG_Raccourci);
    CFMODELEG::SetMG_Raccourci(value);
}

// ---- distribution model lines ----------------------------------------------------------------

void CFEMODELEGAPPL::ValidFields()
{
    if (Empty(GetCX_Num())) FailCoherErr(kLength, nullptr);
    CheckSpread(GetEG_TRepart(), GetEG_VRepart());
    RefuseIf(GetN_Analytique() == 0 && !StrIsDigitPrefixCode(GetCX_Num()));
}

void CFEMODELEGAPPL::BeforeWrite()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    LockFiles(*this, {CFCOMPTEG::FILE_NUMBER, CFCOMPTEA::FILE_NUMBER, CFMODELEG::FILE_NUMBER});
    CFMODELEG model(&db);
    HELDLOCK lock(*this, model);
    HoldNewModel<CIMG_NO>(db, GetMG_No(), model, &CFMODELEG::GetMG_No, lock);
    CheckLineAccount(*this);
}

void CFEMODELEGAPPL::BeforeUpdate()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    LockFiles(*this, {CFCOMPTEG::FILE_NUMBER, CFCOMPTEA::FILE_NUMBER});
    CFMODELEG model(&db);
    HELDLOCK lock(*this, model);
    HoldModel<CIMG_NO>(db, GetMG_No(), model, lock);
    if (GetMG_No() != dynamic_cast<const CFEMODELEG&>(GetOldValue()).GetMG_No())
        Message(CPTAMSG_MODELEGCHANGED);
    CheckLineAccount(*this);
}

void CFEMODELEGAPPL::BeforeDelete()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    CFMODELEG model(&db);
    HELDLOCK lock(*this, model);
    CopyImageFrom(GetOldValue().GetImage());
    HoldModel<CIMG_NO>(db, GetMG_No(), model, lock);
}

void CFEMODELEGAPPL::SetN_Analytique(short value)
{
    Range(value, 0, 11, Id::N_Analytique);
    CFEMODELEG::SetN_Analytique(value);
}

void CFEMODELEGAPPL::SetCX_Num(const char* value)
{
    Alnum(value, Id::CX_Num);
    CFEMODELEG::SetCX_Num(value);
}

void CFEMODELEGAPPL::SetEG_TRepart(short value)
{
    Range(value, 0, 2, Id::EG_TRepart);
    CFEMODELEG::SetEG_TRepart(value);
}

// ---- payment models --------------------------------------------------------------------------

void CFMODELERAPPL::ValidFields()
{
    if (Empty(GetMR_Intitule())) FailCoherErr(kLength, nullptr);
}

void CFMODELERAPPL::BeforeDelete()
{
    LockFiles(*this, {CFEMODELER::FILE_NUMBER});
    CopyImageFrom(GetOldValue().GetImage());
    VodexObjet::CVXDATABASE& db = GetDatabase();
    CFEMODELER line(&db);
    const auto& lines = IndexOf<CIER_NBJOUR>(db);
    lines.ReadEqGreater(line, GetMR_No(), 0, 0);
    if (!lines.GetFI() && line.GetMR_No() == GetMR_No()) Message(CPTAMSG_MODELERLIGNES, GetMR_Intitule());
}

// ---- payment model lines ---------------------------------------------------------------------

void CFEMODELERAPPL::ValidFields()
{
    short days[6];
    for (short i = 0; i < 6; ++i) days[i] = GetER_JourTb(i);
    const short unique = CheckShortListUnique(days);
    for (short i = 0; i < 6; ++i) CFEMODELER::SetER_JourTb(i, days[i]);
    RefuseIf(!unique);
    CheckSpread(GetER_TRepart(), GetER_VRepart());
}

void CFEMODELERAPPL::Initialize()
{
    Clear();
    CFEMODELER::SetN_Reglement(1);
}

void CFEMODELERAPPL::BeforeWrite()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    LockFiles(*this, {CFMODELER::FILE_NUMBER});
    CFMODELER model(&db);
    HELDLOCK lock(*this, model);
    HoldNewModel<CIMR_NO>(db, GetMR_No(), model, &CFMODELER::GetMR_No, lock);
}

void CFEMODELERAPPL::BeforeUpdate()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    CFMODELER model(&db);
    HELDLOCK lock(*this, model);
    HoldModel<CIMR_NO>(db, GetMR_No(), model, lock);
    if (GetMR_No() != dynamic_cast<const CFEMODELER&>(GetOldValue()).GetMR_No())
        Message(CPTAMSG_MODELERCHANGED);
}

void CFEMODELERAPPL::BeforeDelete()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    CFMODELER model(&db);
    HELDLOCK lock(*this, model);
    CopyImageFrom(GetOldValue().GetImage());
    HoldModel<CIMR_NO>(db, GetMR_No(), model, lock);
}

void CFEMODELERAPPL::SetN_Reglement(short value)
{
    Range(value, 1, 30, Id::N_Reglement);
    CFEMODELER::SetN_Reglement(value);
}

void CFEMODELERAPPL::SetER_Condition(short value)
{
    Range(value, 0, 2, Id::ER_Condition);
    CFEMODELER::SetER_Condition(value);
}

void CFEMODELERAPPL::SetER_NbJour(short value)
{
    Range(value, 0, 999, Id::ER_NbJour);
    CFEMODELER::SetER_NbJour(value);
}

void CFEMODELERAPPL::SetER_JourTb(short i0, short value)
{
    Range(value, 0, 31, Id::ER_JourTb);
    CFEMODELER::SetER_JourTb(i0, value);
}

void CFEMODELERAPPL::SetER_TRepart(short value)
{
    Range(value, 0, 2, Id::ER_TRepart);
    CFEMODELER::SetER_TRepart(value);
}
