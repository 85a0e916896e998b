// Creating, opening and closing local bases.
#include "local_test_util.h"

using namespace localtest;
using VodexCore::VodexFile::LocalFormat::GetBE16;
using VodexCore::VodexFile::LocalFormat::GetBE32;

namespace {

class LocalCreate : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartManager();
        dir = Folder("localcreate");
    }
    std::string dir;
};

struct VERSIONCASE {
    short set;
    uint32_t version;
    uint8_t pageFlags;
    uint32_t dynLen;
    const char* name;
};

const VERSIONCASE kVersions[] = {
    {SET_20003, 0x20003, 0, 20, "v20003.vdx"}, {SET_30001, 0x30001, 1, 20, "v30001.vdx"},
    {SET_30002, 0x30002, 3, 20, "v30002.vdx"}, {SET_40000, 0x40000, 3, 24, "v40000.vdx"},
    {SET_60000, 0x60000, 3, 52, "v60000.vdx"},
};

} // namespace

TEST_F(LocalCreate, EachVersionLaysOutHeaderDynamicBlockAndRoots)
{
    for (const VERSIONCASE& c : kVersions) {
        SCOPED_TRACE(c.name);
        std::string path = dir + c.name;
        CNOTIF notif;
        ASSERT_EQ(CreateBase(c.set, path, 60000, 0, &notif), 0);
        std::vector<uint8_t> f = ReadAll(path);
        // 60000 is not a multiple of 512: the next multiple above it.
        ASSERT_EQ(f.size(), 60416u);
        EXPECT_EQ(GetBE32(&f[LF::HDR_VERSION]), c.version);
        EXPECT_EQ(GetBE32(&f[LF::HDR_CREATOR]), CREATOR);
        EXPECT_EQ(GetBE32(&f[LF::HDR_TYPE]), TYPE);
        EXPECT_EQ(GetBE32(&f[LF::HDR_BASELEN]), 60416u);
        uint32_t data = GetBE32(&f[LF::HDR_DATAADR]), dyn = GetBE32(&f[LF::HDR_DYNADR]);
        EXPECT_EQ(dyn + c.dynLen, data);

        CVXLOCAL base(0, &notif);
        ASSERT_EQ(OpenBase(base, path), 0);
        short indexes = base.GetIndexNb();
        EXPECT_EQ(base.GetBaseLen(), 60416u);
        EXPECT_EQ(base.GetBaseFree(), 60416u - data - uint32_t(indexes) * 512);
        EXPECT_EQ(GetBE32(&f[dyn + LF::DYN_DATATOP]), data);
        EXPECT_EQ(GetBE32(&f[dyn + LF::DYN_INDEXUSED]), uint32_t(indexes) * 512);
        EXPECT_EQ(GetBE32(&f[dyn + LF::DYN_FREEPAGE]), 0u);
        EXPECT_EQ(GetBE16(&f[dyn + LF::DYN_OPENCOUNT]), 0);
        GUID g;
        base.GetGUID(&g);
        if (c.version == 0x60000) {
            EXPECT_NE(std::vector<uint8_t>(&f[dyn + LF::DYN_GUID], &f[dyn + LF::DYN_GUID] + 16),
                      std::vector<uint8_t>(16, 0));
        }
        // Roots: index i at distance (indexes - i) * 512, flags by version.
        for (short i = 0; i < indexes; ++i) {
            const uint8_t* p = &f[f.size() - size_t(indexes - i) * 512];
            EXPECT_EQ(p[LF::PG_KIND], LF::PGKIND_LEAF);
            EXPECT_EQ(p[LF::PG_FLAGS], c.pageFlags);
            EXPECT_EQ(p[LF::PG_KEYLEN], base.Description().GetKeyLen(i));
            EXPECT_EQ(GetBE16(p + LF::PG_USED), 0);
            if (c.pageFlags & 2)
                EXPECT_EQ(GetBE16(p + LF::PG_INDEX16), i);
            else
                EXPECT_EQ(p[LF::PG_INDEX8], i);
        }
        // One progress step per full zero page and per root page.
        uint32_t zeroPages = (60416u - uint32_t(indexes) * 512 - data) / 512;
        EXPECT_EQ(notif.steps, int(zeroPages) + indexes);
        EXPECT_EQ(base.Ferme(), 0);
        KeepForChecker(path, c.name);
    }
}

TEST_F(LocalCreate, SizeRulesAndNoFileLeftOnFailure)
{
    std::string path = dir + "size.vdx";
    DeleteFileA(path.c_str());
    EXPECT_EQ(CreateBase(SET_40000, path, 9999), VodexCore::VXERR_SIZETOOSMALL);
    EXPECT_FALSE(Exists(path));
    // The least size: data start + 10000 + indexes * 512.
    ASSERT_EQ(CreateBase(SET_40000, path, 40000), 0);
    CNOTIF n;
    uint32_t data, indexes;
    {
        CVXLOCAL b(0, &n);
        ASSERT_EQ(OpenBase(b, path), 0);
        data = b.Description().GetDataDescAdr();
        indexes = uint32_t(b.GetIndexNb());
        b.Ferme();
    }
    uint32_t least = data + 10000 + indexes * 512;
    ASSERT_EQ(CreateBase(SET_40000, path, least), 0);
    EXPECT_EQ(ReadAll(path).size() % 512, 0u);
    std::vector<uint8_t> good = ReadAll(path);
    // One byte less fails and leaves the existing base as it was.
    EXPECT_EQ(CreateBase(SET_40000, path, least - 1), VodexCore::VXERR_SIZETOOSMALL);
    EXPECT_EQ(ReadAll(path), good);
    // A multiple of 512 gets one page more than asked.
    ASSERT_EQ(CreateBase(SET_40000, path, 10240 * 4), 0);
    EXPECT_EQ(ReadAll(path).size(), 10240u * 4 + 512);
    EXPECT_EQ(CreateBase(999, path, 50000), VodexCore::VXERR_NORESOURCE);
}

TEST_F(LocalCreate, CancelledCreationLeavesNoFileAndKeepsAnExistingBase)
{
    std::string fresh = dir + "cancel.vdx", existing = dir + "kept.vdx";
    DeleteFileA(fresh.c_str());
    CNOTIF n;
    n.cancelAtStep = 5;
    EXPECT_EQ(CreateBase(SET_60000, fresh, 80000, 1, &n), VodexCore::VXERR_CANCELLED);
    EXPECT_FALSE(Exists(fresh));

    ASSERT_EQ(CreateBase(SET_60000, existing, 80000), 0);
    std::vector<uint8_t> before = ReadAll(existing);
    CNOTIF late;
    late.cancelAtStep = 100;
    EXPECT_EQ(CreateBase(SET_60000, existing, 90000, 1, &late), VodexCore::VXERR_CANCELLED);
    EXPECT_EQ(ReadAll(existing), before);
    // A write failure half way leaves it too.
    FileIoReset();
    FileIoFailAt(VXFILEIO_WRITE, 3, -3112);
    EXPECT_EQ(CreateBase(SET_60000, existing, 90000), -3112);
    FileIoReset();
    EXPECT_EQ(ReadAll(existing), before);
}

TEST_F(LocalCreate, OpenTwiceFailsWithTheSharingCode)
{
    std::string path = dir + "share.vdx";
    ASSERT_EQ(CreateBase(SET_40000, path, 30000), 0);
    CNOTIF n;
    CVXLOCAL a(0, &n), b(1, &n);
    ASSERT_EQ(OpenBase(a, path), 0);
    EXPECT_EQ(OpenBase(b, path), -3032); // ERROR_SHARING_VIOLATION
    EXPECT_FALSE(b.IsOpen());
    EXPECT_EQ(a.Ferme(), 0);
    EXPECT_EQ(OpenBase(b, path), 0);
    EXPECT_EQ(b.Ferme(), 0);
}

TEST_F(LocalCreate, OpenCountAndCreationMode)
{
    std::string path = dir + "count.vdx";
    ASSERT_EQ(CreateBase(SET_60000, path, 80000, 0), 0);
    CNOTIF n;
    uint32_t dyn;
    {
        CVXLOCAL b(0, &n);
        ASSERT_EQ(OpenBase(b, path), 0);
        dyn = b.Description().GetDynDescAdr();
        EXPECT_EQ(b.GetCreatMode(), 0);
        uint8_t d[4];
        b.Store().File().ReadAt(dyn + LF::DYN_CREATMODE, d, 4);
        EXPECT_EQ(GetBE16(d), 1); // marked while open
        EXPECT_EQ(GetBE16(d + 2), 1);
        EXPECT_EQ(b.Ferme(), 0);
        std::vector<uint8_t> f = ReadAll(path);
        EXPECT_EQ(GetBE16(&f[dyn + LF::DYN_CREATMODE]), 0);
        EXPECT_EQ(GetBE16(&f[dyn + LF::DYN_OPENCOUNT]), 0);
    }
    {
        // A program that stopped leaves the base marked open.
        CVXLOCAL b(0, &n);
        ASSERT_EQ(OpenBase(b, path), 0);
    }
    std::vector<uint8_t> f = ReadAll(path);
    EXPECT_EQ(GetBE16(&f[dyn + LF::DYN_OPENCOUNT]), 1);
    CVXLOCAL b(0, &n);
    EXPECT_EQ(OpenBase(b, path, 1), VodexCore::VXERR_ALREADYOPEN);
    EXPECT_FALSE(b.IsOpen());
    EXPECT_EQ(ReadAll(path), f);
    ASSERT_EQ(OpenBase(b, path, 2), 0);
    uint8_t c[2];
    b.Store().File().ReadAt(dyn + LF::DYN_OPENCOUNT, c, 2);
    EXPECT_EQ(GetBE16(c), 1);
    EXPECT_EQ(b.Ferme(), 0);
    EXPECT_EQ(GetBE16(&ReadAll(path)[dyn + LF::DYN_OPENCOUNT]), 0);
}

TEST_F(LocalCreate, FailedOpenLeavesTheBaseUnmarked)
{
    std::string path = dir + "failopen.vdx";
    ASSERT_EQ(CreateBase(SET_40000, path, 30000, 0), 0);
    std::vector<uint8_t> before = ReadAll(path);
    CNOTIF n;
    CVXLOCAL b(0, &n);
    // The commit that ends the open fails after count and mode were written.
    FileIoReset();
    FileIoFailAt(VXFILEIO_FLUSH, 1, -3021);
    EXPECT_EQ(OpenBase(b, path), -3021);
    FileIoReset();
    EXPECT_FALSE(b.IsOpen());
    EXPECT_EQ(b.GetUseCount(), 0);
    EXPECT_EQ(ReadAll(path), before);
    ASSERT_EQ(OpenBase(b, path), 0);
    EXPECT_EQ(b.Ferme(), 0);
}

TEST_F(LocalCreate, OneFlushPerOperationAndNoHeaderReads)
{
    std::string path = dir + "flush.vdx";
    ASSERT_EQ(CreateBase(SET_60000, path, 80000), 0);
    CNOTIF n;
    CVXLOCAL b(0, &n);
    FileIoReset();
    ASSERT_EQ(OpenBase(b, path), 0);
    EXPECT_EQ(FileIoGetCount(VXFILEIO_FLUSH), 1u);
    const char text[] = "Quor SA";
    FileIoReset();
    b.EcritVrac(0, sizeof text, text);
    EXPECT_EQ(FileIoGetCount(VXFILEIO_FLUSH), 1u);
    char back[sizeof text] = {};
    FileIoReset();
    b.LitVrac(0, sizeof text, back);
    EXPECT_STREQ(back, text);
    EXPECT_EQ(FileIoGetCount(VXFILEIO_FLUSH), 0u);
    EXPECT_LE(FileIoGetCount(VXFILEIO_READ), 2u); // the block prefix and its bytes at most, no header
    FileIoReset();
    b.SetBaseLen(0);
    EXPECT_EQ(FileIoGetCount(VXFILEIO_FLUSH), 1u);
    FileIoReset();
    EXPECT_EQ(b.Ferme(), 0);
    EXPECT_EQ(FileIoGetCount(VXFILEIO_FLUSH), 2u); // the closing change's log record, then the base
}

TEST_F(LocalCreate, CraftedBasesAreRefused)
{
    std::string good = dir + "crafted.vdx", bad = dir + "bad.vdx";
    ASSERT_EQ(CreateBase(SET_60000, good, 80000), 0);
    std::vector<uint8_t> f = ReadAll(good);
    uint32_t dyn = GetBE32(&f[LF::HDR_DYNADR]), cells = GetBE32(&f[LF::HDR_CELLADR]);
    uint32_t vracs = GetBE32(&f[LF::HDR_VRACTABADR]);
    struct CASE {
        const char* what;
        uint32_t at;
        uint32_t value;
        bool cut;
        short code;
    } cases[] = {
        {"unknown version", LF::HDR_VERSION, 0x70000, false, VodexCore::VXERR_BADVERSION},
        {"header cut short", 0, 0, true, VodexCore::VXERR_BADVERSION},
        {"base length beyond the file", LF::HDR_BASELEN, uint32_t(f.size()) + 512, false,
         VodexCore::VXERR_BADBLOCKREAD},
        {"data top in the index area", dyn + LF::DYN_DATATOP, uint32_t(f.size()) - 100, false,
         VodexCore::VXERR_BADBLOCKREAD},
        {"data top below the data area", dyn + LF::DYN_DATATOP, 100, false, VodexCore::VXERR_BADBLOCKREAD},
        {"index space larger than the file", dyn + LF::DYN_INDEXUSED, 0x7FFFFE00, false,
         VodexCore::VXERR_BADBLOCKREAD},
        {"free chain head outside the data area", cells + 2, 0x10, false, VodexCore::VXERR_BADBLOCKREAD},
    };
    CNOTIF n;
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> g = f;
        if (c.cut)
            g.resize(20);
        else
            LF::PutBE32(&g[c.at], c.value);
        WriteAll(bad, g);
        CVXLOCAL b(0, &n);
        EXPECT_EQ(OpenBase(b, bad), c.code);
        EXPECT_FALSE(b.IsOpen());
    }
    // A vrac entry pointing into the middle of nowhere is refused when read.
    std::vector<uint8_t> g = f;
    LF::PutBE16(&g[vracs], 20);
    LF::PutBE32(&g[vracs + 2], uint32_t(f.size()) - 600);
    WriteAll(bad, g);
    CVXLOCAL b(0, &n);
    ASSERT_EQ(OpenBase(b, bad), 0);
    char buf[20];
    EXPECT_EQ(Code([&] { b.LitVrac(0, 20, buf); }), VodexCore::VXERR_BADBLOCKREAD);
    EXPECT_EQ(b.Ferme(), 0);
}
