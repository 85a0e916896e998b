// Test modules report their life steps to the test program through an
// environment variable of the process: the module may be gone when the
// test reads them.
#pragma once

#include <string>

#include <windows.h>

#include "gxcore/module.h"

inline void ModLog(const char* step)
{
    char buf[1024] = "";
    DWORD n = GetEnvironmentVariableA("GXTEST_MODLOG", buf, sizeof buf);
    std::string log(buf, n < sizeof buf ? n : 0);
    log += step;
    log += ';';
    SetEnvironmentVariableA("GXTEST_MODLOG", log.c_str());
}

inline bool ModFailsAt(const char* step)
{
    char buf[32] = "";
    GetEnvironmentVariableA("GXTEST_FAILSTEP", buf, sizeof buf);
    return lstrcmpA(buf, step) == 0;
}

// A DLL module that logs each step and fails where the test asks.
template <class T> class CLOGMODULE : public GXCore::CMODULEDLL, public GXCore::CSINGLETON<T> {
public:
    void Init() override { Step("Init"); }
    void Start() override { Step("Start"); }
    void Show() override { Step("Show"); }
    void BeforeExit() override { ModLog("BeforeExit"); }
    void CloseData() override { ModLog("CloseData"); }
    void End() override { ModLog("End"); }
    int Terminate() override
    {
        ModLog("Terminate");
        return 0;
    }
    ~CLOGMODULE() override { ModLog("Deleted"); }

private:
    static void Step(const char* name)
    {
        ModLog(name);
        if (ModFailsAt(name)) Fail(GXCore::VXERR_NORESOURCE, GXCore::VXERR_NORESOURCE);
    }
};
