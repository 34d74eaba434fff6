/*
 * Draws a label with a grey box and border, its text set inside the stored margins.
 */
#include "uikit/RMQTCustomLabel.h"

RMQTCustomLabel::RMQTCustomLabel(const CGRect& frame)
    : UILabel(frame)
{
    layer().setBorderColor(UIColor::lightGrayColor());
    layer().setBorderWidth(0.5);
    layer().setCornerRadius(2);
    setBackgroundColor(UIColor::colorWithRed(0.90196, 0.90196, 0.90196, 1));
}

void RMQTCustomLabel::drawTextInRect(CGContext& context, const CGRect& rect)
{
    const UIEdgeInsets& in = m_contentOffset;
    // Left and right margins of 5 turn a 100-wide rect at x 0 into 90 at x 5.
    UILabel::drawTextInRect(context, CGRectMake(rect.origin.x + in.left, rect.origin.y + in.top,
        rect.size.width - in.left - in.right, rect.size.height - in.top - in.bottom));
}
