#pragma once
// A row of a news column: the title over the summary (left) and the article's age (right). Main thread only.
#include "platform/ui/UITableViewCell.h"

#include <memory>
#include <string>

class UILabel;

class UIContentListTableViewCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "Cell";

    UIContentListTableViewCell(UITableViewCellStyle style, std::string reuseIdentifier);

    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UILabel> m_subTitle;
    std::shared_ptr<UILabel> m_subTime;
};
