// Installation of the system procedures, the server messages and the
// registration of a session.
#include "vodex/sql/sqlsysprocs.h"

#include <memory>

#include "vodex/core/vodexerr.h"
#include "vodex/intf/vxq.h"
#include "vodex/sql/sqlcommand.h"
#include "vodex/sql/sqlschema.h"

namespace VodexCore::VodexRel {

namespace {

struct SYSOBJECT {
    const char* name;
    short text;
    bool kept; // stays on removal: columns or triggers of tables are made with it
};

// Helpers first, then each object before those that call it at creation.
const SYSOBJECT kObjects[] = {
    {"vx_session", 3050, false},
    {"VX_LiveSessions", 3051, false},
    {"VX_LockTableKey", 3052, false},
    {"VX_LockHeld", 3053, false},
    {"VX_PurgeLock", 3054, false},
    {"VX_LockRecord", 3055, false},
    {"VX_IsFileLock", 3056, false},
    {"VX_UnLockRecord", 3057, false},
    {"VX_UnLockFile", 3058, false},
    {"VX_IsRecordLock", 3059, false},
    {"VX_LockFile", 3060, false},
    {"VX_LockVrac", 3061, false},
    {"VX_UnLockVrac", 3062, false},
    {"VX_IsVracLock", 3063, false},
    {"VX_PurgeNotification", 3064, false},
    {"VX_PurgeMessage", 3065, false},
    {"VX_PurgeRegMessage", 3066, false},
    {"VX_PurgeRegUser", 3067, false},
    {"VX_PurgeRegFile", 3068, false},
    {"VX_PurgeUserSession", 3069, false},
    {"VX_Notify", 3070, false},
    {"VX_SendMessage", 3071, false},
    {"VX_RegisterUser", 3072, false},
    {"VX_UnRegisterUser", 3073, false},
    {"VX_RegisterMessage", 3074, false},
    {"VX_UnRegisterMessage", 3075, false},
    {"VX_RegisterFile", 3076, false},
    {"VX_UnRegisterFile", 3077, false},
    {"VX_Disconnect", 3078, false},
    {"VX_Connect", 3079, false},
    {"VX_ExisteBase", 3080, false},
    {"VX_FntIsFileLock", 3081, false},
    {"VX_FntIsVracLock", 3082, false},
    {"VX_FntIsRecordLock", 3083, false},
    {"VX_FntExisteBase", 3084, false},
    {"VX_FntStr", 3010, true},
    {"VX_FntCptStr", 3011, true},
    {"VX_FntNumStr", 3012, true},
    {"VX_MaintenanceIndex", 3085, false},
    {"VX_RaiseMessage", 3086, false},
    {"VX_TgAssigned", 3090, true},
    {"VX_Assigned", 3091, false},
    {"VX_FntBinary", 3092, false},
    {"VX_TgLocks", 3095, true},
};

template <typename F> void ForEachMessage(HINSTANCE module, short set, F&& f)
{
    short count = 0;
    if (VXQ_ResGetSqlNbMsg(module, set, &count) != 0) return;
    for (short n = 0; n < count; ++n) {
        long number = 0;
        char text[VXQ_NAMELEN] = {};
        const short rc = VXQ_ResGetSqlMsg(module, set, n, &number, text);
        if (rc) GXCore::ThrowFail(rc);
        f(int32_t(80000 + number), text);
    }
}

} // namespace

void InstallSystemProcedures(CADOCONNECTION& connection, const SQLERRORSINK& sink)
{
    std::unique_ptr<char[]> statement = NewStatementBuffer();
    for (const SYSOBJECT& o : kObjects) {
        if (FunctionExists(connection, o.name, sink)) continue;
        FormatStatement(statement.get(), o.text);
        RunStatement(connection, statement.get(), sink);
    }
}

void RemoveSystemProcedures(CADOCONNECTION& connection, const SQLERRORSINK& sink)
{
    for (const SYSOBJECT& o : kObjects)
        if (!o.kept) DropFunctionIfExists(connection, o.name, sink);
}

void RegisterServerMessages(CADOCONNECTION& connection, HINSTANCE module, short set, const SQLERRORSINK& sink)
{
    bool table = false;
    ForEachMessage(module, set, [&](int32_t number, const char* text) {
        if (!table && !TableExists(connection, "vxSysMessage", sink)) {
            std::unique_ptr<char[]> statement = NewStatementBuffer();
            FormatStatement(statement.get(), 3087);
            RunStatement(connection, statement.get(), sink);
        }
        table = true;
        CADOCOMMAND cmd = TextCommand(connection, 3088);
        BindLong(cmd, number);
        BindText(cmd, text);
        TranslateSqlError(connection, cmd.Execute(ADO_KIND_TEXT), sink);
    });
}

void UnregisterServerMessages(CADOCONNECTION& connection, HINSTANCE module, short set,
                              const SQLERRORSINK& sink)
{
    if (!TableExists(connection, "vxSysMessage", sink)) return;
    ForEachMessage(module, set, [&](int32_t number, const char*) {
        CADOSAVEPOINTSCOPE scope(connection);
        CADOCOMMAND cmd = TextCommand(connection, 3089);
        BindLong(cmd, number);
        cmd.Execute(ADO_KIND_TEXT);
    });
}

short ConnectSession(CADOCONNECTION& connection, const char* type, const char* user, const char* program,
                     const SQLERRORSINK& sink)
{
    CADOCOMMAND cmd = TextCommand(connection, 3177);
    for (const char* value : {type, user, program}) BindText(cmd, value);
    TranslateSqlError(connection, cmd.Execute(ADO_KIND_TEXT), sink);
    std::unique_ptr<char[]> statement = NewStatementBuffer();
    FormatStatement(statement.get(), 3203);
    CADORECORDSET rows;
    TranslateSqlError(connection, connection.Execute(statement.get(), ADO_KIND_TEXT, &rows), sink);
    return short(FirstLong(rows));
}

short CountBaseSessions(CADOCONNECTION& connection, const char* type, const SQLERRORSINK& sink)
{
    CADOCOMMAND cmd = TextCommand(connection, 3151);
    BindText(cmd, type);
    CADORECORDSET rows;
    TranslateSqlError(connection, cmd.Execute(ADO_KIND_TEXT, &rows), sink);
    return short(FirstLong(rows));
}

void WriteSingleUserMode(CADOCONNECTION& connection, const char* type, short mode, bool ownTransaction,
                         const SQLERRORSINK& sink)
{
    // The transaction begun here ends rolled back unless it was committed.
    struct TRANSACTION {
        CADOCONNECTION& connection;
        bool open;
        ~TRANSACTION()
        {
            if (open) connection.RollbackTrans();
        }
    } transaction{connection, false};
    if (ownTransaction) {
        connection.BeginTrans();
        transaction.open = true;
    }
    if (mode != 0 && CountBaseSessions(connection, type, sink) > 1) GXCore::ThrowFail(VXERR_FILEINUSE);
    CADOCOMMAND cmd = TextCommand(connection, 3094);
    BindLong(cmd, mode == 0 ? 0 : 1);
    BindText(cmd, type);
    TranslateSqlError(connection, cmd.Execute(ADO_KIND_TEXT), sink);
    if (transaction.open) {
        transaction.open = false;
        connection.CommitTrans();
    }
}
short VracNotifyDetail(HINSTANCE module, short set, long version, short vrac)
{
    short type = 0, entry[3] = {};
    short rc = VXQ_ResGetIVracType(module, set, version, vrac, &type);
    if (!rc) rc = VXQ_ResGetType(module, set, version, type, entry);
    if (rc) GXCore::ThrowFail(rc);
    return entry[0];
}

} // namespace VodexCore::VodexRel
