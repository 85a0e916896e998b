// C API without a base: start and end of the engine, the implementations,
// versions, description resources and the saved contexts.
#include <cstring>

#include "vxcall.h"

using namespace VodexIntf;
using namespace VodexCore;

namespace {

// The "VDXB" resource of a description set, read in place.
const unsigned char* DescResource(HINSTANCE instance, short resId, DWORD* size)
{
    HRSRC res = FindResourceA(instance, MAKEINTRESOURCEA(static_cast<WORD>(resId)), "VDXB");
    if (!res) Fail(VXERR_NORESOURCE, VXERR_NORESOURCE);
    HGLOBAL h = LoadResource(instance, res);
    const void* p = h ? LockResource(h) : nullptr;
    *size = SizeofResource(instance, res);
    if (!p || *size < 4) Fail(VXERR_NORESOURCE, VXERR_NORESOURCE);
    return static_cast<const unsigned char*>(p);
}

uint32_t ReadLE32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

short CopyText(const char* text, char* out)
{
    Need(out);
    std::strcpy(out, text ? text : "");
    return 0;
}

} // namespace

extern "C" {

// ---- start and end ------------------------------------------------------------------------

short WINAPI VX_Init(VXMESSPROC messProc, short cacheSize, const char* applName, uint32_t intfVersion)
{
    return Call([&] {
        VODEXMANAGER& m = VODEXMANAGER::Get();
        m.LoadImplementations();
        m.Init(intfVersion, applName, cacheSize, messProc);
    });
}

void WINAPI VX_End(void)
{
    Call([] { VODEXMANAGER::Get().End(); });
}

void WINAPI VX_SetCreator(uint32_t creator)
{
    Call([&] { VODEXMANAGER::Get().SetCreator(creator); });
}

// ---- implementations ------------------------------------------------------------------------

short WINAPI VX_SetDefaultImplementation(short number)
{
    return Call([&] { VODEXMANAGER::Get().SetDefaultImplementation(number); });
}

short WINAPI VX_GetDefaultImplementation(void)
{
    short r = 0;
    return Call([&] { r = VODEXMANAGER::Get().GetDefaultImplementation(); }) ? 0 : r;
}

short WINAPI VX_SetApplImplementation(short number)
{
    return Call([&] { VODEXMANAGER::Get().SetApplImplementation(number); });
}

short WINAPI VX_GetApplImplementation(void)
{
    short r = 0;
    return Call([&] { r = VODEXMANAGER::Get().GetApplImplementation(); }) ? 0 : r;
}

short WINAPI VX_GetNbImplementation(void)
{
    short r = 0;
    return Call([&] { r = VODEXMANAGER::Get().GetNbImplementation(); }) ? 0 : r;
}

short WINAPI VX_GetImplementationDescription(short position, char* text)
{
    return Call([&] { return CopyText(VODEXMANAGER::Get().GetImplementationDescription(position), text); });
}

short WINAPI VX_GetImplementationIdentifier(short position, char* text)
{
    return Call([&] { return CopyText(VODEXMANAGER::Get().GetImplementationIdentifier(position), text); });
}

uint32_t WINAPI VX_GetImplementationVersion(short position)
{
    uint32_t r = 0;
    return Call([&] { r = VODEXMANAGER::Get().GetImplementationVersion(position); }) ? 0 : r;
}

uint32_t WINAPI VX_GetImplementationVersionIntf(short position)
{
    uint32_t r = 0;
    return Call([&] { r = VODEXMANAGER::Get().GetImplementationVersionIntf(position); }) ? 0 : r;
}

short WINAPI VX_GetImplementationAcces(short position)
{
    short r = 0;
    return Call([&] { r = VODEXMANAGER::Get().GetImplementationAcces(position); }) ? 0 : r;
}

short WINAPI VX_IsImplementationValid(short number)
{
    short r = 0;
    return Call([&] { r = VODEXMANAGER::Get().IsImplementationValid(number); }) ? 0 : r;
}

uint32_t WINAPI VX_GetImplementationCurrentVersionIntf(void)
{
    return VX_IMPL_VERSION;
}

// ---- versions and description resources --------------------------------------------------------

uint32_t WINAPI VX_GetVers(void)
{
    return VX_VERSION;
}

uint32_t WINAPI VX_GetVersInterface(void)
{
    return VX_INTF_VERSION;
}

short WINAPI VX_GetBaseResVers(HINSTANCE instance, short resId, uint32_t* version)
{
    return Call([&] {
        Need(version);
        DWORD size = 0;
        *version = ReadLE32(DescResource(instance, resId, &size));
    });
}

short WINAPI VX_GetFileResVers(HINSTANCE instance, short resId, uint32_t* version)
{
    return Call([&] {
        Need(version);
        DWORD size = 0;
        const unsigned char* p = DescResource(instance, resId, &size);
        if (ReadLE32(p) == 0x20003) {
            *version = 0;
            return;
        }
        if (size < 52) Fail(VXERR_BADBLOCKREAD, VXERR_BADBLOCKREAD);
        *version = ReadLE32(p + 48);
    });
}

// ---- saved contexts ------------------------------------------------------------------------

HGLOBAL WINAPI VX_Save(void)
{
    HGLOBAL h = nullptr;
    Call([&] { h = VODEXMANAGER::Get().SaveContext(); });
    return h;
}

void WINAPI VX_Restore(HGLOBAL block)
{
    Call([&] {
        if (VODEXMANAGER* m = VODEXMANAGER::Existing())
            m->RestoreContext(block);
        else if (block)
            GlobalFree(block);
    });
}

// Test hook: the folder where the back-end libraries are looked for (null or
// empty: beside this library). Takes effect at the next loading.
__declspec(dllexport) void WINAPI VodexIntfSetImplementationFolder(const char* folder)
{
    Call([&] { VODEXMANAGER::SetImplementationFolder(folder); });
}

} // extern "C"
