// Numbers and bookkeeping of temporary indexes and files.
#include <vector>

#include <gtest/gtest.h>

#include "vodex_fake_test.h"

using namespace vxtest;

namespace {

class TempNumbers : public ::testing::Test {
protected:
    void SetUp() override { vx.LoadSet(SET_CIAL); }

    short NewIndexOn(short file)
    {
        tagDEFSSINDEX part{0, 2, 1};
        short n = 0;
        vx.NewTmpIndex(file, 1, 0, &part, &n);
        return n;
    }
    short NewFileWith(short nIndex, short* indexes = nullptr)
    {
        std::vector<tagDEFFILEINDEX> ind(static_cast<size_t>(nIndex));
        for (short i = 0; i < nIndex; ++i) {
            ind[i].nPartNb = 0;
            ind[i].parts[0] = {static_cast<uint16_t>(2 * i), 2, 1};
        }
        std::vector<short> numbers(static_cast<size_t>(nIndex) + 1);
        short f = 0;
        vx.NewTmpFile(0, nullptr, 40, nIndex, ind.data(), numbers.data(), &f);
        if (indexes)
            for (short i = 0; i < nIndex; ++i) indexes[i] = numbers[i];
        return f;
    }

    CFAKEVODEX vx;
};

} // namespace

TEST_F(TempNumbers, IndexesCountDownFrom0xFFFFAndStopAt127)
{
    for (int i = 0; i < VX_MAXTMP; ++i) {
        const short n = NewIndexOn(0);
        ASSERT_EQ(static_cast<uint16_t>(n), 0xFFFF - i);
    }
    EXPECT_EQ(vx.GetTmpIndexUsed(), 127);
    EXPECT_EQ(CodeOf([&] { NewIndexOn(0); }), -2610);
    EXPECT_EQ(vx.GetTmpIndexUsed(), 127);
    EXPECT_EQ(vx.tmpIndexCreates, 127); // the refused one never reached the back-end

    // A freed number is the next one given.
    EXPECT_EQ(vx.DisposeTmpIndex(static_cast<short>(0xFFFF)), 0);
    EXPECT_EQ(static_cast<uint16_t>(NewIndexOn(1)), 0xFFFF);
}

TEST_F(TempNumbers, FilesHaveTheirOwnCountdownAndLimit)
{
    NewIndexOn(0); // an index does not use up a file number
    for (int i = 0; i < VX_MAXTMP; ++i) ASSERT_EQ(static_cast<uint16_t>(NewFileWith(0)), 0xFFFF - i);
    EXPECT_EQ(CodeOf([&] { NewFileWith(0); }), -2610);
    EXPECT_EQ(vx.GetTmpFileUsed(), 127);
    EXPECT_EQ(vx.GetTmpFileSlots(), 127);
}

TEST_F(TempNumbers, FirstAfterDisposeAndTablesShrink)
{
    const short a = NewIndexOn(0), b = NewIndexOn(0);
    EXPECT_EQ(static_cast<uint16_t>(a), 0xFFFF);
    EXPECT_EQ(static_cast<uint16_t>(b), 0xFFFE);
    vx.DisposeTmpIndex(a);
    EXPECT_EQ(vx.GetTmpIndexSlots(), 2); // a free slot before one in use stays
    EXPECT_EQ(CodeOf([&] { vx.ValidIndex(a); }), -2374);
    EXPECT_EQ(NewIndexOn(0), a);
    vx.DisposeTmpIndex(b);
    EXPECT_EQ(vx.GetTmpIndexSlots(), 1); // trailing free slots are released
    vx.DisposeTmpIndex(a);
    EXPECT_EQ(vx.GetTmpIndexSlots(), 0);
    EXPECT_EQ(CodeOf([&] { vx.DisposeTmpIndex(a); }), -2374);
}

TEST_F(TempNumbers, DescriptionsOfTemporaryNumbers)
{
    const short onBase = NewIndexOn(2);
    EXPECT_EQ(vx.GetRec(onBase), 2);
    EXPECT_EQ(vx.IndexEntry(onBase), -1); // a temporary index on a file of the base
    EXPECT_EQ(vx.IndGetDesc(onBase)->nFlags, 0);
    EXPECT_EQ(vx.IndGetDesc(onBase)->parts[0].nType, 1);

    short idx[3];
    const short f = NewFileWith(3, idx);
    EXPECT_EQ(vx.GetRecLen(f), 40);
    EXPECT_EQ(vx.GetFileNbInd(f), 3);
    for (short r = 0; r < 3; ++r) {
        EXPECT_EQ(vx.GetFileIndex(f, r), idx[r]);
        EXPECT_EQ(vx.IndexEntry(idx[r]), r);
        EXPECT_EQ(vx.GetRec(idx[r]), f);
    }
    EXPECT_EQ(CodeOf([&] { vx.ValidRecord(f); }), 0);
    EXPECT_EQ(CodeOf([&] { vx.ValidRecord(static_cast<short>(f - 1)); }), -2426);
}

TEST_F(TempNumbers, RecordLengthFromFieldsAndBadFieldType)
{
    tagDEFSQLFIELD fields[3] = {{0, 1, "a"}, {20, 8, "b"}, {0, 7, "c"}};
    short f = 0;
    vx.NewTmpFile(3, fields, 0, 0, nullptr, nullptr, &f);
    EXPECT_EQ(vx.GetRecLen(f), 30);

    tagDEFSQLFIELD bad[2] = {{0, 1, "a"}, {2, 4, "b"}}; // a character of length 2
    short g = 0;
    EXPECT_EQ(CodeOf([&] { vx.NewTmpFile(2, bad, 0, 0, nullptr, nullptr, &g); }), -2617);
    EXPECT_EQ(vx.GetTmpFileUsed(), 1);
    EXPECT_EQ(vx.tmpFileCreates, 1);
}

TEST_F(TempNumbers, DisposingAFileDisposesItsIndexes)
{
    short idx[2];
    const short f = NewFileWith(2, idx);
    tagDEFSSINDEX part{4, 2, 1};
    short extra = 0;
    vx.NewTmpIndex(f, 1, 0, &part, &extra); // built on the file later
    EXPECT_EQ(vx.GetTmpIndexUsed(), 3);
    EXPECT_EQ(vx.DisposeTmpFile(f), 0);
    EXPECT_EQ(vx.GetTmpIndexUsed(), 0);
    EXPECT_EQ(vx.GetTmpFileUsed(), 0);
    EXPECT_EQ(vx.tmpIndexDisposes, 3);
    EXPECT_EQ(vx.tmpFileDisposes, 1);
    EXPECT_EQ(static_cast<uint16_t>(NewIndexOn(0)), 0xFFFF);
}

TEST_F(TempNumbers, BackEndFailureLeavesNothingBehind)
{
    vx.tmpIndexResult = -2417;
    EXPECT_EQ(CodeOf([&] { NewIndexOn(0); }), -2417);
    EXPECT_EQ(vx.GetTmpIndexUsed(), 0);
    EXPECT_EQ(vx.GetTmpIndexSlots(), 0);
    vx.tmpIndexResult = 0;

    // The second index of a new file fails: the first index and the file go.
    vx.failIndexCreateAt = vx.tmpIndexCreates + 2;
    EXPECT_EQ(CodeOf([&] { NewFileWith(3); }), -2417);
    EXPECT_EQ(vx.GetTmpIndexUsed(), 0);
    EXPECT_EQ(vx.GetTmpFileUsed(), 0);
    EXPECT_EQ(vx.GetTmpFileSlots(), 0);
    EXPECT_EQ(vx.tmpIndexDisposes, 1);
    EXPECT_EQ(vx.tmpFileDisposes, 1);

    vx.tmpFileResult = -3002;
    EXPECT_EQ(CodeOf([&] { NewFileWith(1); }), -3002);
    EXPECT_EQ(vx.GetTmpFileUsed(), 0);
    EXPECT_EQ(vx.tmpFileDisposes, 1); // its back-end part never existed
}

TEST_F(TempNumbers, KeyPartsMustFitTheRecordAndTheKey)
{
    const unsigned short len = vx.GetRecLen(0);
    short n = 0;
    tagDEFSSINDEX beyond{static_cast<uint16_t>(len - 1), 2, 1};
    EXPECT_EQ(CodeOf([&] { vx.NewTmpIndex(0, 1, 0, &beyond, &n); }), -2430);
    tagDEFSSINDEX parts[16];
    for (auto& p : parts) p = {0, 10, 20};
    short fileNo = NewFileWith(0);
    EXPECT_EQ(CodeOf([&] { vx.NewTmpIndex(fileNo, 1, 15, parts, &n); }), -2430); // 160-byte key
    EXPECT_EQ(CodeOf([&] { vx.NewTmpIndex(0, 1, 16, parts, &n); }), -2430);      // 17 parts
    EXPECT_EQ(vx.GetTmpIndexUsed(), 0);
}

TEST_F(TempNumbers, CloseDisposesEverything)
{
    NewFileWith(2);
    NewIndexOn(1);
    vx.DisposeAll();
    EXPECT_EQ(vx.GetTmpIndexUsed(), 0);
    EXPECT_EQ(vx.GetTmpFileUsed(), 0);
    EXPECT_EQ(vx.GetTmpIndexSlots(), 0);
}
