// The codec against the bytes the protocol fixes: headers, fields, markers,
// the native-order link creator and every fixed reply size.
#include <gtest/gtest.h>

#include "vxwiretest/wirecodec.h"

using namespace VxWire;

namespace {

BYTES Hex(const char* h)
{
    BYTES b;
    EXPECT_TRUE(FromHex(h, b)) << h;
    return b;
}

BYTES Head(const BYTES& b, size_t n)
{
    return BYTES(b.begin(), b.begin() + long(std::min(n, b.size())));
}

} // namespace

TEST(WireCodec, GoldenRequests)
{
    BYTES connect =
        MakeRequest(1, {0x20000, TextField("anne", 34), TextField("tradeapp", 34), 0, 0x51554F52, 3});
    EXPECT_EQ(connect.size(), 84u);
    EXPECT_EQ(Head(connect, 8), Hex("0001 0050 0002 0000"));
    EXPECT_EQ(BYTES(connect.end() - 6, connect.end()), Hex("5155 4F52 0003"));

    EXPECT_EQ(MakeRequest(9, {5, 1}), Hex("0009 0004 0005 0001"));
    EXPECT_EQ(MakeRequest(6, {2, 0}), Hex("0006 0004 0002 0000")); // a vrac write of size 0: 8 bytes
    EXPECT_EQ(MakeRequest(82, {0, 0x01020304}), Hex("0052 0006 0000 0102 0304"));
    EXPECT_EQ(MakeRequest(107, {}), Hex("006B 0000"));

    BYTES link = MakeRequest(74, {0x43505441, TextField("C:\\x.vdr", 260)});
    EXPECT_EQ(link.size(), 4u + 264u);
    EXPECT_EQ(BYTES(link.begin() + 4, link.begin() + 8), Hex("4154 5043"));
    WIREFIELDS f = DecodeFields(FindWireOp(74)->request, link.data() + 4, link.size() - 4);
    EXPECT_EQ(f.U32(0), 0x43505441u);
    EXPECT_EQ(f.Text(1), "C:\\x.vdr");
}

TEST(WireCodec, MarkerForm)
{
    WIREMARKER m;
    m.a = 1;
    m.b = 2;
    m.flag = 1;
    m.value = -1;
    EXPECT_EQ(EncodeMarker(m), Hex("00000001 00000002 FFFF"));

    struct CASE {
        const char* wire;
        int16_t value, flag;
    } cases[] = {{"0000000A 0000000B 0005", 5, 0},
                 {"00000000 00000000 C000", -16384, 1},
                 {"00000000 00000000 3FFF", 16383, 0},
                 {"00000000 00000000 80FF", 255, 1}};
    for (const CASE& c : cases) {
        BYTES w = Hex(c.wire);
        WIREMARKER d = DecodeMarker(w.data());
        EXPECT_EQ(d.value, c.value) << c.wire;
        EXPECT_EQ(d.flag, c.flag) << c.wire;
        EXPECT_EQ(EncodeMarker(d), w) << c.wire;
    }
}

TEST(WireCodec, FixedReplySizes)
{
    struct SIZES {
        size_t size;
        std::vector<uint16_t> ops;
    } table[] = {
        {8, {1, 23, 29, 36, 37, 38, 52, 54, 67, 68, 70, 76, 92, 25}},
        {10, {16, 17, 21, 22, 43, 48, 49, 51, 73, 101}},
        {12, {3}},
        {16, {13, 15, 18, 19, 71, 108}},
        {18, {7, 9, 10, 11, 12, 20, 41, 14}},
        {22, {24, 40}},
        {40, {44, 64}},
        {42, {66}},
        {66, {90}},
        {76, {102, 103, 104, 105}},
        {136, {65}},
        {262, {57}},
        {264, {63}},
        {266, {75}},
        {270, {77}},
        {6, {4,  5,  6,  8,  26, 27, 28, 30, 31, 32, 33, 34, 35, 39, 42,  45, 46, 47,
             50, 53, 55, 56, 58, 59, 60, 61, 62, 69, 72, 74, 78, 79, 80,  81, 82, 83,
             84, 85, 86, 87, 88, 89, 91, 93, 94, 95, 96, 97, 98, 99, 106, 107}},
    };
    size_t listed = 0;
    for (const SIZES& s : table)
        for (uint16_t op : s.ops) {
            EXPECT_EQ(FixedReplySize(op), s.size) << "opcode " << op;
            ++listed;
        }
    EXPECT_EQ(listed, 106u); // every opcode, each once
    EXPECT_EQ(FindWireOp(2), nullptr);
    EXPECT_EQ(FindWireOp(100), nullptr);
}

TEST(WireCodec, RequestSizes)
{
    // Fixed request payloads the protocol states in bytes.
    EXPECT_EQ(LayoutSize(FindWireOp(1)->request), 80u);
    EXPECT_EQ(LayoutSize(FindWireOp(3)->request), 262u);
    EXPECT_EQ(LayoutSize(FindWireOp(62)->request), 258u);
    // NewIndex: 4n + 20 with n + 1 parts of 4 bytes behind the fixed fields.
    EXPECT_EQ(LayoutSize(FindWireOp(25)->request) + 4 * 3, 4u * 2 + 20);
    EXPECT_TRUE(LayoutHasTail(FindWireOp(25)->request));
    EXPECT_FALSE(LayoutHasTail(FindWireOp(9)->request));
    EXPECT_EQ(LayoutSize(FindWireOp(89)->request), 2u + 4 + 2 + 2 + 4 + 16 + 4 + 32);
}

TEST(WireCodec, ReplyWithTailAndShortPayload)
{
    WIREMARKER m;
    m.a = 7;
    m.b = 9;
    BYTES r = MakeReply(9, 0, {0, EncodeMarker(m), Hex("AABBCC")});
    EXPECT_EQ(r.size(), 18u + 3);
    EXPECT_EQ(GetBE16(r.data() + 2), 17u);
    WIREFIELDS f = DecodeFields(FindWireOp(9)->reply, r.data() + 6, r.size() - 6);
    EXPECT_TRUE(f.complete);
    EXPECT_EQ(DecodeMarker(f.B(1).data()).b, 9u);
    EXPECT_EQ(f.tail, Hex("AABBCC"));

    // A failure is the status alone: the fields are missing, not invented.
    BYTES s = MakeStatus(9, -2705);
    EXPECT_EQ(s, Hex("0009 0002 F56F"));
    EXPECT_FALSE(DecodeFields(FindWireOp(9)->reply, s.data() + 6, 0).complete);
}

TEST(WireCodec, TextsAreCutAndPadded)
{
    BYTES t = EncodeFields("t4 u16", {BYTES{'a', 'b', 'c', 'd', 'e'}, 1});
    EXPECT_EQ(t, Hex("61626364 0001"));
    WIREFIELDS f = DecodeFields("t8", TextField("ab", 8).data(), 8);
    EXPECT_EQ(f.Text(0), "ab");
}

TEST(WireCodec, ExcessBytesMakeAHostileReply)
{
    // 65 users where the reply holds 64: the 65th number behind the fixed part.
    BYTES list(128, 0);
    BYTES r = MakeReply(65, 0, {65, list, BYTES{0, 65}});
    EXPECT_EQ(r.size(), FixedReplySize(65) + 2);
    EXPECT_EQ(GetBE16(r.data() + 2), 134u);
    EXPECT_EQ(GetBE16(r.data() + 6), 65u);
}
