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
    BYTES mark = f.B(1);
    for (size_t i = 1; i < base.records.size(); ++i) {
        p = a.Call(12, {INDEX_FACODE, 1, mark});
        f = CSTATION::Fields(12, p);
        EXPECT_EQ(f.tail, base.records[i]) << i;
        mark = f.B(1);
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

TEST_P(ServingTest, LockTableRules)
{
    CSTATION a, b;
    ASSERT_TRUE(a.Connect(srv, Pipe(), "anne"));
    ASSERT_TRUE(b.Connect(srv, Pipe(), "bruno"));
    ASSERT_EQ(a.Open(base, 0), 0);
    ASSERT_EQ(b.Open(base, 0), 0);
    struct LOCK {
        uint16_t op; // 30 file, 32 record, 34 vrac
        int16_t number;
        uint32_t pos;
    };
    struct CASE {
        LOCK held, asked;
        bool waits;
    } cases[] = {
        {{30, 1, 0}, {32, 1, 40}, true},   // a record of a locked file
        {{32, 1, 40}, {30, 1, 0}, true},   // the file of a locked record
        {{32, 1, 40}, {32, 1, 40}, true},  // the same record
        {{32, 1, 40}, {32, 1, 41}, false}, // another record
        {{30, 1, 0}, {30, 0, 0}, false},   // another file
        {{34, 0, 0}, {34, 0, 0}, true},    // the same vrac
        {{34, 0, 0}, {34, 1, 0}, false},   // another vrac
        {{30, 0, 0}, {34, 0, 0}, false},   // a vrac is no file
    };
    auto lock = [](CSTATION& s, const LOCK& l) {
        return CRAWCLIENT::Status(l.op == 32 ? s.Call(32, {l.number, 1, l.pos})
                                             : s.Call(l.op, {l.number, 1}));
    };
    auto unlock = [](CSTATION& s, const LOCK& l) {
        return CRAWCLIENT::Status(l.op == 32 ? s.Call(33, {l.number, 1, l.pos})
                                             : s.Call(l.op + 1, {l.number, 1}));
    };
    int n = 0;
    for (const CASE& c : cases) {
        SCOPED_TRACE(++n);
        ASSERT_EQ(lock(a, c.held), 0);
        EXPECT_EQ(lock(a, c.asked), 0); // one's own locks never conflict
        EXPECT_EQ(unlock(a, c.asked), 0);
        if (c.waits) {
            EXPECT_EQ(lock(b, c.asked), WIRE_WAITLOCKS);
            ASSERT_TRUE(b.c.Send(MakeRequest(OP_CANCEL, {})));
            EXPECT_EQ(CRAWCLIENT::Status(b.Reply()), -2602);
        } else {
            EXPECT_EQ(lock(b, c.asked), 0);
            EXPECT_EQ(unlock(b, c.asked), 0);
        }
        EXPECT_EQ(unlock(a, c.held), 0);
        EXPECT_EQ(lock(b, c.asked), 0); // free once released
        EXPECT_EQ(unlock(b, c.asked), 0);
    }
}

TEST_P(ServingTest, RequestsThatDoNotFitAreAnsweredWithAStatus)
{
    CSTATION a;
    ASSERT_TRUE(a.Connect(srv, Pipe()));
    uint16_t op;
    BYTES p;
    struct CASE {
        BYTES record;
        int16_t status;
    } cases[] = {
        {MakeRecord(9, {0, 2, 0, 1}), -2013},                              // before any open
        {MakeRecord(100, {}), -2701},                                      // an opcode not in use
        {MakeRecord(3, BYTES(10, 'x')), -2430},                            // an open too short
        {MakeRecord(29, {1}), -2430},                                      // fields where none go
        {MakeRecord(41, BYTES(6, 0)), -2430},                              // an index answer out of a stream
        {MakeRequest(3, {TextField("C:\\nowhere\\none.vdr", 260), 0}), 0}, // a missing base: its failure
    };
    for (const CASE& c : cases) {
        ASSERT_TRUE(a.c.Send(c.record));
        ASSERT_TRUE(a.c.ReadRecord(op, p));
        if (c.status)
            EXPECT_EQ(CRAWCLIENT::Status(p), c.status) << ToHex(c.record);
        else
            EXPECT_LT(CRAWCLIENT::Status(p), 0) << ToHex(c.record);
        EXPECT_EQ(p.size(), 2u);
    }
    EXPECT_EQ(a.Open(base, 0), 0); // the connection is still served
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
    // Another request inside the stream is refused and recorded; the stream waits on.
    EXPECT_EQ(CRAWCLIENT::Status(a.Call(29, {})), -2500);
    EXPECT_EQ(srv.Log().mismatches.size(), 1u);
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

TEST_P(ServingTest, WritesVracsAndAnExtractionsSubscriptions)
{
    CSTATION a;
    ASSERT_TRUE(a.Connect(srv, Pipe()));
    ASSERT_EQ(a.Open(base, 0), 0);

    BYTES rec = base.records[0];
    rec[base.codeOffset + 2] = '9';
    rec[base.codeOffset + 3] = '9';
    BYTES p = a.Call(13, {FILE_FAMILLE, rec});
    ASSERT_EQ(CRAWCLIENT::Status(p), 0);
    WIREFIELDS w = CSTATION::Fields(13, p);
    EXPECT_EQ(w.tail, rec); // the record as stored comes back
    BYTES key(rec.begin() + base.codeOffset, rec.begin() + base.codeOffset + base.codeLen);
    key.insert(key.end(), rec.begin() + base.typeOffset, rec.begin() + base.typeOffset + 2);
    EXPECT_EQ(CRAWCLIENT::Status(a.Call(8, {INDEX_FACODE, key})), 0);
    p = a.Call(15, {FILE_FAMILLE, w.B(0)});
    EXPECT_EQ(CRAWCLIENT::Status(p), 0);
    EXPECT_EQ(CRAWCLIENT::Status(a.Call(8, {INDEX_FACODE, key})), 1);
    EXPECT_EQ(CRAWCLIENT::Status(a.Call(13, {FILE_FAMILLE, BYTES(3, 0)})), -2430); // not a record of the file

    const BYTES data = {'D', 'u', 'p', 'o', 'n', 't'};
    EXPECT_EQ(CRAWCLIENT::Status(a.Call(6, {0, int64_t(data.size()), data})), 0);
    p = a.Call(5, {0, int64_t(data.size())});
    EXPECT_EQ(BYTES(p.begin() + 2, p.end()), data);
    EXPECT_EQ(CRAWCLIENT::Status(a.Call(78, {0})), 0);
    EXPECT_EQ(CRAWCLIENT::Status(a.Call(78, {1})), 1);

    // An extraction of two files: one subscription record each after 99.
    const BYTES site = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    ASSERT_EQ(CRAWCLIENT::Status(a.Call(85, {site, TextField("Paris", 256)})), 0);
    ASSERT_EQ(CRAWCLIENT::Status(a.Call(87, {1, site, 5})), 0);
    ASSERT_EQ(CRAWCLIENT::Status(a.Call(87, {2, site, 6})), 0);
    ASSERT_EQ(CRAWCLIENT::Status(a.Call(98, {site, 2, BYTES{0, 1, 0, 2}})), 0);
    p = a.Call(99, {0});
    ASSERT_EQ(CRAWCLIENT::Status(p), 0);
    ASSERT_EQ(p.size(), 2u + 16);
    EXPECT_EQ(GetBE16(p.data() + 2), GetBE16(p.data() + 10)); // the site's reference
    EXPECT_EQ(GetBE16(p.data() + 8), 1u);                     // file 1
    EXPECT_EQ(GetBE16(p.data() + 16), 2u);                    // file 2
    EXPECT_EQ(GetBE32(p.data() + 4), GetBE32(p.data() + 12));
    EXPECT_FALSE(a.c.Waiting(100));
}

TEST_P(ServingTest, LinksTemporaryFilesAndAuxDescriptions)
{
    CSTATION a;
    ASSERT_TRUE(a.Connect(srv, Pipe()));
    ASSERT_EQ(a.Open(base, 0), 0);

    // The link creator travels in native order both ways.
    ASSERT_EQ(CRAWCLIENT::Status(a.Call(74, {0x43505441, TextField("C:\\compta\\cpta.vdr", 260)})), 0);
    EXPECT_EQ(CSTATION::Fields(76, a.Call(76, {})).U16(0), 1u);
    BYTES p = a.Call(77, {0});
    ASSERT_EQ(CRAWCLIENT::Status(p), 0);
    EXPECT_EQ(BYTES(p.begin() + 2, p.begin() + 6), (BYTES{0x41, 0x54, 0x50, 0x43}));
    EXPECT_EQ(CSTATION::Fields(77, p).Text(1), "C:\\compta\\cpta.vdr");
    p = a.Call(75, {0x43505441});
    EXPECT_EQ(CSTATION::Fields(75, p).Text(0), "C:\\compta\\cpta.vdr");
    EXPECT_EQ(CRAWCLIENT::Status(a.Call(75, {0x11111111})), 1);

    // A temporary file: its numbers, a record in it, gone with DisposeFile.
    BYTES idx(66, 0); // one index of one part: the short integer at offset 2
    idx[3] = 2;
    idx[4] = 2;
    idx[5] = base.typeKeyType;
    p = a.Call(44, {8, 1, idx});
    ASSERT_EQ(CRAWCLIENT::Status(p), 0) << ToHex(p);
    WIREFIELDS t = CSTATION::Fields(44, p);
    const uint16_t file = t.U16(1), index = GetBE16(t.B(0).data());
    EXPECT_NE(file & 0x8000, 0);
    EXPECT_NE(index & 0x8000, 0);
    EXPECT_EQ(CRAWCLIENT::Status(a.Call(13, {file, BYTES{0, 0, 0, 7, 1, 2, 3, 4}})), 0);
    EXPECT_EQ(CSTATION::Fields(21, a.Call(21, {file, 0})).U32(0), 1u);
    EXPECT_EQ(CRAWCLIENT::Status(a.Call(45, {file})), 0);
    EXPECT_NE(CRAWCLIENT::Status(a.Call(21, {file, 0})), 0);

    // A change of aux fields answers with the base's new aux tables.
    BYTES def = EncodeFields("u16 u16 u16 t32", {8, 7, 1, TextField("Remise", 32)});
    p = a.Call(54, {FILE_FAMILLE, 1, def});
    ASSERT_EQ(CRAWCLIENT::Status(p), 0) << ToHex(p);
    EXPECT_EQ(GetBE16(p.data() + 2), 1u);
    EXPECT_EQ(p.size(), 4u + 2 * 4 + 16 * 48);
    EXPECT_EQ(GetBE16(p.data() + 4 + 4 * FILE_FAMILLE + 2), 1u); // the file's count
    EXPECT_FALSE(a.c.Waiting(100));
}

TEST_P(ServingTest, StoppingLeavesTheBaseClosed)
{
    CSTATION a;
    ASSERT_TRUE(a.Connect(srv, Pipe()));
    ASSERT_EQ(a.Open(base, 0), 0);
    srv.Stop(); // with the base still open on the server
    EXPECT_TRUE(ReopenLocally(base));
}

INSTANTIATE_TEST_SUITE_P(Transports, ServingTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Pipe" : "Tcp"; });
