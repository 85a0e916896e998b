// The base's own GUID, the replication sites and their subscriptions, each
// changed inside the shared-mode bracket: the engine's tables change first,
// then each entry that changed is written to vxSysSite or vxSysAbonnement.
#include <cstring>
#include <vector>

#include "gxcore/failinfo.h"
#include "vodex/sql/sqlcommand.h"
#include "vodex/sql/vxsql.h"

namespace VodexCore::VodexRel {

namespace {

GUID GuidOf(const tagDEFSITE& site)
{
    GUID guid;
    std::memcpy(&guid, site.guid, sizeof guid);
    return guid;
}

bool IsFree(const tagDEFSITE& site)
{
    static const uint8_t none[16] = {};
    return std::memcmp(site.guid, none, sizeof none) == 0;
}

} // namespace

bool CVXSQL::RowExists(CADOCOMMAND& cmd)
{
    CADORECORDSET rows;
    Translate(cmd.Execute(ADO_KIND_TEXT, &rows));
    const bool found = !rows.IsEOF();
    rows.Close();
    return found;
}

short CVXSQL::SetSite(const GUID& site, const char* name)
{
    CSYNCMODE bracket(*this);
    const std::vector<tagDEFSITE> before = m_desc.Sites();
    const short r = CVODEX::SetSite(site, name);
    if (r == 0) return 0;
    const std::vector<tagDEFSITE>& after = m_desc.Sites();
    for (size_t i = 0; i < after.size(); ++i) {
        const tagDEFSITE& s = after[i];
        if (i < before.size() && std::memcmp(&s, &before[i], sizeof s) == 0) continue;
        const GUID guid = GuidOf(s);
        CADOCOMMAND find = TextCommand(m_conn, 3403);
        BindGuid(find, guid);
        if (RowExists(find)) {
            CADOCOMMAND cmd = TextCommand(m_conn, 3367);
            BindText(cmd, s.szName);
            BindGuid(cmd, guid);
            Translate(cmd.Execute(ADO_KIND_TEXT));
        } else {
            CADOCOMMAND cmd = TextCommand(m_conn, 3366);
            BindGuid(cmd, guid);
            BindText(cmd, s.szName);
            Translate(cmd.Execute(ADO_KIND_TEXT));
        }
    }
    return r;
}

void CVXSQL::RmvSite(const GUID& site)
{
    CSYNCMODE bracket(*this);
    const std::vector<tagDEFSITE> before = m_desc.Sites();
    CVODEX::RmvSite(site);
    const std::vector<tagDEFSITE>& after = m_desc.Sites();
    for (size_t i = 0; i < after.size() && i < before.size(); ++i) {
        if (!IsFree(after[i]) || IsFree(before[i])) continue;
        const GUID guid = GuidOf(before[i]);
        for (short number : {short(3368), short(3369)}) {
            CADOCOMMAND cmd = TextCommand(m_conn, number);
            BindGuid(cmd, guid);
            Translate(cmd.Execute(ADO_KIND_TEXT));
        }
    }
    // What the removed site had not received no longer holds the log back.
    PurgeReplicationLog();
}

short CVXSQL::SetAbonnement(short article, const GUID& site, int32_t stamp)
{
    CSYNCMODE bracket(*this);
    const std::vector<tagDEFABONNEMENT> before = m_desc.Abonnements();
    const short r = CVODEX::SetAbonnement(article, site, stamp);
    if (r == 0) return 0;
    const std::vector<tagDEFABONNEMENT>& after = m_desc.Abonnements();
    for (size_t i = 0; i < after.size(); ++i) {
        const tagDEFABONNEMENT& a = after[i];
        if (i < before.size() && a.nSite == before[i].nSite && a.nArticle == before[i].nArticle &&
            a.nStamp == before[i].nStamp)
            continue;
        const GUID guid = GetSiteByRef(short(a.nSite));
        CADOCOMMAND find = TextCommand(m_conn, 3404);
        BindGuid(find, guid);
        BindShort(find, short(a.nArticle));
        if (RowExists(find)) {
            CADOCOMMAND cmd = TextCommand(m_conn, 3371);
            BindLong(cmd, a.nStamp);
            BindGuid(cmd, guid);
            BindShort(cmd, short(a.nArticle));
            Translate(cmd.Execute(ADO_KIND_TEXT));
        } else {
            CADOCOMMAND cmd = TextCommand(m_conn, 3370);
            BindGuid(cmd, guid);
            BindShort(cmd, short(a.nArticle));
            BindLong(cmd, a.nStamp);
            Translate(cmd.Execute(ADO_KIND_TEXT));
        }
    }
    return r;
}

void CVXSQL::SetBaseGUID(const GUID& guid)
{
    CSYNCMODE bracket(*this);
    m_guid = guid;
    CADOCOMMAND cmd = TextCommand(m_conn, 3353);
    BindGuid(cmd, guid);
    BindText(cmd, m_szType);
    Translate(cmd.Execute(ADO_KIND_TEXT));
}

void CVXSQL::RmvAbonnement(short article, const GUID& site)
{
    CSYNCMODE bracket(*this);
    CVODEX::RmvAbonnement(article, site);
    CADOCOMMAND cmd = TextCommand(m_conn, 3372);
    BindGuid(cmd, site);
    BindShort(cmd, article);
    Translate(cmd.Execute(ADO_KIND_TEXT));
    PurgeReplicationLog();
}

} // namespace VodexCore::VodexRel
