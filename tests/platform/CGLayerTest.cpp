#include "platform/graphics/CGContext.h"
#include "platform/graphics/CGLayer.h"
#include "platform/graphics/ImageCatalog.h"
#include "platform/graphics/TextLayout.h"

#include <gtest/gtest.h>

namespace {

const RGBA8 kLayerClear {};
const RGBA8 kLayerRed { 255, 0, 0, 255 };
const RGBA8 kLayerBlue { 0, 0, 255, 255 };

// How many pixels of the rectangle (in points) are exactly the colour.
int countPixels(const CGContext& c, CGRect r, RGBA8 colour)
{
    int n = 0;
    int s = static_cast<int>(c.scale());
    for (int y = static_cast<int>(r.origin.y * s); y < static_cast<int>(CGRectGetMaxY(r) * s); ++y)
        for (int x = static_cast<int>(r.origin.x * s); x < static_cast<int>(CGRectGetMaxX(r) * s); ++x)
            n += c.pixel(x, y) == colour;
    return n;
}

} // namespace

TEST(CGLayer, TakesTheDensityOfItsContextAndDrawsWhereAndAsOftenAsAsked)
{
    auto onePerPoint = CGContext::bitmap({ 100, 60 }, 1);
    auto layer = CGLayer::CGLayerCreateWithContext(*onePerPoint, { 100, 60 });
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->scale(), 1);
    EXPECT_EQ(layer->context().pixelsWide(), 100);
    EXPECT_EQ(layer->size(), CGSizeMake(100, 60));
    // A layer starts transparent and keeps what was drawn into it.
    EXPECT_EQ(layer->context().colorAt({ 5, 5 }), kLayerClear);
    layer->context().setFillColor(UIColor::redColor());
    layer->context().fillRect(CGRectMake(10, 10, 20, 10));

    onePerPoint->setFillColor(UIColor::blueColor());
    onePerPoint->fillRect(CGRectMake(0, 0, 100, 60));
    onePerPoint->drawLayerInRect(CGRectMake(0, 0, 100, 60), *layer);
    EXPECT_EQ(onePerPoint->colorAt({ 15, 15 }), kLayerRed);
    // Its transparent parts leave what lies below.
    EXPECT_EQ(onePerPoint->colorAt({ 50, 40 }), kLayerBlue);
    // Drawn again elsewhere, and scaled: twice the size puts the red at twice the place.
    onePerPoint->drawLayerAtPoint(CGPointMake(50, 30), *layer);
    EXPECT_EQ(onePerPoint->colorAt({ 65, 45 }), kLayerRed);
    onePerPoint->clearRect(CGRectMake(0, 0, 100, 60));
    onePerPoint->drawLayerInRect(CGRectMake(0, 0, 50, 30), *layer);
    EXPECT_EQ(onePerPoint->colorAt({ 7, 7 }), kLayerRed);
    EXPECT_EQ(onePerPoint->colorAt({ 16, 7 }), kLayerClear);

    // A layer for a 2x screen context has two pixels per point.
    auto screen = CGContext::bitmap({ 10, 10 }, 2);
    EXPECT_EQ(CGLayer::CGLayerCreateWithContext(*screen, { 10, 10 })->context().pixelsWide(), 20);
    // A size no bitmap can have gives no layer.
    EXPECT_EQ(CGLayer::CGLayerCreateWithContext(*screen, { 40000, 10 }), nullptr);
}

TEST(CGContext, TextDrawingModesFillOutlineOrBoth)
{
    auto drawIn = [](CGTextDrawingMode mode) {
        auto c = CGContext::bitmap({ 120, 60 }, 2);
        c->setStrokeColor(UIColor::redColor());
        c->setLineWidth(1);
        c->setTextDrawingMode(mode);
        c->drawText("W", CGPointMake(10, 0), UIFont::boldSystemFontOfSize(48), UIColor::blueColor());
        return c;
    };
    CGRect all = CGRectMake(0, 0, 120, 60);
    EXPECT_EQ(CGContext::bitmap({ 1, 1 })->textDrawingMode(), kCGTextFill);

    auto fill = drawIn(kCGTextFill);
    int filled = countPixels(*fill, all, kLayerBlue);
    EXPECT_GT(filled, 300);
    EXPECT_EQ(countPixels(*fill, all, kLayerRed), 0);

    // Outline only: red edges, nothing in the fill colour.
    auto stroke = drawIn(kCGTextStroke);
    EXPECT_GT(countPixels(*stroke, all, kLayerRed), 100);
    EXPECT_EQ(countPixels(*stroke, all, kLayerBlue), 0);

    // Both: the fill inside, the outline over its edges.
    auto both = drawIn(kCGTextFillStroke);
    EXPECT_GT(countPixels(*both, all, kLayerBlue), 100);
    EXPECT_LT(countPixels(*both, all, kLayerBlue), filled);
    EXPECT_GT(countPixels(*both, all, kLayerRed), 100);

    // The mode is part of the saved state.
    fill->saveGState();
    fill->setTextDrawingMode(kCGTextStroke);
    fill->restoreGState();
    EXPECT_EQ(fill->textDrawingMode(), kCGTextFill);
}

TEST(TextLayout, FontFittingWidthShrinksToTheWidthButNotBelowTheMinimum)
{
    UIFont big = UIFont::systemFontOfSize(30);
    std::string text = "12345.67";
    CGFloat wide = TextLayout::sizeOfText(text, big).width;
    EXPECT_EQ(TextLayout::fontFittingWidth(text, big, 10, wide + 1).pointSize(), 30);
    UIFont half = TextLayout::fontFittingWidth(text, big, 10, wide / 2);
    EXPECT_LT(half.pointSize(), 30);
    EXPECT_LE(TextLayout::sizeOfText(text, half).width, wide / 2);
    EXPECT_GT(TextLayout::sizeOfText(text, half.fontWithSize(half.pointSize() + 0.5)).width, wide / 2);
    EXPECT_EQ(TextLayout::fontFittingWidth(text, big, 10, 5).pointSize(), 10);
}

TEST(ImageCatalog, ChartPanelPicturesAreDrawn)
{
    for (const char* name : { "mainPageLine", "pushup", "pushdown" })
        EXPECT_TRUE(ImageCatalog::contains(name)) << name;
}
