/*
 * Builds one menu row and hands a tap on it to the delegate together with the row itself, so the
 * owner can tell rows apart, for instance by tag.
 */
#include "uikit/MenukCell.h"

#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

MenukCell::MenukCell(const CGRect& frame)
    : UIView(frame)
{
    double w = frame.size.width, h = frame.size.height;
    m_title = std::make_shared<UILabel>(CGRectMake(10, 0, 250, h));
    m_title->setTextColor(UIColor::whiteColor());
    m_title->setTextAlignment(NSTextAlignmentLeft);
    m_title->setBackgroundColor(UIColor::clearColor());
    addSubview(m_title);

    // No picture is set here; the owner can put one in through m_icon().
    m_iconView = std::make_shared<UIImageView>(CGRectMake(250, 5, 30, 30));
    addSubview(m_iconView);

    // Added after the title and the icon, the button lies above them and takes the touches over
    // both.
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(CGRectMake(0, 0, w, h));
    button->addTarget(this, &MenukCell::selectAction, UIControlEventTouchUpInside);
    addSubview(button);

    auto line = std::make_shared<UIView>(CGRectMake(0, h - 1, w, 1));
    line->setBackgroundColor(UIColor::whiteColor());
    addSubview(line);
}

void MenukCell::selectAction()
{
    if (auto d = delegate())
        d->selectMenuCell(*this);
}
