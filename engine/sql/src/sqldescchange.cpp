// A base moved to a newer description of its application in open mode 9:
// the objects built from the old description taken down, the application's
// migration script run in one transaction, the new versions written, the
// base opened again on the new description and its objects built.
//
// What the change keeps true:
//  1. Until the script is committed, a failure leaves the base as it was:
//     the script's transaction rolled back (its DDL with it, the server's
//     DDL being transactional) and every object taken down made again.
//  2. After the commit nothing is undone: a failure leaves the base with
//     whatever the change reached. Answering the same description again,
//     without a script, completes it: every object is made again there.
//  3. The change nests: the open on the new description asks again, so a
//     chain of answers moves the base through several descriptions, each
//     level building the objects of the description the base ends on.
#include "vodex/sql/sqldescchange.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "gxcore/boundary.h"
#include "gxcore/failinfo.h"
#include "vodex/core/description_set.h"
#include "vodex/intf/vxq.h"
#include "vodex/sql/sqlcommand.h"
#include "vodex/sql/sqlconstraints.h"
#include "vodex/sql/sqlmapping.h"
#include "vodex/sql/sqlnav.h"
#include "vodex/sql/sqlsysprocs.h"
#include "vodex/sql/sqltriggers.h"
#include "vodex/sql/vxsql.h"
#include "vxsqldeadlock.h"

namespace VodexCore::VodexRel {

namespace {

bool IsBlank(const char* text, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        if (!std::isspace(static_cast<unsigned char>(text[i]))) return false;
    return true;
}

} // namespace

std::vector<std::string> SplitSqlBatches(const char* text, size_t size)
{
    // The script ends at its first zero byte, as the text it is sent as.
    size = strnlen(text, size);
    const size_t markerLen = std::strlen(SQL_BATCH_MARKER);
    std::vector<std::string> batches;
    const char* const end = text + size;
    const char* from = text;
    for (;;) {
        const char* at = std::search(from, end, SQL_BATCH_MARKER, SQL_BATCH_MARKER + markerLen);
        if (!IsBlank(from, size_t(at - from))) batches.emplace_back(from, at);
        if (at == end) break;
        from = at + markerLen;
    }
    return batches;
}

bool CVXSQL::ChangeSqlDescription()
{
    SQLDESCANSWER answer = {};
    const short asked = CallMessProc(1, SQLMSG_DESCCHANGE, 0, 0, reinterpret_cast<intptr_t>(&answer), 0, 0);
    if (asked == 0 || answer.nDescId == 0) return false;
    const HINSTANCE module = answer.hModule;
    const short descId = answer.nDescId;

    // The new set must be one this engine reads before anything changes.
    int32_t formatVersion = 0, descVersion = 0;
    {
        const DESCRES res = LoadDescResource(module, WORD(descId), "VDXB");
        CDESCRIPTION next;
        next.CreateFromResource(res.data, res.size, m_desc.GetType(), m_desc.GetCreator(), 1u << 30,
                                GetApplIntfVersion());
        formatVersion = int32_t(next.GetVersion());
        descVersion = int32_t(next.GetDescVersion());
    }

    unsigned down = 0;
    try {
        // Each kind is marked before it goes: one taken down in part is made
        // again whole.
        for (unsigned kind : {SQLOBJ_NAVIGATION, SQLOBJ_ENGINETRIGGERS, SQLOBJ_APPTRIGGERS,
                              SQLOBJ_CONSTRAINTS, SQLOBJ_LINKS, SQLOBJ_INDEXES, SQLOBJ_MESSAGES}) {
            down |= kind;
            DropSqlObjects(kind);
        }
        if (answer.nScriptId) RunMigrationScript(module, answer.nScriptId);
    } catch (...) {
        // The failure is the caller's to hear: a kind that cannot be made
        // again does not replace it, nor stop the others.
        for (unsigned kind = 1; kind & SQLOBJ_ALL; kind <<= 1)
            if (down & kind) GXCore::Boundary([&] { MakeSqlObjects(kind, nullptr); });
        throw;
    }

    long trigVersion = 0;
    if (VXQ_ResGetSqlVers(module, descId, &trigVersion) != 0) trigVersion = 0;
    const auto writeRow = [this](short number, int32_t value) {
        CADOCOMMAND cmd = TextCommand(m_conn, number);
        BindLong(cmd, value);
        BindText(cmd, m_szType);
        Translate(cmd.Execute(ADO_KIND_TEXT));
    };
    writeRow(3266, int32_t(trigVersion));
    writeRow(3328, descVersion);
    writeRow(3331, formatVersion);

    char path[VX_PATHLEN];
    std::memcpy(path, m_szPath, sizeof path);
    FailOSErr(Ferme());
    FailOSErr(Init(module, descId));
    FailOSErr(Open(path, 9));
    // That open entered the base's call bracket as this one did: the bracket
    // stays this open's alone.
    BaseFin();

    const SQLPROGRESS progress = [this] {
        ProgressStep(0, VXPROC_CREATE);
        return false;
    };
    CreateMissingTables(progress);
    MakeSqlObjects(SQLOBJ_ALL, progress);
    if (m_bAppTexts) {
        m_bAppTriggersOn = 0;
        EnableApplicationTriggers(m_conn, m_sqlDesc, false, m_sink);
    }
    m_bConstraintsChecked = 0;
    SetForeignKeysChecked(m_conn, false, m_sink);
    return true;
}

void CVXSQL::RunMigrationScript(HINSTANCE module, short script)
{
    // The layer must not run one batch again alone after a deadlock: it
    // would land outside the transaction that the deadlock ended.
    CDEADLOCKSCOPE whole(m_conn);
    m_conn.BeginTrans();
    try {
        HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(script), "SQLSTR");
        FailNull(found);
        const DWORD size = SizeofResource(module, found);
        HGLOBAL loaded = LoadResource(module, found);
        FailNull(loaded);
        const char* text = static_cast<const char*>(LockResource(loaded));
        FailNull(text);
        for (const std::string& batch : SplitSqlBatches(text, size))
            Translate(m_conn.Execute(batch.c_str(), ADO_KIND_TEXT));
        m_conn.CommitTrans();
    } catch (...) {
        if (m_conn.GetTransLevel() > 0) m_conn.RollbackTrans();
        throw;
    }
}

void CVXSQL::CreateMissingTables(const SQLPROGRESS& progress)
{
    std::unique_ptr<char[]> buffer = NewStatementBuffer();
    for (short n = 0; n < short(m_sqlDesc.Files().size()); ++n) {
        if (progress) progress();
        if (TableExists(m_conn, m_sqlDesc.Files()[size_t(n)].szName, m_sink)) continue;
        SQLTEXT text(buffer.get());
        FormatCreateFileTable(m_sqlDesc, n, text);
        RunStatement(m_conn, text.Text(), m_sink);
    }
    for (short n = 0; n < short(m_sqlDesc.Vracs().size()); ++n) {
        if (progress) progress();
        if (TableExists(m_conn, m_sqlDesc.Vracs()[size_t(n)].szName, m_sink)) continue;
        SQLTEXT text(buffer.get());
        FormatCreateVracTable(m_sqlDesc, n, text);
        RunStatement(m_conn, text.Text(), m_sink);
    }
    CreatePrimaryKeys(m_conn, m_sqlDesc, m_sink, progress);
}

void CVXSQL::DropSqlObjects(unsigned kinds)
{
    if (kinds & SQLOBJ_NAVIGATION) DropNavigationProcedures(m_conn, m_sqlDesc, m_sink);
    if (kinds & SQLOBJ_ENGINETRIGGERS) DropTableTriggers(m_conn, m_sqlDesc, m_sink);
    if (kinds & SQLOBJ_APPTRIGGERS) DropApplicationTriggers(m_conn, m_sqlDesc, m_sink);
    if (kinds & SQLOBJ_CONSTRAINTS) DropApplicationConstraints(m_conn, m_sqlDesc, m_sink);
    if (kinds & SQLOBJ_LINKS) DropLinkProcedures(m_conn, int32_t(m_desc.GetType()), m_sink);
    if (kinds & SQLOBJ_INDEXES) DropIndexes(m_conn, m_sqlDesc, m_sink);
    if (kinds & SQLOBJ_MESSAGES) UnregisterServerMessages(m_conn, m_hInstance, m_nResId, m_sink);
}

void CVXSQL::MakeSqlObjects(unsigned kinds, const SQLPROGRESS& progress)
{
    const SQLCONSTRAINTSOURCE source{m_hInstance, m_nResId, int32_t(m_desc.GetType())};
    if (kinds & SQLOBJ_INDEXES) CreateIndexes(m_conn, m_sqlDesc, m_sink, progress);
    if (kinds & SQLOBJ_CONSTRAINTS) {
        DropSqlObjects(SQLOBJ_CONSTRAINTS);
        CreateApplicationConstraints(m_conn, m_sqlDesc, source, m_sink, progress);
    }
    if (kinds & SQLOBJ_NAVIGATION) {
        DropSqlObjects(SQLOBJ_NAVIGATION);
        CreateNavigationProcedures(m_conn, m_sqlDesc, m_sink);
    }
    if (kinds & SQLOBJ_ENGINETRIGGERS) {
        DropSqlObjects(SQLOBJ_ENGINETRIGGERS);
        CreateTableTriggers(m_conn, m_sqlDesc, m_szType, m_sink);
    }
    if (kinds & SQLOBJ_APPTRIGGERS) {
        DropSqlObjects(SQLOBJ_APPTRIGGERS);
        CreateApplicationTriggers(m_conn, m_sqlDesc, m_hInstance, m_nResId, m_sink);
    }
    if (kinds & SQLOBJ_MESSAGES) RegisterServerMessages(m_conn, m_hInstance, m_nResId, m_sink);
    if (kinds & SQLOBJ_LINKS) {
        CreateLinkProcedures(m_conn, m_sqlDesc, source, m_sink);
        RunLinkProcedures(m_conn, source.ownType, true, m_sink);
    }
}

} // namespace VodexCore::VodexRel
