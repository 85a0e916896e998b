// Key building and key comparison in index order.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "vodex/core/byteorder.h"
#include "vodex/core/key.h"
#include "vodex_fake_test.h"

using namespace VodexCore;

namespace {

int Sign(int v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

std::vector<unsigned char> P(const char* s, unsigned len) // a text part with its length byte
{
    std::vector<unsigned char> v(len, 0);
    v[0] = static_cast<unsigned char>(std::strlen(s));
    std::memcpy(v.data() + 1, s, std::strlen(s));
    return v;
}
std::vector<unsigned char> C(const char* s, unsigned len) // a zero-terminated text part
{
    std::vector<unsigned char> v(len, 0);
    std::memcpy(v.data(), s, std::strlen(s));
    return v;
}
std::vector<unsigned char> BE16(uint16_t x)
{
    std::vector<unsigned char> v(2);
    StoreBE16(v.data(), x);
    return v;
}
std::vector<unsigned char> BE32(uint32_t x)
{
    std::vector<unsigned char> v(4);
    StoreBE32(v.data(), x);
    return v;
}
std::vector<unsigned char> BEF(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return BE32(u);
}
std::vector<unsigned char> BED(double d)
{
    uint64_t u;
    std::memcpy(&u, &d, 8);
    std::vector<unsigned char> v(8);
    StoreBE64(v.data(), u);
    return v;
}
std::vector<unsigned char> TIME(int16_t a, int16_t b, int16_t c)
{
    std::vector<unsigned char> v(6);
    StoreBE16(v.data(), static_cast<uint16_t>(a));
    StoreBE16(v.data() + 2, static_cast<uint16_t>(b));
    StoreBE16(v.data() + 4, static_cast<uint16_t>(c));
    return v;
}

struct PARTCASE {
    const char* what;
    short keyType;
    std::vector<unsigned char> a, b;
    int expected; // sign of compare(a, b)
    short accMode = 1;
    bool tolerance = true;
};

} // namespace

TEST(KeyCompare, OnePartInIndexOrder)
{
    const PARTCASE cases[] = {
        // Text with a length byte: 0 prefix first, 6 shorter first, 7 longer first.
        {"0 prefix first", 0, P("ABC", 22), P("ABCD", 22), -1},
        {"0 bytes decide", 0, P("ABD", 22), P("ABCD", 22), 1},
        {"0 unsigned bytes", 0, P("\xE9", 22), P("z", 22), 1},
        {"10 reversed", 10, P("ABC", 22), P("ABCD", 22), 1},
        {"6 shorter first", 6, P("ABD", 22), P("ABCD", 22), -1},
        {"6 same length bytes", 6, P("ABD", 22), P("ABC", 22), 1},
        {"16 reversed", 16, P("ABC", 22), P("ABCD", 22), 1},
        {"7 longer first", 7, P("ABC", 22), P("ABCD", 22), 1},
        {"7 bytes decide", 7, P("ABB", 22), P("ABCD", 22), -1},
        {"17 reversed", 17, P("ABC", 22), P("ABCD", 22), -1},
        {"equal texts", 0, P("ABC", 22), P("ABC", 22), 0},
        // Access mode 3: zero-terminated texts.
        {"0 sql prefix first", 0, C("AB", 10), C("ABC", 10), -1, 3},
        {"6 sql shorter first", 6, C("AZ", 10), C("ABC", 10), -1, 3},
        // Integers.
        {"1 signed", 1, BE16(0xFFFF), BE16(1), -1},
        {"11 signed reversed", 11, BE16(0xFFFF), BE16(1), 1},
        {"22 unsigned", 22, BE16(0xFFFF), BE16(1), 1},
        {"23 unsigned reversed", 23, BE16(0xFFFF), BE16(1), -1},
        {"2 signed", 2, BE32(0xFFFFFFFB), BE32(3), -1},
        {"12 signed reversed", 12, BE32(0xFFFFFFFB), BE32(3), 1},
        {"8 unsigned", 8, BE32(0xFFFFFFFF), BE32(1), 1},
        {"24 unsigned", 24, BE32(0x80000000), BE32(0x7FFFFFFF), 1},
        {"25 unsigned reversed", 25, BE32(0x80000000), BE32(0x7FFFFFFF), -1},
        {"2 high byte decides", 2, BE32(0x00000100), BE32(0x000000FF), 1},
        // Dates compare as their packed value.
        {"3 date", 3, BE16(0xA021), BE16(0xA041), -1},
        {"13 date reversed", 13, BE16(0xA021), BE16(0xA041), 1},
        {"3 date 2027 after 1980", 3, BE16(0xFF9F), BE16(0xA021), 1},
        // Time: third number first, each signed.
        {"9 third first", 9, TIME(1, 0, 5), TIME(9, 0, 4), 1},
        {"9 then second", 9, TIME(9, 1, 5), TIME(1, 2, 5), -1},
        {"9 then first", 9, TIME(-1, 2, 5), TIME(1, 2, 5), -1},
        {"19 reversed", 19, TIME(1, 0, 5), TIME(9, 0, 4), -1},
        // Reals.
        {"4 float", 4, BEF(1.5f), BEF(1.25f), 1},
        {"14 float reversed", 14, BEF(1.5f), BEF(1.25f), -1},
        {"4 float negative", 4, BEF(-2.0f), BEF(1.0f), -1},
        {"5 within tolerance", 5, BED(1.000001), BED(1.000005), 0, 1, true},
        {"5 exact", 5, BED(1.000001), BED(1.000005), -1, 1, false},
        {"15 exact reversed", 15, BED(1.000001), BED(1.000005), 1, 1, false},
        {"5 beyond tolerance", 5, BED(1.0), BED(1.0001), -1, 1, true},
        {"5 negative", 5, BED(-3.5), BED(2.0), -1},
        // Raw bytes, unsigned.
        {"20 bytes", 20, {0x80, 0}, {0x7F, 0xFF}, 1},
        {"21 bytes reversed", 21, {0x80, 0}, {0x7F, 0xFF}, -1},
        {"26 chars", 26, {'a'}, {'b'}, -1},
        {"27 chars reversed", 27, {'a'}, {'b'}, 1},
    };
    for (const PARTCASE& c : cases) {
        ASSERT_EQ(c.a.size(), c.b.size()) << c.what;
        VXKEYCMP how;
        how.accMode = c.accMode;
        how.realTolerance = c.tolerance;
        EXPECT_EQ(
            Sign(VxComparePart(c.keyType, static_cast<unsigned>(c.a.size()), c.a.data(), c.b.data(), how)),
            c.expected)
            << c.what;
        EXPECT_EQ(
            Sign(VxComparePart(c.keyType, static_cast<unsigned>(c.a.size()), c.b.data(), c.a.data(), how)),
            -c.expected)
            << c.what << " (swapped)";
    }
}

TEST(KeyCompare, PartsInOrderAndEachPartInsideItsLength)
{
    // (text 4 with a length byte, descending signed 16-bit)
    tagINDEXDESC d{};
    d.nPartNb = 1;
    d.parts[0] = {0, 4, 0};
    d.parts[1] = {4, 2, 11};
    VXKEYCMP how;
    unsigned char k1[6] = {3, 'A', 'B', 'C', 0, 5}, k2[6] = {3, 'A', 'B', 'C', 0, 7};
    EXPECT_GT(VxCompareKeys(d, k1, k2, how), 0); // the first part ties, the descending second decides
    k2[1] = 'B';
    EXPECT_LT(VxCompareKeys(d, k1, k2, how), 0);

    // A length byte of 200 in a 4-byte part: the comparison stays inside the
    // part and the next part still decides.
    unsigned char k3[6] = {200, 'A', 'B', 'C', 0, 5}, k4[6] = {200, 'A', 'B', 'C', 0, 7};
    EXPECT_GT(VxCompareKeys(d, k3, k4, how), 0);
}

TEST(KeyCompare, LengthByte200ComparesAtMost200Bytes)
{
    std::vector<unsigned char> a(256, 'x'), b(256, 'x');
    a[0] = b[0] = 200;
    a[220] = 'a';
    b[220] = 'b'; // beyond the text: not compared
    EXPECT_EQ(VxComparePart(0, 256, a.data(), b.data(), VXKEYCMP{}), 0);
    b[200] = 'y'; // the 200th character
    EXPECT_LT(VxComparePart(0, 256, a.data(), b.data(), VXKEYCMP{}), 0);
}

TEST(KeyBuild, TextPartIsPaddedAndCut)
{
    tagINDEXDESC d{};
    d.nPartNb = 1;
    d.parts[0] = {4, 22, 0}; // a 22-byte text part
    d.parts[1] = {0, 4, 2};  // then a long
    unsigned char rec[64];
    std::memset(rec, 0xEE, sizeof rec);
    StoreBE32(rec, 42);
    rec[4] = 10;
    std::memcpy(rec + 5, "0123456789", 10); // rest of the field is garbage (0xEE)
    unsigned char key[128];
    std::memset(key, 0x55, sizeof key);
    ASSERT_EQ(VxBuildKey(d, rec, key, 1), 26);
    EXPECT_EQ(key[0], 10);
    EXPECT_EQ(std::memcmp(key + 1, "0123456789", 10), 0);
    for (int i = 11; i < 22; ++i) EXPECT_EQ(key[i], 0) << i; // eleven zero bytes
    EXPECT_EQ(LoadBE32(key + 22), 42u);
    for (int i = 26; i < 128; ++i) ASSERT_EQ(key[i], 0) << i; // the first 128 bytes are cleared

    rec[4] = 40; // longer than the part: cut to 21 characters
    VxBuildKey(d, rec, key, 1);
    EXPECT_EQ(key[0], 21);

    // Access mode 3: zero-terminated, cut with its zero inside the part.
    std::memset(rec + 4, 'q', 30);
    VxBuildKey(d, rec, key, 3);
    EXPECT_EQ(key[20], 'q');
    EXPECT_EQ(key[21], 0);
    std::memcpy(rec + 4, "abc\0", 4);
    VxBuildKey(d, rec, key, 3);
    EXPECT_EQ(std::memcmp(key, "abc", 3), 0);
    for (int i = 3; i < 22; ++i) EXPECT_EQ(key[i], 0) << i;
}

TEST(KeyCompare, RealToleranceFollowsTheBaseVersion)
{
    const struct {
        uint32_t version;
        bool tolerance;
    } cases[] = {{0x20003, false}, {0x30000, false}, {0x30002, false}, {0x30003, false},
                 {0x30004, true},  {0x40000, true},  {0x50000, true},  {0x60000, true}};
    for (const auto& c : cases) EXPECT_EQ(VxRealToleranceOf(c.version), c.tolerance) << std::hex << c.version;
}

TEST(KeyCompare, CmpIndexOfTheEngineObject)
{
    vxtest::CFAKEVODEX vx;
    vx.LoadSet(vxtest::SET_CIAL); // version 0x60000
    // Find an index whose first part is a descending 64-bit real.
    short index = -1;
    for (short i = 0; i < vx.GetIndexNb() && index < 0; ++i)
        if (vx.IndGetDesc(i)->parts[0].nType == 15) index = i;
    ASSERT_GE(index, 0);
    const tagINDEXDESC& d = *vx.IndGetDesc(index);
    std::vector<unsigned char> k1(128, 0), k2(128, 0);
    auto a = BED(1.000001), b = BED(1.000005);
    std::memcpy(k1.data(), a.data(), 8);
    std::memcpy(k2.data(), b.data(), 8);
    const unsigned ofs = d.parts[0].nLen;
    k1[ofs] = 1;
    k1[ofs + 1] = 'A';
    k2[ofs] = 1;
    k2[ofs + 1] = 'B';
    EXPECT_LT(vx.CmpIndex(index, k1.data(), k2.data()), 0); // reals equal, the text decides
    auto c = BED(2.0);
    std::memcpy(k2.data(), c.data(), 8);
    EXPECT_GT(vx.CmpIndex(index, k1.data(), k2.data()), 0); // descending real

    // GetIndex builds from a record at the parts' offsets.
    std::vector<unsigned char> rec(vx.GetRecLen(d.nFile), 0), key(128, 0xFF);
    const short len = vx.GetIndex(rec.data(), index, key.data());
    short sum = 0;
    for (int i = 0; i <= d.nPartNb; ++i) sum = static_cast<short>(sum + d.parts[i].nLen);
    EXPECT_EQ(len, sum);
}
