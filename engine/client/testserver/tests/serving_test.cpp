// The serving mode answering raw clients from a local base: the open with
// its description stream, reads, a lock that makes another station wait
// until it is freed or the wait is cancelled, notices and messages, and the
// index record stream.
#include <gtest/gtest.h>

#include "rawclient.h"
#include "servebase.h"
#include "vxwiretest/vxwiretest.h"

using namespace VxWire;
using namespace wiretest;
using VxWireTest::CWIRESERVER;
using VxWireTest::SERVEROPTIONS;

namespace {

// One station speaking raw records.
class CSTATION {
public:
    bool Connect(const CWIRESERVER& srv, bool pipe, const char* name = "anne")
    {
        if (!(pipe ? c.ConnectPipe(srv.PipeName()) : c.ConnectTcp(srv.Port()))) return false;
        BYTES p = Call(1, {0x20000, TextField(name, 34), TextField("wiretest", 34), 0, 0x51554F52, 1});
        user = GetBE16(p.data() + 2);
        return CRAWCLIENT::Status(p) == 0;
    }
    // Opens the base and reads its description stream whole.
    int16_t Open(const SERVEBASE& b, uint16_t mode, BYTES* stream = nullptr)
    {
        BYTES p = Call(3, {TextField(b.path, 260), mode});
        int16_t st = CRAWCLIENT::Status(p);
        if (st != 0) return st;
        BYTES s;
        if (!c.Read(s, b.streamLen)) return -1;
        if (stream) *stream = s;
        return 0;
    }
    BYTES Call(uint16_t op, const std::vector<WIREVALUE>& values)
    {
        EXPECT_TRUE(c.Send(MakeRequest(op, values)));
        return Reply();
    }
    BYTES Reply()
    {
        uint16_t op;
        BYTES p;
        EXPECT_TRUE(c.ReadRecord(op, p));
        return p;
    }
    static WIREFIELDS Fields(uint16_t op, const BYTES& p)
    {
        return DecodeFields(FindWireOp(op)->reply, p.data() + 2, p.size() - 2);
    }

    CRAWCLIENT c;
    uint16_t user = 0;
};

class ServingTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(MakeServeBase("serve" + std::to_string(++s_runs) + ".vdr", 5, base, error)) << error;
        SERVEROPTIONS o;
        o.pipe = VxWireTest::UniquePipeName();
        ASSERT_TRUE(srv.StartServing(o));
    }
    void TearDown() override { srv.Stop(); }
    bool Pipe() const { return GetParam(); }

    static int s_runs;
    SERVEBASE base;
    CWIRESERVER srv;
};

int ServingTest::s_runs = 0;

BYTES Marker(const WIREFIELDS& f, size_t i)
{
    return f.B(i);
}

} // namespace

TEST_P(ServingTest, OpenStreamsTheDescriptionThenAnswersReads)
{
    CSTATION a;
    ASSERT_TRUE(a.Connect(srv, Pipe()));
    EXPECT_GT(a.user, 0);
    BYTES stream;
    ASSERT_EQ(a.Open(base, 0, &stream), 0);
    EXPECT_EQ(GetBE32(stream.data()), 0x60000u); // the header, big-endian
    EXPECT_EQ(stream[16], 2);                    // two files
    EXPECT_EQ(GetBE16(stream.data() + 54), 3u);  // three indexes
    EXPECT_EQ(GetBE16(stream.data() + 78 + 72 * FILE_FAMILLE), base.recLen);

    // Reads along IFA_CODE; the stream's length was right if these replies parse.
    BYTES p = a.Call(9, {INDEX_FACODE, 1});
    ASSERT_EQ(p.size(), 14u + base.recLen);
    WIREFIELDS f = CSTATION::Fields(9, p);
    EXPECT_EQ(CRAWCLIENT::Status(p), 0);
    EXPECT_EQ(f.U16(0), 0u);
    EXPECT_EQ(f.tail, base.records[0]);
    BYTES mark = Marker(f, 1);
    for (size_t i = 1; i < base.records.size(); ++i) {
        p = a.Call(12, {INDEX_FACODE, 1, mark});
        f = CSTATION::Fields(12, p);
        EXPECT_EQ(f.tail, base.records[i]) << i;
        mark = Marker(f, 1);
    }
    p = a.Call(12, {INDEX_FACODE, 0, mark});
    EXPECT_EQ(CRAWCLIENT::Status(p), 1);
    EXPECT_NE(CSTATION::Fields(12, p).U16(0), 0u);
    EXPECT_EQ(p.size(), 14u); // the end: no record

    // A key search: the record of the key comes back.
    p = a.Call(7, {0, INDEX_FACODE, base.Key(2)});
    EXPECT_EQ(CRAWCLIENT::Status(p), 0);
    EXPECT_EQ(CSTATION::Fields(7, p).tail, base.records[2]);
    EXPECT_EQ(CRAWCLIENT::Status(a.Call(8, {INDEX_FACODE, base.Key(4)})), 0);

    p = a.Call(21, {FILE_FAMILLE, 0});
    EXPECT_EQ(CSTATION::Fields(21, p).U32(0), 5u);

    // A failure is its status alone.
    p = a.Call(9, {77, 1});
    EXPECT_EQ(p.size(), 2u);
    EXPECT_EQ(CRAWCLIENT::Status(p), -2374);

    EXPECT_EQ(CRAWCLIENT::Status(a.Call(4, {})), 0);
}

TEST_P(ServingTest, ALockMakesTheOtherStationWaitUntilFreedOrCancelled)
{
    CSTATION a, b;
    ASSERT_TRUE(a.Connect(srv, Pipe(), "anne"));
    ASSERT_TRUE(b.Connect(srv, Pipe(), "bruno"));
    ASSERT_EQ(a.Open(base, 0), 0);
    ASSERT_EQ(b.Open(base, 0), 0);
    const uint32_t pos =
        GetBE32(CSTATION::Fields(9, a.Call(9, {INDEX_FACODE, 0})).B(1).data() + 4); // its record
    ASSERT_NE(pos, 0u);

    EXPECT_EQ(CRAWCLIENT::Status(a.Call(32, {FILE_FAMILLE, 1, pos})), 0);
    EXPECT_EQ(CSTATION::Fields(38, b.Call(38, {FILE_FAMILLE, pos})).U16(0), 1u);
    EXPECT_EQ(CSTATION::Fields(38, a.Call(38, {FILE_FAMILLE, pos})).U16(0), 0u);

    // b waits: the interim status, then nothing until a frees the record.
    EXPECT_EQ(CRAWCLIENT::Status(b.Call(32, {FILE_FAMILLE, 1, pos})), WIRE_WAITLOCKS);
    EXPECT_FALSE(b.c.Waiting(300));
    EXPECT_EQ(CRAWCLIENT::Status(a.Call(33, {FILE_FAMILLE, 1, pos})), 0);
    EXPECT_EQ(CRAWCLIENT::Status(b.Reply()), 0);

    // Now a waits on b's lock, and cancels: exactly the final reply comes.
    EXPECT_EQ(CRAWCLIENT::Status(a.Call(30, {FILE_FAMILLE, 2})), WIRE_WAITLOCKS);
    ASSERT_TRUE(a.c.Send(MakeRequest(OP_CANCEL, {})));
    EXPECT_EQ(CRAWCLIENT::Status(a.Reply()), -2602);
    EXPECT_FALSE(a.c.Waiting(200));
    // a's connection goes on as before.
    EXPECT_EQ(CSTATION::Fields(29, a.Call(29, {})).U16(0), 2u);

    // A lost station's locks go with it.
    b.c.Close();
    Sleep(200);
    EXPECT_EQ(CRAWCLIENT::Status(a.Call(30, {FILE_FAMILLE, 2})), 0);
}

TEST_P(ServingTest, NoticesAndMessagesWaitForTheirPoll)
{
    CSTATION a, b;
    ASSERT_TRUE(a.Connect(srv, Pipe(), "anne"));
    ASSERT_TRUE(b.Connect(srv, Pipe(), "bruno"));
    ASSERT_EQ(a.Open(base, 0), 0);
    ASSERT_EQ(b.Open(base, 0), 0);

    EXPECT_EQ(CRAWCLIENT::Status(a.Call(40, {})), 1);
    EXPECT_EQ(CRAWCLIENT::Status(b.Call(39, {FILE_FAMILLE, 5, 7, 2, 0x01020304})), 0);
    EXPECT_FALSE(a.c.Waiting(100)); // nothing is sent unasked
    BYTES p = a.Call(40, {});
    ASSERT_EQ(CRAWCLIENT::Status(p), 0);
    WIREFIELDS n = CSTATION::Fields(40, p);
    EXPECT_EQ(n.U16(0), unsigned(FILE_FAMILLE));
    EXPECT_EQ(n.U16(1), 5u);
    EXPECT_EQ(n.U16(2), 7u);
    EXPECT_EQ(n.U32(3), 0x01020304u);
    EXPECT_EQ(n.U16(4), b.user);
    EXPECT_EQ(CRAWCLIENT::Status(a.Call(40, {})), 1);
    EXPECT_EQ(CRAWCLIENT::Status(b.Call(40, {})), 1); // scope 2: not to the sender

    EXPECT_EQ(CRAWCLIENT::Status(a.Call(62, {b.user, TextField("bonjour", 256)})), 0);
    EXPECT_EQ(CRAWCLIENT::Status(a.Call(62, {999, TextField("x", 256)})), -2710);
    p = b.Call(63, {});
    ASSERT_EQ(CRAWCLIENT::Status(p), 0);
    EXPECT_EQ(CSTATION::Fields(63, p).U16(0), a.user);
    EXPECT_EQ(CSTATION::Fields(63, p).Text(1), "bonjour");
    EXPECT_EQ(CRAWCLIENT::Status(b.Call(63, {})), 1);

    p = a.Call(65, {});
    ASSERT_EQ(p.size(), 2u + 130);
    WIREFIELDS u = CSTATION::Fields(65, p);
    EXPECT_EQ(u.U16(0), 2u);
    EXPECT_EQ(GetBE16(u.B(1).data()), a.user);
    EXPECT_EQ(GetBE16(u.B(1).data() + 2), b.user);
    EXPECT_EQ(CSTATION::Fields(64, a.Call(64, {b.user})).Text(0), "bruno");
}

TEST_P(ServingTest, IndexStreamOffersRecordsAndTakesTheAcceptedOnes)
{
    CSTATION a;
    ASSERT_TRUE(a.Connect(srv, Pipe()));
    ASSERT_EQ(a.Open(base, 0), 0);
    // One key part: the type.
    const BYTES part = {uint8_t(base.typeOffset >> 8), uint8_t(base.typeOffset), 2, base.typeKeyType};

    // Filtered: each record offered with its data; odd types kept.
    BYTES p = a.Call(25, {INDEX_FACODE, FILE_FAMILLE, 0, 0, 1, 0, part});
    ASSERT_EQ(CRAWCLIENT::Status(p), 0);
    const uint16_t index = CSTATION::Fields(25, p).U16(0);
    EXPECT_NE(index & 0x8000, 0);
    size_t offered = 0;
    for (;;) {
        p = a.Reply();
        WIREFIELDS r = CSTATION::Fields(41, p);
        if (r.U16(0) != 0) break;
        ASSERT_EQ(r.tail.size(), base.recLen) << ToHex(p);
        const bool odd = r.tail[base.typeOffset + 1] % 2 == 1;
        BYTES key(r.tail.begin() + base.typeOffset, r.tail.begin() + base.typeOffset + 2);
        ASSERT_TRUE(a.c.Send(MakeRequest(41, {index, odd ? 1 : 0, 0, odd ? key : BYTES()})));
        ++offered;
    }
    EXPECT_EQ(offered, base.records.size());
    EXPECT_EQ(CSTATION::Fields(21, a.Call(21, {FILE_FAMILLE, index})).U32(0), 3u);

    // Both bounds -1: no stream, the next reply is the next request's.
    p = a.Call(25, {INDEX_FACODE, FILE_FAMILLE, -1, -1, 0, 0, part});
    ASSERT_EQ(CRAWCLIENT::Status(p), 0);
    EXPECT_FALSE(a.c.Waiting(150));
    EXPECT_EQ(CSTATION::Fields(21, a.Call(21, {FILE_FAMILLE, CSTATION::Fields(25, p).U16(0)})).U32(0), 0u);

    // Abandoned after the first record: one more reply, and the index is gone.
    p = a.Call(25, {INDEX_FACODE, FILE_FAMILLE, 0, 0, 0, 0, part});
    const uint16_t gone = CSTATION::Fields(25, p).U16(0);
    p = a.Reply();
    EXPECT_EQ(p.size(), 14u); // no record without a filter
    ASSERT_TRUE(a.c.Send(MakeRequest(41, {gone, 0, 1})));
    EXPECT_NE(CSTATION::Fields(41, a.Reply()).U16(0), 0u);
    EXPECT_FALSE(a.c.Waiting(150));
    EXPECT_EQ(CRAWCLIENT::Status(a.Call(27, {gone})), -2374);
    EXPECT_EQ(CRAWCLIENT::Status(a.Call(27, {index})), 0);
}

TEST_P(ServingTest, SecondStationCannotTakeABaseOpenedForOneUser)
{
    CSTATION a, b;
    ASSERT_TRUE(a.Connect(srv, Pipe()));
    ASSERT_TRUE(b.Connect(srv, Pipe()));
    ASSERT_EQ(a.Open(base, 1), 0);
    EXPECT_EQ(b.Open(base, 0), -2702);
    EXPECT_EQ(CRAWCLIENT::Status(a.Call(4, {})), 0);
    EXPECT_EQ(b.Open(base, 0), 0); // free again once closed
}

INSTANTIATE_TEST_SUITE_P(Transports, ServingTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Pipe" : "Tcp"; });
