// Events, critical sections and waiters.
#include <atomic>
#include <thread>

#include <windows.h>

#include <gtest/gtest.h>

#include "gxcore/failinfo.h"
#include "gxcore/sync.h"

using namespace GXCore;

namespace {

TEST(SyncEvent, ManualResetStaysSignalledUntilReset)
{
    CSYNCEVENT e; // (0, 0)
    EXPECT_EQ(e.Wait(0), 0);
    e.Signal();
    EXPECT_EQ(e.Wait(0), 1);
    EXPECT_EQ(e.Wait(-1), 1);
    e.Reset();
    EXPECT_EQ(e.Wait(10), 0);
    // A pulse with no one waiting leaves it reset.
    e.Pulse();
    EXPECT_EQ(e.Wait(0), 0);
    EXPECT_NE(e.GetEvent(), nullptr);
}

TEST(SyncEvent, AutomaticResetReleasesOneWait)
{
    CSYNCEVENT e(1, 1);
    EXPECT_EQ(e.Wait(0), 1);
    EXPECT_EQ(e.Wait(0), 0);
    SetEvent(e.GetEvent());
    EXPECT_EQ(e.Wait(0), 1);
}

TEST(SyncEvent, AWaitEndsWhenAnotherThreadSignals)
{
    CSYNCEVENT e(0, 1);
    std::thread t([&] {
        Sleep(50);
        e.Signal();
    });
    EXPECT_EQ(e.Wait(5000), 1);
    t.join();
}

TEST(SyncMutex, WaitIgnoresTheTimeOut)
{
    CSYNCMUTEX m;
    CSYNCEVENT entered;
    std::atomic<bool> left{false};
    std::thread t([&] {
        m.Wait(-1);
        entered.Signal();
        Sleep(100);
        left = true;
        m.Signal();
    });
    ASSERT_EQ(entered.Wait(5000), 1);
    EXPECT_EQ(m.Wait(0), 1); // waits the 100 ms out
    EXPECT_TRUE(left);
    m.Signal();
    t.join();
}

// Records the calls a waiter makes.
class PROBE : public CSYNCOBJECT {
public:
    int waits = 0, signals = 0;
    int Wait(long milliseconds) override
    {
        EXPECT_EQ(milliseconds, -1);
        return ++waits, 1;
    }
    void Signal() override { ++signals; }
};

TEST(SyncWaiter, HoldsForItsScope)
{
    PROBE p;
    {
        CSYNCWAITER w(p, 0);
    }
    EXPECT_EQ(p.waits, 0);
    EXPECT_EQ(p.signals, 0);

    {
        CSYNCWAITER w(p, 1);
    }
    EXPECT_EQ(p.waits, 1);
    EXPECT_EQ(p.signals, 1);

    {
        CSYNCWAITER w(p, 1);
        w.Signal();
        EXPECT_EQ(p.signals, 2);
        w.Signal(); // holds nothing any more
        EXPECT_EQ(p.signals, 2);
        w.Wait();
    }
    EXPECT_EQ(p.waits, 3);
    EXPECT_EQ(p.signals, 3);
}

TEST(SyncWaiter, EachWaitIsGivenBack)
{
    PROBE p;
    {
        CSYNCWAITER w(p, 1);
        w.Wait();
    }
    EXPECT_EQ(p.waits, 2);
    EXPECT_EQ(p.signals, 2);
}

// After a waiter that waited twice is gone, another thread can take the
// critical section.
TEST(SyncWaiter, LeavesAReentrantSectionFree)
{
    CSYNCMUTEX m;
    {
        CSYNCWAITER w(m, 1);
        w.Wait();
    }
    CSYNCEVENT taken;
    std::thread t([&] {
        CSYNCWAITER w(m, 1);
        taken.Signal();
    });
    EXPECT_EQ(taken.Wait(5000), 1);
    t.join();
}

TEST(WaitMultipleEvent, AnswersThePositionOfTheSignalledEvent)
{
    CSYNCEVENT e1, e2, e3;
    e3.Signal();
    EXPECT_EQ(WaitMultipleEvent(0, 3, &e1, &e2, &e3), 3);
    e2.Signal();
    EXPECT_EQ(WaitMultipleEvent(0, 3, &e1, &e2, &e3), 2);
    e1.Signal();
    EXPECT_EQ(WaitMultipleEvent(1, 3, &e1, &e2, &e3), 1);
}

TEST(WaitMultipleEvent, WaitsForAll)
{
    CSYNCEVENT e1, e2;
    e1.Signal();
    std::thread t([&] {
        Sleep(50);
        e2.Signal();
    });
    EXPECT_EQ(WaitMultipleEvent(1, 2, &e1, &e2), 1);
    EXPECT_EQ(e2.Wait(0), 1);
    t.join();
}

TEST(WaitMultipleEvent, ACountOutsideThePlatformLimitFails)
{
    CSYNCEVENT e;
    try {
        WaitMultipleEvent(0, 0, &e);
        FAIL() << "no failure";
    } catch (const FAILINFO& f) {
        EXPECT_EQ(f.GetErreur(), -3087); // ERROR_INVALID_PARAMETER
    }
    EXPECT_THROW(WaitMultipleEvent(0, 65, &e), FAILINFO);
}

TEST(SyncEvent, APlatformFailureBecomesAFailure)
{
    // Close the handle behind the object's back: the next call fails with
    // ERROR_INVALID_HANDLE (6). Only one call: the value may be reused at
    // once, and the object is left undestroyed for the same reason.
    auto* e = new CSYNCEVENT;
    CloseHandle(e->GetEvent());
    try {
        e->Signal();
        FAIL() << "no failure";
    } catch (const FAILINFO& f) {
        EXPECT_EQ(f.GetErreur(), -3006);
        EXPECT_EQ(f.GetMsg(), -3006);
    }
}

} // namespace
