// Description sets compiled from the schemas of tests/sets and embedded in
// this program: read back through the engine's parsers.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include <gtest/gtest.h>

#include "gxcore/failinfo.h"
#include "vodex/core/description.h"
#include "vodex/core/description_set.h"

using namespace VodexCore;

namespace {

short CodeOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const GXCore::FAILINFO& e) {
        return e.GetErreur();
    }
    return 0;
}

std::string Str(const CDESCSET& s, short n)
{
    std::string out;
    EXPECT_TRUE(s.Cstr().GetString(n, &out)) << n;
    return out;
}

CDESCSET LoadSet(WORD id)
{
    CDESCSET s;
    EXPECT_EQ(CodeOf([&] { s.Load(GetModuleHandleA(nullptr), id); }), 0) << "set " << id;
    return s;
}

} // namespace

// Every test set: VDXB of the formula size, created and reopened with the
// same numbers, CTDS agreeing with VDXB on the counts.
TEST(DescSet, EveryTestSetCreatesAndReopens)
{
    const struct {
        WORD id;
        uint32_t version;
        unsigned files, indexes, cells, vracs;
    } sets[] = {
        {5002, 0x30001, 1, 1, 2, 1},
        {2102, 0x20003, 2, 3, 3, 7},
        {2101, 0x40000, 2, 5, 6, 1},
        {2100, 0x60000, 4, 15, 14, 2},
    };
    for (const auto& e : sets) {
        SCOPED_TRACE(e.id);
        CDESCSET s = LoadSet(e.id);
        ASSERT_EQ(s.GetVersion(), e.version);
        const DESCVERSIONINFO& vi = *GetDescVersionInfo(e.version);
        EXPECT_EQ(s.Vdxb().size,
                  vi.headerLen + e.files * vi.recordSize + e.indexes * vi.indexSize + e.cells * 6);
        EXPECT_EQ(s.Ctds().GetFileNb(), short(e.files));
        EXPECT_EQ(s.Ctds().GetVracNb(), short(e.vracs));
        EXPECT_EQ(s.Ctds().Base().nSetId, short(e.id));

        CDESCRIPTION c;
        ASSERT_EQ(CodeOf([&] {
                      c.CreateFromResource(s.Vdxb().data, s.Vdxb().size, s.Ctds().GetBaseCode(), 0x54455354,
                                           400000);
                  }),
                  0);
        EXPECT_EQ(c.GetVracNb(), short(e.vracs));
        std::vector<uint8_t> img = c.BuildStoredImage();
        img.resize(c.GetBaseLen(), 0);
        CMEMDESCSOURCE src(img.data(), img.size());
        CDESCRIPTION d;
        d.LoadFromBase(src);
        ASSERT_EQ(d.GetIndexNb(), short(e.indexes));
        for (short i = 0; i < d.GetIndexNb(); i++)
            EXPECT_EQ(0, memcmp(&d.IndGetDesc(i), &c.IndGetDesc(i), sizeof(tagINDEXDESC)));
        for (short f = 0; f < d.GetFileNb(); f++) {
            EXPECT_EQ(0, memcmp(&d.Record(f), &c.Record(f), sizeof(tagDEFRECORD)));
            // The stored record holds the application image.
            EXPECT_EQ(d.GetRecLen(f), s.Ctds().GetType(s.Ctds().GetFileType(f)).nSize);
        }
    }
}

TEST(DescSet, CommercialShapedSet)
{
    CDESCSET s = LoadSet(2100);
    const CCTDS& t = s.Ctds();
    EXPECT_EQ(t.GetFormat(), 0x10001u);
    EXPECT_EQ(t.GetBaseCode(), 0x54434941u); // "TCIA"
    EXPECT_EQ(Str(s, t.Base().nName), "Fichier commercial d'essai");
    EXPECT_EQ(Str(s, 1), "TCIA");

    // Names: "long;short", accented letters in code page 850.
    std::string name, shortName;
    CCSTR::SplitName(Str(s, t.GetType(t.GetFileType(1)).nName), &name, &shortName);
    EXPECT_EQ(name, "Famille d'articles");
    EXPECT_EQ(shortName, "F_FAMILLE");
    EXPECT_EQ(Str(s, t.GetType(t.GetFileType(0)).nName), "\x90num\x82r\x82s statistiques;F_ENUMSTATART");

    // Identifiers: files, indexes, top-level fields; sub-structure fields have none.
    uint16_t pos = 0;
    ASSERT_TRUE(s.Ctid().Find(VDX_TID_INDEX, 0x0580, &pos));
    EXPECT_EQ(pos, 1);
    short str = 0;
    ASSERT_TRUE(t.GetIndexName(pos, &str));
    EXPECT_EQ(Str(s, str), "IFA_CODE;IFA_CODE");
    ASSERT_TRUE(s.Ctid().Find(VDX_TID_FILE, 0x0600, &pos));
    EXPECT_EQ(pos, 2);
    ASSERT_TRUE(s.Ctid().Find(VDX_TID_VRAC, 0x0560, &pos));
    EXPECT_EQ(pos, 1);
    EXPECT_FALSE(s.Ctid().Find(VDX_TID_FIELD, 0x0520, &pos));
    ASSERT_TRUE(s.Ctid().Find(VDX_TID_FIELD, 0x0601, &pos));
    tagDCHAMP c = t.GetField(pos);
    EXPECT_EQ(c.nOffset, 0);
    EXPECT_EQ(c.nSize, 20);
    EXPECT_EQ(c.nType, 8);
    EXPECT_EQ(c.nFlag, 1); // a key part starts there
    uint32_t ext = 0;
    ASSERT_TRUE(s.Cext().GetValue(pos, &ext));
    EXPECT_EQ(ext, 1u);
    ASSERT_TRUE(s.Ctid().Find(VDX_TID_FIELD, 0x062C, &pos)); // AR_Photo: a path, no key
    c = t.GetField(pos);
    EXPECT_EQ(c.nType, 21);
    EXPECT_EQ(c.nSize, 260);
    EXPECT_EQ(c.nFlag, 0);

    // Nested sub-structures: FA_Frais is 3 FraisEntry, each with 3 RemiseEntry.
    ASSERT_TRUE(s.Ctid().Find(VDX_TID_FIELD, 0x0507, &pos));
    c = t.GetField(pos);
    ASSERT_LT(c.nType, 0);
    const tagDTYPE frais = t.GetType(static_cast<unsigned short>(-c.nType));
    EXPECT_EQ(frais.nName, -1);
    EXPECT_EQ(frais.nSize, 22 + 3 * 10);
    EXPECT_EQ(c.nSize, frais.nSize);
    EXPECT_EQ(c.nCount, 3);
    const tagDCHAMP rem = t.GetField(frais.nFirstField + 1);
    EXPECT_EQ(rem.nOffset, 22);
    EXPECT_EQ(rem.nCount, 3);
    EXPECT_EQ(t.GetType(static_cast<unsigned short>(-rem.nType)).nSize, 10);

    // The engine's side: key parts from field paths, the detached memo, flags.
    CDESCRIPTION d;
    d.CreateFromResource(s.Vdxb().data, s.Vdxb().size, 0, 0, 400000);
    EXPECT_EQ(d.GetFileNbInd(2), 7);
    EXPECT_EQ(d.GetFileIndex(2, 6), 14); // declared after the file, numbered last
    EXPECT_EQ(d.IndexEntry(14), 6);
    const tagINDEXDESC& stat = d.IndGetDesc(10); // AR_Stat[2](10), AR_CodeEdi.ED_Code2
    EXPECT_EQ(stat.nPartNb, 1);
    EXPECT_EQ(stat.parts[0].nOffset, 110 + 2 * 22);
    EXPECT_EQ(stat.parts[0].nLen, 10);
    EXPECT_EQ(stat.parts[1].nOffset, 220 + 36);
    EXPECT_EQ(stat.parts[1].nLen, 4);
    EXPECT_EQ(d.IndGetDesc(8).parts[0].nType, 15);  // descending real
    EXPECT_EQ(d.IndGetDesc(14).parts[0].nType, 10); // descending text
    EXPECT_EQ(d.IndGetDesc(9).nFlags, 0x1F);
    EXPECT_EQ(d.GetIdentifiantIndex(2), 9);
    EXPECT_EQ(d.GetExternalIdentifiantIndex(2), 9);
    EXPECT_EQ(d.GetIdentifiantIndex(3), 13);
    EXPECT_FALSE(d.HasExternalIdentifiant(3));
    EXPECT_EQ(d.Record(2).zones[0].nLen, 1980);
    EXPECT_EQ(d.Record(2).zones[0].nOffset, 546);
    EXPECT_EQ(d.GetMaxAuxField(), 320);
    EXPECT_EQ(d.GetDescVersion(), 0xC0000u);
}

TEST(DescSet, OldSetsAddressStringsTheirWay)
{
    // 0x30001: ordinal references, plain names, an empty identifier map.
    CDESCSET expo = LoadSet(5002);
    EXPECT_EQ(expo.Ctid().GetCount(), 0u);
    uint16_t pos = 0;
    EXPECT_FALSE(expo.Ctid().Find(VDX_TID_FILE, 0, &pos));
    EXPECT_EQ(Str(expo, expo.Ctds().GetType(expo.Ctds().GetFileType(0)).nName), "Ligne");
    EXPECT_EQ(Str(expo, expo.Ctds().GetType(expo.Ctds().GetVracType(0)).nName), "Param\x8Atre");
    short str;
    EXPECT_FALSE(expo.Ctds().GetIndexName(0, &str)); // five-offset header: no index names
    EXPECT_EQ(CodeOf([&] { expo.Ctds().GetVracType(1); }), -2376);
    EXPECT_EQ(CodeOf([&] { expo.Ctds().GetFileType(1); }), VXERR_NOSUCHFILE);

    // 0x20003: references are byte offsets.
    CDESCSET old = LoadSet(2102);
    const short ref = old.Ctds().GetType(old.Ctds().GetFileType(1)).nName;
    EXPECT_GT(ref, 20);
    EXPECT_EQ(Str(old, ref), "Notes;F_NOTE");
    EXPECT_EQ(Str(old, -1), "");
    ASSERT_TRUE(old.Ctid().Find(VDX_TID_INDEX, 0x0280, &pos));
    EXPECT_EQ(pos, 2);
}

TEST(DescSet, MissingResourceIs2000)
{
    CDESCSET s;
    EXPECT_EQ(CodeOf([&] { s.Load(GetModuleHandleA(nullptr), 4321); }), VXERR_NORESOURCE);
}

// Malformed CTDS, CTID and CSTR resources, by mutation of set 2100's.
TEST(DescSet, MalformedResourcesRefused)
{
    CDESCSET s = LoadSet(2100);
    const DESCRES orig = LoadDescResource(s.GetModule(), 2100, "CTDS");
    const std::vector<uint8_t> ctds(orig.data, orig.data + orig.size);
    auto U32 = [&](size_t at) {
        uint32_t v;
        memcpy(&v, &ctds[at], 4);
        return v;
    };
    const uint32_t fields = U32(8), fileTable = U32(12), types = U32(20);
    auto put16 = [](std::vector<uint8_t>& b, size_t at, int v) {
        const int16_t x = int16_t(v);
        memcpy(&b[at], &x, 2);
    };
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> mutate;
        short code;
    };
    const Case cases[] = {
        {"format word", [](std::vector<uint8_t>& b) { b[0] = 2; }, VXERR_BADVERSION},
        {"offset past the end", [](std::vector<uint8_t>& b) { b[20] = 0xFF, b[21] = 0xFF; },
         VXERR_BADBLOCKREAD},
        {"offsets out of order",
         [&](std::vector<uint8_t>& b) { memcpy(&b[12], &b[8], 4), memcpy(&b[8], &b[16], 4); },
         VXERR_BADBLOCKREAD},
        {"truncated", [](std::vector<uint8_t>& b) { b.resize(20); }, VXERR_BADBLOCKREAD},
        {"file type past the types", [&](std::vector<uint8_t>& b) { put16(b, fileTable, 999); },
         VXERR_BADBLOCKREAD},
        {"field past its structure", [&](std::vector<uint8_t>& b) { put16(b, fields + 2, 30); },
         VXERR_BADBLOCKREAD},
        {"structure containing itself",
         [&](std::vector<uint8_t>& b) {
             // RemiseEntry (type 1) made to hold itself as its first field.
             int16_t first;
             memcpy(&first, &b[types + 8 * 1 + 6], 2);
             put16(b, fields + 12 * first + 8, -1);
             put16(b, fields + 12 * first + 4, 10);
         },
         VXERR_BADBLOCKREAD},
        {"type code 11", [&](std::vector<uint8_t>& b) { put16(b, fields + 8, 11); }, VXERR_BADBLOCKREAD},
        {"double of width 2", [&](std::vector<uint8_t>& b) { put16(b, fields + 8, 7); }, VXERR_BADBLOCKREAD},
        {"file count past its table", [&](std::vector<uint8_t>& b) { put16(b, U32(4) + 8, 50); },
         VXERR_BADBLOCKREAD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> b = ctds;
        c.mutate(b);
        CCTDS t;
        DESCRES r;
        r.data = b.data();
        r.size = uint32_t(b.size());
        EXPECT_EQ(CodeOf([&] { t.Attach(r, 0x60000); }), c.code);
    }

    // CTID whose count runs past the resource; unknown format word.
    std::vector<uint8_t> ctid = {0x01, 0x00, 0x01, 0x00, 0x05, 0x00, 2, 0, 0, 0, 0, 1};
    CCTID id;
    EXPECT_EQ(CodeOf([&] { id.Attach({ctid.data(), uint32_t(ctid.size())}, 0x60000); }), VXERR_BADBLOCKREAD);
    ctid[4] = 1;
    EXPECT_EQ(CodeOf([&] { id.Attach({ctid.data(), uint32_t(ctid.size())}, 0x60000); }), 0);
    ctid[0] = 7;
    EXPECT_EQ(CodeOf([&] { id.Attach({ctid.data(), uint32_t(ctid.size())}, 0x60000); }), VXERR_BADVERSION);
    // Format 0x10000 maps nothing.
    ctid[0] = 0;
    ctid[2] = 1;
    ASSERT_EQ(CodeOf([&] { id.Attach({ctid.data(), uint32_t(ctid.size())}, 0x60000); }), 0);
    EXPECT_EQ(id.GetCount(), 0u);

    // CSTR: a string number past the list, an unterminated last string.
    const char text[] = {'a', 0, 'b', 'c'};
    CCSTR cs;
    cs.Attach({reinterpret_cast<const uint8_t*>(text), 4}, 0x60000);
    std::string out;
    EXPECT_TRUE(cs.GetString(0, &out));
    EXPECT_EQ(out, "a");
    EXPECT_FALSE(cs.GetString(1, &out));
    EXPECT_FALSE(cs.GetString(5, &out));
    EXPECT_FALSE(cs.GetString(-2, &out));
}
