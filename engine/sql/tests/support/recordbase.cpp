// The engine object of the record tests.
#include "recordbase.h"

#include <cstring>

#include "gxcore/boundary.h"
#include "gxcore/failinfo.h"
#include "vodex/sql/sqlcommand.h"
#include "vodex/sql/sqlnav.h"
#include "vodex/sql/sqlschema.h"

namespace sqltest {

RECORDBASE::RECORDBASE(CADOCONNECTION& connection, short set, long version,
                       VodexCore::VODEXNOTIFMANAGERINTF* notif)
    : CVXSQL(1, notif)
{
    m_hInstance = GetModuleHandleA(nullptr);
    m_nResId = set;
    HRSRC found = FindResourceA(m_hInstance, MAKEINTRESOURCEA(set), "VDXB");
    if (!found) GXCore::ThrowFail(-2000);
    const void* data = LockResource(LoadResource(m_hInstance, found));
    m_desc.CreateFromResource(data, SizeofResource(m_hInstance, found), 0x53514C54, 0x51554F52, 1u << 22);
    DescriptionLoaded();
    if (short r = m_sqlDesc.Build(m_hInstance, set, version)) GXCore::ThrowFail(r);
    m_statement = NewStatementBuffer();
    m_conn = connection;
    InstallKeyFunctions(m_conn, ErrorSink());
    CreateFileTables(m_conn, m_sqlDesc, ErrorSink());
    CreateVracTables(m_conn, m_sqlDesc, ErrorSink());
    CreatePrimaryKeys(m_conn, m_sqlDesc, ErrorSink());
    CreateIndexes(m_conn, m_sqlDesc, ErrorSink());
    CreateNavigationProcedures(m_conn, m_sqlDesc, ErrorSink());
    SizeLockCounts();
    m_conn.SetStatementHook(&RECORDBASE::Hook, this);
}

RECORDBASE::~RECORDBASE()
{
    m_conn.SetStatementHook(nullptr, nullptr);
    // The connection is the test's: this object ends no session.
    m_conn = CADOCONNECTION();
}

void RECORDBASE::Hook(void* context, const char* text)
{
    static_cast<RECORDBASE*>(context)->m_sent.push_back(text);
}

int RECORDBASE::Sent(const char* text)
{
    int n = 0;
    for (const std::string& s : m_sent)
        if (s.find(text) != std::string::npos) ++n;
    m_sent.clear();
    return n;
}

short RECORDBASE::PROGRESS::MessProc(short, short, short message, short, short, intptr_t, short, uint32_t)
{
    if (message != 2) return 0;
    ++steps;
    return stopAt && steps > stopAt ? 1 : 0;
}

uint16_t RECORDBASE::OffsetOf(short file, const char* column) const
{
    for (const tagSQLCOLUMN& c : m_sqlDesc.Files().at(size_t(file)).columns)
        if (!c.bCompanion && std::strcmp(c.szName, column) == 0) return c.nOffset;
    GXCore::ThrowFail(-1);
}

} // namespace sqltest
