// The objects of the ActiveX host: the in-place frame object (one per
// process), the ambient properties of a control, and the host of one
// control with its five site objects. The "ClsOle" window owns its host.
//
// Kept true:
//  1. Counts are plain (user-interface thread, single-threaded apartment);
//     every object starts with its creator's one reference.
//  2. The five site objects live as long as their host: they are deleted
//     by the host's destruction, never by their own count; each reference
//     taken on a site is one on the host as well.
//  3. The in-place and UI-active flags follow the control's notifications
//     only; the running lock is taken once and given back once.
//  4. Nothing thrown crosses a COM method or the window procedure.
#pragma once

#include <windows.h>

#include <ocidl.h>
#include <ole2.h>
#include <olectl.h>

namespace RAZOdiz {

class CACTIVEX;

// The in-place frame: the main window towards every in-place active control.
class COBJOLEAPP : public IOleInPlaceFrame {
public:
    COBJOLEAPP() = default;
    COBJOLEAPP(const COBJOLEAPP&) = delete;
    COBJOLEAPP& operator=(const COBJOLEAPP&) = delete;

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP GetWindow(HWND* out) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL enter) override;
    STDMETHODIMP GetBorder(LPRECT border) override;
    STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS widths) override;
    STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS widths) override;
    STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR name) override;
    STDMETHODIMP InsertMenus(HMENU shared, LPOLEMENUGROUPWIDTHS widths) override;
    STDMETHODIMP SetMenu(HMENU shared, HOLEMENU descriptor, HWND activeObject) override;
    STDMETHODIMP RemoveMenus(HMENU shared) override;
    STDMETHODIMP SetStatusText(LPCOLESTR text) override;
    STDMETHODIMP EnableModeless(BOOL enable) override;
    STDMETHODIMP TranslateAccelerator(LPMSG msg, WORD id) override;
    virtual ~COBJOLEAPP();

    // The host window of the in-place active control (null: none).
    void SetActiveControlWindow(HWND window) noexcept { m_activeControl = window; }
    HWND GetActiveControlWindow() const noexcept { return m_activeControl; }
    IOleInPlaceActiveObject* GetActiveObject() const noexcept { return m_active; }
    short GetModelessCount() const noexcept { return m_modeless; }

private:
    LONG m_refs = 1;
    IOleInPlaceActiveObject* m_active = nullptr;
    HWND m_activeControl = nullptr;
    short m_modeless = 0;
};

// The process's frame object, from OleHostInit to OleHostDone (no reference
// added).
COBJOLEAPP* OleHostFrame() noexcept;

// The ambient properties, one virtual slot per entry of the ambient method
// table.
class ITypeInfoAmbientProperties {
public:
    virtual LONG LocaleID() = 0;
    virtual VARIANT_BOOL UserMode() = 0;
    virtual VARIANT_BOOL DisplayAsDefault() = 0;
    virtual VARIANT_BOOL ShowGrabHandles() = 0;
    virtual VARIANT_BOOL ShowHatching() = 0;
};

class CAMBIENTPROP : public ITypeInfoAmbientProperties {
public:
    explicit CAMBIENTPROP(const CACTIVEX* host) : m_host(host) {}
    LONG LocaleID() override;
    VARIANT_BOOL UserMode() override;
    VARIANT_BOOL DisplayAsDefault() override;
    VARIANT_BOOL ShowGrabHandles() override;
    VARIANT_BOOL ShowHatching() override;
    virtual ~CAMBIENTPROP() = default;

protected:
    const CACTIVEX* m_host; // null: the host's values at construction
};

// The ambient properties of one control, through a dispatch interface
// built at run time from the ambient method table.
class CDISPAMBIENT : public IDispatch, public CAMBIENTPROP {
public:
    explicit CDISPAMBIENT(const CACTIVEX* host) : CAMBIENTPROP(host) {}
    CDISPAMBIENT(const CDISPAMBIENT&) = delete;
    CDISPAMBIENT& operator=(const CDISPAMBIENT&) = delete;

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo** out) override;
    STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* exception, UINT* argError) override;
    ~CDISPAMBIENT() override;

    // Builds the type information from the ambient method table; without
    // it the object still answers the five properties (see ambient.cpp).
    HRESULT BuildTypeInfo() noexcept;

private:
    LONG m_refs = 1;
    ITypeInfo* m_typeInfo = nullptr;
};

template <class I> class CAXISITE : public I {
public:
    explicit CAXISITE(CACTIVEX* host) : m_host(host) {}
    CAXISITE(const CAXISITE&) = delete;
    CAXISITE& operator=(const CAXISITE&) = delete;
    virtual ~CAXISITE() = default;
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

protected:
    LONG m_refs = 1;
    CACTIVEX* m_host;
};

class CAXICLIENTSITE : public CAXISITE<IOleClientSite> {
public:
    using CAXISITE::CAXISITE;
    STDMETHODIMP SaveObject() override;
    STDMETHODIMP GetMoniker(DWORD assign, DWORD which, IMoniker** out) override;
    STDMETHODIMP GetContainer(IOleContainer** out) override;
    STDMETHODIMP ShowObject() override;
    STDMETHODIMP OnShowWindow(BOOL show) override;
    STDMETHODIMP RequestNewObjectLayout() override;
};

class CAXIOLECONTROLSITE : public CAXISITE<IOleControlSite> {
public:
    using CAXISITE::CAXISITE;
    STDMETHODIMP OnControlInfoChanged() override;
    STDMETHODIMP LockInPlaceActive(BOOL lock) override;
    STDMETHODIMP GetExtendedControl(IDispatch** out) override;
    STDMETHODIMP TransformCoords(POINTL* himetric, POINTF* container, DWORD flags) override;
    STDMETHODIMP TranslateAccelerator(MSG* msg, DWORD modifiers) override;
    STDMETHODIMP OnFocus(BOOL got) override;
    STDMETHODIMP ShowPropertyFrame() override;
};

class CAXIADVISESINK : public CAXISITE<IAdviseSink> {
public:
    using CAXISITE::CAXISITE;
    STDMETHODIMP_(void) OnDataChange(FORMATETC* format, STGMEDIUM* medium) override;
    STDMETHODIMP_(void) OnViewChange(DWORD aspect, LONG index) override;
    STDMETHODIMP_(void) OnRename(IMoniker* moniker) override;
    STDMETHODIMP_(void) OnSave() override;
    STDMETHODIMP_(void) OnClose() override;
};

class CAXIOLEINPLACESITE : public CAXISITE<IOleInPlaceSiteEx> {
public:
    using CAXISITE::CAXISITE;
    STDMETHODIMP GetWindow(HWND* out) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL enter) override;
    STDMETHODIMP CanInPlaceActivate() override;
    STDMETHODIMP OnInPlaceActivate() override;
    STDMETHODIMP OnUIActivate() override;
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                  LPRECT clip, LPOLEINPLACEFRAMEINFO info) override;
    STDMETHODIMP Scroll(SIZE extent) override;
    STDMETHODIMP OnUIDeactivate(BOOL undoable) override;
    STDMETHODIMP OnInPlaceDeactivate() override;
    STDMETHODIMP DiscardUndoState() override;
    STDMETHODIMP DeactivateAndUndo() override;
    STDMETHODIMP OnPosRectChange(LPCRECT position) override;
    STDMETHODIMP OnInPlaceActivateEx(BOOL* noRedraw, DWORD flags) override;
    STDMETHODIMP OnInPlaceDeactivateEx(BOOL noRedraw) override;
    STDMETHODIMP RequestUIActivate() override;
};

class CAXIPROPERTYNOTIFYSINK : public CAXISITE<IPropertyNotifySink> {
public:
    using CAXISITE::CAXISITE;
    STDMETHODIMP OnChanged(DISPID id) override;
    STDMETHODIMP OnRequestEdit(DISPID id) override;
};

// The host of one control in a "ClsOle" window.
class CACTIVEX : public IUnknown {
public:
    explicit CACTIVEX(HWND window) : m_window(window) {}
    CACTIVEX(const CACTIVEX&) = delete;
    CACTIVEX& operator=(const CACTIVEX&) = delete;

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    virtual ~CACTIVEX();

    // Creates, embeds and activates the control: 0 or the failure's code.
    short Create(REFCLSID clsid) noexcept;
    void Close() noexcept;
    void Resize() noexcept;
    void Draw(HDC dc) noexcept;
    void UIActivate() noexcept;
    HWND GetInPlaceWindow() const noexcept;

    HWND GetHostWindow() const noexcept { return m_window; }
    IOleObject* GetControl() const noexcept { return m_control; }
    DWORD GetMiscStatus() const noexcept { return m_misc; }
    bool IsInPlaceActive() const noexcept { return m_inPlaceActive != 0; }
    bool IsUIActive() const noexcept { return m_uiActive != 0; }
    bool IsRunningLocked() const noexcept { return m_runningLocked != 0; }
    BOOL AmbientUserMode() const noexcept { return m_userMode; }
    BOOL AmbientShowGrabHandles() const noexcept { return m_showGrabHandles; }
    BOOL AmbientShowHatching() const noexcept { return m_showHatching; }

private:
    friend class CAXICLIENTSITE;
    friend class CAXIOLECONTROLSITE;
    friend class CAXIADVISESINK;
    friend class CAXIOLEINPLACESITE;
    friend class CAXIPROPERTYNOTIFYSINK;

    void CreateAmbient();
    void AdviseView();
    void AdvisePropertyNotify();
    void Activate() noexcept;
    void NotifyAmbientChange(DISPID id) noexcept;
    void UIDeactivate() noexcept;
    void InPlaceDeactivate() noexcept;
    void UnadvisePropertyNotify() noexcept;
    void UnadviseView() noexcept;
    void LockRunning() noexcept;
    void UnlockRunning() noexcept;
    void DeleteSites() noexcept;
    // A verb on the control with its client site and the window's area.
    HRESULT DoVerb(LONG verb) noexcept;

    LONG m_refs = 1;
    IOleObject* m_control = nullptr;
    HWND m_window;
    CAXIPROPERTYNOTIFYSINK* m_propertySink = nullptr;
    CAXIOLEINPLACESITE* m_inPlaceSite = nullptr;
    CAXIOLECONTROLSITE* m_controlSite = nullptr;
    CAXICLIENTSITE* m_clientSite = nullptr;
    CAXIADVISESINK* m_adviseSink = nullptr;
    IDispatch* m_ambient = nullptr;
    DWORD m_misc = 0;
    DWORD m_drawAspect = DVASPECT_CONTENT;
    DWORD m_viewAdviseFlags = ADVF_PRIMEFIRST;
    BOOL m_inPlaceActive = FALSE;
    BOOL m_uiActive = FALSE;
    BOOL m_runningLocked = FALSE;
    DWORD m_propertyCookie = 0;
    DWORD m_viewCookie = 0;
    BOOL m_userMode = TRUE;
    BOOL m_showGrabHandles = FALSE;
    BOOL m_showHatching = FALSE;
    // While closing, the focus that the control's window gives back on its
    // way out must not activate it again.
    BOOL m_closing = FALSE;
};

// The host of a "ClsOle" window (null before creation or for another
// window).
CACTIVEX* ClsOleGetHost(HWND window) noexcept;

} // namespace RAZOdiz
