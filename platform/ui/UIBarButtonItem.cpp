/*
 * Turns bar items into tappable buttons and passes the taps back to the item. Each constructor
 * fills in one kind of content and leaves the other members at their defaults. makeButton copies
 * the item's look once, so later changes to the item don't reach that button, whereas a tap goes
 * through performAction and reads the item as it is then.
 */
#include "platform/ui/UIBarButtonItem.h"

#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"

UIBarButtonItem::UIBarButtonItem(std::shared_ptr<UIView> customView)
    : m_customView(std::move(customView))
{
}

UIBarButtonItem::UIBarButtonItem(const std::string& title, UIBarButtonItemStyle style, Action action)
    : m_title(title)
    , m_style(style)
    , m_action(std::move(action))
{
}

UIBarButtonItem::UIBarButtonItem(std::shared_ptr<UIImage> image, UIBarButtonItemStyle style, Action action)
    : m_image(std::move(image))
    , m_style(style)
    , m_action(std::move(action))
{
}

UIBarButtonItem::UIBarButtonItem(UIBarButtonSystemItem systemItem, Action action)
    : m_isSystemItem(true)
    , m_systemItem(systemItem)
    , m_action(std::move(action))
{
}

void UIBarButtonItem::performAction()
{
    // The flag is read at the time of the call, so a disabled item stays silent even if a button
    // built earlier still takes taps.
    if (m_enabled)
        m_action(this);
}

std::string UIBarButtonItem::displayTitle() const
{
    if (!m_isSystemItem)
        return m_title;
    switch (m_systemItem) {
    case UIBarButtonSystemItem::Done: return "完成";
    case UIBarButtonSystemItem::Cancel: return "取消";
    case UIBarButtonSystemItem::Edit: return "编辑";
    case UIBarButtonSystemItem::Save: return "存储";
    case UIBarButtonSystemItem::Add: return "+";
    case UIBarButtonSystemItem::Search: return "搜索";
    case UIBarButtonSystemItem::Refresh: return "↻";
    case UIBarButtonSystemItem::Trash: return "删除";
    case UIBarButtonSystemItem::Undo: return "撤销";
    case UIBarButtonSystemItem::Redo: return "重做";
    case UIBarButtonSystemItem::Rewind: return "◀◀";
    case UIBarButtonSystemItem::FastForward: return "▶▶";
    // Kinds without a text here, such as Compose, show the item's own title, which is empty until
    // setTitle is called.
    default: return m_title;
    }
}

std::shared_ptr<UIButton> UIBarButtonItem::makeButton(const std::shared_ptr<UIBarButtonItem>& item, const UIColor& tint)
{
    auto button = UIButton::buttonWithType(UIButtonType::System);
    button->setTintColor(item->tintColor().value_or(tint));
    if (item->image())
        button->setImage(item->image(), UIControlStateNormal);
    else
        button->setTitle(item->displayTitle(), UIControlStateNormal);
    button->titleLabel()->setFont(item->style() == UIBarButtonItemStyle::Done ? UIFont::boldSystemFontOfSize(17) : UIFont::systemFontOfSize(17));
    button->setEnabled(item->isEnabled());
    // Held weakly, so the button doesn't keep the item alive; a tap after the item has gone does
    // nothing.
    std::weak_ptr<UIBarButtonItem> weakItem = item;
    button->addTarget(UIControl::Action(std::weak_ptr<const void>(), [weakItem](UIControl*) {
        if (auto strong = weakItem.lock())
            strong->performAction();
    }),
        UIControlEventTouchUpInside);
    button->sizeToFit();
    // Must follow sizeToFit, which would undo it: a button fitted to 52 by 30 with width 80
    // becomes 80 by 30.
    if (item->width() > 0 && !item->isSpace())
        button->setFrame(CGRectMake(0, 0, item->width(), button->bounds().size.height));
    return button;
}
