// Saved contexts: the block's layout, restoring onto the bases open now, and
// a message procedure that reads records without disturbing a read loop.
#include "intf_test_util.h"

using namespace intftest;

namespace {

class Contexts : public CENGINE {};

std::vector<int16_t> Offsets(HGLOBAL h)
{
    std::vector<int16_t> v(30);
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    std::memcpy(v.data(), p + 2, 60);
    GlobalUnlock(h);
    return v;
}

// The end indicator of file 0 inside a base's saved context (after the
// context's 4-byte header).
void SetSavedFI(HGLOBAL h, short base, int32_t fi)
{
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    int16_t off;
    std::memcpy(&off, p + 2 + 2 * base, 2);
    std::memcpy(p + off + 4, &fi, 4);
    GlobalUnlock(h);
}

} // namespace

TEST_F(Contexts, NoOpenBaseGivesAnEmptyBlock)
{
    HGLOBAL h = VX_Save();
    ASSERT_NE(h, nullptr);
    EXPECT_GE(GlobalSize(h), 62u);
    for (int16_t o : Offsets(h)) EXPECT_EQ(o, 0);
    VX_Restore(h); // frees it
    VX_Restore(nullptr);
}

TEST_F(Contexts, RestoreAppliesToTheBasesOpenNow)
{
    ASSERT_EQ(CreateBase(BasePath("ctx0.vdb")), 0);
    for (const char* f : {"ctx1.vdb", "ctx2.vdb"})
        CopyFileA(BasePath("ctx0.vdb").c_str(), BasePath(f).c_str(), FALSE);
    short b0 = -1, b1 = -1, b2 = -1;
    ASSERT_EQ(OpenBase(BasePath("ctx0.vdb"), 1, &b0), 0);
    ASSERT_EQ(OpenBase(BasePath("ctx1.vdb"), 1, &b1), 0);
    ASSERT_EQ(OpenBase(BasePath("ctx2.vdb"), 1, &b2), 0);
    ASSERT_EQ(VX_Ferme(b1), 0); // bases 0 and 2 open

    HGLOBAL h = VX_Save();
    ASSERT_NE(h, nullptr);
    std::vector<int16_t> off = Offsets(h);
    EXPECT_EQ(off[0], 62);
    EXPECT_EQ(off[1], 0);
    EXPECT_GT(off[2], 62);
    SetSavedFI(h, 0, 7);
    SetSavedFI(h, 2, 9);

    ASSERT_EQ(VX_Ferme(b2), 0);
    VX_Restore(h); // base 0 alone
    EXPECT_EQ(VX_GetFI(b0, F_ARTICLE), 7);
    EXPECT_EQ(VX_GetFI(b0, F_FAMILLE), 0);
}

TEST_F(Contexts, MessageProcedureKeepsTheReadLoopPosition)
{
    ASSERT_EQ(CreateBase(BasePath("loop.vdb")), 0);
    short base = -1;
    ASSERT_EQ(OpenBase(BasePath("loop.vdb"), 1, &base), 0);
    char rec[32] = {};
    for (const char* ref : {"A", "B", "C"}) {
        std::memset(rec, 0, sizeof rec);
        std::strcpy(rec, ref);
        short r = VX_Acces(base, VXACC_INSERT, F_ARTICLE, rec);
        ASSERT_EQ(r, 0);
    }
    // The handler of a notice jumps to the last record, inside a save and
    // restore of every base's context.
    bool save = true;
    std::string inside;
    OnMessage() = [&](const RECEIVED& m) -> short {
        if (m.message != 1256) return 0;
        HGLOBAL h = save ? VX_Save() : nullptr;
        char last[32] = {};
        VX_Acces(base, VXACC_LAST, IAR_REF, last);
        inside = last;
        VX_Restore(h);
        return 0;
    };
    std::string seen;
    short r = VX_Acces(base, VXACC_FIRST, IAR_REF, rec);
    while (r == 0 && VX_GetFI(base, F_ARTICLE) == 0) {
        seen += rec;
        ASSERT_EQ(VX_Notify(base, 0, 1256, 0, VXSCOPE_SELF, 0), 0);
        EXPECT_EQ(inside, "C");
        r = VX_Acces(base, VXACC_NEXT, IAR_REF, rec);
    }
    EXPECT_EQ(seen, "ABC");

    // Without the save, the loop ends after the first record.
    save = false;
    seen.clear();
    r = VX_Acces(base, VXACC_FIRST, IAR_REF, rec);
    while (r == 0 && VX_GetFI(base, F_ARTICLE) == 0) {
        seen += rec;
        VX_Notify(base, 0, 1256, 0, VXSCOPE_SELF, 0);
        r = VX_Acces(base, VXACC_NEXT, IAR_REF, rec);
    }
    EXPECT_EQ(seen, "A");
}
