// What an open reads of the base's replication state: its replication
// counter and own GUID from its row, and the sites and subscriptions kept in
// the engine's tables (32 sites, 255 subscriptions; rows beyond are not
// loaded).
#include <cstring>
#include <string>

#include "gxcore/failinfo.h"
#include "vodex/core/vodexerr.h"
#include "vodex/sql/sqlcommand.h"
#include "vodex/sql/vxsql.h"

namespace VodexCore::VodexRel {

namespace {

constexpr size_t SITE_ENTRIES = 32;
constexpr size_t SUBSCRIPTION_ENTRIES = 255;

// A uuid as the server writes it; all zero when it is none.
GUID ParseGuid(const char* text)
{
    GUID guid = {};
    if (!text[0]) return guid;
    wchar_t wide[64] = {};
    const std::string braced = std::string("{") + text + "}";
    MultiByteToWideChar(CP_ACP, 0, braced.c_str(), -1, wide, 64);
    if (FAILED(CLSIDFromString(wide, &guid))) guid = GUID{};
    return guid;
}

} // namespace

void CVXSQL::ReadReplicationState()
{
    CADOCOMMAND cmd = TextCommand(m_conn, 3261);
    BindText(cmd, m_szType);
    CADORECORDSET rows;
    Translate(cmd.Execute(ADO_KIND_TEXT, &rows));
    if (rows.IsEOF()) return;
    CADOFIELDS fields = rows.GetFields();
    fields.GetItem(0).GetNumericLong(&m_nReplication);
    char text[64] = {};
    fields.GetItem(1).GetText(text, sizeof text);
    m_guid = ParseGuid(text);
}

void CVXSQL::LoadSites()
{
    std::vector<tagDEFSITE>& sites = m_desc.Sites();
    sites.assign(SITE_ENTRIES, tagDEFSITE{});
    FormatStatement(Statement(), 3364);
    CADORECORDSET rows;
    Translate(m_conn.Execute(Statement(), ADO_KIND_TEXT, &rows));
    for (size_t n = 0; n < SITE_ENTRIES && !rows.IsEOF(); ++n, rows.MoveNext()) {
        CADOFIELDS fields = rows.GetFields();
        char text[64] = {};
        fields.GetItem(0).GetText(text, sizeof text);
        const GUID guid = ParseGuid(text);
        std::memcpy(sites[n].guid, &guid, sizeof guid);
        fields.GetItem(1).GetText(sites[n].szName, sizeof sites[n].szName);
    }
}

void CVXSQL::LoadSubscriptions()
{
    std::vector<tagDEFABONNEMENT>& subscriptions = m_desc.Abonnements();
    subscriptions.assign(SUBSCRIPTION_ENTRIES, tagDEFABONNEMENT{});
    FormatStatement(Statement(), 3365);
    CADORECORDSET rows;
    Translate(m_conn.Execute(Statement(), ADO_KIND_TEXT, &rows));
    for (size_t n = 0; n < SUBSCRIPTION_ENTRIES && !rows.IsEOF(); ++n, rows.MoveNext()) {
        CADOFIELDS fields = rows.GetFields();
        char text[64] = {};
        fields.GetItem(0).GetText(text, sizeof text);
        short article = 0;
        int32_t stamp = 0;
        fields.GetItem(1).GetShort(&article);
        fields.GetItem(2).GetNumericLong(&stamp);
        subscriptions[n].nSite = uint16_t(GetSiteRef(ParseGuid(text)));
        subscriptions[n].nStamp = stamp;
        subscriptions[n].nArticle = uint16_t(article);
    }
}

} // namespace VodexCore::VodexRel
