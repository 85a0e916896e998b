// Commands, their parameters and the parameter factories.
#include <cstring>

#include "adoobj.h"
#include "vodex/sql/sqlconv.h"

namespace VodexCore::VodexRel {

using namespace Ado;

CADOCOMMAND::CADOCOMMAND() = default;
CADOCOMMAND::~CADOCOMMAND() = default;
CADOCOMMAND::CADOCOMMAND(const CADOCOMMAND&) = default;
CADOCOMMAND& CADOCOMMAND::operator=(const CADOCOMMAND&) = default;

void CADOCOMMAND::Create()
{
    Raise([&] { m_obj = std::make_shared<COMMANDOBJ>(); });
}

void CADOCOMMAND::SetActiveConnection(const CADOCONNECTION& connection)
{
    Raise([&] {
        COMMANDOBJ& c = Need(m_obj);
        Need(connection.GetObject());
        c.conn = connection.GetObject();
    });
}

void CADOCOMMAND::SetText(const char* text)
{
    Raise([&] { Need(m_obj).text = text ? text : ""; });
}

void CADOCOMMAND::SetKind(short kind)
{
    Raise([&] {
        COMMANDOBJ& c = Need(m_obj);
        if (kind == ADO_KIND_TEXT) c.commandType = 1;
        if (kind == ADO_KIND_PROCEDURE) c.commandType = 4;
    });
}

void CADOCOMMAND::SetTimeout(int32_t seconds)
{
    Raise([&] { Need(m_obj).timeout = seconds; });
}

int32_t CADOCOMMAND::GetCommandType()
{
    return Raise([&] { return Need(m_obj).commandType; });
}

namespace {

// Runs a command once, its rows into rs when given; a procedure's output
// parameters take the columns of its first row.
void RunCommand(COMMANDOBJ& c, bool procedure, RECORDSETOBJ* rs)
{
    CONNOBJ& conn = Need(c.conn);
    RECORDSETOBJ local;
    bool outputs = false;
    for (const auto& p : c.params) outputs = outputs || p->direction != ADO_PARAM_INPUT;
    RECORDSETOBJ* target = rs ? rs : (procedure && outputs ? &local : nullptr);
    std::string sql = procedure ? ProcedureText(c.text, c.params) : c.text;
    RunStatement(conn, sql, &c.params, target, c.timeout);
    if (!procedure || !outputs || !target || target->rows.empty()) return;
    size_t column = 0;
    for (const auto& p : c.params) {
        if (p->direction == ADO_PARAM_INPUT) continue;
        if (column >= target->columns.size()) break;
        p->value = target->rows[0][column++];
    }
}

} // namespace

short CADOCOMMAND::Execute(short kind, CADORECORDSET* rows)
{
    GXCore::FAILINFO f = Capture([&] {
        COMMANDOBJ& c = Need(m_obj);
        CONNOBJ& conn = Need(c.conn);
        bool procedure = kind == ADO_KIND_PROCEDURE || c.commandType == 4;
        auto rs = rows ? std::make_shared<RECORDSETOBJ>() : nullptr;
        RunWithRetries(conn, [&] { RunCommand(c, procedure, rs.get()); });
        if (rows) rows->Attach(rs);
    });
    return ExecutionCode(f);
}

CADOPARAMETERS CADOCOMMAND::GetParameters()
{
    return Raise([&] {
        Need(m_obj);
        CADOPARAMETERS p;
        p.m_cmd = m_obj;
        return p;
    });
}

void CADOCOMMAND::CreateParameter(const char* name, short type, short direction, int32_t size,
                                  const VARIANT& value, CADOPARAMETER& p)
{
    Raise([&] {
        Need(m_obj);
        auto o = std::make_shared<PARAMOBJ>();
        o->name = name ? name : "";
        o->type = type;
        o->direction = direction;
        o->size = size;
        o->value = CVAR(value);
        p.m_obj = o;
    });
}

namespace {

CVAR Short(short s)
{
    CVAR c;
    c.v.vt = VT_I2;
    c.v.iVal = s;
    return c;
}

CVAR Long(int32_t l)
{
    CVAR c;
    c.v.vt = VT_I4;
    c.v.lVal = l;
    return c;
}

CVAR Double(double d)
{
    CVAR c;
    c.v.vt = VT_R8;
    c.v.dblVal = d;
    return c;
}

int32_t TextSize(size_t len)
{
    return static_cast<int32_t>(len + 1);
}

} // namespace

void CADOCOMMAND::CreateShortParameter(short value, CADOPARAMETER& p, const char* name)
{
    CreateParameter(name, ADO_SMALLINT, ADO_PARAM_INPUT, 2, Short(value).v, p);
}

void CADOCOMMAND::CreateLongParameter(int32_t value, CADOPARAMETER& p, const char* name)
{
    CreateParameter(name, ADO_INTEGER, ADO_PARAM_INPUT, 4, Long(value).v, p);
}

void CADOCOMMAND::CreateDoubleParameter(double value, CADOPARAMETER& p, const char* name)
{
    CreateParameter(name, ADO_DOUBLE, ADO_PARAM_INPUT, 8, Double(value).v, p);
}

void CADOCOMMAND::CreateDateParameter(unsigned short value, CADOPARAMETER& p, const char* name)
{
    CreateParameter(name, ADO_DBDATE, ADO_PARAM_INPUT, 8, Double(PackedDateToOleDate(value)).v, p);
}

void CADOCOMMAND::CreateLongDateParameter(int32_t value, CADOPARAMETER& p, const char* name)
{
    CreateParameter(name, ADO_DBDATE, ADO_PARAM_INPUT, 8, Double(LongDateToOleDate(value)).v, p);
}

void CADOCOMMAND::CreateTextParameter(const char* value, CADOPARAMETER& p, const char* name)
{
    Raise([&] {
        // Lengths compare as 16-bit numbers.
        short len = static_cast<short>(std::strlen(value) + 1);
        if (len < 256) len = 256;
        CreateParameter(name, ADO_VARCHAR, ADO_PARAM_INPUT, len, TextVariant(value).v, p);
    });
}

void CADOCOMMAND::CreateBinaryParameter(const void* value, unsigned short count, CADOPARAMETER& p,
                                        const char* name)
{
    Raise([&] {
        ULONG n = count ? count : 1;
        CVAR c;
        SAFEARRAYBOUND bound = {n, 1};
        c.v.parray = SafeArrayCreate(VT_UI1, 1, &bound);
        if (!c.v.parray) ThrowHr(E_OUTOFMEMORY);
        c.v.vt = VT_ARRAY | VT_UI1;
        void* data = nullptr;
        if (FAILED(SafeArrayAccessData(c.v.parray, &data))) ThrowHr(E_FAIL);
        std::memcpy(data, value, n);
        SafeArrayUnaccessData(c.v.parray);
        CreateParameter(name, ADO_BINARY, ADO_PARAM_INPUT, static_cast<int32_t>(n), c.v, p);
    });
}

void CADOCOMMAND::CreateTripleParameter(const void* value, CADOPARAMETER& p, const char* name)
{
    Raise([&] {
        GXTIME t;
        std::memcpy(&t, value, sizeof t);
        char text[16];
        SqlTimeToText(t, text);
        CreateParameter(name, ADO_VARCHAR, ADO_PARAM_INPUT, TextSize(std::strlen(text)), TextVariant(text).v,
                        p);
    });
}

void CADOCOMMAND::CreateNumberOrTextParameter(const void* value, short length, CADOPARAMETER& p,
                                              const char* name)
{
    Raise([&] {
        std::string text(static_cast<size_t>(length > 32 ? length : 32) + 1, '\0');
        SqlMixedToText(value, length, &text[0]);
        text.resize(std::strlen(text.c_str()));
        CreateParameter(name, ADO_VARCHAR, ADO_PARAM_INPUT, TextSize(text.size()),
                        TextVariant(text.c_str()).v, p);
    });
}

void CADOCOMMAND::CreateGuidParameter(const GUID& value, CADOPARAMETER& p, const char* name)
{
    Raise([&] {
        char text[40];
        std::snprintf(text, sizeof text, "{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                      static_cast<unsigned long>(value.Data1), value.Data2, value.Data3, value.Data4[0],
                      value.Data4[1], value.Data4[2], value.Data4[3], value.Data4[4], value.Data4[5],
                      value.Data4[6], value.Data4[7]);
        CreateParameter(name, ADO_VARCHAR, ADO_PARAM_INPUT, 39, TextVariant(text).v, p);
    });
}

void CADOCOMMAND::CreateNullParameter(short type, CADOPARAMETER& p, const char* name)
{
    int32_t size = 0;
    switch (type) {
    case ADO_TINYINT:
    case ADO_UNSIGNEDTINYINT:
        size = 1;
        break;
    case ADO_SMALLINT:
    case ADO_UNSIGNEDSMALLINT:
        size = 2;
        break;
    case ADO_INTEGER:
    case ADO_SINGLE:
    case ADO_UNSIGNEDINT:
        size = 4;
        break;
    case ADO_DOUBLE:
    case ADO_DATE:
    case ADO_DBDATE:
    case ADO_DBTIME:
    case ADO_DBTIMESTAMP:
        size = 8;
        break;
    case ADO_BINARY:
    case ADO_CHAR:
    case ADO_VARCHAR:
    case ADO_LONGVARCHAR:
    case ADO_VARBINARY:
    case ADO_LONGVARBINARY:
        size = 1;
        break;
    default:
        size = 0;
    }
    CVAR null;
    null.v.vt = VT_NULL;
    CreateParameter(name, type, ADO_PARAM_INPUT, size, null.v, p);
}

void CADOCOMMAND::CreateOutParameter(short type, int32_t size, CADOPARAMETER& p, const char* name)
{
    CVAR empty;
    CreateParameter(name, type == ADO_NUMERIC ? short(ADO_DOUBLE) : type, ADO_PARAM_OUTPUT, size, empty.v, p);
}

// ---------------------------------------------------------------------------
// The parameter collection.

CADOPARAMETERS::CADOPARAMETERS() = default;
CADOPARAMETERS::~CADOPARAMETERS() = default;
CADOPARAMETERS::CADOPARAMETERS(const CADOPARAMETERS&) = default;
CADOPARAMETERS& CADOPARAMETERS::operator=(const CADOPARAMETERS&) = default;

void CADOPARAMETERS::Append(const CADOPARAMETER& parameter)
{
    Raise([&] {
        Need(parameter.m_obj);
        Need(m_cmd).params.push_back(parameter.m_obj);
    });
}

short CADOPARAMETERS::Delete(short index)
{
    return Capture([&] {
               COMMANDOBJ& c = Need(m_cmd);
               if (index < 0 || static_cast<size_t>(index) >= c.params.size()) ThrowHr(ADO_E_ITEMNOTFOUND);
               c.params.erase(c.params.begin() + index);
           })
        .GetErreur();
}

CADOPARAMETER CADOPARAMETERS::GetItem(short index)
{
    return Raise([&] {
        COMMANDOBJ& c = Need(m_cmd);
        if (index < 0 || static_cast<size_t>(index) >= c.params.size()) ThrowHr(ADO_E_ITEMNOTFOUND);
        CADOPARAMETER p;
        p.m_obj = c.params[static_cast<size_t>(index)];
        return p;
    });
}

long CADOPARAMETERS::Count()
{
    return Raise([&] { return static_cast<long>(Need(m_cmd).params.size()); });
}

long GetCollectionCount(CADOPARAMETERS& c)
{
    return c.Count();
}

// ---------------------------------------------------------------------------
// One parameter.

CADOPARAMETER::CADOPARAMETER() = default;
CADOPARAMETER::~CADOPARAMETER() = default;
CADOPARAMETER::CADOPARAMETER(const CADOPARAMETER&) = default;
CADOPARAMETER& CADOPARAMETER::operator=(const CADOPARAMETER&) = default;

void CADOPARAMETER::GetText(char* buf, size_t size)
{
    Raise([&] { ReadText(Need(m_obj).value.v, buf, size); });
}

void CADOPARAMETER::GetShort(short* value)
{
    Raise([&] { *value = ReadShort(Need(m_obj).value.v); });
}

void CADOPARAMETER::GetLong(int32_t* value)
{
    Raise([&] { *value = ReadLong(Need(m_obj).value.v); });
}

void CADOPARAMETER::GetDouble(double* value)
{
    Raise([&] { *value = ReadDouble(Need(m_obj).value.v); });
}

void CADOPARAMETER::GetPackedDate(unsigned short* value)
{
    Raise([&] { *value = ReadPackedDate(Need(m_obj).value.v); });
}

void CADOPARAMETER::GetLongDate(int32_t* value)
{
    Raise([&] { *value = ReadLongDate(Need(m_obj).value.v); });
}

void CADOPARAMETER::GetTriple(GXTIME* value)
{
    Raise([&] { *value = ReadTriple(Need(m_obj).value.v); });
}

short CADOPARAMETER::GetType()
{
    return Raise([&] { return Need(m_obj).type; });
}

short CADOPARAMETER::GetDirection()
{
    return Raise([&] { return Need(m_obj).direction; });
}

int32_t CADOPARAMETER::GetSize()
{
    return Raise([&] { return Need(m_obj).size; });
}

void CADOPARAMETER::GetValue(VARIANT* value)
{
    Raise([&] {
        HRESULT hr = VariantCopy(value, &Need(m_obj).value.v);
        if (FAILED(hr)) ThrowHr(hr);
    });
}

void CADOPARAMETER::SetValue(const VARIANT& value)
{
    Raise([&] { Need(m_obj).value = CVAR(value); });
}

} // namespace VodexCore::VodexRel
