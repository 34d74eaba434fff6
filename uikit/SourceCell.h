#pragma once
// A row with one centred grey text, such as the source line under an article.
#include "platform/ui/UITableViewCell.h"

#include <memory>
#include <string>

class SourceCell : public UITableViewCell {
public:
    SourceCell(UITableViewCellStyle style, std::string reuseIdentifier);

    const std::shared_ptr<UILabel>& sourceLabel() const { return m_sourceLabel; }

    void layoutSubviews() override;

private:
    std::shared_ptr<UILabel> m_sourceLabel;
};
