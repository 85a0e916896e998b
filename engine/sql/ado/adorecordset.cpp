// Recordsets (every row in memory, both directions) and their fields.
#include <cstring>

#include "adoobj.h"
#include "vodex/sql/sqlconv.h"

namespace VodexCore::VodexRel {

using namespace Ado;

CVAR& RECORDSETOBJ::Cell(long column)
{
    if (!open) ThrowHr(ADO_E_CLOSED);
    if (IsBOF() || IsEOF()) ThrowHr(ADO_E_NOCURRENTRECORD);
    if (column < 0 || static_cast<size_t>(column) >= columns.size()) ThrowHr(ADO_E_ITEMNOTFOUND);
    return rows[static_cast<size_t>(pos)][static_cast<size_t>(column)];
}

CADORECORDSET::CADORECORDSET() = default;
CADORECORDSET::~CADORECORDSET() = default;
CADORECORDSET::CADORECORDSET(const CADORECORDSET&) = default;
CADORECORDSET& CADORECORDSET::operator=(const CADORECORDSET&) = default;

void CADORECORDSET::Attach(const std::shared_ptr<Ado::RECORDSETOBJ>& rs)
{
    m_obj = rs;
    m_open = rs && rs->open ? 1 : 0;
}

void CADORECORDSET::Create()
{
    Raise([&] {
        m_obj = std::make_shared<RECORDSETOBJ>();
        m_open = 0;
    });
}

void CADORECORDSET::SetCursorLocation(int32_t location)
{
    Raise([&] { Need(m_obj).cursorLocation = location; });
}

short CADORECORDSET::Open(const char* text, const CADOCONNECTION& connection, int32_t cursorType,
                          int32_t lockType, int32_t options)
{
    GXCore::FAILINFO f = Capture([&] {
        RECORDSETOBJ& rs = Need(m_obj);
        CONNOBJ& conn = Need(connection.GetObject());
        if (!text || !*text) ThrowHr(E_INVALIDARG);
        std::string sql = text;
        RunWithRetries(conn, [&] {
            RunStatement(conn, sql, nullptr, &rs, conn.timeout);
            m_open = rs.open ? 1 : 0;
        });
    });
    return f.GetErreur();
}

short CADORECORDSET::OpenCommand(const CADOCOMMAND& command, int32_t cursorType, int32_t lockType,
                                 int32_t options)
{
    GXCore::FAILINFO f = Capture([&] {
        RECORDSETOBJ& rs = Need(m_obj);
        COMMANDOBJ& c = Need(command.GetObject());
        CONNOBJ& conn = Need(c.conn);
        std::string sql = c.commandType == 4 ? ProcedureText(c.text, c.params) : c.text;
        RunWithRetries(conn, [&] {
            RunStatement(conn, sql, &c.params, &rs, c.timeout);
            m_open = rs.open ? 1 : 0;
        });
    });
    return f.GetErreur();
}

bool CADORECORDSET::GetOpenState()
{
    return m_obj && m_obj->open;
}

bool CADORECORDSET::IsBOF()
{
    return !m_obj || !m_obj->open || m_obj->IsBOF();
}

bool CADORECORDSET::IsEOF()
{
    return !m_obj || !m_obj->open || m_obj->IsEOF();
}

int32_t CADORECORDSET::GetAbsolutePosition()
{
    return Raise([&] {
        RECORDSETOBJ& rs = Need(m_obj);
        if (!rs.open) ThrowHr(ADO_E_CLOSED);
        if (rs.rows.empty() || rs.pos < 0) return -2;               // before the first row
        if (rs.pos >= static_cast<long>(rs.rows.size())) return -3; // after the last
        return static_cast<int32_t>(rs.pos + 1);
    });
}

void CADORECORDSET::MoveNext()
{
    Raise([&] {
        RECORDSETOBJ& rs = Need(m_obj);
        if (!rs.open) ThrowHr(ADO_E_CLOSED);
        if (rs.IsEOF()) ThrowHr(ADO_E_NOCURRENTRECORD);
        ++rs.pos;
    });
}

void CADORECORDSET::MovePrevious()
{
    Raise([&] {
        RECORDSETOBJ& rs = Need(m_obj);
        if (!rs.open) ThrowHr(ADO_E_CLOSED);
        if (rs.IsBOF()) ThrowHr(ADO_E_NOCURRENTRECORD);
        --rs.pos;
    });
}

void CADORECORDSET::MoveFirst()
{
    Raise([&] {
        RECORDSETOBJ& rs = Need(m_obj);
        if (!rs.open) ThrowHr(ADO_E_CLOSED);
        rs.pos = 0;
    });
}

void CADORECORDSET::MoveLast()
{
    Raise([&] {
        RECORDSETOBJ& rs = Need(m_obj);
        if (!rs.open) ThrowHr(ADO_E_CLOSED);
        rs.pos = rs.rows.empty() ? 0 : static_cast<long>(rs.rows.size()) - 1;
    });
}

short CADORECORDSET::Close()
{
    return Capture([&] {
               RECORDSETOBJ& rs = Need(m_obj);
               if (!rs.open) ThrowHr(ADO_E_CLOSED);
               rs.open = false;
               rs.rows.clear();
               rs.columns.clear();
               rs.pos = 0;
               m_open = 0;
           })
        .GetErreur();
}

CADOFIELDS CADORECORDSET::GetFields()
{
    return Raise([&] {
        Need(m_obj);
        CADOFIELDS f;
        f.m_rs = m_obj;
        return f;
    });
}

// ---------------------------------------------------------------------------
// Fields.

CADOFIELDS::CADOFIELDS() = default;
CADOFIELDS::~CADOFIELDS() = default;
CADOFIELDS::CADOFIELDS(const CADOFIELDS&) = default;
CADOFIELDS& CADOFIELDS::operator=(const CADOFIELDS&) = default;

CADOFIELD CADOFIELDS::GetItem(short index)
{
    return Raise([&] {
        RECORDSETOBJ& rs = Need(m_rs);
        if (index < 0 || static_cast<size_t>(index) >= rs.columns.size()) ThrowHr(ADO_E_ITEMNOTFOUND);
        CADOFIELD f;
        f.m_rs = m_rs;
        f.m_column = index;
        return f;
    });
}

CADOFIELD CADOFIELDS::GetItemByName(const char* name)
{
    return Raise([&] {
        RECORDSETOBJ& rs = Need(m_rs);
        for (size_t i = 0; i < rs.columns.size(); ++i)
            if (name && _stricmp(rs.columns[i].name.c_str(), name) == 0) {
                CADOFIELD f;
                f.m_rs = m_rs;
                f.m_column = static_cast<long>(i);
                return f;
            }
        ThrowHr(ADO_E_ITEMNOTFOUND);
    });
}

long CADOFIELDS::Count()
{
    return Raise([&] { return static_cast<long>(Need(m_rs).columns.size()); });
}

long GetCollectionCount(CADOFIELDS& c)
{
    return c.Count();
}

CADOFIELD::CADOFIELD() = default;
CADOFIELD::~CADOFIELD() = default;
CADOFIELD::CADOFIELD(const CADOFIELD&) = default;
CADOFIELD& CADOFIELD::operator=(const CADOFIELD&) = default;

namespace {

const COLUMN& Column(const std::shared_ptr<RECORDSETOBJ>& rs, long column)
{
    RECORDSETOBJ& r = Need(rs);
    if (column < 0 || static_cast<size_t>(column) >= r.columns.size()) ThrowHr(ADO_E_ITEMNOTFOUND);
    return r.columns[static_cast<size_t>(column)];
}

// The bytes of an array value; false for NULL.
bool ArrayBytes(const VARIANT& v, std::string& out)
{
    if (v.vt == VT_NULL || v.vt == VT_EMPTY) return false;
    if (!(v.vt & VT_ARRAY)) ThrowHr(DISP_E_TYPEMISMATCH);
    SAFEARRAY* a = v.vt & VT_BYREF ? *v.pparray : v.parray;
    LONG lo = 0, hi = -1;
    SafeArrayGetLBound(a, 1, &lo);
    SafeArrayGetUBound(a, 1, &hi);
    // The length is taken as a 16-bit number.
    unsigned short n = static_cast<unsigned short>(SafeArrayGetElemsize(a) * static_cast<UINT>(hi - lo + 1));
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(a, &data))) ThrowHr(E_FAIL);
    out.assign(static_cast<const char*>(data), n);
    SafeArrayUnaccessData(a);
    return true;
}

int32_t ActualSize(const VARIANT& v)
{
    if (v.vt == VT_NULL) return 0;
    if (v.vt & VT_ARRAY) {
        std::string b;
        ArrayBytes(v, b);
        return static_cast<int32_t>(b.size());
    }
    if (v.vt == VT_BSTR) return static_cast<int32_t>(BstrToAnsi(v.bstrVal).size());
    switch (v.vt) {
    case VT_I2:
        return 2;
    case VT_I4:
    case VT_R4:
        return 4;
    case VT_BOOL:
        return 2;
    case VT_DECIMAL:
        return 19;
    default:
        return 8;
    }
}

// Variant equality: same type and same value; texts by their bytes; two
// NULLs and two empties are equal; arrays cannot be compared.
bool VariantEquals(const VARIANT& a, const VARIANT& b)
{
    if (a.vt != b.vt) return false;
    switch (a.vt) {
    case VT_EMPTY:
    case VT_NULL:
        return true;
    case VT_I2:
        return a.iVal == b.iVal;
    case VT_I4:
        return a.lVal == b.lVal;
    case VT_I8:
        return a.llVal == b.llVal;
    case VT_R4:
        return a.fltVal == b.fltVal;
    case VT_R8:
        return a.dblVal == b.dblVal;
    case VT_DATE:
        return a.date == b.date;
    case VT_BOOL:
        return a.boolVal == b.boolVal;
    case VT_DECIMAL:
        return VarDecCmp(const_cast<DECIMAL*>(&a.decVal), const_cast<DECIMAL*>(&b.decVal)) == VARCMP_EQ;
    case VT_BSTR: {
        UINT la = SysStringByteLen(a.bstrVal), lb = SysStringByteLen(b.bstrVal);
        return la == lb && (la == 0 || std::memcmp(a.bstrVal, b.bstrVal, la) == 0);
    }
    default:
        ThrowHr(DISP_E_TYPEMISMATCH);
    }
}

} // namespace

void CADOFIELD::GetName(char* buf, size_t size)
{
    Raise([&] {
        if (!buf || size == 0) ThrowHr(E_POINTER);
        const std::string& n = Column(m_rs, m_column).name;
        size_t len = n.size() < size - 1 ? n.size() : size - 1;
        std::memcpy(buf, n.data(), len);
        buf[len] = 0;
    });
}

short CADOFIELD::GetType()
{
    return Raise([&] { return Column(m_rs, m_column).type; });
}

int32_t CADOFIELD::GetDefinedSize()
{
    return Raise([&] { return Column(m_rs, m_column).definedSize; });
}

int32_t CADOFIELD::GetActualSize()
{
    return Raise([&] { return ActualSize(Need(m_rs).Cell(m_column).v); });
}

void CADOFIELD::GetValue(VARIANT* value)
{
    Raise([&] {
        HRESULT hr = VariantCopy(value, &Need(m_rs).Cell(m_column).v);
        if (FAILED(hr)) ThrowHr(hr);
    });
}

bool CADOFIELD::IsNull()
{
    bool null = false;
    GXCore::FAILINFO f = Capture([&] { null = Need(m_rs).Cell(m_column).IsNull(); });
    return f.GetErreur() == 0 && null;
}

void CADOFIELD::GetText(char* buf, size_t size)
{
    Raise([&] {
        CVAR v = Need(m_rs).Cell(m_column);
        ReadText(v.v, buf, size);
    });
}

size_t CADOFIELD::GetBytes(void* buf, size_t size)
{
    return Raise([&] {
        std::string b;
        if (!ArrayBytes(Need(m_rs).Cell(m_column).v, b)) return size_t(0);
        size_t n = b.size() < size ? b.size() : size;
        std::memcpy(buf, b.data(), n);
        return n;
    });
}

size_t CADOFIELD::GetBytesAsText(char* buf, size_t size)
{
    return Raise([&] {
        if (!buf || size == 0) ThrowHr(E_POINTER);
        std::string b;
        if (!ArrayBytes(Need(m_rs).Cell(m_column).v, b)) {
            buf[0] = 0;
            return size_t(0);
        }
        size_t n = b.size() < size - 1 ? b.size() : size - 1;
        std::memcpy(buf, b.data(), n);
        buf[n] = 0;
        return n;
    });
}

bool CADOFIELD::ValueEquals(CADOFIELD& other)
{
    bool equal = false;
    GXCore::FAILINFO f = Capture([&] {
        CVAR a = Need(m_rs).Cell(m_column);
        CVAR b = Need(other.m_rs).Cell(other.m_column);
        if (Column(m_rs, m_column).type == ADO_VARBINARY) {
            if (ActualSize(a.v) != ActualSize(b.v)) return;
            std::string ba, bb;
            ArrayBytes(a.v, ba);
            ArrayBytes(b.v, bb);
            equal = ba == bb;
            return;
        }
        equal = VariantEquals(a.v, b.v);
    });
    return f.GetErreur() == 0 && equal;
}

void CADOFIELD::GetShort(short* value)
{
    Raise([&] { *value = ReadShort(Need(m_rs).Cell(m_column).v); });
}

void CADOFIELD::GetLong(int32_t* value)
{
    Raise([&] { *value = ReadLong(Need(m_rs).Cell(m_column).v); });
}

void CADOFIELD::GetNumericLong(int32_t* value)
{
    Raise([&] { *value = ReadNumericLong(Need(m_rs).Cell(m_column).v); });
}

void CADOFIELD::GetDouble(double* value)
{
    Raise([&] { *value = ReadDouble(Need(m_rs).Cell(m_column).v); });
}

void CADOFIELD::GetPackedDate(unsigned short* value)
{
    Raise([&] { *value = ReadPackedDate(Need(m_rs).Cell(m_column).v); });
}

void CADOFIELD::GetLongDate(int32_t* value)
{
    Raise([&] { *value = ReadLongDate(Need(m_rs).Cell(m_column).v); });
}

void CADOFIELD::GetTriple(GXTIME* value)
{
    Raise([&] { *value = ReadTriple(Need(m_rs).Cell(m_column).v); });
}

void CADOFIELD::GetNumberOrText(void* value, short length)
{
    Raise([&] {
        const VARIANT& v = Need(m_rs).Cell(m_column).v;
        unsigned char* out = static_cast<unsigned char*>(value);
        if (v.vt == VT_NULL) {
            std::memset(out, 0, static_cast<size_t>(length > 2 ? length : 2));
            out[1] = 1;
            return;
        }
        char text[256];
        ReadText(v, text, sizeof text);
        // A number is stored right-aligned ("%20.5f"): its blanks go before
        // it is classified, or every stored number would read back as text.
        // A text keeps its blanks.
        const char* number = text;
        while (*number == ' ') ++number;
        SqlTextToMixed(*number && SqlIsNumericText(number) ? number : text, length, value);
    });
}

void CADOFIELD::GetGuid(GUID* value)
{
    Raise([&] {
        const VARIANT& v = Need(m_rs).Cell(m_column).v;
        std::memset(value, 0, sizeof *value);
        if (v.vt == VT_NULL) return;
        CVAR t = Converted(v, VT_BSTR);
        std::wstring text(t.v.bstrVal, SysStringLen(t.v.bstrVal));
        if (text.empty() || text[0] != L'{') text = L"{" + text + L"}";
        HRESULT hr = CLSIDFromString(text.c_str(), value);
        if (FAILED(hr)) ThrowHr(hr);
    });
}

void CADOFIELD::GetBool(int32_t* value)
{
    Raise([&] { *value = Converted(Need(m_rs).Cell(m_column).v, VT_BOOL).v.boolVal ? 1 : 0; });
}

namespace {

void Store(const std::shared_ptr<RECORDSETOBJ>& rs, long column, const CVAR& value)
{
    Need(rs).Cell(column) = value;
}

CVAR Number(VARTYPE vt, double d)
{
    CVAR c;
    c.v.vt = VT_R8;
    c.v.dblVal = d;
    return vt == VT_R8 ? c : Converted(c.v, vt);
}

} // namespace

void CADOFIELD::SetText(const char* value)
{
    Raise([&] { Store(m_rs, m_column, TextVariant(value)); });
}

void CADOFIELD::SetShort(short value)
{
    Raise([&] { Store(m_rs, m_column, Number(VT_I2, value)); });
}

void CADOFIELD::SetLong(int32_t value)
{
    Raise([&] { Store(m_rs, m_column, Number(VT_I4, value)); });
}

void CADOFIELD::SetDouble(double value)
{
    Raise([&] { Store(m_rs, m_column, Number(VT_R8, value)); });
}

void CADOFIELD::SetPackedDate(unsigned short value)
{
    Raise([&] { Store(m_rs, m_column, Number(VT_DATE, PackedDateToOleDate(value))); });
}

void CADOFIELD::SetLongDate(int32_t value)
{
    Raise([&] { Store(m_rs, m_column, Number(VT_DATE, LongDateToOleDate(value))); });
}

void CADOFIELD::SetTriple(const GXTIME& value)
{
    Raise([&] {
        char text[16];
        SqlTimeToText(value, text);
        Store(m_rs, m_column, TextVariant(text));
    });
}

long FindFirstDifferentField(CADOFIELDS& a, CADOFIELDS& b)
{
    long n = a.Count();
    for (long i = 0; i < n; ++i) {
        CADOFIELD fa = a.GetItem(static_cast<short>(i));
        CADOFIELD fb = b.GetItem(static_cast<short>(i));
        if (!fa.ValueEquals(fb)) return i;
    }
    return -1;
}

} // namespace VodexCore::VodexRel
