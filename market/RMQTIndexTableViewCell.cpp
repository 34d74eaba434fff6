/*
 * Lays out three index tiles once in the constructor and refills those same tiles from
 * dictionaries on each setCellData call.
 */
#include "market/RMQTIndexTableViewCell.h"

#include "market/MarketLists.h"
#include "market/RMQTIndexLabelView.h"
#include "platform/ui/UIScreen.h"

#include <cstdlib>

RMQTIndexTableViewCell::RMQTIndexTableViewCell(UITableViewCellStyle style, std::string reuseIdentifier, double cellHeight)
    : UITableViewCell(style, std::move(reuseIdentifier))
{
    // Four gaps of 5 surround the tiles: on a 320-wide screen w is 100 and they start at 5, 110
    // and 215.
    const double w = (UIScreen::mainScreen().bounds().size.width - 20) / 3;
    const double x[3] = { 5, w + 10, 2 * w + 15 };
    for (size_t i = 0; i < 3; ++i) {
        m_tiles[i] = std::make_shared<RMQTIndexLabelView>(CGRectMake(x[i], 0, w, cellHeight));
        contentView()->addSubview(m_tiles[i]);
    }
}

void RMQTIndexTableViewCell::setCellData(const ValueArray& data)
{
    // Tiles without an entry keep what they showed before.
    for (size_t i = 0; i < data.size() && i < 3; ++i) {
        const Value& tile = data[i];
        auto text = [&](const char* key) { return tile[key].toString(); };
        // A signed number despite its key: its sign picks the arrow, and text that is not a number
        // gives 0 and no arrow.
        const double v = std::strtod(text("Color").c_str(), nullptr);
        const char* arrow = v > 0.000001 ? "hk_up" : v < -0.000001 ? "hk_down" : "";
        m_tiles[i]->setLabelText(text("name"), text("Latest"), text("RiseOrFall"), text("RiseOrFallPer"), arrow,
            riseFallColor(v, 0.000001));
        m_tiles[i]->setCode(text("code"), std::atoll(text("exchid").c_str()), std::atoll(text("classid").c_str()));
    }
}
