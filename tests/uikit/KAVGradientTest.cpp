// The gradient: stop order, the three blending modes, range errors, the archive and fill directions.
#include "uikit/KAVActionTitleLabel.h"
#include "uikit/KAVGradient.h"

#include "platform/foundation/NSKeyedArchiver.h"
#include "platform/foundation/NSKeyedUnarchiver.h"
#include "platform/graphics/CGContext.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/AppHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Follows the links of the stop list itself, so a broken link or a stop in the wrong place shows
// up directly in the result.
std::vector<float> positions(const KAVGradient& g)
{
    std::vector<float> out;
    for (auto* e = g.elementList(); e; e = e->nextElement)
        out.push_back(e->position);
    return out;
}

void expectColor(const UIColor& c, double r, double g, double b, double a = 1)
{
    EXPECT_NEAR(c.red(), r, 0.01);
    EXPECT_NEAR(c.green(), g, 0.01);
    EXPECT_NEAR(c.blue(), b, 0.01);
    EXPECT_NEAR(c.alpha(), a, 0.01);
}

}

TEST(KAVGradient, EqualPositionsKeepTheOrderTheyWereAddedIn)
{
    // The green stop is added last but belongs first by position, while red and blue share 0.5 and
    // can be told apart only by the order in which they were added.
    auto g = std::make_shared<KAVGradient>()
                 ->addColorStop(UIColor::redColor(), 0.5f)
                 ->addColorStop(UIColor::blueColor(), 0.5f)
                 ->addColorStop(UIColor::greenColor(), 0.2f);
    EXPECT_EQ(positions(*g), (std::vector<float> { 0.2f, 0.5f, 0.5f }));
    expectColor(*g->colorStopAtIndex(1), 1, 0, 0);
    expectColor(*g->colorStopAtIndex(2), 0, 0, 1);

    // At the shared position the first of the two wins; just above it the fill starts from the second.
    expectColor(g->colorAtPosition(0.5f), 1, 0, 0);
    expectColor(g->colorAtPosition(0.6f), 0, 0, 1);
    auto aqua = KAVGradient::aquaNormalGradient();
    expectColor(aqua->colorAtPosition(0.5f), 0.83, 0.83, 0.83);
    // Two stops at one position make a hard edge: within 0.0001 the grey jumps from 0.83 to 0.95
    // without a blend.
    expectColor(aqua->colorAtPosition(0.5001f), 0.95, 0.95, 0.95);
}

TEST(KAVGradient, BlendingModesMixAsTheirColourSpacesSay)
{
    // The chromatic modes mix hue angles. Red at 0 and blue at 240 meet at 120, green. Descending,
    // red counts as 360 and the middle is 300, magenta. Going up from blue, 240 to 360 also passes
    // 300. A position of -1, before the first stop, takes that stop's colour.
    struct Case {
        const char* what;
        UIColor left, right;
        int mode;
        float t;
        double r, g, b;
    } cases[] = {
        { "linear halfway", UIColor::colorWithRed(1, 0, 0), UIColor::colorWithRed(0, 0, 1), 0, 0.5f, 0.5, 0, 0.5 },
        { "linear at the start stop", UIColor::colorWithRed(1, 0, 0), UIColor::colorWithRed(0, 0, 1), 0, 0, 1, 0, 0 },
        { "linear before the first stop", UIColor::colorWithRed(1, 0, 0), UIColor::colorWithRed(0, 0, 1), 0, -1, 1, 0, 0 },
        { "chromatic climbs red to blue through green", UIColor::colorWithRed(1, 0, 0), UIColor::colorWithRed(0, 0, 1), 1, 0.5f, 0, 1, 0 },
        { "inverse chromatic descends through magenta", UIColor::colorWithRed(1, 0, 0), UIColor::colorWithRed(0, 0, 1), 2, 0.5f, 1, 0, 1 },
        { "chromatic from blue wraps up through magenta", UIColor::colorWithRed(0, 0, 1), UIColor::colorWithRed(1, 0, 0), 1, 0.5f, 1, 0, 1 },
        // Grey has no hue: the mix keeps the colour's hue and only moves saturation and value.
        { "grey to red keeps red's hue", UIColor::colorWithWhite(1), UIColor::colorWithRed(1, 0, 0), 1, 0.5f, 1, 0.5, 0.5 },
        { "unknown mode mixes linearly", UIColor::colorWithRed(1, 0, 0), UIColor::colorWithRed(0, 0, 1), 7, 0.5f, 0.5, 0, 0.5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto g = KAVGradient::gradientWithBeginningColor(c.left, c.right)->gradientWithBlendingMode(c.mode);
        expectColor(g->colorAtPosition(c.t), c.r, c.g, c.b);
    }
    // A gradient without stops gives opaque white in every mode.
    for (int mode : { 0, 1, 2 })
        expectColor(std::make_shared<KAVGradient>()->gradientWithBlendingMode(mode)->colorAtPosition(0.3f), 1, 1, 1);
    // Presets: the spectrum's twelve stops lie in position order and mix chromatically.
    auto spectrum = KAVGradient::hydrogenSpectrumGradient();
    auto at = positions(*spectrum);
    EXPECT_EQ(at.size(), 12u);
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
    EXPECT_EQ(spectrum->blendingMode(), 1);
    // Between hue 180 and 240 blue is full and green falls from 1 to 0, so at 200 green is (240 -
    // 200) / 60 = 2/3.
    expectColor(spectrum->colorAtPosition(0.71f), 0, 2.0 / 3, 1);  // hue 200 at full value
    EXPECT_EQ(KAVGradient::rainbowGradient()->blendingMode(), 1);
    expectColor(KAVGradient::unifiedBlackGradient()->colorAtPosition(1), 0.13, 0.13, 0.13);

    // The shading function follows the stops that are added later.
    auto g = std::make_shared<KAVGradient>();
    // The function is taken while there are no stops, when the gradient would answer white.
    // Getting 0 for red after the black stop is added shows that it reads the stops on each call
    // and holds no snapshot.
    auto function = g->gradientFunction();
    g->addElement({ 0, 0, 0, 1, 0, nullptr });
    EXPECT_NEAR(function(0.5)[0], 0, 1e-6);
}

TEST(KAVGradient, DerivingLeavesTheReceiverAloneAndRangeErrorsCarryTheirText)
{
    auto two = KAVGradient::gradientWithBeginningColor(UIColor::redColor(), UIColor::blueColor())->gradientWithBlendingMode(2);
    auto faded = two->gradientWithAlphaComponent(0.25f);
    // The blending mode is not carried over: the faded gradient is back at 0, although it was
    // derived from one with mode 2.
    EXPECT_EQ(faded->blendingMode(), 0);
    expectColor(*faded->colorStopAtIndex(0), 1, 0, 0, 0.25);
    // The original stop keeps its alpha of 1, so the two gradients do not share their stops.
    expectColor(*two->colorStopAtIndex(0), 1, 0, 0, 1);

    // Removing a colour stop also returns a new gradient and leaves the old one with both stops.
    auto one = two->removeColorStopAtIndex(0);
    ASSERT_TRUE(one);
    EXPECT_EQ(positions(*one), std::vector<float> { 1 });
    EXPECT_EQ(positions(*two), (std::vector<float> { 0, 1 }));
    EXPECT_EQ(positions(*two->removeColorStopAtPosition(1)), std::vector<float> { 0 });

    std::string error;
    // The gradient has indexes 0 and 1, so 2 is the first one out of range. The result is then
    // null and the reason goes into the optional string.
    EXPECT_FALSE(two->removeColorStopAtIndex(2, &error));
    EXPECT_EQ(error, "-[KAVGradient removeColorStopAtIndex:]: index (2) beyond bounds");
    error.clear();
    EXPECT_FALSE(two->colorStopAtIndex(5, &error));
    EXPECT_EQ(error, "-[KAVGradient removeColorStopAtIndex:]: index (5) beyond bounds");
    EXPECT_FALSE(two->removeColorStopAtPosition(0.5f, &error));
    EXPECT_EQ(error, "-[KAVGradient removeColorStopAtPosition:]: no such colorStop at position (0.500000)");
    EXPECT_EQ(positions(*two), (std::vector<float> { 0, 1 }));

    auto none = std::make_shared<KAVGradient>()->removeElementAtIndex(0);
    // This call returns a stop by value and has no null to give, so a position of NaN stands for
    // nothing removed. NaN is not equal even to itself, hence isnan and not a comparison.
    EXPECT_TRUE(std::isnan(none.position));
    EXPECT_EQ(none.red, 0);
}

TEST(KAVGradient, StopListStaysLinkedAndHeldStopsStayValidWhileOthersChange)
{
    auto g = KAVGradient::aquaNormalGradient();
    // Held across all the changes below. Storage that moves its elements when it grows would leave
    // this pointer dangling.
    const _KAVGradientElement* last = g->elementAtIndex(3);
    ASSERT_TRUE(last);
    auto removed = g->removeElementAtIndex(1);
    EXPECT_EQ(removed.position, 0.5f);
    // The returned copy is cut from the list, so it cannot lead a caller back into stops that may
    // change.
    EXPECT_EQ(removed.nextElement, nullptr);
    // The first of the two stops at 0.5 went by index above, so this finds the second one, whose
    // red is 0.95.
    EXPECT_EQ(g->removeElementAtPosition(0.5f).red, 0.95f);
    for (int i = 0; i < 20; ++i)
        g->addElement({ 0, 0, 0, 1, 0.25f, nullptr });
    // Four stops less two plus twenty makes 22. The new ones at 0.25 sort in before the end stop,
    // which moves from index 3 to 21 but stays the same object.
    EXPECT_EQ(last, g->elementAtIndex(21));
    EXPECT_EQ(last->position, 1);
    EXPECT_EQ(last->nextElement, nullptr);
    auto walked = positions(*g);
    EXPECT_EQ(walked.size(), 22u);
    EXPECT_TRUE(std::is_sorted(walked.begin(), walked.end()));
}

TEST(KAVGradient, ArchiveKeepsStopsInOrderAndTheMode)
{
    // Mode 1 differs from the default of 0, so the comparison below would notice a mode that was
    // not stored.
    auto g = KAVGradient::aquaSelectedGradient()->gradientWithBlendingMode(1);
    auto data = NSKeyedArchiver::archivedDataWithRootObject(*g);
    ASSERT_TRUE(data);
    auto back = NSKeyedUnarchiver::unarchivedObjectOfClass<KAVGradient>(*data);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->blendingMode(), 1);
    // Fatal on a mismatch, because the loop after it dereferences four stops.
    ASSERT_EQ(positions(*back), (std::vector<float> { 0, 0.5f, 0.5f, 1 }));
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(*back->colorStopAtIndex(i), *g->colorStopAtIndex(i));

    // A count that promises more stops than were written is refused, not read past the end.
    NSCoder coder;
    g->encodeWithCoder(coder);
    ValueDictionary keys = coder.encodedKeys();
    // The archive holds four stops, so a count of 5 asks for one that has no entry.
    keys.set("KAVGradientElementCount", 5);
    KAVGradient damaged;
    EXPECT_FALSE(damaged.initWithCoder(NSCoder(keys)));
}

TEST(KAVGradient, FillsRunAlongTheAngleAndRadiallyFromTheCentre)
{
    auto g = KAVGradient::gradientWithBeginningColor(UIColor::blackColor(), UIColor::whiteColor());
    // In a black to white gradient the three colour channels are equal, so red alone serves as the
    // brightness.
    auto grey = [](CGContext& c, double x, double y) { return c.colorAt(CGPointMake(x, y)).r; };
    // Each row names a point near the start and one near the end of the fill. The angle turns
    // counterclockwise while y grows downwards, so 90 degrees runs from the bottom row, y 19, up
    // to y 0, and 45 degrees from the lower left corner to the upper right.
    struct Case {
        float angle;
        CGPoint dark, light;
    } cases[] = {
        { 0, { 2, 10 }, { 98, 10 } },
        { 90, { 50, 19 }, { 50, 0 } },
        { 180, { 98, 10 }, { 2, 10 } },
        { 45, { 2, 18 }, { 98, 2 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        auto context = CGContext::bitmap(CGSizeMake(100, 20), 1);
        g->fillRect(CGRectMake(0, 0, 100, 20), c.angle, *context);
        // The limits of 30 and 225 leave room because the points lie slightly inside the ends,
        // where the blend has already begun.
        EXPECT_LT(grey(*context, c.dark.x, c.dark.y), 30);
        EXPECT_GT(grey(*context, c.light.x, c.light.y), 225);
    }
    auto context = CGContext::bitmap(CGSizeMake(100, 100), 1);
    g->radialFillRect(CGRectMake(0, 0, 100, 100), *context);
    EXPECT_LT(grey(*context, 50, 50), 10);
    EXPECT_GT(grey(*context, 99, 50), 240);
    EXPECT_GT(grey(*context, 1, 1), 250);  // beyond the large circle: the end colour
    // Clipped to the rectangle.
    auto clipped = CGContext::bitmap(CGSizeMake(100, 20), 1);
    g->fillRect(CGRectMake(0, 0, 50, 20), 0, *clipped);
    // The bitmap is 100 wide but only the left 50 are filled, so at x 75 nothing may have been
    // drawn, not even the end colour.
    EXPECT_EQ(clipped->colorAt(CGPointMake(75, 10)).a, 0);
}

TEST(KAVActionTitleLabel, BarIsLighterAtTheTopAndDarkWhenBlack)
{
    auto label = std::make_shared<KAVActionTitleLabel>(CGRectMake(0, 0, 320, 38));
    label->setText("选择买卖方向");
    label->setTextAlignment(NSTextAlignmentCenter);
    AppHarness harness;
    auto window = std::make_shared<UIWindow>();
    window->setBackgroundColor(UIColor::whiteColor());
    window->addSubview(label);
    label->setFrame(CGRectMake(0, 100, 320, 38));
    window->makeKeyAndVisible();
    harness.runUntilIdle();
    EXPECT_FALSE(harness.screenshot("gradient-title").empty());

    // Moved back to the origin so that the points sampled below match the label's own coordinates.
    label->setFrame(CGRectMake(0, 0, 320, 38));
    auto context = CGContext::bitmap(CGSizeMake(320, 38), 2);
    label->renderInContext(*context);
    // Sampled 5 from the left edge, clear of the centred title. The expected values are about 230
    // near the top and 191 near the bottom.
    EXPECT_NEAR(context->colorAt(CGPointMake(5, 1)).r, 0.90 * 255, 4);
    EXPECT_NEAR(context->colorAt(CGPointMake(5, 37)).r, 0.75 * 255, 4);

    label->setIsBlack(true);
    // A new bitmap, so that nothing of the light bar can lie under the dark one.
    auto dark = CGContext::bitmap(CGSizeMake(320, 38), 2);
    label->renderInContext(*dark);
    // The limit is about 36 out of 255, checked halfway down the bar.
    EXPECT_LT(dark->colorAt(CGPointMake(5, 19)).r, 0.14 * 255);
}
