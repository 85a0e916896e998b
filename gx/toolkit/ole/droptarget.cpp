// The drop target of one toolkit window: the four IDropTarget calls become
// the subclass's four hooks. Invariants: gxtk/ole/dragdrop.h.
#include "gxcore/boundary.h"
#include "gxtk/base/procguard.h"
#include "gxtk/ole/dragdrop.h"
#include "ole/formatlist.h"

using namespace GXCore::ErrCodes;

namespace {

// A plain failure: the data object offers nothing this target takes.
constexpr short kNoFormat = 1;

HRESULT AsResult(short code)
{
    return static_cast<HRESULT>(code);
}

} // namespace

DWORD DragEffectFromKeys(DWORD keyState) noexcept
{
    if (!(keyState & MK_CONTROL)) return DROPEFFECT_MOVE;
    return (keyState & MK_SHIFT) ? DROPEFFECT_LINK : DROPEFFECT_COPY;
}

namespace RAZOdiz {

CDROPTARGET::~CDROPTARGET()
{
    if (m_formats) HdlArrayFree(m_formats);
    HoldData(nullptr);
}

STDMETHODIMP CDROPTARGET::QueryInterface(REFIID iid, void** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!IsEqualIID(iid, IID_IDropTarget) && !IsEqualIID(iid, IID_IUnknown)) return E_NOINTERFACE;
    *out = static_cast<IDropTarget*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CDROPTARGET::AddRef()
{
    return static_cast<ULONG>(++m_refs);
}

STDMETHODIMP_(ULONG) CDROPTARGET::Release()
{
    LONG left = --m_refs;
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

short CDROPTARGET::Init(HWND)
{
    return 0;
}

short CDROPTARGET::AddFormat(CLIPFORMAT format) noexcept
{
    return oledd::FormatListAdd(&m_formats, format);
}

bool CDROPTARGET::HasFormat(CLIPFORMAT format) const noexcept
{
    return oledd::FormatListHas(m_formats, format);
}

short CDROPTARGET::Register(HWND window) noexcept
{
    HRESULT hr = RegisterDragDrop(window, this);
    if (FAILED(hr)) return GXCore::CvtPlatformCode(static_cast<unsigned int>(hr));
    m_window = window;
    return 0;
}

short CDROPTARGET::Revoke() noexcept
{
    HRESULT hr = RevokeDragDrop(m_window);
    m_window = nullptr;
    return FAILED(hr) ? GXCore::CvtPlatformCode(static_cast<unsigned int>(hr)) : 0;
}

void CDROPTARGET::HoldData(IDataObject* data) noexcept
{
    if (data == m_data) return;
    if (data) data->AddRef();
    if (m_data) m_data->Release();
    m_data = data;
}

POINT CDROPTARGET::ToClient(POINTL pt) const noexcept
{
    POINT p{pt.x, pt.y};
    if (m_window) ScreenToClient(m_window, &p);
    return p;
}

STDMETHODIMP CDROPTARGET::DragEnter(IDataObject* data, DWORD keys, POINTL pt, DWORD* effect)
{
    short code = GxProcGuard("CDROPTARGET::DragEnter", short(GXERR_UNKNOWN), [&]() -> short {
        FailNull(data);
        FailNull(effect);
        HoldData(data);
        IEnumFORMATETC* formats = nullptr;
        HRESULT hr = data->EnumFormatEtc(DATADIR_GET, &formats);
        if (FAILED(hr)) return GXCore::CvtPlatformCode(static_cast<unsigned int>(hr));
        if (!formats) return kNoFormat;
        bool found = false;
        FORMATETC f{};
        ULONG fetched = 0;
        while (!found && formats->Next(1, &f, &fetched) == S_OK && fetched == 1) {
            if (f.ptd) CoTaskMemFree(f.ptd);
            if (HasFormat(f.cfFormat)) {
                m_format = f.cfFormat;
                found = true;
            }
        }
        formats->Release();
        if (!found) return kNoFormat;
        *effect = DragEffectFromKeys(keys);
        POINT p = ToClient(pt);
        return OnDragEnter(p.x, p.y, effect);
    });
    if (code) {
        if (effect) *effect = DROPEFFECT_NONE;
        HoldData(nullptr);
    }
    return AsResult(code);
}

STDMETHODIMP CDROPTARGET::DragOver(DWORD keys, POINTL pt, DWORD* effect)
{
    return AsResult(GxProcGuard("CDROPTARGET::DragOver", short(GXERR_UNKNOWN), [&]() -> short {
        FailNull(effect);
        *effect = DragEffectFromKeys(keys);
        POINT p = ToClient(pt);
        return OnDragOver(p.x, p.y, effect);
    }));
}

STDMETHODIMP CDROPTARGET::DragLeave()
{
    HoldData(nullptr);
    return AsResult(
        GxProcGuard("CDROPTARGET::DragLeave", short(GXERR_UNKNOWN), [&] { return OnDragLeave(); }));
}

STDMETHODIMP CDROPTARGET::Drop(IDataObject* data, DWORD keys, POINTL pt, DWORD* effect)
{
    short code = GxProcGuard("CDROPTARGET::Drop", short(GXERR_UNKNOWN), [&]() -> short {
        FailNull(effect);
        if (data) HoldData(data); // the hooks read what is dropped
        *effect = DragEffectFromKeys(keys);
        POINT p = ToClient(pt);
        // The hook of DragOver settles the final effect first.
        FailOSErr(OnDragOver(p.x, p.y, effect));
        return OnDrop(p.x, p.y, effect);
    });
    HoldData(nullptr);
    return AsResult(code);
}

} // namespace RAZOdiz
