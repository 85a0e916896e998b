// The data-format enumerator: its invariants are in gxtk/ole/enumfmt.h.
#include "gxtk/ole/enumfmt.h"

#include "gxcore/boundary.h"
#include "gxtk/base/procguard.h"

using namespace GXCore::ErrCodes;

namespace RAZOdiz {

CENUMFORMATETC::~CENUMFORMATETC()
{
    if (m_formats) HdlArrayFree(m_formats);
}

STDMETHODIMP CENUMFORMATETC::QueryInterface(REFIID iid, void** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!IsEqualIID(iid, IID_IEnumFORMATETC) && !IsEqualIID(iid, IID_IUnknown)) return E_NOINTERFACE;
    *out = static_cast<IEnumFORMATETC*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CENUMFORMATETC::AddRef()
{
    return static_cast<ULONG>(++m_refs);
}

STDMETHODIMP_(ULONG) CENUMFORMATETC::Release()
{
    LONG left = --m_refs;
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

short CENUMFORMATETC::AddFormat(const FORMATETC& format) noexcept
{
    const long count = GetFormatCount();
    for (long i = 0; i < count; ++i) {
        FORMATETC f{};
        HdlArrayGet(m_formats, i, &f);
        if (static_cast<WORD>(f.cfFormat) == static_cast<WORD>(format.cfFormat)) return 1;
    }
    if (!m_formats) m_formats = HdlArrayNew(sizeof(FORMATETC), 0);
    if (!m_formats) return GXERR_NOMEMORY;
    return HdlArrayAppend(&m_formats, &format);
}

short CENUMFORMATETC::GetFormat(long index, FORMATETC* out) const noexcept
{
    return HdlArrayGet(m_formats, index, out);
}

long CENUMFORMATETC::GetFormatCount() const noexcept
{
    return m_formats ? HdlArrayCount(m_formats) : 0;
}

CENUMFORMATETC* CENUMFORMATETC::AddRefAndReturn() noexcept
{
    AddRef();
    return this;
}

STDMETHODIMP CENUMFORMATETC::Next(ULONG count, FORMATETC* out, ULONG* fetched)
{
    return GxProcGuard("CENUMFORMATETC::Next", E_UNEXPECTED, [&]() -> HRESULT {
        LONG remaining = GetFormatCount() - 1 - m_position;
        LONG n = static_cast<LONG>(count < static_cast<ULONG>(LONG_MAX) ? count : LONG_MAX);
        if (n > remaining) n = remaining;
        if (n < 0) n = 0;
        if (n > 0 && !out) return E_POINTER;
        for (LONG i = 0; i < n; ++i) FailOSErr(GetFormat(m_position + 1 + i, &out[i]));
        m_position += n;
        if (fetched) *fetched = static_cast<ULONG>(n);
        return static_cast<ULONG>(n) == count ? S_OK : S_FALSE;
    });
}

STDMETHODIMP CENUMFORMATETC::Skip(ULONG count)
{
    if (static_cast<LONGLONG>(m_position) + count >= GetFormatCount()) return S_FALSE;
    m_position += static_cast<LONG>(count);
    return S_OK;
}

STDMETHODIMP CENUMFORMATETC::Reset()
{
    m_position = -1;
    return S_OK;
}

STDMETHODIMP CENUMFORMATETC::Clone(IEnumFORMATETC** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    CENUMFORMATETC* copy = nullptr;
    short code = GxProcGuard("CENUMFORMATETC::Clone", short(GXERR_NOMEMORY), [&]() -> short {
        copy = new CENUMFORMATETC;
        const long count = GetFormatCount();
        for (long i = 0; i < count; ++i) {
            FORMATETC f{};
            FailOSErr(GetFormat(i, &f));
            FailOSErr(copy->AddFormat(f));
        }
        copy->m_position = m_position;
        return 0;
    });
    if (code) {
        if (copy) copy->Release();
        return static_cast<HRESULT>(code);
    }
    *out = copy;
    return S_OK;
}

} // namespace RAZOdiz
