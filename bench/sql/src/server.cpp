#include "server.h"

#include <cstdlib>

#include <windows.h>

#include "gxcore/boundary.h"
#include "vodex/sql/ado.h"

namespace vxsqlbench {

using namespace VodexCore::VodexRel;

struct SERVER::CONN {
    CADOCONNECTION c;
};

namespace {

// The data source the back-end reads for every base it creates.
std::string BackEndDataSource()
{
    char text[256] = {};
    DWORD size = sizeof text - 1, type = 0;
    HKEY key = nullptr;
    std::string dsn;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Quor\\Vodex", 0, KEY_QUERY_VALUE, &key) ==
        ERROR_SUCCESS) {
        if (RegQueryValueExA(key, "ServeurSQL", nullptr, &type, reinterpret_cast<BYTE*>(text), &size) ==
                ERROR_SUCCESS &&
            type == REG_SZ)
            dsn = text;
        RegCloseKey(key);
    }
    return dsn;
}

// A database name of this program's own making: letters and digits only, so
// that it may stand between quotes in a statement.
bool PlainName(const std::string& name)
{
    if (name.empty()) return false;
    for (char ch : name)
        if (!((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9'))) return false;
    return true;
}

} // namespace

bool SERVER::Connect(std::string& why)
{
    m_dsn = BackEndDataSource();
    if (m_dsn.empty()) {
        why = "no data source: HKLM\\Software\\Quor\\Vodex value ServeurSQL is not set";
        return false;
    }
    m_conn = new CONN;
    short r = GXCore::Boundary([&] {
        m_conn->c.Create();
        return m_conn->c.Open(("DSN=" + m_dsn + ";").c_str());
    });
    if (r) why = "data source " + m_dsn + " does not answer (" + std::to_string(r) + ")";
    return r == 0;
}

SERVER::~SERVER()
{
    if (!m_conn) return;
    GXCore::Boundary([&] {
        if (m_conn->c.IsOpen()) m_conn->c.Close();
    });
    delete m_conn;
}

std::string SERVER::Scalar(const std::string& text)
{
    std::string value;
    short r = GXCore::Boundary([&] {
        CADORECORDSET rows;
        if (short e = m_conn->c.Execute(text.c_str(), ADO_KIND_TEXT, &rows)) return e;
        if (rows.IsEOF()) return short(1);
        char buf[256] = {};
        rows.GetFields().GetItem(0).GetText(buf, sizeof buf);
        value = buf;
        return short(0);
    });
    return r ? std::string() : value;
}

std::string SERVER::Address()
{
    return Scalar("SELECT coalesce(host(inet_server_addr()), 'local socket')");
}

long long SERVER::Deadlocks(const std::string& database)
{
    if (!PlainName(database)) return -1;
    const std::string n =
        Scalar("SELECT deadlocks::integer FROM pg_stat_database WHERE datname = '" + database + "'");
    return n.empty() ? -1 : std::atoll(n.c_str());
}

short SERVER::Drop(const std::string& database)
{
    if (!PlainName(database)) return -1;
    return GXCore::Boundary([&] {
        return m_conn->c.Execute(("DROP DATABASE IF EXISTS \"" + database + "\" WITH (FORCE)").c_str(),
                                 ADO_KIND_TEXT);
    });
}

} // namespace vxsqlbench
