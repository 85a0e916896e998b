// A fiscal year written into the accounting settings of a shared base (the
// engine's recording stand-in back-end): the settings record is held for
// modification around its rewrite, and released when the write fails.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "cpta/p_dossier.h"
#include "cptarules/cptadatabase.h"
#include "recordtest.h"
#include "standin.h"
#include "tradebiz/journalmonths.h"
#include "tradestate/cptacache.h"
#include "tradestate/databases.h"
#include "vodex/intf/vodexintf.h"

extern "C" __declspec(dllimport) void WINAPI VodexIntfSetImplementationFolder(const char* folder);

namespace {

using vxmodeltest::StandInJournal;

// The calls of the journal that name the settings record.
std::string SettingsCalls()
{
    std::string out;
    const std::string all = StandInJournal();
    size_t at = 0;
    while (at < all.size()) {
        const size_t end = all.find(';', at);
        const std::string call = all.substr(at, end - at);
        if (call.rfind("LockVrac 0", 0) == 0 || call.rfind("UnLockVrac 0", 0) == 0 ||
            call.rfind("Send 0 8", 0) == 0)
            out += call + ";";
        at = end == std::string::npos ? all.size() : end + 1;
    }
    return out;
}

class SettingsLock : public vxmodeltest::EngineTest {
protected:
    SettingsLock() : EngineTest("Tests des exercices") {}
    void SetUp() override
    {
        VodexIntfSetImplementationFolder(vxmodeltest::StandInFolder().c_str());
        EngineTest::SetUp();
        const std::string path = vxmodeltest::WorkPath("tradebiz_work", "settings.pip");
        DeleteFileA(path.c_str());
        tagPATHREF p = vxmodeltest::PathOf(path);
        ASSERT_EQ(vxmodeltest::RaisedBy([&] {
                      AccountingDatabase().Create(vxmodeltest::ResourceModule(), 5000, &p, 0, 0x43505441,
                                                  0x56414B4F, 1024 * 1024);
                      AccountingDatabase().Open(vxmodeltest::ResourceModule(), 5000, &p, 0, nullptr);
                  }),
                  vxmodeltest::RAISED());
        ASSERT_NE(vxmodeltest::RecordingStandIn(), nullptr) << "the base is not on the stand-in";
        AccountingDbHandle = AccountingDatabase().GetRef();
        // A new base's settings are written once before they can be read.
        unsigned char settings[CPTA::CPDOSSIER::IMAGE_SIZE] = {};
        ASSERT_EQ(VX_EcritVrac(AccountingDbHandle, CPTA::CPDOSSIER::VRAC_NUMBER, sizeof settings, settings),
                  0);
        vxmodeltest::StandInExport<void(__cdecl*)()>("TestImplReset")();
    }
    void TearDown() override
    {
        if (AccountingDatabase().IsOpen()) AccountingDatabase().Close();
        EngineTest::TearDown();
        VodexIntfSetImplementationFolder(nullptr);
    }
};

TEST_F(SettingsLock, TheSettingsAreHeldAroundTheirRewrite)
{
    using D = CPTA::CPDOSSIER;
    ASSERT_EQ(SetExercice(DateMake(1, 1, 2026), DateMake(31, 12, 2026), 0), 0);
    EXPECT_EQ(SettingsCalls(), "LockVrac 0 3;UnLockVrac 0 3;Send 0 8 0 0;");
    unsigned char stored[D::IMAGE_SIZE];
    ASSERT_EQ(VX_LitVrac(AccountingDbHandle, D::VRAC_NUMBER, D::IMAGE_SIZE, stored), 0);
    PACKEDDATE end;
    std::memcpy(&end, stored + D::Off::D_FinExo, 2);
    EXPECT_EQ(end, DateMake(31, 12, 2026));
    EXPECT_EQ(CptaExerciceCount, 1);
}

TEST_F(SettingsLock, AYearOutsideTheFiveIsRefusedWithoutLocking)
{
    EXPECT_NE(SetExercice(DateMake(1, 1, 2026), DateMake(31, 12, 2026), 5), 0);
    EXPECT_EQ(SettingsCalls(), "");
}

} // namespace
