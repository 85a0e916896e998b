// The test set's base on the test's database.
#include "sqlbasetest.h"

#include <cstring>

#include "gxcore/boundary.h"
#include "sqlsets.h"
#include "vodex/files/vxfile.h"
#include "vodex/sql/sqlimpl.h"

namespace sqltest {

SQLBASE::SQLBASE(short nBase) : vx(new CVXSQL(nBase, &notif)), set(SqlSets::kSet) {}

short SQLBASE::Create(const std::string& path, short mode)
{
    if (short r = vx->Connect(nullptr)) return r;
    if (short r = vx->Init(SqlSets::Self(), set)) return r;
    short r = GXCore::Boundary([&] { vx->BaseRestore(); });
    if (r) return r;
    r = vx->Create(path.c_str(), mode, type, kTestCreator, 1u << 22);
    vx->BaseFin();
    return r;
}

short SQLBASE::Open(const std::string& path, short mode)
{
    if (short r = vx->Connect(path.c_str())) return r;
    if (short r = vx->Init(SqlSets::Self(), set)) return r;
    short r = vx->Open(path.c_str(), mode);
    if (r == 0) vx->BaseFin();
    return r;
}

namespace {
void Record(void* context, const char* text)
{
    static_cast<SQLBASE*>(context)->statements.push_back(text);
}
} // namespace

void SQLBASE::Watch()
{
    statements.clear();
    vx->SetStatementHook(&Record, this);
}

size_t SQLBASE::Sent(const char* text) const
{
    size_t n = 0;
    for (const std::string& s : statements)
        if (s.find(text) != std::string::npos) ++n;
    return n;
}

void SqlBaseTest::SetUpTestSuite()
{
    StartEngine(nullptr);
}

void SqlBaseTest::StartEngine(VXMESSPROC messProc)
{
    ASSERT_EQ(VX_Init(messProc, 100, "Tests SQL", VX_INTF_VERSION), 0);
    // The engine objects of these tests are this program's own: their
    // manager is started as the engine interface starts the library's.
    VodexImplSQL::VODEXIMPLMANAGER::GetInstance()->Init(VX_INTF_VERSION, VodexCore::VX_IMPL_INTF_VERSION,
                                                        "Tests SQL", 100);
}

void SqlBaseTest::TearDownTestSuite()
{
    VodexImplSQL::VODEXIMPLMANAGER::GetInstance()->End();
    VX_End();
}

void SqlBaseTest::SetUp()
{
    PgTest::SetUp();
    char folder[MAX_PATH] = {};
    GetTempPathA(sizeof folder, folder);
    m_path = std::string(folder) + m_db + ".vsq";
    FileDelete(m_path.c_str());
}

void SqlBaseTest::TearDown()
{
    FileDelete(m_path.c_str());
    PgTest::TearDown();
}

std::string Hex(const uint8_t* bytes, size_t n)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

} // namespace sqltest
