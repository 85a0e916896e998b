// Compression: gzip files both ways against the host's gzip, destinations
// that survive failures, and zlib buffers.
#include "testutil.h"

using namespace vxtest;

namespace {

std::string Sample()
{
    return HostDir(VXTEST_DATA_DIR) + "\\sample.bin";
}

class FileZip : public TempDirTest {
protected:
    PATHREF Ref(const std::string& path)
    {
        PATHREF r = {};
        strcpy(r.szPath, path.c_str());
        return r;
    }
};

TEST_F(FileZip, ExpandsWhatHostGzipMade)
{
    Bytes sample = ReadAll(Sample());
    ASSERT_GT(sample.size(), 10000u);
    ASSERT_TRUE(CopyFileA((Sample() + ".gz").c_str(), P("sample.bin.gz").c_str(), FALSE));
    PATHREF dest = {};
    ASSERT_EQ(FileUnCompress(P("sample.bin.gz").c_str(), &dest, 0, 0), 0);
    EXPECT_EQ(std::string(dest.szPath), P("sample.bin"));
    EXPECT_EQ(ReadAll(P("sample.bin")), sample);
}

// The host's gzip reads this file back (ctest vxfiles_gzip_check).
TEST_F(FileZip, WritesWhatHostGzipExpands)
{
    std::string out = HostDir(VXTEST_OUT_DIR) + "\\compressed.gz";
    DeleteFileA(out.c_str());
    PATHREF dest = Ref(out);
    ASSERT_EQ(FileCompress(Sample().c_str(), &dest), 0);
    Bytes gz = ReadAll(out);
    ASSERT_GT(gz.size(), 10u);
    EXPECT_EQ(static_cast<unsigned char>(gz[0]), 0x1F);
    EXPECT_EQ(static_cast<unsigned char>(gz[1]), 0x8B);
    EXPECT_LT(gz.size(), ReadAll(Sample()).size());

    // And this layer reads it back too.
    ASSERT_TRUE(CopyFileA(out.c_str(), P("c.gz").c_str(), FALSE));
    PATHREF back = {};
    ASSERT_EQ(FileUnCompress(P("c.gz").c_str(), &back, 0, 0), 0);
    EXPECT_EQ(std::string(back.szPath), P("c"));
    EXPECT_EQ(ReadAll(P("c")), ReadAll(Sample()));
}

TEST_F(FileZip, DefaultNamesAndReplacedDestination)
{
    WriteText(P("report.txt"), "premier contenu");
    PATHREF dest = {};
    ASSERT_EQ(FileCompress(P("report.txt").c_str(), &dest), 0);
    EXPECT_EQ(std::string(dest.szPath), P("report.txt.gz"));
    WriteText(P("report.txt"), "second contenu");
    dest = {};
    ASSERT_EQ(FileCompress(P("report.txt").c_str(), &dest), 0); // replaces the first
    EXPECT_EQ(std::string(dest.szPath), P("report.txt.gz"));

    // report.txt exists: the expansion picks report1.txt.
    dest = {};
    ASSERT_EQ(FileUnCompress(P("report.txt.gz").c_str(), &dest, 0, 0), 0);
    EXPECT_EQ(std::string(dest.szPath), P("report1.txt"));
    EXPECT_EQ(ReadText(P("report1.txt")), "second contenu");
    EXPECT_EQ(ReadText(P("report.txt")), "second contenu");

    // A given destination that exists is never overwritten.
    WriteText(P("keep.txt"), "keep");
    dest = Ref(P("keep.txt"));
    ASSERT_EQ(FileUnCompress(P("report.txt.gz").c_str(), &dest, 0, 0), 0);
    EXPECT_EQ(std::string(dest.szPath), P("keep1.txt"));
    EXPECT_EQ(ReadText(P("keep.txt")), "keep");
}

TEST_F(FileZip, FailuresLeaveExistingFilesAlone)
{
    WriteText(P("dest.gz"), "precious");
    WriteText(P("dest.txt"), "precious");
    PATHREF dest = Ref(P("dest.gz"));
    EXPECT_EQ(FileCompress(P("missing.txt").c_str(), &dest), -3002);
    EXPECT_EQ(ReadText(P("dest.gz")), "precious");
    dest = Ref(P("dest.txt"));
    EXPECT_EQ(FileUnCompress(P("missing.gz").c_str(), &dest, 0, 0), -3002);
    EXPECT_EQ(ReadText(P("dest.txt")), "precious");

    // A corrupt stream fails with the expansion code and leaves no partial file.
    Bytes gz = ReadAll(Sample() + ".gz");
    for (size_t i = 100; i < 200; ++i) gz[i] = static_cast<char>(gz[i] ^ 0x5A);
    WriteAll(P("bad.gz"), gz);
    dest = {};
    EXPECT_EQ(FileUnCompress(P("bad.gz").c_str(), &dest, 0, 0), VXFILE_ERR_UNCOMPRESS);
    EXPECT_FALSE(Exists(P("bad")));
    // A cut stream too.
    gz = ReadAll(Sample() + ".gz");
    gz.resize(gz.size() / 2);
    WriteAll(P("cut.gz"), gz);
    dest = {};
    EXPECT_EQ(FileUnCompress(P("cut.gz").c_str(), &dest, 0, 0), VXFILE_ERR_UNCOMPRESS);
    EXPECT_FALSE(Exists(P("cut")));

    // A destination that cannot be made fails without leftovers.
    dest = Ref(P("nofolder\\x.gz"));
    EXPECT_NE(FileCompress(P("dest.txt").c_str(), &dest), 0);
    short count = 0;
    FileEnumDir(dir.c_str(), nullptr, 0, &count);
    EXPECT_EQ(count, 2 + 4); // dest.gz, dest.txt, bad.gz, cut.gz
}

TEST(FileZipBuff, RoundTripAndTooSmallOutput)
{
    Bytes src = Pattern(20000);
    Bytes packed(src.size() + src.size() / 100 + 64); // more than any deflate growth
    DWORD n = static_cast<DWORD>(packed.size());
    ASSERT_EQ(FileCompressBuff(src.data(), static_cast<DWORD>(src.size()), packed.data(), &n), 0);
    ASSERT_LT(n, src.size());
    EXPECT_EQ(static_cast<unsigned char>(packed[0]) & 0x0F, 8); // a zlib stream (deflate)

    Bytes back(src.size());
    DWORD m = static_cast<DWORD>(back.size());
    ASSERT_EQ(FileUnCompressBuff(packed.data(), n, back.data(), &m), 0);
    EXPECT_EQ(m, src.size());
    EXPECT_EQ(back, src);

    DWORD tooSmall = n / 2;
    EXPECT_EQ(FileCompressBuff(src.data(), static_cast<DWORD>(src.size()), packed.data(), &tooSmall),
              VXFILE_ERR_MEMORY);
    m = 100;
    EXPECT_EQ(FileUnCompressBuff(packed.data(), n, back.data(), &m), VXFILE_ERR_MEMORY);
    m = static_cast<DWORD>(back.size());
    packed[n / 2] = static_cast<char>(packed[n / 2] ^ 0xFF);
    packed[2] = static_cast<char>(0xFF);
    EXPECT_EQ(FileUnCompressBuff(packed.data(), n, back.data(), &m), VXFILE_ERR_UNCOMPRESS);
}

} // namespace
