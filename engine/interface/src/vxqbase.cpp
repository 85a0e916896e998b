// Description queries on an open base: the base's engine object gives the
// module, description set and version, and the resource query answers. The
// engine's call bracket is not entered: only those properties are read.
#include "gxcore/boundary.h"
#include "gxcore/failinfo.h"
#include "vodex/intf/vxq.h"
#include "vxqres.h"

using namespace VodexCore;

namespace {

constexpr short MAXBASE = 29;

VXQBASEACCESS* g_access = nullptr;

// The registered access (tests), else the back-end manager's.
VXQBASEACCESS* Access()
{
    return g_access ? g_access : Vxq::ManagerAccess();
}

VXQBASEINFO OpenBase(short base)
{
    VXQBASEINFO info;
    VXQBASEACCESS* access = Access();
    if (base < 0 || base > MAXBASE || !access || !access->GetBaseInfo(base, &info))
        Fail(VXERR_NOTOPEN, VXERR_NOTOPEN);
    if (info.nResId == 0) Fail(VodexCore::VXERR_NORESOURCE, VodexCore::VXERR_NORESOURCE);
    return info;
}

template <class F> short OnBase(short base, F&& query)
{
    return GXCore::Boundary([&]() -> short {
        const VXQBASEINFO info = OpenBase(base);
        return query(info.hInstance, info.nResId, long(info.nVersion));
    });
}

template <class F> short OnBaseIndex(short base, short index, F&& query)
{
    return GXCore::Boundary([&]() -> short {
        const VXQBASEINFO info = OpenBase(base);
        if (index < 0 || index >= info.nIndexNb)
            Fail(VodexCore::VXERR_BADINDEXNUM, VodexCore::VXERR_BADINDEXNUM);
        return query(info.hInstance, info.nResId, long(info.nVersion));
    });
}

} // namespace

namespace VodexCore {

void VxqSetBaseAccess(VXQBASEACCESS* access)
{
    g_access = access;
}

uint32_t Vxq::ApplIntfVersion()
{
    VXQBASEACCESS* access = Access();
    return access ? access->GetApplIntfVersion() : 0;
}

} // namespace VodexCore

// Each open-base query calls its resource twin with the base's module, set
// and version followed by its own arguments.
#define VXQ_ON_BASE(name, params, args)                                                                      \
    short VXQ_Get##name(short base, VXQ_UNPAREN params)                                                      \
    {                                                                                                        \
        return OnBase(base, [&](HINSTANCE m, short s, long v) {                                              \
            return VXQ_ResGet##name(m, s, v, VXQ_UNPAREN args);                                              \
        });                                                                                                  \
    }
#define VXQ_UNPAREN(...) __VA_ARGS__

extern "C" {

VXQ_ON_BASE(BaseName, (char* name), (name))
VXQ_ON_BASE(BaseShortName, (char* name), (name))
VXQ_ON_BASE(FileName, (short id, char* name), (id, name))
VXQ_ON_BASE(FileShortName, (short id, char* name), (id, name))
VXQ_ON_BASE(VracName, (short id, char* name), (id, name))
VXQ_ON_BASE(VracShortName, (short id, char* name), (id, name))
VXQ_ON_BASE(FieldName, (short id, char* name), (id, name))
VXQ_ON_BASE(FieldShortName, (short id, char* name), (id, name))
VXQ_ON_BASE(IndexName, (short id, char* name), (id, name))
VXQ_ON_BASE(IndexShortName, (short id, char* name), (id, name))
VXQ_ON_BASE(FileInd, (short id, short* pos), (id, pos))
VXQ_ON_BASE(VracInd, (short id, short* pos), (id, pos))
VXQ_ON_BASE(IndexInd, (short id, short* pos), (id, pos))
VXQ_ON_BASE(FieldType, (short id, short* pos), (id, pos))
VXQ_ON_BASE(IFileName, (short file, char* name), (file, name))
VXQ_ON_BASE(IFileShortName, (short file, char* name), (file, name))
VXQ_ON_BASE(IVracName, (short vrac, char* name), (vrac, name))
VXQ_ON_BASE(IVracShortName, (short vrac, char* name), (vrac, name))
VXQ_ON_BASE(IFieldName, (short field, char* name), (field, name))
VXQ_ON_BASE(IFieldShortName, (short field, char* name), (field, name))
VXQ_ON_BASE(IFileType, (short file, short* type), (file, type))
VXQ_ON_BASE(IVracType, (short vrac, short* type), (vrac, type))
VXQ_ON_BASE(Type, (short type, short* desc), (type, desc))
VXQ_ON_BASE(Field, (short field, short* desc), (field, desc))
VXQ_ON_BASE(FieldVal, (short id, const void* record, void* value), (id, record, value))

short VXQ_GetIIndexName(short base, short index, char* name)
{
    return OnBaseIndex(base, index, [&](HINSTANCE m, short s, long v) {
        return VXQ_ResGetIIndexName(m, s, v, index, name);
    });
}

short VXQ_GetIIndexShortName(short base, short index, char* name)
{
    return OnBaseIndex(base, index, [&](HINSTANCE m, short s, long v) {
        return VXQ_ResGetIIndexShortName(m, s, v, index, name);
    });
}

short VXQ_SetFieldVal(short base, short id, void* record, const void* value)
{
    return OnBase(
        base, [&](HINSTANCE m, short s, long v) { return VXQ_ResSetFieldVal(m, s, v, id, record, value); });
}

} // extern "C"
