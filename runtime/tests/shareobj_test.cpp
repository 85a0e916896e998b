// Shared objects (reference counts) and observers (notification order,
// changes of the list during a notification).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gxcore/observer.h"
#include "gxcore/shareobj.h"

using namespace GXCore;

namespace {

// Counts its deletions in a variable that outlives it.
class COUNTED : public CSHAREOBJECT {
public:
    explicit COUNTED(int& deleted) : m_deleted(deleted) {}

protected:
    ~COUNTED() override { ++m_deleted; }

private:
    int& m_deleted;
};

// Records NoMoreRef instead of deleting itself.
class RECYCLED : public CSHAREOBJECT {
public:
    int noMoreRef = 0;

protected:
    void NoMoreRef() override { ++noMoreRef; }
};

TEST(ShareObject, TheLastReleaseDeletesOnce)
{
    int deleted = 0;
    auto* o = new COUNTED(deleted);
    EXPECT_EQ(o->GetUseCount(), 1);
    o->AddRef();
    EXPECT_EQ(o->GetUseCount(), 2);
    o->Release();
    EXPECT_EQ(deleted, 0);
    o->Release();
    EXPECT_EQ(deleted, 1);
}

TEST(ShareObject, AReleaseBelowZeroCallsNoMoreRefOnlyOnce)
{
    RECYCLED o;
    o.Release();
    EXPECT_EQ(o.noMoreRef, 1);
    EXPECT_EQ(o.GetUseCount(), 0);
    o.Release();
    EXPECT_EQ(o.noMoreRef, 1);
    EXPECT_EQ(o.GetUseCount(), -1);
}

TEST(ShareObject, ACopyHasItsOwnCount)
{
    RECYCLED a;
    a.AddRef();
    RECYCLED b(a);
    EXPECT_EQ(b.GetUseCount(), 1);
    b.AddRef();
    b = a;
    EXPECT_EQ(b.GetUseCount(), 2);
    EXPECT_EQ(a.GetUseCount(), 2);
}

TEST(ShareObjectCounter, AdoptOrTakeAReference)
{
    int deleted = 0;
    {
        CSHAREOBJECTCOUNTER c(new COUNTED(deleted), 1);
    }
    EXPECT_EQ(deleted, 1);

    auto* o = new COUNTED(deleted);
    {
        CSHAREOBJECTCOUNTER c(o, 0);
    }
    EXPECT_EQ(o->GetUseCount(), 1);
    o->Release();
    EXPECT_EQ(deleted, 2);

    {
        CSHAREOBJECTCOUNTER none(nullptr, 0);
    }
}

TEST(ShareObjectCounter, Attach)
{
    RECYCLED a, b;
    {
        CSHAREOBJECTCOUNTER c(&a, 0);
        EXPECT_EQ(a.GetUseCount(), 2);
        c.Attach(&a);
        EXPECT_EQ(a.GetUseCount(), 2);
        c.Attach(&b);
        EXPECT_EQ(a.GetUseCount(), 1);
        EXPECT_EQ(b.GetUseCount(), 2);
        c.Attach(nullptr);
        EXPECT_EQ(b.GetUseCount(), 1);
        c.Attach(&a);
    }
    EXPECT_EQ(a.GetUseCount(), 1);
    EXPECT_EQ(a.noMoreRef + b.noMoreRef, 0);
}

// ---- Observers -------------------------------------------------------------------

class MSG : public COBSERVABLEMSG {
public:
    explicit MSG(short code) : COBSERVABLEMSG(code) {}
};

class SUBJECT : public COBSERVABLE {};

using LOG = std::vector<std::string>;

// Logs its calls; an action may change the list while it is notified.
class WATCHER : public COBSERVER {
public:
    WATCHER(const char* name, LOG& log) : m_name(name), m_log(log) {}
    void OnNotify(const COBSERVABLE* observable, const COBSERVABLEMSG& msg) override
    {
        m_log.push_back(m_name + ":" + std::to_string(msg.GetMsg()));
        lastSource = observable;
        if (action) {
            auto run = action;
            action = nullptr; // once
            run(const_cast<COBSERVABLE*>(observable));
        }
    }
    const COBSERVABLE* lastSource = nullptr;
    void (*action)(COBSERVABLE*) = nullptr;

private:
    std::string m_name;
    LOG& m_log;
};

class ObserverTest : public ::testing::Test {
public:
    LOG log;
    SUBJECT subject;
    WATCHER a{"A", log}, b{"B", log}, c{"C", log}, d{"D", log};
    static ObserverTest* current;
    void SetUp() override { current = this; }
    LOG Notify(short code)
    {
        log.clear();
        subject.Notify(MSG(code));
        return log;
    }
};
ObserverTest* ObserverTest::current = nullptr;

TEST_F(ObserverTest, LastAttachedIsNotifiedFirst)
{
    subject.Attach(&a);
    subject.Attach(&b);
    subject.Attach(&c);
    EXPECT_EQ(Notify(7), (LOG{"C:7", "B:7", "A:7"}));
    EXPECT_EQ(a.lastSource, &subject);
}

TEST_F(ObserverTest, DuplicatesAndDetach)
{
    subject.Attach(&a);
    subject.Attach(&b);
    subject.Attach(&a);
    EXPECT_EQ(Notify(1), (LOG{"A:1", "B:1", "A:1"}));
    subject.Detach(&c); // never attached
    EXPECT_EQ(Notify(2), (LOG{"A:2", "B:2", "A:2"}));
    subject.Detach(&a); // the first attachment goes, the second stays
    EXPECT_EQ(Notify(3), (LOG{"A:3", "B:3"}));
    subject.Detach(&a);
    subject.Detach(&b);
    EXPECT_EQ(Notify(4), LOG{});
}

TEST_F(ObserverTest, AnObserverDetachingItselfDisturbsNoOther)
{
    subject.Attach(&a);
    subject.Attach(&b);
    subject.Attach(&c);
    c.action = [](COBSERVABLE* s) { s->Detach(&current->c); };
    EXPECT_EQ(Notify(1), (LOG{"C:1", "B:1", "A:1"}));
    EXPECT_EQ(Notify(2), (LOG{"B:2", "A:2"}));

    b.action = [](COBSERVABLE* s) { s->Detach(&current->b); };
    EXPECT_EQ(Notify(3), (LOG{"B:3", "A:3"}));
    EXPECT_EQ(Notify(4), (LOG{"A:4"}));
}

TEST_F(ObserverTest, ObserversAttachedDuringANotificationWaitForTheNext)
{
    subject.Attach(&a);
    subject.Attach(&b);
    b.action = [](COBSERVABLE* s) { s->Attach(&current->d); };
    EXPECT_EQ(Notify(1), (LOG{"B:1", "A:1"}));
    EXPECT_EQ(Notify(2), (LOG{"D:2", "B:2", "A:2"}));
}

TEST_F(ObserverTest, ObserversDetachedBeforeTheirTurnAreNotCalled)
{
    subject.Attach(&a);
    subject.Attach(&b);
    subject.Attach(&c);
    subject.Attach(&d);
    // D takes A and B away (they may be gone by then): C is still called,
    // once, and no one twice.
    d.action = [](COBSERVABLE* s) {
        s->Detach(&current->a);
        s->Detach(&current->b);
    };
    EXPECT_EQ(Notify(1), (LOG{"D:1", "C:1"}));
    EXPECT_EQ(Notify(2), (LOG{"D:2", "C:2"}));
}

TEST_F(ObserverTest, ANestedNotificationKeepsItsOwnTurn)
{
    subject.Attach(&a);
    subject.Attach(&b);
    subject.Attach(&c);
    b.action = [](COBSERVABLE* s) {
        s->Detach(&current->c);
        s->Notify(MSG(9));
    };
    EXPECT_EQ(Notify(1), (LOG{"C:1", "B:1", "B:9", "A:9", "A:1"}));
}

TEST_F(ObserverTest, ACopiedObservableStartsWithoutObservers)
{
    subject.Attach(&a);
    SUBJECT copy(subject);
    log.clear();
    copy.Notify(MSG(5));
    EXPECT_TRUE(log.empty());
    copy.Attach(&b);
    subject = copy;
    EXPECT_EQ(Notify(6), (LOG{"A:6"}));
}

} // namespace
