// The stand-in report run time (standins/reportrt) for the tests that print
// report files or read their titles: registered in the build's Wine prefix
// under "CrystalRuntime.Application", its calls journaled to a file of the
// test's own, its reports small files that the test writes.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include <windows.h>

namespace gxtest {

// The stand-in's module, kept loaded: COM takes the same module when the
// run time is created.
inline HMODULE ReportRtStandinModule()
{
    static HMODULE module = LoadLibraryA("reportrtstandin.dll");
    return module;
}

// Registers (on) or removes the stand-in's ProgID and class; true when done.
inline bool ReportRtStandinRegister(bool on)
{
    HMODULE module = ReportRtStandinModule();
    if (!module) return false;
    FARPROC entry = GetProcAddress(module, on ? "DllRegisterServer" : "DllUnregisterServer");
    return entry && SUCCEEDED(reinterpret_cast<HRESULT(WINAPI*)()>(reinterpret_cast<void*>(entry))());
}

// True when every object the stand-in made is released.
inline bool ReportRtStandinIdle()
{
    FARPROC entry = GetProcAddress(ReportRtStandinModule(), "DllCanUnloadNow");
    return entry && reinterpret_cast<HRESULT(WINAPI*)()>(reinterpret_cast<void*>(entry))() == S_OK;
}

// The journal starts empty at path (an empty path: no journal).
inline void ReportRtStandinJournal(const std::string& path)
{
    if (!path.empty()) DeleteFileA(path.c_str());
    SetEnvironmentVariableA("REPORTRT_STANDIN_JOURNAL", path.empty() ? nullptr : path.c_str());
}

// A report file of the stand-in, one "key=value" line each (its syntax:
// standins/reportrt/reportrtstandin.cpp); true when written.
inline bool WriteStandinReport(const std::string& path, const std::vector<std::string>& lines)
{
    std::ofstream out(path, std::ios::binary);
    for (const std::string& line : lines) out << line << "\r\n";
    return static_cast<bool>(out);
}

} // namespace gxtest
