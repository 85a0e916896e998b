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

} // namespace vxmodeltest
