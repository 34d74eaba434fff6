/*
 * Paints into in-memory bitmaps and reads single pixels back to check what the drawing calls leave
 * behind. Coordinates passed to drawing calls and to colorAt are points, while pixel takes device
 * pixels; the two agree only on bitmaps made at scale 1. Colours, clip, transform and the pending
 * path live in the context and carry over from one call to the next, so the order of statements
 * within a test matters. Samples mostly sit just inside or outside an edge, where an exact
 * comparison holds; near() takes over where blending or interpolation rounds.
 */
#include "platform/graphics/CGContext.h"
#include "platform/graphics/UIGraphics.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

const RGBA8 kClear {};
const RGBA8 kRed { 255, 0, 0, 255 };
const RGBA8 kBlue { 0, 0, 255, 255 };

// The tolerance is inclusive and applies to each channel on its own: an expected alpha of 128 with
// tolerance 2 accepts 126 to 130.
bool near(RGBA8 a, RGBA8 b, int tolerance = 3)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance
        && std::abs(a.a - b.a) <= tolerance;
}

} // namespace

TEST(CGContext, BitmapHasTheScaledPixelSize)
{
    // Without a scale argument a point is two pixels wide, so 320 x 568 points become 640 x 1136
    // pixels. That density stays out of getCTM, which still reports the identity.
    auto c = CGContext::bitmap({ 320, 568 });
    EXPECT_EQ(c->pixelsWide(), 640);
    EXPECT_EQ(c->pixelsHigh(), 1136);
    EXPECT_EQ(c->colorAt({ 10, 10 }), kClear);
    EXPECT_TRUE(CGAffineTransformIsIdentity(c->getCTM()));
    // A zero width is raised to one pixel instead of being refused, and a negative height must not
    // stop the bitmap from being made either.
    auto tiny = CGContext::bitmap({ 0, -3 }, 1);
    EXPECT_EQ(tiny->pixelsWide(), 1);
    // Sizes no bitmap can have are refused, not crashed on.
    EXPECT_EQ(CGContext::bitmap({ 40000, 10 }, 1), nullptr);
    // 1e300 fits no integer type, so the size has to be checked while still floating point;
    // converting such a value first is undefined behaviour.
    EXPECT_EQ(CGContext::bitmap({ 1e300, 10 }), nullptr);
    EXPECT_EQ(UIImage::imageWithSize({ 20000, 1 }, nullptr), nullptr);
    // After a begin with an impossible size there is no current context and no image. The matching
    // end is still called, so callers can pair the two without testing for failure.
    UIGraphicsBeginImageContextWithOptions({ 1e9, 1 }, true, 2);
    EXPECT_EQ(UIGraphicsGetCurrentContext(), nullptr);
    EXPECT_EQ(UIGraphicsGetImageFromCurrentImageContext(), nullptr);
    UIGraphicsEndImageContext();
}

TEST(CGContext, FillStrokeAndClearOnlyTheirShapes)
{
    auto c = CGContext::bitmap({ 100, 100 });
    c->setFillColor(UIColor::redColor());
    c->fillRect(CGRectMake(10, 10, 30, 20));
    // At two pixels per point, 10.1 falls in pixel 20, the first one inside the rectangle, and
    // 39.9 in pixel 79, the last one before the edge at 80. The samples at 40.1 and 9.9 are their
    // neighbours just outside.
    EXPECT_EQ(c->colorAt({ 10.1, 10.1 }), kRed);
    EXPECT_EQ(c->colorAt({ 39.9, 29.9 }), kRed);
    EXPECT_EQ(c->colorAt({ 40.1, 20 }), kClear);
    EXPECT_EQ(c->colorAt({ 20, 9.9 }), kClear);

    c->clearRect(CGRectMake(15, 15, 5, 5));
    EXPECT_EQ(c->colorAt({ 17, 17 }), kClear);

    c->setStrokeColor(UIColor::blueColor());
    c->setLineWidth(4);
    // A stroke is centred on its outline: 4 points around the edge at x = 50 cover 48 to 52.
    c->strokeRect(CGRectMake(50, 50, 40, 40));
    EXPECT_EQ(c->colorAt({ 50, 70 }), kBlue);     // on the edge
    EXPECT_EQ(c->colorAt({ 70, 70 }), kClear);    // the inside is not filled
    EXPECT_EQ(c->colorAt({ 47, 70 }), kClear);    // half the width falls outside

    // Fill and stroke in one go; the half-transparent fill blends.
    c->setFillColor(UIColor::colorWithRed(0, 1, 0, 0.5));
    c->addEllipseInRect(CGRectMake(0, 60, 40, 40));
    // The stroke still has the blue colour and 4-point width set above. It covers radii 18 to 22
    // around (20, 80), so the centre sample sees the fill alone.
    c->drawPath(kCGPathFillStroke);
    RGBA8 centre = c->colorAt({ 20, 80 });
    // Colours read back without alpha multiplied in: half-opaque green is 255 at alpha 128 (0.5 x
    // 255, rounded), not 128 at alpha 128.
    EXPECT_TRUE(near(centre, { 0, 255, 0, 128 }, 2)) << centre;
    EXPECT_EQ(c->colorAt({ 1, 61 }), kClear);  // outside the ellipse, inside its box
    // Painting uses up the path, so the next shape starts from an empty one.
    EXPECT_TRUE(c->isPathEmpty());
}

TEST(CGContext, EvenOddLeavesAHole)
{
    auto c = CGContext::bitmap({ 60, 60 });
    c->setFillColor(UIColor::redColor());
    c->addRect(CGRectMake(0, 0, 60, 60));
    c->addRect(CGRectMake(20, 20, 20, 20));
    // The point (30, 30) lies inside both rectangles; two enclosing outlines are an even number,
    // so it stays unpainted.
    c->eoFillPath();
    EXPECT_EQ(c->colorAt({ 30, 30 }), kClear);
    EXPECT_EQ(c->colorAt({ 10, 30 }), kRed);
    // Both rectangles have to be added again because the fill above emptied the path. Under the
    // nonzero rule they wind the same way and add up to 2 at the middle, so the hole closes.
    c->addRect(CGRectMake(0, 0, 60, 60));
    c->addRect(CGRectMake(20, 20, 20, 20));
    c->fillPath();
    EXPECT_EQ(c->colorAt({ 30, 30 }), kRed);
}

TEST(CGContext, ClipTransformAndStateRestore)
{
    auto c = CGContext::bitmap({ 100, 100 });
    c->saveGState();
    // The clip is set before the transform and is therefore measured in untransformed points; the
    // later translate and scale do not move it.
    c->clipToRect(CGRectMake(0, 0, 50, 100));
    c->setFillColor(UIColor::blueColor());
    c->translateCTM(10, 0);
    c->scaleCTM(2, 2);
    // The scale applies to coordinates before the earlier translation does: x goes to 10 + 2x and
    // y to 2y. In the opposite order the offset would read 20.
    EXPECT_EQ(c->getCTM(), CGAffineTransformMake(2, 0, 0, 2, 10, 0));
    c->fillRect(CGRectMake(0, 0, 30, 10));  // lands on (10, 0, 60, 20), cut at x = 50
    // The clip is reported in current user coordinates, so the transform is undone: x runs from (0
    // - 10) / 2 = -5 to (50 - 10) / 2 = 20, and the height is 100 / 2 = 50.
    EXPECT_EQ(c->getClipBoundingBox(), CGRectMake(-5, 0, 25, 50));
    c->restoreGState();
    EXPECT_EQ(c->colorAt({ 9, 5 }), kClear);
    EXPECT_EQ(c->colorAt({ 11, 19 }), kBlue);
    EXPECT_EQ(c->colorAt({ 49, 5 }), kBlue);
    EXPECT_EQ(c->colorAt({ 51, 5 }), kClear);
    EXPECT_EQ(c->colorAt({ 30, 21 }), kClear);
    // The colour and the clip came back with the state.
    EXPECT_EQ(c->fillColor(), UIColor::blackColor());
    // This rectangle lies wholly to the right of the old clip edge at x = 50, so any paint here
    // shows that the clip is gone.
    c->fillRect(CGRectMake(60, 60, 10, 10));
    EXPECT_EQ(c->colorAt({ 65, 65 }), (RGBA8 { 0, 0, 0, 255 }));
    // An unbalanced restore is ignored.
    c->restoreGState();
    c->restoreGState();
    EXPECT_EQ(c->fillColor(), UIColor::blackColor());
}

TEST(CGContext, DashesLeaveGapsAndAntialiasingCanBeOff)
{
    auto c = CGContext::bitmap({ 40, 10 }, 1);
    c->setShouldAntialias(false);
    c->setStrokeColor(UIColor::redColor());
    c->setLineWidth(2);
    // From phase 0 the line is on for 0 to 4, off for 4 to 8 and on again from 8, which is why
    // columns 1 and 9 are painted and column 5 is not.
    c->setLineDash(0, { 4, 4 });
    // Two pixels of width centred on y = 5 fill rows 4 and 5 exactly, so row 5 does not depend on
    // how partly covered pixels are rounded.
    c->moveToPoint(0, 5);
    c->addLineToPoint(40, 5);
    c->strokePath();
    EXPECT_EQ(c->pixel(1, 5), kRed);
    EXPECT_EQ(c->pixel(5, 5), kClear);
    EXPECT_EQ(c->pixel(9, 5), kRed);
    // Every pixel is either fully on or fully off.
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 10; ++y)
            EXPECT_TRUE(c->pixel(x, y).a == 0 || c->pixel(x, y).a == 255);
    c->setLineDash(0, { 0, 0 });  // not a dash: solid
    c->moveToPoint(0, 1);
    c->addLineToPoint(40, 1);
    c->strokePath();
    // Column 5 fell in a gap of the earlier 4, 4 pattern, so red here also shows that the old
    // dashes no longer apply.
    EXPECT_EQ(c->pixel(5, 1), kRed);
}

TEST(CGContext, ThinLinesWithoutAntialiasingStayUnbroken)
{
    // A chart's 0.6-point average line, flat on a pixel edge or gently sloped, once came out as scattered dashes.
    struct Case {
        const char* name;
        // y0 and y1 are the heights of the line's left and right ends, in points.
        CGFloat scale, y0, y1;
    };
    // At scale 1 the flat line covers y from 9.7 to 10.3 and so touches neither pixel centre, 9.5
    // or 10.5; plain centre sampling would paint nothing. At double scale it is 1.2 pixels thick.
    for (const Case& k : { Case { "flat on a pixel edge", 1, 10, 10 }, Case { "gently sloped", 1, 4, 14 },
             Case { "flat at double scale", 2, 10, 10 } }) {
        SCOPED_TRACE(k.name);
        auto c = CGContext::bitmap({ 60, 20 }, k.scale);
        c->setShouldAntialias(false);
        c->setStrokeColor(UIColor::redColor());
        c->setLineWidth(0.6);
        c->moveToPoint(0, k.y0);
        c->addLineToPoint(60, k.y1);
        c->strokePath();
        int columns = int(60 * k.scale), rows = int(20 * k.scale);
        // The outermost columns are left out, so the check does not depend on how the line's ends
        // are rounded.
        for (int x = 1; x + 1 < columns; ++x) {
            // One red pixel anywhere in the column is enough; which row the line snaps to is left
            // open.
            bool painted = false;
            for (int y = 0; y < rows; ++y)
                painted = painted || c->pixel(x, y) == kRed;
            EXPECT_TRUE(painted) << "gap at column " << x;
        }
        // The line's own width is kept for what follows.
        EXPECT_DOUBLE_EQ(c->lineWidth(), 0.6);
    }
}

TEST(CGContext, ArcsRunTheWayThePlatformDraws)
{
    // Clockwise 0 from 0 to pi/2 covers the lower right quarter on the y-down screen.
    auto c = CGContext::bitmap({ 40, 40 });
    c->setFillColor(UIColor::redColor());
    c->moveToPoint(20, 20);
    // The arc is joined to the current point by a straight line, so starting at the centre and
    // closing the path gives a pie slice. Both samples are about 8.5 points from the centre, well
    // within the radius of 15.
    c->addArc(20, 20, 15, 0, M_PI / 2, 0);
    c->closePath();
    c->fillPath();
    EXPECT_EQ(c->colorAt({ 26, 26 }), kRed);
    EXPECT_EQ(c->colorAt({ 26, 14 }), kClear);
    c->clearRect(CGRectMake(0, 0, 40, 40));
    c->moveToPoint(20, 20);
    // The same angles with the flag set run the other way round, through the remaining three
    // quarters, so the two samples swap.
    c->addArc(20, 20, 15, 0, M_PI / 2, 1);
    c->closePath();
    c->fillPath();
    EXPECT_EQ(c->colorAt({ 26, 26 }), kClear);
    EXPECT_EQ(c->colorAt({ 26, 14 }), kRed);
    // A tangent arc ends where it meets the second line and bulges no further than the corner.
    c->beginPath();
    c->moveToPoint(0, 0);
    c->addArcToPoint(20, 0, 20, 20, 10);
    EXPECT_NEAR(c->getPathCurrentPoint().x, 20, 1e-9);
    EXPECT_NEAR(c->getPathCurrentPoint().y, 10, 1e-9);
    CGRect box = c->getPathBoundingBox();
    EXPECT_NEAR(CGRectGetMaxX(box), 20, 1e-6);
    EXPECT_NEAR(CGRectGetMinY(box), 0, 1e-6);
    // Drops the arc, which was never painted; otherwise it would be filled together with the
    // rounded rectangle below.
    c->beginPath();
    // A rounded corner keeps its corner pixel empty.
    c->clearRect(CGRectMake(0, 0, 40, 40));
    c->addRoundedRect(CGRectMake(0, 0, 40, 40), 10);
    c->fillPath();
    // The corner's circle is centred on (10, 10). This sample is about 13.4 points away from it,
    // beyond the radius of 10.
    EXPECT_EQ(c->colorAt({ 0.5, 0.5 }), kClear);
    EXPECT_EQ(c->colorAt({ 20, 0.5 }), kRed);
}

TEST(CGContext, GradientsAndShadingsPaintFromEndToEnd)
{
    auto c = CGContext::bitmap({ 100, 20 }, 1);
    CGGradient g = CGGradient::withColors({ UIColor::redColor(), UIColor::blueColor() });
    c->drawLinearGradient(g, { 0, 0 }, { 100, 0 });
    // Pixels are sampled near their centres, so the first one is already about 0.5% along the way
    // to blue, roughly 1 step in 255. Hence a tolerance and not an exact match.
    EXPECT_TRUE(near(c->pixel(0, 10), kRed, 4)) << c->pixel(0, 10);
    EXPECT_TRUE(near(c->pixel(99, 10), kBlue, 4)) << c->pixel(99, 10);
    EXPECT_TRUE(near(c->pixel(50, 10), { 127, 0, 127, 255 }, 4)) << c->pixel(50, 10);

    // Without extension nothing is painted beyond the ends; with it the end colours continue.
    auto d = CGContext::bitmap({ 100, 10 }, 1);
    d->drawLinearGradient(g, { 25, 0 }, { 75, 0 });
    EXPECT_EQ(d->pixel(10, 5), kClear);
    EXPECT_EQ(d->pixel(90, 5), kClear);
    // Only the far end is extended, so the left side must stay clear while the right side takes
    // the end colour.
    d->drawLinearGradient(g, { 25, 0 }, { 75, 0 }, kCGGradientDrawsAfterEndLocation);
    EXPECT_EQ(d->pixel(10, 5), kClear);
    EXPECT_TRUE(near(d->pixel(90, 5), kBlue, 4));

    // A shading function sampled along a vertical axis, clipped to a rectangle.
    auto e = CGContext::bitmap({ 20, 100 }, 1);
    // The axis runs upwards from y = 100 to y = 0, so t = 0, black, belongs to the bottom row and
    // t = 1, white, to the top one.
    auto shading = CGShading::axial({ 0, 100 }, { 0, 0 }, [](CGFloat t) { return std::array<CGFloat, 4> { t, t, t, 1 }; });
    e->clipToRect(CGRectMake(0, 0, 10, 100));
    e->drawShading(*shading);
    EXPECT_TRUE(near(e->pixel(5, 99), { 0, 0, 0, 255 }, 4)) << e->pixel(5, 99);
    EXPECT_TRUE(near(e->pixel(5, 0), { 255, 255, 255, 255 }, 4)) << e->pixel(5, 0);
    EXPECT_EQ(e->pixel(15, 50), kClear);

    // Radial, extended both ways: the inner colour at the centre, the outer one in the corners.
    auto r = CGContext::bitmap({ 100, 100 }, 1);
    // The centre pixel lies within the start circle of radius 1 and the corner about 70 points
    // out, past the end radius of 50. Both therefore get their colour only through the extension.
    auto radial = CGShading::radial({ 50, 50 }, 1, { 50, 50 }, 50, [](CGFloat t) { return std::array<CGFloat, 4> { 1 - t, 0, t, 1 }; },
        true, true);
    r->drawShading(*radial);
    EXPECT_TRUE(near(r->pixel(50, 50), kRed, 8)) << r->pixel(50, 50);
    EXPECT_TRUE(near(r->pixel(0, 0), kBlue, 4)) << r->pixel(0, 0);
}

TEST(CGContext, AlphaAndPatternColours)
{
    auto c = CGContext::bitmap({ 40, 40 }, 1);
    c->setAlpha(0.5);
    c->setFillColor(UIColor::redColor());
    c->fillRect(CGRectMake(0, 0, 20, 20));
    EXPECT_TRUE(near(c->pixel(5, 5), { 255, 0, 0, 128 }, 2)) << c->pixel(5, 5);
    c->setAlpha(1);
    // A pattern of a two-colour image tiles it.
    auto tile = UIImage::imageWithSize({ 2, 1 }, [](CGContext& t) {
        t.setFillColor(UIColor::redColor());
        t.fillRect(CGRectMake(0, 0, 1, 1));
        t.setFillColor(UIColor::blueColor());
        t.fillRect(CGRectMake(1, 0, 1, 1));
    }, 1);
    c->setFillColor(UIColor::colorWithPatternImage(tile));
    // The one-row tile repeats in both directions: even columns are red and odd ones blue, down to
    // the last row.
    c->fillRect(CGRectMake(20, 20, 20, 20));
    EXPECT_EQ(c->pixel(20, 25), kRed);
    EXPECT_EQ(c->pixel(21, 25), kBlue);
    EXPECT_EQ(c->pixel(38, 39), kRed);
    EXPECT_EQ(c->pixel(10, 30), kClear);
    // A translucent pattern colour.
    c->setFillColor(UIColor::colorWithPatternImage(tile).colorWithAlphaComponent(0.5));
    c->fillRect(CGRectMake(0, 20, 20, 20));
    EXPECT_TRUE(near(c->pixel(0, 30), { 255, 0, 0, 128 }, 2)) << c->pixel(0, 30);
}

TEST(CGContext, ShadowFallsAtTheOffsetAndBlursItsEdge)
{
    auto c = CGContext::bitmap({ 60, 60 }, 1);
    // The shadow is the filled square moved by the offset, covering 20 to 40 on both axes. (35,
    // 35) is thus shadow alone, and (45, 45) lies past its unblurred edge.
    c->setShadow({ 10, 10 }, 0, UIColor::blackColor());
    c->setFillColor(UIColor::redColor());
    c->fillRect(CGRectMake(10, 10, 20, 20));
    EXPECT_EQ(c->pixel(15, 15), kRed);
    EXPECT_EQ(c->pixel(35, 35), (RGBA8 { 0, 0, 0, 255 }));
    EXPECT_EQ(c->pixel(45, 45), kClear);

    auto b = CGContext::bitmap({ 80, 80 }, 2);
    // The fill covers y from 10 to 30, so its shadow lies at 30 to 50 and starts just where the
    // fill ends. Clearing down to 30 removes the fill and keeps the shadow's body.
    b->setShadow({ 0, 20 }, 6, UIColor::blackColor());
    b->fillRect(CGRectMake(20, 10, 40, 20));
    b->clearShadow();
    b->clearRect(CGRectMake(0, 0, 80, 30));  // leave only the shadow below
    EXPECT_EQ(b->colorAt({ 40, 40 }).a, 255);
    uint8_t edge = b->colorAt({ 40, 50 }).a;  // the shadow's lower edge is half-covered
    // The bounds are wide because only a partial coverage matters here, not the exact shape of the
    // blur.
    EXPECT_GT(edge, 60);
    EXPECT_LT(edge, 200);
    EXPECT_GT(b->colorAt({ 40, 52.5 }).a, 0);
    EXPECT_EQ(b->colorAt({ 40, 60 }).a, 0);
}

TEST(CGContext, TransparencyLayerCompositesAsAWhole)
{
    auto c = CGContext::bitmap({ 40, 20 }, 1);
    // The alpha in force when the layer begins is applied once, to the finished layer, and drawing
    // inside is opaque. Painted directly, the overlap from x = 10 to 20 would reach 0.5 + 0.5 x
    // 0.5 = 0.75, an alpha of about 191.
    c->setAlpha(0.5);
    c->beginTransparencyLayer();
    c->setFillColor(UIColor::redColor());
    c->fillRect(CGRectMake(0, 0, 20, 20));
    c->fillRect(CGRectMake(10, 0, 20, 20));
    c->saveGState();  // left open: closed with the layer
    c->endTransparencyLayer();
    // The overlap is no darker than the rest.
    EXPECT_TRUE(near(c->pixel(15, 10), { 255, 0, 0, 128 }, 2)) << c->pixel(15, 10);
    EXPECT_TRUE(near(c->pixel(5, 10), { 255, 0, 0, 128 }, 2)) << c->pixel(5, 10);
    EXPECT_EQ(c->alpha(), 0.5);
    c->endTransparencyLayer();  // none open: ignored
    // The state saved inside the layer was already closed with it, so this restore finds nothing
    // to undo and the alpha stays.
    c->restoreGState();
    EXPECT_EQ(c->alpha(), 0.5);
}

TEST(UIGraphics, ImageContextsNestAndYieldTheirPictures)
{
    EXPECT_EQ(UIGraphicsGetCurrentContext(), nullptr);
    EXPECT_EQ(UIGraphicsGetImageFromCurrentImageContext(), nullptr);
    // A scale of 0 asks for the default density, which is why the image reports 2 further down.
    UIGraphicsBeginImageContextWithOptions({ 10, 10 }, false, 0);
    UIColor::redColor().setFill();
    UIGraphicsGetCurrentContext()->fillRect(CGRectMake(0, 0, 10, 10));
    auto outer = CGContext::bitmap({ 5, 5 });
    // A pushed context covers the image context only until the pop. After that the image context
    // is current again, with its red fill intact.
    UIGraphicsPushContext(*outer);
    EXPECT_EQ(UIGraphicsGetCurrentContext(), outer.get());
    UIGraphicsPopContext();
    // The picture has to be fetched before the end call, which takes its context away; the image
    // itself stays usable afterwards.
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    EXPECT_EQ(UIGraphicsGetCurrentContext(), nullptr);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(), (CGSize { 10, 10 }));
    EXPECT_EQ(image->scale(), 2);
    EXPECT_EQ(image->colorAt({ 5, 5 }), kRed);
}
