// The data-format enumerator (IEnumFORMATETC) that the toolkit's data
// objects hand out, over its own copy of a list of FORMATETC descriptions.
//
// Kept true:
//  1. The position is the index of the last description handed out, -1
//     before the first; it never passes count - 1.
//  2. No two descriptions share a clipboard format (compared on 16 bits).
//  3. A clone owns its own copy and lives independently of its source.
#pragma once

#include <windows.h>

#include <objidl.h>

#include "gxtk/base/hdlarray.h"

namespace RAZOdiz {

class CENUMFORMATETC : public IEnumFORMATETC {
public:
    // One reference, no formats, before the first.
    CENUMFORMATETC() = default;
    CENUMFORMATETC(const CENUMFORMATETC&) = delete;
    CENUMFORMATETC& operator=(const CENUMFORMATETC&) = delete;

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    // S_OK when all count were fetched, else S_FALSE (fewer, maybe none).
    STDMETHODIMP Next(ULONG count, FORMATETC* out, ULONG* fetched) override;
    // S_FALSE without moving when it would reach or pass the end.
    STDMETHODIMP Skip(ULONG count) override;
    STDMETHODIMP Reset() override;
    STDMETHODIMP Clone(IEnumFORMATETC** out) override;
    virtual ~CENUMFORMATETC();

    // 0; 1 when the clipboard format is there already (not added); the
    // handle array's code when memory runs out.
    short AddFormat(const FORMATETC& format) noexcept;
    // The handle array's code for an index outside the list.
    short GetFormat(long index, FORMATETC* out) const noexcept;
    long GetFormatCount() const noexcept;
    // One more reference, for the caller the enumerator is handed to.
    CENUMFORMATETC* AddRefAndReturn() noexcept;

private:
    LONG m_refs = 1;
    HDLARRAY m_formats = nullptr; // FORMATETC records, created on the first addition
    LONG m_position = -1;
};

} // namespace RAZOdiz
