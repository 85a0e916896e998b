// Resource modules and the resource search (order and rules in ressearch.h).
#include "gxtk/base/ressearch.h"

#include "gxcore/errcodes.h"
#include "gxtk/base/hdlarray.h"

using namespace GXCore;

namespace {

// Module handles, pointer-sized, in the order of addition.
HDLARRAY g_modules = nullptr;

} // namespace

short ResModuleListInit() noexcept
{
    if (g_modules) return 0;
    g_modules = HdlArrayNew(sizeof(HINSTANCE), 0);
    return g_modules ? 0 : GXERR_NOMEMORY;
}

void ResModuleListFree() noexcept
{
    if (g_modules) HdlArrayFree(g_modules);
    g_modules = nullptr;
}

short ResModuleAdd(HINSTANCE module) noexcept
{
    return HdlArrayAppend(&g_modules, &module);
}

short ResModuleRemove(HINSTANCE module) noexcept
{
    long i = HdlArrayFind(g_modules, 0, -1, sizeof module, &module);
    if (i < 0 || HdlArrayDelete(&g_modules, i) != 0) return GXERR_NOMEMORY;
    return 0;
}

bool ResFindInModule(HINSTANCE module, LPCSTR type, UINT id, HINSTANCE* outModule, HGLOBAL* outHandle,
                     DWORD* outSize) noexcept
{
    if (type == RT_STRING) {
        // An empty text is no text: the search goes on to the next module.
        char buf[2];
        if (LoadStringA(module, id, buf, sizeof buf) < 1) return false;
    } else {
        HRSRC res = FindResourceA(module, MAKEINTRESOURCEA(id), type);
        if (!res) return false;
        if (outSize) *outSize = SizeofResource(module, res);
        if (outHandle) *outHandle = LoadResource(module, res);
    }
    if (outModule) *outModule = module;
    return true;
}

bool ResSearch(LPCSTR type, UINT id, HINSTANCE* outModule, HGLOBAL* outHandle, DWORD* outSize) noexcept
{
    for (long i = HdlArrayCount(g_modules) - 1; i >= 0; --i) {
        HINSTANCE module = nullptr;
        if (HdlArrayGet(g_modules, i, &module) != 0) break;
        if (ResFindInModule(module, type, id, outModule, outHandle, outSize)) return true;
    }
    return false;
}

HINSTANCE ResFindModule(LPCSTR type, UINT id) noexcept
{
    HINSTANCE module = nullptr;
    return ResSearch(type, id, &module, nullptr, nullptr) ? module : nullptr;
}

HGLOBAL ResLoadEx(HINSTANCE module, LPCSTR type, UINT id, DWORD* outSize) noexcept
{
    HGLOBAL handle = nullptr;
    if (module) {
        if (!ResFindInModule(module, type, id, nullptr, &handle, outSize)) return nullptr;
    } else if (!ResSearch(type, id, nullptr, &handle, outSize)) {
        return nullptr;
    }
    return handle;
}

HGLOBAL ResLoad(HINSTANCE module, LPCSTR type, UINT id) noexcept
{
    return ResLoadEx(module, type, id, nullptr);
}

HGLOBAL ResLoadSearchedEx(LPCSTR type, UINT id, DWORD* outSize) noexcept
{
    return ResLoadEx(nullptr, type, id, outSize);
}

HGLOBAL ResLoadSearched(LPCSTR type, UINT id) noexcept
{
    return ResLoadEx(nullptr, type, id, nullptr);
}
