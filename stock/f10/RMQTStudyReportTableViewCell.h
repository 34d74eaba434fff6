#pragma once
// The research-report list row: title, rating (or source) and date; its users give it the row height.
#include "platform/ui/UITableViewCell.h"

class UILabel;

class RMQTStudyReportTableViewCell : public UITableViewCell {
public:
    RMQTStudyReportTableViewCell(UITableViewCellStyle style, const std::string& reuseIdentifier);

    void setSelected(bool selected, bool animated = false) override { UITableViewCell::setSelected(selected, animated); }

    std::shared_ptr<UILabel> lblTitle;
    std::shared_ptr<UILabel> lblFrom;
    std::shared_ptr<UILabel> lblPublicDate;
};
