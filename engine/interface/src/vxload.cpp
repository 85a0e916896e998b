// Loading the implementations: the local back-end is linked; the others are
// libraries beside vodexintf.dll, loaded by full path when first needed.
//
// Each library is asked for its implementation manager through its one
// export (the plain C alias of every back-end, else the back-end's own
// static GetInstance). The call runs inside a guard: the library's image is
// registered with the structured-exception translator first, so a fault in
// GetInstance arrives here as a failure and the implementation is left out.
#include <cstring>
#include <string>

#include "gxcore/failinfo.h"
#include "gxcore/module.h"
#include "vodex/core/localimpl.h"
#include "vodex/intf/vxmanager.h"

namespace VodexCore {

namespace {

struct BACKEND {
    short number;
    const char* library;
    const char* staticExport; // the GCC name of the back-end's own static GetInstance
};

// In the order of loading: local, SPX, TCP/IP, named pipes, SQL Server, Oracle.
const BACKEND g_backends[] = {
    {VXIMPL_LOCAL, nullptr, nullptr},
    {VXIMPL_SPX, "vodexspx.dll", "_ZN9VodexCore11VodexClient12VodexImplSpx16VODEXIMPLMANAGER11GetInstanceEv"},
    {VXIMPL_TCP, "vodextcp.dll", "_ZN9VodexCore11VodexClient12VodexImplTcp16VODEXIMPLMANAGER11GetInstanceEv"},
    {VXIMPL_PIPE, "vodexpipe.dll",
     "_ZN9VodexCore11VodexClient13VodexImplPipe16VODEXIMPLMANAGER11GetInstanceEv"},
    {VXIMPL_SQLSERVER, "vodexsql.dll",
     "_ZN9VodexCore8VodexRel12VodexImplSQL16VODEXIMPLMANAGER11GetInstanceEv"},
    {VXIMPL_ORACLE, "vodexora.dll",
     "_ZN9VodexCore8VodexRel15VodexImplOracle16VODEXIMPLMANAGER11GetInstanceEv"},
};

std::string g_folder; // empty: the folder of this library

std::string ImplementationFolder()
{
    if (!g_folder.empty()) return g_folder;
    char path[MAX_PATH] = {};
    DWORD n = GetModuleFileNameA(GXCore::GetModuleInstance(), path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return std::string();
    char* slash = std::strrchr(path, '\\');
    if (!slash) return std::string();
    slash[1] = 0;
    return path;
}

// The call of an export, kept apart so that nothing of the caller's frame
// is live across a fault.
VODEXIMPLMANAGER* CallGetInstance(PFNVODEXIMPLGETINSTANCE fn, bool* faulted) noexcept
{
    try {
        return fn();
    } catch (...) {
        *faulted = true;
        return nullptr;
    }
}

} // namespace

void VODEXMANAGER::SetImplementationFolder(const char* folder)
{
    g_folder = folder ? folder : "";
    if (!g_folder.empty() && g_folder.back() != '\\' && g_folder.back() != '/') g_folder += '\\';
}

VODEXIMPLMANAGER* VODEXMANAGER::FetchImplementation(short number, HMODULE* module) noexcept
{
    *module = nullptr;
    const BACKEND* b = nullptr;
    for (const BACKEND& x : g_backends)
        if (x.number == number) b = &x;
    if (!b) return nullptr;
    if (!b->library) {
        bool faulted = false;
        return CallGetInstance(&VodexImplGetInstance, &faulted);
    }
    try {
        std::string path = ImplementationFolder();
        if (path.empty()) return nullptr;
        path += b->library;
        if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return nullptr;
        // No error box for a library that cannot be loaded.
        DWORD oldMode = 0;
        SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &oldMode);
        HMODULE lib = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
        SetThreadErrorMode(oldMode, nullptr);
        if (!lib) return nullptr;
        auto fn = reinterpret_cast<PFNVODEXIMPLGETINSTANCE>(
            reinterpret_cast<void*>(GetProcAddress(lib, VODEXIMPL_GETINSTANCE_EXPORT)));
        if (!fn)
            fn = reinterpret_cast<PFNVODEXIMPLGETINSTANCE>(
                reinterpret_cast<void*>(GetProcAddress(lib, b->staticExport)));
        if (!fn) {
            FreeLibrary(lib);
            return nullptr;
        }
        GXCore::SETranslatorInstall(lib);
        bool faulted = false;
        VODEXIMPLMANAGER* mgr = CallGetInstance(fn, &faulted);
        // A library that faulted stays mapped: its state is unknown and its
        // detach code is not to be trusted.
        if (!mgr && !faulted) FreeLibrary(lib);
        if (mgr) *module = lib;
        return mgr;
    } catch (...) {
        return nullptr;
    }
}

void VODEXMANAGER::LoadImplementations()
{
    for (const BACKEND& b : g_backends) {
        try {
            if (FindLoaded(b.number)) continue;
            HMODULE lib = nullptr;
            VODEXIMPLMANAGER* mgr = FetchImplementation(b.number, &lib);
            if (!mgr) continue;
            // A library that answers for another number, or for one already
            // in the list, is not taken.
            if (mgr->GetAcces() != b.number) continue;
            mgr->Load();
            m_impls.push_back({mgr, lib});
        } catch (...) {
            // Left out; the next LoadImplementations tries again.
        }
    }
}

} // namespace VodexCore
