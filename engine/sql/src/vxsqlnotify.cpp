// Notices between the stations of a shared base and the short messages they
// exchange: the client side of vxNotification and vxMessage.
#include <cstring>

#include "gxcore/failinfo.h"
#include "vodex/core/vodexerr.h"
#include "vodex/sql/sqlcommand.h"
#include "vodex/sql/sqlsysprocs.h"
#include "vodex/sql/vxsql.h"

namespace VodexCore::VodexRel {

namespace {

// A call of one of the server's notice procedures named by a string.
CADOCOMMAND ProcedureCommand(CADOCONNECTION& connection, short number)
{
    CADOCOMMAND cmd = TextCommand(connection, number);
    cmd.SetKind(ADO_KIND_PROCEDURE);
    return cmd;
}

bool IsFileKind(short kind)
{
    return kind >= 4 && kind <= 6;
}

bool IsVracKind(short kind)
{
    return kind >= 7 && kind <= 9;
}

} // namespace

short CVXSQL::RunProcedure(short number, const char* table)
{
    CADOCOMMAND cmd = ProcedureCommand(m_conn, number);
    if (table) BindText(cmd, table);
    return Translate(cmd.Execute(ADO_KIND_PROCEDURE));
}

void CVXSQL::Notify(short number, short code, short wParam, short scope, int32_t lParam)
{
    const char* name = "";
    if (IsFileKind(code)) {
        ValidRecord(number);
        name = TableName(number);
    } else if (IsVracKind(code)) {
        if (!ValidPoub(number)) Fail(VXERR_BADVRACNUM, 0);
        wParam = VracNotifyDetail(m_hInstance, m_nResId, long(m_desc.GetVersion()), number);
        name = VracTableName(number);
    } else if (number >= 0 && number < GetFileNb()) {
        name = TableName(number);
    }
    if (!name) name = "";
    if (scope == 2 || scope == 3) {
        CADOCOMMAND cmd = ProcedureCommand(m_conn, 3181);
        BindText(cmd, name);
        BindShort(cmd, code);
        BindShort(cmd, wParam);
        BindLong(cmd, lParam);
        Translate(cmd.Execute(ADO_KIND_PROCEDURE));
    }
    NotifyUser(scope, code, number, wParam, lParam, 0, 0);
}

short CVXSQL::Poll()
{
    if (!m_bOpenDone) return 1;
    if (!m_conn.IsOpen()) {
        CallMessProc(1, VXERR_DISCONNECTED, 0, 0, 0, 0, 0);
        Fail(1, 0);
    }
    // A poll reached through the message loop of a wait inside another
    // call of this base must not use the connection that call is using.
    if (GetUseCount() != 0) return 1;

    CADORECORDSET rows;
    FormatStatement(Statement(), 3189);
    Translate(m_conn.Execute(Statement(), ADO_KIND_TEXT, &rows));
    if (rows.IsEOF()) {
        rows.Close();
        return 1;
    }
    char file[130] = {};
    short kind = 0, user = 0, detail = 0;
    int32_t marq = 0, modif = 0;
    CADOFIELDS fields = rows.GetFields();
    fields.GetItemByName("vxFile").GetText(file, sizeof file);
    fields.GetItemByName("vxType").GetShort(&kind);
    fields.GetItemByName("vxUser").GetShort(&user);
    fields.GetItemByName("vxIndMod").GetShort(&detail);
    fields.GetItemByName("vxMarq").GetLong(&marq);
    fields.GetItemByName("vxModif").GetLong(&modif);
    rows.Close();
    // Consumed before it is read: a notice its receiver cannot place must
    // not come back at every poll.
    FormatStatement(Statement(), 3190, modif);
    Translate(m_conn.Execute(Statement(), ADO_KIND_TEXT));

    short number = -1;
    if (IsFileKind(kind))
        number = m_sqlDesc.FindFileByTableName(file);
    else if (IsVracKind(kind))
        number = m_sqlDesc.FindVracByTableName(file);
    else if (!file[0])
        number = 0;
    else {
        number = m_sqlDesc.FindFileByTableName(file);
        if (number < 0) number = m_sqlDesc.FindVracByTableName(file);
    }
    if (number < 0) return 1;
    CallMessProc(1, kind, number, detail, marq, user, uint32_t(modif));
    return 0;
}

uint32_t CVXSQL::GetModif()
{
    CADORECORDSET rows;
    FormatStatement(Statement(), 3182);
    Translate(m_conn.Execute(Statement(), ADO_KIND_TEXT, &rows));
    const int32_t last = FirstLong(rows);
    rows.Close();
    return uint32_t(last) + 1;
}

void CVXSQL::RegisterFile(short file)
{
    ValidRecord(file);
    uint16_t& count = RegisteredFile(file);
    if (count != 0) {
        ++count;
        return;
    }
    RunProcedure(3183, TableName(file));
    count = 1;
}

void CVXSQL::UnRegisterFile(short file)
{
    ValidRecord(file);
    uint16_t& count = RegisteredFile(file);
    if (count == 0) return;
    if (count == 1) RunProcedure(3184, TableName(file));
    --count;
}

uint16_t& CVXSQL::RegisteredFile(short file)
{
    // Temporary files follow the base's files in the table of counts.
    const size_t slot = IsTmpNumber(file) ? size_t(GetFileNb()) + size_t(file & 0x7FFF) : size_t(file);
    if (m_regFiles.size() <= slot) m_regFiles.resize(slot + 1, 0);
    return m_regFiles[slot];
}

void CVXSQL::RegisterMessage()
{
    if (m_nRegMessage != 0) return;
    RunProcedure(3191, nullptr);
    ++m_nRegMessage;
}

void CVXSQL::UnRegisterMessage()
{
    if (m_nRegMessage == 0) return;
    if (m_nRegMessage == 1) RunProcedure(3192, nullptr);
    --m_nRegMessage;
}

void CVXSQL::SendMessage(short user, const char* text)
{
    CADOCOMMAND cmd = ProcedureCommand(m_conn, 3194);
    BindShort(cmd, user);
    BindText(cmd, text ? text : "");
    Translate(cmd.Execute(ADO_KIND_PROCEDURE));
}

short CVXSQL::ReceiveMessage(short* sender, char* text)
{
    CADORECORDSET rows;
    FormatStatement(Statement(), 3201);
    Translate(m_conn.Execute(Statement(), ADO_KIND_TEXT, &rows));
    if (rows.IsEOF()) {
        rows.Close();
        return 1;
    }
    CADOFIELDS fields = rows.GetFields();
    short user = 0;
    int32_t modif = 0;
    char message[256] = {};
    fields.GetItemByName("vxUser").GetShort(&user);
    fields.GetItemByName("vxMessage").GetText(message, sizeof message);
    fields.GetItemByName("vxModif").GetLong(&modif);
    rows.Close();
    FormatStatement(Statement(), 3202, modif);
    Translate(m_conn.Execute(Statement(), ADO_KIND_TEXT));
    if (sender) *sender = user;
    if (text) std::memcpy(text, message, sizeof message);
    return 0;
}

} // namespace VodexCore::VodexRel
