// The description model: creation layout of every version, upgrades of older
// descriptions, refusal of malformed descriptions.
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gxcore/failinfo.h"
#include "vodex/core/description.h"

using namespace VodexCore;

namespace {

// A VDXB resource (little-endian) of the given shape: file f has indexes
// f, f + files, f + 2 * files ... so every index is listed by its file.
struct Shape {
    uint32_t version;
    unsigned files = 2, indexes = 3, cells = 2, vracs = 3, auxmax = 0;
    uint16_t recLen = 64;
};

struct Resource {
    tagDEFHEADER hdr{};
    std::vector<tagDEFRECORD> recs;
    std::vector<tagDEFINDEX> inds;
    std::vector<tagDEFCELLULE> cells;

    explicit Resource(const Shape& s)
    {
        hdr.nVersion = s.version;
        hdr.nFileNb = uint8_t(s.files);
        hdr.nOldIndexNb = uint8_t(s.indexes);
        hdr.nCelluleNb = uint8_t(s.cells);
        hdr.nDescVersion = 0x10000;
        hdr.nVracNb = uint16_t(s.vracs);
        hdr.nIndexNb = uint16_t(s.indexes);
        hdr.nMaxAuxField = uint16_t(s.auxmax);
        recs.assign(s.files, tagDEFRECORD{});
        inds.assign(s.indexes, tagDEFINDEX{});
        for (unsigned f = 0; f < s.files; f++) recs[f].nRecLen = s.recLen;
        for (unsigned i = 0; i < s.indexes; i++) {
            tagDEFRECORD& r = recs[i % s.files];
            r.index[r.nIndexNb++] = uint16_t(i);
            tagDEFINDEX& x = inds[i];
            x.nFile = uint8_t(i % s.files);
            x.nPartNb = 1;
            x.nFlags = GetDescVersionInfo(s.version)->indexFormat == 30 ? 0 : VDX_INDFLAG_UNIQUE;
            x.parts[0] = {0, 20, 0};
            x.parts[1] = {uint16_t(20 + i % 4 * 4), 4, 2};
        }
        for (unsigned c = 0; c < s.cells; c++) cells.push_back({uint16_t(6 + 10 * c), 0});
    }

    std::vector<uint8_t> Bytes() const
    {
        const DESCVERSIONINFO& vi = *GetDescVersionInfo(hdr.nVersion);
        std::vector<uint8_t> out(reinterpret_cast<const uint8_t*>(&hdr),
                                 reinterpret_cast<const uint8_t*>(&hdr) + vi.headerLen);
        for (const tagDEFRECORD& r : recs) {
            const uint8_t* p = reinterpret_cast<const uint8_t*>(&r);
            if (vi.recordFormat == 32) {
                out.insert(out.end(), p, p + 72);
            } else {
                out.insert(out.end(), p, p + 40);
                for (uint16_t i : r.index) out.push_back(uint8_t(i));
            }
        }
        for (const tagDEFINDEX& x : inds) {
            const uint8_t* p = reinterpret_cast<const uint8_t*>(&x);
            if (vi.indexFormat == 34) out.insert(out.end(), p, p + 68);
            if (vi.indexFormat == 33) out.insert(out.end(), p, p + 36);
            if (vi.indexFormat == 30) {
                out.insert(out.end(), p, p + 2);
                out.insert(out.end(), p + 4, p + 36);
            }
        }
        const uint8_t* c = reinterpret_cast<const uint8_t*>(cells.data());
        out.insert(out.end(), c, c + cells.size() * 6);
        return out;
    }
};

short CodeOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const GXCore::FAILINFO& e) {
        return e.GetErreur();
    }
    return 0;
}

CDESCRIPTION Create(const std::vector<uint8_t>& res, uint32_t size = 200000)
{
    CDESCRIPTION d;
    d.CreateFromResource(res.data(), res.size(), 0x54595045u, 0x43524541u, size);
    return d;
}

// A whole base image as the creation writes it: description area, zero
// dynamic block, data and index area up to the base length.
std::vector<uint8_t> BaseImage(const CDESCRIPTION& d)
{
    std::vector<uint8_t> img = d.BuildStoredImage();
    img.resize(d.GetBaseLen(), 0);
    return img;
}

void PutBE32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int k = 0; k < 4; k++) b[at + k] = uint8_t(v >> (24 - 8 * k));
}
void PutBE16(std::vector<uint8_t>& b, size_t at, uint16_t v)
{
    b[at] = uint8_t(v >> 8);
    b[at + 1] = uint8_t(v);
}

} // namespace

TEST(DescTypes, TypeSizesAndKeyPartTypes)
{
    unsigned short s = 0;
    EXPECT_FALSE(GetTypeSize(4, 2, &s));
    EXPECT_TRUE(GetTypeSize(8, 256, &s));
    EXPECT_EQ(s, 256);
    EXPECT_FALSE(GetTypeSize(8, 257, &s));
    EXPECT_TRUE(GetTypeSize(16, 10, &s));
    EXPECT_EQ(s, 12);
    EXPECT_TRUE(GetTypeSize(21, 3, &s));
    EXPECT_EQ(s, 260);
    EXPECT_FALSE(GetTypeSize(11, 4, &s));
    EXPECT_FALSE(GetTypeSize(23, 4, &s));
    EXPECT_FALSE(GetTypeSize(0, 4, &s));
    EXPECT_EQ(GetTypeFromIndexType(28), 0);
    EXPECT_EQ(GetTypeFromIndexType(-1), 0);
    EXPECT_EQ(GetTypeFromIndexType(26), 4);
    EXPECT_EQ(GetTypeFromIndexType(17), 13);
    EXPECT_FALSE(IsDescIndexType(20));
    EXPECT_TRUE(IsDescIndexType(21));
    EXPECT_TRUE(IsDescIndexType(10));
    EXPECT_FALSE(IsDescIndexType(9));
    EXPECT_TRUE(ValidAuxDataType(22));
    EXPECT_FALSE(ValidAuxDataType(10));
    EXPECT_FALSE(ValidAuxDataType(21));
}

// Addresses that creation computes, for every version: 2 files, 3 indexes,
// 2 cells, 3 vracs (7 before 0x30001) and 10 free fields (from 0x30002).
TEST(DescCreate, LayoutOfEveryVersion)
{
    struct Row {
        uint32_t version;
        uint32_t rec, ind, cel, fil, vrc, auxFile, auxField, link, site, abo, dyn, data;
    };
    const Row rows[] = {
        {0x20003, 48, 160, 262, 274, 278, 0, 0, 0, 0, 0, 320, 340},
        {0x30000, 52, 164, 266, 278, 286, 0, 0, 0, 0, 0, 328, 348},
        {0x30001, 54, 166, 274, 286, 294, 0, 0, 0, 0, 0, 312, 332},
        {0x30002, 66, 210, 318, 330, 338, 356, 364, 0, 0, 0, 744, 764},
        {0x30003, 66, 210, 318, 330, 338, 356, 364, 0, 0, 0, 744, 764},
        {0x30004, 66, 210, 414, 426, 434, 452, 460, 0, 0, 0, 840, 860},
        {0x40000, 70, 214, 418, 430, 438, 456, 464, 844, 0, 0, 9292, 9316},
        {0x50000, 70, 214, 418, 430, 438, 456, 464, 844, 0, 0, 9292, 9316},
        {0x60000, 78, 222, 426, 438, 446, 464, 472, 952, 9400, 18104, 20144, 20196},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.version);
        Shape s{r.version};
        s.vracs = r.version < 0x30001 ? 7 : 3;
        s.auxmax = r.version >= 0x30002 ? 10 : 0;
        Resource res(s);
        std::vector<uint8_t> bytes = res.Bytes();
        const DESCVERSIONINFO& vi = *GetDescVersionInfo(r.version);
        EXPECT_EQ(bytes.size(), vi.headerLen + 2u * vi.recordSize + 3u * vi.indexSize + 2u * 6);
        CDESCRIPTION d = Create(bytes);
        EXPECT_EQ(d.GetRecordDescAdr(), r.rec);
        EXPECT_EQ(d.GetIndexDescAdr(), r.ind);
        EXPECT_EQ(d.GetCelluleDescAdr(), r.cel);
        EXPECT_EQ(d.GetFileDescAdr(), r.fil);
        EXPECT_EQ(d.GetVracDescAdr(), r.vrc);
        EXPECT_EQ(d.GetAuxFileDescAdr(), r.auxFile);
        EXPECT_EQ(d.GetAuxFieldDescAdr(), r.auxField);
        EXPECT_EQ(d.GetLinkDescAdr(), r.link);
        EXPECT_EQ(d.GetSiteDescAdr(), r.site);
        EXPECT_EQ(d.GetAbonnementDescAdr(), r.abo);
        EXPECT_EQ(d.GetDynDescAdr(), r.dyn);
        EXPECT_EQ(d.GetDataDescAdr(), r.data);
        EXPECT_EQ(d.GetType(), uint32_t(0x54595045u));
        EXPECT_EQ(d.GetCreator(), uint32_t(0x43524541u));
        EXPECT_EQ(d.GetVracNb(), short(s.vracs));
        EXPECT_EQ(d.GetDescVersion(), r.version == 0x20003 ? 0u : 0x10000u);
    }
}

TEST(DescCreate, AuxMaximumZeroKeepsOneAddress)
{
    Shape s{0x60000};
    s.auxmax = 0;
    CDESCRIPTION d = Create(Resource(s).Bytes());
    EXPECT_EQ(d.GetAuxFieldDescAdr(), d.GetAuxFileDescAdr());
    EXPECT_EQ(d.GetLinkDescAdr(), d.GetAuxFileDescAdr());
}

TEST(DescCreate, ShippedSizesFollowTheFormula)
{
    // The commercial and accounting shapes give 22794 and 16822 bytes.
    struct {
        unsigned files, indexes, cells, vracs, auxmax;
        size_t size;
    } const rows[] = {{67, 255, 92, 57, 320, 22794}, {63, 173, 74, 20, 256, 16822}};
    for (const auto& r : rows) {
        Shape s{0x60000, r.files, r.indexes, r.cells, r.vracs, r.auxmax};
        std::vector<uint8_t> bytes = Resource(s).Bytes();
        EXPECT_EQ(bytes.size(), r.size);
        CDESCRIPTION d = Create(bytes, 1000000);
        EXPECT_EQ(d.GetIndexNb(), short(r.indexes));
        EXPECT_EQ(d.GetMaxAuxField(), short(r.auxmax));
    }
    Shape expo{0x30001, 1, 1, 2, 1};
    EXPECT_EQ(Resource(expo).Bytes().size(), 158u);
}

TEST(DescCreate, BaseLengthAndSizeLimits)
{
    Shape s{0x30001, 1, 1, 2, 1};
    std::vector<uint8_t> bytes = Resource(s).Bytes();
    EXPECT_EQ(CreationBaseLen(10240), 10752u); // a multiple of 512 gets a whole page more
    EXPECT_EQ(CreationBaseLen(10241), 10752u);
    EXPECT_EQ(Create(bytes, 20480).GetBaseLen(), 20992u);
    EXPECT_EQ(Create(bytes, 20481).GetBaseLen(), 20992u);
    EXPECT_EQ(CodeOf([&] { Create(bytes, 9999); }), VXERR_SIZETOOSMALL);
    // data addr + 10000 + 512 per index is the floor.
    const uint32_t floor = Create(bytes, 20000).GetDataDescAdr() + 10000 + 512;
    EXPECT_EQ(CodeOf([&] { Create(bytes, floor - 1); }), VXERR_SIZETOOSMALL);
    EXPECT_EQ(CodeOf([&] { Create(bytes, floor); }), 0);
    EXPECT_EQ(CodeOf([&] { Create(bytes, 0xFFFFFFFF); }), VXERR_SIZETOOSMALL);
}

TEST(DescCreate, VersionAndInterfaceChecks)
{
    std::vector<uint8_t> bytes = Resource(Shape{0x60000}).Bytes();
    CDESCRIPTION d;
    EXPECT_EQ(CodeOf([&] { d.CreateFromResource(bytes.data(), bytes.size(), 0, 0, 200000, 0x30000); }),
              VXERR_BADVERSION);
    bytes[0] = 0x01; // 0x60001
    EXPECT_EQ(CodeOf([&] { Create(bytes); }), VXERR_BADVERSION);
    EXPECT_FALSE(d.IsLoaded());
}

// Creation then open: every version reads back the same files, indexes and
// cells, older formats upgraded in place with their numbers kept.
TEST(DescOpen, RoundTripEveryVersion)
{
    for (const uint32_t v :
         {0x20003u, 0x30000u, 0x30001u, 0x30002u, 0x30003u, 0x30004u, 0x40000u, 0x50000u, 0x60000u}) {
        SCOPED_TRACE(v);
        Shape s{v, 5, 12, 4, v < 0x30001 ? 7u : 9u, v >= 0x30002 ? 16u : 0u};
        const CDESCRIPTION c = Create(Resource(s).Bytes());
        std::vector<uint8_t> img = BaseImage(c);
        CMEMDESCSOURCE src(img.data(), img.size());
        CDESCRIPTION d;
        d.LoadFromBase(src);
        EXPECT_EQ(0, memcmp(&d.Header(), &c.Header(), sizeof(tagDEFHEADER)));
        ASSERT_EQ(d.GetFileNb(), 5);
        ASSERT_EQ(d.GetIndexNb(), 12);
        for (short f = 0; f < 5; f++) {
            EXPECT_EQ(d.GetRecLen(f), 64);
            ASSERT_EQ(d.GetFileNbInd(f), c.GetFileNbInd(f));
            for (short k = 0; k < d.GetFileNbInd(f); k++) EXPECT_EQ(d.GetFileIndex(f, k), f + 5 * k);
        }
        for (short i = 0; i < 12; i++) {
            const tagINDEXDESC& x = d.IndGetDesc(i);
            EXPECT_EQ(x.nFile, i % 5);
            EXPECT_EQ(d.GetRec(i), i % 5);
            EXPECT_EQ(d.IndexEntry(i), i / 5);
            EXPECT_EQ(x.nPartNb, 1);
            EXPECT_EQ(x.nFlags, GetDescVersionInfo(v)->indexFormat == 30 ? 0 : VDX_INDFLAG_UNIQUE);
            EXPECT_EQ(x.parts[1].nOffset, 20 + i % 4 * 4);
            EXPECT_EQ(x.parts[1].nLen, 4);
            EXPECT_EQ(x.parts[1].nType, 2);
            EXPECT_EQ(d.GetKeyLen(i), 24);
        }
        ASSERT_EQ(d.Cellules().size(), 4u);
        EXPECT_EQ(d.Cellules()[3].nLen, 36);
        EXPECT_EQ(d.GetNbAuxField(), 0);
        EXPECT_EQ(d.AuxFields().size(), s.auxmax);
        EXPECT_EQ(d.Links().size(), v >= 0x40000 ? 32u : 0u);
        EXPECT_EQ(d.Sites().size(), v >= 0x60000 ? 32u : 0u);
    }
}

TEST(DescOpen, OldHeadersReadTheirOwnFields)
{
    // 0x20003: 7 vracs, application description version 0, whatever follows the header.
    {
        CDESCRIPTION c = Create(Resource(Shape{0x20003, 2, 3, 2, 7}).Bytes());
        std::vector<uint8_t> img = BaseImage(c);
        CMEMDESCSOURCE src(img.data(), img.size());
        CDESCRIPTION d;
        d.LoadFromBase(src);
        EXPECT_EQ(d.GetVracNb(), 7);
        EXPECT_EQ(d.GetDescVersion(), 0u);
    }
    // 0x30001: vrac count at 52, index count at 17, no free fields.
    {
        CDESCRIPTION c = Create(Resource(Shape{0x30001, 2, 3, 2, 5}).Bytes());
        std::vector<uint8_t> img = BaseImage(c);
        CMEMDESCSOURCE src(img.data(), img.size());
        CDESCRIPTION d;
        d.LoadFromBase(src);
        EXPECT_EQ(d.GetVracNb(), 5);
        EXPECT_EQ(d.GetIndexNb(), 3);
        EXPECT_EQ(d.GetMaxAuxField(), 0);
        EXPECT_EQ(d.GetAuxFieldDescAdr(), 0u);
    }
    // 0x30004: the four bytes after its 66-byte header are not a link address.
    {
        CDESCRIPTION c = Create(Resource(Shape{0x30004}).Bytes());
        std::vector<uint8_t> img = BaseImage(c);
        ASSERT_NE(img[66] | img[67] | img[68] | img[69], 0); // the first record description
        CMEMDESCSOURCE src(img.data(), img.size());
        CDESCRIPTION d;
        d.LoadFromBase(src);
        EXPECT_EQ(d.GetLinkDescAdr(), 0u);
        EXPECT_TRUE(d.Links().empty());
    }
}

TEST(DescOpen, FreeFieldTablesAreReadAndUpgraded)
{
    for (const uint32_t v : {0x40000u, 0x60000u}) {
        SCOPED_TRACE(v);
        Shape s{v};
        s.auxmax = 4;
        CDESCRIPTION c = Create(Resource(s).Bytes());
        std::vector<uint8_t> img = BaseImage(c);
        const uint32_t af = c.GetAuxFileDescAdr(), ad = c.GetAuxFieldDescAdr();
        PutBE16(img, af + 4, 1); // file 1: descriptions 1.. , 2 fields
        PutBE16(img, af + 6, 2);
        const unsigned size = GetDescVersionInfo(v)->auxSize;
        PutBE16(img, ad + size + 0, 8);
        PutBE16(img, ad + size + 2, 8);
        PutBE16(img, ad + size + 4, 1);
        memcpy(&img[ad + size + 6], "Couleur", 8);
        PutBE16(img, ad + 2 * size + 0, 4); // a long
        PutBE16(img, ad + 2 * size + 2, 2);
        PutBE16(img, ad + 2 * size + 4, 2);
        memcpy(&img[ad + 2 * size + 6], "Poids", 6);
        CMEMDESCSOURCE src(img.data(), img.size());
        CDESCRIPTION d;
        d.LoadFromBase(src);
        EXPECT_EQ(d.GetNbAuxField(), 2);
        EXPECT_EQ(d.AuxFiles()[1].nFirst, 1);
        EXPECT_EQ(d.AuxFiles()[1].nCount, 2);
        EXPECT_EQ(d.AuxFields()[1].nLen, 8);
        EXPECT_EQ(d.AuxFields()[1].nRank, 1);
        EXPECT_STREQ(d.AuxFields()[1].szName, "Couleur");
        EXPECT_EQ(d.AuxFields()[1].nCreator, 0u);
        // A file entry past the maximum is refused.
        PutBE16(img, af + 6, 4);
        EXPECT_EQ(CodeOf([&] { d.LoadFromBase(src); }), VXERR_BADBLOCKREAD);
        EXPECT_FALSE(d.IsLoaded());
    }
}

TEST(DescOpen, ShortFileIsABadVersion)
{
    CDESCRIPTION c = Create(Resource(Shape{0x60000}).Bytes());
    std::vector<uint8_t> img = BaseImage(c);
    img.resize(c.GetIndexDescAdr() + 10); // the index descriptions run past the end
    CMEMDESCSOURCE src(img.data(), img.size());
    CDESCRIPTION d;
    EXPECT_EQ(CodeOf([&] { d.LoadFromBase(src); }), VXERR_BADVERSION);
    EXPECT_FALSE(d.IsLoaded());
}

TEST(DescFormat, UpgradeStepsKeepEntries)
{
    // Index 30 -> 31 -> 30 and 33 -> 34 -> 33.
    std::vector<uint8_t> buf(3 * 68, 0);
    for (int i = 0; i < 3 * 34; i++) buf[i] = uint8_t(i + 1);
    const std::vector<uint8_t> orig(buf.begin(), buf.begin() + 3 * 34);
    CvtDefIndex30to31(buf.data(), 3);
    EXPECT_EQ(buf[36 + 0], 35);
    EXPECT_EQ(buf[36 + 2], 0);
    EXPECT_EQ(buf[36 + 3], 0);
    EXPECT_EQ(buf[36 + 4], 37);
    CvtDefIndex33to34(buf.data(), 3);
    EXPECT_EQ(buf[68 + 4], 37);
    CvtDefIndex34to33(buf.data(), 3);
    CvtDefIndex31to30(buf.data(), 3);
    EXPECT_TRUE(std::equal(orig.begin(), orig.end(), buf.begin()));

    // Record 31 -> 32 widens in stored order; 32 -> 31 narrows back.
    std::vector<uint8_t> rec(2 * 72, 0);
    for (int i = 0; i < 2 * 56; i++) rec[i] = uint8_t(i + 1);
    const std::vector<uint8_t> rorig(rec.begin(), rec.begin() + 2 * 56);
    CvtDefRecord31to32(rec.data(), 2);
    EXPECT_EQ(rec[72 + 40], 0);
    EXPECT_EQ(rec[72 + 41], 56 + 41);
    CvtDefRecord32to31(rec.data(), 2);
    EXPECT_TRUE(std::equal(rorig.begin(), rorig.end(), rec.begin()));

    // Free field 50 -> 60 clears flags, creator and formula.
    std::vector<uint8_t> aux(2 * 48, 0xAB);
    CvtDefAuxField50to60(aux.data(), 2);
    EXPECT_EQ(aux[48 + 37], 0xAB);
    EXPECT_EQ(aux[48 + 38], 0);
    EXPECT_EQ(aux[48 + 47], 0);
    CvtDefAuxField60to50(aux.data(), 2);
    EXPECT_EQ(aux[38 + 37], 0xAB);
}

// Each check of a malformed VDXB resource, by mutation of a valid one.
TEST(DescMalformed, ResourceRefusedWith2017)
{
    struct Case {
        const char* what;
        uint32_t version;
        std::function<void(Resource&)> mutate;
        size_t cut = 0; // bytes removed from the end
    };
    const Case cases[] = {
        {"truncated cells", 0x60000, [](Resource&) {}, 1},
        {"truncated header", 0x60000, [](Resource& r) { r.recs.clear(), r.inds.clear(), r.cells.clear(); },
         40},
        {"no file", 0x60000, [](Resource& r) { r.hdr.nFileNb = 0; }},
        {"no index", 0x60000, [](Resource& r) { r.hdr.nIndexNb = 0; }},
        {"fewer indexes than files", 0x60000, [](Resource& r) { r.hdr.nFileNb = 4, r.hdr.nIndexNb = 3; }},
        {"index file out of range", 0x60000, [](Resource& r) { r.inds[2].nFile = 7; }},
        {"index of another file", 0x60000, [](Resource& r) { r.recs[0].index[1] = 1; }},
        {"index listed twice", 0x60000,
         [](Resource& r) { r.recs[1].index[1] = 1, r.recs[1].nIndexNb = 2, r.recs[0].nIndexNb = 1; }},
        {"index number past count", 0x60000, [](Resource& r) { r.recs[0].index[0] = 300; }},
        {"17 indexes in a file", 0x60000, [](Resource& r) { r.recs[0].nIndexNb = 17; }},
        {"key part past record", 0x60000, [](Resource& r) { r.inds[0].parts[1].nOffset = 61; }},
        {"key part offset wraps", 0x60000, [](Resource& r) { r.inds[0].parts[0].nOffset = 0xFFF0; }},
        {"key longer than 128", 0x60000,
         [](Resource& r) {
             for (auto& rec : r.recs) rec.nRecLen = 400;
             r.inds[1].nPartNb = 5;
             for (int k = 0; k < 6; k++) r.inds[1].parts[k] = {uint16_t(30 * k), 25, 0};
         }},
        {"17 key parts", 0x60000, [](Resource& r) { r.inds[0].nPartNb = 16; }},
        {"9 key parts in an old format", 0x30001, [](Resource& r) { r.inds[0].nPartNb = 8; }},
        {"unknown key part type", 0x60000, [](Resource& r) { r.inds[0].parts[0].nType = 28; }},
        {"numeric part of wrong width", 0x60000, [](Resource& r) { r.inds[0].parts[1].nLen = 2; }},
        {"empty key part", 0x60000, [](Resource& r) { r.inds[0].parts[0].nLen = 0; }},
        {"record of length 0", 0x60000, [](Resource& r) { r.recs[1].nRecLen = 0; }},
        {"zone past record", 0x60000,
         [](Resource& r) {
             r.recs[0].zones[0] = {40, 30};
         }},
        {"zones overlapping", 0x60000,
         [](Resource& r) {
             r.recs[0].zones[0] = {20, 30}, r.recs[0].zones[1] = {10, 40};
         }},
        {"cell of size 0", 0x60000, [](Resource& r) { r.cells[0].nLen = 0; }},
        {"cells not ascending", 0x60000, [](Resource& r) { r.cells[1].nLen = r.cells[0].nLen; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Resource r(Shape{c.version});
        c.mutate(r);
        std::vector<uint8_t> bytes = r.Bytes();
        bytes.resize(bytes.size() - c.cut);
        CDESCRIPTION d;
        EXPECT_EQ(CodeOf([&] { d.CreateFromResource(bytes.data(), bytes.size(), 0, 0, 200000); }),
                  VXERR_BADBLOCKREAD);
        EXPECT_FALSE(d.IsLoaded());
    }
}

// The same checks guard the open, plus the addresses of the header.
TEST(DescMalformed, BaseRefusedWith2017)
{
    const CDESCRIPTION c = Create(Resource(Shape{0x60000}).Bytes());
    const std::vector<uint8_t> good = BaseImage(c);
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> mutate;
    };
    const Case cases[] = {
        {"data addr 0", [](std::vector<uint8_t>& b) { PutBE32(b, 20, 0); }},
        {"record addr 0", [](std::vector<uint8_t>& b) { PutBE32(b, 24, 0); }},
        {"dyn addr 0", [](std::vector<uint8_t>& b) { PutBE32(b, 44, 0); }},
        {"data past the base", [](std::vector<uint8_t>& b) { PutBE32(b, 20, 0x7FFFFFFF); }},
        {"index section past data",
         [&](std::vector<uint8_t>& b) { PutBE32(b, 28, c.GetDataDescAdr() - 10); }},
        {"records inside the header", [](std::vector<uint8_t>& b) { PutBE32(b, 24, 10); }},
        {"cells addr wraps", [](std::vector<uint8_t>& b) { PutBE32(b, 32, 0xFFFFFFF0); }},
        {"site table past data", [&](std::vector<uint8_t>& b) { PutBE32(b, 70, c.GetDataDescAdr() - 100); }},
        {"huge free-field maximum", [](std::vector<uint8_t>& b) { PutBE16(b, 56, 0xFFFF); }},
        {"file count 0", [](std::vector<uint8_t>& b) { b[16] = 0; }},
        {"index count below files", [](std::vector<uint8_t>& b) { PutBE16(b, 54, 1); }},
        {"index file out of range", [&](std::vector<uint8_t>& b) { b[c.GetIndexDescAdr()] = 9; }},
        {"key part past record", [&](std::vector<uint8_t>& b) { PutBE16(b, c.GetIndexDescAdr() + 4, 60); }},
        {"cells descending", [&](std::vector<uint8_t>& b) { PutBE16(b, c.GetCelluleDescAdr(), 500); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::vector<uint8_t> img = good;
        k.mutate(img);
        CMEMDESCSOURCE src(img.data(), img.size());
        CDESCRIPTION d;
        EXPECT_EQ(CodeOf([&] { d.LoadFromBase(src); }), VXERR_BADBLOCKREAD);
        EXPECT_FALSE(d.IsLoaded());
    }
}

// Random damage to a description area is either loaded or refused; never a
// read outside the image (the image is exactly the base length).
TEST(DescMalformed, RandomDamageNeverEscapes)
{
    const CDESCRIPTION c = Create(Resource(Shape{0x60000, 5, 12, 4, 9, 16}).Bytes());
    const std::vector<uint8_t> good = BaseImage(c);
    std::mt19937 rng(12345);
    int refused = 0;
    for (int n = 0; n < 1000; n++) {
        std::vector<uint8_t> img = good;
        const int flips = 1 + int(rng() % 4);
        for (int k = 0; k < flips; k++) img[rng() % c.GetCelluleDescAdr()] ^= uint8_t(1 + rng() % 255);
        CMEMDESCSOURCE src(img.data(), img.size());
        CDESCRIPTION d;
        const short code = CodeOf([&] { d.LoadFromBase(src); });
        if (code) {
            refused++;
            EXPECT_TRUE(code == VXERR_BADBLOCKREAD || code == VXERR_BADVERSION) << code;
            EXPECT_FALSE(d.IsLoaded());
        } else {
            // Whatever was accepted keeps every key part inside its record.
            for (short i = 0; i < d.GetIndexNb(); i++) {
                const tagINDEXDESC& x = d.IndGetDesc(i);
                ASSERT_LE(d.GetKeyLen(i), 128);
                for (int p = 0; p <= x.nPartNb; p++)
                    ASSERT_LE(x.parts[p].nOffset + x.parts[p].nLen, d.GetRecLen(x.nFile));
            }
        }
    }
    EXPECT_GT(refused, 0);
}

TEST(DescAccess, NumbersOutOfRangeAndIdentifierIndexes)
{
    Resource r(Shape{0x60000, 2, 4});
    r.inds[3].nFlags = VDX_INDFLAG_UNIQUE | VDX_INDFLAG_EXTIDENT; // file 1, rank 1
    r.inds[1].nFlags = VDX_INDFLAG_IDENT;                         // file 1, rank 0
    CDESCRIPTION d = Create(r.Bytes());
    EXPECT_EQ(CodeOf([&] { d.GetRecLen(2); }), VXERR_NOSUCHFILE);
    EXPECT_EQ(CodeOf([&] { d.GetRecLen(-1); }), VXERR_NOSUCHFILE);
    EXPECT_EQ(CodeOf([&] { d.IndGetDesc(4); }), VXERR_BADINDEXNUM);
    EXPECT_EQ(CodeOf([&] { d.GetFileIndex(0, 2); }), VXERR_BADINDEXNUM);
    EXPECT_TRUE(d.HasIdentifiant(1));
    EXPECT_TRUE(d.HasExternalIdentifiant(1));
    EXPECT_EQ(d.GetIdentifiantIndex(1), 1);
    EXPECT_EQ(d.GetExternalIdentifiantIndex(1), 3);
    EXPECT_FALSE(d.HasIdentifiant(0));
    EXPECT_EQ(CodeOf([&] { d.GetIdentifiantIndex(0); }), VXERR_NOIDENTIFIER);
}

// Free-field descriptions that no engine writes: each is refused at open
// (-2017), and the report says which description of which file.
TEST(DescOpen, DamagedFreeFieldDescriptionsAreRefused)
{
    const uint32_t v = 0x60000;
    Shape s{v};
    s.auxmax = 4;
    CDESCRIPTION c = Create(Resource(s).Bytes());
    std::vector<uint8_t> good = BaseImage(c);
    const uint32_t af = c.GetAuxFileDescAdr(), ad = c.GetAuxFieldDescAdr();
    const unsigned size = GetDescVersionInfo(v)->auxSize;
    // File 1: descriptions 0 and 1, a text of 8 and raw bytes of 100.
    PutBE16(good, af + 4, 0);
    PutBE16(good, af + 6, 2);
    const auto put = [&](std::vector<uint8_t>& img, unsigned j, uint16_t len, uint16_t type) {
        PutBE16(img, ad + j * size + 0, len);
        PutBE16(img, ad + j * size + 2, type);
        PutBE16(img, ad + j * size + 4, uint16_t(j + 1));
    };
    put(good, 0, 8, 8);
    put(good, 1, 100, 5);
    {
        CMEMDESCSOURCE src(good.data(), good.size());
        CDESCRIPTION d;
        d.LoadFromBase(src);
        EXPECT_EQ(d.GetNbAuxField(), 2);
    }
    struct {
        const char* what;
        uint16_t len, type;
    } const cases[] = {
        {"type 0", 4, 0},
        {"type 11 (not allowed)", 4, 11},
        {"type 10 (not a free-field type)", 20, 10},
        {"type above 22", 4, 40},
        {"a long of 3 bytes", 3, 2},
        {"a text of 300 bytes", 300, 8},
        {"raw bytes of length 0", 0, 5},
        {"data past 32766 bytes", 32760, 5},
    };
    for (const auto& k : cases) {
        std::vector<uint8_t> img = good;
        put(img, 1, k.len, k.type);
        CMEMDESCSOURCE src(img.data(), img.size());
        CDESCRIPTION d;
        GXCore::FAILINFO f;
        try {
            d.LoadFromBase(src);
        } catch (const GXCore::FAILINFO& e) {
            f = e;
        }
        EXPECT_EQ(f.GetErreur(), VXERR_BADBLOCKREAD) << k.what;
        EXPECT_FALSE(d.IsLoaded()) << k.what;
        ASSERT_NE(f.GetText(), nullptr) << k.what;
        EXPECT_NE(std::string(f.GetText()).find("file 1"), std::string::npos)
            << k.what << ": " << f.GetText();
    }
}
