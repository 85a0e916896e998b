// The OLE stand-in: event sources with two outgoing interfaces and an
// ActiveX control, for the tests of the event sink and of the control host.
// In-process server, apartment threaded; what the classes are is in
// oletest.h, their type library in oletest.idl (a resource of the DLL).
//
// Event sources: one connection point per outgoing interface; a sink is
// taken through its IDispatch and called by Invoke with the event's
// dispatch identifier. Fire(kFirePing) calls Ping(), Fire(kFireValues)
// Values(3, 2.5, 7), both on the default interface's sinks; Fire(kFireOther)
// Other(9) on the other one's.
//
// The control: a window of its own while in-place active, drawn in blue
// with its name; it answers the misc status the tests set (OleTestReset),
// refuses every verb when that status holds OLEMISC_ONLYICONIC,
// and writes one journal line per embedding call the host makes:
//
//   SetClientSite 1       InitNew            Advise
//   SetAdvise 1           DoVerb -5          InPlaceActive
//   UIActive              Focus              Ambient -709 UserMode -1
//   FrameActivate 1       DocActivate 1      Extent 2540 1270
//   Draw                  UIDeactivate       InPlaceDeactivate
//   Unadvise              Close 1            SetClientSite 0
#include <string>
#include <vector>

#include <windows.h>

#include <ocidl.h>
#include <ole2.h>
#include <olectl.h>

#include "comserver.h"
#include "oletest.h"

using namespace oletest;

namespace {

HMODULE g_module = nullptr;
LONG g_live = 0;
LONG g_locks = 0;
DWORD g_misc = OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST;
std::vector<std::string> g_journal;

void Note(const std::string& line)
{
    g_journal.push_back(line);
}

template <class T> void ReleaseOf(T*& p)
{
    if (p) p->Release();
    p = nullptr;
}

// QueryInterface's answer: the interface found (null for none), held for
// the caller.
HRESULT Hand(IUnknown* found, void** out)
{
    *out = found;
    if (!found) return E_NOINTERFACE;
    found->AddRef();
    return S_OK;
}

// Release of an object that counts its own references.
template <class T> ULONG Drop(T* self, LONG& refs)
{
    LONG left = --refs;
    if (left == 0) delete self;
    return static_cast<ULONG>(left);
}

// ---- Event sources ---------------------------------------------------------

class Source;

class Point : public IConnectionPoint {
public:
    Point(Source* owner, const IID& iid) : m_owner(owner), m_iid(iid) { ++g_live; }
    ~Point()
    {
        for (IDispatch*& s : m_sinks) ReleaseOf(s);
        --g_live;
    }

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        bool known = IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IConnectionPoint);
        return Hand(known ? this : nullptr, out);
    }
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP GetConnectionInterface(IID* iid) override
    {
        *iid = m_iid;
        return S_OK;
    }
    STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** out) override;
    STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override;
    STDMETHODIMP Unadvise(DWORD cookie) override
    {
        if (cookie == 0 || cookie > m_sinks.size() || !m_sinks[cookie - 1]) return CONNECT_E_NOCONNECTION;
        ReleaseOf(m_sinks[cookie - 1]);
        return S_OK;
    }
    STDMETHODIMP EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

    LONG Count() const
    {
        LONG n = 0;
        for (IDispatch* s : m_sinks) n += s ? 1 : 0;
        return n;
    }
    void Call(DISPID id, std::vector<VARIANT> args)
    {
        DISPPARAMS params{args.data(), nullptr, static_cast<UINT>(args.size()), 0};
        for (IDispatch* s : std::vector<IDispatch*>(m_sinks)) {
            if (!s) continue;
            s->AddRef();
            s->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
            s->Release();
        }
    }

private:
    Source* m_owner;
    IID m_iid;
    std::vector<IDispatch*> m_sinks; // cookie i + 1; null once unadvised
};

class Source : public IGxEventSource, public IProvideClassInfo2, public IConnectionPointContainer {
public:
    explicit Source(bool info2)
        : m_info2(info2), m_default(this, kIidSourceEvents), m_other(this, kIidOtherEvents)
    {
        ++g_live;
    }
    virtual ~Source() { --g_live; }

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        IUnknown* found = nullptr;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, kIidEventSource))
            found = static_cast<IGxEventSource*>(this);
        else if (IsEqualIID(iid, IID_IProvideClassInfo) ||
                 (m_info2 && IsEqualIID(iid, IID_IProvideClassInfo2)))
            found = static_cast<IProvideClassInfo2*>(this);
        else if (IsEqualIID(iid, IID_IConnectionPointContainer))
            found = static_cast<IConnectionPointContainer*>(this);
        return Hand(found, out);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++m_refs); }
    STDMETHODIMP_(ULONG) Release() override { return Drop(this, m_refs); }

    STDMETHODIMP Fire(LONG which) override
    {
        auto arg = [](VARTYPE vt, auto set) {
            VARIANT v;
            VariantInit(&v);
            v.vt = vt;
            set(v);
            return v;
        };
        switch (which) {
        case kFirePing:
            m_default.Call(1, {});
            return S_OK;
        case kFireValues: // arguments last to first
            m_default.Call(2, {arg(VT_I2, [](VARIANT& v) { v.iVal = 7; }),
                               arg(VT_R8, [](VARIANT& v) { v.dblVal = 2.5; }),
                               arg(VT_I4, [](VARIANT& v) { v.lVal = 3; })});
            return S_OK;
        case kFireOther:
            m_other.Call(1, {arg(VT_I4, [](VARIANT& v) { v.lVal = 9; })});
            return S_OK;
        default:
            return E_INVALIDARG;
        }
    }
    STDMETHODIMP Connections(LONG which, LONG* count) override
    {
        *count = (which == kPointOther ? m_other : m_default).Count();
        return S_OK;
    }
    STDMETHODIMP Refuse(LONG refuse) override
    {
        m_refuse = refuse != 0;
        return S_OK;
    }
    bool Refusing() const { return m_refuse; }

    STDMETHODIMP GetClassInfo(ITypeInfo** out) override
    {
        *out = nullptr;
        wchar_t path[MAX_PATH];
        GetModuleFileNameW(g_module, path, MAX_PATH);
        ITypeLib* lib = nullptr;
        HRESULT hr = LoadTypeLibEx(path, REGKIND_NONE, &lib);
        if (FAILED(hr)) return hr;
        hr = lib->GetTypeInfoOfGuid(m_info2 ? kClsidEventSource2 : kClsidEventSource, out);
        lib->Release();
        return hr;
    }
    STDMETHODIMP GetGUID(DWORD kind, GUID* out) override
    {
        if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) return E_INVALIDARG;
        *out = kIidSourceEvents;
        return S_OK;
    }

    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
    STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** out) override
    {
        *out = nullptr;
        if (IsEqualIID(iid, kIidSourceEvents)) *out = &m_default;
        if (IsEqualIID(iid, kIidOtherEvents)) *out = &m_other;
        if (!*out) return CONNECT_E_NOCONNECTION;
        (*out)->AddRef();
        return S_OK;
    }

private:
    LONG m_refs = 1;
    bool m_info2;
    bool m_refuse = false;
    Point m_default, m_other; // counted with their source
};

STDMETHODIMP_(ULONG) Point::AddRef()
{
    return m_owner->AddRef();
}

STDMETHODIMP_(ULONG) Point::Release()
{
    return m_owner->Release();
}

STDMETHODIMP Point::GetConnectionPointContainer(IConnectionPointContainer** out)
{
    return m_owner->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(out));
}

STDMETHODIMP Point::Advise(IUnknown* sink, DWORD* cookie)
{
    *cookie = 0;
    if (m_owner->Refusing()) return CONNECT_E_ADVISELIMIT;
    IDispatch* d = nullptr;
    if (!sink || FAILED(sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&d))) || !d)
        return CONNECT_E_CANNOTCONNECT;
    m_sinks.push_back(d);
    *cookie = static_cast<DWORD>(m_sinks.size());
    return S_OK;
}

// ---- The test control ------------------------------------------------------

const char kControlClass[] = "GxTestControlWnd";

LRESULT CALLBACK ControlWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        RECT r;
        GetClientRect(w, &r);
        HBRUSH b = CreateSolidBrush(RGB(200, 220, 255));
        FillRect(dc, &r, b);
        DeleteObject(b);
        SetBkMode(dc, TRANSPARENT);
        DrawTextA(dc, "Controle ActiveX de test (actif)", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        EndPaint(w, &ps);
        return 0;
    }
    case WM_SETFOCUS:
        Note("Focus");
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(w);
        return 0;
    default:
        return DefWindowProcA(w, msg, wp, lp);
    }
}

class Control : public IOleObject,
                public IOleInPlaceObject,
                public IOleInPlaceActiveObject,
                public IViewObject2,
                public IPersistStreamInit,
                public IOleControl {
public:
    Control() : m_misc(g_misc) { ++g_live; }
    virtual ~Control()
    {
        ReleaseAll();
        --g_live;
    }

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        IUnknown* found = nullptr;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IOleObject))
            found = static_cast<IOleObject*>(this);
        else if (IsEqualIID(iid, IID_IOleInPlaceObject) || IsEqualIID(iid, IID_IOleWindow))
            found = static_cast<IOleInPlaceObject*>(this);
        else if (IsEqualIID(iid, IID_IOleInPlaceActiveObject))
            found = static_cast<IOleInPlaceActiveObject*>(this);
        else if (IsEqualIID(iid, IID_IViewObject) || IsEqualIID(iid, IID_IViewObject2))
            found = static_cast<IViewObject2*>(this);
        else if (IsEqualIID(iid, IID_IPersistStreamInit) || IsEqualIID(iid, IID_IPersist))
            found = static_cast<IPersistStreamInit*>(this);
        else if (IsEqualIID(iid, IID_IOleControl))
            found = static_cast<IOleControl*>(this);
        return Hand(found, out);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++m_refs); }
    STDMETHODIMP_(ULONG) Release() override { return Drop(this, m_refs); }

    // IOleObject
    STDMETHODIMP SetClientSite(IOleClientSite* site) override
    {
        Note(std::string("SetClientSite ") + (site ? "1" : "0"));
        if (site) site->AddRef();
        ReleaseOf(m_site);
        m_site = site;
        return S_OK;
    }
    STDMETHODIMP GetClientSite(IOleClientSite** out) override
    {
        *out = m_site;
        if (m_site) m_site->AddRef();
        return S_OK;
    }
    STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    STDMETHODIMP Close(DWORD save) override
    {
        Note("Close " + std::to_string(save));
        InPlaceDeactivate();
        ReleaseOf(m_adviseSink);
        return S_OK;
    }
    STDMETHODIMP SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
    STDMETHODIMP DoVerb(LONG verb, LPMSG, IOleClientSite*, LONG, HWND, LPCRECT) override
    {
        Note("DoVerb " + std::to_string(verb));
        if (m_misc & OLEMISC_ONLYICONIC) return E_FAIL; // the tests' refusal
        switch (verb) {
        case OLEIVERB_SHOW:
        case OLEIVERB_INPLACEACTIVATE:
            return Activate(false);
        case OLEIVERB_UIACTIVATE:
            return Activate(true);
        default:
            return E_NOTIMPL;
        }
    }
    STDMETHODIMP EnumVerbs(IEnumOLEVERB**) override { return E_NOTIMPL; }
    STDMETHODIMP Update() override { return S_OK; }
    STDMETHODIMP IsUpToDate() override { return S_OK; }
    STDMETHODIMP GetUserClassID(CLSID* out) override
    {
        *out = kClsidControl;
        return S_OK;
    }
    STDMETHODIMP GetUserType(DWORD, LPOLESTR*) override { return OLE_S_USEREG; }
    STDMETHODIMP SetExtent(DWORD, SIZEL* size) override
    {
        Note("Extent " + std::to_string(size->cx) + " " + std::to_string(size->cy));
        m_extent = *size;
        return S_OK;
    }
    STDMETHODIMP GetExtent(DWORD, SIZEL* size) override
    {
        *size = m_extent;
        return S_OK;
    }
    STDMETHODIMP Advise(IAdviseSink* sink, DWORD* connection) override
    {
        Note("Advise");
        if (sink) sink->AddRef();
        ReleaseOf(m_adviseSink);
        m_adviseSink = sink;
        *connection = 1;
        return S_OK;
    }
    STDMETHODIMP Unadvise(DWORD) override
    {
        Note("Unadvise");
        ReleaseOf(m_adviseSink);
        return S_OK;
    }
    STDMETHODIMP EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    STDMETHODIMP GetMiscStatus(DWORD, DWORD* status) override
    {
        *status = m_misc;
        return S_OK;
    }
    STDMETHODIMP SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // IOleWindow, for both in-place interfaces
    STDMETHODIMP GetWindow(HWND* out) override
    {
        *out = m_window;
        return m_window ? S_OK : E_FAIL;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IOleInPlaceObject
    STDMETHODIMP InPlaceDeactivate() override
    {
        if (!m_inPlace) return S_OK;
        UIDeactivate();
        Note("InPlaceDeactivate");
        m_inPlace = false;
        if (m_window) DestroyWindow(m_window);
        m_window = nullptr;
        ReleaseOf(m_frame);
        ReleaseOf(m_document);
        if (m_inPlaceSite) m_inPlaceSite->OnInPlaceDeactivate();
        ReleaseOf(m_inPlaceSite);
        return S_OK;
    }
    STDMETHODIMP UIDeactivate() override
    {
        if (!m_uiActive) return S_OK;
        Note("UIDeactivate");
        m_uiActive = false;
        if (m_frame) m_frame->SetActiveObject(nullptr, nullptr);
        if (m_inPlaceSite) m_inPlaceSite->OnUIDeactivate(FALSE);
        return S_OK;
    }
    STDMETHODIMP SetObjectRects(LPCRECT pos, LPCRECT) override
    {
        if (m_window)
            MoveWindow(m_window, pos->left, pos->top, pos->right - pos->left, pos->bottom - pos->top, TRUE);
        return S_OK;
    }
    STDMETHODIMP ReactivateAndUndo() override { return E_NOTIMPL; }

    // IOleInPlaceActiveObject
    STDMETHODIMP TranslateAccelerator(LPMSG) override { return S_FALSE; }
    STDMETHODIMP OnFrameWindowActivate(BOOL on) override
    {
        Note("FrameActivate " + std::to_string(on));
        return S_OK;
    }
    STDMETHODIMP OnDocWindowActivate(BOOL on) override
    {
        Note("DocActivate " + std::to_string(on));
        return S_OK;
    }
    STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }

    // IViewObject2
    STDMETHODIMP Draw(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, HDC dc, LPCRECTL bounds, LPCRECTL,
                      BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) override
    {
        Note("Draw");
        if (!dc || !bounds) return E_INVALIDARG;
        RECT r{bounds->left, bounds->top, bounds->right, bounds->bottom};
        HBRUSH b = CreateSolidBrush(RGB(255, 235, 200));
        FillRect(dc, &r, b);
        DeleteObject(b);
        SetBkMode(dc, TRANSPARENT);
        DrawTextA(dc, "Controle ActiveX de test (dessin)", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        return S_OK;
    }
    STDMETHODIMP GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE** out) override
    {
        if (out) *out = nullptr;
        return S_FALSE;
    }
    STDMETHODIMP Freeze(DWORD, LONG, void*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP Unfreeze(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP SetAdvise(DWORD, DWORD, IAdviseSink* sink) override
    {
        Note(std::string("SetAdvise ") + (sink ? "1" : "0"));
        return S_OK;
    }
    STDMETHODIMP GetAdvise(DWORD*, DWORD*, IAdviseSink** out) override
    {
        if (out) *out = nullptr;
        return S_OK;
    }
    STDMETHODIMP GetExtent(DWORD, LONG, DVTARGETDEVICE*, LPSIZEL size) override
    {
        *size = m_extent;
        return S_OK;
    }

    // IPersistStreamInit
    STDMETHODIMP GetClassID(CLSID* out) override
    {
        *out = kClsidControl;
        return S_OK;
    }
    STDMETHODIMP IsDirty() override { return S_FALSE; }
    STDMETHODIMP Load(LPSTREAM) override { return E_NOTIMPL; }
    STDMETHODIMP Save(LPSTREAM, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP GetSizeMax(ULARGE_INTEGER*) override { return E_NOTIMPL; }
    STDMETHODIMP InitNew() override
    {
        Note("InitNew");
        return S_OK;
    }

    // IOleControl
    STDMETHODIMP GetControlInfo(CONTROLINFO*) override { return E_NOTIMPL; }
    STDMETHODIMP OnMnemonic(MSG*) override { return E_NOTIMPL; }
    STDMETHODIMP OnAmbientPropertyChange(DISPID id) override
    {
        std::string line = "Ambient " + std::to_string(id);
        IDispatch* ambient = nullptr;
        if (m_site) m_site->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&ambient));
        if (ambient) {
            DISPPARAMS none{};
            VARIANT v;
            VariantInit(&v);
            HRESULT hr = ambient->Invoke(DISPID_AMBIENT_USERMODE, IID_NULL, 0, DISPATCH_PROPERTYGET, &none,
                                         &v, nullptr, nullptr);
            line +=
                SUCCEEDED(hr) && v.vt == VT_BOOL ? " UserMode " + std::to_string(v.boolVal) : " UserMode ?";
            VariantClear(&v);
            ambient->Release();
        }
        Note(line);
        return S_OK;
    }
    STDMETHODIMP FreezeEvents(BOOL) override { return S_OK; }

private:
    HRESULT Activate(bool ui)
    {
        if (!m_inPlace) {
            if (!m_site) return E_UNEXPECTED;
            m_site->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&m_inPlaceSite));
            if (!m_inPlaceSite) return E_NOINTERFACE;
            if (m_inPlaceSite->CanInPlaceActivate() != S_OK) {
                ReleaseOf(m_inPlaceSite);
                return E_FAIL;
            }
            m_inPlaceSite->OnInPlaceActivate();
            HWND parent = nullptr;
            m_inPlaceSite->GetWindow(&parent);
            RECT pos{}, clip{};
            OLEINPLACEFRAMEINFO info{};
            info.cb = sizeof info;
            m_inPlaceSite->GetWindowContext(&m_frame, &m_document, &pos, &clip, &info);
            m_window = CreateWindowExA(0, kControlClass, "", WS_CHILD | WS_VISIBLE, pos.left, pos.top,
                                       pos.right - pos.left, pos.bottom - pos.top, parent, nullptr, g_module,
                                       nullptr);
            m_inPlace = true;
            Note("InPlaceActive");
        }
        if (ui && !m_uiActive) {
            m_inPlaceSite->OnUIActivate();
            m_uiActive = true;
            Note("UIActive");
            if (m_frame) m_frame->SetActiveObject(static_cast<IOleInPlaceActiveObject*>(this), L"GxTest");
            SetFocus(m_window);
        }
        return S_OK;
    }
    void ReleaseAll()
    {
        ReleaseOf(m_frame);
        ReleaseOf(m_document);
        ReleaseOf(m_inPlaceSite);
        ReleaseOf(m_adviseSink);
        ReleaseOf(m_site);
        if (m_window) DestroyWindow(m_window);
        m_window = nullptr;
    }

    LONG m_refs = 1;
    DWORD m_misc;
    IOleClientSite* m_site = nullptr;
    IOleInPlaceSite* m_inPlaceSite = nullptr;
    IOleInPlaceFrame* m_frame = nullptr;
    IOleInPlaceUIWindow* m_document = nullptr;
    IAdviseSink* m_adviseSink = nullptr;
    HWND m_window = nullptr;
    bool m_inPlace = false;
    bool m_uiActive = false;
    SIZEL m_extent{2540, 1270};
};

// ---- Class factory and entry points -----------------------------------------

class Factory : public IClassFactory {
public:
    explicit Factory(const CLSID& clsid) : m_clsid(clsid) {}
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        *out = nullptr;
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IClassFactory)) return E_NOINTERFACE;
        *out = this;
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** out) override
    {
        *out = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        IUnknown* made = nullptr;
        if (IsEqualCLSID(m_clsid, kClsidControl))
            made = static_cast<IOleObject*>(new Control);
        else
            made = static_cast<IGxEventSource*>(new Source(IsEqualCLSID(m_clsid, kClsidEventSource2)));
        HRESULT hr = made->QueryInterface(iid, out);
        made->Release();
        return hr;
    }
    STDMETHODIMP LockServer(BOOL lock) override
    {
        g_locks += lock ? 1 : -1;
        return S_OK;
    }

private:
    CLSID m_clsid;
};

Factory g_sourceFactory(kClsidEventSource), g_source2Factory(kClsidEventSource2),
    g_controlFactory(kClsidControl);

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void*)
{
    if (reason == DLL_PROCESS_ATTACH) {
        g_module = instance;
        WNDCLASSA wc{};
        wc.lpfnWndProc = ControlWndProc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = kControlClass;
        RegisterClassA(&wc);
    }
    return TRUE;
}

extern "C" HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out)
{
    *out = nullptr;
    Factory* f = IsEqualCLSID(clsid, kClsidEventSource)    ? &g_sourceFactory
                 : IsEqualCLSID(clsid, kClsidEventSource2) ? &g_source2Factory
                 : IsEqualCLSID(clsid, kClsidControl)      ? &g_controlFactory
                                                           : nullptr;
    if (!f) return CLASS_E_CLASSNOTAVAILABLE;
    return f->QueryInterface(iid, out);
}

extern "C" HRESULT WINAPI DllCanUnloadNow()
{
    return g_live == 0 && g_locks == 0 ? S_OK : S_FALSE;
}

extern "C" HRESULT WINAPI DllRegisterServer()
{
    HRESULT hr = standin::RegisterServer(g_module, kClsidEventSource, kProgIdSource, "GxTest event source");
    if (SUCCEEDED(hr))
        hr = standin::RegisterServer(g_module, kClsidEventSource2, kProgIdSource2, "GxTest event source 2");
    if (SUCCEEDED(hr))
        hr = standin::RegisterServer(g_module, kClsidControl, kProgIdControl, "GxTest control");
    return hr;
}

extern "C" HRESULT WINAPI DllUnregisterServer()
{
    standin::UnregisterServer(kClsidEventSource, kProgIdSource);
    standin::UnregisterServer(kClsidEventSource2, kProgIdSource2);
    standin::UnregisterServer(kClsidControl, kProgIdControl);
    return S_OK;
}

extern "C" int WINAPI OleTestJournal(char* buffer, int size)
{
    std::string all;
    for (const std::string& line : g_journal) all += line + "\n";
    if (buffer && size > 0) {
        int n = static_cast<int>(all.size()) < size - 1 ? static_cast<int>(all.size()) : size - 1;
        all.copy(buffer, static_cast<size_t>(n));
        buffer[n] = '\0';
    }
    return static_cast<int>(all.size());
}

extern "C" void WINAPI OleTestReset(DWORD misc)
{
    g_journal.clear();
    g_misc = misc;
}

extern "C" LONG WINAPI OleTestLive()
{
    return g_live;
}
