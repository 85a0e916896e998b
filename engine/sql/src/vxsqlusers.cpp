// The users of a shared base, their names and the server's description.
// A user is a session of the database registered with the base's type; its
// names are the ones the station gave when it connected (the Windows user
// and the program), which the server keeps with the session.
#include <algorithm>
#include <cstring>

#include "gxcore/failinfo.h"
#include "vodex/sql/sqlcommand.h"
#include "vodex/sql/vxsql.h"

namespace VodexCore::VodexRel {

namespace {

// A name column of vxUserSession holds at most 128 characters.
constexpr size_t kNameSize = 129;

void CutTrailingBlanks(char* text)
{
    size_t n = std::strlen(text);
    while (n > 0 && text[n - 1] == ' ') text[--n] = 0;
}

} // namespace

void CVXSQL::ReadFirstText(char* text, size_t size)
{
    CADORECORDSET rows;
    Translate(m_conn.Execute(Statement(), ADO_KIND_TEXT, &rows));
    text[0] = 0;
    if (!rows.IsEOF()) rows.GetFields().GetItem(0).GetText(text, size);
    rows.Close();
    CutTrailingBlanks(text);
}

void CVXSQL::RegisterUser()
{
    if (m_nRegUser != 0) return;
    RunProcedure(3187, nullptr);
    ++m_nRegUser;
}

void CVXSQL::UnRegisterUser()
{
    if (m_nRegUser == 0) return;
    if (m_nRegUser == 1) RunProcedure(3188, nullptr);
    --m_nRegUser;
}

void CVXSQL::GetUserName(char* text)
{
    FormatStatement(Statement(), 3154);
    ReadFirstText(text, kNameSize);
}

void CVXSQL::GetUserIDName(short user, char* text)
{
    FormatStatement(Statement(), 3153, int(user));
    ReadFirstText(text, kNameSize);
}

void CVXSQL::GetUserConnected(short* count, short* users)
{
    constexpr short kMaxUsers = 64;
    CADOCOMMAND cmd = TextCommand(m_conn, 3152);
    BindText(cmd, m_szType);
    CADORECORDSET rows;
    Translate(cmd.Execute(ADO_KIND_TEXT, &rows));
    short n = 0;
    for (; !rows.IsEOF() && n < kMaxUsers; rows.MoveNext()) {
        short user = 0;
        rows.GetFields().GetItem(0).GetShort(&user);
        if (users) users[n] = user;
        ++n;
    }
    rows.Close();
    if (count) *count = n;
}

void CVXSQL::GetUserDesc(short user, tagUSERDESC* desc)
{
    char program[256];
    FormatStatement(Statement(), 3155, int(user));
    ReadFirstText(program, sizeof program);
    std::memset(desc->szName, 0, sizeof desc->szName);
    std::memcpy(desc->szName, program, std::min(std::strlen(program), sizeof desc->szName - 1));
    desc->nState = 0;
}

void CVXSQL::GetServeurDesc(char* text)
{
    constexpr size_t kDescSize = 255;
    FormatStatement(Statement(), 3126);
    ReadFirstText(text, kDescSize);
}

} // namespace VodexCore::VodexRel
