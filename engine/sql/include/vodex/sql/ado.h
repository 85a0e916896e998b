// The access layer of the SQL back-end: connection, command, parameters,
// recordsets, fields and the server's error list, over ODBC.
//
// Every wrapper holds one counted reference to its object: copying a wrapper
// shares the object, the last wrapper to go frees it. An empty wrapper (never
// created) fails every call with the null-pointer code E_POINTER.
//
// Failures follow one rule: inside an operation every failure (an engine
// FAILINFO, a standard exception, a provider failure carried as an HRESULT)
// becomes one GXCore::FAILINFO; the operation then raises it ("throws"),
// returns its 16-bit code ("code"), or gives a fixed answer (end tests true,
// open and NULL tests false), as each declaration says.
//
// The server is PostgreSQL, reached through the data source named by the
// connection string. Its errors read as these native numbers: an error our
// server code raises with SQLSTATE 'V' and four digits is 80000 plus those
// digits; a deadlock (40P01) is 1205; every other error keeps the driver's
// number. The provider failure of a statement is ADO_E_DEADLOCK for a
// deadlock, ADO_E_TIMEOUT for a statement time-out (57014) and E_FAIL for
// any other server error; its SQLSTATE stays in the error list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include <windows.h>

#include <oleauto.h>

#include "gxcore/failinfo.h"
#include "vodex/intf/sqlapi.h"

namespace VodexCore::VodexRel {

namespace Ado {
struct CONNOBJ;
struct COMMANDOBJ;
struct PARAMOBJ;
struct RECORDSETOBJ;
struct ERRORLIST;
} // namespace Ado

// Provider failure codes the layer raises besides the system's.
constexpr HRESULT ADO_E_DEADLOCK = static_cast<HRESULT>(0x800404B5); // low word 1205
constexpr HRESULT ADO_E_TIMEOUT = static_cast<HRESULT>(0x80040E31);
constexpr HRESULT ADO_E_NOCURRENTRECORD = static_cast<HRESULT>(0x800A0BCD); // low word 3021
constexpr HRESULT ADO_E_ITEMNOTFOUND = static_cast<HRESULT>(0x800A0CC1);
constexpr HRESULT ADO_E_NOTRANSACTION = static_cast<HRESULT>(0x800A0CAE);
constexpr HRESULT ADO_E_CLOSED = static_cast<HRESULT>(0x800A0E78);              // the object is closed
constexpr HRESULT ADO_E_FEATURENOTAVAILABLE = static_cast<HRESULT>(0x800A0CB3); // not offered by the provider

// Native error numbers of the server errors the back-end tests.
constexpr int32_t ADO_NATIVE_DEADLOCK = 1205;
constexpr int32_t ADO_NATIVE_APPBASE = 80000;

// Statement kinds.
enum : short { ADO_KIND_TEXT = 0, ADO_KIND_PROCEDURE = 1 };

// ADO data type numbers.
enum : short {
    ADO_EMPTY = 0,
    ADO_SMALLINT = 2,
    ADO_INTEGER = 3,
    ADO_SINGLE = 4,
    ADO_DOUBLE = 5,
    ADO_CURRENCY = 6,
    ADO_DATE = 7,
    ADO_BOOLEAN = 11,
    ADO_TINYINT = 16,
    ADO_UNSIGNEDTINYINT = 17,
    ADO_UNSIGNEDSMALLINT = 18,
    ADO_UNSIGNEDINT = 19,
    ADO_BIGINT = 20,
    ADO_GUID = 72,
    ADO_BINARY = 128,
    ADO_CHAR = 129,
    ADO_NUMERIC = 131,
    ADO_DBDATE = 133,
    ADO_DBTIME = 134,
    ADO_DBTIMESTAMP = 135,
    ADO_VARCHAR = 200,
    ADO_LONGVARCHAR = 201,
    ADO_VARBINARY = 204,
    ADO_LONGVARBINARY = 205,
};

// Parameter directions.
enum : short { ADO_PARAM_INPUT = 1, ADO_PARAM_OUTPUT = 2, ADO_PARAM_INPUTOUTPUT = 3 };

// Asked before each wait of a retry loop (deadlock or time-out): attempt is
// the number of the failed attempt (1 for the first), elapsed the time since
// the first attempt began. Once the connection's cancel delay has passed,
// a non-zero answer ends the loop with the last failure's code.
typedef int (*PFNADORETRY)(void* context, HRESULT failure, int attempt, DWORD elapsed);
// Told of every statement text sent to the server, before it runs (the
// savepoint and transaction controls of the layer included).
typedef void (*PFNADOSTATEMENT)(void* context, const char* text);

class CADOERRORS;
class CADORECORDSET;
class CADOCOMMAND;

class CADOCONNECTION {
public:
    CADOCONNECTION();
    ~CADOCONNECTION();
    CADOCONNECTION(const CADOCONNECTION&);
    CADOCONNECTION& operator=(const CADOCONNECTION&);

    // Makes the connection object (the ODBC environment and connection
    // handles); throws with the creation's code.
    void Create();
    // Keeps the provider's name; the data source of the connection string
    // decides which driver serves it. Throws.
    void SetProvider(const char* name);
    // Statement time-out in seconds, 0 for none. Throws.
    void SetCommandTimeout(int32_t seconds);
    // Opens with an ODBC connection string ("DSN=...;Database=..."); the user
    // and password, when given, are added to it. Code.
    short Open(const char* connection, const char* user = nullptr, const char* password = nullptr);
    // Makes the named database the connection's: PostgreSQL cannot switch a
    // connection's database, so the connection is opened again on it (any
    // open transaction ends rolled back). Throws.
    void SetDefaultDatabase(const char* name);
    // True while the connection is open and the server was not lost; false
    // for an empty wrapper or on any failure.
    bool IsOpen() const;
    // Throws.
    void Close();

    // Transactions nest as on the server the back-end was written for: only
    // the outermost commit commits, a rollback at any level rolls everything
    // back and the level returns to 0. BeginTrans answers the level reached.
    // Throws.
    int32_t BeginTrans();
    // Throws (ADO_E_NOTRANSACTION when none is open).
    void CommitTrans();
    // Code.
    short RollbackTrans();
    // The current nesting level (0 outside a transaction).
    int32_t GetTransLevel() const;

    // Runs a text (kind 0) or a procedure (kind 1: a server function, its
    // rows the result) with retries of deadlocks and time-outs every second;
    // with rows given, the result rows go there. Code: 0, the low word of the
    // provider failure, or the engine code of another failure.
    short Execute(const char* text, short kind, CADORECORDSET* rows = nullptr);

    // Schema rowsets: 1 the catalogs (databases), 4 the columns (catalog,
    // schema, table, column names, each optional; compared without regard
    // to case), 12 the indexes, 16 the procedures, 17 the schemas, 20 the
    // tables, 23 the views, 27 the foreign keys, 28 the primary keys. Throws
    // (ADO_E_FEATURENOTAVAILABLE for another kind).
    CADORECORDSET OpenSchema(int32_t kind);
    CADORECORDSET OpenColumnsSchema(const char* catalog, const char* schema, const char* table,
                                    const char* column);
    // Throws.
    CADOERRORS GetErrors();

    // The retry hook (null: none) and the delay after which it may cancel
    // (30 seconds unless set).
    void SetRetryHook(PFNADORETRY hook, void* context);
    void SetRetryCancelDelay(DWORD milliseconds);
    // The statement hook (null: none).
    void SetStatementHook(PFNADOSTATEMENT hook, void* context);

    std::shared_ptr<Ado::CONNOBJ> GetObject() const { return m_obj; }

private:
    std::shared_ptr<Ado::CONNOBJ> m_obj;
};

// Runs what follows, on a connection inside a transaction, under a savepoint
// per statement for as long as the scope lives: a statement whose failure
// the caller ignores then leaves the transaction usable (PostgreSQL refuses
// every statement of a transaction after a failed one otherwise).
class CADOSAVEPOINTSCOPE {
public:
    explicit CADOSAVEPOINTSCOPE(CADOCONNECTION& connection);
    ~CADOSAVEPOINTSCOPE();
    CADOSAVEPOINTSCOPE(const CADOSAVEPOINTSCOPE&) = delete;
    CADOSAVEPOINTSCOPE& operator=(const CADOSAVEPOINTSCOPE&) = delete;

private:
    std::shared_ptr<Ado::CONNOBJ> m_obj;
};

class CADOERROR {
public:
    CADOERROR();
    ~CADOERROR();
    CADOERROR(const CADOERROR&);
    CADOERROR& operator=(const CADOERROR&);

    // The description into buf of size bytes: with n not 0 at most n
    // characters, else the whole text; always cut to size - 1 characters and
    // terminated. An absent description is an empty text. Code.
    short GetDescription(char* buf, size_t size, short n);
    // Code.
    short GetNativeError(int32_t* value);
    // The five-character SQLSTATE and its terminator (buf of 6 bytes). Code.
    short GetSqlState(char* buf);

private:
    friend class CADOERRORS;
    std::shared_ptr<Ado::ERRORLIST> m_list;
    long m_index = -1;
};

class CADOERRORS {
public:
    CADOERRORS();
    ~CADOERRORS();
    CADOERRORS(const CADOERRORS&);
    CADOERRORS& operator=(const CADOERRORS&);

    // Throws (ADO_E_ITEMNOTFOUND outside the list).
    CADOERROR GetItem(short index);
    long Count();

private:
    friend class CADOCONNECTION;
    std::shared_ptr<Ado::ERRORLIST> m_list;
};

class CADOPARAMETER {
public:
    CADOPARAMETER();
    ~CADOPARAMETER();
    CADOPARAMETER(const CADOPARAMETER&);
    CADOPARAMETER& operator=(const CADOPARAMETER&);

    // Reads of the value (after execution for an output parameter), each with
    // the NULL answer of the field reads; throw.
    void GetText(char* buf, size_t size);
    void GetShort(short* value);
    void GetLong(int32_t* value);
    void GetDouble(double* value);
    void GetPackedDate(unsigned short* value);
    void GetLongDate(int32_t* value);
    void GetTriple(GXTIME* value);

    short GetType();
    short GetDirection();
    int32_t GetSize();
    // A copy of the value; throws.
    void GetValue(VARIANT* value);
    // Replaces the value (input parameters of a command run again); throws.
    void SetValue(const VARIANT& value);

    std::shared_ptr<Ado::PARAMOBJ> GetObject() const { return m_obj; }

private:
    friend class CADOCOMMAND;
    friend class CADOPARAMETERS;
    std::shared_ptr<Ado::PARAMOBJ> m_obj;
};

class CADOPARAMETERS {
public:
    CADOPARAMETERS();
    ~CADOPARAMETERS();
    CADOPARAMETERS(const CADOPARAMETERS&);
    CADOPARAMETERS& operator=(const CADOPARAMETERS&);

    // Throws.
    void Append(const CADOPARAMETER& parameter);
    // Code.
    short Delete(short index);
    // Throws (ADO_E_ITEMNOTFOUND outside the collection).
    CADOPARAMETER GetItem(short index);
    long Count();

private:
    friend class CADOCOMMAND;
    std::shared_ptr<Ado::COMMANDOBJ> m_cmd;
};

class CADOCOMMAND {
public:
    CADOCOMMAND();
    ~CADOCOMMAND();
    CADOCOMMAND(const CADOCOMMAND&);
    CADOCOMMAND& operator=(const CADOCOMMAND&);

    // All throw but Execute.
    void Create();
    void SetActiveConnection(const CADOCONNECTION& connection);
    void SetText(const char* text);
    // Kind 0 text, 1 procedure; any other kind changes nothing.
    void SetKind(short kind);
    void SetTimeout(int32_t seconds);
    // Runs the command with its parameters (see CADOCONNECTION::Execute for
    // kinds, retries and the result). A procedure's output parameters take
    // the columns of its first row, in order. Code.
    short Execute(short kind, CADORECORDSET* rows = nullptr);
    CADOPARAMETERS GetParameters();
    // The command type as ADO numbers it (1 text, 4 procedure).
    int32_t GetCommandType();

    // Parameter factories (input parameters, name may be null or empty).
    void CreateShortParameter(short value, CADOPARAMETER& p, const char* name);
    void CreateLongParameter(int32_t value, CADOPARAMETER& p, const char* name);
    void CreateDoubleParameter(double value, CADOPARAMETER& p, const char* name);
    void CreateDateParameter(unsigned short value, CADOPARAMETER& p, const char* name);
    void CreateLongDateParameter(int32_t value, CADOPARAMETER& p, const char* name);
    void CreateTextParameter(const char* value, CADOPARAMETER& p, const char* name);
    void CreateBinaryParameter(const void* value, unsigned short count, CADOPARAMETER& p, const char* name);
    void CreateTripleParameter(const void* value, CADOPARAMETER& p, const char* name);
    void CreateNumberOrTextParameter(const void* value, short length, CADOPARAMETER& p, const char* name);
    void CreateGuidParameter(const GUID& value, CADOPARAMETER& p, const char* name);
    void CreateNullParameter(short type, CADOPARAMETER& p, const char* name);
    void CreateOutParameter(short type, int32_t size, CADOPARAMETER& p, const char* name);
    // The general form the factories use.
    void CreateParameter(const char* name, short type, short direction, int32_t size, const VARIANT& value,
                         CADOPARAMETER& p);

    std::shared_ptr<Ado::COMMANDOBJ> GetObject() const { return m_obj; }

private:
    std::shared_ptr<Ado::COMMANDOBJ> m_obj;
};

class CADOFIELD {
public:
    CADOFIELD();
    ~CADOFIELD();
    CADOFIELD(const CADOFIELD&);
    CADOFIELD& operator=(const CADOFIELD&);

    // The column name, cut to size - 1 characters; throws.
    void GetName(char* buf, size_t size);
    short GetType();
    int32_t GetDefinedSize();
    int32_t GetActualSize();
    void GetValue(VARIANT* value);
    bool IsNull();
    // The value as text, NULL giving an empty text, cut to size - 1
    // characters and always terminated; throws.
    void GetText(char* buf, size_t size);
    // The bytes of an array value, no terminator, at most size bytes; the
    // count copied. A NULL value leaves buf untouched and gives 0. Throws.
    size_t GetBytes(void* buf, size_t size);
    // The same followed by a zero byte (within size); NULL gives an empty text.
    size_t GetBytesAsText(char* buf, size_t size);
    bool ValueEquals(CADOFIELD& other);

    // Typed reads; a NULL gives 0 (empty text, zero identifier), GetBool
    // fails on it. Throw.
    void GetShort(short* value);
    void GetLong(int32_t* value);
    void GetNumericLong(int32_t* value);
    void GetDouble(double* value);
    void GetPackedDate(unsigned short* value);
    void GetLongDate(int32_t* value);
    void GetTriple(GXTIME* value);
    void GetNumberOrText(void* value, short length);
    void GetGuid(GUID* value);
    void GetBool(int32_t* value);

    // Writes into the current row held by the recordset. Throw.
    void SetText(const char* value);
    void SetShort(short value);
    void SetLong(int32_t value);
    void SetDouble(double value);
    void SetPackedDate(unsigned short value);
    void SetLongDate(int32_t value);
    void SetTriple(const GXTIME& value);

private:
    friend class CADOFIELDS;
    std::shared_ptr<Ado::RECORDSETOBJ> m_rs;
    long m_column = -1;
};

class CADOFIELDS {
public:
    CADOFIELDS();
    ~CADOFIELDS();
    CADOFIELDS(const CADOFIELDS&);
    CADOFIELDS& operator=(const CADOFIELDS&);

    // Throw (ADO_E_ITEMNOTFOUND for a position or name not in the row).
    CADOFIELD GetItem(short index);
    // Column names compare without regard to case.
    CADOFIELD GetItemByName(const char* name);
    long Count();

private:
    friend class CADORECORDSET;
    std::shared_ptr<Ado::RECORDSETOBJ> m_rs;
};

// Every row of a result is held in memory: a static cursor that moves both
// ways (keyset opens are static too).
class CADORECORDSET {
public:
    CADORECORDSET();
    ~CADORECORDSET();
    CADORECORDSET(const CADORECORDSET&);
    CADORECORDSET& operator=(const CADORECORDSET&);

    void Attach(const std::shared_ptr<Ado::RECORDSETOBJ>& rs);
    // Throws.
    void Create();
    void SetCursorLocation(int32_t location);
    // Code, after retries (the engine code of the failure, not the low word).
    short Open(const char* text, const CADOCONNECTION& connection, int32_t cursorType, int32_t lockType,
               int32_t options);
    short OpenCommand(const CADOCOMMAND& command, int32_t cursorType, int32_t lockType, int32_t options);
    bool GetOpenState();
    // True at the ends and on any failure.
    bool IsBOF();
    bool IsEOF();
    // Throw.
    int32_t GetAbsolutePosition();
    void MoveNext();
    void MovePrevious();
    // A recordset without rows moves without failing.
    void MoveFirst();
    void MoveLast();
    // Code; the flag stays as it was on failure.
    short Close();
    CADOFIELDS GetFields();

    // The open flag as last seen.
    int32_t IsOpenFlag() const { return m_open; }
    std::shared_ptr<Ado::RECORDSETOBJ> GetObject() const { return m_obj; }

private:
    std::shared_ptr<Ado::RECORDSETOBJ> m_obj;
    int32_t m_open = 0;
};

// True for a deadlock (low word 1205) and the time-out code.
bool IsRetryableError(HRESULT code);

long GetCollectionCount(CADOFIELDS& c);
long GetCollectionCount(CADOPARAMETERS& c);
long GetCollectionCount(CADOERRORS& c);

// Compares two rows position by position; the first that differs, or -1.
long FindFirstDifferentField(CADOFIELDS& a, CADOFIELDS& b);

} // namespace VodexCore::VodexRel
