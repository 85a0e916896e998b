// The ambient properties of a hosted control: five properties through a
// dispatch interface built at run time from a static method table.
//
// When the type information could not be built, the object still answers:
// no type information is offered (count 0, GetTypeInfo DISP_E_BADINDEX),
// names are unknown, and Invoke answers the five properties' values by hand,
// so that a control keeps seeing the host as in user mode.
#include <cstring>

#include "gxtk/base/procguard.h"
#include "ole/olehost_internal.h"

namespace {

METHODDATA AmbientMethods[] = {
    {const_cast<OLECHAR*>(L"LocaleID"), nullptr, DISPID_AMBIENT_LOCALEID, 0, CC_CDECL, 0,
     DISPATCH_PROPERTYGET, VT_I4},
    {const_cast<OLECHAR*>(L"UserMode"), nullptr, DISPID_AMBIENT_USERMODE, 1, CC_CDECL, 0,
     DISPATCH_PROPERTYGET, VT_BOOL},
    {const_cast<OLECHAR*>(L"DisplayAsDefault"), nullptr, DISPID_AMBIENT_DISPLAYASDEFAULT, 2, CC_CDECL, 0,
     DISPATCH_PROPERTYGET, VT_BOOL},
    {const_cast<OLECHAR*>(L"ShowGrabHandles"), nullptr, DISPID_AMBIENT_SHOWGRABHANDLES, 3, CC_CDECL, 0,
     DISPATCH_PROPERTYGET, VT_BOOL},
    {const_cast<OLECHAR*>(L"ShowHatching"), nullptr, DISPID_AMBIENT_SHOWHATCHING, 4, CC_CDECL, 0,
     DISPATCH_PROPERTYGET, VT_BOOL},
};
INTERFACEDATA AmbientTable = {AmbientMethods, sizeof AmbientMethods / sizeof AmbientMethods[0]};

VARIANT_BOOL AsVariantBool(BOOL value)
{
    return value ? VARIANT_TRUE : VARIANT_FALSE;
}

bool IsAmbient(DISPID id)
{
    for (const METHODDATA& m : AmbientMethods)
        if (m.dispid == id) return true;
    return false;
}

// Under Wine the type information built from a method table is a class
// whose Invoke fails: its first implemented interface is the one to call.
ITypeInfo* CallableInfo(ITypeInfo* built)
{
    TYPEATTR* attr = nullptr;
    if (FAILED(built->GetTypeAttr(&attr)) || !attr) return built;
    const bool isClass = attr->typekind == TKIND_COCLASS;
    built->ReleaseTypeAttr(attr);
    HREFTYPE ref = 0;
    ITypeInfo* first = nullptr;
    if (!isClass || FAILED(built->GetRefTypeOfImplType(0, &ref)) ||
        FAILED(built->GetRefTypeInfo(ref, &first)) || !first)
        return built;
    built->Release();
    return first;
}

} // namespace

namespace RAZOdiz {

LONG CAMBIENTPROP::LocaleID()
{
    return 0;
}

VARIANT_BOOL CAMBIENTPROP::UserMode()
{
    return AsVariantBool(m_host ? m_host->AmbientUserMode() : TRUE);
}

VARIANT_BOOL CAMBIENTPROP::DisplayAsDefault()
{
    return VARIANT_TRUE;
}

VARIANT_BOOL CAMBIENTPROP::ShowGrabHandles()
{
    return AsVariantBool(m_host ? m_host->AmbientShowGrabHandles() : FALSE);
}

VARIANT_BOOL CAMBIENTPROP::ShowHatching()
{
    return AsVariantBool(m_host ? m_host->AmbientShowHatching() : FALSE);
}

CDISPAMBIENT::~CDISPAMBIENT()
{
    if (m_typeInfo) m_typeInfo->Release();
}

HRESULT CDISPAMBIENT::BuildTypeInfo() noexcept
{
    ITypeInfo* built = nullptr;
    HRESULT hr = CreateDispTypeInfo(&AmbientTable, LOCALE_SYSTEM_DEFAULT, &built);
    if (FAILED(hr) || !built) return FAILED(hr) ? hr : E_FAIL;
    if (m_typeInfo) m_typeInfo->Release();
    m_typeInfo = CallableInfo(built);
    return S_OK;
}

STDMETHODIMP CDISPAMBIENT::QueryInterface(REFIID iid, void** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IDispatch)) return E_NOINTERFACE;
    *out = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CDISPAMBIENT::AddRef()
{
    return static_cast<ULONG>(++m_refs);
}

STDMETHODIMP_(ULONG) CDISPAMBIENT::Release()
{
    LONG left = --m_refs;
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

STDMETHODIMP CDISPAMBIENT::GetTypeInfoCount(UINT* count)
{
    if (!count) return E_FAIL;
    *count = m_typeInfo ? 1 : 0;
    return S_OK;
}

STDMETHODIMP CDISPAMBIENT::GetTypeInfo(UINT index, LCID, ITypeInfo** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    if (index != 0 || !m_typeInfo) return DISP_E_BADINDEX;
    m_typeInfo->AddRef();
    *out = m_typeInfo;
    return S_OK;
}

STDMETHODIMP CDISPAMBIENT::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    if (m_typeInfo) return DispGetIDsOfNames(m_typeInfo, names, count, ids);
    for (UINT i = 0; ids && i < count; ++i) ids[i] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
}

STDMETHODIMP CDISPAMBIENT::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                  EXCEPINFO* exception, UINT* argError)
{
    if (!IsAmbient(id)) return E_NOTIMPL;
    return GxProcGuard("CDISPAMBIENT::Invoke", HRESULT(E_UNEXPECTED), [&]() -> HRESULT {
        ITypeInfoAmbientProperties* getters = this;
        if (m_typeInfo)
            return DispInvoke(getters, m_typeInfo, id, flags, params, result, exception, argError);
        if (!(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
        if (!result) return S_OK;
        VariantInit(result);
        if (id == DISPID_AMBIENT_LOCALEID) {
            result->vt = VT_I4;
            result->lVal = getters->LocaleID();
            return S_OK;
        }
        result->vt = VT_BOOL;
        result->boolVal = id == DISPID_AMBIENT_USERMODE           ? getters->UserMode()
                          : id == DISPID_AMBIENT_DISPLAYASDEFAULT ? getters->DisplayAsDefault()
                          : id == DISPID_AMBIENT_SHOWGRABHANDLES  ? getters->ShowGrabHandles()
                                                                  : getters->ShowHatching();
        return S_OK;
    });
}

} // namespace RAZOdiz
