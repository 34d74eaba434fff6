/*
 * Builds and lays out a form row from a caption label the cell makes itself and a control handed
 * in from outside. setView swaps the control through hostView and asks for a layout;
 * layoutSubviews then positions the caption and leaves the control to placeHostedView. Both free
 * functions work on whatever views they are given, so DisplayCellEX uses them too.
 */
#include "uikit/DisplayCell.h"

#include "network/SharedFunctions.h"
#include "platform/ui/UIPageControl.h"

#include <cmath>

void placeHostedView(UIView& hosted, const CGRect& b)
{
    CGRect f = hosted.frame();
    if (dynamic_cast<UIPageControl*>(&hosted))
        f.size.width = 160;
    // In a content view 320 by 44, a control 100 by 31 gets x = 320 - 100 - 8 = 212 and y =
    // round(6.5) = 7; rounding keeps the top edge on a whole point.
    f.origin.x = b.size.width - f.size.width - 8;
    f.origin.y = std::round((b.size.height - f.size.height) * 0.5);
    hosted.setFrame(f);
    hosted.layoutSubviews();
}

void hostView(UIView& contentView, std::shared_ptr<UIView>& slot, std::shared_ptr<UIView> view)
{
    // A control that has since moved to another parent stays there; only one still in this content
    // view is taken out.
    if (slot && slot->superview() == &contentView)
        slot->removeFromSuperview();
    slot = std::move(view);
    if (slot)
        contentView.addSubview(slot);
}

DisplayCell::DisplayCell(const CGRect& frame, std::string reuseIdentifier)
    : UITableViewCell(UITableViewCellStyle::Default, std::move(reuseIdentifier))
{
    setFrame(frame);
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_nameLabel = std::make_shared<UILabel>(CGRectZero);
    m_nameLabel->setBackgroundColor(UIColor::clearColor());
    m_nameLabel->setOpaque(false);
    m_nameLabel->setTextColor(UIColor::blackColor());
    m_nameLabel->setHighlightedTextColor(UIColor::blackColor());
    m_nameLabel->setFont(getDefaultFont());
    contentView()->addSubview(m_nameLabel);
}

void DisplayCell::setView(std::shared_ptr<UIView> view)
{
    if (view == m_view) {
        // The hosted control may have been moved to another view since, so setting it again brings
        // it back.
        if (m_view && m_view->superview() != contentView().get())
            contentView()->addSubview(m_view);
        return;
    }
    hostView(*contentView(), m_view, std::move(view));
    setNeedsLayout();
}

void DisplayCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    CGRect b = contentView()->bounds();
    m_nameLabel->setFrame(CGRectMake(b.origin.x + 8, m_height + 12, b.size.width, 25));
    if (m_view)
        placeHostedView(*m_view, b);
}

void DisplayCell::setSelected(bool selected, bool animated)
{
    UITableViewCell::setSelected(selected, animated);
    m_nameLabel->setHighlighted(selected);
}
