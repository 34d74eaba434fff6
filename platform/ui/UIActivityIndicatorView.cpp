#include "platform/ui/UIActivityIndicatorView.h"

#include "platform/graphics/CGContext.h"

#include <cmath>

UIActivityIndicatorView::UIActivityIndicatorView(UIActivityIndicatorViewStyle style)
    : UIView(CGRectMake(0, 0, style == UIActivityIndicatorViewStyle::WhiteLarge ? 37 : 20,
          style == UIActivityIndicatorViewStyle::WhiteLarge ? 37 : 20))
    , m_style(style)
{
    setBackgroundColor(UIColor::clearColor());
    setUserInteractionEnabled(false);
    setHidden(true);
}

void UIActivityIndicatorView::setActivityIndicatorViewStyle(UIActivityIndicatorViewStyle style)
{
    m_style = style;
    setNeedsDisplay();
}

void UIActivityIndicatorView::startAnimating()
{
    m_animating = true;
    setHidden(false);
    setNeedsDisplay();
}

void UIActivityIndicatorView::stopAnimating()
{
    m_animating = false;
    if (m_hidesWhenStopped)
        setHidden(true);
    setNeedsDisplay();
}

void UIActivityIndicatorView::setHidesWhenStopped(bool hides)
{
    m_hidesWhenStopped = hides;
    if (!m_animating)
        setHidden(hides);
}

void UIActivityIndicatorView::drawRect(CGContext& context)
{
    CGRect b = bounds();
    CGFloat cx = CGRectGetMidX(b);
    CGFloat cy = CGRectGetMidY(b);
    CGFloat outer = std::min(b.size.width, b.size.height) / 2;
    CGFloat inner = outer * 0.45;
    CGFloat shade = m_style == UIActivityIndicatorViewStyle::Gray ? 0.45 : 1.0;
    context.setLineWidth(std::max<CGFloat>(1, outer * 0.2));
    context.setLineCap(kCGLineCapRound);
    for (int i = 0; i < 12; ++i) {
        double angle = i * M_PI / 6;
        // Spokes fade around the circle, the brightest at the top.
        context.setGrayStrokeColor(shade, 0.25 + 0.75 * (12 - i) / 12.0);
        context.beginPath();
        context.moveToPoint(cx + inner * std::sin(angle), cy - inner * std::cos(angle));
        context.addLineToPoint(cx + outer * 0.9 * std::sin(angle), cy - outer * 0.9 * std::cos(angle));
        context.strokePath();
    }
}
