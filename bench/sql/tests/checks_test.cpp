// The checks' verdicts on a local base that a short mix filled: what the
// stations reported is altered the way a lost increment, a lost, doubled or
// renumbered insert would show, and only the check it concerns fails.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "check.h"
#include "mix.h"
#include "vodex/intf/vodexintf.h"

using namespace vxsqlbench;

namespace {

class BenchChecks : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(InitEngine("vxsqlbench tests"), 0); }
    static void TearDownTestSuite() { VX_End(); }

    void SetUp() override
    {
        char folder[MAX_PATH] = {};
        GetTempPathA(sizeof folder, folder);
        m_path = std::string(folder) + "vxsqlbench-checks-" + std::to_string(GetCurrentProcessId()) + ".vdb";
        DeleteFileA(m_path.c_str());
        tagPATHREF p = {};
        m_path.copy(p.szPath, sizeof p.szPath - 1);
        const HINSTANCE self = GetModuleHandleA(nullptr);
        ASSERT_EQ(VX_SetApplImplementation(VXACCES_LOCAL), 0);
        ASSERT_EQ(VX_Create(self, &p, 0, 0x4349414C, 0x51554F52, 1u << 20, 2000), 0);
        ASSERT_EQ(VX_Ouvre(self, &p, 0, 2000, &m_base), 0);
        m_shape.articles = 40;
        m_shape.hot = 3;
        std::string what;
        ASSERT_EQ(Seed(m_base, m_shape, what), 0) << what;
        MIXPARAMS m;
        m.shape = m_shape;
        m.ops = 300;
        RunMix(m_base, m, m_done);
        ASSERT_TRUE(m_done.firstFailure.empty()) << m_done.firstFailure;
        ASSERT_GT(m_done.inserts.size(), 1u);
        ASSERT_GT(m_done.rmwDone, 0u);
    }
    void TearDown() override
    {
        if (m_base >= 0) VX_Ferme(m_base);
        DeleteFileA(m_path.c_str());
    }

    std::string m_path;
    short m_base = -1;
    SHAPE m_shape;
    MIXRESULT m_done;
};

} // namespace

TEST_F(BenchChecks, EachAlteredReportFailsItsOwnCheckOnly)
{
    const struct {
        const char* what;
        std::function<void(MIXRESULT&)> alter;
        bool insertsOnce, noLostWrite;
    } cases[] = {
        {"as the mix reported it", [](MIXRESULT&) {}, true, true},
        {"an increment the base lacks", [](MIXRESULT& r) { ++r.rmwDone; }, true, false},
        {"an increment nobody reported", [](MIXRESULT& r) { --r.rmwDone; }, true, false},
        {"an insert the base lacks",
         [](MIXRESULT& r) {
             r.inserts.push_back({"R9S99N999999", 999999});
         },
         false, true},
        {"a record nobody reported", [](MIXRESULT& r) { r.inserts.pop_back(); }, false, true},
        {"an insert under another counter", [](MIXRESULT& r) { r.inserts[0].number += 100000; }, false, true},
        {"an insert reported twice", [](MIXRESULT& r) { r.inserts.push_back(r.inserts[0]); }, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MIXRESULT reported = m_done;
        c.alter(reported);
        const CHECKS checks = CheckBase(m_base, m_shape, reported, c.what);
        EXPECT_TRUE(checks.read);
        EXPECT_TRUE(checks.countersUnique);
        EXPECT_EQ(checks.insertsOnce, c.insertsOnce);
        EXPECT_EQ(checks.noLostWrite, c.noLostWrite);
        EXPECT_EQ(checks.Passed(), c.insertsOnce && c.noLostWrite);
    }
}
