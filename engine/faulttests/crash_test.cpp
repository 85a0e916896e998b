// A child process inserting and rewriting records is killed at random
// points, a bounded number of times: by TerminateProcess from here after a
// random delay, or by itself just before a random file write. After each
// kill the base is kept for the file checker, opened in mode 2 (it is still
// marked open), walked and read back: every record whose insert or rewrite
// returned must be there as written, and nothing may read back as data no
// one wrote. Damage, if any, must be detected.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "crashlog.h"
#include "faultbase.h"
#include "faulttally.h"
#include "vodex/intf/vodexintf.h"

using namespace faulttest;

namespace {

std::string ExeFolder()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    *std::strrchr(path, '\\') = 0;
    return path;
}

int RunsWanted()
{
    const char* env = std::getenv("VX_CRASH_RUNS");
    int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : 12;
}

// Applies the child's journal: returned operations are promised, the one
// under way (or refused) leaves its record uncertain.
void Apply(const CRASHLOG& log, EXPECT& expect)
{
    for (LONG n = 0; n < log.count && n < CRASHLOG_MAX; ++n) {
        const CRASHENTRY& e = log.entries[n];
        long before = expect.sure.count(e.id) ? long(expect.sure[e.id]) : -1;
        if (e.state == OP_DONE)
            expect.Done(e.id, long(e.version));
        else
            expect.Unsure(e.id, before, long(e.version));
    }
}

// Runs the child on the base until it ends or is killed (after delay ms
// when delay is not 0) and applies its journal to expect; its exit code.
DWORD RunChild(const std::string& path, const std::string& tag, uint32_t seed, uint32_t& nextId,
               const std::string& killAt, DWORD delay, EXPECT& expect)
{
    const std::string child = ExeFolder() + "\\vodexcrash_child.exe";
    const std::string mapName = "vxcrash_" + std::to_string(GetCurrentProcessId()) + "_" + tag;
    HANDLE map = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(CRASHLOG),
                                    mapName.c_str());
    EXPECT_NE(map, nullptr);
    if (!map) return DWORD(-1);
    auto* log = static_cast<CRASHLOG*>(MapViewOfFile(map, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(CRASHLOG)));
    EXPECT_NE(log, nullptr);
    if (!log) {
        CloseHandle(map);
        return DWORD(-1);
    }
    std::string cmd = "\"" + child + "\" \"" + path + "\" " + mapName + " " + std::to_string(seed) + " " +
                      std::to_string(nextId) + " " + killAt;
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    DWORD exitCode = DWORD(-1);
    if (CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        if (delay) {
            // The clock starts once the child has the base open.
            for (int i = 0; i < 3000 && !log->ready; ++i) {
                if (WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0) break;
                Sleep(5);
            }
            Sleep(delay);
            TerminateProcess(pi.hProcess, 9);
        }
        DWORD waited = WaitForSingleObject(pi.hProcess, 120000);
        if (waited != WAIT_OBJECT_0)
            TerminateProcess(pi.hProcess, 9), WaitForSingleObject(pi.hProcess, 10000);
        GetExitCodeProcess(pi.hProcess, &exitCode);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        EXPECT_EQ(waited, WAIT_OBJECT_0) << "the child did not end";
        EXPECT_TRUE(log->ready) << "the child did not open the base (exit " << exitCode << ")";
    } else {
        ADD_FAILURE() << "CreateProcess " << GetLastError();
    }
    Apply(*log, expect);
    for (LONG n = 0; n < log->count && n < CRASHLOG_MAX; ++n)
        if (log->entries[n].kind == 'I' && log->entries[n].id >= nextId) nextId = log->entries[n].id + 1;
    std::printf("[ crash    ] %s: %ld operations journalled, exit %lu\n", tag.c_str(), long(log->count),
                (unsigned long)exitCode);
    UnmapViewOfFile(log);
    CloseHandle(map);
    return exitCode;
}

// The flags of the whole records a killed writer left in its base's log:
// bit 1 a staged growth's slice, bit 3 the record applying it.
uint32_t LoggedFlags(const std::string& path)
{
    FILE* f = std::fopen((path + ".vxlog").c_str(), "rb");
    if (!f) return 0;
    std::vector<uint8_t> log;
    uint8_t chunk[65536];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) log.insert(log.end(), chunk, chunk + n);
    std::fclose(f);
    auto be32 = [&](size_t at) {
        return uint32_t(log[at]) << 24 | uint32_t(log[at + 1]) << 16 | uint32_t(log[at + 2]) << 8 |
               log[at + 3];
    };
    uint32_t flags = 0;
    for (size_t at = 64; log.size() >= 64 && log.size() - at >= 36;) {
        const uint32_t len = be32(at + 4);
        if (std::memcmp(&log[at], "VXR2", 4) != 0 || len < 36 || len > log.size() - at ||
            std::memcmp(&log[at + 8], &log[8], 8) != 0)
            break;
        flags |= be32(at + 28);
        at += len;
    }
    return flags;
}

class CRASH : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(VX_Init(nullptr, 100, "Pannes brutales", VX_INTF_VERSION), 0); }
    void TearDown() override { VX_End(); }
};

TEST_F(CRASH, KilledWriterLeavesEveryReturnedChange)
{
    std::string path = Folder("fault-work") + "crash.vdx";
    ASSERT_EQ(CreateBase(path, 60000), 0);
    {
        short base = -1;
        ASSERT_EQ(OpenBase(path, 0, &base), 0);
        const short r = Insert(base, 0, 0);
        EXPECT_EQ(VX_Ferme(base), 0);
        ASSERT_EQ(r, 0);
    }
    EXPECT expect;
    expect.Done(0, 0);
    uint32_t nextId = 1;

    std::mt19937 rng(20240611);
    const int runs = RunsWanted();
    for (int run = 0; run < runs; ++run) {
        bool selfKill = run % 2 == 1;
        DWORD delay = 20 + rng() % 400, killAt = 1 + rng() % 4000;
        SCOPED_TRACE("run " + std::to_string(run) +
                     (selfKill ? " killed at write " + std::to_string(killAt)
                               : " killed after " + std::to_string(delay) + " ms"));
        const uint32_t seed = rng();
        RunChild(path, "run" + std::to_string(run), seed, nextId, std::to_string(selfKill ? killAt : 0),
                 selfKill ? 0 : delay, expect);

        // The open replays the log the kill left; the checker then sees the
        // base as the engine closed it.
        EXPECT settled;
        VERDICT v = Verify(path, 2, expect, &settled);
        KeepForChecker(path, "crash_" + std::to_string(run) + ".vdx", true, v);
        Tally("crashes").Add(true, v);
        std::printf("[ crash    ] run %d: %s\n", run, v.Text().c_str());
        EXPECT_EQ(v.wrong, 0u) << "records read back with data no one wrote";
        EXPECT_EQ(v.lost, 0u) << "records whose write returned before the kill are missing";
        EXPECT_FALSE(v.Damaged()) << "the log must leave the base whole";
        if (v.Damaged()) {
            EXPECT_TRUE(v.Detected()) << "damage not detected by the engine";
            // Go on from a new base: what follows a damaged base says nothing.
            ASSERT_EQ(CreateBase(path, 60000), 0);
            expect = EXPECT{};
            nextId = 0;
        } else {
            expect = settled;
        }
    }
}

// Checkpoints are spread over commits: a kill between two of their slices
// leaves a base holding some logged writes and not the identity's bytes,
// which are written last. The base is written only by checkpoints, so a kill
// at its second write or later falls inside one (or just before the
// identity's bytes); the next open must replay the log over it.
TEST_F(CRASH, KilledInTheMiddleOfASpreadCheckpoint)
{
    std::string path = Folder("fault-work") + "crash_checkpoint.vdx";
    ASSERT_EQ(CreateBase(path, 60000), 0);
    EXPECT expect;
    uint32_t nextId = 0;
    for (int killAt : {2, 3, 6, 11}) {
        const std::string tag = "checkpoint" + std::to_string(killAt);
        SCOPED_TRACE(tag);
        EXPECT_EQ(
            RunChild(path, tag, uint32_t(7000 + killAt), nextId, std::to_string(killAt) + "b", 0, expect), 9u)
            << "the child ended before that write to its base";
        EXPECT settled;
        VERDICT v = Verify(path, 2, expect, &settled);
        KeepForChecker(path, "crash_" + tag + ".vdx", true, v);
        Tally("crashes").Add(true, v);
        std::printf("[ crash    ] %s: %s\n", tag.c_str(), v.Text().c_str());
        EXPECT_EQ(v.wrong, 0u) << "records read back with data no one wrote";
        EXPECT_EQ(v.lost, 0u) << "records whose write returned before the kill are missing";
        ASSERT_FALSE(v.Damaged()) << "the log must leave the base whole";
        expect = settled;
    }
}

// A growth is staged ahead in the log, a slice per commit, and applied by
// the growth's own record: a kill while it is staged (the stage forgotten at
// the next open), or just before or after the growth's record (applied then,
// or forgotten with the change that made it), loses nothing. The base holds
// enough records for the stage to take several commits.
TEST_F(CRASH, KilledInsideASpreadGrowth)
{
    std::string path = Folder("fault-work") + "crash_growth.vdx";
    ASSERT_EQ(CreateBase(path, 60000), 0);
    EXPECT expect;
    uint32_t nextId = 0;
    {
        short base = -1;
        ASSERT_EQ(OpenBase(path, 0, &base), 0);
        short r = 0;
        for (; nextId < 4000 && r == 0; ++nextId) {
            r = Insert(base, nextId, 0);
            expect.Done(nextId, 0);
        }
        EXPECT_EQ(VX_Ferme(base), 0);
        ASSERT_EQ(r, 0);
    }
    uint32_t before = 0, after = 0;
    for (const char* killAt : {"1s", "2s", "5s", "9s", "1g", "2g", "3s", "3g"}) {
        const std::string tag = std::string("growth") + killAt;
        SCOPED_TRACE(tag);
        {
            short base = -1;
            ASSERT_EQ(OpenBase(path, 2, &base), 0);
            VX_GetBaseLen(base, &before);
            VX_Ferme(base);
        }
        EXPECT_EQ(RunChild(path, tag, uint32_t(9100 + nextId), nextId, killAt, 0, expect), 9u)
            << "the child ended before that write";
        const uint32_t flags = LoggedFlags(path);
        EXPECT_TRUE(flags & 2) << "the log holds slices of a staged growth";
        if (std::strcmp(killAt, "1g") == 0) {
            EXPECT_FALSE(flags & 8) << "killed before the growth's record";
        } else if (std::strcmp(killAt, "2g") == 0) {
            EXPECT_TRUE(flags & 8) << "killed after the growth's record";
        }
        EXPECT settled;
        VERDICT v = Verify(path, 2, expect, &settled);
        KeepForChecker(path, "crash_" + tag + ".vdx", true, v);
        Tally("crashes").Add(true, v);
        std::printf("[ crash    ] %s: %s\n", tag.c_str(), v.Text().c_str());
        EXPECT_EQ(v.wrong, 0u) << "records read back with data no one wrote";
        EXPECT_EQ(v.lost, 0u) << "records whose write returned before the kill are missing";
        ASSERT_FALSE(v.Damaged()) << "the log must leave the base whole";
        expect = settled;
        short base = -1;
        ASSERT_EQ(OpenBase(path, 2, &base), 0);
        VX_GetBaseLen(base, &after);
        VX_Ferme(base);
        std::printf("[ crash    ] %s: base length %u before, %u after\n", tag.c_str(), unsigned(before),
                    unsigned(after));
    }
}

} // namespace
