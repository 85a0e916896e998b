// A family's supplier and category rows and their bands: the range kind,
// one principal supplier, bands only under rows priced by range, and rows
// kept while bands hang under them.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "cial/f_famfourniss_indexes.h"
#include "cial/f_famille.h"
#include "cial/f_famtarif_indexes.h"
#include "cial/f_famtarifqte_indexes.h"
#include "cial/p_gamme.h"
#include "cialrules/f_famfournissappl.h"
#include "cialrules/f_famtarifappl.h"
#include "cialrules/f_famtarifqteappl.h"
#include "rules_test_util.h"
#include "vodex/intf/objfile.h"

using namespace rulestest;

namespace {

class FamilyPrices : public NEWCIALBASE {
protected:
    void SetUp() override
    {
        NEWCIALBASE::SetUp();
        CIAL::CFFAMILLE f(&db);
        f.SetFA_CodeFamille("DET");
        f.SetFA_Intitule("Détail");
        f.Write();
        // Range 2 prices by amounts, range 4 is no pricing range.
        CIAL::CPGAMME ranges(&db);
        ranges.Read();
        ranges.SetG_Type(1, 2);
        ranges.SetG_Type(3, 0);
        ranges.Write();
    }
    RAISED WriteSupplier(const char* account, short range, short principal = 0)
    {
        CFFAMFOURNISSAPPL r(&db);
        r.SetFA_CodeFamille("DET");
        r.SetCT_Num(account);
        r.SetFF_QteMont(1);
        r.SetEG_Champ(range);
        r.SetFF_Principal(principal);
        return RaisedBy([&] { r.Write(); });
    }
    RAISED WriteCategory(short category, short range)
    {
        CFFAMTARIFAPPL r(&db);
        r.SetFA_CodeFamille("DET");
        r.SetFT_Categorie(category);
        r.SetEG_Champ(range);
        return RaisedBy([&] { r.Write(); });
    }
    RAISED WriteBand(const char* row, double bound)
    {
        CFFAMTARIFQTEAPPL r(&db);
        r.SetFA_CodeFamille("DET");
        r.SetFQ_RefCF(row);
        r.SetFQ_BorneSup(bound);
        return RaisedBy([&] { r.Write(); });
    }
    template <class INDEX, class RECORD, class... KEY> void Read(RECORD& r, KEY... key)
    {
        dynamic_cast<INDEX&>(db.GetIndex(INDEX::INDEX_NUMBER)).ReadEqual(r, key...);
    }
};

TEST_F(FamilyPrices, TheRangeKindComesFromTheRangeDefinition)
{
    EXPECT_TRUE(RefusedOn(WriteSupplier("FOUR1", 4), CFFAMFOURNISSAPPL::Id::EG_Champ));
    EXPECT_TRUE(RefusedOn(WriteCategory(1, 4), CFFAMTARIFAPPL::Id::EG_Champ));
    EXPECT_EQ(Count(CFFAMFOURNISSAPPL::FILE_NUMBER) + Count(CFFAMTARIFAPPL::FILE_NUMBER), 0u);
    ASSERT_EQ(WriteSupplier("FOUR1", 2).code, 0);
    ASSERT_EQ(WriteCategory(1, 2).code, 0);
    CIAL::CFFAMFOURNISS supplier(&db);
    Read<CIAL::CIFF_REF>(supplier, "DET", "FOUR1");
    EXPECT_EQ(supplier.GetFF_QteMont(), 2);
    CIAL::CFFAMTARIF category(&db);
    Read<CIAL::CIFT_REF>(category, "DET", short(1));
    EXPECT_EQ(category.GetFT_QteMont(), 2);
    // The same supplier twice is refused on the account.
    EXPECT_TRUE(RefusedOn(WriteSupplier("FOUR1", 0), CFFAMFOURNISSAPPL::Id::CT_Num));
    // A missing family.
    CFFAMTARIFAPPL other(&db);
    other.SetFA_CodeFamille("AUTRE");
    other.SetFT_Categorie(2);
    EXPECT_EQ(RaisedBy([&] { other.Write(); }).code, 2810);
}

TEST_F(FamilyPrices, AFamilyHasOnePrincipalSupplierAndPacksFitTheMinimum)
{
    ASSERT_EQ(WriteSupplier("FOUR1", 0, 1).code, 0);
    EXPECT_TRUE(RefusedOn(WriteSupplier("FOUR2", 0, 1), CFFAMFOURNISSAPPL::Id::FF_Principal));
    EXPECT_EQ(WriteSupplier("FOUR2", 0, 0).code, 0);
    CFFAMFOURNISSAPPL principal(&db);
    Read<CIAL::CIFF_REF>(principal, "DET", "FOUR1");
    principal.SetFF_DelaiAppro(5);
    EXPECT_EQ(RaisedBy([&] { principal.Update(); }).code, 0);
    CFFAMFOURNISSAPPL second(&db);
    Read<CIAL::CIFF_REF>(second, "DET", "FOUR2");
    second.SetFF_Principal(1);
    EXPECT_TRUE(RefusedOn(RaisedBy([&] { second.Update(); }), CFFAMFOURNISSAPPL::Id::FF_Principal));

    for (double minimum : {6.0, 0.0, 24.0}) {
        CFFAMFOURNISSAPPL r(&db);
        r.SetFA_CodeFamille("DET");
        r.SetCT_Num("FOUR3");
        r.SetFF_Colisage(12);
        r.SetFF_QteMini(minimum);
        RAISED raised = RaisedBy([&] { r.Write(); });
        if (minimum == 6.0) {
            EXPECT_EQ(raised.code, GXCore::VXERR_COHER);
            EXPECT_EQ(raised.field, 0);
        } else {
            EXPECT_EQ(raised.code, 0) << minimum;
            r.Delete();
        }
    }
}

TEST_F(FamilyPrices, ABandHangsUnderARowPricedByRange)
{
    ASSERT_EQ(WriteSupplier("FOUR1", 2).code, 0);
    ASSERT_EQ(WriteSupplier("FOUR2", 0).code, 0);
    ASSERT_EQ(WriteCategory(3, 2).code, 0);
    ASSERT_EQ(WriteCategory(4, 0).code, 0);
    struct CASE {
        const char* row;
        bool accepted;
    };
    const CASE cases[] = {
        {"a03", true},   {"a3", true},     {"a", false},    {"a04", false},    {"a05", false},
        {"FOUR1", true}, {"FOUR2", false}, {"FOUR", false}, {"FOUR10", false},
    };
    unsigned long written = 0;
    for (const CASE& c : cases) {
        RAISED raised = WriteBand(c.row, 10);
        if (c.accepted) {
            EXPECT_EQ(raised.code, 0) << c.row;
            ++written;
        } else {
            EXPECT_TRUE(RefusedOn(raised, CFFAMTARIFQTEAPPL::Id::FQ_RefCF)) << c.row;
        }
    }
    EXPECT_EQ(Count(CFFAMTARIFQTEAPPL::FILE_NUMBER), written);

    // The key of a band stays.
    CFFAMTARIFQTEAPPL band(&db);
    Read<CIAL::CIFQ_CLFO>(band, "DET", "FOUR1", 10.0);
    band.SetFQ_RefCF("a03");
    EXPECT_TRUE(RefusedOn(RaisedBy([&] { band.Update(); }), CFFAMTARIFQTEAPPL::Id::FA_CodeFamille));
    band.SetFQ_RefCF("FOUR1");
    band.SetFQ_BorneSup(20);
    EXPECT_EQ(RaisedBy([&] { band.Update(); }).code, 0);
}

TEST_F(FamilyPrices, ARowStaysWhileBandsHangUnderIt)
{
    ASSERT_EQ(WriteSupplier("FOUR1", 2).code, 0);
    ASSERT_EQ(WriteCategory(3, 2).code, 0);
    ASSERT_EQ(WriteBand("FOUR1", 10).code, 0);
    ASSERT_EQ(WriteBand("a3", 10).code, 0);

    CFFAMFOURNISSAPPL supplier(&db);
    Read<CIAL::CIFF_REF>(supplier, "DET", "FOUR1");
    RAISED raised = RaisedBy([&] { supplier.Delete(); });
    EXPECT_EQ(raised.code, 2477);
    EXPECT_NE(raised.text.find("FOUR1"), std::string::npos) << raised.text;
    EXPECT_NE(raised.text.find("DET"), std::string::npos) << raised.text;
    EXPECT_EQ(Count(CFFAMFOURNISSAPPL::FILE_NUMBER), 1u);

    // The band written "a3" is not the category's two-digit text.
    CFFAMTARIFAPPL category(&db);
    Read<CIAL::CIFT_REF>(category, "DET", short(3));
    ASSERT_EQ(WriteBand("a03", 10).code, 0);
    raised = RaisedBy([&] { category.Delete(); });
    EXPECT_EQ(raised.code, 2483);
    EXPECT_NE(raised.text.find("a03"), std::string::npos) << raised.text;
    CFFAMTARIFQTEAPPL band(&db);
    Read<CIAL::CIFQ_CLFO>(band, "DET", "a03", 10.0);
    band.Delete();
    EXPECT_EQ(RaisedBy([&] { category.Delete(); }).code, 0);

    Read<CIAL::CIFQ_CLFO>(band, "DET", "FOUR1", 10.0);
    band.Delete();
    EXPECT_EQ(RaisedBy([&] { supplier.Delete(); }).code, 0);
}

TEST_F(FamilyPrices, SettersRefuseWithTheTableText)
{
    CFFAMFOURNISSAPPL s(&db);
    CFFAMTARIFAPPL t(&db);
    CFFAMTARIFQTEAPPL q(&db);
    struct CASE {
        std::function<void()> set;
        unsigned short field;
    };
    const CASE cases[] = {
        {[&] { s.SetCT_Num(""); }, CFFAMFOURNISSAPPL::Id::CT_Num},
        {[&] { s.SetFF_Unite(31); }, CFFAMFOURNISSAPPL::Id::FF_Unite},
        {[&] { s.SetFF_Conversion(-0.5); }, CFFAMFOURNISSAPPL::Id::FF_Conversion},
        {[&] { s.SetEG_Champ(51); }, CFFAMFOURNISSAPPL::Id::EG_Champ},
        {[&] { s.SetFF_Devise(33); }, CFFAMFOURNISSAPPL::Id::FF_Devise},
        {[&] { t.SetFT_Categorie(0); }, CFFAMTARIFAPPL::Id::FT_Categorie},
        {[&] { t.SetFT_Arrondi(11); }, CFFAMTARIFAPPL::Id::FT_Arrondi},
        {[&] { q.SetFA_CodeFamille("d"); }, CFFAMTARIFQTEAPPL::Id::FA_CodeFamille},
        {[&] { q.SetREM_Type(2, 3); }, CFFAMTARIFQTEAPPL::Id::REM_Type},
    };
    for (const CASE& c : cases) {
        RAISED raised = RaisedBy(c.set);
        EXPECT_TRUE(RefusedOn(raised, c.field)) << c.field;
        EXPECT_FALSE(raised.text.empty()) << c.field;
    }
    // A currency tariff has no tax-included price, rounding or coefficient.
    t.SetFA_CodeFamille("DET");
    t.SetFT_Categorie(1);
    t.SetFT_Devise(2);
    t.SetFT_Arrondi(1);
    EXPECT_TRUE(RefusedOn(RaisedBy([&] { t.Write(); }), CFFAMTARIFAPPL::Id::FT_Arrondi));
    t.SetFT_Arrondi(0);
    t.SetFT_Coef(1.2);
    EXPECT_TRUE(RefusedOn(RaisedBy([&] { t.Write(); }), CFFAMTARIFAPPL::Id::FT_Coef));
    EXPECT_EQ(Count(CFFAMTARIFAPPL::FILE_NUMBER), 0u);
}

} // namespace
