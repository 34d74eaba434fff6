#pragma once
// A row of the main-business tables, 50 points high: business name, revenue and its share, cost and its
// share, profit share and gross margin in five columns of (screen width - 40) / 5.
#include "platform/ui/UIView.h"

class UILabel;

class RMQTMainBusinessCell : public UIView {
public:
    explicit RMQTMainBusinessCell(const CGRect& frame);

    // The column width c for a screen width.
    static double columnWidth(double screenWidth) { return (screenWidth - 40) / 5; }

    std::shared_ptr<UILabel> m_lblTitle;
    std::shared_ptr<UILabel> m_lblTitle1_up;
    std::shared_ptr<UILabel> m_lblTitle1_down;
    std::shared_ptr<UILabel> m_lblTitle2_up;
    std::shared_ptr<UILabel> m_lblTitle2_down;
    std::shared_ptr<UILabel> m_lblTitle3;
    std::shared_ptr<UILabel> m_lblTitle4;
};
