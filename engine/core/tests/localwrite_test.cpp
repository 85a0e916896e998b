// Inserting, rewriting and deleting records of the local back-end on real
// base files: counters, unique and fixed keys, long texts, the changed-key
// mask, one flush per operation, a full base and a rewrite that fails.
#include "localnav_test.h"

using namespace navtest;

namespace {

// Set 3160 (0x60000): file 0 articles, index 0 on the reference (unique,
// fixed), index 1 on the number (counter), long text zone 0; file 1
// families, index 2 on (code, type), unique.
std::vector<uint8_t> Article(CBASE& b, const std::string& ref, uint32_t no, const std::string& notes)
{
    std::vector<uint8_t> img = b.Image(0);
    b.PutText(img, 0, 0, ref);
    b.PutLong(img, 1, 0, no);
    b.PutLongText(img, 0, 0, notes);
    return img;
}

tagTMARQUEUR Find(CBASE& b, short index, std::vector<uint8_t>& img)
{
    tagTMARQUEUR m{};
    int32_t fi = 0;
    EXPECT_EQ(b->ReadSearch(index, 17, img.data(), &m, &fi), 0);
    return m;
}

} // namespace

TEST(LocalWrite, CountersUniqueAndFixedKeys)
{
    CBASE b(SET_60000, "counters");
    std::vector<uint8_t> a1 = Article(b, "A1", 0, "premier");
    std::vector<uint8_t> a2 = Article(b, "A2", 0, "second");
    std::vector<uint8_t> a7 = Article(b, "A7", 7, "");
    ASSERT_NE(b.Insert(0, a1), 0u);
    EXPECT_EQ(b.GetLong(a1, 1, 0), 1u) << "the first number of an empty index";
    ASSERT_NE(b.Insert(0, a2), 0u);
    EXPECT_EQ(b.GetLong(a2, 1, 0), 2u);
    ASSERT_NE(b.Insert(0, a7), 0u);

    // Refusals leave the file as it was, byte for byte.
    const std::vector<uint8_t> before = b.Snapshot();
    short code = 0;
    std::vector<uint8_t> dupNo = Article(b, "A8", 7, "x");
    EXPECT_EQ(b.Insert(0, dupNo, &code), 0u);
    EXPECT_EQ(code, -2608) << "a given number must be new (second index)";
    std::vector<uint8_t> dupRef = Article(b, "A1", 0, "x");
    EXPECT_EQ(b.Insert(0, dupRef, &code), 0u);
    EXPECT_EQ(code, -2608);
    std::vector<uint8_t> r = Article(b, "A1", 0, "");
    tagTMARQUEUR m = Find(b, 0, r);
    std::vector<uint8_t> changed = r;
    b.PutText(changed, 0, 0, "AX");
    EXPECT_EQ(Code([&] { b->UpdateRecord(0, changed.data(), &m, 0); }), -2609) << "fixed key";
    changed = r;
    b.PutLong(changed, 1, 0, 99);
    EXPECT_EQ(Code([&] { b->UpdateRecord(0, changed.data(), &m, 0); }), -2609) << "counter";
    EXPECT_EQ(b.Snapshot(), before);

    std::vector<uint8_t> a9 = Article(b, "A9", 0, "");
    ASSERT_NE(b.Insert(0, a9), 0u);
    EXPECT_EQ(b.GetLong(a9, 1, 0), 8u) << "the greatest number plus one";

    // A rewrite of the long text alone changes no key.
    r = Article(b, "A1", 0, "");
    m = Find(b, 0, r);
    EXPECT_EQ(b.GetLongText(r, 0, 0), "premier");
    b.PutLongText(r, 0, 0, std::string(290, 'n'));
    uint16_t mask = 0xFFFF;
    ASSERT_EQ(Code([&] { mask = b->UpdateRecord(0, r.data(), &m, 0); }), 0);
    EXPECT_EQ(mask, 0);
    EXPECT_EQ(b->GetLastMod(0), 0);
    EXPECT_EQ(b.GetLongText(b.Read(0, m.nRec), 0, 0), std::string(290, 'n'));
    // The same again: the unchanged text keeps its block, one write in all
    // (the change's record in the log; the base gets it at a checkpoint).
    FileIoReset();
    ASSERT_EQ(Code([&] { mask = b->UpdateRecord(0, r.data(), &m, 0); }), 0);
    EXPECT_EQ(FileIoGetCount(VXFILEIO_WRITE), 1u);
    EXPECT_EQ(FileIoGetCount(VXFILEIO_FLUSH), 1u);

    // Families: a unique key that may change.
    auto family = [&](const std::string& code) {
        std::vector<uint8_t> f = b.Image(1);
        b.PutText(f, 2, 0, code);
        return f;
    };
    std::vector<uint8_t> f1 = family("F1"), f2 = family("F2");
    const uint32_t adr1 = b.Insert(1, f1), adr2 = b.Insert(1, f2);
    tagTMARQUEUR fm = Find(b, 2, f2);
    std::vector<uint8_t> to = family("F1");
    EXPECT_EQ(Code([&] { b->UpdateRecord(1, to.data(), &fm, 0); }), -2608);
    to = family("F0");
    ASSERT_EQ(Code([&] { mask = b->UpdateRecord(1, to.data(), &fm, 0); }), 0);
    EXPECT_EQ(mask, 1);
    EXPECT_EQ(b->GetLastMod(1), 1);
    EXPECT_EQ(b.Walk(2), (std::vector<uint32_t>{adr2, adr1}));
    for (short i = 0; i < 3; ++i) EXPECT_EQ(b.Verify(i), 0);
    b.Keep("write_counters");
}

TEST(LocalWrite, RewritesAndOneFlushPerOperation)
{
    // Set 3140 (0x40000): clients, index 0 on the code (unique), index 1 on
    // (name, code).
    CBASE b(SET_40000, "rewrites");
    auto client = [&](int i, const std::string& name) {
        std::vector<uint8_t> img = b.Image(0);
        b.PutText(img, 0, 0, "C" + std::to_string(1000 + i));
        b.PutText(img, 1, 0, name);
        return img;
    };
    std::vector<uint32_t> adr;
    for (int i = 0; i < 300; ++i) {
        std::vector<uint8_t> img = client(i, "N" + std::to_string(i % 7));
        FileIoReset();
        adr.push_back(b.Insert(0, img));
        ASSERT_NE(adr.back(), 0u);
        EXPECT_EQ(FileIoGetCount(VXFILEIO_FLUSH), 1u) << "insert " << i;
    }

    // A key change: the mask names the index's rank in the file.
    std::vector<uint8_t> img = client(10, "");
    tagTMARQUEUR m = Find(b, 0, img);
    b.PutText(img, 1, 0, "Zorro");
    uint16_t mask = 0;
    FileIoReset();
    ASSERT_EQ(Code([&] { mask = b->UpdateRecord(0, img.data(), &m, 0); }), 0);
    EXPECT_EQ(FileIoGetCount(VXFILEIO_FLUSH), 1u);
    EXPECT_EQ(mask, 1 << 1);
    EXPECT_EQ(b->GetLastMod(0), 1 << 1);
    EXPECT_EQ(b.Walk(1).back(), adr[10]);
    EXPECT_EQ(b.GetText(b.Read(0, adr[10]), 1, 0), "Zorro");

    // No change at all: one write (header and record in the log), no index
    // page.
    m = Find(b, 0, img);
    FileIoReset();
    ASSERT_EQ(Code([&] { mask = b->UpdateRecord(0, img.data(), &m, 0); }), 0);
    EXPECT_EQ(mask, 0);
    EXPECT_EQ(FileIoGetCount(VXFILEIO_WRITE), 1u);
    EXPECT_EQ(FileIoGetCount(VXFILEIO_FLUSH), 1u);

    // Deletes, one flush each; the order of the others stays.
    std::vector<uint32_t> left;
    for (int i = 0; i < 300; ++i) {
        if (i % 3) {
            left.push_back(adr[size_t(i)]);
            continue;
        }
        std::vector<uint8_t> d = client(i, "");
        tagTMARQUEUR dm = Find(b, 0, d);
        FileIoReset();
        ASSERT_EQ(Code([&] { b->DeleteRecord(0, &dm, 0); }), 0);
        // The log's flush; when the log is emptied, the base's and the log's.
        const DWORD flushes = FileIoGetCount(VXFILEIO_FLUSH);
        EXPECT_TRUE(flushes == 1 || flushes == 3) << "delete " << i << ": " << flushes;
    }
    uint32_t count = 0;
    b->GetNbElem(0, 0, &count);
    EXPECT_EQ(count, 200u);
    EXPECT_EQ(b.Walk(0), left);
    EXPECT_EQ(b.Verify(0), 0);
    EXPECT_EQ(b.Verify(1), 0);
    b.Keep("write_rewrites");
}

// A base that cannot grow is filled until it refuses: the refusal leaves
// every index and the records as they were.
TEST(LocalWrite, FullBaseRefusesInsertUnchanged)
{
    CBASE b(SET_60000, "full", 90000);
    b->SetGrowSize(0);
    short code = 0;
    int n = 0;
    for (; n < 5000 && code == 0; ++n) {
        std::vector<uint8_t> img = Article(b, "P" + std::to_string(n), 0, std::string(size_t(n % 280), 'q'));
        b.Insert(0, img, &code);
    }
    EXPECT_TRUE(code == -2416 || code == -2417) << code;
    uint32_t count = 0;
    b->GetNbElem(0, 0, &count);
    EXPECT_EQ(count, uint32_t(n - 1));
    const std::vector<uint32_t> w0 = b.Walk(0), w1 = b.Walk(1);
    EXPECT_EQ(w0.size(), size_t(count));
    for (int k = 0; k < 3; ++k) {
        std::vector<uint8_t> img = Article(b, "Q" + std::to_string(k), 0, std::string(270, 'z'));
        short again = 0;
        b.Insert(0, img, &again);
        EXPECT_TRUE(again == -2416 || again == -2417) << again;
    }
    b->GetNbElem(0, 0, &count);
    EXPECT_EQ(count, uint32_t(n - 1));
    EXPECT_EQ(b.Walk(0), w0);
    EXPECT_EQ(b.Walk(1), w1);
    EXPECT_EQ(b.Verify(0), 0);
    EXPECT_EQ(b.Verify(1), 0);
    b.Keep("write_full");
}

// Rewrites with the n-th write failing, for every n: one changes a long
// text (articles of set 3160), one a key (families): each either fails and
// leaves record, indexes and long texts as they were, or (the failure past
// the record's write) completes.
TEST(LocalWrite, FailingRewriteLeavesEverythingAsItWas)
{
    std::string tmpl;
    {
        CBASE t(SET_60000, "failrw_template");
        for (int i = 0; i < 5; ++i) {
            std::vector<uint8_t> a = Article(t, "R" + std::to_string(i), 0, "texte " + std::to_string(i));
            ASSERT_NE(t.Insert(0, a), 0u);
            std::vector<uint8_t> f = t.Image(1);
            t.PutText(f, 2, 0, "F" + std::to_string(i));
            ASSERT_NE(t.Insert(1, f), 0u);
        }
        tmpl = t.Path();
    }
    const std::string longer = "un texte bien plus long que le premier, " + std::string(200, '-');
    struct CASE {
        short file, index;
        const char* key;
    } cases[] = {{0, 0, "R2"}, {1, 2, "F2"}};
    for (const CASE& c : cases) {
        bool completed = false;
        for (DWORD n = 1; n < 60 && !completed; ++n) {
            SCOPED_TRACE(testing::Message() << "file " << c.file << ", write " << n << " fails");
            CBASE b(SET_60000, tmpl, "failrw");
            std::vector<uint8_t> img = b.Image(c.file);
            b.PutText(img, c.index, 0, c.key);
            tagTMARQUEUR m = Find(b, c.index, img);
            const std::vector<uint8_t> old = img;
            const std::vector<uint32_t> w0 = b.Walk(0), w1 = b.Walk(1), w2 = b.Walk(2);
            if (c.file == 0) {
                b.PutLongText(img, 0, 0, longer);
            } else {
                b.PutText(img, 2, 0, "F9");
            }

            FileIoReset();
            FileIoFailAt(VXFILEIO_WRITE, n, -3112);
            const short code = Code([&] { b->UpdateRecord(c.file, img.data(), &m, 0); });
            const DWORD writes = FileIoGetCount(VXFILEIO_WRITE);
            const DWORD flushes = FileIoGetCount(VXFILEIO_FLUSH);
            FileIoReset();
            const std::vector<uint8_t> now = b.Read(c.index, m.nRec);
            if (code == 0) {
                completed = writes < n;
                EXPECT_EQ(now, img);
            } else {
                EXPECT_EQ(code, -3112);
                // The undo is committed before the failure is passed on: one
                // flush, two when the change's own record reached the log.
                EXPECT_TRUE(flushes == 1 || flushes == 2) << flushes;
                EXPECT_EQ(now, old);
                EXPECT_EQ(b.Walk(0), w0);
                EXPECT_EQ(b.Walk(1), w1);
                EXPECT_EQ(b.Walk(2), w2);
                if (n <= 6) {
                    b.Keep("write_failrw_" + std::to_string(c.file) + "_" + std::to_string(n));
                }
            }
            for (short i = 0; i < 3; ++i) EXPECT_EQ(b.Verify(i), 0);
        }
        EXPECT_TRUE(completed);
    }
}

// Inserts whose log write fails, each before the same insert succeeds: every
// leaf split the growing base makes is first made and undone. A split moves
// records to the new leaf by writing their slots without reading them, so
// the undo must put back the leaf each slot named, byte for byte.
TEST(LocalWrite, FailedInsertsUndoTheSlotsTheirSplitsMoved)
{
    CBASE b(SET_60000, "failsplit");
    int failed = 0;
    for (int i = 0; i < 160; ++i) {
        SCOPED_TRACE(testing::Message() << "insert " << i);
        // Keys in a scattered order, so that splits happen in the middle of
        // the reference index as well as at the counter's end.
        const std::string ref = "S" + std::to_string((i * 37) % 160 + 1000);
        const std::vector<uint8_t> before = b.Snapshot();
        std::vector<uint8_t> img = Article(b, ref, 0, "texte");
        FileIoReset();
        FileIoFailAt(VXFILEIO_WRITE, 1, -3112);
        short code = 0;
        b.Insert(0, img, &code);
        FileIoReset();
        if (code != 0) {
            ++failed;
            EXPECT_EQ(code, -3112);
            ASSERT_EQ(b.Snapshot(), before) << "a failed insert left the base changed";
        }
        img = Article(b, ref, 0, "texte");
        ASSERT_NE(b.Insert(0, img), 0u);
    }
    EXPECT_GT(failed, 150);
    EXPECT_EQ(b.Verify(0), 0);
    EXPECT_EQ(b.Verify(1), 0);
}
