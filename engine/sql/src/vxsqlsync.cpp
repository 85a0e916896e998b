// The brackets of a synchronisation run: between its begin and its end the
// base works in shared mode, and the replication number read at the begin
// is what an extraction recorded as passed to its site gives every article
// of the run; the base's number then moves on by one.
#include <vector>

#include "gxcore/failinfo.h"
#include "vodex/sql/vxsql.h"
#include "vxsqlaccess.h"

namespace VodexCore::VodexRel {

namespace {

// Enters shared mode and runs the begin; on a failure the mode saved is
// restored at once. The mode saved is kept for the run's end.
template <class F> void BeginRun(CVXSQL& base, F&& begin)
{
    base.EnterSyncMode();
    try {
        begin();
    } catch (...) {
        try {
            base.LeaveSyncMode();
        } catch (...) {
            // The begin's own failure is the one reported.
        }
        throw;
    }
    base.KeepSyncMode();
}

} // namespace

void CVXSQL::SynchroBeginIntegration(const GUID& site)
{
    BeginRun(*this, [&] {
        m_nReplication = int32_t(GetBaseReplication());
        CVODEX::SynchroBeginIntegration(site);
    });
}

void CVXSQL::SynchroEndIntegration()
{
    CVODEX::SynchroEndIntegration();
    RestoreSyncMode();
}

void CVXSQL::SynchroBeginExtraction(const GUID& site, short nArticles, const short* articles)
{
    BeginRun(*this, [&] {
        m_nReplication = int32_t(GetBaseReplication());
        CVODEX::SynchroBeginExtraction(site, nArticles, articles);
    });
}

void CVXSQL::SynchroEndExtraction(bool abandon)
{
    if (!abandon && IsInSynchroExtraction() && GetSynchroSite() != -1) {
        const GUID site = GetSiteByRef(GetSynchroSite());
        const int32_t passed = m_nReplication;
        // The subscriptions go through the base's own SetAbonnement, which
        // writes the rows that change (a new one included): a subscription
        // of the engine's table never goes without its row.
        // Until it is committed, the engine's table and counter go back to
        // what the server holds before each attempt and after a failure.
        const std::vector<tagDEFABONNEMENT> before = m_desc.Abonnements();
        auto restore = [&] {
            m_desc.Abonnements() = before;
            m_nReplication = passed;
        };
        try {
            RunTransactionAttempts(*this, [&]() -> short {
                restore();
                BaseReplicate();
                for (short i = 0; i < GetNbSynchroArticle(); ++i)
                    if (short article = GetSynchroArticle(i)) SetAbonnement(article, site, passed);
                // A deadlock these statements met has ended the transaction.
                return m_conn.GetTransLevel() > 0 ? short(0) : short(1205);
            });
        } catch (...) {
            restore();
            throw;
        }
    }
    CVODEX::SynchroEndExtraction(abandon);
    RestoreSyncMode();
}

} // namespace VodexCore::VodexRel
