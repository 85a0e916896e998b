// The host of one ActiveX control: its creation and embedding, activation,
// drawing, size and close, and the five site objects the control talks to.
// Invariants: olehost_internal.h.
#include <cmath>

#include "gxcore/boundary.h"
#include "gxtk/base/message.h"
#include "gxtk/base/procguard.h"
#include "ole/olehost_internal.h"

using namespace GXCore::ErrCodes;

namespace {

// The base message table shows what activation and deactivation refuse.
constexpr short kMsgTable = 10;

void ShowFailure(HRESULT hr) noexcept
{
    MsgShow(nullptr, GXCore::CvtPlatformCode(static_cast<unsigned int>(hr)), kMsgTable);
}

void RaiseIfFailed(HRESULT hr)
{
    if (FAILED(hr)) FailOLEErr(hr);
}

template <class T> T* QueryOf(IUnknown* object, REFIID iid)
{
    T* out = nullptr;
    if (object && FAILED(object->QueryInterface(iid, reinterpret_cast<void**>(&out)))) out = nullptr;
    return out;
}

RECT ClientOf(HWND window)
{
    RECT r{};
    GetClientRect(window, &r);
    return r;
}

} // namespace

namespace RAZOdiz {

// ---- The sites' shared part ----------------------------------------------

template <class I> STDMETHODIMP CAXISITE<I>::QueryInterface(REFIID iid, void** out)
{
    return m_host->QueryInterface(iid, out);
}

template <class I> STDMETHODIMP_(ULONG) CAXISITE<I>::AddRef()
{
    ++m_refs;
    return m_host->AddRef();
}

template <class I> STDMETHODIMP_(ULONG) CAXISITE<I>::Release()
{
    // The host may go with this call, and the site with it.
    LONG left = --m_refs;
    m_host->Release();
    return static_cast<ULONG>(left);
}

// ---- Client site ---------------------------------------------------------

STDMETHODIMP CAXICLIENTSITE::SaveObject()
{
    return S_OK;
}

STDMETHODIMP CAXICLIENTSITE::GetMoniker(DWORD, DWORD, IMoniker** out)
{
    if (out) *out = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CAXICLIENTSITE::GetContainer(IOleContainer** out)
{
    if (out) *out = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP CAXICLIENTSITE::ShowObject()
{
    return S_OK;
}

STDMETHODIMP CAXICLIENTSITE::OnShowWindow(BOOL)
{
    return S_OK;
}

STDMETHODIMP CAXICLIENTSITE::RequestNewObjectLayout()
{
    return S_OK;
}

// ---- Control site --------------------------------------------------------

STDMETHODIMP CAXIOLECONTROLSITE::OnControlInfoChanged()
{
    return S_OK;
}

STDMETHODIMP CAXIOLECONTROLSITE::LockInPlaceActive(BOOL)
{
    return E_NOTIMPL;
}

STDMETHODIMP CAXIOLECONTROLSITE::GetExtendedControl(IDispatch** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CAXIOLECONTROLSITE::TransformCoords(POINTL* himetric, POINTF* container, DWORD flags)
{
    if (!himetric || !container) return E_POINTER;
    const DWORD toContainer = flags & XFORMCOORDS_HIMETRICTOCONTAINER;
    const DWORD toHimetric = flags & XFORMCOORDS_CONTAINERTOHIMETRIC;
    if ((toContainer && toHimetric) || ((flags & XFORMCOORDS_POSITION) && (flags & XFORMCOORDS_SIZE)))
        return E_INVALIDARG;
    if (flags == 0) return E_UNEXPECTED;
    HWND window = m_host->GetHostWindow();
    HDC dc = GetDC(window);
    const int dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(window, dc);
    if (toContainer) {
        container->x = static_cast<float>(dpiX) * (static_cast<float>(himetric->x) / 2540.0f);
        container->y = static_cast<float>(dpiY) * (static_cast<float>(himetric->y) / 2540.0f);
    } else if (toHimetric) {
        himetric->x = static_cast<LONG>(container->x / static_cast<float>(dpiX) * 2540.0f);
        himetric->y = static_cast<LONG>(container->y / static_cast<float>(dpiY) * 2540.0f);
    }
    return S_OK;
}

STDMETHODIMP CAXIOLECONTROLSITE::TranslateAccelerator(MSG*, DWORD)
{
    return E_NOTIMPL;
}

STDMETHODIMP CAXIOLECONTROLSITE::OnFocus(BOOL)
{
    return S_OK;
}

STDMETHODIMP CAXIOLECONTROLSITE::ShowPropertyFrame()
{
    return E_NOTIMPL;
}

// ---- Advise sink ---------------------------------------------------------

STDMETHODIMP_(void) CAXIADVISESINK::OnDataChange(FORMATETC*, STGMEDIUM*) {}
STDMETHODIMP_(void) CAXIADVISESINK::OnViewChange(DWORD, LONG) {}
STDMETHODIMP_(void) CAXIADVISESINK::OnRename(IMoniker*) {}
STDMETHODIMP_(void) CAXIADVISESINK::OnSave() {}
STDMETHODIMP_(void) CAXIADVISESINK::OnClose() {}

// ---- In-place site -------------------------------------------------------

STDMETHODIMP CAXIOLEINPLACESITE::GetWindow(HWND* out)
{
    if (!out) return E_POINTER;
    *out = m_host->GetHostWindow();
    return S_OK;
}

STDMETHODIMP CAXIOLEINPLACESITE::ContextSensitiveHelp(BOOL)
{
    return E_NOTIMPL;
}

STDMETHODIMP CAXIOLEINPLACESITE::CanInPlaceActivate()
{
    return m_host->m_drawAspect == DVASPECT_CONTENT ? S_OK : S_FALSE;
}

STDMETHODIMP CAXIOLEINPLACESITE::OnInPlaceActivate()
{
    m_host->m_inPlaceActive = TRUE;
    if (COBJOLEAPP* frame = OleHostFrame()) frame->SetActiveControlWindow(m_host->GetHostWindow());
    m_host->LockRunning();
    return S_OK;
}

STDMETHODIMP CAXIOLEINPLACESITE::OnUIActivate()
{
    m_host->LockRunning();
    m_host->m_uiActive = TRUE;
    return S_OK;
}

STDMETHODIMP CAXIOLEINPLACESITE::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                                  LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO info)
{
    if (frame) {
        *frame = nullptr;
        if (COBJOLEAPP* app = OleHostFrame())
            app->QueryInterface(IID_IOleInPlaceFrame, reinterpret_cast<void**>(frame));
    }
    if (document) *document = nullptr;
    const RECT client = ClientOf(m_host->GetHostWindow());
    if (position) *position = client;
    if (clip) *clip = client;
    if (info) {
        info->fMDIApp = TRUE;
        info->hwndFrame = m_host->GetHostWindow();
        info->haccel = nullptr;
        info->cAccelEntries = 0;
    }
    return S_OK;
}

STDMETHODIMP CAXIOLEINPLACESITE::Scroll(SIZE)
{
    return S_FALSE;
}

STDMETHODIMP CAXIOLEINPLACESITE::OnUIDeactivate(BOOL)
{
    m_host->m_uiActive = FALSE;
    return S_OK;
}

STDMETHODIMP CAXIOLEINPLACESITE::OnInPlaceDeactivate()
{
    m_host->m_inPlaceActive = FALSE;
    if (COBJOLEAPP* frame = OleHostFrame()) frame->SetActiveControlWindow(nullptr);
    return S_OK;
}

STDMETHODIMP CAXIOLEINPLACESITE::DiscardUndoState()
{
    return S_OK;
}

STDMETHODIMP CAXIOLEINPLACESITE::DeactivateAndUndo()
{
    m_host->m_uiActive = FALSE;
    return S_OK;
}

STDMETHODIMP CAXIOLEINPLACESITE::OnPosRectChange(LPCRECT position)
{
    if (auto* object = QueryOf<IOleInPlaceObject>(m_host->m_control, IID_IOleInPlaceObject)) {
        const RECT clip = ClientOf(m_host->GetHostWindow());
        if (position) object->SetObjectRects(position, &clip);
        object->Release();
    }
    return S_OK;
}

STDMETHODIMP CAXIOLEINPLACESITE::OnInPlaceActivateEx(BOOL* noRedraw, DWORD)
{
    OnInPlaceActivate();
    if (noRedraw) *noRedraw = FALSE;
    return S_OK;
}

STDMETHODIMP CAXIOLEINPLACESITE::OnInPlaceDeactivateEx(BOOL noRedraw)
{
    OnInPlaceDeactivate();
    if (!noRedraw) {
        HWND window = m_host->GetHostWindow();
        HDC dc = GetDC(window);
        m_host->Draw(dc);
        ReleaseDC(window, dc);
    }
    return S_OK;
}

STDMETHODIMP CAXIOLEINPLACESITE::RequestUIActivate()
{
    return S_OK;
}

// ---- Property-change sink ------------------------------------------------

STDMETHODIMP CAXIPROPERTYNOTIFYSINK::OnChanged(DISPID)
{
    return S_OK;
}

STDMETHODIMP CAXIPROPERTYNOTIFYSINK::OnRequestEdit(DISPID)
{
    return S_OK;
}

// ---- The host ------------------------------------------------------------

CACTIVEX::~CACTIVEX()
{
    DeleteSites();
    if (m_ambient) m_ambient->Release();
}

void CACTIVEX::DeleteSites() noexcept
{
    delete m_propertySink;
    delete m_inPlaceSite;
    delete m_clientSite;
    delete m_adviseSink;
    delete m_controlSite;
    m_propertySink = nullptr;
    m_inPlaceSite = nullptr;
    m_clientSite = nullptr;
    m_adviseSink = nullptr;
    m_controlSite = nullptr;
}

STDMETHODIMP CACTIVEX::QueryInterface(REFIID iid, void** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    IUnknown* answer = nullptr;
    if (IsEqualIID(iid, IID_IOleControlSite))
        answer = m_controlSite;
    else if (IsEqualIID(iid, IID_IPropertyNotifySink))
        answer = m_propertySink;
    else if (IsEqualIID(iid, IID_IOleInPlaceSiteEx) || IsEqualIID(iid, IID_IOleInPlaceSite))
        answer = m_inPlaceSite;
    else if (IsEqualIID(iid, IID_IOleClientSite))
        answer = m_clientSite;
    else if (IsEqualIID(iid, IID_IAdviseSink))
        answer = m_adviseSink;
    else if (IsEqualIID(iid, IID_IDispatch))
        answer = m_ambient;
    else if (IsEqualIID(iid, IID_IUnknown))
        answer = this;
    if (!answer) return E_NOINTERFACE;
    answer->AddRef();
    *out = answer;
    return S_OK;
}

STDMETHODIMP_(ULONG) CACTIVEX::AddRef()
{
    return static_cast<ULONG>(++m_refs);
}

STDMETHODIMP_(ULONG) CACTIVEX::Release()
{
    LONG left = --m_refs;
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

void CACTIVEX::CreateAmbient()
{
    auto* ambient = new CDISPAMBIENT(this);
    // Without type information it still answers (ambient.cpp).
    ambient->BuildTypeInfo();
    ambient->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&m_ambient));
    ambient->Release();
}

short CACTIVEX::Create(REFCLSID clsid) noexcept
{
    GXCore::FAILINFO fail;
    short code = GXCore::Boundary(fail, [&] {
        m_propertySink = new CAXIPROPERTYNOTIFYSINK(this);
        m_inPlaceSite = new CAXIOLEINPLACESITE(this);
        m_clientSite = new CAXICLIENTSITE(this);
        m_adviseSink = new CAXIADVISESINK(this);
        m_controlSite = new CAXIOLECONTROLSITE(this);
        CreateAmbient();
        FailNull(m_ambient);
        FailOLEErr(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IOleObject,
                                    reinterpret_cast<void**>(&m_control)));
        m_control->GetMiscStatus(DVASPECT_CONTENT, &m_misc);
        if (m_misc & OLEMISC_SETCLIENTSITEFIRST) RaiseIfFailed(m_control->SetClientSite(m_clientSite));
        if (auto* memory = QueryOf<IPersistMemory>(m_control, IID_IPersistMemory)) {
            HRESULT hr = memory->InitNew();
            memory->Release();
            RaiseIfFailed(hr);
        } else if (auto* stream = QueryOf<IPersistStreamInit>(m_control, IID_IPersistStreamInit)) {
            HRESULT hr = stream->InitNew();
            stream->Release();
            RaiseIfFailed(hr);
        }
        RaiseIfFailed(m_control->SetClientSite(m_clientSite));
        AdviseView();
        AdvisePropertyNotify();
    });
    if (code) {
        if (m_control) m_control->Release();
        m_control = nullptr;
        DeleteSites();
        if (m_ambient) m_ambient->Release();
        m_ambient = nullptr;
        return code;
    }
    Activate();
    NotifyAmbientChange(DISPID_AMBIENT_USERMODE);
    return 0;
}

void CACTIVEX::AdviseView()
{
    m_control->Advise(m_adviseSink, &m_viewCookie);
    if (auto* view = QueryOf<IViewObject2>(m_control, IID_IViewObject2)) {
        view->SetAdvise(m_drawAspect, m_viewAdviseFlags, m_adviseSink);
        view->Release();
    }
}

void CACTIVEX::AdvisePropertyNotify()
{
    auto* container = QueryOf<IConnectionPointContainer>(m_control, IID_IConnectionPointContainer);
    if (!container) return;
    IConnectionPoint* point = nullptr;
    if (SUCCEEDED(container->FindConnectionPoint(IID_IPropertyNotifySink, &point)) && point) {
        point->Advise(static_cast<IUnknown*>(this), &m_propertyCookie);
        point->Release();
    }
    container->Release();
}

HRESULT CACTIVEX::DoVerb(LONG verb) noexcept
{
    RECT client = ClientOf(m_window);
    return m_control->DoVerb(verb, nullptr, m_clientSite, 0, m_window, &client);
}

void CACTIVEX::Activate() noexcept
{
    HRESULT hr = S_OK;
    if (m_misc & OLEMISC_NOUIACTIVATE)
        hr = DoVerb(OLEIVERB_SHOW);
    else if (m_misc & OLEMISC_ACTIVATEWHENVISIBLE)
        hr = DoVerb(OLEIVERB_INPLACEACTIVATE);
    else if (!(m_misc & OLEMISC_IGNOREACTIVATEWHENVISIBLE) &&
             (m_misc & (OLEMISC_ALWAYSRUN | OLEMISC_INVISIBLEATRUNTIME)))
        OleRun(m_control);
    if (FAILED(hr)) ShowFailure(hr);
}

void CACTIVEX::NotifyAmbientChange(DISPID id) noexcept
{
    if (auto* control = QueryOf<IOleControl>(m_control, IID_IOleControl)) {
        control->OnAmbientPropertyChange(id);
        control->Release();
    }
}

void CACTIVEX::UIActivate() noexcept
{
    if (m_uiActive || !m_inPlaceActive || !m_control || m_closing) return;
    HRESULT hr = DoVerb(OLEIVERB_UIACTIVATE);
    if (FAILED(hr)) ShowFailure(hr);
}

HWND CACTIVEX::GetInPlaceWindow() const noexcept
{
    HWND window = nullptr;
    if (auto* object = QueryOf<IOleInPlaceObject>(m_control, IID_IOleInPlaceObject)) {
        object->GetWindow(&window);
        object->Release();
    }
    return window;
}

void CACTIVEX::Resize() noexcept
{
    if (!m_inPlaceActive || (m_misc & OLEMISC_INVISIBLEATRUNTIME) || !m_control) return;
    RECT client = ClientOf(m_window);
    const auto width = static_cast<short>(client.right - client.left);
    const auto height = static_cast<short>(client.bottom - client.top);
    HDC dc = GetDC(m_window);
    const int dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(m_window, dc);
    SIZEL size{static_cast<LONG>(static_cast<double>(width) / dpiX * 2540.0),
               static_cast<LONG>(static_cast<double>(height) / dpiY * 2540.0)};
    m_control->SetExtent(m_drawAspect, &size);
}

void CACTIVEX::Draw(HDC dc) noexcept
{
    if (!m_control || m_uiActive) return;
    RECT client = ClientOf(m_window);
    if (auto* ex = QueryOf<IViewObjectEx>(m_control, IID_IViewObjectEx)) {
        ex->Release();
        OleDraw(m_control, m_drawAspect, dc, &client);
        return;
    }
    auto* view = QueryOf<IViewObject2>(m_control, IID_IViewObject2);
    if (!view) return;
    LOGPALETTE* colours = nullptr;
    view->GetColorSet(m_drawAspect, -1, nullptr, nullptr, nullptr, &colours);
    view->Release();
    HPALETTE palette = nullptr, previous = nullptr;
    if (colours) {
        palette = CreatePalette(colours);
        CoTaskMemFree(colours);
        if (palette) {
            previous = SelectPalette(dc, palette, FALSE);
            RealizePalette(dc);
        }
    }
    OleDraw(m_control, m_drawAspect, dc, &client);
    if (palette) {
        SelectPalette(dc, previous, TRUE);
        DeleteObject(palette);
    }
}

void CACTIVEX::UIDeactivate() noexcept
{
    if (!m_uiActive) return;
    if (auto* object = QueryOf<IOleInPlaceObject>(m_control, IID_IOleInPlaceObject)) {
        HRESULT hr = object->UIDeactivate();
        object->Release();
        if (FAILED(hr)) ShowFailure(hr);
    }
}

void CACTIVEX::InPlaceDeactivate() noexcept
{
    auto* object = QueryOf<IOleInPlaceObject>(m_control, IID_IOleInPlaceObject);
    if (!object) return;
    HRESULT hr = S_OK;
    if (m_uiActive) hr = object->UIDeactivate();
    if (SUCCEEDED(hr) && m_inPlaceActive) hr = object->InPlaceDeactivate();
    object->Release();
    if (FAILED(hr)) ShowFailure(hr);
}

void CACTIVEX::UnadvisePropertyNotify() noexcept
{
    auto* container = QueryOf<IConnectionPointContainer>(m_control, IID_IConnectionPointContainer);
    if (!container) return;
    IConnectionPoint* point = nullptr;
    if (SUCCEEDED(container->FindConnectionPoint(IID_IPropertyNotifySink, &point)) && point) {
        point->Unadvise(m_propertyCookie);
        point->Release();
    }
    container->Release();
}

void CACTIVEX::UnadviseView() noexcept
{
    m_control->Unadvise(m_viewCookie);
    if (auto* view = QueryOf<IViewObject2>(m_control, IID_IViewObject2)) {
        view->SetAdvise(m_drawAspect, m_viewAdviseFlags, nullptr);
        view->Release();
    }
}

void CACTIVEX::LockRunning() noexcept
{
    if (m_runningLocked || !m_control) return;
    OleLockRunning(m_control, TRUE, FALSE);
    m_runningLocked = TRUE;
}

void CACTIVEX::UnlockRunning() noexcept
{
    if (!m_runningLocked) return;
    OleLockRunning(m_control, FALSE, TRUE);
    m_runningLocked = FALSE;
}

void CACTIVEX::Close() noexcept
{
    if (!m_control) return;
    // The control's calls back may drop the last other reference.
    AddRef();
    m_closing = TRUE;
    UIDeactivate();
    InPlaceDeactivate();
    UnadvisePropertyNotify();
    UnadviseView();
    UnlockRunning();
    m_control->Close(OLECLOSE_NOSAVE);
    IOleObject* control = m_control;
    m_control = nullptr;
    control->Release();
    Release();
}

} // namespace RAZOdiz
