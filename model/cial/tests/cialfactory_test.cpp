// The factory of set 2000: objects by number, its bounds, a failed
// allocation, and every class against the set's own description.
#include <memory>

#include <gtest/gtest.h>

#include "cial/f_artcompo.h"
#include "cial/f_article.h"
#include "cial/factory.h"
#include "cial/p_interrodocrepres.h"
#include "cial/p_souche.h"
#include "cial_test_util.h"
#include "failnew.h"
#include "vodex/intf/objindex.h"
#include "vodex/intf/vxq.h"

using namespace CIAL;
using namespace cialtest;

namespace {

// The image size that the description gives a structure.
short DescribedSize(bool file, short number)
{
    short type = -1, desc[3] = {};
    const short r = file ? VXQ_ResGetIFileType(Module(), SET, VERSION, number, &type)
                         : VXQ_ResGetIVracType(Module(), SET, VERSION, number, &type);
    if (r || VXQ_ResGetType(Module(), SET, VERSION, type, desc)) return -1;
    return desc[0];
}

} // namespace

TEST(CialFactory, RecordsByNumber)
{
    CCIALFACTORY factory;
    std::unique_ptr<VodexObjet::CVXRECORD> article(factory.CreateRecord(nullptr, 11));
    ASSERT_NE(dynamic_cast<CFARTICLE*>(article.get()), nullptr);
    EXPECT_EQ(article->GetImageSize(), 1070);
    const auto* p = static_cast<const unsigned char*>(article->GetImage());
    for (int i = 0; i < 1070; ++i) ASSERT_EQ(p[i], 0) << i;
    std::unique_ptr<VodexObjet::CVXRECORD> last(factory.CreateRecord(nullptr, 66));
    EXPECT_NE(dynamic_cast<CFARTCOMPO*>(last.get()), nullptr);
    std::unique_ptr<VodexObjet::CVXRECORD> again(factory.CreateRecord(nullptr, 11));
    EXPECT_NE(again.get(), article.get());

    EXPECT_EQ(FaultOf([&] { delete factory.CreateRecord(nullptr, 67); }).code, -2426);
    EXPECT_EQ(FaultOf([&] { delete factory.CreateRecord(nullptr, -1); }).code, -2426);
}

TEST(CialFactory, ParameterRecordsByNumber)
{
    CCIALFACTORY factory;
    std::unique_ptr<VodexObjet::CVXVRAC> last(factory.CreateVrac(nullptr, 56));
    EXPECT_NE(dynamic_cast<CPINTERRODOCREPRES*>(last.get()), nullptr);
    std::unique_ptr<VodexObjet::CVXVRAC> souche(factory.CreateVrac(nullptr, 13));
    EXPECT_NE(dynamic_cast<CPSOUCHE*>(souche.get()), nullptr);
    EXPECT_EQ(FaultOf([&] { delete factory.CreateVrac(nullptr, 57); }).code, -2376);
    EXPECT_EQ(FaultOf([&] { delete factory.CreateVrac(nullptr, -1); }).code, -2376);
}

TEST(CialFactory, IndexBounds)
{
    CCIALFACTORY factory;
    EXPECT_EQ(FaultOf([&] { delete factory.CreateIndex(nullptr, 255); }).code, -2374);
    EXPECT_EQ(FaultOf([&] { delete factory.CreateIndex(nullptr, -1); }).code, -2374);
}

// No memory is a failure, never "no object" for the caller to take as done.
TEST(CialFactory, FailedAllocationRaisesNoMemory)
{
    CCIALFACTORY factory;
    vxmodeltest::FailNextNothrowNew();
    EXPECT_EQ(FaultOf([&] { delete factory.CreateRecord(nullptr, 11); }).code, -100);
    vxmodeltest::FailNextNothrowNew();
    EXPECT_EQ(FaultOf([&] { delete factory.CreateVrac(nullptr, 0); }).code, -100);
    vxmodeltest::FailNextNothrowNew();
    EXPECT_EQ(FaultOf([&] { delete factory.CreateIndex(nullptr, 21); }).code, -100);
    vxmodeltest::FailNextNothrowNew(false);
    std::unique_ptr<VodexObjet::CVXRECORD> after(factory.CreateRecord(nullptr, 11));
    EXPECT_NE(after.get(), nullptr);
}

// Every class has the image size that the description resources give.
TEST(CialFactory, ImagesMatchTheDescription)
{
    CCIALFACTORY factory;
    for (short n = 0; n < 67; ++n) {
        std::unique_ptr<VodexObjet::CVXRECORD> r(factory.CreateRecord(nullptr, n));
        EXPECT_EQ(r->GetImageSize(), DescribedSize(true, n)) << "file " << n;
    }
    for (short n = 0; n < 57; ++n) {
        std::unique_ptr<VodexObjet::CVXVRAC> v(factory.CreateVrac(nullptr, n));
        EXPECT_EQ(v->GetImageSize(), DescribedSize(false, n)) << "parameter record " << n;
    }
}
