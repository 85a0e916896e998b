// A base served by the wire test server's SPX door, reached through the
// engine over vodexspx on the NetWare stand-ins: the served base, a lock
// wait cancelled by the message procedure, the lost server.
#include <chrono>

#include "spx/netware.h"
#include "support/routes.h"

using namespace clienttest;

namespace {

constexpr short F_ARTICLE = 0, IAR_REF = 0;

class SpxServed : public RoutedTest {
protected:
    void SetUp() override
    {
        RoutedTest::SetUp();
        // The base on volume SYS of FS1, which the server's root holds in
        // its folder SYS.
        served = std::make_unique<CROUTEDBASE>(ROUTE::SPX, "spxbase.vdr", 6);
        ASSERT_TRUE(served->Ready());
    }
    void TearDown() override
    {
        RoutedTest::TearDown();
        served.reset();
    }
    short Open(short* base, short mode = 0)
    {
        tagPATHREF p = PathOf(served->Path());
        return VX_Ouvre(GetModuleHandleA(nullptr), &p, mode, SET_ID, base);
    }

    std::unique_ptr<CROUTEDBASE> served;
};

std::string Refs(short base)
{
    std::string refs;
    ARTICLE a = {};
    for (short r = VX_Acces(base, VXACC_FIRST, IAR_REF, &a); r == 0;
         r = VX_Acces(base, VXACC_NEXT, IAR_REF, &a))
        refs += std::string(a.ref) + " ";
    return refs;
}

} // namespace

TEST_F(SpxServed, BaseOnANetWareVolumeIsServedOverSpx)
{
    short base = -1;
    ASSERT_EQ(0, Open(&base, 1));
    short acces = 0;
    VX_GetAcces(base, &acces);
    EXPECT_EQ(4, acces);
    EXPECT_EQ("A1 A2 A3 A4 A5 A6 ", Refs(base));
    ARTICLE a = Article("B7", 7.5);
    EXPECT_EQ(0, VX_Acces(base, VXACC_INSERT, F_ARTICLE, &a));
    uint32_t n = 0;
    EXPECT_EQ(0, VX_GetNbElem(base, F_ARTICLE, 0, &n));
    EXPECT_EQ(7u, n);
    EXPECT_EQ(0, VX_Ferme(base));
    // The connect request carries the NetWare login and connection number;
    // the open, the path on the volume.
    const VxWire::WIRELOG log = served->Stop();
    const auto connects = log.Of(1);
    ASSERT_EQ(1u, connects.size());
    ASSERT_GE(connects[0].payload.size(), 74u);
    EXPECT_STREQ("JDUPONT", reinterpret_cast<const char*>(connects[0].payload.data() + 4));
    EXPECT_EQ(7, connects[0].payload[72] << 8 | connects[0].payload[73]);
    const auto opens = log.Of(3);
    ASSERT_EQ(1u, opens.size());
    EXPECT_STREQ("SYS:spxbase.vdr", reinterpret_cast<const char*>(opens[0].payload.data()));
}

TEST_F(SpxServed, PathOnNoNetWareVolumeGoesToTheNextBackEnd)
{
    const std::string path = WorkPath("spxlocal.vdr");
    MakeBase(path, 2);
    tagPATHREF p = PathOf(path);
    short base = -1;
    ASSERT_EQ(0, VX_Ouvre(GetModuleHandleA(nullptr), &p, 1, SET_ID, &base));
    short acces = 0;
    VX_GetAcces(base, &acces);
    EXPECT_EQ(1, acces);
    EXPECT_EQ(0, VX_Ferme(base));
}

TEST_F(SpxServed, LockWaitIsCancelledByTheMessageProcedure)
{
    short holder = -1, waiter = -1;
    ASSERT_EQ(0, Open(&holder));
    ASSERT_EQ(0, Open(&waiter));
    ARTICLE a = {};
    ASSERT_EQ(0, VX_Acces(holder, VXACC_FIRST, IAR_REF, &a));
    uint32_t pos = 0;
    ASSERT_EQ(0, VX_GetRecordPos(holder, F_ARTICLE, &pos));
    ASSERT_EQ(0, VX_LockRecord(holder, F_ARTICLE, VXLOCK_EX, pos));
    const auto start = std::chrono::steady_clock::now();
    OnMessage() = [&](const MESSAGE& m) {
        return short(m.message == VXMSG_WAITSTEP &&
                     std::chrono::steady_clock::now() - start >= std::chrono::seconds(5));
    };
    EXPECT_EQ(-2602, VX_LockRecord(waiter, F_ARTICLE, VXLOCK_EX, pos));
    OnMessage() = nullptr;
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // Both bases go on.
    EXPECT_EQ(0, VX_UnLockRecord(holder, F_ARTICLE, VXLOCK_EX, pos));
    EXPECT_EQ(0, VX_LockRecord(waiter, F_ARTICLE, VXLOCK_EX, pos));
    EXPECT_EQ(0, VX_Ferme(waiter));
    EXPECT_EQ(0, VX_Ferme(holder));
}

TEST_F(SpxServed, LostServerIsReportedOnTheNextCall)
{
    short base = -1;
    ASSERT_EQ(0, Open(&base));
    EXPECT_EQ("A1 A2 A3 A4 A5 A6 ", Refs(base));
    served->Stop();
    ARTICLE a = {};
    // The call that meets the lost connection fails; the next one reports it.
    EXPECT_NE(0, VX_Acces(base, VXACC_FIRST, IAR_REF, &a));
    EXPECT_EQ(-2704, VX_Acces(base, VXACC_FIRST, IAR_REF, &a));
    // The close reports the library's answer to its request (0xED, the
    // connection failed) and lets the base go.
    EXPECT_EQ(0xED, VX_Ferme(base));
    short n = -1;
    VX_GetNbOpenBase(&n);
    EXPECT_EQ(0, n);
}

TEST_F(SpxServed, SmallPacketsCarryTheSameRequestsAndReplies)
{
    // Every request and reply, the description stream included, in many
    // packets each way.
    spxtest::SetNetWare(spxtest::Bindery(served->SpxPort(), "packetsize 24\n"));
    short base = -1;
    ASSERT_EQ(0, Open(&base, 1));
    EXPECT_EQ("A1 A2 A3 A4 A5 A6 ", Refs(base));
    ARTICLE a = Article("A4");
    EXPECT_EQ(0, VX_Acces(base, VXACC_EQUAL, IAR_REF, &a));
    EXPECT_EQ(4, a.no);
    EXPECT_EQ(0, VX_Ferme(base));
    const VxWire::WIRELOG log = served->Stop();
    EXPECT_TRUE(log.mismatches.empty());
    EXPECT_GT(log.pieces.size(), log.requests.size()) << "requests arrived in several packets";
}
