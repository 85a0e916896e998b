// Locks, notices, polling and users: the local back-end's fixed answers and
// the routing to a back-end that serves shared bases (the pipe stand-in).
#include "intf_test_util.h"

using namespace intftest;

namespace {

class ShareLocal : public CENGINE {
protected:
    short base = -1;
    void SetUp() override
    {
        CENGINE::SetUp();
        ASSERT_EQ(CreateBase(BasePath("share.vdb")), 0);
        ASSERT_EQ(OpenBase(BasePath("share.vdb"), 1, &base), 0);
        Messages().clear();
    }
};

class SharePipe : public CENGINESTANDINS {
protected:
    short shared = -1, exclusive = -1;
    void SetUp() override
    {
        CENGINESTANDINS::SetUp();
        ASSERT_EQ(CreateBase(BasePath("shared.pip")), 0);
        ASSERT_EQ(CreateBase(BasePath("excl.pip")), 0);
        ASSERT_EQ(OpenBase(BasePath("shared.pip"), 0, &shared), 0);
        ASSERT_EQ(OpenBase(BasePath("excl.pip"), 1, &exclusive), 0);
        ResetJournal();
        Messages().clear();
    }
    // Every lock export once on a base.
    void LockAll(short b)
    {
        EXPECT_EQ(VX_LockFile(b, F_ARTICLE, VXLOCK_EX), 0);
        EXPECT_EQ(VX_UnLockFile(b, F_ARTICLE, VXLOCK_EX), 0);
        EXPECT_EQ(VX_LockRecord(b, F_FAMILLE, VXLOCK_MO, 1234), 0);
        EXPECT_EQ(VX_UnLockRecord(b, F_FAMILLE, VXLOCK_RD, 1234), 0);
        EXPECT_EQ(VX_LockVrac(b, P_AUTRE, VXLOCK_MO), 0);
        EXPECT_EQ(VX_UnLockVrac(b, P_AUTRE, VXLOCK_MO), 0);
    }
};

std::vector<short> Codes()
{
    std::vector<short> v;
    for (const RECEIVED& m : Messages()) v.push_back(m.message);
    return v;
}

} // namespace

TEST_F(ShareLocal, NoticesOfThisProgramAreDeliveredInsideNotify)
{
    struct CASE {
        short number, code, wParam, scope;
        int32_t lParam;
        bool delivered;
        short wantW;
        int32_t wantL;
    } cases[] = {
        {F_ARTICLE, 5, 77, VXSCOPE_SELF, 4096, true, 77, 4096},
        {F_ARTICLE, 4, 77, VXSCOPE_SELF, 4096, true, 0, 4096},
        {F_ARTICLE, 6, 77, VXSCOPE_ALL, 1, true, 0, 1},
        {P_DOSSIER, 8, 77, VXSCOPE_SELF, 5, true, 0, 0}, // length of a vrac never written
        {F_ARTICLE, 5, 77, VXSCOPE_OTHERS, 1, false, 0, 0},
        {999, 1256, 3, VXSCOPE_SELF, -8, true, 3, -8}, // a code of the program's own: no number test
    };
    for (const CASE& c : cases) {
        Messages().clear();
        EXPECT_EQ(VX_Notify(base, c.number, c.code, c.wParam, c.scope, c.lParam), 0) << c.code;
        ASSERT_EQ(Messages().size(), c.delivered ? 1u : 0u) << c.code;
        if (!c.delivered) continue;
        const RECEIVED& m = Messages()[0];
        EXPECT_EQ(m.base, base);
        EXPECT_EQ(m.message, c.code);
        EXPECT_EQ(m.file, c.number);
        EXPECT_EQ(m.wParam, c.wantW) << c.code;
        EXPECT_EQ(m.lParam, c.wantL) << c.code;
        EXPECT_EQ(m.user, 0);
        EXPECT_EQ(m.modif, 0u);
    }
    Messages().clear();
    EXPECT_EQ(VX_Poll(base), 1);
    EXPECT_EQ(VX_Poll(-1), 1);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ShareLocal, NoticesWithABadNumberAreRefusedBeforeAnyDelivery)
{
    const short tmpFile = short(0xFFF0), tmpVrac = short(0x8000);
    struct CASE {
        short number, code, result;
    } cases[] = {
        {2, 4, -2426},  {-1, 5, -2426},      {tmpFile, 6, -2426}, {2, 7, -2376},
        {-1, 8, -2376}, {tmpVrac, 9, -2376}, {P_AUTRE, 4, 0},     {F_FAMILLE, 9, 0},
    };
    for (const CASE& c : cases) {
        for (short scope : {VXSCOPE_SELF, VXSCOPE_OTHERS, VXSCOPE_ALL}) {
            Messages().clear();
            EXPECT_EQ(VX_Notify(base, c.number, c.code, 0, scope, 0), c.result)
                << "number " << c.number << " code " << c.code << " scope " << scope;
            const bool delivered = c.result == 0 && scope != VXSCOPE_OTHERS;
            EXPECT_EQ(Messages().size(), delivered ? 1u : 0u)
                << "number " << c.number << " code " << c.code << " scope " << scope;
        }
    }
}

TEST_F(ShareLocal, LocksDoNothingAndQueriesAnswerZero)
{
    EXPECT_EQ(VX_LockFile(base, F_ARTICLE, VXLOCK_EX), 0);
    EXPECT_EQ(VX_LockRecord(base, F_ARTICLE, VXLOCK_RD, 1), 0);
    EXPECT_EQ(VX_IsFileLockMo(base, F_ARTICLE), 0);
    EXPECT_EQ(VX_IsFileLockMo(base, 9), -2426);
    EXPECT_EQ(VX_IsRecLockMo(base, F_ARTICLE, 1), 0);
    EXPECT_EQ(VX_LockFile(base, 9, VXLOCK_EX), -2426);
    EXPECT_EQ(VX_LockVrac(base, 2, VXLOCK_MO), -2376) << "vrac count";
    EXPECT_EQ(VX_LockVrac(base, short(0x8000), VXLOCK_MO), -2376);
}

TEST_F(ShareLocal, UsersAndMessages)
{
    short user = -1, count = -1, users[64] = {}, sender = 99;
    EXPECT_EQ(VX_GetUser(base, &user), 0);
    EXPECT_EQ(user, 0);
    EXPECT_EQ(VX_GetUserNb(base, &count), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(VX_GetUserConnected(base, &count, users), 0);
    EXPECT_EQ(count, 0);
    VodexCore::tagUSERDESC d;
    std::memset(&d, 0x55, sizeof d);
    EXPECT_EQ(VX_GetUserDesc(base, 0, &d), 0);
    EXPECT_STREQ(d.szName, "Tests interface");
    EXPECT_EQ(d.nState, 0);
    EXPECT_EQ(VX_GetUserDesc(base, 3, &d), -2710);
    char text[256] = "untouched";
    EXPECT_EQ(VX_GetUserIDName(base, 3, text), -2710);
    EXPECT_EQ(VX_GetUserIDName(base, 0, text), 0);
    EXPECT_STREQ(text, "");
    std::strcpy(text, "untouched");
    EXPECT_EQ(VX_ReceiveMessage(base, &sender, text), 1);
    EXPECT_EQ(sender, 99);
    EXPECT_STREQ(text, "untouched");
    EXPECT_EQ(VX_SendMessage(base, 2, "bonjour"), 0);
    short acces = 0;
    EXPECT_EQ(VX_GetAcces(base, &acces), 0);
    EXPECT_EQ(acces, 1);
    uint32_t modif = 5;
    EXPECT_EQ(VX_GetModif(base, &modif), 0);
    EXPECT_EQ(modif, 0u);
}

TEST_F(ShareLocal, UserDescCutsALongApplicationName)
{
    EndAll();
    std::string longName(60, 'x');
    ASSERT_EQ(VX_Init(&RecordingProc, 100, longName.c_str(), VX_INTF_VERSION), 0);
    ASSERT_EQ(OpenBase(BasePath("share.vdb"), 1, &base), 0);
    VodexCore::tagUSERDESC d;
    ASSERT_EQ(VX_GetUserDesc(base, 0, &d), 0);
    EXPECT_EQ(std::string(d.szName), std::string(33, 'x'));
}

TEST_F(SharePipe, LockCallsReachTheBackEndOnlyOnASharedBase)
{
    LockAll(exclusive);
    EXPECT_EQ(VX_IsFileLockDl(exclusive, F_ARTICLE), 0);
    EXPECT_EQ(Journal(), "") << "an exclusive base takes no lock";

    LockAll(shared);
    EXPECT_EQ(VX_IsFileLockDl(shared, F_ARTICLE), 1);
    EXPECT_EQ(VX_IsFileLockMo(shared, F_FAMILLE), 1);
    EXPECT_EQ(VX_IsRecLockMo(shared, F_ARTICLE, 42), 1);
    EXPECT_EQ(Journal(), "LockFile 0 1;UnLockFile 0 1;LockRecord 1 3 1234;UnLockRecord 1 4 1234;"
                         "LockVrac 1 3;UnLockVrac 1 3;IsFileLockDl 0;IsFileLockMo 1;IsRecLockMo 0 42;");

    // Refused numbers never reach it.
    ResetJournal();
    EXPECT_EQ(VX_LockFile(shared, 5, VXLOCK_EX), -2426);
    EXPECT_EQ(VX_LockVrac(shared, 2, VXLOCK_MO), -2376);
    EXPECT_EQ(Journal(), "");

    // Switched to exclusive, the base takes no more locks.
    EXPECT_EQ(VX_SetBaseMode(shared, 4), 0);
    EXPECT_EQ(VX_LockFile(shared, F_ARTICLE, VXLOCK_SH), 0);
    EXPECT_EQ(Journal(), "");
    EXPECT_EQ(VX_SetBaseMode(shared, 11), 0);
    EXPECT_EQ(VX_LockFile(shared, F_ARTICLE, VXLOCK_SH), 0);
    EXPECT_EQ(Journal(), "LockFile 0 0;");
}

TEST_F(SharePipe, NoticesOfOtherStationsArriveOnlyInPoll)
{
    EXPECT_EQ(VX_Notify(shared, F_ARTICLE, 5, 3, VXSCOPE_ALL, 100), 0);
    EXPECT_EQ(Journal(), "Send 0 5 3 100;");
    EXPECT_EQ(Codes(), (std::vector<short>{5})) << "scope 3 also reaches this program at once";
    EXPECT_EQ(VX_Notify(shared, 9, 5, 3, VXSCOPE_ALL, 100), -2426);

    Messages().clear();
    QueueNotice(4, F_FAMILLE, 0, 2048, 7, 555);
    QueueNotice(1256, 0, 1, 2, 8, 556);
    EXPECT_TRUE(Messages().empty()) << "nothing arrives outside a poll";
    EXPECT_EQ(VX_GetRecordNb(shared, nullptr), -2430);
    EXPECT_TRUE(Messages().empty());

    EXPECT_EQ(VX_Poll(shared), 0);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].message, 4);
    EXPECT_EQ(Messages()[0].file, F_FAMILLE);
    EXPECT_EQ(Messages()[0].lParam, 2048);
    EXPECT_EQ(Messages()[0].user, 7);
    EXPECT_EQ(Messages()[0].modif, 555u);
    // Every open base is polled once: the local and exclusive ones answer 1.
    EXPECT_EQ(VX_Poll(-1), 0);
    EXPECT_EQ(Codes(), (std::vector<short>{4, 1256}));
    EXPECT_EQ(VX_Poll(-1), 1);
    EXPECT_EQ(VX_Poll(exclusive), 1);
}

TEST_F(SharePipe, ScopeOfOtherStationsOnAnExclusiveBaseGoesNowhere)
{
    EXPECT_EQ(VX_Notify(exclusive, F_ARTICLE, 5, 3, VXSCOPE_OTHERS, 1), 0);
    EXPECT_EQ(Journal(), "");
    EXPECT_TRUE(Messages().empty());
    short acces = 0;
    EXPECT_EQ(VX_GetAcces(exclusive, &acces), 0);
    EXPECT_EQ(acces, 3);
}
