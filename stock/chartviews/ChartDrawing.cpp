/*
 * Every helper sets the colours and line settings it needs on the context it is given and draws at
 * once; nothing is remembered between calls. The fitted text and the dashed line save and restore
 * the context around their work, while the solid line and the two rectangle helpers leave their
 * settings for whatever is drawn next. A bitmap that yields no image draws nothing.
 */
#include "stock/chartviews/ChartDrawing.h"

#include <cmath>

void drawChartTextInRect(CGContext& context, const std::string& text, const UIFont& font, const UIColor& color,
    CGTextDrawingMode mode, NSTextAlignment alignment, CGFloat x, CGFloat y, CGFloat width, CGFloat height)
{
    context.saveGState();
    context.setTextDrawingMode(mode);
    context.setFillColor(color);
    context.setStrokeColor(color);
    UIFont actual = TextLayout::fontFittingWidth(text, font, 10, width);
    // Measured in the fitted font, not the given one, so shrunk text is still centred by its real
    // height.
    CGFloat textHeight = TextLayout::sizeOfText(text, actual).height;
    TextStyle style;
    style.font = actual;
    style.color = color;
    style.alignment = alignment;
    style.lineBreakMode = NSLineBreakByWordWrapping;
    // With y 10, height 20 and text 13 high, the offset 3.5 rounds to 4 and the box starts at
    // 13.5. Text taller than the rectangle gets a negative offset and sticks out at both ends.
    CGRect box = CGRectMake(std::round(x) - 0.5, std::round(y + std::round((height - textHeight) / 2)) - 0.5, std::round(width),
        std::round(textHeight));
    TextLayout::drawText(context, text, box, style);
    context.restoreGState();
}

CGSize sizeOfChartText(const std::string& text, const UIFont& font)
{
    CGSize size = TextLayout::sizeOfText(text, font);
    // A measured 30.4 by 12.2 becomes 32 by 13.
    return CGSizeMake(std::ceil(size.width) + 1, std::ceil(size.height));
}

void drawLineWithRoundCap(CGContext& context, const UIColor& color, CGFloat x1, CGFloat y1, CGFloat x2, CGFloat y2, CGFloat width)
{
    // The cap adds half the width at both ends: width 2 from x 10 to 20 paints 9 to 21.
    context.setLineCap(kCGLineCapRound);
    context.setLineJoin(kCGLineJoinRound);
    context.setLineWidth(width);
    context.setStrokeColor(color);
    context.beginPath();
    context.moveToPoint(x1, y1);
    context.addLineToPoint(x2, y2);
    context.strokePath();
}

void drawDashedLine(CGContext& context, CGFloat dash1, CGFloat dash2, const UIColor& color, CGFloat x1, CGFloat y1,
    CGFloat x2, CGFloat y2, CGFloat width)
{
    context.saveGState();
    context.setStrokeColor(color);
    context.setLineCap(kCGLineCapRound);
    context.setLineWidth(width);
    // Round caps lengthen the dashes and eat into the gaps: 4 and 3 at width 1 look like 5 and 2.
    context.setLineDash(0, { dash1, dash2 });
    context.beginPath();
    context.moveToPoint(x1, y1);
    context.addLineToPoint(x2, y2);
    context.strokePath();
    context.restoreGState();
}

void strokeRectWithColor(CGContext& context, const UIColor& color, CGFloat x, CGFloat y, CGFloat width, CGFloat height, CGFloat lineWidth)
{
    context.setStrokeColor(color);
    context.strokeRectWithWidth(CGRectMake(x, y, width, height), lineWidth);
}

void fillRectWithColor(CGContext& context, const UIColor& color, CGFloat x, CGFloat y, CGFloat width, CGFloat height)
{
    context.setFillColor(color);
    context.fillRect(CGRectMake(x, y, width, height));
}

void drawChartBitmap(CGContext& viewContext, const CGContext& bitmap, const CGRect& bounds)
{
    // Clearing the view's context first, as a view with its own backing store would, is left out: here
    // every view draws into its parent's picture, which the clear would wipe, and there is nothing of
    // this view's own left from an earlier pass.
    if (auto image = bitmap.makeImage())
        viewContext.drawImage(bounds, *image);
}
