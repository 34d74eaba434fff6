/*
 * Lays out a list row once, from the height handed to the constructor, and leaves the texts to
 * setTextLabel. The frames are not worked out again here, so a row of another height needs a new
 * cell.
 */
#include "info/XiaoXiTableViewCell.h"

#include "platform/graphics/UIFont.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"

XiaoXiTableViewCell::XiaoXiTableViewCell(UITableViewCellStyle style, std::string reuseIdentifier, double height)
    : UITableViewCell(style, std::move(reuseIdentifier))
{
    double width = UIScreen::mainScreen().bounds().size.width;
    // The title takes the upper two thirds and the time the rest: a height of 60 gives 40 and 20.
    m_title = std::make_shared<UILabel>(CGRectMake(10, 0, width - 20, height * 2 / 3));
    m_title->setFont(UIFont::systemFontOfSize(16));
    m_title->setTextAlignment(NSTextAlignmentLeft);
    m_title->setBackgroundColor(UIColor::clearColor());
    contentView()->addSubview(m_title);

    m_detail = std::make_shared<UILabel>(CGRectMake(10, height * 2 / 3, width - 20, height / 3));
    m_detail->setFont(UIFont::systemFontOfSize(13));
    m_detail->setTextAlignment(NSTextAlignmentRight);
    m_detail->setTextColor(UIColor::rgb255(172, 169, 174));
    m_detail->setBackgroundColor(UIColor::clearColor());
    contentView()->addSubview(m_detail);

    auto line = std::make_shared<UIView>(CGRectMake(5, height - 0.5, width - 10, 0.5));
    line->setBackgroundColor(UIColor::rgb255(238, 238, 238));
    contentView()->addSubview(line);
}

void XiaoXiTableViewCell::setTextLabel(const std::string& title, const std::string& detail, const UIColor& titleColor)
{
    // The title's colour comes with each fill, so a reused row does not keep the colour of its
    // last message.
    m_title->setText(title);
    m_detail->setText(detail);
    m_title->setTextColor(titleColor);
}
