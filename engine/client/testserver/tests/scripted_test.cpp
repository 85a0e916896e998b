// The scripted mode replaying a script to a raw client over TCP and over the
// pipe: replies in pieces, interim statuses, a close, and the record of what
// arrived.
#include <gtest/gtest.h>

#include "rawclient.h"
#include "servebase.h"
#include "vxwiretest/vxwiretest.h"

using namespace VxWire;
using VxWireTest::CSCRIPT;
using VxWireTest::CWIRESERVER;
using VxWireTest::SERVEROPTIONS;
using wiretest::CRAWCLIENT;

namespace {

class ScriptedTest : public ::testing::TestWithParam<bool> {
protected:
    bool Pipe() const { return GetParam(); }
    SERVEROPTIONS Options() const
    {
        SERVEROPTIONS o;
        o.pipe = VxWireTest::UniquePipeName();
        return o;
    }
    bool Connect(CRAWCLIENT& c, const CWIRESERVER& s)
    {
        return Pipe() ? c.ConnectPipe(s.PipeName()) : c.ConnectTcp(s.Port());
    }
};

BYTES Payload(const BYTES& record)
{
    return BYTES(record.begin() + 4, record.end());
}

} // namespace

TEST_P(ScriptedTest, ReplaysPiecesInterimStatusAndClose)
{
    WIREMARKER m;
    m.a = 3;
    m.b = 0x40;
    m.flag = 1;
    BYTES readReply = MakeReply(9, 0, {0, EncodeMarker(m), BYTES{1, 2, 3, 4}});
    CSCRIPT s;
    s.Connect(7)
        .Expect(9, BYTES{0, 5, 0, 1})
        .Reply(9, WIRE_WAITLOCKS)
        .Delay(300)
        .SendSplit(readReply, {2, 6}, 50)
        .Expect(4)
        .Reply(4, 0)
        .Close();
    CWIRESERVER srv;
    ASSERT_TRUE(srv.StartScripted(s, Options()));

    CRAWCLIENT c;
    ASSERT_TRUE(Connect(c, srv));
    ASSERT_TRUE(c.Send(MakeRequest(1, {0x20000, TextField("anne", 34), TextField("t", 34), 0, 1, 1})));
    uint16_t op;
    BYTES p;
    ASSERT_TRUE(c.ReadRecord(op, p));
    EXPECT_EQ(op, 1);
    EXPECT_EQ(p, (BYTES{0, 0, 0, 7}));

    // The request in two writes: the server takes it by its header length.
    BYTES req = MakeRequest(9, {5, 1});
    ASSERT_TRUE(c.Send(BYTES(req.begin(), req.begin() + 4)));
    Sleep(50);
    ASSERT_TRUE(c.Send(BYTES(req.begin() + 4, req.end())));
    ASSERT_TRUE(c.ReadRecord(op, p));
    EXPECT_EQ(CRAWCLIENT::Status(p), WIRE_WAITLOCKS);
    EXPECT_FALSE(c.Waiting(100)); // the final reply comes after the delay
    ASSERT_TRUE(c.ReadRecord(op, p));
    EXPECT_EQ(p, Payload(readReply));

    ASSERT_TRUE(c.Send(MakeRequest(4, {})));
    ASSERT_TRUE(c.ReadRecord(op, p));
    EXPECT_EQ(CRAWCLIENT::Status(p), 0);
    EXPECT_FALSE(c.ReadRecord(op, p)); // then the server closed

    ASSERT_TRUE(srv.WaitDone());
    WIRELOG log = srv.Stop();
    EXPECT_EQ(srv.ExitCode(), 0u);
    EXPECT_TRUE(log.mismatches.empty());
    EXPECT_EQ(log.Opcodes(), (std::vector<uint16_t>{1, 9, 4}));
    EXPECT_EQ(log.Of(9)[0].payload, (BYTES{0, 5, 0, 1}));
    if (Pipe()) {
        // One pipe message per write: 84 for the connect, then 4 and 4.
        ASSERT_GE(log.pieces.size(), 3u);
        EXPECT_EQ(log.pieces[0].second, 84u);
        EXPECT_EQ(log.pieces[1].second, 4u);
        EXPECT_EQ(log.pieces[2].second, 4u);
    }
}

TEST_P(ScriptedTest, RecordsMismatchesAndWhatComesAfterTheScript)
{
    CSCRIPT s;
    s.Expect(9, BYTES{0, 5, 0, 1}).Reply(9, 1, {1, BYTES(10, 0)});
    CWIRESERVER srv;
    ASSERT_TRUE(srv.StartScripted(s, Options()));
    CRAWCLIENT c;
    ASSERT_TRUE(Connect(c, srv));
    ASSERT_TRUE(c.Send(MakeRequest(9, {6, 0})));
    uint16_t op;
    BYTES p;
    ASSERT_TRUE(c.ReadRecord(op, p));
    EXPECT_EQ(CRAWCLIENT::Status(p), 1);
    // Nothing is answered past the script, but everything is recorded.
    ASSERT_TRUE(c.Send(MakeRequest(42, {})));
    EXPECT_FALSE(c.Waiting(200));
    c.Close();
    ASSERT_TRUE(srv.WaitDone());
    WIRELOG log = srv.Stop();
    EXPECT_EQ(srv.ExitCode(), 1u);
    ASSERT_EQ(log.mismatches.size(), 1u);
    EXPECT_NE(log.mismatches[0].find("00060000"), std::string::npos);
    EXPECT_EQ(log.Opcodes(), (std::vector<uint16_t>{9, 42}));
    EXPECT_EQ(log.closed, 1);
}

TEST_P(ScriptedTest, AcceptsTheNextConnection)
{
    CSCRIPT s;
    s.Expect(29).Reply(29, 0, {2}).Accept().Expect(29).Reply(29, 0, {3});
    CWIRESERVER srv;
    ASSERT_TRUE(srv.StartScripted(s, Options()));
    CRAWCLIENT a, b;
    ASSERT_TRUE(Connect(a, srv));
    uint16_t op;
    BYTES p;
    ASSERT_TRUE(a.Send(MakeRequest(29, {})));
    ASSERT_TRUE(a.ReadRecord(op, p));
    EXPECT_EQ(p, (BYTES{0, 0, 0, 2}));
    ASSERT_TRUE(Connect(b, srv));
    ASSERT_TRUE(b.Send(MakeRequest(29, {})));
    ASSERT_TRUE(b.ReadRecord(op, p));
    EXPECT_EQ(p, (BYTES{0, 0, 0, 3}));
    b.Close();
    ASSERT_TRUE(srv.WaitDone());
    WIRELOG log = srv.Stop();
    EXPECT_EQ(log.accepted, 2);
    ASSERT_EQ(log.requests.size(), 2u);
    EXPECT_NE(log.requests[0].conn, log.requests[1].conn);
}

INSTANTIATE_TEST_SUITE_P(Transports, ScriptedTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Pipe" : "Tcp"; });

TEST(Scripted, BadScriptIsRefused)
{
    CSCRIPT s;
    s.Expect(9).Send(BYTES{1});
    std::vector<SCRIPTSTEP> steps;
    int bad = 0;
    EXPECT_TRUE(ParseScript(s.Text() + "expect 9 -\n", steps, &bad));
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_FALSE(steps[2].anyPayload);
    EXPECT_TRUE(steps[2].bytes.empty());
    EXPECT_FALSE(ParseScript("expect 9\nsend 0G\n", steps, &bad));
    EXPECT_EQ(bad, 2);
    EXPECT_FALSE(ParseScript("reply 9\n", steps, &bad));
}

TEST(Scripted, ABusyPipeIsWaitedForUntilAnInstanceIsFree)
{
    SERVEROPTIONS o;
    o.pipe = VxWireTest::UniquePipeName();
    o.pipeInstances = 1;
    CSCRIPT s;
    s.Expect(29).Reply(29, 0, {1}).Accept().Expect(29).Reply(29, 0, {2});
    CWIRESERVER srv;
    ASSERT_TRUE(srv.StartScripted(s, o));
    CRAWCLIENT a;
    ASSERT_TRUE(a.ConnectPipe(srv.PipeName()));
    HANDLE b = CreateFileA(srv.PipeName().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    EXPECT_EQ(b, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PIPE_BUSY));
    uint16_t op;
    BYTES p;
    ASSERT_TRUE(a.Send(MakeRequest(29, {})));
    ASSERT_TRUE(a.ReadRecord(op, p));
    a.Close(); // the instance comes back
    CRAWCLIENT c;
    ASSERT_TRUE(c.ConnectPipe(srv.PipeName()));
    ASSERT_TRUE(c.Send(MakeRequest(29, {})));
    ASSERT_TRUE(c.ReadRecord(op, p));
    EXPECT_EQ(p, (BYTES{0, 0, 0, 2}));
}

TEST(Scripted, OpenStepSendsTheReplyAndStreamOfALocalBase)
{
    wiretest::SERVEBASE base;
    std::string error;
    ASSERT_TRUE(wiretest::MakeServeBase("scripted.vdr", 2, base, error)) << error;
    CSCRIPT s;
    s.Expect(3)
        .OpenReply(base.path, 0)
        .Expect(9)
        .Reply(9, 0, {0, BYTES(10, 0), BYTES(base.recLen + 40u, 0x55)});
    SERVEROPTIONS o;
    o.pipe.clear(); // TCP only
    CWIRESERVER srv;
    ASSERT_TRUE(srv.StartScripted(s, o));
    CRAWCLIENT c;
    ASSERT_TRUE(c.ConnectTcp(srv.Port()));
    ASSERT_TRUE(c.Send(MakeRequest(3, {TextField("C:\\x.vdr", 260), 0})));
    uint16_t op;
    BYTES p, stream;
    ASSERT_TRUE(c.ReadRecord(op, p));
    ASSERT_EQ(p.size(), 8u);
    EXPECT_EQ(CRAWCLIENT::Status(p), 0);
    ASSERT_TRUE(c.Read(stream, base.streamLen));
    EXPECT_EQ(GetBE32(stream.data()), 0x60000u);
    EXPECT_EQ(GetBE16(stream.data() + 78 + 72 * wiretest::FILE_FAMILLE), base.recLen);
    // A hostile reply follows as scripted: a record longer than the file's.
    ASSERT_TRUE(c.Send(MakeRequest(9, {wiretest::INDEX_FACODE, 1})));
    ASSERT_TRUE(c.ReadRecord(op, p));
    EXPECT_EQ(p.size(), 14u + base.recLen + 40);
    c.Close();
    ASSERT_TRUE(srv.WaitDone());
    EXPECT_TRUE(srv.Stop().mismatches.empty());
    EXPECT_TRUE(wiretest::ReopenLocally(base)); // the server closed it again
}

TEST(Scripted, APortTakenIsReported) // by a first server
{
    CWIRESERVER first;
    SERVEROPTIONS o;
    o.pipe.clear();
    ASSERT_TRUE(first.StartScripted(CSCRIPT(), o));
    o.port = first.Port();
    CWIRESERVER second;
    EXPECT_FALSE(second.StartScripted(CSCRIPT(), o));
    second.Stop();
    EXPECT_EQ(second.ExitCode(), 3u);
}
