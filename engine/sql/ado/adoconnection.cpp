// The connection wrapper, its transactions and the server's error list.
#include <cstring>

#include "adoobj.h"

namespace VodexCore::VodexRel {

using namespace Ado;

bool IsRetryableError(HRESULT code)
{
    return static_cast<short>(code & 0xFFFF) == ADO_NATIVE_DEADLOCK || code == ADO_E_TIMEOUT;
}

namespace Ado {

CONNOBJ::~CONNOBJ()
{
    if (dbc != SQL_NULL_HDBC) {
        if (open && level > 0) SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_ROLLBACK);
        if (open) SQLDisconnect(dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    }
    if (env != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, env);
}

} // namespace Ado

namespace {

void Disconnect(CONNOBJ& c)
{
    // ODBC refuses to disconnect inside a transaction: it ends rolled back.
    if (c.open && c.level > 0) {
        SQLEndTran(SQL_HANDLE_DBC, c.dbc, SQL_ROLLBACK);
        SQLSetConnectAttr(c.dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
    }
    if (c.open) SQLDisconnect(c.dbc);
    c.open = false;
    c.lost = false;
    c.level = 0;
}

void Connect(CONNOBJ& c, const std::string& text)
{
    if (c.dbc == SQL_NULL_HDBC) ThrowHr(E_POINTER);
    Disconnect(c);
    c.errors = std::make_shared<ERRORLIST>();
    SQLCHAR out[1024];
    SQLSMALLINT outLen = 0;
    SQLRETURN r =
        SQLDriverConnect(c.dbc, nullptr, reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str())), SQL_NTS,
                         out, sizeof out, &outLen, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(r)) {
        // The diagnostics of the failed open are the connection's errors.
        auto list = std::make_shared<ERRORLIST>();
        for (SQLSMALLINT i = 1;; ++i) {
            SQLCHAR state[6] = {};
            SQLINTEGER native = 0;
            SQLCHAR msg[1024] = {};
            SQLSMALLINT len = 0;
            if (!SQL_SUCCEEDED(
                    SQLGetDiagRec(SQL_HANDLE_DBC, c.dbc, i, state, &native, msg, sizeof msg, &len)))
                break;
            list->items.push_back({reinterpret_cast<char*>(msg), reinterpret_cast<char*>(state), native});
        }
        c.errors = list;
        ThrowHr(E_FAIL);
    }
    c.open = true;
    c.connection = text;
}

// The connection text with its Database key replaced by name.
std::string WithDatabase(const std::string& text, const char* name)
{
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        size_t end = text.find(';', i);
        if (end == std::string::npos) end = text.size();
        std::string part = text.substr(i, end - i);
        std::string key = part.substr(0, part.find('='));
        if (!part.empty() && _stricmp(key.c_str(), "Database") != 0) out += part + ";";
        i = end + 1;
    }
    return out + "Database=" + name + ";";
}

} // namespace

CADOCONNECTION::CADOCONNECTION() = default;
CADOCONNECTION::~CADOCONNECTION() = default;
CADOCONNECTION::CADOCONNECTION(const CADOCONNECTION&) = default;
CADOCONNECTION& CADOCONNECTION::operator=(const CADOCONNECTION&) = default;

void CADOCONNECTION::Create()
{
    Raise([&] {
        auto c = std::make_shared<CONNOBJ>();
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &c->env))) ThrowHr(E_OUTOFMEMORY);
        SQLSetEnvAttr(c->env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, c->env, &c->dbc))) ThrowHr(E_OUTOFMEMORY);
        m_obj = c;
    });
}

void CADOCONNECTION::SetProvider(const char* name)
{
    Raise([&] { Need(m_obj).provider = name ? name : ""; });
}

void CADOCONNECTION::SetCommandTimeout(int32_t seconds)
{
    Raise([&] { Need(m_obj).timeout = seconds; });
}

short CADOCONNECTION::Open(const char* connection, const char* user, const char* password)
{
    GXCore::FAILINFO f = Capture([&] {
        std::string text = connection ? connection : "";
        if (!text.empty() && text.back() != ';') text += ';';
        if (user && *user) text += std::string("UID=") + user + ";";
        if (password && *password) text += std::string("PWD=") + password + ";";
        Connect(Need(m_obj), text);
    });
    return f.GetErreur();
}

void CADOCONNECTION::SetDefaultDatabase(const char* name)
{
    Raise([&] {
        CONNOBJ& c = Need(m_obj);
        if (!c.open) ThrowHr(ADO_E_CLOSED);
        // The name goes into the connection text: one that could end its
        // key or add another is refused.
        if (!name || !*name || std::strpbrk(name, ";{}=")) ThrowHr(E_INVALIDARG);
        Connect(c, WithDatabase(c.connection, name));
    });
}

bool CADOCONNECTION::IsOpen() const
{
    if (!m_obj || !m_obj->open || m_obj->lost) return false;
    SQLUINTEGER dead = SQL_CD_FALSE;
    if (SQL_SUCCEEDED(SQLGetConnectAttr(m_obj->dbc, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)) &&
        dead == SQL_CD_TRUE)
        return false;
    return true;
}

void CADOCONNECTION::Close()
{
    Raise([&] {
        CONNOBJ& c = Need(m_obj);
        if (!c.open) ThrowHr(ADO_E_CLOSED);
        if (c.level > 0) Capture([&] { EndTransaction(c, false); });
        Disconnect(c);
    });
}

int32_t CADOCONNECTION::BeginTrans()
{
    return Raise([&] {
        CONNOBJ& c = Need(m_obj);
        if (!c.open) ThrowHr(ADO_E_CLOSED);
        if (c.level == 0) {
            SQLRETURN r = SQLSetConnectAttr(c.dbc, SQL_ATTR_AUTOCOMMIT,
                                            reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
            if (!SQL_SUCCEEDED(r)) ThrowHr(E_FAIL);
        }
        return ++c.level;
    });
}

void CADOCONNECTION::CommitTrans()
{
    Raise([&] {
        CONNOBJ& c = Need(m_obj);
        if (c.level <= 0) ThrowHr(ADO_E_NOTRANSACTION);
        if (--c.level == 0) EndTransaction(c, true);
    });
}

short CADOCONNECTION::RollbackTrans()
{
    return Capture([&] {
               CONNOBJ& c = Need(m_obj);
               if (c.level <= 0) ThrowHr(ADO_E_NOTRANSACTION);
               EndTransaction(c, false);
           })
        .GetErreur();
}

int32_t CADOCONNECTION::GetTransLevel() const
{
    return m_obj ? m_obj->level : 0;
}

short CADOCONNECTION::Execute(const char* text, short kind, CADORECORDSET* rows)
{
    GXCore::FAILINFO f = Capture([&] {
        CONNOBJ& c = Need(m_obj);
        std::string sql = text ? text : "";
        if (kind == ADO_KIND_PROCEDURE && sql.find('(') == std::string::npos)
            sql = "SELECT * FROM " + sql + "()";
        else if (kind == ADO_KIND_PROCEDURE)
            sql = "SELECT * FROM " + sql;
        auto rs = rows ? std::make_shared<RECORDSETOBJ>() : nullptr;
        RunWithRetries(c, [&] { RunStatement(c, sql, nullptr, rs.get(), c.timeout); });
        if (rows) rows->Attach(rs);
    });
    return ExecutionCode(f);
}

CADORECORDSET CADOCONNECTION::OpenSchema(int32_t kind)
{
    return Raise([&] {
        if (kind == 4) return OpenColumnsSchema(nullptr, nullptr, nullptr, nullptr);
        CONNOBJ& c = Need(m_obj);
        const char* text = SchemaRowsetText(kind);
        if (!text) ThrowHr(ADO_E_FEATURENOTAVAILABLE);
        auto rs = std::make_shared<RECORDSETOBJ>();
        RunStatement(c, text, nullptr, rs.get(), 0);
        CADORECORDSET out;
        out.Attach(rs);
        return out;
    });
}

CADORECORDSET CADOCONNECTION::OpenColumnsSchema(const char* catalog, const char* schema, const char* table,
                                                const char* column)
{
    return Raise([&] {
        CONNOBJ& c = Need(m_obj);
        // The restrictions are parameters: names never become statement text.
        std::vector<std::shared_ptr<PARAMOBJ>> params;
        std::string where = "table_schema NOT IN ('pg_catalog', 'information_schema')";
        const char* names[4] = {catalog, schema, table, column};
        const char* keys[4] = {"table_catalog", "table_schema", "table_name", "column_name"};
        for (int i = 0; i < 4; ++i) {
            if (!names[i]) continue;
            auto p = std::make_shared<PARAMOBJ>();
            p->type = ADO_VARCHAR;
            p->value = TextVariant(names[i]);
            params.push_back(p);
            where += std::string(" AND lower(") + keys[i] + ") = lower(?)";
        }
        // The ADO data type numbers of the columns, as the back-end reads them.
        std::string sql = "SELECT table_catalog AS \"TABLE_CATALOG\", table_schema AS \"TABLE_SCHEMA\", "
                          "table_name AS \"TABLE_NAME\", column_name AS \"COLUMN_NAME\", "
                          "ordinal_position::integer AS \"ORDINAL_POSITION\", "
                          "CASE data_type WHEN 'smallint' THEN 2 WHEN 'integer' THEN 3 WHEN 'bigint' THEN 20 "
                          "WHEN 'real' THEN 4 WHEN 'double precision' THEN 5 WHEN 'numeric' THEN 131 "
                          "WHEN 'timestamp without time zone' THEN 135 WHEN 'date' THEN 133 "
                          "WHEN 'time without time zone' THEN 134 WHEN 'character' THEN 129 "
                          "WHEN 'character varying' THEN 200 WHEN 'text' THEN 201 WHEN 'bytea' THEN 204 "
                          "WHEN 'boolean' THEN 11 WHEN 'uuid' THEN 72 ELSE 0 END::integer AS \"DATA_TYPE\", "
                          "character_maximum_length::integer AS \"CHARACTER_MAXIMUM_LENGTH\", "
                          "(column_default IS NOT NULL) AS \"COLUMN_HASDEFAULT\", "
                          "(is_nullable = 'YES') AS \"IS_NULLABLE\" FROM information_schema.columns WHERE " +
                          where + " ORDER BY 3, 5";
        auto rs = std::make_shared<RECORDSETOBJ>();
        RunStatement(c, sql, &params, rs.get(), 0);
        CADORECORDSET out;
        out.Attach(rs);
        return out;
    });
}

CADOERRORS CADOCONNECTION::GetErrors()
{
    return Raise([&] {
        CADOERRORS e;
        e.m_list = Need(m_obj).errors;
        return e;
    });
}

void CADOCONNECTION::SetRetryHook(PFNADORETRY hook, void* context)
{
    Raise([&] {
        CONNOBJ& c = Need(m_obj);
        c.retryHook = hook;
        c.retryContext = context;
    });
}

void CADOCONNECTION::SetRetryCancelDelay(DWORD milliseconds)
{
    Raise([&] { Need(m_obj).cancelDelay = milliseconds; });
}

void CADOCONNECTION::SetStatementHook(PFNADOSTATEMENT hook, void* context)
{
    Raise([&] {
        CONNOBJ& c = Need(m_obj);
        c.statementHook = hook;
        c.statementContext = context;
    });
}

CADOSAVEPOINTSCOPE::CADOSAVEPOINTSCOPE(CADOCONNECTION& connection) : m_obj(connection.GetObject())
{
    if (m_obj) ++m_obj->savepointScopes;
}

CADOSAVEPOINTSCOPE::~CADOSAVEPOINTSCOPE()
{
    if (m_obj) --m_obj->savepointScopes;
}

// ---------------------------------------------------------------------------
// The error list.

CADOERRORS::CADOERRORS() = default;
CADOERRORS::~CADOERRORS() = default;
CADOERRORS::CADOERRORS(const CADOERRORS&) = default;
CADOERRORS& CADOERRORS::operator=(const CADOERRORS&) = default;

CADOERROR CADOERRORS::GetItem(short index)
{
    return Raise([&] {
        ERRORLIST& l = Need(m_list);
        if (index < 0 || static_cast<size_t>(index) >= l.items.size()) ThrowHr(ADO_E_ITEMNOTFOUND);
        CADOERROR e;
        e.m_list = m_list;
        e.m_index = index;
        return e;
    });
}

long CADOERRORS::Count()
{
    return Raise([&] { return static_cast<long>(Need(m_list).items.size()); });
}

CADOERROR::CADOERROR() = default;
CADOERROR::~CADOERROR() = default;
CADOERROR::CADOERROR(const CADOERROR&) = default;
CADOERROR& CADOERROR::operator=(const CADOERROR&) = default;

namespace {

const ERRORREC& Item(const std::shared_ptr<ERRORLIST>& list, long index)
{
    ERRORLIST& l = Need(list);
    if (index < 0 || static_cast<size_t>(index) >= l.items.size()) ThrowHr(ADO_E_ITEMNOTFOUND);
    return l.items[static_cast<size_t>(index)];
}

} // namespace

short CADOERROR::GetDescription(char* buf, size_t size, short n)
{
    return Capture([&] {
               if (!buf || size == 0) ThrowHr(E_POINTER);
               const std::string& d = Item(m_list, m_index).description;
               size_t len = d.size();
               if (n > 0 && len > static_cast<size_t>(n)) len = static_cast<size_t>(n);
               if (len > size - 1) len = size - 1;
               std::memcpy(buf, d.data(), len);
               buf[len] = 0;
           })
        .GetErreur();
}

short CADOERROR::GetNativeError(int32_t* value)
{
    return Capture([&] { *value = Item(m_list, m_index).native; }).GetErreur();
}

short CADOERROR::GetSqlState(char* buf)
{
    return Capture([&] {
               const std::string& s = Item(m_list, m_index).sqlState;
               std::strncpy(buf, s.c_str(), 5);
               buf[5] = 0;
           })
        .GetErreur();
}

long GetCollectionCount(CADOERRORS& c)
{
    return c.Count();
}

} // namespace VodexCore::VodexRel
