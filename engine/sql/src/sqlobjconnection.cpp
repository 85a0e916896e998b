// The SQL object API's connection on an open base, and its transactions.
#include "gxcore/failinfo.h"
#include "vodex/core/vodexerr.h"
#include "vodex/sql/sqlobjects.h"
#include "vodex/sql/vxsql.h"

namespace VodexCore::VodexRel {

CCONNECTIONSQLIMPL::CCONNECTIONSQLIMPL(CVXSQL* base) : m_conn(base->Connection()), m_base(base) {}

CTRANSACTIONIMPL* CCONNECTIONSQLIMPL::CreateTransaction()
{
    auto* t = new CTRANSACTIONSQLIMPL(m_conn);
    GXCore::CSHAREOBJECTCOUNTER hold(t, 1);
    t->Begin();
    t->AddRef(); // the caller's, the scope's going with it
    return t;
}

CCOMMANDIMPL* CCONNECTIONSQLIMPL::CreateCommand()
{
    CADOCOMMAND command;
    command.Create();
    command.SetActiveConnection(m_conn);
    command.SetTimeout(0);
    return new CCOMMANDSQLIMPL(m_base, command);
}

void CTRANSACTIONSQLIMPL::Begin()
{
    if (m_active) return;
    m_conn.BeginTrans();
    m_active = 1;
}

void CTRANSACTIONSQLIMPL::Commit()
{
    if (m_active) m_conn.CommitTrans();
    m_active = 0;
}

void CTRANSACTIONSQLIMPL::Rollback()
{
    if (!m_active) return;
    const short code = m_conn.RollbackTrans();
    if (code != 0) Fail(code, code);
    m_active = 0;
}

} // namespace VodexCore::VodexRel
