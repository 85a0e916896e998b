// Type sizes and key types, field and key part conversions between the
// stored and application layouts, and whole records through the type table.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vodex/core/byteorder.h"
#include "vodex/core/layout.h"
#include "vodex_fake_test.h"

using namespace VodexCore;
using Bytes = std::vector<unsigned char>;

namespace {

constexpr unsigned char M = VX_SCRAMBLE_MASK;
constexpr unsigned char X = 0xEE; // bytes after a text: kept as they are

VXLAYOUT Lay(short acc, short intf)
{
    VXLAYOUT l;
    l.accMode = acc;
    l.intf = intf;
    return l;
}

Bytes Get(short type, Bytes b, VXLAYOUT lay)
{
    VxCvtGetField(type, b.data(), static_cast<unsigned short>(b.size()), lay);
    return b;
}
Bytes Set(short type, Bytes b, VXLAYOUT lay)
{
    VxCvtSetField(type, b.data(), static_cast<unsigned short>(b.size()), lay);
    return b;
}

} // namespace

TEST(Types, StoredSizes)
{
    const struct {
        short type, declared;
        bool ok;
        short size;
    } cases[] = {
        {1, 0, true, 2},    {2, 0, true, 4},        {3, 0, true, 2},     {4, 1, true, 1},
        {4, 2, false, 0},   {5, 7, true, 7},        {5, 0, false, 0},    {6, 0, true, 4},
        {7, 0, true, 8},    {8, 256, true, 256},    {8, 257, false, 0},  {8, 0, false, 0},
        {9, 40, true, 40},  {10, 1980, true, 1980}, {11, 4, false, 0},   {12, 22, true, 22},
        {13, 22, true, 22}, {14, 0, true, 4},       {15, 0, true, 6},    {16, 10, true, 12},
        {17, 16, true, 16}, {18, 0, true, 2},       {19, 0, true, 4},    {20, 0, true, 8},
        {21, 3, true, 260}, {22, 256, true, 256},   {22, 257, false, 0}, {23, 4, false, 0},
        {0, 4, false, 0},
    };
    for (const auto& c : cases) {
        short size = -1;
        EXPECT_EQ(CVODEX::GetTypeSize(c.type, c.declared, &size), c.ok) << c.type << "/" << c.declared;
        if (c.ok) {
            EXPECT_EQ(size, c.size) << c.type << "/" << c.declared;
        }
    }
}

TEST(Types, KeyPartTypes)
{
    const short fieldOf[28] = {8, 1, 2,  3,  6,  7,  12, 13, 14, 15, 8,  1,  2, 3,
                               6, 7, 12, 13, 14, 15, 5,  5,  18, 18, 19, 19, 4, 4};
    for (short k = 0; k < 28; ++k) {
        EXPECT_EQ(CVODEX::GetTypeFromIndexType(k), fieldOf[k]) << k;
        const bool desc = (k >= 10 && k <= 19) || (k >= 20 && (k & 1));
        EXPECT_EQ(CVODEX::IsDescIndexType(k), desc) << k;
    }
    EXPECT_EQ(CVODEX::GetTypeFromIndexType(28), 0);
    EXPECT_EQ(CVODEX::GetTypeFromIndexType(-1), 0);
    EXPECT_TRUE(CVODEX::ValidAuxDataType(22));
    EXPECT_FALSE(CVODEX::ValidAuxDataType(10));
    EXPECT_FALSE(CVODEX::ValidAuxDataType(16));
}

TEST(FieldLayout, TextsDatesAndNumbersPerLayout)
{
    // Stored "Héllo" with a length byte, é = 0x8E in the stored set.
    const Bytes p8 = {5, 'H', 0x8E, 'l', 'l', 'o', X, X};
    const Bytes c9 = {'H', 0x8E, 0, X, X, X, X, X};
    Bytes date(2);
    StoreBE16(date.data(), 0xA021); // 1 January 1980
    const struct {
        const char* what;
        short type;
        Bytes stored;
        short acc, intf;
        Bytes appl;
    } cases[] = {
        {"8 ansi pascal", 8, p8, 1, 1, {5, 'H', 0xE9, 'l', 'l', 'o', X, X}},
        {"8 ansi C", 8, p8, 1, 2, {'H', 0xE9, 'l', 'l', 'o', 0, X, X}},
        {"8 oem pascal", 8, p8, 1, 3, {5, 'H', 0x82, 'l', 'l', 'o', X, X}},
        {"8 oem C", 8, p8, 2, 4, {'H', 0x82, 'l', 'l', 'o', 0, X, X}},
        {"9 ansi pascal layout keeps C", 9, c9, 1, 1, {'H', 0xE9, 0, X, X, X, X, X}},
        {"9 oem pascal", 9, c9, 1, 3, {2, 'H', 0x82, X, X, X, X, X}},
        {"21 ansi pascal", 21, c9, 1, 1, {2, 'H', 0xE9, X, X, X, X, X}},
        {"21 ansi C", 21, c9, 1, 2, {'H', 0xE9, 0, X, X, X, X, X}},
        {"17 scrambled", 17, {3, 'a' ^ M, 'b' ^ M, 'c' ^ M, X, X}, 1, 2, {'a', 'b', 'c', 0, X, X}},
        {"17 scrambled pascal", 17, {3, 'a' ^ M, 'b' ^ M, 'c' ^ M, X, X}, 1, 1, {3, 'a', 'b', 'c', X, X}},
        {"3 packed", 3, date, 1, 2, {0x21, 0xA0}},
        {"3 day number", 3, date, 1, 1, {1, 0}},
        {"3 no date", 3, {0, 0}, 1, 3, {0, 0}},
        {"2 long", 2, {0x01, 0x02, 0x03, 0x04}, 1, 2, {0x04, 0x03, 0x02, 0x01}},
        {"15 time", 15, {0, 1, 0, 2, 0, 3}, 1, 2, {1, 0, 2, 0, 3, 0}},
        {"4 char", 4, {0x8E}, 1, 4, {0x82}},
        {"5 bytes", 5, {0x8E, 0}, 1, 2, {0x8E, 0}},
        {"16 variant text", 16, {X, 1, 'H', 0x8E, 'a', 0}, 1, 2, {X, 1, 'H', 0xE9, 'a', 0}},
        {"16 variant number", 16, {X, 0, 1, 2, 3, 4, 5, 6, 7, 8}, 1, 2, {X, 0, 8, 7, 6, 5, 4, 3, 2, 1}},
        // Access mode 3: numbers in machine order, ANSI zero-terminated texts.
        {"sql 8 ansi pascal", 8, {'H', 0xE9, 0, X, X}, 3, 1, {2, 'H', 0xE9, X, X}},
        {"sql 8 ansi C", 8, {'H', 0xE9, 0, X, X}, 3, 2, {'H', 0xE9, 0, X, X}},
        {"sql 8 oem pascal", 8, {'H', 0xE9, 0, X, X}, 3, 3, {2, 'H', 0x82, X, X}},
        {"sql 2 long", 2, {1, 2, 3, 4}, 3, 1, {1, 2, 3, 4}},
        {"sql 3 packed", 3, {0x21, 0xA0}, 3, 2, {0x21, 0xA0}},
        {"sql 3 day number", 3, {0x21, 0xA0}, 3, 4, {1, 0}},
        {"sql 4 char ansi", 4, {0xE9}, 3, 1, {0xE9}},
        {"sql 4 char oem", 4, {0xE9}, 3, 3, {0x82}},
    };
    for (const auto& c : cases) {
        const VXLAYOUT lay = Lay(c.acc, c.intf);
        const Bytes appl = Get(c.type, c.stored, lay);
        EXPECT_EQ(appl, c.appl) << c.what;
        EXPECT_EQ(Set(c.type, appl, lay), c.stored) << c.what << " (back)";
    }
}

TEST(FieldLayout, LongTextBeyond256Bytes)
{
    Bytes stored(300, X);
    StoreBE16(stored.data(), 5);
    std::memcpy(stored.data() + 2, "H\x8Ello", 6);
    for (short intf = 1; intf <= 4; ++intf) {
        const Bytes appl = Get(10, stored, Lay(1, intf));
        EXPECT_EQ(LoadNE16(appl.data()), 5) << intf;
        EXPECT_EQ(appl[3], intf <= 2 ? 0xE9 : 0x82) << intf;
        EXPECT_EQ(appl[7], 0) << intf; // stays zero-terminated in every layout
        EXPECT_EQ(Set(10, appl, Lay(1, intf)), stored) << intf;
    }
}

TEST(FieldLayout, ScrambledLengthByteIsNeverScrambled)
{
    Bytes appl = {'p', 'a', 's', 's', 0, 0, 0, 0};
    const Bytes stored = Set(17, appl, Lay(1, 2));
    EXPECT_EQ(stored[0], 4);
    EXPECT_EQ(stored[1], 'p' ^ M);
    EXPECT_EQ(stored[4], 's' ^ M);
    EXPECT_EQ(Get(17, stored, Lay(1, 2)), appl);
}

TEST(FieldLayout, EveryTypeRoundTripsInEveryLayout)
{
    // Stored samples per access mode; texts hold only characters that every
    // character set pairs both ways.
    Bytes pasc = {4, 'H', 0x8E, 'e', 'z', X, X, X};
    Bytes cstr = {'H', 0x8E, 'e', 0, X, X, X, X};
    Bytes ansi = {'H', 0xE9, 'e', 0, X, X, X, X};
    Bytes scr = {3, 'a' ^ M, 0x8E ^ M, 'c' ^ M, X, X};
    Bytes scrSql = {'a' ^ M, 0xE9 ^ M, 'c' ^ M, 0, X, X};
    Bytes date(2);
    StoreBE16(date.data(), 0xC58F); // 15 December 1998
    const struct {
        short type;
        Bytes mode1, mode3;
    } samples[] = {
        {1, {0x80, 0x01}, {0x01, 0x80}},
        {2, {1, 2, 3, 4}, {4, 3, 2, 1}},
        {3, date, {0x8F, 0xC5}},
        {4, {0x8E}, {0xE9}},
        {5, {0, 0xFF, 0x8E}, {0, 0xFF, 0xE9}},
        {6, {0x3F, 0x80, 0, 0}, {0, 0, 0x80, 0x3F}},
        {7, {0x40, 9, 0x21, 0xFB, 0x54, 0x44, 0x2D, 0x18}, {0x18, 0x2D, 0x44, 0x54, 0xFB, 0x21, 9, 0x40}},
        {8, pasc, ansi},
        {9, cstr, ansi},
        {10, pasc, ansi},
        {12, pasc, ansi},
        {13, pasc, ansi},
        {14, {0xFF, 0, 0, 1}, {1, 0, 0, 0xFF}},
        {15, {0, 1, 0, 2, 0, 3}, {1, 0, 2, 0, 3, 0}},
        {16, {X, 1, 'H', 0x8E, 'a', 'b'}, {X, 1, 'H', 0xE9, 'a', 'b'}},
        {17, scr, scrSql},
        {18, {0xFF, 0xFE}, {0xFE, 0xFF}},
        {19, {1, 2, 3, 4}, {4, 3, 2, 1}},
        {20, {0x40, 9, 0x21, 0xFB, 0x54, 0x44, 0x2D, 0x18}, {0x18, 0x2D, 0x44, 0x54, 0xFB, 0x21, 9, 0x40}},
        {21, cstr, ansi},
        {22, cstr, ansi},
    };
    for (const auto& s : samples) {
        for (short acc : {1, 2, 3}) {
            const Bytes& stored = acc == 3 ? s.mode3 : s.mode1;
            for (short intf = 1; intf <= 4; ++intf) {
                const Bytes back = Set(s.type, Get(s.type, stored, Lay(acc, intf)), Lay(acc, intf));
                EXPECT_EQ(back, stored) << "type " << s.type << " access " << acc << " layout " << intf;
            }
        }
    }
}

TEST(FieldLayout, KeyPartsConvertAsTheirFieldType)
{
    Bytes k = {0, 0, 0, 7};
    VxCvtGetKeyPart(12, k.data(), 4, Lay(1, 2)); // descending long
    EXPECT_EQ(LoadNE32(k.data()), 7u);
    Bytes t = {2, 'a', 0x8E, X};
    VxCvtGetKeyPart(16, t.data(), 4, Lay(1, 2)); // descending text, zero-terminated form
    EXPECT_EQ(t, (Bytes{'a', 0xE9, 0, X}));
    Bytes raw = {1, 2};
    VxCvtGetKeyPart(21, raw.data(), 2, Lay(1, 2)); // raw bytes: untouched
    EXPECT_EQ(raw, (Bytes{1, 2}));
    Bytes chars = {0x8E, 0x8E};
    VxCvtGetKeyPart(27, chars.data(), 2, Lay(1, 2));
    EXPECT_EQ(chars, (Bytes{0xE9, 0xE9}));
}

namespace {

// Fills a record of the type table with valid stored content for an access
// mode, field after field (arrays and embedded structures included).
class CFILLER {
public:
    CFILLER(const CCTDS& ctds, short acc) : m_ctds(ctds), m_acc(acc) {}

    void Fill(uint16_t type, unsigned char* base, unsigned limit, int* fields)
    {
        const tagDTYPE t = m_ctds.GetType(type);
        for (unsigned f = 0; f < t.nFieldNb; ++f) {
            const tagDCHAMP c = m_ctds.GetField(static_cast<unsigned short>(t.nFirstField + f));
            for (unsigned e = 0; e < c.nCount; ++e) {
                const unsigned ofs = c.nOffset + e * c.nSize;
                if (ofs + c.nSize > limit) break;
                if (c.nType < 0)
                    Fill(static_cast<uint16_t>(-c.nType), base + ofs, c.nSize, fields);
                else
                    FillField(c.nType, base + ofs, c.nSize, ++*fields);
            }
        }
    }

private:
    void FillField(short type, unsigned char* p, unsigned size, int seed)
    {
        const bool sql = m_acc == 3;
        for (unsigned i = 0; i < size; ++i) p[i] = static_cast<unsigned char>(0x31 + (seed + i) % 40);
        const unsigned char e = sql ? 0xE9 : 0x8E;
        switch (type) {
        case 3:
            if (sql)
                std::memcpy(p, "\x8F\xC5", 2);
            else
                StoreBE16(p, 0xC58F);
            break;
        case 8:
        case 12:
        case 13:
        case 17:
        case 10:
            if (type == 10 && size > 256) {
                if (!sql)
                    StoreBE16(p, 3);
                else
                    std::memcpy(p, "\x03\x00", 2);
                p[2] = 'A';
                p[3] = e;
                p[4] = 'B';
                p[5] = 0;
            } else if (sql) {
                p[0] = 'A';
                p[1] = e;
                if (size > 3)
                    p[2] = 0;
                else
                    p[size - 1] = 0;
            } else {
                p[0] = static_cast<unsigned char>(size - 1 < 2 ? size - 1 : 2);
                p[1] = 'A';
                if (size > 2) p[2] = e;
            }
            if (type == 17) VxScramble(p, static_cast<unsigned short>(size), m_acc);
            break;
        case 9:
        case 21:
        case 22:
            p[0] = 'A';
            if (size > 2) p[1] = e;
            p[size > 2 ? 2 : size - 1] = 0;
            break;
        case 4:
            p[0] = e;
            break;
        case 16:
            if (size > 1) p[1] = 1;
            break;
        }
    }

    const CCTDS& m_ctds;
    short m_acc;
};

class CTYPEDVODEX : public vxtest::CFAKEVODEX {
public:
    const CCTDS* Table() { return Ctds(); }
};

} // namespace

TEST(RecordLayout, EveryFileAndVracRoundTripsInEveryLayoutAndAccessMode)
{
    CTYPEDVODEX vx;
    vx.LoadSet(vxtest::SET_CIAL);
    const CCTDS& ctds = *vx.Table();
    for (short acc : {1, 2, 3}) {
        vx.SetAccessMode(acc);
        for (short f = 0; f < vx.GetFileNb(); ++f) {
            Bytes stored(vx.GetRecLen(f), 0);
            int fields = 0;
            CFILLER(ctds, acc).Fill(ctds.GetFileType(f), stored.data(), static_cast<unsigned>(stored.size()),
                                    &fields);
            ASSERT_GT(fields, 0);
            for (short intf = 1; intf <= 4; ++intf) {
                vx.SetInterface(intf);
                Bytes rec = stored;
                vx.CvtGetApplRec(f, rec.data());
                if (acc != 3 || intf != 2) {
                    EXPECT_NE(rec, stored) << "file " << f << " converts nothing";
                }
                vx.CvtSetApplRec(f, rec.data());
                EXPECT_EQ(rec, stored) << "file " << f << " access " << acc << " layout " << intf;
            }
        }
        for (short v = 0; v < vx.GetVracNb(); ++v) {
            const uint16_t type = ctds.GetVracType(v);
            Bytes stored(ctds.GetType(type).nSize, 0);
            int fields = 0;
            CFILLER(ctds, acc).Fill(type, stored.data(), static_cast<unsigned>(stored.size()), &fields);
            for (short intf = 1; intf <= 4; ++intf) {
                vx.SetInterface(intf);
                Bytes rec = stored;
                vx.CvtGetApplVrac(v, rec.data());
                vx.CvtSetApplVrac(v, rec.data());
                EXPECT_EQ(rec, stored) << "vrac " << v << " access " << acc << " layout " << intf;
            }
        }
    }
}

TEST(RecordLayout, TemporaryFileConvertsEachKeyFieldOnce)
{
    vxtest::CFAKEVODEX vx;
    vx.LoadSet(vxtest::SET_CIAL);
    // Two indexes share the long at offset 0; a text at 4 is in the second.
    tagDEFFILEINDEX ind[2] = {};
    ind[0].nPartNb = 0;
    ind[0].parts[0] = {0, 4, 2};
    ind[1].nPartNb = 1;
    ind[1].parts[0] = {4, 6, 0};
    ind[1].parts[1] = {0, 4, 12};
    short numbers[2], f = 0;
    vx.NewTmpFile(0, nullptr, 16, 2, ind, numbers, &f);
    Bytes rec = {0, 0, 1, 2, 3, 'a', 0x8E, 'c', X, X, 9, 9, 9, 9, 9, 9};
    const Bytes stored = rec;
    vx.CvtGetApplRec(f, rec.data());
    EXPECT_EQ(LoadNE32(rec.data()), 0x102u); // swapped once, not twice
    EXPECT_EQ(rec[4], 'a');
    EXPECT_EQ(rec[5], 0xE9);
    EXPECT_EQ(rec[7], 0);
    EXPECT_EQ(rec[10], 9); // not a key field: untouched
    vx.CvtSetApplRec(f, rec.data());
    EXPECT_EQ(rec, stored);
}
