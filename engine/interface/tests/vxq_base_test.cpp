// Description queries on an open base, and the SQL connection of a base
// whose back-end serves no SQL.
#include <cstring>

#include <gtest/gtest.h>

#include "sqltest/sqlfake.h"
#include "sqltest/vxqfake.h"
#include "vodex/core/implmanager.h"
#include "vodex/core/notifmanager.h"
#include "vodex/core/vodex.h"
#include "vodex/intf/sql.h"
#include "vodex/intf/vxq.h"

using namespace sqltest;

namespace {

class VxqBase : public VXQFIXTURE {
protected:
    void SetUp() override
    {
        VXQFIXTURE::SetUp();
        VodexCore::VXQBASEINFO info;
        info.hInstance = Self();
        info.nResId = SetOf(0x60000);
        info.nVersion = 0x60000;
        info.nIndexNb = 3;
        access.bases[4] = info;
        info.nResId = 0; // a base made without a description set
        access.bases[5] = info;
    }
    char name[VodexCore::VXQ_NAMELEN] = "unchanged";
};

} // namespace

TEST_F(VxqBase, QueriesTheBasesDescription)
{
    EXPECT_EQ(VXQ_GetBaseName(4, name), 0);
    EXPECT_STREQ(name, "Base d'essai");
    EXPECT_EQ(VXQ_GetFileShortName(4, 0x0200, name), 0);
    EXPECT_STREQ(name, "F_ARTICLE");
    EXPECT_EQ(VXQ_GetIIndexShortName(4, 2, name), 0);
    EXPECT_STREQ(name, "IAR_REF");
    short pos = -1, desc[4] = {};
    EXPECT_EQ(VXQ_GetFieldType(4, 0x0104, &pos), 0);
    EXPECT_EQ(VXQ_GetField(4, pos, desc), 0); // the position leads to the field description
    EXPECT_EQ(desc[3], 7);
    double price = 3.25, read = 0;
    unsigned char record[129] = {};
    EXPECT_EQ(VXQ_SetFieldVal(4, 0x0104, record, &price), 0);
    EXPECT_EQ(VXQ_GetFieldVal(4, 0x0104, record, &read), 0);
    EXPECT_EQ(read, 3.25);
    // The resource query's result, 1 included, is the open-base query's.
    pos = -1;
    EXPECT_EQ(VXQ_GetFileInd(4, 0x7777, &pos), 1);
    EXPECT_EQ(pos, -1);
    EXPECT_EQ(VXQ_GetIFileType(4, 2, &pos), -2426);
}

TEST_F(VxqBase, RefusesWhatIsNoOpenBaseWithASet)
{
    EXPECT_EQ(VXQ_GetBaseName(30, name), -2013);
    EXPECT_EQ(VXQ_GetBaseName(-1, name), -2013);
    EXPECT_EQ(VXQ_GetBaseName(3, name), -2013);
    EXPECT_EQ(VXQ_GetBaseName(5, name), -2000);
    // Index numbers are checked against the base before the resources.
    EXPECT_EQ(VXQ_GetIIndexName(4, 3, name), -2374);
    EXPECT_EQ(VXQ_GetIIndexName(4, -1, name), -2374);
    EXPECT_STREQ(name, "unchanged");
}

namespace {

class CNOTIF : public VodexCore::VODEXNOTIFMANAGERINTF {
public:
    short MessProc(short, short, short, short, short, intptr_t, short, uint32_t) override { return 0; }
    short WaitBegin(short, short, short, short) override { return 0; }
    void WaitEnd(short, short, short, short) override {}
    int IsWaiting() override { return 0; }
};

} // namespace

TEST(SqlRouting, LocalBaseHasNoSqlConnection)
{
    HMODULE local = LoadLibraryA("vodexlocal.dll");
    ASSERT_NE(local, nullptr);
    auto getInstance = reinterpret_cast<VodexCore::PFNVODEXIMPLGETINSTANCE>(
        reinterpret_cast<void*>(GetProcAddress(local, VODEXIMPL_GETINSTANCE_EXPORT)));
    ASSERT_NE(getInstance, nullptr);
    VodexCore::VODEXIMPLMANAGER* mgr = getInstance();
    ASSERT_NE(mgr, nullptr);
    CNOTIF notif;
    VodexCore::CVODEX* base = mgr->GetFactory()->NewBase(0, &notif);
    ASSERT_NE(base, nullptr);

    // The connection is left as it was: here bound to another back-end's.
    sqltest::LOG log;
    sqltest::CFAKEFACTORY sqlFactory(&log, std::make_shared<sqltest::TABLE>());
    VodexSQL::CVXCONNECTION conn;
    VodexSQL::SqlBindConnection(conn, &sqlFactory, nullptr);
    EXPECT_EQ(CodeOf([&] { VodexSQL::SqlGetConnection(base, conn); }), -2430);
    EXPECT_EQ(CodeOf([&] { conn.CreateCommand(); }), 0);
    delete base;
    FreeLibrary(local);
}
