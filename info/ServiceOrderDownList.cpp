/*
 * Lays out three rows over a background image and passes a tap upward: from button to cell, from
 * cell to list, from list to the list's own delegate. The constructor adds only the background;
 * the rows come into being with the first resetFlag, and cell() returns null pointers until then.
 * A row's tag is its index into the icon and name arrays and travels with the tap. A tap does not
 * move the highlight here; that takes another resetFlag call.
 */
#include "info/ServiceOrderDownList.h"

#include "network/KAVUserDefoult.h"
#include "platform/graphics/UIImage.h"

namespace {
constexpr const char* kDownListIcons[3] = { "hall_newstake_all", "hall_newstake_mail", "hall_newstake_SMS" };
}

ServiceOrderDownListCell::ServiceOrderDownListCell(CGRect frame) : UIView(frame)
{
    m_button = UIButton::buttonWithType(UIButtonType::Custom);
    m_button->setFrame(CGRectMake(1, 0, 288, 40));
    m_button->setBackgroundColor(UIColor::clearColor());
    m_button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_button->addTarget(this, &ServiceOrderDownListCell::celllCenterAction, UIControlEventTouchUpInside);
    addSubview(m_button);
    m_icon = std::make_shared<UIImageView>(CGRectMake(70, 10, 34, 20));
    addSubview(m_icon);
    m_title = std::make_shared<UILabel>(CGRectMake(110, 0, 150, 40));
    m_title->setTextColor(UIColor::whiteColor());
    m_title->setBackgroundColor(UIColor::clearColor());
    addSubview(m_title);
}

void ServiceOrderDownListCell::celllCenterAction(UIButton*)
{
    if (auto d = delegate.lock())
        d->selectServiceOrderDownListCell(*this, tag());
}

ServiceOrderDownList::ServiceOrderDownList(CGRect frame) : UIView(frame)
{
    auto background = std::make_shared<UIImageView>(CGRectMake(0, 0, 290, 150));
    background->setImage(UIImage::imageNamed("groupstock_content.png"));
    addSubview(background);
}

void ServiceOrderDownList::resetFlag(int flag)
{
    for (int i = 0; i < 3; ++i) {
        auto& cell = m_cells[static_cast<size_t>(i)];
        if (!cell) {
            cell = std::make_shared<ServiceOrderDownListCell>(CGRectMake(0, 10 + 48 * i, 290, 48));
            cell->setTag(i);
            // The row holds its list weakly, since the list already owns the row and two strong
            // pointers would keep both alive.
            cell->delegate = sharedAs<ServiceOrderDownListCellDelegate>();
            cell->titleLabel()->setText(kNames[i]);
            addSubview(cell);
        }
        // A flag outside 0 to 2 matches no row and leaves all three plain.
        const bool on = i == flag;
        cell->icon()->setImage(UIImage::imageNamed(std::string(kDownListIcons[i]) + (on ? "_focus.png" : ".png")));
        cell->button()->setBackgroundImage(on ? UIImage::imageNamed("popup_group_focus.png") : nullptr, UIControlStateNormal);
        cell->titleLabel()->setTextColor(on ? UIColor::rgb255(60, 167, 245) : UIColor::whiteColor());
    }
}

void ServiceOrderDownList::selectServiceOrderDownListCell(ServiceOrderDownListCell&, int index)
{
    if (index < 0 || index > 2)
        return;
    // Saved before the delegate is told, so a delegate that reads the setting finds the new name.
    KAVUserDefoult::standerDefoult().setString(std::string(kNames[index]), kSelectedKey);
    if (auto d = delegate.lock())
        d->youSelectedServiceOrderDownListKeyName(kNames[index]);
}
