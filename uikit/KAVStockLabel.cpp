/*
 * Stacks two text labels in one view, the name in the upper 60 percent and the code in the lower
 * 40, and turns a touch that ends inside into an action call.
 */
#include "uikit/KAVStockLabel.h"

#include "platform/ui/UILabel.h"
#include "platform/ui/UITouch.h"

#include <cmath>

KAVStockLabel::KAVStockLabel(const CGRect& frame)
    : UIView(frame)
{
    double w = frame.size.width, h = frame.size.height;
    m_nameLabel = std::make_shared<UILabel>(CGRectMake(0, 0, w, h * 0.6));
    m_nameLabel->setTextColor(UIColor::whiteColor());
    m_nameLabel->setFont(UIFont::fontWithName("Helvetica-Bold", 15));
    m_nameLabel->setTextAlignment(NSTextAlignmentLeft);
    m_nameLabel->setBackgroundColor(UIColor::clearColor());
    addSubview(m_nameLabel);
    m_codeLabel = std::make_shared<UILabel>(CGRectMake(0, h * 0.6, w, h * 0.4));
    m_codeLabel->setTextColor(UIColor::cyanColor());
    m_codeLabel->setFont(UIFont::systemFontOfSize(15));
    m_codeLabel->setTextAlignment(NSTextAlignmentLeft);
    m_codeLabel->setBackgroundColor(UIColor::clearColor());
    addSubview(m_codeLabel);
}

void KAVStockLabel::setFrame(const CGRect& frame)
{
    UIView::setFrame(frame);
    if (!m_nameLabel)
        return;
    double w = frame.size.width, h = frame.size.height;
    // Rounding the split down and the code's height up keeps the edges on whole points: a height
    // of 44 gives 26 for the name and 18 for the code.
    m_nameLabel->setFrame(CGRectMake(0, 0, w, std::floor(h * 0.6)));
    m_codeLabel->setFrame(CGRectMake(0, std::floor(h * 0.6), w, std::ceil(h * 0.4)));
}

void KAVStockLabel::touchesEnded(const UITouchSet& touches, UIEvent* event)
{
    auto touch = anyTouch(touches);
    // The place of the lift decides, so a finger that slides off before lifting triggers nothing.
    if (!m_enable || !touch || !CGRectContainsPoint(bounds(), touch->locationInView(this)))
        return;
    m_action(this);
}
