#pragma once
// The news and announcement row of the F10 page and the news list: title, source and date.
#include "platform/ui/UITableViewCell.h"

class UILabel;

class RMQTNewsTableViewCell : public UITableViewCell {
public:
    RMQTNewsTableViewCell(UITableViewCellStyle style, const std::string& reuseIdentifier);

    void setSelected(bool selected, bool animated = false) override { UITableViewCell::setSelected(selected, animated); }

    std::shared_ptr<UILabel> lblTitle;
    std::shared_ptr<UILabel> lblFrom;
    std::shared_ptr<UILabel> lblPublicDate;
};
