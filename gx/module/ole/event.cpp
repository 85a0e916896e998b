// The event sink: a standard IDispatch built at run time from the source's
// event interface, calling the receiver by virtual-table position.
// Invariants: gxmod/event.h.
#include "gxmod/event.h"

#include <cstring>

#include <ocidl.h>
#include <olectl.h>

#include "gxcore/boundary.h"
#include "gxtk/base/procguard.h"

using namespace GXCore::ErrCodes;

namespace {

// GetNames fills a buffer of this many names: the function's and at most
// one fewer parameters.
constexpr UINT kNameBuffer = 256;
constexpr INT kDefaultSource = IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE;

template <class T> void ReleaseOf(T*& p)
{
    if (p) p->Release();
    p = nullptr;
}

void Check(HRESULT hr)
{
    if (FAILED(hr)) Fail(1, 1);
}

// The class type information of the source; fills iid with its default
// outgoing interface when it is GUID_NULL.
ITypeInfo* ClassInfoOf(IUnknown* source, IID& iid)
{
    ITypeInfo* info = nullptr;
    IProvideClassInfo2* info2 = nullptr;
    if (SUCCEEDED(source->QueryInterface(IID_IProvideClassInfo2, reinterpret_cast<void**>(&info2))) &&
        info2) {
        HRESULT hr = info2->GetClassInfo(&info);
        if (SUCCEEDED(hr) && IsEqualGUID(iid, GUID_NULL)) {
            GUID found = GUID_NULL;
            if (SUCCEEDED(info2->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &found))) iid = found;
        }
        info2->Release();
        return info;
    }
    IProvideClassInfo* info1 = nullptr;
    source->QueryInterface(IID_IProvideClassInfo, reinterpret_cast<void**>(&info1));
    FailNull(info1);
    info1->GetClassInfo(&info);
    info1->Release();
    if (!info || !IsEqualGUID(iid, GUID_NULL)) return info;
    TYPEATTR* attr = nullptr;
    if (FAILED(info->GetTypeAttr(&attr)) || !attr) {
        info->Release();
        Fail(1, 1);
    }
    const WORD implTypes = attr->cImplTypes;
    info->ReleaseTypeAttr(attr);
    for (UINT i = 0; i < implTypes; ++i) {
        INT flags = 0;
        if (FAILED(info->GetImplTypeFlags(i, &flags)) || (flags & kDefaultSource) != kDefaultSource) continue;
        HREFTYPE ref = 0;
        ITypeInfo* events = nullptr;
        if (FAILED(info->GetRefTypeOfImplType(i, &ref)) || FAILED(info->GetRefTypeInfo(ref, &events))) break;
        TYPEATTR* eventAttr = nullptr;
        if (SUCCEEDED(events->GetTypeAttr(&eventAttr)) && eventAttr) {
            iid = eventAttr->guid;
            events->ReleaseTypeAttr(eventAttr);
        }
        events->Release();
        break;
    }
    return info;
}

// What OLE Automation builds from a method table is, under Wine, a class
// whose Invoke fails: its first implemented interface is the one to call.
ITypeInfo* CallableInfo(ITypeInfo* built)
{
    TYPEATTR* attr = nullptr;
    if (FAILED(built->GetTypeAttr(&attr)) || !attr) return built;
    const bool isClass = attr->typekind == TKIND_COCLASS;
    built->ReleaseTypeAttr(attr);
    if (!isClass) return built;
    HREFTYPE ref = 0;
    ITypeInfo* first = nullptr;
    if (FAILED(built->GetRefTypeOfImplType(0, &ref)) || FAILED(built->GetRefTypeInfo(ref, &first)) || !first)
        return built;
    built->Release();
    return first;
}

} // namespace

namespace RAZOdiz {

CEVENT::CEVENT(IUnknown* source, CEVTUNKNOWN* receiver, REFIID iid)
    : m_iid(iid), m_receiver(receiver), m_source(source)
{
    if (m_receiver) m_receiver->AddRef();
    if (m_source) m_source->AddRef();
}

CEVENT::~CEVENT()
{
    if (m_connected) Unadvise();
    FreeDispatch();
    ReleaseOf(m_source);
    if (m_receiver) m_receiver->Release();
}

STDMETHODIMP CEVENT::QueryInterface(REFIID iid, void** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    if (IsEqualIID(iid, IID_IUnknown)) {
        *out = static_cast<IUnknown*>(this);
        AddRef();
        return S_OK;
    }
    if (IsEqualIID(iid, IID_IDispatch) && m_dispatch) return m_dispatch->QueryInterface(IID_IDispatch, out);
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CEVENT::AddRef()
{
    return static_cast<ULONG>(++m_refs);
}

STDMETHODIMP_(ULONG) CEVENT::Release()
{
    LONG left = --m_refs;
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

short CEVENT::Connect() noexcept
{
    Unadvise(); // a second Connect replaces the first connection
    short code = BuildDispatch();
    return code ? code : Advise();
}

short CEVENT::BuildDispatch() noexcept
{
    ITypeInfo* events = nullptr;
    FUNCDESC* func = nullptr;
    ITypeInfo* built = nullptr;
    short namesResult = 0;
    // Built again on a second Connect: the first tables go.
    FreeDispatch();
    m_methodCount = 0;
    m_paramCount = 0;
    GXCore::FAILINFO fail;
    short code = GXCore::Boundary(fail, [&] {
        FailNull(m_source);
        m_interface = static_cast<INTERFACEDATA*>(CoTaskMemAlloc(sizeof(INTERFACEDATA)));
        FailNull(m_interface);
        std::memset(m_interface, 0, sizeof(INTERFACEDATA));

        ITypeInfo* classInfo = ClassInfoOf(m_source, m_iid);
        FailNull(classInfo);
        ITypeLib* library = nullptr;
        UINT index = 0;
        classInfo->GetContainingTypeLib(&library, &index);
        classInfo->Release();
        FailNull(library);
        library->GetTypeInfoOfGuid(m_iid, &events);
        library->Release();
        FailNull(events);

        TYPEATTR* attr = nullptr;
        Check(events->GetTypeAttr(&attr));
        m_methodCount = attr->cFuncs;
        events->ReleaseTypeAttr(attr);
        if (m_methodCount == 0) Fail(1, 1);
        for (UINT i = 0; i < m_methodCount; ++i) {
            Check(events->GetFuncDesc(i, &func));
            // The name buffer takes the function's name and 255 parameters.
            if (static_cast<UINT>(func->cParams) + 1 > kNameBuffer) Fail(1, 1);
            m_paramCount += static_cast<UINT>(func->cParams);
            events->ReleaseFuncDesc(func);
            func = nullptr;
        }

        m_methods = static_cast<METHODDATA*>(CoTaskMemAlloc(m_methodCount * sizeof(METHODDATA)));
        FailNull(m_methods);
        std::memset(m_methods, 0, m_methodCount * sizeof(METHODDATA));
        if (m_paramCount) {
            m_params = static_cast<PARAMDATA*>(CoTaskMemAlloc(m_paramCount * sizeof(PARAMDATA)));
            FailNull(m_params);
            std::memset(m_params, 0, m_paramCount * sizeof(PARAMDATA));
        }
        m_interface->pmethdata = m_methods;
        m_interface->cMembers = m_methodCount;

        UINT nextParam = 0;
        for (UINT i = 0; i < m_methodCount; ++i) {
            Check(events->GetFuncDesc(i, &func));
            BSTR names[kNameBuffer] = {};
            UINT got = 0;
            HRESULT hr = events->GetNames(func->memid, names, func->cParams + 1, &got);
            namesResult = FAILED(hr) ? GXCore::CvtPlatformCode(static_cast<unsigned int>(hr)) : 0;
            METHODDATA& m = m_methods[i];
            m.szName = got > 0 ? SysAllocString(names[0]) : nullptr;
            m.dispid = func->memid;
            m.iMeth = i;
            m.cc = CC_CDECL;
            m.cArgs = static_cast<UINT>(func->cParams);
            m.wFlags = static_cast<WORD>(func->invkind);
            m.vtReturn = VT_EMPTY;
            if (func->cParams > 0) {
                m.ppdata = &m_params[nextParam];
                for (SHORT p = 0; p < func->cParams; ++p, ++nextParam) {
                    m_params[nextParam].szName =
                        static_cast<UINT>(p) + 1 < got ? SysAllocString(names[p + 1]) : nullptr;
                    m_params[nextParam].vt = func->lprgelemdescParam[p].tdesc.vt;
                }
            }
            for (UINT n = 0; n < got; ++n) SysFreeString(names[n]);
            events->ReleaseFuncDesc(func);
            func = nullptr;
        }
        ReleaseOf(events);

        if (CreateDispTypeInfo(m_interface, LOCALE_SYSTEM_DEFAULT, &built) != S_OK || !built) Fail(1, 1);
        m_typeInfo = CallableInfo(built);
        built = nullptr;
        if (CreateStdDispatch(this, m_receiver->GetEventInterface(), m_typeInfo, &m_dispatch) != S_OK)
            Fail(1, 1);
    });
    if (code) {
        if (func && events) events->ReleaseFuncDesc(func);
        ReleaseOf(events);
        ReleaseOf(built);
        ReleaseOf(m_typeInfo);
        return 1;
    }
    return namesResult;
}

short CEVENT::Advise() noexcept
{
    IConnectionPointContainer* container = nullptr;
    IConnectionPoint* point = nullptr;
    HRESULT advised = E_FAIL;
    GXCore::FAILINFO fail;
    short code = GXCore::Boundary(fail, [&] {
        m_source->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container));
        if (!container) Fail(1, 1);
        container->FindConnectionPoint(m_iid, &point);
        if (!point) Fail(1, 1);
        advised = point->Advise(m_dispatch, &m_cookie);
    });
    ReleaseOf(point);
    ReleaseOf(container);
    if (code) return 1;
    // A refused connection is a failure of its own: the sink stays apart.
    if (FAILED(advised)) {
        GxProcReport("CEVENT::Advise", GXCore::FAILINFO(static_cast<unsigned int>(advised)));
        m_cookie = 0;
        return 1;
    }
    m_connected = TRUE;
    return 0;
}

short CEVENT::Unadvise() noexcept
{
    if (!m_connected) return 0;
    IConnectionPointContainer* container = nullptr;
    IConnectionPoint* point = nullptr;
    if (m_source)
        m_source->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container));
    if (container) container->FindConnectionPoint(m_iid, &point);
    if (point) point->Unadvise(m_cookie);
    ReleaseOf(point);
    ReleaseOf(container);
    m_connected = FALSE;
    return 0;
}

void CEVENT::FreeDispatch() noexcept
{
    if (m_methods) {
        for (UINT i = 0; i < m_methodCount; ++i) SysFreeString(m_methods[i].szName);
        CoTaskMemFree(m_methods);
    }
    if (m_params) {
        for (UINT i = 0; i < m_paramCount; ++i) SysFreeString(m_params[i].szName);
        CoTaskMemFree(m_params);
    }
    if (m_interface) CoTaskMemFree(m_interface);
    m_methods = nullptr;
    m_params = nullptr;
    m_interface = nullptr;
    ReleaseOf(m_typeInfo);
    ReleaseOf(m_dispatch);
}

} // namespace RAZOdiz
