// A DLL that starts normally: its texts, its resource modules and a fault
// in its own code.
#include "modlog.h"

class CMODRESMODULE : public CLOGMODULE<CMODRESMODULE> {};

GXCORE_MODULE_DLLMAIN(CMODRESMODULE)

namespace {
GXCore::CMODULEDLL* Module()
{
    return CMODRESMODULE::Instance();
}
volatile int* volatile g_nowhere = nullptr;
} // namespace

extern "C" {

__declspec(dllexport) int ModResLoadText(unsigned id, char* buf, int size)
{
    return Module()->LoadText(id, buf, size);
}

__declspec(dllexport) void ModResAdd(HINSTANCE h)
{
    Module()->AddResourceModule(h);
}

__declspec(dllexport) void ModResRemove(HINSTANCE h)
{
    Module()->RemoveResourceModule(h);
}

__declspec(dllexport) HINSTANCE ModResInstance()
{
    return GXCore::GetModuleInstance();
}

// A null dereference in this module's own code, caught at its boundary.
__declspec(dllexport) short ModResFault(unsigned* systemCode)
{
    GXCore::FAILINFO fail;
    short code = GXCore::Boundary(fail, [] { return static_cast<short>(*g_nowhere); });
    *systemCode = fail._exception_code();
    return code;
}

} // extern "C"
