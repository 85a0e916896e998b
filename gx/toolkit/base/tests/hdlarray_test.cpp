#include <cstdint>
#include <cstring>
#include <vector>

#include <windows.h>

#include <gtest/gtest.h>

#include "gxcore/errcodes.h"
#include "gxtk/base/hdlarray.h"
#include "gxtk/base/hdlword.h"

using namespace GXCore;

namespace {

// An array of 32-bit values built from a list, freed at the end.
class IntArray {
public:
    explicit IntArray(std::vector<int32_t> values) : h(HdlArrayNew(sizeof(int32_t), 0))
    {
        for (int32_t v : values) EXPECT_EQ(HdlArrayAppend(&h, &v), 0);
    }
    ~IntArray() { HdlArrayFree(h); }
    std::vector<int32_t> Values() const
    {
        std::vector<int32_t> out(HdlArrayCount(h));
        for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(HdlArrayGet(h, long(i), &out[i]), 0);
        return out;
    }
    HDLARRAY h;
};

using V = std::vector<int32_t>;

} // namespace

TEST(HdlArray, BlockLayoutIsHeaderThenElementsSizedExactly)
{
    IntArray a({7, 8});
    ASSERT_EQ(HdlArrayByteSize(a.h), 8 + 2 * 4);
    ASSERT_GE(GlobalSize(a.h), SIZE_T(16));
    auto* p = static_cast<uint8_t*>(GlobalLock(a.h));
    const uint8_t header[8] = {0, 0, 2, 0, 0, 0, 4, 0};
    EXPECT_EQ(memcmp(p, header, 8), 0);
    int32_t second;
    memcpy(&second, p + 12, 4);
    EXPECT_EQ(second, 8);
    GlobalUnlock(a.h);
}

TEST(HdlArray, NewGivesZeroedElementsAndRefusesSizeZero)
{
    HDLARRAY h = HdlArrayNew(6, 3);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(HdlArrayCount(h), 3);
    EXPECT_EQ(HdlArrayElemSize(h), 6);
    uint8_t e[6] = {1, 1, 1, 1, 1, 1}, zero[6] = {};
    EXPECT_EQ(HdlArrayGet(h, 2, e), 0);
    EXPECT_EQ(memcmp(e, zero, 6), 0);
    EXPECT_EQ(HdlArrayFree(h), 0);
    EXPECT_EQ(HdlArrayNew(0, 3), nullptr);
    EXPECT_EQ(HdlArrayNewEx(GMEM_MOVEABLE, 0, 0), nullptr);
}

TEST(HdlArray, NullHandleAnswersItsCodes)
{
    HDLARRAY none = nullptr;
    int32_t v = 0;
    EXPECT_EQ(HdlArrayFree(none), GXERR_HANDLE);
    EXPECT_EQ(HdlArrayCount(none), -1);
    EXPECT_EQ(HdlArrayElemSize(none), -1);
    EXPECT_EQ(HdlArrayByteSize(none), -1);
    EXPECT_EQ(HdlArrayGet(none, 0, &v), GXERR_HANDLE);
    EXPECT_EQ(HdlArraySet(none, 0, &v), GXERR_HANDLE);
    EXPECT_EQ(HdlArrayFind(none, 0, -1, 4, &v), -1);
    EXPECT_EQ(HdlArrayInsert(&none, 0, &v), GXERR_HANDLE);
    EXPECT_EQ(HdlArrayAppend(&none, &v), GXERR_HANDLE);
    EXPECT_EQ(HdlArrayDelete(&none, 0), GXERR_HANDLE);
    EXPECT_EQ(HdlArraySetCount(&none, 2), GXERR_HANDLE);
    EXPECT_EQ(HdlArraySwap(none, 0, 0), GXERR_HANDLE);
    EXPECT_EQ(HdlArrayShift(none, 0, 0), GXERR_HANDLE);
    EXPECT_EQ(HdlArrayLock(none, 0), nullptr);
    EXPECT_EQ(HdlArrayUnlock(none), GXERR_HANDLE);
    EXPECT_EQ(none, nullptr);
}

TEST(HdlArray, InsertAndDeleteMoveTheOtherElements)
{
    IntArray a({1, 2, 3});
    int32_t v = 9;
    EXPECT_EQ(HdlArrayInsert(&a.h, 1, &v), 0);
    EXPECT_EQ(a.Values(), V({1, 9, 2, 3}));
    EXPECT_EQ(HdlArrayInsert(&a.h, 4, &v), 0); // index = count appends
    EXPECT_EQ(a.Values(), V({1, 9, 2, 3, 9}));
    EXPECT_EQ(HdlArrayInsert(&a.h, 6, &v), GXERR_SUBSCRIPT);
    EXPECT_EQ(HdlArrayInsert(&a.h, -1, &v), GXERR_SUBSCRIPT);
    EXPECT_EQ(HdlArrayDelete(&a.h, 0), 0);
    EXPECT_EQ(a.Values(), V({9, 2, 3, 9}));
    EXPECT_EQ(HdlArrayDelete(&a.h, 4), GXERR_SUBSCRIPT);
    EXPECT_EQ(HdlArrayDelete(&a.h, -1), GXERR_SUBSCRIPT);
    EXPECT_EQ(HdlArrayByteSize(a.h), 8 + 4 * 4);
}

TEST(HdlArray, DeletingTheOnlyElementLeavesAValidEmptyArray)
{
    IntArray a({5});
    EXPECT_EQ(HdlArrayDelete(&a.h, 0), 0);
    ASSERT_NE(a.h, nullptr);
    EXPECT_EQ(HdlArrayCount(a.h), 0);
    EXPECT_EQ(HdlArrayByteSize(a.h), 8);
    int32_t v = 6;
    EXPECT_EQ(HdlArrayAppend(&a.h, &v), 0);
    EXPECT_EQ(a.Values(), V({6}));
}

TEST(HdlArray, GetAndSetOutsideTheRangeTouchNothing)
{
    IntArray a({1, 2});
    int32_t v = 77;
    EXPECT_EQ(HdlArrayGet(a.h, -1, &v), GXERR_SUBSCRIPT);
    EXPECT_EQ(HdlArrayGet(a.h, 2, &v), GXERR_SUBSCRIPT);
    EXPECT_EQ(v, 77);
    EXPECT_EQ(HdlArraySet(a.h, 2, &v), GXERR_SUBSCRIPT);
    EXPECT_EQ(HdlArraySet(a.h, 1, &v), 0);
    EXPECT_EQ(a.Values(), V({1, 77}));
}

TEST(HdlArray, FindComparesTheKeyAtTheStartWithinTheRange)
{
    struct Case {
        long first, last;
        int32_t key;
        long expected;
    } cases[] = {
        {0, -1, 3, 2},  {0, 1, 3, -1},  {3, -1, 3, 3},  {0, 99, 4, 4}, // last past the end: up to count-1
        {5, -1, 3, -1}, {9, -1, 3, -1}, {0, -1, 8, -1},
    };
    IntArray a({1, 2, 3, 3, 4});
    for (const Case& c : cases) {
        EXPECT_EQ(HdlArrayFind(a.h, c.first, c.last, sizeof c.key, &c.key), c.expected)
            << "first " << c.first << " last " << c.last << " key " << c.key;
    }
    // A key on the first 2 bytes of 4 (little-endian: the low half).
    int16_t low = 4;
    EXPECT_EQ(HdlArrayFind(a.h, 0, -1, sizeof low, &low), 4);
    // A key longer than an element matches nothing rather than reading past it.
    int64_t wide = 4;
    EXPECT_EQ(HdlArrayFind(a.h, 0, -1, sizeof wide, &wide), -1);
}

TEST(HdlArray, SetCountZeroFillsWhatItAdds)
{
    IntArray a({1, 2, 3, 4});
    EXPECT_EQ(HdlArraySetCount(&a.h, 1), 0);
    EXPECT_EQ(a.Values(), V({1}));
    EXPECT_EQ(HdlArraySetCount(&a.h, 3), 0);
    EXPECT_EQ(a.Values(), V({1, 0, 0}));
    EXPECT_EQ(HdlArrayByteSize(a.h), 8 + 3 * 4);
    EXPECT_EQ(HdlArraySetCount(&a.h, -1), GXERR_SUBSCRIPT);
    EXPECT_EQ(a.Values(), V({1, 0, 0}));
}

TEST(HdlArray, SwapExchangesTwoElements)
{
    IntArray a({1, 2, 3});
    EXPECT_EQ(HdlArraySwap(a.h, 0, 2), 0);
    EXPECT_EQ(a.Values(), V({3, 2, 1}));
    EXPECT_EQ(HdlArraySwap(a.h, 1, 1), 0);
    EXPECT_EQ(HdlArraySwap(a.h, 0, 3), GXERR_SUBSCRIPT);
    EXPECT_EQ(HdlArraySwap(a.h, -1, 0), GXERR_SUBSCRIPT);
    EXPECT_EQ(a.Values(), V({3, 2, 1}));
}

TEST(HdlArray, SwapExchangesElementsLargerThanItsBuffer)
{
    constexpr unsigned short size = 2500; // two whole buffers and a part
    HDLARRAY h = HdlArrayNew(size, 2);
    std::vector<uint8_t> x(size), y(size), out(size);
    for (size_t i = 0; i < size; ++i) x[i] = uint8_t(i * 7), y[i] = uint8_t(i * 13 + 1);
    ASSERT_EQ(HdlArraySet(h, 0, x.data()), 0);
    ASSERT_EQ(HdlArraySet(h, 1, y.data()), 0);
    EXPECT_EQ(HdlArraySwap(h, 0, 1), 0);
    HdlArrayGet(h, 0, out.data());
    EXPECT_EQ(out, y);
    HdlArrayGet(h, 1, out.data());
    EXPECT_EQ(out, x);
    HdlArrayFree(h);
}

TEST(HdlArray, ShiftMovesTheTailWithoutChangingTheCount)
{
    struct Case {
        long to, from;
        V expected;
        short code;
    } cases[] = {
        {1, 3, {1, 4, 5, 4, 5}, 0}, // down: the last two keep their contents
        {3, 1, {1, 2, 3, 2, 3}, 0}, // up: 4 and 5 pushed past the end are lost
        {2, 2, {1, 2, 3, 4, 5}, 0},
        {0, 5, {1, 2, 3, 4, 5}, GXERR_SUBSCRIPT},
        {-1, 0, {1, 2, 3, 4, 5}, GXERR_SUBSCRIPT},
    };
    for (const Case& c : cases) {
        IntArray a({1, 2, 3, 4, 5});
        EXPECT_EQ(HdlArrayShift(a.h, c.to, c.from), c.code) << c.to << " <- " << c.from;
        EXPECT_EQ(a.Values(), c.expected) << c.to << " <- " << c.from;
    }
}

TEST(HdlArray, LockIsTakenEvenWhenItAnswersNull)
{
    IntArray empty({});
    EXPECT_EQ(HdlArrayLock(empty.h, 0), nullptr);
    EXPECT_EQ(HdlArrayUnlock(empty.h), 0); // the lock above was taken
    IntArray a({10, 20, 30});
    auto* outer = static_cast<int32_t*>(HdlArrayLock(a.h, 0));
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer[2], 30);
    auto* inner = static_cast<int32_t*>(HdlArrayLock(a.h, 1));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(*inner, 20);
    EXPECT_EQ(HdlArrayLock(a.h, 3), nullptr);
    EXPECT_EQ(HdlArrayUnlock(a.h), GXERR_HANDLE); // still held twice
    EXPECT_EQ(HdlArrayUnlock(a.h), GXERR_HANDLE);
    EXPECT_EQ(HdlArrayUnlock(a.h), 0);
}

TEST(HdlGetShort, ReadsTheNthWordAndLeavesTheBlockUnlocked)
{
    const short words[] = {-7, 300, 0x1234};
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof words);
    std::memcpy(GlobalLock(block), words, sizeof words);
    GlobalUnlock(block);
    for (short n = 0; n < 3; ++n) {
        EXPECT_EQ(words[n], HdlGetShort(block, n)) << n;
        EXPECT_EQ(0u, GlobalFlags(block) & GMEM_LOCKCOUNT) << n;
    }
    GlobalFree(block);
}
