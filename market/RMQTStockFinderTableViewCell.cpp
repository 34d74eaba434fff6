/*
 * Fills a stock finder row by code and market. setStock picks the badge from the market id and
 * passes it with the texts to setStockimage, which creates the views. A fill adds new views and
 * takes none away, so a cell is filled once.
 */
#include "market/RMQTStockFinderTableViewCell.h"

#include "network/KAVStock.h"
#include "network/SharedFunctions.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

RMQTStockFinderTableViewCell::RMQTStockFinderTableViewCell(const std::string& reuseIdentifier)
    : UITableViewCell(UITableViewCellStyle::Default, reuseIdentifier)
{
}

void RMQTStockFinderTableViewCell::setStockimage(std::shared_ptr<UIImage> badge, const std::string& code, const std::string& name)
{
    // A cell without a frame yet counts as 44 high, which puts the badge at y = (44 - 12) / 2 - 2
    // = 14.
    const double height = frame().size.height > 0 ? frame().size.height : 44;
    if (badge) {
        m_badge = std::make_shared<UIImageView>(badge);
        m_badge->setFrame(CGRectMake(10, (height - 12) / 2 - 2, 15, 12));
        contentView()->addSubview(m_badge);
    }
    auto label = [&](CGRect frame, const std::string& text) {
        auto l = std::make_shared<UILabel>(frame);
        l->setBackgroundColor(UIColor::clearColor());
        l->setTextColor(UIColor::blackColor());
        l->setTextAlignment(NSTextAlignmentLeft);
        l->setFont(getDefaultFont());
        l->setText(text);
        contentView()->addSubview(l);
        return l;
    };
    m_code = label(CGRectMake(27, 1, 100, 40), code);
    m_name = label(CGRectMake(110, 1, 150, 40), name);
}

bool RMQTStockFinderTableViewCell::setStock(const KAVStock& stock)
{
    if (!stock.hasCode() || stock.code().empty())
        return false;
    // Stays null for other markets; the labels have fixed positions, so code and name line up with
    // or without a badge.
    std::shared_ptr<UIImage> badge;
    if (stock.marketID() == 3)
        badge = UIImage::imageNamed("maket_hk");
    else if (stock.marketID() == 6)
        badge = UIImage::imageNamed("market_hgt");
    setStockimage(badge, stock.code(), stock.name());
    return true;
}
