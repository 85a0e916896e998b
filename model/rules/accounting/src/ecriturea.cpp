// Analytic lines of general entries.
#include "cpta/f_comptea.h"
#include "cpta/f_ecriturec_indexes.h"
#include "cpta/f_jmouv_indexes.h"
#include "cptarule.h"
#include "cptarules/cptadatabase.h"
#include "cptarules/f_ecritureaappl.h"
#include "gxtk/text/realnum.h"
#include "hookreads.h"

using namespace CPTA;
using namespace cptarule;

namespace {

enum : short {
    CPTAMSG_NOSECTION = 27702,       // no detail section of that plan: the number
    CPTAMSG_PLANCHANGED = 27750,     // the plan of a line changed
    CPTAMSG_NOECRITURE = 27863,      // the general entry of a new line is missing
    CPTAMSG_ECRITURECHANGED = 27864, // the entry of a line changed
};

// The entry and its period, each held once read; exact: the entry by an
// equal read, else by an equal-or-greater read refused with 27863.
class ENTRYHOLD {
public:
    explicit ENTRYHOLD(CFECRITUREAAPPL& line)
        : m_line(line), m_period(&line.GetDatabase()), m_entry(&line.GetDatabase()),
          m_periodLock(line, m_period), m_entryLock(line, m_entry)
    {
    }
    void Hold(bool exact)
    {
        VodexObjet::CVXDATABASE& db = m_line.GetDatabase();
        const auto& entries = IndexOf<CIEC_ECNO>(db);
        if (exact) {
            entries.ReadEqual(m_entry, m_line.GetEC_No());
        } else {
            entries.ReadEqGreater(m_entry, m_line.GetEC_No());
            if (entries.GetFI() || m_entry.GetEC_No() != m_line.GetEC_No()) Message(CPTAMSG_NOECRITURE);
        }
        m_entryLock.Take();
        IndexOf<CIJM_DATE>(db).ReadEqual(m_period, m_entry.GetJM_Date(), m_entry.GetJO_Num());
        m_periodLock.Take();
    }

private:
    CFECRITUREAAPPL& m_line;
    CFJMOUV m_period;
    CFECRITUREC m_entry;
    HELDLOCK m_periodLock;
    HELDLOCK m_entryLock;
};

void CheckSection(CFECRITUREAAPPL& line)
{
    if (!GetRecordCptaDatabase(line).ReadCompteANearest(line.GetCA_Num(), line.GetN_Analytique(), 0))
        Message(CPTAMSG_NOSECTION, line.GetCA_Num());
}

} // namespace

void CFECRITUREAAPPL::ValidFields()
{
    if (Empty(GetCA_Num())) FailCoherErr(kLength, nullptr);
}

void CFECRITUREAAPPL::Initialize()
{
    Clear();
    CFECRITUREA::SetN_Analytique(1);
}

void CFECRITUREAAPPL::BeforeWrite()
{
    LockFiles(*this, {CFCOMPTEA::FILE_NUMBER, CFECRITUREC::FILE_NUMBER});
    ENTRYHOLD hold(*this);
    hold.Hold(false);
    CheckSection(*this);
}

void CFECRITUREAAPPL::BeforeUpdate()
{
    LockFiles(*this, {CFCOMPTEA::FILE_NUMBER});
    ENTRYHOLD hold(*this);
    hold.Hold(true);
    const auto& old = dynamic_cast<const CFECRITUREA&>(GetOldValue());
    if (GetN_Analytique() != old.GetN_Analytique()) Message(CPTAMSG_PLANCHANGED);
    if (GetEC_No() != old.GetEC_No()) Message(CPTAMSG_ECRITURECHANGED);
    if (!SameText(GetCA_Num(), old.GetCA_Num())) CheckSection(*this);
}

void CFECRITUREAAPPL::BeforeDelete()
{
    ENTRYHOLD hold(*this);
    CopyImageFrom(GetOldValue().GetImage());
    hold.Hold(true);
}

void CFECRITUREAAPPL::SetN_Analytique(short value)
{
    Range(value, 1, 11, Id::N_Analytique);
    CFECRITUREA::SetN_Analytique(value);
}

void CFECRITUREAAPPL::SetEA_Ligne(short value)
{
    FieldIf(value < 1, Id::EA_Ligne);
    CFECRITUREA::SetEA_Ligne(value);
}

void CFECRITUREAAPPL::SetCA_Num(const char* value)
{
    Alnum(value, Id::CA_Num);
    CFECRITUREA::SetCA_Num(value);
}

void CFECRITUREAAPPL::SetEA_Montant(double value)
{
    FieldIf(RealCompare(value, 0.0) == 0, Id::EA_Montant);
    CFECRITUREA::SetEA_Montant(value);
}
