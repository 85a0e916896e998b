// The application factories of both databases: every file and parameter
// record number gives its application class, indexes keep the generated
// class, numbers out of range are refused as the generated factories refuse
// them, and one instance serves every database object.
#include <cstring>
#include <memory>
#include <string>
#include <typeinfo>

#include <gtest/gtest.h>

#include "cial/f_famille_indexes.h"
#include "cialrules/cialfactory.h"
#include "cialrules/f_articleappl.h"
#include "cialrules/p_conveurocialappl.h"
#include "cptarules/cptafactory.h"
#include "cptarules/f_comptegappl.h"
#include "rules_test_util.h"

using namespace rulestest;

namespace {

bool IsAppl(const void* object, const std::type_info& type)
{
    std::string name = type.name();
    return object && name.size() > 4 && name.compare(name.size() - 4, 4, "APPL") == 0;
}

struct SETCASE {
    const char* name;
    VodexObjet::CVXFACTORY* factory;
    short files;
    short vracs;
};

class Factories : public RULESTEST, public ::testing::WithParamInterface<SETCASE> {};

TEST_P(Factories, EveryFileAndParameterRecordHasItsApplicationClass)
{
    const SETCASE& c = GetParam();
    for (short n = 0; n < c.files; ++n) {
        std::unique_ptr<VodexObjet::CVXRECORD> r(c.factory->CreateRecord(nullptr, n));
        EXPECT_TRUE(IsAppl(r.get(), typeid(*r))) << "file " << n << ": " << typeid(*r).name();
    }
    for (short n = 0; n < c.vracs; ++n) {
        std::unique_ptr<VodexObjet::CVXVRAC> v(c.factory->CreateVrac(nullptr, n));
        EXPECT_TRUE(IsAppl(v.get(), typeid(*v))) << "parameter record " << n << ": " << typeid(*v).name();
    }
}

TEST_P(Factories, NumbersOutOfRangeAreRefusedAsTheGeneratedFactoryRefusesThem)
{
    const SETCASE& c = GetParam();
    EXPECT_EQ(RaisedBy([&] { c.factory->CreateRecord(nullptr, c.files); }).code, GXCore::VXERR_NOSUCHFILE);
    EXPECT_EQ(RaisedBy([&] { c.factory->CreateRecord(nullptr, -1); }).code, GXCore::VXERR_NOSUCHFILE);
    EXPECT_EQ(RaisedBy([&] { c.factory->CreateVrac(nullptr, c.vracs); }).code, GXCore::VXERR_BADVRACNUM);
}

INSTANTIATE_TEST_SUITE_P(BothSets, Factories,
                         ::testing::Values(SETCASE{"cial", CCIALFACTORYAPPL::GetInstance(), 67, 57},
                                           SETCASE{"cpta", CCPTAFACTORYAPPL::GetInstance(), 63, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RULESTEST, TheFactoriesCreateTheNamedClassesAndOneInstanceServesAll)
{
    EXPECT_EQ(CCIALFACTORYAPPL::GetInstance(), CCIALFACTORYAPPL::GetInstance());
    std::unique_ptr<VodexObjet::CVXRECORD> article(
        CCIALFACTORYAPPL::GetInstance()->CreateRecord(nullptr, 11));
    EXPECT_NE(dynamic_cast<CFARTICLEAPPL*>(article.get()), nullptr);
    std::unique_ptr<VodexObjet::CVXVRAC> conv(CCIALFACTORYAPPL::GetInstance()->CreateVrac(nullptr, 35));
    EXPECT_NE(dynamic_cast<CPCONVEUROCIALAPPL*>(conv.get()), nullptr);
    std::unique_ptr<VodexObjet::CVXRECORD> compte(CCPTAFACTORYAPPL::GetInstance()->CreateRecord(nullptr, 1));
    EXPECT_NE(dynamic_cast<CFCOMPTEGAPPL*>(compte.get()), nullptr);
}

TEST_F(RULESTEST, AnOpenCommercialBaseHasApplicationParameterRecordsAndGeneratedIndexes)
{
    CCIALDATABASEAPPL db;
    CreateAndOpen(db, TestBase(".vdx"), CIALSET, CIALTYPE);
    for (short n = 0; n < db.GetNbVrac(); ++n) {
        VodexObjet::CVXVRAC& v = db.GetVrac(n);
        EXPECT_TRUE(IsAppl(&v, typeid(v))) << n;
    }
    EXPECT_EQ(typeid(db.GetIndex(CIAL::CIFA_CODE::INDEX_NUMBER)), typeid(CIAL::CIFA_CODE));
    db.Close();
}

} // namespace
