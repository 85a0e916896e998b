// Faults of the program's own code arrive as FAILINFO, with the destructors
// of the frames between the fault and the catch run.
#include <windows.h>

#include <gtest/gtest.h>

#include "gxcore/boundary.h"
#include "gxcore/failinfo.h"

using GXCore::FAILINFO;

namespace {

// Opaque to the optimiser, so that the faults really happen.
volatile int* volatile g_null = nullptr;
volatile int g_zero = 0;
int g_destroyed = 0;

struct Guard {
    ~Guard() { ++g_destroyed; }
};

__attribute__((noinline)) int ReadNull()
{
    Guard g;
    return *g_null;
}

__attribute__((noinline)) int DivideByZero(int n)
{
    Guard g;
    return n / g_zero;
}

__attribute__((noinline)) int Deeper(int depth, int (*fault)())
{
    Guard g;
    char pad[48]; // frames of several sizes between the fault and the catch
    pad[depth % 48] = static_cast<char>(depth);
    return depth == 0 ? fault() + pad[0] : Deeper(depth - 1, fault) + pad[depth % 48];
}

struct FaultCase {
    const char* name;
    int (*fault)();
    short code;
    unsigned int systemCode;
};

const FaultCase kFaults[] = {
    {"null dereference", [] { return ReadNull(); }, -3005, 0xC0000005},
    {"integer division by zero", [] { return DivideByZero(7); }, -3148, 0xC0000094},
};

} // namespace

TEST(StructuredExceptions, CaughtAsFailureWithDestructorsRun)
{
    for (const auto& c : kFaults) {
        for (int i = 0; i < 1000; ++i) {
            g_destroyed = 0;
            try {
                Guard outer;
                c.fault();
                ADD_FAILURE() << c.name << ": no fault";
            } catch (const FAILINFO& f) {
                ASSERT_EQ(f.GetErreur(), c.code) << c.name << " #" << i;
                ASSERT_EQ(f.GetMsg(), c.code);
                ASSERT_EQ(f._exception_code(), c.systemCode);
                ASSERT_EQ(f.GetClass(), 0);
            }
            ASSERT_EQ(g_destroyed, 2) << c.name << " #" << i;
        }
    }
}

TEST(StructuredExceptions, UnwindThroughManyFramesToTheBoundary)
{
    for (const auto& c : kFaults) {
        for (int depth : {0, 1, 5, 30}) {
            g_destroyed = 0;
            FAILINFO fail;
            short code = GXCore::Boundary(fail, [&] { return static_cast<short>(Deeper(depth, c.fault)); });
            EXPECT_EQ(code, c.code) << c.name << " depth " << depth;
            EXPECT_EQ(fail._exception_code(), c.systemCode);
            EXPECT_EQ(g_destroyed, depth + 2) << c.name << " depth " << depth;
        }
    }
}

TEST(StructuredExceptions, RaisedFromAModuleOfTheSuite)
{
    HMODULE dll = LoadLibraryA("gxtest_modres.dll");
    ASSERT_NE(dll, nullptr);
    auto fault =
        reinterpret_cast<short (*)(unsigned*)>(reinterpret_cast<void*>(GetProcAddress(dll, "ModResFault")));
    ASSERT_NE(fault, nullptr);
    for (int i = 0; i < 100; ++i) {
        unsigned systemCode = 0;
        ASSERT_EQ(fault(&systemCode), -3005);
        ASSERT_EQ(systemCode, 0xC0000005u);
    }
    FreeLibrary(dll);
}

TEST(StructuredExceptions, OtherThreadsToo)
{
    struct Result {
        short code = 0;
    } result;
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](void* p) -> DWORD {
            static_cast<Result*>(p)->code = GXCore::Boundary([] { return static_cast<short>(ReadNull()); });
            return 0;
        },
        &result, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    EXPECT_EQ(result.code, -3005);
}
