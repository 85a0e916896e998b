// The index tree on a real base file: pages allocated from the index area,
// freed to the free-page chain, records' slots kept.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <vector>

#include <windows.h>

#include <gtest/gtest.h>

#include "gxcore/failinfo.h"
#include "indexpages.h"
#include "localstore.h"
#include "vodex/core/key.h"
#include "vodex/core/local.h"
#include "vodex/core/localimpl.h"

using namespace VodexCore::VodexFile;
using namespace GXCore::ErrCodes;
using namespace VodexCore::VodexFile::LocalFormat;

namespace {

short Code(const std::function<void()>& f)
{
    try {
        f();
    } catch (const GXCore::FAILINFO& e) {
        return e.GetErreur();
    }
    return 0;
}

// A base of the test set 3132 (version 0x30002): file 0 with two indexes,
// on the number and on (text, number).
class LOCALBASE : public CVXLOCAL {
public:
    LOCALBASE() : CVXLOCAL(0, nullptr) {}
    void Leave() { BaseFin(); }
};

} // namespace

TEST(IndexPagesOnFile, InsertDeleteAndVerify)
{
    char dir[MAX_PATH], path[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    // VX_KEEP_INDEX_BASE keeps the file for the file checker.
    const char* keep = getenv("VX_KEEP_INDEX_BASE");
    snprintf(path, sizeof path, "%s", keep ? keep : (std::string(dir) + "vx_indexpages.vdb").c_str());
    DeleteFileA(path);
    VodexCore::VODEXIMPLMANAGER* mgr = VodexCore::VodexFile::VODEXIMPLMANAGER::GetInstance();
    ASSERT_NE(mgr, nullptr);
    if (!mgr->IsInit()) mgr->Init(0x40000, 0x10000, "indexpages", 50);
    LOCALBASE base;
    ASSERT_EQ(base.Init(GetModuleHandleA(nullptr), 3132), 0);
    ASSERT_EQ(base.Create(path, 1, 0x4C4F4333, 0x54455354, 600000), 0);
    ASSERT_EQ(base.Open(path, 0), 0);
    base.Leave();

    CLOCALSTORE& store = base.Store();
    CLOCALINDEXPAGES pages(store);
    VodexCore::CDESCRIPTION& desc = store.Desc();
    const short nIdx = short(desc.GetFileNbInd(0));
    ASSERT_EQ(nIdx, 2);
    std::vector<INDEXTREEDEF> defs;
    std::vector<std::unique_ptr<CDESCKEYORDER>> orders;
    std::vector<std::unique_ptr<CVXINDEXTREE>> trees;
    for (short r = 0; r < nIdx; ++r) {
        const short i = desc.GetFileIndex(0, r);
        defs.push_back(pages.TreeDef(i));
        EXPECT_EQ(defs.back().flags, 3);
        EXPECT_EQ(defs.back().root, uint32_t(desc.GetIndexNb() - i) * PAGE);
        orders.emplace_back(new CDESCKEYORDER(desc.IndGetDesc(i), VodexCore::VXKEYCMP()));
        trees.emplace_back(new CVXINDEXTREE(defs.back(), pages, *orders.back()));
    }

    const VodexCore::tagDEFRECORD& rd = desc.Record(0);
    const uint16_t numOff = desc.IndGetDesc(desc.GetFileIndex(0, 0)).parts[0].nOffset;
    std::mt19937 g(9);
    std::vector<uint32_t> recs;
    auto insert = [&](uint32_t number) {
        std::vector<uint8_t> image(rd.nRecLen + 256, 0);
        PutBE32(&image[numOff], number);
        uint8_t keys[2][128];
        INDEXNEED needs[2];
        for (short r = 0; r < nIdx; ++r) {
            VodexCore::VxBuildKey(desc.IndGetDesc(defs[r].index), image.data(), keys[r], 1);
            needs[r] = trees[r]->NeedForInsert(keys[r]);
        }
        // The record's block comes first: it takes space the pages could use.
        LOCALRECHEADER hdr;
        const uint32_t adr = store.InsertRecord(0, hdr, image.data());
        if (!pages.HasRoomFor(needs, nIdx)) {
            store.DeleteRecord(adr, 0);
            Fail(VXERR_FILEFULL2, VXERR_FILEFULL2);
        }
        uint32_t slots[16] = {};
        for (short r = 0; r < nIdx; ++r) slots[r] = trees[r]->Insert(adr, keys[r]);
        store.ReadRecord(adr, 0, hdr, nullptr, nullptr, true);
        store.WriteRecordHeader(adr, 0, hdr, slots);
        recs.push_back(adr);
        store.SetRecordCount(0, store.GetRecordCount(0) + 1);
    };
    for (int i = 0; i < 1500; ++i) ASSERT_EQ(Code([&] { insert(g() % 400); }), 0) << i;
    for (auto& t : trees) EXPECT_EQ(Code([&] { t->Verify(); }), 0);
    EXPECT_EQ(trees[0]->Total(), 1500u);
    const uint32_t used = store.Dyn().indexUsed;
    EXPECT_GT(used, uint32_t(nIdx) * PAGE);

    // Delete two thirds: emptied pages go to the free chain, then come back.
    for (size_t k = 0; k < recs.size(); ++k) {
        if (k % 3 == 0) continue;
        uint32_t slots[16];
        LOCALRECHEADER hdr;
        store.ReadRecord(recs[k], 0, hdr, slots, nullptr, true);
        for (short r = 0; r < nIdx; ++r) trees[r]->Delete(slots[r], recs[k]);
        store.DeleteRecord(recs[k], 0);
        store.SetRecordCount(0, store.GetRecordCount(0) - 1);
    }
    for (auto& t : trees) EXPECT_EQ(Code([&] { t->Verify(); }), 0);
    EXPECT_EQ(trees[0]->Total(), 500u);
    const uint32_t freed = store.Dyn().freePage;
    EXPECT_NE(freed, 0u) << "some pages emptied";
    for (int i = 0; i < 300 && store.Dyn().freePage; ++i) {
        insert(1000 + i);
        if (store.Dyn().freePage) {
            ASSERT_EQ(store.Dyn().indexUsed, used) << "the free chain serves first";
        }
    }
    EXPECT_EQ(store.Dyn().freePage, 0u);
    for (auto& t : trees) EXPECT_EQ(Code([&] { t->Verify(); }), 0);

    // Fill the index area until the space runs out: the refusal comes before
    // any record or page is written, and the trees stay whole.
    short code = 0;
    for (int i = 0; i < 200000 && code == 0; ++i) code = Code([&] { insert(g()); });
    EXPECT_TRUE(code == VXERR_FILEFULL2 || code == VXERR_FILEFULL) << code;
    for (auto& t : trees) EXPECT_EQ(Code([&] { t->Verify(); }), 0);
    EXPECT_EQ(base.Ferme(), 0);
    if (!keep) DeleteFileA(path);
}
