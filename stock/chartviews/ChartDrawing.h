#pragma once
// The plain drawing functions of the older chart views and the fund chart: text fitted into a rectangle,
// lines, dashed lines and rectangles in one colour. Coordinates are those of the view, y growing down.
#include "platform/graphics/CGContext.h"
#include "platform/graphics/TextLayout.h"

#include <string>

// One line of text, shrunk to the width (never below size 10) and centred on the rectangle's height;
// fill and stroke colour are both the colour, painted by the mode. The context's state is kept.
void drawChartTextInRect(CGContext& context, const std::string& text, const UIFont& font, const UIColor& color,
    CGTextDrawingMode mode, NSTextAlignment alignment, CGFloat x, CGFloat y, CGFloat width, CGFloat height);
// The box a text needs on one line in the font: its measured size rounded up, one point wider, so that
// drawChartTextInRect's rounding never wraps it.
CGSize sizeOfChartText(const std::string& text, const UIFont& font);
// Round cap and join; leaves them, the width and the stroke colour set in the context.
void drawLineWithRoundCap(CGContext& context, const UIColor& color, CGFloat x1, CGFloat y1, CGFloat x2, CGFloat y2, CGFloat width);
// Dashes of the two lengths from phase 0, round caps; the context's state is kept.
void drawDashedLine(CGContext& context, CGFloat dash1, CGFloat dash2, const UIColor& color, CGFloat x1, CGFloat y1,
    CGFloat x2, CGFloat y2, CGFloat width);
void strokeRectWithColor(CGContext& context, const UIColor& color, CGFloat x, CGFloat y, CGFloat width, CGFloat height, CGFloat lineWidth);
void fillRectWithColor(CGContext& context, const UIColor& color, CGFloat x, CGFloat y, CGFloat width, CGFloat height);

// Shows a chart's one-pixel-per-point bitmap over the view's bounds.
void drawChartBitmap(CGContext& viewContext, const CGContext& bitmap, const CGRect& bounds);
