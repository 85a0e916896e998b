// The commercial database's read-by-key services: 1 and the record read
// when it exists, 0 and the record left alone when not.
#include <gtest/gtest.h>

#include "cial/f_artgamme.h"
#include "cial/f_article.h"
#include "cial/f_depot.h"
#include "cial/f_famille.h"
#include "rules_test_util.h"

using namespace rulestest;

namespace {

class ReadByKey : public NEWCIALBASE {
protected:
    void AddFamille(const char* code, short type)
    {
        CIAL::CFFAMILLE f(&db);
        f.SetFA_CodeFamille(code);
        f.SetFA_Type(type);
        f.SetFA_Intitule(code);
        f.Write();
    }
};

TEST_F(ReadByKey, AFamilyOfAnyTypeIsFoundByItsExactCodeOnly)
{
    AddFamille("XA", 0);
    AddFamille("Y", 2);
    struct CASE {
        const char* code;
        short type;
        int found;
    };
    const CASE cases[] = {{"X", -1, 0}, {"XA", -1, 1}, {"Y", -1, 1}, {"Y", 2, 1}, {"Y", 0, 0}, {"Z", -1, 0}};
    for (const CASE& c : cases) {
        EXPECT_EQ(db.ReadFamille(c.code, c.type), c.found) << c.code << " " << c.type;
        CIAL::CFFAMILLE f(&db);
        EXPECT_EQ(db.ReadFamille(c.code, c.type, &f), c.found) << c.code << " " << c.type;
        if (c.found) {
            EXPECT_STREQ(f.GetFA_CodeFamille(), c.code);
        }
    }
}

TEST_F(ReadByKey, ARecordIsReadOnlyWhenItExists)
{
    CIAL::CFDEPOT depot(&db);
    depot.SetDE_Intitule("Principal");
    depot.Write();
    const long no = depot.GetDE_No();

    CIAL::CFDEPOT read(&db);
    EXPECT_EQ(db.ReadDepot(no, &read), 1);
    EXPECT_STREQ(read.GetDE_Intitule(), "Principal");
    CIAL::CFDEPOT untouched(&db);
    untouched.SetDE_Intitule("Garde");
    EXPECT_EQ(db.ReadDepot(no + 1, &untouched), 0);
    EXPECT_STREQ(untouched.GetDE_Intitule(), "Garde");

    CIAL::CFARTICLE a(&db);
    a.SetAR_Ref("A1");
    a.SetAR_Design("Article un");
    a.Write();
    EXPECT_EQ(db.ReadArticle("A1"), 1);
    EXPECT_EQ(db.ReadArticle("A"), 0);
    EXPECT_EQ(db.ReadArticle("A10"), 0);
}

TEST_F(ReadByKey, ARangeElementWithoutItsItemIsFoundByNumberAlone)
{
    CIAL::CFARTGAMME g(&db);
    g.SetAR_Ref("GAM1");
    g.SetAG_Type(1);
    g.SetEG_Enumere("Rouge");
    g.Write();
    const long no = g.GetAG_No();
    ASSERT_NE(no, 0);
    EXPECT_EQ(db.ReadArtGamme(no, nullptr, 0), 1);
    EXPECT_EQ(db.ReadArtGamme(no, "GAM1", 1), 1);
    EXPECT_EQ(db.ReadArtGamme(no, "GAM1", 0), 0);
    EXPECT_EQ(db.ReadArtGamme(no, "GAM2", 1), 0);
    EXPECT_EQ(db.ReadArtGamme(no + 1, nullptr, 0), 0);
}

} // namespace
