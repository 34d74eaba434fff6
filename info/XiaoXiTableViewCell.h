#pragma once
// A row of the message centre's lists: the title over the time (right-aligned, grey) and a light
// separator line at the bottom. Main thread only.
#include "platform/graphics/UIColor.h"
#include "platform/ui/UITableViewCell.h"

#include <memory>
#include <string>

class UILabel;

class XiaoXiTableViewCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "XiaoXiCell";

    XiaoXiTableViewCell(UITableViewCellStyle style, std::string reuseIdentifier, double height);

    void setTextLabel(const std::string& title, const std::string& detail, const UIColor& titleColor);

    const std::shared_ptr<UILabel>& titleLabel() const { return m_title; }
    const std::shared_ptr<UILabel>& timeLabel() const { return m_detail; }

private:
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UILabel> m_detail;
};
