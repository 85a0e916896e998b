// The objects behind the access layer's wrappers, and the helpers the
// layer's units share. Values are held as OLE variants, so that their
// conversions and comparisons are the ones the back-end was written for.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include <oleauto.h>
#include <sql.h>
#include <sqlext.h>

#include "gxcore/errcodes.h"
#include "gxcore/failinfo.h"
#include "vodex/sql/ado.h"

namespace VodexCore::VodexRel::Ado {

// An owned variant.
class CVAR {
public:
    CVAR() { VariantInit(&v); }
    CVAR(const CVAR& o);
    CVAR& operator=(const CVAR& o);
    explicit CVAR(const VARIANT& o);
    ~CVAR() { VariantClear(&v); }
    void Clear() { VariantClear(&v); }
    bool IsNull() const { return v.vt == VT_NULL; }
    VARIANT v;
};

struct ERRORREC {
    std::string description;
    std::string sqlState;
    int32_t native = 0;
};

struct ERRORLIST {
    std::vector<ERRORREC> items;
};

struct CONNOBJ {
    ~CONNOBJ();
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    bool open = false;
    bool lost = false; // the server went away: the connection is unusable
    std::string provider;
    std::string connection; // as opened, for a reopen on another database
    int32_t timeout = 0;
    int32_t level = 0;
    int savepointScopes = 0;
    std::shared_ptr<ERRORLIST> errors = std::make_shared<ERRORLIST>();
    PFNADORETRY retryHook = nullptr;
    void* retryContext = nullptr;
    DWORD cancelDelay = 30000;
    PFNADOSTATEMENT statementHook = nullptr;
    void* statementContext = nullptr;
};

struct PARAMOBJ {
    std::string name;
    short type = 0;
    short direction = ADO_PARAM_INPUT;
    int32_t size = 0;
    CVAR value;
};

struct COMMANDOBJ {
    std::shared_ptr<CONNOBJ> conn;
    std::string text;
    int32_t commandType = 1; // ADO numbers: 1 text, 4 procedure
    int32_t timeout = 0;
    std::vector<std::shared_ptr<PARAMOBJ>> params;
};

struct COLUMN {
    std::string name;
    short type = 0;
    int32_t definedSize = 0;
};

struct RECORDSETOBJ {
    bool open = false;
    int32_t cursorLocation = 2;
    std::vector<COLUMN> columns;
    std::vector<std::vector<CVAR>> rows;
    long pos = 0; // -1 before the first row, rows.size() after the last

    bool IsBOF() const { return rows.empty() || pos < 0; }
    bool IsEOF() const { return rows.empty() || pos >= static_cast<long>(rows.size()); }
    // The cell of the current row; ADO_E_NOCURRENTRECORD off the rows.
    CVAR& Cell(long column);
};

// Raises a provider failure (a FAILINFO of the COM class with the code).
[[noreturn]] void ThrowHr(HRESULT hr);
// Raises E_POINTER for an empty wrapper.
template <class P> P& Need(const std::shared_ptr<P>& p)
{
    if (!p) ThrowHr(E_POINTER);
    return *p;
}

// Runs work; a failure of any kind comes back as one FAILINFO (code 0 when
// the work succeeded).
template <class F> GXCore::FAILINFO Capture(F&& work) noexcept
{
    GXCore::FAILINFO fail;
    try {
        work();
    } catch (const GXCore::FAILINFO& f) {
        fail = f;
    } catch (const std::exception& e) {
        fail = GXCore::FAILINFO(e);
    } catch (...) {
        fail = GXCore::FAILINFO(GXCore::ErrCodes::GXERR_UNKNOWN, GXCore::ErrCodes::GXERR_UNKNOWN);
    }
    return fail;
}
// The guard of the operations that raise.
template <class F> auto Raise(F&& work) -> decltype(work())
{
    try {
        return work();
    } catch (const GXCore::FAILINFO&) {
        throw;
    } catch (const std::exception& e) {
        throw GXCore::FAILINFO(e);
    }
}
// The HRESULT of a provider failure, 0 for any other kind.
HRESULT FailureHr(const GXCore::FAILINFO& f);
// A provider failure's code as the executions answer it (the low word), or
// the engine code of another failure.
short ExecutionCode(const GXCore::FAILINFO& f);

// Text conversions through the system's ANSI code page.
BSTR AnsiToBstr(const std::string& text);
std::string BstrToAnsi(BSTR text);

// One statement on the connection: binds the parameters, runs the text and,
// when rows is not null, reads every row into it. Raises a provider failure
// with the server's diagnostics kept in the connection's error list.
void RunStatement(CONNOBJ& conn, const std::string& sql, const std::vector<std::shared_ptr<PARAMOBJ>>* params,
                  RECORDSETOBJ* rows, int32_t timeout);
// A statement of the layer's own (transaction and savepoint control).
void RunControl(CONNOBJ& conn, const char* sql);
// Runs one attempt after another while it fails with a deadlock or a
// time-out, one second apart; the transaction, savepoint and retry rules of
// the connection apply.
void RunWithRetries(CONNOBJ& conn, const std::function<void()>& attempt);
// Ends a transaction on the server (commit or rollback) and leaves level 0.
void EndTransaction(CONNOBJ& conn, bool commit);

// The text a procedure call runs: "SELECT * FROM name(?, ...)" with a
// placeholder per input parameter.
std::string ProcedureText(const std::string& name, const std::vector<std::shared_ptr<PARAMOBJ>>& params);

// The statement of a schema rowset (the columns rowset aside), null for a
// kind the layer does not offer.
const char* SchemaRowsetText(int32_t kind);

// Value reads shared by fields and parameters.
void ReadText(const VARIANT& v, char* buf, size_t size);
short ReadShort(const VARIANT& v);
int32_t ReadLong(const VARIANT& v);
int32_t ReadNumericLong(const VARIANT& v);
double ReadDouble(const VARIANT& v);
unsigned short ReadPackedDate(const VARIANT& v);
int32_t ReadLongDate(const VARIANT& v);
GXTIME ReadTriple(const VARIANT& v);
// The variant converted to type vt; raises the conversion's failure.
CVAR Converted(const VARIANT& v, VARTYPE vt);
// A variant of an ANSI text.
CVAR TextVariant(const char* text);

} // namespace VodexCore::VodexRel::Ado
