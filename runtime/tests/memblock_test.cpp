// Global-memory block owners: copies are deep, Release hands the block
// over, Reset and Dispose free it.
#include <cstring>

#include <windows.h>

#include <gtest/gtest.h>

#include "gxcore/failinfo.h"
#include "gxcore/memblock.h"

using namespace GXCore;

namespace {

void Fill(void* handle, bool movable, const char* text)
{
    void* p = movable ? GlobalLock(handle) : handle;
    strcpy(static_cast<char*>(p), text);
    if (movable) GlobalUnlock(handle);
}

std::string Read(void* handle, bool movable)
{
    void* p = movable ? GlobalLock(handle) : handle;
    std::string s(static_cast<const char*>(p));
    if (movable) GlobalUnlock(handle);
    return s;
}

bool AllZero(void* handle, bool movable)
{
    SIZE_T size = GlobalSize(handle);
    auto* p = static_cast<const unsigned char*>(movable ? GlobalLock(handle) : handle);
    bool zero = true;
    for (SIZE_T i = 0; i < size; ++i) zero = zero && p[i] == 0;
    if (movable) GlobalUnlock(handle);
    return zero;
}

// The same checks run on the movable and the fixed owners.
template <class BLOCK, bool MOVABLE> struct KIND {
    using Block = BLOCK;
    static constexpr bool movable = MOVABLE;
};

template <class K> class BlockOwnerTest : public ::testing::Test {
};

using Kinds = ::testing::Types<KIND<CHANDLEBLOCK, true>, KIND<CPOINTERBLOCK, false>>;
TYPED_TEST_SUITE(BlockOwnerTest, Kinds);

TYPED_TEST(BlockOwnerTest, CopyIsDeepAndOfTheSameKind)
{
    using Block = typename TypeParam::Block;
    constexpr bool movable = TypeParam::movable;
    Block a(100UL);
    ASSERT_NE(a.Get(), nullptr);
    Fill(a, movable, "contenu");

    Block b(a);
    ASSERT_NE(b.Get(), nullptr);
    EXPECT_NE(b.Get(), a.Get());
    EXPECT_EQ(GlobalSize(b), GlobalSize(a));
    EXPECT_EQ(Read(b, movable), "contenu");
    // A fixed block is its own address; a movable one is not.
    EXPECT_EQ(GlobalLock(b) == b.Get(), !movable);
    GlobalUnlock(b);

    Fill(b, movable, "autre");
    EXPECT_EQ(Read(a, movable), "contenu");
}

TYPED_TEST(BlockOwnerTest, AssignmentReplacesTheBlockWithACopy)
{
    using Block = typename TypeParam::Block;
    constexpr bool movable = TypeParam::movable;
    Block a(16UL), b(64UL);
    Fill(a, movable, "source");
    b = a;
    EXPECT_NE(b.Get(), a.Get());
    EXPECT_EQ(GlobalSize(b), GlobalSize(a));
    EXPECT_EQ(Read(b, movable), "source");

    void* before = a.Get();
    a = a;
    EXPECT_EQ(a.Get(), before);
    EXPECT_EQ(Read(a, movable), "source");
}

TYPED_TEST(BlockOwnerTest, EmptyOwnersCopyToEmptyOwners)
{
    using Block = typename TypeParam::Block;
    Block empty;
    EXPECT_EQ(empty.GetCopy(), nullptr);
    Block copy(empty);
    EXPECT_EQ(copy.Get(), nullptr);
    Block full(8UL);
    full = empty;
    EXPECT_EQ(full.Get(), nullptr);
}

TYPED_TEST(BlockOwnerTest, ReleaseHandsTheBlockOver)
{
    using Block = typename TypeParam::Block;
    void* h;
    {
        Block a(32UL);
        h = a.Release();
        EXPECT_EQ(a.Get(), nullptr);
    }
    // Still alive after the owner is gone: the caller frees it.
    EXPECT_EQ(GlobalSize(h), 32u);
    EXPECT_EQ(GlobalFree(h), nullptr);
}

TYPED_TEST(BlockOwnerTest, ResetTakesTheNewBlockAndDisposeEmpties)
{
    using Block = typename TypeParam::Block;
    constexpr bool movable = TypeParam::movable;
    Block a(8UL);
    HGLOBAL other = GlobalAlloc(movable ? GMEM_MOVEABLE : GPTR, 24);
    a.Reset(other);
    EXPECT_EQ(a.Get(), other);
    EXPECT_EQ(GlobalSize(a), 24u);
    a.Reset(other); // the block it holds: kept, not freed
    EXPECT_EQ(GlobalSize(a), 24u);
    void* copy = a.GetCopy();
    EXPECT_EQ(GlobalSize(copy), 24u);
    GlobalFree(copy);
    a.Dispose();
    EXPECT_EQ(a.Get(), nullptr);
    a.Dispose();
}

TEST(BlockOwner, SizingConstructorsZeroFillWhereAsked)
{
    CHANDLEBLOCKCLEAR movable(4096UL);
    EXPECT_TRUE(AllZero(movable, true));
    CPOINTERBLOCK fixed(4096UL);
    EXPECT_TRUE(AllZero(fixed, false));
    CPOINTERBLOCKCLEAR fixedClear(4096UL);
    EXPECT_TRUE(AllZero(fixedClear, false));

    CHANDLEBLOCKCLEAR copy(movable);
    EXPECT_NE(copy.Get(), movable.Get());
    EXPECT_EQ(GlobalSize(copy), GlobalSize(movable));
}

TEST(HandleDeleter, RefusesNullHandles)
{
    try {
        CHANDLEDELETER d(nullptr);
        FAIL() << "no failure for a null handle";
    } catch (const FAILINFO& f) {
        EXPECT_EQ(f.GetErreur(), -100);
        EXPECT_EQ(f.GetMsg(), -100);
    }

    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 10);
    CHANDLEDELETER d(h);
    EXPECT_THROW(d.Reset(nullptr), FAILINFO);
    EXPECT_EQ(d.Get(), h);
    EXPECT_EQ(GlobalSize(d), 10u);
}

TEST(HandleDeleter, ReleaseAndReset)
{
    HGLOBAL h1 = GlobalAlloc(GMEM_MOVEABLE, 10);
    HGLOBAL h2 = GlobalAlloc(GMEM_MOVEABLE, 20);
    {
        CHANDLEDELETER d;
        EXPECT_EQ(d.Get(), nullptr);
        d.Reset(h1);
        EXPECT_EQ(static_cast<void*>(d), h1);
        EXPECT_EQ(d.Release(), h1);
        EXPECT_EQ(d.Get(), nullptr);
        d.Reset(h2);
        d.Reset();
        EXPECT_EQ(d.Get(), nullptr);
    }
    EXPECT_EQ(GlobalSize(h1), 10u);
    GlobalFree(h1);
}

} // namespace
