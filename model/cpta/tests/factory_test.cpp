// CCPTAFACTORY: one class per number, the three ranges refused with their
// codes, and a failed allocation raised as -100 rather than handed back as
// no object.
#include <memory>

#include "cpta/f_comptet.h"
#include "cpta/f_ecriturec.h"
#include "cpta/f_eextraitlib_indexes.h"
#include "cpta/f_efinancierec_indexes.h"
#include "cpta/f_enumlibrecpta_indexes.h"
#include "cpta/p_fiscal.h"
#include "cpta_test_util.h"
#include "failnew.h"

using namespace CPTA;
using cptatest::RAISED;

namespace {

class Factory : public cptatest::CBASE {
protected:
    std::string Name() const override { return "factory.qcx"; }
};

TEST_F(Factory, EveryNumberInRangeGivesItsClassAndTheNextIsRefused)
{
    std::unique_ptr<VodexObjet::CVXRECORD> rec(factory.CreateRecord(&db, 62));
    ASSERT_NE(dynamic_cast<CFEFINANCIEREC*>(rec.get()), nullptr);
    EXPECT_EQ(rec->GetFileNum(), 62);
    EXPECT_EQ(rec->GetImageSize(), 60);
    std::unique_ptr<VodexObjet::CVXRECORD> ec(factory.CreateRecord(&db, 39));
    EXPECT_NE(dynamic_cast<CFECRITUREC*>(ec.get()), nullptr);
    std::unique_ptr<VodexObjet::CVXRECORD> again(factory.CreateRecord(&db, 39));
    EXPECT_NE(again.get(), ec.get());
    std::unique_ptr<VodexObjet::CVXVRAC> vrac(factory.CreateVrac(&db, 19));
    EXPECT_NE(dynamic_cast<CPFISCAL*>(vrac.get()), nullptr);
    std::unique_ptr<VodexObjet::CVXINDEX> index(factory.CreateIndex(&db, 172));
    ASSERT_NE(dynamic_cast<CIFC_ECNO*>(index.get()), nullptr);
    EXPECT_EQ(index->GetIndexNum(), 172);
    std::unique_ptr<VodexObjet::CVXINDEX> el(factory.CreateIndex(&db, 144));
    EXPECT_NE(dynamic_cast<CIEL_EXNO*>(el.get()), nullptr);
    std::unique_ptr<VodexObjet::CVXINDEX> elcpta(factory.CreateIndex(&db, 158));
    EXPECT_NE(dynamic_cast<CIELCPTA_INT*>(elcpta.get()), nullptr);

    EXPECT_EQ(CPTA_RAISED(factory.CreateRecord(&db, 63)).code, -2426);
    EXPECT_EQ(CPTA_RAISED(factory.CreateRecord(&db, -1)).code, -2426);
    EXPECT_EQ(CPTA_RAISED(factory.CreateVrac(&db, 20)).code, -2376);
    EXPECT_EQ(CPTA_RAISED(factory.CreateVrac(&db, -1)).code, -2376);
    EXPECT_EQ(CPTA_RAISED(factory.CreateIndex(&db, 173)).code, -2374);
    EXPECT_EQ(CPTA_RAISED(factory.CreateIndex(&db, -1)).code, -2374);
}

TEST_F(Factory, AFailedAllocationRaisesMinus100)
{
    vxmodeltest::FailNextNothrowNew();
    EXPECT_EQ(CPTA_RAISED(factory.CreateRecord(&db, 10)).code, -100);
    vxmodeltest::FailNextNothrowNew();
    EXPECT_EQ(CPTA_RAISED(factory.CreateVrac(&db, 0)).code, -100);
    vxmodeltest::FailNextNothrowNew();
    EXPECT_EQ(CPTA_RAISED(factory.CreateIndex(&db, 0)).code, -100);
    EXPECT_FALSE(vxmodeltest::NothrowNewFailurePending());
    std::unique_ptr<VodexObjet::CVXRECORD> rec(factory.CreateRecord(&db, 10));
    EXPECT_NE(dynamic_cast<CFCOMPTET*>(rec.get()), nullptr);
}

} // namespace
