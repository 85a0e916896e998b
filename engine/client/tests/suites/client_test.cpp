// The client engine object against a scripted peer: the bytes of requests,
// the reading of replies, waits and cancels, a lost server and replies that
// do not fit what was asked.
#include <cstring>

#include "gxcore/boundary.h"
#include "support/clientfix.h"
#include "vodex/core/vodexerr.h"

using namespace VodexCore;
using namespace VodexCore::VodexClient;
using namespace clienttest;

namespace {

// A read reply: status, end indicator, marker, then the record.
BYTES ReadReply(short status, uint16_t end, uint32_t rec, const BYTES& record = {})
{
    return Reply(9, status, WIRE().u16(end).u32(rec * 16).u32(rec).u16(0x8001).raw(record).b);
}

BYTES Record(uint8_t fill, unsigned len = ARTICLE_LEN)
{
    return BYTES(len, fill);
}

} // namespace

TEST_P(ClientTest, ConnectAndOpenSendTheirRecords)
{
    Open({});
    EXPECT_EQ(7, client->GetUser());
    EXPECT_EQ(2, client->GetFileNb());
    EXPECT_EQ(3, client->GetIndexNb());
    EXPECT_EQ(16, client->GetMaxAuxField());
    EXPECT_EQ(ARTICLE_LEN, client->GetRecLen(F_ARTICLE));
    EXPECT_EQ(1, client->GetCreatMode());
    auto all = peer->Requests();
    ASSERT_EQ(2u, all.size());
    const BYTES& connect = all[0];
    ASSERT_EQ(84u, connect.size());
    const uint8_t head[] = {0, 1, 0, 0x50, 0, 2, 0, 0};
    EXPECT_EQ(0, memcmp(connect.data(), head, 8));
    EXPECT_STREQ("TESTAPP", reinterpret_cast<const char*>(connect.data() + 42));
    EXPECT_EQ(Station(), LoadBE16(connect.data() + 76));
    EXPECT_EQ(1, LoadBE16(connect.data() + 82)); // this connection
    const BYTES& open = all[1];
    ASSERT_EQ(266u, open.size());
    EXPECT_EQ(0x0003, LoadBE16(open.data()));
    EXPECT_EQ(262, LoadBE16(open.data() + 2));
    EXPECT_EQ(ServerPath(), reinterpret_cast<const char*>(open.data() + 4));
    EXPECT_EQ(1, LoadBE16(open.data() + 264));
}

TEST_P(ClientTest, RequestsHaveTheirGoldenBytes)
{
    const uint32_t creator = 0x43505441;
    Open(
        {{ReadReply(0, 0, 3, Record(0x11))}, {Reply(6, 0)}, {Reply(82, 0)}, {Reply(107, 0)}, {Reply(74, 0)}});
    uint8_t rec[ARTICLE_LEN];
    tagTMARQUEUR m = {};
    int32_t fi = -1;
    short status = -1;
    EXPECT_EQ(0, Call(9, F_ARTICLE, [&](CVXCLIENT& vx) { status = vx.ReadFirst(IAR_NO, rec, &m, &fi); }));
    EXPECT_EQ(0, status);
    EXPECT_EQ(0, fi);
    EXPECT_EQ(3u, m.nRec);
    EXPECT_EQ(1, m.nIndex);
    EXPECT_EQ(1, m.nValid);
    EXPECT_EQ(0x11, rec[ARTICLE_LEN - 1]);
    EXPECT_EQ(0, Call(6, 0, [&](CVXCLIENT& vx) { vx.EcritVrac(0, 0, nullptr); }));
    EXPECT_EQ(0, Call(82, 0, [&](CVXCLIENT& vx) { vx.SetBaseReplication(0x01020304); }));
    EXPECT_EQ(0, Call(107, 0, [&](CVXCLIENT& vx) { vx.UnSynchronize(); }));
    EXPECT_EQ(0, Call(74, 0, [&](CVXCLIENT& vx) { vx.SetBaseLink(creator, "C:\\autre.vdr"); }));
    auto sent = Sent();
    ASSERT_EQ(5u, sent.size());
    EXPECT_EQ((BYTES{0, 9, 0, 4, 0, 1, 0, 1}), sent[0]);
    EXPECT_EQ((BYTES{0, 6, 0, 4, 0, 0, 0, 0}), sent[1]);
    EXPECT_EQ((BYTES{0, 82, 0, 6, 0, 0, 1, 2, 3, 4}), sent[2]);
    EXPECT_EQ((BYTES{0, 107, 0, 0}), sent[3]);
    ASSERT_EQ(268u, sent[4].size());
    EXPECT_EQ((BYTES{0x41, 0x54, 0x50, 0x43}), BYTES(sent[4].begin() + 4, sent[4].begin() + 8));
}

TEST_P(ClientTest, ReadRepliesWithoutRecordLeaveTheBuffer)
{
    Open({{ReadReply(1, 1, 0)}, {ReadReply(0, 0, 5)}, {Reply(20, 1, WIRE().u16(1).zeros(10).b)}});
    uint8_t rec[ARTICLE_LEN];
    memset(rec, 0x5A, sizeof rec);
    tagTMARQUEUR m = {};
    int32_t fi = 0;
    short status = 0;
    EXPECT_EQ(0, Call(9, 0, [&](CVXCLIENT& vx) { status = vx.ReadNext(IAR_REF, rec, &m, &fi); }));
    EXPECT_EQ(1, status);
    EXPECT_EQ(1, fi);
    EXPECT_EQ(0x5A, rec[0]);
    // Without a buffer: the record is not asked for, the marker still comes.
    EXPECT_EQ(0, Call(9, 0, [&](CVXCLIENT& vx) { status = vx.ReadFirst(IAR_REF, nullptr, &m, &fi); }));
    EXPECT_EQ(5u, m.nRec);
    EXPECT_EQ(0, Call(20, 0, [&](CVXCLIENT& vx) { status = vx.LectNb(IAR_REF, 9, rec, &m, &fi); }));
    EXPECT_EQ(1, status);
    EXPECT_EQ(1, fi);
    auto sent = Sent();
    ASSERT_EQ(3u, sent.size());
    EXPECT_EQ(0, LoadBE16(sent[1].data() + 6)); // record not wanted
}

TEST_P(ClientTest, HostileRepliesEndTheCallAndOverrunNothing)
{
    BYTES users = WIRE().u16(65).b;
    users.resize(2 + 128, 0);
    BYTES name(34, 'A'); // no zero inside its field
    struct CASE {
        const char* what;
        BYTES reply;
        std::function<void(CVXCLIENT&, uint8_t*)> call;
    } cases[] = {
        {"record longer than the file's", ReadReply(0, 0, 2, Record(0x22, ARTICLE_LEN + 40)),
         [](CVXCLIENT& vx, uint8_t* b) {
             tagTMARQUEUR m = {};
             int32_t fi = 0;
             vx.ReadFirst(IAR_REF, b, &m, &fi);
         }},
        {"65 users", Reply(65, 0, users),
         [](CVXCLIENT& vx, uint8_t* b) {
             short n = 0;
             vx.GetUserConnected(&n, reinterpret_cast<short*>(b));
         }},
        {"text without its zero", Reply(64, 0, name),
         [](CVXCLIENT& vx, uint8_t* b) { vx.GetUserIDName(3, reinterpret_cast<char*>(b)); }},
        {"vrac longer than asked", Reply(5, 0, BYTES(20, 0x33)),
         [](CVXCLIENT& vx, uint8_t* b) { vx.LitVrac(0, 10, b); }},
    };
    for (CASE& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Open({{c.reply}});
        std::vector<uint8_t> guarded(256, 0xEE);
        const short r = Call(1, 0, [&](CVXCLIENT& vx) { c.call(vx, guarded.data()); });
        EXPECT_EQ(VXCLIENT_BADREPLY, r);
        // Nothing written past what the call may fill.
        EXPECT_EQ(0xEE, guarded[ARTICLE_LEN + 1]);
        EXPECT_EQ(0xEE, guarded[200]);
        // The connection counts as failed: the next call reports the loss.
        EXPECT_EQ(VXERR_DISCONNECTED, Call(1, 0, [](CVXCLIENT& vx) { vx.GetUserNb(); }));
    }
}

TEST_P(ClientTest, LostServerIsReportedOnceThenAsOne)
{
    Open({{{}, 0, true, true}});
    EXPECT_EQ(GetParam().lost, Call(29, 0, [](CVXCLIENT& vx) { vx.GetUserNb(); }));
    EXPECT_EQ(1, client->Connection()->nFail);
    EXPECT_EQ(VXERR_DISCONNECTED, Call(29, 0, [](CVXCLIENT& vx) { vx.GetUserNb(); }));
    EXPECT_EQ(1, Call(29, 0, [](CVXCLIENT& vx) { vx.GetUserNb(); }));
    EXPECT_EQ(0, client->GetUseCount());
    // The close goes through and frees everything.
    client->InitProc(103, 0);
    client->BaseRestore();
    EXPECT_NE(0, client->Ferme());
    EXPECT_EQ(nullptr, client->Connection());
    EXPECT_EQ(0, client->GetFileNb());
}

TEST_P(ClientTest, FinalReplyWithinFiveSecondsAnnouncesNothing)
{
    Open({{Reply(32, VXERR_WAITLOCKS)}, {Reply(32, 0), 3000, false}});
    EXPECT_EQ(0, Call(32, F_ARTICLE, [](CVXCLIENT& vx) { vx.LockRecord(F_ARTICLE, 1, 4); }));
    EXPECT_EQ(0, notif.waitBegins);
    EXPECT_EQ(0, notif.waitEnds);
    EXPECT_TRUE(notif.notices.empty());
    EXPECT_FALSE(client->IsBusy());
}

TEST_P(ClientTest, LongWaitIsAnnouncedAndEnded)
{
    Open({{Reply(32, VXERR_WAITLOCKS)}, {Reply(32, 0), 7000, false}});
    bool busyInside = false;
    notif.answer = [&](const NOTICE&) {
        busyInside = client->IsBusy();
        return short(0);
    };
    EXPECT_EQ(0, Call(32, F_ARTICLE, [](CVXCLIENT& vx) { vx.LockRecord(F_ARTICLE, 1, 4); }));
    EXPECT_EQ(1, notif.waitBegins);
    EXPECT_EQ(1, notif.waitEnds);
    ASSERT_FALSE(notif.Of(VXMSG_STEP).empty());
    EXPECT_EQ(32, notif.Of(VXMSG_STEP)[0].wParam); // the operation waiting
    EXPECT_TRUE(busyInside);
    EXPECT_FALSE(client->IsBusy());
    EXPECT_EQ(1u, Sent().size()); // no cancel
}

TEST_P(ClientTest, CancelSendsOneRequestAndTakesTheFinalStatus)
{
    Open({{Reply(32, VXERR_WAITLOCKS)}, {Reply(32, -2702)}});
    notif.answer = [](const NOTICE& n) { return short(n.message == VXMSG_STEP ? 1 : 0); };
    EXPECT_EQ(-2702, Call(32, F_ARTICLE, [](CVXCLIENT& vx) { vx.LockRecord(F_ARTICLE, 1, 4); }));
    EXPECT_FALSE(client->IsBusy());
    auto sent = Sent();
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ((BYTES{0, 42, 0, 0}), sent[1]);
}

TEST_P(ClientTest, ConnectionDroppedDuringAnAnnouncedWaitLeavesTheBaseUsable)
{
    Open({{Reply(32, VXERR_WAITLOCKS)}, {{}, 7000, false, true}});
    EXPECT_EQ(GetParam().lost, Call(32, F_ARTICLE, [](CVXCLIENT& vx) { vx.LockRecord(F_ARTICLE, 1, 4); }));
    EXPECT_EQ(1, notif.waitBegins);
    EXPECT_EQ(1, notif.waitEnds);
    EXPECT_FALSE(client->IsBusy());
    // Not refused as busy (-2500): the loss is reported.
    EXPECT_EQ(VXERR_DISCONNECTED, Call(29, 0, [](CVXCLIENT& vx) { vx.GetUserNb(); }));
}

TEST_P(ClientTest, OpenRefusesAVersionItDoesNotKnow)
{
    std::vector<STEP> steps = OpenSteps();
    // The base header's version, behind the 12-byte open reply.
    StoreBE32(steps[1].reply.data() + 12, 0x50001);
    peer->Run(steps);
    ASSERT_EQ(0, client->Connect(BasePath().c_str()));
    client->Init(GetModuleHandleA(nullptr), 3300);
    client->InitProc(1, 0);
    EXPECT_EQ(VXERR_BADVERSION, GXCore::Boundary([&] { client->Open(BasePath().c_str(), 1); }));
    EXPECT_EQ(nullptr, client->Connection());
    EXPECT_EQ(0, client->GetFileNb());
    EXPECT_EQ(0, client->GetUseCount());
}

TEST_P(ClientTest, ConnectReplyWithStatusOneIsTaken)
{
    peer->Run({{Reply(1, 1, WIRE().u16(9).b)}});
    EXPECT_EQ(0, client->Connect(BasePath().c_str()));
    EXPECT_EQ(9, client->GetUser());
    ASSERT_EQ(1u, notif.notices.size()); // the status went to the message procedure first
    EXPECT_EQ(18, notif.notices[0].message);
    EXPECT_EQ(1, notif.notices[0].wParam);
}

TEST_P(ClientTest, RefusedConnectLeavesNoConnection)
{
    peer->Run({{Reply(1, -2707)}});
    EXPECT_EQ(-2707, client->Connect(BasePath().c_str()));
    EXPECT_EQ(nullptr, client->Connection());
    EXPECT_EQ(0, CVXCLIENT::OpenConnections());
}

TEST_P(ClientTest, MalformedDescriptionIsRefusedWhole)
{
    std::vector<STEP> steps = OpenSteps();
    // An index count below the file count, in the base header.
    StoreBE16(steps[1].reply.data() + 12 + 54, 1);
    peer->Run(steps);
    ASSERT_EQ(0, client->Connect(BasePath().c_str()));
    client->Init(GetModuleHandleA(nullptr), 3300);
    client->InitProc(1, 0);
    EXPECT_EQ(VXERR_BADBLOCKREAD, GXCore::Boundary([&] { client->Open(BasePath().c_str(), 1); }));
    EXPECT_EQ(nullptr, client->Connection());
    EXPECT_EQ(0, client->GetFileNb());
}
