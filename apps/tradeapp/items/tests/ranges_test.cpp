// Ranges, enumerated references and packagings made from their
// enumerations, and the composites using an item.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cial/f_artenumref.h"
#include "cial/f_artgamme.h"
#include "cial/f_condition_indexes.h"
#include "cial/f_enumcond.h"
#include "cial/f_enumgamme.h"
#include "cial/f_nomenclat.h"
#include "itemstore_fixture.h"
#include "tradeitems/ranges.h"

using namespace itemtest;

namespace {

class Ranges : public STOREBASE {
protected:
    void SetUp() override
    {
        STOREBASE::SetUp();
        if (HasFatalFailure()) return;
        AddArticle("ART1");
        AddArticle("ART2");
        AddRangeValues(1, {"S", "M"});
        AddRangeValues(2, {"Rouge", "Vert", "Bleu"});
    }
    void AddRangeValues(short range, std::initializer_list<const char*> values)
    {
        short line = 0;
        for (const char* v : values) {
            CIAL::CFENUMGAMME e(&db);
            Add(e, [&](CIAL::CFENUMGAMME& r) {
                r.SetEG_Champ(range);
                r.SetEG_Ligne(++line);
                r.SetEG_Enumere(v);
            });
        }
    }
    // The rows of `file` whose reference is `ref`, read through the file's
    // first index of AR_Ref (walked by the engine's C interface).
    template <class RECORD> std::vector<std::vector<unsigned char>> Rows(short index, const char* ref)
    {
        std::vector<std::vector<unsigned char>> rows;
        unsigned char row[RECORD::IMAGE_SIZE] = {};
        std::strcpy(reinterpret_cast<char*>(row), ref);
        short code = VX_Acces(db.GetRef(), 12, index, row);
        while ((code == 0 || code == 1) && VX_GetFI(db.GetRef(), RECORD::FILE_NUMBER) == 0 &&
               std::strcmp(reinterpret_cast<char*>(row), ref) == 0) {
            rows.emplace_back(row, row + sizeof row);
            code = VX_Acces(db.GetRef(), 8, index, row);
        }
        return rows;
    }
    static long Long(const std::vector<unsigned char>& row, size_t at)
    {
        long v;
        std::memcpy(&v, row.data() + at, 4);
        return v;
    }
    static double Real(const std::vector<unsigned char>& row, size_t at)
    {
        double v;
        std::memcpy(&v, row.data() + at, 8);
        return v;
    }
};

} // namespace

TEST_F(Ranges, OneRowPerValueAndOneReferencePerPair)
{
    using G = CIAL::CFARTGAMME;
    using E = CIAL::CFARTENUMREF;
    CreateArticleGammes("ART1", 1, 2, 3.5, 4);
    EXPECT_EQ(Count(12), 5u);
    const auto ranges = Rows<G>(32, "ART1");
    ASSERT_EQ(ranges.size(), 5u);
    size_t second = 0;
    for (const auto& r : ranges) second += r[G::Off::AG_Type] == 1;
    EXPECT_EQ(second, 3u);
    const auto refs = Rows<E>(35, "ART1");
    ASSERT_EQ(refs.size(), 6u);
    for (const auto& r : refs) {
        EXPECT_NE(Long(r, E::Off::AG_No1), 0);
        EXPECT_NE(Long(r, E::Off::AG_No2), 0);
        EXPECT_EQ(Real(r, E::Off::AE_PrixAch), 3.5);
        EXPECT_EQ(Real(r, E::Off::AE_PrixAchNouv), 4);
    }

    CreateArticleGammes("ART2", 1, 0, 0, 0);
    EXPECT_EQ(Rows<G>(32, "ART2").size(), 2u);
    const auto single = Rows<E>(35, "ART2");
    ASSERT_EQ(single.size(), 2u);
    for (const auto& r : single) EXPECT_EQ(Long(r, E::Off::AG_No2), 0);

    CreateArticleGammes("ART2", 7, 0, 0, 0);
    EXPECT_EQ(Rows<G>(32, "ART2").size(), 2u) << "a range without values makes nothing";
    ExpectLocksReleased("ranges");
}

TEST_F(Ranges, APackagingRowPerValueWithItsQuantity)
{
    for (double q : {1.0, 6.0, 12.0, 24.0}) {
        CIAL::CFENUMCOND e(&db);
        Add(e, [&](CIAL::CFENUMCOND& r) {
            r.SetEC_Champ(3);
            r.SetEC_Enumere(("Par " + std::to_string(int(q))).c_str());
            r.SetEC_Quantite(q);
        });
    }
    EXPECT_EQ(CreateArticleConditions("ART1", 3), 0);
    const auto rows = Rows<CIAL::CFCONDITION>(68, "ART1");
    ASSERT_EQ(rows.size(), 4u);
    std::set<long> numbers;
    double total = 0;
    for (const auto& r : rows) {
        numbers.insert(Long(r, CIAL::CFCONDITION::Off::CO_No));
        total += Real(r, CIAL::CFCONDITION::Off::EC_Quantite);
    }
    EXPECT_EQ(numbers.size(), 4u);
    EXPECT_EQ(total, 43);
    ExpectLocksReleased("packagings");
}

TEST_F(Ranges, CompositesUsingAnItemByTheirType)
{
    struct CASE {
        short type;
        int exceptType4;
        int found;
    } cases[] = {{2, 0, 1}, {3, 1, 1}, {4, 0, 1}, {4, 1, 0}, {0, 0, 0}};
    int n = 0;
    for (const CASE& c : cases) {
        const std::string composite = "KIT" + std::to_string(++n), component = "PART" + std::to_string(n);
        AddArticle(composite.c_str(), [&](CIAL::CFARTICLE& a) { a.SetAR_Nomencl(c.type); });
        AddArticle(component.c_str());
        CIAL::CFNOMENCLAT line(&db);
        Add(line, [&](CIAL::CFNOMENCLAT& r) {
            r.SetAR_Ref(composite.c_str());
            r.SetNO_RefDet(component.c_str());
            r.SetNO_Qte(1);
        });
        char found[21] = {};
        EXPECT_EQ(FindCompositeUsingItem(component.c_str(), c.exceptType4, found), c.found) << c.type;
        EXPECT_STREQ(found, c.found ? composite.c_str() : "") << c.type;
    }
}

TEST_F(Ranges, EnumeratedReferencesAtTheFormerPriceFollowIt)
{
    using E = CIAL::CFARTENUMREF;
    for (double price : {10.0, 11.0, 10.0}) InsertEnumRefFor("ART1", 0, 0, price, price);
    CIAL::CFARTICLE item(&db);
    item.SetAR_Ref("ART1");
    item.SetAR_PrixAch(12);
    item.SetAR_PrixAchNouv(13);
    FollowEnumRefPurchasePrice(item.GetImage(), 10, 0);
    double sum = 0, newSum = 0;
    for (const auto& r : Rows<E>(35, "ART1")) {
        sum += Real(r, E::Off::AE_PrixAch);
        newSum += Real(r, E::Off::AE_PrixAchNouv);
    }
    EXPECT_EQ(sum, 12 + 11 + 12);
    EXPECT_EQ(newSum, 10 + 11 + 10) << "mode 0 leaves the new-tariff prices";
    FollowEnumRefPurchasePrice(item.GetImage(), 11, 1);
    newSum = 0;
    for (const auto& r : Rows<E>(35, "ART1")) newSum += Real(r, E::Off::AE_PrixAchNouv);
    EXPECT_EQ(newSum, 10 + 13 + 10);
    ExpectLocksReleased("enumerated references");
}
