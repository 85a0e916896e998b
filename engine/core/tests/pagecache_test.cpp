#include <algorithm>
#include <cstring>
#include <functional>
#include <list>
#include <map>
#include <random>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "gxcore/failinfo.h"
#include "vodex/core/pagecache.h"

using VodexCore::VodexFile::CINDEXCACHE;
using VodexCore::VodexFile::CPAGEFILE;
using VodexCore::VodexFile::INDEXPAGE_SIZE;

namespace {

// An index file in memory, with counted accesses and injectable failures.
class MEMFILE : public CPAGEFILE {
public:
    explicit MEMFILE(uint32_t pages) : bytes(pages * INDEXPAGE_SIZE, 0) {}

    void ReadAt(uint32_t pos, void* buf, uint32_t len) override
    {
        ++reads;
        if (failReads) Fail(-3005, -3005);
        if (pos + len > bytes.size()) Fail(-110, -110);
        memcpy(buf, &bytes[pos], len);
    }
    void WriteAt(uint32_t pos, const void* buf, uint32_t len) override
    {
        ++writes;
        if (failWrites) Fail(-3112, -3112);
        written += len;
        if (pos + len > bytes.size()) bytes.resize(pos + len);
        memcpy(&bytes[pos], buf, len);
    }
    unsigned char At(uint32_t pos) const { return bytes[pos]; }

    std::vector<unsigned char> bytes;
    int reads = 0;
    int writes = 0;
    uint32_t written = 0; // bytes
    bool failReads = false;
    bool failWrites = false;
};

uint32_t Pos(int page)
{
    return uint32_t(page) * INDEXPAGE_SIZE;
}

std::vector<unsigned char> Filled(unsigned char v, uint32_t len = INDEXPAGE_SIZE)
{
    return std::vector<unsigned char>(len, v);
}

unsigned char ReadByte(CINDEXCACHE& c, short base, short index, MEMFILE& f, int page)
{
    unsigned char b[INDEXPAGE_SIZE];
    c.ReadPage(base, index, f, Pos(page), b, INDEXPAGE_SIZE);
    return b[0];
}

short Code(const std::function<void()>& f)
{
    try {
        f();
    } catch (const GXCore::FAILINFO& e) {
        return e.GetErreur();
    }
    return 0;
}

class PageCache : public ::testing::Test {
protected:
    void SetUp() override
    {
        cache.SetSize(100);
        cache.Start();
        // Leaves, all of one level: the cache is then plainly least recently used.
        for (uint32_t p = 0; p < 400; ++p) file.bytes[Pos(p) + 2] = 1;
    }
    CINDEXCACHE cache;
    MEMFILE file{400};
};

} // namespace

TEST(PageCacheSize, ClampedAndFixedAtStart)
{
    struct {
        short asked, got;
    } cases[] = {{50, 100},  {5000, 1950}, {-3, 100},    {99, 100},
                 {100, 100}, {500, 500},   {1950, 1950}, {1951, 1950}};
    for (auto c : cases) {
        CINDEXCACHE cache;
        cache.SetSize(c.asked);
        EXPECT_EQ(cache.GetCapacity(), c.got) << c.asked;
        EXPECT_FALSE(cache.IsStarted());
        cache.Start();
        EXPECT_EQ(cache.GetSlotCount(), c.got) << c.asked;
    }
    CINDEXCACHE cache;
    cache.Start(); // never sized: the smallest cache
    EXPECT_EQ(cache.GetSlotCount(), 100);
    cache.SetSize(800);
    cache.Start(); // a started cache keeps its slots
    EXPECT_EQ(cache.GetSlotCount(), 100);
    EXPECT_EQ(cache.GetCapacity(), 800);
}

TEST_F(PageCache, EvictsLeastRecentlyUsed)
{
    for (int p = 0; p < 100; ++p) ReadByte(cache, 1, 0, file, p);
    EXPECT_EQ(cache.GetUsedCount(), 100);
    ReadByte(cache, 1, 0, file, 100); // the 101st page takes the slot of the first
    EXPECT_FALSE(cache.IsCached(1, 0, Pos(0)));
    EXPECT_TRUE(cache.IsCached(1, 0, Pos(1)));

    ReadByte(cache, 1, 0, file, 1); // used again: page 2 is now the oldest
    ReadByte(cache, 1, 0, file, 101);
    EXPECT_TRUE(cache.IsCached(1, 0, Pos(1)));
    EXPECT_FALSE(cache.IsCached(1, 0, Pos(2)));
    EXPECT_EQ(cache.GetCounters().readHits, 1u);
    EXPECT_EQ(cache.GetCounters().fileReads, 102u);
}

TEST_F(PageCache, UpperLevelsStayBeforeLeaves)
{
    using VodexCore::VodexFile::INDEXCACHE_BRANCHES;
    using VodexCore::VodexFile::INDEXCACHE_LEAVES;
    using VodexCore::VodexFile::INDEXCACHE_ROOTS;
    // Pages 0-4 roots, 5-149 branch pages (parent 7), 150-399 leaves.
    for (int p = 0; p < 400; ++p) {
        file.bytes[Pos(p) + 2] = p < 150 ? 0 : 1;
        file.bytes[Pos(p) + 9] = p < 5 ? 0 : 7;
    }
    for (int p = 0; p < 35; ++p) ReadByte(cache, 1, 0, file, p);
    for (int p = 150; p < 400; ++p) ReadByte(cache, 1, 0, file, p);
    // The leaves passed through the 65 slots left; no branch page went.
    EXPECT_EQ(cache.GetLevelCount(INDEXCACHE_ROOTS), 5);
    EXPECT_EQ(cache.GetLevelCount(INDEXCACHE_BRANCHES), 30);
    EXPECT_EQ(cache.GetLevelCount(INDEXCACHE_LEAVES), 65);
    for (int p = 0; p < 35; ++p) EXPECT_TRUE(cache.IsCached(1, 0, Pos(p))) << p;
    EXPECT_TRUE(cache.IsCached(1, 0, Pos(399)));
    EXPECT_FALSE(cache.IsCached(1, 0, Pos(334)));

    // More branch pages than slots: leaves give way down to a quarter of the
    // slots, then the least recently used branch page goes; roots stay.
    for (int p = 35; p < 150; ++p) ReadByte(cache, 1, 0, file, p);
    EXPECT_EQ(cache.GetLevelCount(INDEXCACHE_ROOTS), 5);
    EXPECT_EQ(cache.GetLevelCount(INDEXCACHE_BRANCHES), 70);
    EXPECT_EQ(cache.GetLevelCount(INDEXCACHE_LEAVES), 25);
    for (int p = 0; p < 5; ++p) EXPECT_TRUE(cache.IsCached(1, 0, Pos(p))) << p;
    EXPECT_FALSE(cache.IsCached(1, 0, Pos(79)));
    EXPECT_TRUE(cache.IsCached(1, 0, Pos(80)));
    EXPECT_TRUE(cache.IsCached(1, 0, Pos(399)));
    EXPECT_FALSE(cache.IsCached(1, 0, Pos(374)));

    // A leaf rewritten as a root (a root split) changes level in place.
    std::vector<unsigned char> root(INDEXPAGE_SIZE, 0);
    cache.WritePage(true, 1, 0, file, Pos(399), root.data(), INDEXPAGE_SIZE);
    EXPECT_EQ(cache.GetLevelCount(INDEXCACHE_ROOTS), 6);
    EXPECT_EQ(cache.GetLevelCount(INDEXCACHE_LEAVES), 24);
}

TEST_F(PageCache, EvictionWritesDirtyPageFirst)
{
    auto page = Filled(0x5A);
    cache.WritePage(false, 1, 0, file, Pos(0), page.data(), INDEXPAGE_SIZE);
    EXPECT_EQ(file.At(Pos(0)), 0) << "deferred write reached the file";
    for (int p = 1; p < 100; ++p) ReadByte(cache, 1, 0, file, p);
    EXPECT_EQ(file.writes, 0);
    ReadByte(cache, 1, 0, file, 100);
    EXPECT_EQ(file.writes, 1);
    EXPECT_EQ(file.At(Pos(0)), 0x5A);
    EXPECT_EQ(file.At(Pos(0) + 511), 0x5A);
    EXPECT_EQ(cache.GetCounters().fileWrites, 1u);
    // Clean pages go without a write.
    ReadByte(cache, 1, 0, file, 101);
    EXPECT_EQ(file.writes, 1);
}

TEST_F(PageCache, ModeZeroGoesStraightToTheFile)
{
    CINDEXCACHE idle; // never started: mode 0 needs no slots
    auto page = Filled(7);
    idle.WriteIndexPage(0, true, 1, 0, file, Pos(3), page.data(), INDEXPAGE_SIZE);
    EXPECT_EQ(file.At(Pos(3)), 7);
    unsigned char b[24];
    idle.ReadIndexPage(0, 1, 0, file, Pos(3), b, sizeof b);
    EXPECT_EQ(b[23], 7);
    EXPECT_EQ(idle.GetCounters().fileReads, 1u);
    EXPECT_EQ(idle.GetCounters().fileWrites, 1u);
    EXPECT_EQ(idle.GetUsedCount(), 0);
    // A page read through the cache before any start still gets a slot.
    idle.ReadIndexPage(1, 1, 0, file, Pos(3), b, sizeof b);
    EXPECT_TRUE(idle.IsStarted());
    EXPECT_TRUE(idle.IsCached(1, 0, Pos(3)));
}

TEST_F(PageCache, ModeOneWritesThroughOwnIndexesOnly)
{
    auto page = Filled(0x11);
    cache.WriteIndexPage(1, true, 1, 0, file, Pos(5), page.data(), INDEXPAGE_SIZE);
    EXPECT_EQ(file.At(Pos(5)), 0x11) << "a completed change must be in the file";
    bool dirty = true;
    EXPECT_TRUE(cache.IsCached(1, 0, Pos(5), &dirty));
    EXPECT_FALSE(dirty);
    // A page of a temporary index stays in the cache even in mode 1.
    MEMFILE scratch(4);
    short tmpIndex = short(0xFFFF);
    cache.WriteIndexPage(1, false, 1, tmpIndex, scratch, Pos(1), page.data(), INDEXPAGE_SIZE);
    EXPECT_EQ(scratch.At(Pos(1)), 0);
    EXPECT_TRUE(cache.IsCached(1, tmpIndex, Pos(1), &dirty));
    EXPECT_TRUE(dirty);
}

TEST_F(PageCache, ModeTwoDefersUntilFlush)
{
    auto page = Filled(0x22);
    cache.WriteIndexPage(2, true, 1, 0, file, Pos(5), page.data(), INDEXPAGE_SIZE);
    cache.WriteIndexPage(2, true, 1, 0, file, Pos(5), page.data(), INDEXPAGE_SIZE);
    EXPECT_EQ(file.At(Pos(5)), 0);
    EXPECT_EQ(cache.GetCounters().writeHits, 1u);
    unsigned char b[INDEXPAGE_SIZE];
    cache.ReadIndexPage(2, 1, 0, file, Pos(5), b, INDEXPAGE_SIZE);
    EXPECT_EQ(b[100], 0x22) << "reads see the cached change";
    cache.FlushBase(1, 0, true);
    EXPECT_EQ(file.At(Pos(5)), 0x22);
    EXPECT_EQ(file.writes, 1) << "a page changed many times is written once";
    cache.FlushBase(1, 0, true);
    EXPECT_EQ(file.writes, 1) << "a flushed page is clean";
}

TEST_F(PageCache, HeaderWriteKeepsRestOfPage)
{
    file.bytes[Pos(9) + 300] = 0x77;
    auto header = Filled(0x33, 24);
    // Miss: the page is read first so that the cached image stays whole.
    cache.WritePage(false, 1, 0, file, Pos(9), header.data(), 24);
    EXPECT_EQ(cache.GetCounters().fileReads, 1u);
    unsigned char b[INDEXPAGE_SIZE];
    cache.ReadPage(1, 0, file, Pos(9), b, INDEXPAGE_SIZE);
    EXPECT_EQ(b[23], 0x33);
    EXPECT_EQ(b[24], 0);
    EXPECT_EQ(b[300], 0x77);
    // Write-through of a header writes only the header bytes.
    auto header2 = Filled(0x44, 18);
    MEMFILE other(20);
    other.bytes[Pos(2) + 400] = 0x99;
    cache.WritePage(true, 2, 0, other, Pos(2), header2.data(), 18);
    EXPECT_EQ(other.At(Pos(2) + 17), 0x44);
    EXPECT_EQ(other.At(Pos(2) + 18), 0);
    EXPECT_EQ(other.At(Pos(2) + 400), 0x99);
}

TEST_F(PageCache, WriteThroughOfDirtyPageWritesItWhole)
{
    // Deferred change of the whole page, then a write-through of its header:
    // the file must not lose the deferred bytes behind the header.
    auto page = Filled(0x55);
    cache.WritePage(false, 1, 0, file, Pos(4), page.data(), INDEXPAGE_SIZE);
    auto header = Filled(0x66, 24);
    cache.WritePage(true, 1, 0, file, Pos(4), header.data(), 24);
    EXPECT_EQ(file.At(Pos(4)), 0x66);
    EXPECT_EQ(file.At(Pos(4) + 200), 0x55);
    bool dirty = true;
    EXPECT_TRUE(cache.IsCached(1, 0, Pos(4), &dirty));
    EXPECT_FALSE(dirty);
}

TEST_F(PageCache, WriteThroughOfCachedPageWritesChangedBytesOnly)
{
    auto page = Filled(0x10);
    cache.WritePage(true, 1, 0, file, Pos(6), page.data(), INDEXPAGE_SIZE);
    ASSERT_EQ(file.written, INDEXPAGE_SIZE) << "a page not cached goes whole";

    // Changes far apart, near each other, at both ends, and none at all.
    struct {
        std::vector<uint32_t> changed;
        uint32_t writes, bytes;
    } cases[] = {
        {{18, 19, 20, 21}, 1, 4},    {{4, 5, 18}, 1, 15},        {{4, 100, 511}, 3, 3},
        {{0, 300, 301, 316}, 2, 18}, {{0, 300, 301, 320}, 3, 4}, {{}, 0, 0},
    };
    for (const auto& c : cases) {
        for (uint32_t at : c.changed) page[at] = uint8_t(page[at] + 1);
        file.writes = 0;
        file.written = 0;
        cache.WritePage(true, 1, 0, file, Pos(6), page.data(), INDEXPAGE_SIZE);
        EXPECT_EQ(uint32_t(file.writes), c.writes) << c.changed.size();
        EXPECT_EQ(file.written, c.bytes) << c.changed.size();
        EXPECT_EQ(0, memcmp(&file.bytes[Pos(6)], page.data(), INDEXPAGE_SIZE)) << c.changed.size();
    }

    // A failed write of a run: the page stays dirty and goes whole later.
    page[40] = 1;
    page[400] = 2;
    file.failWrites = true;
    EXPECT_EQ(Code([&] { cache.WritePage(true, 1, 0, file, Pos(6), page.data(), INDEXPAGE_SIZE); }), -3112);
    bool dirty = false;
    EXPECT_TRUE(cache.IsCached(1, 0, Pos(6), &dirty));
    EXPECT_TRUE(dirty);
    file.failWrites = false;
    cache.FlushBase(1, 0, true);
    EXPECT_EQ(0, memcmp(&file.bytes[Pos(6)], page.data(), INDEXPAGE_SIZE));
}

// The runs of a changed page, compared eight bytes at a time, against the
// rule stated byte by byte: a run ends at a change followed by
// INDEXPAGE_JOIN equal bytes or the end. Changes are put around every word
// boundary, gaps of equal bytes just below, at and above the join, dense
// stretches such as a deletion's shifted entries, and lengths that leave a
// tail shorter than a word.
TEST(PageRuns, AgreeWithTheRuleByteByByte)
{
    using VodexCore::VodexFile::INDEXPAGE_JOIN;
    using VodexCore::VodexFile::INDEXPAGE_MAXRUNS;
    using VodexCore::VodexFile::PAGERUN;
    auto rule = [](const uint8_t* a, const uint8_t* b, uint32_t len) {
        std::vector<std::pair<uint32_t, uint32_t>> runs;
        for (uint32_t at = 0; at < len;) {
            while (at < len && a[at] == b[at]) ++at;
            if (at == len) break;
            uint32_t end = at + 1, equal = 0;
            for (uint32_t k = end; k < len && equal < INDEXPAGE_JOIN; ++k) {
                if (a[k] != b[k]) {
                    end = k + 1;
                    equal = 0;
                } else {
                    ++equal;
                }
            }
            runs.push_back({at, end});
            at = end;
        }
        return runs;
    };
    std::mt19937 rng(44);
    uint8_t was[INDEXPAGE_SIZE], now[INDEXPAGE_SIZE];
    for (int round = 0; round < 20000; ++round) {
        for (auto& b : was) b = uint8_t(rng());
        memcpy(now, was, INDEXPAGE_SIZE);
        const uint32_t len = round % 3 ? INDEXPAGE_SIZE : 1 + rng() % INDEXPAGE_SIZE;
        for (uint32_t at = rng() % 24; at < len;) {
            if (rng() % 4 == 0) {
                // A dense stretch, some of its bytes left equal by chance.
                for (uint32_t k = at, e = std::min(len, at + 1 + rng() % 200); k < e; ++k)
                    if (rng() % 5) now[k] = uint8_t(was[k] + 1);
                at += 1 + rng() % 200;
            } else {
                now[at] = uint8_t(was[at] ^ (1u << (rng() % 8)));
            }
            at += INDEXPAGE_JOIN - 2 + rng() % 5 + (rng() % 3 == 0 ? rng() % 40 : 0);
        }
        PAGERUN runs[INDEXPAGE_MAXRUNS];
        const size_t n = VodexCore::VodexFile::IndexPageRuns(was, now, len, runs);
        const auto expected = rule(was, now, len);
        ASSERT_EQ(n, expected.size()) << "round " << round;
        for (size_t i = 0; i < n; ++i) {
            ASSERT_EQ(runs[i].at, expected[i].first) << "round " << round << ", run " << i;
            ASSERT_EQ(runs[i].end, expected[i].second) << "round " << round << ", run " << i;
        }
    }
}

TEST_F(PageCache, ChangingModes)
{
    CINDEXCACHE c;
    c.SetSize(100);
    EXPECT_EQ(c.ChangeBaseMode(1, 0, 2), 2);
    EXPECT_TRUE(c.IsStarted()) << "the slot array is made on first use";
    auto page = Filled(0x21);
    c.WriteIndexPage(2, true, 1, 0, file, Pos(7), page.data(), INDEXPAGE_SIZE);
    c.WriteIndexPage(2, true, 3, 0, file, Pos(8), page.data(), INDEXPAGE_SIZE);

    // 2 -> 1: dirty pages written, kept cached.
    EXPECT_EQ(c.ChangeBaseMode(1, 2, 1), 1);
    EXPECT_EQ(file.At(Pos(7)), 0x21);
    bool dirty = true;
    EXPECT_TRUE(c.IsCached(1, 0, Pos(7), &dirty));
    EXPECT_FALSE(dirty);
    EXPECT_EQ(file.At(Pos(8)), 0) << "another base's pages are not its business";

    // Same mode: nothing happens.
    EXPECT_EQ(c.ChangeBaseMode(3, 2, 2), 2);
    EXPECT_EQ(file.At(Pos(8)), 0);

    // 2 -> 0: written and forgotten.
    EXPECT_EQ(c.ChangeBaseMode(3, 2, 0), 0);
    EXPECT_EQ(file.At(Pos(8)), 0x21);
    EXPECT_FALSE(c.IsCached(3, 0, Pos(8)));
    EXPECT_TRUE(c.IsCached(1, 0, Pos(7)));

    // A mode outside 0..2 is refused and nothing is done.
    EXPECT_EQ(Code([&] { c.ChangeBaseMode(1, 1, 3); }), -2430);
    EXPECT_EQ(Code([&] { c.ChangeBaseMode(1, 1, -1); }), -2430);
    EXPECT_TRUE(c.IsCached(1, 0, Pos(7)));
}

TEST_F(PageCache, ForgetSelectsByBaseAndIndex)
{
    auto page = Filled(0x10);
    struct {
        short base, index;
        int page;
    } pages[] = {{1, 0, 0}, {1, 2, 1}, {2, 0, 2}, {2, 5, 3}};
    for (auto p : pages)
        cache.WritePage(false, p.base, p.index, file, Pos(p.page), page.data(), INDEXPAGE_SIZE);

    cache.ForgetBase(1, 2, false); // one index of one base
    EXPECT_TRUE(cache.IsCached(1, 0, Pos(0)));
    EXPECT_FALSE(cache.IsCached(1, 2, Pos(1)));
    cache.ForgetBase(2, 0, true); // every index of base 2
    EXPECT_FALSE(cache.IsCached(2, 0, Pos(2)));
    EXPECT_FALSE(cache.IsCached(2, 5, Pos(3)));
    EXPECT_TRUE(cache.IsCached(1, 0, Pos(0)));
    cache.ForgetBase(-1, 0, true); // everything
    EXPECT_EQ(cache.GetUsedCount(), 0);
    EXPECT_EQ(file.writes, 0) << "forgotten pages are never written";
    // Every slot is free again.
    for (int p = 0; p < 100; ++p) ReadByte(cache, 1, 0, file, p);
    EXPECT_TRUE(cache.IsCached(1, 0, Pos(0)));
}

TEST_F(PageCache, ForgetPageIsPerFile)
{
    MEMFILE scratchA(4), scratchB(4);
    auto page = Filled(0x31);
    short ta = short(0xFFFF), tb = short(0xFFFE);
    cache.WritePage(false, 1, ta, scratchA, Pos(1), page.data(), INDEXPAGE_SIZE);
    cache.WritePage(false, 1, tb, scratchB, Pos(1), page.data(), INDEXPAGE_SIZE);
    cache.ForgetPage(1, scratchA, Pos(1));
    EXPECT_FALSE(cache.IsCached(1, ta, Pos(1)));
    EXPECT_TRUE(cache.IsCached(1, tb, Pos(1)));
    cache.ForgetPage(1, scratchB, Pos(2)); // not cached: nothing happens
    EXPECT_EQ(cache.GetUsedCount(), 1);
}

TEST_F(PageCache, FailedReadLeavesNoSlot)
{
    file.failReads = true;
    unsigned char b[INDEXPAGE_SIZE];
    EXPECT_EQ(Code([&] { cache.ReadPage(1, 0, file, Pos(1), b, INDEXPAGE_SIZE); }), -3005);
    EXPECT_EQ(cache.GetUsedCount(), 0);
    EXPECT_FALSE(cache.IsCached(1, 0, Pos(1)));
    file.failReads = false;
    // Past the end of the file: the file layer's -110 comes through.
    EXPECT_EQ(Code([&] { cache.ReadPage(1, 0, file, Pos(400), b, INDEXPAGE_SIZE); }), -110);
    EXPECT_EQ(cache.GetUsedCount(), 0);

    // A full cache whose reads fail keeps its other pages intact.
    for (int p = 0; p < 100; ++p) ReadByte(cache, 1, 0, file, p);
    file.failReads = true;
    EXPECT_NE(Code([&] { cache.ReadPage(1, 0, file, Pos(200), b, INDEXPAGE_SIZE); }), 0);
    file.failReads = false;
    EXPECT_EQ(cache.GetUsedCount(), 99); // the evicted clean page was let go
    EXPECT_EQ(ReadByte(cache, 1, 0, file, 50), 0);
}

TEST_F(PageCache, FailedWritesLoseNothing)
{
    auto page = Filled(0x42);
    // Write-through that fails: the page stays cached and dirty, and a later
    // flush puts it in the file.
    file.failWrites = true;
    EXPECT_EQ(Code([&] { cache.WritePage(true, 1, 0, file, Pos(3), page.data(), INDEXPAGE_SIZE); }), -3112);
    bool dirty = false;
    EXPECT_TRUE(cache.IsCached(1, 0, Pos(3), &dirty));
    EXPECT_TRUE(dirty);
    file.failWrites = false;
    cache.FlushBase(1, 0, true);
    EXPECT_EQ(file.At(Pos(3)), 0x42);

    // Eviction whose write fails: the dirty page keeps its slot.
    cache.WritePage(false, 1, 0, file, Pos(10), page.data(), INDEXPAGE_SIZE);
    for (int p = 11; p < 110; ++p) ReadByte(cache, 1, 0, file, p);
    // Page 3 (clean) was evicted; page 10 is now the oldest.
    file.failWrites = true;
    EXPECT_EQ(Code([&] { ReadByte(cache, 1, 0, file, 200); }), -3112);
    EXPECT_TRUE(cache.IsCached(1, 0, Pos(10), &dirty));
    EXPECT_TRUE(dirty);
    file.failWrites = false;
    ReadByte(cache, 1, 0, file, 200);
    EXPECT_EQ(file.At(Pos(10)), 0x42);
}

TEST_F(PageCache, LengthBeyondAPageIsRefused)
{
    std::vector<unsigned char> big(INDEXPAGE_SIZE + 1);
    EXPECT_EQ(Code([&] { cache.WritePage(false, 1, 0, file, 0, big.data(), INDEXPAGE_SIZE + 1); }), -121);
    EXPECT_EQ(Code([&] { cache.ReadPage(1, 0, file, 0, big.data(), INDEXPAGE_SIZE + 1); }), -121);
    EXPECT_EQ(cache.GetUsedCount(), 0);
}

// The cache looks pages up through a hash; the plain model below searches the
// use chain from its head as a list. Both must give the same reads, the same
// file contents, the same counters and the same set of cached pages.
namespace {

class LISTMODEL {
public:
    explicit LISTMODEL(size_t capacity) : m_capacity(capacity) {}

    struct SLOT {
        short base, index;
        MEMFILE* file;
        uint32_t pos;
        bool dirty;
        std::vector<unsigned char> page;
    };

    std::list<SLOT>::iterator Find(short base, short index, uint32_t pos)
    {
        for (auto it = m_use.begin(); it != m_use.end(); ++it)
            if (it->pos == pos && it->base == base && it->index == index) return it;
        return m_use.end();
    }
    // The least recently used page of the lowest level, leaves keeping a
    // quarter of the slots.
    std::list<SLOT>::iterator Victim()
    {
        auto last = [&](int level) {
            for (auto it = m_use.end(); it != m_use.begin();)
                if (VodexCore::VodexFile::IndexCacheLevelOf((--it)->page.data()) == level) return it;
            return m_use.end();
        };
        if (Count(0) > m_capacity / 4) return last(0);
        for (int l = 1; l < 3; ++l)
            if (Count(l) > 0) return last(l);
        return last(0);
    }
    size_t Count(int level) const
    {
        size_t n = 0;
        for (const SLOT& s : m_use) n += VodexCore::VodexFile::IndexCacheLevelOf(s.page.data()) == level;
        return n;
    }
    SLOT& Take()
    {
        if (m_use.size() == m_capacity) {
            auto victim = Victim();
            if (victim->dirty) {
                victim->file->WriteAt(victim->pos, victim->page.data(), INDEXPAGE_SIZE);
                ++fileWrites;
            }
            m_use.erase(victim);
        }
        m_use.push_front(SLOT());
        return m_use.front();
    }
    void Read(short base, short index, MEMFILE& f, uint32_t pos, unsigned char* buf, uint32_t len)
    {
        auto it = Find(base, index, pos);
        if (it != m_use.end()) {
            ++readHits;
            m_use.splice(m_use.begin(), m_use, it);
        } else {
            SLOT& s = Take();
            ++fileReads;
            s = SLOT{base, index, &f, pos, false, std::vector<unsigned char>(INDEXPAGE_SIZE)};
            f.ReadAt(pos, s.page.data(), INDEXPAGE_SIZE);
        }
        memcpy(buf, m_use.front().page.data(), len);
    }
    void Write(bool wt, short base, short index, MEMFILE& f, uint32_t pos, const unsigned char* buf,
               uint32_t len)
    {
        auto it = Find(base, index, pos);
        if (it != m_use.end()) {
            ++writeHits;
            m_use.splice(m_use.begin(), m_use, it);
        } else {
            SLOT& s = Take();
            s = SLOT{base, index, &f, pos, false, std::vector<unsigned char>(INDEXPAGE_SIZE)};
            if (len < INDEXPAGE_SIZE) {
                ++fileReads;
                f.ReadAt(pos, s.page.data(), INDEXPAGE_SIZE);
            }
        }
        SLOT& s = m_use.front();
        bool wasDirty = s.dirty;
        memcpy(s.page.data(), buf, len);
        s.dirty = !wt;
        if (wt) {
            // A dirty page written through goes whole, deferred bytes included.
            if (wasDirty)
                f.WriteAt(pos, s.page.data(), INDEXPAGE_SIZE);
            else
                f.WriteAt(pos, buf, len);
            ++fileWrites;
        }
    }
    void Forget(short base, short index, bool all)
    {
        m_use.remove_if(
            [&](const SLOT& s) { return (base == -1 || s.base == base) && (all || s.index == index); });
    }
    // Level by level, lowest first: the order matters to the file when two
    // slots hold the same place under two index numbers.
    void Flush(short base, short index, bool all)
    {
        for (int l = 0; l < 3; ++l)
            for (SLOT& s : m_use)
                if (s.dirty && (base == -1 || s.base == base) && (all || s.index == index) &&
                    VodexCore::VodexFile::IndexCacheLevelOf(s.page.data()) == l) {
                    s.file->WriteAt(s.pos, s.page.data(), INDEXPAGE_SIZE);
                    ++fileWrites;
                    s.dirty = false;
                }
    }
    void ForgetPage(short base, const MEMFILE& f, uint32_t pos)
    {
        m_use.remove_if([&](const SLOT& s) { return s.base == base && s.file == &f && s.pos == pos; });
    }
    bool Cached(short base, short index, uint32_t pos) { return Find(base, index, pos) != m_use.end(); }

    uint32_t fileReads = 0, readHits = 0, fileWrites = 0, writeHits = 0;

private:
    size_t m_capacity;
    std::list<SLOT> m_use;
};

} // namespace

TEST(PageCacheModel, HashAgreesWithLinearSearch)
{
    std::mt19937 rng(20240611);
    CINDEXCACHE cache;
    cache.SetSize(100);
    cache.Start();
    LISTMODEL model(100);
    // Same contents in two sets of files, one per side.
    std::vector<MEMFILE> filesC(3, MEMFILE(160)), filesM(3, MEMFILE(160));
    for (size_t f = 0; f < filesC.size(); ++f)
        for (size_t i = 0; i < filesC[f].bytes.size(); ++i)
            filesC[f].bytes[i] = filesM[f].bytes[i] = (unsigned char)(i * 7 + f);

    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    unsigned char bc[INDEXPAGE_SIZE], bm[INDEXPAGE_SIZE], data[INDEXPAGE_SIZE];
    for (int step = 0; step < 40000; ++step) {
        int f = pick(3);
        short base = short(f == 2 ? 2 : 1); // files 0 and 1 share base 1 (a base and a scratch file)
        short index = short(pick(4));
        uint32_t pos = Pos(1 + pick(150));
        uint32_t len = pick(3) == 0 ? 24 : INDEXPAGE_SIZE;
        int op = pick(100);
        if (op < 55) {
            cache.ReadPage(base, index, filesC[f], pos, bc, len);
            model.Read(base, index, filesM[f], pos, bm, len);
            ASSERT_EQ(0, memcmp(bc, bm, len)) << "step " << step;
        } else if (op < 90) {
            bool wt = pick(2) == 0;
            for (auto& b : data) b = (unsigned char)rng();
            // Branches and roots as often as leaves, so pages change level.
            data[2] = (unsigned char)pick(2);
            if (pick(2)) memset(data + 6, 0, 4);
            cache.WritePage(wt, base, index, filesC[f], pos, data, len);
            model.Write(wt, base, index, filesM[f], pos, data, len);
        } else if (op < 94) {
            bool all = pick(2) == 0;
            cache.FlushBase(base, index, all);
            model.Flush(base, index, all);
        } else if (op < 97) {
            bool all = pick(2) == 0;
            short b = pick(5) == 0 ? short(-1) : base;
            cache.FlushBase(b, index, all); // so that both sides drop the same clean pages
            model.Flush(b, index, all);
            cache.ForgetBase(b, index, all);
            model.Forget(b, index, all);
        } else {
            cache.ForgetPage(base, filesC[f], pos);
            model.ForgetPage(base, filesM[f], pos);
        }
        ASSERT_EQ(cache.IsCached(base, index, pos), model.Cached(base, index, pos)) << "step " << step;
        if (step % 97 == 0) {
            for (int l = 0; l < VodexCore::VodexFile::INDEXCACHE_LEVELS; ++l)
                ASSERT_EQ(size_t(cache.GetLevelCount(l)), model.Count(l))
                    << "step " << step << " level " << l;
        }
    }
    const auto& k = cache.GetCounters();
    EXPECT_EQ(k.fileReads, model.fileReads);
    EXPECT_EQ(k.readHits, model.readHits);
    EXPECT_EQ(k.fileWrites, model.fileWrites);
    EXPECT_EQ(k.writeHits, model.writeHits);
    EXPECT_GT(k.readHits, 1000u);
    cache.FlushBase(-1, 0, true);
    model.Flush(-1, 0, true);
    for (size_t f = 0; f < filesC.size(); ++f) EXPECT_EQ(filesC[f].bytes, filesM[f].bytes) << "file " << f;
}
