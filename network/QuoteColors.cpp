/*
 * Supplies the colours and tinted pictures of the quote displays. Rises and falls go through
 * rowPattern, which turns an order into a background image: getCompareColor takes the order from
 * two numbers, getSignColor from the sign of one. getChartColor is a separate fixed table by id.
 * makeTintedImage draws on the bitmap from createBitmapContext and passes its failure on as null.
 */
#include "network/QuoteColors.h"

#include "platform/graphics/CGContext.h"
#include "platform/graphics/UIImage.h"

#include <cmath>
#include <cstdio>

namespace {
UIColor rgb(int r, int g, int b, CGFloat alpha = 1)
{
    return UIColor::rgb255(r, g, b, alpha);
}

UIColor rowPattern(int order)
{
    const char* name = order > 0 ? "stocklist_bg_red.png" : order < 0 ? "stocklist_bg_green.png" : "stocklist_bg_grey.png";
    return UIColor::colorWithPatternImage(UIImage::imageNamed(name));
}
}

UIColor getChartColor(uint64_t elementId)
{
    // Ids without a case, such as 2, come out white.
    switch (elementId) {
    case 1: return UIColor::colorWithWhite(0.5);
    case 3: return rgb(185, 185, 185);
    case 6:
    case 13:
    case 17: return UIColor::blackColor();
    case 7: return rgb(194, 194, 194);
    case 12: return rgb(145, 0, 0);
    case 15: return rgb(201, 69, 78);
    case 16: return rgb(62, 159, 52);
    case 20: return rgb(180, 180, 170);
    case 22: return rgb(15, 15, 15);
    case 26:
    case 34: return rgb(255, 255, 0);
    case 28: return rgb(221, 221, 0, 0.8);
    case 29:
    case 38: return rgb(136, 17, 255);
    case 31: return rgb(228, 27, 0);
    case 32: return rgb(0, 219, 219);
    case 35: return rgb(0, 0, 247);
    case 37: return rgb(255, 255, 11);
    case 41: return rgb(255, 38, 38);
    case 42: return rgb(17, 17, 255);
    default: return UIColor::whiteColor();
    }
}

UIColor getCompareColor(const std::optional<KAVFloat>& a, const std::optional<KAVFloat>& b)
{
    return rowPattern(KAVFloatCompare(a, b));
}

UIColor getSignColor(float x)
{
    // NaN fails both comparisons below, so without this test it would show grey.
    if (std::isnan(x))
        return rowPattern(-1);
    return rowPattern(x > 0 ? 1 : x < 0 ? -1 : 0);
}

std::unique_ptr<CGContext> createBitmapContext(int width, int height)
{
    if (width <= 0 || height <= 0) {
        std::fputs("Context not created!", stderr);
        return nullptr;
    }
    auto context = CGContext::bitmap(CGSizeMake(width, height), 1);
    if (!context)
        std::fputs("Memory not allocated!", stderr);
    return context;
}

std::shared_ptr<UIImage> makeTintedImage(const std::shared_ptr<UIImage>& image, const UIColor& color, int width, int height)
{
    auto context = createBitmapContext(width, height);
    if (!context)
        return nullptr;
    CGRect area = CGRectMake(0, 0, width, height);
    context->clearRect(area);
    if (image) {
        CGSize size = image->size();
        // A picture larger than the area gets a negative origin and is cropped equally on both
        // sides: 40 wide in an area of 20 starts at -10.
        context->drawImage(CGRectMake((width - size.width) / 2, (height - size.height) / 2, size.width, size.height), *image);
    }
    context->setBlendMode(kCGBlendModeNormal);
    context->setFillColor(color);
    // The fill lies over the picture, which shows through only as far as the colour's alpha is
    // below 1; an opaque colour hides it.
    context->fillRect(area);
    return context->makeImage();
}
