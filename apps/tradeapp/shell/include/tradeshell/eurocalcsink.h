// The receiver of the euro calculator's events: five methods in the order
// of the calculator's events interface, each answered through the
// calculator's properties (by name, on its IDispatch).
#pragma once

#include <windows.h>

#include <oaidl.h>

#include "gxmod/event.h"

// The events interface's methods, in slot order.
class IQuorCalculetteEvents {
public:
    virtual HRESULT STDMETHODCALLTYPE GetMontant() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetMontant() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDevise() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetDevise() = 0;
    virtual HRESULT STDMETHODCALLTYPE Quit() = 0;

protected:
    ~IQuorCalculetteEvents() = default;
};

class ICALCEVT : public RAZOdiz::CEVTUNKNOWN, public IQuorCalculetteEvents {
public:
    // The calculator whose properties the events read and write (not held:
    // the connection holds it).
    explicit ICALCEVT(IDispatch* calculator) : m_calc(calculator) {}
    void* GetEventInterface() override { return static_cast<IQuorCalculetteEvents*>(this); }
    HRESULT STDMETHODCALLTYPE GetMontant() override;
    HRESULT STDMETHODCALLTYPE SetMontant() override;
    HRESULT STDMETHODCALLTYPE GetDevise() override;
    HRESULT STDMETHODCALLTYPE SetDevise() override;
    HRESULT STDMETHODCALLTYPE Quit() override;

private:
    IDispatch* m_calc;
};

// A property of an automation object by name; the COM failure is raised.
void CalcPutProperty(IDispatch* object, const wchar_t* name, const VARIANT& value);
VARIANT CalcGetProperty(IDispatch* object, const wchar_t* name);
