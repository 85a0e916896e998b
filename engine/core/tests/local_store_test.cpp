// Storage of an open local base: growth, blocks and free chains, vracs,
// free-field chains, records with long texts, the page cache, and the tables
// of links, sites and subscriptions.
#include <cstring>

#include "local_test_util.h"
#include "localio.h"
#include "vodex/core/pagecache.h"
#include "vodex/files/vxrelpath.h"

using namespace localtest;
using VodexCore::VodexFile::CLOCALSTORE;
using VodexCore::VodexFile::LocalFormat::GetBE16;
using VodexCore::VodexFile::LocalFormat::GetBE32;

namespace {

std::vector<uint8_t> Pattern(size_t n, uint8_t seed)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = uint8_t(seed + i * 7);
    return v;
}

class LocalStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartManager();
        dir = Folder("localstore");
    }
    // A fresh base of the 0x60000 set, open.
    void Make(const char* name, uint32_t size, short set = SET_60000)
    {
        path = dir + name;
        ASSERT_EQ(CreateBase(set, path, size), 0);
        base.reset(new CVXLOCAL(0, &notif));
        ASSERT_EQ(OpenBase(*base, path), 0);
    }
    void Reopen()
    {
        ASSERT_EQ(base->Ferme(), 0);
        base.reset(new CVXLOCAL(0, &notif));
        ASSERT_EQ(OpenBase(*base, path), 0);
    }
    void TearDown() override
    {
        if (base && base->IsOpen()) base->Ferme();
    }
    CLOCALSTORE& S() { return base->Store(); }
    // Closes the base and leaves a copy for the file checker.
    void CloseAndKeep(const char* name)
    {
        ASSERT_EQ(base->Ferme(), 0);
        KeepForChecker(path, name);
    }

    // Index pages of known bytes taken above those in use.
    void FillIndexArea(uint32_t pages)
    {
        first = S().Dyn().indexUsed + 512;
        S().SetIndexUsed(S().Dyn().indexUsed + pages * 512);
        want.clear();
        for (uint32_t k = 0; k < pages; ++k) {
            want.push_back(Pattern(512, uint8_t(k)));
            S().WritePage(0, first + k * 512, want.back().data());
        }
        S().Commit();
    }
    // One committed change: page n of the area rewritten and, with useSpace,
    // a block taken from the data area (the automatic growth first).
    void Change(uint32_t n, bool useSpace)
    {
        if (useSpace) {
            base->AutoGrow();
            uint16_t cell = 0;
            S().Allocate(1000, &cell);
        }
        const uint32_t k = n % uint32_t(want.size());
        want[k] = Pattern(512, uint8_t(n * 3 + 1));
        S().WritePage(0, first + k * 512, want[k].data());
        S().Commit();
    }
    // Changes that use space from the n-th on, until the base grows: what
    // the growth's commit logged.
    uint32_t GrowByChanges(uint32_t n)
    {
        const uint32_t len = base->GetBaseLen();
        for (uint32_t end = n + 1000; n < end; ++n) {
            const uint32_t before = LogBytes();
            Change(n, true);
            if (base->GetBaseLen() != len) return LogBytes() - before;
        }
        ADD_FAILURE() << "the base did not grow";
        return 0;
    }
    uint32_t LogBytes() const
    {
        WIN32_FILE_ATTRIBUTE_DATA a{};
        GetFileAttributesExA((path + ".vxlog").c_str(), GetFileExInfoStandard, &a);
        return a.nFileSizeLow;
    }
    void CheckArea(const char* when)
    {
        for (uint32_t k = 0; k < want.size(); ++k) {
            uint8_t got[512];
            S().ReadPage(0, first + k * 512, got);
            EXPECT_EQ(std::vector<uint8_t>(got, got + 512), want[k]) << when << ", page " << k;
        }
    }

    std::string dir, path;
    CNOTIF notif;
    std::unique_ptr<CVXLOCAL> base;
    uint32_t first = 0; // the area's first page
    std::vector<std::vector<uint8_t>> want;
};

} // namespace

TEST(LocalFormatArith, GrowthLengths)
{
    EXPECT_EQ(LF::GrownLength(102400, 0), 102912u);
    EXPECT_EQ(LF::GrownLength(102400, 1000), 103424u);
    EXPECT_EQ(LF::GrownLength(102400, 512), 103424u);
    // Past 4 GB the growth is refused instead of wrapping.
    EXPECT_EQ(LF::GrownLength(0xFFFFF000u, 0x1000), 0u);
    EXPECT_EQ(LF::GrownLength(0x80000000u, 0xFFFFFFFFu), 0u);
    EXPECT_EQ(LF::GrownLength(0xFFFFF000u, 0xC00), 0xFFFFFE00u);
    EXPECT_EQ(LF::AutoGrowth(1000000, 102400), 102400u);
    EXPECT_EQ(LF::AutoGrowth(4000000, 102400), 200000u);
    EXPECT_EQ(LF::AutoGrowth(0xFFFFFE00u, 0), 214748339u); // no overflow in 5 %
    EXPECT_EQ(VodexCore::VodexFile::CLOCALSTORE::LongTextSpan(253), 254u);
    EXPECT_EQ(VodexCore::VodexFile::CLOCALSTORE::LongTextSpan(254), 256u);
    EXPECT_EQ(VodexCore::VodexFile::CLOCALSTORE::LongTextSpan(255), 256u);
    EXPECT_EQ(VodexCore::VodexFile::CLOCALSTORE::LongTextSpan(256), 258u);
}

TEST_F(LocalStore, GrowthMovesEveryIndexPageIntact)
{
    Make("grow.vdx", 101900); // a base of 102400 bytes
    ASSERT_EQ(base->GetBaseLen(), 102400u);
    short indexes = base->GetIndexNb();
    std::vector<std::vector<uint8_t>> pages;
    for (short i = 0; i < indexes; ++i) {
        pages.push_back(Pattern(512, uint8_t(i * 31 + 1)));
        S().WritePage(i, uint32_t(indexes - i) * 512, pages.back().data());
    }
    uint32_t free0 = base->GetBaseFree();
    struct {
        uint32_t growth, length;
    } steps[] = {{0, 102912}, {1000, 103936}, {512, 104960}};
    for (auto& st : steps) {
        base->SetBaseLen(st.growth);
        EXPECT_EQ(base->GetBaseLen(), st.length);
    }
    EXPECT_EQ(base->GetBaseFree(), free0 + 104960 - 102400);
    Reopen();
    EXPECT_EQ(base->GetBaseLen(), 104960u);
    ASSERT_EQ(S().File().GetLength(), 104960u);
    std::vector<uint8_t> f(104960);
    S().File().ReadAt(0, f.data(), 104960);
    for (short i = 0; i < indexes; ++i) {
        uint8_t got[512];
        S().ReadPage(i, uint32_t(indexes - i) * 512, got);
        EXPECT_EQ(std::vector<uint8_t>(got, got + 512), pages[i]) << "index " << i;
    }
    // The old place of the index area is free space again: zeros.
    for (uint32_t p = 102400 - uint32_t(indexes) * 512; p < 104960 - uint32_t(indexes) * 512; ++p)
        ASSERT_EQ(f[p], 0) << p;
    // Past 4 GB: refused, nothing changed.
    EXPECT_EQ(Code([&] { base->SetBaseLen(0xFFFFFFF0u); }), VodexCore::VXERR_FILEFULL);
    EXPECT_EQ(base->GetBaseLen(), 104960u);
    for (short i = 0; i < indexes; ++i) { // empty roots again, for the checker
        uint8_t root[512];
        LF::MakeEmptyRoot(root, 3, uint16_t(i), uint8_t(base->Description().GetKeyLen(i)));
        S().WritePage(i, uint32_t(indexes - i) * 512, root);
    }
    CloseAndKeep("grown.vdx");
}

// The cached index pages move with the index area: read after a growth, they
// come from the cache and hold what the file holds at their new place.
TEST_F(LocalStore, GrowthKeepsTheCachedPagesAtTheirNewPlace)
{
    Make("growcache.vdx", 101900);
    base->ICache(1);
    const short indexes = base->GetIndexNb();
    auto& cache = VodexCore::VodexFile::LocalPageCache();
    std::vector<std::vector<uint8_t>> pages;
    for (short i = 0; i < indexes; ++i) {
        pages.push_back(Pattern(512, uint8_t(i * 17 + 3)));
        S().WritePage(i, uint32_t(indexes - i) * 512, pages.back().data());
    }
    auto readAll = [&](const char* when) {
        for (short i = 0; i < indexes; ++i) {
            uint8_t got[512], file[512];
            const uint32_t d = uint32_t(indexes - i) * 512;
            S().ReadPage(i, d, got);
            S().File().ReadAt(S().BaseLen() - d, file, 512);
            EXPECT_EQ(std::vector<uint8_t>(got, got + 512), pages[size_t(i)]) << when << ", index " << i;
            EXPECT_EQ(0, memcmp(got, file, 512)) << when << ", index " << i;
        }
    };
    struct {
        const char* when;
        uint32_t growth; // 0xFFFFFFF0: refused, past 4 GB
    } steps[] = {{"a growth", 1000}, {"a refused growth", 0xFFFFFFF0u}, {"another growth", 64 * 1024}};
    for (const auto& st : steps) {
        const uint32_t len = base->GetBaseLen();
        const short r = Code([&] { base->SetBaseLen(st.growth); });
        EXPECT_EQ(r, st.growth == 0xFFFFFFF0u ? VodexCore::VXERR_FILEFULL : 0) << st.when;
        EXPECT_EQ(base->GetBaseLen() > len, r == 0) << st.when;
        const uint32_t fileReads = cache.GetCounters().fileReads;
        readAll(st.when);
        EXPECT_EQ(cache.GetCounters().fileReads, fileReads) << st.when;
    }
    for (short i = 0; i < indexes; ++i) { // empty roots again, for the checker
        uint8_t root[512];
        LF::MakeEmptyRoot(root, 3, uint16_t(i), uint8_t(base->Description().GetKeyLen(i)));
        S().WritePage(i, uint32_t(indexes - i) * 512, root);
    }
    base->ICache(0);
    CloseAndKeep("growcache.vdx");
}

TEST_F(LocalStore, AutomaticGrowthAnnouncesItself)
{
    Make("autogrow.vdx", 60000);
    base->InitProc(7, 0);
    uint32_t len = base->GetBaseLen();
    notif.msgs.clear();
    base->AutoGrow();
    EXPECT_EQ(base->GetBaseLen(), LF::GrownLength(len, 102400));
    ASSERT_EQ(notif.msgs.size(), 2u);
    EXPECT_EQ(notif.msgs[0].kind, 1);
    EXPECT_EQ(notif.msgs[0].op, 104);
    EXPECT_EQ(notif.msgs[1].kind, 3);
    // Enough room: nothing happens.
    notif.msgs.clear();
    base->AutoGrow();
    EXPECT_TRUE(notif.msgs.empty());
}

TEST_F(LocalStore, BlocksComeFromTheirClassThenTheDataTop)
{
    Make("blocks.vdx", 80000);
    EXPECT_EQ(Code([&] { S().FindClass(16385); }), VodexCore::VXERR_CELLLENGTH);
    uint16_t cell;
    uint32_t a = S().Allocate(20, &cell);
    EXPECT_EQ(cell, 30);
    uint32_t b = S().Allocate(20, &cell);
    EXPECT_EQ(b, a + 38);
    S().Release(a, 30);
    uint32_t top = S().Dyn().dataTop;
    EXPECT_EQ(S().Allocate(25, &cell), a); // LIFO reuse of the same class
    EXPECT_EQ(S().Dyn().dataTop, top);
    // Releasing never gives space back to the free space.
    uint32_t free = base->GetBaseFree();
    S().Release(b, 30);
    EXPECT_EQ(base->GetBaseFree(), free);
    EXPECT_EQ(Code([&] { S().ReleaseBlock(b); }), -2429);
    // Chains persist: after reopening the freed block is given out again.
    base->Store().Commit();
    Reopen();
    EXPECT_EQ(S().Allocate(30, &cell), b);
}

TEST_F(LocalStore, TheDataTopNeverReachesTheIndexArea)
{
    Make("full.vdx", 40000);
    base->SetGrowSize(0);
    uint16_t cell;
    // A larger class's free block serves once the reserve is reached.
    uint32_t big = S().Allocate(500, &cell);
    S().Release(big, cell);
    while (base->GetBaseFree() > 3073 + 520) S().Allocate(500, &cell);
    uint32_t limit = S().BaseLen() - S().Dyn().indexUsed;
    // 16384-byte blocks no longer fit above the reserve.
    EXPECT_EQ(Code([&] { S().Allocate(16000, &cell); }), VodexCore::VXERR_FILEFULL);
    while (true) {
        uint32_t top = S().Dyn().dataTop;
        uint32_t a = 0;
        if (Code([&] { a = S().Allocate(100, &cell); }) != 0) break;
        if (a == big) continue;
        EXPECT_LE(a + cell + 8, limit - 3073);
        EXPECT_GT(S().Dyn().dataTop, top);
    }
    EXPECT_LE(S().Dyn().dataTop, limit);
    EXPECT_GE(base->GetBaseFree(), 3073u);
    base->Store().Commit();
}

TEST_F(LocalStore, Vracs)
{
    Make("vrac.vdx", 80000);
    char buf[64] = {};
    EXPECT_EQ(Code([&] { base->LitVrac(0, 10, buf); }), VodexCore::VXERR_BADVRACNUM);
    EXPECT_EQ(Code([&] { base->LitVrac(2, 10, buf); }), VodexCore::VXERR_BADVRACNUM);
    EXPECT_FALSE(base->IsVracStored(0));
    base->EcritVrac(0, 10, "0123456789");
    EXPECT_TRUE(base->IsVracStored(0));
    EXPECT_EQ(Code([&] { base->LitVrac(0, 9, buf); }), VodexCore::VXERR_BADVRACLENGTH);
    EXPECT_EQ(Code([&] { base->LitVrac(0, 0, buf); }), 0);
    uint32_t adr = S().Dyn().dataTop - 16 - 8; // the only block, of the 16-byte class
    base->EcritVrac(0, 10, "abcdefghij");      // same length: same block
    EXPECT_EQ(S().Dyn().dataTop - 16 - 8, adr);
    base->LitVrac(0, 10, buf);
    EXPECT_EQ(std::string(buf, 10), "abcdefghij");
    base->EcritVrac(0, 4, "WXYZ"); // shorter: kept in place, length kept
    base->LitVrac(0, 10, buf);
    EXPECT_EQ(std::string(buf, 10), "WXYZefghij");
    std::vector<uint8_t> big = Pattern(3000, 9);
    base->EcritVrac(0, 3000, big.data()); // longer: moves, old block freed
    EXPECT_EQ(base->Description().Cellules()[1].nAdr, adr);
    Reopen();
    std::vector<uint8_t> back(3000);
    base->LitVrac(0, 3000, back.data());
    EXPECT_EQ(back, big);
    base->EcritVrac(0, 0, nullptr);
    EXPECT_FALSE(base->IsVracStored(0));
    EXPECT_EQ(Code([&] { base->EcritVrac(0, 0, nullptr); }), VodexCore::VXERR_BADVRACNUM);
    base->EcritVrac(1, 2000, big.data());
    CloseAndKeep("vrac.vdx");
}

TEST_F(LocalStore, FreeFieldChainLongerThanOnePart)
{
    Make("freefields.vdx", 200000); // not "aux": a device name
    std::vector<uint8_t> data = Pattern(40000, 3), back(40000);
    uint32_t first = 0;
    S().WriteAuxData(0, first, data.data(), 40000);
    ASSERT_NE(first, 0u);
    // 16380 + 16380 + 7240 bytes in three parts.
    std::vector<uint8_t> all(S().Dyn().dataTop);
    S().File().ReadAt(0, all.data(), uint32_t(all.size()));
    uint32_t adr = first;
    int parts = 0;
    while (adr && parts < 5) {
        EXPECT_EQ(all[adr + LF::BLK_KIND], LF::KIND_AUXDATA);
        EXPECT_LE(GetBE16(&all[adr + LF::BLK_LENGTH]), 16380);
        adr = GetBE32(&all[adr + LF::AUX_NEXT]);
        ++parts;
    }
    EXPECT_EQ(parts, 3);
    S().ReadAuxData(0, first, back.data(), 40000);
    EXPECT_EQ(back, data);
    // Rewritten in place with other bytes; a buffer of the wrong size is refused.
    data = Pattern(40000, 77);
    uint32_t again = first;
    S().WriteAuxData(0, again, data.data(), 40000);
    EXPECT_EQ(again, first);
    S().ReadAuxData(0, first, back.data(), 40000);
    EXPECT_EQ(back, data);
    EXPECT_EQ(Code([&] { S().ReadAuxData(0, first, back.data(), 30000); }), VodexCore::VXERR_BADBLOCKREAD);
    EXPECT_EQ(Code([&] { S().ReadAuxData(1, first, back.data(), 40000); }), VodexCore::VXERR_BADBLOCKREAD);
    S().ReleaseAuxData(first);
    EXPECT_EQ(first, 0u);
    EXPECT_NE(base->Description().Cellules().back().nAdr, 0u);
}

TEST_F(LocalStore, RecordsWithLongTexts)
{
    Make("records.vdx", 80000);
    const uint32_t recLen = base->GetRecLen(0);
    ASSERT_EQ(recLen, 334u);
    EXPECT_EQ(S().StoredRecLen(0), 334u - (302 - 4));
    std::vector<uint8_t> img(recLen, 0);
    img[0] = 5;
    memcpy(&img[1], "ART01", 5);
    LF::PutBE16(&img[24], 11); // a span of 302: two-byte length prefix
    memcpy(&img[26], "Notes longs", 11);
    VodexCore::VodexFile::LOCALRECHEADER h;
    h.date = LF::PackDate(2024, 3, 5);
    uint32_t rec = S().InsertRecord(0, h, img.data());
    VodexCore::VodexFile::LOCALRECHEADER got;
    std::vector<uint8_t> back(recLen, 0xEE);
    uint32_t slots[2] = {1, 1};
    S().ReadRecord(rec, 0, got, slots, back.data(), true);
    EXPECT_EQ(back, img);
    EXPECT_EQ(got.kind, 1);
    EXPECT_EQ(got.storedLen, 36);
    EXPECT_EQ(got.date, h.date);
    EXPECT_EQ(slots[0], 0u);
    EXPECT_EQ(Code([&] { S().ReadRecord(rec, 1, got, nullptr, back.data(), true); }),
              VodexCore::VXERR_BADBLOCKREAD);

    // A text longer than its span is refused before anything is taken.
    uint32_t top = S().Dyn().dataTop;
    std::vector<uint8_t> bad = img;
    LF::PutBE16(&bad[24], 301);
    EXPECT_EQ(Code([&] { S().InsertRecord(0, h, bad.data()); }), VodexCore::VXERR_STRINGTOOLONG);
    EXPECT_EQ(S().Dyn().dataTop, top);

    // Rewrite keeps the record's address.
    LF::PutBE16(&img[24], 3);
    memcpy(&img[26], "abc", 3);
    memset(&img[29], 0, 8);
    S().RewriteRecord(rec, 0, h, img.data());
    S().ReadRecord(rec, 0, got, nullptr, back.data(), true);
    EXPECT_EQ(back, img);

    // A lost text reads as zeros without the check, fails with it.
    uint8_t raw[4];
    S().File().ReadAt(rec + 28 + 8 + 24, raw, 4);
    uint32_t text = GetBE32(raw);
    S().ReleaseBlock(text);
    EXPECT_EQ(Code([&] { S().ReadRecord(rec, 0, got, nullptr, back.data(), true); }),
              VodexCore::VXERR_BLOCKDESTROYED);
    S().ReadRecord(rec, 0, got, nullptr, back.data(), false);
    EXPECT_EQ(std::vector<uint8_t>(&back[24], &back[24] + 302), std::vector<uint8_t>(302, 0));
    S().Reallocate(0, 4, &h.cellSize); // keep the chain busy
    base->Store().Commit();
}

TEST_F(LocalStore, CacheEvictionWritesADirtyPage)
{
    Make("cache.vdx", 400000);
    // Room for 150 pages in the index area.
    S().SetIndexUsed(150 * 512);
    base->ICache(2);
    EXPECT_EQ(base->GetCacheMode(), 2);
    std::vector<uint8_t> page = Pattern(512, 42);
    S().WritePage(0, 150 * 512, page.data());
    uint32_t pos = S().BaseLen() - 150 * 512;
    auto onDisk = [&](uint32_t at) {
        std::vector<uint8_t> b(512);
        S().File().ReadAt(at, b.data(), 512);
        return b;
    };
    EXPECT_NE(onDisk(pos), page); // kept in the cache
    uint8_t buf[512];
    // Leaves read after it push it out (branch pages would stay before it).
    const uint8_t leaf = 1;
    for (uint32_t d = 1; d <= 120; ++d) S().File().WriteAt(S().BaseLen() - d * 512 + 2, &leaf, 1);
    for (uint32_t d = 1; d <= 120; ++d) S().ReadPage(0, d * 512, buf);
    EXPECT_EQ(onDisk(pos), page); // evicted: written first
    // Mode 1 writes through.
    base->ICache(1);
    std::vector<uint8_t> other = Pattern(512, 5);
    S().WritePage(0, 149 * 512, other.data());
    EXPECT_EQ(onDisk(pos + 512), other);
    base->ICache(0);
}

TEST_F(LocalStore, LinksPersistAcrossCloseAndOpen)
{
    Make("links.vdx", 80000);
    EXPECT_EQ(base->GetBaseLinkNb(), 0);
    base->SetBaseLink(7, ".\\COMPTA\\C\xE9line.vdx");
    base->SetBaseLink(9, "C:\\DATA2\\autre.vdx");
    base->SetBaseLink(7, ".\\COMPTA\\compta.vdx"); // replaces
    base->SetBaseLink(12, nullptr);                // absent: nothing
    Reopen();
    char p[260];
    uint32_t key;
    EXPECT_EQ(base->GetBaseLinkNb(), 2);
    EXPECT_EQ(base->GetBaseLink(7, p), 0);
    EXPECT_STREQ(p, ".\\COMPTA\\compta.vdx");
    EXPECT_EQ(base->GetBaseLinkInd(1, &key, p), 0);
    EXPECT_EQ(key, 9u);
    EXPECT_STREQ(p, "C:\\DATA2\\autre.vdx");
    EXPECT_EQ(Code([&] { base->GetBaseLink(8, p); }), 1);
    EXPECT_EQ(Code([&] { base->GetBaseLinkInd(2, &key, p); }), 1);
    base->SetBaseLink(7, nullptr);
    for (uint32_t k = 100; k < 131; ++k) base->SetBaseLink(k, "x");
    EXPECT_EQ(Code([&] { base->SetBaseLink(200, "y"); }), VodexCore::VXERR_TOOMANYLINKS);
    Reopen();
    EXPECT_EQ(base->GetBaseLinkNb(), 32);
    // Accented characters go through the stored character set and come back.
    base->SetBaseLink(9, "C:\\Donn\xE9"
                         "es\\b.vdx");
    Reopen();
    EXPECT_EQ(base->GetBaseLink(9, p), 0);
    EXPECT_STREQ(p, "C:\\Donn\xE9"
                    "es\\b.vdx");
    CloseAndKeep("links.vdx");
}

TEST_F(LocalStore, SitesAndSubscriptionsPersist)
{
    Make("sites.vdx", 80000);
    GUID g1 = {0x11111111, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8}};
    GUID g2 = {0x22222222, 3, 4, {8, 7, 6, 5, 4, 3, 2, 1}};
    EXPECT_EQ(base->SetSite(g1, "D\xE9p\xF4t Nord"), 1);
    EXPECT_EQ(base->SetSite(g2, "Si\xE8ge"), 1);
    EXPECT_EQ(base->SetSite(g2, "Si\xE8ge"), 0);
    EXPECT_EQ(base->SetAbonnement(5, g1, 41), 1);
    EXPECT_EQ(base->SetAbonnement(7, g2, -1), 1);
    std::vector<VodexCore::tagDEFSITE> sites = base->Description().Sites();
    std::vector<VodexCore::tagDEFABONNEMENT> subs = base->Description().Abonnements();
    Reopen();
    ASSERT_EQ(base->Description().Sites().size(), sites.size());
    for (size_t i = 0; i < sites.size(); ++i)
        EXPECT_EQ(memcmp(&base->Description().Sites()[i], &sites[i], sizeof sites[i]), 0) << i;
    for (size_t i = 0; i < subs.size(); ++i)
        EXPECT_EQ(memcmp(&base->Description().Abonnements()[i], &subs[i], sizeof subs[i]), 0) << i;
    base->RmvSite(g1);
    Reopen();
    int used = 0;
    for (const auto& s : base->Description().Abonnements()) used += s.nArticle != 0;
    EXPECT_EQ(used, 1);
    // The stamp and the GUID persist too.
    base->BaseReplicate();
    base->BaseReplicate();
    GUID g3 = {0x33333333, 5, 6, {9, 9, 9, 9, 9, 9, 9, 9}};
    base->SetBaseGUID(g3);
    Reopen();
    EXPECT_EQ(base->GetBaseReplication(), 2u);
    GUID g;
    base->GetGUID(&g);
    EXPECT_EQ(memcmp(&g, &g3, sizeof g), 0);
    CloseAndKeep("sites.vdx");
}

TEST_F(LocalStore, ScratchFilesOfTemporaryIndexesAndFiles)
{
    Make("tmp.vdx", 80000);
    VodexCore::tagDEFSSINDEX part = {0, 20, 0};
    short idx = 0;
    base->NewTmpIndex(0, 1, 0, &part, &idx);
    EXPECT_EQ(uint16_t(idx), 0xFFFF);
    auto* f = static_cast<VodexCore::VodexFile::CLOCALFILE*>(base->TmpIndexSlot(0).pImpl);
    ASSERT_NE(f, nullptr);
    std::string scratch = f->ScratchPath();
    EXPECT_EQ(f->GetLength(), 1024u);
    uint8_t root[512];
    f->ReadAt(512, root, 512);
    EXPECT_EQ(root[LF::PG_KEYLEN], 20);
    EXPECT_EQ(root[LF::PG_FLAGS], 3);
    EXPECT_EQ(root[LF::PG_KIND], LF::PGKIND_LEAF);
    EXPECT_EQ(base->DisposeTmpIndex(idx), 0);
    EXPECT_FALSE(Exists(scratch)); // the system deleted it on close
    // Left over at close: disposed of by Ferme.
    base->NewTmpIndex(0, 1, 0, &part, &idx);
    scratch = static_cast<VodexCore::VodexFile::CLOCALFILE*>(base->TmpIndexSlot(0).pImpl)->ScratchPath();
    EXPECT_EQ(base->Ferme(), 0);
    EXPECT_FALSE(Exists(scratch));
}

TEST_F(LocalStore, LinkPathsAreRelativeOnlyUnderTheBaseFolder)
{
    // Links are stored as the relative texts of the file layer, whose folder
    // test does not take DATA for the start of DATA2.
    Folder((dir + "DATA").c_str());
    Folder((dir + "DATA2").c_str());
    Folder((dir + "DATA\\SUB").c_str());
    path = dir + "DATA\\base.vdx";
    ASSERT_EQ(CreateBase(SET_60000, path, 80000), 0);
    base.reset(new CVXLOCAL(0, &notif));
    ASSERT_EQ(OpenBase(*base, path), 0);
    char full[260], text[260], back[260];
    ASSERT_EQ(FileGetFullPathStr((dir + "DATA2\\other.vdx").c_str(), full), 0);
    ASSERT_EQ(VodexFiles::MakeRelPath(path.c_str(), full, text), 0);
    EXPECT_STREQ(text, full);
    base->SetBaseLink(1, text);
    ASSERT_EQ(VodexFiles::MakeRelPath(path.c_str(), (dir + "DATA\\SUB\\near.vdx").c_str(), text), 0);
    EXPECT_STREQ(text, ".\\SUB\\near.vdx");
    base->SetBaseLink(2, text);
    Reopen();
    ASSERT_EQ(base->GetBaseLink(1, text), 0);
    EXPECT_STREQ(text, full);
    ASSERT_EQ(base->GetBaseLink(2, text), 0);
    ASSERT_EQ(VodexFiles::ResolveRelPath(path.c_str(), text, back), 0);
    ASSERT_EQ(FileGetFullPathStr((dir + "DATA\\SUB\\near.vdx").c_str(), full), 0);
    EXPECT_TRUE(FileEqualName(back, full));
}

// The automatic growth is staged ahead by the commits before it: the change
// that grows logs a few pages instead of the whole index area, and every
// index page is where the growth puts it, also after a reopen.
TEST_F(LocalStore, AnAutomaticGrowthStagedAheadLogsLittle)
{
    Make("staged.vdx", 400 * 1024);
    FillIndexArea(256);
    EXPECT_LT(GrowByChanges(0), 16u * 1024)
        << "the growth's commit logged what the stage lacked, not the index area";
    CheckArea("grown");
    Reopen();
    CheckArea("reopened");
}

// Once a stage has passed over the whole area, a change that uses no free
// space brings the growth no nearer: it logs its own bytes only, and what it
// wrote over staged pages still moves with the growth.
TEST_F(LocalStore, ChangesThatUseNoSpaceStageNothing)
{
    Make("stagewait.vdx", 400 * 1024);
    FillIndexArea(256);
    const uint32_t len = base->GetBaseLen();
    uint32_t n = 0;
    // Slices of 16 KB or more while the first pass lasts, then a page or so.
    for (bool staging = false, passed = false; n < 1000 && !passed; ++n) {
        const uint32_t before = LogBytes();
        Change(n, true);
        const uint32_t logged = LogBytes() - before;
        passed = staging && logged < 8 * 1024;
        staging = staging || logged >= 16 * 1024;
    }
    ASSERT_EQ(base->GetBaseLen(), len) << "the stage passed over the area before the growth";
    for (uint32_t k = 0; k < 40; ++k, ++n) {
        const uint32_t before = LogBytes();
        Change(n, false);
        EXPECT_LT(LogBytes() - before, 1024u) << "change " << k << " logged a slice of the stage";
    }
    EXPECT_LT(GrowByChanges(n), 16u * 1024);
    CheckArea("grown");
    Reopen();
    CheckArea("reopened");
}
