// Rectangles, points and plane transforms of the window toolkit, the print
// engine and the layout designer.
#pragma once

#include <windows.h>

#include "gxcoreapi.h"

namespace GXCore {

class CRECT;

// A point of 32-bit integers, laid out as the platform's POINT.
class GXCORE_API CPOINT : public POINT {
public:
    CPOINT() { x = y = 0; }
    CPOINT(long px, long py) { x = px, y = py; }
    CPOINT(const POINT& p) { x = p.x, y = p.y; }
    // From a 16-bit point, sign-extended.
    CPOINT(const POINTS& p) { x = p.x, y = p.y; }

    operator POINT*() { return this; }
    operator const POINT*() const { return this; }
    // Each coordinate reduced to its low 16 bits.
    operator POINTS() const;

    long X() const { return x; }
    long Y() const { return y; }
    void X(long v) { x = v; }
    void Y(long v) { y = v; }
    void Set(long px, long py) { x = px, y = py; }
    void Clear() { x = y = 0; }
    void Offset(long dx, long dy) { x += dx, y += dy; }

    CPOINT& operator+=(const CPOINT& p);
    CPOINT& operator-=(const CPOINT& p);
    CPOINT& operator*=(const CPOINT& p);
    CPOINT& operator/=(const CPOINT& p);
    CPOINT operator+(const CPOINT& p) const;
    CPOINT operator-(const CPOINT& p) const;
    CPOINT operator*(const CPOINT& p) const;
    CPOINT operator/(const CPOINT& p) const;
    CPOINT operator-() const;
    CPOINT& operator++();
    CPOINT operator++(int);
    CPOINT& operator--();
    CPOINT operator--(int);

    bool operator==(const CPOINT& p) const { return x == p.x && y == p.y; }
    bool operator!=(const CPOINT& p) const { return !(*this == p); }
    // Each relation holds only when it holds for x and for y.
    bool operator<(const CPOINT& p) const { return x < p.x && y < p.y; }
    bool operator<=(const CPOINT& p) const { return x <= p.x && y <= p.y; }
    bool operator>(const CPOINT& p) const { return x > p.x && y > p.y; }
    bool operator>=(const CPOINT& p) const { return x >= p.x && y >= p.y; }

    // Clamps into [left, right] x [top, bottom], edges included.
    void ConstrainTo(const CRECT& r);
    // Moves the point from the frame of one rectangle to the other's,
    // scaling in single precision.
    void Map(const CRECT& from, const CRECT& to);
};

// A rectangle of 32-bit integers, laid out as the platform's RECT; right and
// bottom are outside it.
class GXCORE_API CRECT : public RECT {
public:
    CRECT() { left = top = right = bottom = 0; }
    // Note the order: top, left, bottom, right.
    CRECT(long t, long l, long b, long r) { Set(t, l, b, r); }
    CRECT(const RECT& r) { left = r.left, top = r.top, right = r.right, bottom = r.bottom; }
    CRECT(const RECTL& r) { left = r.left, top = r.top, right = r.right, bottom = r.bottom; }
    CRECT(const CPOINT& topLeft, const CPOINT& bottomRight) { Set(topLeft, bottomRight); }

    operator RECT*() { return this; }
    operator const RECT*() const { return this; }
    operator RECTL() const;

    long Left() const { return left; }
    long Top() const { return top; }
    long Right() const { return right; }
    long Bottom() const { return bottom; }
    void Left(long v) { left = v; }
    void Top(long v) { top = v; }
    void Right(long v) { right = v; }
    void Bottom(long v) { bottom = v; }
    long GetWidth() const { return right - left; }
    long GetHeight() const { return bottom - top; }

    // Each coordinate reduced to its low 16 bits and sign-extended; the
    // other corners keep their full coordinates.
    CPOINT GetTopLeft() const;
    CPOINT GetTopRight() const { return CPOINT(right, top); }
    CPOINT GetBottomRight() const { return CPOINT(right, bottom); }
    CPOINT GetBottomLeft() const { return CPOINT(left, bottom); }
    void SetTopLeft(const CPOINT& p) { left = p.x, top = p.y; }
    void SetTopRight(const CPOINT& p) { right = p.x, top = p.y; }
    void SetBottomRight(const CPOINT& p) { right = p.x, bottom = p.y; }
    void SetBottomLeft(const CPOINT& p) { left = p.x, bottom = p.y; }

    void Set(long t, long l, long b, long r) { top = t, left = l, bottom = b, right = r; }
    void Set(const CPOINT& topLeft, const CPOINT& bottomRight);
    void Set(const CPOINT& topLeft, long width, long height);
    void Clear() { left = top = right = bottom = 0; }

    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool IsValid() const { return right >= left && bottom >= top; }
    bool operator==(const CRECT& r) const;
    bool operator!=(const CRECT& r) const { return !(*this == r); }

    void Inset(long dx, long dy);
    void Inset(const CPOINT& d) { Inset(d.x, d.y); }
    // left + r.left, top + r.top, right - r.right, bottom - r.bottom.
    void Inset(const CRECT& r);
    void Offset(long dx, long dy);
    void Offset(const CPOINT& d) { Offset(d.x, d.y); }

    bool Contains(const CPOINT& p) const;
    bool Contains(const CRECT& r) const;
    // The normalised rectangle spanning the two points.
    void Make(const CPOINT& a, const CPOINT& b);
    void Map(const CRECT& from, const CRECT& to);

    CRECT& operator+=(const CRECT& r);
    CRECT& operator-=(const CRECT& r);
    CRECT& operator*=(const CRECT& r);
    CRECT& operator/=(const CRECT& r);
    CRECT operator+(const CRECT& r) const;
    CRECT operator-(const CRECT& r) const;
    CRECT operator*(const CRECT& r) const;
    CRECT operator/(const CRECT& r) const;
    // With a point: left and right with x, top and bottom with y.
    CRECT& operator+=(const CPOINT& p);
    CRECT& operator-=(const CPOINT& p);
    CRECT& operator*=(const CPOINT& p);
    CRECT& operator/=(const CPOINT& p);
    CRECT operator+(const CPOINT& p) const;
    CRECT operator-(const CPOINT& p) const;
    CRECT operator*(const CPOINT& p) const;
    CRECT operator/(const CPOINT& p) const;
    CRECT operator-() const;

    // Intersection: all 0 when the rectangles do not meet.
    CRECT operator&(const CRECT& r) const;
    CRECT& operator&=(const CRECT& r);
    // Union: the smallest rectangle holding both; an empty one is ignored.
    CRECT operator|(const CRECT& r) const;
    CRECT& operator|=(const CRECT& r);
};

// A plane transform: (x, y, 1) times the matrix, stored row by row.
struct TRANSFORMATION {
    double m00, m01, m02;
    double m10, m11, m12;
    double m20, m21, m22;
};

GXCORE_API TRANSFORMATION TransformMakeIdentity();
GXCORE_API TRANSFORMATION TransformMakeTranslation(short dx, short dy);
GXCORE_API TRANSFORMATION TransformMakeScale(short sx, short sy);
GXCORE_API TRANSFORMATION TransformMakeRotation(short degrees);
// a first, then b.
GXCORE_API TRANSFORMATION TransformCombine(TRANSFORMATION a, TRANSFORMATION b);
GXCORE_API TRANSFORMATION TransformTranslate(TRANSFORMATION t, short dx, short dy);
GXCORE_API TRANSFORMATION TransformScale(TRANSFORMATION t, short sx, short sy);
GXCORE_API TRANSFORMATION TransformRotate(TRANSFORMATION t, short degrees);
// Rotation about the centre of r; the identity for a multiple of 360.
GXCORE_API TRANSFORMATION TransformMakeRotationOrigine(CRECT r, short degrees);
// Coordinates truncated toward zero and reduced to 16 bits.
GXCORE_API CPOINT TransformPoint(TRANSFORMATION t, CPOINT p);
// A new polygon region of the transformed corners, owned by the caller;
// null when the platform cannot make it.
GXCORE_API HRGN TransformRect(TRANSFORMATION t, CRECT r);
GXCORE_API CRECT TransformEnclosingRect(TRANSFORMATION t, CRECT r);

} // namespace GXCore
