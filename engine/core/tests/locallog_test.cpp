// The redo log beside an open base: writes wait for the commit, a log left
// by a stopped process is replayed record by record as long as the records
// are whole and the log is the base's own, and a base without a log still
// commits durably.
#include <algorithm>
#include <cstring>

#include <zlib.h>

#include "gxcore/errcodes.h"
#include "local_test_util.h"
#include "localio.h"
#include "vodex/core/byteorder.h"

using namespace localtest;
using namespace GXCore::ErrCodes;
using VodexCore::StoreBE32;
using VodexCore::StoreBE64;
using VodexCore::VodexFile::CLOCALFILE;
using IDENTITY = CLOCALFILE::IDENTITY;

namespace {

struct EXTENT {
    uint32_t addr;
    std::string bytes;
    uint32_t zeros = 0; // instead of bytes: that many zeros
};

struct RECORD {
    uint32_t seq;
    std::vector<EXTENT> extents;
    uint32_t baseLen = 8192;
    uint64_t salt = 0; // 0: the log's
    bool badCrc = false;
    uint32_t flags = 0;
    // With flag 2, extents staged for a base of stagedLen.
    std::vector<EXTENT> staged = {};
    uint32_t stagedLen = 0;
};

enum : uint32_t { F_STAGED = 2, F_RESTAGE = 4, F_APPLY = 8 };

// A file laid out like a base where the log looks: its length at 12, its
// data start at 20; the identity is everything below the data start.
std::vector<uint8_t> BaseLike(uint32_t len = 8192, char fill = '.')
{
    std::vector<uint8_t> b(len, uint8_t(fill));
    StoreBE32(&b[12], len);
    StoreBE32(&b[20], 512);
    return b;
}

IDENTITY IdentityOf(const std::vector<uint8_t>& base)
{
    const uint32_t size = uint32_t(base.size());
    const uint32_t n = CLOCALFILE::IdentityLength(base.data(), std::min<uint32_t>(size, 24), size);
    return CLOCALFILE::IdentityOf(base.data(), n);
}

uint32_t Crc(const uint8_t* p, size_t n)
{
    return uint32_t(crc32(crc32(0L, Z_NULL, 0), p, uInt(n)));
}

std::vector<uint8_t> LogHeader(uint64_t salt, const IDENTITY& id, uint32_t flags = 0)
{
    std::vector<uint8_t> h(64, 0);
    memcpy(h.data(), "VXLOG\0\3\0", 8);
    StoreBE64(&h[8], salt);
    StoreBE32(&h[16], flags);
    StoreBE32(&h[20], id.len);
    StoreBE32(&h[24], id.crc);
    StoreBE32(&h[60], Crc(h.data(), 60));
    return h;
}

std::vector<uint8_t> Record(const RECORD& r, uint64_t logSalt)
{
    std::vector<uint8_t> b(36, 0);
    auto put = [&](uint32_t a, uint32_t n) {
        uint8_t head[8];
        StoreBE32(head, a);
        StoreBE32(head + 4, n);
        b.insert(b.end(), head, head + 8);
    };
    auto extents = [&](const std::vector<EXTENT>& list) {
        for (const EXTENT& e : list) {
            put(e.addr, e.zeros ? e.zeros | 0x80000000u : uint32_t(e.bytes.size()));
            b.insert(b.end(), e.bytes.begin(), e.bytes.end());
        }
    };
    extents(r.extents);
    if (r.flags & F_STAGED) {
        put(uint32_t(r.staged.size()), r.stagedLen);
        extents(r.staged);
    }
    memcpy(b.data(), "VXR2", 4);
    StoreBE32(&b[4], uint32_t(b.size()));
    StoreBE64(&b[8], r.salt ? r.salt : logSalt);
    StoreBE32(&b[16], r.seq);
    StoreBE32(&b[20], r.baseLen);
    StoreBE32(&b[24], uint32_t(r.extents.size()));
    StoreBE32(&b[28], r.flags);
    StoreBE32(&b[32], Crc(b.data(), b.size()) ^ (r.badCrc ? 1u : 0u)); // the CRC field is still zero
    return b;
}

// A log of the base as it stands, with these records.
std::vector<uint8_t> LogOf(const std::vector<uint8_t>& base, uint64_t salt,
                           const std::vector<RECORD>& records, uint32_t headerFlags = 0)
{
    std::vector<uint8_t> log = LogHeader(salt, IdentityOf(base), headerFlags);
    for (const RECORD& r : records) {
        std::vector<uint8_t> b = Record(r, salt);
        log.insert(log.end(), b.begin(), b.end());
    }
    return log;
}

std::string Text(CLOCALFILE& f, uint32_t addr, uint32_t len)
{
    std::string s(len, '\0');
    f.ReadAt(addr, &s[0], len);
    return s;
}

// Counts the writes and flushes made on the thread that installed it and on
// others (a checkpoint's slices are written and flushed on a thread of the
// base's own). A write of the base's can be held until Release(): a slice
// then stays in flight.
class THREADIO {
public:
    THREADIO() : m_caller(GetCurrentThreadId()), m_gate(CreateEventA(nullptr, TRUE, TRUE, nullptr))
    {
        FileIoSetHook(&Hook, this);
    }
    ~THREADIO()
    {
        SetEvent(m_gate);
        FileIoSetHook(nullptr, nullptr);
        CloseHandle(m_gate);
    }
    DWORD Caller(int kind = VXFILEIO_FLUSH) const { return m_callerCount[kind]; }
    DWORD Others(int kind = VXFILEIO_FLUSH) const { return DWORD(m_others[kind]); }
    void Reset() { std::fill(std::begin(m_callerCount), std::end(m_callerCount), 0); }
    // The writes of the other thread wait from now on until Release().
    void Hold() { ResetEvent(m_gate); }
    void Release() { SetEvent(m_gate); }

private:
    static short CALLBACK Hook(int kind, HANDLE, DWORD*, void* user)
    {
        auto* self = static_cast<THREADIO*>(user);
        if (GetCurrentThreadId() == self->m_caller) {
            ++self->m_callerCount[kind];
        } else {
            if (kind == VXFILEIO_WRITE) WaitForSingleObject(self->m_gate, INFINITE);
            InterlockedIncrement(&self->m_others[kind]);
        }
        return 0;
    }
    const DWORD m_caller;
    HANDLE m_gate;
    DWORD m_callerCount[VXFILEIO_KINDS] = {};
    volatile LONG m_others[VXFILEIO_KINDS] = {};
};

class LocalLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = Folder("locallog");
        path = dir + "base.bin";
        WriteAll(path, BaseLike());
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

// Bytes the logged and pending writes hold between them are read from
// memory alone; a read that needs one byte of the file reads the file (a
// read failing there shows it), and the writes still lie over it.
TEST_F(LocalLog, ReadsOfBytesTheWritesHoldLeaveTheFileAlone)
{
    CLOCALFILE f;
    f.Open(path.c_str());
    f.WriteAt(1000, "logged", 6);
    f.WriteAt(1100, "apart", 5);
    f.Commit();
    f.WriteAt(1006, "pending", 7);
    f.WriteAt(1003, "G", 1); // a pending write inside the logged one
    const struct {
        uint32_t addr, len;
        const char* text;
        bool file;
    } cases[] = {
        {1000, 13, "logGedpending", false}, // the two sets together
        {1001, 3, "ogG", false},
        {1008, 4, "ndin", false},
        {999, 3, ".lo", true},
        {1011, 4, "ng..", true},
        {1004, 100, nullptr, true}, // a gap between two writes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.addr);
        std::string got(c.len, '\0');
        FileIoReset();
        FileIoFailAt(VXFILEIO_READ, 1, -3112);
        short code = 0;
        try {
            f.ReadAt(c.addr, &got[0], c.len, false);
        } catch (const GXCore::FAILINFO& e) {
            code = e.GetErreur();
        }
        FileIoReset();
        EXPECT_EQ(code, c.file ? -3112 : 0);
        if (c.file) {
            f.ReadAt(c.addr, &got[0], c.len, false);
            EXPECT_EQ(FileIoGetCount(VXFILEIO_READ), 1u);
        }
        if (c.text) {
            EXPECT_EQ(got, c.text);
        }
    }
    EXPECT_EQ(Text(f, 1098, 9), "..apart..");
    f.Commit();
    EXPECT_EQ(f.Close(), 0);
}

TEST_F(LocalLog, ReplaysTheWholeRecordsOfItsSaltInSequence)
{
    const uint64_t salt = 0x1122334455667788ull;
    const RECORD r1{1, {{100, "one"}, {4000, "far"}}}, r2{2, {{101, "TWO"}}};
    RECORD badCrc = r2, otherSalt = r2, outOfTurn = r2;
    // A growth takes the header's length with it.
    const RECORD grows{2, {{12, std::string("\0\0\x28\0", 4)}, {9000, "new"}}, 10240};
    badCrc.badCrc = true;
    otherSalt.salt = salt + 1;
    outOfTurn.seq = 3;
    struct CASE {
        const char* name;
        std::vector<RECORD> records;
        size_t cut; // bytes taken off the end of the log
        std::string at100, at4000;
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
        WriteAll(path, BaseLike());
        std::vector<uint8_t> log = LogOf(BaseLike(), salt, c.records);
        log.resize(log.size() - c.cut);
        WriteAll(Log(), log);

        CLOCALFILE f;
        f.Open(path.c_str());
        EXPECT_EQ(Text(f, 100, 4), c.at100);
        EXPECT_EQ(Text(f, 4000, 3), c.at4000);
        EXPECT_EQ(f.GetLength(), c.length);
        if (c.length > 8192) {
            EXPECT_EQ(Text(f, 9000, 3), "new");
        }
        EXPECT_EQ(f.Close(), 0);
        EXPECT_FALSE(Exists(Log()));
        // Replayed once: opening again changes nothing.
        f.Open(path.c_str());
        EXPECT_EQ(Text(f, 100, 4), c.at100);
        EXPECT_EQ(f.Close(), 0);
    }
}

// A growth staged ahead: its extents are held aside until the record that
// applies it (later slices over earlier ones, a new stage dropping those
// held, the applying record's own extents over them all); a stage whose
// applying record is not whole in the log is forgotten.
TEST_F(LocalLog, AStagedGrowthIsAppliedWholeByItsRecordOrForgotten)
{
    const uint64_t salt = 0x5157;
    const std::string grown("\0\0\x28\0", 4), zeros(3, '\0');
    auto staged = [](uint32_t seq, std::vector<EXTENT> extents, bool restage) {
        RECORD r{seq, {}};
        r.flags = F_STAGED | (restage ? uint32_t(F_RESTAGE) : 0u);
        r.staged = std::move(extents);
        r.stagedLen = 10240;
        return r;
    };
    auto apply = [&](uint32_t seq, std::vector<EXTENT> own) {
        own.push_back({12, grown});
        RECORD r{seq, own, 10240};
        r.flags = F_APPLY;
        return r;
    };
    const RECORD r1{1, {{100, "one"}}};
    const RECORD slice = staged(2, {{4000, "", 3}, {9000, "abc"}}, true);
    struct CASE {
        const char* name;
        std::vector<RECORD> records;
        size_t cut; // bytes taken off the end of the log
        uint32_t length;
        std::string at4000, at9000;
    } cases[] = {
        {"applied", {r1, slice, apply(3, {})}, 0, 10240, zeros, "abc"},
        {"applying record cut short", {r1, slice, apply(3, {})}, 5, 8192, "...", ""},
        {"never applied", {r1, slice}, 0, 8192, "...", ""},
        {"a later slice over an earlier",
         {r1, slice, staged(3, {{9001, "X"}}, false), apply(4, {})},
         0,
         10240,
         zeros,
         "aXc"},
        {"a new stage drops the one held",
         {r1, slice, staged(3, {{9000, "xyz"}}, true), apply(4, {})},
         0,
         10240,
         "...",
         "xyz"},
        {"the growth's own extents over the stage",
         {r1, slice, apply(3, {{9001, "Q"}, {4001, "Z"}})},
         0,
         10240,
         std::string("\0Z\0", 3),
         "aQc"},
        {"the stage over what was written before the growth",
         {r1, slice, RECORD{3, {{4000, "mid"}}}, apply(4, {})},
         0,
         10240,
         zeros,
         "abc"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(path, BaseLike());
        std::vector<uint8_t> log = LogOf(BaseLike(), salt, c.records);
        log.resize(log.size() - c.cut);
        WriteAll(Log(), log);
        for (int open = 0; open < 2; ++open) { // replayed once: the second open changes nothing
            CLOCALFILE f;
            f.Open(path.c_str());
            EXPECT_EQ(f.GetLength(), c.length);
            EXPECT_EQ(Text(f, 100, 3), "one");
            EXPECT_EQ(Text(f, 4000, 3), c.at4000);
            if (c.length > 8192) {
                EXPECT_EQ(Text(f, 9000, 3), c.at9000);
            }
            EXPECT_EQ(f.Close(), 0);
            EXPECT_FALSE(Exists(Log()));
        }
    }
}

// A growth staged ahead over several commits (the area [low, end) moving up
// by the growth, zeros left below it) gives the base a growth made at once
// gives, whatever was written since a slice was staged: read back at once,
// after a close, and replayed from the log a failed close left. Its own
// commit logs only what the stage lacks.
TEST_F(LocalLog, AStagedGrowthGivesTheBaseAGrowthMadeAtOnceGives)
{
    const uint32_t end = 4 * 1024 * 1024, area = 24 * 1024, newLen = end + 16 * 1024;
    std::vector<uint8_t> start = BaseLike(end);
    for (uint32_t k = 0; k < area; ++k) start[end - area + k] = uint8_t('A' + k / 512 % 26);
    struct CASE {
        const char* name;
        size_t budget;        // per commit
        bool writeAfter;      // pages of the area written once staged
        bool growDown;        // the area takes a page below itself
        bool checkpoint;      // a checkpoint runs while the stage waits
        uint32_t growthBytes; // at most this much logged by the growth's commit
    } cases[] = {
        {"staged whole", 64 * 1024, false, false, false, 2048},
        {"pages written since", 64 * 1024, true, false, false, 4096},
        {"the area grown down", 64 * 1024, true, true, false, 4096},
        {"a checkpoint meanwhile", 64 * 1024, true, false, true, 4096},
        {"staged in part", 4 * 1024, false, false, false, 64 * 1024},
        // Slices that end off a page and join the staged bytes beside them.
        {"small slices joined", 7 * 1024 + 512, true, false, false, 4096},
        {"small slices joined, the area grown down", 7 * 1024 + 512, true, true, false, 4096},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(path, start);
        DeleteFileA(Log().c_str());
        std::vector<uint8_t> want = start;
        auto write = [&](CLOCALFILE& f, uint32_t at, const std::string& bytes) {
            f.WriteAt(at, bytes.data(), uint32_t(bytes.size()));
            std::copy(bytes.begin(), bytes.end(), want.begin() + at);
        };
        CLOCALFILE f;
        f.Open(path.c_str());
        uint32_t low = end - area;
        for (int k = 0; k < 6; ++k) {
            write(f, 200, std::string(1, char('0' + k)));
            if (k == 3 && c.writeAfter) {
                write(f, end - area + 512 * 3 + 10, "three");
                write(f, end - 512 + 100, "last");
            }
            if (k == 4 && c.growDown) {
                low -= 512;
                write(f, low, std::string(512, 'n'));
            }
            if (k == 4 && c.checkpoint)
                for (int m = 0; m < 8; ++m) {
                    write(f, 8192, std::string(512 * 1024, char('a' + m)));
                    f.Commit();
                }
            f.StageGrowth(low, end, newLen, std::min(end, newLen - (end - low)), c.budget, true);
            f.Commit();
        }
        write(f, end - area + 512 * 5, "after the last slice");
        // The growth, as the store makes it.
        WIN32_FILE_ATTRIBUTE_DATA before{}, after{};
        GetFileAttributesExA(Log().c_str(), GetFileExInfoStandard, &before);
        ASSERT_TRUE(f.StageReady(low, end, newLen));
        f.SetLength(newLen);
        f.MoveStaged(low, end, std::min(end, newLen - (end - low)));
        uint8_t len[4];
        StoreBE32(len, newLen);
        f.WriteAt(12, len, 4);
        f.ApplyStaged();
        f.Commit();
        GetFileAttributesExA(Log().c_str(), GetFileExInfoStandard, &after);
        EXPECT_LE(after.nFileSizeLow - before.nFileSizeLow, c.growthBytes) << "the growth's own record";
        // The base a growth made at once gives.
        const uint32_t used = end - low;
        want.resize(newLen);
        std::copy_backward(want.begin() + low, want.begin() + end, want.begin() + newLen);
        std::fill(want.begin() + low, want.begin() + std::min(end, newLen - used), 0);
        StoreBE32(&want[12], newLen);
        std::vector<uint8_t> got(newLen);
        f.ReadAt(0, got.data(), newLen);
        EXPECT_TRUE(got == want) << "read back";
        // A close whose drain fails leaves the log; the next open replays it.
        FileIoFailAt(VXFILEIO_WRITE, 1, -3112);
        EXPECT_NE(f.Close(), 0);
        FileIoReset();
        ASSERT_TRUE(Exists(Log()));
        f.Open(path.c_str());
        std::fill(got.begin(), got.end(), 0);
        f.ReadAt(0, got.data(), newLen);
        EXPECT_TRUE(got == want) << "replayed";
        EXPECT_EQ(f.Close(), 0);
        EXPECT_TRUE(ReadAll(path) == want) << "in the file";
    }
}

// Staging is ahead of time only: a read that fails while a slice is staged
// gives the stage up without failing the change, and the commit still logs
// the change; a stage for another growth starts afresh.
TEST_F(LocalLog, AStageThatCannotReadIsGivenUpAndTheChangeCommits)
{
    const uint32_t end = 64 * 1024, area = 24 * 1024, newLen = end + 16 * 1024, low = end - area;
    const uint32_t zeroEnd = std::min(end, newLen - area);
    WriteAll(path, BaseLike(end));
    CLOCALFILE f;
    f.Open(path.c_str());
    f.WriteAt(200, "a", 1);
    f.StageGrowth(low, end, newLen, zeroEnd, 20 * 1024, true); // the zeros and a page
    f.Commit();
    EXPECT_TRUE(f.StageReady(low, end, newLen));
    EXPECT_LT(f.StageLacks(low, end, newLen, zeroEnd), uint64_t(area + zeroEnd - low));
    EXPECT_EQ(f.StageLacks(low, end, newLen + 512, zeroEnd), uint64_t(area + zeroEnd - low))
        << "nothing staged for another growth";

    f.WriteAt(200, "b", 1);
    FileIoReset();
    FileIoFailAt(VXFILEIO_READ, 1, -3112);
    f.StageGrowth(low, end, newLen, zeroEnd, 20 * 1024, true);
    FileIoReset();
    EXPECT_FALSE(f.StageReady(low, end, newLen)) << "the stage is given up";
    EXPECT_EQ(f.StageLacks(low, end, newLen, zeroEnd), uint64_t(area + zeroEnd - low));
    f.Commit();
    EXPECT_EQ(Text(f, 200, 1), "b");
    EXPECT_EQ(f.Close(), 0);
    EXPECT_EQ(ReadAll(path)[200], 'b');
}

TEST_F(LocalLog, ALogIsReplayedOnlyOntoItsOwnBase)
{
    const uint64_t salt = 77;
    const std::vector<uint8_t> base = BaseLike();
    // The same base a moment later (a counter in its first bytes moved), as
    // a backup put back or a copy would differ from it.
    std::vector<uint8_t> later = base;
    later[300] = 'x';
    const RECORD r1{1, {{100, "one"}}};
    RECORD behind = r1, behindNext{2, {{200, "late"}}}, cleared{2, {{200, "ok"}}};
    behind.flags = behindNext.flags = 1;
    RECORD past = r1, across = r1, odd = r1, huge = r1, longer = r1;
    const RECORD shrinks{1, {{12, std::string("\0\0\x1e\0", 4)}}};
    longer.baseLen = 16384; // with its header still saying 8192
    past.extents = {{8190, "abc"}};
    across.extents = {{8192, "x"}};
    odd.baseLen = 8000;
    huge.baseLen = 0xFFFFFFFFu & ~511u;
    huge.extents = {{0xF0000000u, "far"}};
    // A growth to 10240 staged (slices of its moved bytes held aside) and
    // the records that would apply it.
    RECORD stage{2, {}}, stageNext{2, {}}, stagePast{2, {}}, stageShrinks{2, {}};
    stage.flags = stagePast.flags = stageShrinks.flags = F_STAGED | F_RESTAGE;
    stageNext.flags = F_STAGED;
    stage.staged = stageNext.staged = stageShrinks.staged = {{9000, "new"}};
    stagePast.staged = {{10239, "new"}};
    stage.stagedLen = stageNext.stagedLen = stagePast.stagedLen = 10240;
    stageShrinks.stagedLen = 8192;
    const std::string grown("\0\0\x28\0", 4);
    RECORD applyShort{3, {{12, grown}}, 12288}, applyAlone{2, {{12, grown}}, 10240};
    applyShort.flags = applyAlone.flags = F_APPLY;
    std::vector<uint8_t> v1 = LogOf(base, salt, {r1});
    v1[6] = 1; // the layout of an older engine: nothing names its base
    std::vector<uint8_t> badHeader = LogOf(base, salt, {r1});
    badHeader[40] = 1;
    struct CASE {
        const char* name;
        std::vector<uint8_t> log;
        short code; // 0: replayed
    } cases[] = {
        {"its own", LogOf(base, salt, {r1}), 0},
        {"of the base as it was later", LogOf(later, salt, {r1}), VXERR_LOGMISMATCH},
        {"of another size of base", LogOf(BaseLike(16384), salt, {r1}), VXERR_LOGMISMATCH},
        {"older layout", v1, VXERR_LOGMISMATCH},
        {"header damaged", badHeader, VXERR_LOGMISMATCH},
        {"extent past the base", LogOf(base, salt, {past}), VXERR_LOGMISMATCH},
        {"extent at the base's end", LogOf(base, salt, {across}), VXERR_LOGMISMATCH},
        {"base length not in pages", LogOf(base, salt, {odd}), VXERR_LOGMISMATCH},
        {"extent beyond 4 GB", LogOf(base, salt, {huge}), VXERR_LOGMISMATCH},
        {"a base that shrinks", LogOf(base, salt, {shrinks}), VXERR_LOGMISMATCH},
        {"a base longer than its header", LogOf(base, salt, {longer}), VXERR_LOGMISMATCH},
        {"good records, then a bad whole one", LogOf(base, salt, {r1, RECORD{2, {{8190, "abc"}}}}),
         VXERR_LOGMISMATCH},
        {"index pages held back", LogOf(base, salt, {r1, behindNext}), VXERR_INDEXBEHIND},
        {"held back at its checkpoint", LogOf(base, salt, {}, 1), VXERR_INDEXBEHIND},
        {"held back, then written", LogOf(base, salt, {behind, cleared}), 0},
        {"a growth staged and forgotten", LogOf(base, salt, {r1, stage}), 0},
        {"a stage applied at another length", LogOf(base, salt, {r1, stage, applyShort}), VXERR_LOGMISMATCH},
        {"a record applying no stage", LogOf(base, salt, {r1, applyAlone}), VXERR_LOGMISMATCH},
        {"staged extents of no stage begun", LogOf(base, salt, {r1, stageNext}), VXERR_LOGMISMATCH},
        {"a staged extent past its length", LogOf(base, salt, {r1, stagePast}), VXERR_LOGMISMATCH},
        {"a stage for no growth", LogOf(base, salt, {r1, stageShrinks}), VXERR_LOGMISMATCH},
        {"zeros past the base", LogOf(base, salt, {r1, RECORD{2, {{8000, "", 1000}}}}), VXERR_LOGMISMATCH},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(path, base);
        WriteAll(Log(), c.log);
        CLOCALFILE f;
        short code = 0;
        std::string text;
        try {
            f.Open(path.c_str());
        } catch (const GXCore::FAILINFO& e) {
            code = e.GetErreur();
            text = e.GetText() ? e.GetText() : "";
        }
        EXPECT_EQ(code, c.code);
        if (code) {
            EXPECT_NE(text.find("base.bin.vxlog: "), std::string::npos)
                << "the report names the log: " << text;
        }
        if (code == 0) {
            EXPECT_EQ(Text(f, 100, 3), "one");
            EXPECT_EQ(f.Close(), 0);
            EXPECT_FALSE(Exists(Log()));
        } else {
            EXPECT_FALSE(f.IsOpen());
            EXPECT_TRUE(ReadAll(path) == base) << "the base stays as it was";
            EXPECT_TRUE(ReadAll(Log()) == c.log) << "so does the log";
        }
    }
}

TEST_F(LocalLog, ABaseLeftByADrainOfTheFirstRecordsIsItsOwn)
{
    // A checkpoint that failed after the identity's bytes reached the base
    // leaves the log growing under the same salt: the base then has the
    // identity of the header's plus the records drained.
    const std::vector<uint8_t> base = BaseLike();
    const RECORD r1{1, {{300, "cnt1"}, {5000, "rec1"}}}, r2{2, {{300, "cnt2"}, {5004, "rec2"}}};
    const std::vector<uint8_t> log = LogOf(base, 9, {r1, r2});
    std::vector<uint8_t> drained = base;
    std::copy_n("cnt1", 4, drained.begin() + 300);
    std::vector<uint8_t> unknown = base;
    std::copy_n("cnt9", 4, unknown.begin() + 300);
    for (const auto& c : {std::make_pair(drained, true), std::make_pair(unknown, false)}) {
        SCOPED_TRACE(c.second ? "drained through the first record" : "a state no record gives");
        WriteAll(path, c.first);
        WriteAll(Log(), log);
        CLOCALFILE f;
        if (!c.second) {
            EXPECT_THROW(f.Open(path.c_str()), GXCore::FAILINFO);
            EXPECT_TRUE(ReadAll(path) == c.first);
            continue;
        }
        f.Open(path.c_str());
        EXPECT_EQ(Text(f, 300, 4), "cnt2");
        EXPECT_EQ(Text(f, 5000, 8), "rec1rec2");
        EXPECT_EQ(f.Close(), 0);
    }
}

TEST_F(LocalLog, ADrainStoppedAtAnyStepLeavesALogTheNextOpenAccepts)
{
    // Changes in the identity's bytes and beyond, then a close that stops
    // at each write or flush in turn: whatever the base holds by then, the
    // log names it and replays over it.
    for (int kind : {VXFILEIO_WRITE, VXFILEIO_FLUSH}) {
        for (DWORD n = 1; n <= 6; ++n) {
            SCOPED_TRACE(testing::Message() << (kind == VXFILEIO_WRITE ? "write " : "flush ") << n);
            WriteAll(path, BaseLike());
            CLOCALFILE f;
            f.Open(path.c_str());
            f.WriteAt(300, "counts", 6);
            f.WriteAt(6000, "record", 6);
            f.Commit();
            FileIoReset();
            FileIoFailAt(kind, n, -3112);
            const short closed = f.Close();
            FileIoReset();
            EXPECT_EQ(Exists(Log()), closed != 0);
            f.Open(path.c_str());
            EXPECT_EQ(Text(f, 300, 6), "counts");
            EXPECT_EQ(Text(f, 6000, 6), "record");
            EXPECT_EQ(f.Close(), 0);
            EXPECT_FALSE(Exists(Log()));
        }
    }
}

TEST_F(LocalLog, ALogOfAnotherBaseIsReplayedOnceItsBaseIsBack)
{
    // Refused while another file stands in its base's place, the log is
    // still there for its own base.
    const std::vector<uint8_t> base = BaseLike(), other = BaseLike(8192, '-');
    const std::vector<uint8_t> log = LogOf(base, 5, {RECORD{1, {{100, "one"}}}});
    WriteAll(path, other);
    WriteAll(Log(), log);
    CLOCALFILE f;
    EXPECT_THROW(f.Open(path.c_str()), GXCore::FAILINFO);
    WriteAll(path, base);
    f.Open(path.c_str());
    EXPECT_EQ(Text(f, 100, 3), "one");
    EXPECT_EQ(f.Close(), 0);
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

// Small reads keep the blocks met last: a block read again after fifteen
// others costs no read; the one used longest ago makes room.
TEST_F(LocalLog, TheBlocksReadLastAreKept)
{
    const uint32_t block = 16 * 1024;
    WriteAll(path, BaseLike(40 * block));
    CLOCALFILE f;
    f.Open(path.c_str());
    auto reads = [&](uint32_t b) {
        FileIoReset();
        EXPECT_EQ(Text(f, b * block + 5, 3), "...");
        return FileIoGetCount(VXFILEIO_READ);
    };
    for (uint32_t b = 0; b < 16; ++b) EXPECT_EQ(reads(b), 1u) << b;
    EXPECT_EQ(reads(0), 0u) << "kept";
    EXPECT_EQ(reads(16), 1u);
    EXPECT_EQ(reads(0), 0u) << "used lately: kept";
    EXPECT_EQ(reads(1), 1u) << "used longest ago: gone";
    EXPECT_EQ(f.Close(), 0);
}

// An index page read from the file past the index-page cache is kept when
// it is a branch page, and follows the writes that reach the file; a leaf
// is read each time.
TEST_F(LocalLog, BranchPagesReadPastTheIndexCacheAreKept)
{
    std::vector<uint8_t> base = BaseLike(64 * 1024);
    base[8192 + 2] = 0; // the kind of a branch page
    base[8704 + 2] = 1; // a leaf's
    WriteAll(path, base);
    ASSERT_TRUE(CreateDirectoryA(Log().c_str(), nullptr)); // each commit lands at once
    CLOCALFILE f;
    f.Open(path.c_str());
    std::string got;
    auto reads = [&](uint32_t addr, uint32_t len) {
        FileIoReset();
        got.assign(len, '\0');
        f.ReadVia(addr, &got[0], len, CLOCALFILE::VIA::BRANCHES);
        return FileIoGetCount(VXFILEIO_READ);
    };
    const struct {
        uint32_t addr, len;
        DWORD reads;
        const char* what;
    } cases[] = {
        {8192, 18, 1, "a branch page's header: the page is read"},
        {8192, 512, 0, "then kept"},
        {8200, 4, 0, "any part of it"},
        {8704, 512, 1, "a leaf"},
        {8704, 512, 1, "is not kept"},
    };
    for (const auto& c : cases) EXPECT_EQ(reads(c.addr, c.len), c.reads) << c.what;
    f.WriteAt(8192 + 100, "kept", 4);
    f.Commit();
    EXPECT_EQ(reads(8192, 512), 0u);
    EXPECT_EQ(got.substr(100, 4), "kept") << "the write reached the kept copy";
    f.SetLength(128 * 1024);
    f.WriteAt(128 * 1024 - 10, "x", 1);
    f.Commit();
    EXPECT_EQ(reads(8192, 512), 1u) << "a change of length drops what was kept";
    EXPECT_EQ(got.substr(100, 4), "kept");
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
    // The first record changes the identity's bytes too: a replay stopped
    // after they reach the base is still accepted.
    const std::vector<uint8_t> log =
        LogOf(BaseLike(), 42, {RECORD{1, {{100, "one"}, {4000, "far"}}}, RECORD{2, {{101, "TWO"}}}});
    for (int kind : {VXFILEIO_WRITE, VXFILEIO_FLUSH}) {
        for (DWORD n = 1; n <= 5; ++n) {
            SCOPED_TRACE(testing::Message()
                         << "fault at " << (kind == VXFILEIO_WRITE ? "write " : "flush ") << n);
            WriteAll(path, BaseLike());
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
            EXPECT_EQ(Text(f, 100, 4), "oTWO");
            EXPECT_EQ(Text(f, 4000, 3), "far");
            EXPECT_EQ(f.Close(), 0);
        }
    }
}

// A slice whose write or flush fails on the base's thread loses nothing:
// the failure is reported by a later commit (or the close), the reads keep
// seeing the logged bytes, and the base gets them from a later checkpoint,
// or from the log at the next open when the base cannot be written at all.
TEST_F(LocalLog, AFailingSliceIsReportedAndLosesNothing)
{
    const uint32_t big = 3 * 1024 * 1024; // starts a checkpoint at once
    const struct {
        const char* name;
        int kind;
        bool diskDead; // the close's drain fails too: the next open replays
    } cases[] = {
        {"a slice's write fails", VXFILEIO_WRITE, false},
        {"a slice's flush fails", VXFILEIO_FLUSH, false},
        {"the base cannot be written at all", VXFILEIO_WRITE, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(path, BaseLike(big + 8192));
        DeleteFileA(Log().c_str());
        const std::string after(big, 'a');
        {
            CLOCALFILE f;
            f.Open(path.c_str());
            f.WriteAt(4096, after.data(), big);
            FileIoReset();
            // The log's record (four pieces and its checksum, one flush) goes
            // out on this thread first.
            const DWORD failAt = c.kind == VXFILEIO_WRITE ? 6 : 2;
            FileIoFailAt(c.kind, failAt, -3112);
            short reported = 0;
            for (int k = 0; k < 40 && reported == 0; ++k) {
                try {
                    f.Commit();
                } catch (const GXCore::FAILINFO& e) {
                    reported = e.GetErreur();
                }
                // The failure met on the base's thread before this thread
                // counts on.
                for (int wait = 0; wait < 500 && FileIoGetCount(c.kind) < failAt; ++wait) Sleep(10);
                // A newer write over the failed slice's range wins.
                f.WriteAt(4096 + 1000, "new", 3);
            }
            EXPECT_EQ(reported, -3112) << "a commit reports the slice's failure";
            FileIoReset();
            EXPECT_EQ(Text(f, 4096, 2), "aa") << "logged: it stands";
            EXPECT_EQ(Text(f, 4096 + 1000, 4), "newa");
            if (c.diskDead) {
                f.Commit();
                FileIoFailAt(VXFILEIO_WRITE, 1, -3112);
                EXPECT_NE(f.Close(), 0);
                FileIoReset();
                EXPECT_TRUE(Exists(Log())) << "the log stays for the next open";
                CLOCALFILE g;
                g.Open(path.c_str());
                EXPECT_EQ(Text(g, 4096 + 1000, 4), "newa") << "replayed";
                EXPECT_EQ(g.Close(), 0);
            } else {
                EXPECT_EQ(f.Close(), 0);
            }
        }
        EXPECT_FALSE(Exists(Log()));
        const std::vector<uint8_t> all = ReadAll(path);
        EXPECT_EQ(all[4095], '.');
        EXPECT_EQ(all[4096], 'a');
        EXPECT_EQ(std::string(all.begin() + 4096 + 1000, all.begin() + 4096 + 1004), "newa");
        EXPECT_EQ(all[4096 + big - 1], 'a');
    }
}

// While a slice is being written, reads see its bytes over the file's, and
// the block cache, which may have read the file meanwhile, has them once
// the slice is in the file.
TEST_F(LocalLog, ARangeInFlightReadsBackAsLogged)
{
    const uint32_t big = 3 * 1024 * 1024;
    WriteAll(path, std::vector<uint8_t>(big + 8192, '.'));
    const std::string after(big, 'f');
    CLOCALFILE f;
    f.Open(path.c_str());
    THREADIO io;
    io.Hold();
    f.WriteAt(8192, after.data(), big);
    f.Commit(); // hands the slice over: its write waits
    EXPECT_EQ(Text(f, 8190, 4), "..ff") << "cached read across the slice's start";
    EXPECT_EQ(Text(f, 8192 + 20000, 3), "fff");
    std::string raw(4, '\0');
    f.ReadAt(8190, &raw[0], 4, false);
    EXPECT_EQ(raw, "..ff") << "uncached";
    io.Release();
    // Commits collect the slice once it is in the file; the checkpoint ends.
    for (int k = 0; k < 40; ++k) {
        f.WriteAt(100, "x", 1);
        f.Commit();
        Sleep(2);
    }
    EXPECT_GE(io.Others(VXFILEIO_WRITE), 1u);
    EXPECT_EQ(Text(f, 8190, 4), "..ff") << "the cache has the slice's bytes";
    EXPECT_EQ(Text(f, 8192 + 20000, 3), "fff");
    EXPECT_EQ(f.Close(), 0);
    const std::vector<uint8_t> all = ReadAll(path);
    EXPECT_EQ(all[8191], '.');
    EXPECT_EQ(all[8192], 'f');
    EXPECT_EQ(all[8192 + big - 1], 'f');
}

// A record longer than the buffer it is written through (a growth's moved
// index area) is on the disk byte for byte as one built whole would be, and
// a later open replays it.
TEST_F(LocalLog, ARecordWrittenInPiecesIsWholeAndReplayed)
{
    const uint32_t big = 1536 * 1024 + 77; // over one piece, under a checkpoint
    WriteAll(path, BaseLike(2 * 1024 * 1024));
    std::string bytes(big, '\0');
    for (uint32_t i = 0; i < big; ++i) bytes[i] = char('a' + i % 23);
    {
        CLOCALFILE f;
        f.Open(path.c_str());
        f.WriteAt(4096, bytes.data(), big);
        f.WriteAt(100, "near", 4);
        f.Commit();
        // The base's first write fails: the log stays for the next open.
        FileIoReset();
        FileIoFailAt(VXFILEIO_WRITE, 1, -3112);
        EXPECT_NE(f.Close(), 0);
        FileIoReset();
    }
    const std::vector<uint8_t> log = ReadAll(Log());
    ASSERT_GE(log.size(), 64u);
    // Built whole under the log's own salt, from its header.
    const std::vector<uint8_t> want =
        Record(RECORD{1, {{100, "near"}, {4096, bytes}}, 2 * 1024 * 1024}, VodexCore::LoadBE64(&log[8]));
    const std::vector<uint8_t> got(log.begin() + 64, log.end());
    ASSERT_EQ(got.size(), want.size());
    EXPECT_TRUE(got == want) << "the record differs from one built whole";

    CLOCALFILE f;
    f.Open(path.c_str());
    EXPECT_EQ(Text(f, 100, 4), "near");
    EXPECT_EQ(Text(f, 4096, big), bytes);
    EXPECT_EQ(f.Close(), 0);
}

TEST_F(LocalLog, ACheckpointIsSpreadOverTheCommitsThatFollowIt)
{
    // 600 pages of 4 KB, 24 KB apart (too far for one write): 2.4 MB waiting
    // once logged, past the checkpoint's threshold.
    const uint32_t pages = 600, step = 24 * 1024, size = 4096;
    WriteAll(path, BaseLike(pages * step + 8192));
    CLOCALFILE f;
    f.Open(path.c_str());
    const std::string page(size, 'p');
    for (uint32_t k = 0; k < pages; ++k) f.WriteAt(8192 + k * step, page.data(), size);
    struct COMMIT {
        DWORD writes, flushes; // those of the caller's thread
    };
    std::vector<COMMIT> commits;
    THREADIO io;
    // At least 30 commits, and three after the checkpoint's end, however
    // long the thread takes on a busy machine.
    for (int k = 0, ended = -1; k < 300 && (k < 30 || ended < 0 || k < ended + 4); ++k) {
        io.Reset();
        f.Commit();
        commits.push_back({io.Caller(VXFILEIO_WRITE), io.Caller(VXFILEIO_FLUSH)});
        if (ended < 0 && commits.back().flushes == 3) ended = k;
        // A small change each time, as the commits that carry the checkpoint.
        f.WriteAt(200 + uint32_t(k), "c", 1);
        f.WriteAt(8192 + uint32_t(k) * step + size, "d", 1);
        Sleep(2);
    }
    // Each commit while it runs: its log record alone, the slices written
    // and flushed on the base's own thread; the last one waits for it,
    // writes what is left and the base's first bytes, flushes the base and
    // writes the log's new header; then one write and one flush again.
    size_t last = 0;
    for (size_t k = 0; k < commits.size(); ++k) {
        SCOPED_TRACE("commit " + std::to_string(k));
        if (last) {
            EXPECT_EQ(commits[k].writes, 1u);
            EXPECT_EQ(commits[k].flushes, 1u);
            continue;
        }
        if (commits[k].flushes == 3) {
            last = k;
            EXPECT_LE(commits[k].writes, 1u + 20u) << "a few pages left at most, the first bytes, the header";
        } else {
            EXPECT_EQ(commits[k].writes, k == 0 ? 4u : 1u) << "the log's record alone (the first in pieces)";
            EXPECT_EQ(commits[k].flushes, 1u) << "the log's flush alone";
        }
    }
    EXPECT_GE(last, 2u) << "the checkpoint takes several commits";
    EXPECT_GE(io.Others(VXFILEIO_FLUSH), 1u) << "the slices flushed on the base's thread";
    EXPECT_LE(io.Others(VXFILEIO_FLUSH), DWORD(last));
    EXPECT_GE(io.Others(VXFILEIO_WRITE) + commits[last].writes, pages) << "every page reached the base once";
    EXPECT_EQ(Text(f, 8192 + 5 * step + size, 1), "d");
    EXPECT_EQ(f.Close(), 0);
    const std::vector<uint8_t> all = ReadAll(path);
    for (uint32_t k = 0; k < pages; k += 99) EXPECT_EQ(all[8192 + k * step + size - 1], 'p') << k;
    EXPECT_EQ(all[200 + 29], 'c');
    EXPECT_EQ(all[8192 + 29 * step + size], 'd');
}

// The checkpoint waits for more changes in a larger index area (the pages
// they change lie farther apart there), up to a bound on the memory its
// waiting writes hold, and the log up to twice as much.
TEST_F(LocalLog, TheCheckpointWaitsLongerInALargerIndexAreaWithinABound)
{
    const uint32_t MB = 1024 * 1024;
    struct CASE {
        const char* name;
        uint32_t area;    // the index area the store gives
        uint32_t len;     // bytes written at one place by each commit
        int commits;      // commits writing them
        bool checkpoints; // whether one of the commits starts a checkpoint
    };
    const CASE cases[] = {
        {"a small area, under the fixed threshold", 0, 3 * MB / 2, 1, false},
        {"a small area, past it", 0, 5 * MB / 2, 1, true},
        {"40 MB of index pages, under a fifth of them", 40 * MB, 15 * MB / 2, 1, false},
        {"40 MB of index pages, past a fifth of them", 40 * MB, 17 * MB / 2, 1, true},
        {"a gigabyte, under the bound", 1024 * MB, 15 * MB, 1, false},
        {"a gigabyte, past the bound", 1024 * MB, 17 * MB, 1, true},
        {"the log under twice the waiting writes", 40 * MB, MB, 15, false},
        {"the log past twice the waiting writes", 40 * MB, MB, 17, true},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(path, BaseLike(c.len + 8192));
        DeleteFileA(Log().c_str());
        CLOCALFILE f;
        f.Open(path.c_str());
        f.SetIndexArea(c.area);
        const std::string bytes(c.len, 'w');
        THREADIO flushes;
        for (int k = 0; k < c.commits; ++k) {
            f.WriteAt(4096, bytes.data(), c.len);
            f.Commit();
        }
        const DWORD caller = flushes.Caller();
        EXPECT_EQ(f.Close(), 0); // the base's thread is done
        const bool started = caller > DWORD(c.commits) || flushes.Others() > 0;
        EXPECT_EQ(started, c.checkpoints) << caller << " flushes";
        EXPECT_EQ(ReadAll(path)[4096 + c.len - 1], 'w');
    }
}

// A checkpoint whose one slice drains every waiting write, none of them in
// the base's first bytes, flushes the base before it empties the log: else
// a system stop could lose what the log no longer holds.
TEST_F(LocalLog, TheLastSliceReachesTheDiskBeforeTheLogLetsGo)
{
    const uint32_t big = 3 * 1024 * 1024; // past the checkpoint's threshold, in one run
    WriteAll(path, BaseLike(big + 8192));
    CLOCALFILE f;
    f.Open(path.c_str());
    // The base's writes and flushes and the log's 64-byte header writes, in
    // the order they happen on either thread.
    struct EVENT {
        int kind;
        bool base;
        DWORD count;
    };
    static std::vector<EVENT> events;
    static SRWLOCK lock = SRWLOCK_INIT;
    static HANDLE baseHandle = nullptr;
    events.clear();
    baseHandle = f.Handle();
    FileIoSetHook(
        [](int kind, HANDLE h, DWORD* count, void*) -> short {
            AcquireSRWLockExclusive(&lock);
            events.push_back({kind, h == baseHandle, count ? *count : 0});
            ReleaseSRWLockExclusive(&lock);
            return 0;
        },
        nullptr);
    const std::string bytes(big, 'z');
    f.WriteAt(4096, bytes.data(), big);
    f.Commit();
    bool renewed = false;
    for (int k = 0; k < 40 && !renewed; ++k) {
        f.WriteAt(100, "s", 1);
        f.Commit();
        Sleep(2);
        AcquireSRWLockExclusive(&lock);
        for (const EVENT& e : events)
            renewed = renewed || (!e.base && e.kind == VXFILEIO_WRITE && e.count == 64);
        ReleaseSRWLockExclusive(&lock);
    }
    FileIoSetHook(nullptr, nullptr);
    ASSERT_TRUE(renewed) << "the checkpoint ended";
    // Before the log's new header, the base's last write is flushed.
    bool written = false, header = false;
    for (const EVENT& e : events) {
        if (!e.base && e.kind == VXFILEIO_WRITE && e.count == 64) {
            EXPECT_FALSE(written) << "a base write not flushed before the log's new header";
            header = true;
            break;
        }
        if (e.base && e.kind == VXFILEIO_WRITE) written = true;
        if (e.base && e.kind == VXFILEIO_FLUSH) written = false;
    }
    EXPECT_TRUE(header);
    EXPECT_EQ(f.Close(), 0);
    EXPECT_EQ(ReadAll(path)[4096 + big - 1], 'z');
}

// A change that alone logs more than the log's cap (a growth of a large
// base logs its whole index area) is drained a slice per commit like any
// other: no commit after it writes the whole checkpoint.
TEST_F(LocalLog, AChangeLargerThanTheLogCapIsStillSpread)
{
    const uint32_t big = 70 * 1024 * 1024;
    WriteAll(path, BaseLike(big + 8192));
    CLOCALFILE f;
    f.Open(path.c_str());
    const std::string piece(64 * 1024, 'g'); // written as a growth moves the index area
    for (uint32_t at = 0; at < big; at += uint32_t(piece.size()))
        f.WriteAt(4096 + at, piece.data(), uint32_t(piece.size()));
    int commits = 0, finished = -1;
    THREADIO caller;
    for (; commits < 200 && finished < 0; ++commits) {
        caller.Reset();
        f.Commit();
        const DWORD writes = caller.Caller(VXFILEIO_WRITE), flushes = caller.Caller();
        if (commits > 0) {
            SCOPED_TRACE("commit " + std::to_string(commits));
            EXPECT_LE(writes, 1u + 3u) << "its log record, and at the end the last bytes and the header";
        }
        if (flushes == 3) finished = commits;
        f.WriteAt(100, "s", 1);
    }
    EXPECT_GT(finished, 20) << "a slice of about 2 MB per commit";
    EXPECT_EQ(Text(f, 4096 + big - 1, 1), "g");
    EXPECT_EQ(f.Close(), 0);
    const std::vector<uint8_t> all = ReadAll(path);
    EXPECT_EQ(all[4096], 'g');
    EXPECT_EQ(all[4096 + big / 2], 'g');
    EXPECT_EQ(all[100], 's');
}

TEST_F(LocalLog, ABaseCreatedAtAPathDoesNotInheritTheLogThere)
{
    StartManager();
    const std::string base = dir + "created.vdx", log = base + ".vxlog";
    ASSERT_EQ(CreateBase(SET_60000, base, 80000), 0);
    const std::vector<uint8_t> old = ReadAll(base);
    // A log the stopped process of the old base left, its own.
    WriteAll(log, LogOf(old, 3, {RECORD{1, {{100, "old"}}, uint32_t(old.size())}}));
    // A creation refused before it touches anything leaves both.
    EXPECT_EQ(CreateBase(SET_60000, base, 100), VodexCore::VXERR_SIZETOOSMALL);
    EXPECT_TRUE(Exists(log));
    ASSERT_EQ(CreateBase(SET_60000, base, 80000), 0);
    EXPECT_FALSE(Exists(log));
    CNOTIF n;
    CVXLOCAL b(0, &n);
    b.Init(GetModuleHandleA(nullptr), SET_60000);
    ASSERT_EQ(OpenBase(b, base), 0);
    EXPECT_EQ(b.Ferme(), 0);
    EXPECT_NE(ReadAll(base)[100], 'o');
}

TEST_F(LocalLog, ACommitSaysWhetherIndexPagesAreHeldBack)
{
    // The close fails before the base gets the logged writes, so the log
    // stays as a stop would leave it.
    struct CASE {
        const char* name;
        std::vector<bool> commits; // the state told before each commit
        short code;
    } cases[] = {
        {"never held back", {false, false}, 0},
        {"held back at the last commit", {false, true}, VXERR_INDEXBEHIND},
        {"held back, then written (a commit of nothing else)", {true, false}, 0},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(path, BaseLike());
        CLOCALFILE f;
        f.Open(path.c_str());
        f.WriteAt(6000, "data", 4);
        for (bool behind : c.commits) {
            f.SetIndexBehind(behind);
            f.Commit();
        }
        FileIoReset();
        FileIoFailAt(VXFILEIO_WRITE, 1, -3112);
        EXPECT_EQ(f.Close(), -3112);
        FileIoReset();
        ASSERT_TRUE(Exists(Log()));
        short code = 0;
        try {
            f.Open(path.c_str());
        } catch (const GXCore::FAILINFO& e) {
            code = e.GetErreur();
        }
        EXPECT_EQ(code, c.code);
        if (code == 0) {
            EXPECT_EQ(Text(f, 6000, 4), "data");
            EXPECT_EQ(f.Close(), 0);
        }
        DeleteFileA(Log().c_str());
    }
}
