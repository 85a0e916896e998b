// The data object of a drag: a list of offered formats and one payload in a
// movable global block. Invariants: gxtk/ole/dragdrop.h.
#include <cstring>

#include "gxcore/boundary.h"
#include "gxtk/base/procguard.h"
#include "gxtk/ole/dragdrop.h"
#include "gxtk/ole/enumfmt.h"
#include "ole/formatlist.h"

using namespace GXCore::ErrCodes;

namespace {

// Media that a caller may ask for alone without getting global memory.
bool IsOtherMediumOnly(DWORD tymed)
{
    switch (tymed) {
    case 0:
    case TYMED_FILE:
    case TYMED_ISTREAM:
    case TYMED_ISTORAGE:
    case TYMED_GDI:
    case TYMED_MFPICT:
    case TYMED_ENHMF:
        return true;
    default:
        return false;
    }
}

// A new movable block with a copy of source (flags: GlobalAlloc's).
HGLOBAL CopyBlock(HGLOBAL source, UINT flags)
{
    const SIZE_T size = GlobalSize(source);
    HGLOBAL copy = GlobalAlloc(flags, size);
    FailNull(copy);
    const void* from = GlobalLock(source);
    void* to = GlobalLock(copy);
    if (!from || !to) {
        if (from) GlobalUnlock(source);
        if (to) GlobalUnlock(copy);
        GlobalFree(copy);
        Fail(GXERR_HANDLE, GXERR_HANDLE);
    }
    std::memcpy(to, from, size);
    GlobalUnlock(copy);
    GlobalUnlock(source);
    return copy;
}

} // namespace

namespace RAZOdiz {

CDATAOBJECT::~CDATAOBJECT()
{
    if (m_formats) HdlArrayFree(m_formats);
    if (m_payload) GlobalFree(m_payload);
}

STDMETHODIMP CDATAOBJECT::QueryInterface(REFIID iid, void** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!IsEqualIID(iid, IID_IDataObject) && !IsEqualIID(iid, IID_IUnknown)) return E_NOINTERFACE;
    *out = static_cast<IDataObject*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CDATAOBJECT::AddRef()
{
    return static_cast<ULONG>(++m_refs);
}

STDMETHODIMP_(ULONG) CDATAOBJECT::Release()
{
    LONG left = --m_refs;
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

short CDATAOBJECT::Init()
{
    return 0;
}

short CDATAOBJECT::AddFormat(CLIPFORMAT format) noexcept
{
    return oledd::FormatListAdd(&m_formats, format);
}

bool CDATAOBJECT::HasFormat(CLIPFORMAT format) const noexcept
{
    return oledd::FormatListHas(m_formats, format);
}

long CDATAOBJECT::GetFormatCount() const noexcept
{
    return m_formats ? HdlArrayCount(m_formats) : 0;
}

CLIPFORMAT CDATAOBJECT::GetFormat(long index) const noexcept
{
    CLIPFORMAT format = 0;
    return HdlArrayGet(m_formats, index, &format) == 0 ? format : 0;
}

short CDATAOBJECT::SetPayload(HGLOBAL block) noexcept
{
    if (m_payload) GlobalFree(m_payload);
    m_payload = nullptr;
    if (!block) return 0;
    return GXCore::Boundary([&] { m_payload = CopyBlock(block, GMEM_MOVEABLE); });
}

STDMETHODIMP CDATAOBJECT::QueryGetData(FORMATETC* format)
{
    if (!format) return E_INVALIDARG;
    if (IsOtherMediumOnly(format->tymed)) return DV_E_TYMED;
    return HasFormat(format->cfFormat) ? S_OK : DV_E_FORMATETC;
}

STDMETHODIMP CDATAOBJECT::GetData(FORMATETC* format, STGMEDIUM* medium)
{
    if (!medium) return E_INVALIDARG;
    HRESULT hr = QueryGetData(format);
    if (FAILED(hr)) return hr;
    HGLOBAL copy = nullptr;
    short code = GxProcGuard("CDATAOBJECT::GetData", short(GXERR_UNKNOWN), [&]() -> short {
        if (m_payload) copy = CopyBlock(m_payload, GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT);
        return 0;
    });
    if (code) return static_cast<HRESULT>(code);
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = copy;
    medium->pUnkForRelease = nullptr;
    return S_OK;
}

STDMETHODIMP CDATAOBJECT::GetDataHere(FORMATETC* format, STGMEDIUM* medium)
{
    if (!medium) return E_INVALIDARG;
    HRESULT hr = QueryGetData(format);
    if (FAILED(hr)) return hr;
    if (!m_payload) return S_OK;
    if (medium->tymed != TYMED_HGLOBAL || !medium->hGlobal) return DV_E_TYMED;
    const SIZE_T size = GlobalSize(m_payload);
    // A smaller block would take only part of the payload: refused whole.
    if (GlobalSize(medium->hGlobal) < size) return STG_E_MEDIUMFULL;
    const void* from = GlobalLock(m_payload);
    void* to = GlobalLock(medium->hGlobal);
    if (from && to) std::memcpy(to, from, size);
    if (from) GlobalUnlock(m_payload);
    if (to) GlobalUnlock(medium->hGlobal);
    return from && to ? S_OK : E_HANDLE;
}

STDMETHODIMP CDATAOBJECT::EnumFormatEtc(DWORD, IEnumFORMATETC** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    CENUMFORMATETC* formats = nullptr;
    short code = GxProcGuard("CDATAOBJECT::EnumFormatEtc", short(GXERR_NOMEMORY), [&]() -> short {
        formats = new CENUMFORMATETC;
        const long count = GetFormatCount();
        for (long i = 0; i < count; ++i) {
            FORMATETC f{GetFormat(i), nullptr, 0, -1, TYMED_HGLOBAL};
            FailOSErr(formats->AddFormat(f));
        }
        return 0;
    });
    if (code) {
        if (formats) formats->Release();
        return static_cast<HRESULT>(code);
    }
    *out = formats->AddRefAndReturn();
    formats->Release();
    return S_OK;
}

STDMETHODIMP CDATAOBJECT::GetCanonicalFormatEtc(FORMATETC*, FORMATETC*)
{
    return E_FAIL;
}

STDMETHODIMP CDATAOBJECT::SetData(FORMATETC*, STGMEDIUM*, BOOL)
{
    return E_FAIL;
}

STDMETHODIMP CDATAOBJECT::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*)
{
    return E_FAIL;
}

STDMETHODIMP CDATAOBJECT::DUnadvise(DWORD)
{
    return E_FAIL;
}

STDMETHODIMP CDATAOBJECT::EnumDAdvise(IEnumSTATDATA**)
{
    return E_FAIL;
}

} // namespace RAZOdiz
