// Analytic journals, analytic miscellaneous entries and analytic
// enumerations.
#include "cpta/f_comptea.h"
#include "cpta/f_compteg.h"
#include "cpta/f_ecriturer_indexes.h"
#include "cpta/f_journauxa_indexes.h"
#include "cpta/p_dossier.h"
#include "cptarule.h"
#include "cptarules/cptadatabase.h"
#include "cptarules/f_journauxaappl.h"
#include "gxtk/text/realnum.h"
#include "hookreads.h"
#include "normes.h"

using namespace CPTA;
using namespace cptarule;

namespace {

enum : short {
    CPTAMSG_NOCOMPTEG = 27701,      // no detail general account: the number
    CPTAMSG_NOCOMPTEA = 27702,      // no detail section in the plan: the number
    CPTAMSG_PLANCHANGED = 27750,    // the plan of an entry or enumeration
    CPTAMSG_SECTIONCHANGED = 27818, // the section of an entry
    CPTAMSG_RUPTURECHANGED = 27876, // the break level of an enumeration
    CPTAMSG_NOJOURNALA = 27877,     // no analytic journal: the code
    CPTAMSG_DATECHANGED = 27878,    // the date of an analytic entry
    CPTAMSG_JOURNALCHANGED = 27879, // the journal of an analytic entry
    CPTAMSG_PIECECHANGED = 27880,   // the document of an analytic entry
    CPTAMSG_JOURNALAUSED = 27887,   // a journal with entries: the code
    CPTAMSG_JOURNALAN = 28962,      // the opening-balance journal: the code
    CPTAMSG_JOURNALANIFRS = 28963,  // the international one: the code
    CPTAMSG_IFRSNORMES = 28964,     // reserved with entries of another standard: the code
    CPTAMSG_IFRSAN = 28965,         // reserved while the opening-balance journal: the code
    CPTAMSG_IFRSECRITURES = 28966,  // no longer reserved with entries: the code
    CPTAMSG_IFRSANIFRS = 28967,     // no longer reserved while the international one: the code
};

// The first analytic entry of the journal and on, or none.
template <class HOLDS> bool AnyEntry(VodexObjet::CVXDATABASE& db, const char* journal, HOLDS holds)
{
    CFECRITURER entry(&db);
    const auto& entries = IndexOf<CIER_JANUM>(db);
    for (entries.ReadEqGreater(entry, journal, PACKEDDATE{0}, "");
         !entries.GetFI() && SameText(entry.GetJA_Num(), journal); entries.Next(&entry))
        if (holds(static_cast<const CFECRITURER&>(entry))) return true;
    return false;
}

bool HasEntry(VodexObjet::CVXDATABASE& db, const char* journal)
{
    return AnyEntry(db, journal, [](const CFECRITURER&) { return true; });
}

} // namespace

void CFJOURNAUXAAPPL::ValidFields()
{
    if (Empty(GetJA_Num()) || Empty(GetJA_Intitule())) FailCoherErr(kLength, nullptr);
}

void CFJOURNAUXAAPPL::BeforeWrite()
{
    RefuseIf(VracOf<CPDOSSIER>(GetDatabase()).GetD_GestionIFRS() == 0 && GetJA_IFRS() != 0);
}

void CFJOURNAUXAAPPL::BeforeUpdate()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    const auto& old = dynamic_cast<const CFJOURNAUXA&>(GetOldValue());
    const auto& dossier = VracOf<CPDOSSIER>(db);
    CialRules::LOCKREF entries(db.GetFile(CFECRITURER::FILE_NUMBER).CreateLock(0, 1));
    RefuseIf(dossier.GetD_GestionIFRS() == 0 && GetJA_IFRS() != 0);
    if (GetJA_IFRS() == old.GetJA_IFRS()) return;
    const char* code = GetJA_Num();
    if (GetJA_IFRS() != 0) {
        if (AnyEntry(db, code, [](const CFECRITURER& e) { return e.GetER_Norme() != NORME_IFRS; }))
            Message(CPTAMSG_IFRSNORMES, code);
        if (SameText(dossier.GetJA_NumAN(), code)) Message(CPTAMSG_IFRSAN, code);
    } else if (dossier.GetD_SaisieIFRS() == 0) {
        if (HasEntry(db, code)) Message(CPTAMSG_IFRSECRITURES, code);
        if (SameText(dossier.GetJA_NumANIFRS(), code)) Message(CPTAMSG_IFRSANIFRS, code);
    }
}

void CFJOURNAUXAAPPL::BeforeDelete()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    const auto& dossier = VracOf<CPDOSSIER>(db);
    LockFiles(*this, {CFECRITURER::FILE_NUMBER});
    CopyImageFrom(GetOldValue().GetImage());
    const char* code = GetJA_Num();
    if (HasEntry(db, code)) Message(CPTAMSG_JOURNALAUSED, code);
    if (SameText(dossier.GetJA_NumAN(), code)) Message(CPTAMSG_JOURNALAN, code);
    if (SameText(dossier.GetJA_NumANIFRS(), code)) Message(CPTAMSG_JOURNALANIFRS, code);
}

void CFJOURNAUXAAPPL::SetJA_Num(const char* value)
{
    MaxLength(value, 6, Id::JA_Num);
    CFJOURNAUXA::SetJA_Num(value);
}

void CFJOURNAUXAAPPL::SetJA_Sommeil(short value)
{
    Range(value, 0, 1, Id::JA_Sommeil);
    CFJOURNAUXA::SetJA_Sommeil(value);
}

void CFJOURNAUXAAPPL::SetJA_IFRS(short value)
{
    Range(value, 0, 1, Id::JA_IFRS);
    CFJOURNAUXA::SetJA_IFRS(value);
}

void CFECRITURERAPPL::ValidFields()
{
    if (Empty(GetCG_Num()) || Empty(GetCA_Num()) || Empty(GetJA_Num())) FailCoherErr(kLength, nullptr);
}

void CFECRITURERAPPL::Initialize()
{
    Clear();
    CFECRITURER::SetN_Analytique(1);
}

void CFECRITURERAPPL::BeforeWrite()
{
    CCPTADATABASEAPPL& db = GetRecordCptaDatabase(*this);
    CFJOURNAUXA journal(&db);
    LockFiles(*this, {CFCOMPTEG::FILE_NUMBER, CFCOMPTEA::FILE_NUMBER, CFJOURNAUXA::FILE_NUMBER});
    if (!db.ReadCompteGNearest(GetCG_Num(), 0)) Message(CPTAMSG_NOCOMPTEG, GetCG_Num());
    if (!db.ReadCompteANearest(GetCA_Num(), GetN_Analytique(), 0)) Message(CPTAMSG_NOCOMPTEA, GetCA_Num());
    const auto& journals = IndexOf<CIJA_NUM>(db);
    journals.ReadEqGreater(journal, GetJA_Num());
    if (journals.GetFI() || !SameText(journal.GetJA_Num(), GetJA_Num()))
        Message(CPTAMSG_NOJOURNALA, GetJA_Num());
    CheckNorme(db, GetER_Norme(), [&] { return journal.GetJA_IFRS(); });
}

// The account and section were tested when the entry was made.
void CFECRITURERAPPL::BeforeUpdate()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    const auto& old = dynamic_cast<const CFECRITURER&>(GetOldValue());
    LockFiles(*this, {CFJOURNAUXA::FILE_NUMBER});
    if (GetER_Date() != old.GetER_Date()) Message(CPTAMSG_DATECHANGED);
    if (GetN_Analytique() != old.GetN_Analytique()) Message(CPTAMSG_PLANCHANGED);
    if (!SameText(GetCA_Num(), old.GetCA_Num())) Message(CPTAMSG_SECTIONCHANGED);
    if (!SameText(GetJA_Num(), old.GetJA_Num())) Message(CPTAMSG_JOURNALCHANGED);
    if (!SameText(GetER_Piece(), old.GetER_Piece())) Message(CPTAMSG_PIECECHANGED);
    CheckNorme(db, GetER_Norme(), [&] {
        CFJOURNAUXA journal(&db);
        IndexOf<CIJA_NUM>(db).ReadEqual(journal, GetJA_Num());
        return journal.GetJA_IFRS();
    });
}

void CFECRITURERAPPL::SetER_Date(PACKEDDATE value)
{
    FieldIf(value == 0 || !DateIsValid(value), Id::ER_Date);
    CFECRITURER::SetER_Date(value);
}

void CFECRITURERAPPL::SetCG_Num(const char* value)
{
    AccountForm(value, Id::CG_Num);
    CFECRITURER::SetCG_Num(value);
}

void CFECRITURERAPPL::SetN_Analytique(short value)
{
    Range(value, 0, 11, Id::N_Analytique);
    CFECRITURER::SetN_Analytique(value);
}

void CFECRITURERAPPL::SetCA_Num(const char* value)
{
    Alnum(value, Id::CA_Num);
    CFECRITURER::SetCA_Num(value);
}

void CFECRITURERAPPL::SetER_Sens(short value)
{
    Range(value, 0, 1, Id::ER_Sens);
    CFECRITURER::SetER_Sens(value);
}

void CFECRITURERAPPL::SetER_MontantA(double value)
{
    FieldIf(RealCompare(value, 0.0) == 0, Id::ER_MontantA);
    CFECRITURER::SetER_MontantA(value);
}

void CFECRITURERAPPL::SetER_Type(short value)
{
    Range(value, 0, 1, Id::ER_Type);
    CFECRITURER::SetER_Type(value);
}

void CFECRITURERAPPL::SetJA_Num(const char* value)
{
    MaxLength(value, 6, Id::JA_Num);
    CFECRITURER::SetJA_Num(value);
}

void CFECRITURERAPPL::SetER_Piece(const char* value)
{
    Alnum(value, Id::ER_Piece);
    CFECRITURER::SetER_Piece(value);
}

void CFECRITURERAPPL::SetER_Norme(short value)
{
    Range(value, 0, 2, Id::ER_Norme);
    CFECRITURER::SetER_Norme(value);
}

void CFENUMANALAPPL::ValidFields()
{
    if (Empty(GetEA_Num()) || Empty(GetEA_Intitule())) FailCoherErr(kLength, nullptr);
}

void CFENUMANALAPPL::Initialize()
{
    Clear();
    CFENUMANAL::SetN_Analytique(1);
    CFENUMANAL::SetEA_Rupture(1);
}

void CFENUMANALAPPL::BeforeUpdate()
{
    const auto& old = dynamic_cast<const CFENUMANAL&>(GetOldValue());
    if (GetN_Analytique() != old.GetN_Analytique()) Message(CPTAMSG_PLANCHANGED);
    if (GetEA_Rupture() != old.GetEA_Rupture()) Message(CPTAMSG_RUPTURECHANGED);
}

void CFENUMANALAPPL::SetN_Analytique(short value)
{
    Range(value, 1, 11, Id::N_Analytique);
    CFENUMANAL::SetN_Analytique(value);
}

void CFENUMANALAPPL::SetEA_Rupture(short value)
{
    Range(value, 1, 6, Id::EA_Rupture);
    CFENUMANAL::SetEA_Rupture(value);
}

void CFENUMANALAPPL::SetEA_Num(const char* value)
{
    Alnum(value, Id::EA_Num);
    CFENUMANAL::SetEA_Num(value);
}
