// A new item's family defaults: the family record's values in the item and
// the family's rows as the item's own.
#include <gtest/gtest.h>

#include "cial/f_artclient.h"
#include "cial/f_artfourniss.h"
#include "cial/f_famfourniss.h"
#include "cial/f_famille_indexes.h"
#include "cial/f_fammodele.h"
#include "cial/f_famtarif.h"
#include "cial/f_famtarifqte.h"
#include "cial/p_cattarif.h"
#include "cial/p_preferences.h"
#include "itemstore_fixture.h"
#include "tradeitems/familydefaults.h"
#include "tradestate/cialcache.h"

using namespace itemtest;

namespace {

class FamilyDefaults : public STOREBASE {};

} // namespace

TEST_F(FamilyDefaults, TheFamilysValuesAndTheCoefficientOnlyWhenNone)
{
    struct CASE {
        double itemCoef, familyCoef, want;
    } cases[] = {{0, 1.5, 1.5}, {2, 1.5, 2}};
    for (const CASE& c : cases) {
        CIAL::CFFAMILLE f(&db);
        f.SetFA_Coef(c.familyCoef);
        f.SetFA_Garantie(12);
        f.SetFA_Stat(2, "Acier");
        f.SetFA_Publie(1);
        f.SetFA_Intitule("Visserie");
        CIAL::CFARTICLE a(&db);
        a.SetAR_Coef(c.itemCoef);
        a.SetAR_Design("Vis");
        ApplyFamilleToArticle(a.GetImage(), f.GetImage());
        EXPECT_EQ(a.GetAR_Coef(), c.want);
        EXPECT_EQ(a.GetAR_Garantie(), 12);
        EXPECT_STREQ(a.GetAR_Stat(2), "Acier");
        EXPECT_EQ(a.GetAR_Publie(), 1);
        EXPECT_STREQ(a.GetAR_Design(), "Vis") << "the family's name is not copied";
    }
}

TEST_F(FamilyDefaults, TheFamilysRowsBecomeTheItemsOwn)
{
    for (const char* supplier : {"F1", "F2"}) {
        CIAL::CFFAMFOURNISS r(&db);
        Add(r, [&](CIAL::CFFAMFOURNISS& x) {
            x.SetFA_CodeFamille("FAM");
            x.SetCT_Num(supplier);
            x.SetFF_DelaiAppro(7);
            x.SetFF_QteMini(10);
        });
    }
    CIAL::CFFAMTARIF t(&db);
    Add(t, [](CIAL::CFFAMTARIF& x) {
        x.SetFA_CodeFamille("FAM");
        x.SetFT_Categorie(1);
        x.SetFT_Coef(1.3);
    });
    CIAL::CFFAMTARIFQTE q(&db);
    Add(q, [](CIAL::CFFAMTARIFQTE& x) {
        x.SetFA_CodeFamille("FAM");
        x.SetFQ_RefCF("a01");
        x.SetFQ_BorneSup(100);
    });
    CIAL::CFFAMMODELE m(&db);
    Add(m, [](CIAL::CFFAMMODELE& x) {
        x.SetFA_CodeFamille("FAM");
        x.SetMO_No(3);
    });
    // Categories 1 to 3 named, only 2 with taxes while the company's prices are without.
    std::memset(CatTarifTable, 0, 32 * 38);
    for (int n = 0; n < 3; ++n) std::strcpy(reinterpret_cast<char*>(CatTarifTable + n * 38), "Cat");
    const short withTaxes = 1;
    std::memcpy(CatTarifTable + 1 * 38 + 36, &withTaxes, 2);
    std::memset(PreferencesTable + CIAL::CPPREFERENCES::Off::PR_PrixTTC, 0, 2);

    AddArticle("ART1");
    CopyFamilleSubFiles("ART1", "FAM");
    EXPECT_EQ(Count(14), 2u);
    EXPECT_EQ(Count(15), 2u) << "the family's category 1 and the basis row of category 2";
    EXPECT_EQ(Count(17), 1u);
    EXPECT_EQ(Count(25), 1u);
    ExpectLocksReleased("family rows");
}
