/*
 * Builds one tappable row of the drawer menu from a picture, an icon, a title and an unread mark.
 * The clear button over them turns a finished tap into selectedAction, which passes the row itself
 * to the delegate. The delegate tells rows apart by the tag it gave them.
 */
#include "shell/RMQTMainMenuItem.h"

#include "platform/graphics/UIFont.h"
#include "platform/ui/UIButton.h"

RMQTMainMenuItem::RMQTMainMenuItem(const CGRect& frame)
    : UIView(frame)
{
    // Must come first, since the lines below use the views it creates. The button is added last so
    // that it lies above them and gets the touches.
    loadLayout();
    _m_backgroundView->setImage(UIImage::imageNamed("mainmenu_unselect.png"));
    _m_title->setBackgroundColor(UIColor::clearColor());
    auto button = std::make_shared<UIButton>(bounds(), UIButtonType::Custom);
    button->setBackgroundColor(UIColor::clearColor());
    button->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    button->addTarget(this, &RMQTMainMenuItem::selectedAction, UIControlEventTouchUpInside);
    button->addTarget(this, &RMQTMainMenuItem::selectingAction, UIControlEventTouchDown);
    addSubview(button);
    _m_unRead->setHidden(true);
}

void RMQTMainMenuItem::loadLayout()
{
    CGRect b = bounds();
    auto layout = std::make_shared<UIView>(b);
    layout->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    layout->setAutoresizesSubviews(true);

    _m_backgroundView = std::make_shared<UIImageView>(b);
    _m_backgroundView->setTag(100);
    _m_backgroundView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    layout->addSubview(_m_backgroundView);

    // Centred from the height at construction: a row 54 high puts the icon at y = 14 and the
    // unread mark at y = 22.
    _m_icon = std::make_shared<UIImageView>(CGRectMake(14, (b.size.height - 26) / 2, 26, 26));
    _m_icon->setTag(101);
    _m_icon->setContentMode(UIViewContentMode::ScaleAspectFit);
    layout->addSubview(_m_icon);

    _m_title = std::make_shared<UILabel>(CGRectMake(34, 0, 140, b.size.height));
    _m_title->setTag(102);
    _m_title->setFont(UIFont::boldSystemFontOfSize(17));
    _m_title->setTextColor(UIColor::rgb255(230, 236, 242));
    layout->addSubview(_m_title);

    _m_unRead = std::make_shared<UIImageView>(CGRectMake(176, (b.size.height - 10) / 2, 10, 10));
    _m_unRead->setTag(103);
    _m_unRead->setImage(UIImage::imageNamed("mainmenu_unread"));
    layout->addSubview(_m_unRead);

    addSubview(layout);
}

void RMQTMainMenuItem::selectedAction()
{
    // The delegate is held weakly, so a tap after it has gone does nothing.
    if (auto delegate = m_delegate.lock())
        delegate->selectMenuItem(this);
}
