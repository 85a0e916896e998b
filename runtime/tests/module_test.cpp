// The module framework: life cycle of a DLL module, its entry point, and the
// search order of texts through resource modules.
#include <stdexcept>
#include <string>

#include <windows.h>

#include <gtest/gtest.h>

#include "gxcore/module.h"

using GXCore::CMODULE;

namespace {

std::string g_log;
std::string g_failAt;  // step that throws a FAILINFO
std::string g_throwAt; // step that throws something else
int g_constructed = 0;

void Step(const char* name)
{
    g_log += name;
    g_log += ';';
    if (g_failAt == name) Fail(GXCore::VXERR_NORESOURCE, GXCore::VXERR_NORESOURCE);
    if (g_throwAt == name) throw 42;
}

class CTESTMODULE : public GXCore::CMODULEDLL, public GXCore::CSINGLETON<CTESTMODULE> {
public:
    CTESTMODULE() { ++g_constructed; }
    ~CTESTMODULE() override { g_log += "Deleted;"; }
    void Init() override
    {
        CMODULEDLL::Init();
        Step("Init");
    }
    void PreInit() override { Step("PreInit"); }
    void Start() override { Step("Start"); }
    void Show() override { Step("Show"); }
    void BeforeExit() override { Step("BeforeExit"); }
    void CloseData() override { Step("CloseData"); }
    void End() override { Step("End"); }
    int Terminate() override
    {
        Step("Terminate");
        return 7;
    }
    void ThreadAttach() override { Step("ThreadAttach"); }
};

// The program's own image stands for the DLL's instance.
BOOL Entry(DWORD reason, void* reserved = nullptr)
{
    return GXCore::ModuleDllMain<CTESTMODULE>(GetModuleHandleA(nullptr), reason, reserved);
}

class ModuleLife : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_log.clear();
        g_failAt.clear();
        g_throwAt.clear();
        g_constructed = 0;
    }
    void TearDown() override
    {
        if (CMODULE::GetModule()) Entry(DLL_PROCESS_DETACH);
        EXPECT_EQ(CMODULE::GetModule(), nullptr);
    }
};

} // namespace

TEST_F(ModuleLife, FailedStartUndoesCompletedStepsInReverse)
{
    const struct {
        const char* failAt;
        const char* log;
    } cases[] = {
        {"PreInit", "PreInit;Deleted;"},
        {"Init", "PreInit;Init;Deleted;"},
        {"Start", "PreInit;Init;Start;End;Terminate;Deleted;"},
        {"Show", "PreInit;Init;Start;Show;CloseData;End;Terminate;Deleted;"},
    };
    for (const auto& c : cases) {
        SetUp();
        g_failAt = c.failAt;
        EXPECT_FALSE(Entry(DLL_PROCESS_ATTACH)) << c.failAt;
        EXPECT_EQ(g_log, c.log) << c.failAt;
        EXPECT_EQ(CMODULE::GetStartError(), GXCore::VXERR_NORESOURCE);
        EXPECT_EQ(CMODULE::GetModule(), nullptr);

        // The detach that follows a refused attach finds nothing to do.
        g_log.clear();
        EXPECT_TRUE(Entry(DLL_PROCESS_DETACH));
        EXPECT_EQ(g_log, "");
        EXPECT_EQ(g_constructed, 1);
    }
}

TEST_F(ModuleLife, StartAndStop)
{
    EXPECT_TRUE(Entry(DLL_PROCESS_ATTACH));
    EXPECT_EQ(g_log, "PreInit;Init;Start;Show;");
    EXPECT_EQ(CMODULE::GetStartError(), 0);
    CMODULE* module = CMODULE::GetModule();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module, CTESTMODULE::Instance());
    EXPECT_EQ(GXCore::GetModuleInstance(), GetModuleHandleA(nullptr));

    g_log.clear();
    EXPECT_TRUE(Entry(DLL_THREAD_ATTACH)); // the same module serves every call
    EXPECT_EQ(g_log, "ThreadAttach;");
    EXPECT_EQ(CMODULE::GetModule(), module);
    EXPECT_EQ(g_constructed, 1);

    g_log.clear();
    EXPECT_TRUE(Entry(DLL_PROCESS_DETACH));
    EXPECT_EQ(g_log, "BeforeExit;CloseData;End;Terminate;Deleted;");
}

TEST_F(ModuleLife, ExitCallsTheStopStepsInOrder)
{
    ASSERT_TRUE(Entry(DLL_PROCESS_ATTACH));
    g_log.clear();
    EXPECT_EQ(CMODULE::GetModule()->Exit(), 7);
    EXPECT_EQ(g_log, "BeforeExit;CloseData;End;Terminate;");
    EXPECT_EQ(CMODULE::GetModule()->Quit(), 1);
    EXPECT_EQ(CMODULE::GetModule()->CanEndSession(), 1);
}

TEST_F(ModuleLife, NothingEverLeavesTheEntryPoint)
{
    // A failure while undoing: the rest of the undo still runs.
    g_failAt = "Start";
    g_throwAt = "End";
    EXPECT_FALSE(Entry(DLL_PROCESS_ATTACH));
    EXPECT_EQ(g_log, "PreInit;Init;Start;End;Terminate;Deleted;");
    EXPECT_EQ(CMODULE::GetStartError(), GXCore::VXERR_NORESOURCE);

    // A foreign exception in the start: refused, never let out.
    SetUp();
    g_throwAt = "Show";
    EXPECT_FALSE(Entry(DLL_PROCESS_ATTACH));
    EXPECT_EQ(CMODULE::GetModule(), nullptr);
    EXPECT_EQ(CMODULE::GetStartError(), GXCore::GXERR_UNKNOWN);

    // A failure at detach stays inside too.
    SetUp();
    ASSERT_TRUE(Entry(DLL_PROCESS_ATTACH));
    g_failAt = "CloseData";
    EXPECT_TRUE(Entry(DLL_PROCESS_DETACH));
    EXPECT_EQ(g_log, "PreInit;Init;Start;Show;BeforeExit;CloseData;Deleted;");
}

TEST(Singleton, OneInstanceUntilDestroyed)
{
    struct CTHING : GXCore::CSINGLETON<CTHING> {
        int value = 5;
    };
    CTHING* first = CTHING::Instance();
    EXPECT_EQ(CTHING::Instance(), first);
    delete first;
    CTHING* second = CTHING::Instance(); // destroyed: the next use makes a new one
    EXPECT_EQ(second->value, 5);
    delete second;
}

namespace {

std::string ModLog()
{
    char buf[1024] = "";
    DWORD n = GetEnvironmentVariableA("GXTEST_MODLOG", buf, sizeof buf);
    SetEnvironmentVariableA("GXTEST_MODLOG", nullptr);
    return std::string(buf, n < sizeof buf ? n : 0);
}

} // namespace

TEST(ModuleDll, StartFailureRefusesTheDllCleanly)
{
    const struct {
        const char* failAt;
        const char* log;
    } cases[] = {
        {"Init", "Init;Deleted;"},
        {"Start", "Init;Start;End;Terminate;Deleted;"},
        {"Show", "Init;Start;Show;CloseData;End;Terminate;Deleted;"},
    };
    for (const auto& c : cases) {
        ModLog();
        SetEnvironmentVariableA("GXTEST_FAILSTEP", c.failAt);
        SetLastError(0);
        HMODULE dll = LoadLibraryA("gxtest_modfail.dll");
        DWORD error = GetLastError();
        SetEnvironmentVariableA("GXTEST_FAILSTEP", nullptr);
        EXPECT_EQ(dll, nullptr) << c.failAt;
        EXPECT_EQ(error, static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
        EXPECT_EQ(GetModuleHandleA("gxtest_modfail.dll"), nullptr); // nothing left
        EXPECT_EQ(ModLog(), c.log) << c.failAt;
    }

    // The same DLL loads once its start succeeds.
    HMODULE dll = LoadLibraryA("gxtest_modfail.dll");
    ASSERT_NE(dll, nullptr);
    EXPECT_EQ(ModLog(), "Init;Start;Show;");
    FreeLibrary(dll);
    EXPECT_EQ(ModLog(), "BeforeExit;CloseData;End;Terminate;Deleted;");
    EXPECT_EQ(GetModuleHandleA("gxtest_modfail.dll"), nullptr);
}

TEST(ModuleDll, TextsFromTheModuleThenResourceModulesLastLoadedFirst)
{
    HMODULE dll = LoadLibraryA("gxtest_modres.dll");
    ASSERT_NE(dll, nullptr);
    HMODULE resa = LoadLibraryA("gxtest_resa.dll");
    HMODULE resb = LoadLibraryA("gxtest_resb.dll");
    ASSERT_TRUE(resa && resb);
    auto load = reinterpret_cast<int (*)(unsigned, char*, int)>(
        reinterpret_cast<void*>(GetProcAddress(dll, "ModResLoadText")));
    auto add =
        reinterpret_cast<void (*)(HINSTANCE)>(reinterpret_cast<void*>(GetProcAddress(dll, "ModResAdd")));
    auto remove =
        reinterpret_cast<void (*)(HINSTANCE)>(reinterpret_cast<void*>(GetProcAddress(dll, "ModResRemove")));
    auto instance =
        reinterpret_cast<HINSTANCE (*)()>(reinterpret_cast<void*>(GetProcAddress(dll, "ModResInstance")));
    ASSERT_TRUE(load && add && remove && instance);
    EXPECT_EQ(instance(), dll); // each file keeps its own instance
    EXPECT_NE(GXCore::GetModuleInstance(), dll);

    auto text = [&](unsigned id) {
        char buf[64];
        int n = load(id, buf, sizeof buf);
        return std::string(buf, n);
    };
    EXPECT_EQ(text(1001), "modres 1001");
    EXPECT_EQ(text(1002), "");

    add(resa);
    add(resb);
    add(resa); // already there: keeps its place
    const struct {
        unsigned id;
        const char* text;
    } order[] = {
        {1001, "modres 1001"},                      // the module itself first
        {1003, "modres 1003"}, {1002, "resb 1002"}, // then the last loaded
        {1004, "resa 1004"},   {1005, ""},
    };
    for (const auto& c : order) EXPECT_EQ(text(c.id), c.text) << c.id;

    remove(resb);
    EXPECT_EQ(text(1002), "resa 1002");
    remove(resa);
    EXPECT_EQ(text(1004), "");

    FreeLibrary(resb);
    FreeLibrary(resa);
    FreeLibrary(dll);
    ModLog();
}
