/*
 * Builds a menu row once, in its constructor: a stretching background picture with an icon and a
 * shadowed title over it, both left empty for the owner to fill.
 */
#include "shell/MainMenuTableViewCell.h"

#include "platform/graphics/UIFont.h"

MainMenuTableViewCell::MainMenuTableViewCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier))
{
    auto background = std::make_shared<UIImageView>(UIImage::imageNamed("mainmenu_unselect.png"));
    background->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    setBackgroundView(background);

    // Icon and title go into the content view, which lies above the background. The icon ends at
    // 38 and the title starts at 50.
    _m_icon = std::make_shared<UIImageView>(CGRectMake(8, 14, 30, 30));
    contentView()->addSubview(_m_icon);

    _m_title = std::make_shared<UILabel>(CGRectMake(50, 6, 142, 39));
    _m_title->setBackgroundColor(UIColor::clearColor());
    _m_title->setTextColor(UIColor::colorWithRed(230.0 / 255, 236.0 / 255, 242.0 / 255));
    _m_title->setShadowColor(UIColor::colorWithWhite(0, 0.5));
    _m_title->setShadowOffset(CGSizeMake(0, 1));
    _m_title->setFont(UIFont::boldSystemFontOfSize(24));
    contentView()->addSubview(_m_title);
}
