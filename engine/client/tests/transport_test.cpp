// The transport: buffering of requests, short writes, exact reads, a peer
// that closes, path splitting and pipe names.
#include <cstring>

#include <gtest/gtest.h>

#include "support/peer.h"
#include "vodex/client/netconn.h"
#include "vodex/client/vxclient.h"

using namespace VodexCore::VodexClient;
using namespace clienttest;

namespace {

std::vector<int> g_writes;
int g_limit = 0; // 0: whole writes

int RecordingWrite(NETCONNECTION* conn, const uint8_t* data, int count)
{
    g_writes.push_back(count);
    return NetSystemWrite(conn, data, g_limit && count > g_limit ? g_limit : count);
}

struct CONNECTED {
    CSCRIPTPEER peer;
    NETCONNECTION* conn = nullptr;
    explicit CONNECTED(std::vector<STEP> steps)
    {
        NetRegisterService();
        peer.Run(steps);
        NETADDRESS a = {};
        a.local.sin_family = AF_INET;
        a.remote.sin_family = AF_INET;
        a.remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.remote.sin_port = htons(peer.Port());
        EXPECT_EQ(0, NetNewConnection(&conn, NETKIND_TCP));
        EXPECT_EQ(0, NetOpenConnection(conn, &a));
        g_writes.clear();
        g_limit = 0;
        NetSetWriteHook(RecordingWrite);
    }
    ~CONNECTED()
    {
        NetSetWriteHook(nullptr);
        NetCloseConnection(conn);
        peer.Requests();
        NetCleanup();
    }
};

BYTES Request(uint16_t op, unsigned payload)
{
    WIRE w;
    w.u16(op).u16(uint16_t(payload));
    for (unsigned i = 0; i < payload; ++i) w.b.push_back(uint8_t(i * 7));
    return w.b;
}

} // namespace

TEST(Transport, BufferCoalescesPiecesAndSplitsAtItsSize)
{
    const BYTES big = Request(6, 4996);  // 5000 bytes with the header
    const BYTES small = Request(13, 80); // 84
    CONNECTED c(std::vector<STEP>(2));
    EXPECT_EQ(0, NetSend(c.conn, big.data(), unsigned(big.size()), 1));
    EXPECT_EQ((std::vector<int>{4096, 904}), g_writes);
    g_writes.clear();
    EXPECT_EQ(0, NetSend(c.conn, small.data(), 4, 0));
    EXPECT_TRUE(g_writes.empty());
    EXPECT_EQ(0, NetSend(c.conn, small.data() + 4, 80, 1));
    EXPECT_EQ((std::vector<int>{84}), g_writes);
    // Nothing buffered: a flush of nothing writes nothing.
    g_writes.clear();
    EXPECT_EQ(0, NetSend(c.conn, nullptr, 0, 1));
    EXPECT_TRUE(g_writes.empty());
    NetCloseConnection(c.conn);
    c.conn = nullptr;
    auto got = c.peer.Requests();
    ASSERT_EQ(2u, got.size());
    EXPECT_EQ(big, got[0]);
    EXPECT_EQ(small, got[1]);
}

TEST(Transport, FlushOfNothingWritesWhatIsBuffered)
{
    const BYTES small = Request(40, 0);
    CONNECTED c(std::vector<STEP>(1));
    EXPECT_EQ(0, NetSend(c.conn, small.data(), 4, 0));
    EXPECT_EQ(0, NetSend(c.conn, nullptr, 0, 1));
    EXPECT_EQ((std::vector<int>{4}), g_writes);
}

TEST(Transport, ShortWriteIsFollowedByTheRest)
{
    const BYTES big = Request(6, 2996);
    CONNECTED c(std::vector<STEP>(1));
    g_limit = 700;
    EXPECT_EQ(0, NetSend(c.conn, big.data(), unsigned(big.size()), 1));
    EXPECT_EQ((std::vector<int>{3000, 2300, 1600, 900, 200}), g_writes);
    EXPECT_EQ(0, c.conn->nFail);
    NetCloseConnection(c.conn);
    c.conn = nullptr;
    auto got = c.peer.Requests();
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ(big, got[0]); // arrived whole
}

TEST(Transport, ReadReplyLeavesTheRestForTheNextRead)
{
    const BYTES reply = WIRE().u16(29).u16(10).u16(0).u16(3).u32(0x01020304).u16(0xA0B0).b;
    CONNECTED c({{reply, 0, false}});
    CVXCLIENT vx(0, nullptr, NETKIND_TCP, nullptr);
    vx.AttachConnection(c.conn); // the client closes it
    NETCONNECTION* conn = c.conn;
    c.conn = nullptr;
    CREPLY r;
    vx.ReadReply(r, 8);
    EXPECT_EQ(29, r.Op());
    EXPECT_EQ(10, r.Len());
    EXPECT_EQ(0, r.Status());
    EXPECT_EQ(3, r.U16(6));
    EXPECT_EQ(6u, CVXCLIENT::Rest(r, 8));
    uint8_t rest[6];
    EXPECT_EQ(0, NetReceive(conn, rest, 6));
    EXPECT_EQ(0x01020304u, VodexCore::LoadBE32(rest));
    EXPECT_EQ(0xA0B0, VodexCore::LoadBE16(rest + 4));
}

TEST(Transport, PeerThatClosesCountsAFailure)
{
    CONNECTED c({{{}, 0, false, true}});
    uint8_t b[4];
    EXPECT_EQ(NET_PEERCLOSED, NetReceive(c.conn, b, 4));
    EXPECT_EQ(1, c.conn->nFail);
    // A closed peer answers the readiness test, so that the read reports it.
    EXPECT_NE(0, NetIsReplyReady(c.conn));
}

TEST(Transport, SplitPathGivesServerAndShare)
{
    struct {
        const char *path, *server, *share;
    } cases[] = {
        {"\\\\srv\\data\\bases\\firm.vdr", "srv", "data"},
        {"\\\\srv", "srv", ""},
        {"\\\\srv\\data", "srv", "data"},
        {"C:\\bases\\firm.vdr", ".", "C:"},
        {"z:\\x.vdr", ".", "z:"},
    };
    for (auto& c : cases) {
        char server[NET_NAMELEN] = "x", share[NET_NAMELEN] = "y";
        EXPECT_EQ(0, NetSplitPath(c.path, server, share)) << c.path;
        EXPECT_STREQ(c.server, server) << c.path;
        EXPECT_STREQ(c.share, share) << c.path;
    }
}

TEST(Transport, PipeNameAndLocalAddress)
{
    char name[NET_NAMELEN + 32];
    NetMakePipeName("srv", "Vodex\\Server", name);
    EXPECT_STREQ("\\\\srv\\PIPE\\Vodex\\Server", name);
    NetMakePipeName(".", "Vodex\\Server", name);
    EXPECT_STREQ("\\\\.\\PIPE\\Vodex\\Server", name);

    NETADDRESS a;
    ASSERT_EQ(0, NetGetServerAddress(".", "VodexServer", &a));
    EXPECT_EQ(htonl(INADDR_LOOPBACK), a.remote.sin_addr.s_addr);
    EXPECT_EQ(4867, ntohs(a.remote.sin_port));
    {
        CPORTSETTING port(5123);
        ASSERT_EQ(0, NetGetServerAddress(".", "VodexServer", &a));
        EXPECT_EQ(5123, ntohs(a.remote.sin_port));
    }
}

TEST(Transport, RefusedConnectionGivesTheSocketsCode)
{
    NetRegisterService();
    unsigned short freePort;
    {
        CSCRIPTPEER probe;
        freePort = probe.Port();
    }
    NETADDRESS a = {};
    a.local.sin_family = AF_INET;
    a.remote.sin_family = AF_INET;
    a.remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.remote.sin_port = htons(freePort);
    NETCONNECTION* conn = nullptr;
    ASSERT_EQ(0, NetNewConnection(&conn, NETKIND_TCP));
    EXPECT_EQ(WSAECONNREFUSED, NetOpenConnection(conn, &a));
    NetCloseConnection(conn);
    NetCleanup();
}
