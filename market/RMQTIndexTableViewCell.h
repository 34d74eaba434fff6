#pragma once
// The first row of the 沪深 and 港股 market pages: three index tiles side by side, filled from the page's
// index-tile dictionaries (text keys "name", "code", "Latest", "RiseOrFall", "RiseOrFallPer", "Color",
// "exchid", "classid"). Main thread only.
#include "platform/foundation/Value.h"
#include "platform/ui/UITableViewCell.h"

#include <array>
#include <memory>

class RMQTIndexLabelView;

class RMQTIndexTableViewCell : public UITableViewCell {
public:
    RMQTIndexTableViewCell(UITableViewCellStyle style, std::string reuseIdentifier, double cellHeight);

    // Entries 0-2 fill the tiles left to right; nothing for an empty array.
    void setCellData(const ValueArray& data);

    const std::shared_ptr<RMQTIndexLabelView>& tile(size_t index) const { return m_tiles[index]; }

private:
    // m_indexLabelViewOne, m_indexLabelViewTwo, m_indexLabelViewThree.
    std::array<std::shared_ptr<RMQTIndexLabelView>, 3> m_tiles;
};
