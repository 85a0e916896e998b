#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "gxcore/failinfo.h"
#include "indextree.h"
#include "vodex/core/layout.h"
#include "vodex/core/pagecache.h"

using namespace VodexCore::VodexFile;
using namespace GXCore::ErrCodes;
using namespace VodexCore::VodexFile::LocalFormat;

namespace {

short Code(const std::function<void()>& f)
{
    try {
        f();
    } catch (const GXCore::FAILINFO& e) {
        return e.GetErreur();
    }
    return 0;
}

// The pages of one index in memory, addressed by offset like a scratch file
// (root at 512), optionally through the page cache; records' slots in a map.
class MEMPAGES : public IINDEXPAGES, public CPAGEFILE {
public:
    MEMPAGES(short index, uint8_t keyLen, uint8_t flags, bool bigEndian)
        : index(index), keyLen(keyLen), flags(flags), be(bigEndian), bytes(2 * PAGE, 0)
    {
        uint8_t root[PAGE] = {};
        root[PG_KEYLEN] = keyLen;
        root[PG_KIND] = PGKIND_LEAF;
        root[PG_FLAGS] = flags;
        if (flags & PGFLAG_INDEX16)
            Put16(root + PG_INDEX16, uint16_t(index));
        else
            root[PG_INDEX8] = uint8_t(index);
        memcpy(&bytes[PAGE], root, PAGE);
    }

    uint16_t Get16(const uint8_t* p) const { return be ? GetBE16(p) : uint16_t(p[0] | (p[1] << 8)); }
    uint32_t Get32(const uint8_t* p) const
    {
        return be ? GetBE32(p) : uint32_t(p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24));
    }
    void Put16(uint8_t* p, uint16_t v) const
    {
        if (be)
            PutBE16(p, v);
        else
            memcpy(p, &v, 2);
    }
    // The page as the file holds it (after a cache flush when one is used).
    const uint8_t* Page(uint32_t addr) const { return &bytes[addr]; }

    // CPAGEFILE
    void ReadAt(uint32_t pos, void* buf, uint32_t len) override
    {
        if (pos + len > bytes.size()) Fail(-110, -110);
        memcpy(buf, &bytes[pos], len);
    }
    void WriteAt(uint32_t pos, const void* buf, uint32_t len) override
    {
        if (pos + len > bytes.size()) bytes.resize(pos + len);
        memcpy(&bytes[pos], buf, len);
    }

    // IINDEXPAGES
    void ReadPage(short i, uint32_t addr, void* buf, uint32_t len) override
    {
        EXPECT_EQ(i, index);
        if (cache)
            cache->ReadIndexPage(mode, 0, i, *this, addr, buf, len);
        else
            ReadAt(addr, buf, len);
    }
    void WritePage(short i, uint32_t addr, const void* buf, uint32_t len) override
    {
        ++pageWrites;
        if (cache)
            cache->WriteIndexPage(mode, true, 0, i, *this, addr, buf, len);
        else
            WriteAt(addr, buf, len);
    }
    bool IsPageAddress(uint32_t addr) override { return addr >= PAGE && addr % PAGE == 0 && addr <= top; }
    uint32_t AllocatePage(short) override
    {
        ++allocations;
        if (!freeList.empty()) {
            uint32_t d = freeList.back();
            freeList.pop_back();
            return d;
        }
        if (top / PAGE >= maxPages) return 0;
        top += PAGE;
        if (bytes.size() < top + PAGE) bytes.resize(top + PAGE, 0);
        return top;
    }
    void FreePage(short, uint32_t addr) override
    {
        known.erase(addr);
        if (cache) cache->ForgetPage(0, *this, addr);
        uint8_t page[PAGE] = {};
        page[PG_KIND] = PGKIND_FREE;
        WriteAt(addr, page, PAGE);
        freeList.push_back(addr);
    }
    bool HasRoomFor(const INDEXNEED* needs, size_t n) override
    {
        ++roomAsks;
        uint32_t total = 0;
        for (size_t i = 0; i < n; ++i) total += needs[i].pages;
        lastNeed = total;
        return total <= freeList.size() + (maxPages - top / PAGE);
    }
    void SetRecordLeaf(short, uint32_t record, uint32_t from, uint32_t leaf) override
    {
        EXPECT_TRUE(slots.count(record)) << record;
        EXPECT_EQ(slots[record], from) << record;
        slots[record] = leaf;
    }
    const char* CheckRecordLeaf(short, uint32_t record, uint32_t leaf, uint8_t*, bool* built) override
    {
        ++recordChecks;
        *built = false;
        auto it = slots.find(record);
        return it != slots.end() && it->second == leaf ? nullptr : "slot";
    }
    uint32_t PageLimit() override { return top; }
    // What is known of the leaves, when the source keeps it (knows).
    LEAFKNOWN Known(uint32_t addr) override
    {
        auto it = known.find(addr);
        return knows && it != known.end() ? it->second : LEAFKNOWN::NOTHING;
    }
    void SetKnown(uint32_t addr, LEAFKNOWN k) override
    {
        if (knows) known[addr] = k;
    }

    short index;
    uint8_t keyLen, flags;
    bool be;
    std::vector<uint8_t> bytes;
    uint32_t top = PAGE;            // highest page in use
    uint32_t maxPages = 1u << 20;   // pages the "file" may reach
    std::vector<uint32_t> freeList; // LIFO, like the base's chain
    std::map<uint32_t, uint32_t> slots;
    CINDEXCACHE* cache = nullptr;
    short mode = 0;
    int pageWrites = 0;
    int allocations = 0;
    int roomAsks = 0;
    uint32_t lastNeed = 0;
    int recordChecks = 0;
    bool knows = false;
    std::map<uint32_t, LEAFKNOWN> known;
};

// One tree with a reference model: a multimap keeps equal keys in insertion
// order, which is the order the index must give them.
struct CONFIG {
    uint8_t flags;
    bool bigEndian;
    uint8_t keyLen; // at least 4: a big-endian number, then bytes
};

struct TREE {
    explicit TREE(const CONFIG& c, short index = 3)
        : pages(index, c.keyLen, c.flags, c.bigEndian), order(desc, VodexCore::VXKEYCMP())
    {
        memset(&desc, 0, sizeof desc);
        desc.nPartNb = c.keyLen > 4 ? 1 : 0;
        desc.parts[0] = {0, 4, uint8_t(VodexCore::VXKEY_ULONG)};
        desc.parts[1] = {4, uint8_t(c.keyLen - 4), uint8_t(VodexCore::VXKEY_BYTES)};
        INDEXTREEDEF def;
        def.index = index;
        def.keyLen = c.keyLen;
        def.flags = c.flags;
        def.bigEndian = c.bigEndian;
        def.checked = true;
        def.root = PAGE;
        tree.reset(new CVXINDEXTREE(def, pages, order));
    }

    std::vector<uint8_t> Key(uint32_t v) const
    {
        std::vector<uint8_t> k(128, 0);
        PutBE32(k.data(), v);
        // The tail depends on the number only: equal numbers, equal keys.
        for (uint32_t i = 4; i < pages.keyLen; ++i) k[i] = uint8_t(v * 7 + i);
        return k;
    }
    uint32_t Insert(uint32_t v, bool unique = false)
    {
        uint32_t rec = nextRec++;
        pages.slots[rec] = 0;
        uint32_t leaf;
        try {
            leaf = tree->Insert(rec, Key(v).data(), unique);
        } catch (...) {
            pages.slots.erase(rec);
            throw;
        }
        pages.slots[rec] = leaf;
        model.emplace(v, rec);
        return rec;
    }
    void Delete(uint32_t v, uint32_t rec)
    {
        tree->Delete(pages.slots.at(rec), rec);
        pages.slots.erase(rec);
        auto range = model.equal_range(v);
        for (auto it = range.first; it != range.second; ++it)
            if (it->second == rec) {
                model.erase(it);
                return;
            }
        ADD_FAILURE() << "no record " << rec;
    }
    std::vector<uint32_t> Expected() const
    {
        std::vector<uint32_t> r;
        for (auto& e : model) r.push_back(e.second);
        return r;
    }
    std::vector<uint32_t> Forward()
    {
        std::vector<uint32_t> r;
        INDEXCURSOR c;
        if (!tree->First(c)) return r;
        do r.push_back(tree->RecordAt(c));
        while (tree->Next(c));
        return r;
    }
    std::vector<uint32_t> Backward()
    {
        std::vector<uint32_t> r;
        INDEXCURSOR c;
        if (!tree->Last(c)) return r;
        do r.push_back(tree->RecordAt(c));
        while (tree->Prev(c));
        std::reverse(r.begin(), r.end());
        return r;
    }
    // The whole tree against the model: structure, order both ways, ranks.
    void Check(bool ranks = true)
    {
        ASSERT_EQ(Code([&] { tree->Verify(); }), 0);
        const std::vector<uint32_t> want = Expected();
        ASSERT_EQ(Forward(), want);
        ASSERT_EQ(Backward(), want);
        ASSERT_EQ(tree->Total(), want.size());
        if (!ranks) return;
        INDEXCURSOR c;
        uint32_t r = 0;
        if (tree->First(c)) do {
                ++r;
                ASSERT_EQ(tree->Rank(c), r);
            } while (tree->Next(c));
        for (uint32_t k = 1; k <= want.size(); k += 1 + uint32_t(want.size() / 50)) {
            ASSERT_TRUE(tree->SeekRank(k, c, uint32_t(want.size()))) << k;
            ASSERT_EQ(tree->RecordAt(c), want[k - 1]) << k;
        }
    }

    MEMPAGES pages;
    VodexCore::tagINDEXDESC desc;
    CDESCKEYORDER order;
    std::unique_ptr<CVXINDEXTREE> tree;
    std::multimap<uint32_t, uint32_t> model;
    uint32_t nextRec = 1000;
};

uint32_t EntriesOf(const MEMPAGES& p, uint32_t addr, uint32_t es)
{
    return p.Get16(p.Page(addr) + PG_USED) / es;
}

const CONFIG kConfigs[] = {
    {0, true, 8},   // version 0x30000: no counts
    {1, true, 22},  // 0x30001: counts, 8-bit index number
    {3, true, 22},  // 0x30002 on
    {3, false, 12}, // a temporary index: machine order
    {3, true, 128}, // the longest key: three entries a page
    {3, true, 4},   // the shortest entries
};

class IndexTreeConfigs : public ::testing::TestWithParam<CONFIG> {};

} // namespace

// ---- search inside a page ---------------------------------------------------------------

TEST(IndexTreeSearch, PageSearchByKind)
{
    TREE t({3, true, 8});
    struct {
        std::vector<uint32_t> page;
        uint32_t key;
        bool first;
        uint32_t entries; // offset, in entries
        bool found;
    } cases[] = {
        {{}, 5, true, 0, false},
        {{}, 5, false, 0, false},
        {{10}, 5, false, 0, false},
        {{10}, 10, true, 0, true},
        {{10}, 10, false, 1, true},
        {{10}, 15, true, 1, false},
        {{10, 20, 20, 20, 30}, 5, true, 0, false},
        {{10, 20, 20, 20, 30}, 10, true, 0, true},
        {{10, 20, 20, 20, 30}, 10, false, 1, true},
        {{10, 20, 20, 20, 30}, 20, true, 1, true},
        {{10, 20, 20, 20, 30}, 20, false, 4, true},
        {{10, 20, 20, 20, 30}, 25, true, 4, false},
        {{10, 20, 20, 20, 30}, 25, false, 4, false},
        {{10, 20, 20, 20, 30}, 30, true, 4, true},
        {{10, 20, 20, 20, 30}, 30, false, 5, true},
        {{10, 20, 20, 20, 30}, 31, false, 5, false},
        {{20, 20}, 20, true, 0, true},
        {{20, 20}, 20, false, 2, true},
        {{10, 20}, 15, true, 1, false},
        {{7, 7, 7, 7, 7, 7, 7, 7, 7}, 7, true, 0, true},
        {{7, 7, 7, 7, 7, 7, 7, 7, 7}, 7, false, 9, true},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 6, true, 5, true},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 6, false, 6, true},
    };
    const uint32_t es = t.tree->EntrySize();
    for (auto& c : cases) {
        uint8_t page[PAGE] = {};
        const uint32_t hdr = PageHeaderLen(3);
        for (size_t i = 0; i < c.page.size(); ++i) {
            PutBE32(page + hdr + i * es, uint32_t(i + 1));
            memcpy(page + hdr + i * es + 4, t.Key(c.page[i]).data(), 8);
        }
        PutBE16(page + PG_USED, uint16_t(c.page.size() * es));
        bool found;
        uint32_t off = t.tree->SearchPage(page, t.Key(c.key).data(), c.first, &found);
        EXPECT_EQ(off, c.entries * es) << c.key << " first " << c.first << " n " << c.page.size();
        EXPECT_EQ(found, c.found) << c.key << " first " << c.first << " n " << c.page.size();
    }
}

// ---- splits -------------------------------------------------------------------------------

TEST(IndexTreeSplit, SplitSizesAndRootInPlace)
{
    struct {
        CONFIG config;
        uint32_t full; // entries a page holds once an insertion has finished
        uint32_t kept, moved;
    } cases[] = {
        {{3, true, 22}, 17, 9, 9},   // 26-byte entries, 488 bytes of room
        {{0, true, 8}, 40, 20, 21},  // 12-byte entries, 494 bytes of room
        {{1, false, 8}, 39, 20, 20}, // 490 bytes of room: 40 entries leave 10
    };
    for (auto& c : cases) {
        TREE t(c.config);
        const uint32_t es = t.tree->EntrySize();
        for (uint32_t v = 0; v < c.full; ++v) t.Insert(v * 10);
        EXPECT_EQ(t.pages.top, PAGE) << "no split yet";
        EXPECT_EQ(EntriesOf(t.pages, PAGE, es), c.full);
        const uint32_t rec = t.Insert(c.full * 10);
        // The root stays at its address and becomes a branch over two pages.
        const uint8_t* root = t.pages.Page(PAGE);
        EXPECT_EQ(root[PG_KIND], PGKIND_BRANCH);
        EXPECT_EQ(root[PG_FLAGS], c.config.flags);
        EXPECT_EQ(root[PG_KEYLEN], c.config.keyLen);
        ASSERT_EQ(EntriesOf(t.pages, PAGE, es), 2u);
        const uint32_t hdr = PageHeaderLen(c.config.flags);
        const uint32_t x = t.pages.Get32(root + hdr), r = t.pages.Get32(root + hdr + es);
        EXPECT_EQ(r, 2 * PAGE) << "the right half is allocated first";
        EXPECT_EQ(x, 3 * PAGE) << "then the page the root's contents move to";
        EXPECT_EQ(EntriesOf(t.pages, x, es), c.kept);
        EXPECT_EQ(EntriesOf(t.pages, r, es), c.moved);
        EXPECT_EQ(t.pages.Get32(t.pages.Page(x) + PG_PARENT), PAGE);
        EXPECT_EQ(t.pages.Get32(t.pages.Page(r) + PG_PARENT), PAGE);
        EXPECT_EQ(t.pages.Get32(t.pages.Page(x) + PG_NEXT), r);
        EXPECT_EQ(t.pages.Get32(t.pages.Page(r) + PG_PREV), x);
        EXPECT_EQ(memcmp(root + hdr + 4, t.pages.Page(x) + hdr + 4, c.config.keyLen), 0);
        EXPECT_EQ(memcmp(root + hdr + es + 4, t.pages.Page(r) + hdr + 4, c.config.keyLen), 0);
        if (c.config.flags & PGFLAG_COUNT) {
            EXPECT_EQ(t.pages.Get32(root + PG_COUNT), c.full + 1);
        }
        EXPECT_EQ(t.pages.slots[rec], r) << "the new record's entry went right";
        EXPECT_EQ(t.pages.slots[1000], x) << "records left behind follow the root's contents";
        t.Check();
    }
}

// ---- many insertions -------------------------------------------------------------------

TEST_P(IndexTreeConfigs, ManyInsertsRandomSortedAndEqual)
{
    const CONFIG c = GetParam();
    const uint32_t n = 20000;
    struct {
        const char* name;
        std::function<uint32_t(uint32_t, std::mt19937&)> key;
        bool sorted;
    } orders[] = {
        {"random with many equal", [](uint32_t, std::mt19937& g) { return uint32_t(g() % 700); }, false},
        {"ascending", [](uint32_t i, std::mt19937&) { return i; }, true},
        {"descending", [n](uint32_t i, std::mt19937&) { return n - i; }, true},
        {"all equal", [](uint32_t, std::mt19937&) { return 42u; }, true},
        {"runs of equal", [](uint32_t i, std::mt19937&) { return i / 97; }, true},
    };
    for (auto& o : orders) {
        SCOPED_TRACE(o.name);
        TREE t(c);
        std::mt19937 g(7);
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t v = o.key(i, g);
            ASSERT_EQ(Code([&] { t.Insert(v); }), 0) << i;
        }
        t.Check();
        // Logarithmic depth; with two entries a page (long keys), for keys in
        // order only: random ones leave pages of one entry behind.
        const uint32_t depth = t.tree->NeedForInsert(t.Key(0).data()).depth;
        uint32_t bound = 1;
        for (uint32_t m = n; m > 1; m /= 2) ++bound;
        if (c.keyLen <= 118 || o.sorted) {
            EXPECT_LE(depth, bound);
        }
    }
}

TEST_P(IndexTreeConfigs, DeletesDownToEmptyThenReuse)
{
    const CONFIG c = GetParam();
    TREE t(c);
    std::mt19937 g(11);
    std::vector<std::pair<uint32_t, uint32_t>> live;
    for (uint32_t i = 0; i < 3000; ++i) {
        uint32_t v = g() % 300;
        live.emplace_back(v, t.Insert(v));
    }
    const uint32_t top = t.pages.top;
    std::shuffle(live.begin(), live.end(), g);
    // Delete first entries of leaves too: the first half in key order.
    std::sort(live.begin(), live.begin() + 500);
    for (size_t i = 0; i < live.size(); ++i) {
        t.Delete(live[i].first, live[i].second);
        if (i % 400 == 0) t.Check(false);
    }
    t.Check();
    // An empty root leaf, every other page on the free chain.
    const uint8_t* root = t.pages.Page(PAGE);
    EXPECT_EQ(root[PG_KIND], PGKIND_LEAF);
    EXPECT_EQ(t.pages.Get16(root + PG_USED), 0);
    if (c.flags & PGFLAG_COUNT) {
        EXPECT_EQ(t.pages.Get32(root + PG_COUNT), 0u);
    }
    EXPECT_EQ(t.pages.freeList.size(), top / PAGE - 1);
    EXPECT_TRUE(t.tree->IsEmpty());
    INDEXCURSOR cur;
    EXPECT_FALSE(t.tree->First(cur));
    EXPECT_FALSE(t.tree->Last(cur));
    EXPECT_FALSE(t.tree->Find(t.Key(5).data(), true, cur));
    // Freed pages come back before new space is taken.
    for (uint32_t i = 0; i < 3000; ++i) {
        t.Insert(g() % 300);
        if (!t.pages.freeList.empty()) {
            ASSERT_EQ(t.pages.top, top) << i;
        }
    }
    EXPECT_LT(t.pages.freeList.size(), top / PAGE - 1);
    t.Check();
}

INSTANTIATE_TEST_SUITE_P(Layouts, IndexTreeConfigs, ::testing::ValuesIn(kConfigs));

// ---- equal keys straddling leaves ---------------------------------------------------------

TEST(IndexTreeFind, FirstOfEqualKeysAcrossLeaves)
{
    TREE t({3, true, 22});
    // 17 entries a page: 60 equal keys cover several leaves, between others.
    for (uint32_t v = 0; v < 40; ++v) t.Insert(v * 2);
    std::vector<uint32_t> equal;
    for (int i = 0; i < 60; ++i) equal.push_back(t.Insert(31));
    for (uint32_t v = 0; v < 40; ++v) {
        if (v * 2 + 1 != 31) t.Insert(v * 2 + 1);
    }
    t.Check();

    INDEXCURSOR c;
    ASSERT_TRUE(t.tree->Find(t.Key(31).data(), true, c));
    EXPECT_EQ(t.tree->RecordAt(c), equal.front());
    uint32_t firstRank = t.tree->Rank(c);
    for (size_t i = 0; i < equal.size(); ++i) {
        EXPECT_EQ(t.tree->RecordAt(c), equal[i]) << i;
        if (i + 1 < equal.size()) {
            ASSERT_TRUE(t.tree->Next(c));
        }
    }
    // The place after the last equal key: the next entry is greater.
    ASSERT_TRUE(t.tree->Find(t.Key(31).data(), false, c));
    if (!t.tree->AtEntry(c)) {
        ASSERT_TRUE(t.tree->Next(c));
    }
    EXPECT_EQ(t.tree->Rank(c), firstRank + 60);
    EXPECT_EQ(GetBE32(t.tree->KeyAt(c)), 32u);
    // A missing key: the place of the next greater one.
    ASSERT_FALSE(t.tree->Find(t.Key(1000).data(), true, c));
    EXPECT_FALSE(t.tree->AtEntry(c));
    // At the last entry Next stays put; at the first Prev does.
    ASSERT_TRUE(t.tree->Last(c));
    const uint32_t last = t.tree->RecordAt(c);
    EXPECT_FALSE(t.tree->Next(c));
    EXPECT_EQ(t.tree->RecordAt(c), last);
    ASSERT_TRUE(t.tree->First(c));
    EXPECT_FALSE(t.tree->Prev(c));
    EXPECT_EQ(t.tree->Rank(c), 1u);

    // Look-back at every page boundary: equal keys that begin exactly at the
    // end of a leaf are still found from their first one.
    for (uint32_t extra = 0; extra < 20; ++extra) {
        TREE u({1, true, 22});
        for (uint32_t v = 0; v < 17 + extra; ++v) u.Insert(10);
        std::vector<uint32_t> eq;
        for (int i = 0; i < 40; ++i) eq.push_back(u.Insert(20));
        for (uint32_t v = 0; v < 30; ++v) u.Insert(30);
        ASSERT_TRUE(u.tree->Find(u.Key(20).data(), true, c)) << extra;
        EXPECT_EQ(u.tree->RecordAt(c), eq.front()) << extra;
    }
}

// ---- ranks and moves ------------------------------------------------------------------------

TEST(IndexTreeRank, CountedAndUncountedAgree)
{
    for (uint8_t flags : {uint8_t(0), uint8_t(1), uint8_t(3)}) {
        SCOPED_TRACE(int(flags));
        TREE t({flags, true, 8});
        std::mt19937 g(3);
        for (int i = 0; i < 5000; ++i) t.Insert(g() % 2000);
        const std::vector<uint32_t> want = t.Expected();
        const uint32_t n = uint32_t(want.size());
        INDEXCURSOR c;
        EXPECT_FALSE(t.tree->SeekRank(0, c, n));
        EXPECT_FALSE(t.tree->SeekRank(n + 1, c, n));
        ASSERT_TRUE(t.tree->SeekRank(n, c, n));
        EXPECT_EQ(t.tree->RecordAt(c), want.back());
        ASSERT_TRUE(t.tree->SeekRank(1, c, n));
        EXPECT_EQ(t.tree->RecordAt(c), want.front());

        // Relative moves from rank 2500.
        struct {
            int32_t by;
            bool done;
        } moves[] = {{0, true},      {1, true},    {-1, true},    {137, true},    {-2499, true},
                     {-2500, false}, {2500, true}, {2501, false}, {-4000, false}, {100000, false}};
        for (auto& m : moves) {
            ASSERT_TRUE(t.tree->SeekRank(2500, c, n));
            int32_t moved;
            const bool done = t.tree->Move(c, m.by, &moved);
            EXPECT_EQ(done, m.done) << m.by;
            if (m.done) {
                EXPECT_EQ(moved, m.by);
                EXPECT_EQ(t.tree->RecordAt(c), want[2500 + m.by - 1]) << m.by;
            } else if (flags & PGFLAG_COUNT) {
                EXPECT_EQ(moved, 0);
                EXPECT_EQ(t.tree->Rank(c), 2500u) << "the cursor stays";
            } else {
                // Uncounted: at the end reached, the entries passed counted.
                EXPECT_EQ(moved, m.by > 0 ? int32_t(n - 2500) : -2499);
                EXPECT_EQ(t.tree->RecordAt(c), m.by > 0 ? want.back() : want.front());
            }
        }
        // Distances between positions.
        INDEXCURSOR a, b;
        uint32_t d;
        ASSERT_TRUE(t.tree->SeekRank(17, a, n));
        ASSERT_TRUE(t.tree->SeekRank(4321, b, n));
        ASSERT_TRUE(t.tree->Distance(a, b, &d));
        EXPECT_EQ(d, 4321u - 17u);
        ASSERT_TRUE(t.tree->Distance(a, a, &d));
        EXPECT_EQ(d, 0u);
        EXPECT_FALSE(t.tree->Distance(b, a, &d));
        ASSERT_TRUE(t.tree->SeekRank(n, b, n));
        ASSERT_TRUE(t.tree->SeekRank(1, a, n));
        ASSERT_TRUE(t.tree->Distance(a, b, &d));
        EXPECT_EQ(d, n - 1);
    }
}

// ---- unique keys ---------------------------------------------------------------------------

TEST(IndexTreeUnique, DuplicateRefusedBeforeAnyWrite)
{
    TREE t({3, true, 8});
    for (uint32_t v = 0; v < 500; ++v) t.Insert(v * 3, true);
    const std::vector<uint8_t> before = t.pages.bytes;
    const int writes = t.pages.pageWrites;
    for (uint32_t v : {0u, 3u, 747u, 1497u})
        EXPECT_EQ(Code([&] { t.Insert(v, true); }), VXERR_DUPLICATE) << v;
    EXPECT_EQ(t.pages.pageWrites, writes);
    EXPECT_TRUE(t.pages.bytes == before);
    // Keys in between, before the first and after the last are accepted.
    for (uint32_t v : {1u, 1498u, 1500u}) EXPECT_EQ(Code([&] { t.Insert(v, true); }), 0) << v;
    t.Check();
}

// ---- space for a whole split cascade ---------------------------------------------------------

TEST(IndexTreeSpace, CascadeCheckedBeforeAnyWrite)
{
    TREE t({3, true, 22});
    // Ascending keys leave every page but the last of each level half full:
    // find a state where the next insertion splits a leaf, its parent and the root.
    uint32_t v = 0;
    INDEXNEED need;
    for (;; ++v) {
        need = t.tree->NeedForInsert(t.Key(v).data());
        if (need.pages >= 4 && need.depth >= 3) break;
        t.Insert(v);
        ASSERT_LT(v, 200000u);
    }
    EXPECT_EQ(need.pages, need.depth + 1u) << "every level splits, the root takes two pages";
    t.Check();
    // One page short: refused, nothing written, the tree unchanged.
    t.pages.maxPages = t.pages.top / PAGE + need.pages - 1;
    const std::vector<uint8_t> before = t.pages.bytes;
    const int writes = t.pages.pageWrites, allocations = t.pages.allocations;
    EXPECT_EQ(Code([&] { t.Insert(v); }), VXERR_FILEFULL2);
    EXPECT_EQ(t.pages.pageWrites, writes);
    EXPECT_EQ(t.pages.allocations, allocations);
    EXPECT_TRUE(t.pages.bytes == before);
    t.Check();
    // With the one page more, the whole cascade goes through.
    t.pages.maxPages += 1;
    EXPECT_EQ(Code([&] { t.Insert(v); }), 0);
    EXPECT_EQ(t.pages.allocations, allocations + int(need.pages));
    t.Check();
    // An insertion that splits nothing needs no page at all.
    t.pages.maxPages = t.pages.top / PAGE;
    need = t.tree->NeedForInsert(t.Key(0).data());
    EXPECT_EQ(need.pages, 0);
    EXPECT_EQ(Code([&] { t.Insert(0); }), 0);
    t.Check();
}

TEST(IndexTreeSpace, SeveralIndexesCheckedTogether)
{
    TREE a({3, true, 22}), b({3, true, 22});
    for (uint32_t v = 0; v < 17; ++v) {
        a.Insert(v);
        b.Insert(v);
    }
    // Each insertion would split its root (2 pages): the question is asked
    // for both before either is touched.
    INDEXNEED needs[2] = {a.tree->NeedForInsert(a.Key(99).data()), b.tree->NeedForInsert(b.Key(99).data())};
    EXPECT_EQ(needs[0].pages, 2);
    EXPECT_EQ(needs[1].pages, 2);
    EXPECT_EQ(needs[0].depth, 1);
    a.pages.maxPages = 4; // room for one of them only
    EXPECT_FALSE(a.pages.HasRoomFor(needs, 2));
    EXPECT_EQ(a.pages.lastNeed, 4u);
    a.pages.maxPages = 5;
    EXPECT_TRUE(a.pages.HasRoomFor(needs, 2));
}

// ---- through the page cache -------------------------------------------------------------------

TEST(IndexTreeCache, DeferredWritesGiveTheSameFile)
{
    CINDEXCACHE cache;
    cache.SetSize(100);
    cache.Start();
    TREE direct({3, true, 22}), cached({3, true, 22});
    cached.pages.cache = &cache;
    cached.pages.mode = 2;
    std::mt19937 g(5);
    std::vector<std::pair<uint32_t, uint32_t>> recs;
    for (int i = 0; i < 6000; ++i) {
        uint32_t v = g() % 500;
        direct.Insert(v);
        recs.emplace_back(v, cached.Insert(v));
    }
    for (size_t i = 0; i < recs.size(); i += 2) {
        direct.Delete(recs[i].first, recs[i].second);
        cached.Delete(recs[i].first, recs[i].second);
    }
    cached.Check();
    EXPECT_GT(cache.GetCounters().readHits, 0u);
    cache.FlushBase(0, 0, true);
    EXPECT_TRUE(direct.pages.bytes == cached.pages.bytes);
}

// ---- damaged pages ------------------------------------------------------------------------

TEST(IndexTreeCheck, DamagedPagesReported)
{
    TREE t({3, true, 8}, 5);
    for (uint32_t v = 0; v < 200; ++v) t.Insert(v);
    const uint32_t leaf = t.pages.slots.at(1000);
    struct {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        short code;
    } cases[] = {
        {"index number", [&](std::vector<uint8_t>& b) { PutBE16(&b[leaf + PG_INDEX16], 6); },
         short(-2102 - 5)},
        {"free kind", [&](std::vector<uint8_t>& b) { b[leaf + PG_KIND] = PGKIND_FREE; }, short(-2102 - 5)},
        {"used at capacity", [&](std::vector<uint8_t>& b) { PutBE16(&b[leaf + PG_USED], 488); },
         short(-2102 - 5)},
        {"used not whole entries", [&](std::vector<uint8_t>& b) { PutBE16(&b[leaf + PG_USED], 13); },
         short(-2102 - 5)},
        {"count", [&](std::vector<uint8_t>& b) { PutBE32(&b[leaf + PG_COUNT], 3); }, short(-2017)},
        {"next", [&](std::vector<uint8_t>& b) { PutBE32(&b[leaf + PG_NEXT], 0); }, short(-2017)},
        {"slot", [&](std::vector<uint8_t>&) { t.pages.slots[1000] = PAGE; }, short(-2017)},
        {"order", [&](std::vector<uint8_t>& b) { PutBE32(&b[leaf + 24 + 12 + 4], 999); }, short(-2017)},
    };
    const std::vector<uint8_t> good = t.pages.bytes;
    const auto slots = t.pages.slots;
    for (auto& c : cases) {
        t.pages.bytes = good;
        t.pages.slots = slots;
        c.damage(t.pages.bytes);
        EXPECT_EQ(Code([&] { t.tree->Verify(); }), c.code) << c.what;
    }
    // A root pointing to itself: the descent stops instead of looping.
    t.pages.bytes = good;
    const uint32_t hdr = PageHeaderLen(3);
    PutBE32(&t.pages.bytes[PAGE + hdr], PAGE);
    INDEXCURSOR c;
    EXPECT_NE(Code([&] { t.tree->First(c); }), 0);
    EXPECT_NE(Code([&] { t.tree->Verify(); }), 0);
}

// What the page source knows of a leaf spares only the record reads it
// covers. Known from the empty root on, every leaf is known whole and no
// record is read. Known afresh, a leaf costs one read beside the first
// insertion; an entry of it damaged since then is not looked at beside
// later ones, which write nothing but their own entry, and a split that
// would move it (and write its record's slot) is refused before any write.
TEST(IndexTreeCheck, KnownLeavesSpareOnlyTheChecksTheyCover)
{
    TREE t({3, true, 8}, 5);
    t.pages.knows = true;
    std::vector<uint32_t> order(400);
    for (uint32_t v = 0; v < order.size(); ++v) order[v] = 4 * v;
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    for (uint32_t v : order) t.Insert(v);
    EXPECT_EQ(t.pages.recordChecks, 0);
    for (const auto& e : t.model)
        EXPECT_EQ(t.pages.Known(t.pages.slots.at(e.second)), LEAFKNOWN::ENTRIES) << e.first;
    EXPECT_EQ(t.pages.Known(PAGE), LEAFKNOWN::NOTHING) << "the root became a branch";
    t.Check();

    // The base opened again: nothing known. The leaf of key 800, its entries.
    t.pages.known.clear();
    t.pages.recordChecks = 0;
    const uint32_t es = t.tree->EntrySize(), hdr = PageHeaderLen(3);
    const uint32_t leaf = t.pages.slots.at(t.model.find(800)->second);
    auto entries = [&] { return EntriesOf(t.pages, leaf, es); };
    auto keyAt = [&](uint32_t i) { return GetBE32(t.pages.Page(leaf) + hdr + i * es + 4); };
    ASSERT_GE(entries(), 4u);
    t.Insert(keyAt(0) + 1);
    EXPECT_EQ(t.pages.recordChecks, 1);
    EXPECT_EQ(t.pages.Known(leaf), LEAFKNOWN::PAGE);
    // The last entry (one a split always moves) now names a record whose
    // slot names another leaf.
    const uint32_t last = entries() - 1;
    const uint32_t damaged = t.pages.Get32(t.pages.Page(leaf) + hdr + last * es);
    t.pages.slots[damaged] = 2 * PAGE == leaf ? 3 * PAGE : 2 * PAGE;
    // Insertions up to the damaged entry: no more reads, until the split.
    short code = 0;
    for (uint32_t v = keyAt(last) - 1; code == 0; --v) {
        ASSERT_GT(v, keyAt(0)) << "the leaf never split";
        if (v % 4 == 0) continue;
        const std::vector<uint8_t> before = t.pages.bytes;
        const int writes = t.pages.pageWrites, checks = t.pages.recordChecks;
        const bool splits = t.tree->NeedForInsert(t.Key(v).data()).pages != 0;
        code = Code([&] { t.Insert(v); });
        if (!splits) {
            EXPECT_EQ(code, 0) << v;
            EXPECT_EQ(t.pages.recordChecks, checks) << v;
            continue;
        }
        EXPECT_EQ(code, -2102 - 5) << v;
        EXPECT_GT(t.pages.recordChecks, checks);
        EXPECT_EQ(t.pages.pageWrites, writes);
        EXPECT_TRUE(t.pages.bytes == before);
    }
    EXPECT_EQ(t.pages.Known(leaf), LEAFKNOWN::PAGE) << "damage found forgets nothing it knew";

    // Mended, the split checks the moved entries once: the new leaf is
    // known whole, the old one as before.
    t.pages.slots[damaged] = leaf;
    const int checks = t.pages.recordChecks;
    uint32_t v = keyAt(last) - 1;
    while (v % 4 == 0 || t.model.count(v)) --v;
    const uint32_t rec = t.Insert(v);
    EXPECT_GT(t.pages.recordChecks, checks);
    const uint32_t right = t.pages.Get32(t.pages.Page(leaf) + PG_NEXT);
    EXPECT_EQ(t.pages.Known(right), LEAFKNOWN::ENTRIES);
    EXPECT_EQ(t.pages.Known(leaf), LEAFKNOWN::PAGE);
    t.Check();

    // A deletion that finds its record's entry and key knows the page; a
    // page freed is forgotten.
    t.pages.known.clear();
    t.tree->Delete(t.pages.slots.at(rec), rec, t.Key(v).data());
    EXPECT_EQ(t.pages.Known(t.pages.slots.at(rec)), LEAFKNOWN::PAGE);
    t.pages.slots.erase(rec);
    t.model.erase(t.model.find(v));
    t.pages.known[right] = LEAFKNOWN::ENTRIES;
    while (t.pages.Get16(t.pages.Page(right) + PG_USED)) {
        const uint32_t r = t.pages.Get32(t.pages.Page(right) + hdr);
        const uint32_t key = GetBE32(t.pages.Page(right) + hdr + 4);
        t.Delete(key, r);
    }
    EXPECT_EQ(t.pages.Known(right), LEAFKNOWN::NOTHING);
    t.Check();
}

// Entries found to be their records' teach the page at once, and the whole
// leaf only when found one after the other from its first to its last with
// no change of the index between.
TEST(IndexTreeCheck, EntriesFoundInARunTeachTheWholeLeaf)
{
    TREE t({3, true, 8}, 5);
    t.pages.knows = true;
    for (uint32_t v = 0; v < 300; ++v) t.Insert(2 * v);
    INDEXCHAIN chain;
    INDEXTREEDEF def = t.tree->Def();
    def.chain = &chain;
    CVXINDEXTREE tree(def, t.pages, t.order);
    INDEXCURSOR c;
    ASSERT_TRUE(tree.First(c));
    ASSERT_TRUE(tree.Next(c));
    const uint32_t first = c.page, n = tree.EntryCount(c);
    // Read whole, skipping one, and interrupted by a change of the index.
    struct {
        const char* what;
        int skip;    // entry not found (-1: none)
        int changed; // entry before which the index changes (-1: never)
        LEAFKNOWN known;
    } const cases[] = {
        {"every entry in order", -1, -1, LEAFKNOWN::ENTRIES},
        {"one entry skipped", 5, -1, LEAFKNOWN::PAGE},
        {"a change half way", -1, 6, LEAFKNOWN::PAGE},
        {"the first entry skipped", 0, -1, LEAFKNOWN::PAGE},
    };
    for (const auto& k : cases) {
        t.pages.known.clear();
        chain = INDEXCHAIN();
        for (uint32_t i = 0; i < n; ++i) {
            if (int(i) == k.changed) {
                // Through a tree of the same index (the source's chain).
                t.pages.slots[5000] = 0;
                tree.Delete(tree.Insert(5000, t.Key(10001).data()), 5000);
                t.pages.slots.erase(5000);
            }
            tree.Load(first, c);
            c.offset = i * tree.EntrySize();
            if (int(i) != k.skip) tree.EntryFound(c);
        }
        EXPECT_EQ(t.pages.Known(first), k.known) << k.what;
    }
    t.Check();
}
