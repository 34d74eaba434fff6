/*
 * Checks rectangle and affine-transform arithmetic against values worked out by hand. Plain
 * rectangle results are compared exactly, while those that pass through a rotation are compared
 * within 1e-9, since sines and cosines leave rounding errors. Points are row vectors, so in a
 * concatenation the left transform acts first.
 */
#include "platform/graphics/Geometry.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

void expectNear(CGPoint a, CGPoint b)
{
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
}

} // namespace

TEST(Geometry, RectangleOperations)
{
    CGRect r = CGRectMake(10, 20, 100, 50);
    EXPECT_EQ(CGRectInset(r, 5, 10), CGRectMake(15, 30, 90, 30));
    // A negative inset grows the rectangle: x goes from 10 to 5 and the width from 100 to 110, 5
    // on either side.
    EXPECT_EQ(CGRectInset(r, -5, 0), CGRectMake(5, 20, 110, 50));
    // Taking 60 from both sides of a width of 100 would leave -20, which gives the null rectangle
    // and not a negative width.
    EXPECT_TRUE(CGRectIsNull(CGRectInset(r, 60, 0)));
    EXPECT_EQ(CGRectOffset(r, -10, 5), CGRectMake(0, 25, 100, 50));
    EXPECT_EQ(CGRectUnion(r, CGRectMake(0, 0, 5, 5)), CGRectMake(0, 0, 110, 70));
    EXPECT_EQ(CGRectUnion(CGRectNull, r), r);
    EXPECT_EQ(CGRectIntersection(r, CGRectMake(100, 60, 50, 50)), CGRectMake(100, 60, 10, 10));
    EXPECT_TRUE(CGRectIsNull(CGRectIntersection(r, CGRectMake(200, 0, 5, 5))));
    EXPECT_FALSE(CGRectIntersectsRect(r, CGRectMake(110, 20, 5, 5)));  // touching edges do not intersect
    EXPECT_EQ(CGRectStandardize(CGRectMake(10, 10, -4, -6)), CGRectMake(6, 4, 4, 6));
    // The maximum edge is that of the standardized rectangle: with a width of -4 it spans 6 to 10.
    EXPECT_EQ(CGRectGetMaxX(CGRectMake(10, 10, -4, -6)), 10);
    // Edges are rounded outwards, not the size: y runs from 1.2 to 4.1, so from 1 to 5, a height
    // of 4.
    EXPECT_EQ(CGRectIntegral(CGRectMake(0.5, 1.2, 2.0, 2.9)), CGRectMake(0, 1, 3, 4));
    EXPECT_TRUE(CGRectIsEmpty(CGRectMake(3, 3, 0, 10)));
    // Insets come as top, left, bottom, right: the width loses 2 + 4 and the height 1 + 3.
    EXPECT_EQ(UIEdgeInsetsInsetRect(r, UIEdgeInsetsMake(1, 2, 3, 4)), CGRectMake(12, 21, 94, 46));
}

TEST(Geometry, ContainmentIncludesMinimumEdgesOnly)
{
    CGRect r = CGRectMake(0, 0, 10, 10);
    EXPECT_TRUE(CGRectContainsPoint(r, { 0, 0 }));
    EXPECT_TRUE(CGRectContainsPoint(r, { 9.99, 9.99 }));
    EXPECT_FALSE(CGRectContainsPoint(r, { 10, 5 }));
    EXPECT_FALSE(CGRectContainsPoint(CGRectNull, { 0, 0 }));
    EXPECT_TRUE(CGRectContainsRect(r, CGRectMake(0, 0, 10, 10)));
    EXPECT_FALSE(CGRectContainsRect(r, CGRectMake(5, 5, 6, 1)));
}

TEST(Geometry, TransformsComposeInOrderAndInvert)
{
    // Translate first, then scale: the translation is scaled too.
    CGAffineTransform t = CGAffineTransformConcat(CGAffineTransformMakeTranslation(10, 0), CGAffineTransformMakeScale(2, 3));
    expectNear(CGPointApplyAffineTransform({ 1, 1 }, t), { 22, 3 });
    // The platform's helpers put the new step first.
    CGAffineTransform u = CGAffineTransformTranslate(CGAffineTransformMakeScale(2, 3), 10, 0);
    expectNear(CGPointApplyAffineTransform({ 1, 1 }, u), { 22, 3 });

    CGAffineTransform rot = CGAffineTransformMakeRotation(M_PI / 2);
    expectNear(CGPointApplyAffineTransform({ 1, 0 }, rot), { 0, 1 });
    CGAffineTransform all = CGAffineTransformRotate(CGAffineTransformScale(CGAffineTransformMakeTranslation(5, -7), 2, 0.5), 0.3);
    expectNear(CGPointApplyAffineTransform(CGPointApplyAffineTransform({ 3, 4 }, all), CGAffineTransformInvert(all)), { 3, 4 });
    CGAffineTransform singular = CGAffineTransformMakeScale(0, 1);
    // A scale of 0 has no inverse, so the transform comes back unchanged.
    EXPECT_EQ(CGAffineTransformInvert(singular), singular);

    // The quarter turn sends (x, y) to (-y, x), so the bounding box spans -20 to 0 across and 0 to
    // 10 down.
    CGRect box = CGRectApplyAffineTransform(CGRectMake(0, 0, 10, 20), rot);
    EXPECT_NEAR(box.origin.x, -20, 1e-9);
    EXPECT_NEAR(box.size.width, 20, 1e-9);
    EXPECT_NEAR(box.size.height, 10, 1e-9);
}
