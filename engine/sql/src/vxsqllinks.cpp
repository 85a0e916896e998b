// The base's replication number and its links to bases of other types.
// Type codes cross as their four characters, which are the stored order of
// the code's bytes.
#include <cstring>

#include "gxcore/failinfo.h"
#include "vodex/sql/sqlcommand.h"
#include "vodex/sql/vxsql.h"

namespace VodexCore::VodexRel {

namespace {

void BindTypeCode(CADOCOMMAND& cmd, uint32_t type)
{
    char text[5] = {};
    std::memcpy(text, &type, 4);
    BindText(cmd, text);
}

uint32_t ReadTypeCode(CADOFIELD field)
{
    char text[5] = {};
    field.GetText(text, sizeof text);
    uint32_t type = 0;
    std::memcpy(&type, text, 4);
    return type;
}

// Where a path is read: at most 260 characters.
constexpr size_t kPathSize = 261;

} // namespace

void CVXSQL::BaseReplicate()
{
    CADOCOMMAND cmd = TextCommand(m_conn, 3285);
    BindText(cmd, m_szType);
    Translate(cmd.Execute(ADO_KIND_TEXT));
    m_nReplication = int32_t(GetBaseReplication());
}

uint32_t CVXSQL::GetBaseReplication()
{
    CADOCOMMAND cmd = TextCommand(m_conn, 3286);
    BindText(cmd, m_szType);
    CADORECORDSET rows;
    Translate(cmd.Execute(ADO_KIND_TEXT, &rows));
    const int32_t n = FirstLong(rows);
    rows.Close();
    return uint32_t(n);
}

void CVXSQL::SetBaseReplication(uint32_t stamp)
{
    CADOCOMMAND cmd = TextCommand(m_conn, 3355);
    BindLong(cmd, int32_t(stamp));
    BindText(cmd, m_szType);
    Translate(cmd.Execute(ADO_KIND_TEXT));
    m_nReplication = int32_t(stamp);
}

void CVXSQL::SetBaseLink(uint32_t key, const char* path)
{
    if (!path) {
        CADOCOMMAND cmd = TextCommand(m_conn, 3287);
        BindTypeCode(cmd, key);
        Translate(cmd.Execute(ADO_KIND_TEXT));
        return;
    }
    CADOCOMMAND find = TextCommand(m_conn, 3288);
    BindTypeCode(find, key);
    CADORECORDSET rows;
    Translate(find.Execute(ADO_KIND_TEXT, &rows));
    const bool known = !rows.IsEOF();
    rows.Close();
    if (known) {
        CADOCOMMAND cmd = TextCommand(m_conn, 3290);
        BindText(cmd, path);
        BindTypeCode(cmd, key);
        Translate(cmd.Execute(ADO_KIND_TEXT));
    } else {
        CADOCOMMAND cmd = TextCommand(m_conn, 3289);
        BindTypeCode(cmd, key);
        BindText(cmd, path);
        Translate(cmd.Execute(ADO_KIND_TEXT));
    }
}

short CVXSQL::GetBaseLink(uint32_t key, char* path)
{
    CADOCOMMAND cmd = TextCommand(m_conn, 3288);
    BindTypeCode(cmd, key);
    CADORECORDSET rows;
    Translate(cmd.Execute(ADO_KIND_TEXT, &rows));
    if (rows.IsEOF()) Fail(1, 0);
    char text[kPathSize] = {};
    rows.GetFields().GetItem(0).GetText(text, sizeof text);
    rows.Close();
    if (path) std::strcpy(path, text);
    return 0;
}

short CVXSQL::GetBaseLinkNb()
{
    CADOCOMMAND cmd = TextCommand(m_conn, 3291);
    BindText(cmd, m_szType);
    CADORECORDSET rows;
    Translate(cmd.Execute(ADO_KIND_TEXT, &rows));
    const int32_t n = FirstLong(rows);
    rows.Close();
    return short(n);
}

short CVXSQL::GetBaseLinkInd(short n, uint32_t* key, char* path)
{
    CADOCOMMAND cmd = TextCommand(m_conn, 3292);
    BindText(cmd, m_szType);
    CADORECORDSET rows;
    Translate(cmd.Execute(ADO_KIND_TEXT, &rows));
    for (short i = 0; i < n && !rows.IsEOF(); ++i) rows.MoveNext();
    if (n < 0 || rows.IsEOF()) Fail(1, 0);
    CADOFIELDS fields = rows.GetFields();
    const uint32_t type = ReadTypeCode(fields.GetItem(0));
    char text[kPathSize] = {};
    fields.GetItem(1).GetText(text, sizeof text);
    rows.Close();
    if (key) *key = type;
    if (path) std::strcpy(path, text);
    return 0;
}

} // namespace VodexCore::VodexRel
