// A writer killed leaves its redo log beside the base, and the log belongs to
// that base alone: with another file in the base's place (a backup put back,
// a copy of another base) the open is refused and both files stay as they
// are; a base created at that path does not inherit the log. A writer killed
// while cache mode 2 holds index pages back leaves a base that is reported
// at its next opening, never opened with indexes older than its data.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "crashlog.h"
#include "faultbase.h"
#include "gxcore/errcodes.h"
#include "vodex/intf/vodexintf.h"

using namespace faulttest;
using namespace GXCore::ErrCodes;

namespace {

std::vector<char> Bytes(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void PutBytes(const std::string& path, const std::vector<char>& b)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(b.data(), std::streamsize(b.size()));
}

bool Exists(const std::string& p)
{
    return GetFileAttributesA(p.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string ChildPath()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    *std::strrchr(path, '\\') = 0;
    return std::string(path) + "\\vodexcrash_child.exe";
}

// Runs the crash child on the base until it has started `ops` operations,
// then kills it. What its finished operations promise goes into expect.
void RunAndKill(const std::string& path, uint32_t seed, uint32_t firstId, short cache, LONG ops,
                EXPECT& expect)
{
    const std::string mapName =
        "vxlogowner_" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(seed);
    HANDLE map = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(CRASHLOG),
                                    mapName.c_str());
    ASSERT_NE(map, nullptr);
    auto* log = static_cast<CRASHLOG*>(MapViewOfFile(map, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(CRASHLOG)));
    ASSERT_NE(log, nullptr);
    std::string cmd = "\"" + ChildPath() + "\" \"" + path + "\" " + mapName + " " + std::to_string(seed) +
                      " " + std::to_string(firstId) + " 0 " + std::to_string(cache);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    ASSERT_TRUE(CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    for (int i = 0; i < 24000 && log->count < ops; ++i) {
        if (WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0) break;
        Sleep(5);
    }
    TerminateProcess(pi.hProcess, 9);
    WaitForSingleObject(pi.hProcess, 30000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    EXPECT_GE(log->count, ops) << "the child stopped early";
    for (LONG n = 0; n < log->count && n < CRASHLOG_MAX; ++n) {
        const CRASHENTRY& e = log->entries[n];
        const long before = expect.sure.count(e.id) ? long(expect.sure[e.id]) : -1;
        if (e.state == OP_DONE)
            expect.Done(e.id, long(e.version));
        else
            expect.Unsure(e.id, before, long(e.version));
    }
    UnmapViewOfFile(log);
    CloseHandle(map);
}

class LOGOWNER : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(VX_Init(nullptr, 100, "Journal de reprise", VX_INTF_VERSION), 0);
        dir = Folder("fault-work");
    }
    void TearDown() override { VX_End(); }

    // A base with a few records, closed.
    void MakeBase(const std::string& p, uint32_t firstId, uint32_t count)
    {
        ASSERT_EQ(CreateBase(p, 300000), 0);
        short base = -1;
        ASSERT_EQ(OpenBase(p, 0, &base), 0);
        for (uint32_t id = firstId; id < firstId + count; ++id) ASSERT_EQ(Insert(base, id, 0), 0);
        ASSERT_EQ(VX_Ferme(base), 0);
    }
    std::string dir;
};

} // namespace

TEST_F(LOGOWNER, AnotherFileInTheBasesPlaceIsRefusedAndBothFilesStay)
{
    const std::string path = dir + "owner.vdx", log = path + ".vxlog", other = dir + "owner_other.vdx";
    MakeBase(path, 0, 20);
    const std::vector<char> backup = Bytes(path); // the base as a backup took it
    {
        // Used since: the base the writer opens is no longer the backup.
        short base = -1;
        ASSERT_EQ(OpenBase(path, 0, &base), 0);
        for (uint32_t id = 20; id < 25; ++id) ASSERT_EQ(Insert(base, id, 0), 0);
        ASSERT_EQ(VX_Ferme(base), 0);
    }
    MakeBase(other, 5000, 20);
    EXPECT expect;
    for (uint32_t id = 0; id < 25; ++id) expect.Done(id, 0);
    RunAndKill(path, 11, 25, 1, 300, expect);
    ASSERT_TRUE(Exists(log)) << "a killed writer leaves its log";
    const std::vector<char> killed = Bytes(path), logBytes = Bytes(log);

    struct CASE {
        const char* name;
        std::vector<char> base;
    } cases[] = {{"the backup put back", backup}, {"a copy of another base", Bytes(other)}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        PutBytes(path, c.base);
        short base = -1;
        const short r = OpenBase(path, 2, &base);
        if (r == 0) VX_Ferme(base);
        EXPECT_EQ(r, VXERR_LOGMISMATCH);
        EXPECT_TRUE(Bytes(path) == c.base) << "the base is left as it was";
        EXPECT_TRUE(Bytes(log) == logBytes) << "so is the log";
    }
    // Its own base back: the log replays, and every returned change is there.
    PutBytes(path, killed);
    VERDICT v = Verify(path, 2, expect);
    std::printf("[ owner    ] own base after the kill: %s\n", v.Text().c_str());
    KeepForChecker(path, "logowner_own.vdx", true, v);
    EXPECT_FALSE(v.Damaged()) << v.Text();
    EXPECT_FALSE(Exists(log));
}

TEST_F(LOGOWNER, ABaseCreatedAtThePathDoesNotInheritTheLog)
{
    const std::string path = dir + "owner_new.vdx", log = path + ".vxlog";
    MakeBase(path, 0, 10);
    EXPECT expect;
    RunAndKill(path, 12, 10, 1, 200, expect);
    ASSERT_TRUE(Exists(log));
    tagPATHREF p = {};
    std::strncpy(p.szPath, path.c_str(), sizeof p.szPath - 1);
    ASSERT_EQ(VX_Create(GetModuleHandleA(nullptr), &p, 0, TYPE, CREATOR, 300000, SET_ID), 0);
    EXPECT_FALSE(Exists(log)) << "the log of the replaced base is gone";
    short base = -1;
    ASSERT_EQ(OpenBase(path, 0, &base), 0);
    uint32_t n = 99;
    EXPECT_EQ(VX_WalkTree(base, I_REF, &n), 0);
    uint8_t img[RECLEN] = {};
    EXPECT_EQ(VX_Acces(base, VXACC_FIRST, I_REF, img), 1) << "the new base is empty";
    EXPECT_EQ(Insert(base, 1, 0), 0);
    EXPECT_EQ(VX_Ferme(base), 0);
}

TEST_F(LOGOWNER, AKillWithIndexPagesHeldBackIsReportedNeverReadWrong)
{
    // Cache mode 2 keeps index pages from the file, and from the log, until
    // they are evicted or flushed: what the log replays has newer data than
    // indexes. Killed at several depths, the base is refused at its next
    // opening, and stays refused, both files as they were.
    const std::string path = dir + "owner_mode2.vdx", log = path + ".vxlog";
    int refused = 0;
    const LONG depths[] = {40, 400, 1500};
    for (LONG ops : depths) {
        SCOPED_TRACE(testing::Message() << "killed after " << ops << " operations");
        MakeBase(path, 0, 10);
        EXPECT expect;
        for (uint32_t id = 0; id < 10; ++id) expect.Done(id, 0);
        RunAndKill(path, 13 + uint32_t(ops), 10, 2, ops, expect);
        ASSERT_TRUE(Exists(log));
        const std::vector<char> before = Bytes(path), logBefore = Bytes(log);
        VERDICT v = Verify(path, 2, expect);
        std::printf("[ owner    ] mode 2, %ld operations: %s\n", long(ops), v.Text().c_str());
        if (v.open == VXERR_INDEXBEHIND) {
            ++refused;
            EXPECT_TRUE(Bytes(path) == before) << "the base is left as it was";
            EXPECT_TRUE(Bytes(log) == logBefore) << "so is the log";
            short base = -1;
            const short r = OpenBase(path, 2, &base);
            if (r == 0) VX_Ferme(base);
            EXPECT_EQ(r, VXERR_INDEXBEHIND) << "and it stays refused";
        } else {
            // Opened: then nothing may be wrong.
            EXPECT_EQ(v.open, 0);
            EXPECT_FALSE(v.Damaged()) << v.Text();
        }
        DeleteFileA(log.c_str());
    }
    EXPECT_GT(refused, 0) << "no kill left index pages held back";
}
