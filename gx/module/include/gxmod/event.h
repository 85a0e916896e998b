// Receiving the events of a COM object as ordinary virtual calls.
//
// The application derives its receiver from CEVTUNKNOWN and from a plain
// abstract class of event methods, one virtual slot per function of the
// source's event interface, in the order its type information lists them:
//
//   class ICALCEVT : public RAZOdiz::CEVTUNKNOWN, public ICalcEvents {
//       void* GetEventInterface() override { return static_cast<ICalcEvents*>(this); }
//       void Result(double value) override;  // slot 0 ...
//   };
//   auto* sink = new RAZOdiz::CEVENT(source, receiver, GUID_NULL);
//   receiver->Release();                     // the sink holds one
//   if (sink->Connect() != 0) ...            // not connected
//   ...
//   sink->Unadvise();
//   sink->Release();
//
// The sink needs no type library of its own: it reads the event interface
// from the source's class information and builds at run time the method
// table from which OLE Automation makes a standard IDispatch; an event is
// that object's Invoke, which calls the receiver's slot by its position.
//
// Kept true:
//  1. The sink holds one reference on the source and one on the receiver
//     from construction to destruction.
//  2. Connected only after an Advise that succeeded, until Unadvise; a
//     failed Connect leaves it not connected, and Unadvise then does nothing.
//  3. The tables and the names in them are freed once, by the destruction.
//  4. Counts are plain: user-interface thread, single-threaded apartment.
#pragma once

#include <windows.h>

#include <oleauto.h>

#include "gxtk/ole/unknown.h"

namespace RAZOdiz {

class CEVTUNKNOWN : public CUNKNOWN {
public:
    // The sub-object whose virtual table holds the event methods.
    virtual void* GetEventInterface() = 0;
};

class CEVENT : public IUnknown {
public:
    // iid GUID_NULL: the source's default outgoing dispatch interface.
    CEVENT(IUnknown* source, CEVTUNKNOWN* receiver, REFIID iid);
    CEVENT(const CEVENT&) = delete;
    CEVENT& operator=(const CEVENT&) = delete;

    // IUnknown itself; IDispatch: the standard dispatch object's.
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    virtual ~CEVENT();

    // Builds the dispatch object, then advises the source: 0, or the
    // failing step's code (1 when the source refuses the connection).
    short Connect() noexcept;
    // Disconnects when connected; always 0.
    short Unadvise() noexcept;

    bool IsConnected() const noexcept { return m_connected != 0; }
    // The event interface, once looked up.
    const IID& GetEventIid() const noexcept { return m_iid; }
    // The method table built by Connect (null before).
    const INTERFACEDATA* GetInterfaceData() const noexcept { return m_interface; }
    UINT GetParamCount() const noexcept { return m_paramCount; }

private:
    short BuildDispatch() noexcept;
    short Advise() noexcept;
    void FreeDispatch() noexcept;

    LONG m_refs = 1;
    INTERFACEDATA* m_interface = nullptr;
    METHODDATA* m_methods = nullptr;
    PARAMDATA* m_params = nullptr;
    IUnknown* m_dispatch = nullptr;
    ITypeInfo* m_typeInfo = nullptr;
    IID m_iid;
    CEVTUNKNOWN* m_receiver;
    DWORD m_cookie = 0;
    UINT m_methodCount = 0;
    UINT m_paramCount = 0;
    BOOL m_connected = FALSE;
    IUnknown* m_source;
};

} // namespace RAZOdiz
