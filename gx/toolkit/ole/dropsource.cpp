// The drop source of the modal drag loop. Invariants: gxtk/ole/dragdrop.h.
#include "gxcore/boundary.h"
#include "gxtk/base/procguard.h"
#include "gxtk/ole/dragdrop.h"

namespace RAZOdiz {

STDMETHODIMP CDROPSOURCE::QueryInterface(REFIID iid, void** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!IsEqualIID(iid, IID_IDropSource) && !IsEqualIID(iid, IID_IUnknown)) return E_NOINTERFACE;
    *out = static_cast<IDropSource*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CDROPSOURCE::AddRef()
{
    return static_cast<ULONG>(++m_refs);
}

STDMETHODIMP_(ULONG) CDROPSOURCE::Release()
{
    LONG left = --m_refs;
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

bool CDROPSOURCE::IsCancelled(BOOL escape, DWORD)
{
    return escape != FALSE;
}

bool CDROPSOURCE::IsDropped(BOOL, DWORD keys)
{
    return !(keys & MK_LBUTTON);
}

short CDROPSOURCE::SetDragCursor(DWORD)
{
    return 0;
}

STDMETHODIMP CDROPSOURCE::QueryContinueDrag(BOOL escape, DWORD keys)
{
    // A failing hook ends the drag as cancelled.
    return GxProcGuard("CDROPSOURCE::QueryContinueDrag", HRESULT(DRAGDROP_S_CANCEL), [&]() -> HRESULT {
        if (IsCancelled(escape, keys)) return DRAGDROP_S_CANCEL;
        return IsDropped(escape, keys) ? DRAGDROP_S_DROP : S_OK;
    });
}

STDMETHODIMP CDROPSOURCE::GiveFeedback(DWORD effect)
{
    return GxProcGuard("CDROPSOURCE::GiveFeedback", HRESULT(DRAGDROP_S_USEDEFAULTCURSORS), [&]() -> HRESULT {
        return SetDragCursor(effect) ? S_OK : DRAGDROP_S_USEDEFAULTCURSORS;
    });
}

short CDROPSOURCE::DoDragDrop(IDataObject* data, DWORD allowed, DWORD* effect) noexcept
{
    DWORD ignored = DROPEFFECT_NONE;
    if (!effect) effect = &ignored;
    data->AddRef();
    HRESULT hr = ::DoDragDrop(data, this, allowed, effect);
    data->Release();
    if (hr == DRAGDROP_S_DROP || hr == DRAGDROP_S_CANCEL || hr == S_OK) return 0;
    return GXCore::CvtPlatformCode(static_cast<unsigned int>(hr));
}

} // namespace RAZOdiz
