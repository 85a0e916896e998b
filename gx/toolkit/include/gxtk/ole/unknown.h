// The toolkit's smallest COM building block: a reference-counted IUnknown.
//
// Every toolkit COM object lives on the user-interface thread, in the
// single-threaded apartment the module opens: counts are plain integers,
// not interlocked. An object starts with one reference, its creator's.
#pragma once

#include <windows.h>

#include <unknwn.h>

namespace RAZOdiz {

class CUNKNOWN : public IUnknown {
public:
    CUNKNOWN() = default;
    CUNKNOWN(const CUNKNOWN&) = delete;
    CUNKNOWN& operator=(const CUNKNOWN&) = delete;

    // IUnknown only; *out is null for anything else.
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    // Deletes the object when the count reaches 0.
    STDMETHODIMP_(ULONG) Release() override;
    virtual ~CUNKNOWN() = default;

protected:
    LONG m_refs = 1;
};

} // namespace RAZOdiz
