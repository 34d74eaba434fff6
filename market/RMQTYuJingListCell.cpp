/*
 * Lays out one row of the price-alert list once, in the constructor, and fills it from an alert
 * record in setData. The left third holds the name above the price; the rest is split into an
 * upper half for the high target and a lower half for the low one. The texts and colours given at
 * construction are placeholders that setData replaces, so a cell has to be filled before it is
 * shown.
 */
#include "market/RMQTYuJingListCell.h"

#include "platform/foundation/StringFormat.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"

#include <cstdlib>

namespace {

UIColor cellPattern(const char* name)
{
    return UIColor::colorWithPatternImage(UIImage::imageNamed(name));
}

std::shared_ptr<UILabel> makeLabel(CGRect frame, double size, const UIColor& colour, const std::string& text)
{
    auto label = std::make_shared<UILabel>(frame);
    label->setFont(UIFont::systemFontOfSize(size));
    label->setTextAlignment(NSTextAlignmentLeft);
    label->setTextColor(colour);
    label->setBackgroundColor(UIColor::clearColor());
    label->setText(text);
    return label;
}

}

RMQTYuJingListCell::RMQTYuJingListCell(const std::string& reuseIdentifier, double height)
    : UITableViewCell(UITableViewCellStyle::Default, reuseIdentifier)
    , m_cellHeight(height)
{
    // With H = 70 the inner height is 50: the name takes 10 to 40 and the price 40 to 60. On the
    // right each half is 25 high, so the 15-point icons are centred at y = 15 and y = 40.
    const double W = UIScreen::mainScreen().bounds().size.width, H = height;
    setFrame(CGRectMake(0, 0, W, H));
    m_left = std::make_shared<UIView>(CGRectMake(0, 0, W / 3, H));
    contentView()->addSubview(m_left);
    m_name = makeLabel(CGRectMake(10, 10, W / 3 - 20, (H - 20) * 3 / 5), 16, UIColor::rgb255(85, 85, 85), "股票名称");
    m_name->setNumberOfLines(0);
    m_name->setLineBreakMode(NSLineBreakByCharWrapping);
    m_left->addSubview(m_name);
    m_price = makeLabel(CGRectMake(10, (H - 20) * 3 / 5 + 10, W / 3 - 20, (H - 20) * 2 / 5), 17, cellPattern("stocklist_bg_red.png"), "14.80");
    m_left->addSubview(m_price);
    m_plus = std::make_shared<UIImageView>(UIImage::imageNamed("icon_rise"));
    m_plus->setFrame(CGRectMake(W / 3 + 10, ((H - 20) / 2 - 15) / 2 + 10, 15, 15));
    contentView()->addSubview(m_plus);
    m_high = makeLabel(CGRectMake(W / 3 + 35, 10, W - W / 3 - 45, (H - 20) / 2), 17, cellPattern("stocklist_bg_red.png"), stringWithFormat("至 %.3f 元", 22.0));
    contentView()->addSubview(m_high);
    m_minus = std::make_shared<UIImageView>(UIImage::imageNamed("icon_lower"));
    m_minus->setFrame(CGRectMake(W / 3 + 10, (H - 20) / 2 + ((H - 20) / 2 - 15) / 2 + 10, 15, 15));
    contentView()->addSubview(m_minus);
    m_low = makeLabel(CGRectMake(W / 3 + 35, (H - 20) / 2 + 10, W - W / 3 - 45, (H - 20) / 2), 17, cellPattern("stocklist_bg_green.png"), stringWithFormat("至 %.3f 元", 10.0));
    contentView()->addSubview(m_low);
}

void RMQTYuJingListCell::setData(const Value& record, int64_t index)
{
    const double H = m_cellHeight;
    m_left->setBackgroundColor(index % 2 == 1 ? UIColor::rgb255(245, 245, 245) : UIColor::rgb255(238, 238, 238));
    const std::string name = record["name"].toString();
    // A name longer than six UTF-16 units gets room for more lines: at H = 70 it grows to 0 to 50
    // and the price moves down to 50 to 70. A shorter name does not put the frames back, so this
    // relies on a new cell for each row, as cellForRowAtIndexPath makes.
    if (utf16Length(name) > 6) {
        CGRect n = m_name->frame();
        m_name->setFrame(CGRectMake(n.origin.x, 0, n.size.width, (H - 20) * 3 / 5 + 20));
        CGRect p = m_price->frame();
        m_price->setFrame(CGRectMake(p.origin.x, m_name->frame().size.height, p.size.width, p.size.height));
    }
    std::string high = record["high"].toString(), low = record["low"].toString();
    if (high.empty()) {
        m_high->setTextColor(UIColor::rgb255(204, 204, 204));
        m_plus->setImage(UIImage::imageNamed("icon_rise_unavailable"));
    } else {
        m_high->setTextColor(cellPattern("stocklist_bg_red.png"));
        m_plus->setImage(UIImage::imageNamed("icon_rise"));
    }
    if (low.empty()) {
        m_low->setTextColor(UIColor::rgb255(204, 204, 204));
        m_minus->setImage(UIImage::imageNamed("icon_lower_unavailable"));
    } else {
        m_low->setTextColor(cellPattern("stocklist_bg_green.png"));
        m_minus->setImage(UIImage::imageNamed("icon_lower"));
    }
    // Text without a leading number reads as 0 and falls between the two thresholds, so a row
    // whose change is not known yet gets the grey price.
    const double change = std::strtod(record["zhd"].toString().c_str(), nullptr);
    m_price->setTextColor(cellPattern(change > 0.000001 ? "stocklist_bg_red.png" : change < -0.000001 ? "stocklist_bg_green.png" : "stocklist_bg_grey.png"));
    m_name->setText(name);
    m_price->setText(record["price"].toString());
    // A target the alert does not have shows nothing beside its greyed icon, not a price of 0.
    auto target = [](const std::string& price) { return price.empty() ? price : stringWithFormat("至 %.3f 元", std::strtod(price.c_str(), nullptr)); };
    // A high of "22" becomes "至 22.000 元".
    m_high->setText(target(high));
    m_low->setText(target(low));
}
