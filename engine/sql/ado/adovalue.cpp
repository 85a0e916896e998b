// Values: owned variants, text conversions and the typed reads shared by
// fields and parameters (an SQL NULL reads as the type's empty value).
#include <cmath>
#include <cstring>

#include "adoobj.h"
#include "vodex/sql/sqlconv.h"

namespace VodexCore::VodexRel::Ado {

CVAR::CVAR(const CVAR& o)
{
    VariantInit(&v);
    HRESULT hr = VariantCopy(&v, const_cast<VARIANT*>(&o.v));
    if (FAILED(hr)) ThrowHr(hr);
}

CVAR::CVAR(const VARIANT& o)
{
    VariantInit(&v);
    HRESULT hr = VariantCopy(&v, const_cast<VARIANT*>(&o));
    if (FAILED(hr)) ThrowHr(hr);
}

CVAR& CVAR::operator=(const CVAR& o)
{
    if (this != &o) {
        HRESULT hr = VariantCopy(&v, const_cast<VARIANT*>(&o.v));
        if (FAILED(hr)) ThrowHr(hr);
    }
    return *this;
}

BSTR AnsiToBstr(const std::string& text)
{
    int n = text.empty()
                ? 0
                : MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    BSTR b = SysAllocStringLen(nullptr, static_cast<UINT>(n));
    if (!b) ThrowHr(E_OUTOFMEMORY);
    if (n) MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), b, n);
    return b;
}

std::string BstrToAnsi(BSTR text)
{
    UINT len = SysStringLen(text);
    if (!text || len == 0) return std::string();
    int n = WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(len), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(len), &s[0], n, nullptr, nullptr);
    return s;
}

CVAR TextVariant(const char* text)
{
    CVAR c;
    c.v.bstrVal = AnsiToBstr(text ? text : "");
    c.v.vt = VT_BSTR;
    return c;
}

CVAR Converted(const VARIANT& v, VARTYPE vt)
{
    CVAR out;
    if (v.vt == vt) return CVAR(v);
    HRESULT hr = VariantChangeType(&out.v, const_cast<VARIANT*>(&v), 0, vt);
    if (FAILED(hr)) ThrowHr(hr);
    return out;
}

void ReadText(const VARIANT& v, char* buf, size_t size)
{
    if (!buf || size == 0) ThrowHr(E_POINTER);
    buf[0] = 0;
    if (v.vt == VT_NULL || v.vt == VT_EMPTY) return;
    CVAR t = Converted(v, VT_BSTR);
    std::string s = BstrToAnsi(t.v.bstrVal);
    size_t n = s.size() < size - 1 ? s.size() : size - 1;
    std::memcpy(buf, s.data(), n);
    buf[n] = 0;
}

short ReadShort(const VARIANT& v)
{
    return v.vt == VT_NULL ? 0 : Converted(v, VT_I2).v.iVal;
}

int32_t ReadLong(const VARIANT& v)
{
    return v.vt == VT_NULL ? 0 : Converted(v, VT_I4).v.lVal;
}

int32_t ReadNumericLong(const VARIANT& v)
{
    if (v.vt == VT_NULL) return 0;
    CVAR dec = Converted(v, VT_DECIMAL);
    CVAR d = Converted(dec.v, VT_R8);
    double t = std::trunc(d.v.dblVal);
    if (t > 2147483647.0 || t < -2147483648.0) ThrowHr(DISP_E_OVERFLOW);
    return static_cast<int32_t>(t);
}

double ReadDouble(const VARIANT& v)
{
    return v.vt == VT_NULL ? 0.0 : Converted(v, VT_R8).v.dblVal;
}

unsigned short ReadPackedDate(const VARIANT& v)
{
    return v.vt == VT_NULL ? 0 : OleDateToPackedDate(Converted(v, VT_R8).v.dblVal);
}

int32_t ReadLongDate(const VARIANT& v)
{
    return v.vt == VT_NULL ? 0 : OleDateToLongDate(Converted(v, VT_R8).v.dblVal);
}

GXTIME ReadTriple(const VARIANT& v)
{
    if (v.vt == VT_NULL) return GXTIME{0, 0, 0};
    char text[256];
    ReadText(v, text, sizeof text);
    return SqlTextToTime(text);
}

} // namespace VodexCore::VodexRel::Ado
