// Item duplication on the recording back-end's shared base: what each
// copied row keeps, loses and renumbers.
#include <cstring>

#include <gtest/gtest.h>

#include "cial/f_artenumref_indexes.h"
#include "cial/f_artfourniss_indexes.h"
#include "cial/f_artgamme_indexes.h"
#include "cial/f_article_indexes.h"
#include "cial/f_artstock_indexes.h"
#include "cial/f_condition_indexes.h"
#include "cial/f_tarifcond_indexes.h"
#include "gxtk/text/dates.h"
#include "itemstore_fixture.h"
#include "tradeitems/duplicate.h"

namespace {

class Duplication : public itemtest::STOREBASE {};

} // namespace

TEST(CopiedNumbers, MappedByTheFirstPairOfTheirOldNumber)
{
    const CopiedNumbers pairs = {{11, 1}, {12, 2}, {13, 2}};
    struct CASE {
        int32_t first, second, wantFirst, wantSecond;
    } cases[] = {{1, 2, 11, 12}, {0, 2, 0, 12}, {3, 0, 3, 0}, {2, 1, 12, 11}};
    for (const CASE& c : cases) {
        int32_t a = c.first, b = c.second;
        MapCopiedNumbers(pairs, &a, &b);
        EXPECT_EQ(a, c.wantFirst);
        EXPECT_EQ(b, c.wantSecond);
        a = c.first;
        MapCopiedNumbers(pairs, &a, nullptr);
        EXPECT_EQ(a, c.wantFirst);
    }
}

TEST_F(Duplication, RowsAreCopiedWithNewNumbersAndWithoutReferencesOrStock)
{
    AddArticle("SRC", [](CIAL::CFARTICLE& a) {
        a.SetAR_Photo("photo.jpg");
        a.SetAR_CodeBarre("3012345678900");
        a.SetAR_Transfere(1);
    });
    CIAL::CFARTGAMME red(&db), blue(&db);
    for (auto* g : {&red, &blue}) {
        g->SetAR_Ref("SRC");
        g->SetEG_Enumere(g == &red ? "Rouge" : "Bleu");
        g->Write();
    }
    ASSERT_NE(red.GetAG_No(), 0) << "the base numbers the ranges";
    CIAL::CFARTENUMREF enumref(&db);
    enumref.SetAR_Ref("SRC");
    enumref.SetAG_No1(blue.GetAG_No());
    enumref.SetAE_Ref("SRC-B");
    enumref.SetAE_CodeBarre("999");
    enumref.Write();
    const long depot = AddDepot("Principal");
    CIAL::CFARTSTOCK stock(&db);
    stock.SetAR_Ref("SRC");
    stock.SetDE_No(depot);
    stock.SetAS_QteSto(5);
    stock.SetAS_MontSto(50);
    stock.SetAS_QteMini(2);
    stock.SetAS_Emplacement("A1");
    stock.Write();
    CIAL::CFARTFOURNISS supplier(&db);
    supplier.SetAR_Ref("SRC");
    supplier.SetCT_Num("F1");
    supplier.SetAF_RefFourniss("FR-1");
    supplier.SetAF_CodeBarre("77");
    supplier.SetAF_PrixAch(3.5);
    supplier.Write();
    CIAL::CFCONDITION carton(&db);
    carton.SetAR_Ref("SRC");
    carton.SetEC_Enumere("Carton");
    carton.SetCO_Ref("SRC-C");
    carton.Write();
    CIAL::CFTARIFCOND cartonPrice(&db);
    cartonPrice.SetAR_Ref("SRC");
    cartonPrice.SetTC_RefCF("a01");
    cartonPrice.SetCO_No(carton.GetCO_No());
    cartonPrice.SetTC_Prix(9);
    cartonPrice.Write();
    const unsigned long rangesBefore = Count(12);

    CIAL::CFARTICLE article(&db);
    CIAL::CIAR_REF(&db).ReadEqual(article, "SRC");
    uint32_t source = 0;
    ASSERT_EQ(VX_GetRecordPos(db.GetRef(), 11, &source), 0);
    article.SetAR_Ref("COPY");
    article.SetAR_Design("Copie");
    vxmodeltest::Notices().clear();
    const uint32_t marker = InsertDuplicatedArticle(article.GetImage(), "SRC", source);
    EXPECT_NE(marker, 0u);
    EXPECT_EQ(NoticesOf(11, 4), 1u);

    CIAL::CFARTICLE copy(&db);
    CIAL::CIAR_REF(&db).ReadEqual(copy, "COPY");
    EXPECT_STREQ(copy.GetAR_Design(), "Copie");
    EXPECT_STREQ(copy.GetAR_Photo(), "");
    EXPECT_STREQ(copy.GetAR_CodeBarre(), "");
    EXPECT_EQ(copy.GetAR_Transfere(), 0);
    EXPECT_EQ(copy.GetAR_DateCreation(), Today());

    EXPECT_EQ(Count(12), rangesBefore + 2);
    CIAL::CFARTGAMME newBlue(&db);
    CIAL::CIAG_ENUMERE(&db).ReadEqual(newBlue, "COPY", 0, "Bleu");
    EXPECT_NE(newBlue.GetAG_No(), blue.GetAG_No());
    CIAL::CFARTENUMREF newEnumref(&db);
    CIAL::CIAE_GAMME1(&db).ReadEqual(newEnumref, "COPY", newBlue.GetAG_No(), 0);
    EXPECT_STREQ(newEnumref.GetAE_Ref(), "");
    EXPECT_STREQ(newEnumref.GetAE_CodeBarre(), "");

    CIAL::CFARTSTOCK newStock(&db);
    CIAL::CIAS_REF(&db).ReadEqual(newStock, "COPY", depot);
    EXPECT_EQ(newStock.GetAS_QteSto(), 0);
    EXPECT_EQ(newStock.GetAS_MontSto(), 0);
    EXPECT_EQ(newStock.GetAS_QteMini(), 2);
    EXPECT_STREQ(newStock.GetAS_Emplacement(), "A1");

    CIAL::CFARTFOURNISS newSupplier(&db);
    CIAL::CIAF_REF(&db).ReadEqual(newSupplier, "COPY", "F1");
    EXPECT_STREQ(newSupplier.GetAF_RefFourniss(), "");
    EXPECT_STREQ(newSupplier.GetAF_CodeBarre(), "");
    EXPECT_EQ(newSupplier.GetAF_PrixAch(), 3.5);

    CIAL::CFCONDITION newCarton(&db);
    CIAL::CICO_ENUMERE(&db).ReadEqual(newCarton, "COPY", "Carton", 0.0);
    EXPECT_STREQ(newCarton.GetCO_Ref(), "");
    EXPECT_NE(newCarton.GetCO_No(), carton.GetCO_No());
    CIAL::CFTARIFCOND newPrice(&db);
    CIAL::CITC_CLFO(&db).ReadEqual(newPrice, "COPY", "a01", newCarton.GetCO_No());
    EXPECT_EQ(newPrice.GetTC_Prix(), 9);
}
