// The stand-in spreadsheet program (standins/excel) for the tests that
// export to a workbook: registered in the build's Wine prefix under
// "Excel.Application", its calls journaled to a file of the test's own.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include <windows.h>

namespace gxtest {

// Registers (on) or removes the stand-in's ProgID and class; true when done.
inline bool ExcelStandinRegister(bool on)
{
    // Kept loaded: COM takes the same module when the program is created.
    static HMODULE module = LoadLibraryA("excelstandin.dll");
    if (!module) return false;
    FARPROC entry = GetProcAddress(module, on ? "DllRegisterServer" : "DllUnregisterServer");
    return entry && SUCCEEDED(reinterpret_cast<HRESULT(WINAPI*)()>(reinterpret_cast<void*>(entry))());
}

// The journal starts empty at path (an empty path: no journal).
inline void ExcelStandinJournal(const std::string& path)
{
    if (!path.empty()) DeleteFileA(path.c_str());
    SetEnvironmentVariableA("EXCEL_STANDIN_JOURNAL", path.empty() ? nullptr : path.c_str());
}

// Answers of International replaced: "index=text;..." (null: none).
inline void ExcelStandinInternational(const char* answers)
{
    SetEnvironmentVariableA("EXCEL_STANDIN_INTERNATIONAL", answers);
}

// A whole file as bytes; empty when it cannot be read.
inline std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace gxtest
