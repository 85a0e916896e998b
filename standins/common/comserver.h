// What every in-process stand-in server shares: its registration under a
// ProgID and the narrowing of wide texts.
#pragma once

#include <string>

#include <windows.h>

namespace standin {

// The wide text in the Windows code page ("" for null).
std::string Narrow(const wchar_t* text);

// Registers the module as the in-process server of clsid under progId
// (apartment threading): S_OK, or SELFREG_E_CLASS when a key could not be
// written.
HRESULT RegisterServer(HMODULE module, const CLSID& clsid, const char* progId, const char* description);
// Removes the class, and the ProgID only while it names this class.
HRESULT UnregisterServer(const CLSID& clsid, const char* progId);

} // namespace standin
