#include "platform/graphics/pictures/PictureKit.h"

#include "platform/graphics/ImageCatalog.h"

void fillRoundedGradient(CGContext& context, CGRect rect, CGFloat radius, const UIColor& top, const UIColor& bottom,
    const UIColor& border)
{
    context.saveGState();
    CGRect inner = CGRectInset(rect, 0.5, 0.5);
    context.addRoundedRect(inner, radius);
    context.clip();
    context.drawLinearGradient(CGGradient::withColors({ top, bottom }), { 0, CGRectGetMinY(rect) }, { 0, CGRectGetMaxY(rect) },
        kCGGradientDrawsBeforeStartLocation | kCGGradientDrawsAfterEndLocation);
    context.restoreGState();
    // A faint highlight under the top edge gives the button some depth.
    context.saveGState();
    context.setStrokeColor(UIColor::colorWithWhite(1, 0.25));
    context.setLineWidth(1);
    context.moveToPoint(CGRectGetMinX(rect) + radius, CGRectGetMinY(rect) + 1.5);
    context.addLineToPoint(CGRectGetMaxX(rect) - radius, CGRectGetMinY(rect) + 1.5);
    context.strokePath();
    context.restoreGState();
    context.setStrokeColor(border);
    context.setLineWidth(1);
    context.addRoundedRect(inner, radius);
    context.strokePath();
}

void fillTriangle(CGContext& context, CGRect r, Direction direction, const UIColor& color)
{
    CGFloat x0 = CGRectGetMinX(r), x1 = CGRectGetMaxX(r), y0 = CGRectGetMinY(r), y1 = CGRectGetMaxY(r);
    CGFloat mx = CGRectGetMidX(r), my = CGRectGetMidY(r);
    switch (direction) {
    case Direction::Up: context.addLines({ { x0, y1 }, { mx, y0 }, { x1, y1 } }); break;
    case Direction::Down: context.addLines({ { x0, y0 }, { x1, y0 }, { mx, y1 } }); break;
    case Direction::Left: context.addLines({ { x1, y0 }, { x0, my }, { x1, y1 } }); break;
    case Direction::Right: context.addLines({ { x0, y0 }, { x1, my }, { x0, y1 } }); break;
    }
    context.closePath();
    context.setFillColor(color);
    context.fillPath();
}

void strokeChevron(CGContext& context, CGRect rect, Direction direction, const UIColor& color, CGFloat width)
{
    CGRect r = CGRectInset(rect, width / 2, width / 2);
    CGFloat x0 = CGRectGetMinX(r), x1 = CGRectGetMaxX(r), y0 = CGRectGetMinY(r), y1 = CGRectGetMaxY(r);
    CGFloat mx = CGRectGetMidX(r), my = CGRectGetMidY(r);
    switch (direction) {
    case Direction::Up: context.addLines({ { x0, y1 }, { mx, y0 }, { x1, y1 } }); break;
    case Direction::Down: context.addLines({ { x0, y0 }, { mx, y1 }, { x1, y0 } }); break;
    case Direction::Left: context.addLines({ { x1, y0 }, { x0, my }, { x1, y1 } }); break;
    case Direction::Right: context.addLines({ { x0, y0 }, { x1, my }, { x0, y1 } }); break;
    }
    context.setStrokeColor(color);
    context.setLineWidth(width);
    context.setLineCap(kCGLineCapRound);
    context.setLineJoin(kCGLineJoinRound);
    context.strokePath();
}

void registerButtonPicture(const char* name, CGSize size, CGFloat radius, const UIColor& top, const UIColor& bottom,
    const UIColor& border)
{
    CGFloat cap = radius + 2;
    ImageCatalog::registerImage(
        name, size,
        [=](CGContext& c, CGSize s) { fillRoundedGradient(c, CGRectMake(0, 0, s.width, s.height), radius, top, bottom, border); },
        UIEdgeInsetsMake(cap, cap, cap, cap));
}

void registerSolidPicture(const char* name, CGSize size, const UIColor& color)
{
    ImageCatalog::registerImage(name, size, [=](CGContext& c, CGSize s) {
        c.setFillColor(color);
        c.fillRect(CGRectMake(0, 0, s.width, s.height));
    });
}

void strokeLine(CGContext& context, CGFloat x1, CGFloat y1, CGFloat x2, CGFloat y2)
{
    context.beginPath();
    context.moveToPoint(x1, y1);
    context.addLineToPoint(x2, y2);
    context.strokePath();
}
