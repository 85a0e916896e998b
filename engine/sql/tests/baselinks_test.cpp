// The base's replication number and its links to bases of other types, kept
// in the database's system tables.
#include <cstring>
#include <string>

#include "sqlbasetest.h"

using namespace sqltest;
using namespace VodexCore;

namespace {

uint32_t Code(const char* text)
{
    uint32_t value = 0;
    std::memcpy(&value, text, 4);
    return value;
}

class SqlBaseLinks : public SqlBaseTest {
protected:
    void SetUp() override
    {
        SqlBaseTest::SetUp();
        SQLBASE made;
        ASSERT_EQ(made.Create(m_path, 0), 0);
        ASSERT_EQ(b.Open(m_path, 0), 0);
    }
    void TearDown() override
    {
        EXPECT_EQ(b.Ferme(), 0);
        SqlBaseTest::TearDown();
    }
    SQLBASE b;
};

} // namespace

TEST_F(SqlBaseLinks, TheReplicationNumberStepsFromNothingAndIsKept)
{
    Exec("UPDATE vxSysTable SET VX_Replication = NULL");
    ASSERT_EQ(b.Code([&] { b.vx->BaseReplicate(); }), 0);
    EXPECT_EQ(b.vx->ReplicationCounter(), 1);
    EXPECT_EQ(Scalar("SELECT VX_Replication FROM vxSysTable"), "1");
    ASSERT_EQ(b.Code([&] { b.vx->SetBaseReplication(7); }), 0);
    EXPECT_EQ(b.vx->ReplicationCounter(), 7);
    uint32_t n = 0;
    ASSERT_EQ(b.Code([&] { n = b.vx->GetBaseReplication(); }), 0);
    EXPECT_EQ(n, 7u);
}

TEST_F(SqlBaseLinks, ALinkIsAddedUpdatedListedAndRemoved)
{
    ASSERT_EQ(b.Code([&] { b.vx->SetBaseLink(Code("CPTA"), "C:\\bases\\a.vsq"); }), 0);
    ASSERT_EQ(b.Code([&] { b.vx->SetBaseLink(Code("CPTA"), "C:\\bases\\b.vsq"); }), 0);
    ASSERT_EQ(b.Code([&] { b.vx->SetBaseLink(Code("SQLT"), "C:\\bases\\self.vsq"); }), 0);
    EXPECT_EQ(Scalar("SELECT count(*) FROM vxSysLink"), "2") << "one row a type";
    char path[261] = {};
    ASSERT_EQ(b.Code([&] { b.vx->GetBaseLink(Code("CPTA"), path); }), 0);
    EXPECT_STREQ(path, "C:\\bases\\b.vsq");

    short count = 0;
    ASSERT_EQ(b.Code([&] { count = b.vx->GetBaseLinkNb(); }), 0);
    EXPECT_EQ(count, 1) << "the base's own type is not a link";
    uint32_t type = 0;
    ASSERT_EQ(b.Code([&] { b.vx->GetBaseLinkInd(0, &type, path); }), 0);
    EXPECT_EQ(type, Code("CPTA"));
    EXPECT_STREQ(path, "C:\\bases\\b.vsq");
    EXPECT_EQ(b.Code([&] { b.vx->GetBaseLinkInd(1, &type, path); }), 1) << "past the last link";

    ASSERT_EQ(b.Code([&] { b.vx->SetBaseLink(Code("CPTA"), nullptr); }), 0);
    EXPECT_EQ(b.Code([&] { b.vx->GetBaseLink(Code("CPTA"), path); }), 1);
    ASSERT_EQ(b.Code([&] { count = b.vx->GetBaseLinkNb(); }), 0);
    EXPECT_EQ(count, 0);
}
