#include "cialrules/abolock.h"

#include "cialrules/cialdatabase.h"

namespace CialRules {

ABOLOCK::ABOLOCK(VodexObjet::CVXRECORD& owner)
    : m_db(GetRecordCialDatabase(owner)), m_abo(&m_db), m_lock(owner, m_abo)
{
}

bool ABOLOCK::Read(long abNo)
{
    return m_db.ReadAbonnement(abNo, &m_abo) != 0;
}

void ABOLOCK::Take(long abNo)
{
    if (!Read(abNo)) FailRule(CIALMSG_NOABONNEMENT);
    Lock();
}

} // namespace CialRules
