/*
 * Lays out a title cell's three subviews once, from the frame given at construction, and later
 * only resizes the label when the arrow is switched.
 */
#include "uikit/RMQTTitleCell.h"

#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

RMQTTitleCell::RMQTTitleCell(const CGRect& frame)
    : UIView(frame)
{
    double w = frame.size.width, h = frame.size.height;
    m_lblTitleName = std::make_shared<UILabel>(CGRectMake(0, 0, w - 21, h));
    m_lblTitleName->setTextColor(UIColor::rgb255(51, 51, 51));
    m_lblTitleName->setFont(UIFont::systemFontOfSize(17));
    m_lblTitleName->setTextAlignment(NSTextAlignmentRight);
    m_lblTitleName->setBackgroundColor(UIColor::clearColor());
    addSubview(m_lblTitleName);

    // In a cell 100 wide the text ends at 79 and the arrow spans 81 to 88.
    m_ivStatus = std::make_shared<UIImageView>(CGRectMake(w - 19, (h - 12.6) / 2, 7, 12.6));
    m_ivStatus->setImage(UIImage::imageNamed("order_arrow_unordered.png"));
    addSubview(m_ivStatus);

    m_btnTitleName = UIButton::buttonWithType(UIButtonType::Custom);
    m_btnTitleName->setFrame(CGRectMake(0, 0, w, h));
    m_btnTitleName->setBackgroundColor(UIColor::clearColor());
    // Added last so that it lies above the label and arrow.
    addSubview(m_btnTitleName);
}

void RMQTTitleCell::showArrow(bool show)
{
    m_ivStatus->setHidden(!show);
    CGRect f = m_lblTitleName->frame();
    // The 21 must match the constructor's label inset.
    f.size.width = show ? bounds().size.width - 21 : bounds().size.width;
    m_lblTitleName->setFrame(f);
}
