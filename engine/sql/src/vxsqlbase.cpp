// The engine object of a base on the server: construction, the base file,
// creation, opening and closing, and the base's size.
#include <cstring>

#include "gxcore/failinfo.h"
#include "vodex/core/vodexerr.h"
#include "vodex/sql/sqldatabase.h"
#include "vodex/sql/sqlimpl.h"
#include "vodex/sql/vxsql.h"

namespace VodexCore::VodexRel {

namespace {

// The registry key and values of the back-end's defaults (strings 3000 to
// 3002 of the statement texts' neighbours).
constexpr const char* REG_KEY = "Software\\Quor\\Vodex";

void ReadRegistryText(HKEY key, const char* value, char* out, DWORD size)
{
    DWORD type = 0, len = size - 1;
    if (RegQueryValueExA(key, value, nullptr, &type, reinterpret_cast<BYTE*>(out), &len) != ERROR_SUCCESS ||
        type != REG_SZ)
        len = 0;
    out[len < size ? len : size - 1] = 0;
}

} // namespace

CVXSQL::CVXSQL(short nBase, VodexCore::VODEXNOTIFMANAGERINTF* notif) : CVODEX(nBase, notif)
{
    m_nAccMode = VXACCMODE_SQL;
    m_sink = [](const char* text) {
        OutputDebugStringA(text);
        OutputDebugStringA("\n");
    };
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, REG_KEY, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        ReadRegistryText(key, "ServeurSQL", m_szServer, sizeof m_szServer);
        ReadRegistryText(key, "Reseau", m_szNetwork, sizeof m_szNetwork);
        RegCloseKey(key);
    }
}

CVXSQL::~CVXSQL()
{
    try {
        if (m_conn.IsOpen()) Disconnect();
        Free();
    } catch (...) {
        // A destructor reports nothing: the connection goes with the object.
    }
}

VodexCore::VODEXIMPLMANAGER* CVXSQL::GetImplManager()
{
    return VodexImplSQL::VODEXIMPLMANAGER::GetInstance();
}

void CVXSQL::GetServeur(char* text)
{
    std::strcpy(text, m_szServer);
}

void CVXSQL::GetDataBase(char* text)
{
    std::string name = GetDatabaseName(m_szPath);
    std::strncpy(text, name.c_str(), VX_PATHLEN - 1);
    text[VX_PATHLEN - 1] = 0;
}

char* CVXSQL::Statement()
{
    if (!m_statement) Fail(VXERR_BADFUNCTION, 0); // no Init yet
    return m_statement.get();
}

short CVXSQL::Translate(short code)
{
    return TranslateSqlError(m_conn, code, m_sink);
}

void CVXSQL::Free()
{
    CVODEX::Free();
    m_statement.reset();
}

short CVXSQL::Connect(const char*)
{
    return 1;
}

short CVXSQL::Init(HINSTANCE, short)
{
    return VXERR_BADFUNCTION;
}

short CVXSQL::Create(const char*, short, uint32_t, uint32_t, uint32_t)
{
    return VXERR_BADFUNCTION;
}

short CVXSQL::Open(const char*, short)
{
    return VXERR_BADFUNCTION;
}

short CVXSQL::ReadCreatMode()
{
    Fail(VXERR_BADFUNCTION, 0);
    return 0;
}

short CVXSQL::Ferme()
{
    return VXERR_BADFUNCTION;
}

short CVXSQL::Disconnect()
{
    return 0;
}

uint32_t CVXSQL::GetBaseFree()
{
    Fail(VXERR_BADFUNCTION, 0);
    return 0;
}

void CVXSQL::SetBaseLen(uint32_t)
{
    Fail(VXERR_BADFUNCTION, 0);
}

} // namespace VodexCore::VodexRel
