/*
 * Creates the row's three labels through one lambda that holds their shared settings, and leaves
 * their texts to whoever fills the public fields.
 */
#include "info/UIContentListTableViewCell.h"

#include "platform/graphics/UIFont.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"

UIContentListTableViewCell::UIContentListTableViewCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier))
{
    // Taken from the screen, not the cell, and only once, so the frames do not follow a later
    // change of width.
    double width = UIScreen::mainScreen().bounds().size.width;
    auto label = [this](CGRect frame, double size, int grey, NSTextAlignment alignment) {
        auto l = std::make_shared<UILabel>(frame);
        l->setFont(UIFont::systemFontOfSize(size));
        l->setTextColor(UIColor::rgb255(grey, grey, grey));
        l->setTextAlignment(alignment);
        l->setBackgroundColor(UIColor::clearColor());
        contentView()->addSubview(l);
        return l;
    };
    m_title = label(CGRectMake(10, 5, width - 20, 30), 17, 28, NSTextAlignmentLeft);
    // At a width of 320 the summary runs from 10 to 230, exactly where the time label begins.
    m_subTitle = label(CGRectMake(10, 35, width - 100, 20), 13, 134, NSTextAlignmentLeft);
    m_subTime = label(CGRectMake(width - 90, 35, 80, 20), 13, 204, NSTextAlignmentRight);
}
