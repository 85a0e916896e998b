// Rectangles, points and plane transforms.
#include "gxcore/geometry.h"

#include <algorithm>
#include <cmath>

namespace GXCore {
namespace {

// The low 16 bits of v, sign-extended.
long Low16(long v)
{
    return static_cast<short>(v);
}

} // namespace

// ---- CPOINT -------------------------------------------------------------------

CPOINT::operator POINTS() const
{
    POINTS p;
    p.x = static_cast<SHORT>(x);
    p.y = static_cast<SHORT>(y);
    return p;
}

CPOINT& CPOINT::operator+=(const CPOINT& p)
{
    x += p.x, y += p.y;
    return *this;
}

CPOINT& CPOINT::operator-=(const CPOINT& p)
{
    x -= p.x, y -= p.y;
    return *this;
}

CPOINT& CPOINT::operator*=(const CPOINT& p)
{
    x *= p.x, y *= p.y;
    return *this;
}

CPOINT& CPOINT::operator/=(const CPOINT& p)
{
    x /= p.x, y /= p.y;
    return *this;
}

CPOINT CPOINT::operator+(const CPOINT& p) const
{
    return CPOINT(*this) += p;
}
CPOINT CPOINT::operator-(const CPOINT& p) const
{
    return CPOINT(*this) -= p;
}
CPOINT CPOINT::operator*(const CPOINT& p) const
{
    return CPOINT(*this) *= p;
}
CPOINT CPOINT::operator/(const CPOINT& p) const
{
    return CPOINT(*this) /= p;
}
CPOINT CPOINT::operator-() const
{
    return CPOINT(-x, -y);
}

CPOINT& CPOINT::operator++()
{
    ++x, ++y;
    return *this;
}

CPOINT CPOINT::operator++(int)
{
    CPOINT old(*this);
    ++*this;
    return old;
}

CPOINT& CPOINT::operator--()
{
    --x, --y;
    return *this;
}

CPOINT CPOINT::operator--(int)
{
    CPOINT old(*this);
    --*this;
    return old;
}

void CPOINT::ConstrainTo(const CRECT& r)
{
    if (x < r.left) x = r.left;
    if (x > r.right) x = r.right;
    if (y < r.top) y = r.top;
    if (y > r.bottom) y = r.bottom;
}

void CPOINT::Map(const CRECT& from, const CRECT& to)
{
    // Single precision throughout, as the layouts were drawn with it. A
    // rectangle of no width or height maps everything onto its edge.
    float dx = static_cast<float>(x - from.left);
    float dy = static_cast<float>(y - from.top);
    float sx =
        from.GetWidth() ? static_cast<float>(to.GetWidth()) / static_cast<float>(from.GetWidth()) : 0.0f;
    float sy =
        from.GetHeight() ? static_cast<float>(to.GetHeight()) / static_cast<float>(from.GetHeight()) : 0.0f;
    dx = sx * dx;
    dy = sy * dy;
    x = to.left + static_cast<short>(static_cast<long>(dx));
    y = to.top + static_cast<short>(static_cast<long>(dy));
}

// ---- CRECT --------------------------------------------------------------------

CRECT::operator RECTL() const
{
    RECTL r;
    r.left = left, r.top = top, r.right = right, r.bottom = bottom;
    return r;
}

CPOINT CRECT::GetTopLeft() const
{
    return CPOINT(Low16(left), Low16(top));
}

void CRECT::Set(const CPOINT& topLeft, const CPOINT& bottomRight)
{
    left = topLeft.x, top = topLeft.y;
    right = bottomRight.x, bottom = bottomRight.y;
}

void CRECT::Set(const CPOINT& topLeft, long width, long height)
{
    left = topLeft.x, top = topLeft.y;
    right = left + width, bottom = top + height;
}

bool CRECT::operator==(const CRECT& r) const
{
    return left == r.left && top == r.top && right == r.right && bottom == r.bottom;
}

void CRECT::Inset(long dx, long dy)
{
    left += dx, right -= dx;
    top += dy, bottom -= dy;
}

void CRECT::Inset(const CRECT& r)
{
    left += r.left, top += r.top;
    right -= r.right, bottom -= r.bottom;
}

void CRECT::Offset(long dx, long dy)
{
    left += dx, right += dx;
    top += dy, bottom += dy;
}

bool CRECT::Contains(const CPOINT& p) const
{
    return left <= p.x && p.x < right && top <= p.y && p.y < bottom;
}

bool CRECT::Contains(const CRECT& r) const
{
    return (r & *this) == r;
}

void CRECT::Make(const CPOINT& a, const CPOINT& b)
{
    left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
}

void CRECT::Map(const CRECT& from, const CRECT& to)
{
    CPOINT topLeft = GetTopLeft();
    CPOINT bottomRight = GetBottomRight();
    topLeft.Map(from, to);
    bottomRight.Map(from, to);
    Set(topLeft, bottomRight);
}

CRECT& CRECT::operator+=(const CRECT& r)
{
    left += r.left, top += r.top, right += r.right, bottom += r.bottom;
    return *this;
}

CRECT& CRECT::operator-=(const CRECT& r)
{
    left -= r.left, top -= r.top, right -= r.right, bottom -= r.bottom;
    return *this;
}

CRECT& CRECT::operator*=(const CRECT& r)
{
    left *= r.left, top *= r.top, right *= r.right, bottom *= r.bottom;
    return *this;
}

CRECT& CRECT::operator/=(const CRECT& r)
{
    left /= r.left, top /= r.top, right /= r.right, bottom /= r.bottom;
    return *this;
}

CRECT CRECT::operator+(const CRECT& r) const
{
    return CRECT(*this) += r;
}
CRECT CRECT::operator-(const CRECT& r) const
{
    return CRECT(*this) -= r;
}
CRECT CRECT::operator*(const CRECT& r) const
{
    return CRECT(*this) *= r;
}
CRECT CRECT::operator/(const CRECT& r) const
{
    return CRECT(*this) /= r;
}

CRECT& CRECT::operator+=(const CPOINT& p)
{
    left += p.x, right += p.x, top += p.y, bottom += p.y;
    return *this;
}

CRECT& CRECT::operator-=(const CPOINT& p)
{
    left -= p.x, right -= p.x, top -= p.y, bottom -= p.y;
    return *this;
}

CRECT& CRECT::operator*=(const CPOINT& p)
{
    left *= p.x, right *= p.x, top *= p.y, bottom *= p.y;
    return *this;
}

CRECT& CRECT::operator/=(const CPOINT& p)
{
    left /= p.x, right /= p.x, top /= p.y, bottom /= p.y;
    return *this;
}

CRECT CRECT::operator+(const CPOINT& p) const
{
    return CRECT(*this) += p;
}
CRECT CRECT::operator-(const CPOINT& p) const
{
    return CRECT(*this) -= p;
}
CRECT CRECT::operator*(const CPOINT& p) const
{
    return CRECT(*this) *= p;
}
CRECT CRECT::operator/(const CPOINT& p) const
{
    return CRECT(*this) /= p;
}

CRECT CRECT::operator-() const
{
    return CRECT(-top, -left, -bottom, -right);
}

CRECT CRECT::operator&(const CRECT& r) const
{
    return CRECT(*this) &= r;
}

CRECT& CRECT::operator&=(const CRECT& r)
{
    left = std::max(left, r.left), top = std::max(top, r.top);
    right = std::min(right, r.right), bottom = std::min(bottom, r.bottom);
    if (IsEmpty()) Clear();
    return *this;
}

CRECT CRECT::operator|(const CRECT& r) const
{
    return CRECT(*this) |= r;
}

CRECT& CRECT::operator|=(const CRECT& r)
{
    if (r.IsEmpty()) {
        if (IsEmpty()) Clear();
        return *this;
    }
    if (IsEmpty()) return *this = r;
    left = std::min(left, r.left), top = std::min(top, r.top);
    right = std::max(right, r.right), bottom = std::max(bottom, r.bottom);
    return *this;
}

// ---- Transformations ------------------------------------------------------------

TRANSFORMATION TransformMakeIdentity()
{
    return TRANSFORMATION{1, 0, 0, 0, 1, 0, 0, 0, 1};
}

TRANSFORMATION TransformMakeTranslation(short dx, short dy)
{
    TRANSFORMATION t = TransformMakeIdentity();
    t.m20 = dx;
    t.m21 = dy;
    return t;
}

TRANSFORMATION TransformMakeScale(short sx, short sy)
{
    return TRANSFORMATION{double(sx), 0, 0, 0, double(sy), 0, 0, 0, 1};
}

TRANSFORMATION TransformMakeRotation(short degrees)
{
    double theta = degrees / 180.0 * 3.141592653589793;
    double c = std::cos(theta), s = std::sin(theta);
    return TRANSFORMATION{c, s, 0, -s, c, 0, 0, 0, 1};
}

TRANSFORMATION TransformCombine(TRANSFORMATION a, TRANSFORMATION b)
{
    const double(*ma)[3] = reinterpret_cast<const double(*)[3]>(&a.m00);
    const double(*mb)[3] = reinterpret_cast<const double(*)[3]>(&b.m00);
    double r[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) r[i][j] = ma[i][0] * mb[0][j] + ma[i][1] * mb[1][j] + ma[i][2] * mb[2][j];
    }
    return TRANSFORMATION{r[0][0], r[0][1], r[0][2], r[1][0], r[1][1], r[1][2], r[2][0], r[2][1], r[2][2]};
}

TRANSFORMATION TransformTranslate(TRANSFORMATION t, short dx, short dy)
{
    return TransformCombine(t, TransformMakeTranslation(dx, dy));
}

TRANSFORMATION TransformScale(TRANSFORMATION t, short sx, short sy)
{
    return TransformCombine(t, TransformMakeScale(sx, sy));
}

TRANSFORMATION TransformRotate(TRANSFORMATION t, short degrees)
{
    return TransformCombine(t, TransformMakeRotation(degrees));
}

TRANSFORMATION TransformMakeRotationOrigine(CRECT r, short degrees)
{
    short a = static_cast<short>(degrees % 360);
    if (a == 0) return TransformMakeIdentity();
    long cx = r.left + (r.right - r.left) / 2;
    long cy = r.top + (r.bottom - r.top) / 2;
    TRANSFORMATION t = TransformMakeTranslation(static_cast<short>(-cx), static_cast<short>(-cy));
    t = TransformRotate(t, a);
    return TransformTranslate(t, static_cast<short>(cx), static_cast<short>(cy));
}

CPOINT TransformPoint(TRANSFORMATION t, CPOINT p)
{
    double x = p.x * t.m00 + p.y * t.m10 + t.m20;
    double y = p.x * t.m01 + p.y * t.m11 + t.m21;
    // Truncation toward zero, then the low 16 bits: the drawing calls take
    // 16-bit coordinates.
    return CPOINT(Low16(static_cast<long>(static_cast<long long>(x))),
                  Low16(static_cast<long>(static_cast<long long>(y))));
}

namespace {

void TransformCorners(const TRANSFORMATION& t, const CRECT& r, POINT corners[4])
{
    corners[0] = TransformPoint(t, CPOINT(r.left, r.top));
    corners[1] = TransformPoint(t, r.GetTopRight());
    corners[2] = TransformPoint(t, r.GetBottomRight());
    corners[3] = TransformPoint(t, r.GetBottomLeft());
}

} // namespace

HRGN TransformRect(TRANSFORMATION t, CRECT r)
{
    POINT points[5];
    TransformCorners(t, r, points);
    points[4] = points[0];
    return CreatePolygonRgn(points, 5, WINDING);
}

CRECT TransformEnclosingRect(TRANSFORMATION t, CRECT r)
{
    POINT c[4];
    TransformCorners(t, r, c);
    CRECT result;
    result.Make(c[0], c[1]);
    for (int i = 2; i < 4; ++i) {
        result.left = std::min(result.left, c[i].x), result.right = std::max(result.right, c[i].x);
        result.top = std::min(result.top, c[i].y), result.bottom = std::max(result.bottom, c[i].y);
    }
    return result;
}

} // namespace GXCore
