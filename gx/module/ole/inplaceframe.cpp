// The in-place frame object: the main window towards every in-place active
// control. Invariants: olehost_internal.h.
#include "gxtk/base/procguard.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winstate.h"
#include "ole/olehost_internal.h"

namespace {

bool IsKeyMessage(UINT m)
{
    return m >= WM_KEYFIRST && m <= WM_KEYLAST;
}

bool IsMouseMessage(UINT m)
{
    return m >= WM_MOUSEFIRST && m <= WM_MOUSEWHEEL;
}

} // namespace

namespace RAZOdiz {

COBJOLEAPP::~COBJOLEAPP()
{
    if (m_active) m_active->Release();
}

STDMETHODIMP COBJOLEAPP::QueryInterface(REFIID iid, void** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!IsEqualIID(iid, IID_IOleWindow) && !IsEqualIID(iid, IID_IOleInPlaceUIWindow) &&
        !IsEqualIID(iid, IID_IOleInPlaceFrame) && !IsEqualIID(iid, IID_IUnknown))
        return E_NOINTERFACE;
    *out = static_cast<IOleInPlaceFrame*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) COBJOLEAPP::AddRef()
{
    return static_cast<ULONG>(++m_refs);
}

STDMETHODIMP_(ULONG) COBJOLEAPP::Release()
{
    LONG left = --m_refs;
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

STDMETHODIMP COBJOLEAPP::GetWindow(HWND* out)
{
    if (!out) return E_POINTER;
    *out = ModGetMainWindow();
    return S_OK;
}

STDMETHODIMP COBJOLEAPP::ContextSensitiveHelp(BOOL)
{
    return S_OK;
}

STDMETHODIMP COBJOLEAPP::GetBorder(LPRECT)
{
    return INPLACE_E_NOTOOLSPACE;
}

STDMETHODIMP COBJOLEAPP::RequestBorderSpace(LPCBORDERWIDTHS)
{
    return INPLACE_E_NOTOOLSPACE;
}

STDMETHODIMP COBJOLEAPP::SetBorderSpace(LPCBORDERWIDTHS)
{
    return E_NOTIMPL;
}

STDMETHODIMP COBJOLEAPP::SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR)
{
    GxProcGuard("COBJOLEAPP::SetActiveObject", [&] {
        if (m_active) {
            m_active->OnDocWindowActivate(FALSE);
            m_active->OnFrameWindowActivate(FALSE);
        }
        if (object) object->AddRef();
        if (m_active) m_active->Release();
        m_active = object;
        if (m_active) {
            m_active->OnFrameWindowActivate(TRUE);
            m_active->OnDocWindowActivate(TRUE);
        }
    });
    return S_OK;
}

STDMETHODIMP COBJOLEAPP::InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS)
{
    return E_NOTIMPL;
}

STDMETHODIMP COBJOLEAPP::SetMenu(HMENU, HOLEMENU, HWND)
{
    return E_NOTIMPL;
}

STDMETHODIMP COBJOLEAPP::RemoveMenus(HMENU)
{
    return E_NOTIMPL;
}

STDMETHODIMP COBJOLEAPP::SetStatusText(LPCOLESTR)
{
    return E_FAIL;
}

STDMETHODIMP COBJOLEAPP::EnableModeless(BOOL enable)
{
    // Nested: the main window is disabled by the first and enabled by the
    // last of them.
    if (!enable) {
        if (m_modeless == 0) EnableWindow(ModGetMainWindow(), FALSE);
        ++m_modeless;
        return S_OK;
    }
    if (--m_modeless == 0) {
        EnableWindow(ModGetMainWindow(), TRUE);
        SetFocus(m_activeControl);
    }
    return S_OK;
}

STDMETHODIMP COBJOLEAPP::TranslateAccelerator(LPMSG msg, WORD)
{
    return GxProcGuard("COBJOLEAPP::TranslateAccelerator", HRESULT(S_FALSE), [&]() -> HRESULT {
        if (!msg || (!IsKeyMessage(msg->message) && !IsMouseMessage(msg->message))) return S_FALSE;
        HRESULT result = S_FALSE;
        if (m_active) result = m_active->TranslateAccelerator(msg);
        if (result != S_FALSE || !IsKeyMessage(msg->message)) return result;
        // A popup's keys are its own: the application's table is not tried.
        HWND active = WinGetActive();
        if (active && WinIsPopup(active)) return S_FALSE;
        HACCEL table = GxGetAccelerators();
        return table && ::TranslateAcceleratorA(ModGetMainWindow(), table, msg) ? S_OK : S_FALSE;
    });
}

} // namespace RAZOdiz
