// The redo log beside an open base: writes wait for the commit, a log left
// by a stopped process is replayed record by record as long as the records
// are whole, and a base without a log still commits durably.
#include <cstring>

#include <zlib.h>

#include "local_test_util.h"
#include "vodex/core/byteorder.h"
#include "vodex/core/localio.h"

using namespace localtest;
using VodexCore::StoreBE32;
using VodexCore::StoreBE64;
using VodexCore::VodexFile::CLOCALFILE;

namespace {

struct EXTENT {
    uint32_t addr;
    std::string bytes;
};

struct RECORD {
    uint32_t seq;
    std::vector<EXTENT> extents;
    uint32_t baseLen = 0;
    uint64_t salt = 0; // 0: the log's
    bool badCrc = false;
};

std::vector<uint8_t> LogHeader(uint64_t salt)
{
    std::vector<uint8_t> h(32, 0);
    memcpy(h.data(), "VXLOG\0\1\0", 8);
    StoreBE64(&h[8], salt);
    return h;
}

std::vector<uint8_t> Record(const RECORD& r, uint64_t logSalt)
{
    std::vector<uint8_t> b(32, 0);
    for (const EXTENT& e : r.extents) {
        uint8_t head[8];
        StoreBE32(head, e.addr);
        StoreBE32(head + 4, uint32_t(e.bytes.size()));
        b.insert(b.end(), head, head + 8);
        b.insert(b.end(), e.bytes.begin(), e.bytes.end());
    }
    memcpy(b.data(), "VXR1", 4);
    StoreBE32(&b[4], uint32_t(b.size()));
    StoreBE64(&b[8], r.salt ? r.salt : logSalt);
    StoreBE32(&b[16], r.seq);
    StoreBE32(&b[20], r.baseLen);
    StoreBE32(&b[24], uint32_t(r.extents.size()));
    uLong c = crc32(0L, Z_NULL, 0);
    c = crc32(c, b.data(), uInt(b.size())); // the CRC field is still zero
    StoreBE32(&b[28], uint32_t(c) ^ (r.badCrc ? 1u : 0u));
    return b;
}

std::string Text(CLOCALFILE& f, uint32_t addr, uint32_t len)
{
    std::string s(len, '\0');
    f.ReadAt(addr, &s[0], len);
    return s;
}

class LocalLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = Folder("locallog");
        path = dir + "base.bin";
        WriteAll(path, std::vector<uint8_t>(8192, '.'));
        DeleteFileA(Log().c_str());
        RemoveDirectoryA(Log().c_str());
    }
    std::string Log() const { return path + ".vxlog"; }
    std::string dir, path;
};

} // namespace

TEST_F(LocalLog, WritesWaitForTheCommitAndTheLogGoesWithTheClose)
{
    CLOCALFILE f;
    f.Open(path.c_str());
    EXPECT_TRUE(f.Logged());
    EXPECT_TRUE(Exists(Log()));
    f.WriteAt(100, "abc", 3);
    EXPECT_EQ(Text(f, 99, 5), ".abc.") << "reads see the pending write";
    f.Commit();
    f.WriteAt(101, "X", 1);
    EXPECT_EQ(Text(f, 99, 5), ".aXc.") << "and the committed one under it";
    f.Commit();
    // Growth: zeros past the old end, the file follows when the writes land.
    f.SetLength(12288);
    f.WriteAt(12000, "end", 3);
    EXPECT_EQ(Text(f, 8190, 4), std::string("..\0\0", 4));
    EXPECT_EQ(f.GetLength(), 12288u);
    f.Commit();
    EXPECT_EQ(f.Close(), 0);
    EXPECT_FALSE(Exists(Log()));
    std::vector<uint8_t> all = ReadAll(path);
    ASSERT_EQ(all.size(), 12288u);
    EXPECT_EQ(std::string(all.begin() + 99, all.begin() + 104), ".aXc.");
    EXPECT_EQ(std::string(all.begin() + 12000, all.begin() + 12003), "end");
    EXPECT_EQ(all[10000], 0);
}

TEST_F(LocalLog, ReplaysTheWholeRecordsOfItsSaltInSequence)
{
    const uint64_t salt = 0x1122334455667788ull;
    const RECORD r1{1, {{10, "one"}, {4000, "far"}}}, r2{2, {{11, "TWO"}}};
    RECORD badCrc = r2, otherSalt = r2, outOfTurn = r2, grows{2, {{9000, "new"}}, 10240};
    badCrc.badCrc = true;
    otherSalt.salt = salt + 1;
    outOfTurn.seq = 3;
    struct CASE {
        const char* name;
        std::vector<RECORD> records;
        size_t cut; // bytes taken off the end of the log
        std::string at10, at4000;
        uint32_t length;
    } cases[] = {
        {"two records", {r1, r2}, 0, "oTWO", "far", 8192},
        {"second record cut short", {r1, r2}, 5, "one.", "far", 8192},
        {"bad checksum", {r1, badCrc, r2}, 0, "one.", "far", 8192},
        {"record of another period", {r1, otherSalt}, 0, "one.", "far", 8192},
        {"sequence broken", {r1, outOfTurn}, 0, "one.", "far", 8192},
        {"first record bad", {badCrc, r1}, 0, "....", "...", 8192},
        {"growth", {r1, grows}, 0, "one.", "far", 10240},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(path, std::vector<uint8_t>(8192, '.'));
        std::vector<uint8_t> log = LogHeader(salt);
        for (const RECORD& r : c.records) {
            std::vector<uint8_t> b = Record(r, salt);
            log.insert(log.end(), b.begin(), b.end());
        }
        log.resize(log.size() - c.cut);
        WriteAll(Log(), log);

        CLOCALFILE f;
        f.Open(path.c_str());
        EXPECT_EQ(Text(f, 10, 4), c.at10);
        EXPECT_EQ(Text(f, 4000, 3), c.at4000);
        EXPECT_EQ(f.GetLength(), c.length);
        if (c.length > 8192) {
            EXPECT_EQ(Text(f, 9000, 3), "new");
        }
        EXPECT_EQ(f.Close(), 0);
        EXPECT_FALSE(Exists(Log()));
        // Replayed once: opening again changes nothing.
        f.Open(path.c_str());
        EXPECT_EQ(Text(f, 10, 4), c.at10);
        EXPECT_EQ(f.Close(), 0);
    }
}

TEST_F(LocalLog, SomethingElseNamedLikeTheLogIsNoLog)
{
    WriteAll(Log(), std::vector<uint8_t>(100, 'z'));
    CLOCALFILE f;
    f.Open(path.c_str());
    EXPECT_TRUE(f.Logged());
    EXPECT_EQ(Text(f, 0, 3), "...");
    f.WriteAt(0, "ok", 2);
    f.Commit();
    EXPECT_EQ(f.Close(), 0);
    EXPECT_EQ(ReadAll(path)[1], 'k');
}

TEST_F(LocalLog, WithoutALogEachCommitWritesTheBase)
{
    // A folder where the log would go: the base opens and commits anyway.
    ASSERT_TRUE(CreateDirectoryA(Log().c_str(), nullptr));
    CLOCALFILE f;
    f.Open(path.c_str());
    EXPECT_FALSE(f.Logged());
    f.WriteAt(5, "data", 4);
    EXPECT_EQ(Text(f, 4, 6), ".data.");
    FileIoReset();
    f.Commit();
    EXPECT_EQ(FileIoGetCount(VXFILEIO_WRITE), 1u);
    EXPECT_EQ(FileIoGetCount(VXFILEIO_FLUSH), 1u);
    EXPECT_EQ(f.Close(), 0);
    RemoveDirectoryA(Log().c_str());
    const std::vector<uint8_t> all = ReadAll(path);
    EXPECT_EQ(std::string(all.begin() + 5, all.begin() + 9), "data");
}

TEST_F(LocalLog, BytesPastTheOldEndReadBackOnceTheGrowthLands)
{
    // The block holding the old end is cached short; the growth reaches the
    // file by a write in a later block (the moved index area at the new
    // end), which must not leave the short copy to fail the new bytes' reads.
    WriteAll(path, std::vector<uint8_t>(9000, '.'));
    ASSERT_TRUE(CreateDirectoryA(Log().c_str(), nullptr)); // each commit lands at once
    CLOCALFILE f;
    f.Open(path.c_str());
    EXPECT_EQ(Text(f, 8990, 10), "..........");
    f.SetLength(60000);
    f.WriteAt(59990, "index page", 10);
    f.Commit();
    EXPECT_EQ(Text(f, 9000, 4), std::string(4, '\0'));
    f.WriteAt(9000, "data", 4);
    f.Commit();
    EXPECT_EQ(Text(f, 8998, 6), "..data");
    EXPECT_EQ(f.Close(), 0);
    RemoveDirectoryA(Log().c_str());
}

TEST_F(LocalLog, AFailedLogWriteLeavesTheChangeUnlogged)
{
    CLOCALFILE f;
    f.Open(path.c_str());
    f.WriteAt(0, "first", 5);
    f.Commit();
    f.WriteAt(0, "later", 5);
    FileIoReset();
    FileIoFailAt(VXFILEIO_WRITE, 1, -3112);
    EXPECT_THROW(f.Commit(), GXCore::FAILINFO);
    FileIoReset();
    // The caller puts the before-image back, as a failed operation does.
    f.WriteAt(0, "first", 5);
    f.Commit();
    EXPECT_EQ(f.Close(), 0);
    const std::vector<uint8_t> all = ReadAll(path);
    EXPECT_EQ(std::string(all.begin(), all.begin() + 5), "first");
}

TEST_F(LocalLog, AReplayCutShortByAFaultIsDoneAgainAtTheNextOpen)
{
    const uint64_t salt = 42;
    std::vector<uint8_t> log = LogHeader(salt);
    for (const RECORD& r : {RECORD{1, {{10, "one"}, {4000, "far"}}}, RECORD{2, {{11, "TWO"}}}}) {
        std::vector<uint8_t> b = Record(r, salt);
        log.insert(log.end(), b.begin(), b.end());
    }
    for (int kind : {VXFILEIO_WRITE, VXFILEIO_FLUSH}) {
        for (DWORD n = 1; n <= 4; ++n) {
            SCOPED_TRACE(testing::Message()
                         << "fault at " << (kind == VXFILEIO_WRITE ? "write " : "flush ") << n);
            WriteAll(path, std::vector<uint8_t>(8192, '.'));
            WriteAll(Log(), log);
            CLOCALFILE f;
            FileIoReset();
            FileIoFailAt(kind, n, -3112);
            bool opened = true;
            try {
                f.Open(path.c_str());
            } catch (const GXCore::FAILINFO& e) {
                opened = false;
                EXPECT_EQ(e.GetErreur(), -3112);
            }
            FileIoReset();
            if (!opened) {
                EXPECT_TRUE(Exists(Log())) << "the log stays for the next open";
                f.Open(path.c_str());
            }
            EXPECT_EQ(Text(f, 10, 4), "oTWO");
            EXPECT_EQ(Text(f, 4000, 3), "far");
            EXPECT_EQ(f.Close(), 0);
        }
    }
}

TEST_F(LocalLog, AFailingCheckpointIsReportedAndLeavesTheLogWhole)
{
    // A change big enough to start a checkpoint at once.
    const uint32_t big = 3 * 1024 * 1024;
    WriteAll(path, std::vector<uint8_t>(big + 8192, '.'));
    const std::vector<uint8_t> after(big, 'a'), before(big, '.');
    for (int kind : {VXFILEIO_WRITE, VXFILEIO_FLUSH}) {
        SCOPED_TRACE(kind == VXFILEIO_WRITE ? "base write fails" : "base flush fails");
        CLOCALFILE f;
        f.Open(path.c_str());
        f.WriteAt(4096, after.data(), big);
        FileIoReset();
        FileIoFailAt(kind, 2, -3112); // the first is the log's
        EXPECT_THROW(f.Commit(), GXCore::FAILINFO);
        FileIoReset();
        EXPECT_EQ(Text(f, 4096, 2), "aa") << "logged: it stands until undone";
        // The failed operation is undone the usual way: its before-image.
        f.WriteAt(4096, before.data(), big);
        f.Commit();
        EXPECT_EQ(f.Close(), 0);
        EXPECT_FALSE(Exists(Log()));
        const std::vector<uint8_t> all = ReadAll(path);
        EXPECT_EQ(all[4096], '.');
        EXPECT_EQ(all[4096 + big - 1], '.');
    }
}
