/*
 * Runs a form row whose left side is a check button and whose right side is a hosted control. A
 * tap on the button built here calls changeImmage, which flips the static flag and picks the image
 * from it. Layout and selection follow the same course as in DisplayCell, sharing its hosting and
 * placing functions.
 */
#include "uikit/DisplayCellEX.h"

#include "platform/ui/UIButton.h"
#include "uikit/DisplayCell.h"

DisplayCellEX::DisplayCellEX(const CGRect& frame, std::string reuseIdentifier)
    : UITableViewCell(UITableViewCellStyle::Default, std::move(reuseIdentifier))
{
    setFrame(frame);
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_imageBtn = UIButton::buttonWithType(UIButtonType::Custom);
    m_imageBtn->setFrame(frame);
    m_imageBtn->setBackgroundColor(UIColor::clearColor());
    m_imageBtn->setImage(UIImage::imageNamed("unchecked.png"), UIControlStateNormal);
    m_imageBtn->addTarget(this, &DisplayCellEX::changeImmage, UIControlEventTouchUpInside);
    contentView()->addSubview(m_imageBtn);
}

// The replacement gets neither the tap target nor the image that the constructor gave the first
// button; it is shown as the caller prepared it.
void DisplayCellEX::setImageBtn(std::shared_ptr<UIButton> button)
{
    if (button == m_imageBtn)
        return;
    if (m_imageBtn)
        m_imageBtn->removeFromSuperview();
    m_imageBtn = std::move(button);
    if (m_imageBtn)
        contentView()->addSubview(m_imageBtn);
}

void DisplayCellEX::changeImmage()
{
    s_checked = !s_checked;
    m_imageBtn->setImage(UIImage::imageNamed(s_checked ? "checked.png" : "unchecked.png"), UIControlStateNormal);
}

void DisplayCellEX::setView(std::shared_ptr<UIView> view)
{
    if (view == m_view)
        return;
    hostView(*contentView(), m_view, std::move(view));
    setNeedsLayout();
}

void DisplayCellEX::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    CGRect b = contentView()->bounds();
    // The button can be null here, since setImageBtn accepts an empty pointer.
    if (m_imageBtn)
        m_imageBtn->setFrame(CGRectMake(b.origin.x + 8, 12, b.size.width, 25));
    if (m_view)
        placeHostedView(*m_view, b);
}

void DisplayCellEX::setSelected(bool selected, bool animated)
{
    UITableViewCell::setSelected(selected, animated);
    if (m_imageBtn)
        m_imageBtn->setHighlighted(selected);
}
