// Rectangles, points and plane transforms.
#include <cmath>

#include <windows.h>

#include <gtest/gtest.h>

#include "gxcore/geometry.h"

using namespace GXCore;

namespace {

// Rectangles read as (left, top, right, bottom) in the messages.
CRECT LTRB(long l, long t, long r, long b)
{
    return CRECT(t, l, b, r);
}

::testing::AssertionResult Is(const CRECT& r, long l, long t, long rt, long b)
{
    if (r.left == l && r.top == t && r.right == rt && r.bottom == b) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

TEST(Rect, ConstructorsTakeTopLeftBottomRight)
{
    CRECT r(10, 20, 30, 40);
    EXPECT_TRUE(Is(r, 20, 10, 40, 30));
    r.Set(1, 2, 3, 4);
    EXPECT_TRUE(Is(r, 2, 1, 4, 3));
    EXPECT_TRUE(Is(CRECT(CPOINT(5, 6), CPOINT(7, 8)), 5, 6, 7, 8));
    r.Set(CPOINT(5, 6), 10, 20);
    EXPECT_TRUE(Is(r, 5, 6, 15, 26));
    EXPECT_EQ(r.GetWidth(), 10);
    EXPECT_EQ(r.GetHeight(), 20);

    RECT platform = {1, 2, 3, 4};
    EXPECT_TRUE(Is(CRECT(platform), 1, 2, 3, 4));
    RECT* asPlatform = r;
    EXPECT_EQ(asPlatform, static_cast<RECT*>(&r));
    RECTL l = r;
    EXPECT_EQ(l.right, 15);
    static_assert(sizeof(CRECT) == sizeof(RECT) && sizeof(CPOINT) == sizeof(POINT), "platform layouts");
}

TEST(Rect, Corners)
{
    CRECT r = LTRB(70000, -70000, 80000, 90000);
    EXPECT_EQ(r.GetTopLeft(), CPOINT(4464, -4464)); // reduced to 16 bits
    EXPECT_EQ(r.GetBottomRight(), CPOINT(80000, 90000));
    EXPECT_EQ(r.GetTopRight(), CPOINT(80000, -70000));
    EXPECT_EQ(r.GetBottomLeft(), CPOINT(70000, 90000));
    r.SetTopLeft(CPOINT(1, 2));
    r.SetBottomRight(CPOINT(3, 4));
    EXPECT_TRUE(Is(r, 1, 2, 3, 4));
    r.SetTopRight(CPOINT(9, 0));
    r.SetBottomLeft(CPOINT(-1, 8));
    EXPECT_TRUE(Is(r, -1, 0, 9, 8));
}

TEST(Rect, EmptyValidAndContains)
{
    EXPECT_TRUE(CRECT().IsEmpty());
    EXPECT_TRUE(CRECT().IsValid());
    EXPECT_TRUE(LTRB(0, 0, 5, 0).IsEmpty());
    EXPECT_FALSE(LTRB(5, 0, 0, 5).IsValid());

    CRECT r = LTRB(0, 0, 10, 20);
    EXPECT_TRUE(r.Contains(CPOINT(0, 0)));
    EXPECT_TRUE(r.Contains(CPOINT(9, 19)));
    EXPECT_FALSE(r.Contains(CPOINT(10, 20)));
    EXPECT_FALSE(r.Contains(CPOINT(10, 5)));
    EXPECT_TRUE(r.Contains(LTRB(2, 2, 10, 20)));
    EXPECT_FALSE(r.Contains(LTRB(2, 2, 11, 20)));
}

TEST(Rect, IntersectionAndUnion)
{
    CRECT a = LTRB(0, 0, 10, 10), b = LTRB(5, 5, 20, 20), apart = LTRB(30, 30, 40, 40);
    EXPECT_TRUE(Is(a & b, 5, 5, 10, 10));
    EXPECT_TRUE(Is(a & apart, 0, 0, 0, 0));
    EXPECT_TRUE(Is(a & LTRB(10, 0, 20, 10), 0, 0, 0, 0)); // touching edges do not meet
    EXPECT_TRUE(Is(a | b, 0, 0, 20, 20));
    EXPECT_TRUE(Is(a | CRECT(), 0, 0, 10, 10));
    EXPECT_TRUE(Is(CRECT() | b, 5, 5, 20, 20));
    EXPECT_TRUE(Is(LTRB(5, 5, 5, 9) | LTRB(1, 1, 0, 0), 0, 0, 0, 0));
    CRECT c = a;
    c &= b;
    EXPECT_TRUE(Is(c, 5, 5, 10, 10));
    c |= apart;
    EXPECT_TRUE(Is(c, 5, 5, 40, 40));
}

TEST(Rect, InsetOffsetMake)
{
    CRECT r = LTRB(0, 0, 100, 50);
    r.Inset(10, 5);
    EXPECT_TRUE(Is(r, 10, 5, 90, 45));
    r.Inset(CPOINT(-10, -5));
    EXPECT_TRUE(Is(r, 0, 0, 100, 50));
    r.Inset(LTRB(1, 2, 3, 4));
    EXPECT_TRUE(Is(r, 1, 2, 97, 46));
    r.Offset(10, 20);
    EXPECT_TRUE(Is(r, 11, 22, 107, 66));
    r.Offset(CPOINT(-11, -22));
    EXPECT_TRUE(Is(r, 0, 0, 96, 44));

    r.Make(CPOINT(5, 1), CPOINT(2, 8));
    EXPECT_TRUE(Is(r, 2, 1, 5, 8));
}

TEST(Rect, Arithmetic)
{
    CRECT a = LTRB(1, 2, 3, 4), b = LTRB(10, 20, 30, 40);
    EXPECT_TRUE(Is(a + b, 11, 22, 33, 44));
    EXPECT_TRUE(Is(b - a, 9, 18, 27, 36));
    EXPECT_TRUE(Is(a * b, 10, 40, 90, 160));
    EXPECT_TRUE(Is(b / a, 10, 10, 10, 10));
    EXPECT_TRUE(Is(a + CPOINT(1, 10), 2, 12, 4, 14));
    EXPECT_TRUE(Is(a - CPOINT(1, 10), 0, -8, 2, -6));
    EXPECT_TRUE(Is(a * CPOINT(2, 3), 2, 6, 6, 12));
    EXPECT_TRUE(Is(b / CPOINT(10, 20), 1, 1, 3, 2));
    EXPECT_TRUE(Is(-a, -1, -2, -3, -4));
    a += CPOINT(1, 1);
    EXPECT_TRUE(Is(a, 2, 3, 4, 5));
    EXPECT_TRUE(a == LTRB(2, 3, 4, 5));
    EXPECT_TRUE(a != LTRB(2, 3, 4, 6));
}

TEST(Point, Arithmetic)
{
    EXPECT_EQ(CPOINT(1, 2) / CPOINT(2, 1), CPOINT(0, 2));
    EXPECT_EQ(CPOINT(1, 2) * CPOINT(2, 1), CPOINT(2, 2));
    EXPECT_EQ(CPOINT(1, 2) + CPOINT(2, 1), CPOINT(3, 3));
    EXPECT_EQ(CPOINT(1, 2) - CPOINT(2, 1), CPOINT(-1, 1));
    EXPECT_EQ(-CPOINT(1, -2), CPOINT(-1, 2));
    CPOINT p(5, 5);
    EXPECT_EQ(p++, CPOINT(5, 5));
    EXPECT_EQ(p, CPOINT(6, 6));
    EXPECT_EQ(--p, CPOINT(5, 5));
    EXPECT_EQ(p--, CPOINT(5, 5));
    EXPECT_EQ(++p, CPOINT(5, 5));
    p.Offset(1, -1);
    EXPECT_EQ(p, CPOINT(6, 4));

    POINTS small = CPOINT(70000, -1);
    EXPECT_EQ(small.x, 4464);
    EXPECT_EQ(small.y, -1);
    POINTS s16 = {-5, 7};
    EXPECT_EQ(CPOINT(s16), CPOINT(-5, 7));
}

TEST(Point, OrderHoldsOnlyForBothCoordinates)
{
    EXPECT_TRUE(CPOINT(1, 5) < CPOINT(2, 6));
    EXPECT_FALSE(CPOINT(1, 7) < CPOINT(2, 6));
    EXPECT_FALSE(CPOINT(2, 6) < CPOINT(1, 7));
    EXPECT_TRUE(CPOINT(2, 6) <= CPOINT(2, 6));
    EXPECT_FALSE(CPOINT(2, 6) > CPOINT(2, 5));
    EXPECT_TRUE(CPOINT(3, 6) >= CPOINT(2, 6));
    EXPECT_TRUE(CPOINT(1, 2) != CPOINT(1, 3));
}

TEST(Point, ConstrainAndMap)
{
    CRECT r = LTRB(0, 0, 10, 10);
    CPOINT p(-5, 15);
    p.ConstrainTo(r);
    EXPECT_EQ(p, CPOINT(0, 10));
    p.Set(10, 3);
    p.ConstrainTo(r);
    EXPECT_EQ(p, CPOINT(10, 3));

    p.Set(15, 25);
    p.Map(LTRB(10, 20, 20, 40), LTRB(100, 200, 200, 400));
    EXPECT_EQ(p, CPOINT(150, 250));
    p.Set(13, 20);
    p.Map(LTRB(10, 20, 20, 40), LTRB(0, 0, 5, 5));
    EXPECT_EQ(p, CPOINT(1, 0)); // 1.5 truncated

    CRECT m = LTRB(10, 20, 20, 40);
    m.Map(LTRB(0, 0, 100, 100), LTRB(0, 0, 50, 200));
    EXPECT_TRUE(Is(m, 5, 40, 10, 80));
}

// ---- Transformations ---------------------------------------------------------------

bool IsIdentity(const TRANSFORMATION& t)
{
    const TRANSFORMATION i = TransformMakeIdentity();
    const double* a = &t.m00;
    const double* b = &i.m00;
    for (int k = 0; k < 9; ++k) {
        if (std::fabs(a[k] - b[k]) > 1e-12) return false;
    }
    return true;
}

TEST(Transform, ElementaryTransforms)
{
    CPOINT p(3, 4);
    EXPECT_EQ(TransformPoint(TransformMakeIdentity(), p), p);
    EXPECT_EQ(TransformPoint(TransformMakeTranslation(10, -20), p), CPOINT(13, -16));
    EXPECT_EQ(TransformPoint(TransformMakeScale(2, -3), p), CPOINT(6, -12));
    // The tiny cosine term is truncated away.
    EXPECT_EQ(TransformPoint(TransformMakeRotation(90), CPOINT(10, 0)), CPOINT(0, 10));
    // -5 + 10 sin(pi) is -4.999..., truncated toward zero.
    EXPECT_EQ(TransformPoint(TransformMakeRotation(180), CPOINT(10, 5)), CPOINT(-10, -4));
    TRANSFORMATION r = TransformMakeRotation(30);
    EXPECT_DOUBLE_EQ(r.m00, std::cos(3.141592653589793 / 6));
    EXPECT_DOUBLE_EQ(r.m01, 0.5);
    EXPECT_DOUBLE_EQ(r.m10, -0.5);
    EXPECT_DOUBLE_EQ(r.m22, 1.0);
}

TEST(Transform, CombineAppliesTheFirstFirst)
{
    TRANSFORMATION move = TransformMakeTranslation(2, 3), scale = TransformMakeScale(10, 10);
    EXPECT_EQ(TransformPoint(TransformCombine(move, scale), CPOINT(1, 1)), CPOINT(30, 40));
    EXPECT_EQ(TransformPoint(TransformCombine(scale, move), CPOINT(1, 1)), CPOINT(12, 13));
    EXPECT_EQ(TransformPoint(TransformScale(move, 10, 10), CPOINT(1, 1)), CPOINT(30, 40));
    EXPECT_EQ(TransformPoint(TransformTranslate(scale, 2, 3), CPOINT(1, 1)), CPOINT(12, 13));
    EXPECT_TRUE(IsIdentity(TransformRotate(TransformMakeRotation(30), -30)));
}

TEST(Transform, RotationAboutTheCentre)
{
    EXPECT_TRUE(IsIdentity(TransformMakeRotationOrigine(LTRB(0, 0, 100, 200), 360)));
    EXPECT_TRUE(IsIdentity(TransformMakeRotationOrigine(LTRB(0, 0, 100, 200), -720)));
    EXPECT_TRUE(IsIdentity(TransformMakeRotationOrigine(LTRB(0, 0, 100, 200), 0)));

    // 90 degrees about (50, 100): (x, y) goes to (150 - y, x + 50); results
    // are truncated, so allow one unit for the rounding of the matrix.
    TRANSFORMATION t = TransformMakeRotationOrigine(LTRB(0, 0, 100, 200), 90);
    struct CASE {
        CPOINT from, to;
    };
    const CASE cases[] = {
        {{50, 100}, {50, 100}}, {{0, 0}, {150, 50}}, {{100, 0}, {150, 150}}, {{0, 200}, {-50, 50}}};
    for (const CASE& c : cases) {
        CPOINT got = TransformPoint(t, c.from);
        EXPECT_LE(std::labs(got.x - c.to.x), 1) << c.from.x << "," << c.from.y;
        EXPECT_LE(std::labs(got.y - c.to.y), 1) << c.from.x << "," << c.from.y;
    }
    // 450 is 90.
    CPOINT a = TransformPoint(TransformMakeRotationOrigine(LTRB(0, 0, 100, 200), 450), CPOINT(0, 0));
    EXPECT_EQ(a, TransformPoint(t, CPOINT(0, 0)));

    CRECT box = TransformEnclosingRect(t, LTRB(0, 0, 100, 200));
    EXPECT_LE(std::labs(box.left + 50), 1);
    EXPECT_LE(std::labs(box.top - 50), 1);
    EXPECT_LE(std::labs(box.right - 150), 1);
    EXPECT_LE(std::labs(box.bottom - 150), 1);
}

TEST(Transform, ResultsAreReducedTo16Bits)
{
    EXPECT_EQ(TransformPoint(TransformMakeTranslation(30000, 0), CPOINT(10000, 0)), CPOINT(-25536, 0));
    EXPECT_EQ(TransformPoint(TransformMakeScale(2, 1), CPOINT(-3, 0)), CPOINT(-6, 0));
}

TEST(Transform, RegionOfARotatedRectangle)
{
    // A square turned by 45 degrees about its centre: a diamond.
    TRANSFORMATION t = TransformMakeRotationOrigine(LTRB(0, 0, 100, 100), 45);
    HRGN region = TransformRect(t, LTRB(0, 0, 100, 100));
    ASSERT_NE(region, nullptr);
    EXPECT_TRUE(PtInRegion(region, 50, 50));
    EXPECT_TRUE(PtInRegion(region, 50, 0));   // the square's top edge is inside the diamond
    EXPECT_FALSE(PtInRegion(region, 2, 2));   // its corner is not
    EXPECT_TRUE(PtInRegion(region, 50, -15)); // the diamond reaches above the square
    RECT bounds;
    GetRgnBox(region, &bounds);
    CRECT box = TransformEnclosingRect(t, LTRB(0, 0, 100, 100));
    EXPECT_LE(std::labs(bounds.left - box.left), 1);
    EXPECT_LE(std::labs(bounds.top - box.top), 1);
    EXPECT_LE(std::labs(box.right - 121), 1);
    DeleteObject(region);
}

} // namespace
