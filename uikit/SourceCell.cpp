/*
 * Builds the label once in the constructor with an empty frame and gives it its real size in each
 * layout pass.
 */
#include "uikit/SourceCell.h"

#include "network/SharedFunctions.h"

SourceCell::SourceCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier))
{
    m_sourceLabel = std::make_shared<UILabel>(CGRectZero);
    m_sourceLabel->setBackgroundColor(UIColor::clearColor());
    m_sourceLabel->setOpaque(false);
    m_sourceLabel->setTextAlignment(NSTextAlignmentCenter);
    m_sourceLabel->setTextColor(UIColor::grayColor());
    m_sourceLabel->setHighlightedTextColor(UIColor::blackColor());
    m_sourceLabel->setFont(getDefaultFont());
    contentView()->addSubview(m_sourceLabel);
}

void SourceCell::layoutSubviews()
{
    // The base class runs first, so that the content view's bounds are settled before they are
    // read. With 8 points free on each side, a 320-wide content view gives a 304-wide label.
    UITableViewCell::layoutSubviews();
    CGRect b = contentView()->bounds();
    m_sourceLabel->setFrame(CGRectMake(8, 0, b.size.width - 16, b.size.height));
}
