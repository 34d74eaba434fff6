#pragma once
// The column-title row of a main-business table, 50 points high on the band grey: the category the owner
// sets ("按行业", "按产品", "按地区") above "(万元)", then the four fixed two-line column titles.
#include "platform/ui/UIView.h"

class UILabel;

class RMQTMainBusinessTitleCell : public UIView {
public:
    explicit RMQTMainBusinessTitleCell(const CGRect& frame);

    std::shared_ptr<UILabel> m_lblTitle_up;
};
