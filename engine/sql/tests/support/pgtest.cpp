// The per-test database on the test cluster.
#include "pgtest.h"

#include <atomic>

namespace sqltest {

std::string DataSource()
{
    char buf[256] = {};
    DWORD size = sizeof buf - 1, type = 0;
    HKEY k = nullptr;
    std::string dsn = "vxtest";
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Quor\\Vodex", 0, KEY_QUERY_VALUE, &k) == ERROR_SUCCESS) {
        if (RegQueryValueExA(k, "ServeurSQL", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size) ==
                ERROR_SUCCESS &&
            type == REG_SZ && buf[0])
            dsn = buf;
        RegCloseKey(k);
    }
    return dsn;
}

std::string ConnectionText(const std::string& db)
{
    std::string text = "DSN=" + DataSource() + ";";
    if (!db.empty()) text += "Database=" + db + ";";
    return text;
}

int RETRIES::Hook(void* context, HRESULT failure, int, DWORD)
{
    RETRIES* r = static_cast<RETRIES*>(context);
    ++r->waits;
    r->last = failure;
    return r->cancel;
}

namespace {

CADOCONNECTION Admin()
{
    CADOCONNECTION admin;
    admin.Create();
    short e = admin.Open(ConnectionText().c_str());
    EXPECT_EQ(e, 0) << "the test cluster does not answer on data source " << DataSource()
                    << " (scripts/test.sh starts it)";
    return admin;
}

} // namespace

void PgTest::SetUp()
{
    static std::atomic<int> counter{0};
    // Upper case on purpose: the name is quoted, and the connection names it
    // as it is.
    m_db = "VXT" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++counter);
    CADOCONNECTION admin = Admin();
    ASSERT_TRUE(admin.IsOpen());
    std::string drop = "DROP DATABASE IF EXISTS \"" + m_db + "\"";
    ASSERT_EQ(admin.Execute(drop.c_str(), ADO_KIND_TEXT), 0);
    std::string create =
        "CREATE DATABASE \"" + m_db + "\" ENCODING 'WIN1252' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0";
    ASSERT_EQ(admin.Execute(create.c_str(), ADO_KIND_TEXT), 0);
    admin.Close();
    m_conn = Connect();
    m_conn.SetRetryHook(&RETRIES::Hook, &m_retries);
}

void PgTest::TearDown()
{
    if (m_conn.IsOpen()) m_conn.Close();
    m_conn = CADOCONNECTION();
    CADOCONNECTION admin = Admin();
    std::string drop = "DROP DATABASE IF EXISTS \"" + m_db + "\" WITH (FORCE)";
    EXPECT_EQ(admin.Execute(drop.c_str(), ADO_KIND_TEXT), 0);
}

CADOCONNECTION PgTest::Connect()
{
    CADOCONNECTION c;
    c.Create();
    EXPECT_EQ(c.Open(ConnectionText(m_db).c_str()), 0);
    return c;
}

void PgTest::Exec(const char* sql)
{
    Exec(m_conn, sql);
}

void PgTest::Exec(CADOCONNECTION& c, const char* sql)
{
    short e = c.Execute(sql, ADO_KIND_TEXT);
    if (e != 0) {
        CADOERRORS errors = c.GetErrors();
        char text[512] = {};
        if (errors.Count() > 0) errors.GetItem(0).GetDescription(text, sizeof text, 0);
        ADD_FAILURE() << sql << ": " << e << " " << text;
    }
}

int32_t PgTest::Native(CADOCONNECTION& c, const char* sql)
{
    if (c.Execute(sql, ADO_KIND_TEXT) == 0) return 0;
    int32_t native = -1;
    char text[512] = {};
    CADOERRORS errors = c.GetErrors();
    if (errors.Count() > 0) {
        errors.GetItem(0).GetNativeError(&native);
        errors.GetItem(0).GetDescription(text, sizeof text, 511);
    }
    if (native < ADO_NATIVE_APPBASE) ADD_FAILURE() << sql << ": " << text;
    return native;
}

std::string PgTest::Scalar(const char* sql)
{
    return Scalar(m_conn, sql);
}

std::string PgTest::Scalar(CADOCONNECTION& c, const char* sql)
{
    CADORECORDSET rs;
    short e = c.Execute(sql, ADO_KIND_TEXT, &rs);
    if (e != 0) return "<failed " + std::to_string(e) + ">";
    if (rs.IsEOF()) return "<no row>";
    char text[1024];
    rs.GetFields().GetItem(0).GetText(text, sizeof text);
    return text;
}

} // namespace sqltest
