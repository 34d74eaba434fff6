#pragma once
// The older drawer row as a table cell: an icon and a large shadowed title on the plain row picture.
// Main thread only.
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableViewCell.h"

class MainMenuTableViewCell : public UITableViewCell {
public:
    MainMenuTableViewCell(UITableViewCellStyle style, std::string reuseIdentifier);

    const std::shared_ptr<UIImageView>& m_icon() const { return _m_icon; }
    const std::shared_ptr<UILabel>& m_title() const { return _m_title; }

private:
    std::shared_ptr<UIImageView> _m_icon;
    std::shared_ptr<UILabel> _m_title;
};
