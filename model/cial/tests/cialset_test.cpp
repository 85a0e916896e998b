// Description set 2000 as the application resource module carries it: the
// sizes and tables of its five resources and the description queries on it.
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include <gtest/gtest.h>

#include "cial_test_util.h"
#include "vodex/intf/vxq.h"

using namespace cialtest;

namespace {

struct RESOURCE {
    const uint8_t* data = nullptr;
    DWORD size = 0;
};

RESOURCE Load(const char* kind)
{
    RESOURCE r;
    HMODULE m = Module();
    HRSRC h = FindResourceA(m, MAKEINTRESOURCEA(SET), kind);
    if (!h) return r;
    r.size = SizeofResource(m, h);
    r.data = static_cast<const uint8_t*>(LockResource(LoadResource(m, h)));
    return r;
}

uint32_t U32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
int16_t S16(const uint8_t* p)
{
    int16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

std::string Name(short (*query)(HINSTANCE, short, long, short, char*), short id, short* code)
{
    char buf[VodexCore::VXQ_NAMELEN];
    std::strcpy(buf, "unchanged");
    *code = query(Module(), SET, VERSION, id, buf);
    return buf;
}

} // namespace

TEST(CialSet, VdxbSizeVersionsAndCounts)
{
    const RESOURCE v = Load("VDXB");
    ASSERT_NE(v.data, nullptr);
    EXPECT_EQ(v.size, 22794u); // 78 + 67 x 72 + 255 x 68 + 92 x 6
    EXPECT_EQ(U32(v.data), 0x60000u);
    EXPECT_EQ(U32(v.data + 48), 0xA0000u); // the application's description version
    EXPECT_EQ(v.data[16], 67);             // files
    EXPECT_EQ(v.data[18], 92);             // cells
    EXPECT_EQ(S16(v.data + 52), 57);       // parameter records
    EXPECT_EQ(S16(v.data + 54), 255);      // indexes
    EXPECT_EQ(S16(v.data + 56), 320);      // free-field maximum
}

TEST(CialSet, CtdsTableOffsets)
{
    const RESOURCE c = Load("CTDS");
    ASSERT_NE(c.data, nullptr);
    EXPECT_EQ(U32(c.data), 0x10001u);
    const uint32_t want[6] = {0x1C, 0x28, 0x3424, 0x34AA, 0x351C, 0x3974};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(U32(c.data + 4 + 4 * i), want[i]) << "table " << i;
    EXPECT_EQ(c.size, 0x3974u + 255 * 2); // the index-name table runs to the end
    EXPECT_EQ(S16(c.data + 0x1C), 2000);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(c.data) + 0x1E, 4), "CIAL");
}

TEST(CialSet, CtidAndCext)
{
    const RESOURCE t = Load("CTID");
    ASSERT_NE(t.data, nullptr);
    EXPECT_EQ(U32(t.data), 0x10001u);
    ASSERT_EQ(S16(t.data + 4), 1429); // 67 files, 57 parameter records, 255 indexes, 1050 fields
    EXPECT_EQ(t.size, 6u + 1429 * 6);
    int kinds[7] = {};
    for (int i = 0; i < 1429; ++i) {
        const int kind = S16(t.data + 6 + 6 * i);
        ASSERT_TRUE(kind == 2 || kind == 3 || kind == 4 || kind == 6) << kind;
        ++kinds[kind];
    }
    EXPECT_EQ(kinds[2], 67);
    EXPECT_EQ(kinds[3], 57);
    EXPECT_EQ(kinds[4], 255);
    EXPECT_EQ(kinds[6], 1050);

    const RESOURCE x = Load("CEXT");
    ASSERT_NE(x.data, nullptr);
    EXPECT_EQ(U32(x.data), 0x10000u);
    ASSERT_EQ(x.size, 4u + 1109 * 4);
    int words[3] = {};
    for (int i = 0; i < 1109; ++i) {
        const uint32_t w = U32(x.data + 4 + 4 * i);
        ASSERT_LE(w, 2u);
        ++words[w];
    }
    EXPECT_EQ(words[1], 69);
    EXPECT_EQ(words[2], 48);
}

TEST(CialSet, NamesComeBackSplitAndInAnsi)
{
    short code = 0;
    EXPECT_EQ(Name(VXQ_ResGetFieldName, short(0xF201), &code), "Raison sociale");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Name(VXQ_ResGetFieldShortName, short(0xF201), &code), "D_RaisonS");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Name(VXQ_ResGetVracName, 0x0560, &code), "Unit\xE9s achat vente"); // code page 1252
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Name(VXQ_ResGetVracShortName, 0x0560, &code), "P_UNITE");
    EXPECT_EQ(Name(VXQ_ResGetFileName, 0x0500, &code), "Famille d'articles");
    EXPECT_EQ(Name(VXQ_ResGetFileShortName, 0x0500, &code), "F_FAMILLE");

    char base[VodexCore::VXQ_NAMELEN];
    ASSERT_EQ(VXQ_ResGetBaseName(Module(), SET, VERSION, base), 0);
    EXPECT_STREQ(base, "Fichier commercial");
    ASSERT_EQ(VXQ_ResGetBaseShortName(Module(), SET, VERSION, base), 0);
    EXPECT_STREQ(base, "Fichier commercial"); // no ';': the name serves as both
    long type = 0;
    ASSERT_EQ(VXQ_ResGetBaseType(Module(), SET, VERSION, &type), 0);
    EXPECT_EQ(static_cast<uint32_t>(type), BASETYPE);
}

TEST(CialSet, IdentifierLookups)
{
    short pos = -1, code = 0;
    // A field of a sub-structure has no identifier entry.
    EXPECT_EQ(VXQ_ResGetFieldType(Module(), SET, VERSION, 0x05C2, &pos), 1);
    EXPECT_EQ(Name(VXQ_ResGetFieldName, 0x05C2, &code), "unchanged");
    EXPECT_EQ(code, 1);

    ASSERT_EQ(VXQ_ResGetIndexInd(Module(), SET, VERSION, 0x0580, &pos), 0);
    EXPECT_EQ(pos, 7);
    EXPECT_EQ(Name(VXQ_ResGetIndexShortName, 0x0580, &code), "IFA_CODE");
    EXPECT_EQ(code, 0);

    struct CASE {
        short (*query)(HINSTANCE, short, long, short, short*);
        short id, number;
    } cases[] = {
        {VXQ_ResGetFileInd, 0x0100, 0},        {VXQ_ResGetFileInd, 0x6800, 66},
        {VXQ_ResGetVracInd, short(0xF200), 0}, {VXQ_ResGetVracInd, 0x1E00, 13},
        {VXQ_ResGetVracInd, 0x08B2, 56},       {VXQ_ResGetIndexInd, 0x6882, 254},
        {VXQ_ResGetIndexInd, 0x5F85, 229},     {VXQ_ResGetIndexInd, 0x5F8A, 234},
        {VXQ_ResGetIndexInd, 0x5F84, 228},     {VXQ_ResGetFieldType, 0x0501, 11},
        {VXQ_ResGetFieldType, 0x3008, 276},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << "identifier 0x" << std::hex << c.id);
        pos = -1;
        ASSERT_EQ(c.query(Module(), SET, VERSION, c.id, &pos), 0);
        EXPECT_EQ(pos, c.number);
    }

    // P_SOUCHE's array fields: a field entry of the record, S_Interne third.
    short type = -1, desc[3] = {};
    ASSERT_EQ(VXQ_ResGetIVracType(Module(), SET, VERSION, 13, &type), 0);
    ASSERT_EQ(VXQ_ResGetType(Module(), SET, VERSION, type, desc), 0);
    EXPECT_EQ(desc[0], 690);
    EXPECT_EQ(desc[1], 3);
    ASSERT_EQ(VXQ_ResGetFieldType(Module(), SET, VERSION, 0x05F6, &pos), 0);
    EXPECT_EQ(pos, desc[2] + 2);
    short field[4] = {};
    ASSERT_EQ(VXQ_ResGetField(Module(), SET, VERSION, pos, field), 0);
    EXPECT_EQ(field[0], 460); // offset
    EXPECT_EQ(field[1], 46);  // element size
    EXPECT_EQ(field[2], 5);   // count
    EXPECT_EQ(field[3], -88); // SoucheEntry
}

TEST(CialSet, StructureEntriesOfTheSubStructures)
{
    struct CASE {
        short structure, size, fields;
    } cases[] = {{5, 52, 2},   {6, 10, 2},  {12, 40, 5},   {15, 48, 4},
                 {82, 292, 6}, {88, 46, 3}, {117, 922, 7}, {126, 364, 9}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.structure);
        short desc[3] = {};
        ASSERT_EQ(VXQ_ResGetType(Module(), SET, VERSION, c.structure, desc), 0);
        EXPECT_EQ(desc[0], c.size);
        EXPECT_EQ(desc[1], c.fields);
    }
    // File and parameter-record structures around them.
    short type = -1;
    ASSERT_EQ(VXQ_ResGetIFileType(Module(), SET, VERSION, 11, &type), 0);
    EXPECT_EQ(type, 14);
    ASSERT_EQ(VXQ_ResGetIVracType(Module(), SET, VERSION, 44, &type), 0);
    EXPECT_EQ(type, 125);
}

// VDXB and CTDS agree: every key part of an index starts at a field of the
// index's file, spans its whole width and has its type's key type; the
// field flag of CTDS is 1 exactly on the fields where a key part starts.
// (The engine reads VDXB: it is started.)
class CialSetKeys : public CENGINE {};

TEST_F(CialSetKeys, KeyPartsLieOnFlaggedFields)
{
    const RESOURCE c = Load("CTDS");
    ASSERT_NE(c.data, nullptr);
    auto entry = [&](int n, int word) { return S16(c.data + 0x28 + 12 * n + 2 * word); };
    const std::map<int, int> keyType = {{8, 0},  {1, 1},  {2, 2},  {3, 3},  {7, 5},
                                        {12, 6}, {13, 7}, {15, 9}, {18, 22}};

    std::set<std::pair<int, int>> starts; // (file, field entry)
    for (short i = 0; i < 255; ++i) {
        SCOPED_TRACE(testing::Message() << "index " << i);
        VXQINDEXDESC d = {};
        ASSERT_EQ(VXQ_ResGetIndexDesc(Module(), SET, i, &d), 0);
        short type = -1, desc[3] = {};
        ASSERT_EQ(VXQ_ResGetIFileType(Module(), SET, VERSION, d.nFile, &type), 0);
        ASSERT_EQ(VXQ_ResGetType(Module(), SET, VERSION, type, desc), 0);
        for (int p = 0; p <= d.nPartNb; ++p) {
            int found = -1;
            for (int n = desc[2]; n < desc[2] + desc[1]; ++n)
                if (entry(n, 1) == d.parts[p].nOffset) found = n;
            ASSERT_GE(found, 0) << "part " << p;
            EXPECT_EQ(entry(found, 2), d.parts[p].nLen);
            EXPECT_EQ(keyType.at(entry(found, 4)), d.parts[p].nType);
            starts.insert({d.nFile, found});
        }
    }
    for (short f = 0; f < 67; ++f) {
        short type = -1, desc[3] = {};
        ASSERT_EQ(VXQ_ResGetIFileType(Module(), SET, VERSION, f, &type), 0);
        ASSERT_EQ(VXQ_ResGetType(Module(), SET, VERSION, type, desc), 0);
        for (int n = desc[2]; n < desc[2] + desc[1]; ++n)
            EXPECT_EQ(entry(n, 5), starts.count({f, n}) ? 1 : 0) << "file " << f << " field entry " << n;
    }
}
