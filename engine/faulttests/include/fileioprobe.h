// Reaches the I/O counters and the failure plan of the file layer copy that
// the local back-end actually uses.
//
// The file layer is a static library: every module that links it carries a
// copy with its own counters (vodexlocal.dll for the engine's base files,
// vodexintf.dll for the File... exports). Counting or failing through the
// wrong copy would see nothing, so the copy is chosen by module, the
// back-end's first, and callers can check that it counted an opening.
#pragma once

#include <windows.h>

#include "vodex/files/vxfileio.h"

namespace vxio {

struct IOLAYER {
    HMODULE module = nullptr;
    DWORD(__cdecl* GetCount)(int) = nullptr;
    void(__cdecl* Reset)(void) = nullptr;
    void(__cdecl* FailAt)(int, DWORD, short) = nullptr;
    void(__cdecl* SetHook)(VXFILEIOHOOK, void*) = nullptr;

    bool Valid() const { return GetCount && Reset && FailAt && SetHook; }
    DWORD Count(int kind) const { return GetCount ? GetCount(kind) : 0; }
};

template <class F> inline void Resolve(HMODULE m, const char* name, F& fn)
{
    fn = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(m, name)));
}

// The engine's copy: vodexlocal.dll when it exports the hooks, else
// vodexintf.dll. Both DLLs are loaded by the time VX_Init has run.
inline IOLAYER EngineIo()
{
    for (const char* dll : {"vodexlocal.dll", "vodexintf.dll"}) {
        IOLAYER io;
        io.module = GetModuleHandleA(dll);
        if (!io.module) continue;
        Resolve(io.module, "FileIoGetCount", io.GetCount);
        Resolve(io.module, "FileIoReset", io.Reset);
        Resolve(io.module, "FileIoFailAt", io.FailAt);
        Resolve(io.module, "FileIoSetHook", io.SetHook);
        if (io.Valid()) return io;
    }
    return IOLAYER{};
}

// A snapshot of the counters, for the operations of one stretch of work.
struct IOCOUNTS {
    DWORD n[VXFILEIO_KINDS] = {};
    static IOCOUNTS Take(const IOLAYER& io)
    {
        IOCOUNTS c;
        for (int k = 0; k < VXFILEIO_KINDS; ++k) c.n[k] = io.Count(k);
        return c;
    }
    DWORD Since(const IOCOUNTS& before, int kind) const { return n[kind] - before.n[kind]; }
};

} // namespace vxio
