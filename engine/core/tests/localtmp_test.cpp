// Temporary files and indexes of the local back-end: their scratch files, the
// index trees in them, NewIndex with and without a filter, AddIndex, the
// limit of 127, and that a failed creation leaves no slot and no scratch file.
#include <algorithm>
#include <map>

#include "localtmp_records_test.h"
#include "vodex/core/pagecache.h"

using namespace localtest;
using VodexCore::tagDEFFILEINDEX;
using VodexCore::tagDEFSSINDEX;
using VodexCore::tagTMARQUEUR;

namespace {

class LocalTmp : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartManager();
        dir = Folder("localtmp");
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_'); // parameterised names
        path = dir + name + ".vdx";
        ASSERT_EQ(CreateBase(SET_60000, path, 200000), 0);
        base.reset(new CVXLOCAL(0, &notif));
        base->Init(GetModuleHandleA(nullptr), SET_60000); // the layouts the filter sees
        ASSERT_EQ(OpenBase(*base, path), 0);
        base->BaseRestore(); // the operations run inside a call bracket
    }
    void TearDown() override
    {
        FileIoReset();
        if (base && base->IsOpen()) {
            base->BaseFin();
            base->Ferme();
        }
    }
    // Articles numbered 1..n whose references run the other way ("R099" .. "R000" for 100).
    std::map<uint32_t, uint32_t> PutArticles(int n)
    {
        std::map<uint32_t, uint32_t> byNo; // number -> address
        for (int i = 1; i <= n; ++i) {
            char ref[16];
            snprintf(ref, sizeof ref, "R%03d", (n - i) * 7 % n);
            byNo[uint32_t(i)] = PutRecord(*base, F_ARTICLE, Article(ref, uint32_t(i)));
        }
        return byNo;
    }
    short NewRefIndex(uint32_t first, uint32_t last, VodexCore::VXFILTERPROC filter = nullptr,
                      void* user = nullptr, short source = I_AR_NO)
    {
        tagDEFSSINDEX part = {0, 20, 0}; // AR_Ref
        short idx = -1;
        base->NewIndex(F_ARTICLE, source, 0, &part, user, first, last, filter, &idx);
        return idx;
    }
    std::string RefOf(uint32_t rec)
    {
        LOCALRECHEADER h;
        std::vector<uint8_t> img(ARTICLE_LEN);
        base->Store().ReadRecord(rec, F_ARTICLE, h, nullptr, img.data(), true);
        return std::string(reinterpret_cast<char*>(&img[1]), img[0]);
    }
    uint32_t NoOf(uint32_t rec)
    {
        LOCALRECHEADER h;
        std::vector<uint8_t> img(ARTICLE_LEN);
        base->Store().ReadRecord(rec, F_ARTICLE, h, nullptr, img.data(), true);
        return LF::GetBE32(&img[20]);
    }
    int32_t TmpCount(short index) { return base->TmpIndexSlot(base->TmpIndex(index)).nCount; }
    void ExpectNoTmpLeft()
    {
        EXPECT_EQ(base->GetTmpIndexUsed(), 0);
        EXPECT_EQ(base->GetTmpIndexSlots(), 0);
        EXPECT_EQ(base->GetTmpFileUsed(), 0);
        EXPECT_EQ(base->GetTmpFileSlots(), 0);
    }

    std::string dir, path;
    CNOTIF notif;
    std::unique_ptr<CVXLOCAL> base;
};

// A temporary file of 16 bytes: a long number (big-endian) at 0 and a text at 4.
tagDEFFILEINDEX NumberIndex()
{
    tagDEFFILEINDEX d{};
    d.nPartNb = 0;
    d.parts[0] = {0, 4, 2};
    return d;
}
tagDEFFILEINDEX TextIndex()
{
    tagDEFFILEINDEX d{};
    d.nPartNb = 0;
    d.parts[0] = {4, 12, 0};
    return d;
}
std::vector<uint8_t> TmpRow(uint32_t n, const std::string& text)
{
    std::vector<uint8_t> r(16, 0);
    LF::PutBE32(&r[0], n);
    PutText(&r[4], 12, text);
    return r;
}

} // namespace

// ---- temporary files ---------------------------------------------------------------------

class LocalTmpCache : public LocalTmp, public ::testing::WithParamInterface<short> {};

TEST_P(LocalTmpCache, TmpFileRecordsWalkInEachIndexOrderAndGoWithTheFile)
{
    base->ICache(GetParam());
    tagDEFFILEINDEX ix[2] = {NumberIndex(), TextIndex()};
    short file = 0, first = 0;
    base->NewFile(16, 2, ix, &file, &first);
    EXPECT_EQ(uint16_t(file), 0xFFFF);
    EXPECT_EQ(uint16_t(first), 0xFFFF);
    ASSERT_EQ(base->GetFileNbInd(file), 2);
    const short second = base->GetFileIndex(file, 1);
    EXPECT_EQ(uint16_t(second), 0xFFFE);
    EXPECT_EQ(base->IndexEntry(second), 1);

    // Enough records for trees of three levels (entries of 8 and 16 bytes).
    const int n = 2000;
    std::vector<uint32_t> adr(n);
    for (int i = 0; i < n; ++i) {
        const uint32_t v = uint32_t(i) * 7919u % uint32_t(n);
        char t[12];
        snprintf(t, sizeof t, "T%05u", uint32_t(n - 1) - v);
        adr[v] = PutTmpRecord(*base, file, TmpRow(v, t).data());
    }
    // By number: 0, 1, 2 ...; by text: the other way.
    std::vector<uint32_t> byNumber = WalkTmp(*base, first), byText = WalkTmp(*base, second);
    ASSERT_EQ(byNumber.size(), size_t(n));
    EXPECT_EQ(byNumber, adr);
    std::reverse(byText.begin(), byText.end());
    EXPECT_EQ(byText, adr);
    // Every page sound, every record's slot naming its leaf.
    CTMPINDEXACCESS(*base, first).Tree().Verify();
    CTMPINDEXACCESS(*base, second).Tree().Verify();
    // The records read back whole.
    CTMPFILE& f = VodexCore::VodexFile::LocalTmpFile(*base, file);
    uint8_t img[16];
    LOCALRECHEADER h;
    f.Read(adr[1234], h, nullptr, img);
    EXPECT_EQ(LF::GetBE32(img), 1234u);
    EXPECT_EQ(h.owner, 1); // the two's complement of 0xFFFF
    EXPECT_EQ(h.creator, CREATOR);

    const std::string paths[3] = {f.File().ScratchPath(),
                                  CTMPINDEXACCESS(*base, first).Pages().Scratch().ScratchPath(),
                                  CTMPINDEXACCESS(*base, second).Pages().Scratch().ScratchPath()};
    for (const std::string& p : paths) EXPECT_TRUE(Exists(p)) << p;
    base->DisposeFile(file);
    for (const std::string& p : paths) EXPECT_FALSE(Exists(p)) << p;
    ExpectNoTmpLeft();
    EXPECT_EQ(Code([&] { base->DisposeFile(file); }), VodexCore::VXERR_NOSUCHFILE);
}

INSTANTIATE_TEST_SUITE_P(CacheModes, LocalTmpCache, ::testing::Values(short(0), short(1), short(2)));

TEST_F(LocalTmp, RecordsOfATmpFileAreCheckedBeforeUse)
{
    tagDEFFILEINDEX ix = NumberIndex();
    short file = 0, first = 0;
    base->NewFile(16, 1, &ix, &file, &first);
    const uint32_t a = PutTmpRecord(*base, file, TmpRow(5, "x").data());
    CTMPFILE& f = VodexCore::VodexFile::LocalTmpFile(*base, file);
    LOCALRECHEADER h;
    EXPECT_TRUE(f.IsRecord(a));
    // Not a record address: the zero page, inside a block, past the end.
    for (uint32_t bad : {0u, 100u, a + 4, a + 4096, 0xFFFFFFF0u})
        EXPECT_EQ(Code([&] { f.Read(bad, h, nullptr, nullptr); }), VodexCore::VXERR_BADBLOCKREAD) << bad;
    f.MarkFree(a);
    EXPECT_FALSE(f.IsRecord(a));
    EXPECT_EQ(Code([&] { f.Read(a, h, nullptr, nullptr); }), -2428);
    // Its own index stays with it.
    EXPECT_EQ(Code([&] { base->DisposeIndex(first); }), VodexCore::VXERR_BADFUNCTION);
    EXPECT_EQ(Code([&] { base->DisposeIndex(I_AR_REF); }), VodexCore::VXERR_BADINDEXNUM);
    EXPECT_EQ(Code([&] { base->DisposeFile(F_ARTICLE); }), VodexCore::VXERR_NOSUCHFILE);
}

// ---- temporary indexes on a file of the base ---------------------------------------------

TEST_F(LocalTmp, NewIndexOrdersTheFileByItsOwnKey)
{
    const int n = 300;
    std::map<uint32_t, uint32_t> byNo = PutArticles(n);
    notif.msgs.clear();
    const short t = NewRefIndex(0, 0);
    EXPECT_EQ(uint16_t(t), 0xFFFF);
    EXPECT_EQ(base->IndexEntry(t), -1);
    EXPECT_EQ(base->GetRec(t), F_ARTICLE);
    EXPECT_EQ(TmpCount(t), n);
    std::vector<uint32_t> recs = WalkTmp(*base, t);
    ASSERT_EQ(recs.size(), size_t(n));
    for (size_t i = 1; i < recs.size(); ++i) EXPECT_LT(RefOf(recs[i - 1]), RefOf(recs[i]));
    CTMPINDEXACCESS(*base, t).Tree().Verify();

    // Progress: begin, one step per record, end.
    ASSERT_EQ(notif.msgs.size(), size_t(n + 2));
    EXPECT_EQ(notif.msgs.front().kind, 1);
    EXPECT_EQ(notif.msgs.front().file, 0);
    EXPECT_EQ(notif.msgs.front().op, VodexCore::VXPROC_TMPINDEX);
    EXPECT_EQ(notif.msgs[1].kind, 2);
    EXPECT_EQ(notif.msgs.back().kind, 3);

    // Bounded by two records of the source: numbers 10 to 20 in number order.
    const short b = NewRefIndex(byNo[10], byNo[20]);
    EXPECT_EQ(uint16_t(b), 0xFFFE);
    EXPECT_EQ(TmpCount(b), 11);
    std::vector<uint32_t> part = WalkTmp(*base, b);
    std::vector<uint32_t> nos;
    for (uint32_t r : part) nos.push_back(NoOf(r));
    std::sort(nos.begin(), nos.end());
    for (uint32_t i = 0; i < nos.size(); ++i) EXPECT_EQ(nos[i], 10 + i);

    // A temporary index as the source gives the same records.
    const short c = NewRefIndex(0, 0, nullptr, nullptr, t);
    EXPECT_EQ(WalkTmp(*base, c), recs);
    // Disposing of the first frees its number for the next one.
    base->DisposeIndex(t);
    EXPECT_EQ(uint16_t(NewRefIndex(uint32_t(-1), uint32_t(-1))), 0xFFFF);
}

namespace {
struct FILTERCTX {
    int calls = 0;
    short answer = -1; // -1: keep even numbers
    std::string scratch;
    CVXLOCAL* base = nullptr;
};
short CALLBACK EvenFilter(void* user, void* record)
{
    FILTERCTX& c = *static_cast<FILTERCTX*>(user);
    ++c.calls;
    if (c.base && c.scratch.empty())
        c.scratch = CTMPINDEXACCESS(*c.base, short(0xFFFF)).Pages().Scratch().ScratchPath();
    if (c.answer >= 0 || c.answer < -1) return c.answer;
    // The record comes in application layout: the number in machine order.
    int32_t no;
    memcpy(&no, static_cast<uint8_t*>(record) + 20, 4);
    return no % 2 == 0 ? 1 : 0;
}
} // namespace

TEST_F(LocalTmp, FilterChoosesTheRecordsAndRunsOutsideTheBracket)
{
    PutArticles(60);
    FILTERCTX ctx;
    const short t = NewRefIndex(0, 0, EvenFilter, &ctx);
    EXPECT_EQ(ctx.calls, 60);
    EXPECT_EQ(TmpCount(t), 30);
    for (uint32_t r : WalkTmp(*base, t)) EXPECT_EQ(NoOf(r) % 2, 0u);
    // The file's marker was left on a record of the source index, the bracket as found.
    tagTMARQUEUR m;
    base->GetMarqueur(F_ARTICLE, &m);
    EXPECT_EQ(m.nValid, 1);
    EXPECT_EQ(m.nIndex, I_AR_NO);
    EXPECT_EQ(base->GetUseCount(), 1);
    EXPECT_EQ(base->GetCurProc(), VodexCore::VXPROC_TMPINDEX);

    // A filter that takes nothing: an empty index counting 0.
    FILTERCTX none;
    none.answer = 0;
    const short e = NewRefIndex(0, 0, EvenFilter, &none);
    EXPECT_EQ(TmpCount(e), 0);
    EXPECT_TRUE(WalkTmp(*base, e).empty());
}

TEST_F(LocalTmp, AddIndexTakesAKeyAnImageOrTheRecordItself)
{
    std::map<uint32_t, uint32_t> byNo = PutArticles(5);
    const short t = NewRefIndex(uint32_t(-1), uint32_t(-1));
    EXPECT_EQ(TmpCount(t), 0);
    // From the file, from an image (whatever the record holds), from a key.
    base->AddIndex(t, byNo[1], nullptr, nullptr);
    std::vector<uint8_t> img = Article("AAA", 2);
    base->AddIndex(t, byNo[2], img.data(), nullptr);
    uint8_t key[128] = {};
    PutText(key, 20, "ZZZ");
    base->AddIndex(t, byNo[3], nullptr, key);
    EXPECT_EQ(TmpCount(t), 3);
    std::vector<uint32_t> recs = WalkTmp(*base, t);
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(recs[0], byNo[2]);
    EXPECT_EQ(recs[1], byNo[1]);
    EXPECT_EQ(recs[2], byNo[3]);
    // Only a live record of the index's file, only a temporary index.
    EXPECT_NE(Code([&] { base->AddIndex(t, 12345, nullptr, key); }), 0);
    EXPECT_EQ(Code([&] { base->AddIndex(I_AR_REF, byNo[4], nullptr, nullptr); }),
              VodexCore::VXERR_BADINDEXNUM);
    EXPECT_EQ(TmpCount(t), 3);
}

TEST_F(LocalTmp, TheHundredAndTwentyEighthIsRefused)
{
    PutArticles(3);
    std::vector<short> made;
    for (int i = 0; i < 127; ++i) made.push_back(NewRefIndex(uint32_t(-1), uint32_t(-1)));
    EXPECT_EQ(uint16_t(made.back()), 0xFFFF - 126);
    short out = 7;
    tagDEFSSINDEX part = {0, 20, 0};
    EXPECT_EQ(Code([&] { base->NewIndex(F_ARTICLE, I_AR_NO, 0, &part, nullptr, 0, 0, nullptr, &out); }),
              VodexCore::VXERR_TOOMANYTEMP);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(base->GetTmpIndexUsed(), 127);
    // A temporary file's own indexes count among them: its creation is undone.
    tagDEFFILEINDEX ix = NumberIndex();
    short file = 0, first = 0;
    EXPECT_EQ(Code([&] { base->NewFile(16, 1, &ix, &file, &first); }), VodexCore::VXERR_TOOMANYTEMP);
    EXPECT_EQ(base->GetTmpFileUsed(), 0);
    for (short i : made) base->DisposeIndex(i);
    ExpectNoTmpLeft();
    base->NewFile(16, 1, &ix, &file, &first);
    EXPECT_EQ(uint16_t(file), 0xFFFF);
}

// ---- failures leave nothing behind ---------------------------------------------------------

TEST_F(LocalTmp, AFailedNewIndexLeavesNoSlotAndNoScratchFile)
{
    std::map<uint32_t, uint32_t> byNo = PutArticles(20);
    const int before = ScratchFileCount();
    struct CASE {
        const char* what;
        short answer; // filter answer (-1: keep even), or 0 without filter
        int cancelAt; // progress step that cancels
        uint32_t first;
        short code;
    } cases[] = {
        {"filter fails", 2, 0, 0, 2},
        {"filter gives an engine code", -2416, 0, 0, -2416},
        {"cancelled", -1, 5, 0, VodexCore::VXERR_CANCELLED},
        {"first not in the index", -1, 0, 12345, -2411},
    };
    for (const CASE& c : cases) {
        FILTERCTX ctx;
        ctx.answer = c.answer;
        ctx.base = base.get();
        notif.msgs.clear();
        notif.steps = 0;
        notif.cancelAtStep = c.cancelAt;
        short out = 9;
        tagDEFSSINDEX part = {0, 20, 0};
        EXPECT_EQ(
            Code([&] { base->NewIndex(F_ARTICLE, I_AR_NO, 0, &part, &ctx, c.first, 0, EvenFilter, &out); }),
            c.code)
            << c.what;
        notif.cancelAtStep = 0;
        EXPECT_EQ(out, 0) << c.what;
        ExpectNoTmpLeft();
        EXPECT_EQ(ScratchFileCount(), before) << c.what;
        if (!ctx.scratch.empty()) {
            EXPECT_FALSE(Exists(ctx.scratch)) << c.what;
        }
        EXPECT_EQ(base->GetUseCount(), 1) << c.what;
        // A build that began also ended.
        if (!notif.msgs.empty()) {
            EXPECT_EQ(notif.msgs.back().kind, 3) << c.what;
        }
    }
    // Nothing was lost either: the next index is 0xFFFF and holds every record.
    const short t = NewRefIndex(0, 0);
    EXPECT_EQ(uint16_t(t), 0xFFFF);
    EXPECT_EQ(TmpCount(t), 20);
    (void)byNo;
}

TEST_F(LocalTmp, AFailedNewFileLeavesNoSlotAndNoScratchFile)
{
    tagDEFFILEINDEX ix[3] = {NumberIndex(), TextIndex(), NumberIndex()};
    const int before = ScratchFileCount();
    // Writes of the creation: the file's zero page, then two pages per index.
    for (DWORD failAt = 1; failAt <= 7; ++failAt) {
        FileIoReset();
        FileIoFailAt(VXFILEIO_WRITE, failAt, -3039);
        short file = 0, first = 0;
        EXPECT_EQ(Code([&] { base->NewFile(16, 3, ix, &file, &first); }), -3039) << failAt;
        FileIoReset();
        ExpectNoTmpLeft();
        EXPECT_EQ(ScratchFileCount(), before) << failAt;
    }
    // A field list the engine refuses: nothing made either.
    VodexCore::tagDEFSQLFIELD bad{};
    bad.nType = 99;
    short file = 0;
    short numbers[3] = {};
    EXPECT_EQ(Code([&] { base->NewTmpFile(1, &bad, 0, 3, ix, numbers, &file); }),
              VodexCore::VXERR_BADFIELDTYPE);
    ExpectNoTmpLeft();
    short first = 0;
    base->NewFile(16, 3, ix, &file, &first);
    EXPECT_EQ(uint16_t(file), 0xFFFF);
    EXPECT_EQ(uint16_t(first), 0xFFFF);
    EXPECT_EQ(ScratchFileCount(), before + 4);
}

TEST_F(LocalTmp, ClosingTheBaseDisposesOfEverythingAndLeavesItSound)
{
    PutArticles(40);
    tagDEFFILEINDEX ix[2] = {NumberIndex(), TextIndex()};
    short file = 0, first = 0;
    base->NewFile(16, 2, ix, &file, &first);
    for (uint32_t i = 0; i < 30; ++i) PutTmpRecord(*base, file, TmpRow(i, "t").data());
    NewRefIndex(0, 0);
    base->ICache(2); // deferred pages of temporary indexes must not reach anything at close
    NewRefIndex(0, 0);
    const int before = ScratchFileCount();
    EXPECT_GE(before, 5);
    base->BaseFin();
    ASSERT_EQ(base->Ferme(), 0);
    EXPECT_EQ(ScratchFileCount(), before - 5);
    KeepForChecker(path, "localtmp_close.vdx");
}
