// The shared stores of the generated classes: texts and memos fill their
// field exactly or refuse, a key store refuses before it writes anything.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gxcore/failinfo.h"
#include "vxmodel/recsupport.h"

namespace {

struct RAISED {
    short code = 0;
    unsigned short field = 0;
};
template <class F> RAISED Raised(F f)
{
    try {
        f();
    } catch (const GXCore::FAILINFO& e) {
        return {e.GetErreur(), e.GetField()};
    }
    return {};
}

TEST(RecSupport, TextsFillTheirFieldOrAreRefusedUntouched)
{
    std::vector<unsigned char> field(10, 0xAA);
    VxRec::SetText(field.data(), 8, "1234567", 0x123);
    EXPECT_STREQ(reinterpret_cast<const char*>(field.data()), "1234567");
    EXPECT_EQ(field[8], 0xAA); // nothing past the field
    const std::vector<unsigned char> before = field;
    RAISED r = Raised([&] { VxRec::SetText(field.data(), 8, "12345678", 0x123); });
    EXPECT_EQ(r.code, -2619);
    EXPECT_EQ(r.field, 0x123);
    EXPECT_EQ(field, before);
    VxRec::SetText(field.data(), 8, nullptr, 0x123);
    EXPECT_EQ(field[0], 0);
}

TEST(RecSupport, AMemoCountsItsTerminatorAndHoldsWidthLessThree)
{
    std::vector<unsigned char> field(8, 0xAA);
    VxRec::SetMemo(field.data(), 8, "abcde", 7);
    EXPECT_EQ(VxRec::Load<short>(field.data()), 6);
    EXPECT_STREQ(reinterpret_cast<const char*>(field.data() + 2), "abcde");
    EXPECT_EQ(Raised([&] { VxRec::SetMemo(field.data(), 8, "abcdef", 7); }).code, -2619);
    EXPECT_EQ(VxRec::Load<short>(field.data()), 6);
    VxRec::SetMemo(field.data(), 8, "", 7);
    EXPECT_EQ(VxRec::Load<short>(field.data()), 0);
}

TEST(RecSupport, AKeyIsStoredWholeOrNotAtAll)
{
    const VxRec::KEYSEG segs[] = {
        {0, 2, VxRec::KEY_VALUE, 1}, {2, 4, VxRec::KEY_TEXT, 2}, {6, 4, VxRec::KEY_TEXT, 3}};
    std::vector<unsigned char> image(10, 0xAA);
    short n = 0x0102;
    const void* ok[] = {&n, "abc", ""};
    VxRec::StoreKey(image.data(), segs, 3, ok);
    EXPECT_EQ(VxRec::Load<short>(image.data()), 0x0102);
    EXPECT_STREQ(reinterpret_cast<const char*>(&image[2]), "abc");
    EXPECT_EQ(image[6], 0);
    EXPECT_EQ(image[7], 0xAA); // the rest of a shorter text's field stays
    std::fill(image.begin(), image.end(), 0xAA);
    const void* bad[] = {&n, "abc", "wxyz"};
    RAISED r = Raised([&] { VxRec::StoreKey(image.data(), segs, 3, bad); });
    EXPECT_EQ(r.code, -2619);
    EXPECT_EQ(r.field, 3);
    EXPECT_EQ(image, std::vector<unsigned char>(10, 0xAA));
}

TEST(RecSupport, IndexesOutsideTheirArrayAreRefused)
{
    EXPECT_EQ(Raised([] { VxRec::CheckIndex(3, 3, 9); }).code, -2620);
    EXPECT_EQ(Raised([] { VxRec::CheckIndex(-1, 3, 9); }).field, 9);
    EXPECT_EQ(Raised([] { VxRec::CheckIndex(2, 3, 9); }).code, 0);
}

} // namespace

TEST(RecSupport, ImagesDifferByTheirValuesNotByLeftOverBytes)
{
    // A text of 6 at 0, a memo of 8 at 6, a real at 14, two shorts at 22.
    static const VxRec::FIELDRUN runs[] = {
        {0, 6, 1, VxRec::RUN_TEXT},
        {6, 8, 1, VxRec::RUN_MEMO},
        {14, 8, 1, VxRec::RUN_REAL},
        {22, 2, 2, VxRec::RUN_BYTES},
    };
    const VxRec::LAYOUT layout = {runs, 4};
    struct CASE {
        const char* what;
        void (*change)(unsigned char*);
        bool differ;
    } cases[] = {
        {"nothing", [](unsigned char*) {}, false},
        {"bytes after a text's end", [](unsigned char* b) { b[4] = 'x'; }, false},
        {"a text", [](unsigned char* b) { b[1] = 'x'; }, true},
        {"bytes after a memo's end", [](unsigned char* b) { b[12] = 'x'; }, false},
        {"a memo", [](unsigned char* b) { b[9] = 'z'; }, true},
        {"a real within the tolerance", [](unsigned char* b) { VxRec::Store(b + 14, 2.000005); }, false},
        {"a real", [](unsigned char* b) { VxRec::Store(b + 14, 2.01); }, true},
        {"the second of two shorts", [](unsigned char* b) { b[24] = 1; }, true},
    };
    for (const CASE& c : cases) {
        unsigned char a[26] = {}, b[26] = {};
        for (unsigned char* image : {a, b}) {
            std::memcpy(image, "abc", 4);
            VxRec::Store<short>(image + 6, 3);
            std::memcpy(image + 8, "xy", 3);
            VxRec::Store(image + 14, 2.0);
        }
        c.change(b);
        EXPECT_EQ(VxRec::ImagesDiffer(layout, a, b, 0.00001), c.differ) << c.what;
    }
    unsigned char a[26] = {}, b[26] = {};
    b[22] = 1;
    const size_t skip[] = {22};
    EXPECT_FALSE(VxRec::ImagesDiffer(layout, a, b, 0.00001, skip, 1)) << "a skipped run";
}
