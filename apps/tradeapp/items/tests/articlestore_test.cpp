// The item store on a shared commercial base of the recording back-end:
// what each operation writes, which changes date and announce the item,
// and that the item file's lock is always released.
#include <cstring>

#include <gtest/gtest.h>

#include "cial/f_artfourniss.h"
#include "cial/f_artgamme.h"
#include "cial/f_article_indexes.h"
#include "cial/f_artstock.h"
#include "cial/f_artstock_indexes.h"
#include "cial/f_gamstock.h"
#include "itemstore_fixture.h"
#include "tradeitems/articlestore.h"

using CIAL::CFARTICLE;

namespace {

constexpr short F_ARTICLE = 11;

class ArticleStore : public itemtest::STOREBASE {
protected:
    void SetUp() override
    {
        STOREBASE::SetUp();
        if (HasFatalFailure()) return;
        AddArticle("ART1", [](CFARTICLE& a) { a.SetAR_DateModif(Yesterday()); });
        AddArticle("ART2", [](CFARTICLE& a) { a.SetAR_DateModif(Yesterday()); });
        vxmodeltest::Notices().clear();
        rulestest::ResetJournal();
    }
    static PACKEDDATE Yesterday() { return DateAddDays(Today(), -1); }

    // The stored item, made current in file 11.
    void Read(CFARTICLE& a, const char* ref) { CIAL::CIAR_REF(&db).ReadEqual(a, ref); }
    PACKEDDATE DateOf(const char* ref)
    {
        CFARTICLE a(&db);
        Read(a, ref);
        return a.GetAR_DateModif();
    }
    size_t ItemNotices() { return NoticesOf(F_ARTICLE, 5); }
};

} // namespace

TEST_F(ArticleStore, SubFileWritesDateAndAnnounceTheItemOncePerDay)
{
    CIAL::CFARTFOURNISS row(&db);
    row.SetAR_Ref("ART1");
    row.SetCT_Num("FOURN1");
    EXPECT_EQ(InsertArtFourniss(row.GetImage()), 0);
    EXPECT_EQ(DateOf("ART1"), Today());
    EXPECT_EQ(ItemNotices(), 1u);
    ExpectLocksReleased("insert");

    row.SetAF_RefFourniss("X-1");
    EXPECT_EQ(ModifyArtFourniss(row.GetImage()), 0);
    EXPECT_EQ(ItemNotices(), 0u) << "the item was touched twice in a day";
    ExpectLocksReleased("rewrite");
    EXPECT_EQ(DateOf("ART2"), Yesterday());
}

TEST_F(ArticleStore, ModifyArticleRewritesOnlyWhatChanged)
{
    struct CASE {
        const char* what;
        void (*change)(CFARTICLE&);
        bool written;
        bool datedToday;
    } cases[] = {
        {"nothing", [](CFARTICLE&) {}, false, false},
        {"price within the tolerance", [](CFARTICLE& a) { a.SetAR_PUNet(a.GetAR_PUNet() + 0.000005); }, false,
         false},
        {"date alone", [](CFARTICLE& a) { a.SetAR_DateModif(DateAddDays(Today(), -9)); }, false, false},
        {"price", [](CFARTICLE& a) { a.SetAR_PUNet(a.GetAR_PUNet() + 0.01); }, true, false},
        {"transferred flag", [](CFARTICLE& a) { a.SetAR_Transfere(1); }, true, false},
        {"designation", [](CFARTICLE& a) { a.SetAR_Design("Autre"); }, true, true},
        {"a statistic inside its array", [](CFARTICLE& a) { a.SetAR_Stat(3, "Bleu"); }, true, true},
    };
    for (const CASE& c : cases) {
        CFARTICLE a(&db);
        Read(a, "ART1");
        a.SetAR_DateModif(Yesterday());
        a.Update();
        Read(a, "ART1");
        CFARTICLE before(&db);
        before.CopyImageFrom(a.GetImage());
        c.change(a);
        const PACKEDDATE given = a.GetAR_DateModif();
        uint16_t counter = 0xBEEF;
        EXPECT_EQ(ModifyArticle(a.GetImage(), &counter), 0) << c.what;
        EXPECT_EQ(counter != 0xBEEF, c.written) << c.what << ": the counter is given only after a rewrite";

        CFARTICLE stored(&db);
        Read(stored, "ART1");
        // Written: the stored record is the caller's, dated today when a
        // dated field changed; else it is what it was.
        CFARTICLE expected(&db);
        expected.CopyImageFrom(c.written ? a.GetImage() : before.GetImage());
        if (c.written) expected.SetAR_DateModif(c.datedToday ? Today() : given);
        EXPECT_EQ(std::memcmp(stored.GetImage(), expected.GetImage(), CFARTICLE::IMAGE_SIZE), 0) << c.what;
        EXPECT_EQ(a.GetAR_DateModif(), c.datedToday ? Today() : given) << c.what;
        ExpectLocksReleased(c.what);
    }
}

TEST_F(ArticleStore, StockQuantitiesAloneDoNotTouchTheItem)
{
    const long depot = AddDepot("Principal");
    CIAL::CFARTSTOCK stock(&db);
    stock.SetAR_Ref("ART1");
    stock.SetDE_No(depot);
    stock.Write();
    CIAL::CFGAMSTOCK gamme(&db);
    gamme.SetAR_Ref("ART2");
    gamme.SetDE_No(depot);
    gamme.Write();
    vxmodeltest::Notices().clear();

    stock.SetAS_QteSto(12);
    EXPECT_EQ(ModifyArtStock(stock.GetImage()), 0);
    gamme.SetGS_QteMini(3);
    gamme.SetGS_Emplacement("A1");
    EXPECT_EQ(ModifyGamStock(gamme.GetImage()), 0);
    EXPECT_EQ(ItemNotices(), 0u);
    EXPECT_EQ(DateOf("ART1"), Yesterday());
    EXPECT_EQ(DateOf("ART2"), Yesterday());

    CIAL::CFARTSTOCK again(&db);
    CIAL::CIAS_REF(&db).ReadEqual(again, "ART1", depot);
    EXPECT_EQ(again.GetAS_QteSto(), 12) << "the stock row itself is rewritten";
    again.SetAS_QteMini(1);
    EXPECT_EQ(ModifyArtStock(again.GetImage()), 0);
    EXPECT_EQ(ItemNotices(), 1u);
    EXPECT_EQ(DateOf("ART1"), Today());
    ExpectLocksReleased("stock");
}

TEST_F(ArticleStore, TouchOfAMissingItemWritesNothing)
{
    char reference[32] = "ART0"; // the next greater reference is another item's
    EXPECT_EQ(TouchArticle(reference), 0);
    std::strcpy(reference, "ZZZ");
    EXPECT_EQ(TouchArticle(reference), 0);
    EXPECT_EQ(ItemNotices(), 0u);
    EXPECT_EQ(DateOf("ART1"), Yesterday());
}

TEST_F(ArticleStore, AFailedSubFileWriteLeavesTheItemFileUnlocked)
{
    CIAL::CFARTGAMME row(&db);
    row.SetAR_Ref("ART1");
    // No current record of file 12: the rewrite fails.
    EXPECT_LT(ModifyArtGamme(row.GetImage()), 0);
    EXPECT_EQ(DateOf("ART1"), Yesterday());
    ExpectLocksReleased("failed rewrite");
}
