// Record navigation of the local back-end on real base files: walks in both
// directions, searches of every kind, ranks, relative moves, counts, and the
// positions a delete leaves.
#include "localnav_test.h"

#include <map>
#include <random>

using namespace navtest;

namespace {

struct MODELREC {
    uint32_t adr;
    uint32_t no;
    std::string text;
};

// Fills file 0 of a base of set 3120 or 3132: index 0 on the number, index 1
// on the text (3132: text and number). Texts repeat, so equal keys of index
// 1 must come back in insertion order (3120).
std::vector<MODELREC> Fill(CBASE& b, int n, unsigned seed)
{
    std::vector<uint32_t> nos(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) nos[size_t(i)] = uint32_t(3 * i + 3);
    std::shuffle(nos.begin(), nos.end(), std::mt19937(seed));
    std::vector<MODELREC> model;
    for (uint32_t no : nos) {
        std::vector<uint8_t> img = b.Image(0);
        b.PutLong(img, 0, 0, no);
        char t[16];
        snprintf(t, sizeof t, "T%03u", no % 50);
        b.PutText(img, 1, 0, t);
        const uint32_t adr = b.Insert(0, img);
        if (!adr) break;
        model.push_back({adr, no, t});
    }
    return model;
}

std::vector<uint32_t> Order(std::vector<MODELREC> m, bool byText, bool textThenNo)
{
    if (!byText)
        std::sort(m.begin(), m.end(), [](const MODELREC& a, const MODELREC& b) { return a.no < b.no; });
    else
        std::stable_sort(m.begin(), m.end(), [&](const MODELREC& a, const MODELREC& b) {
            if (a.text != b.text) return a.text < b.text;
            return textThenNo && a.no < b.no;
        });
    std::vector<uint32_t> out;
    for (const MODELREC& r : m) out.push_back(r.adr);
    return out;
}

class LocalNavFill : public ::testing::TestWithParam<short> {};

} // namespace

// Filled, walked both ways in every index, ranked, moved, counted, emptied:
// once on uncounted pages (0x20003) and once on counted ones (0x30002).
TEST_P(LocalNavFill, WalkRankMoveCountAndEmpty)
{
    const short set = GetParam();
    const bool counted = set != SET_20003;
    CBASE b(set, "fill_" + std::to_string(set));
    // Uncounted pages through the page cache (written through), counted ones
    // straight to the file.
    if (!counted) b.Cache(1);
    const int N = 700;
    std::vector<MODELREC> model = Fill(b, N, 7);
    ASSERT_EQ(model.size(), size_t(N));
    uint32_t count = 0;
    b->GetNbElem(0, 0, &count);
    EXPECT_EQ(count, uint32_t(N));

    const std::vector<uint32_t> byNo = Order(model, false, false);
    const std::vector<uint32_t> byText = Order(model, true, counted);
    for (short i = 0; i < 2; ++i) {
        const std::vector<uint32_t>& want = i == 0 ? byNo : byText;
        EXPECT_EQ(b.Walk(i), want) << "index " << i;
        std::vector<uint32_t> back(want.rbegin(), want.rend());
        EXPECT_EQ(b.Walk(i, false), back) << "index " << i;
        EXPECT_EQ(b.Verify(i), 0);
    }

    // Ranks, and the two ends.
    std::vector<uint8_t> img = b.Image(0);
    tagTMARQUEUR m{};
    int32_t fi = 0;
    for (uint32_t r : {1u, 2u, 350u, 699u, 700u}) {
        ASSERT_EQ(b->LectNb(0, r, img.data(), &m, &fi), 0) << r;
        EXPECT_EQ(fi, 0);
        EXPECT_EQ(m.nRec, byNo[r - 1]) << r;
        EXPECT_EQ(b.GetLong(img, 0, 0), 3 * r);
    }
    for (uint32_t r : {0u, 701u}) {
        EXPECT_EQ(b->LectNb(0, r, img.data(), &m, &fi), 1) << r;
        EXPECT_EQ(fi, 1);
    }
    if (!counted) {
        // Uncounted pages: the last rank is walked to from the last record,
        // not through the whole index.
        FileIoReset();
        ASSERT_EQ(b->LectNb(0, 1, img.data(), &m, &fi), 0);
        const DWORD firstReads = FileIoGetCount(VXFILEIO_READ);
        FileIoReset();
        ASSERT_EQ(b->LectNb(0, N, img.data(), &m, &fi), 0);
        EXPECT_LE(FileIoGetCount(VXFILEIO_READ), firstReads + 2);
        EXPECT_EQ(m.nRec, byNo.back());
    }

    // Relative moves from the first record, back, and beyond the end.
    ASSERT_EQ(b->ReadFirst(0, img.data(), &m, &fi), 0);
    int32_t moved = 0;
    ASSERT_EQ(b->GetRelative(0, 123, img.data(), &moved, &m, &fi), 0);
    EXPECT_EQ(moved, 123);
    EXPECT_EQ(m.nRec, byNo[123]);
    ASSERT_EQ(b->GetRelative(0, -100, img.data(), &moved, &m, &fi), 0);
    EXPECT_EQ(m.nRec, byNo[23]);
    const tagTMARQUEUR at23 = m;
    EXPECT_EQ(b->GetRelative(0, N, img.data(), &moved, &m, &fi), 1);
    EXPECT_EQ(fi, 1);
    if (counted) {
        EXPECT_EQ(moved, 0);
        EXPECT_EQ(m.nRec, at23.nRec) << "the marker stays";
    } else {
        EXPECT_EQ(moved, N - 1 - 23);
        EXPECT_EQ(m.nRec, byNo.back()) << "stopped on the last record";
    }
    m = at23;
    EXPECT_EQ(b->GetRelative(0, -24, img.data(), &moved, &m, &fi), 1);
    EXPECT_EQ(fi, 1);

    // Counts between records and the first/last flags.
    uint32_t n = 99;
    EXPECT_EQ(b->Count(0, byNo[5], byNo[5], &n), 0);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(b->Count(0, byNo.front(), byNo.back(), &n), 0);
    EXPECT_EQ(n, uint32_t(N - 1));
    EXPECT_EQ(b->Count(1, byText[10], byText[400], &n), 0);
    EXPECT_EQ(n, 390u);
    EXPECT_EQ(b->Count(0, byNo[300], byNo[200], &n), 1);
    short flags = 0;
    b->LastFirst(0, byNo.front(), &flags);
    EXPECT_EQ(flags, 1);
    b->LastFirst(0, byNo.back(), &flags);
    EXPECT_EQ(flags, 2);
    b->LastFirst(0, byNo[300], &flags);
    EXPECT_EQ(flags, 0);
    b.Keep("nav_filled_" + std::to_string(set));

    // Emptied from both ends; then the freed pages serve again first.
    for (int k = 0;; ++k) {
        const short r = k % 2 ? b->ReadFirst(1, img.data(), &m, &fi) : b->ReadLast(0, img.data(), &m, &fi);
        if (r) break;
        ASSERT_EQ(Code([&] { b->DeleteRecord(0, &m, 0); }), 0) << k;
    }
    b->GetNbElem(0, 0, &count);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(b->ReadFirst(0, img.data(), &m, &fi), 1);
    EXPECT_EQ(fi, 1);
    EXPECT_EQ(b->ReadLast(1, nullptr, &m, &fi), 1);
    EXPECT_EQ(b.Verify(0), 0);
    EXPECT_EQ(b.Verify(1), 0);
    EXPECT_NE(b->Store().Dyn().freePage, 0u);
    const uint32_t used = b->Store().Dyn().indexUsed;
    std::vector<MODELREC> again = Fill(b, 100, 3);
    EXPECT_EQ(b->Store().Dyn().indexUsed, used) << "freed pages are taken before new space";
    EXPECT_EQ(b.Walk(0), Order(again, false, false));
    b.Keep("nav_refilled_" + std::to_string(set));
}

INSTANTIATE_TEST_SUITE_P(Versions, LocalNavFill, ::testing::Values(SET_20003, SET_30002));

namespace {

// Records of numbers 10, 20 x 3, 30 (index 0 of set 3132), told apart by
// their text "r<seq>"; with many, the 20s straddle several leaves.
struct SEARCHBASE {
    CBASE b;
    explicit SEARCHBASE(int twenties) : b(SET_30002, "search_" + std::to_string(twenties))
    {
        int seq = 0;
        auto add = [&](uint32_t no) {
            std::vector<uint8_t> img = b.Image(0);
            b.PutLong(img, 0, 0, no);
            b.PutText(img, 1, 0, "r" + std::to_string(seq++));
            b.Insert(0, img);
        };
        add(30);
        for (int i = 0; i < twenties; ++i) add(20);
        add(10);
    }
};

struct SEARCHCASE {
    short kind;
    uint32_t key;
    short status; // or the failure code
    int32_t fi;
    uint32_t no;  // number read; 0 when nothing is read
    bool firstOf; // the first 20 inserted ("r1")
};

} // namespace

TEST(LocalNav, SearchKinds)
{
    const SEARCHCASE cases[] = {
        {9, 20, 0, 0, 10, false},     {9, 10, 1, 1, 0, false},  {10, 20, 0, 0, 30, false},
        {10, 25, 0, 0, 30, false},    {10, 30, 1, 1, 0, false}, {11, 20, 0, 0, 20, true},
        {11, 25, 1, 0, 20, false},    {11, 5, 0, 1, 10, false}, {12, 25, 1, 0, 30, false},
        {12, 35, 0, 1, 30, false},    {12, 20, 0, 0, 20, true}, {17, 20, 0, 0, 20, true},
        {17, 25, -2607, 0, 0, false}, {0, 20, 0, 0, 20, true},
    };
    for (int twenties : {3, 150}) {
        SEARCHBASE s(twenties);
        CBASE& b = s.b;
        for (const SEARCHCASE& c : cases) {
            SCOPED_TRACE(testing::Message() << twenties << " twenties, kind " << c.kind << " key " << c.key);
            std::vector<uint8_t> img = b.Image(0);
            b.PutLong(img, 0, 0, c.key);
            const std::vector<uint8_t> asked = img;
            tagTMARQUEUR m{};
            int32_t fi = -1;
            short st = 0;
            const short code = Code([&] { st = b->ReadSearch(0, c.kind, img.data(), &m, &fi); });
            if (c.status < 0) {
                EXPECT_EQ(code, c.status);
                EXPECT_EQ(img, asked) << "the buffer is left alone";
                continue;
            }
            ASSERT_EQ(code, 0);
            EXPECT_EQ(st, c.status);
            EXPECT_EQ(fi, c.fi);
            if (c.no == 0) {
                EXPECT_EQ(m.nValid, 0);
                EXPECT_EQ(b.GetLong(img, 0, 0), c.key) << "nothing read";
                continue;
            }
            EXPECT_EQ(m.nValid, 1);
            EXPECT_EQ(b.GetLong(img, 0, 0), c.no);
            if (c.firstOf) {
                EXPECT_EQ(b.GetText(img, 1, 0), "r1");
            }
            if (c.kind == 11 && c.key == 25) {
                EXPECT_EQ(b.GetText(img, 1, 0), "r" + std::to_string(twenties));
            }
        }
        std::vector<uint8_t> img = b.Image(0);
        b.PutLong(img, 0, 0, 20);
        EXPECT_EQ(b->TestKey(0, img.data()), 0);
        b.PutLong(img, 0, 0, 21);
        EXPECT_EQ(b->TestKey(0, img.data()), 1);
        // Equal keys come back in insertion order, across leaves.
        std::vector<uint32_t> all = b.Walk(0);
        ASSERT_EQ(all.size(), size_t(twenties + 2));
        for (int i = 0; i < twenties; ++i)
            EXPECT_EQ(b.GetText(b.Read(0, all[size_t(i) + 1]), 1, 0), "r" + std::to_string(i + 1));
    }
}

TEST(LocalNav, NextAndPreviousAfterDelete)
{
    CBASE b(SET_30002, "afterdelete");
    std::map<uint32_t, uint32_t> adr;
    for (uint32_t no = 1; no <= 200; ++no) {
        std::vector<uint8_t> img = b.Image(0);
        b.PutLong(img, 0, 0, no);
        b.PutText(img, 1, 0, "x");
        adr[no] = b.Insert(0, img);
    }
    std::vector<uint8_t> img = b.Image(0);
    int32_t fi = 0;
    auto at = [&](uint32_t no) {
        tagTMARQUEUR m{};
        b.PutLong(img, 0, 0, no);
        EXPECT_EQ(b->ReadSearch(0, 17, img.data(), &m, &fi), 0);
        return m;
    };
    // A record in the middle, then two neighbours (the second one's
    // follower is gone already).
    const uint32_t steps[][3] = {{100, 101, 99}, {62, 63, 61}, {61, 63, 60}};
    for (const auto& st : steps) {
        const uint32_t no = st[0];
        tagTMARQUEUR m = at(no);
        ASSERT_EQ(Code([&] { b->DeleteRecord(0, &m, 0); }), 0);
        EXPECT_EQ(m.nValid, 0);
        EXPECT_EQ(m.nRec, 2u);
        tagTMARQUEUR n = m, p = m;
        ASSERT_EQ(b->ReadNext(0, img.data(), &n, &fi), 0);
        EXPECT_EQ(b.GetLong(img, 0, 0), st[1]);
        ASSERT_EQ(b->ReadPrevious(0, img.data(), &p, &fi), 0);
        EXPECT_EQ(b.GetLong(img, 0, 0), st[2]);
    }
    // The first record: both directions read the new first one.
    tagTMARQUEUR m = at(1);
    ASSERT_EQ(Code([&] { b->DeleteRecord(0, &m, 0); }), 0);
    EXPECT_EQ(m.nRec, 1u);
    tagTMARQUEUR n = m, p = m;
    ASSERT_EQ(b->ReadNext(0, img.data(), &n, &fi), 0);
    EXPECT_EQ(b.GetLong(img, 0, 0), 2u);
    ASSERT_EQ(b->ReadPrevious(0, img.data(), &p, &fi), 0);
    EXPECT_EQ(b.GetLong(img, 0, 0), 2u);
    // Deleting the record an insert positioned on: before the first record.
    b.PutLong(img, 0, 0, 500);
    tagTMARQUEUR w{};
    ASSERT_EQ(Code([&] { b->WriteRecord(0, img.data(), &w, nullptr, 0); }), 0);
    EXPECT_EQ(w.nIndex, 255);
    ASSERT_EQ(Code([&] { b->DeleteRecord(0, &w, 0); }), 0);
    EXPECT_EQ(w.nRec, 1u);
    EXPECT_EQ(w.nValid, 0);
    // Illegal markers.
    tagTMARQUEUR bad{};
    EXPECT_EQ(Code([&] { b->ReadNext(0, img.data(), &bad, &fi); }), -2411);
    bad.nRec = 40;
    bad.nValid = 1;
    EXPECT_EQ(Code([&] { b->ReadNext(0, img.data(), &bad, &fi); }), -2411);
    tagTMARQUEUR after = at(50);
    after.nValid = 0;
    after.nRec = 2;
    int32_t moved = 0;
    EXPECT_EQ(Code([&] { b->GetRelative(0, 1, img.data(), &moved, &after, &fi); }), -2411);
    tagTMARQUEUR unread{};
    EXPECT_EQ(Code([&] { b->DeleteRecord(0, &unread, 0); }), -2409);
    EXPECT_EQ(Code([&] { b->UpdateRecord(0, img.data(), &unread, 0); }), -2410);
    EXPECT_EQ(b.Verify(0), 0);
    EXPECT_EQ(b.Verify(1), 0);
    b.Keep("nav_afterdelete");
}

// A marker survives the splits of later inserts: it is found again from its
// record, and a marker of another index moves from its record's entry.
TEST(LocalNav, MarkersFollowSplitsAndIndexes)
{
    CBASE b(SET_30002, "markers");
    std::vector<uint8_t> img = b.Image(0);
    tagTMARQUEUR m{};
    int32_t fi = 0;
    for (uint32_t no = 1; no <= 40; ++no) {
        b.PutLong(img, 0, 0, no * 10);
        b.PutText(img, 1, 0, "k" + std::to_string(1000 - no));
        b.Insert(0, img);
    }
    b.PutLong(img, 0, 0, 200);
    ASSERT_EQ(b->ReadSearch(0, 17, img.data(), &m, &fi), 0);
    for (uint32_t no = 1; no <= 300; ++no) {
        std::vector<uint8_t> x = b.Image(0);
        b.PutLong(x, 0, 0, 195 + (no % 5));
        b.PutText(x, 1, 0, "z");
        b.Insert(0, x);
    }
    const tagTMARQUEUR kept = m;
    ASSERT_EQ(b->ReadNext(0, img.data(), &m, &fi), 0);
    EXPECT_EQ(b.GetLong(img, 0, 0), 210u);
    m = kept;
    ASSERT_EQ(b->ReadPrevious(0, img.data(), &m, &fi), 0);
    EXPECT_EQ(b.GetLong(img, 0, 0), 199u);
    // The same record in index 1 (text descending with the number).
    m = kept;
    ASSERT_EQ(b->ReadNext(1, img.data(), &m, &fi), 0);
    EXPECT_EQ(b.GetText(img, 1, 0), "k981");
    EXPECT_EQ(m.nIndex, 1);
}

// A temporary index on a file of the base keeps entries of records deleted
// since it was built: reads step past them. A temporary file takes inserts,
// rewrites and deletes through its own indexes.
TEST(LocalNav, TemporaryIndexAndFile)
{
    CBASE b(SET_30002, "temporary");
    std::map<uint32_t, uint32_t> adr;
    for (uint32_t no = 1; no <= 120; ++no) {
        std::vector<uint8_t> img = b.Image(0);
        b.PutLong(img, 0, 0, no);
        b.PutText(img, 1, 0, "t" + std::to_string(1000 - no));
        adr[no] = b.Insert(0, img);
    }
    const VodexCore::tagINDEXPART& text = b.Part(1, 0);
    VodexCore::tagDEFSSINDEX part = {text.nOffset, text.nLen, 0};
    short t = 0;
    b->BaseRestore();
    ASSERT_EQ(Code([&] { b->NewIndex(0, 0, 0, &part, nullptr, 0, 0, nullptr, &t); }), 0);
    b->BaseFin();
    std::vector<uint32_t> want;
    for (uint32_t no = 120; no >= 1; --no) want.push_back(adr[no]);
    EXPECT_EQ(b.Walk(t), want);

    // Records 60 and 120 (the first in text order) deleted through the file.
    std::vector<uint8_t> img = b.Image(0);
    tagTMARQUEUR m{};
    int32_t fi = 0;
    for (uint32_t no : {60u, 120u}) {
        b.PutLong(img, 0, 0, no);
        ASSERT_EQ(b->ReadSearch(0, 17, img.data(), &m, &fi), 0);
        ASSERT_EQ(Code([&] { b->DeleteRecord(0, &m, 0); }), 0);
        want.erase(std::find(want.begin(), want.end(), adr[no]));
    }
    EXPECT_EQ(b.Walk(t), want);
    std::vector<uint32_t> back(want.rbegin(), want.rend());
    EXPECT_EQ(b.Walk(t, false), back);
    b.PutText(img, 1, 0, "t940");
    EXPECT_EQ(Code([&] { b->ReadSearch(t, 17, img.data(), &m, &fi); }), -2607)
        << "an entry of a deleted record";
    EXPECT_EQ(b->ReadSearch(t, 12, img.data(), &m, &fi), 0);
    EXPECT_EQ(b.GetLong(img, 0, 0), 59u);
    EXPECT_EQ(b->IsRecInIndex(t, adr[60]), 1);
    EXPECT_EQ(b->IsValidPos(0, adr[60]), 0);
    EXPECT_EQ(b->IsValidPos(0, adr[61]), 1);
    EXPECT_EQ(b->IsRecIndexModified(t, adr[61]), 0);
    uint32_t count = 0;
    b->GetNbElem(0, t, &count);
    EXPECT_EQ(count, 120u) << "the index's own count";
    b->GetNbElem(0, 0, &count);
    EXPECT_EQ(count, 118u);
    ASSERT_EQ(b->LectNb(t, 2, img.data(), &m, &fi), 0);
    EXPECT_EQ(b.GetLong(img, 0, 0), 119u);
    EXPECT_EQ(b.Verify(t), 0);

    // A rewrite that changes the text leaves the temporary index's entry behind.
    b.PutLong(img, 0, 0, 10);
    ASSERT_EQ(b->ReadSearch(0, 17, img.data(), &m, &fi), 0);
    b.PutText(img, 1, 0, "zz");
    ASSERT_EQ(Code([&] { b->UpdateRecord(0, img.data(), &m, 0); }), 0);
    EXPECT_EQ(b->IsRecIndexModified(t, adr[10]), 1);
    tagTMARQUEUR at{};
    ASSERT_EQ(Code([&] { b->SetRecordPos(t, adr[10], img.data(), &at); }), 0);
    EXPECT_EQ(at.nIndex, t);
    EXPECT_EQ(b.GetText(img, 1, 0), "zz");

    // A temporary file: a number at 0, a text at 4; indexes on each.
    VodexCore::tagDEFFILEINDEX ix[2] = {};
    ix[0].parts[0] = {0, 4, 2};
    ix[1].parts[0] = {4, 12, 0};
    short file = 0, first = 0;
    ASSERT_EQ(Code([&] { b->NewFile(16, 2, ix, &file, &first); }), 0);
    const short second = b->GetFileIndex(file, 1);
    std::map<uint32_t, uint32_t> tadr;
    for (uint32_t no = 1; no <= 400; ++no) {
        std::vector<uint8_t> r(16, 0);
        VodexCore::StoreBE32(&r[0], no * 7 % 401);
        r[4] = 3;
        memcpy(&r[5], no % 2 ? "odd" : "eve", 3);
        tagTMARQUEUR w{};
        ASSERT_EQ(Code([&] { b->WriteRecord(file, r.data(), &w, nullptr, 0); }), 0);
        tadr[no * 7 % 401] = w.nRec;
    }
    std::vector<uint32_t> byNo;
    for (auto& kv : tadr) byNo.push_back(kv.second);
    EXPECT_EQ(b.Walk(first), byNo);
    // Rewrite number 5 to 1000, delete number 6.
    std::vector<uint8_t> r(16, 0);
    VodexCore::StoreBE32(&r[0], 5);
    ASSERT_EQ(b->ReadSearch(first, 17, r.data(), &m, &fi), 0);
    VodexCore::StoreBE32(&r[0], 1000);
    uint16_t mask = 0;
    ASSERT_EQ(Code([&] { mask = b->UpdateRecord(file, r.data(), &m, 0); }), 0);
    EXPECT_EQ(mask, 1);
    VodexCore::StoreBE32(&r[0], 6);
    ASSERT_EQ(b->ReadSearch(first, 17, r.data(), &m, &fi), 0);
    ASSERT_EQ(Code([&] { b->DeleteRecord(file, &m, 0); }), 0);
    byNo.erase(std::find(byNo.begin(), byNo.end(), tadr[6]));
    byNo.erase(std::find(byNo.begin(), byNo.end(), tadr[5]));
    byNo.push_back(tadr[5]);
    EXPECT_EQ(b.Walk(first), byNo);
    EXPECT_EQ(b.Walk(second).size(), 399u);
    b->GetNbElem(file, first, &count);
    EXPECT_EQ(count, 399u);
    EXPECT_EQ(b.Verify(first), 0);
    EXPECT_EQ(b.Verify(second), 0);
    b.Keep("nav_temporary");
}

// The block walk of recovery tools sees every block once, in address order,
// released ones included.
TEST(LocalNav, GetDirectWalksEveryBlock)
{
    CBASE b(SET_60000, "direct");
    std::vector<uint32_t> made;
    for (int i = 0; i < 40; ++i) {
        std::vector<uint8_t> img = b.Image(0);
        b.PutText(img, 0, 0, "D" + std::to_string(i));
        b.PutLongText(img, 0, 0, std::string(size_t(i) * 7, 'd'));
        made.push_back(b.Insert(0, img));
    }
    for (int i = 0; i < 40; i += 4) {
        tagTMARQUEUR m{};
        ASSERT_EQ(Code([&] { b->SetRecordPos(0, made[size_t(i)], nullptr, &m); }), 0);
        ASSERT_EQ(Code([&] { b->DeleteRecord(0, &m, 0); }), 0);
    }
    short kind = 0, owner = 0;
    uint32_t a = 0, size = 0, last = 0;
    std::vector<uint8_t> buf(20000);
    std::map<short, int> kinds;
    std::vector<uint32_t> records;
    while (b->GetDirect(&kind, &a, &size, buf.data(), &owner) == 0) {
        EXPECT_GT(a, last);
        last = a;
        ++kinds[kind];
        if (kind == 1) records.push_back(a);
    }
    EXPECT_EQ(kinds[1], 30);
    EXPECT_EQ(kinds[3], 30);
    EXPECT_EQ(kinds[2], 20) << "released records and their texts";
    std::vector<uint32_t> live;
    for (int i = 0; i < 40; ++i)
        if (i % 4) live.push_back(made[size_t(i)]);
    EXPECT_EQ(records, live);
}

// What a record header carries besides the record.
TEST(LocalNav, ProtectionStampsAndFreeFieldData)
{
    CBASE b(SET_60000, "header");
    std::vector<uint8_t> img = b.Image(0);
    b.PutText(img, 0, 0, "H1");
    const uint32_t a = b.Insert(0, img);
    short prot = -1;
    b->GetRecordProt(0, a, &prot);
    EXPECT_EQ(prot, 0);
    FileIoReset();
    b->SetRecordProt(0, a, 3);
    EXPECT_EQ(FileIoGetCount(VXFILEIO_FLUSH), 1u);
    b->GetRecordProt(0, a, &prot);
    EXPECT_EQ(prot, 3);
    uint16_t date = 0;
    uint32_t creator = 0, stamp = 7;
    b->GetRecordModification(0, a, &date, &creator, &stamp);
    EXPECT_NE(date, 0);
    EXPECT_EQ(creator, b->GetApplCreator());
    b->SetRecordModification(0, a, 0, 0x41424344, 0);
    uint16_t date2 = 0;
    b->GetRecordModification(0, a, &date2, &creator, nullptr);
    EXPECT_EQ(date2, date) << "0 keeps the field";
    EXPECT_EQ(creator, 0x41424344u);
    EXPECT_EQ(b->IsValidPos(0, a), 1);
    EXPECT_EQ(Code([&] { b->IsValidPos(0, 100); }), -2411);
    // Free-field data: none until written; with no free field declared its
    // length is 0 and nothing is stored.
    std::vector<uint8_t> aux(64, 0);
    EXPECT_EQ(b->GetAuxData(0, a, aux.data()), 1);
    EXPECT_EQ(b.Verify(0), 0);
}
