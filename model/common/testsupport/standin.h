// The engine's recording stand-in back-end, which the lock tests open their
// shared bases on: its folder beside the test program, and the library once
// loaded, found by its path, since the client back-end of the same name is
// built beside the engine and may be loaded too.
#pragma once

#include <cstring>
#include <string>

#include <windows.h>

namespace vxmodeltest {

inline std::string StandInFolder()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    *std::strrchr(path, '\\') = 0;
    return std::string(path) + "\\vxtestimpl";
}

inline HMODULE RecordingStandIn()
{
    return GetModuleHandleA((StandInFolder() + "\\vodexpipe.dll").c_str());
}

// An export of the recording stand-in, null while it is not loaded.
template <class F> F StandInExport(const char* name)
{
    HMODULE m = RecordingStandIn();
    return m ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(m, name))) : nullptr;
}

// The stand-in's journal of locks, unlocks and notices, "" while it is not loaded.
inline std::string StandInJournal()
{
    auto fn = StandInExport<const char*(__cdecl*)()>("TestImplJournal");
    return fn ? fn() : "";
}

inline void ResetStandInJournal()
{
    if (auto fn = StandInExport<void(__cdecl*)()>("TestImplReset")) fn();
}

} // namespace vxmodeltest
