// Statements on the server through ODBC: parameter binding, reading every
// row, the server's diagnostics as the layer's error list and failure code,
// the retry loop, transactions and savepoints.
//
// Only the unsuffixed ODBC entry points are called: the platform's ANSI ones
// are not usable here, and the texts cross as their ANSI bytes anyway (the
// databases and the client encoding are WIN1252).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

#include <comdef.h>

#include "adoobj.h"

namespace VodexCore::VodexRel::Ado {

void ThrowHr(HRESULT hr)
{
    throw GXCore::FAILINFO(_com_error(hr));
}

HRESULT FailureHr(const GXCore::FAILINFO& f)
{
    return f.IsComErr() ? static_cast<HRESULT>(f._exception_code()) : 0;
}

short ExecutionCode(const GXCore::FAILINFO& f)
{
    if (HRESULT hr = FailureHr(f)) return static_cast<short>(hr & 0xFFFF);
    return f.GetErreur();
}

namespace {

// The driver adds its own words around the server's message; the user is
// shown the server's.
std::string CleanMessage(const char* text)
{
    std::string s = text;
    static const char* const tails[] = {";\nError while executing the query",
                                        "\nError while executing the query"};
    for (const char* t : tails) {
        size_t n = std::strlen(t);
        if (s.size() >= n && s.compare(s.size() - n, n, t) == 0) {
            s.erase(s.size() - n);
            break;
        }
    }
    if (s.compare(0, 7, "ERROR: ") == 0) s.erase(0, 7);
    while (!s.empty() && s[0] == ' ') s.erase(0, 1);
    return s;
}

int32_t NativeOf(const char* state, int32_t driverNative)
{
    if (state[0] == 'V') {
        bool digits = true;
        for (int i = 1; i < 5; ++i) digits = digits && state[i] >= '0' && state[i] <= '9';
        if (digits && state[5] == 0) return ADO_NATIVE_APPBASE + std::atoi(state + 1);
    }
    if (std::strcmp(state, "40P01") == 0) return ADO_NATIVE_DEADLOCK;
    return driverNative;
}

// Reads the diagnostics of a handle into the connection's error list and
// answers the provider failure they make.
HRESULT ReadDiagnostics(CONNOBJ& conn, SQLSMALLINT type, SQLHANDLE handle)
{
    auto list = std::make_shared<ERRORLIST>();
    for (SQLSMALLINT i = 1;; ++i) {
        SQLCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLCHAR msg[4096] = {};
        SQLSMALLINT len = 0;
        SQLRETURN r = SQLGetDiagRec(type, handle, i, state, &native, msg, sizeof msg, &len);
        if (r != SQL_SUCCESS && r != SQL_SUCCESS_WITH_INFO) break;
        ERRORREC e;
        e.sqlState.assign(reinterpret_cast<char*>(state));
        e.native = NativeOf(e.sqlState.c_str(), native);
        e.description = CleanMessage(reinterpret_cast<char*>(msg));
        list->items.push_back(std::move(e));
    }
    conn.errors = list;
    if (list->items.empty()) return E_FAIL;
    const std::string& state = list->items[0].sqlState;
    // A lost link (class 08) or a server that ended the session leaves the
    // connection unusable.
    if (state.compare(0, 2, "08") == 0 || state == "57P01" || state == "57P02" || state == "57P03")
        conn.lost = true;
    if (state == "40P01") return ADO_E_DEADLOCK;
    // A lock wait past the session's lock_timeout is the time-out of a lock.
    if (state == "57014" || state == "55P03") return ADO_E_TIMEOUT;
    return E_FAIL;
}

[[noreturn]] void ThrowDiagnostics(CONNOBJ& conn, SQLSMALLINT type, SQLHANDLE handle)
{
    ThrowHr(ReadDiagnostics(conn, type, handle));
}

class STMT {
public:
    explicit STMT(CONNOBJ& conn) : m_conn(conn)
    {
        if (!conn.open || conn.dbc == SQL_NULL_HDBC) ThrowHr(ADO_E_CLOSED);
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, conn.dbc, &m_h)))
            ThrowDiagnostics(conn, SQL_HANDLE_DBC, conn.dbc);
    }
    ~STMT() { SQLFreeHandle(SQL_HANDLE_STMT, m_h); }
    STMT(const STMT&) = delete;
    STMT& operator=(const STMT&) = delete;
    SQLHSTMT h() const { return m_h; }
    void Check(SQLRETURN r)
    {
        if (r == SQL_ERROR || r == SQL_INVALID_HANDLE) ThrowDiagnostics(m_conn, SQL_HANDLE_STMT, m_h);
    }

private:
    CONNOBJ& m_conn;
    SQLHSTMT m_h = SQL_NULL_HSTMT;
};

struct BINDBUF {
    std::string text;
    std::vector<unsigned char> bytes;
    SQL_TIMESTAMP_STRUCT ts = {};
    short s = 0;
    int32_t l = 0;
    double d = 0;
    unsigned char bit = 0;
    SQLLEN ind = 0;
};

bool IsDateType(short t)
{
    return t == ADO_DATE || t == ADO_DBDATE || t == ADO_DBTIMESTAMP;
}

SQLSMALLINT SqlTypeOfAdo(short t)
{
    switch (t) {
    case ADO_SMALLINT:
    case ADO_TINYINT:
    case ADO_UNSIGNEDTINYINT:
        return SQL_SMALLINT;
    case ADO_INTEGER:
    case ADO_UNSIGNEDSMALLINT:
        return SQL_INTEGER;
    case ADO_BIGINT:
    case ADO_UNSIGNEDINT:
        return SQL_BIGINT;
    case ADO_SINGLE:
    case ADO_DOUBLE:
    case ADO_NUMERIC:
    case ADO_CURRENCY:
        return SQL_DOUBLE;
    case ADO_DATE:
    case ADO_DBDATE:
    case ADO_DBTIMESTAMP:
        return SQL_TYPE_TIMESTAMP;
    case ADO_BOOLEAN:
        return SQL_BIT;
    case ADO_BINARY:
    case ADO_VARBINARY:
    case ADO_LONGVARBINARY:
        return SQL_VARBINARY;
    default:
        return SQL_VARCHAR;
    }
}

void BindOne(STMT& st, SQLUSMALLINT n, const PARAMOBJ& p, BINDBUF& b)
{
    const VARIANT& v = p.value.v;
    SQLSMALLINT ctype = SQL_C_CHAR, sqltype = SqlTypeOfAdo(p.type);
    SQLULEN colsize = 0;
    SQLPOINTER ptr = nullptr;
    SQLLEN buflen = 0;
    if (v.vt == VT_NULL || v.vt == VT_EMPTY) {
        b.ind = SQL_NULL_DATA;
        ptr = &b.s;
        ctype = sqltype == SQL_VARBINARY ? SQL_C_BINARY : SQL_C_CHAR;
        colsize = 1;
    } else if (IsDateType(p.type) && v.vt != VT_BSTR) {
        CVAR d = Converted(v, VT_R8);
        SYSTEMTIME t = {};
        if (!VariantTimeToSystemTime(d.v.dblVal, &t)) ThrowHr(DISP_E_OVERFLOW);
        b.ts.year = static_cast<SQLSMALLINT>(t.wYear);
        b.ts.month = t.wMonth;
        b.ts.day = t.wDay;
        b.ts.hour = t.wHour;
        b.ts.minute = t.wMinute;
        b.ts.second = t.wSecond;
        ctype = SQL_C_TYPE_TIMESTAMP;
        sqltype = SQL_TYPE_TIMESTAMP;
        colsize = 23;
        ptr = &b.ts;
    } else if (v.vt == VT_I2 || v.vt == VT_UI1) {
        b.s = v.vt == VT_I2 ? v.iVal : v.bVal;
        ctype = SQL_C_SSHORT;
        sqltype = SQL_SMALLINT;
        ptr = &b.s;
    } else if (v.vt == VT_I4) {
        b.l = v.lVal;
        ctype = SQL_C_SLONG;
        sqltype = SQL_INTEGER;
        ptr = &b.l;
    } else if (v.vt == VT_BOOL) {
        b.bit = v.boolVal ? 1 : 0;
        ctype = SQL_C_BIT;
        sqltype = SQL_BIT;
        ptr = &b.bit;
    } else if (v.vt == (VT_ARRAY | VT_UI1)) {
        SAFEARRAY* a = v.parray;
        LONG lo = 0, hi = -1;
        SafeArrayGetLBound(a, 1, &lo);
        SafeArrayGetUBound(a, 1, &hi);
        size_t n = hi >= lo ? static_cast<size_t>(hi - lo + 1) : 0;
        void* data = nullptr;
        if (FAILED(SafeArrayAccessData(a, &data))) ThrowHr(E_FAIL);
        b.bytes.assign(static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + n);
        SafeArrayUnaccessData(a);
        if (b.bytes.empty()) b.bytes.push_back(0);
        b.ind = static_cast<SQLLEN>(n);
        ctype = SQL_C_BINARY;
        sqltype = SQL_VARBINARY;
        colsize = b.bytes.size();
        ptr = b.bytes.data();
        buflen = static_cast<SQLLEN>(b.bytes.size());
    } else if (v.vt == VT_BSTR) {
        b.text = BstrToAnsi(v.bstrVal);
        b.ind = static_cast<SQLLEN>(b.text.size());
        ctype = SQL_C_CHAR;
        if (sqltype != SQL_VARBINARY) sqltype = SQL_VARCHAR;
        colsize = b.text.empty() ? 1 : b.text.size();
        ptr = const_cast<char*>(b.text.c_str());
        buflen = static_cast<SQLLEN>(b.text.size() + 1);
    } else {
        CVAR d = Converted(v, VT_R8);
        b.d = d.v.dblVal;
        ctype = SQL_C_DOUBLE;
        sqltype = SQL_DOUBLE;
        ptr = &b.d;
    }
    st.Check(SQLBindParameter(st.h(), n, SQL_PARAM_INPUT, ctype, sqltype, colsize, 0, ptr, buflen, &b.ind));
}

short AdoTypeOfSql(SQLSMALLINT t)
{
    switch (t) {
    case SQL_SMALLINT:
    case SQL_TINYINT:
        return ADO_SMALLINT;
    case SQL_INTEGER:
        return ADO_INTEGER;
    case SQL_BIGINT:
        return ADO_BIGINT;
    case SQL_REAL:
        return ADO_SINGLE;
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return ADO_DOUBLE;
    case SQL_NUMERIC:
    case SQL_DECIMAL:
        return ADO_NUMERIC;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP:
        return ADO_DBTIMESTAMP;
    case SQL_TYPE_DATE:
    case SQL_DATE:
        return ADO_DBDATE;
    case SQL_TYPE_TIME:
    case SQL_TIME:
        return ADO_DBTIME;
    case SQL_CHAR:
        return ADO_CHAR;
    case SQL_VARCHAR:
        return ADO_VARCHAR;
    case SQL_LONGVARCHAR:
        return ADO_LONGVARCHAR;
    case SQL_BINARY:
        return ADO_BINARY;
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        return ADO_VARBINARY;
    case SQL_BIT:
        return ADO_BOOLEAN;
    case SQL_GUID:
        return ADO_GUID;
    default:
        return ADO_VARCHAR;
    }
}

// Reads the long value of a column in pieces; false for NULL.
bool ReadLong(STMT& st, SQLUSMALLINT c, SQLSMALLINT ctype, std::string& out)
{
    char buf[8192];
    const size_t room = ctype == SQL_C_CHAR ? sizeof buf - 1 : sizeof buf;
    for (;;) {
        SQLLEN ind = 0;
        SQLRETURN r = SQLGetData(st.h(), c, ctype, buf, sizeof buf, &ind);
        if (r == SQL_NO_DATA) break;
        st.Check(r);
        if (ind == SQL_NULL_DATA) return false;
        size_t got =
            (ind == SQL_NO_TOTAL || ind > static_cast<SQLLEN>(room)) ? room : static_cast<size_t>(ind);
        out.append(buf, got);
        if (r == SQL_SUCCESS) break;
    }
    return true;
}

template <class T> bool ReadFixed(STMT& st, SQLUSMALLINT c, SQLSMALLINT ctype, T* value)
{
    SQLLEN ind = 0;
    st.Check(SQLGetData(st.h(), c, ctype, value, sizeof *value, &ind));
    return ind != SQL_NULL_DATA;
}

CVAR ReadCell(STMT& st, SQLUSMALLINT c, SQLSMALLINT sqltype)
{
    CVAR out;
    out.v.vt = VT_NULL;
    switch (AdoTypeOfSql(sqltype)) {
    case ADO_SMALLINT: {
        short s;
        if (ReadFixed(st, c, SQL_C_SSHORT, &s)) {
            out.v.vt = VT_I2;
            out.v.iVal = s;
        }
        return out;
    }
    case ADO_INTEGER: {
        SQLINTEGER l;
        if (ReadFixed(st, c, SQL_C_SLONG, &l)) {
            out.v.vt = VT_I4;
            out.v.lVal = l;
        }
        return out;
    }
    case ADO_BIGINT: {
        SQLBIGINT l;
        if (ReadFixed(st, c, SQL_C_SBIGINT, &l)) {
            out.v.vt = VT_I8;
            out.v.llVal = l;
        }
        return out;
    }
    case ADO_SINGLE: {
        float f;
        if (ReadFixed(st, c, SQL_C_FLOAT, &f)) {
            out.v.vt = VT_R4;
            out.v.fltVal = f;
        }
        return out;
    }
    case ADO_DOUBLE: {
        double d;
        if (ReadFixed(st, c, SQL_C_DOUBLE, &d)) {
            out.v.vt = VT_R8;
            out.v.dblVal = d;
        }
        return out;
    }
    case ADO_BOOLEAN: {
        unsigned char b;
        if (ReadFixed(st, c, SQL_C_BIT, &b)) {
            out.v.vt = VT_BOOL;
            out.v.boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
        }
        return out;
    }
    case ADO_DBTIMESTAMP:
    case ADO_DBDATE: {
        SQL_TIMESTAMP_STRUCT ts = {};
        if (ReadFixed(st, c, SQL_C_TYPE_TIMESTAMP, &ts)) {
            SYSTEMTIME t = {};
            t.wYear = static_cast<WORD>(ts.year);
            t.wMonth = ts.month;
            t.wDay = ts.day;
            t.wHour = ts.hour;
            t.wMinute = ts.minute;
            t.wSecond = ts.second;
            double d = 0;
            if (!SystemTimeToVariantTime(&t, &d)) ThrowHr(DISP_E_OVERFLOW);
            out.v.vt = VT_DATE;
            out.v.date = d;
        }
        return out;
    }
    case ADO_NUMERIC: {
        std::string text;
        if (!ReadLong(st, c, SQL_C_CHAR, text)) return out;
        BSTR b = AnsiToBstr(text);
        DECIMAL dec = {};
        HRESULT hr = VarDecFromStr(b, LOCALE_INVARIANT, 0, &dec);
        SysFreeString(b);
        if (SUCCEEDED(hr)) {
            out.v.decVal = dec;
            out.v.vt = VT_DECIMAL;
        } else {
            out.v.vt = VT_R8;
            out.v.dblVal = std::strtod(text.c_str(), nullptr);
        }
        return out;
    }
    case ADO_BINARY:
    case ADO_VARBINARY: {
        std::string bytes;
        if (!ReadLong(st, c, SQL_C_BINARY, bytes)) return out;
        SAFEARRAY* a = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
        if (!a) ThrowHr(E_OUTOFMEMORY);
        if (!bytes.empty()) {
            void* data = nullptr;
            SafeArrayAccessData(a, &data);
            std::memcpy(data, bytes.data(), bytes.size());
            SafeArrayUnaccessData(a);
        }
        out.v.vt = VT_ARRAY | VT_UI1;
        out.v.parray = a;
        return out;
    }
    case ADO_GUID: {
        std::string text;
        if (!ReadLong(st, c, SQL_C_CHAR, text)) return out;
        for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        if (text.empty() || text[0] != '{') text = "{" + text + "}";
        out.v.bstrVal = AnsiToBstr(text);
        out.v.vt = VT_BSTR;
        return out;
    }
    default: {
        std::string text;
        if (!ReadLong(st, c, SQL_C_CHAR, text)) return out;
        out.v.bstrVal = AnsiToBstr(text);
        out.v.vt = VT_BSTR;
        return out;
    }
    }
}

void ReadRows(STMT& st, RECORDSETOBJ& rs)
{
    rs.columns.clear();
    rs.rows.clear();
    SQLSMALLINT count = 0;
    st.Check(SQLNumResultCols(st.h(), &count));
    std::vector<SQLSMALLINT> types;
    for (SQLUSMALLINT c = 1; c <= count; ++c) {
        SQLCHAR name[256] = {};
        SQLSMALLINT nameLen = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        st.Check(SQLDescribeCol(st.h(), c, name, sizeof name, &nameLen, &type, &size, &digits, &nullable));
        COLUMN col;
        col.name.assign(reinterpret_cast<char*>(name));
        col.type = AdoTypeOfSql(type);
        col.definedSize = size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(size);
        rs.columns.push_back(col);
        types.push_back(type);
    }
    if (count == 0) return;
    for (;;) {
        SQLRETURN r = SQLFetch(st.h());
        if (r == SQL_NO_DATA) break;
        st.Check(r);
        std::vector<CVAR> row(static_cast<size_t>(count));
        for (SQLUSMALLINT c = 1; c <= count; ++c) row[c - 1] = ReadCell(st, c, types[c - 1]);
        rs.rows.push_back(std::move(row));
    }
}

} // namespace

void RunStatement(CONNOBJ& conn, const std::string& sql, const std::vector<std::shared_ptr<PARAMOBJ>>* params,
                  RECORDSETOBJ* rows, int32_t timeout)
{
    STMT st(conn);
    if (timeout > 0)
        st.Check(SQLSetStmtAttr(st.h(), SQL_ATTR_QUERY_TIMEOUT,
                                reinterpret_cast<SQLPOINTER>(static_cast<intptr_t>(timeout)), 0));
    std::deque<BINDBUF> binds; // stable addresses for the driver
    if (params) {
        SQLUSMALLINT n = 0;
        for (const auto& p : *params) {
            if (p->direction == ADO_PARAM_OUTPUT) continue;
            binds.emplace_back();
            BindOne(st, ++n, *p, binds.back());
        }
    }
    if (conn.statementHook) conn.statementHook(conn.statementContext, sql.c_str());
    SQLRETURN r = SQLExecDirect(st.h(), reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS);
    if (r == SQL_NO_DATA) r = SQL_SUCCESS;
    st.Check(r);
    if (rows) {
        ReadRows(st, *rows);
        // A statement that returns no rows gives a closed recordset.
        rows->open = !rows->columns.empty();
        rows->pos = 0;
    }
    // The statements after the first of a text report their failures here.
    for (;;) {
        r = SQLMoreResults(st.h());
        if (r == SQL_NO_DATA) break;
        st.Check(r);
    }
}

void RunControl(CONNOBJ& conn, const char* sql)
{
    RunStatement(conn, sql, nullptr, nullptr, 0);
}

void EndTransaction(CONNOBJ& conn, bool commit)
{
    conn.level = 0;
    if (!conn.open) ThrowHr(ADO_E_CLOSED);
    SQLRETURN r = SQLEndTran(SQL_HANDLE_DBC, conn.dbc, commit ? SQL_COMMIT : SQL_ROLLBACK);
    HRESULT failure = SQL_SUCCEEDED(r) ? S_OK : ReadDiagnostics(conn, SQL_HANDLE_DBC, conn.dbc);
    r = SQLSetConnectAttr(conn.dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
    if (FAILED(failure)) ThrowHr(failure);
    if (!SQL_SUCCEEDED(r)) ThrowDiagnostics(conn, SQL_HANDLE_DBC, conn.dbc);
}

namespace {

// The savepoint control statements must not replace the error list of the
// statement they guard.
void RunQuiet(CONNOBJ& conn, const char* sql)
{
    std::shared_ptr<ERRORLIST> kept = conn.errors;
    GXCore::FAILINFO f = Capture([&] { RunControl(conn, sql); });
    conn.errors = kept;
    if (f.GetErreur()) throw f;
}

} // namespace

void RunWithRetries(CONNOBJ& conn, const std::function<void()>& attempt)
{
    const DWORD start = GetTickCount();
    for (int n = 1;; ++n) {
        conn.errors = std::make_shared<ERRORLIST>();
        const bool savepoint = conn.savepointScopes > 0 && conn.level > 0;
        if (savepoint) RunQuiet(conn, "SAVEPOINT vx_stmt");
        GXCore::FAILINFO f = Capture(attempt);
        if (savepoint) {
            if (f.GetErreur() && !conn.lost) RunQuiet(conn, "ROLLBACK TO SAVEPOINT vx_stmt");
            if (!conn.lost) RunQuiet(conn, "RELEASE SAVEPOINT vx_stmt");
        }
        if (f.GetErreur() == 0) return;
        HRESULT hr = FailureHr(f);
        if (!hr || !IsRetryableError(hr)) throw f;
        // A lock not granted in time has aborted the transaction here, as a
        // deadlock does (the other server keeps it): its callers are told of
        // a deadlock, the failure they repeat a whole transaction for.
        if (hr == ADO_E_TIMEOUT && conn.level > 0 && !savepoint && !conn.errors->items.empty() &&
            conn.errors->items[0].sqlState == "55P03") {
            conn.errors->items[0].native = ADO_NATIVE_DEADLOCK;
            hr = ADO_E_DEADLOCK;
            f = Capture([] { ThrowHr(ADO_E_DEADLOCK); });
        }
        // Outside a savepoint the server has aborted the transaction: like
        // the victim of a deadlock on the server the back-end was written
        // for, it is rolled back whole and the statement runs again alone.
        if (conn.level > 0 && !savepoint) {
            std::shared_ptr<ERRORLIST> kept = conn.errors;
            Capture([&] { EndTransaction(conn, false); });
            conn.errors = kept;
        }
        DWORD elapsed = GetTickCount() - start;
        if (conn.retryHook && conn.retryHook(conn.retryContext, hr, n, elapsed) != 0 &&
            elapsed >= conn.cancelDelay)
            throw f;
        Sleep(1000);
    }
}

std::string ProcedureText(const std::string& name, const std::vector<std::shared_ptr<PARAMOBJ>>& params)
{
    std::string text = "SELECT * FROM " + name + "(";
    bool first = true;
    for (const auto& p : params) {
        if (p->direction == ADO_PARAM_OUTPUT) continue;
        text += first ? "?" : ", ?";
        first = false;
    }
    return text + ")";
}

} // namespace VodexCore::VodexRel::Ado
