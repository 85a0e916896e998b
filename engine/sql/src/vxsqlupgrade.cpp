// Server objects of an older generation brought up to this back-end's: the
// procedures (with the navigation functions and the tables' triggers, which
// call them), the tables with their indexes and constraints, the base's row,
// and the rules of the description's texts (application triggers, messages,
// constraints and link procedures). An upgrade runs only for the description
// the base was made with.
#include "gxcore/failinfo.h"
#include "vodex/core/vodexerr.h"
#include "vodex/sql/sqlcommand.h"
#include "vodex/sql/sqlconstraints.h"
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
    const SQLCONSTRAINTSOURCE source{m_hInstance, m_nResId, int32_t(GetType())};
    const SQLPROGRESS progress = [this] {
        ProgressStep(0, VXPROC_CREATE);
        return false;
    };
    // The navigation functions and the tables' triggers call the system
    // procedures and watch the tables' columns: they go first and are made
    // again once both are current.
    if (procs || row) {
        DropNavigationProcedures(m_conn, m_sqlDesc, m_sink);
        DropTableTriggers(m_conn, m_sqlDesc, m_sink);
    }
    if (procs) {
        // Every open calls them (VX_Version, VX_Connect) before it can
        // upgrade: they are replaced all at once or not at all.
        m_conn.BeginTrans();
        try {
            RemoveSystemProcedures(m_conn, m_sink);
            DropFunctionIfExists(m_conn, "VX_Version", m_sink);
            InstallSystemProcedures(m_conn, m_sink);
            FormatStatement(Statement(), 3233, int(SQL_SERVER_VERSION));
            RunStatement(m_conn, Statement(), m_sink);
            m_conn.CommitTrans();
        } catch (...) {
            m_conn.RollbackTrans();
            throw;
        }
    }
    if (row) UpgradeSqlColumns(m_conn, m_sqlDesc, source, rowVersion, m_sink, progress);
    // The first two generations kept a user's own columns unregistered.
    if (row && rowVersion <= 0x10001) RegisterSqlAuxFields(m_conn, m_sqlDesc, m_desc, m_sink);
    if (procs || row) {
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
        // The rules of the description's texts, each made again: what a
        // stopped upgrade took down is made by the next.
        DropApplicationTriggers(m_conn, m_sqlDesc, m_sink);
        DropApplicationConstraints(m_conn, m_sqlDesc, m_sink);
        DropLinkProcedures(m_conn, source.ownType, m_sink);
        CreateApplicationTriggers(m_conn, m_sqlDesc, m_hInstance, m_nResId, m_sink);
        RegisterServerMessages(m_conn, m_hInstance, m_nResId, m_sink);
        CreateApplicationConstraints(m_conn, m_sqlDesc, source, m_sink, progress);
        CreateLinkProcedures(m_conn, m_sqlDesc, source, m_sink);
        RunLinkProcedures(m_conn, source.ownType, true, m_sink);
        CADOCOMMAND cmd = TextCommand(m_conn, 3266);
        BindLong(cmd, m_nAppTextVersion);
        BindText(cmd, m_szType);
        Translate(cmd.Execute(ADO_KIND_TEXT));
    }
}

} // namespace VodexCore::VodexRel
