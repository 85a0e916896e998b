// The diagnostic log: std::cout into "<program>.out" while enabled.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <windows.h>

#include <gtest/gtest.h>

#include "gxcore/logger.h"
#include "gxcore/shareobj.h"

using namespace GXCore;

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path); // text mode: the log is a text file
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string ProgramLogPath()
{
    char path[MAX_PATH];
    std::string p(path, GetModuleFileNameA(nullptr, path, MAX_PATH));
    return p.substr(0, p.rfind('.')) + ".out";
}

class Logger : public ::testing::Test {
protected:
    std::string logPath = ProgramLogPath();
    void SetUp() override
    {
        CLOGMANAGER::Enable(0);
        remove(logPath.c_str());
    }
    void TearDown() override
    {
        CLOGMANAGER::Enable(0);
        std::cout.clear();
        remove(logPath.c_str());
    }
};

TEST_F(Logger, EnableSendsStandardOutputToTheProgramsOutFile)
{
    EXPECT_EQ(logPath.substr(logPath.size() - 19), "\\gxcorert_tests.out");
    EXPECT_EQ(CLOGMANAGER::IsEnable(), 0);
    CLOGMANAGER::Enable(1);
    EXPECT_EQ(CLOGMANAGER::IsEnable(), 1);
    CLOGMANAGER::Enable(1); // already on: the file stays open
    std::cout << "first line" << std::endl;
    CLOGMANAGER::Enable(0);
    EXPECT_EQ(CLOGMANAGER::IsEnable(), 0);
    EXPECT_EQ(ReadFile(logPath), "first line\n");

    // Off again, std::cout writes to its own buffer and stays usable.
    std::cout << "to the console" << std::flush;
    EXPECT_TRUE(std::cout.good());

    CLOGMANAGER::Enable(1);
    std::cout << "second line" << std::endl;
    CLOGMANAGER::Enable(0);
    EXPECT_EQ(ReadFile(logPath), "first line\nsecond line\n");
}

TEST_F(Logger, SetLogFileDoesNotRedirectByItself)
{
    char temp[MAX_PATH], other[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    GetTempFileNameA(temp, "LOG", 0, other);

    CLOGMANAGER::SetLogFile(other);
    EXPECT_EQ(CLOGMANAGER::IsEnable(), 1);
    std::cout << "not logged" << std::flush;
    CLOGMANAGER::Enable(1); // already enabled: changes nothing
    std::cout << "still not logged" << std::flush;
    CLOGMANAGER::Enable(0);
    EXPECT_EQ(ReadFile(other), "");
    EXPECT_EQ(GetFileAttributesA(logPath.c_str()), INVALID_FILE_ATTRIBUTES);

    // After Enable redirected std::cout, SetLogFile moves the output.
    CLOGMANAGER::Enable(1);
    CLOGMANAGER::SetLogFile(other);
    std::cout << "moved" << std::endl;
    CLOGMANAGER::Enable(0);
    EXPECT_EQ(ReadFile(other), "moved\n");
    EXPECT_EQ(ReadFile(logPath), "");
    remove(other);
}

class NAMED : public CLOGGER<CSHAREOBJECT> {
public:
    using CLOGGER::CLOGGER;
    const char* Message() const { return GetMessageA(); }
};

TEST(NamedLogger, KeepsItsMessageAndWritesNothing)
{
    const char* name = "moteur";
    NAMED a(name), none;
    EXPECT_EQ(a.Message(), name);
    EXPECT_EQ(none.Message(), nullptr);
    NAMED b(a);
    EXPECT_EQ(b.Message(), name);
    none = a;
    EXPECT_EQ(none.Message(), name);
    EXPECT_EQ(&(a << 'x' << 'y'), &a);
}

} // namespace
