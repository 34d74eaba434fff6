/*
 * Lays out one order or deal card and fills it from a small dictionary. The constructor builds
 * every view once, with the cell type deciding which title/value pairs, check box or arrow exist;
 * setData may then run again and again on the same cell and only changes texts, images and frames.
 * Pair titles and record keys are matched purely by position, so pairTitles and the key lists in
 * setData must change together. For cancellable orders the tick is worked out in setData from the
 * shared number list, and a tap is reported by notification, not written to that list.
 */
#include "trade/StockTrade/RMQTTradeTableViewCell.h"

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "shell/KAVViewControllers.h"
#include "trade/kit/TradeRecordText.h"

#include <algorithm>

namespace {

constexpr const char* kUnchecked = "search_list_unchecked2";
constexpr const char* kChecked = "search_list_checked2";

std::string text(const ValueDictionary& data, const char* key)
{
    // A missing key reads as an empty string, so an incomplete record blanks its label instead of
    // leaving the text of the record shown before.
    const std::string* value = data.stringForKey(key);
    return value ? *value : std::string();
}

std::shared_ptr<UILabel> plainLabel(CGRect frame, const UIFont& font, const UIColor& color)
{
    auto label = std::make_shared<UILabel>(frame);
    label->setFont(font);
    label->setTextColor(color);
    label->setTextAlignment(NSTextAlignmentLeft);
    label->setBackgroundColor(UIColor::clearColor());
    return label;
}

// The titles of pairs 1 to 5 by type; empty for a pair the type does not build.
std::vector<std::string> pairTitles(int64_t type)
{
    // The number of titles decides how many pairs are built, at most five because the constructor
    // has five origins. The position fixes the slot: for type 4 the contract number is fourth and
    // lands in m_labelData[3], where clickCheckBox reads it.
    switch (type) {
    case 0: return { "成交价格", "成交数量", "成交时间" };
    case 1: return { "成交价格", "成交数量", "成交日期" };
    case 2: return { "委托价格", "委托数量", "委托状态", "委托时间" };
    case 3: return { "委托价格", "委托数量", "委托状态", "委托日期" };
    // The time of a cancellable order is when it was placed: nothing has been cancelled yet.
    case 4: return { "委托价格", "委托数量", "撤单状态", "合同号", "委托时间" };
    // An unknown type still gets three pairs with blank titles; setData fills only the first two
    // of them.
    default: return { "", "", "" };
    }
}

}

CGSize RMQTTradeTableViewCell::getFontSize(const std::string& text, const UIFont& font)
{
    return KAVViewControllers::getFontSize(text, font);
}

std::shared_ptr<RMQTTradeTableViewCell> RMQTTradeTableViewCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier,
    int64_t cellType, double cellHeight)
{
    return std::make_shared<RMQTTradeTableViewCell>(style, reuseIdentifier, cellType, cellHeight);
}

RMQTTradeTableViewCell::RMQTTradeTableViewCell(UITableViewCellStyle style, std::string reuseIdentifier, int64_t cellType, double cellHeight)
    : UITableViewCell(style, std::move(reuseIdentifier))
    , m_emCellType(cellType)
{
    const UIFont font18 = UIFont::systemFontOfSize(18);
    // Columns are sized by sample texts: w4 fits a four-character title and wn a typical price. If
    // w4 were 72 and wn 60, the first value would span 87 to 147, the second title start at 152
    // and the second value at 229, which leaves 5 points between neighbours.
    const double w4 = getFontSize("一二三四", font18).width;
    const double wn = getFontSize("999.999", font18).width;
    const double screen = UIScreen::mainScreen().bounds().size.width;
    const double height = cellHeight;
    auto& content = *contentView();
    content.setBackgroundColor(UIColor::rgb255(245, 245, 245));

    double x = 10;
    // The check box takes 10 to 30 across, so the name moves from 10 to 35 for this type.
    if (cellType == 4) {
        m_btnBox = std::make_shared<UIButton>(CGRectMake(10, 10, 20, 20), UIButtonType::Custom);
        m_btnBox->setBackgroundImage(UIImage::imageNamed(kUnchecked), UIControlStateNormal);
        m_btnBox->addTarget(this, &RMQTTradeTableViewCell::clickCheckBox, UIControlEventTouchUpInside);
        content.addSubview(m_btnBox);
        x = 35;
    }
    m_labelName = plainLabel(CGRectMake(x, 0, w4, 40), UIFont::systemFontOfSize(20), UIColor::rgb255(51, 51, 51));
    content.addSubview(m_labelName);
    m_labelCode = plainLabel(CGRectMake(x + w4 + 5, 0, w4, 40), font18, UIColor::rgb255(204, 204, 204));
    content.addSubview(m_labelCode);
    m_labelBuySell = plainLabel(CGRectMake(screen - 10 - w4, 0, w4, 40), font18, UIColor::rgb255(236, 76, 72));
    content.addSubview(m_labelBuySell);
    // Placed from the right edge: the side text ends 10 points before it, and the 20-point icon
    // sits 5 points to the left of that text.
    m_imageView = std::make_shared<UIImageView>(CGRectMake(screen - 10 - w4 - 25, 10, 20, 20));
    m_imageView->setImage(UIImage::imageNamed("trade_buy"));
    content.addSubview(m_imageView);

    // The pair origins below are relative to this view, not to the cell. The fifth pair ends at 70
    // + 30 = 100 here, so a type 4 card needs a cellHeight of at least 140; the other types end at
    // 70 and need 110.
    auto detail = std::make_shared<UIView>(CGRectMake(0, 40, screen, height - 40));
    detail->setBackgroundColor(UIColor::whiteColor());
    content.addSubview(detail);
    const CGPoint titleOrigins[] = { { 10, 10 }, { w4 + wn + 20, 10 }, { 10, 40 }, { w4 + wn + 20, 40 }, { 10, 70 } };
    const CGPoint valueOrigins[] = { { w4 + 15, 10 }, { 2 * w4 + wn + 25, 10 }, { w4 + 15, 40 }, { 2 * w4 + wn + 25, 40 }, { w4 + 15, 70 } };
    const auto titles = pairTitles(cellType);
    for (size_t i = 0; i < titles.size(); ++i) {
        // Pair indexes start at 1, hence the + 1; addLabelAndData turns them back into array
        // slots.
        addLabelAndData(titles[i], *detail, CGRectMake(titleOrigins[i].x, titleOrigins[i].y, w4, 30),
            CGRectMake(valueOrigins[i].x, valueOrigins[i].y, wn, 30), static_cast<int>(i) + 1);
    }
    if (cellType != 4) {
        auto arrowImage = UIImage::imageNamed("submenu_arrow_right");
        // The arrow is drawn at 0.7 of its picture's size, and a picture that fails to load counts
        // as 10 by 16. That gives a height of 11.2, so with a cellHeight of 140 the arrow's top is
        // (100 - 11.2) / 2 = 44.4 within the detail view.
        CGSize size = arrowImage ? arrowImage->size() : CGSizeMake(10, 16);
        size.width *= 0.7;
        size.height *= 0.7;
        auto arrow = std::make_shared<UIImageView>(
            CGRectMake(screen - 10 - size.width, (height - 40 - size.height) / 2, size.width, size.height));
        arrow->setImage(arrowImage);
        detail->addSubview(arrow);
    }
    // Added after the detail view, which reaches down to the cell's bottom edge and would
    // otherwise cover this line.
    auto line = std::make_shared<UIView>(CGRectMake(0, height - 1, screen, 1));
    line->setBackgroundColor(UIColor::rgb255(200, 200, 200));
    content.addSubview(line);
}

void RMQTTradeTableViewCell::addLabelAndData(const std::string& title, UIView& parent, CGRect rectLabel, CGRect rectData, int index)
{
    const UIFont font18 = UIFont::systemFontOfSize(18);
    auto titleLabel = plainLabel(rectLabel, font18, UIColor::rgb255(204, 204, 204));
    titleLabel->setText(title);
    parent.addSubview(titleLabel);
    m_titleLabels.push_back(titleLabel);
    auto value = plainLabel(rectData, font18, UIColor::rgb255(51, 51, 51));
    // Matters most for the status, whose label keeps its width: a long status is drawn smaller
    // instead of being cut off.
    value->setAdjustsFontSizeToFitWidth(true);
    parent.addSubview(value);
    if (index >= 1 && index <= 5)
        m_labelData[index - 1] = value;
}

std::shared_ptr<UILabel> RMQTTradeTableViewCell::dataLabel(int index) const
{
    return index >= 1 && index <= 5 ? m_labelData[index - 1] : nullptr;
}

void RMQTTradeTableViewCell::fitToText(UILabel& label)
{
    CGRect frame = label.frame();
    // The size must equal the value font in addLabelAndData, or the measured width no longer suits
    // the drawn text.
    frame.size.width = getFontSize(label.text(), UIFont::systemFontOfSize(18)).width;
    label.setFrame(frame);
}

void RMQTTradeTableViewCell::setData(const ValueDictionary& data)
{
    // The code always starts 5 points after the name, however long the name.
    const std::string name = text(data, "name");
    CGRect nameFrame = m_labelName->frame();
    const double newWidth = getFontSize(name, UIFont::systemFontOfSize(20)).width;
    // The code moves by the difference from the name's current width, so reuse does not add up
    // errors. With the name at 10 and its width going from 72 to 60, change is -12 and the code
    // goes from 87 to 75, again 5 points after the name. Read the old frame before setting the new
    // one.
    const double change = newWidth - nameFrame.size.width;
    nameFrame.size.width = newWidth;
    m_labelName->setFrame(nameFrame);
    m_labelName->setText(name);
    CGRect codeFrame = m_labelCode->frame();
    codeFrame.origin.x += change;
    m_labelCode->setFrame(codeFrame);
    m_labelCode->setText(text(data, "code"));

    // Only the exact text 买入 counts as a buy; anything else, a missing side included, is shown as
    // a sell.
    const bool buy = text(data, "bs") == "买入";
    m_imageView->setImage(UIImage::imageNamed(buy ? "trade_buy" : "trade_sell"));
    m_labelBuySell->setText(buy ? "证券买入" : "证券卖出");
    m_labelBuySell->setTextColor(UIColor::colorWithPatternImage(UIImage::imageNamed(buy ? "stocklist_bg_red.png" : "stocklist_bg_green.png")));

    // The position of a key is its slot in m_labelData, so each list follows the order of
    // pairTitles for the same type.
    std::vector<const char*> keys;
    switch (m_emCellType) {
    case 0:
    case 1: keys = { "price", "count", "time" }; break;
    case 2:
    case 3: keys = { "price", "count", "status", "time" }; break;
    case 4: keys = { "price", "count", "status", "no", "time" }; break;
    default: keys = { "price", "count" }; break;
    }
    for (size_t i = 0; i < keys.size(); ++i) {
        auto& label = m_labelData[i];
        if (!label)
            continue;
        // Time values go through tradeTimeText for every type, including those whose title calls
        // them a date; the rest is shown as received.
        label->setText(std::string(keys[i]) == "time" ? tradeTimeText(text(data, keys[i])) : text(data, keys[i]));
        // The status keeps its slot's width; the other values grow or shrink to their text.
        if (std::string(keys[i]) != "status")
            fitToText(*label);
    }

    // The tick is taken from the list on each fill, so a reused cell does not keep the previous
    // order's tick. The list has to be handed over before setData; without one the box is
    // unticked.
    if (m_emCellType == 4) {
        const std::string number = text(data, "no");
        m_bChecked = m_arrayData && std::find(m_arrayData->begin(), m_arrayData->end(), number) != m_arrayData->end();
        m_btnBox->setBackgroundImage(UIImage::imageNamed(m_bChecked ? kChecked : kUnchecked), UIControlStateNormal);
    }
}

void RMQTTradeTableViewCell::clickCheckBox(UIButton*)
{
    m_bChecked = !m_bChecked;
    if (m_btnBox)
        m_btnBox->setBackgroundImage(UIImage::imageNamed(m_bChecked ? kChecked : kUnchecked), UIControlStateNormal);
    // The number comes from the label that setData filled, so it belongs to the order now on the
    // card. The receiver needs it because the notification is posted with no sender.
    const std::string number = m_labelData[3] ? m_labelData[3]->text() : std::string();
    NSNotificationCenter::defaultCenter().postNotificationName(kCheckedNotification, nullptr,
        ValueDictionary { { "no", Value(number) }, { "check", Value(m_bChecked) } });
}
