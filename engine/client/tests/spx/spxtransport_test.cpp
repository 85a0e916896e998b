// The SPX transport on the stand-ins against a bare SPX peer: packets and
// their continuation flags, the posted receive blocks, the close.
#include <cstring>
#include <numeric>

#include "spx/netware.h"
#include "vodex/client/spxconn.h"
#include "vxwiretest/vxwiretest.h"

using namespace VodexCore::VodexClient;
using spxtest::FRAME;

namespace {

class SpxTransport : public ::testing::Test {
protected:
    void Use(const std::string& more = std::string())
    {
        spxtest::SetNetWare(spxtest::Bindery(peer.Port(), more));
    }
    // A connection established with the peer.
    SPXCONNECTION* Connected(const std::string& more = std::string())
    {
        Use(more);
        SPXCONNECTION* c = nullptr;
        EXPECT_EQ(0, NetNewConnection(&c));
        if (!c) return nullptr;
        const SPXADDRESS a = Address();
        EXPECT_EQ(0, NetOpenConnection(c, &a));
        EXPECT_TRUE(peer.Accept());
        return c;
    }
    SPXADDRESS Address()
    {
        SPXADDRESS a = {{0, 0, 0, 1}, {0, 0, 0, 0, 0, 1}, {uint8_t(peer.Port() >> 8), uint8_t(peer.Port())}};
        return a;
    }
    static int Posted(SPXCONNECTION* c)
    {
        int free = 0;
        for (SPXBLOCK* b = c->pFree; b; b = b->link) ++free;
        int completed = 0;
        for (SPXBLOCK* b = c->pCompleted.load(); b; b = b->link) ++completed;
        return SPX_RECEIVEBLOCKS - free - completed - (c->pCurrent ? 1 : 0);
    }

    spxtest::CSPXPEER peer;
};

std::vector<uint8_t> Series(size_t n, uint8_t from = 0)
{
    std::vector<uint8_t> v(n);
    std::iota(v.begin(), v.end(), from);
    return v;
}

} // namespace

TEST_F(SpxTransport, NewConnectionHasItsBlocksPostedAndThePacketSize)
{
    const struct {
        const char* setting;
        uint32_t size;
    } cases[] = {{"", 4096}, {"packetsize -1\n", 4096}, {"packetsize 512\n", 512}};
    for (const auto& c : cases) {
        Use(c.setting);
        SPXCONNECTION* conn = nullptr;
        ASSERT_EQ(0, NetNewConnection(&conn)) << c.setting;
        EXPECT_EQ(c.size, conn->nPacketSize) << c.setting;
        EXPECT_NE(0, conn->nSocketNumber);
        for (SPXBLOCK* b : conn->receive) {
            EXPECT_EQ(conn, b->user);
            EXPECT_EQ(c.size, b->fragmentList->length);
        }
        EXPECT_EQ(SPX_RECEIVEBLOCKS, Posted(conn));
        EXPECT_EQ(0, conn->bConnected);
        EXPECT_EQ(0, NetIsReplyReady(conn));
        EXPECT_EQ(0, NetCloseConnection(conn));
    }
}

TEST_F(SpxTransport, MessageLeavesInPacketsMarkedToContinueButTheLast)
{
    SPXCONNECTION* c = Connected();
    ASSERT_NE(nullptr, c);
    const std::vector<uint8_t> data = Series(10000);
    ASSERT_EQ(0, NetSend(c, data.data(), 10000, 1));
    // A request in two calls, the first not flushed: one message.
    ASSERT_EQ(0, NetSend(c, data.data(), 10, 0));
    ASSERT_EQ(0, NetSend(c, data.data(), 0, 1)) << "nothing to send, even flushed";
    ASSERT_EQ(0, NetSend(c, data.data(), 20, 1));
    const struct {
        size_t size;
        uint8_t flags;
    } expected[] = {{4096, 1}, {4096, 1}, {1808, 0}, {10, 1}, {20, 0}};
    std::vector<uint8_t> all;
    for (const auto& e : expected) {
        FRAME f;
        ASSERT_TRUE(peer.Read(f));
        EXPECT_EQ(e.size, f.data.size());
        EXPECT_EQ(e.flags, f.flags);
        if (all.size() < 10000) all.insert(all.end(), f.data.begin(), f.data.end());
    }
    EXPECT_EQ(data, all);
    EXPECT_EQ(0, NetCloseConnection(c));
    FRAME end;
    ASSERT_TRUE(peer.Read(end));
    EXPECT_EQ(VxWire::SPXFRAME_TERMINATE, end.flags) << "an established connection is terminated";
}

TEST_F(SpxTransport, ReplyInTwoPacketsIsReadByOneReceiveAndEachBlockPostedAgain)
{
    SPXCONNECTION* c = Connected("packetsize 100\n");
    ASSERT_NE(nullptr, c);
    ASSERT_TRUE(peer.Write(Series(100), VxWire::SPXFRAME_MORE));
    ASSERT_TRUE(peer.Write(Series(50, 100)));
    std::vector<uint8_t> got(150);
    ASSERT_EQ(0, NetReceive(c, got.data(), 150));
    EXPECT_EQ(Series(150), got);
    EXPECT_EQ(nullptr, c->pCurrent);
    EXPECT_EQ(nullptr, c->pFree);
    EXPECT_EQ(SPX_RECEIVEBLOCKS, Posted(c));
    // A packet read in pieces stays current until emptied.
    ASSERT_TRUE(peer.Write(Series(30)));
    uint8_t part[10];
    ASSERT_EQ(0, NetReceive(c, part, 10));
    EXPECT_NE(nullptr, c->pCurrent);
    EXPECT_EQ(1, NetIsReplyReady(c));
    ASSERT_EQ(0, NetReceive(c, got.data(), 20));
    EXPECT_EQ(SPX_RECEIVEBLOCKS, Posted(c));
    EXPECT_EQ(0, c->nFail);
    EXPECT_EQ(0, NetCloseConnection(c));
}

TEST_F(SpxTransport, CompletedBlocksAreReadByTheirStatus)
{
    Use();
    SPXCONNECTION* c = nullptr;
    ASSERT_EQ(0, NetNewConnection(&c));
    // Blocks the library completes by hand: one partial, one failed.
    SPXBLOCK* blocks[2] = {};
    uint8_t data[2][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    SPXFRAGMENT fragments[2];
    const int32_t statuses[2] = {SPXSTATUS_PARTIAL, SPXSTATUS_CONNECTIONFAILED};
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(0, SxAllocBlock(SPXBLOCK_RECEIVE, &NetReceiveCompleted, &blocks[i]));
        fragments[i] = {data[i], 4};
        blocks[i]->user = c;
        blocks[i]->fragments = 1;
        blocks[i]->fragmentList = &fragments[i];
        blocks[i]->status = statuses[i];
        blocks[i]->received = 4;
        NetReceiveCompleted(blocks[i]);
    }
    EXPECT_EQ(1, NetIsReplyReady(c));
    uint8_t got[4] = {};
    ASSERT_EQ(0, NetReceive(c, got, 4)) << "0x80000003 is no failure";
    EXPECT_EQ(0, std::memcmp(got, data[0], 4));
    // A failed block stays current: each read reports it and counts it.
    EXPECT_EQ(short(SPXSTATUS_CONNECTIONFAILED), NetReceive(c, got, 4));
    EXPECT_EQ(short(SPXSTATUS_CONNECTIONFAILED), NetReceive(c, got, 4));
    EXPECT_EQ(2, c->nFail);
    EXPECT_EQ(blocks[1], c->pCurrent);
    EXPECT_EQ(0, NetCloseConnection(c));
    // The hand-made blocks are the test's: the library dropped the one posted.
    for (SPXBLOCK* b : blocks) SxFreeBlock(b);
}

TEST_F(SpxTransport, RefusedPostPutsTheBlockBackOnTheFreeListAndCountsIt)
{
    // Posts 1 to 10 make the connection; the 11th, the first again, is refused.
    SPXCONNECTION* c = Connected("refusepost 11 11\n");
    ASSERT_NE(nullptr, c);
    ASSERT_TRUE(peer.Write({1}));
    ASSERT_TRUE(peer.Write({2}));
    uint8_t b = 0;
    EXPECT_EQ(0xFE, NetReceive(c, &b, 1));
    EXPECT_EQ(1, b);
    EXPECT_EQ(1, c->nFail);
    ASSERT_NE(nullptr, c->pFree) << "kept for the next post";
    EXPECT_EQ(nullptr, c->pFree->link);
    ASSERT_EQ(0, NetReceive(c, &b, 1));
    EXPECT_EQ(2, b);
    EXPECT_EQ(nullptr, c->pFree);
    EXPECT_EQ(SPX_RECEIVEBLOCKS, Posted(c));
    EXPECT_EQ(0, NetCloseConnection(c));
}

TEST_F(SpxTransport, ConnectionNeverEstablishedClosesWithoutTerminating)
{
    Use();
    SPXCONNECTION* c = nullptr;
    ASSERT_EQ(0, NetNewConnection(&c));
    EXPECT_EQ(0, NetCloseConnection(c));
    EXPECT_FALSE(peer.Accept(200)) << "nothing reached the peer";
}

TEST_F(SpxTransport, OpenWithoutPeerFailsAndTheConnectionStillCloses)
{
    Use();
    SPXCONNECTION* c = nullptr;
    ASSERT_EQ(0, NetNewConnection(&c));
    SPXADDRESS nobody = Address();
    const unsigned port = VxWireTest::FreePort();
    nobody.socket[0] = uint8_t(port >> 8);
    nobody.socket[1] = uint8_t(port);
    EXPECT_NE(0, NetOpenConnection(c, &nobody));
    EXPECT_EQ(0, c->bConnected);
    EXPECT_EQ(0, NetCloseConnection(c));
}
