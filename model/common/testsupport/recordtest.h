// What the record layers' tests share: the application resource module that
// carries their description sets, an engine started for a test, bases made
// in a working folder (which the base checker reads after the run), and the
// code and field of a raised failure.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <windows.h>

#include <gtest/gtest.h>

#include "gxcore/failinfo.h"
#include "vodex/intf/vodexintf.h"

namespace vxmodeltest {

// What the engine announced to this program since the test cleared the list.
struct NOTICE {
    short base, message, file, wParam;
    LPARAM lParam;
};
inline std::vector<NOTICE>& Notices()
{
    static std::vector<NOTICE> notices;
    return notices;
}

inline short CALLBACK QuietProc(short base, short message, short file, short wParam, LPARAM lParam, short,
                                uint32_t)
{
    Notices().push_back({base, message, file, wParam, lParam});
    return 0;
}

inline std::string ExeFolder()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    *std::strrchr(path, '\\') = 0;
    return path;
}

// The application resource module, beside the test program.
inline HINSTANCE ResourceModule()
{
    static HMODULE module = LoadLibraryA((ExeFolder() + "\\traderes.dll").c_str());
    return module;
}

inline tagPATHREF PathOf(const std::string& p)
{
    tagPATHREF r = {};
    std::strncpy(r.szPath, p.c_str(), sizeof r.szPath - 1);
    return r;
}

// A file of the working folder, made when missing.
inline std::string WorkPath(const std::string& folder, const std::string& name)
{
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder + "\\" + name;
}

// What a call raised: the code and the field of the failure, 0 and 0 when it
// raised nothing.
struct RAISED {
    short code;
    unsigned short field;
    RAISED(short c = 0, unsigned short f = 0) : code(c), field(f) {}
    bool operator==(const RAISED& o) const { return code == o.code && field == o.field; }
};
inline std::ostream& operator<<(std::ostream& os, const RAISED& r)
{
    return os << r.code << " field 0x" << std::hex << r.field << std::dec;
}
inline RAISED RaisedBy(const std::function<void()>& call)
{
    try {
        call();
    } catch (const GXCore::FAILINFO& f) {
        return RAISED(f.GetErreur(), f.GetField());
    }
    return RAISED();
}

// A started engine for the length of a test. The engine counts its starts:
// whatever a failed test left started is ended before and after.
class EngineTest : public ::testing::Test {
protected:
    explicit EngineTest(const char* user) : user_(user) {}
    void SetUp() override
    {
        EndAll();
        ASSERT_NE(ResourceModule(), nullptr);
        ASSERT_EQ(VX_Init(&QuietProc, 100, user_, VX_INTF_VERSION), 0);
    }
    void TearDown() override { EndAll(); }

private:
    static void EndAll()
    {
        for (int i = 0; i < 16; ++i) VX_End();
    }
    const char* user_;
};

} // namespace vxmodeltest
