#include "companytest.h"

#include "gxtk/base/ressearch.h"
#include "gxtk/text/numformat.h"
#include "tradestate/cialcache.h"
#include "tradestate/cptacache.h"
#include "tradestate/databases.h"
#include "tradestate/session.h"

namespace tradestatetest {

namespace {

constexpr short CIALSET = 2000;
constexpr short CPTASET = 5000;
constexpr uint32_t CIALTYPE = 0x4349414C; // "CIAL"
constexpr uint32_t CPTATYPE = 0x43505441; // "CPTA"
constexpr uint32_t CREATOR = 0x56414B4F;  // "VAKO"
constexpr uint32_t BASESIZE = 1024 * 1024;

template <class DB> void CreateAndOpen(DB& db, const std::string& path, short set, uint32_t type)
{
    DeleteFileA(path.c_str());
    tagPATHREF p = vxmodeltest::PathOf(path);
    db.Create(vxmodeltest::ResourceModule(), set, &p, 0, type, CREATOR, BASESIZE);
    db.Open(vxmodeltest::ResourceModule(), set, &p, 1, nullptr);
}

} // namespace

COMPANYTEST::COMPANYTEST(const char* folder, const char* prefix)
    : EngineTest("Tests de la société"), folder_(folder), prefix_(prefix)
{
}

CCIALDATABASEAPPL& COMPANYTEST::Cial()
{
    return CommercialDatabase();
}

CCPTADATABASEAPPL& COMPANYTEST::Cpta()
{
    return AccountingDatabase();
}

void COMPANYTEST::SetUp()
{
    EngineTest::SetUp();
    ASSERT_EQ(ResModuleListInit(), 0);
    ASSERT_EQ(ResModuleAdd(GetModuleHandleA(nullptr)), 0);
    ASSERT_EQ(ResModuleAdd(vxmodeltest::ResourceModule()), 0);
    ASSERT_EQ(LocaleInitPictures(), 0);
    vxmodeltest::RAISED r = vxmodeltest::RaisedBy([&] {
        CreateAndOpen(Cial(), vxmodeltest::WorkPath(folder_, prefix_ + "_cial.vdx"), CIALSET, CIALTYPE);
        CreateAndOpen(Cpta(), vxmodeltest::WorkPath(folder_, prefix_ + "_cpta.vdx"), CPTASET, CPTATYPE);
        Cial().Initialize();
        Cpta().Initialize();
        Cial().AttachCptaBase(&Cpta());
    });
    ASSERT_EQ(r, vxmodeltest::RAISED());
    CommercialDbHandle = Cial().GetRef();
    AccountingDbHandle = Cpta().GetRef();
    LoadCaches();
}

void COMPANYTEST::LoadCaches()
{
    vxmodeltest::RAISED r = vxmodeltest::RaisedBy([&] {
        LoadCommercialParameterCache(Cial());
        LoadAccountingParameterCache(Cpta());
    });
    ASSERT_EQ(r, vxmodeltest::RAISED());
    TakeOverCommercialPictures();
    ApplyDisplayCurrencyFormat();
}

void COMPANYTEST::TearDown()
{
    if (Cial().IsOpen()) {
        Cial().DetachCptaBase();
        Cial().Close();
    }
    if (Cpta().IsOpen()) Cpta().Close();
    ClearCommercialParameterCache();
    ClearAccountingParameterCache();
    ResModuleListFree();
    EngineTest::TearDown();
}

} // namespace tradestatetest
