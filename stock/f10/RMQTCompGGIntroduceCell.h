#pragma once
// An executive row, 40 points high: name, post, gender and education in columns of (screen width - 20) / 3,
// the last two half as wide.
#include "platform/ui/UIView.h"

class UILabel;

class RMQTCompGGIntroduceCell : public UIView {
public:
    explicit RMQTCompGGIntroduceCell(const CGRect& frame);

    std::shared_ptr<UILabel> m_lblName;
    std::shared_ptr<UILabel> m_lblZhiWu;
    std::shared_ptr<UILabel> m_lblXingBie;
    std::shared_ptr<UILabel> m_lblXueLi;
};
