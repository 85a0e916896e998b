// I/O errors injected at the Nth write, flush, read or length change of the
// file layer, for every N over a workload: the operation that meets the
// error reports it, and afterwards the base opens, the engine's walk and the
// file checker accept it, and every change reported as done is there.
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "faultbase.h"
#include "faulttally.h"
#include "fileioprobe.h"
#include "vodex/intf/vodexintf.h"

using namespace faulttest;

namespace {

struct OP {
    char kind; // 'I' insert, 'R' rewrite, 'D' delete, 'G' growth by VX_SetBaseLen
    uint32_t id, version;
};

// Each record is touched by one operation at most, so a failed operation
// leaves exactly one record uncertain.
const std::vector<OP> kEdits = {
    {'I', 40, 0}, {'R', 3, 1},  {'I', 41, 0}, {'R', 5, 2},  {'D', 10, 0}, {'I', 42, 0}, {'R', 7, 2},
    {'I', 43, 0}, {'D', 20, 0}, {'R', 12, 1}, {'I', 44, 0}, {'D', 30, 0}, {'I', 45, 0},
};
// Against a base filled up to the growth threshold: the first insert grows it.
const std::vector<OP> kGrowth = {
    {'I', 900, 0}, {'I', 901, 0}, {'R', 2, 2}, {'G', 0, 0}, {'I', 902, 0}, {'D', 4, 0}, {'I', 903, 0},
};

const char* KindName(int kind)
{
    static const char* const names[] = {"open", "read", "write", "flush", "seteof"};
    return names[kind];
}

// With VX_FAULT_TRACE set, every file call of the engine is printed with its
// position: what to look at when a run fails.
short CALLBACK TraceHook(int kind, HANDLE handle, DWORD* count, void*)
{
    LARGE_INTEGER zero = {}, pos = {};
    if (handle) SetFilePointerEx(handle, zero, &pos, FILE_CURRENT);
    std::printf("    %-6s at %lld, %lu bytes\n", KindName(kind), (long long)pos.QuadPart,
                count ? (unsigned long)*count : 0ul);
    return 0;
}

class IOFAULT : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(VX_Init(nullptr, 100, "Pannes E/S", VX_INTF_VERSION), 0);
        m_dir = Folder("fault-work");
        if (std::getenv("VX_FAULT_TRACE")) FileIoSetHook(&TraceHook, nullptr);
    }
    void TearDown() override
    {
        FileIoSetHook(nullptr, nullptr);
        FileIoReset();
        VX_End();
    }

    // A base holding records 0..count-1 at version 0; with fillToGrowth, as
    // many as fit before automatic growth is due.
    void MakeTemplate(const std::string& path, uint32_t count, bool fillToGrowth, EXPECT& expect)
    {
        ASSERT_EQ(CreateBase(path, fillToGrowth ? 120000 : 200000), 0);
        short base = -1;
        ASSERT_EQ(OpenBase(path, 0, &base), 0);
        vxio::IOCOUNTS before = vxio::IOCOUNTS::Take();
        ASSERT_EQ(VX_SetGrowSize(base, fillToGrowth ? 0 : 102400), 0);
        uint32_t id = 0;
        for (;; ++id) {
            uint32_t freeSpace = 0;
            ASSERT_EQ(VX_GetBaseFree(base, &freeSpace), 0);
            if (fillToGrowth ? freeSpace < 51200 : id == count) break;
            ASSERT_EQ(Insert(base, id, 0), 0) << "template insert " << id;
            expect.Done(id, 0);
        }
        ASSERT_GT(vxio::IOCOUNTS::Take().Since(before, VXFILEIO_WRITE), 0u)
            << "the file layer does not count the engine's writes";
        ASSERT_EQ(VX_Ferme(base), 0);
    }

    short Apply(short base, const OP& op, EXPECT& expect)
    {
        long before = expect.sure.count(op.id) ? long(expect.sure[op.id]) : -1;
        short r = 0;
        long after = before;
        switch (op.kind) {
        case 'I':
            r = Insert(base, op.id, op.version), after = op.version;
            break;
        case 'R':
            r = Rewrite(base, op.id, op.version), after = op.version;
            break;
        case 'D':
            r = Delete(base, op.id), after = -1;
            break;
        case 'G':
            return VX_SetBaseLen(base, 0);
        }
        if (r == 0)
            expect.Done(op.id, after);
        else
            expect.Unsure(op.id, before, after);
        return r;
    }

    // Every N from 1 until the workload runs without meeting the fault.
    void RunEveryN(const char* name, int kind, short cache, short code, const std::vector<OP>& ops,
                   bool fillToGrowth)
    {
        std::string tmpl = m_dir + name + "_template.vdx", work = m_dir + name + ".vdx";
        EXPECT start;
        MakeTemplate(tmpl, 40, fillToGrowth, start);
        if (HasFatalFailure()) return;
        for (DWORD n = 1; n < 5000; ++n) {
            SCOPED_TRACE(std::string(name) + " " + KindName(kind) + " N=" + std::to_string(n));
            if (std::getenv("VX_FAULT_TRACE")) std::printf("N=%lu\n", (unsigned long)n);
            ASSERT_TRUE(CopyFileA(tmpl.c_str(), work.c_str(), FALSE));
            short base = -1;
            ASSERT_EQ(OpenBase(work, 0, &base), 0);
            ASSERT_EQ(VX_ICache(base, cache), 0);
            EXPECT expect = start;
            DWORD at = FileIoGetCount(kind);
            FileIoFailAt(kind, n, code);
            std::vector<short> results;
            for (const OP& op : ops) {
                if (std::getenv("VX_FAULT_TRACE")) std::printf("  op %c %u\n", op.kind, op.id);
                results.push_back(Apply(base, op, expect));
            }
            bool injected = FileIoGetCount(kind) - at >= n;
            FileIoFailAt(kind, 0, 0);
            if (std::getenv("VX_FAULT_TRACE"))
                for (size_t i = 0; i < results.size(); ++i) std::printf("  result %zu: %d\n", i, results[i]);
            short closed = VX_Ferme(base);
            bool reported = closed != 0;
            for (short r : results) reported = reported || r != 0;
            // A failed read may be absorbed where the operation could finish
            // without it (the check below still wants every change there);
            // a failed write or flush never: the change may not be on disk.
            if (injected && kind != VXFILEIO_READ) {
                EXPECT_TRUE(reported) << "a failed " << KindName(kind) << " was reported as success";
            } else if (!injected) {
                for (size_t i = 0; i < results.size(); ++i) EXPECT_EQ(results[i], 0) << "operation " << i;
            }
            EXPECT_EQ(closed, 0) << "closing after the fault";

            VERDICT v = Verify(work, 0, expect);
            Tally("I/O errors").Add(injected, v);
            KeepForChecker(work, std::string(name) + "_" + KindName(kind) + "_" + std::to_string(n) + ".vdx",
                           true, v);
            EXPECT_FALSE(v.Damaged()) << v.Text();
            if (HasFailure() || !injected) return;
        }
        ADD_FAILURE() << "the workload never ran clear of the fault";
    }

    std::string m_dir;
};

// A system error code as the file layer returns it.
constexpr short kDiskFull = -3000 - 112, kNotReady = -3000 - 21;

struct CASE {
    const char* name;
    int kind;
    short cache;
    short code;
    bool growth;
};

void PrintTo(const CASE& c, std::ostream* os)
{
    *os << c.name << " " << KindName(c.kind) << " cache " << c.cache;
}

class IOFAULTCASES : public IOFAULT, public ::testing::WithParamInterface<CASE> {};

TEST_P(IOFAULTCASES, EveryNLeavesASoundBase)
{
    const CASE& c = GetParam();
    RunEveryN(c.name, c.kind, c.cache, c.code, c.growth ? kGrowth : kEdits, c.growth);
}

const CASE kCases[] = {
    {"edits_cache1", VXFILEIO_WRITE, 1, kDiskFull, false},
    {"edits_cache1", VXFILEIO_FLUSH, 1, kNotReady, false},
    {"edits_cache1", VXFILEIO_READ, 1, kNotReady, false},
    {"edits_cache0", VXFILEIO_WRITE, 0, kDiskFull, false},
    {"edits_cache0", VXFILEIO_FLUSH, 0, kNotReady, false},
    {"growth", VXFILEIO_WRITE, 1, kDiskFull, true},
    {"growth", VXFILEIO_FLUSH, 1, kNotReady, true},
    {"growth", VXFILEIO_SETEOF, 1, kDiskFull, true},
    {"growth", VXFILEIO_READ, 1, kNotReady, true},
};

INSTANTIATE_TEST_SUITE_P(Workloads, IOFAULTCASES, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CASE>& i) {
                             return std::string(i.param.name) + "_" + KindName(i.param.kind);
                         });

// vodexintf.dll's File... exports lead to vodexlocal.dll's functions: a
// second copy would count and fail apart from the engine's.
TEST(FILELAYER, OneCopyInTheProcess)
{
    HMODULE intf = GetModuleHandleA("vodexintf.dll"), local = GetModuleHandleA("vodexlocal.dll");
    ASSERT_TRUE(intf && local);
    for (const char* name : {"FileIoGetCount", "FileIoReset", "FileIoFailAt", "FileIoSetHook", "FileOpen",
                             "FileWriteAt", "FileExist"}) {
        FARPROC viaIntf = GetProcAddress(intf, name), inLocal = GetProcAddress(local, name);
        EXPECT_TRUE(inLocal) << name;
        EXPECT_EQ(viaIntf, inLocal) << name;
    }
}

// Creation meeting an error at every N: a failed creation leaves no file,
// a successful one an empty sound base.
TEST_F(IOFAULT, CreationFailsCleanlyAtEveryN)
{
    std::string path = m_dir + "create.vdx";
    for (int kind : {VXFILEIO_WRITE, VXFILEIO_FLUSH, VXFILEIO_OPEN, VXFILEIO_SETEOF}) {
        for (DWORD n = 1; n < 5000; ++n) {
            SCOPED_TRACE(std::string("create ") + KindName(kind) + " N=" + std::to_string(n));
            DWORD at = FileIoGetCount(kind);
            FileIoFailAt(kind, n, kind == VXFILEIO_WRITE ? kDiskFull : kNotReady);
            short r = CreateBase(path, 60000);
            bool injected = FileIoGetCount(kind) - at >= n;
            FileIoFailAt(kind, 0, 0);
            VERDICT v;
            if (injected) {
                EXPECT_NE(r, 0) << "a failed " << KindName(kind) << " was reported as success";
            }
            if (injected && r != 0) {
                EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES)
                    << "a failed creation left a file";
            } else {
                EXPECT_EQ(r, 0);
                v = Verify(path, 0, EXPECT{});
                KeepForChecker(path,
                               std::string("create_") + KindName(kind) + "_" + std::to_string(n) + ".vdx",
                               true, v);
                EXPECT_FALSE(v.Damaged()) << v.Text();
            }
            Tally("I/O errors").Add(injected, v);
            if (HasFailure() || !injected) break;
        }
    }
}

} // namespace
