// Buffered files: reads served from the 2048-byte block, positioning inside
// and outside it, and writes at the logical position.
#include "testutil.h"

using namespace vxtest;

namespace {

class FileBuf : public TempDirTest {
protected:
    Bytes data;
    HFILEBUF f = nullptr;

    void Make(size_t size)
    {
        data = Pattern(size);
        WriteAll(P("f"), data);
        ASSERT_EQ(FileBufOpen(P("f").c_str(), &f, FILEOPEN_SHARED), 0);
        FileIoReset();
    }

    void TearDown() override
    {
        if (f) FileBufClose(f);
        TempDirTest::TearDown();
    }

    // Reads count bytes and checks they are the file's bytes from pos on.
    void ExpectRead(DWORD pos, DWORD count, short code = 0)
    {
        Bytes got(count + 1);
        DWORD n = 99999;
        EXPECT_EQ(FileBufRead(f, got.data(), count, &n), code) << "at " << pos;
        DWORD expected = std::min<DWORD>(count, static_cast<DWORD>(data.size()) - pos);
        ASSERT_EQ(n, expected) << "at " << pos;
        EXPECT_TRUE(std::equal(got.begin(), got.begin() + n, data.begin() + pos)) << "at " << pos;
    }

    DWORD Pos()
    {
        DWORD pos = 0;
        EXPECT_EQ(FileBufGetPos(f, &pos), 0);
        return pos;
    }

    DWORD Reads() { return FileIoGetCount(VXFILEIO_READ); }
};

TEST_F(FileBuf, SmallReadsAreServedFromOneBlock)
{
    Make(5000);
    for (DWORD pos = 0; pos < 2040; pos += 10) ExpectRead(pos, 10);
    EXPECT_EQ(Reads(), 1u);
    ExpectRead(2040, 10); // crosses into the second block
    EXPECT_EQ(Reads(), 2u);
    EXPECT_EQ(Pos(), 2050u);
}

TEST_F(FileBuf, LargeReadSpansBlocks)
{
    Make(5000);
    ExpectRead(0, 3000);
    EXPECT_EQ(Reads(), 2u);
    ExpectRead(3000, 1000);
    EXPECT_EQ(Pos(), 4000u);
}

TEST_F(FileBuf, ReadEndingEarly)
{
    Make(2054);
    ASSERT_EQ(FileBufSetPos(f, FILE_BEGIN, 2050), 0);
    ExpectRead(2050, 10, VXFILE_ERR_EOF); // 4 bytes left
    ExpectRead(2054, 10, VXFILE_ERR_EOF); // nothing left
}

TEST_F(FileBuf, RequestServedByTheLastShortBlockSucceeds)
{
    Make(3000);
    ExpectRead(0, 2040);
    ExpectRead(2040, 900); // the refill is short (952 bytes) but covers it
    EXPECT_EQ(Pos(), 2940u);
    ExpectRead(2940, 60);
    ExpectRead(3000, 1, VXFILE_ERR_EOF);
}

TEST_F(FileBuf, PositioningInsideTheBlockReadsNothing)
{
    Make(5000);
    ExpectRead(0, 100);
    ASSERT_EQ(FileBufSetPos(f, FILE_CURRENT, 10), 0);
    EXPECT_EQ(Pos(), 110u);
    ExpectRead(110, 20);
    ASSERT_EQ(FileBufSetPos(f, FILE_BEGIN, 2048), 0); // the block's end is inside
    ASSERT_EQ(FileBufSetPos(f, FILE_BEGIN, 5), 0);
    ExpectRead(5, 20);
    ASSERT_EQ(FileBufSetPos(f, FILE_CURRENT, static_cast<DWORD>(-15)), 0); // back, as 32-bit arithmetic
    ExpectRead(10, 20);
    EXPECT_EQ(Reads(), 1u);
}

TEST_F(FileBuf, PositioningOutsideTheBlockMovesTheFile)
{
    Make(5000);
    ExpectRead(0, 100);
    ASSERT_EQ(FileBufSetPos(f, FILE_BEGIN, 4000), 0);
    EXPECT_EQ(Pos(), 4000u);
    ExpectRead(4000, 100);
    ASSERT_EQ(FileBufSetPos(f, FILE_CURRENT, 500), 0);
    ExpectRead(4600, 100);
    ASSERT_EQ(FileBufSetPos(f, FILE_BEGIN, 0), 0); // before the block
    ExpectRead(0, 10);
    ASSERT_EQ(FileBufSetPos(f, FILE_END, 0), 0);
    EXPECT_EQ(Pos(), 5000u);
    ExpectRead(5000, 10, VXFILE_ERR_EOF);
    EXPECT_EQ(FileBufSetPos(f, 3, 0), -3087);
    DWORD size = 0;
    EXPECT_EQ(FileBufSetPosEOF(f, &size), 0);
    EXPECT_EQ(size, 5000u);
}

TEST_F(FileBuf, WriteGoesToTheLogicalPosition)
{
    Make(6000);
    ExpectRead(0, 3000);
    ExpectRead(3000, 2000);
    EXPECT_EQ(Pos(), 5000u);
    DWORD n = 0;
    ASSERT_EQ(FileBufWrite(f, "WXYZ", 4, &n), 0);
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(Pos(), 5004u);
    memcpy(&data[5000], "WXYZ", 4);
    ExpectRead(5004, 100);
    ASSERT_EQ(FileBufSetPos(f, FILE_BEGIN, 4990), 0);
    ExpectRead(4990, 20); // the written bytes are read back, not a stale block
    EXPECT_EQ(ReadAll(P("f")), data);

    ASSERT_EQ(FileBufSetEOF(f, 100), 0);
    data.resize(100);
    ASSERT_EQ(FileBufSetPos(f, FILE_BEGIN, 50), 0);
    ExpectRead(50, 100, VXFILE_ERR_EOF);
}

TEST_F(FileBuf, FailedRefillLeavesTheBufferInvalid)
{
    Make(5000);
    ExpectRead(0, 2048);
    FileIoFailAt(VXFILEIO_READ, 1, -3023);
    char buf[10];
    DWORD n = 77;
    EXPECT_EQ(FileBufRead(f, buf, 10, &n), -3023);
    EXPECT_EQ(n, 0u);
    // The next read starts from the file's own position.
    ExpectRead(2048, 10);
}

TEST_F(FileBuf, OpenFailureLeavesNothing)
{
    HFILEBUF g = reinterpret_cast<HFILEBUF>(1);
    EXPECT_EQ(FileBufOpen(P("missing").c_str(), &g, FILEOPEN_SHARED), -3002);
    EXPECT_EQ(g, nullptr);
}

} // namespace
