// The OLE stand-in (standins/oletest) for the tests of the event sink and of
// the ActiveX control host: its event sources and test control registered
// in the build's Wine prefix, the control's journal read back.
#pragma once

#include <string>

#include <windows.h>

#include "oletest.h"

namespace gxtest {

// The stand-in's module, kept loaded: COM takes the same module when its
// objects are created, so the journal read here is theirs.
inline HMODULE OleTestStandinModule()
{
    static HMODULE module = LoadLibraryA("oleteststandin.dll");
    return module;
}

template <class F> F OleTestEntry(const char* name)
{
    FARPROC entry = GetProcAddress(OleTestStandinModule(), name);
    return reinterpret_cast<F>(reinterpret_cast<void*>(entry));
}

// Registers (on) or removes the stand-in's classes; true when done.
inline bool OleTestStandinRegister(bool on)
{
    auto entry = OleTestEntry<HRESULT(WINAPI*)()>(on ? "DllRegisterServer" : "DllUnregisterServer");
    return entry && SUCCEEDED(entry());
}

// Empties the control's journal; the next controls answer this misc status.
inline void OleTestReset(DWORD miscStatus)
{
    if (auto entry = OleTestEntry<oletest::ResetFn>("OleTestReset")) entry(miscStatus);
}

// The control's journal since the last reset, one line per call.
inline std::string OleTestJournal()
{
    auto entry = OleTestEntry<oletest::JournalFn>("OleTestJournal");
    if (!entry) return "";
    std::string text(static_cast<size_t>(entry(nullptr, 0)) + 1, '\0');
    text.resize(static_cast<size_t>(entry(&text[0], static_cast<int>(text.size()))));
    return text;
}

// The stand-in's objects still alive.
inline LONG OleTestLive()
{
    auto entry = OleTestEntry<oletest::LiveFn>("OleTestLive");
    return entry ? entry() : -1;
}

} // namespace gxtest
