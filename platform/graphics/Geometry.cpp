/*
 * Arithmetic on points, sizes, rectangles and affine transforms, all passed and returned as
 * values. A rectangle with an infinite origin is the null one, standing for no area at all, and
 * the rectangle operations test for it before calculating. Negative widths and heights are allowed
 * as input: most calculations first pass through CGRectStandardize, so that the origin is the
 * smallest corner. Transforms treat points as row vectors, so in a concatenation the left one acts
 * first.
 */
#include "platform/graphics/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>

// Null differs from empty: an empty rectangle still has a position, while this one has none.
const CGRect CGRectNull { { std::numeric_limits<CGFloat>::infinity(), std::numeric_limits<CGFloat>::infinity() }, { 0, 0 } };

// Describes the same area with non-negative sides: x 10 with width -4 becomes x 6 with width 4.
CGRect CGRectStandardize(const CGRect& r)
{
    if (CGRectIsNull(r))
        return r;
    CGRect s = r;
    if (s.size.width < 0) {
        s.origin.x += s.size.width;
        s.size.width = -s.size.width;
    }
    if (s.size.height < 0) {
        s.origin.y += s.size.height;
        s.size.height = -s.size.height;
    }
    return s;
}

CGFloat CGRectGetMinX(const CGRect& r) { return CGRectStandardize(r).origin.x; }
CGFloat CGRectGetMinY(const CGRect& r) { return CGRectStandardize(r).origin.y; }
CGFloat CGRectGetMaxX(const CGRect& r) { auto s = CGRectStandardize(r); return s.origin.x + s.size.width; }
CGFloat CGRectGetMaxY(const CGRect& r) { auto s = CGRectStandardize(r); return s.origin.y + s.size.height; }
CGFloat CGRectGetMidX(const CGRect& r) { auto s = CGRectStandardize(r); return s.origin.x + s.size.width / 2; }
CGFloat CGRectGetMidY(const CGRect& r) { auto s = CGRectStandardize(r); return s.origin.y + s.size.height / 2; }

// One infinite coordinate of either sign is enough, so code must not use an infinite origin for an
// unbounded rectangle.
bool CGRectIsNull(const CGRect& r)
{
    return std::isinf(r.origin.x) || std::isinf(r.origin.y);
}

bool CGRectIsEmpty(const CGRect& r)
{
    // Only a side of exactly zero counts; a negative one still spans an area once standardized.
    return CGRectIsNull(r) || r.size.width == 0 || r.size.height == 0;
}

bool CGRectEqualToRect(const CGRect& a, const CGRect& b)
{
    // Null rectangles are equal to each other whatever their remaining fields hold.
    if (CGRectIsNull(a) || CGRectIsNull(b))
        return CGRectIsNull(a) && CGRectIsNull(b);
    return CGRectStandardize(a) == CGRectStandardize(b);
}

CGRect CGRectInset(const CGRect& r, CGFloat dx, CGFloat dy)
{
    if (CGRectIsNull(r))
        return r;
    CGRect s = CGRectStandardize(r);
    s.origin.x += dx;
    s.origin.y += dy;
    s.size.width -= 2 * dx;
    s.size.height -= 2 * dy;
    // Insetting a 10 x 10 rectangle by 5 leaves an empty one at its centre, while 6 would give
    // sides of -2 and so answers null. Negative insets enlarge the rectangle.
    if (s.size.width < 0 || s.size.height < 0)
        return CGRectNull;
    return s;
}

CGRect CGRectOffset(const CGRect& r, CGFloat dx, CGFloat dy)
{
    if (CGRectIsNull(r))
        return r;
    CGRect s = CGRectStandardize(r);
    s.origin.x += dx;
    s.origin.y += dy;
    return s;
}

CGRect CGRectIntegral(const CGRect& r)
{
    if (CGRectIsNull(r))
        return r;
    CGRect s = CGRectStandardize(r);
    // Rounds the edges outwards, not the size: x 0.5 with width 1 ends at 1.5, so it becomes x 0
    // with width 2. Rounding the width alone would give 1 and lose part of the area.
    CGFloat x0 = std::floor(s.origin.x), y0 = std::floor(s.origin.y);
    CGFloat x1 = std::ceil(s.origin.x + s.size.width), y1 = std::ceil(s.origin.y + s.size.height);
    return CGRectMake(x0, y0, x1 - x0, y1 - y0);
}

CGRect CGRectUnion(const CGRect& a, const CGRect& b)
{
    // Null is the neutral element, so a union over many rectangles can start from CGRectNull.
    if (CGRectIsNull(a))
        return CGRectStandardize(b);
    if (CGRectIsNull(b))
        return CGRectStandardize(a);
    CGFloat x0 = std::min(CGRectGetMinX(a), CGRectGetMinX(b));
    CGFloat y0 = std::min(CGRectGetMinY(a), CGRectGetMinY(b));
    CGFloat x1 = std::max(CGRectGetMaxX(a), CGRectGetMaxX(b));
    CGFloat y1 = std::max(CGRectGetMaxY(a), CGRectGetMaxY(b));
    return CGRectMake(x0, y0, x1 - x0, y1 - y0);
}

CGRect CGRectIntersection(const CGRect& a, const CGRect& b)
{
    if (CGRectIsNull(a) || CGRectIsNull(b))
        return CGRectNull;
    CGFloat x0 = std::max(CGRectGetMinX(a), CGRectGetMinX(b));
    CGFloat y0 = std::max(CGRectGetMinY(a), CGRectGetMinY(b));
    CGFloat x1 = std::min(CGRectGetMaxX(a), CGRectGetMaxX(b));
    CGFloat y1 = std::min(CGRectGetMaxY(a), CGRectGetMaxY(b));
    // Rectangles that merely touch pass this test: x 0 to 10 and x 10 to 15 meet in a rectangle of
    // width 0 at x 10, which is not null.
    if (x1 < x0 || y1 < y0)
        return CGRectNull;
    return CGRectMake(x0, y0, x1 - x0, y1 - y0);
}

bool CGRectIntersectsRect(const CGRect& a, const CGRect& b)
{
    CGRect i = CGRectIntersection(a, b);
    // Stricter than a non-null intersection: sharing only an edge or a corner does not count.
    return !CGRectIsNull(i) && i.size.width > 0 && i.size.height > 0;
}

bool CGRectContainsPoint(const CGRect& r, const CGPoint& p)
{
    if (CGRectIsNull(r))
        return false;
    // The minimum edges belong to the rectangle and the maximum edges do not, so a point on the
    // border between two neighbours is in just one of them.
    return p.x >= CGRectGetMinX(r) && p.x < CGRectGetMaxX(r) && p.y >= CGRectGetMinY(r) && p.y < CGRectGetMaxY(r);
}

bool CGRectContainsRect(const CGRect& outer, const CGRect& inner)
{
    if (CGRectIsNull(outer) || CGRectIsNull(inner))
        return false;
    // Here all edges are inclusive, so a rectangle contains itself.
    return CGRectGetMinX(inner) >= CGRectGetMinX(outer) && CGRectGetMinY(inner) >= CGRectGetMinY(outer)
        && CGRectGetMaxX(inner) <= CGRectGetMaxX(outer) && CGRectGetMaxY(inner) <= CGRectGetMaxY(outer);
}

CGAffineTransform CGAffineTransformMake(CGFloat a, CGFloat b, CGFloat c, CGFloat d, CGFloat tx, CGFloat ty)
{
    return { a, b, c, d, tx, ty };
}

CGAffineTransform CGAffineTransformMakeTranslation(CGFloat tx, CGFloat ty) { return { 1, 0, 0, 1, tx, ty }; }
CGAffineTransform CGAffineTransformMakeScale(CGFloat sx, CGFloat sy) { return { sx, 0, 0, sy, 0, 0 }; }

// A quarter turn takes (1, 0) to (0, 1), which is clockwise on a screen with the y axis down.
CGAffineTransform CGAffineTransformMakeRotation(CGFloat angle)
{
    CGFloat c = std::cos(angle), s = std::sin(angle);
    return { c, s, -s, c, 0, 0 };
}

// Applies t1 first and then t2; swapping them generally changes the result. The last two rows
// carry t1's translation through t2 before adding t2's own.
CGAffineTransform CGAffineTransformConcat(const CGAffineTransform& t1, const CGAffineTransform& t2)
{
    return {
        t1.a * t2.a + t1.b * t2.c,
        t1.a * t2.b + t1.b * t2.d,
        t1.c * t2.a + t1.d * t2.c,
        t1.c * t2.b + t1.d * t2.d,
        t1.tx * t2.a + t1.ty * t2.c + t2.tx,
        t1.tx * t2.b + t1.ty * t2.d + t2.ty,
    };
}

// The new step acts before t, in t's own coordinates: moving by 10 under a scale of 2 gives a tx
// of 20. Scaling and rotating below follow the same order.
CGAffineTransform CGAffineTransformTranslate(const CGAffineTransform& t, CGFloat tx, CGFloat ty)
{
    return CGAffineTransformConcat(CGAffineTransformMakeTranslation(tx, ty), t);
}

CGAffineTransform CGAffineTransformScale(const CGAffineTransform& t, CGFloat sx, CGFloat sy)
{
    return CGAffineTransformConcat(CGAffineTransformMakeScale(sx, sy), t);
}

CGAffineTransform CGAffineTransformRotate(const CGAffineTransform& t, CGFloat angle)
{
    return CGAffineTransformConcat(CGAffineTransformMakeRotation(angle), t);
}

CGAffineTransform CGAffineTransformInvert(const CGAffineTransform& t)
{
    CGFloat det = t.a * t.d - t.b * t.c;
    // A transform that cannot be inverted comes back unchanged, so a caller who must know has to
    // check the determinant itself.
    if (det == 0 || !std::isfinite(det))
        return t;
    CGAffineTransform r;
    r.a = t.d / det;
    r.b = -t.b / det;
    r.c = -t.c / det;
    r.d = t.a / det;
    // Uses the inverted a to d from above, so it must follow them. For scale 2 and tx 10, a is 0.5
    // and tx is -5, which takes 20 back to 5.
    r.tx = -(t.tx * r.a + t.ty * r.c);
    r.ty = -(t.tx * r.b + t.ty * r.d);
    return r;
}

bool CGAffineTransformIsIdentity(const CGAffineTransform& t) { return t == CGAffineTransformIdentity; }
bool CGAffineTransformEqualToTransform(const CGAffineTransform& a, const CGAffineTransform& b) { return a == b; }

CGPoint CGPointApplyAffineTransform(const CGPoint& p, const CGAffineTransform& t)
{
    return { t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty };
}

// Leaves out the translation, since a size has no position. Rotation or mirroring can make the
// result negative.
CGSize CGSizeApplyAffineTransform(const CGSize& s, const CGAffineTransform& t)
{
    return { t.a * s.width + t.c * s.height, t.b * s.width + t.d * s.height };
}

// Answers the upright box around the four moved corners. A 2 x 1 rectangle at the origin turned by
// a quarter becomes x -1, y 0, 1 x 2. At oblique angles the box is larger than the shape, so
// applying the inverse does not restore the original.
CGRect CGRectApplyAffineTransform(const CGRect& r, const CGAffineTransform& t)
{
    if (CGRectIsNull(r))
        return r;
    CGRect s = CGRectStandardize(r);
    CGPoint corners[4] = {
        CGPointApplyAffineTransform(s.origin, t),
        CGPointApplyAffineTransform({ s.origin.x + s.size.width, s.origin.y }, t),
        CGPointApplyAffineTransform({ s.origin.x, s.origin.y + s.size.height }, t),
        CGPointApplyAffineTransform({ s.origin.x + s.size.width, s.origin.y + s.size.height }, t),
    };
    CGFloat x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const auto& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return CGRectMake(x0, y0, x1 - x0, y1 - y0);
}

// Works on the sides as given, without standardizing or a lower limit: insets of 6 left and right
// turn a width of 10 into -2, where CGRectInset would answer null.
CGRect UIEdgeInsetsInsetRect(const CGRect& r, const UIEdgeInsets& insets)
{
    return CGRectMake(r.origin.x + insets.left, r.origin.y + insets.top,
        r.size.width - insets.left - insets.right, r.size.height - insets.top - insets.bottom);
}

std::ostream& operator<<(std::ostream& os, const CGPoint& p) { return os << "{" << p.x << ", " << p.y << "}"; }
std::ostream& operator<<(std::ostream& os, const CGSize& s) { return os << "{" << s.width << ", " << s.height << "}"; }
// Nests the two formats above, as in {{0, 0}, {10, 5}}.
std::ostream& operator<<(std::ostream& os, const CGRect& r) { return os << "{" << r.origin << ", " << r.size << "}"; }

std::ostream& operator<<(std::ostream& os, const CGAffineTransform& t)
{
    return os << "[" << t.a << ", " << t.b << ", " << t.c << ", " << t.d << ", " << t.tx << ", " << t.ty << "]";
}

std::ostream& operator<<(std::ostream& os, const UIEdgeInsets& i)
{
    return os << "{" << i.top << ", " << i.left << ", " << i.bottom << ", " << i.right << "}";
}
