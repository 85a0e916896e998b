// The engine class: call bracket, waits and progress messages, number checks,
// per-file access contexts and the engine-class defaults.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "vodex_fake_test.h"

using namespace vxtest;

namespace {

class VodexBracket : public ::testing::Test {
protected:
    void SetUp() override { vx.LoadSet(SET_CIAL); }
    CRECNOTIF notif;
    CFAKEVODEX vx{&notif};
};

} // namespace

TEST_F(VodexBracket, BusyBaseRefusesEntryAndLeavesCountsUnchanged)
{
    vx.InitProc(134, 1);
    vx.BaseRestore();
    vx.BaseRestore(); // a nested bracket
    ASSERT_EQ(vx.GetUseCount(), 2);

    vx.SetBusy(true);
    EXPECT_EQ(CodeOf([&] { vx.BaseRestore(); }), -2500);
    EXPECT_EQ(vx.GetUseCount(), 2);
    vx.BaseFin(); // the refused call's end leaves the count as well
    EXPECT_EQ(vx.GetUseCount(), 2);

    vx.SetBusy(false);
    vx.BaseFin();
    vx.BaseFin();
    EXPECT_EQ(vx.GetUseCount(), 0);
    vx.BaseFin(); // never below 0
    EXPECT_EQ(vx.GetUseCount(), 0);
}

TEST_F(VodexBracket, BaseFinEndsTheWaitOfAFailedOperation)
{
    vx.InitProc(104, 2);
    vx.BaseRestore();
    short code = CodeOf([&] {
        vx.WaitBegin(1);
        Fail(-2416, 0);
    });
    EXPECT_EQ(code, -2416);
    EXPECT_TRUE(vx.IsWaiting());
    vx.BaseFin();
    EXPECT_FALSE(vx.IsWaiting());
    EXPECT_EQ(notif.waitBegins, 1);
    EXPECT_EQ(notif.waitEnds, 1);
    EXPECT_EQ(vx.GetUseCount(), 0);
}

TEST_F(VodexBracket, WaitEndWithoutBeginSendsNothing)
{
    vx.WaitEnd(0);
    vx.BaseRestore();
    vx.BaseFin();
    EXPECT_EQ(notif.waitEnds, 0);
    EXPECT_TRUE(notif.msgs.empty());
}

TEST_F(VodexBracket, NumberChecks)
{
    const short files = vx.GetFileNb(), indexes = vx.GetIndexNb();
    ASSERT_GT(files, 0);
    EXPECT_EQ(CodeOf([&] { vx.ValidRecord(static_cast<short>(files - 1)); }), 0);
    EXPECT_EQ(CodeOf([&] { vx.ValidRecord(files); }), -2426);
    EXPECT_EQ(CodeOf([&] { vx.ValidRecord(-1); }), -2426); // 0xFFFF: a temporary number not in use
    EXPECT_EQ(CodeOf([&] { vx.ValidIndex(static_cast<short>(indexes - 1)); }), 0);
    EXPECT_EQ(CodeOf([&] { vx.ValidIndex(indexes); }), -2374);
    EXPECT_EQ(CodeOf([&] { vx.ValidIndex(static_cast<short>(0xFFFE)); }), -2374);
    EXPECT_FALSE(vx.ValidPoub(vx.GetVracNb()));
    EXPECT_TRUE(vx.ValidPoub(0));
    EXPECT_FALSE(vx.ValidPoub(static_cast<short>(0x8000)));
}

TEST_F(VodexBracket, ProgressMessagesCarryTheBaseAndCancel)
{
    EXPECT_EQ(vx.CallMessProc(1, 1, 0, 101, -1, 0, 0), 0);
    ASSERT_EQ(notif.msgs.size(), 1u);
    EXPECT_EQ(notif.msgs[0].base, 3);
    EXPECT_EQ(notif.msgs[0].message, 1);
    EXPECT_EQ(notif.msgs[0].wParam, 101);
    EXPECT_EQ(notif.msgs[0].lParam, -1);

    EXPECT_EQ(CodeOf([&] { vx.ProgressStep(2, 101); }), 0);
    notif.answer = 1;
    EXPECT_EQ(CodeOf([&] { vx.ProgressStep(2, 101); }), -2602);
}

TEST_F(VodexBracket, TheMessageValueReachesTheProgramWholeAndSigned)
{
    const char text[] = "texte";
    const intptr_t values[] = {-1,
                               -2713,
                               INT32_MIN,
                               INT32_MAX,
                               4096,
                               reinterpret_cast<intptr_t>(text),
                               intptr_t(0x123456789ABCDEF0ull)};
    for (intptr_t value : values) {
        notif.msgs.clear();
        vx.CallMessProc(1, 15, 0, 0, value, 0, 0);
        ASSERT_EQ(notif.msgs.size(), 1u);
        EXPECT_EQ(notif.msgs[0].lParam, value);
    }
    notif.msgs.clear();
    vx.CallMessProc(1, 15, 0, 0, reinterpret_cast<intptr_t>(text), 0, 0);
    ASSERT_EQ(notif.msgs.size(), 1u);
    EXPECT_STREQ(reinterpret_cast<const char*>(notif.msgs[0].lParam), "texte");
}

TEST_F(VodexBracket, NotifyUserEndsTheBracketThenDeliversKinds1And3)
{
    vx.BaseRestore();
    vx.NotifyUser(1, 5, 2, 7, 4096, 0, 0);
    EXPECT_EQ(vx.GetUseCount(), 0);
    ASSERT_EQ(notif.msgs.size(), 1u);
    EXPECT_EQ(notif.msgs[0].cancel, 0);
    EXPECT_EQ(notif.msgs[0].message, 5);
    EXPECT_EQ(notif.msgs[0].lParam, 4096);
    vx.BaseRestore();
    vx.NotifyUser(2, 5, 2, 7, 4096, 0, 0); // other stations only: nothing here
    EXPECT_EQ(notif.msgs.size(), 1u);
}

TEST_F(VodexBracket, TheProgramCalledFromInsideABracketFindsTheBaseBusy)
{
    std::vector<bool> busy;
    notif.during = [&] { busy.push_back(vx.IsBusy()); };
    vx.CallMessProc(1, 1, 0, 104, -1, 0, 0); // no call in progress
    vx.BaseRestore();
    vx.CallMessProc(1, 1, 0, 104, -1, 0, 0);
    vx.WaitBegin(0);
    vx.NotifyUser(1, 5, 2, 7, 0, 0, 0); // the wait ends inside, the notice after the bracket
    vx.BaseRestore();
    vx.BaseRestore();
    vx.NotifyUser(1, 5, 2, 7, 0, 0, 0); // the outer bracket still runs
    vx.BaseFin();
    EXPECT_EQ(busy, (std::vector<bool>{false, true, true, true, false, true}));
    EXPECT_FALSE(vx.IsBusy());
    EXPECT_EQ(vx.GetUseCount(), 0);

    // A back-end's own busy flag outlasts the call.
    vx.SetBusy(true);
    vx.CallMessProc(1, 2, 0, 104, -1, 0, 0);
    EXPECT_TRUE(vx.IsBusy());
    vx.SetBusy(false);
}

TEST_F(VodexBracket, ContextsStartZeroAndFollowTheirFile)
{
    tagTMARQUEUR m{};
    vx.GetMarqueur(1, &m);
    EXPECT_EQ(m.nRec, 0u);
    EXPECT_EQ(vx.GetFI(1), 0);

    tagTMARQUEUR set{600, 4096, 3, 1};
    vx.SetMarqueur(1, &set);
    vx.SetFI(1, 1);
    vx.SetLastMod(1, 0x5);
    vx.GetMarqueur(1, &m);
    EXPECT_EQ(m.nPos, 600u);
    EXPECT_EQ(m.nRec, 4096u);
    EXPECT_EQ(vx.GetFI(1), 1);
    EXPECT_EQ(vx.GetLastMod(1), 0x5);
    vx.GetMarqueur(0, &m);
    EXPECT_EQ(m.nRec, 0u);
    EXPECT_EQ(CodeOf([&] { vx.GetFI(vx.GetFileNb()); }), -2426);
}

TEST_F(VodexBracket, SavedContextRestoresFilesAndOnlyTheSavedTemporaryFiles)
{
    tagDEFFILEINDEX ind{};
    ind.nPartNb = 0;
    ind.parts[0] = {0, 4, 2};
    short idx = 0, f1 = 0;
    vx.NewTmpFile(0, nullptr, 8, 1, &ind, &idx, &f1);

    tagTMARQUEUR a{10, 1000, 0, 1}, b{20, 2000, 1, 1};
    vx.SetMarqueur(0, &a);
    vx.SetMarqueur(f1, &a);
    vx.SetFI(f1, 1);

    std::vector<unsigned char> block(static_cast<size_t>(vx.GetCtxSize()));
    ASSERT_GT(block.size(), 0u);
    vx.SaveCtx(block.data());

    // Changes after the save, and a new temporary file the save did not know.
    short idx2 = 0, f2 = 0;
    vx.NewTmpFile(0, nullptr, 8, 1, &ind, &idx2, &f2);
    vx.SetMarqueur(0, &b);
    vx.SetMarqueur(f1, &b);
    vx.SetFI(f1, 0);
    vx.SetMarqueur(f2, &b);

    vx.RestoreCtx(block.data());
    tagTMARQUEUR m{};
    vx.GetMarqueur(0, &m);
    EXPECT_EQ(m.nRec, 1000u);
    vx.GetMarqueur(f1, &m);
    EXPECT_EQ(m.nRec, 1000u);
    EXPECT_EQ(vx.GetFI(f1), 1);
    vx.GetMarqueur(f2, &m);
    EXPECT_EQ(m.nRec, 2000u); // beyond the saved slots: untouched
}

TEST(VodexDefaults, SqlOperationsAreInvalidAndTextsEmpty)
{
    CFAKEVODEX vx;
    EXPECT_EQ(vx.GetDatabaseType(), 0);
    char text[8] = "x";
    vx.GetServeur(text);
    EXPECT_STREQ(text, "");
    strcpy(text, "x");
    vx.GetDataBase(text);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(CodeOf([&] { vx.SqlGetFileName(0, text); }), -2430);
    EXPECT_EQ(CodeOf([&] { vx.ValidateSqlSysSchema(); }), -2430);
    EXPECT_EQ(CodeOf([&] { vx.IndexSqlDelete(0); }), -2430);
    EXPECT_EQ(vx.GetInterface(), 2);
    EXPECT_EQ(vx.GetSynchroSite(), -1);
    EXPECT_EQ(vx.GetCtxSize(), 0); // no description, no context block
}

TEST(VodexDefaults, DescriptionAccessForBaseFiles)
{
    CFAKEVODEX vx;
    vx.LoadSet(SET_CIAL);
    for (short f = 0; f < vx.GetFileNb(); ++f) {
        for (short r = 0; r < vx.GetFileNbInd(f); ++r) {
            const short i = vx.GetFileIndex(f, r);
            EXPECT_EQ(vx.GetRec(i), f);
            EXPECT_EQ(vx.IndexEntry(i), r);
            EXPECT_EQ(vx.IndGetDesc(i)->nFile, f);
        }
    }
}
