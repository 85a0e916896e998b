// Reading the site and subscription tables of a local base, across reopen.
#include "localnav_test.h"

using namespace navtest;

namespace {

GUID SiteGuid(uint8_t seed)
{
    GUID g;
    std::memset(&g, 0, sizeof g);
    reinterpret_cast<uint8_t*>(&g)[0] = seed;
    reinterpret_cast<uint8_t*>(&g)[15] = 0x5A;
    return g;
}

bool Same(const GUID& a, const GUID& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

TEST(LocalSites, TablesReadBackAfterReopen)
{
    CBASE base(SET_60000, "sites_read");
    const GUID paris = SiteGuid(1), lyon = SiteGuid(2), unknown = SiteGuid(3);
    ASSERT_EQ(Code([&] { base->SetSite(paris, "D\xE9p\xF4t Paris"); }), 0);
    ASSERT_EQ(Code([&] { base->SetSite(lyon, nullptr); }), 0);
    ASSERT_EQ(Code([&] { base->SetAbonnement(5, paris, 41); }), 0);
    ASSERT_EQ(Code([&] { base->SetAbonnement(7, paris, -5); }), 0);
    ASSERT_EQ(Code([&] { base->SetAbonnement(5, lyon, 12); }), 0);
    base.Close();
    base.Open();

    EXPECT_EQ(base->GetSiteNb(), 2);
    char name[256] = "x";
    ASSERT_EQ(Code([&] { base->GetSite(paris, name); }), 0);
    EXPECT_STREQ(name, "D\xE9p\xF4t Paris");
    ASSERT_EQ(Code([&] { base->GetSite(lyon, name); }), 0);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(Code([&] { base->GetSite(unknown, name); }), -2623);
    EXPECT_EQ(Code([&] { base->GetSite(GUID{}, name); }), -2623);

    // Entry order: the first site took the last free entry (31), lyon 30.
    GUID g;
    ASSERT_EQ(Code([&] { base->GetSiteInd(0, &g, name); }), 0);
    EXPECT_TRUE(Same(g, lyon));
    ASSERT_EQ(Code([&] { base->GetSiteInd(1, &g, nullptr); }), 0);
    EXPECT_TRUE(Same(g, paris));
    EXPECT_EQ(Code([&] { base->GetSiteInd(2, &g, name); }), 1);
    EXPECT_EQ(Code([&] { base->GetSiteInd(-1, &g, name); }), 1);
    EXPECT_EQ(base->GetSiteRef(paris), 31);
    EXPECT_TRUE(Same(base->GetSiteByRef(31), paris));
    EXPECT_TRUE(Same(base->GetSiteByRef(-1), GUID{}));
    EXPECT_TRUE(Same(base->GetSiteByRef(0), GUID{})) << "a free entry";
    EXPECT_EQ(Code([&] { base->GetSiteByRef(32); }), -2623);

    EXPECT_EQ(base->GetAbonnementNb(), 3);
    int32_t stamp = 0;
    ASSERT_EQ(Code([&] { stamp = base->GetAbonnementLastReplication(5, paris); }), 0);
    EXPECT_EQ(stamp, 41);
    ASSERT_EQ(Code([&] { stamp = base->GetAbonnementLastReplication(7, paris); }), 0);
    EXPECT_EQ(stamp, -1) << "a negative stamp records 'never'";
    EXPECT_EQ(Code([&] { base->GetAbonnementLastReplication(7, lyon); }), -2624);
    EXPECT_EQ(Code([&] { base->GetAbonnementLastReplication(5, unknown); }), -2624);
    short article = 0;
    ASSERT_EQ(Code([&] { base->GetAbonnementInd(2, &article, &g, &stamp); }), 0);
    EXPECT_EQ(article, 5);
    EXPECT_TRUE(Same(g, lyon));
    EXPECT_EQ(stamp, 12);
    EXPECT_EQ(Code([&] { base->GetAbonnementInd(3, &article, nullptr, nullptr); }), 1);

    std::vector<VodexCore::tagDEFSITE> sites(32);
    base->GetDefSite(sites.data());
    EXPECT_STREQ(sites[31].szName, "D\xE9p\xF4t Paris");
    std::vector<VodexCore::tagDEFABONNEMENT> abos(255);
    base->GetDefAbonnement(abos.data());
    EXPECT_EQ(abos[0].nArticle, 5);
    EXPECT_EQ(abos[0].nSite, 31);
    EXPECT_EQ(abos[0].nStamp, 41);

    // Removing a site frees its subscriptions.
    ASSERT_EQ(Code([&] { base->RmvSite(paris); }), 0);
    EXPECT_EQ(base->GetAbonnementNb(), 1);
    EXPECT_EQ(base->GetSiteNb(), 1);
}

TEST(LocalSites, BaseWithoutTables)
{
    CBASE base(SET_40000, "sites_none");
    EXPECT_EQ(base->GetSiteNb(), 0);
    EXPECT_EQ(base->GetAbonnementNb(), 0);
    char name[256];
    EXPECT_EQ(Code([&] { base->GetSite(SiteGuid(1), name); }), -2430);
    EXPECT_EQ(Code([&] { base->GetSiteInd(0, nullptr, name); }), -2430);
    VodexCore::tagDEFSITE keep = {};
    keep.szName[0] = 'k';
    base->GetDefSite(&keep);
    EXPECT_EQ(keep.szName[0], 'k') << "left untouched";
}
