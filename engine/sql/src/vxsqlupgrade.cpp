// Server objects of an older generation brought up to this back-end's: the
// procedures (with the navigation functions and the tables' triggers, which
// call them), the base's row, and the application triggers of the
// description's texts. An upgrade runs only for the description the base was
// made with.
#include "gxcore/failinfo.h"
#include "vodex/core/vodexerr.h"
#include "vodex/sql/sqlcommand.h"
#include "vodex/sql/sqlnav.h"
#include "vodex/sql/sqlschema.h"
#include "vodex/sql/sqlsysprocs.h"
#include "vodex/sql/sqltriggers.h"
#include "vodex/sql/sqlupgrade.h"
#include "vodex/sql/vxsql.h"

namespace VodexCore::VodexRel {

bool IsValidSchemaVersion(int32_t version)
{
    return (version >= 0x10000 && version <= 0x10004) || version == 0x20000 || version == 0x20001 ||
           version == 0x30000 || version == 0x30001;
}

void CVXSQL::UpgradeServerObjects(int32_t baseDescVersion, int32_t procVersion, int32_t rowVersion,
                                  int32_t trigVersion, bool all)
{
    const bool procs = all || procVersion < SQL_SERVER_VERSION;
    const bool row = all || rowVersion < SQL_SERVER_VERSION;
    const bool triggers = all || trigVersion < m_nAppTextVersion || (trigVersion != 0 && !m_bAppTexts);
    if (!procs && !row && !triggers) return;
    if (int32_t(m_desc.GetDescVersion()) != baseDescVersion) Fail(VXERR_BADVERSION, 0);
    // The tables first: the triggers made again below watch their columns.
    if (row) UpgradeSqlColumns(m_conn, m_sqlDesc, rowVersion, m_sink);
    // The first two generations kept a user's own columns unregistered.
    if (row && rowVersion <= 0x10001) RegisterSqlAuxFields(m_conn, m_sqlDesc, m_desc, m_sink);
    if (procs) {
        DropNavigationProcedures(m_conn, m_sqlDesc, m_sink);
        DropTableTriggers(m_conn, m_sqlDesc, m_sink);
        RemoveSystemProcedures(m_conn, m_sink);
        DropFunctionIfExists(m_conn, "VX_Version", m_sink);
        InstallSystemProcedures(m_conn, m_sink);
        FormatStatement(Statement(), 3233, int(SQL_SERVER_VERSION));
        RunStatement(m_conn, Statement(), m_sink);
        CreateNavigationProcedures(m_conn, m_sqlDesc, m_sink);
        CreateTableTriggers(m_conn, m_sqlDesc, m_szType, m_sink);
    }
    if (row) {
        CADOCOMMAND cmd = TextCommand(m_conn, 3265);
        BindLong(cmd, SQL_SERVER_VERSION);
        BindText(cmd, m_szType);
        Translate(cmd.Execute(ADO_KIND_TEXT));
    }
    if (triggers) {
        DropApplicationTriggers(m_conn, m_sqlDesc, m_sink);
        CreateApplicationTriggers(m_conn, m_sqlDesc, m_hInstance, m_nResId, m_sink);
        CADOCOMMAND cmd = TextCommand(m_conn, 3266);
        BindLong(cmd, m_nAppTextVersion);
        BindText(cmd, m_szType);
        Translate(cmd.Execute(ADO_KIND_TEXT));
    }
}

} // namespace VodexCore::VodexRel
