// The base's replication number and its links to bases of other types, kept
// in the database's system tables.
#include <cstring>
#include <string>

#include "sqlbasetest.h"
#include "station.h"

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

namespace {

const GUID kSiteA = {0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};
const GUID kSiteB = {0x44444444, 0x5555, 0x6666, {8, 7, 6, 5, 4, 3, 2, 1}};

} // namespace

// Sites and subscriptions reach vxSysSite and vxSysAbonnement as the engine's
// tables change; a change that changes nothing sends nothing.
TEST_F(SqlBaseLinks, SitesAndSubscriptionsFollowTheEnginesTables)
{
    short r = 0;
    ASSERT_EQ(b.Code([&] { r = b.vx->SetSite(kSiteA, "Agence Nord"); }), 0);
    EXPECT_NE(r, 0);
    ASSERT_EQ(b.Code([&] { b.vx->SetSite(kSiteB, "Agence Sud"); }), 0);
    ASSERT_EQ(b.Code([&] { b.vx->SetSite(kSiteA, "Agence Est"); }), 0);
    EXPECT_EQ(Scalar("SELECT string_agg(VX_Name, ',' ORDER BY VX_Name) FROM vxSysSite"),
              "Agence Est,Agence Sud");
    b.Watch();
    ASSERT_EQ(b.Code([&] { r = b.vx->SetSite(kSiteA, "Agence Est"); }), 0);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(b.Sent("vxSysSite"), 0u) << "nothing changed";

    for (short article : {1, 2}) ASSERT_EQ(b.Code([&] { b.vx->SetAbonnement(article, kSiteA, 5); }), 0);
    ASSERT_EQ(b.Code([&] { b.vx->SetAbonnement(1, kSiteA, 9); }), 0);
    ASSERT_EQ(b.Code([&] { b.vx->SetAbonnement(1, kSiteB, 3); }), 0);
    EXPECT_EQ(
        Scalar(
            "SELECT string_agg(VX_IdArticle || ':' || VX_LastReplication, ',' ORDER BY VX_LastReplication) "
            "FROM vxSysAbonnement"),
        "1:3,2:5,1:9");
    ASSERT_EQ(b.Code([&] { b.vx->RmvAbonnement(1, kSiteB); }), 0);
    ASSERT_EQ(b.Code([&] { b.vx->RmvSite(kSiteA); }), 0);
    EXPECT_EQ(Scalar("SELECT string_agg(VX_Name, ',') FROM vxSysSite"), "Agence Sud");
    EXPECT_EQ(Scalar("SELECT count(*) FROM vxSysAbonnement"), "0") << "the site's subscriptions went with it";

    ASSERT_EQ(b.Code([&] { b.vx->SetBaseGUID(kSiteB); }), 0);
    GUID guid = {};
    b.vx->GetGUID(&guid);
    EXPECT_EQ(std::memcmp(&guid, &kSiteB, sizeof guid), 0);
    EXPECT_EQ(Scalar("SELECT CAST(VX_LocalGUID AS varchar) FROM vxSysTable"),
              "44444444-5555-6666-0807-060504030201");
}

// The bracket: a single-user base works shared and goes back; a shared base
// with another station connected stays shared and the change succeeds.
TEST_F(SqlBaseLinks, ASubscriptionLeavesTheBasesModeAsItFoundIt)
{
    ASSERT_EQ(b.Code([&] { b.vx->SetSite(kSiteA, "Agence Nord"); }), 0);
    {
        STATION other(m_path);
        ASSERT_TRUE(other.Started());
        ASSERT_EQ(other.Ask("open"), "0");
        EXPECT_EQ(b.Code([&] { b.vx->SetAbonnement(1, kSiteA, 4); }), 0);
        EXPECT_EQ(b.vx->GetMode(), 0);
        EXPECT_EQ(other.Ask("mode"), "0");
        EXPECT_EQ(other.Ask("close"), "0");
    }
    EXPECT_EQ(b.Ferme(), 0);

    ASSERT_EQ(b.Open(m_path, 1), 0);
    ASSERT_EQ(b.vx->GetMode(), 1);
    EXPECT_EQ(b.Code([&] { b.vx->SetAbonnement(2, kSiteA, 6); }), 0);
    EXPECT_EQ(b.vx->GetMode(), 1) << "single-user again";
    EXPECT_EQ(Scalar("SELECT count(*) FROM vxSysAbonnement"), "2");
}
