/*
 * Builds a card once with fixed places and then refits it to each row it is given. Both filling
 * methods go through placeMeetingName, which sizes the meeting name and moves the two lines under
 * it, and then set the card's height from the measured text. The returned height is that of the
 * card alone, so the caller adds the space around it. The caption's width is measured in the
 * constructor and reused for each later fit.
 */
#include "trade/StockTrade/RMQTVoteFirstTableViewCell.h"

#include "platform/graphics/TextLayout.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"

namespace {

double screenWidth() { return UIScreen::mainScreen().bounds().size.width; }

UIColor cardGrey() { return UIColor::rgb255(223, 223, 223); }

std::shared_ptr<UILabel> greyLabel(const CGRect& frame)
{
    auto label = std::make_shared<UILabel>(frame);
    label->setTextColor(UIColor::grayColor());
    label->setBackgroundColor(UIColor::clearColor());
    return label;
}

std::string textOf(const ValueDictionary& row, const char* key) { return row.get(key).toString(); }

}

RMQTVoteFirstTableViewCell::RMQTVoteFirstTableViewCell(UITableViewCellStyle style, const std::string& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier)
{
    const double w = screenWidth();
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    // The height of 210 is that of the layout with a name 90 high; filling the cell replaces it.
    m_rootView = std::make_shared<UIView>(CGRectMake(5, 5, w - 10, m_Height));
    m_rootView->setBackgroundColor(UIColor::rgb255(230, 230, 230).colorWithAlphaComponent(0.3));
    m_rootView->layer().setCornerRadius(5);
    m_rootView->layer().setBorderWidth(0.5);
    m_rootView->layer().setBorderColor(cardGrey());
    contentView()->addSubview(m_rootView);

    m_companyName = std::make_shared<UILabel>(CGRectMake(10, 5, w / 2, 30));
    m_companyName->setTextColor(UIColor::blackColor());
    m_companyName->setBackgroundColor(UIColor::clearColor());
    m_rootView->addSubview(m_companyName);

    // On a screen 400 wide the badge runs from 280 to 380 in a card 390 wide, clear of the company
    // name, which ends at 210.
    m_badge = std::make_shared<UILabel>(CGRectMake(3 * w / 4 - 20, 5, w / 4, 30));
    m_badge->setTag(kBadgeTag);
    m_badge->setText("进入投票");
    m_badge->setTextColor(UIColor::whiteColor());
    m_badge->setTextAlignment(NSTextAlignmentCenter);
    m_badge->setBackgroundColor(UIColor::rgb255(0, 160, 233));
    m_badge->layer().setBorderWidth(1);
    m_badge->layer().setBorderColor(cardGrey());
    m_badge->layer().setCornerRadius(3);
    m_rootView->addSubview(m_badge);

    auto separator = std::make_shared<UIView>(CGRectMake(0, 40, w - 10, 0.5));
    separator->setBackgroundColor(UIColor::grayColor());
    m_rootView->addSubview(separator);

    const std::string caption = "股东大会名称：";
    // Kept in a member because placeMeetingName needs the same left edge and remaining width each
    // time the cell is filled.
    m_captionWidth = TextLayout::sizeOfText(caption, UIFont::boldSystemFontOfSize(17)).width;
    auto captionLabel = greyLabel(CGRectMake(10, 45, m_captionWidth + 10, 30));
    captionLabel->setText(caption);
    m_rootView->addSubview(captionLabel);

    m_meetName = greyLabel(CGRectMake(m_captionWidth + 15, 50, w - m_captionWidth - 30, 90));
    m_meetName->setNumberOfLines(0);
    m_meetName->setLineBreakMode(NSLineBreakByCharWrapping);
    m_rootView->addSubview(m_meetName);
    m_beginData = greyLabel(CGRectMake(10, 140, w, 30));
    m_rootView->addSubview(m_beginData);
    m_endDate = greyLabel(CGRectMake(10, 170, w - 30, 30));
    m_endDate->setNumberOfLines(0);
    m_endDate->setLineBreakMode(NSLineBreakByCharWrapping);
    m_rootView->addSubview(m_endDate);
}

// Measures 10 narrower than the width passed in, so the result leans towards an extra line rather
// than cut text. Heights are bounded by the 1000 limit.
CGSize RMQTVoteFirstTableViewCell::getSringHeightAndWide(const std::string& text, double width)
{
    TextStyle style;
    style.font = UIFont::boldSystemFontOfSize(17);
    style.lineBreakMode = NSLineBreakByWordWrapping;
    return TextLayout::sizeOfText(text, CGSizeMake(width - 10, 1000), style);
}

// Works from constants and not from the current frames, so repeated fills do not drift. It also
// puts the last line back to a height of 30, undoing any growth left by voteInfo.
double RMQTVoteFirstTableViewCell::placeMeetingName(const std::string& name)
{
    const double w = screenWidth();
    const double width = w - m_captionWidth - 30;
    const double h = getSringHeightAndWide(name, width).height;
    m_meetName->setText(name);
    m_meetName->setFrame(CGRectMake(m_captionWidth + 15, 50, width, h));
    // The two lines follow the name: their designed places move up by 90 - h.
    m_beginData->setFrame(CGRectMake(10, 140 - (90 - h), w, 30));
    // With a name 40 high both lines move up by 50, to 90 and 120; with one of 90 they stay at 140
    // and 170.
    m_endDate->setFrame(CGRectMake(10, 170 - (90 - h), w - 30, 30));
    return h;
}

double RMQTVoteFirstTableViewCell::assignmentLabel(const ValueDictionary& row)
{
    m_companyName->setText(textOf(row, "公司名称") + "(" + textOf(row, "类别名称") + ")");
    const double h = placeMeetingName(textOf(row, "股东大会名称"));
    m_beginData->setText("股东大会召开日：" + textOf(row, "开始日期"));
    m_endDate->setText("最后交易日：" + textOf(row, "结束日期"));
    // The last line ends at 110 + h, which leaves 10 below it: a name 40 high gives a card of 160.
    const double height = 120 + h;
    CGRect frame = m_rootView->frame();
    frame.size.height = height;
    // Only the height changes; the card keeps its place and width from the constructor.
    m_rootView->setFrame(frame);
    return height;
}

double RMQTVoteFirstTableViewCell::voteInfo(const ValueDictionary& row)
{
    m_companyName->setText(textOf(row, "公司名称"));
    const double h = placeMeetingName(textOf(row, "股东大会名称"));
    m_beginData->setText("议案编号：" + textOf(row, "投票议案"));
    const std::string bill = "议案名称：" + textOf(row, "议案名称");
    m_endDate->setText(bill);
    // Read after placeMeetingName, which has just set this frame's top to 80 + h; reading it
    // earlier would bring back the place from the previous row.
    CGRect endFrame = m_endDate->frame();
    const double h2 = getSringHeightAndWide(bill, endFrame.size.width).height;
    endFrame.size.height = h2;
    m_endDate->setFrame(endFrame);
    // The top of the bill's name, 80 + h, plus its height h2 and 10 below. With h = 40 and h2 = 60
    // the name runs from 120 to 180 and the card is 190 high.
    const double height = 90 + h + h2;
    CGRect frame = m_rootView->frame();
    frame.size.height = height;
    m_rootView->setFrame(frame);
    return height;
}

// Neither filling method shows the badge again, so a reused cell stays without it. Use such cells
// only in lists where no row needs the badge.
void RMQTVoteFirstTableViewCell::setLabelHide()
{
    m_badge->setHidden(true);
}
